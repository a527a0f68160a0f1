// The clocks on POSIX (clock.cpp implements the clock port), and their
// values in the forms the core uses.
#pragma once

#include <time.h>

#include <cstdint>

#include "core/ports/types.h"

// Milliseconds of a monotonic clock reading, wrapping every 2^32 ms as the
// Windows millisecond clock does.
uint32_t wrappedMilliseconds(const timespec& t);

// A broken-down time and its nanoseconds as a TimeOfDay: month 1 ... 12,
// day of the week 0 (Sunday) ... 6, milliseconds truncated.
TimeOfDay timeOfDayOf(const tm& fields, long nanoseconds);

// The instant of a UTC date and time; false when a field is out of range
// (month 1 ... 12, day 1 ... 31 and within its month, hour 0 ... 23,
// minute and second 0 ... 59, milliseconds 0 ... 999, year from 1970).
bool instantOfUtc(const TimeOfDay& utc, timespec& instant);

// Whether this process holds the right to set the system clock
// (CAP_SYS_TIME), found out without setting it.
bool haveClockRight();
