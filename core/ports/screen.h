// Screen port: the size of the full primary screen and how densely the
// display shows its pixels.
#pragma once

#include <cstdint>

// The most pixels a side of the screen is taken to have: window
// coordinates go to 32767 on Win32 and X11 alike, and the movement's
// products stay within 32 bits up to there. A platform that knows no
// screen reports this size, which limits nothing a real screen allows.
constexpr int32_t kLargestScreenSide = 32767;

// The full primary screen's size in the pixels the settings count in:
// its own pixels at 96 DPI, else as many 96-DPI pixels as cover the same
// length (layoutPixels of its own). A platform that knows no screen
// reports kLargestScreenSide.
int32_t screenWidth();
int32_t screenHeight();

// The pixels per inch that the settings count in: a block of 25 pixels is
// 25 pixels of a display at 96 DPI (100 %). A display scaled by a factor
// reports 96 times that factor (144 at 150 %, 192 at 200 %), and the saver
// draws the same sizes, measured on the glass, with all its pixels.
constexpr int32_t kBaseDpi = 96;

// The DPI of the primary screen, from the platform's own setting of its
// scaling; kBaseDpi where it has none.
int32_t screenDpi();

// A length of the display's own pixels in 96-DPI pixels, and back; the
// adapters report the screen with the first, the saver draws with the
// second. A DPI that is not positive is taken as kBaseDpi.
constexpr int32_t layoutPixels(int32_t pixels, int32_t dpi) {
    return dpi > 0 ? static_cast<int32_t>(static_cast<int64_t>(pixels) * kBaseDpi / dpi) : pixels;
}
constexpr int32_t screenPixels(int32_t layout, int32_t dpi) {
    return dpi > 0 ? static_cast<int32_t>(static_cast<int64_t>(layout) * dpi / kBaseDpi) : layout;
}
