// Version resources (VS_VERSIONINFO) read from their binary form: a tree of
// blocks, each with a key, a value (text or bytes) and children.
#ifndef VEXO_TESTS_RES_VERSION_INFO_H
#define VEXO_TESTS_RES_VERSION_INFO_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexo_res {

struct VersionBlock {
  std::u16string key;
  uint16_t type = 0;            // 1: the value is text, 0: bytes
  uint16_t valueLength = 0;     // as recorded: characters for text, bytes otherwise
  std::u16string text;          // a text value, without its terminating zero
  std::vector<uint8_t> bytes;   // a binary value
  std::vector<VersionBlock> children;
};

// VS_FIXEDFILEINFO.
struct FixedFileInfo {
  uint32_t signature = 0, structVersion = 0;
  uint32_t fileVersionMS = 0, fileVersionLS = 0, productVersionMS = 0, productVersionLS = 0;
  uint32_t flagsMask = 0, flags = 0, os = 0, fileType = 0, fileSubtype = 0, dateMS = 0, dateLS = 0;
};

bool parseVersionBlock(const uint8_t* data, size_t size, VersionBlock& root, std::string& error);
bool readFixedFileInfo(const VersionBlock& root, FixedFileInfo& info, std::string& error);
const VersionBlock* child(const VersionBlock& block, const std::u16string& key);

}  // namespace vexo_res

#endif
