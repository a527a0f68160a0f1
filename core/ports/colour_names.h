// Colour names port: the colours a person may give by name, as the
// platform's colour database names them ("red", "dark slate gray",
// "DarkSlateGray"). Only the settings as text ask it.
#pragma once

#include <cstdint>

enum class ColourNameResult {
    Found,       // the colour is given
    Unknown,     // the database holds no colour of that name
    NoDatabase,  // there is no database to ask: no name is known
};

// Looks a name up, without regard to the case of its letters; the colour
// as 0x00BBGGRR where it is found.
ColourNameResult lookUpColourName(const char* name, uint32_t* colour);
