// The clocks: a monotonic millisecond clock, the calendar time, local and
// UTC time of day, and setting the system clock, which needs the right to
// set the time (CAP_SYS_TIME).
#include <linux/capability.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/x11/clock_fields.h"
#include "platform/x11/clock_right.h"

uint32_t millisecondClock() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return wrappedMilliseconds(t);
}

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

bool setUtcTime(const TimeOfDay& utc) {
    timespec instant;
    if (!instantOfUtc(utc, instant)) return false;
    return clock_settime(CLOCK_REALTIME, &instant) == 0;
}

bool haveClockRight() {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    return (data[CAP_TO_INDEX(CAP_SYS_TIME)].effective & CAP_TO_MASK(CAP_SYS_TIME)) != 0;
}
