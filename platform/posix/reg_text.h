// The text of a settings file: the Windows registry's export format
// (REGEDIT4), holding the values of one key, so that a person can read and
// edit it:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Control Panel\Screen Saver.Vexo]
//   "xSize"=dword:00000019
//
// A file is kept as its lines, so that writing a value back keeps every
// line that is not that value's: comments, other keys, other values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace regtext {

// The types of values, as the format numbers them in hex(N): data.
constexpr uint32_t kText = 1;    // "text"
constexpr uint32_t kBinary = 3;  // hex:..
constexpr uint32_t kDword = 4;   // dword:...
constexpr uint32_t kQword = 11;  // hex(b):..

// A value as the file holds it: its type (kDword, kText, ...) and its
// bytes.
struct Value {
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

// How the file's text is written: its bytes as they are (ASCII, UTF-8), or
// UTF-16 after a byte-order mark, as regedit exports ("Windows Registry
// Editor Version 5.00"), little-endian (FF FE) or big-endian (FE FF).
enum class Encoding { Bytes, Utf16Le, Utf16Be };

struct Document {
    std::vector<std::string> lines;  // without their line ends; UTF-8 where the file is UTF-16
    bool crlf = false;               // the file's line ends: CR LF, else LF
    Encoding encoding = Encoding::Bytes;
};

// Text of encoding Bytes.
Document parseDocument(const std::string& text);
// A file's bytes, of either encoding. False, with the reason, where they
// are no settings file: UTF-16 that does not decode (an odd number of
// bytes, a lone surrogate), or text whose first line that is not blank is
// neither "REGEDIT4" nor regedit's "Windows Registry Editor Version 5.00".
// An empty file, or one of blank lines only, is a settings file without
// values.
bool readDocument(const std::string& bytes, Document& doc, std::string& reason);

// Whether it holds nothing but blank lines.
bool isBlankDocument(const Document& doc);
// The file's bytes, in the document's encoding (and byte-order mark).
std::string documentText(const Document& doc);

// A new file: the format's first line and the key's section line.
Document newDocument(const std::string& keyName);

// One value entry, its continuation lines joined: "name"=dword:..., "name"="text",
// "name"=hex:.., "name"=hex(N):.., or @=... for the key's default value
// (name ""). False when the entry does not parse; nothing is then known
// of it, not even its name.
bool parseValueEntry(const std::string& entry, std::string& name, Value& value);

// The value of that name (compared without regard to case, as the
// registry does) in the key's section; where the name occurs more than
// once, the last entry that parses counts, as in an import. False when
// there is none that parses.
bool findValue(const Document& doc, const std::string& keyName, const std::string& name, Value& value);

// Makes the value a REG_DWORD: replaces the key's last entry of that name,
// or adds a line at the end of the key's section, adding the section at
// the end of the file where it is missing (and the format's first line
// in place of a file that is blank).
void setDword(Document& doc, const std::string& keyName, const std::string& name, uint32_t value);

// "name"=dword:0000001a
std::string dwordLine(const std::string& name, uint32_t value);

}  // namespace regtext
