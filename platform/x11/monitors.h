// The monitors of an X display, for -root: RandR's monitors (version 1.5
// and later), or Xinerama's screens where RandR marks no monitor as the
// primary one and Xinerama is active (a server whose heads only Xinerama
// knows, such as a nested server with +xinerama).
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "platform/x11/clock_area.h"

// Puts at most max monitors into monitors, in the coordinates of window
// (the root or a virtual root of the default screen); returns how many.
int displayMonitors(Display* display, Window window, MonitorArea* monitors, int max);

// The choice above, from what the two extensions reported (randrCount
// RandR monitors, xineramaCount Xinerama screens; 0 where an extension
// is missing or inactive): at most max monitors, in the root's
// coordinates, into monitors; returns how many.
int reportedMonitors(const XRRMonitorInfo* randr, int randrCount, const XineramaScreenInfo* xinerama, int xineramaCount,
                     MonitorArea* monitors, int max);

// The area of window that the clock keeps to (see clock_area.h).
Rect displayClockArea(Display* display, Window window, int32_t width, int32_t height);
