// The types the ports speak in, owned by the core: every platform's
// adapters and the test fakes map their own onto these.
#pragma once

#include <cstdint>

// A rectangle in pixels; right and bottom are exclusive.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// A date and time of day.
struct TimeOfDay {
    uint16_t year;          // e.g. 2026
    uint16_t month;         // 1 ... 12
    uint16_t dayOfWeek;     // 0 (Sunday) ... 6
    uint16_t day;           // 1 ... 31
    uint16_t hour;          // 0 ... 23
    uint16_t minute;        // 0 ... 59
    uint16_t second;        // 0 ... 59
    uint16_t milliseconds;  // 0 ... 999
};

// Opaque handles: each platform (and the test fakes) gives them meaning.
using WindowHandle = struct OpaqueWindow*;
using DrawContext = struct OpaqueDrawContext*;
using BlockImage = struct OpaqueBlockImage*;
using Brush = struct OpaqueBrush*;
