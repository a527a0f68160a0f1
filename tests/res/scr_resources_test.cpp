// The resources of a built Vexo32.scr, read from the file's resource
// directory and compared with what the saver must carry: dialog 2003 item by
// item, the icons and the cursor with their pictures, the string table, the
// version block, and the module description in the read-only data.
//
//   scr_resources_test PATH/Vexo32.scr [gtest options]
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "res/tools/icon_image.h"
#include "tests/res/dialog_template.h"
#include "tests/res/pe_resources.h"
#include "tests/res/version_info.h"

namespace vexo_res {
namespace {

// Every test here reads one built screen saver, whose path main stores in this string, along with
// the version text below, before the tests run. The parsed file is cached by scr(), single() picks
// one resource out of it, and small helpers decode dialogs, groups, images and version blocks into
// structures that the tests compare with expected tables. Helpers that return a value record a
// failure and hand back null, false or an unfilled structure, so their callers must check before
// using the result.
std::string gScrPath;
// The version the build was given (VERSION: MAJOR.MINOR.PATCH).
std::string gVersion;

// The version's three numbers, and a fourth of 0, as the version block
// carries them.
struct FourNumbers {
  // The last element is never assigned by versionNumbers(), which is what makes the fourth number
  // 0.
  unsigned n[4] = {0, 0, 0, 0};
  // Stays false unless the whole version text was understood; the numbers may be partly filled in
  // even then.
  bool ok = false;
};
// Splits gVersion into its numbers and judges its form, leaving it to the caller to act on ok.
FourNumbers versionNumbers() {
  FourNumbers v;
  unsigned a = 0, b = 0, c = 0;
  char rest = 0;
  // The trailing %c must find nothing, so the result has to be exactly 3: "1.2.0" gives 3, "1.2"
  // gives 2 and "1.2.0x" gives 4. The limit of 0xFFFF holds because each number goes into one
  // 16-bit half of a 32-bit version field.
  v.ok = std::sscanf(gVersion.c_str(), "%u.%u.%u%c", &a, &b, &c, &rest) == 3 && a <= 0xFFFF && b <= 0xFFFF &&
         c <= 0xFFFF;
  v.n[0] = a, v.n[1] = b, v.n[2] = c;
  return v;
}
// "1, 2, 0, 0" for 1.2.0.
std::string versionText() {
  // Does not look at ok; the test of the fixed part is the one that reports a malformed version
  // text.
  FourNumbers v = versionNumbers();
  return std::to_string(v.n[0]) + ", " + std::to_string(v.n[1]) + ", " + std::to_string(v.n[2]) + ", 0";
}

// --- Win32 values (this test reads the file on any machine) --------------------

constexpr uint16_t kGerman = 0x0407;   // LANG_GERMAN, SUBLANG_GERMAN: 1031
// A language identifier keeps the primary language in its low 10 bits and the sublanguage above
// them, so this is (1 << 10) | 0.
constexpr uint16_t kNeutral = 0x0400;  // LANG_NEUTRAL, SUBLANG_DEFAULT: 1024

// Window styles in the high 16 bits mean the same for any control class, while the low 16 bits are
// read by each class in its own way. That is why the low values further down repeat, such as 3 for
// both an icon static and an automatic check box.
constexpr uint32_t kChild = 0x40000000, kVisible = 0x10000000, kGroup = 0x00020000, kTabStop = 0x00010000;
constexpr uint32_t kBorder = 0x00800000;
// kCaption already contains the bit of kBorder, so a caption style must be compared as a whole and
// not by testing single bits.
constexpr uint32_t kPopup = 0x80000000, kCaption = 0x00C00000, kSysMenu = 0x00080000;
constexpr uint32_t kModalFrame = 0x80, kSetFont = 0x40, k3dLook = 0x04;
// The kind of a static control is a number in the low five bits, not a set of flags; kSsBlackFrame
// is 7 and must not be taken apart into bits.
constexpr uint32_t kSsLeft = 0, kSsIcon = 3, kSsBlackRect = 4, kSsBlackFrame = 7;
constexpr uint32_t kBsPush = 0, kBsDefPush = 1, kBsAutoCheck = 3, kBsAutoRadio = 9;
constexpr uint32_t kEsAutoHScroll = 0x80, kSbsVert = 1;
constexpr uint32_t kExTransparent = 0x20;
// A template can name the predefined window classes by these ordinals instead of by text, and the
// item test insists on the ordinal form.
constexpr uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kScrollBar = 0x84;
// Ids of an extended dialog template are 32 bits wide, so -1 fills all of them; 0xFFFF would not
// match.
constexpr uint32_t kNoId = 0xFFFFFFFF;  // -1
// Comes to 0x00810080, the style shared by the edit fields of the dialog.
constexpr uint32_t kField = kEsAutoHScroll | kBorder | kTabStop;

// Colours of the pictures.
constexpr int32_t kBlack = 0x000000, kDarkBlue = 0x0000BF, kGrey = 0x808080, kRed = 0xFF0000, kGreen = 0x00FF00,
                  kYellow = 0xFFFF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// --- the file, read once ---------------------------------------------------------

const PeFile& scr() {
  // Static, so the returned reference stays valid for the whole run and the file is parsed a
  // single time for all tests.
  static PeFile pe;
  static bool read = false;
  if (!read) {
    // Set before the attempt, so a file that cannot be read is reported once, in the test that
    // asked first. Later tests then get the same unfilled structure and fail on the resources they
    // miss.
    read = true;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!readFileBytes(gScrPath, bytes)) {
      ADD_FAILURE() << "cannot read " << gScrPath;
    } else if (!readPeFile(bytes, pe, error)) {
      ADD_FAILURE() << gScrPath << ": " << error;
    }
  }
  return pe;
}

// The one resource of this type and number; a failure if there is not one.
const Resource* single(uint16_t type, uint16_t name) {
  // The language plays no part in the search, so the same number present in two languages counts
  // as two and fails here.
  std::vector<const Resource*> found = findResources(scr(), type, name);
  if (found.size() != 1) {
    // A non-fatal failure, because the ASSERT macros return without a value and cannot be used in
    // a function that returns one. The caller has to stop by itself on null.
    ADD_FAILURE() << "resource type " << type << " number " << name << ": " << found.size() << " found, 1 expected";
    return nullptr;
  }
  return found[0];
}

// Turns resource text into a narrow string, so that it can be compared with plain literals and
// printed in messages.
std::string u8(const std::u16string& s) { return utf8(s); }

// --- the resource directory ------------------------------------------------------

struct Group {
  uint16_t id;
  std::string file;  // the picture it is made from, for messages
};
// Both icon tests walk this list, and PicturesShowWhatTheyStandFor looks up a check for each
// number, so an icon added here needs an entry in that map too.
const std::vector<Group> kIcons = {{100, "ellipses"}, {102, "rectangles"}, {104, "speed"},
                                   {107, "spring"},   {111, "day_night"},  {114, "empty"}};

std::string keyText(const Resource& r) {
  // The format must agree letter for letter with the expected strings in the directory test:
  // dialog 2003 in German becomes "type 5, 2003, language 1031".
  std::ostringstream s;
  s << "type " << (r.type.isNumber ? std::to_string(r.type.number) : u8(r.type.text)) << ", "
    << (r.name.isNumber ? std::to_string(r.name.number) : u8(r.name.text)) << ", language " << r.language;
  return s.str();
}

TEST(ResourceDirectory, HoldsTheDescribedResourcesAndNoOthers) {
  // The numbered entries that must be there. The images of the groups are
  // named by the groups themselves and are checked with them below.
  std::multiset<std::string> expected = {
      "type 5, 2003, language 1031",                                   // dialog
      "type 14, 100, language 1031", "type 14, 102, language 1031",    // group icons
      "type 14, 104, language 1031", "type 14, 107, language 1031",
      "type 14, 111, language 1031", "type 14, 114, language 1031",
      "type 12, 117, language 1024",                                   // group cursor
      "type 6, 1, language 1031",  "type 6, 7, language 1031",          // strings 1; 100;
      "type 6, 63, language 1031", "type 6, 64, language 1031",         // 1001-1007; 1008-1010
      "type 16, 1, language 1031",                                     // version
  };
  // A multiset keeps duplicates, so an entry that occurs twice makes the comparison fail just as a
  // missing or an additional one does.
  std::multiset<std::string> found;
  size_t iconImages = 0, cursorImages = 0, manifests = 0;
  for (const Resource& r : scr().resources) {
    // Images are counted and their language checked, but their numbers are left out of the
    // comparison, so a renumbering of the images does not break this test.
    if (r.type.isNumber && r.type.number == kRtIcon) {
      ++iconImages;
      EXPECT_EQ(r.language, kGerman) << keyText(r);
    } else if (r.type.isNumber && r.type.number == kRtCursor) {
      ++cursorImages;
      EXPECT_EQ(r.language, kNeutral) << keyText(r);
    } else if (r.type.isNumber && r.type.number == kRtManifest) {
      ++manifests;
    } else {
      found.insert(keyText(r));
    }
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(iconImages, 6u) << "one image for each of the six icons";
  EXPECT_EQ(cursorImages, 2u) << "two images of the cursor";
  EXPECT_EQ(manifests, 1u);
}

// --- dialog 2003 -------------------------------------------------------------------

DialogTemplate dialog2003() {
  // Parses the template afresh on each call. After a failure the caller gets whatever was filled
  // in so far, possibly nothing, so the tests check sizes before they index.
  DialogTemplate d;
  const Resource* r = single(kRtDialog, 2003);
  if (r == nullptr) return d;
  std::string error;
  if (!parseDialogTemplate(r->data.data(), r->data.size(), d, error)) ADD_FAILURE() << "dialog 2003: " << error;
  return d;
}

// Covers what precedes the items in the template; the items themselves are compared in
// EveryItemAsDescribedInOrder.
TEST(Dialog2003, HeaderAsDescribed) {
  DialogTemplate d = dialog2003();
  EXPECT_EQ(d.version, 1);
  EXPECT_EQ(d.signature, 0xFFFF);
  EXPECT_EQ(d.helpId, 0u);
  EXPECT_EQ(d.exStyle, 0u);
  EXPECT_EQ(d.style, 0x90C800C4u);
  // The same value put together from its named parts: 0x90000000 for popup and visible, 0x00C80000
  // for caption and system menu, 0xC4 for the three dialog styles. The line before pins the
  // number, this one shows what it consists of.
  EXPECT_EQ(d.style, kPopup | kVisible | kCaption | kSysMenu | kModalFrame | kSetFont | k3dLook);
  // The count stated in the header; the number of items really parsed is compared separately in
  // the item test.
  EXPECT_EQ(d.itemCount, 63);
  EXPECT_EQ(d.x, 34);
  EXPECT_EQ(d.y, 32);
  EXPECT_EQ(d.cx, 263);
  EXPECT_EQ(d.cy, 254);
  EXPECT_EQ(d.menu.kind, NameOrOrdinal::kNone) << describe(d.menu);
  EXPECT_EQ(d.windowClass.kind, NameOrOrdinal::kNone) << describe(d.windowClass);
  EXPECT_EQ(u8(d.title), "Vexo32 (a riddle)");
  EXPECT_TRUE(d.hasFont);
  EXPECT_EQ(d.pointSize, 8);
  EXPECT_EQ(u8(d.typeface), "MS Sans Serif");
  EXPECT_EQ(d.weight, 0);
  EXPECT_EQ(d.italic, 0);
  EXPECT_EQ(d.charset, 1);
  const Resource* r = single(kRtDialog, 2003);
  ASSERT_NE(r, nullptr);
  // Allows up to three bytes of padding. The subtraction is unsigned, so a parsed length greater
  // than the data would wrap to a huge number and fail as well.
  EXPECT_LT(r->data.size() - d.length, 4u) << "bytes after the last item";
}

// One row of the table below. A null text selects the comparison with icon; in rows with a text,
// icon is not looked at.
struct ExpectedItem {
  uint32_t id;
  uint16_t windowClass;
  uint32_t style;  // besides WS_CHILD | WS_VISIBLE
  uint32_t exStyle;
  int x, y, cx, cy;
  const char* text;  // nullptr: the text is the icon number
  uint16_t icon;
};

// In template order, which is also the tab order and the order of the child
// windows.
const ExpectedItem kItems[] = {
    /*  1 */ {kNoId, kStatic, kSsBlackFrame, 0, 8, 36, 149, 1, "", 0},  // upper rule of the motion band
    /*  2 */ {kNoId, kStatic, kSsBlackFrame, 0, 8, 92, 149, 1, "", 0},  // lower rule
    /*  3 */ {kNoId, kStatic, kSsIcon, 0, 37, 66, 18, 20, nullptr, 104},  // speed arrows
    /*  4 */ {kNoId, kStatic, kSsIcon, 0, 52, 44, 18, 20, nullptr, 100},  // the block group
    /*  5 */ {kNoId, kStatic, kSsIcon, 0, 107, 44, 18, 20, nullptr, 107}, // third coil
    /*  6 */ {kNoId, kStatic, kSsIcon, 0, 90, 44, 18, 20, nullptr, 107},  // second coil
    /*  7 */ {kNoId, kStatic, kSsIcon, 0, 73, 44, 18, 20, nullptr, 107},  // first coil
    /*  8 */ {kNoId, kStatic, kSsBlackRect, 0, 125, 40, 3, 48, "", 0},   // the wall
    /*  9 */ {kNoId, kStatic, kSsBlackFrame, 0, 228, 204, 24, 1, "", 0}, // fraction rule
    /* 10 */ {kNoId, kStatic, kSsIcon, 0, 232, 208, 18, 20, nullptr, 111}, // day and night
    /* 11 */ {514, kStatic, kSsLeft | kGroup, 0, 233, 188, 16, 12, "", 0},
    /* 12 */ {1001, kButton, kBsAutoRadio | kGroup | kTabStop, kExTransparent, 17, 8, 18, 20, "-            ", 0},
    /* 13 */ {1002, kButton, kBsAutoRadio, kExTransparent, 74, 8, 18, 20, "-            ", 0},
    /* 14 */ {707, kEdit, kField, 0, 14, 68, 16, 12, "", 0},
    /* 15 */ {607, kScrollBar, kSbsVert, 0, 30, 68, 8, 12, "", 0},
    /* 16 */ {708, kEdit, kField, 0, 100, 68, 16, 12, "", 0},
    /* 17 */ {608, kScrollBar, kSbsVert, 0, 116, 68, 8, 12, "", 0},
    /* 18 */ {706, kEdit, kField, 0, 128, 124, 16, 12, "", 0},
    /* 19 */ {606, kScrollBar, kSbsVert, 0, 144, 124, 8, 12, "", 0},
    /* 20 */ {705, kEdit, kField, 0, 128, 179, 16, 12, "", 0},
    /* 21 */ {605, kScrollBar, kSbsVert, 0, 144, 179, 8, 12, "", 0},
    /* 22 */ {704, kEdit, kField, 0, 128, 203, 16, 12, "", 0},
    /* 23 */ {604, kScrollBar, kSbsVert, 0, 144, 203, 8, 12, "", 0},
    /* 24 */ {702, kEdit, kField, 0, 21, 231, 16, 12, "", 0},
    /* 25 */ {602, kScrollBar, kSbsVert, 0, 37, 231, 8, 12, "", 0},
    /* 26 */ {703, kEdit, kField, 0, 49, 231, 16, 12, "", 0},
    /* 27 */ {603, kScrollBar, kSbsVert, 0, 65, 231, 8, 12, "", 0},
    /* 28 */ {701, kEdit, kField, 0, 89, 231, 16, 12, "", 0},
    /* 29 */ {601, kScrollBar, kSbsVert, 0, 105, 231, 8, 12, "", 0},
    /* 30 */ {1, kButton, kBsDefPush | kGroup | kTabStop, 0, 188, 8, 67, 12, "OK", 0},
    /* 31 */ {2, kButton, kBsPush | kTabStop, 0, 188, 24, 67, 12, "Cancel", 0},
    /* 32 */ {110, kButton, kBsPush | kTabStop, 0, 188, 48, 67, 12, "?", 0},
    /* 33 */ {111, kButton, kBsPush | kTabStop, 0, 188, 64, 67, 12, "&About ..", 0},
    /* 34 */ {113, kButton, kBsAutoCheck | kGroup | kTabStop, kExTransparent, 179, 178, 49, 12, "&fine tuning", 0},
    /* 35 */ {709, kEdit, kField, kExTransparent, 188, 198, 28, 12, "", 0},
    /* 36 */ {609, kScrollBar, kSbsVert, 0, 216, 198, 8, 12, "", 0},
    // The sample blocks: columns reading 1, 4 and 2, 6 on a bottom line at 215.
    /* 37 */ {501, kStatic, kSsLeft | kGroup, 0, 12, 203, 16, 12, "", 0},
    /* 38 */ {502, kStatic, kSsLeft | kGroup, 0, 36, 155, 16, 12, "", 0},
    /* 39 */ {503, kStatic, kSsLeft | kGroup, 0, 36, 171, 16, 12, "", 0},
    /* 40 */ {504, kStatic, kSsLeft | kGroup, 0, 36, 187, 16, 12, "", 0},
    /* 41 */ {505, kStatic, kSsLeft | kGroup, 0, 36, 203, 16, 12, "", 0},
    /* 42 */ {506, kStatic, kSsLeft | kGroup, 0, 68, 187, 16, 12, "", 0},
    /* 43 */ {507, kStatic, kSsLeft | kGroup, 0, 68, 203, 16, 12, "", 0},
    /* 44 */ {508, kStatic, kSsLeft | kGroup, 0, 92, 111, 16, 12, "", 0},
    /* 45 */ {509, kStatic, kSsLeft | kGroup, 0, 92, 139, 16, 12, "", 0},
    /* 46 */ {510, kStatic, kSsLeft | kGroup, 0, 92, 155, 16, 12, "", 0},
    /* 47 */ {511, kStatic, kSsLeft | kGroup, 0, 92, 171, 16, 12, "", 0},
    /* 48 */ {512, kStatic, kSsLeft | kGroup, 0, 92, 187, 16, 12, "", 0},
    /* 49 */ {513, kStatic, kSsLeft | kGroup, 0, 92, 203, 16, 12, "", 0},
    // The dimension marks.
    /* 50 */ {kNoId, kStatic, kSsBlackFrame, 0, 112, 123, 1, 16, "", 0},
    /* 51 */ {kNoId, kStatic, kSsBlackFrame, 0, 112, 130, 16, 1, "", 0},
    /* 52 */ {kNoId, kStatic, kSsBlackFrame, 0, 112, 203, 1, 12, "", 0},
    /* 53 */ {kNoId, kStatic, kSsBlackFrame, 0, 112, 208, 16, 1, "", 0},
    /* 54 */ {kNoId, kStatic, kSsBlackFrame, 0, 112, 184, 16, 1, "", 0},
    /* 55 */ {kNoId, kStatic, kSsBlackFrame, 0, 52, 219, 16, 1, "", 0},
    /* 56 */ {kNoId, kStatic, kSsBlackFrame, 0, 92, 219, 16, 1, "", 0},
    /* 57 */ {kNoId, kStatic, kSsBlackFrame, 0, 100, 219, 1, 12, "", 0},
    /* 58 */ {kNoId, kStatic, kSsBlackFrame, 0, 60, 219, 1, 12, "", 0},
    /* 59 */ {kNoId, kStatic, kSsBlackFrame, 0, 28, 219, 8, 1, "", 0},
    /* 60 */ {kNoId, kStatic, kSsBlackFrame, 0, 112, 183, 1, 4, "", 0},
    /* 61 */ {kNoId, kStatic, kSsBlackFrame, 0, 32, 219, 1, 12, "", 0},
    /* 62 */ {kNoId, kStatic, kSsIcon, 0, 36, 8, 18, 20, nullptr, 100},  // ellipse blocks
    /* 63 */ {kNoId, kStatic, kSsIcon, 0, 92, 8, 18, 20, nullptr, 102},  // rectangle blocks
};

// Compares position by position, so two exchanged controls fail even if each is right in itself.
TEST(Dialog2003, EveryItemAsDescribedInOrder) {
  DialogTemplate d = dialog2003();
  // Must stop the test on a mismatch, because the loop indexes kItems by the position in the
  // parsed list.
  ASSERT_EQ(d.items.size(), std::size(kItems));
  for (size_t k = 0; k < d.items.size(); ++k) {
    const DialogItem& got = d.items[k];
    const ExpectedItem& want = kItems[k];
    // The cast lets items without an id appear as -1 in messages instead of 4294967295.
    SCOPED_TRACE("item " + std::to_string(k + 1) + " (id " + std::to_string(static_cast<int32_t>(want.id)) + ")");
    EXPECT_EQ(got.helpId, 0u);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.windowClass.kind, NameOrOrdinal::kOrdinal) << describe(got.windowClass);
    EXPECT_EQ(got.windowClass.ordinal, want.windowClass);
    // Compares the full style, so an additional bit fails too. For the OK button the sum is
    // 0x40000000 | 0x10000000 | 0x00020000 | 0x00010000 | 1, which is 0x50030001.
    EXPECT_EQ(got.style, kChild | kVisible | want.style) << std::hex << got.style;
    EXPECT_EQ(got.exStyle, want.exStyle);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
    if (want.text != nullptr) {
      // Excludes just the ordinal form, so an empty title passes whether the parser reports it as
      // absent or as an empty string.
      EXPECT_NE(got.title.kind, NameOrOrdinal::kOrdinal) << describe(got.title);
      EXPECT_EQ(u8(got.title.text), want.text);
    } else {
      EXPECT_EQ(got.title.kind, NameOrOrdinal::kOrdinal) << describe(got.title);
      EXPECT_EQ(got.title.ordinal, want.icon);
    }
    // No item may carry creation data after its title.
    EXPECT_EQ(got.extraCount, 0);
  }
}

TEST(Dialog2003, IconStaticsNameIconsThatExist) {
  // The temporary dialog lives until the loop ends, because the range is a data member of it. An
  // accessor function returning a reference would not extend its life in the same way.
  for (const DialogItem& item : dialog2003().items) {
    // Passes over everything but icon statics. The mask 0x1F cuts out the kind of static, so flags
    // such as kGroup do not disturb the comparison.
    if (item.windowClass.kind != NameOrOrdinal::kOrdinal || item.windowClass.ordinal != kStatic ||
        (item.style & 0x1F) != kSsIcon)
      continue;
    SCOPED_TRACE(describe(item.title));
    ASSERT_EQ(item.title.kind, NameOrOrdinal::kOrdinal);
    // Follows the number to the group it names, which catches an icon that the dialog refers to
    // but the program does not carry, even if the item table were changed along with the dialog.
    EXPECT_EQ(findResources(scr(), kRtGroupIcon, item.title.ordinal).size(), 1u);
  }
}

// --- icons --------------------------------------------------------------------------

struct GroupEntry {
  // Wide enough for both layouts, as icons store width and height in bytes and cursors in words.
  int width, height, colours, reserved, planes, bitCount;
  uint32_t bytes;
  // The number of the separate icon or cursor resource that holds the image.
  uint16_t id;
};

// Entries of a group directory: 14 bytes each after the 6-byte header.
std::vector<GroupEntry> groupEntries(const Resource& group, uint16_t type, std::string& error) {
  // Returns an empty list both for a malformed directory and for one with no entries; error is set
  // in the first case alone.
  std::vector<GroupEntry> out;
  const std::vector<uint8_t>& d = group.data;
  // The size is tested first, so the words behind it are not read from a shorter block. The type
  // is 1 for icons and 2 for cursors.
  if (d.size() < 6 || word16(&d[0]) != 0 || word16(&d[2]) != type) {
    error = "not a group directory of type " + std::to_string(type);
    return out;
  }
  size_t count = word16(&d[4]);
  // Requires the exact size, which also keeps the loop within the data: one entry takes 20 bytes,
  // two take 34.
  if (d.size() != 6 + 14 * count) {
    error = "group directory of " + std::to_string(d.size()) + " bytes for " + std::to_string(count) + " entries";
    return out;
  }
  for (size_t i = 0; i < count; ++i) {
    // From offset 4 on both layouts agree: planes, bit count, size of the image and its number.
    // Only the first four bytes differ, and cursors have no colour count there, so they get 0.
    const uint8_t* e = &d[6 + 14 * i];
    if (type == 1)  // icons: bytes for width, height, colours, reserved
      out.push_back({e[0], e[1], e[2], e[3], word16(e + 4), word16(e + 6), dword32(e + 8), word16(e + 12)});
    else  // cursors: words for width and height
      out.push_back({word16(e), word16(e + 2), 0, 0, word16(e + 4), word16(e + 6), dword32(e + 8), word16(e + 12)});
  }
  return out;
}

// The one image of an icon group, decoded; a failure if anything is amiss.
bool iconPicture(uint16_t id, DecodedImage& image) {
  // Goes from the group to the image it names and decodes that. Each way to return false has
  // recorded a failure before.
  const Resource* group = single(kRtGroupIcon, id);
  if (group == nullptr) return false;
  std::string error;
  std::vector<GroupEntry> entries = groupEntries(*group, 1, error);
  // A directory that could not be read arrives here as an empty list, so this covers it too, and
  // the message then ends with the reason.
  if (entries.size() != 1) {
    ADD_FAILURE() << "icon " << id << ": " << entries.size() << " images, one expected " << error;
    return false;
  }
  const Resource* data = single(kRtIcon, entries[0].id);
  if (data == nullptr) return false;
  if (!decodeImage(data->data.data(), data->data.size(), image, error)) {
    ADD_FAILURE() << "icon " << id << ": " << error;
    return false;
  }
  return true;
}

TEST(Icons, EachGroupHasOne32x32ImageIn16ColoursWithAMask) {
  for (const Group& icon : kIcons) {
    SCOPED_TRACE("icon " + std::to_string(icon.id) + " (" + icon.file + ")");
    const Resource* group = single(kRtGroupIcon, icon.id);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->language, kGerman);
    std::string error;
    std::vector<GroupEntry> entries = groupEntries(*group, 1, error);
    ASSERT_EQ(entries.size(), 1u) << error;
    const GroupEntry& e = entries[0];
    EXPECT_EQ(e.width, 32);
    EXPECT_EQ(e.height, 32);
    EXPECT_EQ(e.colours, 16);
    EXPECT_EQ(e.reserved, 0);
    EXPECT_EQ(e.planes, 1);
    EXPECT_EQ(e.bitCount, 4);
    const Resource* data = single(kRtIcon, e.id);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->language, kGerman);
    // The size stated in the group must be that of the image resource, since the two are stored
    // apart and could disagree.
    EXPECT_EQ(e.bytes, data->data.size());
    DecodedImage image;
    ASSERT_TRUE(decodeImage(data->data.data(), data->data.size(), image, error)) << error;
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.headerHeight, 64) << "colour bits and mask";
    EXPECT_EQ(image.planes, 1);
    EXPECT_EQ(image.bitCount, 4);
    // Compares the order of the colours as well, not just which ones are present.
    EXPECT_EQ(image.palette, sixteenColours());
  }
}

struct Box {
  // Both edges belong to the box, hence the + 1 in the sizes: left 3 and right 10 make a width of
  // 8.
  int left, top, right, bottom;  // inclusive
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// Groups of 4-connected pixels of which the test holds, as bounding boxes.
std::vector<Box> patches(const Picture& p, const std::function<bool(int32_t)>& in) {
  // A flood fill with a list of its own instead of recursion. Boxes come out in the order in which
  // a scan by rows meets the first pixel of each patch, not sorted by column.
  std::vector<Box> out;
  std::vector<bool> seen(p.pixels.size(), false);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Each pixel not yet taken starts a new patch, so the number of boxes is the number of
      // separate shapes.
      if (seen[y * p.width + x] || !in(p.at(x, y))) continue;
      Box b{x, y, x, y};
      std::vector<std::pair<int, int>> todo = {{x, y}};
      seen[y * p.width + x] = true;
      while (!todo.empty()) {
        // Copies the pair, which must happen before pop_back destroys the element.
        auto [cx, cy] = todo.back();
        todo.pop_back();
        b = {std::min(b.left, cx), std::min(b.top, cy), std::max(b.right, cx), std::max(b.bottom, cy)};
        // No diagonal steps, so shapes that touch just at a corner remain separate patches.
        const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : step) {
          int nx = cx + s[0], ny = cy + s[1];
          // The bounds come before the index; otherwise a step to the left from column 0 would
          // land on the last pixel of the previous row.
          if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
          if (seen[ny * p.width + nx] || !in(p.at(nx, ny))) continue;
          // Marked when put on the list, not when taken off, so no pixel is listed twice.
          seen[ny * p.width + nx] = true;
          todo.push_back({nx, ny});
        }
      }
      out.push_back(b);
    }
  return out;
}

std::vector<Box> patches(const Picture& p, int32_t colour) {
  return patches(p, [colour](int32_t c) { return c == colour; });
}

// Blocks grouped into columns by their left edges, left to right: the
// number in each column, and whether every column stands on one bottom line.
std::vector<int> columnCounts(std::vector<Box> blocks, bool& bottomAligned) {
  // Works on its own copy of the list, so the sorting leaves the caller's order alone.
  std::sort(blocks.begin(), blocks.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
  std::vector<int> counts;
  std::vector<int> bottoms;
  // Far enough left that the first block opens a column, since pixel columns start at 0. Without
  // that, counts.back() would be called on an empty list.
  int left = -100;
  for (const Box& b : blocks) {
    // Measured from the first block of the column, not from the previous one, so a slow drift
    // cannot join columns. Left edges 0, 0, 11, 22, 22, 22 give the counts 2, 1, 3.
    if (b.left - left > 2) {
      counts.push_back(0);
      bottoms.push_back(-1);
      left = b.left;
    }
    ++counts.back();
    bottoms.back() = std::max(bottoms.back(), b.bottom);
  }
  // With no blocks the predicate is not called, so bottoms[0] is not read and the result is true;
  // callers check the number of blocks beforehand.
  bottomAligned = std::all_of(bottoms.begin(), bottoms.end(), [&](int v) { return v == bottoms[0]; });
  return counts;
}

// The right and bottom limits are exclusive, unlike those of Box, and the defaults span a 32 by 32
// picture. Nothing is clipped, so callers keep the range inside the picture.
size_t countColour(const Picture& p, int32_t colour, int x0 = 0, int y0 = 0, int x1 = 32, int y1 = 32) {
  size_t n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += p.at(x, y) == colour;
  return n;
}

// The distinct colours in use; comparing with an exact set rejects stray colours as well as
// missing ones.
std::set<int32_t> colours(const Picture& p) { return std::set<int32_t>(p.pixels.begin(), p.pixels.end()); }

// What each picture must show, checked on its pixels.
void checkEllipses(const Picture& p) {
  // Looks for the pure blue alone, so the dark blue shadow neither enlarges a disc nor joins it to
  // its neighbour.
  std::vector<Box> discs = patches(p, kBlue);
  // Leaves this function and not the test that called it, so the remaining icons are still
  // checked.
  ASSERT_EQ(discs.size(), 6u) << "six blue discs";
  bool aligned = false;
  EXPECT_EQ(columnCounts(discs, aligned), (std::vector<int>{2, 1, 3}));
  EXPECT_TRUE(aligned) << "the columns stand on one bottom line";
  for (const Box& d : discs) {
    EXPECT_EQ(d.width(), 8);
    EXPECT_EQ(d.height(), 8);
    // The shadow at the lower right: dark blue next to the disc, black beyond.
    const int midY = d.top + 5, midX = d.left + 4;
    EXPECT_EQ(p.at(d.right + 1, midY), kDarkBlue);
    EXPECT_EQ(p.at(d.right + 2, midY), kBlack);
    EXPECT_EQ(p.at(midX, d.bottom + 1), kDarkBlue);
    EXPECT_EQ(p.at(midX, d.bottom + 2), kBlack);
    // A disc at the edge of the picture has no pixel to its left to look at.
    if (d.left > 0) {
      EXPECT_EQ(p.at(d.left - 1, d.top + 3), kTransparent) << "no shadow at the left";
    }
  }
  EXPECT_EQ(colours(p), (std::set<int32_t>{kTransparent, kBlack, kDarkBlue, kBlue}));
}

void checkRectangles(const Picture& p) {
  std::vector<Box> bars = patches(p, kBlue);
  ASSERT_EQ(bars.size(), 6u) << "six blue bars";
  bool aligned = false;
  EXPECT_EQ(columnCounts(bars, aligned), (std::vector<int>{2, 4}));
  EXPECT_TRUE(aligned) << "the columns stand on one bottom line";
  for (const Box& b : bars) {
    EXPECT_EQ(b.width(), 12);
    EXPECT_EQ(b.height(), 4);
    // The shadow is the bar moved by one pixel right and down, so both strips begin one pixel late
    // and meet in the corner. A bar of 12 by 4 shows 4 shadow pixels at the right and 12 below,
    // the corner counted in both.
    for (int y = b.top + 1; y <= b.bottom + 1; ++y) EXPECT_EQ(p.at(b.right + 1, y), kBlack) << "shadow at the right";
    for (int x = b.left + 1; x <= b.right + 1; ++x) EXPECT_EQ(p.at(x, b.bottom + 1), kBlack) << "shadow at the bottom";
  }
  EXPECT_EQ(colours(p), (std::set<int32_t>{kTransparent, kBlack, kBlue}));
}

void checkSpeed(const Picture& p) {
  EXPECT_EQ(colours(p), (std::set<int32_t>{kTransparent, kBlack, kGrey}));
  // Solid black at the upper right, solid grey at the lower left, and in
  // between a checkered arrow: grey and black alternating in both directions.
  EXPECT_GT(countColour(p, kBlack, 22, 0, 32, 10), 30u);
  EXPECT_EQ(countColour(p, kGrey, 22, 0, 32, 10), 0u);
  EXPECT_GT(countColour(p, kGrey, 0, 22, 10, 32), 15u);
  EXPECT_EQ(countColour(p, kBlack, 0, 22, 10, 32), 0u);
  int checkered = 0;
  // Stops at 23 so that the neighbours looked at, one to the right and one below, stay well inside
  // the picture.
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x) {
      int32_t c = p.at(x, y);
      // A pixel counts when both neighbours have the other one of the two colours. Solid areas
      // therefore add nothing, and neither does a pixel next to a transparent one.
      if ((c == kGrey || c == kBlack) && p.at(x + 1, y) == (c == kGrey ? kBlack : kGrey) &&
          p.at(x, y + 1) == (c == kGrey ? kBlack : kGrey))
        ++checkered;
    }
  EXPECT_GT(checkered, 20) << "a checkered arrow in the middle";
}

void checkSpring(const Picture& p) {
  EXPECT_EQ(colours(p), (std::set<int32_t>{kTransparent, kBlack, kGrey}));
  // Open at both sides: the wire leaves the left and right edges on the same
  // rows, so that icons set side by side join.
  std::vector<int> leftRows, rightRows;
  for (int y = 0; y < 32; ++y) {
    if (p.at(0, y) != kTransparent) leftRows.push_back(y);
    if (p.at(31, y) != kTransparent) rightRows.push_back(y);
  }
  EXPECT_FALSE(leftRows.empty());
  // Equal rows are what lets the wire continue when the dialog sets three of these icons in a row.
  EXPECT_EQ(leftRows, rightRows);
  // Across the middle: nothing in the top and bottom quarters.
  EXPECT_EQ(countColour(p, kTransparent, 0, 0, 32, 8), 256u);
  // A band of 32 by 8 pixels has 256, so every one of them must be transparent.
  EXPECT_EQ(countColour(p, kTransparent, 0, 24, 32, 32), 256u);
  // Three loops: their front strands cross a row above the wire three times.
  int strands = 0;
  // Counts the starts of grey runs, not grey pixels: grey at 4, 5, 14, 15, 24 and 25 makes 3. The
  // test for x == 0 comes first, so column -1 is not read.
  for (int x = 0; x < 32; ++x) strands += p.at(x, 12) == kGrey && (x == 0 || p.at(x - 1, 12) != kGrey);
  EXPECT_EQ(strands, 3);
}

void checkDayNight(const Picture& p) {
  // The sun, yellow with red dots, at the upper right; the night, black with
  // a yellow and white rim, at the lower left; black arcs in the other two
  // quarters join them.
  EXPECT_GT(countColour(p, kYellow, 16, 0, 32, 16), 40u);
  // Counts separate patches, so one large red area would not pass for several dots.
  EXPECT_GE(patches(p, kRed).size(), 6u) << "red dots";
  // Covers the lower half and the upper left up to column 13; columns 14 and 15 of the upper half
  // are left out, which gives the sun's edge some room.
  EXPECT_EQ(countColour(p, kRed, 0, 16, 32, 32) + countColour(p, kRed, 0, 0, 14, 16), 0u) << "red only by the sun";
  EXPECT_GT(countColour(p, kBlack, 0, 16, 16, 32), 80u);
  EXPECT_GT(countColour(p, kWhite, 0, 16, 16, 32), 8u);
  EXPECT_GT(countColour(p, kYellow, 0, 16, 16, 32), 5u);
  // The right half and the upper left quarter together leave the lower left quarter as the one
  // place where white may appear.
  EXPECT_EQ(countColour(p, kWhite, 16, 0, 32, 32) + countColour(p, kWhite, 0, 0, 16, 16), 0u);
  EXPECT_GT(countColour(p, kBlack, 0, 0, 14, 14), 15u) << "the arc through the upper left";
  EXPECT_GT(countColour(p, kBlack, 18, 18, 32, 32), 15u) << "the arc through the lower right";
}

// 32 times 32 pixels, all transparent. The image itself must still exist in full, as the test
// before requires of all icons.
void checkEmpty(const Picture& p) { EXPECT_EQ(countColour(p, kTransparent), 1024u); }

TEST(Icons, PicturesShowWhatTheyStandFor) {
  const std::map<uint16_t, std::function<void(const Picture&)>> checks = {
      {100, checkEllipses}, {102, checkRectangles}, {104, checkSpeed},
      {107, checkSpring},   {111, checkDayNight},   {114, checkEmpty},
  };
  for (const Group& icon : kIcons) {
    SCOPED_TRACE("icon " + std::to_string(icon.id) + " (" + icon.file + ")");
    DecodedImage image;
    // decodeImage's result is used right after, so a missing or unreadable icon ends the test
    // here.
    ASSERT_TRUE(iconPicture(icon.id, image));
    // at() throws for a number without an entry, so an icon lacking a check cannot slip through
    // unnoticed.
    checks.at(icon.id)(image.picture);
  }
}

// --- cursor 117 ----------------------------------------------------------------------

struct ExpectedCursorImage {
  // Together with the position in the array, the depth tells the images apart; the hotspot is
  // counted from the upper left pixel.
  int bitCount;
  int hotspotX, hotspotY;
};
// In the order of the group directory: first the image in 16 colours, then the monochrome one.
// Both cursor tests rely on that order.
const ExpectedCursorImage kCursorImages[] = {{4, 4, 7}, {1, 7, 2}};

TEST(Cursor117, GroupNamesTwoImagesWithTheirDepths) {
  const Resource* group = single(kRtGroupCursor, 117);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->language, kNeutral);
  std::string error;
  std::vector<GroupEntry> entries = groupEntries(*group, 2, error);
  ASSERT_EQ(entries.size(), std::size(kCursorImages)) << error;
  for (size_t k = 0; k < entries.size(); ++k) {
    SCOPED_TRACE("image " + std::to_string(k + 1));
    const GroupEntry& e = entries[k];
    EXPECT_EQ(e.width, 32);
    EXPECT_EQ(e.height, 64) << "colour bits and mask, as the image header gives it";
    EXPECT_EQ(e.planes, 1);
    EXPECT_EQ(e.bitCount, kCursorImages[k].bitCount);
    const Resource* data = single(kRtCursor, e.id);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->language, kNeutral);
    // The size covers the whole cursor resource, including the four bytes of the hotspot before
    // the image.
    EXPECT_EQ(e.bytes, data->data.size());
  }
}

TEST(Cursor117, ImagesWithTheirHotspotsAndPictures) {
  const Resource* group = single(kRtGroupCursor, 117);
  ASSERT_NE(group, nullptr);
  std::string error;
  std::vector<GroupEntry> entries = groupEntries(*group, 2, error);
  ASSERT_EQ(entries.size(), std::size(kCursorImages)) << error;
  std::vector<Picture> pictures;
  for (size_t k = 0; k < entries.size(); ++k) {
    SCOPED_TRACE("image " + std::to_string(k + 1));
    const ExpectedCursorImage& want = kCursorImages[k];
    const Resource* data = single(kRtCursor, entries[k].id);
    ASSERT_NE(data, nullptr);
    // Guards the two words read next and keeps the length passed to the decoder, size - 4, from
    // wrapping below zero.
    ASSERT_GT(data->data.size(), 4u);
    EXPECT_EQ(word16(&data->data[0]), want.hotspotX);
    EXPECT_EQ(word16(&data->data[2]), want.hotspotY);
    DecodedImage image;
    // Cursor data begins with the hotspot as two words; what follows has the same form as icon
    // data, so the same decoder serves from offset 4 on.
    ASSERT_TRUE(decodeImage(data->data.data() + 4, data->data.size() - 4, image, error)) << error;
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.planes, 1);
    EXPECT_EQ(image.bitCount, want.bitCount);
    EXPECT_EQ(image.palette, paletteForBits(want.bitCount));
    EXPECT_NE(image.picture.at(want.hotspotX, want.hotspotY), kTransparent) << "the hotspot lies on the picture";
    // Reached once per image, as any ASSERT above ends the test, so both pictures exist when they
    // are looked at by index below.
    pictures.push_back(image.picture);
  }

  // 16 colours: the red crayon down the left edge, the blue one along the
  // top, the green one diagonally between; their tips meet at the hotspot.
  const Picture& fan = pictures[0];
  // The regions have room to spare around each crayon and the counts are lower limits, so small
  // changes to the drawing pass while a swapped or missing crayon fails.
  EXPECT_GT(countColour(fan, kRed, 0, 20, 8, 32), 20u);
  EXPECT_GT(countColour(fan, kBlue, 20, 0, 32, 8), 20u);
  EXPECT_GT(countColour(fan, kGreen, 20, 20, 32, 32), 20u);
  EXPECT_EQ(countColour(fan, kRed, 10, 0, 32, 32), 0u);
  EXPECT_EQ(countColour(fan, kBlue, 0, 12, 32, 32), 0u);
  size_t nearTip = 0;
  // Adds one for each colour found, not for each pixel. The region spans columns 0 to 9 and rows 2
  // to 11 around the hotspot at 4, 7.
  for (int32_t c : {kRed, kGreen, kBlue}) nearTip += countColour(fan, c, 0, 2, 10, 12) > 0;
  EXPECT_EQ(nearTip, 3u) << "all three crayons reach the corner of the hotspot";

  // Monochrome: three upright crayons side by side, white inside black
  // outlines, tips up; the hotspot just below the left tip.
  const Picture& upright = pictures[1];
  // One row above the hotspot at 7, 2.
  EXPECT_EQ(upright.at(7, 1), kBlack) << "the left tip";
  EXPECT_EQ(upright.at(7, 0), kTransparent);
  // Takes black and white together, so an outline and its filling form one patch per crayon.
  std::vector<Box> crayons = patches(upright, [](int32_t c) { return c != kTransparent; });
  ASSERT_EQ(crayons.size(), 3u) << "three crayons side by side";
  for (const Box& c : crayons) {
    EXPECT_EQ(c.top, 1) << "tips up";
    EXPECT_GE(c.height(), 24) << "upright";
    EXPECT_LE(c.width(), 9);
    EXPECT_EQ(upright.at(c.left + c.width() / 2, c.top), kBlack) << "an outlined tip";
    // The + 1 turns the inclusive edges of the box into the exclusive limits that countColour
    // expects.
    EXPECT_GT(countColour(upright, kWhite, c.left, c.top, c.right + 1, c.bottom + 1), 40u) << "white inside";
    // Just the bottom row of the box, where any white would mean a gap in the outline.
    EXPECT_EQ(countColour(upright, kWhite, c.left, c.bottom, c.right + 1, c.bottom + 1), 0u) << "outlined below";
    for (int y = c.top; y <= c.bottom; ++y) {
      // Asks for "not white" instead of black, because the box is wider than the tip and its
      // corners may be transparent.
      EXPECT_NE(upright.at(c.left, y), kWhite) << "outlined at the left, row " << y;
      EXPECT_NE(upright.at(c.right, y), kWhite) << "outlined at the right, row " << y;
    }
  }
}

// --- string table ----------------------------------------------------------------------

TEST(StringTable, HoldsTheDescribedStrings) {
  const std::map<int, std::string> expected = {
      {1, "Vexo32 (a riddle)"},
      {100, "Vexo32 (a riddle)"},
      {1001, "control.ini"},
      {1002, "ScreenSaver"},
      {1007, "ScreenSaver.Vexo32"},
      {1008, "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, and "
             "then try again."},
      {1009, "windows.hlp"},
      {1010, "Screen Saver"},
  };
  // Receives just the strings that are not empty, so an unexpected additional string fails the
  // comparison as much as a missing one.
  std::map<int, std::string> found;
  for (const Resource& r : scr().resources) {
    if (!r.type.isNumber || r.type.number != kRtString) continue;
    SCOPED_TRACE("string block " + std::to_string(r.name.number));
    EXPECT_EQ(r.language, kGerman);
    // Block n holds strings 16 (n - 1) to 16 (n - 1) + 15, each a count
    // and that many characters.
    size_t at = 0;
    // A block has 16 places whether or not they are used; an unused one is a count of 0 and still
    // takes its two bytes.
    for (int k = 0; k < 16; ++k) {
      ASSERT_LE(at + 2, r.data.size());
      size_t length = word16(&r.data[at]);
      at += 2;
      // The count is in characters of two bytes each, so both the count and the text are checked
      // against the end before they are read.
      ASSERT_LE(at + 2 * length, r.data.size());
      std::u16string text;
      for (size_t i = 0; i < length; ++i) text += static_cast<char16_t>(word16(&r.data[at + 2 * i]));
      at += 2 * length;
      // Block 63 and place 9 give 16 * 62 + 9 = 1001; block 7 and place 4 give 100.
      if (length > 0) found[16 * (r.name.number - 1) + k] = u8(text);
    }
    // Nothing may follow the sixteenth string.
    EXPECT_EQ(at, r.data.size());
  }
  EXPECT_EQ(found, expected);
}

// --- version block -----------------------------------------------------------------------

VersionBlock versionBlock() {
  // On failure the tests receive a root without usable children, and their ASSERT checks stop them
  // from there.
  VersionBlock root;
  const Resource* r = single(kRtVersion, 1);
  if (r == nullptr) return root;
  std::string error;
  if (!parseVersionBlock(r->data.data(), r->data.size(), root, error)) ADD_FAILURE() << "version: " << error;
  return root;
}

TEST(Version, FixedPartAsDescribed) {
  VersionBlock root = versionBlock();
  EXPECT_EQ(u8(root.key), "VS_VERSION_INFO");
  FixedFileInfo f;
  std::string error;
  ASSERT_TRUE(readFixedFileInfo(root, f, error)) << error;
  EXPECT_EQ(f.signature, 0xFEEF04BDu);
  EXPECT_EQ(f.structVersion, 0x00010000u);
  FourNumbers v = versionNumbers();
  // Checked before the comparisons, so a badly given version is reported as such and not as a
  // fault of the program file.
  ASSERT_TRUE(v.ok) << "the version given, '" << gVersion << "', is not MAJOR.MINOR.PATCH";
  // For 1.2.0 this is 0x00010002, and the low half below it is 0: the third number sits in its
  // upper 16 bits.
  EXPECT_EQ(f.fileVersionMS, (v.n[0] << 16) | v.n[1]) << gVersion;
  EXPECT_EQ(f.fileVersionLS, v.n[2] << 16) << gVersion << ", and a fourth number of 0";
  EXPECT_EQ(f.productVersionMS, (v.n[0] << 16) | v.n[1]);
  EXPECT_EQ(f.productVersionLS, v.n[2] << 16);
  EXPECT_EQ(f.flagsMask, 0x3Fu);
  EXPECT_EQ(f.flags, 0u);
  EXPECT_EQ(f.os, 0x40004u) << "32-bit Windows on Windows NT";
  EXPECT_EQ(f.fileType, 1u) << "an application";
  EXPECT_EQ(f.fileSubtype, 0u);
  EXPECT_EQ(f.dateMS, 0u);
  EXPECT_EQ(f.dateLS, 0u);
}

TEST(Version, OneUnicodeUsEnglishStringTable) {
  VersionBlock root = versionBlock();
  const VersionBlock* strings = child(root, u"StringFileInfo");
  ASSERT_NE(strings, nullptr);
  ASSERT_EQ(strings->children.size(), 1u);
  const VersionBlock& table = strings->children[0];
  // The key is the language and the code page written as hexadecimal digits; 04B0 is 1200, the
  // code page of UTF-16.
  EXPECT_EQ(u8(table.key), "040904B0") << "language 0x0409, code page 1200";
  // A list and not a map, so the order of the entries and any repeated name matter too.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"CompanyName", "Omba, Hamburg"},
      {"FileDescription", "Vexo32"},
      {"FileVersion", versionText()},
      {"InternalName", "vexo32"},
      {"LegalCopyright", "Copyright (C) 2026 Omba, Hamburg. MIT License."},
      {"OriginalFilename", "Vexo32.scr"},
      {"ProductName", "Omba Vexo32"},
      {"ProductVersion", versionText()},
  };
  std::vector<std::pair<std::string, std::string>> found;
  for (const VersionBlock& entry : table.children) {
    SCOPED_TRACE(u8(entry.key));
    EXPECT_EQ(entry.type, 1) << "a text value";
    // Counted in characters, not bytes: "Vexo32" has a length of 7.
    EXPECT_EQ(entry.valueLength, entry.text.size() + 1) << "characters with the terminating zero";
    EXPECT_TRUE(entry.children.empty());
    found.push_back({u8(entry.key), u8(entry.text)});
  }
  EXPECT_EQ(found, expected);
}

TEST(Version, TranslationListsThatOneTable) {
  VersionBlock root = versionBlock();
  const VersionBlock* vars = child(root, u"VarFileInfo");
  ASSERT_NE(vars, nullptr);
  const VersionBlock* translation = child(*vars, u"Translation");
  ASSERT_NE(translation, nullptr);
  EXPECT_EQ(translation->type, 0);
  ASSERT_EQ(translation->bytes.size(), 4u) << "one pair";
  // The language comes first, then the code page. The pair must name the same table as the key
  // "040904B0" above, because programs use it to build the key they look up.
  EXPECT_EQ(word16(&translation->bytes[0]), 0x0409);
  EXPECT_EQ(word16(&translation->bytes[2]), 1200);
  EXPECT_EQ(root.children.size(), 2u) << "StringFileInfo and VarFileInfo only";
}

// --- the module description ----------------------------------------------------------------

TEST(ModuleDescription, LiesInReadOnlyData) {
  const std::string text = "SCRNSAVE: Vexo32 (a riddle)";
  // With the zero included, a longer text that merely begins like this one does not match.
  const std::string wanted(text.c_str(), text.size() + 1);  // with its terminating zero
  // Read again because the search runs over the raw bytes of each section.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(readFileBytes(gScrPath, bytes));
  std::vector<std::string> holders;
  for (const Section& s : scr().sections) {
    std::string raw(bytes.begin() + s.rawOffset, bytes.begin() + s.rawOffset + s.rawSize);
    // Searches the sections one by one, so the flags checked below belong to the section that
    // holds the text.
    if (raw.find(wanted) == std::string::npos) continue;
    holders.push_back(s.name);
    SCOPED_TRACE("section " + s.name);
    EXPECT_TRUE(s.characteristics & kScnInitializedData);
    EXPECT_TRUE(s.characteristics & kScnRead);
    EXPECT_FALSE(s.characteristics & kScnWrite) << "read-only";
    EXPECT_FALSE(s.characteristics & (kScnExecute | kScnCode));
  }
  // Fails both when the text is nowhere and when it lies in more than one section.
  EXPECT_EQ(holders.size(), 1u) << "the text in one section";
}

TEST(Executable, MachineMatchesItsHeader) {
  const PeFile& pe = scr();
  // The machine number and the 32 or 64 bit form are separate fields of the file; 0x8664 stands
  // for x64 and 0x014C for 32-bit x86.
  EXPECT_EQ(pe.machine, pe.is64 ? 0x8664 : 0x014C);
}

}  // namespace
}  // namespace vexo_res

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Counted after InitGoogleTest has taken its own options out of argv, so exactly the path and
  // the version must remain.
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PATH/Vexo32.scr VERSION [gtest options]\n", argv[0]);
    return 2;
  }
  // Both must be set before the tests run, as scr() reads the path at its first call and keeps the
  // outcome.
  vexo_res::gScrPath = argv[1];
  vexo_res::gVersion = argv[2];
  return RUN_ALL_TESTS();
}
