// The saver's process-wide records back at their start values, as in a
// freshly started process; for the fakes and the benchmarks.
#pragma once

#include "core/finetune/finetune.h"
#include "core/saver/geometry.h"
#include "core/saver/movement.h"
#include "core/saver/random.h"
#include "core/saver/saver_window.h"

inline void resetSaverRecords() {
    settings = initialSettings;
    geometry = BlockGeometry{};
    displayPosition = DisplayPosition{};
    movement = initialMovement;
    moveStep = MoveStep{};
    r250 = R250State{};
    saverWindow = initialSaverWindow;
    blockBrush = nullptr;
    secondCount = 0;
}
