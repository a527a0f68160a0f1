// Finding another program's visible top-level window, and reading the text
// of its controls, for the test tools that drive the saver's windows.
#pragma once

#include <windows.h>

#include <cstring>

namespace find_window_detail {

template <typename Accept>
struct Search {
    Accept& accept;
    HWND found;
};

template <typename Accept>
BOOL CALLBACK visitTopLevel(HWND window, LPARAM data) {
    Search<Accept>* search = reinterpret_cast<Search<Accept>*>(data);
    char caption[256];
    if (!IsWindowVisible(window) || GetWindowTextA(window, caption, sizeof caption) == 0) return TRUE;
    if (!search->accept(window, static_cast<const char*>(caption))) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace find_window_detail

// Waits up to seconds for a visible top-level window with a caption that
// accept(HWND, const char* caption) takes; null when none appeared.
template <typename Accept>
HWND waitForWindowWhere(Accept accept, int seconds) {
    find_window_detail::Search<Accept> search = {accept, nullptr};
    for (int i = 0; i <= seconds * 10 && search.found == nullptr; ++i) {
        EnumWindows(find_window_detail::visitTopLevel<Accept>, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr) Sleep(100);
    }
    return search.found;
}

// Waits up to seconds for the window with this very caption; null when
// none appeared.
inline HWND waitForWindow(const char* caption, int seconds) {
    return waitForWindowWhere([caption](HWND, const char* text) { return std::strcmp(text, caption) == 0; },
                              seconds);
}

// The text of a control, into text (size bytes, always ended); empty when
// the control gives none.
inline void controlText(HWND control, char* text, int size) {
    if (size <= 0) return;
    text[0] = '\0';
    // WM_GETTEXT itself: GetWindowText does not ask another process's
    // controls for their text.
    SendMessageA(control, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text));
}
