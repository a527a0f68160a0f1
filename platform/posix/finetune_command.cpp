/*
 * Makes one check of the clock and turns its result into a line of text and an exit status. The
 * order matters: the right user first, then the machine-wide lock, then the settings, then the
 * core's check, which leaves its result in the shared fineTuneReport. Each way out before the
 * check returns a status of its own.
 */
#include "platform/posix/finetune_command.h"

#include <cinttypes>
#include <string>

#include "core/finetune/finetune.h"
#include "core/ports/tell_user.h"
#include "core/settings/store.h"
#include "platform/posix/clock.h"
#include "platform/posix/settings_store.h"

const char kFineTuneStatuses[] =
    "\n"
    "vexo32 --fine-tune makes one fine-tuning check of the clock (as root; the\n"
    "timer vexo32-finetune.timer starts it hourly) and ends with the status\n"
    "  0  a step was made: the clock moved by the whole seconds due\n"
    "  1  the clock could not be set, or the state not saved: fine tuning is off now\n"
    "  3  fine tuning is off (Fine=0), or the drift is 0 (Tune=0.00): nothing done\n"
    "  4  no right to set the clock (CAP_SYS_TIME): nothing done\n"
    "  5  a new period began now; the clock is untouched\n"
    "  6  not due: less than 3 hours since the last step\n"
    "  7  due, but the step would leave 00:01:01 ... 23:58:53 UTC: tried again\n"
    "  8  the machine-wide settings cannot be used or locked: nothing done\n"
    "  9  not run as root, as fine tuning runs: nothing done\n";

int runFineTune(std::FILE* out) {
    // Before anything is read or written: the state is root's.
    if (!runsAsRoot()) {
        tellUser(nullptr, kMessageCaption,
                 "Cannot fine-tune the clock: fine tuning runs as root, as vexo32-finetune.timer starts it every "
                 "hour (sudo vexo32 --fine-tune makes one check now); nothing was done",
                 MessageIcon::Question);
        std::fprintf(out, "fine tuning: not run as root: nothing done\n");
        return kTuneNotRoot;
    }
    // The service runs for no user: no home folder is read or written.
    keepUserKeyInMemory(true);
    std::string reason;
    // The lock comes before loadSettings, so that the check works on values read while it is held.
    // On failure the reason completes the message, and the return needs no unlock.
    if (!lockStoreKey(StoreScope::Machine, reason)) {
        const std::string text = "Fine tuning cannot use " + storeFileOf(StoreScope::Machine) + ": " + reason;
        tellUser(nullptr, kMessageCaption, text.c_str(), MessageIcon::Question);
        std::fprintf(out, "fine tuning: the machine-wide settings cannot be used: nothing done\n");
        return kTuneUnusable;
    }
    loadSettings();
    fineTuneCheck(nullptr);
    // The lock ends before the result is printed: what follows reads only the report and the
    // settings in memory.
    unlockStoreKeys();

    const FineTuneReport& r = fineTuneReport;
    // Tested ahead of the outcomes below, so that a step whose state could not be saved ends with
    // status 1 and not with the 0 of Stepped.
    if (r.saveFailed || r.outcome == FineTuneOutcome::CannotAdjust) {
        std::fprintf(out, "fine tuning: failed, and is off now\n");
        return kTuneFailed;
    }
    switch (r.outcome) {
        case FineTuneOutcome::Stepped:
            // The plus flag shows the direction of the step: 2 prints as +2, -2 as -2. Sum is read
            // after the check.
            std::fprintf(out, "fine tuning: the clock moved by %+" PRId64 " s (%" PRId32 " s in all)\n", r.step,
                         settings.Sum);
            return kTuneStepped;
        case FineTuneOutcome::Off:
            std::fprintf(out, "fine tuning: off\n");
            return kTuneOff;
        case FineTuneOutcome::NoRight:
            std::fprintf(out, "fine tuning: no right to set the clock (CAP_SYS_TIME)\n");
            return kTuneNoRight;
        case FineTuneOutcome::Restarted:
            std::fprintf(out, "fine tuning: a new period began\n");
            return kTuneRestarted;
        case FineTuneOutcome::NotDue:
            std::fprintf(out, "fine tuning: not due\n");
            return kTuneNotDue;
        case FineTuneOutcome::Pending:
            std::fprintf(out, "fine tuning: due, but too near midnight UTC\n");
            return kTunePending;
        // CannotAdjust has returned above. Without a default case, a compiler can warn of an
        // outcome that has no case here.
        case FineTuneOutcome::None:
        case FineTuneOutcome::CannotAdjust:
            break;
    }
    return kTuneFailed;
}
