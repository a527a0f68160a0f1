// The configuration dialog's procedure: takes the dialog's messages apart
// and hands them to its behaviour.
#include <windowsx.h>

#include "core/config/config_dialog.h"
#include "platform/win32/dialog_icons.h"
#include "platform/win32/handles.h"
#include "platform/win32/messages.h"
#include "platform/win32/scrnsave.h"
#include "res/resource_ids.h"

BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }

// Each case returns what the dialog manager expects of a dialog procedure: FALSE leaves the
// message to its default handling.
INT_PTR WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const WindowHandle d = fromHwnd(dialog);
    switch (message) {
        case WM_INITDIALOG: {
            const INT_PTR result = configInitDialog(d);
            // Runs after the dialog's own initialisation, whose result is kept and returned, since
            // it tells Windows whether to set the default focus.
            sharpenDialogIcons(dialog, hMainInstance, IDD_CONFIG);
            return result;
        }
        case WM_DESTROY:
            freeDialogIcons();
            return FALSE;
        case WM_PAINT:
            return configPaint(d);
        case WM_COMMAND: {
            int command = 0;
            return dialogCommandOf(wParam, &command) ? configCommand(d, command, lParam) : FALSE;
        }
        case WM_HELP:
            return configHelp(d);
        case WM_VSCROLL: {
            // A step of 0 means the scroll message moves nothing. Otherwise lParam is the handle
            // of the control that sent it, turned here into the id that configSpin takes.
            const int step = spinStepOf(wParam);
            return step != 0 ? configSpin(d, GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), step) : FALSE;
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            // Statics (the sample blocks among them), buttons and message
            // boxes on light grey, their text without a background.
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            // The colour messages are an exception among dialog messages: the brush itself is the
            // return value, not a TRUE or FALSE. A stock brush belongs to the system, so nothing
            // has to free it.
            return reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
        case WM_MOUSEMOVE:
            return configMouseMove(d, pointXOf(lParam), pointYOf(lParam));
        case WM_LBUTTONDOWN:
            return configMouseDown(d, pointXOf(lParam), pointYOf(lParam));
        default:
            return FALSE;
    }
}
