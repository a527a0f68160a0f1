// Screen seam: the size of the full primary screen, in pixels.
#pragma once

#include <cstdint>

int32_t screenWidth();
int32_t screenHeight();
