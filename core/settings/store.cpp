#include "core/settings/store.h"

#include "core/ports/tell_user.h"
#include "core/settings/settings.h"

SettingOverrides settingOverrides = noSettingOverrides;

namespace {

// The overrides of this run, in place of what the record holds.
void applyOverrides() {
    for (int i = 0; i < kSettingCount; ++i)
        if (settingOverrides.given[i]) setSettingValue(settings, kSettingFields[i], settingOverrides.value[i]);
}

bool overridden(const SettingField& f) { return settingOverrides.given[&f - kSettingFields]; }

// Both keys, opened before either result is looked at, so that the
// machine-wide key is created where the user may even when the per-user
// one fails.
struct StoreKeys {
    StoreKey user;
    StoreKey machine;
    StoreResult u;  // the results of the opens
    StoreResult m;
};

StoreKeys openStoreKeys() {
    StoreKeys keys = {nullptr, nullptr, StoreResult::Ok, StoreResult::Ok};
    keys.u = openStoreKey(StoreScope::User, StoreAccess::ReadWrite, &keys.user);
    keys.m = openStoreKey(StoreScope::Machine, StoreAccess::ReadWrite, &keys.machine);
    return keys;
}

// Closes each key that was opened, the per-user one first.
void closeStoreKeys(const StoreKeys& keys) {
    if (keys.u == StoreResult::Ok) closeStoreKey(keys.user);
    if (keys.m == StoreResult::Ok) closeStoreKey(keys.machine);
}

}  // namespace

int32_t readDwordValue(StoreKey key, const char* name, int32_t defaultValue) {
    uint32_t bits = 0;
    if (readStoreDword(key, name, &bits) != StoreResult::Ok) return defaultValue;
    return static_cast<int32_t>(bits);
}

int32_t writeDwordValue(StoreKey key, const char* name, int32_t value) {
    return static_cast<int32_t>(writeStoreDword(key, name, static_cast<uint32_t>(value)));
}

void loadSettings() {
    const StoreKeys keys = openStoreKeys();
    if (keys.u != StoreResult::Ok) {
        tellUser(nullptr, kMessageCaption, "Cannot load settings\n  ", MessageIcon::Question);
        closeStoreKeys(keys);
        applyOverrides();
        return;
    }
    for (const SettingField& f : kSettingFields) {
        const int32_t fallback = settingValue(defaultSettings, f);
        int32_t value = fallback;
        if (f.scope == StoreScope::User) {
            value = readDwordValue(keys.user, f.name, fallback);
        } else if (keys.m == StoreResult::Ok) {
            value = readDwordValue(keys.machine, f.name, fallback);
        }
        setSettingValue(settings, f, value);
    }
    closeStoreKeys(keys);
    applyOverrides();
}

int32_t saveSettings() {
    const StoreKeys keys = openStoreKeys();
    if (keys.u != StoreResult::Ok) {
        tellUser(nullptr, kMessageCaption, "Cannot save settings\n  ", MessageIcon::Question);
        closeStoreKeys(keys);
        return static_cast<int32_t>(keys.u);
    }
    // A failed per-user write is neither reported nor in the result.
    int32_t result = static_cast<int32_t>(keys.m);
    for (const SettingField& f : kSettingFields) {
        if (overridden(f)) continue;
        if (f.scope == StoreScope::User) {
            writeDwordValue(keys.user, f.name, settingValue(settings, f));
        } else if (keys.m == StoreResult::Ok) {
            result |= writeDwordValue(keys.machine, f.name, settingValue(settings, f));
        }
    }
    closeStoreKeys(keys);
    return result;
}
