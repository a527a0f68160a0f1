#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/settings/drift_text.h"
#include "tests/fake/fake_platform.h"

namespace {

class DriftText : public ::testing::TestWithParam<char> {
  protected:
    void SetUp() override {
        fake::reset();
        decimalSeparator = GetParam();
    }
    void TearDown() override { decimalSeparator = '.'; }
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
    for (int32_t v = -20000; v <= 20000; v += 7) ASSERT_EQ(parseTune(formatTune(v).text), v) << v;
}

TEST_P(DriftText, NumbersBeyondThirtyTwoBitsSaturate) {
    EXPECT_EQ(parseTune("21474836.47"), INT32_MAX);
    EXPECT_EQ(parseTune("21474836.48"), INT32_MAX);
    EXPECT_EQ(parseTune("-21474836.48"), INT32_MIN);
    EXPECT_EQ(parseTune("-21474836.49"), INT32_MIN);
    EXPECT_EQ(parseTune("99999999999999999999999999999999999999999999999"), INT32_MAX);
    EXPECT_EQ(parseTune("-99999999999999999999999999999999999999999999999"), INT32_MIN);
    EXPECT_EQ(parseTune("--99999999999999999999999999999999999999999999999"), INT32_MAX);
}

TEST_P(DriftText, OnlyTheFirst49CharactersCount) {
    // 47 blanks, then "12": the digits end at position 48, inside the limit.
    const std::string inside = std::string(47, ' ') + "12.50";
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
    uint32_t type;
    std::vector<uint8_t> data;
    char expected;
};

TEST(DecimalSeparator, TakesAUsableUserSettingAndElseTheFullStop) {
    const SeparatorCase cases[] = {
        {"comma", true, kRegSz, {',', 0}, ','},
        {"blank", true, kRegSz, {' ', 0}, ' '},
        {"three characters", true, kRegSz, {'a', 'b', 'c', 0}, 'a'},
        {"missing", false, kRegSz, {}, '.'},
        {"empty", true, kRegSz, {0}, '.'},
        {"control character", true, kRegSz, {'\t', 0}, '.'},
        {"byte 0x80", true, kRegSz, {0x80, 0}, '.'},
        {"byte 0xFF", true, kRegSz, {0xFF, 0}, '.'},
        {"too long", true, kRegSz, {',', ',', ',', ',', 0}, '.'},
        {"wrong type", true, kRegDword, {',', 0, 0, 0}, '.'},
    };
    for (const SeparatorCase& c : cases) {
        fake::reset();
        decimalSeparator = 'x';
        if (c.present) fake::putValue("HKCU\\Control Panel\\International", "sDecimal", c.type, c.data);
        readDecimalSeparator();
        EXPECT_EQ(decimalSeparator, c.expected) << c.name;
        EXPECT_EQ(fake::state.openKeys, 0);
    }
    decimalSeparator = '.';
}

TEST(DecimalSeparator, AKeyThatCannotBeOpenedLeavesTheFullStop) {
    fake::reset();
    fake::state.refuseUserKey = 5;
    decimalSeparator = ',';
    readDecimalSeparator();
    EXPECT_EQ(decimalSeparator, '.');
}

}  // namespace
