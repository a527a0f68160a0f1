// The settings without a dialog, on the command line: --show prints them,
// --set changes them (core/settings/settings_text.h has the NAME=VALUE
// forms).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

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
