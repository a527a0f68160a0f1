/*
 * Decides pixel by pixel which part of a cell a block covers, using whole numbers only. The row
 * spans and the RGBA image both ask the same coverage test, so the shapes they give agree exactly.
 */
#include "platform/common/block_pixels.h"

bool blockCovers(int32_t x, int32_t y, int32_t width, int32_t height, bool rectangular) {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    if (rectangular) return true;
    // (2x + 1 - w)^2 / w^2 + (2y + 1 - h)^2 / h^2 <= 1, in whole numbers.
    const int64_t w = width;
    const int64_t h = height;
    // Twice the distance from the cell's middle to the pixel's centre, which stays whole: width 4
    // gives -3, -1, 1, 3.
    const int64_t dx = 2 * static_cast<int64_t>(x) + 1 - w;
    const int64_t dy = 2 * static_cast<int64_t>(y) + 1 - h;
    return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

// Searches the left half only and mirrors the result. In a 4 x 4 ellipse, row 0 misses x = 0 (288
// > 256) and covers x = 1 (160), giving left 1 and right 3.
void blockRow(int32_t y, int32_t width, int32_t height, bool rectangular, int32_t& left, int32_t& right) {
    left = 0;
    while (2 * left < width && !blockCovers(left, y, width, height, rectangular)) ++left;
    if (2 * left >= width) {  // no pixel of the row
        left = right = 0;
        return;
    }
    right = width - left;
}

void blockPixels(uint8_t* rgba, int32_t width, int32_t height, uint32_t color, bool rectangular, bool blackOutside) {
    const uint8_t red = static_cast<uint8_t>(color & 0xFF);
    const uint8_t green = static_cast<uint8_t>((color >> 8) & 0xFF);
    const uint8_t blue = static_cast<uint8_t>((color >> 16) & 0xFF);
    const uint8_t outsideAlpha = blackOutside ? 255 : 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = rgba + (static_cast<int64_t>(y) * width + x) * 4;
            const bool inside = blockCovers(x, y, width, height, rectangular);
            p[0] = inside ? red : 0;
            p[1] = inside ? green : 0;
            p[2] = inside ? blue : 0;
            p[3] = inside ? 255 : outsideAlpha;
        }
    }
}
