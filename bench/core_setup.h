// A saver window made on the null platform, as the saver process makes
// it: every core record at its start value, the settings loaded (all
// defaults, as the null registry holds no values), the geometry
// normalised against the null screen, the group placed, the first leg
// planned.
#pragma once

#include "bench/null_platform.h"
#include "core/finetune/finetune.h"
#include "core/records.h"
#include "core/saver/geometry.h"
#include "core/saver/movement.h"
#include "core/saver/random.h"
#include "core/saver/saver_window.h"

namespace bench {

inline WindowHandle window() { return reinterpret_cast<WindowHandle>(&null::platform); }

inline void freshProcess() { resetCoreRecords(); }

inline void createSaver(int32_t width = 1024, int32_t height = 768) {
    freshProcess();
    null::platform.screenWidth = width;
    null::platform.screenHeight = height;
    saverCreate(window());
    // The first per-second update, so that maxRows holds the time's rows.
    null::platform.milliseconds += 30;
    null::platform.local.second = static_cast<uint16_t>((null::platform.local.second + 1) % 60);
    saverTick(window());
}

// One second later, on the clock the display reads.
inline void nextSecond(TimeOfDay& t) {
    if (++t.second < 60) return;
    t.second = 0;
    if (++t.minute < 60) return;
    t.minute = 0;
    t.hour = static_cast<uint16_t>((t.hour + 1) % 24);
}

}  // namespace bench
