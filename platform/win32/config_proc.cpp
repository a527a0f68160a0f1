// The configuration dialog's procedure: maps the dialog's messages onto
// its behaviour.
#include <windowsx.h>

#include "core/config/config_dialog.h"
#include "platform/win32/handles.h"
#include "platform/win32/scrnsave.h"

BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }

INT_PTR WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const WindowHandle d = fromHwnd(dialog);
    switch (message) {
        case WM_INITDIALOG:
            return configInitDialog(d);
        case WM_PAINT:
            return configPaint(d);
        case WM_COMMAND:
            return configCommand(d, wParam, lParam);
        case WM_HELP:
            return configHelp(d);
        case WM_VSCROLL:
            return configSpin(d, LOWORD(wParam), GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<INT_PTR>(configControlColor(fromHdc(reinterpret_cast<HDC>(wParam))));
        case WM_MOUSEMOVE:
            return configMouseMove(d, LOWORD(lParam), HIWORD(lParam));
        case WM_LBUTTONDOWN:
            return configMouseDown(d, LOWORD(lParam), HIWORD(lParam));
        default:
            return FALSE;
    }
}
