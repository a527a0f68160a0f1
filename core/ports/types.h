// Portable types shared by the core and the platforms.
#pragma once

#include <cstdint>

// A rectangle in pixels; right and bottom are exclusive.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// A date and time of day with the fields of the Win32 SYSTEMTIME.
struct TimeOfDay {
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};

// Opaque handles: each platform (and the test fakes) gives them meaning.
using WindowHandle = struct OpaqueWindow*;
using DrawContext = struct OpaqueDrawContext*;
using BlockImage = struct OpaqueBlockImage*;
using Brush = struct OpaqueBrush*;
