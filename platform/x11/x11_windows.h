// The windows of the X11 saver that are not its loop's business: the one
// it makes itself (a window of its own, or full screen), and the root
// that -root draws on.
#pragma once

#include <X11/Xlib.h>

#include "core/ports/types.h"
#include "platform/posix/invocation.h"

// The window that xscreensaver's savers take for the root with -root: one
// marked as a virtual root by a window manager, else the root itself.
Window virtualRoot(Display* display, Window root);

// A window of its own for the invocation (Target::OwnWindow or
// Target::FullScreen), not yet mapped: black, titled, placed where
// -geometry says, full screen with the pointer hidden.
Window makeOwnWindow(Display* display, const Invocation& invocation, Atom deleteWindow);

// Where the mouse stands on the root, if it is on the window's screen.
bool pointerOnRoot(Display* display, Window window, int& x, int& y);
