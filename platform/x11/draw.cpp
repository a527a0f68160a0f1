// Drawing on Xlib. The block image is a pixmap drawn once and copied for
// every block; the group is moved by copying the window's own pixels.
#include <algorithm>
#include <vector>

#include "core/ports/draw.h"
#include "platform/common/block_pixels.h"
#include "platform/common/scroll_source.h"
#include "platform/x11/saver_display.h"

namespace {

// The pixel is kept with whether it was allocated, since freeBrush gives back to the colormap only
// what was allocated there.
struct X11Brush {
    unsigned long pixel;
    bool allocated;
};

struct X11BlockImage {
    Pixmap pixmap;
};

// A context is the address of a GC holder in the display record: getWindowContext hands out the
// drawing one, while the event loop erases with the other, whose clip limits the fills to the
// exposed pieces.
GC gcOf(DrawContext dc) { return reinterpret_cast<DrawingContext*>(dc)->gc; }

// Fills the part of the rectangle that lies in the window, which keeps
// the coordinates within the 16 bits of the protocol.
void fillInWindow(GC gc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const SaverDisplay& d = saverDisplay;
    // Clipping comes before the casts to unsigned: a span from -5 to 10 becomes 0 to 10, and one
    // wholly outside ends up empty or negative and is dropped.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, d.width);
    bottom = std::min(bottom, d.height);
    if (right <= left || bottom <= top) return;
    XFillRectangle(d.display, d.window, gc, left, top, static_cast<unsigned>(right - left),
                   static_cast<unsigned>(bottom - top));
}

}  // namespace

// Null while there is no GC. The context points into the display record, so nothing is created
// here and releaseWindowContext has nothing to free.
DrawContext getWindowContext(WindowHandle window) {
    SaverDisplay& d = displayOf(window);
    return d.drawing.gc != nullptr ? reinterpret_cast<DrawContext>(&d.drawing) : nullptr;
}

void releaseWindowContext(WindowHandle, DrawContext) {}

Brush makeSolidBrush(uint32_t color) {
    bool allocated = false;
    const unsigned long pixel = pixelOf(color, allocated);
    return reinterpret_cast<Brush>(new X11Brush{pixel, allocated});
}

void freeBrush(Brush brush) {
    auto* b = reinterpret_cast<X11Brush*>(brush);
    // At the end the connection's closing frees it: the window's colormap
    // may be gone by then, freed by its owner.
    const SaverDisplay& d = saverDisplay;
    if (b->allocated && !d.closing) XFreeColors(d.display, d.colormap, &b->pixel, 1, 0);
    delete b;
}

// The block is drawn row by row with the pixels that blockCovers gives
// it, as the web pages draw it: an arc of the server's would be a pixel
// or two smaller than the cell, and none at all at some sizes. Rows alike
// make one rectangle.
BlockImage makeBlockImage(DrawContext dc, int32_t width, int32_t height, Brush brush, bool rectangular) {
    const SaverDisplay& d = saverDisplay;
    if (dc == nullptr || width <= 0 || height <= 0) return nullptr;
    const Pixmap pixmap = XCreatePixmap(d.display, d.window, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), static_cast<unsigned>(d.depth));
    const GC gc = gcOf(dc);
    XFillRectangle(d.display, pixmap, gc, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (brush != nullptr) {
        std::vector<XRectangle> rows;
        for (int32_t y = 0; y < height;) {
            int32_t left = 0, right = 0;
            blockRow(y, width, height, rectangular, left, right);
            int32_t below = y + 1;
            for (int32_t l = 0, r = 0; below < height; ++below) {
                blockRow(below, width, height, rectangular, l, r);
                if (l != left || r != right) break;
            }
            if (right > left)
                rows.push_back(XRectangle{static_cast<short>(left), static_cast<short>(y),
                                          static_cast<unsigned short>(right - left),
                                          static_cast<unsigned short>(below - y)});
            y = below;
        }
        XSetForeground(d.display, gc, reinterpret_cast<X11Brush*>(brush)->pixel);
        if (!rows.empty()) XFillRectangles(d.display, pixmap, gc, rows.data(), static_cast<int>(rows.size()));
        XSetForeground(d.display, gc, d.black);
    }
    return reinterpret_cast<BlockImage>(new X11BlockImage{pixmap});
}

void freeBlockImage(BlockImage image) {
    auto* i = reinterpret_cast<X11BlockImage*>(image);
    XFreePixmap(saverDisplay.display, i->pixmap);
    delete i;
}

void copyBlockImage(DrawContext dc, BlockImage image, int32_t x, int32_t y, int32_t width, int32_t height) {
    const SaverDisplay& d = saverDisplay;
    x += d.originX;
    y += d.originY;
    if (x >= d.width || y >= d.height || x + width <= 0 || y + height <= 0) return;
    // OR'ed on, where black is pixel 0 (every true-colour visual): the
    // image's black corners then leave what is under them.
    const GC gc = gcOf(dc);
    const bool orOn = d.black == 0;
    if (orOn) XSetFunction(d.display, gc, GXor);
    XCopyArea(d.display, reinterpret_cast<X11BlockImage*>(image)->pixmap, d.window, gc, 0, 0,
              static_cast<unsigned>(width), static_cast<unsigned>(height), x, y);
    // Back to plain copying: fills and scrolls use this GC too, and black OR'ed on would erase
    // nothing, as 0 | p is p.
    if (orOn) XSetFunction(d.display, gc, GXcopy);
}

void blackenRect(DrawContext dc, const Rect& rect) {
    const SaverDisplay& d = saverDisplay;
    fillInWindow(gcOf(dc), rect.left + d.originX, rect.top + d.originY, rect.right + d.originX,
                 rect.bottom + d.originY);
}

// Covers the whole window, so no origin is added, unlike in blackenRect, whose rectangle counts
// from the clock's area.
void blackenClientArea(WindowHandle window, DrawContext dc) {
    const SaverDisplay& d = displayOf(window);
    fillInWindow(gcOf(dc), 0, 0, d.width, d.height);
}

// Moves the pixels with a single copy inside the server. It uses the drawing GC, the one on which
// the event loop switches the reports of hidden sources on and off.
void scrollWindowRect(WindowHandle window, int32_t dx, int32_t dy, const Rect& area) {
    SaverDisplay& d = displayOf(window);
    const Rect rect = {area.left + d.originX, area.top + d.originY, area.right + d.originX, area.bottom + d.originY};
    if (rect.right <= rect.left || rect.bottom <= rect.top || d.drawing.gc == nullptr) return;
    XCopyArea(d.display, d.window, d.window, d.drawing.gc, rect.left, rect.top,
              static_cast<unsigned>(rect.right - rect.left), static_cast<unsigned>(rect.bottom - rect.top),
              rect.left + dx, rect.top + dy);
    Rect parts[4];
    const int n = outsideSourceParts(rect, dx, dy, d.width, d.height, parts);
    // These parts are blackened after the copy, which could otherwise write over them.
    for (int i = 0; i < n; ++i) fillInWindow(d.drawing.gc, parts[i].left, parts[i].top, parts[i].right, parts[i].bottom);
}
