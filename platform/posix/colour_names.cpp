/*
 * Finds the colour of a name by scanning the text of a colour database. lookUpColourName hands the
 * usual paths to lookUpColourNameIn, which reads the first file it can and passes its text to
 * findColourName, where the first line with a matching name wins. Nothing is kept between calls,
 * so each lookup reads the file anew.
 */
#include "platform/posix/colour_names.h"

#include <cstddef>

#include "core/ascii.h"
#include "platform/posix/settings_files.h"

const std::vector<std::string> kColourDatabases = {"/usr/share/X11/rgb.txt", "/etc/X11/rgb.txt"};

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A number of 0 to 255 at pos, and the blanks after it.
bool readChannel(const std::string& line, size_t& pos, uint32_t& value) {
    const size_t start = pos;
    value = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && pos - start < 3)
        value = value * 10 + static_cast<uint32_t>(line[pos++] - '0');
    // A fourth digit stops the loop on a character that is no blank and so fails here. A number
    // that ends the line fails too, as something must follow it.
    if (pos == start || value > 255 || pos == line.size() || !isBlank(line[pos])) return false;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    return true;
}

}  // namespace

bool findColourName(const std::string& database, const std::string& name, uint32_t& colour) {
    size_t lineStart = 0;
    while (lineStart < database.size()) {
        size_t lineEnd = database.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = database.size();
        const std::string line = database.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        size_t pos = 0;
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos == line.size() || line[pos] == '!' || line[pos] == '#') continue;
        uint32_t red = 0, green = 0, blue = 0;
        if (!readChannel(line, pos, red) || !readChannel(line, pos, green) || !readChannel(line, pos, blue)) continue;
        // The carriage return counts as a blank, so a file with CRLF line ends gives the same
        // names.
        size_t end = line.size();
        while (end > pos && isBlank(line[end - 1])) --end;
        if (end > pos && sameIgnoringCase(line.data() + pos, end - pos, name.data(), name.size())) {
            // Red goes into the lowest byte: "255 128 0" gives 0x000080FF.
            colour = red | green << 8 | blue << 16;
            return true;
        }
    }
    return false;
}

ColourNameResult lookUpColourNameIn(const std::vector<std::string>& databases, const char* name, uint32_t* colour) {
    for (const std::string& path : databases) {
        std::string folderPath, file, bytes, reason;
        files::placeOf(path, files::Trust::Own, folderPath, file);
        files::Folder folder;
        if (files::openFolder(folderPath, files::Trust::Own, folder, reason) != 0) continue;
        if (files::readFile(folder, file, files::Trust::Own, bytes, reason) != files::ReadResult::Read) continue;
        uint32_t found = 0;
        // The first readable file decides: a name it lacks is not sought in the later ones, and
        // *colour stays as it was.
        if (!findColourName(bytes, name, found)) return ColourNameResult::Unknown;
        *colour = found;
        return ColourNameResult::Found;
    }
    return ColourNameResult::NoDatabase;
}

ColourNameResult lookUpColourName(const char* name, uint32_t* colour) {
    return lookUpColourNameIn(kColourDatabases, name, colour);
}
