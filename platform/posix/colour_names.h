// The colour names port on POSIX: the X colour database, the file rgb.txt
// that X servers name their colours by, read as a file (no X server is
// asked, so that --set works without a display). Its lines are
// "RED GREEN BLUE NAME", each of 0 to 255, the name the rest of the line
// (blanks inside it count); lines starting with "!" or "#" are comments,
// and lines of another form are passed over. A name is found without
// regard to the case of its letters, as X finds it.
//
// The database is the first of kColourDatabases that can be read; where
// none can (x11-common, which brings it on Debian, is not installed), no
// colour has a name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ports/colour_names.h"

extern const std::vector<std::string> kColourDatabases;

// The colour of a name in a database's text; false where it names none.
bool findColourName(const std::string& database, const std::string& name, uint32_t& colour);

// lookUpColourName over the first of the given files that can be read.
ColourNameResult lookUpColourNameIn(const std::vector<std::string>& databases, const char* name, uint32_t* colour);
