// The settings store: the one Settings record in its two keys, the
// display settings and the fine-tuning switch per user, the clock's drift
// and the state of fine tuning machine-wide.
#pragma once

#include <cstdint>

#include "core/ports/settings_store.h"
#include "core/settings/settings.h"

// Values given for one run of the saver (its command line), by the index
// of their field in kSettingFields: loadSettings puts each in place of
// the stored value, so that it is normalised as a stored one is, and
// saveSettings leaves the stored value as it is. Only the fields that
// shape the picture (drawn) are given so.
struct SettingOverrides {
    bool given[kSettingCount];
    int32_t value[kSettingCount];
};

constexpr SettingOverrides noSettingOverrides = {};

extern SettingOverrides settingOverrides;

// Gives field (an index into kSettingFields) a value for this run only.
inline void overrideForThisRun(int field, int32_t value) {
    settingOverrides.given[field] = true;
    settingOverrides.value[field] = value;
}

// Reads all fifteen fields; missing or mistyped values take their
// defaults, and the overrides of this run stand in for the stored values.
// Where the per-user key cannot be opened it says so and changes nothing
// but the overridden fields.
void loadSettings();

// Writes all fifteen fields, but those overridden for this run. 0 when the save succeeded; otherwise the
// failed results (StoreResult values) of the per-user open, or of the
// machine-wide open and writes, OR'ed together.
int32_t saveSettings();

// The stored value, or the default where there is no 32-bit value.
int32_t readDwordValue(StoreKey key, const char* name, int32_t defaultValue);
// 0 when stored, else the store's result.
int32_t writeDwordValue(StoreKey key, const char* name, int32_t value);
