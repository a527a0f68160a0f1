// Finding another program's visible top-level window by its caption, for
// the test tools that drive the saver's windows.
#pragma once

#include <windows.h>

#include <cstring>

namespace find_window_detail {

struct Search {
    const char* caption;
    HWND found;
};

inline BOOL CALLBACK findTopLevel(HWND window, LPARAM data) {
    Search* search = reinterpret_cast<Search*>(data);
    char text[256];
    if (!IsWindowVisible(window) || GetWindowTextA(window, text, sizeof text) == 0) return TRUE;
    if (std::strcmp(text, search->caption) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace find_window_detail

// Waits up to seconds for the window; null when none appeared.
inline HWND waitForWindow(const char* caption, int seconds) {
    find_window_detail::Search search = {caption, nullptr};
    for (int i = 0; i <= seconds * 10 && search.found == nullptr; ++i) {
        EnumWindows(find_window_detail::findTopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr) Sleep(100);
    }
    return search.found;
}
