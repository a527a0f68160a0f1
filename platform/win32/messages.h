// What the window messages of the saver window and of the dialog carry,
// taken apart into the core's terms. Only the window procedures use these;
// the core never sees a wParam or an lParam.
#pragma once

#include <windows.h>

#include <cstdint>

// WM_COMMAND: a click on a control, Enter or Esc (notification code 0),
// or a command the dialog posted to itself, gives its id; every other
// notification (of the edit fields, say) gives none. The whole wParam
// counts, so nothing may stand above the id.
inline bool dialogCommandOf(WPARAM wParam, int* command) {
    if (wParam > 0xFFFF) return false;
    *command = static_cast<int>(wParam);
    return true;
}

// WM_VSCROLL of a spin bar: +1 for its up arrow (SB_LINEUP), -1 for its
// down arrow (SB_LINEDOWN); 0 for the page, thumb and end-of-scroll codes,
// which the dialog ignores.
inline int spinStepOf(WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            return 1;
        case SB_LINEDOWN:
            return -1;
        default:
            return 0;
    }
}

// WM_ACTIVATE: wParam 0 is a deactivation of a window that is not
// minimised.
inline bool isDeactivation(WPARAM wParam) { return wParam == 0; }

// The window that took the activation (lParam), as the saver keeps it:
// the low 16 bits of its handle. Windows tells its windows apart by those
// bits (the rest of a handle is a use count that IsWindow need not be
// given), so the pause needs no more to find the window again; a value of
// 0 names none.
inline uint32_t activationTakerOf(LPARAM lParam) { return static_cast<uint32_t>(lParam & 0xFFFF); }

// WM_MOUSEMOVE, WM_LBUTTONDOWN: the point in client coordinates, each
// word read as an unsigned 16-bit number.
inline int pointXOf(LPARAM lParam) { return LOWORD(lParam); }
inline int pointYOf(LPARAM lParam) { return HIWORD(lParam); }
