// The clocks' arithmetic, and the right to set the clock. Nothing here
// sets a clock.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "core/ports/clock.h"
#include "platform/posix/clock.h"
#include "tests/posix/temp_folder.h"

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

// The step the kernel is asked for is the step fine tuning chose, sign and
// all, in whole seconds: an offset added to the clock (not a time to set,
// not a slew), its nanoseconds 0 as the kernel wants them also for a step
// back.
TEST(ClockStep, TheRequestAddsTheStepToTheClock) {
    const int64_t steps[] = {1, -1, -2, 3, 300, -300, 0, 2147483647, -2147483648LL, 86400LL * 365 * 40};
    for (const int64_t seconds : steps) {
        const timex r = clockStepRequest(seconds);
        EXPECT_EQ(r.modes, static_cast<unsigned>(ADJ_SETOFFSET | ADJ_NANO)) << seconds;
        EXPECT_EQ(static_cast<int64_t>(r.time.tv_sec), seconds);
        EXPECT_EQ(r.time.tv_usec, 0) << seconds;
        // Nothing else that would change how the clock runs.
        EXPECT_EQ(r.offset, 0) << seconds;
        EXPECT_EQ(r.freq, 0) << seconds;
        EXPECT_EQ(r.status, 0) << seconds;
        EXPECT_EQ(r.tick, 0) << seconds;
    }
}

// The right to set the clock is asked of the kernel; asking sets nothing.
// The kernel's own account of it is the CapEff line of /proc/self/status.
bool capEffHoldsSysTime() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("CapEff:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> CAP_SYS_TIME & 1) != 0;
    ADD_FAILURE() << "no CapEff in /proc/self/status";
    return false;
}

TEST(ClockRight, IsTheEffectiveCapabilityToSetTheTime) { EXPECT_EQ(haveClockRight(), capEffHoldsSysTime()); }

// A process without the capability: the probe says so, and the kernel
// refuses a step (of 0 seconds, and only once the probe and the kernel's
// account agree that the right is gone, so that nothing could move even
// where dropping it failed). As root that is a child that becomes user
// 65534; otherwise this process, which holds no capability.
TEST(ClockRight, WithoutItTheProbeSaysNoAndAStepIsRefused) {
    const auto check = [] {
        if (haveClockRight() || capEffHoldsSysTime()) return 3;
        if (stepSystemClock(TimeOfDay{}, 0)) return 4;
        return 0;
    };
    if (geteuid() != 0) {
        if (capEffHoldsSysTime()) GTEST_SKIP() << "this user holds CAP_SYS_TIME and cannot give it up here";
        EXPECT_EQ(check(), 0);
        return;
    }
    EXPECT_EQ(runAs(65534, check), 0)
        << "-1: no child, or one that did not exit, 2: could not become 65534, 3: the right was still held, 4: a step "
           "passed";
}

}  // namespace
