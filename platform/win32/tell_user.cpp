// Telling the user: a modal message box.
#include <windows.h>

#include "core/ports/tell_user.h"
#include "platform/win32/handles.h"

void tellUser(WindowHandle owner, const char* caption, const char* text, MessageIcon icon) {
    const UINT style = MB_OK | (icon == MessageIcon::Question ? MB_ICONQUESTION : MB_ICONINFORMATION);
    MessageBoxA(toHwnd(owner), text, caption, style);
}
