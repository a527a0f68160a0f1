// The clocks of a web page, as the core reads them.
#pragma once

#include <cstdint>

// A time in milliseconds (a page's high-resolution time since the epoch)
// as the millisecond clock gives it: whole milliseconds, wrapped every
// 2^32 ms.
uint32_t wrappedMilliseconds(double milliseconds);
