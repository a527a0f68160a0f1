// The saver's process-wide records back at their start values, as in a
// freshly started process; for the fakes and the benchmarks.
#pragma once

#include "finetune/finetune.h"
#include "saver/geometry.h"
#include "saver/movement.h"
#include "saver/random.h"
#include "saver/saver_window.h"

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
