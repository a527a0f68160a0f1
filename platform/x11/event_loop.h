// The saver on an X display: opens the window that the invocation names
// and runs the saver's sequences on its events, as the Windows screen
// saver library runs them on window messages:
//
//   creation      once, before anything is shown
//   erase         for every exposed area (see ExposedArea), and once for
//                 the whole window when the saver starts in a window that
//                 exists
//   tick          every 30 ms while no event is waiting
//   activation    when another window takes the focus from a window that
//                 stands for the screen (its own, or the daemon's)
//   destruction   once, at the end: SIGTERM, SIGINT or SIGHUP; the window
//                 destroyed; in its own window, a key press or its close
//                 button; full screen, also a mouse button or a movement
//                 of the mouse by more than kPointerSlack
//
// The geometry is laid out on a full screen of the window's own size, as
// every xscreensaver saver fills the window it is given: the settings
// tool's preview (-window-id), the daemon's window on one monitor, its own
// window (-geometry) and its own full-screen window. On the root or a
// virtual root (-root) it is the primary monitor (the first where none is
// marked primary), and the clock is drawn there. When the window takes a
// new size, the saver starts afresh on it, as in a new process, and shows
// the clock at once, whatever the second. The display's scaling is its
// Xft.dpi (display_dpi.h), read at the start.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/ports/types.h"
#include "platform/posix/saver_loop.h"
#include "platform/x11/exposure.h"
#include "platform/posix/invocation.h"

// Returns the exit status.
int runSaver(const Invocation& invocation);

// The size of the default screen of the display (an empty name for
// $DISPLAY), or of its primary monitor where it has several, and its DPI,
// for normalising without a window; false when the display cannot be
// opened.
bool displayScreenSize(const std::string& displayName, int& width, int& height, int32_t& dpi);

// Whether a window's ConfigureNotify gives it a new size: a width or a
// height other than the one it has.
bool isNewSize(const XConfigureEvent& e, int32_t width, int32_t height);

// The loop's decisions, one event at a time.

// What the loop knows to tell events apart: the saver's window, what it
// stands for, the close button's message and whether the focus counts.
struct LoopRules {
    Window window = 0;
    Target target = Target::OwnWindow;
    Atom deleteWindow = 0;    // WM_DELETE_WINDOW
    bool watchFocus = false;  // its own window, or the daemon's
    // Full screen: where the mouse stood at the start, on the root.
    bool pointerKnown = false;
    int pointerX = 0;
    int pointerY = 0;
};

enum class EventAction {
    Ignore,           // not the saver's business
    CollectExposure,  // a piece of an exposure, more to come
    EraseExposure,    // the exposure's last piece: erase all of it now
    Visibility,       // the window became partly hidden, or no longer is
    CopyWhole,        // a copy within the window found all its pixels
    Resize,           // the window has a new size
    WindowGone,       // the window was destroyed: the saver ends
    Stop,             // in its own window, a key press or the close button;
                      // full screen, also a button or the mouse moved
    Deactivate,       // another window took the focus
    NotePointer,      // full screen: the mouse's first known position
};

EventAction eventAction(const XEvent& e, const LoopRules& rules);
