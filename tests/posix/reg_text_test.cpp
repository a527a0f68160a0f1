// The text of the settings files: what each line reads as, and what a
// written value leaves of the rest of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/reg_text.h"

namespace {

// The key that the cases look in and write to. The UTF-16 export test below spells the same key
// out again in a u"" literal, so a change here has to be made there too, or its lookups find
// nothing.
const std::string kKey = "HKEY_CURRENT_USER\\Control Panel\\Screen Saver.Vexo";

// Builds a whole small export around one line: REGEDIT4, a blank line, the key, then the line,
// each closed with the given line end. Because the last line is closed as well, the result can
// also be compared directly with documentText.
std::string inKey(const std::string& line, const char* end = "\n") {
    return std::string("REGEDIT4") + end + end + "[" + kKey + "]" + end + line + end;
}

// Lays the number out least significant byte first by shifting, so the result does not depend on
// the host's byte order: 26 gives 1A 00 00 00.
std::vector<uint8_t> dword(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// String values are expected to carry a closing zero byte in their data, so "40" becomes 34 30 00.
// Without the push_back no string case would match.
std::vector<uint8_t> bytes(const char* text) {
    std::vector<uint8_t> out(text, text + std::char_traits<char>::length(text));
    out.push_back(0);
    return out;
}

// One file text and what looking up xSize in it should give. When found is false the type and data
// are not compared, so such cases just hold 0 and an empty list.
struct LineCase {
    const char* what;
    std::string text;  // the whole file
    bool found;
    uint32_t type;
    std::vector<uint8_t> data;
};

TEST(RegText, EachLineReadsAsItsValueOrAsMissing) {
    // The entry itself is well formed; only the section it stands in differs. A lookup that
    // ignored sections would wrongly find 40 here.
    const std::string otherKey = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Other]\n\"xSize\"=dword:00000028\n";
    // The C++ escapes hide one layer: the string case has a\\b\"c in the file and reads as a\b"c.
    // In the continued hex case the first line ends in a backslash and the indented next line
    // belongs to the same value, giving four bytes. Malformed entries count as missing and are not
    // cut to what fits: nine dword digits are refused, not shortened to eight.
    const LineCase cases[] = {
        {"a dword", inKey("\"xSize\"=dword:00000019"), true, regtext::kDword, dword(25)},
        {"upper-case hex digits", inKey("\"xSize\"=dword:0000001A"), true, regtext::kDword, dword(26)},
        {"fewer than eight digits", inKey("\"xSize\"=dword:1a"), true, regtext::kDword, dword(26)},
        {"all bits", inKey("\"xSize\"=dword:ffffffff"), true, regtext::kDword, dword(0xFFFFFFFFu)},
        {"the name in another case", inKey("\"XSIZE\"=dword:00000019"), true, regtext::kDword, dword(25)},
        {"the type in another case", inKey("\"xSize\"=DWORD:00000019"), true, regtext::kDword, dword(25)},
        {"blanks around", inKey("  \"xSize\" = dword:00000019\t"), true, regtext::kDword, dword(25)},
        {"CRLF line ends", inKey("\"xSize\"=dword:00000019", "\r\n"), true, regtext::kDword, dword(25)},
        {"a string", inKey("\"xSize\"=\"40\""), true, regtext::kText, bytes("40")},
        {"a string with escapes", inKey("\"xSize\"=\"a\\\\b\\\"c\""), true, regtext::kText, bytes("a\\b\"c")},
        {"binary", inKey("\"xSize\"=hex:28,00,00,00"), true, regtext::kBinary, {0x28, 0, 0, 0}},
        {"a qword",
         inKey("\"xSize\"=hex(b):28,00,00,00,00,00,00,00"),
         true,
         regtext::kQword,
         {0x28, 0, 0, 0, 0, 0, 0, 0}},
        {"a dword in hex form", inKey("\"xSize\"=hex(4):28,00,00,00"), true, regtext::kDword, dword(40)},
        {"hex going on in the next line",
         inKey("\"xSize\"=hex:28,00,\\\n  00,00"),
         true,
         regtext::kBinary,
         {0x28, 0, 0, 0}},
        {"empty binary", inKey("\"xSize\"=hex:"), true, regtext::kBinary, {}},
        {"a bad hex digit", inKey("\"xSize\"=dword:0000001g"), false, 0, {}},
        {"nine digits", inKey("\"xSize\"=dword:123456789"), false, 0, {}},
        {"no digits", inKey("\"xSize\"=dword:"), false, 0, {}},
        {"a bad byte", inKey("\"xSize\"=hex:28,0x,00,00"), false, 0, {}},
        {"a three-digit byte", inKey("\"xSize\"=hex:280,00"), false, 0, {}},
        {"a bad type number", inKey("\"xSize\"=hex(z):28"), false, 0, {}},
        {"no quotes", inKey("xSize=dword:00000019"), false, 0, {}},
        {"no closing quote", inKey("\"xSize=dword:00000019"), false, 0, {}},
        {"an unclosed string", inKey("\"xSize\"=\"40"), false, 0, {}},
        {"no equals sign", inKey("\"xSize\" dword:00000019"), false, 0, {}},
        {"something after the value", inKey("\"xSize\"=dword:00000019 ; note"), false, 0, {}},
        {"an unknown type", inKey("\"xSize\"=word:00000019"), false, 0, {}},
        {"a deletion", inKey("\"xSize\"=-"), false, 0, {}},
        {"a comment", inKey(";\"xSize\"=dword:00000019"), false, 0, {}},
        {"another name", inKey("\"xSize2\"=dword:00000019"), false, 0, {}},
        {"another key", otherKey, false, 0, {}},
        {"before any key", "REGEDIT4\n\"xSize\"=dword:00000019\n[" + kKey + "]\n", false, 0, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const regtext::Document doc = regtext::parseDocument(c.text);
        regtext::Value v;
        const bool found = regtext::findValue(doc, kKey, "xSize", v);
        EXPECT_EQ(found, c.found);
        // The value means something only after a successful lookup, and a wrong found has been
        // reported just above. Type and data are therefore compared only when both sides say the
        // value is there.
        if (found && c.found) {
            EXPECT_EQ(v.type, c.type);
            EXPECT_EQ(v.data, c.data);
        }
    }
}

// Three entries share the name: 1, 2 and one whose digits are zz. The third does not parse and is
// passed over, so the second one counts and 2 is read. The section is in lower case while kKey is
// in mixed case.
TEST(RegText, TheLastEntryThatParsesCountsAndTheKeyNameIgnoresCase) {
    const regtext::Document doc = regtext::parseDocument(
        "REGEDIT4\n\n[hkey_current_user\\control panel\\screen saver.vexo]\n\"Speed\"=dword:00000001\n"
        "\"Speed\"=dword:00000002\n\"Speed\"=dword:zz\n");
    regtext::Value v;
    ASSERT_TRUE(regtext::findValue(doc, kKey, "Speed", v));
    EXPECT_EQ(v.data, dword(2));
}

// Parsing keeps comments, blank lines, the kind of line end and the split of a continued hex
// value, so that writing gives the same text again. An empty text stays empty: writing alone adds
// no REGEDIT4.
TEST(RegText, TextRoundTripsLineForLine) {
    const char* const texts[] = {
        "REGEDIT4\n\n[K]\n\"a\"=dword:00000001\n",
        "REGEDIT4\r\n\r\n; note\r\n[K]\r\n\"a\"=hex:01,\\\r\n  02\r\n",
        "",
    };
    for (const char* t : texts) EXPECT_EQ(regtext::documentText(regtext::parseDocument(t)), t);
    // A last line without its line end gets one.
    EXPECT_EQ(regtext::documentText(regtext::parseDocument("REGEDIT4\n[K]")), "REGEDIT4\n[K]\n");
}

// A file before and after xSize is set to 40, which is written as dword:00000028.
struct SetCase {
    const char* what;
    std::string before;
    std::string after;
};

TEST(RegText, SettingAValueKeepsEveryOtherLine) {
    const std::string k = "[" + kKey + "]";
    // Where there are two entries the last one has to be replaced, since that is the one a lookup
    // reads; changing the first would leave 2 in force. The replaced entry takes the spelling
    // passed in, so XSIZE becomes xSize, and a continued hex value loses its second line too. A
    // new entry goes before the blank line that closes its section, and a new key gets a blank
    // line in front.
    const SetCase cases[] = {
        {"replaced in place", "REGEDIT4\n\n; mine\n" + k + "\n\"xSize\"=dword:00000001\n\"Other\"=\"x\"\n",
         "REGEDIT4\n\n; mine\n" + k + "\n\"xSize\"=dword:00000028\n\"Other\"=\"x\"\n"},
        {"the last of two replaced", k + "\n\"xSize\"=dword:00000001\n\"XSIZE\"=dword:00000002\n",
         k + "\n\"xSize\"=dword:00000001\n\"xSize\"=dword:00000028\n"},
        {"a broken entry replaced", k + "\n\"xSize\"=dword:zz\n", k + "\n\"xSize\"=dword:00000028\n"},
        {"an entry of another type replaced", k + "\n\"xSize\"=hex:01,\\\n  02\n\"b\"=dword:00000000\n",
         k + "\n\"xSize\"=dword:00000028\n\"b\"=dword:00000000\n"},
        {"added at the end of the key, before the blank line and the next key",
         "REGEDIT4\n\n" + k + "\n\"a\"=dword:00000001\n\n[HKEY_CURRENT_USER\\Other]\n\"xSize\"=dword:00000005\n",
         "REGEDIT4\n\n" + k +
             "\n\"a\"=dword:00000001\n\"xSize\"=dword:00000028\n\n[HKEY_CURRENT_USER\\Other]\n"
             "\"xSize\"=dword:00000005\n"},
        {"added below the key line", "REGEDIT4\n\n" + k + "\n", "REGEDIT4\n\n" + k + "\n\"xSize\"=dword:00000028\n"},
        {"the key added", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Other]\n\"a\"=\"b\"\n",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Other]\n\"a\"=\"b\"\n\n" + k + "\n\"xSize\"=dword:00000028\n"},
        {"an empty file", "", "REGEDIT4\n\n" + k + "\n\"xSize\"=dword:00000028\n"},
        {"CRLF kept", "REGEDIT4\r\n\r\n" + k + "\r\n\"a\"=dword:00000001\r\n",
         "REGEDIT4\r\n\r\n" + k + "\r\n\"a\"=dword:00000001\r\n\"xSize\"=dword:00000028\r\n"},
        {"a line without quotes is not the value", k + "\nxSize=dword:00000001\n",
         k + "\nxSize=dword:00000001\n\"xSize\"=dword:00000028\n"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        regtext::Document doc = regtext::parseDocument(c.before);
        regtext::setDword(doc, kKey, "xSize", 40);
        EXPECT_EQ(regtext::documentText(doc), c.after);
        regtext::Value v;
        // Looks the value up in the edited document itself, without parsing its text again, so the
        // lines in memory must already be right after setDword.
        ASSERT_TRUE(regtext::findValue(doc, kKey, "xSize", v));
        EXPECT_EQ(v.data, dword(40));
    }
}

TEST(RegText, NamesWithQuotesAndBackslashesGoBothWays) {
    // Negative settings are stored as their 32-bit two's complement: -2 becomes fffffffe.
    EXPECT_EQ(regtext::dwordLine("Gravity", static_cast<uint32_t>(-2)), "\"Gravity\"=dword:fffffffe");
    EXPECT_EQ(regtext::dwordLine("a\"b\\c", 1), "\"a\\\"b\\\\c\"=dword:00000001");
    std::string name;
    regtext::Value v;
    // Feeds the line dwordLine wrote back to the parser: the backslash put before each quote and
    // backslash has to come off again, or the name would grow with each save.
    ASSERT_TRUE(regtext::parseValueEntry(regtext::dwordLine("a\"b\\c", 7), name, v));
    EXPECT_EQ(name, "a\"b\\c");
    EXPECT_EQ(v.data, dword(7));
    // The @ entry is the key's default value and reads as an empty name. The variable still holds
    // the name from the parse above, so the check also shows that it is overwritten.
    ASSERT_TRUE(regtext::parseValueEntry("@=\"default\"", name, v));
    EXPECT_EQ(name, "");
}

// Unlike an empty document, which writes as nothing, a new one already has its first line and the
// key, with no blank line after it.
TEST(RegText, ANewFileHoldsTheKeyAndNoValue) {
    const regtext::Document doc = regtext::newDocument(kKey);
    EXPECT_EQ(regtext::documentText(doc), "REGEDIT4\n\n[" + kKey + "]\n");
    regtext::Value v;
    EXPECT_FALSE(regtext::findValue(doc, kKey, "xSize", v));
}

}  // namespace

namespace {

// UTF-16 of an ASCII or Latin-1 text, with its byte-order mark.
std::string utf16(const std::string& text, bool bigEndian) {
    std::string out = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
    for (char c : text) {
        // Each char becomes one unit with a zero high byte: R is 52 00 little-endian and 00 52
        // big-endian. This holds only while one char is one character; UTF-8 sequences would come
        // out as several wrong units.
        const char units[2] = {bigEndian ? '\0' : c, bigEndian ? c : '\0'};
        // The length is given because one of the two bytes is zero, which would end a C string
        // early.
        out.append(units, 2);
    }
    return out;
}

// regedit's export: UTF-16 little-endian, CR LF, its own first line.
TEST(RegText, AUtf16ExportIsReadAndWrittenBackInItsOwnEncoding) {
    const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n[" + kKey +
                             "]\r\n\"Note\"=\"caf\xC3\xA9 \xF0\x9F\x95\x92\"\r\n\"xSize\"=dword:00000028\r\n";
    // The note: e acute (two bytes in UTF-16) and a clock face (a pair of
    // surrogates).
    std::string little = std::string("\xFF\xFE", 2);
    // Written as UTF-16 here because utf16() would turn each UTF-8 byte of the note into a unit of
    // its own. The e acute is the single unit 00E9, the clock face the pair D83D DD52.
    const char16_t units[] =
        u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control "
        u"Panel\\Screen Saver.Vexo]\r\n\"Note\"=\"caf\u00e9 \U0001F552\"\r\n"
        u"\"xSize\"=dword:00000028\r\n";
    // Splits each unit low byte first, so D83D is stored as 3D D8, and stops at the literal's
    // closing zero unit.
    for (size_t i = 0; units[i] != 0; ++i) {
        little += static_cast<char>(units[i] & 0xFF);
        little += static_cast<char>(units[i] >> 8);
    }
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        std::string file = little;
        // Swapping each pair turns the mark FF FE into FE FF along with the text. The size is
        // even, so i + 1 stays inside the string.
        if (big)
            for (size_t i = 0; i < file.size(); i += 2) std::swap(file[i], file[i + 1]);
        regtext::Document doc;
        std::string reason;
        ASSERT_TRUE(regtext::readDocument(file, doc, reason)) << reason;
        EXPECT_EQ(doc.encoding, big ? regtext::Encoding::Utf16Be : regtext::Encoding::Utf16Le);
        EXPECT_TRUE(doc.crlf);
        regtext::Value v;
        ASSERT_TRUE(regtext::findValue(doc, kKey, "xSize", v));
        EXPECT_EQ(v.data, dword(40));
        ASSERT_TRUE(regtext::findValue(doc, kKey, "Note", v));
        // Inside the document text is UTF-8 whatever the file's encoding. The - 1 leaves out the
        // closing zero byte of the string value.
        EXPECT_EQ(std::string(v.data.begin(), v.data.end() - 1), "caf\xC3\xA9 \xF0\x9F\x95\x92");
        EXPECT_EQ(regtext::documentText(doc), file) << "byte for byte, the mark included";

        regtext::setDword(doc, kKey, "xSize", 41);
        regtext::Document again;
        ASSERT_TRUE(regtext::readDocument(regtext::documentText(doc), again, reason));
        ASSERT_TRUE(regtext::findValue(again, kKey, "xSize", v));
        EXPECT_EQ(v.data, dword(41));
        // The edited document and the one read back from its text must agree line for line, so
        // nothing is lost or changed on the way through UTF-16.
        EXPECT_EQ(again.lines, doc.lines);
    }
    EXPECT_EQ(regtext::documentText(regtext::parseDocument(text)), text) << "UTF-8 stays as it is";
}

TEST(RegText, Utf16ThatDoesNotDecodeIsRefusedWithTheReason) {
    // The surrogates are given with a length since each contains a zero byte. In the first, D800
    // is followed by an ordinary c instead of a low surrogate; substr(2) takes off the second
    // byte-order mark, which would otherwise stand between them.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"an odd number of bytes", utf16("REGEDIT4\r\n", false) + "x", "odd number of bytes"},
        {"a lone high surrogate", utf16("ab", false) + std::string("\x00\xD8", 2) + utf16("c", false).substr(2),
         "lone surrogate"},
        {"a lone low surrogate at the end", utf16("ab", true) + std::string("\xDC\x00", 2), "lone surrogate"},
    };
    for (const auto& c : cases) {
        regtext::Document doc;
        std::string reason;
        EXPECT_FALSE(regtext::readDocument(c.bytes, doc, reason)) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
}

// A file is a settings file when it begins as an export does; anything
// else (a note, a file of another program, bytes) is none, and is told so.
TEST(RegText, OnlyAnExportIsASettingsFile) {
    // The first line that is not blank decides, so even a comment ahead of REGEDIT4 makes the file
    // none, while a file with no such line at all is accepted. The 0x7f literal is split because
    // the E after it would be read as another hex digit, and its length of 9 keeps the two zero
    // bytes.
    const struct {
        const char* what;
        std::string bytes;
        bool settings;
    } cases[] = {
        {"REGEDIT4", "REGEDIT4\n\n[" + kKey + "]\n", true},
        {"in any case, with blanks", "  regedit4 \r\n", true},
        {"after blank lines", "\n\r\n\t\nREGEDIT4\n", true},
        {"after a UTF-8 mark", "\xEF\xBB\xBFREGEDIT4\n", true},
        {"regedit's UTF-16 export", utf16("Windows Registry Editor Version 5.00\r\n", false), true},
        {"empty", "", true},
        {"blank lines only", "\n  \r\n", true},
        {"a note", "my clock settings\nxSize=40\n", false},
        {"a section without the first line", "[" + kKey + "]\n\"xSize\"=dword:00000028\n", false},
        {"REGEDIT4 later", "; note\nREGEDIT4\n", false},
        {"REGEDIT5", "REGEDIT5\n", false},
        {"bytes",
         std::string("\x7f"
                     "ELF\x02\x01\x01\x00\x00",
                     9),
         false},
        {"UTF-16 text of another kind", utf16("hello\r\n", true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        regtext::Document doc;
        // Filled beforehand so that a refusal that cleared or partly filled the document would
        // show.
        doc.lines = {"before"};
        std::string reason;
        EXPECT_EQ(regtext::readDocument(c.bytes, doc, reason), c.settings);
        if (c.settings) continue;
        EXPECT_EQ(reason, "it is not a settings file: it does not begin with REGEDIT4");
        EXPECT_EQ(doc.lines, std::vector<std::string>{"before"}) << "a refused file leaves the document alone";
    }
}

// A value set in a blank file makes an export of it.
TEST(RegText, AValueSetInABlankFileMakesAnExport) {
    for (const char* blank : {"", "\n", " \n\n"}) {
        SCOPED_TRACE(std::string("'") + blank + "'");
        regtext::Document doc;
        std::string reason;
        ASSERT_TRUE(regtext::readDocument(blank, doc, reason)) << reason;
        EXPECT_TRUE(regtext::isBlankDocument(doc));
        regtext::setDword(doc, kKey, "xSize", 40);
        EXPECT_FALSE(regtext::isBlankDocument(doc));
        // The blank lines the file began with are gone: all three inputs end as the same text,
        // with REGEDIT4 on the first line.
        EXPECT_EQ(regtext::documentText(doc), inKey("\"xSize\"=dword:00000028"));
        regtext::Document again;
        EXPECT_TRUE(regtext::readDocument(regtext::documentText(doc), again, reason)) << reason;
    }
}

}  // namespace
