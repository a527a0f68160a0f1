/*
 * Puts the core's records back to their start values by assignment alone, calling no port, so
 * settings must be loaded and geometry computed again before a saver runs.
 */
#include "core/records.h"

#include "core/config/config_dialog.h"
#include "core/finetune/finetune.h"
#include "core/saver/geometry.h"
#include "core/saver/movement.h"
#include "core/saver/random.h"
#include "core/saver/saver_window.h"
#include "core/settings/drift_text.h"
#include "core/settings/settings.h"
#include "core/settings/store.h"

// See records.h.
ConfigDialogState configDialog = initialConfigDialog;

void resetCoreRecords() {
    settings = initialSettings;
    settingOverrides = noSettingOverrides;
    // Leaves freeX and freeY at 0, the divisors in placeGroupAtRandom, so normaliseGeometry must
    // run before the group is placed.
    geometry = BlockGeometry{};
    displayPosition = DisplayPosition{};
    movement = initialMovement;
    moveStep = MoveStep{};
    r250 = R250State{};
    saverWindow = initialSaverWindow;
    secondCount = 0;
    configDialog = initialConfigDialog;
    decimalSeparator = '.';
}
