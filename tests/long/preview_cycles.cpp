// preview_cycles: starts the saver in preview mode again and again, as the
// display control panel does, and ends each preview the way the panel
// does: by destroying the window the preview lives in. The panel's preview
// area is a child window of its dialog; here it is a child window of one
// host window, made anew for each cycle: start "SAVER /p HWND" on it, wait
// for the saver's child window to show, destroy the preview area and wait
// for the saver process to end by itself.
//
//   preview_cycles SAVER TIMES
//
// SAVER may be a Unix path (starting with '/'), taken to be on Wine's
// drive Z:. One line per cycle on stdout; exit status 0 when every saver
// showed its window and ended by itself within 10 seconds of its preview
// area going, 1 when one did not (it is then terminated, and the run ends
// there), 2 on a usage or start failure.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/win32/start_process.h"

namespace {

constexpr DWORD kWindowLimitMs = 10000;
constexpr DWORD kEndLimitMs = 10000;

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

struct ChildSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK findChild(HWND window, LPARAM lParam) {
    ChildSearch* s = reinterpret_cast<ChildSearch*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == s->process && IsWindowVisible(window)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::string windowsPath(const char* path) {
    std::string p = path;
    if (!p.empty() && p[0] == '/') p = "Z:" + p;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// One preview: true when the saver showed its window and ended by itself
// after its host window was destroyed.
bool cycle(int n, const std::string& saver, HWND top, HINSTANCE instance) {
    HWND host = CreateWindowExA(0, "VexoPreviewCycles", "", WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 20, 20, 152,
                                112, top, nullptr, instance, nullptr);
    if (!host) {
        std::printf("cycle %d: cannot make the preview area (%lu)\n", n, GetLastError());
        return false;
    }
    pump();
    char arguments[64];
    std::snprintf(arguments, sizeof arguments, " /p %lu",
                  static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(host)));
    std::string commandLine = "\"" + saver + "\"" + arguments;
    PROCESS_INFORMATION pi = {};
    if (!startProcess(commandLine, pi, stdout, "preview_cycles")) {
        std::printf("cycle %d: cannot start %s (%lu)\n", n, commandLine.c_str(), GetLastError());
        DestroyWindow(host);
        return false;
    }
    CloseHandle(pi.hThread);

    const DWORD start = GetTickCount();
    HWND child = nullptr;
    bool exitedEarly = false;
    while (!child && GetTickCount() - start < kWindowLimitMs) {
        if (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0) {
            exitedEarly = true;
            break;
        }
        pump();
        ChildSearch search = {pi.dwProcessId, nullptr};
        EnumChildWindows(host, findChild, reinterpret_cast<LPARAM>(&search));
        child = search.found;
    }
    const DWORD shown = GetTickCount() - start;

    DestroyWindow(host);
    const DWORD gone = GetTickCount();
    bool ended = exitedEarly;
    while (!ended && GetTickCount() - gone < kEndLimitMs) {
        ended = MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0;
        pump();
    }
    const DWORD took = GetTickCount() - gone;
    DWORD code = 0;
    if (!ended) {
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 5000);
    } else {
        GetExitCodeProcess(pi.hProcess, &code);
    }
    CloseHandle(pi.hProcess);

    if (exitedEarly) {
        std::printf("cycle %d: the saver ended by itself before it showed a window (exit code %lu)\n", n, code);
        return false;
    }
    if (!child) {
        std::printf("cycle %d: no saver window within %lu ms\n", n, kWindowLimitMs);
        return false;
    }
    if (!ended) {
        std::printf("cycle %d: window after %lu ms; the saver still ran %lu ms after its preview area went: "
                    "terminated\n", n, shown, kEndLimitMs);
        return false;
    }
    std::printf("cycle %d: window after %lu ms, ended %lu ms after its preview area went (exit code %lu)\n", n, shown,
                took, code);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview_cycles SAVER TIMES\n");
        return 2;
    }
    const std::string saver = windowsPath(argv[1]);
    const int times = std::atoi(argv[2]);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "VexoPreviewCycles";
    if (!RegisterClassA(&wc)) {
        std::fprintf(stderr, "preview_cycles: RegisterClass failed (%lu)\n", GetLastError());
        return 2;
    }
    setvbuf(stdout, nullptr, _IONBF, 0);
    HWND top = CreateWindowExA(0, "VexoPreviewCycles", "Vexo32 preview cycles",
                               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, 240, 190, nullptr, nullptr,
                               instance, nullptr);
    if (!top) {
        std::fprintf(stderr, "preview_cycles: CreateWindow failed (%lu)\n", GetLastError());
        return 2;
    }
    pump();
    int failures = 0;
    // The first failure ends the run: the next would take as long to fail.
    int n = 1;
    for (; n <= times && failures == 0; ++n) failures += cycle(n, saver, top, instance) ? 0 : 1;
    DestroyWindow(top);
    pump();
    std::printf("%d of %d previews ended by themselves when their preview area went\n", n - 1 - failures, times);
    return failures == 0 ? 0 : 1;
}
