/*
 * Chooses one monitor for the clock and checks only that one against the window.
 */
#include "platform/x11/clock_area.h"

Rect clockArea(const MonitorArea* monitors, int count, int32_t width, int32_t height) {
    const Rect whole = {0, 0, width, height};
    if (count <= 0) return whole;
    int chosen = 0;
    for (int i = 0; i < count; ++i) {
        if (monitors[i].primary) {
            chosen = i;
            break;
        }
    }
    const Rect r = monitors[chosen].rect;
    // In a window 1920 wide, a monitor from 1280 to 2560 is refused, not clipped.
    if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height || r.right <= r.left || r.bottom <= r.top)
        return whole;
    return r;
}
