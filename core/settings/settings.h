// The settings record: everything the user configures, and the state of
// fine tuning. One record per process; the table of its fields is the one
// place that names them, for the store, the command line and the fakes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ports/settings_store.h"

// Each field bears the name of the stored value that holds it.
struct Settings {
    int32_t xSize;
    int32_t xSpace;
    int32_t xSpace2;
    int32_t ySize;
    int32_t ySpace;
    int32_t ySpace5;
    int32_t doRect;
    int32_t Speed;
    int32_t Gravity;
    uint32_t Color;
    int32_t Fine;
    int32_t Tune;
    int32_t Last;
    int32_t Rest;
    int32_t Sum;
};

// What the record holds before anything has been loaded.
constexpr Settings initialSettings = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x800000, 0, 0, 0, 0, 0};

// What a missing or mistyped stored value reads as.
constexpr Settings defaultSettings = {25, 8, 30, 20, 2, 15, 0, 14, -2, 0x800080, 0, 0, 0, 0, 0};

extern Settings settings;

// How a person writes a field's value.
enum class SettingKind {
    Number,  // a whole number
    Switch,  // 0 or 1
    Colour,  // 0x00BBGGRR
    Drift,   // hundredths of a second per day, written with two decimals
    State,   // kept by fine tuning, not set by hand
};

// One field of the record: the name of its stored value, the key that
// holds it, its kind, and whether it shapes the picture. Color, the one
// unsigned field, has no member here; settingValue and setSettingValue
// know it.
struct SettingField {
    const char* name;
    int32_t Settings::*member;
    StoreScope scope;
    SettingKind kind;
    // The block clock's look and motion: a run of the saver may be given
    // the field in place of the stored value (see store.h).
    bool drawn;
    const char* meaning;  // for a person, in a few words
};

constexpr int kSettingCount = 15;

// In the order in which they are read and written.
extern const SettingField kSettingFields[kSettingCount];

// A field's 32 bits, Color's read as signed.
inline int32_t settingValue(const Settings& s, const SettingField& field) {
    return field.member != nullptr ? s.*field.member : static_cast<int32_t>(s.Color);
}
inline void setSettingValue(Settings& s, const SettingField& field, int32_t value) {
    if (field.member != nullptr) {
        s.*field.member = value;
    } else {
        s.Color = static_cast<uint32_t>(value);
    }
}

// The field of that name (length characters), compared without regard to
// case; null when there is none.
const SettingField* settingNamed(const char* name, size_t length);

