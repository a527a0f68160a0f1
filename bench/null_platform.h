// The ports doing no work (null_platform.cpp), and what they
// were asked to do.
#pragma once

#include <cstdint>

#include "core/ports/screen.h"
#include "core/ports/types.h"

namespace null {

struct Platform {
    int32_t screenWidth = 1024;
    int32_t screenHeight = 768;
    int32_t screenDpi = kBaseDpi;
    uint32_t milliseconds = 0;
    int64_t calendar = 1766232000;
    TimeOfDay local = {2026, 12, 0, 20, 12, 34, 56, 0};
    long scrolls = 0;
    long fills = 0;
    long copies = 0;
};

extern Platform platform;

}  // namespace null
