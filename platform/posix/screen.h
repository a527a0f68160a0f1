// The size of the full screen that the geometry is laid out on: the X
// screen, or the window that stands for it (see event_loop.h). Where no
// display can be opened it is the largest an X screen can be, so that
// normalising limits nothing that a real screen would allow.
#pragma once

#include <cstdint>

constexpr int32_t kLargestScreenSide = 32767;

void setFullScreenSize(int32_t width, int32_t height);
