// The settings as text, for the front ends without a dialog (the command
// line, a settings page): one NAME=VALUE for each field, and the checking
// of a change that a person writes so.
//
//   xSize=25          block size and gaps in pixels: xSize xSpace xSpace2
//   ...                 ySize ySpace ySpace5
//   doRect=0          0 ellipses, 1 rectangles
//   Speed=14          1 ... 100
//   Gravity=-2        -10 ... 10
//   Color=0x800080    0x00BBGGRR, as stored (#RRGGBB, #RGB and a colour
//                       name, as the colour names port knows them, are
//                       taken too)
//   Fine=0            fine tuning off (0) or on (1)
//   Tune=0.00         the clock's drift in seconds per day, two decimals
//   Last=0            the state of fine tuning, shown but not set
//   Rest=0
//   Sum=0
#pragma once

#include <cstdint>
#include <string>

#include "core/settings/settings.h"

// One NAME=VALUE, checked: the field and its new value.
struct SettingChange {
    int field;  // index into kSettingFields
    int32_t value;
};

// Names are taken without regard to case. False, with the reason, for an
// unknown name, a field that is not set by hand, or a value that is not a
// number of the field's kind and range. Tune is read with the decimal
// separator as it stands, the comma and the full stop.
bool parseSettingChange(const std::string& assignment, SettingChange& change, std::string& error);

// The value of one field as a person writes it, checked as above; the
// reason when it is wrong.
bool parseSettingValue(const SettingField& field, const std::string& text, int32_t& value, std::string& error);

// A setting given on a command line for one run, as --NAME VALUE (the
// name without its dashes): only the fields that shape the picture are
// options, their values read by parseSettingValue. The field that NAME
// names as an option, or null.
const SettingField* settingOptionNamed(const std::string& name);

// NAME=VALUE of one field of the record, without a line end.
std::string settingText(const Settings& s, const SettingField& field);
