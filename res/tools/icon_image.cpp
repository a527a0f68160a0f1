/*
 * Packs pictures into the little-endian image layouts of Windows and reads them back. encodeImage
 * builds the device-independent image first; the file and resource writers then copy those bytes
 * unchanged and add only directories or a hotspot. decodeImage undoes the packing and relies on
 * the same row arithmetic, so a change to rowBytes, the bottom-up row order or the bit shifts must
 * suit both directions.
 */
#include "res/tools/icon_image.h"

#include <sstream>

namespace vexo_res {
namespace {

constexpr int kInfoHeaderSize = 40;

// Low byte first. Bits above the sixteenth are dropped silently, so callers keep their values in
// range.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Rows are padded to whole 32-bit words. A row of 32 pixels at 4 bits takes 128 bits, 16 bytes;
// one of 33 pixels at 1 bit rounds up to two words, 8 bytes.
size_t rowBytes(int width, int bitCount) { return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4; }

std::string hexColour(int32_t c) {
  std::ostringstream s;
  s << '#';
  s.width(6);
  s.fill('0');
  s << std::hex << c;
  return s.str();
}

// ICONDIR and its entries, then the images: .ico (type 1) and .cur (type 2)
// differ only in what the two words after the colour count hold.
std::vector<uint8_t> imageFile(const std::vector<IconImage>& images, uint16_t type) {
  std::vector<uint8_t> out;
  put16(out, 0);
  put16(out, type);
  put16(out, static_cast<uint32_t>(images.size()));
  // Image data starts after the 6-byte directory and its 16-byte entries: with two images, the
  // first lies at 6 + 32 = 38.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const IconImage& image : images) {
    out.push_back(static_cast<uint8_t>(image.width));
    out.push_back(static_cast<uint8_t>(image.height));
    // The colour count has one byte: 16 for 4 bits and 2 for 1 bit. The 256 colours of 8 bits
    // would not fit, and 0 stands for them.
    out.push_back(static_cast<uint8_t>(image.bitCount >= 8 ? 0 : 1 << image.bitCount));
    out.push_back(0);
    if (type == 1) {
      put16(out, 1);  // planes
      put16(out, static_cast<uint32_t>(image.bitCount));
    } else {
      put16(out, static_cast<uint32_t>(image.hotspotX));
      put16(out, static_cast<uint32_t>(image.hotspotY));
    }
    put32(out, static_cast<uint32_t>(image.dib.size()));
    put32(out, offset);
    // The offsets hold only because the images are appended below in the same order as their
    // entries, with nothing between them.
    offset += static_cast<uint32_t>(image.dib.size());
  }
  for (const IconImage& image : images) out.insert(out.end(), image.dib.begin(), image.dib.end());
  return out;
}

}  // namespace

const Palette& sixteenColours() {
  static const Palette colours = {
      0x000000, 0xBF0000, 0x00BF00, 0xBFBF00, 0x0000BF, 0xBF00BF, 0x00BFBF, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
  };
  return colours;
}

const Palette& twoColours() {
  static const Palette colours = {0x000000, 0xFFFFFF};
  return colours;
}

const Palette& paletteForBits(int bitCount) { return bitCount == 1 ? twoColours() : sixteenColours(); }

// The result is built in a local image and assigned at the end, so a failure sets error and leaves
// the caller's image as it was.
bool encodeImage(const Picture& picture, int bitCount, IconImage& image, std::string& error) {
  if (bitCount != 4 && bitCount != 1) {
    error = "images have 4 or 1 bits a pixel";
    return false;
  }
  // imageFile stores width and height in one byte each, so 255 is the largest size that is written
  // as itself.
  if (picture.width <= 0 || picture.width > 255 || picture.height <= 0 || picture.height > 255) {
    error = "a picture is 1 to 255 pixels wide and high";
    return false;
  }
  // Checked before the loops, which expect a pixel for every x and y.
  if (picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    std::ostringstream m;
    m << picture.pixels.size() << " pixels for " << picture.width << " x " << picture.height;
    error = m.str();
    return false;
  }
  const Palette& palette = paletteForBits(bitCount);
  const size_t colourRow = rowBytes(picture.width, bitCount);
  const size_t maskRow = rowBytes(picture.width, 1);
  // Both buffers must start at zero: the loop only sets bits with OR, and the padding at the end
  // of each row is never written.
  std::vector<uint8_t> colourBits(colourRow * picture.height, 0);
  std::vector<uint8_t> maskBits(maskRow * picture.height, 0);

  for (int y = 0; y < picture.height; ++y) {
    const size_t row = static_cast<size_t>(picture.height - 1 - y);  // bottom-up
    for (int x = 0; x < picture.width; ++x) {
      int32_t colour = picture.at(x, y);
      unsigned index = 0;
      // A transparent pixel keeps index 0, which is black in both palettes. With its mask bit set,
      // the screen behind it shows unchanged; any other colour there would invert screen bits, and
      // decodeImage would refuse it.
      if (colour == kTransparent) {
        maskBits[row * maskRow + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      } else {
        while (index < palette.size() && palette[index] != colour) ++index;
        if (index == palette.size()) {
          std::ostringstream m;
          m << "colour " << hexColour(colour) << " at " << x << ", " << y << " is not one of the "
            << palette.size() << " colours of a " << bitCount << "-bit image";
          error = m.str();
          return false;
        }
      }
      const size_t bit = static_cast<size_t>(x) * bitCount;
      // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 0 shifts by 4 and x
      // = 1 by 0; at 1 bit, x = 10 lies in byte 1 and shifts by 8 - 1 - 2 = 5.
      const int shift = 8 - bitCount - static_cast<int>(bit % 8);
      colourBits[row * colourRow + bit / 8] |= static_cast<uint8_t>(index << shift);
    }
  }

  IconImage out;
  out.width = picture.width;
  out.height = picture.height;
  out.bitCount = bitCount;
  out.hotspotX = picture.hotspotX;
  out.hotspotY = picture.hotspotY;
  std::vector<uint8_t>& dib = out.dib;
  put32(dib, kInfoHeaderSize);
  put32(dib, static_cast<uint32_t>(picture.width));
  put32(dib, static_cast<uint32_t>(picture.height * 2));  // colour rows and mask rows
  put16(dib, 1);
  put16(dib, static_cast<uint32_t>(bitCount));
  put32(dib, 0);  // BI_RGB
  put32(dib, static_cast<uint32_t>(colourBits.size() + maskBits.size()));
  put32(dib, 0);
  put32(dib, 0);
  put32(dib, 0);  // all colours of the bit count
  put32(dib, 0);
  // The whole palette is written, used or not, because the colours-used field above is 0. Each
  // entry takes four bytes, the last one zero.
  for (int32_t c : palette) {
    dib.push_back(static_cast<uint8_t>(c));        // blue
    dib.push_back(static_cast<uint8_t>(c >> 8));   // green
    dib.push_back(static_cast<uint8_t>(c >> 16));  // red
    dib.push_back(0);
  }
  dib.insert(dib.end(), colourBits.begin(), colourBits.end());
  dib.insert(dib.end(), maskBits.begin(), maskBits.end());
  image = out;
  return true;
}

// Every size is checked against the header before the palette or pixels are touched. As in
// encodeImage, the caller's image changes only on success.
bool decodeImage(const uint8_t* data, size_t size, DecodedImage& image, std::string& error) {
  // The fields read below reach up to byte 35, so the full 40-byte header must be present first.
  if (size < kInfoHeaderSize) {
    error = "shorter than a bitmap header";
    return false;
  }
  DecodedImage d;
  d.headerSize = static_cast<int>(dword32(data));
  d.width = static_cast<int32_t>(dword32(data + 4));
  d.headerHeight = static_cast<int32_t>(dword32(data + 8));
  d.height = d.headerHeight / 2;
  d.planes = word16(data + 12);
  d.bitCount = word16(data + 14);
  d.compression = static_cast<int>(dword32(data + 16));
  const uint32_t coloursUsed = dword32(data + 32);
  if (d.headerSize != kInfoHeaderSize) {
    error = "the bitmap header is not 40 bytes long";
    return false;
  }
  // The header's height counts colour and mask rows together, so it must be even: 64 means a
  // picture of 32 rows.
  if (d.width <= 0 || d.width > 256 || d.headerHeight <= 0 || d.headerHeight % 2 != 0 ||
      d.height > 256) {
    error = "bad image size";
    return false;
  }
  if (d.compression != 0 || (d.bitCount != 1 && d.bitCount != 4 && d.bitCount != 8)) {
    error = "not an uncompressed image of 1, 4 or 8 bits a pixel";
    return false;
  }
  // A count of 0 means the full palette of the bit depth, such as 16 entries at 4 bits.
  const size_t paletteSize = coloursUsed != 0 ? coloursUsed : size_t{1} << d.bitCount;
  const size_t colourRow = rowBytes(d.width, d.bitCount);
  const size_t maskRow = rowBytes(d.width, 1);
  // For 32 x 32 pixels at 4 bits with a full palette this is 40 + 64 + (16 + 4) * 32 = 744 bytes.
  // Longer data is accepted and its tail ignored.
  const size_t need = kInfoHeaderSize + 4 * paletteSize + (colourRow + maskRow) * d.height;
  if (paletteSize > (size_t{1} << d.bitCount) || size < need) {
    std::ostringstream m;
    m << "image data of " << size << " bytes, " << need << " needed";
    error = m.str();
    return false;
  }
  const uint8_t* pal = data + kInfoHeaderSize;
  for (size_t k = 0; k < paletteSize; ++k)
    d.palette.push_back(pal[4 * k + 2] << 16 | pal[4 * k + 1] << 8 | pal[4 * k]);
  const uint8_t* colourBits = pal + 4 * paletteSize;
  const uint8_t* maskBits = colourBits + colourRow * d.height;

  d.picture.width = d.width;
  d.picture.height = d.height;
  for (int y = 0; y < d.height; ++y) {
    const size_t row = static_cast<size_t>(d.height - 1 - y);
    for (int x = 0; x < d.width; ++x) {
      const size_t bit = static_cast<size_t>(x) * d.bitCount;
      const int shift = 8 - d.bitCount - static_cast<int>(bit % 8);
      // The shift brings the pixel to the low end of the byte, and the AND removes its left
      // neighbours.
      const unsigned index = (colourBits[row * colourRow + bit / 8] >> shift) & ((1u << d.bitCount) - 1);
      const bool masked = (maskBits[row * maskRow + x / 8] >> (7 - x % 8)) & 1;
      // Possible when the header declares fewer colours than the bit depth can address: with 10
      // entries at 4 bits, index 12 has no colour.
      if (index >= d.palette.size()) {
        error = "a pixel's colour index lies beyond the palette";
        return false;
      }
      if (masked && d.palette[index] != 0) {
        std::ostringstream m;
        m << "pixel " << x << ", " << y << " inverts the screen (masked, colour not black)";
        error = m.str();
        return false;
      }
      // An index is at most 255 here, since the bit count is at most 8. The three lists grow
      // together, one entry a pixel.
      d.index.push_back(static_cast<uint8_t>(index));
      d.mask.push_back(masked ? 1 : 0);
      d.picture.pixels.push_back(masked ? kTransparent : d.palette[index]);
    }
  }
  image = d;
  return true;
}

std::vector<uint8_t> iconFile(const std::vector<IconImage>& images) { return imageFile(images, 1); }

std::vector<uint8_t> cursorFile(const std::vector<IconImage>& images) { return imageFile(images, 2); }

// The hotspot goes in front of the image because the group directory has no field for it.
std::vector<uint8_t> cursorResource(const IconImage& image) {
  std::vector<uint8_t> out;
  put16(out, static_cast<uint32_t>(image.hotspotX));
  put16(out, static_cast<uint32_t>(image.hotspotY));
  out.insert(out.end(), image.dib.begin(), image.dib.end());
  return out;
}

// Ids are given in list order, so the caller must store each image's RT_CURSOR data under firstId
// plus its position in the same list.
std::vector<uint8_t> cursorGroupResource(const std::vector<IconImage>& images, uint16_t firstId) {
  std::vector<uint8_t> out;
  put16(out, 0);
  put16(out, 2);  // cursors
  put16(out, static_cast<uint32_t>(images.size()));
  uint16_t id = firstId;
  for (const IconImage& image : images) {
    put16(out, static_cast<uint32_t>(image.width));
    put16(out, static_cast<uint32_t>(image.height * 2));  // as the image header gives it
    put16(out, 1);
    put16(out, static_cast<uint32_t>(image.bitCount));
    // Must equal the length of what cursorResource returns: 4 bytes of hotspot plus the image.
    put32(out, static_cast<uint32_t>(4 + image.dib.size()));  // with the hotspot
    put16(out, id++);
  }
  return out;
}

}  // namespace vexo_res
