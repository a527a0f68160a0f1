// The two pages' entry points, called by their scripts. The clock page
// runs the saver window's sequences on its canvas: creation and the first
// erase when it starts, the ticks from the timer, destruction when it
// stops; a page that starts the saver again (its window took a new size)
// starts it afresh, with every record as in a freshly loaded page, and
// shows the time at once. The settings page runs the configuration dialog
// on its controls.
#include <emscripten.h>

#include "core/config/config_dialog.h"
#include "core/ports/draw.h"
#include "core/records.h"
#include "core/saver/saver_window.h"
#include "core/settings/settings.h"
#include "platform/web/dialog.h"
#include "platform/web/web.h"
#include "res/resource_ids.h"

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
// screen of its geometry. The clock shows at once, whatever the second:
// a page that starts afresh (a new size, zoom or ratio) is not left black
// until the second next changes.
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
    saverShowTime(window);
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

// OK takes the fields only when each holds a whole number within its
// limits: otherwise the fields that do not are marked, the first one has
// the focus, and nothing is stored.
EMSCRIPTEN_KEEPALIVE int webDialogOk() {
    if (!checkEditFields(webWindow(), true, true)) return 0;
    return configCommand(webWindow(), IDC_OK, 0);
}

EMSCRIPTEN_KEEPALIVE int webDialogCommand(int command, int argument) {
    if (command == IDC_OK) return webDialogOk();
    return configCommand(webWindow(), command, argument);
}

// A spin button counts from the numbers typed, so it waits for a field
// that holds none to be mended (it would read as 0); a number beyond its
// limits it brings within them, as OK's normalising does, and every mark
// then goes.
EMSCRIPTEN_KEEPALIVE int webDialogSpin(int id, int step) {
    if (!checkEditFields(webWindow(), false, true)) return 0;
    const int result = configSpin(webWindow(), id, step);
    checkEditFields(webWindow(), true, false);
    return result;
}

// The marks anew, as the person mends a field: 1 when every field holds
// its number.
EMSCRIPTEN_KEEPALIVE int webDialogCheck() { return checkEditFields(webWindow(), true, false) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int webDialogPaint() { return configPaint(webWindow()); }

EMSCRIPTEN_KEEPALIVE int webDialogHelp() { return configHelp(webWindow()); }

}  // extern "C"
