// x11picture: compares a screenshot, pixel for pixel, with the time drawn
// afresh on black, for the end-to-end tests of the X11 saver.
//
//   x11picture SHOT.ppm X,Y,W,H XSIZE,XSPACE,XSPACE2,YSIZE,YSPACE,YSPACE5 DORECT RRGGBB HH:MM:SS...
//
// SHOT is a binary PPM (P6, 8 bits a channel); X,Y,W,H the region of it
// that the clock is laid out on; then the layout in device pixels, the
// shape (1 rectangles, 0 ellipses) and the block colour. The group's
// place is found from the lit pixels (its left edge and its bottom, near
// the leftmost and the lowest of them); for each time given, the region
// must be that time's blocks at that place, each block's pixels OR'ed onto
// what is there, and black everywhere else. Prints "HH:MM:SS LEFT,BOTTOM"
// of the first time that matches, relative to the region, and exits 0;
// else says how the best one differs and exits 1. Exit status 2 for a
// usage or file error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/block_pixels.h"
#include "tests/e2e/ppm.h"

namespace {

using Picture = PpmImage;

struct Layout {
    int32_t xSize, xSpace, xSpace2, ySize, ySpace, ySpace5;
    bool rectangular;
    uint32_t colour;  // 0xRRGGBB
};

struct Region {
    int x, y, w, h;
};

// The region as the time t at left, bottom should show it.
std::vector<uint32_t> render(const Layout& l, const Region& r, const int digits[6], int32_t left, int32_t bottom) {
    std::vector<uint32_t> out(static_cast<size_t>(r.w) * r.h, 0);
    const int32_t pitch = 2 * l.xSize + l.xSpace + l.xSpace2;
    for (int c = 0; c < 6; ++c) {
        const int32_t x = left + (c / 2) * pitch + (c % 2) * (l.xSize + l.xSpace);
        for (int i = 0; i < digits[c]; ++i) {
            const int32_t lift = i >= 5 ? l.ySpace5 - l.ySpace : 0;
            const int32_t top = bottom - i * (l.ySize + l.ySpace) - lift - l.ySize;
            for (int32_t j = 0; j < l.ySize; ++j) {
                for (int32_t k = 0; k < l.xSize; ++k) {
                    const int32_t px = x + k, py = top + j;
                    if (px < 0 || py < 0 || px >= r.w || py >= r.h) continue;
                    if (blockCovers(k, j, l.xSize, l.ySize, l.rectangular))
                        out[static_cast<size_t>(py) * r.w + px] |= l.colour;
                }
            }
        }
    }
    return out;
}

struct Difference {
    int count = -1;
    int x = 0, y = 0;
    uint32_t shown = 0, expected = 0;
};

Difference compare(const Picture& p, const Region& r, const std::vector<uint32_t>& want) {
    Difference d;
    d.count = 0;
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            const uint32_t shown = p.pixel(r.x + x, r.y + y);
            const uint32_t expected = want[static_cast<size_t>(y) * r.w + x];
            if (shown == expected) continue;
            if (d.count++ == 0) {
                d.x = x;
                d.y = y;
                d.shown = shown;
                d.expected = expected;
            }
        }
    }
    return d;
}

int usage() {
    std::fprintf(stderr,
                 "usage: x11picture SHOT.ppm X,Y,W,H XSIZE,XSPACE,XSPACE2,YSIZE,YSPACE,YSPACE5 DORECT RRGGBB "
                 "HH:MM:SS...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) return usage();
    Picture p;
    if (!readPpm(argv[1], p)) {
        std::fprintf(stderr, "x11picture: %s is no binary PPM of 8 bits a channel\n", argv[1]);
        return 2;
    }
    Region r = {};
    Layout l = {};
    int rect = 0;
    if (std::sscanf(argv[2], "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) != 4 || r.x < 0 || r.y < 0 || r.w <= 0 ||
        r.h <= 0 || r.x + r.w > p.width || r.y + r.h > p.height)
        return usage();
    if (std::sscanf(argv[3], "%d,%d,%d,%d,%d,%d", &l.xSize, &l.xSpace, &l.xSpace2, &l.ySize, &l.ySpace, &l.ySpace5) !=
            6 ||
        l.xSize <= 0 || l.ySize <= 0)
        return usage();
    if (std::sscanf(argv[4], "%d", &rect) != 1) return usage();
    l.rectangular = rect != 0;
    l.colour = static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 16)) & 0xFFFFFF;

    // The lit pixels' leftmost column and lowest row.
    int minX = r.w, maxY = -1;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if (p.pixel(r.x + x, r.y + y) != 0) {
                if (x < minX) minX = x;
                if (y > maxY) maxY = y;
            }
    if (maxY < 0) {
        std::printf("no lit pixel in the region: no clock\n");
        return 1;
    }

    Difference best;
    std::string bestWhat;
    for (int a = 6; a < argc; ++a) {
        int hh = 0, mm = 0, ss = 0;
        if (std::sscanf(argv[a], "%d:%d:%d", &hh, &mm, &ss) != 3) return usage();
        const int digits[6] = {hh / 10, hh % 10, mm / 10, mm % 10, ss / 10, ss % 10};
        // An ellipse's leftmost and lowest pixels may lie a pixel or two
        // inside its cell.
        for (int32_t left = minX - 2; left <= minX; ++left) {
            for (int32_t bottom = maxY + 1; bottom <= maxY + 3; ++bottom) {
                const Difference d = compare(p, r, render(l, r, digits, left, bottom));
                if (d.count == 0) {
                    std::printf("%02d:%02d:%02d %d,%d\n", hh, mm, ss, left, bottom);
                    return 0;
                }
                if (best.count < 0 || d.count < best.count) {
                    best = d;
                    char what[64];
                    std::snprintf(what, sizeof what, "%02d:%02d:%02d at %d,%d", hh, mm, ss, left, bottom);
                    bestWhat = what;
                }
            }
        }
    }
    std::printf("%d pixels differ from %s, the first at (%d, %d): shows %06x, expected %06x\n", best.count,
                bestWhat.c_str(), best.x, best.y, best.shown, best.expected);
    return 1;
}
