// previewhost: a stand-in for the display control panel's preview. It opens
// a visible top-level window whose client area has the given size and screen
// position, starts the saver in preview mode on it, and reports on stdout
// what happens, one line per event:
//
//   host client X Y W H       the client area as made (screen coordinates)
//   saver pid N               the saver process was started
//   saver window X Y W H child|popup visible
//                             the saver's window inside the host has been
//                             shown; its rectangle relative to the host's
//                             client area, and whether it is a child window
//   no saver window           none appeared within 10 seconds
//   saver exited N            the saver ended by itself with exit code N
//   saver terminated          the host ended the saver when it finished
//
//   previewhost SAVER X Y W H SECONDS [STOP-FILE] [--colon]
//
// SAVER is the .scr; Unix paths (starting with '/') of SAVER and STOP-FILE
// are taken to be on Wine's drive Z:, where Wine keeps the Unix root. The
// host runs for SECONDS, or until STOP-FILE exists, or until the saver ends,
// and ends the saver if it still runs. With --colon the saver gets
// "/p:HWND" instead of "/p HWND".
//
// With SAVER given as --painter the host starts a second copy of itself in
// its place, which fills a child window of the host with pure green
// (RGB 0,255,0): whether that green reaches the screen tells whether this
// system shows at all what one process draws into a child window of
// another process's window.
//
// Exit status: 0 the saver ran until the host finished; 3 it ended by
// itself; 4 it showed no window; 2 usage or start failure.

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/win32/start_process.h"

namespace {

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_GETMINMAXINFO) {
        // The client area may be as large as the screen, the frame around it
        // off the screen.
        MINMAXINFO* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxTrackSize.x = limits->ptMaxSize.x = 16384;
        limits->ptMaxTrackSize.y = limits->ptMaxSize.y = 16384;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string windowsPath(const char* path) {
    std::string p = path;
    if (!p.empty() && p[0] == '/') p = "Z:" + p;
    for (char& c : p) {
        if (c == '/') c = '\\';
    }
    return p;
}

bool toInt(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

struct ChildSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK findSaverWindow(HWND window, LPARAM param) {
    ChildSearch* search = reinterpret_cast<ChildSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->processId) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// --- the painter: the other process of the probe --------------------------

HBRUSH g_green = nullptr;
HWND g_painterParent = nullptr;

void paintGreen(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    HDC dc = GetDC(window);
    FillRect(dc, &r, g_green);
    ReleaseDC(window, dc);
}

LRESULT CALLBACK painterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, g_green);
        return 1;
    }
    case WM_TIMER:
        if (!IsWindow(g_painterParent)) {
            DestroyWindow(window);
        } else {
            paintGreen(window);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int runPainter(const char* parentText) {
    long value = 0;
    if (!toInt(parentText, value)) return 2;
    g_painterParent = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(value));
    g_green = CreateSolidBrush(RGB(0, 255, 0));
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = painterProc;
    wc.hInstance = instance;
    wc.lpszClassName = "VexoPreviewPainter";
    RegisterClassA(&wc);
    RECT r;
    GetClientRect(g_painterParent, &r);
    HWND child = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, r.right, r.bottom,
                                 g_painterParent, nullptr, instance, nullptr);
    if (!child) return 2;
    SetTimer(child, 1, 100, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    DeleteObject(g_green);
    return 0;
}

// --- the host -----------------------------------------------------------------

int runHost(const std::string& saverPath, long x, long y, long w, long h, long seconds, const std::string& stopFile,
            bool colon) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HBRUSH background = CreateSolidBrush(RGB(64, 64, 64));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = background;
    wc.lpszClassName = "VexoPreviewHost";
    if (!RegisterClassA(&wc)) {
        std::fprintf(stderr, "previewhost: RegisterClass failed (%lu)\n", GetLastError());
        return 2;
    }

    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame = {x, y, x + w, y + h};
    AdjustWindowRect(&frame, style, FALSE);
    // Under load Wine may refuse the host's first window (error 0, while its
    // desktop process is not ready yet): the host tries again for up to
    // 15 s and says so. This is the host's own window, not the saver's.
    HWND host = nullptr;
    const int attempts = 30;
    for (int attempt = 1; attempt <= attempts && !host; ++attempt) {
        host = CreateWindowExA(0, wc.lpszClassName, "Vexo32 preview host", style, frame.left, frame.top,
                               frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                               nullptr);
        if (!host) {
            const DWORD error = GetLastError();
            if (attempt == attempts) {
                std::fprintf(stderr, "previewhost: CreateWindow failed (%lu) %d times\n", error, attempts);
                return 2;
            }
            std::fprintf(stderr, "previewhost: CreateWindow failed (%lu), trying again (%d of %d)\n", error,
                         attempt, attempts);
            std::fflush(stderr);
            Sleep(500);
        }
    }
    ShowWindow(host, SW_SHOWNORMAL);
    UpdateWindow(host);
    SetForegroundWindow(host);

    // Where the client area really is: the frame is the system's choice.
    RECT client;
    GetClientRect(host, &client);
    POINT origin = {0, 0};
    ClientToScreen(host, &origin);
    say("host client %ld %ld %ld %ld", origin.x, origin.y, client.right, client.bottom);

    const unsigned long handle = static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(host));
    char handleText[48];
    std::snprintf(handleText, sizeof handleText, colon ? "/p:%lu" : "/p %lu", handle);
    std::string commandLine = "\"" + saverPath + "\" " + handleText;
    if (saverPath.empty()) {  // the probe: this program paints in the saver's place
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, sizeof self);
        std::snprintf(handleText, sizeof handleText, "%lu", handle);
        commandLine = std::string("\"") + self + "\" --paint-child " + handleText;
    }
    PROCESS_INFORMATION pi = {};
    if (!startProcess(commandLine, pi, stderr, "previewhost")) {
        std::fprintf(stderr, "previewhost: cannot start %s (%lu)\n", commandLine.c_str(), GetLastError());
        DestroyWindow(host);
        return 2;
    }
    CloseHandle(pi.hThread);
    say("saver pid %lu", pi.dwProcessId);

    const DWORD start = GetTickCount();
    const DWORD windowDeadline = 10000;
    bool reported = false;
    bool saverEnded = false;
    bool quit = false;
    int status = 0;
    while (!quit) {
        DWORD wait = MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT);
        if (wait == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(pi.hProcess, &code);
            say("saver exited %lu", code);
            saverEnded = true;
            status = 3;
            break;
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) quit = true;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        DWORD elapsed = GetTickCount() - start;
        if (!reported) {
            ChildSearch search = {pi.dwProcessId, nullptr};
            EnumChildWindows(host, findSaverWindow, reinterpret_cast<LPARAM>(&search));
            if (search.found && IsWindowVisible(search.found)) {
                RECT r;
                GetWindowRect(search.found, &r);
                MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&r), 2);
                LONG s = GetWindowLongA(search.found, GWL_STYLE);
                say("saver window %ld %ld %ld %ld %s visible", r.left, r.top, r.right - r.left, r.bottom - r.top,
                    (s & WS_CHILD) ? "child" : "popup");
                reported = true;
            } else if (elapsed >= windowDeadline) {
                say("no saver window");
                reported = true;
                status = 4;
            }
        }
        if (elapsed >= static_cast<DWORD>(seconds) * 1000) break;
        if (!stopFile.empty() && GetFileAttributesA(stopFile.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    }

    if (!saverEnded) {
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 5000);
        say("saver terminated");
    }
    CloseHandle(pi.hProcess);
    DestroyWindow(host);
    DeleteObject(background);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--paint-child") == 0) return runPainter(argv[2]);

    long x, y, w, h, seconds;
    bool colon = argc > 1 && std::strcmp(argv[argc - 1], "--colon") == 0;
    int args = colon ? argc - 1 : argc;
    if ((args != 7 && args != 8) || !toInt(argv[2], x) || !toInt(argv[3], y) || !toInt(argv[4], w) ||
        !toInt(argv[5], h) || !toInt(argv[6], seconds) || w < 1 || h < 1 || seconds < 1) {
        std::fprintf(stderr,
                     "usage: previewhost SAVER|--painter X Y W H SECONDS [STOP-FILE] [--colon]\n");
        return 2;
    }
    const std::string saverPath = std::strcmp(argv[1], "--painter") == 0 ? std::string() : windowsPath(argv[1]);
    const std::string stopFile = args == 8 ? windowsPath(argv[7]) : std::string();
    return runHost(saverPath, x, y, w, h, seconds, stopFile, colon);
}
