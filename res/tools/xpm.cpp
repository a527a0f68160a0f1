/*
 * Turns XPM text into a Picture in two stages: the C string literals are pulled out of the text,
 * then read by position as one values line, the colour lines and the pixel rows. The colour lines
 * fill a table from pixel key to colour, and each row is cut into keys that are looked up there.
 * The result grows in a local Picture and reaches the caller's only at the end, so a failure
 * leaves that one as it was and gives the reason in error.
 */
#include "res/tools/xpm.h"

#include <cctype>
#include <map>
#include <sstream>

namespace vexo_res {
namespace {

// The string literals of the C text, in order, comments skipped.
bool stringLiterals(const std::string& text, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "/*") == 0) {
      size_t end = text.find("*/", i + 2);
      if (end == std::string::npos) {
        error = "unterminated comment";
        return false;
      }
      i = end + 2;
    } else if (text.compare(i, 2, "//") == 0) {
      size_t end = text.find('\n', i);
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (text[i] == '"') {
      std::string s;
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\n') {
          error = "line break inside a string";
          return false;
        }
        // The backslash is dropped and the next character taken as it stands, so an escaped quote
        // does not end the string and can serve in a pixel key.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        s += text[i++];
      }
      if (i >= text.size()) {
        error = "unterminated string";
        return false;
      }
      ++i;
      out.push_back(s);
    } else {
      ++i;
    }
  }
  return true;
}

// Lower-cased first, so None and the hex digits match in either case. Each digit multiplies the
// value so far by 16: #00012C runs through 1 and 18 to 300.
bool parseColour(const std::string& value, int32_t& colour) {
  std::string lower;
  for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "none") {
    colour = kTransparent;
    return true;
  }
  if (lower.size() != 7 || lower[0] != '#') return false;
  int32_t v = 0;
  for (size_t k = 1; k < 7; ++k) {
    char c = lower[k];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + d;
  }
  colour = v;
  return true;
}

}  // namespace

bool readXpm(const std::string& text, Picture& picture, std::string& error) {
  if (text.find("XPM") == std::string::npos) {
    error = "not an XPM picture (no /* XPM */ mark)";
    return false;
  }
  std::vector<std::string> strings;
  if (!stringLiterals(text, strings, error)) return false;
  if (strings.empty()) {
    error = "no values line";
    return false;
  }

  std::istringstream values(strings[0]);
  int width = 0, height = 0, colours = 0, perPixel = 0;
  if (!(values >> width >> height >> colours >> perPixel) || width <= 0 || height <= 0 ||
      colours <= 0 || perPixel <= 0) {
    error = "bad values line \"" + strings[0] + "\"";
    return false;
  }
  Picture p;
  p.width = width;
  p.height = height;
  int hx, hy;
  if (values >> hx) {
    if (!(values >> hy)) {
      error = "hotspot without y in \"" + strings[0] + "\"";
      return false;
    }
    // Coordinates count from 0, so a picture 32 wide takes a hotspot x of 0 to 31.
    if (hx < 0 || hy < 0 || hx >= width || hy >= height) {
      error = "hotspot outside the picture";
      return false;
    }
    p.hasHotspot = true;
    p.hotspotX = hx;
    p.hotspotY = hy;
  }
  std::string rest;
  if (values >> rest) {
    error = "unexpected \"" + rest + "\" in the values line (XPM extensions are not read)";
    return false;
  }
  // With 3 colours and 32 rows there must be 36 strings. The indexing of colour lines and rows
  // below relies on this count.
  if (strings.size() != 1 + static_cast<size_t>(colours) + height) {
    std::ostringstream m;
    m << "expected " << colours << " colours and " << height << " rows, found "
      << strings.size() - 1 << " strings";
    error = m.str();
    return false;
  }

  std::map<std::string, int32_t> table;
  for (int k = 0; k < colours; ++k) {
    const std::string& line = strings[1 + k];
    if (line.size() < static_cast<size_t>(perPixel)) {
      error = "short colour line \"" + line + "\"";
      return false;
    }
    // The key is cut off by length, not read as a word, because a space may be a key character.
    std::string key = line.substr(0, perPixel);
    std::istringstream words(line.substr(perPixel));
    std::string context, value;
    bool found = false;
    // The rest of the line is pairs of context and value; contexts other than c are passed over.
    while (words >> context >> value) {
      if (context == "c") {
        if (!parseColour(value, table[key])) {
          error = "colour \"" + value + "\" is neither None nor #RRGGBB";
          return false;
        }
        found = true;
      }
    }
    if (!found) {
      error = "no colour (c) for \"" + key + "\"";
      return false;
    }
  }
  // A repeated key falls on the same map entry, which leaves fewer entries than colour lines.
  if (table.size() != static_cast<size_t>(colours)) {
    error = "a pixel key is defined twice";
    return false;
  }

  p.pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::string& row = strings[1 + colours + y];
    // Keeps every key cut below whole: at 2 characters per pixel, a width of 16 needs 32
    // characters, and column 5 starts at 10.
    if (row.size() != static_cast<size_t>(width) * perPixel) {
      std::ostringstream m;
      m << "row " << y << " has " << row.size() << " characters, not " << width * perPixel;
      error = m.str();
      return false;
    }
    for (int x = 0; x < width; ++x) {
      auto it = table.find(row.substr(static_cast<size_t>(x) * perPixel, perPixel));
      if (it == table.end()) {
        std::ostringstream m;
        m << "row " << y << ", column " << x << ": pixel key without a colour";
        error = m.str();
        return false;
      }
      p.pixels.push_back(it->second);
    }
  }
  picture = p;
  return true;
}

}  // namespace vexo_res
