// The choice of the screen's DPI from the two answers Windows gives: the
// monitor's (GetDpiForMonitor, from Windows 8.1 on) and the system's
// (LOGPIXELSY).
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win32/screen_dpi.h"

namespace {

// One row of the table: the three arguments for chooseScreenDpi, the DPI it must return, and in
// what the text a failure prints.
struct DpiCase {
    const char* what;
    bool monitorAnswered;
    // Unsigned, so that 0x80000060 stays far above 480; read as a signed 32-bit number it would be
    // negative.
    uint32_t monitorDpi;
    int32_t systemDpi;
    int32_t chosen;
};

// A monitor answer outside 96 to 480 does not fall back to the system's: 481 with a system DPI of
// 144 must give 96, not 144. Only a failed call or a 0 hands the choice on.
const DpiCase kDpiCases[] = {
    {"the monitor's answer", true, 144, 96, 144},
    {"the monitor's answer over a different system DPI", true, 96, 192, 96},
    {"the monitor's answer at the top of the range", true, 480, 96, 480},
    {"no GetDpiForMonitor, or it failed: the system's", false, 0, 144, 144},
    {"a failed call's leftover value is not an answer", false, 192, 120, 120},
    {"a monitor that answers 0: the system's", true, 0, 120, 120},
    {"the system's at the top of the range", false, 0, 480, 480},
    {"the monitor above 480", true, 481, 144, 96},
    {"the monitor far above, beyond 31 bits", true, 0x80000060u, 144, 96},
    {"the monitor below 96", true, 72, 144, 96},
    {"the system above 480", false, 0, 600, 96},
    {"the system below 96", false, 0, 72, 96},
    {"the system's just below 96", false, 0, 95, 96},
    {"no answer at all", false, 0, 0, 96},
    {"a negative system answer", false, 0, -144, 96},
};

TEST(ScreenDpi, TheMonitorsAnswerWinsTheSystemsStandsInAndOnly96To480IsTaken) {
    for (const DpiCase& c : kDpiCases)
        EXPECT_EQ(chooseScreenDpi(c.monitorAnswered, c.monitorDpi, c.systemDpi), c.chosen) << c.what;
}

}  // namespace
