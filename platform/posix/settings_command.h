// The settings without a dialog: --show prints them, --set changes them.
//
//   xSize=25          block size and gaps in pixels: xSize xSpace xSpace2
//   ...                 ySize ySpace ySpace5
//   doRect=0          0 ellipses, 1 rectangles
//   Speed=14          1 ... 100
//   Gravity=-2        -10 ... 10
//   Color=0x800080    0x00BBGGRR, as stored (#RRGGBB is taken too)
//   Fine=0            fine tuning off (0) or on (1)
//   Tune=0.00         the clock's drift in seconds per day, two decimals
//   Last=0            the state of fine tuning, shown but not set
//   Rest=0
//   Sum=0
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One NAME=VALUE of --set, checked: the field and its new value.
struct SettingChange {
    int field;  // index into the order above
    int32_t value;
};

// Names are taken without regard to case. False, with the reason, for an
// unknown name, a field that is not set by hand, or a value that is not a
// number of the field's kind and range.
bool parseSettingChange(const std::string& assignment, SettingChange& change, std::string& error);

// Loads the stored settings, normalises them and prints them, one
// name=value a line. Returns the exit status.
int showSettings(std::FILE* out);

// Checks every assignment first and, if one is wrong, says why and
// changes nothing (status 2). Otherwise loads, sets, normalises and saves,
// and checks that what it saved is there (status 0, else 1). Switching
// fine tuning on or off starts its period anew (Last 0), as the dialog's
// switch does; switching it on with a drift other than 0 is refused
// without the right to set the clock (mayTuneClock), which leaves it off.
int setSettings(const std::vector<std::string>& assignments, bool mayTuneClock, std::FILE* err);
