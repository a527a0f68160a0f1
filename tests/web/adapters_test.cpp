// The web adapters on Node, over the stand-in browser of
// fakes/web_browser.js: the stored values' text, the store over
// localStorage (also refused), the clocks, the canvas drawing with the
// scroll's semantics, the timer, and the settings page's controls.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/config/config_dialog.h"
#include "core/ports/clock.h"
#include "core/ports/draw.h"
#include "core/ports/screen.h"
#include "core/ports/window.h"
#include "core/records.h"
#include "core/saver/saver_window.h"
#include "core/settings/settings.h"
#include "core/settings/store.h"
#include "platform/common/block_pixels.h"
#include "platform/web/clock.h"
#include "platform/web/dialog.h"
#include "platform/web/stored_value.h"
#include "platform/web/web.h"
#include "res/resource_ids.h"

namespace {

// clang-format off
EM_JS(void, resetBrowser, (int width, int height), {
    var f = globalThis.vexoFake;
    f.refuseStorage = false;
    f.refuseWrites = false;
    f.items.clear();
    f.alerts.length = 0;
    Module['canvas'] = width > 0 ? new f.Canvas(width, height) : undefined;
    Module['sampleCanvas'] = new f.Canvas(192, 208);
    Module.vexoHidden = undefined;
    Module.ended = [];
    Module['dialogEnded'] = function(result) { Module.ended.push(result); };
    var controls = {};
    [701, 702, 703, 704, 705, 706, 707, 708, 1001, 1002, 112].forEach(function(id) {
        // Focus is a flag that focus() sets and nothing here clears, so several controls may show
        // it; it starts afresh with resetBrowser.
        controls[id] = {value: "", checked: false, disabled: false, focused: false,
                        focus: function() { this.focused = true; }};
    });
    Module['controls'] = controls;
    Module.problems = {};
    Module['fieldProblem'] = function(id, text) { if (text) Module.problems[id] = text; else delete Module.problems[id]; };
});

// The message beside field id, or "".
EM_JS(void, fieldProblem, (int id, char* text, int size), {
    stringToUTF8(Module.problems[id] || "", text, size);
});
// An empty message deletes its entry in the fieldProblem hook, so this counts the fields marked
// now, not those marked at some time.
EM_JS(int, fieldsMarked, (), { return Object.keys(Module.problems).length; });

// The two refusals are separate: with storage refused the store cannot be opened, with writes
// refused it opens and the save fails later. resetBrowser lifts both.
EM_JS(void, refuseStorage, (int storage, int writes), {
    globalThis.vexoFake.refuseStorage = storage !== 0;
    globalThis.vexoFake.refuseWrites = writes !== 0;
});

EM_JS(void, putItem, (const char* name, const char* value), {
    globalThis.vexoFake.items.set(UTF8ToString(name), UTF8ToString(value));
});

// The item's text, or "(none)".
EM_JS(void, itemText, (const char* name, char* text, int size), {
    var items = globalThis.vexoFake.items;
    var n = UTF8ToString(name);
    stringToUTF8(items.has(n) ? items.get(n) : "(none)", text, size);
});

EM_JS(int, itemCount, (), { return globalThis.vexoFake.items.size; });

EM_JS(int, alertCount, (), { return globalThis.vexoFake.alerts.length; });
// Alerts are kept in the order they were shown, from 0; an index past the last one gives "".
EM_JS(void, alertAt, (int i, char* text, int size), {
    var a = globalThis.vexoFake.alerts;
    stringToUTF8(i < a.length ? a[i] : "", text, size);
});
EM_JS(void, lastAlert, (char* text, int size), {
    var a = globalThis.vexoFake.alerts;
    stringToUTF8(a.length ? a[a.length - 1] : "", text, size);
});

// A pixel of the page's canvas (or of the sample canvas) as 0xAARRGGBB.
EM_JS(uint32_t, canvasPixel, (int samples, int x, int y), {
    var p = (samples ? Module['sampleCanvas'] : Module['canvas']).pixel(x, y);
    return ((p[3] << 24) | (p[0] << 16) | (p[1] << 8) | p[2]) >>> 0;
});

// Gives every pixel of the page's canvas its own opaque colour: red x,
// green y, blue 7 (after the adapter made its context, which clears it).
EM_JS(void, paintPattern, (), {
    var c = Module['canvas'];
    c.getContext("2d", {alpha: false});
    for (var y = 0; y < c.height; y++)
        for (var x = 0; x < c.width; x++) c.setPixel(x, y, [x, y, 7, 255]);
});

// Replaces both the value and the check mark and raises no event, so a test must itself call the
// check or command that a page would run after an edit.
EM_JS(void, setControl, (int id, const char* value, int checked), {
    Module['controls'][id].value = UTF8ToString(value);
    Module['controls'][id].checked = checked !== 0;
});
EM_JS(void, controlValue, (int id, char* text, int size), {
    stringToUTF8(String(Module['controls'][id].value), text, size);
});
EM_JS(int, controlChecked, (int id), { return Module['controls'][id].checked ? 1 : 0; });
// Tells whether the control has had the focus since resetBrowser, not whether it has it still.
EM_JS(int, controlFocused, (int id), { return Module['controls'][id].focused ? 1 : 0; });
// The result the dialog last ended with: 1 for OK, 0 for Cancel, and -1 while it has not ended.
EM_JS(int, dialogEndedWith, (), { return Module.ended.length ? Module.ended[Module.ended.length - 1] : -1; });

EM_JS(int, intervalRunning, (), { return Module.vexoInterval ? 1 : 0; });

// The browser's calendar clock stopped at ms after 1970 (UTC); a negative
// ms starts the real one again.
EM_JS(void, stopBrowserClockAt, (double ms), { globalThis.vexoFake.setNow(ms < 0 ? null : ms); });

// The pixels of the page's canvas that are not black.
EM_JS(int, litPixels, (), {
    var c = Module['canvas'];
    var lit = 0;
    for (var k = 0; k < c.pixels.length; k += 4) lit += c.pixels[k] | c.pixels[k + 1] | c.pixels[k + 2] ? 1 : 0;
    return lit;
});
// clang-format on

constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// The colour paintPattern gives to (x, y), in canvasPixel's order: (3, 2) is 0xFF030207. It holds
// for coordinates from 0 to 255, one byte each, which the 64 x 48 canvas keeps well within.
uint32_t patternAt(int x, int y) { return 0xFF000000u | (static_cast<uint32_t>(x) << 16) | (y << 8) | 7u; }

// The pages' entry points (pages.cpp).
extern "C" void webSaverStart(int width, int height, double ratio);
extern "C" void webSaverStop();
// Answers 1 when the settings were stored and the dialog ended, and 0 when a field was marked
// instead.
extern "C" int webDialogOk();
extern "C" int webDialogSpin(int id, int step);
// Checks the fields and updates their marks without storing; 1 means that no field is in the way
// of OK.
extern "C" int webDialogCheck();
// The page's way to give a command: unlike configCommand, which the tests also call directly, it
// puts the check of the fields before OK.
extern "C" int webDialogCommand(int command, int argument);

// Empty when the field is not marked. The buffer must hold the longest message in UTF-8, where
// quotes and ellipses take three bytes each, since stringToUTF8 cuts what does not fit.
std::string problemAt(int id) {
    char text[256];
    fieldProblem(id, text, sizeof text);
    return text;
}

std::string item(const char* name) {
    char text[64];
    itemText(name, text, sizeof text);
    return text;
}

// An item's name in localStorage is the key's path, a backslash and the value's name, so the
// user's and the machine's values share one storage without meeting.
std::string userItem(const char* name) { return std::string(kUserKeyPath) + "\\" + name; }
std::string machineItem(const char* name) { return std::string(kMachineKeyPath) + "\\" + name; }

std::string control(int id) {
    char text[64];
    controlValue(id, text, sizeof text);
    return text;
}

// For the tests that touch the page or the core's records, both of which outlast a single test in
// this process.
class Web : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order inside SetUp is free, but the core's records, the page and the adapter's
        // screen figures are separate states, and leaving one out would let an earlier test's
        // values through.
        resetCoreRecords();
        resetBrowser(64, 48);
        // The screen is larger than the 64 x 48 canvas on purpose: the dialog's limits follow the
        // screen, and the drawing is clipped by the canvas.
        setWebScreenSize(1024, 768);
        setWebPixelRatio(1.0);
    }
};

// The stored values' text.

TEST(StoredValue, ReadsDecimalNumbersOf32BitsAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
    };
    // The accepted range joins the signed and the unsigned one, from -2147483648 to 4294967295,
    // and a negative number gives its two's complement bits: -2 is 0xFFFFFFFE. One step beyond
    // either end is refused, as are blanks, a plus sign and anything after the digits.
    const Case cases[] = {
        {"25", true, 25},
        {"0", true, 0},
        {"-2", true, 0xFFFFFFFEu},
        {"-2147483648", true, 0x80000000u},
        {"4294967295", true, 0xFFFFFFFFu},
        {"8388736", true, 0x800080u},
        {"", false, 0},
        {"-", false, 0},
        {" 25", false, 0},
        {"25 ", false, 0},
        {"+25", false, 0},
        {"2.5", false, 0},
        {"1e3", false, 0},
        {"0x19", false, 0},
        {"25px", false, 0},
        {"true", false, 0},
        {"4294967296", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A value that no row expects, to show that a refused text leaves the caller's variable
        // untouched.
        uint32_t value = 12345;
        EXPECT_EQ(parseStoredDword(c.text, &value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 12345u);
    }
}

// The text is the signed reading of the 32 bits, so 0xFFFFFFFF is written as -1. Reading also
// takes 4294967295 for the same bits, but writing does not produce it.
TEST(StoredValue, WritesTheSignedDecimalThatReadsBack) {
    const uint32_t values[] = {0, 25, 0xFFFFFFFEu, 0x800080u, 0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFFu};
    const char* texts[] = {"0", "25", "-2", "8388736", "-2147483648", "2147483647", "-1"};
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
        // The longest text is "-2147483648", 11 characters and the closing zero, which
        // kStoredDwordText has to leave room for.
        char text[kStoredDwordText];
        formatStoredDword(values[i], text);
        EXPECT_STREQ(text, texts[i]);
        uint32_t back = 0;
        ASSERT_TRUE(parseStoredDword(text, &back));
        EXPECT_EQ(back, values[i]);
    }
}

// The store over localStorage.

TEST_F(Web, AnEmptyStorageLoadsTheDefaultsAndWritesNothing) {
    loadSettings();
    EXPECT_EQ(settings.xSize, 25);
    EXPECT_EQ(settings.Gravity, -2);
    EXPECT_EQ(settings.Color, 0x800080u);
    EXPECT_EQ(itemCount(), 0);
    EXPECT_EQ(alertCount(), 0);
}

TEST_F(Web, ASaveKeepsEveryValueUnderItsKeysPathAndLoadsBack) {
    loadSettings();
    settings.Gravity = -2;
    settings.Color = 0x800000;
    settings.Tune = -150;
    ASSERT_EQ(saveSettings(), 0);
    // A save writes the settings that were not changed as well, so the count is that of the whole
    // table.
    EXPECT_EQ(itemCount(), kSettingCount);
    EXPECT_EQ(item(userItem("Gravity").c_str()), "-2");
    EXPECT_EQ(item(userItem("Color").c_str()), "8388608");
    EXPECT_EQ(item(machineItem("Tune").c_str()), "-150");
    // The path is spelled out here, while userItem would follow a change of the constant: settings
    // people have already stored are found under exactly this name.
    EXPECT_EQ(item("Control Panel\\Screen Saver.Vexo\\xSize"), "25");

    // Without this the record would still hold what was just saved, and the load would have
    // nothing to show.
    settings = initialSettings;
    loadSettings();
    EXPECT_EQ(settings.Gravity, -2);
    EXPECT_EQ(settings.Color, 0x800000u);
    EXPECT_EQ(settings.Tune, -150);
}

// Each row stores one text and looks at one member of the record through a member pointer. Numbers
// load as they stand, even -99 for Gravity, as a load does not apply the limits; the others give
// the default, as "40px" gives 25.
TEST_F(Web, AValueThatIsNotA32BitNumberLoadsAsItsDefault) {
    struct Case {
        const char* name;
        const char* text;
        int32_t Settings::*field;
        int32_t loaded;
    };
    const Case cases[] = {
        {"xSize", "40", &Settings::xSize, 40},       {"xSize", "40px", &Settings::xSize, 25},
        {"ySize", "", &Settings::ySize, 20},         {"Speed", "0", &Settings::Speed, 0},
        {"Speed", "fast", &Settings::Speed, 14},     {"Gravity", "-99", &Settings::Gravity, -99},
        {"Gravity", "-2.5", &Settings::Gravity, -2}, {"xSpace", "99999999999", &Settings::xSpace, 8},
        {"doRect", "true", &Settings::doRect, 0},    {"ySpace5", "[object Object]", &Settings::ySpace5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.text);
        // Clears the item of the row before, which would otherwise be loaded along with this one.
        resetBrowser(64, 48);
        settings = initialSettings;
        putItem(userItem(c.name).c_str(), c.text);
        loadSettings();
        EXPECT_EQ(settings.*c.field, c.loaded);
        EXPECT_EQ(item(userItem(c.name).c_str()), c.text) << "a load writes nothing";
    }
}

TEST_F(Web, ARefusedStorageCannotLoadOrSaveAndSaysSo) {
    // The initial record has an xSize of 0 and the defaults have 25, so the checks below can tell
    // a record left alone from one filled with defaults.
    settings = initialSettings;
    refuseStorage(1, 0);
    loadSettings();
    char text[128];
    ASSERT_EQ(alertCount(), 1);
    lastAlert(text, sizeof text);
    EXPECT_STREQ(text, "Vexo\n\nCannot load settings\n  ");
    EXPECT_EQ(settings.xSize, 0) << "the record keeps what it held";
    EXPECT_EQ(settings.Color, 0x800000u);

    EXPECT_EQ(saveSettings(), static_cast<int32_t>(StoreResult::CannotOpen));
    lastAlert(text, sizeof text);
    EXPECT_STREQ(text, "Vexo\n\nCannot save settings\n  ");
}

TEST_F(Web, AWriteTheStorageRefusesFailsTheSave) {
    loadSettings();
    // Opening still works here and the first write fails, which is why the result is CannotWrite
    // and not CannotOpen.
    refuseStorage(0, 1);
    EXPECT_EQ(saveSettings(), static_cast<int32_t>(StoreResult::CannotWrite));
    EXPECT_EQ(itemCount(), 0);
}

// localStorage has no keys of its own, so a key counts as present once an item lies under its
// path. Before that, opening it for reading answers Missing and leaves the handle null; in an open
// key, a value that is absent answers Missing too.
TEST_F(Web, AKeyOpenedForReadingIsMissingUntilItHasAValue) {
    StoreKey key = nullptr;
    EXPECT_EQ(openStoreKey(StoreScope::Machine, StoreAccess::Read, &key), StoreResult::Missing);
    EXPECT_EQ(key, nullptr);
    putItem(machineItem("Tune").c_str(), "50");
    ASSERT_EQ(openStoreKey(StoreScope::Machine, StoreAccess::Read, &key), StoreResult::Ok);
    uint32_t value = 0;
    EXPECT_EQ(readStoreDword(key, "Tune", &value), StoreResult::Ok);
    EXPECT_EQ(value, 50u);
    EXPECT_EQ(readStoreDword(key, "Sum", &value), StoreResult::Missing);
    closeStoreKey(key);
}

// The clocks.

TEST(Clock, MillisecondsWrapEvery2To32) {
    const double wrap = 4294967296.0;
    struct Case {
        double time;
        uint32_t clock;
    };
    // The fraction is dropped, not rounded: half a millisecond before the wrap still reads
    // 4294967295, where rounding would already give 0.
    const Case cases[] = {
        {0.0, 0},
        {14.9, 14},
        {wrap - 0.5, 4294967295u},
        {wrap + 14.7, 14},
        {1766242800123.4, static_cast<uint32_t>(1766242800123ull % 4294967296ull)},
    };
    for (const Case& c : cases) EXPECT_EQ(wrappedMilliseconds(c.time), c.clock) << c.time;
    // The core's own difference stays right across the wrap.
    EXPECT_EQ(wrappedMilliseconds(wrap + 14) - wrappedMilliseconds(wrap - 16), 30u);
}

// The test runs with TZ=Asia/Kolkata, 5:30 ahead of UTC all year.
TEST(Clock, TheLocalTimeIsTheBrowsersTimeZones) {
    // The two clocks are read one after the other, so a pair whose seconds differ is dropped and
    // read again, three times at most.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const TimeOfDay utc = utcTimeOfDay();
        const TimeOfDay local = localTimeOfDay();
        if (utc.second != local.second) continue;  // a second passed between the two
        const int u = utc.hour * 60 + utc.minute;
        const int l = local.hour * 60 + local.minute;
        // Adding a day before the remainder covers a local time past midnight: 20:00 UTC is minute
        // 1200 and 01:30 is minute 90, and 90 - 1200 + 1440 = 330.
        EXPECT_EQ((l - u + 1440) % 1440, 330);
        EXPECT_GE(utc.year, 2024);
        EXPECT_LE(utc.dayOfWeek, 6);
        return;
    }
    FAIL() << "the seconds never matched";
}

// Fine tuning needs to step the system's clock, which a page has no means to do, so each of the
// three questions is answered with false.
TEST(Clock, APageCannotSetTheClock) {
    EXPECT_FALSE(saverRunsFineTuning());
    EXPECT_FALSE(haveClockRight());
    EXPECT_FALSE(stepSystemClock(utcTimeOfDay(), 1));
}

// The page's DPI: 96 times its device pixel ratio, to the nearest whole.

TEST_F(Web, ThePagesDpiIsItsPixelRatioTimes96ToTheNearestWhole) {
    struct Case {
        double ratio;
        int32_t dpi;
    };
    // 1.1 gives 105.6 and so 106. The result does not fall to 0: 0.001 gives 0.096, which is
    // raised to 1. A ratio of 100 is still taken; above it, at 0, below 0 or when not finite, 96
    // stands in.
    const Case cases[] = {
        {1.0, 96},
        {1.1, 106},
        {1.25, 120},
        {1.5, 144},
        {1.75, 168},
        {2.0, 192},
        {3.0, 288},
        {0.5, 48},
        {0.001, 1},
        {100.0, 9600},
        // Not a pixel ratio: 96.
        {100.01, 96},
        {101.0, 96},
        {1e300, 96},
        {0.0, 96},
        {-1.5, 96},
        {__builtin_nan(""), 96},
        {__builtin_inf(), 96},
        {-__builtin_inf(), 96},
    };
    for (const Case& c : cases) {
        setWebPixelRatio(c.ratio);
        EXPECT_EQ(screenDpi(), c.dpi) << c.ratio;
    }
    // The geometry's screen, in 96-DPI pixels.
    setWebScreenSize(1920, 1080);
    // The size was given in device pixels and is divided by the ratio: 1920 / 1.5 = 1280 and 1080
    // / 1.5 = 720.
    setWebPixelRatio(1.5);
    EXPECT_EQ(screenWidth(), 1280);
    EXPECT_EQ(screenHeight(), 720);
}

// Drawing on the canvas.

TEST(BlockPixels, AnEllipseTouchesTheMiddleOfEachEdgeAndLeavesTheCorners) {
    EXPECT_FALSE(blockCovers(0, 0, 25, 20, false));
    EXPECT_FALSE(blockCovers(24, 19, 25, 20, false));
    EXPECT_TRUE(blockCovers(12, 0, 25, 20, false));
    EXPECT_TRUE(blockCovers(0, 10, 25, 20, false));
    EXPECT_TRUE(blockCovers(24, 9, 25, 20, false));
    EXPECT_TRUE(blockCovers(12, 19, 25, 20, false));
    EXPECT_TRUE(blockCovers(0, 0, 25, 20, true));
    // A point outside the cell is not covered, even for a rectangle; the test that walks a ring
    // around a block relies on this.
    EXPECT_FALSE(blockCovers(25, 0, 25, 20, true));
    // Blocks of one pixel across are drawn whole.
    for (int y = 0; y < 5; ++y) EXPECT_TRUE(blockCovers(0, y, 1, 5, false)) << y;
    // Symmetric in both directions.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 25; ++x) {
            // In a cell of 25 x 20 the mirror of column x is 24 - x and that of row y is 19 - y,
            // so the shape must look the same from either side.
            EXPECT_EQ(blockCovers(x, y, 25, 20, false), blockCovers(24 - x, y, 25, 20, false));
            EXPECT_EQ(blockCovers(x, y, 25, 20, false), blockCovers(x, 19 - y, 25, 20, false));
        }
}

TEST_F(Web, ABlockIsCopiedInItsColourOnBlack) {
    DrawContext dc = getWindowContext(webWindow());
    ASSERT_NE(dc, nullptr);
    Brush brush = makeSolidBrush(0x0080FF);  // orange: red FF, green 80, blue 00
    BlockImage image = makeBlockImage(dc, 10, 8, brush, false);
    ASSERT_NE(image, nullptr);
    copyBlockImage(dc, image, 20, 30, 10, 8);
    // (25, 34) is column 5, row 4 of the cell drawn at (20, 30), its middle. The brush's 0x0080FF
    // has red lowest, the canvas reading has it highest, so the same orange reads FFFF8000.
    EXPECT_EQ(canvasPixel(0, 25, 34), 0xFFFF8000u);
    EXPECT_EQ(canvasPixel(0, 20, 30), kOpaqueBlack) << "the ellipse's corner is black";
    EXPECT_EQ(canvasPixel(0, 30, 34), kOpaqueBlack) << "nothing right of the block";
    freeBlockImage(image);

    image = makeBlockImage(dc, 10, 8, brush, true);
    // Of the 10 x 8 cell, 4 columns and 4 rows lie on the 64 x 48 canvas; the two corners of that
    // part are read below.
    copyBlockImage(dc, image, 60, 44, 10, 8);  // clipped by the canvas's edge
    EXPECT_EQ(canvasPixel(0, 60, 44), 0xFFFF8000u);
    EXPECT_EQ(canvasPixel(0, 63, 47), 0xFFFF8000u);
    freeBlockImage(image);
    freeBrush(brush);
    releaseWindowContext(webWindow(), dc);
}

// A block paints its shape alone: around an ellipse the canvas keeps what
// it showed, so that where blocks overlap both show.
TEST_F(Web, ABlockLeavesWhatLiesAroundItsShapeAsItWas) {
    constexpr int x0 = 20, y0 = 30, w = 10, h = 8;
    for (const bool rectangular : {false, true}) {
        SCOPED_TRACE(rectangular ? "rectangle" : "ellipse");
        // Painted anew for each shape, as the block of the previous pass is still on the canvas.
        paintPattern();
        DrawContext dc = getWindowContext(webWindow());
        ASSERT_NE(dc, nullptr);
        Brush brush = makeSolidBrush(0x0080FF);
        BlockImage image = makeBlockImage(dc, w, h, brush, rectangular);
        ASSERT_NE(image, nullptr);
        copyBlockImage(dc, image, x0, y0, w, h);
        int outside = 0;
        // Goes one pixel beyond the cell on each side, so that a block drawn too large or a pixel
        // off is noticed as well.
        for (int y = y0 - 1; y <= y0 + h; ++y)
            for (int x = x0 - 1; x <= x0 + w; ++x) {
                const bool covered = blockCovers(x - x0, y - y0, w, h, rectangular);
                outside += !covered;
                // An exact comparison for both cases: a covered pixel has the brush's colour, any
                // other one still has the pattern's, so black painted into the corners would fail.
                ASSERT_EQ(canvasPixel(0, x, y), covered ? 0xFFFF8000u : patternAt(x, y)) << x << "," << y;
            }
        // The ring around the cell is 2 (w + h) + 4 pixels; an ellipse leaves
        // its corners besides.
        EXPECT_GT(outside, rectangular ? 0 : 2 * (w + h) + 4) << "no corner left";
        freeBlockImage(image);
        freeBrush(brush);
        releaseWindowContext(webWindow(), dc);
    }
}

TEST_F(Web, AScrollMovesThePixelsPaintsTheDestinationAndKeepsTheUncoveredPart) {
    paintPattern();
    // Left, top, right and bottom, with right and bottom outside: 20 x 10 pixels, which the scroll
    // by (3, -2) brings to columns 13 to 32 and rows 8 to 17.
    const Rect rect = {10, 10, 30, 20};
    scrollWindowRect(webWindow(), 3, -2, rect);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool destination = x >= 13 && x < 33 && y >= 8 && y < 18;
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            // A destination pixel shows what lay 3 to its left and 2 below, so (13, 8) has the
            // colour of (10, 10). The part of the old rectangle that the new one does not cover,
            // such as (10, 19), keeps its pixels.
            ASSERT_EQ(canvasPixel(0, x, y), destination ? patternAt(x - 3, y + 2) : patternAt(x, y));
        }
}

TEST_F(Web, AScrollWhoseSourceLeavesTheCanvasBlackensTheDestinationThere) {
    paintPattern();
    const Rect rect = {-5, 40, 10, 52};  // beyond the left and the bottom edge
    // The destination is columns -1 to 13 and rows 34 to 45. A pixel there comes from 4 to its
    // left and 6 below: (4, 36) from (0, 42), which exists, but (0, 36) from column -4 and (8, 42)
    // from row 48, which do not.
    scrollWindowRect(webWindow(), 4, -6, rect);
    EXPECT_EQ(canvasPixel(0, 0, 36), kOpaqueBlack) << "source x -4";
    EXPECT_EQ(canvasPixel(0, 4, 36), patternAt(0, 42));
    EXPECT_EQ(canvasPixel(0, 8, 42), kOpaqueBlack) << "source y 48";
    EXPECT_EQ(canvasPixel(0, 12, 36), patternAt(8, 42));
    EXPECT_EQ(canvasPixel(0, 20, 36), patternAt(20, 36)) << "outside the destination";
}

TEST_F(Web, BlackeningStaysOnTheCanvas) {
    paintPattern();
    DrawContext dc = getWindowContext(webWindow());
    // On the canvas this leaves columns 60 to 63 of rows 0 and 1. The pixels just left of it and
    // just below it must keep the pattern, as right and bottom are outside.
    blackenRect(dc, Rect{60, -10, 100, 2});
    EXPECT_EQ(canvasPixel(0, 63, 1), kOpaqueBlack);
    EXPECT_EQ(canvasPixel(0, 59, 1), patternAt(59, 1));
    EXPECT_EQ(canvasPixel(0, 63, 2), patternAt(63, 2));
    blackenClientArea(webWindow(), dc);
    EXPECT_EQ(canvasPixel(0, 0, 0), kOpaqueBlack);
    EXPECT_EQ(canvasPixel(0, 63, 47), kOpaqueBlack);
}

TEST_F(Web, WithoutACanvasThereIsNoContextAndTheSaverStillStartsAndStops) {
    // A width of 0 leaves the page without a canvas, so there is no context to draw with, and the
    // saver must get through create, tick and destroy without one.
    resetBrowser(0, 0);
    EXPECT_EQ(getWindowContext(webWindow()), nullptr);
    saverCreate(webWindow());
    saverTick(webWindow());
    EXPECT_EQ(saverWindow.blockImage, nullptr);
    saverDestroy(webWindow());
    EXPECT_EQ(intervalRunning(), 0);
}

// A start of the clock page (the first, or one after a new size) shows the
// time at once, whatever its second; the test runs in Asia/Kolkata, 5:30
// ahead of UTC.
TEST_F(Web, TheClockPageShowsTheTimeAsSoonAsItStarts) {
    struct Case {
        int hour, minute, second;
        // A digit is shown by as many blocks as its value, the seconds included: 23:45:59 needs 2
        // + 3 + 4 + 5 + 5 + 9 = 28.
        int blocks;  // the digits added up
    };
    const Case cases[] = {
        {19, 59, 0, 24},
        {10, 0, 20, 3},
        {23, 45, 59, 28},
        {0, 0, 1, 1},
    };
    // Counted with blockCovers, the same rule the drawn blocks are held to above, so the expected
    // number of lit pixels follows the shape if it changes.
    int ellipse = 0;  // the pixels of one block of the defaults, 25 x 20
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 25; ++x) ellipse += blockCovers(x, y, 25, 20, false) ? 1 : 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" + std::to_string(c.second));
        // From local time back to UTC: 19:59 is minute 1199, and (1199 - 330 + 1440) % 1440 = 869,
        // which is 14:29. The added day keeps times before 5:30 from going negative.
        const double utcSeconds = ((c.hour * 60 + c.minute - 330 + 1440) % 1440) * 60.0 + c.second;
        // A quarter of a second into the second, and standing still, so that the drawn time cannot
        // move on while the pixels are counted.
        stopBrowserClockAt((1798761600.0 + utcSeconds) * 1000.0 + 250.0);  // 2027-01-01
        for (const int width : {400, 300}) {  // the start, then a restart on a new size
            resetCoreRecords();
            resetBrowser(width, 260);
            webSaverStart(width, 260, 1.0);
            // The product is exact because the default gaps keep the blocks apart; overlapping
            // ones would light fewer pixels. Across, the defaults take 3 * (2 * 25 + 8) + 2 * 30 =
            // 234 pixels, which fits the narrower canvas too.
            EXPECT_EQ(litPixels(), c.blocks * ellipse) << "on " << width << " x 260";
            EXPECT_EQ(saverWindow.prevTime.second, c.second);
            webSaverStop();
        }
    }
    // The stopped clock belongs to the whole process, so the real one is started again for the
    // tests that follow.
    stopBrowserClockAt(-1);
    EXPECT_EQ(intervalRunning(), 0);
}

// The saver's timer: stopped, it leaves nothing running (else Node would
// not end).
TEST_F(Web, TheTimerRunsUntilItIsStopped) {
    EXPECT_EQ(startTimer(webWindow(), kSaverTimerId, kSaverTickMs), kSaverTimerId);
    EXPECT_EQ(intervalRunning(), 1);
    stopTimer(webWindow(), kSaverTimerId);
    EXPECT_EQ(intervalRunning(), 0);
}

// The settings page's controls.

TEST(Controls, ReadANumberAsADialogDoes) {
    struct Case {
        const char* text;
        bool isSigned;
        int32_t value;
    };
    // Blanks around the number are allowed, a plus sign is not. The unsigned reading goes up to
    // 4294967295, handed back as the same 32 bits, -1; the signed one ends at 2147483647. A text
    // that is no number in the chosen reading gives 0, as "-3" does unsigned.
    const Case cases[] = {
        {"40", false, 40},
        {" 40 ", false, 40},
        {"-3", true, -3},
        {"-3", false, 0},
        {"4294967295", false, -1},
        {"2147483647", true, 2147483647},
        {"2147483648", true, 0},
        {"-2147483648", true, INT32_MIN},
        {"4294967296", false, 0},
        {"12a", false, 0},
        {"", false, 0},
        {"-", true, 0},
        {"1 2", false, 0},
        {"+40", true, 0},
        {"0", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + std::string(c.text) + '"');
        EXPECT_EQ(controlTextInt(c.text, c.isSigned), c.value);
        // A number where it reads as one; "0" is the one 0 that is.
        int32_t value = 12345;
        // controlTextInt answers 0 both for "0" and for a text it cannot read; this function tells
        // the two apart and leaves the variable alone in the second case.
        const bool number = controlTextNumber(c.text, c.isSigned, &value);
        EXPECT_EQ(number, c.value != 0 || std::strcmp(c.text, "0") == 0);
        EXPECT_EQ(value, number ? c.value : 12345);
    }
}

// A field that holds no whole number within its limits is marked at the
// field with what is wrong, and OK stores nothing until it is mended. On
// this screen of 1024 x 768 the block width goes from 1 to 170, the gap
// between a pair's columns from 1 - xSize.
TEST_F(Web, OkStoresNothingWhileAFieldHoldsNoNumberWithinItsLimits) {
    struct Case {
        int id;
        const char* text;
        const char* problem;
        const char* mended;
    };
    // Three kinds of message: an empty or blank field is asked for a number, a text that is none
    // is quoted, and a number outside the limits is repeated, even one too large for 32 bits. A
    // quoted text is cut to 20 characters, not bytes, with an ellipsis after it.
    const Case cases[] = {
        {IDC_EDIT_XSIZE, "4o", "\u201C4o\u201D is not a whole number: type one from 1 to 170.", "40"},
        {IDC_EDIT_XSIZE, "40px", "\u201C40px\u201D is not a whole number: type one from 1 to 170.", "40"},
        {IDC_EDIT_XSIZE, "+40", "\u201C+40\u201D is not a whole number: type one from 1 to 170.", "40"},
        {IDC_EDIT_XSIZE, "", "Type a whole number from 1 to 170.", "40"},
        {IDC_EDIT_XSIZE, "   ", "Type a whole number from 1 to 170.", " 40 "},
        {IDC_EDIT_XSIZE, "0", "0 is beyond the limits: type a whole number from 1 to 170.", "1"},
        {IDC_EDIT_XSIZE, "171", "171 is beyond the limits: type a whole number from 1 to 170.", "100"},
        {IDC_EDIT_XSIZE, "-5", "-5 is beyond the limits: type a whole number from 1 to 170.", "5"},
        {IDC_EDIT_XSIZE, "99999999999", "99999999999 is beyond the limits: type a whole number from 1 to 170.", "9"},
        {IDC_EDIT_XSPACE, "-25", "-25 is beyond the limits: type a whole number from -24 to 341.", "-24"},
        {IDC_EDIT_SPEED, "101", "101 is beyond the limits: type a whole number from 1 to 100.", "100"},
        {IDC_EDIT_GRAVITY, "-11", "-11 is beyond the limits: type a whole number from -10 to 10.", "-10"},
        {IDC_EDIT_GRAVITY, "2.5", "\u201C2.5\u201D is not a whole number: type one from -10 to 10.", "2"},
        {IDC_EDIT_YSPACE5, "aaaaaaaaaaaaaaaaaaaaaaaaa",
         "\u201C" "aaaaaaaaaaaaaaaaaaaa\u2026\u201D is not a whole number: type one from -107 to 191.", "15"},
        {IDC_EDIT_YSIZE, "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
         "\u201C\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u2026\u201D is not a whole "
         "number: type one from 1 to 76.", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"");
        // The page comes first: configInitDialog loads from its storage and fills its controls, so
        // a reset after it would empty the fields again. With nothing stored, the other fields
        // hold the defaults.
        resetBrowser(64, 48);
        resetCoreRecords();
        configInitDialog(webWindow());
        setControl(c.id, c.text, 0);
        EXPECT_EQ(webDialogOk(), 0);
        EXPECT_EQ(webDialogCommand(IDC_OK, 0), 0) << "the OK command asks the same";
        EXPECT_EQ(dialogEndedWith(), -1) << "the dialog goes on";
        EXPECT_EQ(itemCount(), 0) << "nothing is stored";
        EXPECT_EQ(problemAt(c.id), c.problem);
        EXPECT_EQ(fieldsMarked(), 1) << "the other fields hold their numbers";
        EXPECT_EQ(controlFocused(c.id), 1);
        EXPECT_EQ(control(c.id), c.text) << "what was typed stays";

        setControl(c.id, c.mended, 0);
        EXPECT_EQ(webDialogCheck(), 1);
        EXPECT_EQ(fieldsMarked(), 0) << "the mark goes as the field is mended";
        EXPECT_EQ(webDialogOk(), 1);
        EXPECT_EQ(dialogEndedWith(), 1);
        int32_t Settings::*member = nullptr;
        bool isSigned = false;
        // The stored item goes by the setting's name, which the control's id does not give, so the
        // member the field shows is looked up and then found in kSettingFields. The item holds the
        // number itself: " 40 " is stored as 40.
        ASSERT_TRUE(editFieldShows(c.id, &member, &isSigned));
        for (const SettingField& f : kSettingFields)
            if (f.member == member) EXPECT_EQ(item(userItem(f.name).c_str()), std::to_string(controlTextInt(c.mended, isSigned)));
    }
}

// Each within its limits, the layout may still be too large for the
// screen: OK would shrink it, and stores nothing instead; the fields it
// would change say what they fit with.
TEST_F(Web, OkStoresNothingWhileTheLayoutDoesNotFitTheScreen) {
    configInitDialog(webWindow());
    setControl(IDC_EDIT_XSIZE, "170", 0);  // 3 * (2 * 170 + 8) + 2 * 30 = 1104 of 1023
    EXPECT_EQ(webDialogOk(), 0);
    EXPECT_EQ(itemCount(), 0);
    // The three proposals belong together: 3 * (2 * 162 + 0) + 2 * 22 = 1016, within the 1023
    // there are. Entering just one of them need not be enough, so the test types all three before
    // it asks again.
    EXPECT_EQ(problemAt(IDC_EDIT_XSIZE), "With the other values the clock is too large for the screen: it fits with 162 here.");
    EXPECT_EQ(problemAt(IDC_EDIT_XSPACE), "With the other values the clock is too large for the screen: it fits with 0 here.");
    EXPECT_EQ(problemAt(IDC_EDIT_XSPACE2), "With the other values the clock is too large for the screen: it fits with 22 here.");
    EXPECT_EQ(fieldsMarked(), 3);
    EXPECT_EQ(controlFocused(IDC_EDIT_XSIZE), 1);
    EXPECT_EQ(settings.xSize, 25) << "the record stays as loaded";
    setControl(IDC_EDIT_XSIZE, "162", 0);
    setControl(IDC_EDIT_XSPACE, "0", 0);
    setControl(IDC_EDIT_XSPACE2, "22", 0);
    EXPECT_EQ(webDialogCheck(), 1);
    EXPECT_EQ(webDialogOk(), 1);
    EXPECT_EQ(item(userItem("xSize").c_str()), "162");
}

// A gap's lower limit follows the block size as typed, not as stored.
TEST_F(Web, AGapsLimitFollowsTheTypedBlockSize) {
    configInitDialog(webWindow());
    setControl(IDC_EDIT_XSIZE, "30", 0);
    // With 30 typed as the block width the lowest gap is 1 - 30 = -29; measured against the loaded
    // 25 it would be -24 and this field would be marked as well.
    setControl(IDC_EDIT_XSPACE, "-29", 0);
    setControl(IDC_EDIT_YSIZE, "4o", 0);
    setControl(IDC_EDIT_SPEED, "0", 0);
    EXPECT_EQ(webDialogOk(), 0);
    // Two marks, for ySize and Speed; a third would mean that the gap was judged by the wrong
    // width.
    EXPECT_EQ(fieldsMarked(), 2) << problemAt(IDC_EDIT_XSPACE);
    EXPECT_NE(problemAt(IDC_EDIT_YSIZE), "");
    EXPECT_NE(problemAt(IDC_EDIT_SPEED), "");
    EXPECT_EQ(controlFocused(IDC_EDIT_YSIZE), 1) << "the first one marked has the focus";
    setControl(IDC_EDIT_YSIZE, "20", 0);
    setControl(IDC_EDIT_SPEED, "1", 0);
    EXPECT_EQ(webDialogOk(), 1);
    EXPECT_EQ(item(userItem("xSize").c_str()), "30");
    EXPECT_EQ(item(userItem("xSpace").c_str()), "-29");
}

// A spin button waits for a field that holds no number (it would count
// from 0), and brings a number beyond its limits within them.
TEST_F(Web, ASpinButtonWaitsForAFieldThatHoldsNoNumber) {
    configInitDialog(webWindow());
    setControl(IDC_EDIT_XSIZE, "4o", 0);
    // The spin buttons are numbered from IDC_SPIN_FIRST, the block width's. Speed itself holds a
    // good number here, yet its button does nothing while another field cannot be read.
    webDialogSpin(IDC_SPIN_FIRST + 6, 1);  // Speed up
    EXPECT_EQ(control(IDC_EDIT_SPEED), "14");
    EXPECT_EQ(control(IDC_EDIT_XSIZE), "4o");
    EXPECT_NE(problemAt(IDC_EDIT_XSIZE), "");
    EXPECT_EQ(controlFocused(IDC_EDIT_XSIZE), 1);

    setControl(IDC_EDIT_XSIZE, "40", 0);
    setControl(IDC_EDIT_SPEED, "500", 0);
    // 500 is taken as typed and brought to the upper limit of 100, not refused, although OK would
    // mark the same number.
    webDialogSpin(IDC_SPIN_FIRST + 6, 1);
    EXPECT_EQ(control(IDC_EDIT_SPEED), "100");
    EXPECT_EQ(control(IDC_EDIT_XSIZE), "40");
    EXPECT_EQ(fieldsMarked(), 0);
    EXPECT_EQ(itemCount(), 0) << "a spin stores nothing";
}

TEST_F(Web, TheDialogShowsTheStoredSettingsNormalisedAndSavesThemOnOk) {
    putItem(userItem("xSize").c_str(), "40");
    // Above the limit of 100, to show that the dialog brings a stored value within its limits
    // before it shows it, and that OK then stores the corrected one.
    putItem(userItem("Speed").c_str(), "250");
    putItem(userItem("doRect").c_str(), "1");
    configInitDialog(webWindow());
    EXPECT_EQ(control(IDC_EDIT_XSIZE), "40");
    EXPECT_EQ(control(IDC_EDIT_SPEED), "100");
    EXPECT_EQ(control(IDC_EDIT_GRAVITY), "-2");
    EXPECT_EQ(controlChecked(IDC_RECTANGLES), 1);
    EXPECT_EQ(controlChecked(IDC_ELLIPSES), 0);

    setControl(IDC_EDIT_YSIZE, "12", 0);
    setControl(IDC_ELLIPSES, "", 1);
    setControl(IDC_RECTANGLES, "", 0);
    configCommand(webWindow(), IDC_OK, 0);
    EXPECT_EQ(dialogEndedWith(), 1);
    EXPECT_EQ(item(userItem("ySize").c_str()), "12");
    EXPECT_EQ(item(userItem("Speed").c_str()), "100");
    EXPECT_EQ(item(userItem("doRect").c_str()), "0");
}

TEST_F(Web, FineTuningThatThePageDoesNotOfferKeepsItsStoredState) {
    putItem(machineItem("Tune").c_str(), "150");
    putItem(machineItem("Sum").c_str(), "7");
    putItem(userItem("Fine").c_str(), "1");
    configInitDialog(webWindow());
    // OK writes the whole record, so settings without a control on the page are kept only because
    // the dialog loaded them first; starting from defaults would overwrite them.
    configCommand(webWindow(), IDC_OK, 0);
    EXPECT_EQ(item(machineItem("Tune").c_str()), "150");
    EXPECT_EQ(item(machineItem("Sum").c_str()), "7");
    EXPECT_EQ(item(userItem("Fine").c_str()), "1");
}

TEST_F(Web, CancelSavesNothing) {
    configInitDialog(webWindow());
    setControl(IDC_EDIT_XSIZE, "77", 0);
    configCommand(webWindow(), IDC_CANCEL, 0);
    EXPECT_EQ(dialogEndedWith(), 0);
    EXPECT_EQ(itemCount(), 0);
}

TEST_F(Web, ASpinButtonTakesTheTypedTextAndStopsAtTheLimit) {
    configInitDialog(webWindow());
    setControl(IDC_EDIT_XSIZE, "40", 0);
    // The step starts from the typed 40 and not from the loaded 25, so an edit that has not been
    // saved is not lost.
    configSpin(webWindow(), IDC_SPIN_FIRST, 1);
    EXPECT_EQ(control(IDC_EDIT_XSIZE), "41");
    EXPECT_EQ(controlFocused(IDC_EDIT_XSIZE), 1);
    setControl(IDC_EDIT_SPEED, "100", 0);
    configSpin(webWindow(), IDC_SPIN_FIRST + 6, 1);
    EXPECT_EQ(control(IDC_EDIT_SPEED), "100");
}

// The help speaks of what the page has, not of the setup dialog or of
// fine tuning, which a page does not offer; the about text follows.
TEST_F(Web, TheHelpTellsWhatThePageHas) {
    configInitDialog(webWindow());
    configCommand(webWindow(), IDC_HELP_TEXT, 0);
    // One command shows two messages in turn, the help and then the about text, so alertAt reads
    // them by position.
    ASSERT_EQ(alertCount(), 2);
    char text[1024];
    alertAt(0, text, sizeof text);
    const std::string help = text;
    // Searching backwards from position 0 can match just the beginning, so this asks whether the
    // help starts with the title and its first sentence.
    EXPECT_EQ(help.rfind("Vexo\n\nVexo is a riddle, guess what it shows.\n", 0), 0u) << help;
    for (const char* word : {"this page", "OK saves", "Cancel", "full screen", "Enter or Space"})
        EXPECT_NE(help.find(word), std::string::npos) << word << " in: " << help;
    for (const char* word : {"setup dialog", "fine tuning", "system component"})
        EXPECT_EQ(help.find(word), std::string::npos) << word << " in: " << help;
    alertAt(1, text, sizeof text);
    EXPECT_EQ(std::string(text).rfind("About ..\n\nVexo32 (a riddle)\n", 0), 0u) << text;
}

TEST_F(Web, APickedColourReachesTheSamplesAtOnce) {
    configInitDialog(webWindow());
    setControl(IDC_COLOR_CHOOSER, "#ff8000", 0);
    configCommand(webWindow(), IDC_COLOR_CHOOSER, 0);
    EXPECT_EQ(settings.Color, 0x0080FFu);
    // In the page the repaint arrives as a command of its own, posted after the colour was taken.
    // Nothing delivers posted commands to this test, so it sends the command itself before looking
    // at the pixels.
    configCommand(webWindow(), IDC_SAMPLE_PAINT, 0);  // the chain's last step, posted
    SamplePlace p;
    ASSERT_TRUE(samplePlace(501, &p));
    EXPECT_EQ(canvasPixel(1, p.x + p.width / 2, p.y + p.height / 2), 0xFFFF8000u);
    // 0 means that the alpha is 0 too: the sample canvas stays transparent there, unlike the
    // saver's canvas, where the corners are opaque black.
    EXPECT_EQ(canvasPixel(1, p.x, p.y), 0u) << "an ellipse leaves the page's background in the corners";
    ASSERT_TRUE(samplePlace(508, &p));
    EXPECT_EQ(canvasPixel(1, p.x + p.width / 2, p.y + p.height / 2), 0xFFFF8000u);
    EXPECT_FALSE(samplePlace(IDC_SAMPLE_FRACTION, &p)) << "fine tuning's sample is not shown";

    setControl(IDC_COLOR_CHOOSER, "", 0);  // a picker that holds no colour
    configCommand(webWindow(), IDC_COLOR_CHOOSER, 0);
    // A text that is no colour leaves the earlier choice in the record instead of turning it
    // black.
    EXPECT_EQ(settings.Color, 0x0080FFu);
    configCommand(webWindow(), IDC_CANCEL, 0);
}

}  // namespace
