#include "platform/x11/wayland_route.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/settings/settings.h"
#include "platform/posix/tell_user.h"

namespace {

constexpr char kWaylandProgram[] = "vexo32-wayland";

// vexo32-wayland in the folder of this program, as the kernel knows it,
// else in the installed place beside that folder.
std::string waylandProgram() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return kWaylandProgram;
    const std::string path(self, static_cast<size_t>(n));
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const std::string beside = folder + kWaylandProgram;
    if (access(beside.c_str(), X_OK) == 0) return beside;
    return folder + "../libexec/vexo32/" + kWaylandProgram;
}

}  // namespace

std::vector<std::string> waylandArguments(const Invocation& invocation) {
    std::vector<std::string> args;
    if (!invocation.output.empty()) {
        args.push_back("--output");
        args.push_back(invocation.output);
    }
    for (const SettingChange& c : invocation.settings) {
        const SettingField& f = kSettingFields[c.field];
        char value[32];
        if (f.kind == SettingKind::Colour)
            std::snprintf(value, sizeof value, "0x%06x", static_cast<unsigned>(c.value) & 0xFFFFFFu);
        else
            std::snprintf(value, sizeof value, "%d", static_cast<int>(c.value));
        args.push_back(std::string(f.name) + "=" + value);
    }
    return args;
}

int startWaylandSaver(const Invocation& invocation) {
    const std::string program = waylandProgram();
    std::vector<std::string> args = waylandArguments(invocation);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    execv(program.c_str(), argv.data());
    printMessage(stderr, "cannot start the Wayland saver %s: %s", program.c_str(), std::strerror(errno));
    return 1;
}
