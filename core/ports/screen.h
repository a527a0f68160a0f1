// Screen port: the size of the full primary screen, in pixels.
#pragma once

#include <cstdint>

// The most pixels a side of the screen is taken to have: window
// coordinates go to 32767 on Win32 and X11 alike, and the movement's
// products stay within 32 bits up to there. A platform that knows no
// screen reports this size, which limits nothing a real screen allows.
constexpr int32_t kLargestScreenSide = 32767;

int32_t screenWidth();
int32_t screenHeight();
