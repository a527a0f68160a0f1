// The sections and the resource directory of a PE file (32- or 64-bit),
// read from the file's bytes.
#ifndef VEXO_TESTS_RES_PE_RESOURCES_H
#define VEXO_TESTS_RES_PE_RESOURCES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexo_res {

// Resource types by number.
enum : uint16_t {
  kRtCursor = 1,
  kRtIcon = 3,
  kRtDialog = 5,
  kRtString = 6,
  kRtGroupCursor = 12,
  kRtGroupIcon = 14,
  kRtVersion = 16,
  kRtManifest = 24,
};

// Section characteristics.
enum : uint32_t {
  kScnCode = 0x00000020,
  kScnInitializedData = 0x00000040,
  kScnExecute = 0x20000000,
  kScnRead = 0x40000000,
  kScnWrite = 0x80000000,
};

struct Section {
  std::string name;
  uint32_t virtualAddress = 0;
  uint32_t virtualSize = 0;
  uint32_t rawOffset = 0;
  uint32_t rawSize = 0;
  uint32_t characteristics = 0;
};

// A type or a name in the resource directory: a number, or a text.
struct ResourceKey {
  bool isNumber = true;
  uint16_t number = 0;
  std::u16string text;
};

struct Resource {
  ResourceKey type;
  ResourceKey name;
  uint16_t language = 0;
  uint32_t codePage = 0;
  std::vector<uint8_t> data;
};

struct PeFile {
  bool is64 = false;
  uint16_t machine = 0;
  std::vector<Section> sections;
  std::vector<Resource> resources;  // in directory order: by type, name, language
};

bool readPeFile(const std::vector<uint8_t>& bytes, PeFile& pe, std::string& error);
bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

// The resources of a numbered type and name, in any language.
std::vector<const Resource*> findResources(const PeFile& pe, uint16_t type, uint16_t name);

}  // namespace vexo_res

#endif
