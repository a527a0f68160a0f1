// Drawing port: the few drawing operations the saver window uses.
#pragma once

#include "core/ports/types.h"

// A drawing context for the window's client area, clipped to its visible
// part; null when none can be had. Every context is given back with
// releaseWindowContext.
DrawContext getWindowContext(WindowHandle window);
void releaseWindowContext(WindowHandle window, DrawContext dc);

// A solid brush of the colour 0x00BBGGRR; null when it cannot be made.
Brush makeSolidBrush(uint32_t color);
void freeBrush(Brush brush);

// An off-screen image of width x height pixels in the pixel format of dc,
// filled black and then holding one block drawn with brush: the whole
// image when rectangular, else the inscribed ellipse without outline.
// Null when the memory context cannot be made.
BlockImage makeBlockImage(DrawContext dc, int32_t width, int32_t height, Brush brush, bool rectangular);
void freeBlockImage(BlockImage image);

// Paints the block of the whole image (source origin 0, 0) at x, y: its
// pixels are OR'ed onto the window's, so that the image's black corners
// leave what lies under them, and a block drawn where it already stands,
// or over a block it overlaps, shows the shapes of both (blocks have one
// colour, on black).
void copyBlockImage(DrawContext dc, BlockImage image, int32_t x, int32_t y, int32_t width, int32_t height);

// Fills the rectangle with black.
void blackenRect(DrawContext dc, const Rect& rect);

// Fills the window's whole client area with black through dc.
void blackenClientArea(WindowHandle window, DrawContext dc);

// Moves the pixels inside rect by (dx, dy) within the client area. The
// destination is painted also where it lies outside rect; the part of rect
// that the destination does not cover keeps its pixels and is neither
// invalidated nor erased.
void scrollWindowRect(WindowHandle window, int32_t dx, int32_t dy, const Rect& rect);
