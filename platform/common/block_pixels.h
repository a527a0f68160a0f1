// The pixels of one block, as the adapters that draw it themselves (the
// web pages, X11) draw it: the whole cell when rectangular, else the
// ellipse inscribed in the cell, with hard edges as the Windows saver
// draws it, so that every pixel is the block's colour or the background's,
// and the ellipse fills its cell as there.
#pragma once

#include <cstdint>

// Whether the pixel x, y of a width x height cell belongs to the block:
// for an ellipse, whether the pixel's centre lies inside it.
bool blockCovers(int32_t x, int32_t y, int32_t width, int32_t height, bool rectangular);

// The pixels of row y that belong to the block: from left up to right
// (exclusive), the same number on either side of the cell's middle (the
// block is convex and symmetric); left == right where none does.
void blockRow(int32_t y, int32_t width, int32_t height, bool rectangular, int32_t& left, int32_t& right);

// Fills rgba, width x height pixels of four bytes (red, green, blue,
// alpha), with the block in color (0x00BBGGRR), opaque, on opaque black
// when blackOutside, else on transparent pixels.
void blockPixels(uint8_t* rgba, int32_t width, int32_t height, uint32_t color, bool rectangular, bool blackOutside);
