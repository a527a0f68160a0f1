#include "core/settings/store.h"

#include "core/ports/tell_user.h"
#include "core/saver/geometry.h"

namespace {

// One stored value: its name, its field and its default.
struct StoredValue {
    const char* name;
    int32_t Settings::*field;
    int32_t defaultValue;
};

// Per user, in the order they are read and written.
const StoredValue kUserValues[] = {
    {"xSize", &Settings::xSize, 25},     {"xSpace", &Settings::xSpace, 8},    {"xSpace2", &Settings::xSpace2, 30},
    {"ySize", &Settings::ySize, 20},     {"ySpace", &Settings::ySpace, 2},    {"ySpace5", &Settings::ySpace5, 15},
    {"doRect", &Settings::doRect, 0},    {"Speed", &Settings::Speed, 14},     {"Gravity", &Settings::Gravity, -2},
    {"Color", nullptr, 0x800080},        {"Fine", &Settings::Fine, 0},
};

// Machine-wide.
const StoredValue kMachineValues[] = {
    {"Tune", &Settings::Tune, 0},
    {"Last", &Settings::Last, 0},
    {"Rest", &Settings::Rest, 0},
    {"Sum", &Settings::Sum, 0},
};

// Color is the one unsigned field; it keeps all 32 bits.
int32_t get(const StoredValue& v) {
    return v.field != nullptr ? settings.*v.field : static_cast<int32_t>(settings.Color);
}

void put(const StoredValue& v, int32_t value) {
    if (v.field != nullptr) {
        settings.*v.field = value;
    } else {
        settings.Color = static_cast<uint32_t>(value);
    }
}

// Both keys, opened before either result is looked at, so that the
// machine-wide key is created where the user may even when the per-user
// one fails.
struct StoreKeys {
    RegistryKey user;
    RegistryKey machine;
    int32_t u;  // the results of the opens
    int32_t m;
};

StoreKeys openStoreKeys() {
    StoreKeys keys = {nullptr, nullptr, 0, 0};
    keys.u = openRegistryKey(RegistryRoot::CurrentUser, kUserKeyPath, RegistryAccess::ReadWrite, &keys.user);
    keys.m = openRegistryKey(RegistryRoot::LocalMachine, kMachineKeyPath, RegistryAccess::ReadWrite, &keys.machine);
    return keys;
}

// Closes each key that was opened, the per-user one first.
void closeStoreKeys(const StoreKeys& keys) {
    if (keys.u == kRegSuccess) closeRegistryKey(keys.user);
    if (keys.m == kRegSuccess) closeRegistryKey(keys.machine);
}

}  // namespace

int32_t readDwordValue(RegistryKey key, const char* name, int32_t defaultValue) {
    uint8_t data[4] = {0, 0, 0, 0};
    uint32_t type = 0;
    uint32_t length = sizeof data;
    if (queryRegistryValue(key, name, &type, data, &length) != kRegSuccess || type != kRegDword || length != 4)
        return defaultValue;
    const uint32_t bits = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                          static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    return static_cast<int32_t>(bits);
}

int32_t writeDwordValue(RegistryKey key, const char* name, int32_t value) {
    return setRegistryDword(key, name, static_cast<uint32_t>(value));
}

void loadSettings() {
    const StoreKeys keys = openStoreKeys();
    if (keys.u != kRegSuccess) {
        showMessageBox(nullptr, "Cannot load settings\n  ", kMessageCaption, MessageIcon::Question);
        closeStoreKeys(keys);
        return;
    }
    for (const StoredValue& v : kUserValues) put(v, readDwordValue(keys.user, v.name, v.defaultValue));
    for (const StoredValue& v : kMachineValues)
        put(v, keys.m == kRegSuccess ? readDwordValue(keys.machine, v.name, v.defaultValue) : v.defaultValue);
    closeStoreKeys(keys);
}

int32_t saveSettings() {
    const StoreKeys keys = openStoreKeys();
    if (keys.u != kRegSuccess) {
        showMessageBox(nullptr, "Cannot save settings\n  ", kMessageCaption, MessageIcon::Question);
        closeStoreKeys(keys);
        return keys.u;
    }
    for (const StoredValue& v : kUserValues) writeDwordValue(keys.user, v.name, get(v));
    int32_t result = keys.m;
    if (keys.m == kRegSuccess) {
        for (const StoredValue& v : kMachineValues) result |= writeDwordValue(keys.machine, v.name, get(v));
    }
    closeStoreKeys(keys);
    return result;
}
