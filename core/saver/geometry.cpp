#include "core/saver/geometry.h"

#include "core/ports/screen.h"
#include "core/ports/types.h"

BlockGeometry geometry = {};
DisplayPosition displayPosition = {};

namespace {

int32_t atLeast(int32_t value, int32_t low) { return value < low ? low : value; }
int32_t atMost(int32_t value, int32_t high) { return value > high ? high : value; }

// Lower bound first, upper bound second: where they conflict the upper wins.
int32_t clampTo(int32_t value, int32_t low, int32_t high) { return atMost(atLeast(value, low), high); }

// The shrink passes end only on a screen at least 7 x 11 pixels; a smaller
// (or unreported, zero) screen size is taken as that smallest one, and a
// larger one than kLargestScreenSide as that largest one.
int32_t usableWidth() { return atMost(atLeast(screenWidth(), 7), kLargestScreenSide) - 1; }
int32_t usableHeight() { return atMost(atLeast(screenHeight(), 11), kLargestScreenSide) - 1; }

}  // namespace

void normaliseGeometry() {
    Settings& s = settings;
    BlockGeometry& g = geometry;

    for (;;) {
        const int32_t w = usableWidth();
        s.xSize = clampTo(s.xSize, 1, w / 6);
        s.xSpace = clampTo(s.xSpace, 1 - s.xSize, w / 3);
        s.xSpace2 = clampTo(s.xSpace2, 1 - 2 * s.xSize - s.xSpace, w / 2);
        g.totalWidth = 3 * (2 * s.xSize + s.xSpace) + 2 * s.xSpace2;
        if (g.totalWidth < w) {
            g.freeX = atLeast(w - g.totalWidth, 1);
            break;
        }
        --s.xSize;
        --s.xSpace;
        --s.xSpace2;
    }

    for (;;) {
        const int32_t h = usableHeight();
        s.ySize = clampTo(s.ySize, 1, h / 10);
        s.ySpace = clampTo(s.ySpace, 1 - s.ySize, h / 5);
        s.ySpace5 = clampTo(s.ySpace5, 1 - 5 * s.ySize - 4 * s.ySpace, h / 4);
        g.groupGap = s.ySpace5 - s.ySpace;
        g.totalHeight = 9 * s.ySize + 8 * s.ySpace + s.ySpace5 + 2;
        if (g.totalHeight < h) {
            g.freeY = atLeast(h - g.totalHeight, 1);
            break;
        }
        --s.ySize;
        --s.ySpace;
        --s.ySpace5;
    }

    s.Speed = atLeast(atMost(s.Speed, 100), 1);
    s.Gravity = atLeast(atMost(s.Gravity, 10), -10);
    g.pairPitch = 2 * s.xSize + s.xSpace + s.xSpace2;
}

Rect groupRect(int32_t rows) {
    const Settings& s = settings;
    int32_t h = 0;
    if (rows > 0) {
        h = rows * (s.ySize + s.ySpace) - s.ySpace;
        if (rows > 5) h += geometry.groupGap;
    }
    const DisplayPosition& p = displayPosition;
    return Rect{p.left, p.bottom - h, p.left + geometry.totalWidth, p.bottom};
}

Rect blockRect(int32_t x, int32_t bottom, int32_t i) {
    const Settings& s = settings;
    const int32_t lift = i >= 5 ? geometry.groupGap : 0;
    const int32_t top = bottom - i * (s.ySize + s.ySpace) - lift - s.ySize;
    return Rect{x, top, x + s.xSize, top + s.ySize};
}
