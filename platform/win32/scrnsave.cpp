// The screen saver library: picks the mode from the command line, creates
// the saver window (full screen, or as a child of the preview window) and
// runs its message loop, ending the saver on user input in full screen.
#include "platform/win32/scrnsave.h"

#include <cstdlib>

#include "core/saver/saver_window.h"
#include "platform/win32/command_line.h"
#include "platform/win32/primary_origin.h"
#include "res/resource_ids.h"

HINSTANCE hMainInstance = nullptr;

namespace {

constexpr char kClassName[] = "WindowsScreenSaverClass";
constexpr char kSaverName[] = "Vexo32 (a riddle)";

SaverMode mode = SaverMode::FullScreen;
bool closing = false;
POINT startCursor = {0, 0};

bool isInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

void closeSaver(HWND window) {
    if (closing) return;
    closing = true;
    PostMessage(window, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK libraryWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT:
            return 0;
        case WM_TIMER:
            if (closing) return 0;
            Sleep(0);
            break;
        case WM_PAINT:
            if (closing) return DefWindowProc(window, message, wParam, lParam);
            break;
        case WM_HELP:
        case WM_CONTEXTMENU:
            if (mode == SaverMode::Preview) return 0;
            break;
        case WM_SYSCOMMAND:
            if (mode == SaverMode::FullScreen) {
                switch (wParam & 0xFFF0) {
                    case SC_SCREENSAVE:
                    case SC_NEXTWINDOW:
                    case SC_PREVWINDOW:
                    case SC_TASKLIST:
                        return 0;
                    default:
                        break;
                }
            }
            break;
        default:
            if (closing && isInputMessage(message)) return DefWindowProc(window, message, wParam, lParam);
            break;
    }
    const LRESULT result = ScreenSaverProc(window, message, wParam, lParam);
    if (message == WM_DESTROY) PostQuitMessage(0);
    return result;
}

bool registerSaverClass(HINSTANCE instance) {
    WNDCLASSA cls = {};
    cls.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = libraryWindowProc;
    cls.hInstance = instance;
    cls.hIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_ELLIPSES));
    cls.hCursor = nullptr;
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    cls.lpszClassName = kClassName;
    return RegisterClassA(&cls) != 0;
}

int runMessageLoop() {
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int runFullScreen(HINSTANCE instance) {
    // A second start only brings the running saver to the front.
    if (HWND running = FindWindowA(kClassName, nullptr)) {
        SetForegroundWindow(running);
        return 0;
    }
    if (!registerSaverClass(instance)) return 1;
    GetCursorPos(&startCursor);
    // The window covers every monitor; the clock stays on the primary one,
    // whose top-left corner is 0, 0 on the screen. Systems without a
    // virtual screen report its size as 0: there the screen is the primary
    // monitor.
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width <= 0 || height <= 0) {
        x = y = 0;
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
    }
    setPrimaryOrigin(-x, -y);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, kClassName, kSaverName, WS_POPUP | WS_VISIBLE, x, y, width, height,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    ShowCursor(FALSE);
    SetForegroundWindow(window);
    return runMessageLoop();
}

int runPreview(HINSTANCE instance, HWND parent) {
    if (parent == nullptr || !IsWindow(parent)) return 0;
    if (!registerSaverClass(instance)) return 1;
    RECT area;
    GetClientRect(parent, &area);
    HWND window = CreateWindowExA(0, kClassName, kSaverName, WS_CHILD | WS_VISIBLE, 0, 0, area.right - area.left,
                                  area.bottom - area.top, parent, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    return runMessageLoop();
}

// The modal dialog on template 2003, owned by the window the command line
// names, else by the foreground window.
int runConfiguration(HINSTANCE instance, HWND owner) {
    if (owner == nullptr || !IsWindow(owner)) owner = GetForegroundWindow();
    if (!RegisterDialogClasses(instance)) return 0;
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CONFIG), owner, ScreenSaverConfigureDialog, 0);
    return 0;
}

}  // namespace

LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (mode != SaverMode::FullScreen || closing) return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
        case WM_SETCURSOR:
            SetCursor(nullptr);
            return TRUE;
        case WM_MOUSEMOVE: {
            // Both positions are the cursor's on the screen, never the
            // window's client coordinates, so a movement over any monitor
            // counts.
            POINT now;
            GetCursorPos(&now);
            if (pointerMovedOut(now.x - startCursor.x, now.y - startCursor.y)) closeSaver(window);
            break;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_XBUTTONDOWN:
            closeSaver(window);
            return 0;
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int) {
    hMainInstance = instance;
    const SaverCommand command = parseSaverCommand(arguments);
    mode = command.mode;
    switch (command.mode) {
        case SaverMode::FullScreen:
            return runFullScreen(instance);
        case SaverMode::Preview:
            return command.valid ? runPreview(instance, reinterpret_cast<HWND>(command.window)) : 0;
        case SaverMode::Configuration:
            return runConfiguration(instance, reinterpret_cast<HWND>(command.window));
        case SaverMode::PasswordChange:
            // Windows NT and later keep the password themselves.
            return 0;
    }
    return 0;
}
