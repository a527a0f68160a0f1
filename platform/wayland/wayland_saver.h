// The saver on a Wayland compositor: one surface on every output, black,
// and the clock drawn on one of them, in the output's own pixels. The
// core's WindowHandle points to the one record of the process; drawing
// goes into the clock's canvas in memory (platform/common/pixel_canvas.h)
// and is shown at the next frame the compositor asks for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ports/types.h"
#include "core/settings/settings_text.h"
#include "platform/common/pixel_canvas.h"

// What the command line of vexo32-wayland asks for.
struct WaylandRun {
    std::string output;                   // the clock's output by name; empty: see runWaylandSaver
    std::vector<SettingChange> settings;  // for this run, in the order given
};

// Runs the saver until input, a signal or the compositor ends it; returns
// the exit status: 0 when ended so, 1 when the compositor cannot be
// reached, the connection is lost or it lacks what the saver needs.
//
// The clock's output is the one named, else the one the pointer is over
// at the start, else the first. With the layer shell every output gets an
// overlay surface over all of it that takes the keyboard; outputs that
// come or go while it runs get or lose theirs, and when the clock's own
// goes the clock starts afresh on the first. Without it, one full-screen
// window shows the clock.
int runWaylandSaver(const WaylandRun& run);

// The saver's timer and the canvas the drawing port draws on.
struct WaylandDrawing {
    PixelCanvas canvas;
    bool timerRunning = false;
    uint32_t timerId = 0;
    uint32_t timerMilliseconds = 0;
};

extern WaylandDrawing waylandDrawing;

inline WindowHandle waylandWindowHandle() { return reinterpret_cast<WindowHandle>(&waylandDrawing); }
