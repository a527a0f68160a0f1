/*
 * Passes stop signals to a loop through a pipe that the handler writes to, and reckons tick times
 * on a clock that setting the system time does not move.
 */
#include "platform/posix/saver_loop.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <initializer_list>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    const ssize_t ignored = write(signalPipe[1], &byte, 1);
    (void)ignored;
}

}  // namespace

bool installStopSignals() {
    // The pipe must exist before the handlers do; a second call keeps it. O_NONBLOCK stops a full
    // pipe from blocking the handler.
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
    return true;
}

int stopSignalFd() { return signalPipe[0]; }

uint64_t monotonicMilliseconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u;
}

uint64_t nextTickTime(uint64_t due, uint64_t now, uint32_t interval) {
    const uint64_t next = due + interval;
    // With due 100 and interval 40, now 120 gives 140, but now 200 gives 240: missed ticks are
    // dropped.
    return next <= now ? now + interval : next;
}
