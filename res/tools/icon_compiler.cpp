// Turns the XPM pictures of the icons and the cursor into the forms the
// resource compiler takes, and an icon into the PNG files of the web app:
//
//   icon_compiler icon OUT.ico BITS PICTURE.xpm [BITS PICTURE.xpm ...]
//   icon_compiler cursor OUT.cur BITS PICTURE.xpm [BITS PICTURE.xpm ...]
//   icon_compiler cursor-resources OUT-GROUP FIRST-ID OUT-IMAGE BITS PICTURE.xpm
//                                  [OUT-IMAGE BITS PICTURE.xpm ...]
//   icon_compiler png OUT.png SIDE PICTURE.xpm
//   icon_compiler maskable-png OUT.png SIDE PICTURE.xpm
//
// BITS is 4 (the 16 colours of the icons) or 1 (black and white). A cursor
// picture gives its hotspot in its values line; an icon picture has none.
// cursor-resources writes the RT_CURSOR images and the RT_GROUP_CURSOR
// directory that names them FIRST-ID, FIRST-ID + 1, ..., as raw resource
// data: windres's CURSOR statement would record every image of the group as
// monochrome. png enlarges a square icon picture to SIDE x SIDE pixels, a
// whole multiple of its side, keeping its transparency; maskable-png puts
// it, enlarged by the largest whole factor that keeps it in the safe zone
// of a maskable icon, on an opaque black square of SIDE x SIDE.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "res/tools/icon_image.h"
#include "res/tools/png_image.h"
#include "res/tools/xpm.h"

namespace {

using vexo_res::IconImage;

int usage() {
  std::cerr << "usage: icon_compiler icon OUT.ico BITS PICTURE.xpm...\n"
               "       icon_compiler cursor OUT.cur BITS PICTURE.xpm...\n"
               "       icon_compiler cursor-resources OUT-GROUP FIRST-ID OUT-IMAGE BITS PICTURE.xpm...\n"
               "       icon_compiler png OUT.png SIDE PICTURE.xpm\n"
               "       icon_compiler maskable-png OUT.png SIDE PICTURE.xpm\n";
  return 2;
}

// Reads an icon's (cursor false) or a cursor's picture.
bool readXpmFile(const std::string& path, bool cursor, vexo_res::Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "icon_compiler: cannot read " << path << "\n";
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  if (!vexo_res::readXpm(text, picture, error)) {
    std::cerr << path << ": " << error << "\n";
    return false;
  }
  if (cursor != picture.hasHotspot) {
    std::cerr << path << ": " << (cursor ? "a cursor picture needs a hotspot" : "an icon picture has no hotspot")
              << "\n";
    return false;
  }
  return true;
}

bool readPicture(const std::string& bits, const std::string& path, bool cursor, IconImage& image) {
  vexo_res::Picture picture;
  if (!readXpmFile(path, cursor, picture)) return false;
  std::string error;
  if (bits != "4" && bits != "1") {
    std::cerr << path << ": BITS is 4 or 1, not " << bits << "\n";
    return false;
  }
  if (!vexo_res::encodeImage(picture, std::atoi(bits.c_str()), image, error)) {
    std::cerr << path << ": " << error << "\n";
    return false;
  }
  return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "icon_compiler: cannot write " << path << "\n";
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) return usage();
  const std::string command = args[0];

  if (command == "icon" || command == "cursor") {
    const bool cursor = command == "cursor";
    if (args.size() < 4 || args.size() % 2 != 0) return usage();
    std::vector<IconImage> images;
    for (size_t k = 2; k < args.size(); k += 2) {
      IconImage image;
      if (!readPicture(args[k], args[k + 1], cursor, image)) return 1;
      images.push_back(image);
    }
    return writeFile(args[1], cursor ? vexo_res::cursorFile(images) : vexo_res::iconFile(images)) ? 0 : 1;
  }

  if (command == "cursor-resources") {
    if (args.size() < 6 || (args.size() - 3) % 3 != 0) return usage();
    char* end = nullptr;
    const long firstId = std::strtol(args[2].c_str(), &end, 10);
    if (*end != '\0' || firstId < 1 || firstId + static_cast<long>(args.size()) > 0xFFFF) {
      std::cerr << "icon_compiler: FIRST-ID must be a resource number, not " << args[2] << "\n";
      return 2;
    }
    std::vector<IconImage> images;
    for (size_t k = 3; k < args.size(); k += 3) {
      IconImage image;
      if (!readPicture(args[k + 1], args[k + 2], true, image)) return 1;
      images.push_back(image);
    }
    for (size_t k = 0; k < images.size(); ++k)
      if (!writeFile(args[3 + 3 * k], vexo_res::cursorResource(images[k]))) return 1;
    return writeFile(args[1], vexo_res::cursorGroupResource(images, static_cast<uint16_t>(firstId))) ? 0 : 1;
  }
  if (command == "png" || command == "maskable-png") {
    if (args.size() != 4) return usage();
    char* end = nullptr;
    const long side = std::strtol(args[2].c_str(), &end, 10);
    if (*end != '\0' || side < 1 || side > 4096) {
      std::cerr << "icon_compiler: SIDE must be 1 ... 4096 pixels, not " << args[2] << "\n";
      return 2;
    }
    vexo_res::Picture picture;
    if (!readXpmFile(args[3], false, picture)) return 1;
    if (picture.width != picture.height) {
      std::cerr << args[3] << ": an icon picture for PNG is square, not " << picture.width << " x "
                << picture.height << "\n";
      return 1;
    }
    const int whole = static_cast<int>(side);
    vexo_res::Picture out;
    std::string error;
    if (command == "png") {
      if (whole % picture.width != 0) {
        std::cerr << args[3] << ": " << side << " is not a whole multiple of its side, " << picture.width << "\n";
        return 1;
      }
      out = vexo_res::scaledPicture(picture, whole / picture.width);
    } else {
      const int factor = vexo_res::maskableFactor(picture.width, whole);
      if (factor == 0) {
        std::cerr << args[3] << ": does not fit the safe zone of a maskable icon of " << side << "\n";
        return 1;
      }
      if (!vexo_res::placedOnSquare(vexo_res::scaledPicture(picture, factor), whole, 0x000000, out, error)) {
        std::cerr << args[3] << ": " << error << "\n";
        return 1;
      }
    }
    std::vector<uint8_t> file;
    if (!vexo_res::pngFile(out, file, error)) {
      std::cerr << args[3] << ": " << error << "\n";
      return 1;
    }
    return writeFile(args[1], file) ? 0 : 1;
  }
  return usage();
}
