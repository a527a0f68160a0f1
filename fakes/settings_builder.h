// A Settings record by the names of its fields, for tests and benchmarks:
//
//   settingsFrom(defaultSettings).Speed(1).Gravity(0)
//
// starts from a whole record (the stored defaults, or the initial values
// of a process that has loaded nothing) and changes the fields it names.
#pragma once

#include "core/settings/settings.h"

class SettingsBuilder {
  public:
    constexpr explicit SettingsBuilder(const Settings& base) : s_(base) {}
    constexpr operator Settings() const { return s_; }  // NOLINT: a builder turns into its record

    constexpr SettingsBuilder xSize(int32_t v) const { return with(&Settings::xSize, v); }
    constexpr SettingsBuilder xSpace(int32_t v) const { return with(&Settings::xSpace, v); }
    constexpr SettingsBuilder xSpace2(int32_t v) const { return with(&Settings::xSpace2, v); }
    constexpr SettingsBuilder ySize(int32_t v) const { return with(&Settings::ySize, v); }
    constexpr SettingsBuilder ySpace(int32_t v) const { return with(&Settings::ySpace, v); }
    constexpr SettingsBuilder ySpace5(int32_t v) const { return with(&Settings::ySpace5, v); }
    constexpr SettingsBuilder doRect(int32_t v) const { return with(&Settings::doRect, v); }
    constexpr SettingsBuilder Speed(int32_t v) const { return with(&Settings::Speed, v); }
    constexpr SettingsBuilder Gravity(int32_t v) const { return with(&Settings::Gravity, v); }
    constexpr SettingsBuilder Color(uint32_t v) const {
        SettingsBuilder b = *this;
        b.s_.Color = v;
        return b;
    }
    constexpr SettingsBuilder Fine(int32_t v) const { return with(&Settings::Fine, v); }
    constexpr SettingsBuilder Tune(int32_t v) const { return with(&Settings::Tune, v); }
    constexpr SettingsBuilder Last(int32_t v) const { return with(&Settings::Last, v); }
    constexpr SettingsBuilder Rest(int32_t v) const { return with(&Settings::Rest, v); }
    constexpr SettingsBuilder Sum(int32_t v) const { return with(&Settings::Sum, v); }

  private:
    constexpr SettingsBuilder with(int32_t Settings::*field, int32_t v) const {
        SettingsBuilder b = *this;
        b.s_.*field = v;
        return b;
    }
    Settings s_;
};

constexpr SettingsBuilder settingsFrom(const Settings& base) { return SettingsBuilder(base); }
