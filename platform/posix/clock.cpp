// The clock port on the system's clocks: the calendar time, local and UTC
// time of day, and moving the system clock, which needs the right to set
// the time (CAP_SYS_TIME). The millisecond clock, which a test clock
// shares, is in clock_fields.cpp.
#include <linux/capability.h>
#include <sys/timex.h>
#include <time.h>
#include <unistd.h>

#include "core/ports/clock.h"
#include "platform/posix/capabilities.h"
#include "platform/posix/clock.h"

int64_t calendarSeconds() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<int64_t>(t.tv_sec);
}

// The saver asks for the local time on every tick, about 33 times a
// second: the time zone's work is done once for each second.
TimeOfDay localTimeOfDay() {
    static bool known = false;
    static time_t second = 0;
    static tm fields;
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    if (!known || t.tv_sec != second) {
        localtime_r(&t.tv_sec, &fields);
        second = t.tv_sec;
        known = true;
    }
    return timeOfDayOf(fields, t.tv_nsec);
}

TimeOfDay utcTimeOfDay() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    tm fields;
    gmtime_r(&t.tv_sec, &fields);
    return timeOfDayOf(fields, t.tv_nsec);
}

bool haveClockRight() { return capabilityInEffect(CAP_SYS_TIME); }

bool runsAsRoot() { return geteuid() == 0; }

// The fraction of the second stays: clockStepRequest moves the clock by
// whole seconds from where it stands.
bool stepSystemClock(const TimeOfDay&, int64_t seconds) {
    timex change = clockStepRequest(seconds);
    return clock_adjtime(CLOCK_REALTIME, &change) >= 0;
}
