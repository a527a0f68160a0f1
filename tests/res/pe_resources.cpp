/*
 * Reads the sections and resources of a Windows executable from its bytes in memory, without
 * loading it. readPeFile checks the headers in file order, records the sections, and then has a
 * Walker follow the resource tree from type to name to language, copying out each resource's data.
 * Positions inside the tree count from the start of the resource directory, while the data is
 * given by its address in memory and has to be mapped through the sections. Ranges in the tree are
 * checked before they are read, and the first fault ends the reading with a message.
 */
#include "tests/res/pe_resources.h"

#include <fstream>
#include <iterator>

namespace vexo_res {
namespace {

constexpr int kResourceDirectory = 2;  // index among the data directories
constexpr uint32_t kSubdirectory = 0x80000000;

// Little-endian, and without a range check: the caller has to know that the bytes at this position
// exist.
uint16_t get16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(get16(b, at)) | static_cast<uint32_t>(get16(b, at + 2)) << 16;
}

// Lives only during one readPeFile call and refers to that call's data. base and limit must be set
// before directory, key or inside is used; fileOffset needs only the bytes and the sections.
struct Walker {
  const std::vector<uint8_t>& bytes;
  const std::vector<Section>& sections;
  size_t base;  // file offset of the resource directory
  size_t limit; // end of the resource section's data in the file
  std::vector<Resource>& out;
  std::string& error;

  // Compares offset with limit before subtracting, so the unsigned difference cannot wrap.
  bool inside(size_t offset, size_t n) const { return offset >= base && offset <= limit && limit - offset >= n; }

  bool fileOffset(uint32_t rva, uint32_t size, size_t& offset) const {
    for (const Section& s : sections) {
      // The larger of the two sizes decides which section an address belongs to, but only rawSize
      // bytes are in the file. With a virtual size of 0x1000 and a raw size of 0x200, an address
      // 0x300 into the section is found and then refused.
      uint32_t extent = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
      if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
        uint32_t into = rva - s.virtualAddress;
        if (into > s.rawSize || s.rawSize - into < size) return false;
        offset = s.rawOffset + into;
        return offset <= bytes.size() && bytes.size() - offset >= size;
      }
    }
    return false;
  }

  bool key(uint32_t field, ResourceKey& k) {
    if (field & kSubdirectory) {  // a name: offset of a counted UTF-16 string
      size_t at = base + (field & ~kSubdirectory);
      if (!inside(at, 2)) return false;
      uint16_t length = get16(bytes, at);
      // The length counts 16-bit units, not bytes, and no terminator is expected.
      if (!inside(at + 2, 2u * length)) return false;
      k.isNumber = false;
      for (uint16_t i = 0; i < length; ++i) k.text += static_cast<char16_t>(get16(bytes, at + 2 + 2 * i));
    } else {
      k.isNumber = true;
      k.number = static_cast<uint16_t>(field);
    }
    return true;
  }

  // level 0: types, 1: names, 2: languages
  bool directory(size_t at, int level, Resource& path) {
    if (level > 2 || !inside(at, 16)) {
      error = "bad resource directory";
      return false;
    }
    // Named entries come first and numbered ones follow in the same array, so the two counts are
    // added and one loop handles both.
    size_t count = static_cast<size_t>(get16(bytes, at + 12)) + get16(bytes, at + 14);
    if (!inside(at + 16, 8 * count)) {
      error = "resource directory entries beyond the section";
      return false;
    }
    for (size_t i = 0; i < count; ++i) {
      size_t entry = at + 16 + 8 * i;
      uint32_t nameField = get32(bytes, entry);
      uint32_t target = get32(bytes, entry + 4);
      // A copy for each entry, so the type and name of one branch do not carry over to its
      // neighbours.
      Resource here = path;
      // The comma operator sets the message and returns false in one statement; the other refusals
      // do the same.
      if (level == 0 && !key(nameField, here.type)) return error = "bad resource type name", false;
      if (level == 1 && !key(nameField, here.name)) return error = "bad resource name", false;
      if (level == 2) here.language = static_cast<uint16_t>(nameField);
      if (target & kSubdirectory) {
        // Together with the refusal of data above this level, it fixes the tree at three levels,
        // so a directory that points back to itself cannot recurse without end.
        if (level == 2) return error = "a language entry leads to a directory", false;
        if (!directory(base + (target & ~kSubdirectory), level + 1, here)) return false;
      } else {
        if (level != 2) return error = "a data entry above the language level", false;
        size_t dataEntry = base + target;
        if (!inside(dataEntry, 16)) return error = "bad resource data entry", false;
        uint32_t rva = get32(bytes, dataEntry);
        uint32_t size = get32(bytes, dataEntry + 4);
        here.codePage = get32(bytes, dataEntry + 8);
        size_t offset = 0;
        if (!fileOffset(rva, size, offset)) return error = "resource data outside the file's sections", false;
        here.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                         bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
        out.push_back(here);
      }
    }
    return true;
  }
};

}  // namespace

// False means that the file could not be opened; an empty file succeeds with no bytes.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool readPeFile(const std::vector<uint8_t>& bytes, PeFile& pe, std::string& error) {
  PeFile p;
  if (bytes.size() < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') return error = "no MZ header", false;
  size_t header = get32(bytes, 0x3C);
  // The 24 bytes are the signature and the 20-byte file header, so the fields up to optional can
  // be read and bytes.size() - optional cannot wrap.
  if (header > bytes.size() || bytes.size() - header < 24 || get32(bytes, header) != 0x00004550)
    return error = "no PE signature", false;
  size_t coff = header + 4;
  p.machine = get16(bytes, coff);
  size_t sectionCount = get16(bytes, coff + 2);
  size_t optionalSize = get16(bytes, coff + 16);
  size_t optional = coff + 20;
  if (bytes.size() - optional < optionalSize || optionalSize < 2) return error = "short optional header", false;
  uint16_t magic = get16(bytes, optional);
  if (magic != 0x10B && magic != 0x20B) return error = "unknown optional header", false;
  p.is64 = magic == 0x20B;
  size_t directories = optional + (p.is64 ? 112 : 96);
  size_t directoryCount = get32(bytes, directories - 4);
  if (directoryCount <= kResourceDirectory || directories + 8 * (kResourceDirectory + 1) > optional + optionalSize)
    return error = "no resource directory entry", false;
  uint32_t resourceRva = get32(bytes, directories + 8 * kResourceDirectory);
  uint32_t resourceSize = get32(bytes, directories + 8 * kResourceDirectory + 4);

  size_t table = optional + optionalSize;
  if (bytes.size() - table < 40 * sectionCount) return error = "section table beyond the file", false;
  for (size_t i = 0; i < sectionCount; ++i) {
    size_t at = table + 40 * i;
    Section s;
    // A name of all eight characters has no terminating zero, hence the limit.
    for (size_t c = 0; c < 8 && bytes[at + c] != 0; ++c) s.name += static_cast<char>(bytes[at + c]);
    s.virtualSize = get32(bytes, at + 8);
    s.virtualAddress = get32(bytes, at + 12);
    s.rawSize = get32(bytes, at + 16);
    s.rawOffset = get32(bytes, at + 20);
    s.characteristics = get32(bytes, at + 36);
    if (s.rawOffset > bytes.size() || bytes.size() - s.rawOffset < s.rawSize)
      return error = "section " + s.name + " beyond the file", false;
    p.sections.push_back(s);
  }

  // An address of 0 means that the file has no resources, which is a success with an empty list.
  if (resourceRva != 0) {
    std::vector<Resource> found;
    // base and limit start at 0 because fileOffset has to find the directory first.
    Walker w{bytes, p.sections, 0, 0, found, error};
    size_t base = 0;
    if (!w.fileOffset(resourceRva, resourceSize, base)) return error = "resource directory outside the sections", false;
    w.base = base;
    w.limit = base + resourceSize;
    Resource root;
    if (!w.directory(base, 0, root)) return false;
    p.resources = found;
  }
  // The result is handed over only here, so a failed read leaves the caller's pe unchanged.
  pe = p;
  return true;
}

// Can give several results, one for each language. The pointers lead into pe.resources and hold
// only while that vector is unchanged; resources with a text as type or name are not matched.
std::vector<const Resource*> findResources(const PeFile& pe, uint16_t type, uint16_t name) {
  std::vector<const Resource*> out;
  for (const Resource& r : pe.resources)
    if (r.type.isNumber && r.type.number == type && r.name.isNumber && r.name.number == name) out.push_back(&r);
  return out;
}

}  // namespace vexo_res
