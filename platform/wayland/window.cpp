// The saver's timer, run by the Wayland loop. No other window takes the
// activation from the saver's surfaces, so none is ever asked about.
#include "core/ports/window.h"
#include "platform/wayland/wayland_saver.h"

uint32_t startTimer(WindowHandle, uint32_t id, uint32_t milliseconds) {
    WaylandDrawing& d = waylandDrawing;
    d.timerRunning = true;
    d.timerId = id;
    d.timerMilliseconds = milliseconds > 0 ? milliseconds : 1;
    return id;
}

void stopTimer(WindowHandle, uint32_t) { waylandDrawing.timerRunning = false; }

bool windowExists(uint32_t) { return false; }
