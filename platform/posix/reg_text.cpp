/*
 * Reads the bytes of a settings file into a list of lines, finds and changes values in that list,
 * and turns it back into bytes. readDocument picks the encoding from the first two bytes, decodes
 * UTF-16 to UTF-8 and has parseDocument split the text; documentText goes the other way. findValue
 * and setDword both walk the entries through forEachEntry, so they agree on sections, order and
 * joined lines. Nothing is kept between calls: all state is in the caller's Document.
 */
#include "platform/posix/reg_text.h"

#include <cstdio>

#include "core/ascii.h"

namespace regtext {

namespace {

constexpr char kFirstLine[] = "REGEDIT4";

// A carriage return left over from mixed line ends counts as a blank.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Names and sections are compared as the registry compares them.
bool sameName(const std::string& a, const std::string& b) {
    return sameIgnoringCase(a.data(), a.size(), b.data(), b.size());
}

std::string trimmed(const std::string& s) {
    // The kept part runs from b up to, not including, e. In a string of blanks b climbs to e, and
    // the result is empty.
    size_t b = 0;
    size_t e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

void skipBlanks(const std::string& s, size_t& pos) {
    while (pos < s.size() && isBlank(s[pos])) ++pos;
}

// The word must be given in lower case, as only the character from s is lowered. The end of s
// counts as a mismatch, so after true the caller may step over the whole word.
bool startsWithIgnoringCase(const std::string& s, size_t pos, const char* word) {
    for (size_t i = 0; word[i] != '\0'; ++i)
        if (pos + i >= s.size() || lowerAscii(s[pos + i]) != word[i]) return false;
    return true;
}

// A quoted text from pos, which holds the opening quote; \\ and \" stand
// for a backslash and a quote. pos ends after the closing quote.
bool parseQuoted(const std::string& s, size_t& pos, std::string& out) {
    if (pos >= s.size() || s[pos] != '"') return false;
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        // Whatever follows the backslash is taken as it stands, so an escaped quote does not end
        // the text. A backslash at the very end leaves the text unclosed, which fails.
        if (c == '\\') {
            if (++pos >= s.size()) return false;
            c = s[pos];
        }
        out += c;
    }
    return false;
}

// The name and the equals sign; pos ends at the data.
bool parseName(const std::string& entry, size_t& pos, std::string& name) {
    pos = 0;
    skipBlanks(entry, pos);
    // An unquoted @ gives the empty name, the same as an entry whose quoted name is empty.
    if (pos < entry.size() && entry[pos] == '@') {
        name.clear();
        ++pos;
    } else if (!parseQuoted(entry, pos, name)) {
        return false;
    }
    skipBlanks(entry, pos);
    if (pos >= entry.size() || entry[pos] != '=') return false;
    ++pos;
    skipBlanks(entry, pos);
    return true;
}

// pos is a copy here, so the caller's position does not move.
bool onlyBlanksFrom(const std::string& s, size_t pos) {
    skipBlanks(s, pos);
    return pos == s.size();
}

// "01,ff,2a": bytes of one or two hex digits, separated by commas.
bool parseHexBytes(const std::string& s, size_t pos, std::vector<uint8_t>& out) {
    out.clear();
    skipBlanks(s, pos);
    // No bytes at all is a valid, empty value. After a comma, however, digits must follow: "01,"
    // fails below with digits == 0.
    if (pos == s.size()) return true;
    for (;;) {
        skipBlanks(s, pos);
        int digits = 0;
        unsigned byte = 0;
        // Stopping at the third digit is enough to tell that there are too many: "1ff" leaves
        // digits at 3 and is refused.
        while (pos < s.size() && hexDigitValue(s[pos]) >= 0 && digits < 3) {
            byte = byte * 16 + static_cast<unsigned>(hexDigitValue(s[pos]));
            ++digits;
            ++pos;
        }
        if (digits == 0 || digits > 2) return false;
        out.push_back(static_cast<uint8_t>(byte));
        skipBlanks(s, pos);
        if (pos == s.size()) return true;
        if (s[pos] != ',') return false;
        ++pos;
    }
}

bool isSection(const std::string& line, std::string& key) {
    const std::string t = trimmed(line);
    // The length is tested first because front and back need a string that is not empty. The text
    // between the brackets is not trimmed here; callers do that.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    key = t.substr(1, t.size() - 2);
    return true;
}

bool isComment(const std::string& line) {
    const std::string t = trimmed(line);
    return !t.empty() && t[0] == ';';
}

// An entry: lines first ... first + count - 1, joined.
struct Entry {
    // An index into the lines of the Document visited, good only until lines are inserted or
    // erased before it.
    size_t first;
    size_t count;
    std::string text;
};

// Visits the value entries of the key's section, in order. A line ending
// in a backslash goes on in the next line, as long hex data does.
template <typename Visit>
void forEachEntry(const Document& doc, const std::string& keyName, Visit visit) {
    // Lines before the first section belong to no key. A key may have several sections, and the
    // entries of each are visited; visit must not change doc, whose lines are still being walked.
    bool inKey = false;
    for (size_t i = 0; i < doc.lines.size();) {
        const std::string& line = doc.lines[i];
        std::string section;
        if (isSection(line, section)) {
            inKey = sameName(trimmed(section), keyName);
            ++i;
            continue;
        }
        if (trimmed(line).empty() || isComment(line)) {
            ++i;
            continue;
        }
        // Entries of other keys are joined as well, so that i passes their continuation lines and
        // none of these is taken for an entry of its own.
        Entry e{i, 0, std::string()};
        for (;;) {
            std::string part = doc.lines[i];
            while (!part.empty() && isBlank(part.back())) part.pop_back();
            ++e.count;
            ++i;
            // A line ending in a backslash goes on into the next, but never
            // into a blank line or a section header.
            std::string next;
            const bool goesOn = !part.empty() && part.back() == '\\' && i < doc.lines.size() &&
                                !trimmed(doc.lines[i]).empty() && !isSection(doc.lines[i], next);
            if (goesOn) part.pop_back();
            if (e.count > 1) part = trimmed(part);
            e.text += part;
            if (!goesOn) break;
        }
        if (inKey) visit(e);
    }
}

// The reverse of parseQuoted: both characters that it unescapes are escaped here, so a name
// survives writing and reading.
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

Document parseDocument(const std::string& text) {
    Document doc;
    bool sawLineEnd = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::string line = text.substr(start, end - start);
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.pop_back();
        // The first line that has a line end decides for the whole document. A last line without
        // one says nothing about the style and leaves crlf alone.
        if (!last && !sawLineEnd) {
            doc.crlf = cr;
            sawLineEnd = true;
        }
        doc.lines.push_back(line);
        // After a last line without a line end, start is one past the size and the loop stops.
        // Text that ends in a line end gives no extra empty line.
        start = end + 1;
    }
    return doc;
}

namespace {

// Expects a code point up to 0x10FFFF that is no surrogate, which decodeUtf16 sees to. For
// example, 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool decodeUtf16(const std::string& bytes, bool bigEndian, std::string& text, std::string& reason) {
    if (bytes.size() % 2 != 0) {
        reason = "it is UTF-16 text of an odd number of bytes";
        return false;
    }
    const auto unit = [&](size_t i) {
        // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended where char
        // is signed.
        const uint32_t a = static_cast<uint8_t>(bytes[i]);
        const uint32_t b = static_cast<uint8_t>(bytes[i + 1]);
        return bigEndian ? a << 8 | b : b << 8 | a;
    };
    text.clear();
    // Starts behind the byte-order mark, which readDocument has already found there.
    for (size_t i = 2; i < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
                // step of i passes the low half.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // A joined pair is at least 0x10000, so what is caught here is a low half on its own or a
        // high half without its partner.
        if (c >= 0xD800 && c < 0xE000) {
            reason = "it is UTF-16 text with a lone surrogate";
            return false;
        }
        appendUtf8(text, c);
    }
    return true;
}

// UTF-8 as written by decodeUtf16 (and by a person's editor), back to
// UTF-16; a byte that starts no sequence stands for itself.
std::string encodeUtf16(const std::string& text, bool bigEndian) {
    std::string out;
    const auto put = [&](uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    // decodeUtf16 dropped the mark, so it is put back first, in the byte order of the rest.
    put(0xFEFF);
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        const size_t n = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        bool whole = n == 1 || i + n <= text.size();
        // Stops at the first byte that is no continuation byte; the length was checked before, so
        // text[i + k] is in range.
        for (size_t k = 1; whole && k < n; ++k) {
            const uint8_t next = static_cast<uint8_t>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        // Only one byte is consumed, so those after it are looked at afresh: E9 followed by "te"
        // gives the unit 00E9, then t and e.
        if (!whole || c > 0x10FFFF) {
            c = b;
            i += 1;
        } else {
            i += n;
        }
        if (c >= 0x10000) {
            // The reverse of the joining in decodeUtf16: 0x1F600 less 0x10000 is 0xF600, which
            // splits into D83D and DE00.
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

}  // namespace

bool isBlankDocument(const Document& doc) {
    for (const std::string& line : doc.lines)
        if (!trimmed(line).empty()) return false;
    return true;
}

namespace {

// Its first line that is not blank is the format's: "REGEDIT4", or
// "Windows Registry Editor Version 5.00" as regedit exports, after a
// UTF-8 byte-order mark where there is one; or it has none at all.
bool startsAsExport(const Document& doc) {
    for (const std::string& line : doc.lines) {
        std::string first = trimmed(line);
        if (first.empty()) continue;
        // Only the copy loses the mark. It stays in the document's first line, and documentText
        // writes it back.
        if (first.compare(0, 3, "\xEF\xBB\xBF") == 0) first = trimmed(first.substr(3));
        return sameName(first, kFirstLine) || sameName(first, "Windows Registry Editor Version 5.00");
    }
    return true;
}

}  // namespace

bool readDocument(const std::string& bytes, Document& doc, std::string& reason) {
    const bool little = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    const bool big = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
    // Filled apart from doc, so that a refused file leaves the caller's document as it was.
    Document read;
    if (!little && !big) {
        read = parseDocument(bytes);
    } else {
        std::string text;
        if (!decodeUtf16(bytes, big, text, reason)) return false;
        read = parseDocument(text);
        read.encoding = big ? Encoding::Utf16Be : Encoding::Utf16Le;
    }
    if (!startsAsExport(read)) {
        reason = std::string("it is not a settings file: it does not begin with ") + kFirstLine;
        return false;
    }
    doc = read;
    return true;
}

std::string documentText(const Document& doc) {
    const char* end = doc.crlf ? "\r\n" : "\n";
    std::string text;
    // Every line gets the same line end, the last one too, so mixed ends become uniform and a
    // missing final one is added.
    for (const std::string& line : doc.lines) {
        text += line;
        text += end;
    }
    if (doc.encoding == Encoding::Bytes) return text;
    return encodeUtf16(text, doc.encoding == Encoding::Utf16Be);
}

Document newDocument(const std::string& keyName) {
    Document doc;
    doc.lines = {kFirstLine, "", "[" + keyName + "]"};
    return doc;
}

bool parseValueEntry(const std::string& entry, std::string& name, Value& value) {
    size_t pos = 0;
    // The results are gathered in n and v and handed over only at the end, so a failure leaves
    // name and value untouched.
    std::string n;
    if (!parseName(entry, pos, n)) return false;
    Value v;
    if (pos < entry.size() && entry[pos] == '"') {
        std::string text;
        if (!parseQuoted(entry, pos, text) || !onlyBlanksFrom(entry, pos)) return false;
        v.type = kText;
        v.data.assign(text.begin(), text.end());
        // The registry's text data carries its terminating zero: "ab" is stored as 61 62 00.
        v.data.push_back(0);
    } else if (startsWithIgnoringCase(entry, pos, "dword:")) {
        pos += 6;
        uint32_t bits = 0;
        int digits = 0;
        for (; pos < entry.size() && hexDigitValue(entry[pos]) >= 0; ++pos, ++digits)
            bits = bits << 4 | static_cast<uint32_t>(hexDigitValue(entry[pos]));
        // Further digits would have shifted the first ones out of bits, so the count, not the
        // value, tells that a number is too long.
        if (digits < 1 || digits > 8 || !onlyBlanksFrom(entry, pos)) return false;
        v.type = kDword;
        // Lowest byte first, so dword:00000019 gives 19 00 00 00, the same data as
        // hex(4):19,00,00,00.
        v.data = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                  static_cast<uint8_t>(bits >> 24)};
    } else if (startsWithIgnoringCase(entry, pos, "hex:")) {
        v.type = kBinary;
        if (!parseHexBytes(entry, pos + 4, v.data)) return false;
    } else if (startsWithIgnoringCase(entry, pos, "hex(")) {
        pos += 4;
        uint32_t type = 0;
        int digits = 0;
        for (; pos < entry.size() && hexDigitValue(entry[pos]) >= 0; ++pos, ++digits)
            type = type << 4 | static_cast<uint32_t>(hexDigitValue(entry[pos]));
        // pos + 1 is checked before both characters are read. For hex(b): the type is 11 and the
        // data starts two characters on.
        if (digits < 1 || digits > 8 || pos + 1 >= entry.size() || entry[pos] != ')' || entry[pos + 1] != ':')
            return false;
        v.type = type;
        if (!parseHexBytes(entry, pos + 2, v.data)) return false;
    } else {
        // A deletion (=-) or anything else: no value.
        return false;
    }
    name = n;
    value = v;
    return true;
}

bool findValue(const Document& doc, const std::string& keyName, const std::string& name, Value& value) {
    bool found = false;
    forEachEntry(doc, keyName, [&](const Entry& e) {
        std::string n;
        Value v;
        // Each match overwrites the one before, so the last wins. An entry that does not parse is
        // passed over: dword:19 followed by dword:zz still gives 25. Without a match, value is not
        // touched.
        if (parseValueEntry(e.text, n, v) && sameName(n, name)) {
            value = v;
            found = true;
        }
    });
    return found;
}

std::string dwordLine(const std::string& name, uint32_t value) {
    // Room for "dword:", eight digits and the closing zero, 15 characters in all.
    char data[16];
    std::snprintf(data, sizeof data, "dword:%08x", static_cast<unsigned>(value));
    return quoted(name) + "=" + data;
}

void setDword(Document& doc, const std::string& keyName, const std::string& name, uint32_t value) {
    const std::string line = dwordLine(name, value);

    // The last entry that bears the name, even where its data is broken.
    bool haveEntry = false;
    Entry last{0, 0, std::string()};
    forEachEntry(doc, keyName, [&](const Entry& e) {
        size_t pos = 0;
        std::string n;
        // Only the name is parsed. Were a later entry with broken data left in place, the file
        // would keep two entries of that name.
        if (parseName(e.text, pos, n) && sameName(n, name)) {
            last = e;
            haveEntry = true;
        }
    });
    if (haveEntry) {
        doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(last.first + 1),
                        doc.lines.begin() + static_cast<std::ptrdiff_t>(last.first + last.count));
        doc.lines[last.first] = line;
        return;
    }

    // The end of the key's last section: its last line that is not blank.
    bool haveSection = false;
    size_t insertAt = 0;
    bool inKey = false;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        std::string section;
        if (isSection(doc.lines[i], section)) {
            inKey = sameName(trimmed(section), keyName);
            if (inKey) {
                haveSection = true;
                insertAt = i + 1;
            }
        } else if (inKey && !trimmed(doc.lines[i]).empty()) {
            // Blank lines do not move insertAt, so those that set off the next section stay below
            // the new line. Comments do count as content.
            insertAt = i + 1;
        }
    }
    if (haveSection) {
        // After a line that would go on into it, a blank line first.
        std::string previous = doc.lines[insertAt - 1];
        while (!previous.empty() && isBlank(previous.back())) previous.pop_back();
        // forEachEntry joins no blank line. Without one, the new line would become part of the
        // entry above and findValue would miss it. insertAt is at least 1 here, as it lies after a
        // section line.
        if (!previous.empty() && previous.back() == '\\') {
            doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), "");
            ++insertAt;
        }
        doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
        return;
    }
    // Only the lines are replaced; encoding and line ends stay. It also ensures that there is a
    // last line for back() below.
    if (isBlankDocument(doc)) doc.lines = {kFirstLine};
    if (!trimmed(doc.lines.back()).empty()) doc.lines.push_back("");
    doc.lines.push_back("[" + keyName + "]");
    doc.lines.push_back(line);
}

}  // namespace regtext
