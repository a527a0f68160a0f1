// What every front end does that lets a person change the settings (the
// configuration dialog, the command line): the record is loaded for the
// screen at hand, and stored as the person left it, normalised.
#pragma once

#include <cstdint>

#include "core/saver/geometry.h"
#include "core/settings/drift_text.h"
#include "core/settings/store.h"

// The user's decimal separator, then the stored settings, normalised for
// the full screen.
inline void loadSettingsForEditing() {
    readDecimalSeparator();
    loadSettings();
    normaliseGeometry();
}

// Normalises the record for the full screen and saves it; the save's
// result (0 when saved).
inline int32_t saveEditedSettings() {
    normaliseGeometry();
    return saveSettings();
}
