// What the command line asks for, in the conventions of xscreensaver's own
// savers (single- and double-dash options alike, a value after a blank or
// an equals sign):
//
//   vexo32                      a window of its own, for trying it out
//   vexo32 -root                the root window, or the virtual root: the
//                               window that XSCREENSAVER_WINDOW names, or
//                               one marked with __SWM_VROOT
//   vexo32 -window-id ID        the given window (the settings' preview)
//   vexo32 --fullscreen         a window of its own that asks the window
//                               manager for the full screen and ends on
//                               input, for desktops without xscreensaver
//   vexo32 --wayland            every output of a Wayland compositor, the
//                               clock on one (--output NAME), ending on
//                               input: vexo32-wayland, started in its place
//   vexo32 --show               prints the stored settings
//   vexo32 --set NAME=VALUE...  changes them; with --replace (before or
//                               after --set) a settings file that is no
//                               settings file is replaced
//   vexo32 --fine-tune          one fine-tuning check of the clock
//   vexo32 --add-to-xscreensaver  adds the saver to the user's list of
//                               savers in ~/.xscreensaver
//   vexo32 --help               what --help prints: usageText and the
//                               statuses of --fine-tune
//   vexo32 --version            the name and the version, "vexo32 1.2.0"
//
// -window-id wins over -root, -window, --fullscreen and --wayland,
// whichever comes first, as the settings tool appends it to a command that
// holds -root; of the others the last one counts. Where WAYLAND_DISPLAY is
// set, --wayland stands in for a window of its own and for --fullscreen,
// unless -root, -window, -window-id, -display, -geometry or
// XSCREENSAVER_WINDOW asks for an X11 window. With none of them, a window named
// by XSCREENSAVER_WINDOW is used as with -root: the screen saver daemon's
// window, which stands for the whole screen. -display NAME picks the X
// display; -geometry WxH+X+Y places a window of its own.
//
// The common options of xscreensaver's savers are taken as they take
// them: -install, -visual V, -mono, -fps, -no-fps and -delay N change
// nothing here (the drift moves every 30 ms whatever the delay).
//
// Each setting that shapes the picture is an option of its own, named
// as the setting (--speed 40, --xSize 30, --color '#ff8000'): for this
// run it stands in for the stored value, normalised as that is, and is
// never stored.
#pragma once

#include <string>
#include <vector>

#include "core/settings/settings_text.h"

enum class Action { Run, Show, Set, FineTune, AddToXscreensaver, Help, Version };
enum class Target {
    OwnWindow,   // a window of its own
    FullScreen,  // a window of its own, full screen, that input ends
    Screen,      // a window that stands for the whole screen
    Preview,     // a window of any size, which the clock fills
    Wayland,     // every output of a Wayland compositor (vexo32-wayland)
};

// -geometry: which of its parts were given (the bits below, which have
// the values of X11's XValue ... YNegative).
enum PlacePart : int {
    kPlaceX = 0x01,
    kPlaceY = 0x02,
    kPlaceWidth = 0x04,
    kPlaceHeight = 0x08,
    kPlaceXNegative = 0x10,  // x counts from the right edge
    kPlaceYNegative = 0x20,  // y from the bottom edge
};
struct WindowPlace {
    int mask = 0;  // of PlacePart
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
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
    bool replace = false;                  // --replace: --set replaces a file that is no settings file
    std::string display;                   // empty for $DISPLAY
    WindowPlace place;                     // of a window of its own
    std::vector<SettingChange> settings;   // for this run, in the order given
    std::string output;                    // Target::Wayland: the clock's output, empty for the saver's choice
};

// saverWindow is the value of XSCREENSAVER_WINDOW, waylandDisplay that of
// WAYLAND_DISPLAY, null when unset.
Invocation parseInvocation(int argc, const char* const* argv, const char* saverWindow,
                           const char* waylandDisplay = nullptr);

// A window id in hexadecimal (0x...) or decimal: nonzero and within the 29
// bits of an X resource id.
bool parseWindowId(const char* text, unsigned long& id);

// The text of --help.
std::string usageText();

// -geometry's text as X11 reads one, [=][W{x|X}H][{+|-}X[{+|-}Y]]: a size,
// a place, or both; false for anything else, a size of 0, and a number
// beyond the 16 bits of the X protocol (a size above 32767, an offset
// beyond -32768 ... 32767).
bool parseGeometry(const std::string& text, WindowPlace& place);
