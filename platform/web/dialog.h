// The settings page's controls as the configuration dialog knows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ports/types.h"
#include "core/saver/geometry.h"

// How a dialog reads a number from an edit field's text: blanks around a
// decimal number, with a minus sign only where signed, within 32 bits
// (signed or unsigned); every other text reads as 0.
int32_t controlTextInt(const char* text, bool isSigned);
// The same reading: true, with *value set, where the text is such a
// number; false, and nothing set, for every other text.
bool controlTextNumber(const char* text, bool isSigned, int32_t* value);

// What an edit field holds, as OK takes it: a whole number within the
// range OK keeps its field in, nothing but blanks, a text that is no
// number, or a number outside the range.
// A field whose number is within its range may still not fit the screen
// with the others: the layout would then shrink, and the field take the
// number it fits with.
enum class FieldCheck { Holds, Empty, NotANumber, OutOfRange, DoesNotFit };

// The message shown beside a field that holds no such number: what is
// wrong, the text typed (cut to kEchoLimit characters, with "…"), and
// what the field takes. Empty for a field that holds one.
constexpr size_t kEchoLimit = 20;
std::string fieldProblemText(FieldCheck check, const char* text, const SettingRange& range, int32_t fits = 0);

// Checks the edit fields 701 ... 708 as OK would take them, in their
// order: each must hold a whole number (controlTextNumber), and with
// ranges too within the range that OK keeps it in (editFieldRange, the
// fields before it as typed, each brought within its own range as OK
// brings it), and where every field is within its range, the layout must
// fit the screen as typed (normalisedForSaving changes no field). Marks
// each field that does not with its message beside it
// and clears the mark of each that does; puts the focus on the first one
// marked when focusFirst. True when every field holds its number.
bool checkEditFields(WindowHandle dialog, bool ranges, bool focusFirst);

// Where the sample blocks stand on the sample canvas: the picture of the
// dialog's, two digit pairs reading 1 4 and 2 6. False for a sample the
// page does not show (the one beside the fine-tuning fields).
struct SamplePlace {
    int32_t x, y, width, height;
};
bool samplePlace(int id, SamplePlace* place);
