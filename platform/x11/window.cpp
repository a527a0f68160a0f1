// The saver's timer, run by the event loop, and whether a window exists.
#include "core/ports/window.h"
#include "platform/x11/saver_display.h"

uint32_t startTimer(WindowHandle window, uint32_t id, uint32_t milliseconds) {
    SaverDisplay& d = displayOf(window);
    d.timerRunning = true;
    d.timerId = id;
    d.timerMilliseconds = milliseconds > 0 ? milliseconds : 1;
    return id;
}

void stopTimer(WindowHandle window, uint32_t) { displayOf(window).timerRunning = false; }

// The only window the saver asks about is the one that last took the
// focus from the saver window, by its id: it exists for as long as the X
// server knows it.
bool windowExists(uint32_t windowValue) {
    SaverDisplay& d = saverDisplay;
    if (d.display == nullptr || d.focusTaker == 0 || d.focusTaker != windowValue) return false;
    XWindowAttributes attributes;
    d.quietErrors = true;
    const bool exists = XGetWindowAttributes(d.display, d.focusTaker, &attributes) != 0;
    d.quietErrors = false;
    return exists;
}
