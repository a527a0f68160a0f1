// The settings without a dialog, on the command line: --show prints them,
// --set changes them (core/settings/settings_text.h has the NAME=VALUE
// forms).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Loads the stored settings, normalises them and prints them, one
// name=value a line, then, as lines that start with "# ", where they came
// from (each settings file, or why its values are the defaults) and the
// screen they are fitted to. Returns the exit status.
int showSettings(std::FILE* out);

// All or nothing: checks every assignment first and, if one is wrong,
// says why and changes nothing (status 2). Then, holding the lock of each
// key it may write (settings_store.h), so that commands running at once
// each see the others' changes: loads, sets, normalises and saves, checks
// that what it saved is there, and prints each setting it stored that
// was named or changed, as --show does, a colour in the form it was given
// (status 0); each value that fitting the layout to the screen changed
// is told on err, as it was and as it is, and why ("xSize 25 -> 6 to fit
// xSpace=639 on 1920x1080"). Status 1, with the reason, when a change
// cannot be stored: nothing is changed where that is known before the
// save (a key it may not write, a file in its place that is no settings
// file, fine tuning that would stay off), and what did not reach the disk
// is named otherwise. replaceForeign: a file that is no settings file is
// replaced by a new one (settings_store.h) instead.
// Switching fine tuning on or off starts its period anew (Last 0), as the
// dialog's switch does; switching it on with a drift other than 0 is
// refused without the right to set the clock (mayTuneClock).
int setSettings(const std::vector<std::string>& assignments, bool mayTuneClock, std::FILE* out, std::FILE* err,
                bool replaceForeign = false);
