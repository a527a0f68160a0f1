// What the savers' loops share on POSIX (X11 and Wayland alike): the
// signals that end a saver, turned into a readable pipe that the loop
// polls beside its display's connection, and the clock that paces ticks.
#pragma once

#include <cstdint>

// SIGTERM, SIGINT and SIGHUP from now on make stopSignalFd readable
// instead of ending the process; false when the pipe cannot be made.
bool installStopSignals();
// The pipe's end to poll for POLLIN; -1 before installStopSignals.
int stopSignalFd();

// Milliseconds of CLOCK_MONOTONIC, for the loop's ticks.
uint64_t monotonicMilliseconds();

// When the tick after the one due at due runs, it being now: one interval
// later, or one interval from now where the loop has fallen behind.
uint64_t nextTickTime(uint64_t due, uint64_t now, uint32_t interval);
