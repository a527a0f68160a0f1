// vexo32 --add-to-xscreensaver: the saver added to the user's list of
// savers in ~/.xscreensaver, which xscreensaver and its settings tool
// read (xscreensaver_list.h edits the text).
//
// Where the user has no ~/.xscreensaver yet, it is made from the list of
// the system's app defaults, the first of kDefaultsFiles that exists
// (Debian's xscreensaver keeps it in /etc/X11/app-defaults). An existing
// file is replaced as a whole (a new file beside it, flushed and renamed
// over it, with its permissions), so that a process killed on the way
// leaves the old file or the new one; one that cannot be read as resource
// text is left as it is. No shell and no command runs: the paths are only
// opened.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace xscreensaver {

constexpr const char* kDefaultsFiles[] = {
    "/etc/X11/app-defaults/XScreenSaver",
    "/usr/share/X11/app-defaults/XScreenSaver",
    "/usr/lib/X11/app-defaults/XScreenSaver",
};
constexpr char kUserFileName[] = ".xscreensaver";

// Adds the saver to HOME/.xscreensaver. Status 0 when the list holds it
// afterwards (added, or listed already: then nothing is written); 1, with
// the reason on err and nothing changed, when it cannot be done (no home,
// no app defaults for a new file, a file that cannot be read or parsed,
// or written).
int addToUserList(const std::string& home, const std::vector<std::string>& defaultsFiles, std::FILE* out,
                  std::FILE* err);

// The same for the user's home (places::homeFolder) and kDefaultsFiles.
int addToXscreensaver(std::FILE* out, std::FILE* err);

}  // namespace xscreensaver
