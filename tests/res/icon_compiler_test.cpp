// The icon compiler: reading XPM pictures, the image layout Windows reads
// (checked byte by byte on small pictures and by reading images back), the
// .ico, .cur and cursor resource layouts, the PNG files of the web app
// (read back with zlib), and the program's command line.
//
//   icon_compiler_tests PATH/icon_compiler [gtest options]
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "res/tools/icon_image.h"
#include "res/tools/png_image.h"
#include "res/tools/xpm.h"

namespace vexo_res {
namespace {

// Set by main before the tests run and read by Program::run. That method changes into a temporary
// directory before it starts the compiler, so a path given here has to be absolute to still lead
// there.
std::string gCompiler;

// Short so that the pixel tables below stay readable. It stands beside real colours such as black,
// 0x000000, and has to differ from all of them.
constexpr int32_t T = kTransparent;

// The first string is the values line; the caller puts the colour lines and then the pixel rows in
// lines. Nothing is escaped, so a quote or backslash in a string would change the picture's
// syntax.
std::string xpm(const std::string& values, const std::vector<std::string>& lines) {
  std::string text = "/* XPM */\nstatic const char *picture[] = {\n\"" + values + "\",\n";
  for (const std::string& l : lines) text += "\"" + l + "\",\n";
  return text + "};\n";
}

// --- reading XPM -------------------------------------------------------------------

struct GoodXpm {
  const char* name;
  std::string text;
  int width, height;
  bool hotspot;
  // Expected to be 0, 0 where the values line gives no hotspot.
  int hx, hy;
  // Row by row from the top left, so pixel x, y is at y * width + x.
  std::vector<int32_t> pixels;
};

// Each case is a whole file text and the picture it must give. In the first, "3 2 3 1" means 3
// wide, 2 high, 3 colours and 1 character a pixel, so the rows " .R" and "R. " become transparent,
// black, red, then red, black, transparent.
TEST(ReadXpm, ReadsPicturesOfTheSubsetWeWrite) {
  // In the second case a pixel takes two characters: "abaa" is ab, then aa, giving transparent and
  // white. The "m white" before the c colour has to be passed over, and "none" has to count as
  // None in lower case.
  const GoodXpm cases[] = {
      {"one character a pixel", xpm("3 2 3 1", {"  c None", ". c #000000", "R c #FF0000", " .R", "R. "}), 3, 2,
       false, 0, 0, {T, 0x000000, 0xFF0000, 0xFF0000, 0x000000, T}},
      {"two characters a pixel, lower-case hex, other contexts beside c",
       xpm("2 1 2 2", {"aa m white c #ffffff", "ab c none", "abaa"}), 2, 1, false, 0, 0, {T, 0xFFFFFF}},
      {"hotspot in the values line", xpm("2 2 1 1 1 0", {"x c #00BF00", "xx", "xx"}), 2, 2, true, 1, 0,
       {0x00BF00, 0x00BF00, 0x00BF00, 0x00BF00}},
      {"comments of both kinds between the strings",
       "/* XPM */\n/* a comment with \"quotes\" */\nstatic const char *p[] = {\n// values\n\"1 1 1 1\",\n"
       "\"# c #0000BF\", /* dark blue */\n\"#\"};\n",
       1, 1, false, 0, 0, {0x0000BF}},
  };
  for (const GoodXpm& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p;
    std::string error;
    // An ASSERT, because the comparisons after it mean nothing if no picture was read.
    ASSERT_TRUE(readXpm(c.text, p, error)) << error;
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.hasHotspot, c.hotspot);
    EXPECT_EQ(p.hotspotX, c.hx);
    EXPECT_EQ(p.hotspotY, c.hy);
    EXPECT_EQ(p.pixels, c.pixels);
  }
}

// Each text departs from a readable picture in one respect, and the message has to name that
// fault, so a refusal for another reason fails the test. Coordinates count from 0: a hotspot x of
// 2 is already outside a picture 2 wide, and in the row "xy" the unknown y is column 1.
TEST(ReadXpm, RefusesWhatItCannotReadExactly) {
  const struct {
    const char* name;
    std::string text;
    const char* error;  // a part of the message
  } cases[] = {
      {"no XPM mark", "static const char *p[] = {\"1 1 1 1\", \"x c #000000\", \"x\"};", "not an XPM"},
      {"bad values", xpm("1 x 1 1", {"x c #000000", "x"}), "bad values line"},
      {"zero width", xpm("0 1 1 1", {"x c #000000", ""}), "bad values line"},
      {"hotspot without y", xpm("1 1 1 1 0", {"x c #000000", "x"}), "hotspot without y"},
      {"hotspot outside", xpm("2 2 1 1 2 0", {"x c #000000", "xx", "xx"}), "hotspot outside"},
      {"an extension", xpm("1 1 1 1 0 0 XPMEXT", {"x c #000000", "x"}), "extensions"},
      {"a row missing", xpm("1 2 1 1", {"x c #000000", "x"}), "expected 1 colours and 2 rows"},
      {"a row too short", xpm("2 1 1 1", {"x c #000000", "x"}), "row 0 has 1 characters, not 2"},
      {"a pixel without colour", xpm("2 1 1 1", {"x c #000000", "xy"}), "row 0, column 1"},
      {"a colour by name", xpm("1 1 1 1", {"x c red", "x"}), "neither None nor #RRGGBB"},
      {"a short colour", xpm("1 1 1 1", {"x c #FFF", "x"}), "neither None nor #RRGGBB"},
      {"no c context", xpm("1 1 1 1", {"x m #000000", "x"}), "no colour (c)"},
      {"a key twice", xpm("1 1 2 1", {"x c #000000", "x c #FFFFFF", "x"}), "defined twice"},
      {"an unterminated string", "/* XPM */ {\"1 1 1 1\", \"x c #000000\", \"x};", "unterminated string"},
      {"an unterminated comment", "/* XPM */ {\"1 1 1 1\" /* ", "unterminated comment"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p;
    std::string error;
    EXPECT_FALSE(readXpm(c.text, p, error));
    // Looks for a part of the message only, so the wording around it may change without touching
    // the table.
    EXPECT_NE(error.find(c.error), std::string::npos) << "message: " << error;
  }
}

// --- the image layout ------------------------------------------------------------------

Picture picture(int w, int h, std::vector<int32_t> pixels, bool hotspot = false, int hx = 0, int hy = 0) {
  Picture p;
  p.width = w;
  p.height = h;
  // The number of pixels is not compared with w * h. The encoder's refusal test depends on that:
  // it passes 3 pixels for a 2 x 2 picture.
  p.pixels = pixels;
  p.hasHotspot = hotspot;
  p.hotspotX = hx;
  p.hotspotY = hy;
  return p;
}

// Does not check the range: at + n must not exceed v.size(). The tests therefore assert the size
// of a buffer before they cut pieces from it.
std::vector<uint8_t> bytesFrom(const std::vector<uint8_t>& v, size_t at, size_t n) {
  return std::vector<uint8_t>(v.begin() + static_cast<std::ptrdiff_t>(at),
                              v.begin() + static_cast<std::ptrdiff_t>(at + n));
}

TEST(EncodeImage, LaysOutHeaderPaletteBottomUpRowsAndMask) {
  // 2 x 2: red, transparent / white, black.
  IconImage image;
  std::string error;
  ASSERT_TRUE(encodeImage(picture(2, 2, {0xFF0000, T, 0xFFFFFF, 0x000000}), 4, image, error)) << error;
  const std::vector<uint8_t>& d = image.dib;
  // 40 bytes of header, 16 palette entries of 4 bytes, two colour rows and two mask rows of 4
  // bytes each: 120 in all. So the palette starts at 40, the colour rows at 104 and the mask rows
  // at 112, and the fixed offsets below rely on this assertion.
  ASSERT_EQ(d.size(), 40u + 64u + 2 * 4u + 2 * 4u);
  EXPECT_EQ(dword32(&d[0]), 40u);
  EXPECT_EQ(dword32(&d[4]), 2u);
  // The picture is 2 high, so the header says 4.
  EXPECT_EQ(dword32(&d[8]), 4u) << "twice the height: colour rows and mask rows";
  EXPECT_EQ(word16(&d[12]), 1);
  EXPECT_EQ(word16(&d[14]), 4);
  EXPECT_EQ(dword32(&d[16]), 0u) << "uncompressed";
  EXPECT_EQ(dword32(&d[20]), 16u) << "bytes of colour and mask rows";
  // Palette entries are blue, green, red, 0: entry 9 is red, 15 white.
  EXPECT_EQ(bytesFrom(d, 40 + 4 * 9, 4), (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0x00}));
  EXPECT_EQ(bytesFrom(d, 40 + 4 * 4, 4), (std::vector<uint8_t>{0xBF, 0x00, 0x00, 0x00})) << "dark blue";
  EXPECT_EQ(bytesFrom(d, 40 + 4 * 15, 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x00}));
  // Colour rows from the bottom, each padded to four bytes: white, black;
  // then red, transparent (black in the colour bits).
  EXPECT_EQ(bytesFrom(d, 104, 8), (std::vector<uint8_t>{0xF0, 0, 0, 0, 0x90, 0, 0, 0}));
  // Mask rows, also from the bottom: the transparent pixel is the second of
  // the top row.
  EXPECT_EQ(bytesFrom(d, 112, 8), (std::vector<uint8_t>{0x00, 0, 0, 0, 0x40, 0, 0, 0}));
}

TEST(EncodeImage, MonochromeImagesUseBlackAndWhite) {
  IconImage image;
  std::string error;
  // 9 x 1: the row of colour bits spans two bytes.
  ASSERT_TRUE(encodeImage(picture(9, 1, {0xFFFFFF, 0, 0, 0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF}), 1, image, error))
      << error;
  const std::vector<uint8_t>& d = image.dib;
  // With two palette entries the colour row starts at 40 + 8 = 48 and the mask row at 52. Nine
  // bits take two bytes, and both rows are padded to four.
  ASSERT_EQ(d.size(), 40u + 8u + 4u + 4u);
  EXPECT_EQ(word16(&d[14]), 1);
  // Entry 0 is black and entry 1 white, so a set colour bit means white.
  EXPECT_EQ(bytesFrom(d, 40, 8), (std::vector<uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}));
  // The leftmost pixel is the highest bit: white, six black and white give 10000001, or 0x81, and
  // the ninth pixel, white, is the top bit of the next byte, 0x80.
  EXPECT_EQ(bytesFrom(d, 48, 4), (std::vector<uint8_t>{0x81, 0x80, 0, 0}));
  // No pixel is transparent, so no mask bit is set.
  EXPECT_EQ(bytesFrom(d, 52, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(EncodeImage, ReadsBackAsThePictureAtBothDepths) {
  // Every colour of the palette and transparency, on an odd width so that
  // rows need padding.
  std::vector<int32_t> all;
  // The sixteen colours and the five pixels added after them make 21, just enough for 7 x 3. A row
  // of 7 pixels at 4 bits is 28 bits, which is padded to 32.
  for (int32_t c : sixteenColours()) all.push_back(c);
  all.push_back(T);
  all.push_back(T);
  all.push_back(0xFFFF00);
  all.push_back(0x00BFBF);
  all.push_back(T);
  const Picture wide = picture(7, 3, all);
  // Five pixels a row use only 5 bits of the 32 in each colour and mask row. Black, white and
  // transparent are mixed, so that a transparent pixel read back as black would show.
  const Picture mono = picture(5, 3, {0, 0xFFFFFF, T, 0xFFFFFF, 0, T, T, 0, 0, 0xFFFFFF, 0xFFFFFF, 0, T, 0, T});
  const struct {
    const char* name;
    Picture picture;
    int bits;
    // Header, palette, colour rows and mask rows. For 32 x 32 at 4 bits: 40 + 64 + 32 * 16 + 32 *
    // 4 = 744; in monochrome: 40 + 8 + 32 * 4 + 32 * 4 = 304.
    size_t size;
  } cases[] = {
      {"16 colours", wide, 4, 40 + 64 + 3 * 4 + 3 * 4},
      {"black and white", mono, 1, 40 + 8 + 3 * 4 + 3 * 4},
      {"32 x 32, 16 colours", picture(32, 32, std::vector<int32_t>(1024, 0x808080)), 4, 744},
      {"32 x 32, monochrome", picture(32, 32, std::vector<int32_t>(1024, T)), 1, 304},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IconImage image;
    std::string error;
    ASSERT_TRUE(encodeImage(c.picture, c.bits, image, error)) << error;
    EXPECT_EQ(image.dib.size(), c.size);
    DecodedImage back;
    // Encoder and decoder are checked against each other here, so a mistake they shared would
    // pass. The tests above pin the bytes themselves.
    ASSERT_TRUE(decodeImage(image.dib.data(), image.dib.size(), back, error)) << error;
    EXPECT_EQ(back.width, c.picture.width);
    EXPECT_EQ(back.height, c.picture.height);
    EXPECT_EQ(back.bitCount, c.bits);
    EXPECT_EQ(back.palette, paletteForBits(c.bits));
    // Covers transparency as well as colour: the decoder has to put the mask and the colour bits
    // together again to return kTransparent.
    EXPECT_EQ(back.picture.pixels, c.picture.pixels);
  }
}

// The messages give the column first and then the row, so the second pixel of a 2 x 1 picture is
// "at 1, 0". Grey is one of the sixteen colours and is refused only at the depth of 1 bit. The
// widest picture allowed is 255, the most that the one-byte width in an icon file's entry can hold
// as a plain number.
TEST(EncodeImage, RefusesWhatAnImageCannotHold) {
  const struct {
    const char* name;
    Picture picture;
    int bits;
    const char* error;
  } cases[] = {
      {"a colour outside the 16", picture(1, 1, {0x123456}), 4, "#123456 at 0, 0 is not one of the 16"},
      {"grey in black and white", picture(2, 1, {0, 0x808080}), 1, "#808080 at 1, 0 is not one of the 2"},
      {"8 bits", picture(1, 1, {0}), 8, "4 or 1 bits"},
      {"too wide", picture(256, 1, std::vector<int32_t>(256, 0)), 4, "1 to 255 pixels"},
      {"pixels missing", picture(2, 2, {0, 0, 0}), 4, "3 pixels for 2 x 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IconImage image;
    std::string error;
    EXPECT_FALSE(encodeImage(c.picture, c.bits, image, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << "message: " << error;
  }
}

TEST(DecodeImage, RefusesBrokenImages) {
  IconImage good;
  std::string error;
  ASSERT_TRUE(encodeImage(picture(2, 2, {0, T, 0xFF0000, 0}), 4, good, error)) << error;
  // Works on a copy, so each case differs from the good image in one byte. The fields are
  // little-endian and their values small, so the byte at the field's offset is enough: 3 at offset
  // 8 turns the doubled height from 4 into 3.
  auto changed = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> d = good.dib;
    d[at] = value;
    return d;
  };
  std::vector<uint8_t> inverting = good.dib;
  // Windows keeps the screen where the mask bit is set and then combines it with the colour by
  // exclusive or. Black leaves the screen as it is, while any other colour would invert bits of
  // it. The second pixel is the low half of byte 108.
  inverting[104 + 4] |= 0x01;  // top row (stored second), second pixel: colour 1 under its set mask bit
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    const char* error;
  } cases[] = {
      {"short", bytesFrom(good.dib, 0, 20), "shorter than a bitmap header"},
      {"another header size", changed(0, 12), "not 40 bytes"},
      {"odd height", changed(8, 3), "bad image size"},
      {"compressed", changed(16, 2), "uncompressed"},
      {"24 bits", changed(14, 24), "uncompressed image of 1, 4 or 8"},
      {"cut off", bytesFrom(good.dib, 0, good.dib.size() - 1), "needed"},
      {"a masked pixel that is not black", inverting, "inverts the screen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage image;
    // A fresh message for each case, so text left by an earlier refusal cannot satisfy the search.
    std::string message;
    EXPECT_FALSE(decodeImage(c.data.data(), c.data.size(), image, message));
    EXPECT_NE(message.find(c.error), std::string::npos) << "message: " << message;
  }
}

// --- files and resources ---------------------------------------------------------------

std::vector<IconImage> twoImages() {
  // Both pictures are 3 x 2 but differ in depth and hotspot, (1, 0) and (2, 1), so entries in the
  // wrong order or swapped coordinates are noticed.
  IconImage colour, mono;
  std::string error;
  // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that returns
  // void.
  EXPECT_TRUE(encodeImage(picture(3, 2, {0xFF0000, T, 0, 0, 0, 0}, true, 1, 0), 4, colour, error)) << error;
  EXPECT_TRUE(encodeImage(picture(3, 2, {0xFFFFFF, T, 0, 0, 0, 0}, true, 2, 1), 1, mono, error)) << error;
  return {colour, mono};
}

// Both formats share a 6-byte header and 16-byte entries. They differ in the type word and in the
// two words at offset 4 of an entry, which is why one table serves for both.
TEST(ImageFiles, IconAndCursorFilesListTheirImages) {
  const std::vector<IconImage> images = twoImages();
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    uint16_t type;
    uint16_t words[2][2];  // planes and bits for icons, the hotspot for cursors
  } cases[] = {
      {"icon", iconFile(images), 1, {{1, 4}, {1, 1}}},
      {"cursor", cursorFile(images), 2, {{1, 0}, {2, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t>& f = c.file;
    ASSERT_EQ(f.size(), 6 + 2 * 16 + images[0].dib.size() + images[1].dib.size());
    EXPECT_EQ(word16(&f[0]), 0);
    EXPECT_EQ(word16(&f[2]), c.type);
    EXPECT_EQ(word16(&f[4]), 2);
    // The first image follows straight after the header and the two entries, at 38. The images
    // take 120 and 64 bytes, so the second has to start at 158 and the file to end at 222.
    size_t offset = 6 + 2 * 16;
    for (size_t k = 0; k < 2; ++k) {
      const uint8_t* e = &f[6 + 16 * k];
      EXPECT_EQ(e[0], 3);
      EXPECT_EQ(e[1], 2);
      // The number of palette entries: 16 at 4 bits, 2 at 1 bit.
      EXPECT_EQ(e[2], k == 0 ? 16 : 2) << "colours";
      EXPECT_EQ(e[3], 0);
      EXPECT_EQ(word16(e + 4), c.words[k][0]);
      EXPECT_EQ(word16(e + 6), c.words[k][1]);
      EXPECT_EQ(dword32(e + 8), images[k].dib.size());
      EXPECT_EQ(dword32(e + 12), offset);
      // Checks that the stored offset and size lead to the image itself, unchanged, and not just
      // that the numbers add up.
      EXPECT_EQ(bytesFrom(f, offset, images[k].dib.size()), images[k].dib);
      offset += images[k].dib.size();
    }
  }
}

TEST(ImageFiles, CursorResourcesCarryHotspotAndDirectory) {
  const std::vector<IconImage> images = twoImages();
  const std::vector<uint8_t> first = cursorResource(images[0]);
  // A cursor resource puts the hotspot, as two words, before the image. In a .cur file the hotspot
  // stands in the directory entry instead.
  ASSERT_EQ(first.size(), 4 + images[0].dib.size());
  EXPECT_EQ(word16(&first[0]), 1);
  EXPECT_EQ(word16(&first[2]), 0);
  EXPECT_EQ(bytesFrom(first, 4, images[0].dib.size()), images[0].dib);

  const std::vector<uint8_t> group = cursorGroupResource(images, 7);
  // Entries take 14 bytes rather than 16: they end with a 2-byte resource id where a file has a
  // 4-byte offset.
  ASSERT_EQ(group.size(), 6u + 2 * 14u);
  EXPECT_EQ(word16(&group[0]), 0);
  EXPECT_EQ(word16(&group[2]), 2);
  EXPECT_EQ(word16(&group[4]), 2);
  const uint16_t bits[] = {4, 1};
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    const uint8_t* e = &group[6 + 14 * k];
    // Width and height are whole words here, not single bytes as in the files.
    EXPECT_EQ(word16(e), 3);
    EXPECT_EQ(word16(e + 2), 4) << "twice the height, as in the image header";
    EXPECT_EQ(word16(e + 4), 1);
    EXPECT_EQ(word16(e + 6), bits[k]);
    // The size includes the four hotspot bytes: 124 and 68 for these images.
    EXPECT_EQ(dword32(e + 8), 4 + images[k].dib.size());
    // Ids count up from the first one given, so the two images get 7 and 8.
    EXPECT_EQ(word16(e + 12), 7 + k);
  }
}

// --- PNG files of the web app --------------------------------------------------

uint32_t big32(const uint8_t* p) {
  // PNG stores numbers with the highest byte first, unlike the icon formats. The bytes are widened
  // to unsigned before the shift, because a byte of 0x80 or more shifted by 24 would not fit in an
  // int.
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

// A PNG file as this reader takes it: 8-bit palette, no interlace, rows
// unfiltered; every chunk's CRC checked.
struct ReadPng {
  bool ok = false;
  std::string why;
  std::vector<std::string> chunks;  // their types, in order
  Picture picture;                  // kTransparent where the palette entry is clear
};

// Walks the chunks first and collects palette, alpha and packed data, then checks the format, and
// last inflates the rows and turns each index into a colour. It stops at the first fault with ok
// still false and the reason in why.
ReadPng readPng(const std::vector<uint8_t>& file) {
  ReadPng r;
  const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is tested first, since the comparison reads eight bytes of the file.
  if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) {
    r.why = "no PNG signature";
    return r;
  }
  std::vector<uint8_t> palette, alpha, packed;
  int bits = 0, kind = 0, interlace = 0;
  size_t at = 8;
  // A chunk has at least 12 bytes: length, type and CRC of 4 bytes each, around data that may be
  // empty.
  while (at + 12 <= file.size()) {
    const uint32_t length = big32(&file[at]);
    // Leaves at before the end of the file, so a chunk that is cut short is reported below as a
    // missing IEND.
    if (at + 12 + length > file.size()) break;
    const std::string type(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8);
    const uint8_t* data = &file[at + 8];
    // The CRC covers the type and the data but not the length field, hence the start at at + 4 and
    // the 4 extra bytes.
    if (crc32(0L, &file[at + 4], length + 4) != big32(data + length)) {
      r.why = "bad CRC in " + type;
      return r;
    }
    r.chunks.push_back(type);
    // The length is part of the condition because data[12] is read below. A header of another size
    // leaves bits at 0 and is refused later.
    if (type == "IHDR" && length == 13) {
      r.picture.width = static_cast<int>(big32(data));
      r.picture.height = static_cast<int>(big32(data + 4));
      bits = data[8];
      kind = data[9];
      interlace = data[12];
    } else if (type == "PLTE") {
      palette.assign(data, data + length);
    } else if (type == "tRNS") {
      alpha.assign(data, data + length);
    } else if (type == "IDAT") {
      // The data of all IDAT chunks forms one zlib stream, so it is joined before it is inflated.
      packed.insert(packed.end(), data, data + length);
    }
    at += 12 + length;
  }
  // The comparison of at with the file's size also refuses bytes after IEND.
  if (r.chunks.empty() || r.chunks.back() != "IEND" || at != file.size()) {
    r.why = "does not end with IEND";
    return r;
  }
  if (bits != 8 || kind != 3 || interlace != 0) {
    r.why = "not an 8-bit palette image";
    return r;
  }
  // Each row is one filter byte followed by one index byte a pixel.
  const size_t stride = static_cast<size_t>(r.picture.width) + 1;
  // One byte more than the rows need, so that data that is too long shows. For 3 x 2 the rows take
  // 8 bytes and the buffer 9: a stream of 9 bytes fills it and fails the size test, and a longer
  // one makes uncompress fail.
  std::vector<uint8_t> rows(stride * r.picture.height + 1);
  uLongf size = rows.size();
  if (uncompress(rows.data(), &size, packed.data(), packed.size()) != Z_OK || size != rows.size() - 1) {
    r.why = "the rows do not inflate to the image's size";
    return r;
  }
  for (int y = 0; y < r.picture.height; ++y) {
    if (rows[y * stride] != 0) {
      r.why = "a filtered row";
      return r;
    }
    for (int x = 0; x < r.picture.width; ++x) {
      const size_t i = rows[y * stride + 1 + x];
      // Tests the last of the entry's three bytes, so a palette that ends inside an entry is
      // refused as well.
      if (3 * i + 2 >= palette.size()) {
        r.why = "an index beyond the palette";
        return r;
      }
      // The alpha list may be shorter than the palette; entries beyond its end are opaque. Only an
      // alpha of 0 counts as transparent.
      const bool clear = i < alpha.size() && alpha[i] == 0;
      r.picture.pixels.push_back(clear ? T : palette[3 * i] << 16 | palette[3 * i + 1] << 8 | palette[3 * i + 2]);
    }
  }
  r.ok = true;
  return r;
}

Picture pictureOf(int width, int height, std::vector<int32_t> pixels) {
  Picture p;
  p.width = width;
  p.height = height;
  p.pixels = std::move(pixels);
  return p;
}

TEST(PngFile, ReadsBackAsThePicture) {
  std::vector<int32_t> many;
  // Equal red, green and blue from 0x000000 to 0xFFFFFF: 256 different greys, as many as a
  // one-byte index can tell apart.
  for (int i = 0; i < 256; ++i) many.push_back(i * 0x010101);
  const struct {
    const char* name;
    Picture picture;
    bool transparency;
  } cases[] = {
      {"transparent pixels", pictureOf(3, 2, {T, 0x0000FF, 0x000000, 0x0000FF, T, 0xFFFFFF}), true},
      {"opaque: no transparency chunk", pictureOf(2, 2, {0xBF0000, 0x00BF00, 0x00BF00, 0xBF0000}), false},
      {"one pixel", pictureOf(1, 1, {0x808080}), false},
      {"256 colours", pictureOf(16, 16, many), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(pngFile(c.picture, file, error)) << error;
    const ReadPng back = readPng(file);
    ASSERT_TRUE(back.ok) << back.why;
    EXPECT_EQ(back.picture.width, c.picture.width);
    EXPECT_EQ(back.picture.height, c.picture.height);
    EXPECT_EQ(back.picture.pixels, c.picture.pixels);
    // Compares the whole list, so a tRNS chunk in an opaque picture, or one after IDAT, fails.
    const std::vector<std::string> chunks =
        c.transparency ? std::vector<std::string>{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}
                       : std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"};
    EXPECT_EQ(back.chunks, chunks);
  }
}

TEST(PngFile, RefusesWhatAPaletteImageCannotHold) {
  std::vector<int32_t> many;
  // All 257 values differ, one more than the palette can hold.
  for (int i = 0; i < 257; ++i) many.push_back(i);
  std::vector<uint8_t> file;
  std::string error;
  EXPECT_FALSE(pngFile(pictureOf(257, 1, many), file, error));
  EXPECT_EQ(error, "more than 256 colours");
  EXPECT_FALSE(pngFile(Picture(), file, error));
}

TEST(PngFile, EnlargesAndPlacesPixelsAsSquares) {
  const int32_t R = 0xFF0000, B = 0x0000FF, K = 0x000000;
  const Picture two = pictureOf(2, 2, {R, T, T, B});
  // Each pixel becomes a 2 x 2 block, so both sides double.
  EXPECT_EQ(scaledPicture(two, 2).pixels, (std::vector<int32_t>{R, R, T, T,  //
                                                                 R, R, T, T,  //
                                                                 T, T, B, B,  //
                                                                 T, T, B, B}));
  EXPECT_EQ(scaledPicture(two, 1).pixels, two.pixels);

  // On a square of 5: margins of 1 left and top, 2 right and bottom; the
  // transparent pixels take the square's colour.
  Picture square;
  std::string error;
  ASSERT_TRUE(placedOnSquare(two, 5, K, square, error)) << error;
  EXPECT_EQ(square.pixels, (std::vector<int32_t>{K, K, K, K, K,  //
                                                  K, R, K, K, K,  //
                                                  K, K, B, K, K,  //
                                                  K, K, K, K, K,  //
                                                  K, K, K, K, K}));
  // With a square as large as the picture there are no margins, and only the transparent pixels
  // change.
  ASSERT_TRUE(placedOnSquare(two, 2, K, square, error)) << error;
  EXPECT_EQ(square.pixels, (std::vector<int32_t>{R, K, K, B}));
  // A picture 3 wide does not fit on a square of 2.
  EXPECT_FALSE(placedOnSquare(pictureOf(3, 1, {R, R, R}), 2, K, square, error));
}

TEST(PngFile, MaskableFactorKeepsTheCornersInTheSafeZone) {
  // The corners of side f * 32 lie at f * 32 / sqrt 2 from the centre,
  // within 0.4 of the icon's side.
  const struct {
    // The largest whole factor with factor * pictureSide / sqrt 2 <= 0.4 * side, which is about
    // 0.5657 * side / pictureSide rounded down. That gives 9.05 for 32 on 512; sides 57 and 56
    // give 1.007 and 0.99, one on each side of the limit. A picture of side 0 has to give 0 rather
    // than a division by zero.
    int pictureSide, side, factor;
  } cases[] = {
      {32, 512, 9}, {32, 192, 3}, {32, 57, 1}, {32, 56, 0}, {32, 32, 0}, {1, 10, 5}, {0, 512, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pictureSide) + " on " + std::to_string(c.side));
    EXPECT_EQ(maskableFactor(c.pictureSide, c.side), c.factor);
  }
}

// --- the program ---------------------------------------------------------------------------

class Program : public testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the X
    // characters.
    char name[] = "/tmp/icon-compiler-test.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    // The pictures differ in what the commands care about: icon.xpm has no hotspot and is not
    // square, cursor.xpm has its hotspot at 1, 0, green.xpm has a hotspot and a colour that
    // monochrome lacks, and square.xpm is square without a hotspot.
    write("icon.xpm", xpm("2 1 2 1", {"  c None", "B c #0000FF", "B "}));
    write("cursor.xpm", xpm("2 1 2 1 1 0", {"  c None", "W c #FFFFFF", " W"}));
    write("green.xpm", xpm("1 1 1 1 0 0", {"G c #00FF00", "G"}));
    write("square.xpm", xpm("2 2 2 1", {"  c None", "B c #0000FF", "B ", " B"}));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The stream is a temporary, so the file is written out and closed at the end of the statement,
  // before a run can read it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  bool exists(const std::string& name) const { return access(path(name).c_str(), F_OK) == 0; }
  // A missing file gives an empty vector, not a failure, so callers check the size before they
  // index into the result.
  std::vector<uint8_t> read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Runs the compiler with these arguments (names in the directory); its exit status.
  int run(const std::vector<std::string>& args) const {
    // The cd makes the plain file names in the arguments refer to the test's own directory.
    // Arguments are wrapped in single quotes for the shell and must not contain one themselves.
    std::string command = "cd '" + dir_ + "' && '" + gCompiler + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    // Keeps the messages of expected refusals out of the test's output.
    command += " 2>stderr.txt";
    int status = std::system(command.c_str());
    // A run that did not exit normally, for instance one ended by a signal, gives -1, which
    // matches none of the expected statuses.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string dir_;
};

// Status 2 stands for a command line that makes no sense, and 1 for a proper command that cannot
// be carried out with its pictures or numbers. The last case is of the second kind: a picture of
// side 2 on an icon of side 2 gives a factor of 0.6, rounded down to 0.
TEST_F(Program, RefusesWrongUse) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"no command", {}, 2},
      {"unknown command", {"bitmap", "out.bmp", "4", "icon.xpm"}, 2},
      {"picture without depth", {"icon", "out.ico", "icon.xpm"}, 2},
      {"depth 8", {"icon", "out.ico", "8", "icon.xpm"}, 1},
      {"an icon picture with a hotspot", {"icon", "out.ico", "4", "cursor.xpm"}, 1},
      {"a cursor picture without one", {"cursor", "out.cur", "4", "icon.xpm"}, 1},
      {"a missing picture", {"icon", "out.ico", "4", "none.xpm"}, 1},
      {"green in a monochrome cursor", {"cursor", "out.cur", "1", "green.xpm"}, 1},
      {"a bad first id", {"cursor-resources", "group.bin", "x", "out.bin", "4", "cursor.xpm"}, 2},
      {"cursor resources missing a picture", {"cursor-resources", "group.bin", "1", "out.bin", "4"}, 2},
      {"png without a side", {"png", "out.png", "square.xpm"}, 2},
      {"png of side x", {"png", "out.png", "x", "square.xpm"}, 2},
      {"png of side 0", {"maskable-png", "out.png", "0", "square.xpm"}, 2},
      {"png of a side that is no multiple", {"png", "out.png", "3", "square.xpm"}, 1},
      {"png of a picture that is not square", {"png", "out.png", "4", "icon.xpm"}, 1},
      {"png of a cursor picture", {"png", "out.png", "2", "green.xpm"}, 1},
      {"maskable png too small for its safe zone", {"maskable-png", "out.png", "2", "square.xpm"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.args), c.status);
    // A refused command must leave no output at all. The cases share one directory, so a file left
    // by one of them would make the later ones fail too.
    EXPECT_FALSE(exists("out.ico") || exists("out.cur") || exists("out.bin") || exists("group.bin") ||
                 exists("out.png"));
  }
}

TEST_F(Program, WritesIconCursorAndCursorResources) {
  ASSERT_EQ(run({"icon", "out.ico", "4", "icon.xpm"}), 0);
  std::vector<uint8_t> ico = read("out.ico");
  // The image starts at 22, after the 6-byte header and one 16-byte entry.
  ASSERT_GT(ico.size(), 22u);
  EXPECT_EQ(word16(&ico[2]), 1);
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(decodeImage(&ico[22], ico.size() - 22, image, error)) << error;
  EXPECT_EQ(image.picture.pixels, (std::vector<int32_t>{0x0000FF, T}));

  // Depth and picture come in pairs, one for each image, so a single cursor file can hold
  // different depths. The two images need not have the same size either.
  ASSERT_EQ(run({"cursor", "out.cur", "1", "cursor.xpm", "4", "green.xpm"}), 0);
  std::vector<uint8_t> cur = read("out.cur");
  ASSERT_GT(cur.size(), 38u);
  EXPECT_EQ(word16(&cur[2]), 2);
  EXPECT_EQ(word16(&cur[4]), 2);
  EXPECT_EQ(word16(&cur[6 + 4]), 1) << "hotspot x of the first image";

  // After the group file and the first id come threes: output file, depth, picture. The ids 5 and
  // 6 follow the order of the arguments.
  ASSERT_EQ(run({"cursor-resources", "group.bin", "5", "one.bin", "4", "green.xpm", "two.bin", "1", "cursor.xpm"}), 0);
  std::vector<uint8_t> group = read("group.bin");
  ASSERT_EQ(group.size(), 6u + 28u);
  EXPECT_EQ(word16(&group[6 + 6]), 4);
  EXPECT_EQ(word16(&group[6 + 12]), 5);
  // The second entry starts at 6 + 14 = 20.
  EXPECT_EQ(word16(&group[20 + 6]), 1);
  EXPECT_EQ(word16(&group[20 + 12]), 6);
  std::vector<uint8_t> two = read("two.bin");
  ASSERT_GT(two.size(), 4u);
  EXPECT_EQ(word16(&two[0]), 1);
  EXPECT_EQ(word16(&two[2]), 0);
  // Ties the group to the file beside it: the size in the entry has to be that of the whole
  // resource, hotspot included.
  EXPECT_EQ(dword32(&group[20 + 8]), two.size());
}

TEST_F(Program, WritesPngIcons) {
  const int32_t B = 0x0000FF, K = 0x000000;
  // A side of 4 from a picture of 2 enlarges it by exactly 2, and its transparent pixels stay
  // transparent.
  ASSERT_EQ(run({"png", "out.png", "4", "square.xpm"}), 0);
  ReadPng png = readPng(read("out.png"));
  ASSERT_TRUE(png.ok) << png.why;
  EXPECT_EQ(png.picture.pixels, (std::vector<int32_t>{B, B, T, T, B, B, T, T, T, T, B, B, T, T, B, B}));

  // Enlarged twice (2 x 2 x 2 in a circle of 4 across), on black, opaque.
  ASSERT_EQ(run({"maskable-png", "out.png", "10", "square.xpm"}), 0);
  png = readPng(read("out.png"));
  ASSERT_TRUE(png.ok) << png.why;
  // The size is asserted before the pixels are compared with a list laid out for rows of 10.
  ASSERT_EQ(png.picture.width, 10);
  ASSERT_EQ(png.picture.height, 10);
  std::vector<int32_t> want(100, K);
  // The enlarged picture is 4 wide, so the margin is (10 - 4) / 2 = 3. Its upper left blue pixel
  // covers 3 and 4 in both directions, the lower right one 5 and 6.
  for (int y : {3, 4}) for (int x : {3, 4}) want[y * 10 + x] = B;
  for (int y : {5, 6}) for (int x : {5, 6}) want[y * 10 + x] = B;
  EXPECT_EQ(png.picture.pixels, want);
}

}  // namespace
}  // namespace vexo_res

// InitGoogleTest takes its own options out of argv and lowers argc, so exactly the program name
// and the compiler's path have to remain. The path is stored before RUN_ALL_TESTS, since the
// program tests need it.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH/icon_compiler [gtest options]\n", argv[0]);
    return 2;
  }
  vexo_res::gCompiler = argv[1];
  return RUN_ALL_TESTS();
}
