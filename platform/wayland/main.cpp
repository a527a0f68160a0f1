// vexo32-wayland: the block clock on a Wayland compositor, over every
// output. `vexo32 --wayland` starts it (and vexo32 chooses it by itself on
// a Wayland session); its own command line is
//
//   vexo32-wayland [--output NAME] [FIELD=VALUE ...]
//
// FIELD=VALUE stands in for a stored setting for this run, as vexo32's
// setting options do (xSize=30, Speed=40).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/posix/tell_user.h"
#include "platform/wayland/wayland_saver.h"

int main(int argc, char** argv) {
    WaylandRun run;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--output" || arg == "-output") {
            if (i + 1 >= argc) {
                printMessage(stderr, "--output needs the name of an output");
                return 2;
            }
            run.output = argv[++i];
        } else if (arg.rfind("--output=", 0) == 0) {
            run.output = arg.substr(std::strlen("--output="));
        } else if (arg == "--help" || arg == "-h") {
            std::puts("usage: vexo32-wayland [--output NAME] [FIELD=VALUE ...]");
            return 0;
        } else {
            SettingChange change;
            std::string error;
            if (!parseSettingChange(arg, change, error)) {
                printMessage(stderr, "%s", error.c_str());
                return 2;
            }
            run.settings.push_back(change);
        }
    }
    return runWaylandSaver(run);
}
