// Icon and cursor images in the layouts that Windows reads: the
// device-independent image of one picture (header, palette, colour bits,
// transparency mask), the .ico and .cur files, and the resource forms of a
// cursor (RT_CURSOR images and their RT_GROUP_CURSOR directory).
#ifndef VEXO_RES_TOOLS_ICON_IMAGE_H
#define VEXO_RES_TOOLS_ICON_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "res/tools/xpm.h"

namespace vexo_res {

// Colours as 0xRRGGBB, by palette index.
using Palette = std::vector<int32_t>;

// The 16 colours of the icons: black; dark red, green, yellow, blue,
// magenta and cyan at 191; light grey 192; grey 128; red, green, yellow,
// blue, magenta, cyan and white at 255.
const Palette& sixteenColours();
// Black and white, for monochrome images.
const Palette& twoColours();
// The palette of an image of 4 or 1 bits a pixel.
const Palette& paletteForBits(int bitCount);

struct IconImage {
  int width = 0;
  int height = 0;
  int bitCount = 0;  // 4 or 1
  int hotspotX = 0;  // cursors only
  int hotspotY = 0;
  std::vector<uint8_t> dib;  // BITMAPINFOHEADER (twice the height), palette, colour rows, mask rows
};

// Makes the image of a picture, each colour taken from the palette for
// bitCount; transparent pixels are black in the colour bits and set in the
// mask. The picture's hotspot, if any, becomes the image's.
bool encodeImage(const Picture& picture, int bitCount, IconImage& image, std::string& error);

// An image read back from its device-independent form.
struct DecodedImage {
  int headerSize = 0;
  int width = 0;
  int height = 0;         // of the picture: half the header's height
  int headerHeight = 0;
  int planes = 0;
  int bitCount = 0;
  int compression = 0;
  Palette palette;        // as many entries as the bit count allows
  std::vector<uint8_t> index;  // palette index of each pixel, rows from the top
  std::vector<uint8_t> mask;   // 1 where transparent
  Picture picture;        // colours, kTransparent where masked
};

// Reads an image of 1, 4 or 8 bits a pixel, uncompressed. A masked pixel
// whose colour is not black (which would invert the screen) is refused.
bool decodeImage(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);

std::vector<uint8_t> iconFile(const std::vector<IconImage>& images);
std::vector<uint8_t> cursorFile(const std::vector<IconImage>& images);
// RT_CURSOR: the hotspot, then the image.
std::vector<uint8_t> cursorResource(const IconImage& image);
// RT_GROUP_CURSOR naming the images firstId, firstId + 1, ...
std::vector<uint8_t> cursorGroupResource(const std::vector<IconImage>& images, uint16_t firstId);

// Little-endian reading, for the readers of these layouts.
inline uint16_t word16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t dword32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace vexo_res

#endif
