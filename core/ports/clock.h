// Clock port: the clocks the core reads, and setting the system clock.
#pragma once

#include "core/ports/types.h"

// Milliseconds since the system started; wraps every 2^32 ms.
uint32_t millisecondClock();

// Whole seconds since 1970-01-01 00:00:00 UTC.
int64_t calendarSeconds();

// The local and the UTC date and time.
TimeOfDay localTimeOfDay();
TimeOfDay utcTimeOfDay();

// Sets the system clock from a UTC date and time; false when refused.
bool setUtcTime(const TimeOfDay& utc);
