// The saver's timer on a web page, an interval of the page's, and the
// windows that could take the activation from the saver: a page has none.
#include <emscripten.h>

#include "core/ports/window.h"
#include "core/saver/saver_window.h"
#include "platform/web/web.h"

namespace {

// clang-format off
EM_JS(int, webStartInterval, (int milliseconds), {
    if (Module.vexoInterval) clearInterval(Module.vexoInterval);
    Module.vexoInterval = setInterval(function() { Module["_webTimerFired"](); }, milliseconds);
    return Module.vexoInterval ? 1 : 0;
});

EM_JS(void, webStopInterval, (), {
    if (Module.vexoInterval) clearInterval(Module.vexoInterval);
    Module.vexoInterval = 0;
});
// clang-format on

bool running = false;

}  // namespace

// Called by the page's interval; a tick that comes after the timer was
// stopped (already queued) does nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void webTimerFired() {
    if (running) saverTick(webWindow());
}

uint32_t startTimer(WindowHandle, uint32_t id, uint32_t milliseconds) {
    if (webStartInterval(milliseconds > 0 ? static_cast<int>(milliseconds) : 1) == 0) return 0;
    running = true;
    return id;
}

void stopTimer(WindowHandle, uint32_t) {
    running = false;
    webStopInterval();
}

// Nothing on a page takes the activation from the saver, so no pause
// names a window.
bool windowExists(uint32_t) { return false; }
