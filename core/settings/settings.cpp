#include "core/settings/settings.h"

#include <cstring>

#include "core/ascii.h"

Settings settings = initialSettings;

const SettingField kSettingFields[kSettingCount] = {
    {"xSize", &Settings::xSize, StoreScope::User, SettingKind::Number},
    {"xSpace", &Settings::xSpace, StoreScope::User, SettingKind::Number},
    {"xSpace2", &Settings::xSpace2, StoreScope::User, SettingKind::Number},
    {"ySize", &Settings::ySize, StoreScope::User, SettingKind::Number},
    {"ySpace", &Settings::ySpace, StoreScope::User, SettingKind::Number},
    {"ySpace5", &Settings::ySpace5, StoreScope::User, SettingKind::Number},
    {"doRect", &Settings::doRect, StoreScope::User, SettingKind::Switch},
    {"Speed", &Settings::Speed, StoreScope::User, SettingKind::Number},
    {"Gravity", &Settings::Gravity, StoreScope::User, SettingKind::Number},
    {"Color", nullptr, StoreScope::User, SettingKind::Colour},
    {"Fine", &Settings::Fine, StoreScope::User, SettingKind::Switch},
    {"Tune", &Settings::Tune, StoreScope::Machine, SettingKind::Drift},
    {"Last", &Settings::Last, StoreScope::Machine, SettingKind::State},
    {"Rest", &Settings::Rest, StoreScope::Machine, SettingKind::State},
    {"Sum", &Settings::Sum, StoreScope::Machine, SettingKind::State},
};

const SettingField* settingNamed(const char* name, size_t length) {
    for (const SettingField& f : kSettingFields)
        if (sameIgnoringCase(name, length, f.name, std::strlen(f.name))) return &f;
    return nullptr;
}
