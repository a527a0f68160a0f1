// Finds a message box of another program by its caption, prints its text,
// and presses its OK button when asked; for end-to-end tests under Wine.
//
//   boxtool CAPTION SECONDS [--press]
//
// Waits up to SECONDS for a visible top-level window with the caption.
// Exit status 0 when one was found (its text on standard output, with line
// breaks as \n), 1 when none appeared.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/win32/find_window.h"

namespace {

BOOL CALLBACK collectText(HWND child, LPARAM data) {
    std::string* out = reinterpret_cast<std::string*>(data);
    char cls[64];
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") != 0) return TRUE;
    char text[4096];
    if (GetWindowTextA(child, text, sizeof text) > 0) *out += text;
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: boxtool CAPTION SECONDS [--press]\n");
        return 2;
    }
    const HWND found = waitForWindow(argv[1], std::atoi(argv[2]));
    if (found == nullptr) return 1;

    std::string text;
    EnumChildWindows(found, collectText, reinterpret_cast<LPARAM>(&text));
    for (char c : text) {
        if (c == '\n') {
            std::fputs("\\n", stdout);
        } else if (c != '\r') {
            std::fputc(c, stdout);
        }
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);

    if (argc > 3 && std::strcmp(argv[3], "--press") == 0) {
        PostMessageA(found, WM_COMMAND, IDOK, 0);
        for (int i = 0; i < 50 && IsWindow(found); ++i) Sleep(100);
        if (IsWindow(found)) return 3;
    }
    return 0;
}
