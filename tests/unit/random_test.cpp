/*
 * Checks the two random generators: the small one against known numbers, and the 250-word shift
 * register for its structure after seeding, its clock reads and its recurrence. The register lives
 * in the global r250, which r250Seed fills from the fake calendar and millisecond clock, so the
 * clocks must be set before seeding.
 */
#include <gtest/gtest.h>

#include "core/saver/random.h"
#include "fakes/fake_platform.h"

namespace {

// These are the first values of the Windows C runtime's rand() after srand(1). Its step x * 214013
// + 2531011 turns 1 into 2745024, and shifted right by 16 that is 41.
TEST(SeedingGenerator, SeededWithOneYieldsTheKnownDraws) {
    SeedingGenerator gen;
    seedSeedingGenerator(gen, 1);
    EXPECT_EQ(drawSeedingGenerator(gen), 41u);
    EXPECT_EQ(drawSeedingGenerator(gen), 18467u);
    EXPECT_EQ(drawSeedingGenerator(gen), 6334u);
}

class R250Seeded : public ::testing::TestWithParam<uint32_t> {
  protected:
    void SetUp() override {
        fake::reset();
        fake::state.calendar = 1700000000 + GetParam();
        // The factor is the parameter plus one, so that parameter 0 does not leave the clock at 0.
        // Larger products wrap, which is well defined for unsigned numbers.
        fake::state.milliseconds = 123456789u * (GetParam() + 1);
        r250Seed();
    }
};

// Sixteen words, 3, 14, 25 up to 168, form a staircase of leading bits. No XOR of some of them can
// cancel to 0, so the register can produce every 16-bit value.
TEST_P(R250Seeded, RegisterHasTheIndependentWordsAndBalancedTopBits) {
    EXPECT_EQ(r250.r250Index, 0);
    EXPECT_NE(r250.r250Words[3] & 0x8000, 0);
    EXPECT_EQ(r250.r250Words[14] & 0x8000, 0);
    EXPECT_NE(r250.r250Words[14] & 0x4000, 0);
    EXPECT_EQ(r250.r250Words[168], 1);
    // Word 3 + 11j has bit 15 - j set and every bit above it clear.
    for (int j = 0; j < 16; ++j) {
        const uint16_t w = r250.r250Words[3 + 11 * j];
        EXPECT_EQ(w >> (15 - j), 1) << "word " << 3 + 11 * j;
    }
    int top = 0;
    for (uint16_t w : r250.r250Words) top += (w & 0x8000) != 0;
    // Of the 16 staircase words one has its top bit set; the other 234 average 117 if their bits
    // are fair. The bounds lie well around that total of 118.
    EXPECT_GT(top, 90);
    EXPECT_LT(top, 160);
}

TEST_P(R250Seeded, ReadsTheCalendarOnceAndTheMillisecondClock251Times) {
    EXPECT_EQ(fake::state.calendarReads, 1);
    EXPECT_EQ(fake::state.millisecondReads, 251);
}

// A draw is word i XOR word i + 103 (250 - 147 = 103), written back to place i. From index 147 on
// the partner wraps to word 0, which by then holds a new draw, hence r250Words[0] and not
// before[0].
TEST_P(R250Seeded, DrawsCombineTheWords250And147Back) {
    uint16_t before[250];
    std::copy(std::begin(r250.r250Words), std::end(r250.r250Words), before);
    const uint16_t first = r250Next();
    EXPECT_EQ(first, before[0] ^ before[103]);
    EXPECT_EQ(r250.r250Words[0], first);
    EXPECT_EQ(r250.r250Index, 1);
    for (int i = 1; i < 147; ++i) r250Next();
    EXPECT_EQ(r250.r250Index, 147);
    const uint16_t at147 = r250Next();
    EXPECT_EQ(at147, before[147] ^ r250.r250Words[0]);
    for (int i = 148; i < 250; ++i) r250Next();
    EXPECT_EQ(r250.r250Index, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, R250Seeded, ::testing::Values(0u, 1u, 77u, 4242u));

TEST(R250, DifferentClocksGiveDifferentRegisters) {
    fake::reset();
    fake::state.calendar = 1700000000;
    fake::state.milliseconds = 1000;
    r250Seed();
    const R250State a = r250;
    // Changes the clock above its low 16 bits alone, so a seed that used just the low half would
    // give the same register.
    fake::state.milliseconds = 1000 + (1u << 16);
    r250Seed();
    EXPECT_NE(0, memcmp(a.r250Words, r250.r250Words, sizeof a.r250Words));
}

}  // namespace
