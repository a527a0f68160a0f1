// Drawing the saver's picture in memory: a canvas of 32-bit pixels
// (0x00RRGGBB, the byte order of Wayland's XRGB8888 and ARGB8888) with
// the operations of the drawing port (core/ports/draw.h), for the
// adapters that hand finished pixels to the display. Every operation
// clips to the canvas and widens `damage`, the part that changed since it
// was last taken, so that only that part is copied and shown.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ports/types.h"

struct PixelCanvas {
    std::vector<uint32_t> pixels;  // width * height, row by row
    int32_t width = 0;
    int32_t height = 0;
    Rect damage = {0, 0, 0, 0};  // empty when right <= left
};

// A block's picture: the cell's pixels, the block's colour where the
// block covers the cell (blockCovers) and 0 around it, so that OR'ing it
// on paints the shape alone.
struct PixelBlock {
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// The canvas takes a new size, all black, all damaged.
void canvasResize(PixelCanvas& canvas, int32_t width, int32_t height);

// A colour 0x00BBGGRR (the settings' form) as a canvas pixel.
uint32_t canvasPixelOf(uint32_t colorRef);

// Whether rect holds no pixel.
inline bool rectEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
// The smallest rectangle holding both.
Rect rectUnion(const Rect& a, const Rect& b);
// The part of rect inside 0 ... width, 0 ... height.
Rect rectClip(const Rect& rect, int32_t width, int32_t height);

void canvasFillBlack(PixelCanvas& canvas, const Rect& rect);

PixelBlock makePixelBlock(int32_t width, int32_t height, uint32_t pixel, bool rectangular);

// ORs the block on at x, y: its 0 pixels leave what lies under them.
void canvasOrBlock(PixelCanvas& canvas, const PixelBlock& block, int32_t x, int32_t y);

// Moves the pixels inside rect by (dx, dy). The destination is painted
// where it lies on the canvas, also outside rect, black where its source
// lies outside the canvas; the part of rect that the destination does
// not cover keeps its pixels.
void canvasScroll(PixelCanvas& canvas, int32_t dx, int32_t dy, const Rect& rect);

// The damage since the last call, which starts afresh.
Rect canvasTakeDamage(PixelCanvas& canvas);
