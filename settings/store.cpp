/*
 * Moves the settings record between memory and two registry keys, one per user and one
 * machine-wide. Two tables tie value names to fields and defaults, and loading and saving walk the
 * same tables, so a new row is both read and written. Without the per-user key both show a message
 * and transfer nothing, while a machine key that does not open is tolerated.
 */
#include "settings/store.h"

#include "platform/message_box.h"
#include "saver/geometry.h"

namespace {

// One stored value: its name, its field and its default.
struct StoredValue {
    const char* name;
    // Null stands for Settings::Color, whose unsigned type this member pointer cannot address.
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

}  // namespace

// A failed query, another type or a length other than 4 all give the default, so callers cannot
// tell a missing value from a stored default.
int32_t readDwordValue(RegistryKey key, const char* name, int32_t defaultValue) {
    uint8_t data[4] = {0, 0, 0, 0};
    uint32_t type = 0;
    uint32_t length = sizeof data;
    if (queryRegistryValue(key, name, &type, data, &length) != kRegSuccess || type != kRegDword || length != 4)
        return defaultValue;
    // Lowest byte first: FE FF FF FF becomes 0xFFFFFFFE, which is -2 as a signed value. Widening
    // to unsigned before the shift keeps the top byte out of an int's sign bit.
    const uint32_t bits = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                          static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    return static_cast<int32_t>(bits);
}

int32_t writeDwordValue(RegistryKey key, const char* name, int32_t value) {
    return setRegistryDword(key, name, static_cast<uint32_t>(value));
}

void loadSettings() {
    RegistryKey user = nullptr;
    RegistryKey machine = nullptr;
    const int32_t u = openRegistryKey(RegistryRoot::CurrentUser, kUserKeyPath, RegistryAccess::ReadWrite, &user);
    const int32_t m = openRegistryKey(RegistryRoot::LocalMachine, kMachineKeyPath, RegistryAccess::ReadWrite, &machine);
    if (u != kRegSuccess) {
        showMessageBox(nullptr, "Cannot load settings\n  ", kMessageCaption, MessageIcon::Question);
        // The two keys open independently, so the machine key may need closing even when the user
        // key failed.
        if (m == kRegSuccess) closeRegistryKey(machine);
        return;
    }
    for (const StoredValue& v : kUserValues) put(v, readDwordValue(user, v.name, v.defaultValue));
    // Without the machine key its fields are set to their defaults, not left at their earlier
    // values.
    for (const StoredValue& v : kMachineValues)
        put(v, m == kRegSuccess ? readDwordValue(machine, v.name, v.defaultValue) : v.defaultValue);
    closeRegistryKey(user);
    if (m == kRegSuccess) closeRegistryKey(machine);
}

int32_t saveSettings() {
    RegistryKey user = nullptr;
    RegistryKey machine = nullptr;
    const int32_t u = openRegistryKey(RegistryRoot::CurrentUser, kUserKeyPath, RegistryAccess::ReadWrite, &user);
    const int32_t m = openRegistryKey(RegistryRoot::LocalMachine, kMachineKeyPath, RegistryAccess::ReadWrite, &machine);
    if (u != kRegSuccess) {
        showMessageBox(nullptr, "Cannot save settings\n  ", kMessageCaption, MessageIcon::Question);
        if (m == kRegSuccess) closeRegistryKey(machine);
        return u;
    }
    for (const StoredValue& v : kUserValues) writeDwordValue(user, v.name, get(v));
    // Starting from the machine key's open status lets the caller learn of that failure, although
    // the user values have been written by then.
    int32_t result = m;
    if (m == kRegSuccess) {
        // Codes are merged bit by bit: failures 5 and 2 would come back as 7, so the result is no
        // single error code.
        for (const StoredValue& v : kMachineValues) result |= writeDwordValue(machine, v.name, get(v));
    }
    closeRegistryKey(user);
    if (m == kRegSuccess) closeRegistryKey(machine);
    return result;
}
