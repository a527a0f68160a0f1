// The clocks' arithmetic. Nothing here reads or sets a real clock.
#include <gtest/gtest.h>

#include "platform/posix/clock.h"

namespace {

TEST(ClockFields, TheMillisecondClockWrapsEveryTwoToTheThirtySecondMilliseconds) {
    const struct {
        time_t sec;
        long nsec;
        uint32_t ms;
    } cases[] = {
        {0, 0, 0},
        {1, 500000000, 1500},
        {0, 999999, 0},
        {4294967, 295999999, 4294967295u},
        {4294967, 296000000, 0},
        {4294967, 326000000, 30},
        {8589934, 592000000, 0},
        {86400L * 365 * 30, 7000000, static_cast<uint32_t>((86400ULL * 365 * 30 * 1000 + 7) & 0xFFFFFFFFu)},
    };
    for (const auto& c : cases) {
        const timespec t = {c.sec, c.nsec};
        EXPECT_EQ(wrappedMilliseconds(t), c.ms) << c.sec << "." << c.nsec;
    }
    // As the saver measures time: across the wrap the difference is right.
    const uint32_t before = wrappedMilliseconds(timespec{4294967, 280000000});
    const uint32_t after = wrappedMilliseconds(timespec{4294967, 310000000});
    EXPECT_EQ(static_cast<uint32_t>(after - before), 30u);
}

TEST(ClockFields, BrokenDownTimesHaveTheFieldsOfATimeOfDay) {
    tm f = {};
    f.tm_year = 125;
    f.tm_mon = 11;
    f.tm_mday = 31;
    f.tm_wday = 3;
    f.tm_hour = 23;
    f.tm_min = 59;
    f.tm_sec = 58;
    const TimeOfDay t = timeOfDayOf(f, 987654321);
    EXPECT_EQ(t.year, 2025);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.dayOfWeek, 3);
    EXPECT_EQ(t.day, 31);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 58);
    EXPECT_EQ(t.milliseconds, 987);
}

TEST(ClockFields, AUtcTimeOfDayIsTheInstantItNames) {
    const struct {
        TimeOfDay utc;
        time_t sec;
        long nsec;
    } valid[] = {
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 0, 0},
        {{2000, 2, 2, 29, 12, 34, 56, 789}, 951827696, 789000000},
        {{2024, 12, 2, 31, 23, 59, 59, 999}, 1735689599, 999000000},
        {{2038, 1, 2, 19, 3, 14, 8, 0}, 2147483648, 0},
    };
    for (const auto& c : valid) {
        timespec t = {};
        ASSERT_TRUE(instantOfUtc(c.utc, t)) << c.sec;
        EXPECT_EQ(t.tv_sec, c.sec);
        EXPECT_EQ(t.tv_nsec, c.nsec);
    }
    const TimeOfDay invalid[] = {
        {1969, 12, 0, 31, 23, 59, 59, 0}, {2025, 0, 0, 1, 0, 0, 0, 0},  {2025, 13, 0, 1, 0, 0, 0, 0},
        {1900, 2, 0, 29, 0, 0, 0, 0},     {2025, 2, 0, 29, 0, 0, 0, 0}, {2024, 2, 0, 30, 0, 0, 0, 0},
        {2025, 4, 0, 31, 0, 0, 0, 0},     {2025, 1, 0, 0, 0, 0, 0, 0},  {2025, 1, 0, 1, 24, 0, 0, 0},
        {2025, 1, 0, 1, 0, 60, 0, 0},     {2025, 1, 0, 1, 0, 0, 60, 0}, {2025, 1, 0, 1, 0, 0, 0, 1000},
    };
    for (const TimeOfDay& t : invalid) {
        timespec out = {};
        EXPECT_FALSE(instantOfUtc(t, out)) << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":"
                                           << t.minute << ":" << t.second << "." << t.milliseconds;
    }
}

TEST(ClockFields, EveryInstantComesBackFromItsBrokenDownUtcTime) {
    for (time_t s = 0; s < 4102444800; s += 86400 * 37 + 3607) {
        tm f;
        gmtime_r(&s, &f);
        timespec back = {};
        ASSERT_TRUE(instantOfUtc(timeOfDayOf(f, 250000000), back)) << s;
        ASSERT_EQ(back.tv_sec, s);
        ASSERT_EQ(back.tv_nsec, 250000000);
    }
}

}  // namespace
