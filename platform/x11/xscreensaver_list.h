// xscreensaver's list of savers, the `programs:` resource of the user's
// ~/.xscreensaver (and of the system's app defaults), edited as text.
//
// The file is X resource text: lines of NAME: VALUE, a line ending in a
// backslash going on in the next one; lines starting with ! or # are
// comments. The value of programs is one saver a line, the lines parted
// by \n, each one
//
//     [-] [VISUAL:] ["Name shown"] command [options]
//
// where a leading dash marks a saver that is listed but not chosen at
// random. xscreensaver keeps the daemon's "selected" saver as its index in
// the list, so an entry is added only at the end, where it shifts none.
//
// Every line outside the list stays byte for byte, and every entry of the
// list as it was: the list's last line only gains the backslash that
// carries it on to the new entry's line.
#pragma once

#include <string>

namespace xscreensaver {

// The entry added: the saver's name as the settings tool shows it, and
// its command, which the daemon finds on its PATH.
constexpr char kSaverName[] = "Vexo32 (a riddle)";
constexpr char kEntry[] = "\"Vexo32 (a riddle)\"  vexo32 --root";
// The program that an entry must start to count as this saver's.
constexpr char kProgram[] = "vexo32";

enum class Edit {
    Added,          // out holds the new text
    AlreadyListed,  // an entry runs the saver (enabled or not): nothing to do
    Refused,        // the text cannot be read as resources: reason says why
    NoList,         // the file has no programs: list, and no defaults were given
};

// The user's file, text, with the saver added to its list. A file without
// a programs: list gets one at its end: the list of the app defaults (the
// text defaults, NoList where that is empty), with the saver added.
Edit addToList(const std::string& text, const std::string& defaults, std::string& out, std::string& reason);

// A new ~/.xscreensaver for a user who has none: a comment naming where
// the list came from (defaultsPath) and the list of the app defaults, the
// saver added; every other setting is left to the defaults.
Edit newList(const std::string& defaults, const std::string& defaultsPath, std::string& out, std::string& reason);

}  // namespace xscreensaver
