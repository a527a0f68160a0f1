// A simulated machine for long runs on the fakes: a system clock that
// drifts against the true time and can be set (by the user, or by fine
// tuning through the clock port), a millisecond clock that counts on
// regardless and wraps, and a fixed time zone. It publishes its clocks into
// the fake platform's state, where the saver reads them.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/ports/types.h"
#include "fakes/fake_platform.h"

namespace longrun {

constexpr int64_t kMsPerDay = 86400 * 1000;

inline int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
inline int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

inline void civilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

// Milliseconds since 1970 as a date and time of day.
inline TimeOfDay timeOfDayAt(int64_t ms) {
    const int64_t days = floorDiv(ms, kMsPerDay);
    const int64_t inDay = ms - days * kMsPerDay;
    int64_t y, m, d;
    civilFromDays(days, y, m, d);
    TimeOfDay t = {};
    t.year = static_cast<uint16_t>(y);
    t.month = static_cast<uint16_t>(m);
    t.dayOfWeek = static_cast<uint16_t>(days + 4 - floorDiv(days + 4, 7) * 7);  // 1970-01-01 was a Thursday
    t.day = static_cast<uint16_t>(d);
    t.hour = static_cast<uint16_t>(inDay / 3600000);
    t.minute = static_cast<uint16_t>(inDay / 60000 % 60);
    t.second = static_cast<uint16_t>(inDay / 1000 % 60);
    t.milliseconds = static_cast<uint16_t>(inDay % 1000);
    return t;
}

inline int64_t msOfTimeOfDay(const TimeOfDay& t) {
    return daysFromCivil(t.year, t.month, t.day) * kMsPerDay +
           ((t.hour * 60 + t.minute) * 60 + t.second) * int64_t{1000} + t.milliseconds;
}

inline int secondOfDay(const TimeOfDay& t) { return (t.hour * 60 + t.minute) * 60 + t.second; }

// The fine-tuning unit: one hundredth of a second per day, over a second.
constexpr int64_t kDriftUnitsPerSecond = 8640000;

struct Machine {
    int64_t systemMs = 0;      // the system clock: UTC, milliseconds since 1970
    int64_t zoneSeconds = 0;   // local time minus UTC
    uint32_t uptimeMs = 0;     // the millisecond clock
    int32_t lossPerDay = 0;    // hundredths of a second the system clock loses per day
    // How far the system clock has fallen behind the true time by its own
    // drift, in milliseconds times kDriftUnitsPerSecond.
    int64_t lagScaled = 0;
    int64_t stepsMs = 0;      // what fine tuning moved the clock by, in total
    int64_t userMs = 0;       // what the user moved the clock by, in total
    int clockSetsSeen = 0;    // steps through the clock port
    int wraps = 0;            // of the millisecond clock

    // The day of the last publication, so that the date is worked out
    // once a day rather than on every tick.
    int64_t utcDay_ = INT64_MIN, localDay_ = INT64_MIN;
    TimeOfDay utcDate_ = {}, localDate_ = {};

    void publish() {
        fake::state.calendar = floorDiv(systemMs, 1000);
        fake::state.milliseconds = uptimeMs;
        fake::state.utc = fill(systemMs, utcDay_, utcDate_);
        fake::state.local = fill(systemMs + zoneSeconds * 1000, localDay_, localDate_);
    }

    // Time passes: ms on the machine's own oscillator.
    void advance(int64_t ms) {
        const uint32_t before = uptimeMs;
        systemMs += ms;
        uptimeMs += static_cast<uint32_t>(ms);
        if (uptimeMs < before) ++wraps;
        lagScaled += ms * lossPerDay;
        publish();
    }

    // The user sets the clock.
    void setByUser(int64_t ms) {
        systemMs += ms;
        userMs += ms;
        publish();
    }

    // Carries out what the saver asked of the clock port since the last
    // call (the fake only records it); returns the change in milliseconds.
    int64_t applyClockSets() {
        int64_t moved = 0;
        for (const TimeOfDay& t : fake::state.clockSets) {
            ++clockSetsSeen;
            const int64_t delta = msOfTimeOfDay(t) - systemMs;
            systemMs += delta;
            moved += delta;
        }
        fake::state.clockSets.clear();
        stepsMs += moved;
        if (moved != 0) publish();
        return moved;
    }

    // True time minus system time, leaving out what the user set: the
    // error that fine tuning is there to remove, in seconds.
    double uncorrectedSeconds() const {
        return static_cast<double>(lagScaled) / kDriftUnitsPerSecond / 1000.0 - static_cast<double>(stepsMs) / 1000.0;
    }

  private:
    static TimeOfDay fill(int64_t ms, int64_t& cachedDay, TimeOfDay& cachedDate) {
        const int64_t day = floorDiv(ms, kMsPerDay);
        if (day != cachedDay) {
            cachedDay = day;
            cachedDate = timeOfDayAt(day * kMsPerDay);
        }
        const int64_t inDay = ms - day * kMsPerDay;
        TimeOfDay t = cachedDate;
        t.hour = static_cast<uint16_t>(inDay / 3600000);
        t.minute = static_cast<uint16_t>(inDay / 60000 % 60);
        t.second = static_cast<uint16_t>(inDay / 1000 % 60);
        t.milliseconds = static_cast<uint16_t>(inDay % 1000);
        return t;
    }
};

}  // namespace longrun
