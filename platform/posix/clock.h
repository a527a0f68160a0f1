// The clocks on POSIX: clock.cpp implements the clock port on the system's
// clocks; clock_fields.cpp has their values in the forms the core uses,
// the millisecond clock and saverRunsFineTuning, which a test clock in
// clock.cpp's place shares.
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
