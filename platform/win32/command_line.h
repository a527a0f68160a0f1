// The screen saver command line: which mode, and the window it names.
#pragma once

#include <cstdint>

enum class SaverMode {
    FullScreen,      // /s
    Preview,         // /p HWND, /l HWND
    Configuration,   // /c, /c:HWND, no argument, anything unknown
    PasswordChange,  // /a
};

struct SaverCommand {
    SaverMode mode;
    // The window named after the switch (the preview's parent, the
    // dialog's owner); 0 when none was given.
    uintptr_t window;
    // False when a handle was required (preview) but missing or not a
    // number.
    bool valid;
};

// Parses the arguments after the program name, as Windows passes them:
// "/s", "-S", "s", "/p 1234", "/p:1234", "/c:1234", "" ...
SaverCommand parseSaverCommand(const char* arguments);
