// vexo32-wayland: the block clock on a Wayland compositor, over every
// output. It takes vexo32's command line (platform/posix/invocation.h):
// vexo32 --wayland, or vexo32 on a Wayland session where no X11 window
// is asked for, becomes it with its options and --wayland after them.
// What draws nothing (--show, --set, --fine-tune, ...) is vexo32's.
#include <cstdio>
#include <cstdlib>

#include "platform/posix/invocation.h"
#include "platform/posix/tell_user.h"
#include "platform/wayland/wayland_saver.h"

int main(int argc, char** argv) {
    const Invocation invocation = parseInvocation(argc, argv, nullptr, std::getenv("WAYLAND_DISPLAY"));
    if (!invocation.ok) {
        printMessage(stderr, "%s (vexo32 --help lists the options)", invocation.error.c_str());
        return 2;
    }
    if (invocation.action == Action::Help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (invocation.action != Action::Run || invocation.target != Target::Wayland) {
        printMessage(stderr, "vexo32-wayland shows the clock on Wayland (--wayland); for the rest run vexo32");
        return 2;
    }
    return runWaylandSaver(invocation);
}
