#include "platform/win32/dialog_icons.h"

#include "core/ports/screen.h"

namespace {

constexpr int kPictureSize = 32;  // every icon's picture
constexpr int kMaxIcons = 16;     // the dialog has 8 icon statics
HICON made[kMaxIcons];
int madeCount = 0;

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// The DPI of the monitor the dialog stands on (Windows 10 1607 and later),
// else that of the screen.
int32_t dialogDpi(HWND dialog) {
    if (HMODULE user32 = GetModuleHandleA("user32.dll")) {
        const auto getDpi = reinterpret_cast<GetDpiForWindowFunction>(
            reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
        if (getDpi != nullptr) {
            const auto dpi = static_cast<int32_t>(getDpi(dialog));
            if (dpi > 0) return dpi;
        }
    }
    return screenDpi();
}

}  // namespace

// The layout: a header of 26 bytes, the menu, class and title (each a
// string of UTF-16 units, or 0xFFFF and a number), with DS_SETFONT the
// point size, weight, italic and charset (6 bytes) and the typeface; then
// each item on a 4-byte boundary: 24 bytes (help id, styles, place, size,
// a 32-bit id), its class and title as above, and a 16-bit count of the
// creation data that follows.
int iconsOfTemplate(const BYTE* data, DWORD size, WORD* icons, int capacity) {
    DWORD at = 0;
    auto word = [&](DWORD offset) -> WORD {
        return offset + 2 <= size ? static_cast<WORD>(data[offset] | data[offset + 1] << 8) : 0;
    };
    auto skipNameOrNumber = [&]() -> bool {  // at points to it; false past the end
        if (word(at) == 0xFFFF) {
            at += 4;
        } else {
            while (at + 2 <= size && word(at) != 0) at += 2;
            at += 2;
        }
        return at <= size;
    };
    if (size < 26 || word(0) != 1 || word(2) != 0xFFFF) return 0;
    const DWORD style = static_cast<DWORD>(word(12)) | static_cast<DWORD>(word(14)) << 16;
    const int items = word(16);
    at = 26;
    if (!skipNameOrNumber() || !skipNameOrNumber() || !skipNameOrNumber()) return 0;
    if ((style & DS_SETFONT) != 0) {
        at += 6;
        if (!skipNameOrNumber()) return 0;
    }
    int count = 0;
    for (; count < items && count < capacity; ++count) {
        at = (at + 3) & ~DWORD{3};
        if (at + 24 > size) return 0;
        const DWORD itemStyle = static_cast<DWORD>(word(at + 8)) | static_cast<DWORD>(word(at + 10)) << 16;
        at += 24;
        const bool staticClass = word(at) == 0xFFFF && word(at + 2) == 0x0082;
        if (!skipNameOrNumber()) return 0;
        const bool numberedTitle = word(at) == 0xFFFF;
        const WORD title = word(at + 2);
        if (!skipNameOrNumber()) return 0;
        icons[count] = staticClass && (itemStyle & SS_TYPEMASK) == SS_ICON && numberedTitle ? title : 0;
        if (at + 2 > size) return 0;
        at += 2 + word(at);
        if (at > size) return 0;
    }
    return count;
}

HICON enlargedIcon(HINSTANCE module, WORD id, int size) {
    HICON picture =
        static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, kPictureSize, kPictureSize, 0));
    if (picture == nullptr) return nullptr;
    HICON result = nullptr;
    ICONINFO info = {};
    if (GetIconInfo(picture, &info)) {
        HDC screen = GetDC(nullptr);
        HDC from = CreateCompatibleDC(screen);
        HDC to = CreateCompatibleDC(screen);
        ICONINFO large = {};
        large.fIcon = TRUE;
        large.hbmColor = CreateCompatibleBitmap(screen, size, size);
        large.hbmMask = CreateBitmap(size, size, 1, 1, nullptr);
        if (from != nullptr && to != nullptr && large.hbmColor != nullptr && large.hbmMask != nullptr) {
            const HBITMAP pairs[2][2] = {{info.hbmColor, large.hbmColor}, {info.hbmMask, large.hbmMask}};
            for (const auto& pair : pairs) {
                if (pair[0] == nullptr) continue;
                HGDIOBJ oldFrom = SelectObject(from, pair[0]);
                HGDIOBJ oldTo = SelectObject(to, pair[1]);
                SetStretchBltMode(to, COLORONCOLOR);
                StretchBlt(to, 0, 0, size, size, from, 0, 0, kPictureSize, kPictureSize, SRCCOPY);
                SelectObject(from, oldFrom);
                SelectObject(to, oldTo);
            }
            if (info.hbmColor != nullptr) result = CreateIconIndirect(&large);
        }
        if (large.hbmColor != nullptr) DeleteObject(large.hbmColor);
        if (large.hbmMask != nullptr) DeleteObject(large.hbmMask);
        if (to != nullptr) DeleteDC(to);
        if (from != nullptr) DeleteDC(from);
        ReleaseDC(nullptr, screen);
        if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    }
    DestroyIcon(picture);
    return result;
}

void sharpenDialogIcons(HWND dialog, HINSTANCE module, WORD templateId) {
    const int32_t dpi = dialogDpi(dialog);
    if (dpi == kBaseDpi) return;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(templateId), reinterpret_cast<LPCSTR>(RT_DIALOG));
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const auto* data = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (data == nullptr) return;
    WORD icons[80];
    const int items = iconsOfTemplate(data, SizeofResource(module, found), icons, 80);
    const int size = MulDiv(kPictureSize, dpi, kBaseDpi);
    // The child windows stand in the order of the template's items.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (int i = 0; i < items && child != nullptr; ++i, child = GetWindow(child, GW_HWNDNEXT)) {
        if (icons[i] == 0 || madeCount == kMaxIcons) continue;
        HICON icon = enlargedIcon(module, icons[i], size);
        if (icon == nullptr) continue;
        made[madeCount++] = icon;
        SendMessageA(child, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
}

void freeDialogIcons() {
    for (int i = 0; i < madeCount; ++i) DestroyIcon(made[i]);
    madeCount = 0;
}
