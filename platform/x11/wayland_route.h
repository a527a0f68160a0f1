// The Wayland route of vexo32: the saver on a Wayland compositor is the
// program vexo32-wayland, which speaks no X11; vexo32 --wayland becomes
// it. It lies beside vexo32 in a build folder, and in libexec/vexo32 of
// the prefix where vexo32 is installed in bin.
#pragma once

#include <string>
#include <vector>

#include "platform/x11/invocation.h"

// The command line of vexo32-wayland for what the invocation asks
// (--output NAME, then each setting for the run as FIELD=VALUE).
std::vector<std::string> waylandArguments(const Invocation& invocation);

// Runs vexo32-wayland in this process's place; returns only on failure,
// with the exit status 1 after saying why.
int startWaylandSaver(const Invocation& invocation);
