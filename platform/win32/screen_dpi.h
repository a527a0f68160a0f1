// The DPI the saver lays its clock out with, chosen from what Windows says
// of the primary monitor. Kept apart from the system calls, so that every
// combination of answers can be tried.
#pragma once

#include <cstdint>

// monitorAnswered: whether GetDpiForMonitor exists and succeeded, and
// monitorDpi its effective DPI then; systemDpi: GetDeviceCaps(LOGPIXELSY)
// of the screen, 0 where there was no screen context. The monitor's DPI
// wins where it gave one (not 0), the system's otherwise (as on every
// Windows before 8.1); a DPI outside 96 ... 480 is a wrong answer and
// counts as 96.
int32_t chooseScreenDpi(bool monitorAnswered, uint32_t monitorDpi, int32_t systemDpi);
