// The drawing layer on Wine's GDI: what a scroll of the saver's group does
// to a window's pixels, read back through a DIB section. Every pixel of the
// window starts with a colour of its own, so any pixel that lands in the
// wrong place, or is repainted, shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/ports/draw.h"
#include "platform/win32/handles.h"
#include "platform/win32/primary_origin.h"

namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 36;
constexpr char kClassName[] = "VexoDrawTestWindow";

// The colour of the pixel at x, y before the scroll, as 0x00RRGGBB.
uint32_t patternAt(int x, int y) {
    return static_cast<uint32_t>((x * 5 + 1) << 16 | (y * 7 + 2) << 8 | ((x + y) * 3 + 3));
}

LRESULT CALLBACK testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Nothing erased behind the test's back.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

void pumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A 32-bit top-down DIB section of the window's size, selected into a
// memory context.
struct Dib {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;

    Dib() {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<uint32_t*>(memory);
        if (bitmap != nullptr) old = SelectObject(dc, bitmap);
    }
    ~Dib() {
        if (old != nullptr) SelectObject(dc, old);
        if (bitmap != nullptr) DeleteObject(bitmap);
        if (dc != nullptr) DeleteDC(dc);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
};

class WineDraw : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WNDCLASSA cls = {};
        cls.style = CS_OWNDC;
        cls.lpfnWndProc = testWindowProc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = kClassName;
        RegisterClassA(&cls);
    }

    void SetUp() override {
        window = CreateWindowExA(WS_EX_TOPMOST, kClassName, "draw test", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                 kHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        UpdateWindow(window);
        pumpMessages();
    }

    void TearDown() override {
        if (window != nullptr) DestroyWindow(window);
        pumpMessages();
    }

    void paintPattern() {
        Dib pattern;
        ASSERT_NE(pattern.bits, nullptr);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pattern.bits[y * kWidth + x] = patternAt(x, y);
        HDC dc = GetDC(window);
        BitBlt(dc, 0, 0, kWidth, kHeight, pattern.dc, 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
        GdiFlush();
    }

    std::vector<uint32_t> readPixels() {
        Dib copy;
        if (copy.bits == nullptr) return {};
        HDC dc = GetDC(window);
        BitBlt(copy.dc, 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
        GdiFlush();
        std::vector<uint32_t> pixels(copy.bits, copy.bits + kWidth * kHeight);
        for (uint32_t& p : pixels) p &= 0xFFFFFFu;
        return pixels;
    }

    HWND window = nullptr;
};

bool inClient(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }

struct ScrollCase {
    const char* name;
    Rect rect;
    int32_t dx;
    int32_t dy;
};

const ScrollCase kScrollCases[] = {
    {"right", {10, 8, 30, 24}, 1, 0},
    {"left", {10, 8, 30, 24}, -1, 0},
    {"down", {10, 8, 30, 24}, 0, 1},
    {"up", {10, 8, 30, 24}, 0, -1},
    {"diagonal by more than a pixel", {10, 8, 30, 24}, 3, -2},
    {"the whole client area, its destination partly outside", {0, 0, kWidth, kHeight}, 2, 1},
    {"out past the right and bottom edges", {30, 20, kWidth, kHeight}, 4, 3},
    {"in from beyond the left and top edges", {-5, -4, 20, 15}, 3, 2},
};

// The pixels inside the rectangle move by the step, and land also outside
// it; what the moved pixels do not cover keeps its colour; nothing of the
// window is left invalid to be painted later.
TEST_F(WineDraw, ScrollMovesTheRectanglesPixelsAndLeavesTheRestAsItWas) {
    for (const ScrollCase& c : kScrollCases) {
        SCOPED_TRACE(c.name);
        paintPattern();
        const std::vector<uint32_t> before = readPixels();
        ASSERT_EQ(before.size(), static_cast<size_t>(kWidth * kHeight));
        ASSERT_EQ(before[5 * kWidth + 7], patternAt(7, 5)) << "the display does not hold the pattern";

        scrollWindowRect(fromHwnd(window), c.dx, c.dy, c.rect);
        GdiFlush();

        std::vector<uint32_t> expected = before;
        for (int y = c.rect.top; y < c.rect.bottom; ++y)
            for (int x = c.rect.left; x < c.rect.right; ++x)
                if (inClient(x, y) && inClient(x + c.dx, y + c.dy))
                    expected[(y + c.dy) * kWidth + x + c.dx] = before[y * kWidth + x];
        const std::vector<uint32_t> after = readPixels();
        ASSERT_EQ(after.size(), expected.size());
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (after[y * kWidth + x] != expected[y * kWidth + x] && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is 0x" << std::hex << after[y * kWidth + x]
                                  << ", not 0x" << expected[y * kWidth + x];
        EXPECT_EQ(wrong, 0);

        RECT update;
        EXPECT_FALSE(GetUpdateRect(window, &update, FALSE)) << "the scroll left part of the window invalid";
    }
}

// On a window that covers several monitors the clock's coordinates are
// the primary monitor's: blocks, blackenings and scrolls land shifted by
// its corner in the window, while an erase still covers the whole window.
TEST_F(WineDraw, TheClockIsDrawnRelativeToThePrimaryMonitorsCorner) {
    constexpr int32_t ox = 7, oy = 5;
    setPrimaryOrigin(ox, oy);
    paintPattern();
    const std::vector<uint32_t> before = readPixels();
    ASSERT_EQ(before.size(), static_cast<size_t>(kWidth * kHeight));

    HDC windowDc = GetDC(window);
    const DrawContext dc = fromHdc(windowDc);
    const Rect black = {2, 2, 6, 5};
    blackenRect(dc, black);
    const Rect moved = {10, 10, 20, 16};
    scrollWindowRect(fromHwnd(window), 2, 1, moved);
    GdiFlush();
    const std::vector<uint32_t> after = readPixels();

    std::vector<uint32_t> expected = before;
    for (int y = black.top; y < black.bottom; ++y)
        for (int x = black.left; x < black.right; ++x) expected[(y + oy) * kWidth + x + ox] = 0;
    const std::vector<uint32_t> blackened = expected;
    for (int y = moved.top; y < moved.bottom; ++y)
        for (int x = moved.left; x < moved.right; ++x)
            expected[(y + oy + 1) * kWidth + x + ox + 2] = blackened[(y + oy) * kWidth + x + ox];
    int wrong = 0;
    for (int i = 0; i < kWidth * kHeight; ++i)
        if (after[i] != expected[i] && ++wrong <= 3)
            ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << " is 0x" << std::hex << after[i]
                          << ", not 0x" << expected[i];
    EXPECT_EQ(wrong, 0);

    blackenClientArea(fromHwnd(window), dc);
    ReleaseDC(window, windowDc);
    GdiFlush();
    for (uint32_t p : readPixels()) ASSERT_EQ(p, 0u) << "the erase covers the whole window";
    setPrimaryOrigin(0, 0);
}

// A block is OR'ed onto the window: where blocks overlap both show, and
// the black around an ellipse cuts nothing out of what lies under it. The
// block's shape is read first from a copy onto black; onto the pattern
// every pixel of the cell is then the pattern OR'ed with that shape, and
// nothing outside the cell changes.
TEST_F(WineDraw, ABlockIsOredOntoWhatTheWindowShows) {
    constexpr int32_t x0 = 9, y0 = 7, w = 21, h = 15;
    for (const bool rectangular : {false, true}) {
        SCOPED_TRACE(rectangular ? "rectangle" : "ellipse");
        const DrawContext dc = getWindowContext(fromHwnd(window));
        ASSERT_NE(dc, nullptr);
        const Brush brush = makeSolidBrush(0x0080FF);  // red FF, green 80, blue 00
        const BlockImage image = makeBlockImage(dc, w, h, brush, rectangular);
        ASSERT_NE(image, nullptr);

        blackenClientArea(fromHwnd(window), dc);
        copyBlockImage(dc, image, x0, y0, w, h);
        GdiFlush();
        const std::vector<uint32_t> shape = readPixels();
        ASSERT_EQ(shape.size(), static_cast<size_t>(kWidth * kHeight));
        int covered = 0;
        for (uint32_t p : shape) {
            ASSERT_TRUE(p == 0 || p == 0xFF8000u) << std::hex << p;
            covered += p != 0;
        }
        if (rectangular) {
            EXPECT_EQ(covered, w * h);
        } else {
            EXPECT_EQ(shape[y0 * kWidth + x0], 0u) << "an ellipse leaves its corners";
            EXPECT_EQ(shape[(y0 + h / 2) * kWidth + x0 + w / 2], 0xFF8000u);
        }

        paintPattern();
        const std::vector<uint32_t> before = readPixels();
        copyBlockImage(dc, image, x0, y0, w, h);
        GdiFlush();
        const std::vector<uint32_t> after = readPixels();
        ASSERT_EQ(after.size(), before.size());
        int wrong = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            const uint32_t expected = before[i] | shape[i];
            if (after[i] != expected && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << " is 0x" << std::hex << after[i]
                              << ", not 0x" << expected;
        }
        EXPECT_EQ(wrong, 0);

        freeBlockImage(image);
        freeBrush(brush);
        releaseWindowContext(fromHwnd(window), dc);
    }
}

}  // namespace
