// The settings store: the one Settings record in the registry.
#pragma once

#include <cstdint>

#include "core/ports/settings_store.h"

constexpr char kUserKeyPath[] = "Control Panel\\Screen Saver.Vexo";
constexpr char kMachineKeyPath[] = "SOFTWARE\\Omba\\Vexo32";
constexpr char kMessageCaption[] = "Vexo";

// Reads all fifteen fields; missing or mistyped values take their defaults.
void loadSettings();

// Writes all fifteen fields; 0 when every machine-wide write succeeded.
int32_t saveSettings();

int32_t readDwordValue(RegistryKey key, const char* name, int32_t defaultValue);
int32_t writeDwordValue(RegistryKey key, const char* name, int32_t value);
