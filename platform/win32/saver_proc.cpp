// The saver window procedure: maps the window messages onto the saver's
// sequences and passes everything on to the library.
#include "core/saver/saver_window.h"
#include "platform/win32/handles.h"
#include "platform/win32/messages.h"
#include "platform/win32/scrnsave.h"

LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WindowHandle w = fromHwnd(window);
    switch (message) {
        case WM_CREATE:
            saverCreate(w);
            break;
        case WM_DESTROY:
            saverDestroy(w);
            break;
        case WM_ACTIVATE:
            if (isDeactivation(wParam)) saverDeactivated(activationTakerOf(lParam));
            break;
        case WM_ERASEBKGND:
            saverErase(w, fromHdc(reinterpret_cast<HDC>(wParam)));
            return 0;
        case WM_TIMER:
            saverTick(w);
            break;
        default:
            break;
    }
    return DefScreenSaverProc(window, message, wParam, lParam);
}
