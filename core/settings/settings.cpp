/*
 * Holds the one settings record and the table that ties each stored name to its field, scope and
 * kind. Callers find a row with settingNamed and pass it to settingValue or setSettingValue, so
 * they need not know the fields themselves.
 */
#include "core/settings/settings.h"

#include <cstring>

#include "core/ascii.h"

Settings settings = initialSettings;

// The list must fill all kSettingCount rows: a row left out would have a null name, which
// settingNamed would hand to strlen. Color has no member pointer because its type is unsigned.
const SettingField kSettingFields[kSettingCount] = {
    {"xSize", &Settings::xSize, StoreScope::User, SettingKind::Number, true, "width of a block, in pixels"},
    {"xSpace", &Settings::xSpace, StoreScope::User, SettingKind::Number, true, "gap between the two columns of a pair"},
    {"xSpace2", &Settings::xSpace2, StoreScope::User, SettingKind::Number, true, "gap between two pairs"},
    {"ySize", &Settings::ySize, StoreScope::User, SettingKind::Number, true, "height of a block, in pixels"},
    {"ySpace", &Settings::ySpace, StoreScope::User, SettingKind::Number, true, "gap between two blocks"},
    {"ySpace5", &Settings::ySpace5, StoreScope::User, SettingKind::Number, true, "gap above the fifth block"},
    {"doRect", &Settings::doRect, StoreScope::User, SettingKind::Switch, true, "0 ellipses, 1 rectangles"},
    {"Speed", &Settings::Speed, StoreScope::User, SettingKind::Number, true, "speed of the drift"},
    {"Gravity", &Settings::Gravity, StoreScope::User, SettingKind::Number, true, "speed profile along a leg"},
    {"Color", nullptr, StoreScope::User, SettingKind::Colour, true, "colour of the blocks, C as below"},
    {"Fine", &Settings::Fine, StoreScope::User, SettingKind::Switch, false, "fine tuning off (0) or on (1)"},
    {"Tune", &Settings::Tune, StoreScope::Machine, SettingKind::Drift, false, "the clock's drift, seconds per day"},
    {"Last", &Settings::Last, StoreScope::Machine, SettingKind::State, false, "time of the last step"},
    {"Rest", &Settings::Rest, StoreScope::Machine, SettingKind::State, false, "remainder carried forward"},
    {"Sum", &Settings::Sum, StoreScope::Machine, SettingKind::State, false, "seconds corrected in all"},
};

// The result points into the static table, so it stays valid and its distance from kSettingFields
// is the field's index.
const SettingField* settingNamed(const char* name, size_t length) {
    for (const SettingField& f : kSettingFields)
        if (sameIgnoringCase(name, length, f.name, std::strlen(f.name))) return &f;
    return nullptr;
}
