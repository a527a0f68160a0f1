// Where a scroll of the window's own pixels has no source in the window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/common/scroll_source.h"

// Checks outsideSourceParts, which returns the parts of a moved rectangle whose source pixels lie
// outside the window. One test compares worked rectangles, the other counts coverage pixel by
// pixel.
bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// At global scope, so that GoogleTest finds it through Rect and prints coordinates instead of raw
// bytes.
void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}"; }

namespace {

std::vector<Rect> parts(const Rect& r, int32_t dx, int32_t dy, int32_t w, int32_t h) {
    Rect out[4];
    const int n = outsideSourceParts(r, dx, dy, w, h, out);
    return std::vector<Rect>(out, out + n);
}

TEST(ScrollSource, TheDestinationIsBlackWhereItsSourceLiesOutsideTheWindow) {
    // Moving {80,10,120,30} by -5 in a window 100 wide, source columns 100 to 119 are missing and
    // land on 95 to 114. Parts are compared in order: at the corner, the bottom strip comes before
    // the right one.
    const struct {
        const char* what;
        Rect rect;
        int32_t dx, dy;
        std::vector<Rect> expected;
    } cases[] = {
        {"all inside", {10, 10, 50, 40}, 3, -2, {}},
        {"an empty rectangle", {10, 10, 10, 40}, 3, 0, {}},
        {"past the right edge, moving left", {80, 10, 120, 30}, -5, 0, {{95, 10, 115, 30}}},
        {"past the bottom, moving up", {10, 70, 30, 90}, 0, -4, {{10, 76, 30, 86}}},
        {"above the top, moving down", {0, -10, 20, 10}, 0, 3, {{0, -7, 20, 3}}},
        {"left of the window", {-6, 0, 4, 10}, 2, 0, {{-4, 0, 2, 10}}},
        {"past a corner", {90, 70, 110, 90}, -1, -1, {{89, 79, 109, 89}, {99, 69, 109, 79}}},
        {"all outside", {200, 200, 220, 210}, -150, -150, {{50, 50, 70, 60}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A window of 100 x 80.
        EXPECT_EQ(parts(c.rect, c.dx, c.dy, 100, 80), c.expected);
    }
}

TEST(ScrollSource, ThePartsAndTheMovedInsideCoverTheDestinationOnce) {
    // Sticks out on all four sides of the window.
    const Rect r = {-30, -20, 130, 95};
    for (int dx = -7; dx <= 7; dx += 7)
        for (int dy = -5; dy <= 5; dy += 5) {
            // The offset of 50 keeps indexes positive: the lowest x, -30 - 7, becomes 13.
            std::vector<int> cover(200 * 200, 0);
            for (const Rect& p : parts(r, dx, dy, 100, 80))
                for (int y = p.top; y < p.bottom; ++y)
                    for (int x = p.left; x < p.right; ++x) ++cover[(y + 50) * 200 + (x + 50)];
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const bool sourceInside = x >= 0 && x < 100 && y >= 0 && y < 80;
                    // A 2 would mean overlapping parts, a 0 outside the source a gap.
                    ASSERT_EQ(cover[(y + dy + 50) * 200 + (x + dx + 50)], sourceInside ? 0 : 1)
                        << x << "," << y << " moved by " << dx << "," << dy;
                }
        }
}

}  // namespace
