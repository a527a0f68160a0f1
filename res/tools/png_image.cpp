/*
 * Enlarges pictures, centres them on an opaque square and writes them as palette PNG files. A
 * caller scales first, by a factor that maskableFactor can supply, then optionally places the
 * result on a square, and last passes it to pngFile. Transparency travels through scaling as the
 * pixel value kTransparent; placing replaces it with the background colour.
 */
#include "res/tools/png_image.h"

#include <zlib.h>

#include <cmath>
#include <map>

namespace vexo_res {
namespace {

// PNG stores its numbers high byte first, unlike the icon layouts.
void putBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putBig32(out, static_cast<uint32_t>(data.size()));
  // An index, not a pointer, since the inserts may move the buffer. The CRC starts here and so
  // leaves out the length.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  putBig32(out, static_cast<uint32_t>(crc));
}

}  // namespace

// Each pixel becomes a factor x factor block without blending, so no new colours arise: at factor
// 3, output columns 0 to 2 all read column 0. The hotspot is not carried over.
Picture scaledPicture(const Picture& picture, int factor) {
  Picture out;
  out.width = picture.width * factor;
  out.height = picture.height * factor;
  out.pixels.reserve(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.pixels.push_back(picture.at(x / factor, y / factor));
  return out;
}

bool placedOnSquare(const Picture& picture, int side, int32_t colour, Picture& square, std::string& error) {
  if (picture.width > side || picture.height > side) {
    error = "a picture of " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
            " does not fit a square of " + std::to_string(side);
    return false;
  }
  // This empties square before picture is read, so the two must not be the same object.
  square = Picture();
  square.width = side;
  square.height = side;
  square.pixels.assign(static_cast<size_t>(side) * side, colour);
  // An odd remainder goes to the right and bottom: a width of 7 on a side of 10 leaves 1 pixel on
  // the left and 2 on the right.
  const int left = (side - picture.width) / 2;
  const int top = (side - picture.height) / 2;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int32_t p = picture.at(x, y);
      square.pixels[static_cast<size_t>(top + y) * side + left + x] = p == kTransparent ? colour : p;
    }
  }
  return true;
}

int maskableFactor(int pictureSide, int side) {
  // The enlarged square's half diagonal, factor * pictureSide / sqrt(2),
  // within the zone's radius, 0.4 * side.
  if (pictureSide <= 0) return 0;
  // For a picture of 32 on a side of 512 this gives 289.6 / 32, rounded down to 9. The loop
  // repeats the test in squared form, without the root, in case rounding let the factor come out
  // too large. A result of 0 means that even the unscaled picture does not fit.
  int factor = static_cast<int>(std::floor(0.4 * side * std::sqrt(2.0) / pictureSide));
  while (factor > 0 && 2.0 * factor * factor * pictureSide * pictureSide > 0.64 * side * side) --factor;
  return factor;
}

bool pngFile(const Picture& picture, std::vector<uint8_t>& file, std::string& error) {
  if (picture.width <= 0 || picture.height <= 0) {
    error = "an empty picture";
    return false;
  }
  std::map<int32_t, uint8_t> index;
  std::vector<int32_t> palette;
  bool transparent = false;
  for (int32_t p : picture.pixels) transparent = transparent || p == kTransparent;
  // The transparent entry is placed first so that tRNS needs just one byte; entries it does not
  // list count as opaque.
  if (transparent) {
    index[kTransparent] = 0;
    palette.push_back(kTransparent);
  }
  for (int32_t p : picture.pixels) {
    if (index.count(p)) continue;
    // Indexes are single bytes. The transparent entry counts too, which leaves room for 255 opaque
    // colours beside it.
    if (palette.size() == 256) {
      error = "more than 256 colours";
      return false;
    }
    index[p] = static_cast<uint8_t>(palette.size());
    palette.push_back(p);
  }

  // Each row: filter type 0 (none), then one palette index a pixel.
  std::vector<uint8_t> rows;
  rows.reserve(static_cast<size_t>(picture.width + 1) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    rows.push_back(0);
    for (int x = 0; x < picture.width; ++x) rows.push_back(index[picture.at(x, y)]);
  }
  // packedSize holds the buffer's capacity going in and the compressed length coming out, hence
  // the resize afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) !=
      Z_OK) {
    error = "the rows cannot be deflated";
    return false;
  }
  packed.resize(packedSize);

  // The caller's file is first touched here, after the last step that reports an error. The chunk
  // order matters: PLTE must precede tRNS, and both must precede IDAT.
  file.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  std::vector<uint8_t> header;
  putBig32(header, static_cast<uint32_t>(picture.width));
  putBig32(header, static_cast<uint32_t>(picture.height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette; deflate, adaptive filters, no interlace
  putChunk(file, "IHDR", header);
  std::vector<uint8_t> colours;
  for (int32_t p : palette) {
    const uint32_t rgb = p == kTransparent ? 0 : static_cast<uint32_t>(p);
    colours.insert(colours.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                   static_cast<uint8_t>(rgb)});
  }
  putChunk(file, "PLTE", colours);
  if (transparent) putChunk(file, "tRNS", {0});  // index 0 clear, the others opaque
  putChunk(file, "IDAT", packed);
  putChunk(file, "IEND", {});
  return true;
}

}  // namespace vexo_res
