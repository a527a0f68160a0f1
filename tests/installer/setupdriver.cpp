// Goes through the pages of a setup program as a person would, for the
// tests of the setup under Wine:
//
//   setupdriver CAPTION-START SECONDS PAGE-BUTTON
//
// waits up to SECONDS for a visible top-level window whose caption starts
// with CAPTION-START and whose page button (control 1: Next, Install,
// Finish, Uninstall, Close) reads PAGE-BUTTON, the text with its
// ampersand, as "&Next >"; then clicks it. Exit status 0 when it clicked,
// 1 when no such page appeared in time (the button texts seen on standard
// error), 2 on a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int kPageButton = 1;

struct Search {
    const char* captionStart;
    const char* buttonText;
    HWND button;
    std::string seen;  // the texts of the page buttons met, for the error
};

BOOL CALLBACK findPage(HWND window, LPARAM data) {
    Search* search = reinterpret_cast<Search*>(data);
    char caption[256];
    if (!IsWindowVisible(window) || GetWindowTextA(window, caption, sizeof caption) == 0) return TRUE;
    if (std::strncmp(caption, search->captionStart, std::strlen(search->captionStart)) != 0) return TRUE;
    HWND button = GetDlgItem(window, kPageButton);
    if (button == nullptr) return TRUE;
    // WM_GETTEXT itself: GetWindowText does not ask another process's
    // controls for their text.
    char text[256] = {};
    SendMessageA(button, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    if (std::strcmp(text, search->buttonText) != 0 || !IsWindowEnabled(button)) {
        if (search->seen.find(text) == std::string::npos) search->seen += std::string(" '") + text + "'";
        return TRUE;
    }
    search->button = button;
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: setupdriver CAPTION-START SECONDS PAGE-BUTTON\n");
        return 2;
    }
    Search search = {argv[1], argv[3], nullptr, std::string()};
    const int tries = std::atoi(argv[2]) * 10;
    for (int i = 0; i <= tries && search.button == nullptr; ++i) {
        EnumWindows(findPage, reinterpret_cast<LPARAM>(&search));
        if (search.button == nullptr) Sleep(100);
    }
    if (search.button == nullptr) {
        std::fprintf(stderr, "setupdriver: no page with the button '%s' in %s s; buttons seen:%s\n", argv[3], argv[2],
                     search.seen.empty() ? " none" : search.seen.c_str());
        return 1;
    }
    SendMessageA(search.button, BM_CLICK, 0, 0);
    return 0;
}
