// Scrolling a window's own pixels, for the adapters that move the group
// by copying them (X11, the web page's canvas): where the source of a
// moved rectangle lies outside the window, there are no pixels of the
// window to move, and the destination becomes black there, as the saver
// expects of a scroll.
#pragma once

#include "core/ports/types.h"

// The parts of rect moved by (dx, dy) whose source lies outside the area
// 0 ... width, 0 ... height: at most four rectangles, put into parts;
// returns how many.
int outsideSourceParts(const Rect& rect, int32_t dx, int32_t dy, int32_t width, int32_t height, Rect parts[4]);
