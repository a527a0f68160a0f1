// Goes through the pages of a setup program as a person would, for the
// tests of the setup under Wine:
//
//   setupdriver CAPTION-START SECONDS PAGE-BUTTON [SHOWN-TEXT]
//
// waits up to SECONDS for a visible top-level window whose caption starts
// with CAPTION-START (or, where that starts with "=", is the rest of it, as
// it is) and whose page button (control 1: Next, Install,
// Finish, Uninstall, Close) reads PAGE-BUTTON, the text with its
// ampersand, as "&Next >", and, with SHOWN-TEXT, that shows a visible
// control whose text holds SHOWN-TEXT (the licence on its page); then
// clicks the button. Before the click it prints what the page shows: a
// line "caption=CAPTION" with the window's caption as it is, then a line
// "shows=TEXT" for each visible control with a text (its line breaks
// made blanks). Exit status 0 when it clicked, 1 when no such page
// appeared in time (the button texts seen on standard error), 2 on a
// wrong command line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/win32/find_window.h"

namespace {

const int kPageButton = 1;

struct TextSearch {
    const char* text;  // null to print every text
    bool found;
};

BOOL CALLBACK visitControl(HWND control, LPARAM data) {
    TextSearch* search = reinterpret_cast<TextSearch*>(data);
    static char text[16384];
    if (!IsWindowVisible(control)) return TRUE;
    controlText(control, text, sizeof text);
    if (search->text == nullptr) {
        for (char* p = text; *p != '\0'; ++p)
            if (*p == '\r' || *p == '\n') *p = ' ';
        if (text[0] != '\0') std::printf("shows=%s\n", text);
        return TRUE;
    }
    search->found = std::strstr(text, search->text) != nullptr;
    return !search->found;
}

// Whether a visible control of the window, at any depth, holds the text.
bool showsText(HWND window, const char* text) {
    TextSearch search = {text, false};
    EnumChildWindows(window, visitControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Prints the caption and the texts of the visible controls, as above.
void printPage(HWND window, const std::string& caption) {
    std::printf("caption=%s\n", caption.c_str());
    TextSearch all = {nullptr, false};
    EnumChildWindows(window, visitControl, reinterpret_cast<LPARAM>(&all));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: setupdriver CAPTION-START SECONDS PAGE-BUTTON [SHOWN-TEXT]\n");
        return 2;
    }
    const char* captionStart = argv[1];
    const char* buttonText = argv[3];
    const char* shownText = argc == 5 ? argv[4] : nullptr;
    HWND button = nullptr;
    std::string pageCaption;
    std::string seen;          // the texts of the page buttons met, for the error
    std::string seenCaptions;  // the captions like the one looked for
    const auto isPage = [&](HWND window, const char* caption) {
        const bool whole = captionStart[0] == '=';
        if (whole ? std::strcmp(caption, captionStart + 1) != 0
                  : std::strncmp(caption, captionStart, std::strlen(captionStart)) != 0) {
            if (whole && std::strncmp(caption, captionStart + 1, 8) == 0 &&
                seenCaptions.find(std::string("'") + caption + "'") == std::string::npos)
                seenCaptions += std::string(" '") + caption + "'";
            return false;
        }
        HWND candidate = GetDlgItem(window, kPageButton);
        if (candidate == nullptr) return false;
        char text[256];
        controlText(candidate, text, sizeof text);
        if (std::strcmp(text, buttonText) != 0 || !IsWindowEnabled(candidate)) {
            if (seen.find(text) == std::string::npos) seen += std::string(" '") + text + "'";
            return false;
        }
        if (shownText != nullptr && !showsText(window, shownText)) return false;
        button = candidate;
        pageCaption = caption;
        return true;
    };
    HWND page = waitForWindowWhere(isPage, std::atoi(argv[2]));
    if (page == nullptr) {
        std::fprintf(stderr, "setupdriver: no page '%s' with the button '%s'%s%s%s in %s s; buttons seen:%s%s%s\n",
                     captionStart, argv[3], shownText != nullptr ? " showing '" : "",
                     shownText != nullptr ? shownText : "", shownText != nullptr ? "'" : "", argv[2],
                     seen.empty() ? " none" : seen.c_str(), seenCaptions.empty() ? "" : "; captions seen:",
                     seenCaptions.c_str());
        return 1;
    }
    printPage(page, pageCaption);
    SendMessageA(button, BM_CLICK, 0, 0);
    return 0;
}
