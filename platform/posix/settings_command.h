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

// All or nothing: checks every assignment first and, if one is wrong,
// says why and changes nothing (status 2). Then, holding the lock of each
// key it may write (settings_store.h), so that commands running at once
// each see the others' changes: loads, sets, normalises and saves, checks
// that what it saved is there, and prints each setting it stored that
// was named or changed, as --show does (status 0). Status 1, with the
// reason, when a change cannot be stored: nothing is changed where that
// is known before the save (a key it may not write, fine tuning that
// would stay off), and what did not reach the disk is named otherwise.
// Switching fine tuning on or off starts its period anew (Last 0), as the
// dialog's switch does; switching it on with a drift other than 0 is
// refused without the right to set the clock (mayTuneClock).
int setSettings(const std::vector<std::string>& assignments, bool mayTuneClock, std::FILE* out, std::FILE* err);
