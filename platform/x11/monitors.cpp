/*
 * Finds where the monitors lie within a given window and has clockArea pick the part for the
 * clock. displayMonitors queries both RandR and Xinerama, lets reportedMonitors choose one of the
 * two lists, frees both and moves the result from the root's coordinates to the window's.
 * reportedMonitors makes no X calls, so it works on any lists handed to it.
 */
#include "platform/x11/monitors.h"

namespace {

// RandR's monitors, or null where the server has no RandR 1.5; free them
// with XRRFreeMonitors.
XRRMonitorInfo* randrMonitors(Display* display, Window root, int& count) {
    count = 0;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor)) return nullptr;
    if (major < 1 || (major == 1 && minor < 5)) return nullptr;
    // True asks for the active monitors only.
    XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count);
    if (info == nullptr) count = 0;
    return info;
}

// Xinerama's screens, or null where it is missing or inactive; free them
// with XFree.
XineramaScreenInfo* xineramaScreens(Display* display, int& count) {
    count = 0;
    int event = 0, error = 0;
    if (!XineramaQueryExtension(display, &event, &error) || !XineramaIsActive(display)) return nullptr;
    XineramaScreenInfo* info = XineramaQueryScreens(display, &count);
    if (info == nullptr) count = 0;
    return info;
}

}  // namespace

// RandR's list is used when it marks a primary monitor or Xinerama has no screens; otherwise
// Xinerama's, with none marked primary. The lists are never mixed, and entries past max are
// dropped.
int reportedMonitors(const XRRMonitorInfo* randr, int randrCount, const XineramaScreenInfo* xinerama, int xineramaCount,
                     MonitorArea* monitors, int max) {
    bool anyPrimary = false;
    for (int i = 0; i < randrCount; ++i) anyPrimary |= randr[i].primary != 0;
    int n = 0;
    if (anyPrimary || xineramaCount <= 0) {
        for (; n < randrCount && n < max; ++n) {
            const XRRMonitorInfo& m = randr[n];
            monitors[n] = MonitorArea{Rect{m.x, m.y, m.x + m.width, m.y + m.height}, m.primary != 0};
        }
        return n;
    }
    for (; n < xineramaCount && n < max; ++n) {
        const XineramaScreenInfo& s = xinerama[n];
        monitors[n] = MonitorArea{Rect{s.x_org, s.y_org, s.x_org + s.width, s.y_org + s.height}, false};
    }
    return n;
}

int displayMonitors(Display* display, Window window, MonitorArea* monitors, int max) {
    const Window root = DefaultRootWindow(display);
    int randrCount = 0, xineramaCount = 0;
    XRRMonitorInfo* randr = randrMonitors(display, root, randrCount);
    XineramaScreenInfo* xinerama = xineramaScreens(display, xineramaCount);
    const int n = reportedMonitors(randr, randrCount, xinerama, xineramaCount, monitors, max);
    if (randr != nullptr) XRRFreeMonitors(randr);
    if (xinerama != nullptr) XFree(xinerama);
    // Monitors are placed on the root; a virtual root may stand elsewhere.
    int dx = 0, dy = 0;
    Window child = 0;
    // Gives the root's origin as seen from the window: for one at (100, 50) that is (-100, -50),
    // so a monitor starting at x = 1920 starts at 1820 in it. For the root itself both offsets
    // stay 0.
    if (window != root) XTranslateCoordinates(display, root, window, 0, 0, &dx, &dy, &child);
    for (int i = 0; i < n; ++i) {
        Rect& r = monitors[i].rect;
        r = Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    return n;
}

Rect displayClockArea(Display* display, Window window, int32_t width, int32_t height) {
    MonitorArea monitors[16];
    // At most 16 monitors are considered, and n may be 0.
    const int n = displayMonitors(display, window, monitors, 16);
    return clockArea(monitors, n, width, height);
}
