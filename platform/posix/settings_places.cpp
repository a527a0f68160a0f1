#include "platform/posix/settings_places.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace places {

namespace {

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (absolute(home)) return home;
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && absolute(entry->pw_dir)) return entry->pw_dir;
    return std::string();
}

std::string userFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (absolute(config)) return std::string(config) + "/vexo32";
    const std::string home = homeFolder();
    if (home.empty()) return std::string();
    return home + "/.config/vexo32";
}

std::string machineFolder() {
    // Not taken from the environment of a process that runs with more
    // rights than its user (a file capability to set the clock, say):
    // that user could otherwise pick the drift it corrects.
    const char* folder = secure_getenv(kMachineFolderVariable);
    if (absolute(folder)) return folder;
    return kDefaultMachineFolder;
}

std::string userFile() {
    const std::string folder = userFolder();
    return folder.empty() ? std::string() : folder + "/" + kUserFileName;
}

std::string machineFile() { return machineFolder() + "/" + kMachineFileName; }

}  // namespace places
