// The part of the root window that the clock is laid out on with -root:
// on a display of several monitors the clock keeps to one of them, so
// that it never drifts into parts of the root that no monitor shows.
#pragma once

#include <cstdint>

#include "core/ports/types.h"

// A monitor, in the window's coordinates.
struct MonitorArea {
    Rect rect;
    bool primary;
};

// The primary monitor, else the first, where it lies wholly inside the
// window of width x height and is not empty; else the whole window.
Rect clockArea(const MonitorArea* monitors, int count, int32_t width, int32_t height);
