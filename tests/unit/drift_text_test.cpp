/*
 * Checks the conversion between a drift value, an integer counting hundredths, and its decimal
 * text in both directions, and also how the separator character is chosen. Formatting and parsing
 * both consult the global decimalSeparator, so the parameterised fixture runs its tests once with
 * a full stop and once with a comma. The last test feeds a fake locale to readDecimalSeparator and
 * then looks at that same global.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/settings/drift_text.h"
#include "fakes/fake_platform.h"

namespace {

class DriftText : public ::testing::TestWithParam<char> {
  protected:
    void SetUp() override {
        fake::reset();
        decimalSeparator = GetParam();
    }
    // The separator is a global that outlives the fixture, so it is put back for the tests that
    // run after this one.
    void TearDown() override { decimalSeparator = '.'; }
    // Expected texts are written with a full stop and converted here for the current parameter, so
    // one table serves both runs: "1.50" becomes "1,50" in the comma run.
    std::string sep(const char* withFullStop) const {
        std::string s = withFullStop;
        for (char& c : s)
            if (c == '.') c = GetParam();
        return s;
    }
};

TEST_P(DriftText, FormatsTwoDecimalsWithTheSeparator) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0.00"},       {5, "0.05"},         {150, "1.50"},           {-25, "-0.25"},
        {-100, "-1.00"},   {999, "9.99"},       {50, "0.50"},            {-5, "-0.05"},
        {INT32_MAX, "21474836.47"},             {INT32_MIN, "-21474836.48"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatTune(c.value).text, sep(c.text)) << c.value;
}

TEST_P(DriftText, ParsesTheTable) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"1.5", 150},   {"1,5", 150},   {"-0.25", -25}, {"12", 1200},   {"1.05", 105}, {"1.234", 123},
        {"0.5", 50},    {".5", 0},      {"-.5", -50},   {"+4.5", 450},  {"x-2", -200}, {"a1.5", 50},
        {"1.x5", 100},  {"--3.5", 250}, {"abc", 0},     {"", 0},        {"0,5", 50},   {" 7.25", 725},
        // Only the first separator counts.
        {"1.2.3", 120}, {"1,2.3", 120},
    };
    for (const auto& c : cases) EXPECT_EQ(parseTune(c.text), c.value) << '"' << c.text << '"';
}

TEST_P(DriftText, EveryFormattedValueParsesBack) {
    const int32_t values[] = {0, 1, -1, 9, 10, 99, 100, -101, 150, -250, 123456, -987654, INT32_MAX, INT32_MIN + 1};
    for (int32_t v : values) EXPECT_EQ(parseTune(formatTune(v).text), v) << v;
    // A stride of 7 shares no factor with 100, so the walk from -200.00 to 200.00 meets all
    // hundred endings without trying every value.
    for (int32_t v = -20000; v <= 20000; v += 7) ASSERT_EQ(parseTune(formatTune(v).text), v) << v;
}

TEST_P(DriftText, NumbersBeyondThirtyTwoBitsSaturate) {
    EXPECT_EQ(parseTune("21474836.47"), INT32_MAX);
    EXPECT_EQ(parseTune("21474836.48"), INT32_MAX);
    EXPECT_EQ(parseTune("-21474836.48"), INT32_MIN);
    EXPECT_EQ(parseTune("-21474836.49"), INT32_MIN);
    EXPECT_EQ(parseTune("99999999999999999999999999999999999999999999999"), INT32_MAX);
    EXPECT_EQ(parseTune("-99999999999999999999999999999999999999999999999"), INT32_MIN);
    // The two minus signs cancel, so the number saturates at the upper end.
    EXPECT_EQ(parseTune("--99999999999999999999999999999999999999999999999"), INT32_MAX);
}

TEST_P(DriftText, OnlyTheFirst49CharactersCount) {
    // 47 blanks, then "12": the digits end at position 48, inside the limit.
    const std::string inside = std::string(47, ' ') + "12.50";
    // The separator stands at index 49, the first character not read, so the decimals are lost and
    // the result is 1200, not 1250.
    EXPECT_EQ(parseTune(inside.c_str()), 1200);
    const std::string outside = std::string(49, ' ') + "12.50";
    EXPECT_EQ(parseTune(outside.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Separators, DriftText, ::testing::Values('.', ','));

TEST(DriftTextComma, BothSeparatorsParseAndTheCommaShows) {
    decimalSeparator = ',';
    EXPECT_EQ(parseTune("0.5"), 50);
    EXPECT_EQ(parseTune("0,5"), 50);
    EXPECT_STREQ(formatTune(50).text, "0,50");
    decimalSeparator = '\'';
    EXPECT_EQ(parseTune("3'75"), 375) << "the user's own separator counts too";
    decimalSeparator = '.';
}

struct SeparatorCase {
    const char* name;
    bool present;
    std::string text;
    char expected;
};

TEST(DecimalSeparator, TakesAUsableUserSettingAndElseTheFullStop) {
    const SeparatorCase cases[] = {
        {"comma", true, ",", ','},        {"blank", true, " ", ' '},        {"three characters", true, "abc", 'a'},
        {"missing", false, "", '.'},      {"empty", true, "", '.'},         {"control character", true, "\t", '.'},
        {"byte 0x80", true, "\x80", '.'}, {"byte 0xFF", true, "\xFF", '.'}, {"too long", true, ",,,,", '.'},
    };
    for (const SeparatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset();
        // No case expects this value, so the full stop of the fallback cases has to be written by
        // the call and cannot be left over from before.
        decimalSeparator = 'x';
        fake::state.haveLocaleSeparator = c.present;
        fake::state.localeSeparator = c.text;
        readDecimalSeparator();
        EXPECT_EQ(decimalSeparator, c.expected);
        EXPECT_EQ(fake::state.localeReads, 1);
    }
    decimalSeparator = '.';
}

}  // namespace
