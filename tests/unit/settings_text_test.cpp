// The settings as NAME=VALUE text: what a change may say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/settings/settings_text.h"
#include "fakes/fake_platform.h"

namespace {

// Runs parseSettingChange over two tables, one of assignments it takes and one of those it
// refuses. The field it answers is an index into kSettingFields, so the numbers here follow the
// order of that table, and names match whatever their case: "xsize" and "xSize" both give 0.
TEST(SettingChanges, NamesAndValuesAreChecked) {
    // Tune is held in hundredths, so "1.50" gives 150 and "-0.25" gives -25, and a comma serves as
    // the decimal point too. Colours are stored with blue highest, which turns #ff8000 into
    // 0x0080ff. A colour number may use the full 32 bits, and 4294967295 comes back as -1.
    const struct {
        const char* assignment;
        int field;
        int32_t value;
    } good[] = {
        {"xSize=40", 0, 40},
        {"xsize=40", 0, 40},
        {"XSPACE=-3", 1, -3},
        {"xSpace2=+12", 2, 12},
        {"ySize=0x11", 3, 17},
        {"Gravity=-2147483648", 8, INT32_MIN},
        {"doRect=1", 6, 1},
        {"Speed=0", 7, 0},
        {"Color=0x00c0ff", 9, 0x00c0ff},
        {"Color=#ff8000", 9, 0x0080ff},
        {"Color=4294967295", 9, -1},
        {"Fine=0", 10, 0},
        {"Tune=1.50", 11, 150},
        {"Tune=-0.25", 11, -25},
        {"Tune=12", 11, 1200},
        {"Tune=1,5", 11, 150},
        {"Tune=+4.5", 11, 450},
        {"Tune=7.", 11, 700},
        {"Tune=21474836.47", 11, INT32_MAX},
    };
    // A refused row ends the test here, because field and value mean nothing after a failed parse;
    // the trace names the assignment it happened in.
    for (const auto& c : good) {
        SCOPED_TRACE(c.assignment);
        SettingChange change{};
        std::string error;
        ASSERT_TRUE(parseSettingChange(c.assignment, change, error)) << error;
        EXPECT_EQ(change.field, c.field);
        EXPECT_EQ(change.value, c.value);
    }
    // Error is a part of the message, not the whole. Several rows sit just past a limit:
    // 2147483648 is one above INT32_MAX, and 21474836.48 would be 2147483648 hundredths, one more
    // than the largest Tune in the table above.
    const struct {
        const char* assignment;
        const char* error;
    } bad[] = {
        {"Bogus=1", "unknown setting 'Bogus'"},
        {"xSize", "is not NAME=VALUE"},
        {"xSize=abc", "xSize takes a whole number, not 'abc'"},
        {"xSize=", "not ''"},
        {"xSize=1.5", "whole number"},
        {"xSize=2147483648", "whole number"},
        {"xSize=0x", "whole number"},
        {"xSize= 4", "whole number"},
        {"doRect=2", "doRect takes 0 or 1"},
        {"Fine=yes", "Fine takes 0 or 1"},
        {"Color=#12345", "Color takes #RRGGBB, #RGB, a colour name or 0x00BBGGRR, not '#12345'"},
        {"Color=0x100000000", "not '0x100000000'"},
        {"Color=-1", "not '-1'"},
        {"Tune=abc", "seconds per day"},
        {"Tune=.5", "seconds per day"},
        {"Tune=1.234", "seconds per day"},
        {"Tune=1.5x", "seconds per day"},
        {"Tune=21474836.48", "seconds per day"},
        {"Tune=", "seconds per day"},
        {"Last=5", "Last is kept by fine tuning"},
        {"Rest=5", "kept by fine tuning"},
        {"Sum=5", "kept by fine tuning"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.assignment);
        SettingChange change{};
        std::string error;
        EXPECT_FALSE(parseSettingChange(c.assignment, change, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The forms xscreensaver's savers take a colour in: X's hex forms, whose
// digits are a channel's highest bits, and names, from the colour names
// port (the fake knows "red" and "dark slate gray").
TEST(SettingChanges, AColourInTheFormsOfX) {
    // The colour names come from the fake platform's shared state, and the end of this test
    // switches its colour database off, so the test begins from a reset.
    fake::reset();
    // A short form fills the high bits and leaves the low ones 0: #f80 has red f0, green 80 and
    // blue 00, stored as 0x0080f0. With more than two digits a channel the rest is dropped:
    // #12ab34cd56ef keeps 12, 34 and 56 and becomes 0x563412.
    const struct {
        const char* text;
        int32_t colour;  // 0x00BBGGRR, or -1 when the text is refused
    } cases[] = {
        {"#ff8000", 0x0080ff},
        {"#FF8000", 0x0080ff},
        {"#f80", 0x0080f0},
        {"#fff", 0xf0f0f0},
        {"#000", 0},
        {"#fff800000", 0x0080ff},
        {"#ffff80000000", 0x0080ff},
        {"#12ab34cd56ef", 0x563412},
        {"0x800080", 0x800080},
        {"8388736", 0x800080},
        {"red", 0x0000ff},
        {"dark slate gray", 0x4f4f2f},
        {"#", -1},
        {"#ff80", -1},
        {"#ff80000", -1},
        {"#fffffffffffffff", -1},
        {"#ggg", -1},
        {"crimson", -1},
        {"#red", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SettingChange change{};
        std::string error;
        const bool taken = parseSettingChange(std::string("Color=") + c.text, change, error);
        // A negative colour marks a refusal, which works because no accepted row here has the top
        // bit set.
        if (c.colour < 0) {
            EXPECT_FALSE(taken);
            // The message is compared as a whole, so a reason added after the quoted text would
            // fail while the colour database is there.
            EXPECT_EQ(error,
                      std::string("Color takes #RRGGBB, #RGB, a colour name or 0x00BBGGRR, not '") + c.text + "'");
        } else {
            ASSERT_TRUE(taken) << error;
            EXPECT_EQ(change.value, c.colour);
        }
    }

    // Without a colour database a name is refused, and the message says why.
    fake::state.haveColourDatabase = false;
    SettingChange change{};
    std::string error;
    EXPECT_FALSE(parseSettingChange("Color=red", change, error));
    EXPECT_NE(error.find("not 'red' (no colour names are known here: there is no colour database)"), std::string::npos)
        << error;
    // The hex forms do not go through the names, so they are still taken without the database.
    EXPECT_TRUE(parseSettingChange("Color=#f00", change, error)) << error;
}

// Writes each field as text and reads it back through parseSettingChange. The values chosen show
// the difficult forms: a Tune of -25 must keep its sign although its whole part is 0, and the
// colour keeps its leading zeros.
TEST(SettingText, EachFieldInTheFormAChangeTakes) {
    fake::reset();
    Settings s = defaultSettings;
    s.Color = 0x0080ff;
    s.Tune = -25;
    s.Gravity = -2;
    // The texts stand in the order of kSettingFields, as the loop pairs them by index; a setting
    // added or moved there needs the same change here.
    const char* const expected[kSettingCount] = {
        "xSize=25",   "xSpace=8",       "xSpace2=30", "ySize=20",   "ySpace=2", "ySpace5=15", "doRect=0", "Speed=14",
        "Gravity=-2", "Color=0x0080ff", "Fine=0",     "Tune=-0.25", "Last=0",   "Rest=0",     "Sum=0"};
    for (int i = 0; i < kSettingCount; ++i) {
        SCOPED_TRACE(kSettingFields[i].name);
        const std::string text = settingText(s, kSettingFields[i]);
        EXPECT_EQ(text, expected[i]);
        // State fields can be written as text, but a change naming one is refused, so there is
        // nothing to read back.
        if (kSettingFields[i].kind == SettingKind::State) continue;
        SettingChange change{};
        std::string error;
        ASSERT_TRUE(parseSettingChange(text, change, error)) << error;
        EXPECT_EQ(change.field, i);
        EXPECT_EQ(change.value, settingValue(s, kSettingFields[i]));
    }
}

// A colour is answered in the form it was given: a number as stored, the
// forms of X (and a name) as #RRGGBB, which reads back as the same colour.
TEST(SettingText, AColourInTheFormItWasGiven) {
    fake::reset();
    const struct {
        const char* given;
        const char* answered;
    } cases[] = {
        {"Color=#ff8000", "Color=#ff8000"},   {"Color=#F80", "Color=#f08000"},
        {"Color=red", "Color=#ff0000"},       {"Color=dark slate gray", "Color=#2f4f4f"},
        {"Color=0x0080ff", "Color=0x0080ff"}, {"Color=8388736", "Color=0x800080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        SettingChange change{};
        std::string error;
        ASSERT_TRUE(parseSettingChange(c.given, change, error)) << error;
        Settings s = defaultSettings;
        setSettingValue(s, kSettingFields[change.field], change.value);
        // The form noted while parsing has to be handed on, since the stored number no longer
        // tells it: #F80 is stored as 0x0080f0 and answered as #f08000, while without a form the
        // test above gets the 0x notation.
        const std::string answer = settingText(s, kSettingFields[change.field], change.form);
        EXPECT_EQ(answer, c.answered);
        SettingChange again{};
        ASSERT_TRUE(parseSettingChange(answer, again, error)) << error;
        EXPECT_EQ(again.value, change.value);
    }
}

// What a person wrote comes back in a message cut to 80 characters, on
// one line, whatever its length.
TEST(SettingText, AnEchoedTextIsCutTo80Characters) {
    const std::string eighty(80, 'x');
    // 81 characters of two bytes each, 162 bytes in all. Cutting by bytes would stop after 40 of
    // them, so this shows that characters are counted and that none is split.
    const std::string umlauts = [] {
        std::string u;
        for (int i = 0; i < 81; ++i) u += "\xC3\xBC";  // ü
        return u;
    }();
    // Exactly 80 characters pass unchanged; from 81 on, the first 80 are followed by an ellipsis,
    // the three bytes E2 80 A6. A line break, carriage return or tab becomes one question mark
    // each, which keeps the message on one line.
    const struct {
        std::string text;
        std::string echoed;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {eighty, eighty},
        {eighty + "y", eighty + "\xE2\x80\xA6"},
        {std::string(100000, '9'), std::string(80, '9') + "\xE2\x80\xA6"},
        {umlauts.substr(0, 160), umlauts.substr(0, 160)},
        {umlauts, umlauts.substr(0, 160) + "\xE2\x80\xA6"},
        {"two\nlines\r\t", "two?lines??"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 90));
        EXPECT_EQ(echoedText(c.text), c.echoed);
    }
    // As the messages of a wrong value use it.
    for (const char* name : {"Speed", "Color", "Tune", "doRect"}) {
        SettingChange change{};
        std::string error;
        // The closing z makes the value wrong for each of the four kinds of setting, and lies far
        // past the cut, so the message shows nines alone.
        ASSERT_FALSE(parseSettingChange(std::string(name) + "=" + std::string(100000, '9') + "z", change, error));
        EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
        EXPECT_NE(error.find(std::string(80, '9') + "\xE2\x80\xA6'"), std::string::npos) << error.substr(0, 300);
    }
    SettingChange change{};
    std::string error;
    ASSERT_FALSE(parseSettingChange(std::string(5000, 'N') + "=1", change, error));
    // Position 0 means the message begins with this text: an unknown name is cut in the same way
    // as a value.
    EXPECT_EQ(error.find("unknown setting '" + std::string(80, 'N') + "\xE2\x80\xA6'"), 0u) << error.substr(0, 300);
}

}  // namespace
