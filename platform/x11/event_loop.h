// The saver on an X display: opens the window that the invocation names
// and runs the saver's sequences on its events, as the Windows screen
// saver library runs them on window messages:
//
//   creation      once, before anything is shown
//   erase         for every exposed area (Expose), and once for the whole
//                 window when the saver starts in a window that exists
//   tick          every 30 ms while no event is waiting
//   activation    when another window takes the focus from a window that
//                 stands for the screen (its own, or the daemon's)
//   destruction   once, at the end: SIGTERM, SIGINT or SIGHUP; the window
//                 destroyed; in its own window, a key press or its close
//                 button
//
// The geometry is laid out on the full screen: the size of the window
// that stands for it (the daemon's window, the virtual root, the root),
// and the X screen's size in a preview or in its own window. On a root
// of several monitors it is the primary monitor (the first where none is
// marked primary), and the clock is drawn there.
#pragma once

#include "platform/x11/invocation.h"

// Returns the exit status.
int runSaver(const Invocation& invocation);

// The size of the default screen of the display (an empty name for
// $DISPLAY), or of its primary monitor where it has several, for
// normalising without a window; false when the display cannot be opened.
bool displayScreenSize(const std::string& displayName, int& width, int& height);
