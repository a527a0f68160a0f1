#include "platform/x11/monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace {

int randrMonitors(Display* display, Window root, MonitorArea* monitors, int max, bool& anyPrimary) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor)) return 0;
    if (major < 1 || (major == 1 && minor < 5)) return 0;
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count);
    if (info == nullptr) return 0;
    int n = 0;
    for (int i = 0; i < count && n < max; ++i, ++n) {
        const XRRMonitorInfo& m = info[i];
        monitors[n] = MonitorArea{Rect{m.x, m.y, m.x + m.width, m.y + m.height}, m.primary != 0};
        anyPrimary |= m.primary != 0;
    }
    XRRFreeMonitors(info);
    return n;
}

int xineramaScreens(Display* display, MonitorArea* monitors, int max) {
    int event = 0, error = 0;
    if (!XineramaQueryExtension(display, &event, &error) || !XineramaIsActive(display)) return 0;
    int count = 0;
    XineramaScreenInfo* info = XineramaQueryScreens(display, &count);
    if (info == nullptr) return 0;
    int n = 0;
    for (int i = 0; i < count && n < max; ++i, ++n) {
        const XineramaScreenInfo& s = info[i];
        monitors[n] = MonitorArea{Rect{s.x_org, s.y_org, s.x_org + s.width, s.y_org + s.height}, false};
    }
    XFree(info);
    return n;
}

}  // namespace

int displayMonitors(Display* display, Window window, MonitorArea* monitors, int max) {
    const Window root = DefaultRootWindow(display);
    bool anyPrimary = false;
    int n = randrMonitors(display, root, monitors, max, anyPrimary);
    if (!anyPrimary) {
        MonitorArea screens[16];
        const int found = xineramaScreens(display, screens, max < 16 ? max : 16);
        if (found > 0) {
            for (int i = 0; i < found; ++i) monitors[i] = screens[i];
            n = found;
        }
    }
    // Monitors are placed on the root; a virtual root may stand elsewhere.
    int dx = 0, dy = 0;
    Window child = 0;
    if (window != root) XTranslateCoordinates(display, root, window, 0, 0, &dx, &dy, &child);
    for (int i = 0; i < n; ++i) {
        Rect& r = monitors[i].rect;
        r = Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    return n;
}

Rect displayClockArea(Display* display, Window window, int32_t width, int32_t height) {
    MonitorArea monitors[16];
    const int n = displayMonitors(display, window, monitors, 16);
    return clockArea(monitors, n, width, height);
}
