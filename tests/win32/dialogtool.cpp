// Drives another program's dialog as a person would, by the messages that
// typing, a click or a spin click sends; for end-to-end tests under Wine.
//
//   dialogtool CAPTION SECONDS COMMAND [ARGS]
//
// waits up to SECONDS for a visible top-level window with the caption, then:
//   wait                 nothing more
//   get ID               prints the text of control ID
//   set ID TEXT          replaces the text of edit ID, as typing does
//   click ID             clicks button ID
//   checked ID           prints 1 when button ID is checked, else 0
//   enabled ID           prints 1 when control ID is enabled, else 0
//   spin ID up|down      clicks an arrow of spin bar ID
//   close                the close box
// Exit status 0 on success, 1 when no such window appeared, 2 on misuse.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/win32/find_window.h"

namespace {

HWND control(HWND dialog, const char* id) {
    HWND c = GetDlgItem(dialog, std::atoi(id));
    if (c == nullptr) {
        std::fprintf(stderr, "no control %s\n", id);
        std::exit(2);
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: dialogtool CAPTION SECONDS COMMAND [ARGS]\n");
        return 2;
    }
    const HWND dialog = waitForWindow(argv[1], std::atoi(argv[2]));
    if (dialog == nullptr) return 1;
    const char* command = argv[3];
    const bool hasId = argc > 4;

    if (std::strcmp(command, "wait") == 0) return 0;
    if (std::strcmp(command, "get") == 0 && hasId) {
        char text[256];
        controlText(control(dialog, argv[4]), text, sizeof text);
        std::printf("%s\n", text);
        return 0;
    }
    if (std::strcmp(command, "set") == 0 && argc > 5) {
        HWND edit = control(dialog, argv[4]);
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[5]));
        return 0;
    }
    if (std::strcmp(command, "click") == 0 && hasId) {
        SendMessageA(control(dialog, argv[4]), BM_CLICK, 0, 0);
        return 0;
    }
    if (std::strcmp(command, "checked") == 0 && hasId) {
        std::printf("%d\n", SendMessageA(control(dialog, argv[4]), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        return 0;
    }
    if (std::strcmp(command, "enabled") == 0 && hasId) {
        std::printf("%d\n", IsWindowEnabled(control(dialog, argv[4])) ? 1 : 0);
        return 0;
    }
    if (std::strcmp(command, "spin") == 0 && argc > 5) {
        HWND bar = control(dialog, argv[4]);
        const WPARAM code = std::strcmp(argv[5], "up") == 0 ? SB_LINEUP : SB_LINEDOWN;
        // A click on an arrow: the line code, then the end of scrolling.
        SendMessageA(dialog, WM_VSCROLL, code, reinterpret_cast<LPARAM>(bar));
        SendMessageA(dialog, WM_VSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(bar));
        return 0;
    }
    if (std::strcmp(command, "close") == 0) {
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    std::fprintf(stderr, "unknown command %s\n", command);
    return 2;
}
