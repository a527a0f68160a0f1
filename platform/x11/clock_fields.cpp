/*
 * Converts between the system's time structures and the clock's own fields, reading and setting no
 * clock; only the way back to an instant can fail.
 */
#include "platform/x11/clock_fields.h"

uint32_t wrappedMilliseconds(const timespec& t) {
    // The sum is made in 64 bits and then cut to 32, so the result starts again from 0 after about
    // 49.7 days.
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
    // The month is tested before daysInMonth uses it as an index. 29 February 2100 is refused,
    // 2100 being no leap year; the day of the week is not looked at.
    if (utc.wYear < 1970 || utc.wMonth < 1 || utc.wMonth > 12 || utc.wDay < 1 ||
        utc.wDay > daysInMonth(utc.wYear, utc.wMonth) || utc.wHour > 23 || utc.wMinute > 59 || utc.wSecond > 59 ||
        utc.wMilliseconds > 999)
        return false;
    tm f = {};
    f.tm_year = utc.wYear - 1900;
    f.tm_mon = utc.wMonth - 1;
    f.tm_mday = utc.wDay;
    f.tm_hour = utc.wHour;
    f.tm_min = utc.wMinute;
    f.tm_sec = utc.wSecond;
    const time_t seconds = timegm(&f);
    if (seconds == static_cast<time_t>(-1)) return false;
    instant.tv_sec = seconds;
    instant.tv_nsec = static_cast<long>(utc.wMilliseconds) * 1000000L;
    return true;
}
