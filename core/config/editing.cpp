/*
 * Normalises the settings record after loading and again before saving, so the store receives
 * normalised values.
 */
#include "core/config/editing.h"

#include "core/saver/geometry.h"
#include "core/settings/drift_text.h"
#include "core/settings/store.h"

void loadSettingsForEditing() {
    readDecimalSeparator();
    loadSettings();
    normaliseGeometry();
}

int32_t saveEditedSettings() {
    normaliseGeometry();
    return saveSettings();
}
