// The settings page's controls as the configuration dialog knows them.
#pragma once

#include <cstdint>

// How a dialog reads a number from an edit field's text: blanks around a
// decimal number, with a minus sign only where signed, within 32 bits
// (signed or unsigned); every other text reads as 0.
int32_t controlTextInt(const char* text, bool isSigned);

// Where the sample blocks stand on the sample canvas: the picture of the
// dialog's, two digit pairs reading 1 4 and 2 6. False for a sample the
// page does not show (the one beside the fine-tuning fields).
struct SamplePlace {
    int32_t x, y, width, height;
};
bool samplePlace(int id, SamplePlace* place);
