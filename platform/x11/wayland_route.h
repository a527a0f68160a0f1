// The Wayland route of vexo32: the saver on a Wayland compositor is the
// program vexo32-wayland, which speaks no X11 and takes vexo32's command
// line; vexo32 becomes it where the command line asks for Wayland
// (Target::Wayland). It lies beside vexo32 in a build folder, and in
// libexec/vexo32 of the prefix where vexo32 is installed in bin.
#pragma once

#include <string>
#include <vector>

// The command line of vexo32-wayland for vexo32's (without the program's
// name): the same options, and --wayland after them, which the Wayland
// route takes whatever came before.
std::vector<std::string> waylandArguments(int argc, const char* const* argv);

// Runs vexo32-wayland in this process's place; returns only on failure,
// with the exit status 1 after saying why.
int startWaylandSaver(int argc, const char* const* argv);
