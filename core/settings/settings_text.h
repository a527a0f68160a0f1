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

// How a colour is written: as stored, 0x00BBGGRR, or as a person writes
// it, #RRGGBB (the form of --help and of X).
enum class ColourForm { Stored, Hash };

// One NAME=VALUE, checked: the field and its new value.
struct SettingChange {
    int field;  // index into kSettingFields
    int32_t value;
    ColourForm form = ColourForm::Stored;  // a colour given as #RGB, #RRGGBB or a name: Hash
};

// The most characters of a text a person wrote that a message repeats.
constexpr size_t kEchoedCharacters = 80;

// A text a person wrote, as a message repeats it: at most its first
// kEchoedCharacters characters (UTF-8 sequences count as one and are not
// split), then "…" where it goes on; a control character (a line break,
// say) as '?', so that the message stays one line.
std::string echoedText(const std::string& text);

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

// NAME=VALUE of one field of the record, without a line end; a colour in
// the form asked for.
std::string settingText(const Settings& s, const SettingField& field, ColourForm form = ColourForm::Stored);
