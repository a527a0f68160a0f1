/*
 * Turns the raw bytes of a version resource into a tree of blocks and reads the fixed part of its
 * root. parseVersionBlock starts a recursive walk in parseAt, where a parent hands a child just
 * the bytes it has left, so a child cannot reach past its parent. readFixedFileInfo and child then
 * work on the finished tree.
 */
#include "tests/res/version_info.h"

namespace vexo_res {
namespace {

uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return get16(p) | static_cast<uint32_t>(get16(p + 2)) << 16; }
size_t align4(size_t n) { return (n + 3) & ~size_t{3}; }

// One block at the start of data; its length includes its children.
bool parseAt(const uint8_t* data, size_t size, VersionBlock& block, std::string& error, int depth) {
  // Depth 0 is the root, so five levels are accepted and the recursion stays bounded. The comma
  // sets error first and then returns false.
  if (depth > 4 || size < 6) return error = "a version block shorter than its header", false;
  const size_t length = get16(data);
  if (length < 6 || length > size) return error = "a version block's length runs past its parent", false;
  block.valueLength = get16(data + 2);
  block.type = get16(data + 4);
  if (block.type > 1) return error = "a version block of unknown type", false;
  size_t at = 6;
  for (;;) {
    if (at + 2 > length) return error = "a version block's key has no end", false;
    char16_t c = static_cast<char16_t>(get16(data + at));
    at += 2;
    if (c == 0) break;
    block.key += c;
  }
  // Offsets are rounded from the block's own start: a key of one letter ends at 10, so its value
  // starts at 12.
  at = align4(at);
  const size_t valueBytes = block.type == 1 ? 2u * block.valueLength : block.valueLength;
  if (valueBytes > 0) {
    if (at + valueBytes > length) return error = "a version value runs past its block", false;
    if (block.type == 1) {
      for (size_t i = 0; i < block.valueLength; ++i) {
        char16_t c = static_cast<char16_t>(get16(data + at + 2 * i));
        if (c == 0) {
          // A zero may only be the last recorded character; a text without one is accepted too.
          if (i + 1 != block.valueLength) return error = "a version text with a zero inside", false;
          break;
        }
        block.text += c;
      }
    } else {
      block.bytes.assign(data + at, data + at + valueBytes);
    }
    at = align4(at + valueBytes);
  }
  while (at < length) {
    VersionBlock child;
    if (!parseAt(data + at, length - at, child, error, depth + 1)) return false;
    // The child's length is read again from its header. parseAt has checked that it is at least 6,
    // so the loop moves forward.
    at = align4(at + get16(data + at));
    block.children.push_back(child);
  }
  return true;
}

}  // namespace

bool parseVersionBlock(const uint8_t* data, size_t size, VersionBlock& root, std::string& error) {
  VersionBlock b;
  if (!parseAt(data, size, b, error, 0)) return false;
  // root changes only on success.
  root = b;
  return true;
}

bool readFixedFileInfo(const VersionBlock& root, FixedFileInfo& info, std::string& error) {
  // 52 bytes are the 13 fields of 4 bytes read below.
  if (root.type != 0 || root.bytes.size() != 52) return error = "no fixed file information of 52 bytes", false;
  const uint8_t* p = root.bytes.data();
  uint32_t* fields[] = {&info.signature, &info.structVersion, &info.fileVersionMS, &info.fileVersionLS,
                        &info.productVersionMS, &info.productVersionLS, &info.flagsMask, &info.flags,
                        &info.os, &info.fileType, &info.fileSubtype, &info.dateMS, &info.dateLS};
  for (size_t i = 0; i < 13; ++i) *fields[i] = get32(p + 4 * i);
  return true;
}

// Gives the first match or null; the pointer lies inside block and lasts no longer than its
// children.
const VersionBlock* child(const VersionBlock& block, const std::u16string& key) {
  for (const VersionBlock& c : block.children)
    if (c.key == key) return &c;
  return nullptr;
}

}  // namespace vexo_res
