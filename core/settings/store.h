// The settings store: the one Settings record in its two keys, the
// display settings and the fine-tuning switch per user, the clock's drift
// and the state of fine tuning machine-wide.
#pragma once

#include <cstdint>

#include "core/ports/settings_store.h"

// Reads all fifteen fields; missing or mistyped values take their
// defaults. Where the per-user key cannot be opened it says so and
// changes nothing.
void loadSettings();

// Writes all fifteen fields. 0 when the save succeeded; otherwise the
// failed results (StoreResult values) of the per-user open, or of the
// machine-wide open and writes, OR'ed together.
int32_t saveSettings();

// The stored value, or the default where there is no 32-bit value.
int32_t readDwordValue(StoreKey key, const char* name, int32_t defaultValue);
// 0 when stored, else the store's result.
int32_t writeDwordValue(StoreKey key, const char* name, int32_t value);
