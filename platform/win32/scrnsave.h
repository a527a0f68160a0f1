// Our screen saver library: the process entry, the modes, the saver
// window and its message loop. The program supplies the hooks.
#pragma once

#include <windows.h>

extern HINSTANCE hMainInstance;

// The program's saver window procedure.
LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What the saver window procedure passes on: in full-screen mode it hides
// the cursor and closes the saver on user input; in the preview it is the
// default window procedure.
LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
