// The screen on POSIX: the size of the full screen that the geometry is
// laid out on, as the front end found it (the X11 saver: the X screen, or
// the window that stands for it, see event_loop.h). Until it is set, and
// where no display can be opened, it is kLargestScreenSide square, so
// that normalising limits nothing that a real screen would allow.
#pragma once

#include <cstdint>

#include "core/ports/screen.h"

// In the display's own pixels; screenWidth and screenHeight report them in
// 96-DPI pixels (layoutPixels) at the DPI set below.
void setFullScreenSize(int32_t width, int32_t height);

// The display's DPI as the front end found it; kBaseDpi until it is set.
void setScreenDpi(int32_t dpi);
