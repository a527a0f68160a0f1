// Drawing on GDI.
#include <windows.h>

#include "core/ports/draw.h"
#include "platform/win32/handles.h"
#include "platform/win32/primary_origin.h"

namespace {

// The primary monitor's top-left corner in the saver window's client area.
POINT primaryOrigin = {0, 0};

// The block image: a memory context with its bitmap, brush and the null pen
// selected, and the objects they replaced, put back before deletion.
struct Win32BlockImage {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ oldBitmap;
    HGDIOBJ oldBrush;
    HGDIOBJ oldPen;
};

}  // namespace

void setPrimaryOrigin(int32_t x, int32_t y) { primaryOrigin = POINT{x, y}; }

DrawContext getWindowContext(WindowHandle window) { return fromHdc(GetDC(toHwnd(window))); }

void releaseWindowContext(WindowHandle window, DrawContext dc) {
    if (dc != nullptr) ReleaseDC(toHwnd(window), toHdc(dc));
}

Brush makeSolidBrush(uint32_t color) { return fromHbrush(CreateSolidBrush(color)); }

void freeBrush(Brush brush) { DeleteObject(toHbrush(brush)); }

BlockImage makeBlockImage(DrawContext dc, int32_t width, int32_t height, Brush brush, bool rectangular) {
    HDC windowDc = toHdc(dc);
    HDC memory = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, width, height);
    if (memory == nullptr) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        return nullptr;
    }
    // The process heap, not the C++ runtime's: the saver links no more of
    // that runtime than it uses.
    auto* image = static_cast<Win32BlockImage*>(HeapAlloc(GetProcessHeap(), 0, sizeof(Win32BlockImage)));
    if (image == nullptr) {
        DeleteDC(memory);
        if (bitmap != nullptr) DeleteObject(bitmap);
        return nullptr;
    }
    *image = Win32BlockImage{memory, bitmap, nullptr, nullptr, nullptr};
    image->oldBitmap = SelectObject(memory, bitmap);
    image->oldBrush = SelectObject(memory, toHbrush(brush));
    image->oldPen = SelectObject(memory, GetStockObject(NULL_PEN));
    PatBlt(memory, 0, 0, width, height, BLACKNESS);
    if (rectangular) {
        PatBlt(memory, 0, 0, width, height, PATCOPY);
    } else {
        Ellipse(memory, 0, 0, width, height);
    }
    return reinterpret_cast<BlockImage>(image);
}

void freeBlockImage(BlockImage blockImage) {
    auto* image = reinterpret_cast<Win32BlockImage*>(blockImage);
    if (image->oldPen != nullptr) SelectObject(image->dc, image->oldPen);
    if (image->oldBrush != nullptr) SelectObject(image->dc, image->oldBrush);
    if (image->oldBitmap != nullptr) SelectObject(image->dc, image->oldBitmap);
    DeleteDC(image->dc);
    if (image->bitmap != nullptr) DeleteObject(image->bitmap);
    HeapFree(GetProcessHeap(), 0, image);
}

void copyBlockImage(DrawContext dc, BlockImage blockImage, int32_t x, int32_t y, int32_t width, int32_t height) {
    const auto* image = reinterpret_cast<const Win32BlockImage*>(blockImage);
    // OR'ed on: the image's black corners leave what is under them.
    BitBlt(toHdc(dc), x + primaryOrigin.x, y + primaryOrigin.y, width, height, image->dc, 0, 0, SRCPAINT);
}

void blackenRect(DrawContext dc, const Rect& rect) {
    PatBlt(toHdc(dc), rect.left + primaryOrigin.x, rect.top + primaryOrigin.y, rect.right - rect.left,
           rect.bottom - rect.top, BLACKNESS);
}

void blackenClientArea(WindowHandle window, DrawContext dc) {
    RECT client;
    GetClientRect(toHwnd(window), &client);
    FillRect(toHdc(dc), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// Scrolls the window's own pixels through its drawing context. With no clip
// rectangle and no update region asked for, ScrollDC has the effect of
// ScrollWindowEx with flags 0: the destination is painted wherever it lies
// in the client area, the rest keeps its pixels, and nothing is
// invalidated. ScrollWindowEx also works on the window's update region,
// which under Wine takes eight round trips to its server on every tick,
// most of the saver's time, and leaves part of the window invalid when the
// rectangle reaches the client area's edge; ScrollDC takes none. The saver
// window has a private drawing context, so getting it costs nothing either.
void scrollWindowRect(WindowHandle window, int32_t dx, int32_t dy, const Rect& rect) {
    const HWND hwnd = toHwnd(window);
    HDC dc = GetDC(hwnd);
    if (dc == nullptr) return;
    const RECT r = {rect.left + primaryOrigin.x, rect.top + primaryOrigin.y, rect.right + primaryOrigin.x,
                    rect.bottom + primaryOrigin.y};
    ScrollDC(dc, dx, dy, &r, nullptr, nullptr, nullptr);
    ReleaseDC(hwnd, dc);
}
