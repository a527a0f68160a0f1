// Where the clock is drawn in the saver window. In full-screen mode the
// window covers every monitor, the virtual screen, while the clock is laid
// out on the primary monitor as on a screen of its own: its coordinates
// are the primary monitor's, and the drawing layer adds the monitor's
// top-left corner in the window's client area to every block, blackening
// and scroll (erasing covers the whole window). In the preview the corner
// is 0, 0.
#pragma once

#include <cstdint>

void setPrimaryOrigin(int32_t x, int32_t y);
