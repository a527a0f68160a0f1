// The saver on a Wayland compositor: one surface on every output, black,
// and the clock drawn on one of them, in the output's own pixels. The
// core's WindowHandle points to the one record of the process; drawing
// goes into the clock's canvas in memory (platform/common/pixel_canvas.h)
// and is shown at the next frame the compositor asks for.
#pragma once

#include <cstdint>

#include "core/ports/types.h"
#include "platform/common/pixel_canvas.h"
#include "platform/posix/invocation.h"

// Runs the saver until input, a signal or the compositor ends it; returns
// the exit status: 0 when ended so, 1 when the compositor cannot be
// reached, the connection is lost or it lacks what the saver needs, 2 for
// an output named that it does not have.
//
// The run is the invocation's (Target::Wayland): its output and its
// settings for the run. The clock's output is the one named, else the one
// the pointer is over at the start, else the first. With the layer shell
// every output gets an overlay surface over all of it that takes the
// keyboard; outputs that come or go while it runs get or lose theirs, and
// when the clock's own goes the clock starts afresh on the first. Without
// it, one full-screen window shows the clock.
int runWaylandSaver(const Invocation& run);

// The saver's timer and the canvas the drawing port draws on.
struct WaylandDrawing {
    PixelCanvas canvas;
    bool timerRunning = false;
    uint32_t timerId = 0;
    uint32_t timerMilliseconds = 0;
};

extern WaylandDrawing waylandDrawing;

inline WindowHandle waylandWindowHandle() { return reinterpret_cast<WindowHandle>(&waylandDrawing); }
