/*
 * These calls go straight to Win32; a timer started without a callback announces each tick by a
 * WM_TIMER message to the window.
 */
#include <windows.h>

#include "core/ports/window.h"
#include "platform/win32/handles.h"

uint32_t startTimer(WindowHandle window, uint32_t id, uint32_t milliseconds) {
    return static_cast<uint32_t>(SetTimer(toHwnd(window), id, milliseconds, nullptr));
}

void stopTimer(WindowHandle window, uint32_t id) { KillTimer(toHwnd(window), id); }

bool windowExists(uint32_t handleValue) {
    return IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(handleValue))) != FALSE;
}
