/*
 * Decodes the bytes of an extended dialog template into a DialogTemplate and turns its names and
 * texts into printable UTF-8. One Reader walks the data from front to back, so the fields must be
 * read in exactly the order in which they are stored. The header comes first and tells how many
 * items follow. A failure is remembered in the Reader and checked after the header and after each
 * item.
 */
#include "tests/res/dialog_template.h"

namespace vexo_res {
namespace {

constexpr uint32_t kSetFont = 0x40;    // DS_SETFONT
constexpr uint32_t kShellFont = 0x48;  // DS_SHELLFONT

// A reader over the template's bytes that remembers the first failure.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool ok = true;

  // Once ok is false it stays false, and later reads give zero without moving, so a run of fields
  // can be read before ok is checked.
  bool need(size_t n) {
    if (ok && size - at < n) ok = false;
    return ok;
  }
  uint16_t word() {
    if (!need(2)) return 0;
    // The low byte comes first: 0x34 0x12 gives 0x1234.
    uint16_t v = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
    at += 2;
    return v;
  }
  uint32_t dword() {
    // The low half needs its own statement, because the operands of | may be evaluated in either
    // order.
    uint32_t lo = word();
    return lo | static_cast<uint32_t>(word()) << 16;
  }
  uint8_t byte() {
    if (!need(1)) return 0;
    return data[at++];
  }
  std::u16string text() {
    std::u16string s;
    while (ok) {
      char16_t c = static_cast<char16_t>(word());
      if (!ok || c == 0) break;
      s += c;
    }
    return s;
  }
  NameOrOrdinal nameOrOrdinal() {
    NameOrOrdinal v;
    if (!need(2)) return v;
    // Looks at the first word without moving past it, as in a text it is already the first
    // character. The words 0xFFFF 0x0080 give ordinal 128.
    uint16_t first = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
    if (first == 0x0000) {
      at += 2;
    } else if (first == 0xFFFF) {
      at += 2;
      v.kind = NameOrOrdinal::kOrdinal;
      v.ordinal = word();
    } else {
      v.kind = NameOrOrdinal::kText;
      v.text = text();
    }
    return v;
  }
  // Counts from the template's start, not from the memory address: 70 becomes 72, and 72 stays.
  void alignDword() { at = (at + 3) & ~size_t{3}; }
};

}  // namespace

bool parseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& dialog, std::string& error) {
  Reader r{data, size};
  // Filled in place of the caller's dialog, which is left unchanged when parsing fails.
  DialogTemplate d;
  d.version = r.word();
  d.signature = r.word();
  // Data too short for these two words is reported below as ending in the header, not as a wrong
  // kind.
  if (r.ok && (d.version != 1 || d.signature != 0xFFFF)) {
    error = "not an extended dialog template (version 1, signature 0xFFFF)";
    return false;
  }
  d.helpId = r.dword();
  d.exStyle = r.dword();
  d.style = r.dword();
  d.itemCount = r.word();
  d.x = static_cast<int16_t>(r.word());
  d.y = static_cast<int16_t>(r.word());
  d.cx = static_cast<int16_t>(r.word());
  d.cy = static_cast<int16_t>(r.word());
  d.menu = r.nameOrOrdinal();
  d.windowClass = r.nameOrOrdinal();
  d.title = r.text();
  // The font fields are stored only when the style says so; reading them regardless would shift
  // everything after them.
  if ((d.style & kSetFont) == kSetFont || (d.style & kShellFont) == kShellFont) {
    d.hasFont = true;
    d.pointSize = r.word();
    d.weight = r.word();
    d.italic = r.byte();
    d.charset = r.byte();
    d.typeface = r.text();
  }
  if (!r.ok) {
    error = "the data ends inside the template's header";
    return false;
  }
  for (uint16_t k = 0; k < d.itemCount; ++k) {
    r.alignDword();
    DialogItem item;
    item.helpId = r.dword();
    item.exStyle = r.dword();
    item.style = r.dword();
    item.x = static_cast<int16_t>(r.word());
    item.y = static_cast<int16_t>(r.word());
    item.cx = static_cast<int16_t>(r.word());
    item.cy = static_cast<int16_t>(r.word());
    item.id = r.dword();
    item.windowClass = r.nameOrOrdinal();
    item.title = r.nameOrOrdinal();
    item.extraCount = r.word();
    // The extra bytes are skipped and only their count is kept.
    if (item.extraCount != 0 && r.need(item.extraCount)) r.at += item.extraCount;
    if (!r.ok) {
      error = "the data ends inside item " + std::to_string(k + 1);
      return false;
    }
    d.items.push_back(item);
  }
  d.length = r.at;
  dialog = d;
  return true;
}

std::string utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // For example, U+20AC becomes E2 82 AC.
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string describe(const NameOrOrdinal& value) {
  switch (value.kind) {
    case NameOrOrdinal::kNone:
      return "(none)";
    case NameOrOrdinal::kOrdinal:
      return "#" + std::to_string(value.ordinal);
    case NameOrOrdinal::kText:
      break;
  }
  // The quotes keep a text such as "#128" distinct from ordinal 128.
  return "\"" + utf8(value.text) + "\"";
}

}  // namespace vexo_res
