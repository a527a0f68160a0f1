// Pictures as PNG files: the web app's icons, made from the same XPM
// pictures as the Windows icons. A picture is enlarged by whole factors,
// each pixel becoming a square of pixels (nearest neighbour), so that the
// pixel art stays sharp at any size.
#ifndef VEXO_RES_TOOLS_PNG_IMAGE_H
#define VEXO_RES_TOOLS_PNG_IMAGE_H

#include <cstdint>
#include <string>
#include <vector>

#include "res/tools/xpm.h"

namespace vexo_res {

// The picture with every pixel made a square of factor x factor pixels
// (factor >= 1).
Picture scaledPicture(const Picture& picture, int factor);

// The picture centred on a square of side x side pixels of the colour
// (0xRRGGBB), which also takes the place of its transparent pixels; where
// the margins are odd, the extra pixel goes to the right and the bottom.
// Refused when the picture is larger than the square.
bool placedOnSquare(const Picture& picture, int side, int32_t colour, Picture& square, std::string& error);

// The largest whole factor by which a square picture of pictureSide
// pixels stays inside the safe zone of a maskable icon of side pixels:
// the circle of 80 % of the icon's side around its centre, which every
// mask shape keeps, holds the enlarged picture's corners. 0 when not even
// factor 1 fits.
int maskableFactor(int pictureSide, int side);

// The PNG file of the picture: 8-bit palette of its colours (transparent
// first, then in the order the rows meet them), transparency for the
// transparent ones, the rows deflated. Refused for more than 256 colours
// or an empty picture.
bool pngFile(const Picture& picture, std::vector<uint8_t>& file, std::string& error);

}  // namespace vexo_res

#endif
