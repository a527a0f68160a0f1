/*
 * Corrects a drifting system clock in whole seconds. fineTuneCheck multiplies the seconds since
 * settings.Last by settings.Tune, steps the clock by the whole seconds this makes and carries the
 * remainder in settings.Rest. It runs at the saver's creation and then at intervals counted by
 * fineTunePerSecond. Each check resets fineTuneReport and leaves its outcome there; a missing
 * right or a failure clears settings.Fine.
 */
#include "core/finetune/finetune.h"

#include "core/ports/clock.h"
#include "core/ports/tell_user.h"
#include "core/settings/store.h"

int32_t secondCount = 0;
FineTuneReport fineTuneReport = initialFineTuneReport;

namespace {

// Saves the record; a failure switches fine tuning off, says so, and
// stores the switch wherever it still can.
void saveOrDisable(WindowHandle window) {
    if (saveSettings() == 0) return;
    tellUser(window, kMessageCaption, "Cannot save settings.\nFinetuning is disabled now.", MessageIcon::Question);
    fineTuneReport.saveFailed = true;
    settings.Fine = 0;
    saveSettings();
}

int outcome(FineTuneOutcome o, int result) {
    fineTuneReport.outcome = o;
    return result;
}

}  // namespace

int fineTuneProbe(WindowHandle) {
    if (!fineTuningWouldStep()) return 0;
    if (!haveClockRight()) {
        // Cleared in the record only; nothing is saved here.
        settings.Fine = 0;
        return -1;
    }
    return 1;
}

int fineTuneCheck(WindowHandle window) {
    fineTuneReport = initialFineTuneReport;
    const int probe = fineTuneProbe(window);
    if (probe == 0) return outcome(FineTuneOutcome::Off, 0);
    if (probe < 0) return outcome(FineTuneOutcome::NoRight, 0);

    // Last is a 32-bit value: read as unsigned seconds it holds until 2106.
    const int64_t now = static_cast<uint32_t>(calendarSeconds());
    const int64_t last = static_cast<uint32_t>(settings.Last);

    // No start time, one too long ago, or one too far in the future: no drift can be derived, so a
    // new period begins without a step.
    if (last == 0 || last + kLongestPeriod < now || now + kLeastPeriod < last) {
        settings.Last = static_cast<int32_t>(static_cast<uint32_t>(now));
        settings.Rest = 0;
        saveOrDisable(window);
        return outcome(FineTuneOutcome::Restarted, 0);
    }
    if (now < last + kLeastPeriod) return outcome(FineTuneOutcome::NotDue, 0);

    const int64_t acc = settings.Rest + (now - last) * settings.Tune;
    // Division cuts toward zero, so Rest keeps the sign of acc: minus 2.5 seconds' worth of units
    // steps by -2 and carries minus half a second's worth.
    const int64_t d = acc / kUnitsPerSecond;

    TimeOfDay t = utcTimeOfDay();
    const int64_t secs = t.hour * 3600 + t.minute * 60 + t.second + d;
    // Never into the first or last minute of the UTC day, or another day.
    if (secs <= kEarliestStep || secs >= kLatestStep) return outcome(FineTuneOutcome::Pending, 0);

    fineTuneReport.step = d;
    int result = 0;
    if (d != 0) {
        t.second = static_cast<uint16_t>(secs % 60);
        t.minute = static_cast<uint16_t>(secs / 60 % 60);
        t.hour = static_cast<uint16_t>(secs / 3600);
        result = stepSystemClock(t, d) ? 1 : 0;
        if (result == 0) {
            tellUser(window, kMessageCaption, "Cannot adjust CMOS clock.\nFinetuning is disabled now.",
                     MessageIcon::Question);
            settings.Fine = 0;
        }
    }

    settings.Last = static_cast<int32_t>(static_cast<uint32_t>(now));
    // Added as unsigned, so an overflow wraps instead of being undefined.
    settings.Sum = static_cast<int32_t>(static_cast<uint32_t>(settings.Sum) + static_cast<uint32_t>(d));
    settings.Rest = static_cast<int32_t>(acc - d * kUnitsPerSecond);
    saveOrDisable(window);
    return outcome(d != 0 && result == 0 ? FineTuneOutcome::CannotAdjust : FineTuneOutcome::Stepped, result);
}

void fineTuneAtCreation(WindowHandle window) {
    if (saverRunsFineTuning()) fineTuneCheck(window);
}

void fineTunePerSecond(WindowHandle window) {
    if (!saverRunsFineTuning()) return;
    ++secondCount;
    // Greater than, so the check falls on update kUpdatesPerCheck + 1 after each reset.
    if (secondCount > kUpdatesPerCheck) {
        fineTuneCheck(window);
        secondCount = 0;
    }
}
