// Clock fine tuning: moves the system time by the whole seconds that the
// clock's stated drift has added up to, at most once per three hours.
#pragma once

#include <cstdint>

#include "core/ports/types.h"
#include "core/settings/settings.h"

// Per-second updates of the saver window since the last hourly check.
extern int32_t secondCount;

constexpr int64_t kLeastPeriod = 10800;       // 3 hours
constexpr int64_t kLongestPeriod = 31536000;  // 365 days
constexpr int64_t kUnitsPerSecond = 8640000;  // 86400 x 100
constexpr int32_t kEarliestStep = 60;         // corrected UTC time of day, exclusive bounds
constexpr int32_t kLatestStep = 86334;
constexpr int32_t kUpdatesPerCheck = 3600;

// Whether fine tuning, as the record holds it, would set the clock: it is
// on and the drift is not 0. Only then is the right to set it asked for.
inline bool fineTuningWouldStep() { return settings.Fine != 0 && settings.Tune != 0; }

// Fine tuning switched on or off by a person (the dialog's switch, the
// command line): its period starts anew (Last 0).
inline void switchFineTuning(bool on) {
    settings.Fine = on ? 1 : 0;
    settings.Last = 0;
}

// 0 when fine tuning is off (no test made), 1 when the clock may be set,
// -1 when setting it was refused (Fine is then 0).
int fineTuneProbe(WindowHandle window);

// Makes a step when one is due; nonzero when it set the clock.
int fineTuneCheck(WindowHandle window);

// The hourly trigger at the end of every per-second update.
void fineTunePerSecond(WindowHandle window);
