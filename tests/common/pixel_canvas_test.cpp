// Drawing in memory, as the Wayland saver does: each operation against a
// pixel-by-pixel model of what the drawing port promises.
#include "platform/common/pixel_canvas.h"

#include <gtest/gtest.h>

#include "platform/common/block_pixels.h"

namespace {

// A canvas whose every pixel differs: its index plus one.
PixelCanvas numbered(int32_t width, int32_t height) {
    PixelCanvas c;
    canvasResize(c, width, height);
    // Starting at one keeps 0 free: a black pixel in a result can only have been written by the
    // operation under test.
    for (size_t i = 0; i < c.pixels.size(); ++i) c.pixels[i] = static_cast<uint32_t>(i + 1);
    // Empties the damage gathered so far, so that a test's next take reports only its own drawing.
    canvasTakeDamage(c);
    return c;
}

// Right and bottom are exclusive: {1, 1, 5, 4} holds x 1 to 4 and y 1 to 3.
bool inside(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

TEST(PixelCanvas, ScrollMovesTheRectanglesPixelsAndBlackensWhatHasNoSource) {
    const struct {
        const char* what;
        int32_t dx, dy;
        Rect rect;
    } cases[] = {
        {"right and down", 2, 1, {1, 1, 5, 4}},
        {"left and up", -1, -2, {2, 2, 7, 6}},
        {"a row to the left, overlapping itself", -1, 0, {0, 3, 9, 4}},
        {"down, overlapping itself", 0, 1, {0, 0, 9, 5}},
        {"the source partly off the canvas", 2, 2, {-3, -1, 3, 2}},
        {"the destination partly off the canvas", 3, 2, {5, 4, 9, 7}},
        {"the source wholly off the canvas", 4, 0, {-6, 1, -4, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The model reads from this untouched copy, so a scroll that overwrites its own source
        // before reading it shows up as a mismatch.
        const PixelCanvas before = numbered(9, 7);
        PixelCanvas canvas = before;
        canvasScroll(canvas, c.dx, c.dy, c.rect);
        const Rect dest = {c.rect.left + c.dx, c.rect.top + c.dy, c.rect.right + c.dx, c.rect.bottom + c.dy};
        for (int32_t y = 0; y < canvas.height; ++y)
            for (int32_t x = 0; x < canvas.width; ++x) {
                uint32_t want = before.pixels[static_cast<size_t>(y * 9 + x)];
                if (inside(dest, x, y)) {
                    const int32_t sx = x - c.dx, sy = y - c.dy;
                    // For the source partly off the canvas, {-3, -1, 3, 2} moved by 2, 2 lands on
                    // {-1, 1, 5, 4}: pixel 2,2 takes the value of 0,0, while pixel 0,1 would come
                    // from -2,-1 and must be black.
                    want = sx >= 0 && sx < 9 && sy >= 0 && sy < 7 ? before.pixels[static_cast<size_t>(sy * 9 + sx)] : 0u;
                }
                ASSERT_EQ(canvas.pixels[static_cast<size_t>(y * 9 + x)], want) << "at " << x << "," << y;
            }
        const Rect damage = canvasTakeDamage(canvas);
        const Rect shown = rectClip(dest, 9, 7);
        // The damage may be larger than the visible destination, but must not be smaller.
        EXPECT_TRUE(damage.left <= shown.left && damage.top <= shown.top && damage.right >= shown.right &&
                    damage.bottom >= shown.bottom)
            << "the damage misses the destination";
        EXPECT_TRUE(rectEmpty(canvasTakeDamage(canvas))) << "the damage is not taken";
    }
}

TEST(PixelCanvas, ABlockIsOredOnInItsShapeAloneAndClipped) {
    for (const bool rectangular : {false, true}) {
        SCOPED_TRACE(rectangular ? "rectangle" : "ellipse");
        PixelCanvas canvas = numbered(12, 9);
        const PixelCanvas before = canvas;
        const PixelBlock block = makePixelBlock(7, 5, 0x800080u, rectangular);
        for (const auto& at : {std::pair<int32_t, int32_t>{3, 2}, {-3, -2}, {8, 6}}) {
            // Each position starts from a fresh canvas, since ORed colour would otherwise pile up
            // from the block before.
            canvas = before;
            canvasOrBlock(canvas, block, at.first, at.second);
            for (int32_t y = 0; y < 9; ++y)
                for (int32_t x = 0; x < 12; ++x) {
                    const bool covered = blockCovers(x - at.first, y - at.second, 7, 5, rectangular);
                    const uint32_t old = before.pixels[static_cast<size_t>(y * 12 + x)];
                    // The old values run from 1 to 108 and never have bit 0x80 set, so ORing
                    // differs from overwriting at each covered pixel: 1 becomes 0x800081, not
                    // 0x800080.
                    ASSERT_EQ(canvas.pixels[static_cast<size_t>(y * 12 + x)], covered ? (old | 0x800080u) : old)
                        << "block at " << at.first << "," << at.second << ", pixel " << x << "," << y;
                }
        }
    }
}

TEST(PixelCanvas, ColoursAndBlackening) {
    EXPECT_EQ(canvasPixelOf(0x0080ffu), 0xff8000u);  // 0x00BBGGRR as 0x00RRGGBB
    PixelCanvas canvas = numbered(6, 4);
    canvasFillBlack(canvas, Rect{-2, 1, 3, 9});
    // Checked both ways: black inside the clipped rectangle, and not black anywhere else.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.pixels[static_cast<size_t>(y * 6 + x)] == 0, x < 3 && y >= 1) << x << "," << y;
    // Here the damage must match exactly: {-2, 1, 3, 9} cut to the 6 x 4 canvas is {0, 1, 3, 4}.
    const Rect damage = canvasTakeDamage(canvas);
    EXPECT_EQ(damage.left, 0);
    EXPECT_EQ(damage.top, 1);
    EXPECT_EQ(damage.right, 3);
    EXPECT_EQ(damage.bottom, 4);
}

}  // namespace
