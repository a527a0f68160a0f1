// The ports doing no work at all, for measuring the core alone:
// clocks the benchmark sets, a screen of a size it sets, drawing that
// draws nothing, a settings store with no values (every setting at its default)
// and no message boxes. Calls are counted, so that a benchmark can see
// the work it caused.
#include "bench/null_platform.h"

#include "core/ports/clock.h"
#include "core/ports/draw.h"
#include "core/ports/locale.h"
#include "core/ports/screen.h"
#include "core/ports/settings_store.h"
#include "core/ports/tell_user.h"
#include "core/ports/window.h"

namespace null {
Platform platform;
}

namespace {
// Handles only need to be distinct from null.
char token;
template <typename T>
T handle() {
    return reinterpret_cast<T>(&token);
}
}  // namespace

uint32_t millisecondClock() { return null::platform.milliseconds; }
int64_t calendarSeconds() { return null::platform.calendar; }
TimeOfDay localTimeOfDay() { return null::platform.local; }
TimeOfDay utcTimeOfDay() { return null::platform.local; }
bool haveClockRight() { return false; }
bool stepSystemClock(const TimeOfDay&, int64_t) { return false; }
bool saverRunsFineTuning() { return true; }

// In 96-DPI pixels, as the port reports the screen.
int32_t screenWidth() { return null::platform.screenWidth; }
int32_t screenHeight() { return null::platform.screenHeight; }
int32_t screenDpi() { return null::platform.screenDpi; }

uint32_t startTimer(WindowHandle, uint32_t id, uint32_t) { return id; }
void stopTimer(WindowHandle, uint32_t) {}
bool windowExists(uint32_t) { return false; }

DrawContext getWindowContext(WindowHandle) { return handle<DrawContext>(); }
void releaseWindowContext(WindowHandle, DrawContext) {}
Brush makeSolidBrush(uint32_t) { return handle<Brush>(); }
void freeBrush(Brush) {}
BlockImage makeBlockImage(DrawContext, int32_t, int32_t, Brush, bool) { return handle<BlockImage>(); }
void freeBlockImage(BlockImage) {}
void copyBlockImage(DrawContext, BlockImage, int32_t, int32_t, int32_t, int32_t) { ++null::platform.copies; }
void blackenRect(DrawContext, const Rect&) { ++null::platform.fills; }
void blackenClientArea(WindowHandle, DrawContext) { ++null::platform.fills; }
void scrollWindowRect(WindowHandle, int32_t, int32_t, const Rect&) { ++null::platform.scrolls; }

StoreResult openStoreKey(StoreScope, StoreAccess, StoreKey* key) {
    *key = handle<StoreKey>();
    return StoreResult::Ok;
}
StoreResult readStoreDword(StoreKey, const char*, uint32_t*) { return StoreResult::Missing; }
StoreResult writeStoreDword(StoreKey, const char*, uint32_t) { return StoreResult::Ok; }
void closeStoreKey(StoreKey) {}
StoreScope fineSwitchScope() { return StoreScope::User; }
bool localeDecimalSeparator(char*) { return false; }

void tellUser(WindowHandle, const char*, const char*, MessageIcon) {}
