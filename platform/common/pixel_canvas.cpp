/*
 * Draws into a plain pixel array and keeps one bounding rectangle of what has changed. The drawing
 * operations clip to the canvas first, touch the pixels, then widen the damage; a resize replaces
 * the pixels and marks the whole canvas. The display side takes the damage, which empties it for
 * the next round.
 */
#include "platform/common/pixel_canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/common/scroll_source.h"
#include "platform/common/block_pixels.h"

namespace {

// The damage is a single rectangle, so two distant changes also cover the unchanged pixels between
// them.
void addDamage(PixelCanvas& canvas, const Rect& rect) {
    const Rect r = rectClip(rect, canvas.width, canvas.height);
    if (!rectEmpty(r)) canvas.damage = rectUnion(canvas.damage, r);
}

}  // namespace

Rect rectUnion(const Rect& a, const Rect& b) {
    // An empty rectangle is skipped, as its coordinates would otherwise count: the cleared damage
    // at 0, 0 would stretch each union to the canvas's corner.
    if (rectEmpty(a)) return b;
    if (rectEmpty(b)) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

Rect rectClip(const Rect& rect, int32_t width, int32_t height) {
    const Rect r = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width),
                    std::min(rect.bottom, height)};
    // Rectangles that miss the canvas would come out with crossed edges; they all become the same
    // zero rectangle.
    return rectEmpty(r) ? Rect{0, 0, 0, 0} : r;
}

void canvasResize(PixelCanvas& canvas, int32_t width, int32_t height) {
    canvas.width = std::max(width, 0);
    canvas.height = std::max(height, 0);
    canvas.pixels.assign(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height), 0);
    canvas.damage = Rect{0, 0, canvas.width, canvas.height};
}

uint32_t canvasPixelOf(uint32_t colorRef) {
    // Swaps the red and blue bytes and drops the top one: 0x00112233 becomes 0x00332211.
    return ((colorRef & 0xFFu) << 16) | (colorRef & 0xFF00u) | ((colorRef >> 16) & 0xFFu);
}

void canvasFillBlack(PixelCanvas& canvas, const Rect& rect) {
    const Rect r = rectClip(rect, canvas.width, canvas.height);
    if (rectEmpty(r)) return;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* row = canvas.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(canvas.width);
        std::fill(row + r.left, row + r.right, 0u);
    }
    addDamage(canvas, r);
}

PixelBlock makePixelBlock(int32_t width, int32_t height, uint32_t pixel, bool rectangular) {
    PixelBlock block;
    block.width = std::max(width, 0);
    block.height = std::max(height, 0);
    block.pixels.resize(static_cast<size_t>(block.width) * static_cast<size_t>(block.height));
    for (int32_t y = 0; y < block.height; ++y)
        for (int32_t x = 0; x < block.width; ++x)
            block.pixels[static_cast<size_t>(y) * static_cast<size_t>(block.width) + static_cast<size_t>(x)] =
                blockCovers(x, y, block.width, block.height, rectangular) ? pixel : 0u;
    return block;
}

// The block may hang over any edge. With x = -3, column 0 of the canvas takes column 3 of the
// block. Where two blocks overlap, the bits of their colours merge.
void canvasOrBlock(PixelCanvas& canvas, const PixelBlock& block, int32_t x, int32_t y) {
    const Rect r = rectClip(Rect{x, y, x + block.width, y + block.height}, canvas.width, canvas.height);
    if (rectEmpty(r)) return;
    for (int32_t row = r.top; row < r.bottom; ++row) {
        uint32_t* to = canvas.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(canvas.width);
        const uint32_t* from = block.pixels.data() + static_cast<size_t>(row - y) * static_cast<size_t>(block.width);
        for (int32_t col = r.left; col < r.right; ++col) to[col] |= from[col - x];
    }
    addDamage(canvas, r);
}

void canvasScroll(PixelCanvas& canvas, int32_t dx, int32_t dy, const Rect& rect) {
    if (rectEmpty(rect)) return;
    // What the canvas holds of the source, moved; the destination's rows
    // are copied in the order that reads each source row before it is
    // written over.
    const Rect source = rectClip(rect, canvas.width, canvas.height);
    // Clipped once as source and again as destination, so both ends of the copy lie on the canvas.
    // On a canvas 100 wide, a rect from 90 to 110 moved by -20 copies 90 to 100 onto 70 to 80; the
    // rest, 80 to 90, has no source and is blackened below.
    const Rect moved = rectClip(Rect{source.left + dx, source.top + dy, source.right + dx, source.bottom + dy},
                                canvas.width, canvas.height);
    if (!rectEmpty(source) && !rectEmpty(moved)) {
        const int32_t count = moved.right - moved.left;
        const size_t stride = static_cast<size_t>(canvas.width);
        const auto copyRow = [&](int32_t y) {
            uint32_t* to = canvas.pixels.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(moved.left);
            const uint32_t* from = canvas.pixels.data() + static_cast<size_t>(y - dy) * stride +
                                   static_cast<size_t>(moved.left - dx);
            // With dy = 0 a row is copied onto itself, shifted, so the ranges can overlap and
            // memcpy would not do.
            std::memmove(to, from, static_cast<size_t>(count) * sizeof(uint32_t));
        };
        // Moving down, the lowest row goes first: with dy = 1, row 5 is read into row 6 before row
        // 4 overwrites it.
        if (dy > 0) {
            for (int32_t y = moved.bottom - 1; y >= moved.top; --y) copyRow(y);
        } else {
            for (int32_t y = moved.top; y < moved.bottom; ++y) copyRow(y);
        }
    }
    Rect parts[4];
    const int n = outsideSourceParts(rect, dx, dy, canvas.width, canvas.height, parts);
    // Blackened only after the copy, since these parts can overlap source pixels that still had to
    // be read.
    for (int i = 0; i < n; ++i) canvasFillBlack(canvas, parts[i]);
    addDamage(canvas, Rect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy});
}

// Hands the damage over once: the caller must show the returned area, as later calls report only
// newer changes.
Rect canvasTakeDamage(PixelCanvas& canvas) {
    const Rect d = canvas.damage;
    canvas.damage = Rect{0, 0, 0, 0};
    return d;
}
