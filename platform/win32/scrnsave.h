// Our screen saver library: the process entry, the modes, the saver
// window and its message loop. The program supplies the hooks.
#pragma once

#include <windows.h>

extern HINSTANCE hMainInstance;

// The program's hooks: the saver window procedure, the configuration
// dialog procedure (pointer-sized result, so that the brush of a control
// colour message survives on 64-bit Windows) and the dialog class hook.
LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI RegisterDialogClasses(HANDLE instance);

// What the saver window procedure passes on: in full-screen mode it hides
// the cursor and closes the saver on user input; in the preview it is the
// default window procedure.
LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
