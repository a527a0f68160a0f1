/*
 * Turns the running process into the Wayland program: startWaylandSaver takes the path from
 * waylandProgram and the options from waylandArguments, joins them into one argument array and
 * calls execv, which comes back only on failure.
 */
#include "platform/x11/wayland_route.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/posix/tell_user.h"

namespace {

constexpr char kWaylandProgram[] = "vexo32-wayland";

// vexo32-wayland in the folder of this program, as the kernel knows it,
// else in the installed place beside that folder.
std::string waylandProgram() {
    char self[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return kWaylandProgram;
    const std::string path(self, static_cast<size_t>(n));
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const std::string beside = folder + kWaylandProgram;
    if (access(beside.c_str(), X_OK) == 0) return beside;
    // For /usr/bin/vexo32 this gives /usr/bin/../libexec/vexo32/vexo32-wayland.
    return folder + "../libexec/vexo32/" + kWaylandProgram;
}

}  // namespace

std::vector<std::string> waylandArguments(int argc, const char* const* argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    args.push_back("--wayland");
    return args;
}

int startWaylandSaver(int argc, const char* const* argv) {
    const std::string program = waylandProgram();
    std::vector<std::string> args = waylandArguments(argc, argv);
    std::vector<char*> pointers;
    pointers.push_back(const_cast<char*>(program.c_str()));
    // The pointers borrow the strings' own storage, so program and args must stay unchanged until
    // execv.
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    // Buffered output would be lost when execv replaces the process image.
    std::fflush(stdout);
    execv(program.c_str(), pointers.data());
    printMessage(stderr, "cannot start the Wayland saver %s: %s", program.c_str(), std::strerror(errno));
    return 1;
}
