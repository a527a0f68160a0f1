// vexo32: the block clock as an X11 screen saver, in the conventions of
// xscreensaver's own savers, and its settings on the command line.
#include <cstdio>
#include <cstdlib>

#include "core/ports/clock.h"
#include "core/settings/settings_text.h"
#include "platform/posix/finetune_command.h"
#include "platform/posix/screen.h"
#include "platform/posix/settings_command.h"
#include "platform/posix/tell_user.h"
#include "platform/x11/event_loop.h"
#include "platform/posix/invocation.h"
#include "platform/x11/wayland_route.h"
#include "platform/x11/xscreensaver_command.h"

namespace {

// --show and --set normalise against the screen, as the dialog does.
void fitToScreen(const Invocation& invocation) {
    int width = 0, height = 0;
    int32_t dpi = kBaseDpi;
    if (displayScreenSize(invocation.display, width, height, dpi)) {
        setFullScreenSize(width, height);
        setScreenDpi(dpi);
    } else {
        // The failure is only reported, on stderr, and the command goes on without setting a size
        // or DPI. An empty display name stands for $DISPLAY, which may itself be unset, hence the
        // null check below.
        const char* name = invocation.display.empty() ? std::getenv("DISPLAY") : invocation.display.c_str();
        // The string from echoedText is a temporary that lives until the whole call is done, so
        // its c_str can be passed here.
        printMessage(stderr, "cannot open the X display %s: the sizes are not fitted to a screen",
                     name != nullptr && *name != '\0' ? echoedText(name).c_str() : "(DISPLAY is not set)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Invocation invocation = parseInvocation(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), std::getenv("WAYLAND_DISPLAY"));
    // Has to come before the switch: a failed Invocation keeps the default action Run and would
    // otherwise start the saver.
    if (!invocation.ok) {
        printMessage(stderr, "%s (%s --help lists the options)", invocation.error.c_str(), kProgramName);
        return 2;
    }
    switch (invocation.action) {
        case Action::Help:
            std::fputs(usageText().c_str(), stdout);
            std::fputs(kFineTuneStatuses, stdout);
            return 0;
        case Action::Version:
            std::printf("%s %s\n", kProgramName, VEXO32_VERSION);
            return 0;
        case Action::Show:
            // The screen's size and DPI are set first, because showSettings is given nothing but
            // the stream.
            fitToScreen(invocation);
            return showSettings(stdout);
        case Action::Set:
            fitToScreen(invocation);
            return setSettings(invocation.assignments, haveClockRight(), stdout, stderr, invocation.replace);
        case Action::FineTune:
            return runFineTune(stdout);
        case Action::AddToXscreensaver:
            return xscreensaver::addToXscreensaver(stdout, stderr);
        case Action::Run:
            // The one action that leaves the switch; the others have returned their exit status by
            // now.
            break;
    }
    // The Wayland route is handed the unparsed arguments, while runSaver works from the parsed
    // invocation.
    if (invocation.target == Target::Wayland) return startWaylandSaver(argc, argv);
    return runSaver(invocation);
}
