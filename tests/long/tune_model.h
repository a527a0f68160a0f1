// What one fine-tuning check does to the record, worked out on its own
// from the rules of the check: the record before it, the calendar time and
// the UTC time of day it sees, and a clock that accepts every setting.
#pragma once

#include <cstdint>

#include "core/ports/types.h"
#include "core/saver/geometry.h"
#include "tests/long/machine.h"

namespace longrun {

struct TuneFields {
    int32_t Fine, Tune, Last, Rest, Sum;
    bool operator==(const TuneFields& o) const {
        return Fine == o.Fine && Tune == o.Tune && Last == o.Last && Rest == o.Rest && Sum == o.Sum;
    }
};

inline TuneFields tuneFieldsOf(const Settings& s) { return TuneFields{s.Fine, s.Tune, s.Last, s.Rest, s.Sum}; }

struct CheckOutcome {
    TuneFields after;
    bool restarted = false;  // a new period began at the calendar time
    bool stepped = false;    // the bookkeeping of a step was done (possibly of 0 seconds)
    int64_t seconds = 0;     // what the clock is moved by
    bool saves = false;
};

inline CheckOutcome expectedCheck(const TuneFields& before, int64_t calendar, const TimeOfDay& utc) {
    constexpr uint32_t kThreeHours = 3 * 3600;
    constexpr uint32_t kYear = 365 * 86400;
    CheckOutcome out{before};
    if (before.Fine == 0 || before.Tune == 0) return out;

    // Last holds 32 bits; it and the calendar are unsigned seconds, good
    // until 2106.
    const uint64_t last = static_cast<uint32_t>(before.Last);
    const uint64_t now = static_cast<uint32_t>(calendar);
    const bool tooOld = last + kYear < now;
    const bool ahead = now + kThreeHours < last;
    if (last == 0 || tooOld || ahead) {
        out.after.Last = static_cast<int32_t>(static_cast<uint32_t>(now));
        out.after.Rest = 0;
        out.restarted = true;
        out.saves = true;
        return out;
    }
    if (now - last < kThreeHours || now < last) return out;

    const int64_t acc = before.Rest + static_cast<int64_t>(now - last) * before.Tune;
    const int64_t magnitude = (acc < 0 ? -acc : acc) / kDriftUnitsPerSecond;
    const int64_t d = acc < 0 ? -magnitude : magnitude;
    const int64_t corrected = secondOfDay(utc) + d;
    if (!(corrected > 60 && corrected < 86334)) return out;  // not from 00:01:01 to 23:58:53: pending

    out.stepped = true;
    out.seconds = d;
    out.saves = true;
    out.after.Last = static_cast<int32_t>(static_cast<uint32_t>(now));
    out.after.Sum = static_cast<int32_t>(static_cast<uint32_t>(before.Sum) + static_cast<uint32_t>(d));
    out.after.Rest = static_cast<int32_t>(acc - d * kDriftUnitsPerSecond);
    return out;
}

}  // namespace longrun
