// The clocks on POSIX: clock.cpp implements the clock port on the system's
// clocks; clock_fields.cpp has their values in the forms the core uses,
// the millisecond clock and saverRunsFineTuning, which a test clock in
// clock.cpp's place shares.
#pragma once

#include <sys/timex.h>
#include <time.h>

#include <cstdint>

#include "core/ports/types.h"

// Milliseconds of a monotonic clock reading, wrapping every 2^32 ms as the
// Windows millisecond clock does.
uint32_t wrappedMilliseconds(const timespec& t);

// A broken-down time and its nanoseconds as a TimeOfDay: month 1 ... 12,
// day of the week 0 (Sunday) ... 6, milliseconds truncated.
TimeOfDay timeOfDayOf(const tm& fields, long nanoseconds);

// The request that steps the system clock by whole seconds with
// clock_adjtime: an offset that the kernel adds to the clock as it stands
// when the call arrives (ADJ_SETOFFSET, in nanoseconds), so that a step
// of -2 puts the clock 2 s back and nothing between the reading and the
// step is lost. Nothing else of the clock's discipline is touched.
timex clockStepRequest(int64_t seconds);

// Whether this process runs as root, as fine tuning does: its service
// (vexo32-finetune.service) is root's, and so is the machine-wide state it
// keeps. In clock.cpp, beside the right to set the clock, so that a test
// clock answers for both.
bool runsAsRoot();
