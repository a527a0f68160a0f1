// Whether this process holds the right to set the system clock
// (CAP_SYS_TIME), found out without setting it.
#pragma once

bool haveClockRight();
