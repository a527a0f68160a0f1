#include <windows.h>

#include "core/ports/tell_user.h"
#include "platform/win32/handles.h"

void showMessageBox(WindowHandle owner, const char* text, const char* caption, MessageIcon icon) {
    const UINT style = MB_OK | (icon == MessageIcon::Question ? MB_ICONQUESTION : MB_ICONINFORMATION);
    MessageBoxA(toHwnd(owner), text, caption, style);
}
