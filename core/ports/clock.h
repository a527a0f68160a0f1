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

// Whether this process may set the system clock. Win32 finds out the one
// way it offers, by setting the clock to its own current UTC time,
// milliseconds included (refused on Windows NT without the right); POSIX
// asks whether the capability to set the time is in effect and leaves the
// clock alone.
bool haveClockRight();

// Moves the system clock by seconds whole seconds; utc is the UTC time
// read (utcTimeOfDay) moved by them. An adapter that can move the clock by
// an offset moves it by seconds, so that the time since the reading and
// the fraction of the second are kept (POSIX); one that can only set a
// time sets utc (Win32). False when refused.
bool stepSystemClock(const TimeOfDay& utc, int64_t seconds);

// Whether the saver window runs the fine-tuning check itself, at its
// creation and hourly. Win32 does. Where one clock serves every user and
// the check runs in one privileged place instead (on Linux the fine-tuning
// service), the saver never sets the clock and never writes the state of
// fine tuning.
bool saverRunsFineTuning();
