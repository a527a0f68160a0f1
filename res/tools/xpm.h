// Pictures in XPM form: the editable text sources of the icons and the
// cursor. The reader takes the subset that those sources use: XPM 3 in its
// C form, colours given as "c #RRGGBB" or "c None" (transparent), any number
// of characters per pixel, and an optional hotspot in the values line.
#ifndef VEXO_RES_TOOLS_XPM_H
#define VEXO_RES_TOOLS_XPM_H

#include <cstdint>
#include <string>
#include <vector>

namespace vexo_res {

// A pixel's colour as 0xRRGGBB, or kTransparent.
constexpr int32_t kTransparent = -1;

struct Picture {
  int width = 0;
  int height = 0;
  bool hasHotspot = false;
  int hotspotX = 0;
  int hotspotY = 0;
  std::vector<int32_t> pixels;  // row by row from the top, width * height

  int32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads the XPM text. On failure returns false and says why in error.
bool readXpm(const std::string& text, Picture& picture, std::string& error);

}  // namespace vexo_res

#endif
