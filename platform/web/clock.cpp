// The clocks of a web page: the millisecond clock from the page's
// monotonic high-resolution time, the calendar time and the time of day
// from the browser's Date, in the browser's time zone. A page cannot set
// the computer's clock.
#include "platform/web/clock.h"

#include <emscripten.h>

#include <cmath>

#include "core/ports/clock.h"

static_assert(sizeof(TimeOfDay) == 8 * sizeof(uint16_t), "the time of day is written as eight 16-bit fields");

namespace {

// clang-format off
EM_JS(double, webHighResolutionTime, (), {
    return performance.timeOrigin + performance.now();
});

EM_JS(double, webCalendarMilliseconds, (), {
    return Date.now();
});

// Writes the eight fields of a TimeOfDay, local or UTC, in their order.
EM_JS(void, webTimeOfDay, (int utc, uint16_t* fields), {
    var d = new Date();
    var f = utc ? [d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDay(), d.getUTCDate(),
                   d.getUTCHours(), d.getUTCMinutes(), d.getUTCSeconds(), d.getUTCMilliseconds()]
                : [d.getFullYear(), d.getMonth() + 1, d.getDay(), d.getDate(),
                   d.getHours(), d.getMinutes(), d.getSeconds(), d.getMilliseconds()];
    for (var i = 0; i < 8; i++) HEAPU16[(fields >> 1) + i] = f[i];
});
// clang-format on

TimeOfDay timeOfDay(bool utc) {
    TimeOfDay t = {};
    webTimeOfDay(utc ? 1 : 0, &t.year);
    return t;
}

}  // namespace

uint32_t wrappedMilliseconds(double milliseconds) {
    const double whole = std::floor(milliseconds);
    const double wrapped = whole - std::floor(whole / 4294967296.0) * 4294967296.0;
    return static_cast<uint32_t>(wrapped);
}

uint32_t millisecondClock() { return wrappedMilliseconds(webHighResolutionTime()); }

int64_t calendarSeconds() { return static_cast<int64_t>(std::floor(webCalendarMilliseconds() / 1000.0)); }

TimeOfDay localTimeOfDay() { return timeOfDay(false); }
TimeOfDay utcTimeOfDay() { return timeOfDay(true); }

// A page has no right to set the clock: it never runs the fine-tuning
// check, and a step asked of it anyway is refused.
bool haveClockRight() { return false; }
bool stepSystemClock(const TimeOfDay&, int64_t) { return false; }
bool saverRunsFineTuning() { return false; }
