// The clocks: a monotonic millisecond clock, the calendar time, local and
// UTC time of day, and setting the system clock, which needs the right to
// set the time (CAP_SYS_TIME).
#include <linux/capability.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "core/ports/clock.h"
#include "platform/posix/clock.h"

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

namespace {

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

}  // namespace

bool instantOfUtc(const TimeOfDay& utc, timespec& instant) {
    if (utc.year < 1970 || utc.month < 1 || utc.month > 12 || utc.day < 1 ||
        utc.day > daysInMonth(utc.year, utc.month) || utc.hour > 23 || utc.minute > 59 || utc.second > 59 ||
        utc.milliseconds > 999)
        return false;
    tm f = {};
    f.tm_year = utc.year - 1900;
    f.tm_mon = utc.month - 1;
    f.tm_mday = utc.day;
    f.tm_hour = utc.hour;
    f.tm_min = utc.minute;
    f.tm_sec = utc.second;
    const time_t seconds = timegm(&f);
    if (seconds == static_cast<time_t>(-1)) return false;
    instant.tv_sec = seconds;
    instant.tv_nsec = static_cast<long>(utc.milliseconds) * 1000000L;
    return true;
}
