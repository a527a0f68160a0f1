// Drawing on Wayland: into the clock's canvas in memory, which the loop
// copies into a shared-memory buffer for the compositor where it changed.
#include "core/ports/draw.h"
#include "platform/wayland/wayland_saver.h"

namespace {

struct WaylandBrush {
    uint32_t pixel;
};

// Only the address is used, as a non-null context; the canvas itself is reached through canvas(),
// so nothing has to be released.
char contextToken;

PixelCanvas& canvas() { return waylandDrawing.canvas; }

}  // namespace

DrawContext getWindowContext(WindowHandle window) {
    // A null context turns the drawing calls below into no-ops, so callers may draw before the
    // canvas has a size.
    if (window != waylandWindowHandle() || canvas().width <= 0 || canvas().height <= 0) return nullptr;
    return reinterpret_cast<DrawContext>(&contextToken);
}

void releaseWindowContext(WindowHandle, DrawContext) {}

// The colour is converted once, here; the caller owns the brush until freeBrush.
Brush makeSolidBrush(uint32_t color) { return reinterpret_cast<Brush>(new WaylandBrush{canvasPixelOf(color)}); }

void freeBrush(Brush brush) { delete reinterpret_cast<WaylandBrush*>(brush); }

BlockImage makeBlockImage(DrawContext dc, int32_t width, int32_t height, Brush brush, bool rectangular) {
    if (dc == nullptr || width <= 0 || height <= 0) return nullptr;
    // The pixel is copied into the block, so the brush may be freed before the image; no brush
    // gives pixel 0.
    const uint32_t pixel = brush != nullptr ? reinterpret_cast<WaylandBrush*>(brush)->pixel : 0u;
    return reinterpret_cast<BlockImage>(new PixelBlock(makePixelBlock(width, height, pixel, rectangular)));
}

void freeBlockImage(BlockImage image) { delete reinterpret_cast<PixelBlock*>(image); }

// The block carries the size it was made with, so the width and height passed here are ignored.
void copyBlockImage(DrawContext dc, BlockImage image, int32_t x, int32_t y, int32_t, int32_t) {
    if (dc == nullptr || image == nullptr) return;
    canvasOrBlock(canvas(), *reinterpret_cast<PixelBlock*>(image), x, y);
}

void blackenRect(DrawContext dc, const Rect& rect) {
    if (dc != nullptr) canvasFillBlack(canvas(), rect);
}

void blackenClientArea(WindowHandle, DrawContext dc) {
    if (dc != nullptr) canvasFillBlack(canvas(), Rect{0, 0, canvas().width, canvas().height});
}

// No context comes in to be tested, so the window handle is compared instead.
void scrollWindowRect(WindowHandle window, int32_t dx, int32_t dy, const Rect& rect) {
    if (window == waylandWindowHandle()) canvasScroll(canvas(), dx, dy, rect);
}
