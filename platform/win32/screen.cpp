// The screen on Win32: the primary monitor's size and its DPI. The
// program declares itself aware of each monitor's DPI (its manifest), so
// that Windows neither enlarges its pixels nor lies about their number:
// the sizes it reads are the screen's own pixels.
#include <windows.h>

#include "core/ports/screen.h"
#include "platform/win32/screen_dpi.h"

namespace {

// MONITOR_DPI_TYPE's effective DPI, and GetDpiForMonitor's type: shcore.dll
// has it from Windows 8.1 on; the saver imports system DLLs only, so it is
// looked up where it is.
constexpr int kEffectiveDpi = 0;
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// The lowest and highest DPI taken from the system: Windows offers 100 %
// to 500 %; anything outside is a wrong answer, and 96 stands for it.
constexpr int32_t kLowestDpi = kBaseDpi;
constexpr int32_t kHighestDpi = 480;

int32_t readDpi() {
    bool monitorAnswered = false;
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (HMODULE shcore = LoadLibraryA("shcore.dll")) {
        const auto getDpi =
            reinterpret_cast<GetDpiForMonitorFunction>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        monitorAnswered = getDpi != nullptr && getDpi(primary, kEffectiveDpi, &dpiX, &dpiY) == S_OK;
        FreeLibrary(shcore);
    }
    // The system's DPI, before Windows 8.1 the one there is.
    int32_t systemDpi = 0;
    if (HDC screen = GetDC(nullptr)) {
        systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return chooseScreenDpi(monitorAnswered, dpiY, systemDpi);
}

int32_t knownDpi = 0;

}  // namespace

int32_t chooseScreenDpi(bool monitorAnswered, uint32_t monitorDpi, int32_t systemDpi) {
    const int64_t dpi = monitorAnswered && monitorDpi != 0 ? int64_t{monitorDpi} : int64_t{systemDpi};
    return dpi >= kLowestDpi && dpi <= kHighestDpi ? static_cast<int32_t>(dpi) : kBaseDpi;
}

int32_t screenWidth() { return layoutPixels(GetSystemMetrics(SM_CXSCREEN), screenDpi()); }
int32_t screenHeight() { return layoutPixels(GetSystemMetrics(SM_CYSCREEN), screenDpi()); }

// Read once: a saver or a dialog lives minutes, and the scaling of a
// monitor changes while it runs only by the user's hand. (A plain record,
// not a function's static: the program has one thread, and a guarded
// static would link the C++ runtime's locking in.)
int32_t screenDpi() {
    if (knownDpi == 0) knownDpi = readDpi();
    return knownDpi;
}
