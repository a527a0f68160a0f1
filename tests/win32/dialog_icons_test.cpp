// The dialog's icons on a scaled display, against the real Vexo32.scr
// (its path the first argument), loaded as data: the icon statics found in
// template 2003, and their pictures enlarged sharp.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/dialog_icons.h"
#include "res/resource_ids.h"

namespace {

// Path of the screen saver under test. main fills it before any test runs, and scr() reads it once
// at its first call.
std::string gScr;

// Loads the file on the first call and returns the same handle afterwards, so gScr must be set by
// then. As a data file its resources can be read but none of its code runs. A failed load is
// remembered as null, which is why each test first asserts on the handle.
HMODULE scr() {
    static HMODULE module = LoadLibraryExA(gScr.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

// Copies the raw template bytes out of the resource, so that a test can pass on a shorter length
// and see the truncation refused. Empty when the dialog is not found.
std::vector<BYTE> dialogTemplate() {
    HRSRC found = FindResourceA(scr(), MAKEINTRESOURCEA(IDD_CONFIG), reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (found == nullptr) return {};
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(scr(), found)));
    return std::vector<BYTE>(data, data + SizeofResource(scr(), found));
}

// The icon's pixels, top row first: its colour as 0xRRGGBB, or -1 where
// the mask makes it transparent.
std::vector<int32_t> pixelsOf(HICON icon, int size) {
    // GetIconInfo hands out new copies of the colour and mask bitmaps, which belong to the caller
    // and are deleted below whether or not they could be read.
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return {};
    std::vector<int32_t> out(static_cast<size_t>(size) * size);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size;
    // A negative height asks for the top row first, so pixel x, y lies at y * size + x.
    bi.bmiHeader.biHeight = -size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> colour(out.size()), mask(out.size());
    HDC dc = GetDC(nullptr);
    const bool ok = GetDIBits(dc, info.hbmColor, 0, size, colour.data(), &bi, DIB_RGB_COLORS) == size &&
                    GetDIBits(dc, info.hbmMask, 0, size, mask.data(), &bi, DIB_RGB_COLORS) == size;
    ReleaseDC(nullptr, dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    if (!ok) return {};
    // The one-bit mask was read as 32-bit pixels too, so a set bit arrives as white and a clear
    // one as black. Cutting the colour to 24 bits keeps it from ever equalling -1.
    for (size_t i = 0; i < out.size(); ++i) out[i] = (mask[i] & 0xFFFFFF) != 0 ? -1 : colour[i] & 0xFFFFFF;
    return out;
}

TEST(DialogIcons, TheTemplateNamesItsEightIconStaticsInOrder) {
    ASSERT_NE(scr(), nullptr) << gScr;
    const std::vector<BYTE> t = dialogTemplate();
    ASSERT_FALSE(t.empty());
    WORD icons[80] = {};
    // The result counts all the dialog's items, and the array is indexed by item position with 0
    // for an item that is no icon static: 63 items give positions 0 to 62.
    ASSERT_EQ(iconsOfTemplate(t.data(), static_cast<DWORD>(t.size()), icons, 80), 63);
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < 63; ++i)
        if (icons[i] != 0) found.emplace_back(i, icons[i]);
    // Speed, the block group, three coils, day and night, the two shapes.
    const std::vector<std::pair<int, int>> expected = {{2, 104}, {3, 100}, {4, 107},  {5, 107},
                                                       {6, 107}, {9, 111}, {61, 100}, {62, 102}};
    EXPECT_EQ(found, expected);
    // Cut short anywhere, the template is refused, not read past its end.
    for (size_t cut : {size_t{0}, size_t{25}, size_t{60}, t.size() / 2, t.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(iconsOfTemplate(t.data(), static_cast<DWORD>(cut), icons, 80), 0);
    }
}

TEST(DialogIcons, AnIconIsEnlargedPixelByPixel) {
    ASSERT_NE(scr(), nullptr) << gScr;
    HICON picture = static_cast<HICON>(LoadImageA(scr(), MAKEINTRESOURCEA(111), IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(picture, nullptr);
    const std::vector<int32_t> small = pixelsOf(picture, 32);
    DestroyIcon(picture);
    ASSERT_EQ(small.size(), 32u * 32u);
    // 64 doubles each pixel exactly, while 48 is one and a half times the source, so there some
    // source pixels appear twice and others once.
    for (int size : {48, 64}) {
        SCOPED_TRACE(size);
        HICON large = enlargedIcon(scr(), 111, size);
        ASSERT_NE(large, nullptr);
        const std::vector<int32_t> pixels = pixelsOf(large, size);
        DestroyIcon(large);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(size) * size);
        int transparent = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int32_t p = pixels[static_cast<size_t>(y) * size + x];
                transparent += p == -1;
                // Each target pixel takes the source pixel found by integer division, with no
                // blending. At size 48, x = 0, 1, 2, 3, 4, 5 comes from source columns 0, 0, 1, 2,
                // 2, 3.
                ASSERT_EQ(p, small[static_cast<size_t>(y * 32 / size) * 32 + x * 32 / size]) << x << ", " << y;
            }
        EXPECT_GT(transparent, 0) << "the mask is enlarged too";
    }
    EXPECT_EQ(enlargedIcon(scr(), 999, 64), nullptr) << "no such icon";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already removed the options it knows from argv, so only the program name
    // and the path may remain.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s Vexo32.scr [gtest options]\n", argv[0]);
        return 2;
    }
    gScr = argv[1];
    return RUN_ALL_TESTS();
}
