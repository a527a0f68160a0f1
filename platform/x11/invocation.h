// What the command line asks for, in the conventions of xscreensaver's own
// savers (single- and double-dash options alike):
//
//   vexo32                      a window of its own, for trying it out
//   vexo32 -root                the root window, or the virtual root: the
//                               window that XSCREENSAVER_WINDOW names, or
//                               one marked with __SWM_VROOT
//   vexo32 -window-id ID        the given window (the settings' preview)
//   vexo32 --show               prints the stored settings
//   vexo32 --set NAME=VALUE...  changes them
//   vexo32 --fine-tune          one fine-tuning check of the clock
//
// With neither -root nor -window-id, a window named by XSCREENSAVER_WINDOW
// is used as with -root: the screen saver daemon's window, which stands
// for the whole screen. -display NAME picks the X display.
#pragma once

#include <string>
#include <vector>

enum class Action { Run, Show, Set, FineTune, Help };
enum class Target {
    OwnWindow,  // a window of its own
    Screen,     // a window that stands for the whole screen
    Preview,    // a window of any size; the geometry is the X screen's
};

struct Invocation {
    bool ok = true;
    std::string error;  // when not ok
    Action action = Action::Run;
    Target target = Target::OwnWindow;
    // Target::Preview: the window. Target::Screen: the window that
    // XSCREENSAVER_WINDOW names, or 0 for the virtual root or the root.
    unsigned long window = 0;
    std::vector<std::string> assignments;  // for --set
    std::string display;                   // empty for $DISPLAY
};

// saverWindow is the value of XSCREENSAVER_WINDOW, null when unset.
Invocation parseInvocation(int argc, const char* const* argv, const char* saverWindow);

// A window id in hexadecimal (0x...) or decimal: nonzero and within the 29
// bits of an X resource id.
bool parseWindowId(const char* text, unsigned long& id);

extern const char kUsage[];
