// vexo32 --fine-tune: one fine-tuning check for the whole machine, as the
// fine-tuning service (systemd/vexo32-finetune.service) runs it every
// hour as root, with the right to set the clock and nothing else. The
// check is the core's (fineTuneCheck), its messages on standard error;
// one line on standard output says what it came to, and so does the exit
// status (kFineTuneStatuses).
#pragma once

#include <cstdio>

// Exit statuses, as the usage text gives them.
enum FineTuneStatus {
    kTuneStepped = 0,    // a step was made: the clock moved by its whole seconds (0 or more)
    kTuneFailed = 1,     // the clock could not be set or the state not saved; fine tuning is off now
    kTuneOff = 3,        // fine tuning is off, or the drift is 0: nothing done
    kTuneNoRight = 4,    // no right to set the clock (CAP_SYS_TIME): nothing done
    kTuneRestarted = 5,  // a new period began: the clock untouched
    kTuneNotDue = 6,     // less than 3 hours since the last step: nothing done
    kTunePending = 7,    // the step would cross a UTC midnight's bounds: tried at the next check
    kTuneUnusable = 8,   // the machine-wide settings cannot be used or locked: nothing done
    kTuneNotRoot = 9,    // run by a user other than root: nothing done, nothing read or written
};

extern const char kFineTuneStatuses[];

// Runs the check; returns the exit status.
int runFineTune(std::FILE* out);
