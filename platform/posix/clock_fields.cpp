// What the clocks on POSIX share with a test clock in their place: their
// values in the forms the core uses, the monotonic millisecond clock, and
// who runs fine tuning.
#include <sys/timex.h>
#include <time.h>

#include "core/ports/clock.h"
#include "platform/posix/clock.h"

uint32_t wrappedMilliseconds(const timespec& t) {
    const uint64_t ms = static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

TimeOfDay timeOfDayOf(const tm& f, long nanoseconds) {
    return TimeOfDay{static_cast<uint16_t>(f.tm_year + 1900), static_cast<uint16_t>(f.tm_mon + 1),
                     static_cast<uint16_t>(f.tm_wday),        static_cast<uint16_t>(f.tm_mday),
                     static_cast<uint16_t>(f.tm_hour),        static_cast<uint16_t>(f.tm_min),
                     static_cast<uint16_t>(f.tm_sec),         static_cast<uint16_t>(nanoseconds / 1000000)};
}

timex clockStepRequest(int64_t seconds) {
    timex change = {};
    change.modes = ADJ_SETOFFSET | ADJ_NANO;
    change.time.tv_sec = static_cast<time_t>(seconds);
    change.time.tv_usec = 0;  // the nanoseconds, 0 ... 999999999 also below zero
    return change;
}

uint32_t millisecondClock() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return wrappedMilliseconds(t);
}

// The check runs in one place for the whole machine, the fine-tuning
// service (vexo32 --fine-tune): a saver runs as each user who is away.
bool saverRunsFineTuning() { return false; }
