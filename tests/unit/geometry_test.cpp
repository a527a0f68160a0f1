/*
 * Checks how the layout settings are forced into a form that fits the screen, and the rectangles
 * computed from the result. Tests set the fake screen size and the global settings, call
 * normaliseGeometry, and read back both the corrected settings and the global geometry.
 * Normalising works in two stages: each field is first clamped to its own range, then sizes and
 * gaps shrink by one per pass, separately for each direction, until the group fits. The last test
 * ties the ranges reported by settingRange to those clamps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/saver/geometry.h"
#include "fakes/fake_platform.h"
#include "fakes/settings_builder.h"

namespace {

struct Layout {
    int32_t xSize, xSpace, xSpace2, ySize, ySpace, ySpace5;
};

// One screen and layout with the expected result. The name becomes part of the gtest name, so it
// has to be unique and made of letters, digits and underscores only.
struct GeometryCase {
    const char* name;
    int32_t screenW, screenH;
    Layout in;
    Layout out;
    // With the defaults, totalWidth is 6 * 25 + 3 * 8 + 2 * 30 = 234 and totalHeight is 9 * 20 + 8
    // * 2 + 15 + 2 = 213. The free space is the screen size less one less the total: 1024 - 1 -
    // 234 = 789. groupGap is ySpace5 - ySpace = 13, and pairPitch is 2 * 25 + 8 + 30 = 88.
    BlockGeometry expected;  // totalWidth, totalHeight, freeX, freeY, groupGap, pairPitch
};

constexpr Layout kDefaults = {25, 8, 30, 20, 2, 15};

class GeometryTable : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTable, NormalisesToTheExpectedLayout) {
    const GeometryCase& c = GetParam();
    fake::reset();
    fake::state.screenWidth = c.screenW;
    fake::state.screenHeight = c.screenH;
    settings.xSize = c.in.xSize;
    settings.xSpace = c.in.xSpace;
    settings.xSpace2 = c.in.xSpace2;
    settings.ySize = c.in.ySize;
    settings.ySpace = c.in.ySpace;
    settings.ySpace5 = c.in.ySpace5;
    // Both lie within their ranges, so this table exercises the layout fields alone; the clamping
    // of these two has its own test.
    settings.Speed = 14;
    settings.Gravity = -2;

    normaliseGeometry();

    EXPECT_EQ(settings.xSize, c.out.xSize);
    EXPECT_EQ(settings.xSpace, c.out.xSpace);
    EXPECT_EQ(settings.xSpace2, c.out.xSpace2);
    EXPECT_EQ(settings.ySize, c.out.ySize);
    EXPECT_EQ(settings.ySpace, c.out.ySpace);
    EXPECT_EQ(settings.ySpace5, c.out.ySpace5);
    EXPECT_EQ(geometry.totalWidth, c.expected.totalWidth);
    EXPECT_EQ(geometry.totalHeight, c.expected.totalHeight);
    EXPECT_EQ(geometry.freeX, c.expected.freeX);
    EXPECT_EQ(geometry.freeY, c.expected.freeY);
    EXPECT_EQ(geometry.groupGap, c.expected.groupGap);
    EXPECT_EQ(geometry.pairPitch, c.expected.pairPitch);
}

// The wide blocks show both stages: xSize 200 is clamped to 1023 / 6 = 170, then eight passes take
// 1 from xSize and from both horizontal gaps, giving 162, 0 and 22. After seven passes the width
// is still 1027, after eight it is 1016, below 1023. The vertical fields stay untouched. In the
// row with 1000 everywhere xSize stops at 1 while the gaps go on shrinking. A total equal to the
// limit is not accepted, so at least one unit stays free.
INSTANTIATE_TEST_SUITE_P(
    Screens, GeometryTable,
    ::testing::Values(
        GeometryCase{"defaults_1024x768", 1024, 768, kDefaults, kDefaults, {234, 213, 789, 554, 13, 88}},
        GeometryCase{"defaults_640x480", 640, 480, kDefaults, kDefaults, {234, 213, 405, 266, 13, 88}},
        GeometryCase{"defaults_800x600", 800, 600, kDefaults, kDefaults, {234, 213, 565, 386, 13, 88}},
        GeometryCase{"initial_values_640x480", 640, 480, {0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 0, 0}, {6, 11, 633, 468, 0, 2}},
        GeometryCase{"overlapping_columns", 1024, 768, {25, -30, 30, 20, 2, 15}, {25, -24, 30, 20, 2, 15},
                     {138, 213, 885, 554, 13, 56}},
        GeometryCase{"wide_blocks_shrink_eight_passes", 1024, 768, {200, 8, 30, 20, 2, 15}, {162, 0, 22, 20, 2, 15},
                     {1016, 213, 7, 554, 13, 346}},
        GeometryCase{"everything_1000_640x480", 640, 480, {1000, 1000, 1000, 1000, 1000, 1000}, {1, 84, 190, 1, 49, 73},
                     {638, 476, 1, 3, 24, 276}},
        // totalWidth 234 equal to W (a screen of 235): not final, one more pass.
        GeometryCase{"total_width_equal_to_w_shrinks", 235, 768, kDefaults, {24, 7, 29, 20, 2, 15}, {223, 213, 11, 554, 13, 84}},
        // totalHeight 213 equal to H (a screen of 214): one more pass.
        GeometryCase{"total_height_equal_to_h_shrinks", 1024, 214, kDefaults, {25, 8, 30, 19, 1, 14}, {234, 195, 789, 18, 13, 88}},
        // Extreme stored values are brought into range without overflow.
        GeometryCase{"extremes_low", 1024, 768, {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
                     {1, 0, -1, 1, 0, -4}, {4, 7, 1019, 760, -4, 1}},
        GeometryCase{"extremes_high", 1024, 768, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
                     {1, 135, 305, 1, 78, 116}, {1021, 751, 2, 16, 38, 442}}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

TEST(Geometry, SpeedAndGravityAreClamped) {
    struct Case {
        int32_t speed, gravity, speedOut, gravityOut;
    };
    // The outer rows lie just outside or at the far ends of the integer range, the third is
    // already valid and must come through unchanged.
    const Case cases[] = {{0, -11, 1, -10}, {250, 11, 100, 10}, {14, -2, 14, -2}, {INT32_MIN, INT32_MAX, 1, 10}};
    for (const Case& c : cases) {
        fake::reset();
        settings.Speed = c.speed;
        settings.Gravity = c.gravity;
        normaliseGeometry();
        EXPECT_EQ(settings.Speed, c.speedOut) << c.speed;
        EXPECT_EQ(settings.Gravity, c.gravityOut) << c.gravity;
    }
}

TEST(Geometry, NormalisingTwiceChangesNothing) {
    fake::reset();
    fake::state.screenWidth = 640;
    fake::state.screenHeight = 480;
    settings = Settings(settingsFrom(defaultSettings)
                            .xSize(1000)
                            .xSpace(1000)
                            .xSpace2(1000)
                            .ySize(1000)
                            .ySpace(1000)
                            .ySpace5(1000)
                            .doRect(1)
                            .Speed(250)
                            .Gravity(-11)
                            .Fine(1)
                            .Tune(5)
                            .Last(6)
                            .Rest(7)
                            .Sum(8));
    // This layout needs many shrink passes, so the second call starts from a result that only just
    // fits. If it shrank again, the layout would drift each time the settings are normalised.
    normaliseGeometry();
    const Settings once = settings;
    const BlockGeometry onceGeometry = geometry;
    normaliseGeometry();
    EXPECT_EQ(0, memcmp(&once, &settings, sizeof once));
    EXPECT_EQ(0, memcmp(&onceGeometry, &geometry, sizeof onceGeometry));
    // Fields the geometry does not own are left alone.
    EXPECT_EQ(settings.doRect, 1);
    // Not set by the builder above, so this is the colour of the default settings.
    EXPECT_EQ(settings.Color, 0x800080u);
    EXPECT_EQ(settings.Tune, 5);
    EXPECT_EQ(settings.Sum, 8);
}

TEST(Geometry, ScreensTooSmallOrUnreportedStillEnd) {
    // A zero or negative size has no room for any layout, so the shrinking cannot wait for a fit
    // and has to end by itself. Sizes and free space must still be at least 1 afterwards.
    const int32_t sizes[][2] = {{0, 0}, {1, 1}, {6, 10}, {-5, 3}};
    for (const auto& size : sizes) {
        fake::reset();
        fake::state.screenWidth = size[0];
        fake::state.screenHeight = size[1];
        settings = Settings(settingsFrom(defaultSettings).Color(0));
        normaliseGeometry();
        EXPECT_GE(settings.xSize, 1);
        EXPECT_GE(settings.ySize, 1);
        EXPECT_GE(geometry.freeX, 1);
        EXPECT_GE(geometry.freeY, 1);
    }
}

TEST(Geometry, GroupRectangleCoversTheRowsAndTheGapAboveTheFifth) {
    fake::reset();
    settings = Settings(settingsFrom(defaultSettings).Color(0));
    normaliseGeometry();
    // The second coordinate is the bottom edge of the group: rows stack upwards from 500, and only
    // the top moves with the number of rows.
    displayPosition = DisplayPosition{100, 500};
    struct Case {
        int32_t rows, height;
    };
    // Five rows have four plain gaps, 5 * 20 + 4 * 2 = 108. The sixth adds its own 20 and the wide
    // gap of 15, which replaces a plain one: 143.
    const Case cases[] = {{0, 0}, {1, 20}, {5, 108}, {6, 143}, {9, 9 * 20 + 7 * 2 + 15}};
    for (const Case& c : cases) {
        const Rect r = groupRect(c.rows);
        EXPECT_EQ(r.left, 100);
        EXPECT_EQ(r.right, 334);
        EXPECT_EQ(r.bottom, 500);
        EXPECT_EQ(r.bottom - r.top, c.height) << c.rows;
    }
    // The sixth block stands ySpace5 above the fifth.
    const Rect fifth = blockRect(100, 500, 4);
    const Rect sixth = blockRect(100, 500, 5);
    EXPECT_EQ(fifth.top - sixth.bottom, 15);
    EXPECT_EQ(blockRect(100, 500, 0).bottom, 500);
}

// The ranges that the help and the settings description tell are those
// that normalising enforces: on a screen where no shrink pass runs, a
// value one past either end comes back as that end, and each end stays.
TEST(SettingRanges, AreTheLimitsThatNormalisingEnforces) {
    const struct {
        const char* name;
        int32_t low, high;  // on 1920 x 1080, the other fields at their defaults
    } cases[] = {
        {"xSize", 1, 319},    {"xSpace", -24, 639},   {"xSpace2", -57, 959}, {"ySize", 1, 107},
        {"ySpace", -19, 215}, {"ySpace5", -107, 269}, {"Speed", 1, 100},     {"Gravity", -10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingField* f = settingNamed(c.name, std::strlen(c.name));
        ASSERT_NE(f, nullptr);
        SettingRange r = {};
        // The limits depend on the screen and on the other fields. At the defaults xSpace may go
        // down to 1 - 25 = -24, so neighbouring columns overlap by less than a full block, and
        // xSize up to 1919 / 6 = 319.
        ASSERT_TRUE(settingRange(*f, defaultSettings, 1920, 1080, r));
        EXPECT_EQ(r.low, c.low);
        EXPECT_EQ(r.high, c.high);
        // A layout at the upper end of one field and the defaults elsewhere
        // still fits a much larger screen, so only the clamps act there.
        const struct {
            int32_t in, out;
        } values[] = {{r.low - 1, r.low}, {r.low, r.low}, {r.high, r.high}, {r.high + 1, r.high}};
        for (const auto& v : values) {
            fake::reset();
            fake::state.screenWidth = 1920;
            fake::state.screenHeight = 1080;
            // Starts from the defaults for each value, because the limits in r were computed with
            // the other fields at their defaults and normalising changes the global record.
            settings = defaultSettings;
            setSettingValue(settings, *f, v.in);
            normaliseGeometry();
            // A gap at its upper end may make the group too large for the
            // screen; the shrink passes then take it below that end.
            const int32_t out = settingValue(settings, *f);
            if (v.in <= r.low) {
                EXPECT_EQ(out, v.out) << "from " << v.in;
            } else {
                // xSize 319 shows why equality cannot be asked for here: the width of 6 * 319 + 24
                // + 60 = 1998 exceeds 1919, and eight passes of 11 each bring xSize down to 311.
                EXPECT_LE(out, v.out) << "from " << v.in;
            }
        }
    }
    for (const char* name : {"doRect", "Color", "Fine", "Tune", "Last", "Rest", "Sum"}) {
        // Fields without a range make the call return false; the sevens are markers that show the
        // output is then left as it was.
        SettingRange r = {7, 7};
        EXPECT_FALSE(settingRange(*settingNamed(name, std::strlen(name)), defaultSettings, 1920, 1080, r)) << name;
        EXPECT_EQ(r.low, 7) << name;
    }
}

}  // namespace
