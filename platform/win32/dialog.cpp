// The dialog port on user32, gdi32 and the common colour dialog.
#include <windows.h>
#include <commdlg.h>

#include "core/config/config_dialog.h"
#include "core/ports/dialog.h"
#include "platform/win32/handles.h"
#include "platform/win32/scrnsave.h"
#include "res/resource_ids.h"

// The cast keeps the 32 bits and isSigned picks their reading: -1 shows as "-1" when signed, as
// 4294967295 when not.
void setControlInt(WindowHandle dialog, int id, int32_t value, bool isSigned) {
    SetDlgItemInt(toHwnd(dialog), id, static_cast<UINT>(value), isSigned ? TRUE : FALSE);
}

// Returns 0 both for a typed 0 and for text that is no number or does not fit, so a caller that
// must tell them apart has to look at the text. An unsigned value above 2147483647 comes back
// negative.
int32_t getControlInt(WindowHandle dialog, int id, bool isSigned) {
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(toHwnd(dialog), id, &translated, isSigned ? TRUE : FALSE);
    return translated ? static_cast<int32_t>(value) : 0;
}

void setControlText(WindowHandle dialog, int id, const char* text) { SetDlgItemTextA(toHwnd(dialog), id, text); }

void getControlText(WindowHandle dialog, int id, char* text, int size) {
    // Leaves an empty string when the control cannot be read; size must therefore be at least 1.
    // Longer text is cut to size - 1 characters.
    text[0] = '\0';
    GetDlgItemTextA(toHwnd(dialog), id, text, size);
}

void setCheck(WindowHandle dialog, int id, bool checked) {
    SendDlgItemMessageA(toHwnd(dialog), id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool isChecked(WindowHandle dialog, int id) {
    // A missing control answers 0, which counts as unchecked.
    return SendDlgItemMessageA(toHwnd(dialog), id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void enableControl(WindowHandle dialog, int id, bool enabled) {
    EnableWindow(GetDlgItem(toHwnd(dialog), id), enabled ? TRUE : FALSE);
}

void focusControl(WindowHandle dialog, int id) { SetFocus(GetDlgItem(toHwnd(dialog), id)); }

// A command posted as a click's WM_COMMAND: the id in wParam with
// notification code 0, the argument in lParam.
int postDialogCommand(WindowHandle dialog, int command, intptr_t argument) {
    // Posting returns before the command is handled; 1 means only that it was queued.
    return PostMessageA(toHwnd(dialog), WM_COMMAND, static_cast<WPARAM>(command), argument) ? 1 : 0;
}

void invalidateDialog(WindowHandle dialog) { InvalidateRect(toHwnd(dialog), nullptr, TRUE); }

void updateDialog(WindowHandle dialog) { UpdateWindow(toHwnd(dialog)); }

// EndDialog only marks the dialog as ended: it closes once the dialog procedure returns, so code
// after this call still runs.
void endDialog(WindowHandle dialog, int result) { EndDialog(toHwnd(dialog), result); }

int controlAt(WindowHandle dialog, int x, int y) {
    const HWND d = toHwnd(dialog);
    const POINT point = {x, y};
    // The point is in client coordinates. CWP_ALL also finds hidden and disabled controls; a point
    // on bare dialog comes back as the dialog itself.
    const HWND child = ChildWindowFromPointEx(d, point, CWP_ALL);
    if (child == nullptr || child == d) return 0;
    return GetDlgCtrlID(child);
}

void paintSampleBlock(WindowHandle dialog, int id, Brush brush, bool rectangular) {
    const HWND control = GetDlgItem(toHwnd(dialog), id);
    if (control == nullptr) return;
    RECT r;
    GetClientRect(control, &r);
    HDC dc = GetWindowDC(control);
    if (dc == nullptr) return;
    const HGDIOBJ oldBrush = SelectObject(dc, toHbrush(brush));
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    if (rectangular) {
        PatBlt(dc, 0, 0, r.right, r.bottom, PATCOPY);
    } else {
        Ellipse(dc, 0, 0, r.right, r.bottom);
    }
    // The caller keeps the brush, which cannot be deleted while a context still has it selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    ReleaseDC(control, dc);
}

void setDialogClassCursor(WindowHandle dialog, bool crayon) {
    const HCURSOR cursor =
        crayon ? LoadCursorA(hMainInstance, MAKEINTRESOURCEA(IDC_CRAYON)) : LoadCursorA(nullptr, IDC_ARROW);
    // The cursor belongs to the window class, not to this one dialog, and shows when the mouse
    // next moves.
    SetClassLongPtrA(toHwnd(dialog), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

bool chooseColor(WindowHandle dialog, uint32_t* color, const uint32_t customColors[16]) {
    COLORREF custom[16];
    // The picker writes edited custom colours into this copy, so they are dropped on return.
    for (int i = 0; i < 16; ++i) custom[i] = customColors[i];
    CHOOSECOLORA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = toHwnd(dialog);
    request.rgbResult = *color;
    request.lpCustColors = custom;
    request.Flags = CC_RGBINIT | CC_FULLOPEN;
    // Cancelling or failing leaves *color as it was.
    if (!ChooseColorA(&request)) return false;
    *color = request.rgbResult;
    return true;
}

// The version's high bit is clear on Windows NT.
const char* dialogHelpText() { return kSetupDialogHelp; }

// Only the top bit counts: 0x05650004 gives true, 0xC0000A04 false.
bool platformGuardsClock() { return (GetVersion() & 0x80000000u) == 0; }
