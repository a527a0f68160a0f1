// Screen port: the size of the full primary screen, in pixels, and how
// densely the display shows them.
#pragma once

#include <cstdint>

// The most pixels a side of the screen is taken to have: window
// coordinates go to 32767 on Win32 and X11 alike, and the movement's
// products stay within 32 bits up to there. A platform that knows no
// screen reports this size, which limits nothing a real screen allows.
constexpr int32_t kLargestScreenSide = 32767;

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
