// Drawing on the page's canvas (Module.canvas). The block image is an
// offscreen canvas drawn once and copied onto the page for every block;
// the group is moved by copying the canvas's own pixels, those of its
// rectangle only (a canvas drawn onto itself is copied whole first, which
// cost the browser twice the CPU); the canvas is kept in memory that the
// page reads fast. Blackening fills opaque black.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "core/ports/draw.h"
#include "platform/common/scroll_source.h"
#include "platform/common/block_pixels.h"
#include "platform/web/web.h"

namespace {

struct WebBrush {
    uint32_t color;
};

// The offscreen canvas is the JavaScript side's, by its number.
struct WebBlockImage {
    int canvas;
};

char contextToken;

// The canvas's size, read when a context is taken: the page changes it
// only between the saver's runs, never while a context is in use.
int32_t canvasWidth = 0;
int32_t canvasHeight = 0;

// clang-format off

// The 2D context of the page's canvas, made once; 0 without a canvas.
EM_JS(int, webCanvasReady, (), {
    var canvas = Module["canvas"];
    if (!canvas) return 0;
    if (!Module.vexoContext || Module.vexoContextOf !== canvas) {
        Module.vexoContext = canvas.getContext("2d", {alpha: false, willReadFrequently: true});
        Module.vexoContextOf = canvas;
    }
    return Module.vexoContext ? 1 : 0;
});

EM_JS(int, webCanvasWidth, (), { return Module["canvas"].width; });
EM_JS(int, webCanvasHeight, (), { return Module["canvas"].height; });

EM_JS(void, webFillBlack, (int x, int y, int width, int height), {
    var g = Module.vexoContext;
    g.fillStyle = "#000000";
    g.fillRect(x, y, width, height);
});

// An offscreen canvas holding the given pixels; its number, 0 when none
// can be made.
EM_JS(int, webMakeImage, (const uint8_t* rgba, int width, int height), {
    var image = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(width, height)
                                                        : document.createElement("canvas");
    image.width = width;
    image.height = height;
    var g = image.getContext("2d");
    if (!g) return 0;
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)), width, height);
    g.putImageData(pixels, 0, 0);
    var images = Module.vexoImages || (Module.vexoImages = [null]);
    images.push(image);
    return images.length - 1;
});

EM_JS(void, webFreeImage, (int number), { Module.vexoImages[number] = null; });

EM_JS(void, webCopyImage, (int number, int x, int y), {
    Module.vexoContext.drawImage(Module.vexoImages[number], x, y);
});

// Copies the part of the canvas at x, y (width x height, inside the
// canvas) by dx, dy; the canvas clips the destination.
EM_JS(void, webCopyWithin, (int x, int y, int width, int height, int dx, int dy), {
    var g = Module.vexoContext;
    g.putImageData(g.getImageData(x, y, width, height), x + dx, y + dy);
});

// clang-format on

DrawContext theContext() { return reinterpret_cast<DrawContext>(&contextToken); }

// Fills the part of the rectangle that lies on the canvas.
void fillOnCanvas(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, canvasWidth);
    bottom = std::min(bottom, canvasHeight);
    if (right <= left || bottom <= top) return;
    webFillBlack(left, top, right - left, bottom - top);
}

}  // namespace

DrawContext getWindowContext(WindowHandle window) {
    if (window != webWindow() || webCanvasReady() == 0) return nullptr;
    canvasWidth = webCanvasWidth();
    canvasHeight = webCanvasHeight();
    return theContext();
}

void releaseWindowContext(WindowHandle, DrawContext) {}

Brush makeSolidBrush(uint32_t color) { return reinterpret_cast<Brush>(new WebBrush{color}); }

void freeBrush(Brush brush) { delete reinterpret_cast<WebBrush*>(brush); }

uint32_t webBrushColour(Brush brush) { return reinterpret_cast<WebBrush*>(brush)->color; }

BlockImage makeBlockImage(DrawContext dc, int32_t width, int32_t height, Brush brush, bool rectangular) {
    if (dc == nullptr || width <= 0 || height <= 0) return nullptr;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Transparent around the block, so that a copy paints its shape alone.
    blockPixels(rgba.data(), width, height, brush != nullptr ? webBrushColour(brush) : 0, rectangular, false);
    const int canvas = webMakeImage(rgba.data(), width, height);
    if (canvas == 0) return nullptr;
    return reinterpret_cast<BlockImage>(new WebBlockImage{canvas});
}

void freeBlockImage(BlockImage image) {
    auto* i = reinterpret_cast<WebBlockImage*>(image);
    webFreeImage(i->canvas);
    delete i;
}

void copyBlockImage(DrawContext dc, BlockImage image, int32_t x, int32_t y, int32_t, int32_t) {
    if (dc == nullptr || image == nullptr) return;
    webCopyImage(reinterpret_cast<WebBlockImage*>(image)->canvas, x, y);
}

void blackenRect(DrawContext dc, const Rect& rect) {
    if (dc == nullptr) return;
    fillOnCanvas(rect.left, rect.top, rect.right, rect.bottom);
}

void blackenClientArea(WindowHandle, DrawContext dc) {
    if (dc == nullptr) return;
    fillOnCanvas(0, 0, canvasWidth, canvasHeight);
}

void scrollWindowRect(WindowHandle window, int32_t dx, int32_t dy, const Rect& rect) {
    if (getWindowContext(window) == nullptr) return;
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    const int32_t width = canvasWidth;
    const int32_t height = canvasHeight;
    // The canvas copies only what lies on it: the rest of the destination
    // has no source and becomes black.
    const Rect inner = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width),
                        std::min(rect.bottom, height)};
    if (inner.right > inner.left && inner.bottom > inner.top)
        webCopyWithin(inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top, dx, dy);
    Rect parts[4];
    const int n = outsideSourceParts(rect, dx, dy, width, height, parts);
    for (int i = 0; i < n; ++i) fillOnCanvas(parts[i].left, parts[i].top, parts[i].right, parts[i].bottom);
}
