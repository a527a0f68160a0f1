// Clocks: the multimedia millisecond clock, the C library's calendar time
// and the system's local and UTC time.
#include <windows.h>
#include <mmsystem.h>

#include <ctime>

#include "core/ports/clock.h"

namespace {

// SYSTEMTIME and TimeOfDay hold the same fields in the same order.
TimeOfDay fromSystemTime(const SYSTEMTIME& st) {
    return TimeOfDay{st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

}  // namespace

uint32_t millisecondClock() { return timeGetTime(); }

int64_t calendarSeconds() { return static_cast<int64_t>(time(nullptr)); }

TimeOfDay localTimeOfDay() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return fromSystemTime(st);
}

TimeOfDay utcTimeOfDay() {
    SYSTEMTIME st;
    GetSystemTime(&st);
    return fromSystemTime(st);
}

namespace {

bool setSystemTime(const TimeOfDay& utc) {
    const SYSTEMTIME st = {utc.year, utc.month,  utc.dayOfWeek, utc.day,
                           utc.hour, utc.minute, utc.second,    utc.milliseconds};
    return SetSystemTime(&st) != FALSE;
}

}  // namespace

// The system offers no test of the right but trying: the clock is set to
// its own current value.
bool haveClockRight() { return setSystemTime(utcTimeOfDay()); }

// SetSystemTime knows no offset: the corrected time is set.
bool stepSystemClock(const TimeOfDay& utc, int64_t) { return setSystemTime(utc); }

bool saverRunsFineTuning() { return true; }
