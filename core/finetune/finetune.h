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

// The saver window's two points of the check: once at its creation, and
// at the end of every per-second update (every 3601st runs the check).
// Both do nothing where the saver does not run the check itself
// (saverRunsFineTuning).
void fineTuneAtCreation(WindowHandle window);
void fineTunePerSecond(WindowHandle window);

// Which way the last fineTuneCheck went, for a front end that reports it
// (the fine-tuning command); the check itself never reads it.
enum class FineTuneOutcome {
    None,          // no check has run
    Off,           // Fine or Tune 0: nothing done, not even the probe
    NoRight,       // the right to set the clock was refused
    Restarted,     // a new period began at now; the clock untouched
    NotDue,        // less than 3 hours since Last: nothing changed
    Pending,       // the corrected time lies outside the bounds: nothing changed
    Stepped,       // a step: the clock moved by step seconds (none for 0)
    CannotAdjust,  // a step whose setting of the clock failed
};

struct FineTuneReport {
    FineTuneOutcome outcome;
    int64_t step;     // d of a step
    bool saveFailed;  // "Cannot save settings." was told
};

constexpr FineTuneReport initialFineTuneReport = {FineTuneOutcome::None, 0, false};

extern FineTuneReport fineTuneReport;
