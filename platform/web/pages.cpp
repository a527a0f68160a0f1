// The two pages' entry points, called by their scripts. The clock page
// runs the saver window's sequences on its canvas: creation and the first
// erase when it starts, the ticks from the timer, destruction when it
// stops; a page that starts the saver again (its window took a new size)
// starts it afresh, with every record as in a freshly loaded page. The
// settings page runs the configuration dialog on its controls.
#include <emscripten.h>

#include "core/config/config_dialog.h"
#include "core/ports/draw.h"
#include "core/records.h"
#include "core/saver/saver_window.h"
#include "core/settings/settings.h"
#include "platform/web/web.h"

namespace {

bool saverRunning = false;

// The page's screen: width x height device pixels, ratio of them a CSS
// pixel.
void setPageScreen(int width, int height, double ratio) {
    setWebScreenSize(width, height);
    setWebPixelRatio(ratio);
}

}  // namespace

extern "C" {

// The clock page: the saver window on a canvas of width x height device
// pixels, ratio of them a CSS pixel (the page's devicePixelRatio), the
// screen of its geometry.
EMSCRIPTEN_KEEPALIVE void webSaverStart(int width, int height, double ratio) {
    if (saverRunning) return;
    resetCoreRecords();
    saverRunning = true;
    setPageScreen(width, height, ratio);
    const WindowHandle window = webWindow();
    saverCreate(window);
    DrawContext dc = getWindowContext(window);
    saverErase(window, dc);
    releaseWindowContext(window, dc);
}

EMSCRIPTEN_KEEPALIVE void webSaverStop() {
    if (!saverRunning) return;
    saverRunning = false;
    saverDestroy(webWindow());
}

// The settings page: the dialog on the page's controls, its geometry
// laid out on the full screen of width x height device pixels, ratio of
// them a CSS pixel. The colour picker starts at the stored colour,
// 0x00BBGGRR, which this returns.
EMSCRIPTEN_KEEPALIVE uint32_t webSettingsOpen(int width, int height, double ratio) {
    setPageScreen(width, height, ratio);
    configInitDialog(webWindow());
    return settings.Color;
}

EMSCRIPTEN_KEEPALIVE int webDialogCommand(int command, int argument) {
    return configCommand(webWindow(), command, argument);
}

EMSCRIPTEN_KEEPALIVE int webDialogSpin(int id, int step) { return configSpin(webWindow(), id, step); }

EMSCRIPTEN_KEEPALIVE int webDialogPaint() { return configPaint(webWindow()); }

EMSCRIPTEN_KEEPALIVE int webDialogHelp() { return configHelp(webWindow()); }

}  // extern "C"
