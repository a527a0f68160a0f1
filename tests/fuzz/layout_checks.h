// What normaliseGeometry leaves, on a screen of the given size: every
// layout value within its range, the pitches at least one pixel, the
// derived values as their formulas say, and the group inside the screen.
#pragma once

#include <cstdint>

#include "core/saver/geometry.h"
#include "tests/fuzz/fuzz_check.h"

namespace fuzz {

inline void checkLayout(int32_t screenW, int32_t screenH) {
    const Settings& s = settings;
    const BlockGeometry& g = geometry;
    const int64_t w = screenW - 1, h = screenH - 1;  // the screen size as the rules use it
    FUZZ_CHECK(s.xSize >= 1 && s.xSize <= w / 6, "xSize %d on a width of %lld", s.xSize, (long long)w);
    FUZZ_CHECK(s.xSpace >= 1 - s.xSize && s.xSpace <= w / 3, "xSpace %d, xSize %d", s.xSpace, s.xSize);
    FUZZ_CHECK(int64_t{s.xSpace2} >= 1 - 2 * int64_t{s.xSize} - s.xSpace && s.xSpace2 <= w / 2, "xSpace2 %d",
               s.xSpace2);
    FUZZ_CHECK(s.ySize >= 1 && s.ySize <= h / 10, "ySize %d on a height of %lld", s.ySize, (long long)h);
    FUZZ_CHECK(s.ySpace >= 1 - s.ySize && s.ySpace <= h / 5, "ySpace %d, ySize %d", s.ySpace, s.ySize);
    FUZZ_CHECK(int64_t{s.ySpace5} >= 1 - 5 * int64_t{s.ySize} - 4 * int64_t{s.ySpace} && s.ySpace5 <= h / 4,
               "ySpace5 %d", s.ySpace5);
    FUZZ_CHECK(s.Speed >= 1 && s.Speed <= 100, "Speed %d", s.Speed);
    FUZZ_CHECK(s.Gravity >= -10 && s.Gravity <= 10, "Gravity %d", s.Gravity);

    const int64_t totalWidth = 3 * (2 * int64_t{s.xSize} + s.xSpace) + 2 * int64_t{s.xSpace2};
    const int64_t totalHeight = 9 * int64_t{s.ySize} + 8 * int64_t{s.ySpace} + s.ySpace5 + 2;
    FUZZ_CHECK(g.totalWidth == totalWidth && g.totalWidth < w, "totalWidth %d (%lld) on %lld", g.totalWidth,
               (long long)totalWidth, (long long)w);
    FUZZ_CHECK(g.totalHeight == totalHeight && g.totalHeight < h, "totalHeight %d (%lld) on %lld", g.totalHeight,
               (long long)totalHeight, (long long)h);
    FUZZ_CHECK(g.freeX == w - g.totalWidth && g.freeX >= 1, "freeX %d", g.freeX);
    FUZZ_CHECK(g.freeY == h - g.totalHeight && g.freeY >= 1, "freeY %d", g.freeY);
    FUZZ_CHECK(g.groupGap == s.ySpace5 - s.ySpace, "groupGap %d", g.groupGap);
    FUZZ_CHECK(g.pairPitch == 2 * s.xSize + s.xSpace + s.xSpace2, "pairPitch %d", g.pairPitch);
    // Every pitch at least one pixel: columns, pairs, rows, and the sixth
    // block above the group's bottom edge.
    FUZZ_CHECK(s.xSize + s.xSpace >= 1 && g.pairPitch >= 1, "pitches %d, %d", s.xSize + s.xSpace, g.pairPitch);
    FUZZ_CHECK(s.ySize + s.ySpace >= 1 && 5 * s.ySize + 4 * s.ySpace + s.ySpace5 >= 1, "row pitches");
}

}  // namespace fuzz
