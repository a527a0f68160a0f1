/*
 * Drives the group's movement with scripted random draws and a settable millisecond clock, and
 * compares planned legs, paces and steps with exact numbers. The tests share the globals settings,
 * geometry, displayPosition, movement and moveStep with the code they test, so each one first
 * resets the fake platform and sets up what it needs. advanceMovement leaves its result in
 * moveStep without applying it; tickAt adds it to displayPosition before the next call. The long
 * drift tests run on the real generator instead and check bounds, not exact values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/saver/geometry.h"
#include "core/saver/movement.h"
#include "fakes/fake_platform.h"
#include "fakes/settings_builder.h"
#include "tests/unit/draws.h"

namespace {

// The defaults on a 640 x 480 screen: hx 202, hy 133.
void useDefaultsOn640x480() {
    // The reset comes first because it would wipe the screen size set below it. The three
    // assertions guard the numbers worked out in the tests: hx = 405 / 2 = 202 and hy = 266 / 2 =
    // 133, both truncated.
    fake::reset();
    fake::state.screenWidth = 640;
    fake::state.screenHeight = 480;
    settings = defaultSettings;
    normaliseGeometry();
    ASSERT_EQ(geometry.freeX, 405);
    ASSERT_EQ(geometry.freeY, 266);
    ASSERT_EQ(geometry.totalHeight, 213);
}

// One call as the saver window makes it: the step is applied.
MoveStep tickAt(uint32_t ms) {
    // Sets an absolute time, not an interval; the elapsed time is whatever has passed since
    // movement.lastTime.
    fake::state.milliseconds = ms;
    advanceMovement();
    displayPosition.left += moveStep.stepX;
    displayPosition.bottom += moveStep.stepY;
    return moveStep;
}

// 1000 % 405 = 190, and 60000 % 266 = 150, which added to the totalHeight of 213 gives 363. Read
// as a signed 16-bit number, 60000 would be -5536 and its remainder negative, putting the group
// outside its room.
TEST(PlaceGroup, TakesTheTwoDrawsUnsignedModuloTheRoom) {
    useDefaultsOn640x480();
    scriptDraws({1000, 60000});
    movement.legLength = 5;
    placeGroupAtRandom();
    EXPECT_EQ(displayPosition.left, 190);
    EXPECT_EQ(displayPosition.bottom, 363);
}

TEST(PlaceGroup, SeedsAndLeavesNoLegPlanned) {
    useDefaultsOn640x480();
    // A stale leg length, so that the 0 expected below must come from placeGroup itself.
    movement.legLength = 5;
    fake::state.calendar = 1700000000;
    placeGroup();
    EXPECT_EQ(fake::state.calendarReads, 1);
    EXPECT_EQ(movement.legLength, 0);
    EXPECT_GE(displayPosition.left, 0);
    EXPECT_LT(displayPosition.left, 405);
    EXPECT_GE(displayPosition.bottom, 213);
    EXPECT_LT(displayPosition.bottom, 213 + 266);
}

// The box is centred on (202, 213 + 133) = (202, 346), so its top border is y = 213. The leg
// length is the sum of both distances, 137 + 87 = 224, and halfSq is the square of half of it, 112
// * 112 = 12544. Restarting the clock just before the call makes the elapsed time 0, so planning
// is seen without progress.
TEST(Planning, ClampsTheOffsetOntoTheBorderOfTheTargetBox) {
    useDefaultsOn640x480();
    displayPosition = DisplayPosition{100, 300};
    scriptDraws({0x1234, 0xF000, 0x0100, 0x7FFF, 0x0400});
    restartMovementClock();
    advanceMovement();
    EXPECT_EQ(movement.startX, 100);
    EXPECT_EQ(movement.startY, 300);
    EXPECT_EQ(movement.deltaX, 137);  // target (237, 213), on the top border
    EXPECT_EQ(movement.deltaY, -87);
    EXPECT_EQ(movement.legLength, 224);
    EXPECT_EQ(movement.halfSq, 12544);
    EXPECT_EQ(movement.legSpeed, 39);
}

// Nine values are scripted against five for a leg accepted at once, so a rejected target uses up
// four. The accepted target is (404, 348), with 404 = 2 * 202 on the right border: 167 + 135 = 302
// and 151 * 151 = 22801.
TEST(Planning, DrawsAgainForATargetOnTheStartsRow) {
    useDefaultsOn640x480();
    displayPosition = DisplayPosition{237, 213};
    scriptDraws({1000, 0, 0, 30000, 0x4000, 0x8000, 0x0300, 0x0100, 50});
    restartMovementClock();
    advanceMovement();
    EXPECT_EQ(movement.deltaX, 404 - 237);
    EXPECT_EQ(movement.deltaY, 348 - 213);
    EXPECT_EQ(movement.legLength, 302);
    EXPECT_EQ(movement.halfSq, 22801);
    EXPECT_EQ(movement.legSpeed, 80);
}

// The same rule for the other axis: a leg needs a distance in both x and y. The second target is
// again (404, 348), giving 152 + 48 = 200.
TEST(Planning, DrawsAgainForATargetInTheStartsColumn) {
    useDefaultsOn640x480();
    // The first target, (252, 326), has the start's x.
    displayPosition = DisplayPosition{252, 300};
    scriptDraws({50, 0, 0, 20, 0x4000, 0x8000, 0x0300, 0x0100, 50});
    restartMovementClock();
    advanceMovement();
    EXPECT_EQ(movement.deltaX, 404 - 252);
    EXPECT_EQ(movement.deltaY, 348 - 300);
    EXPECT_EQ(movement.legLength, 200);
    EXPECT_EQ(movement.halfSq, 10000);
    EXPECT_EQ(movement.legSpeed, 31);
}

// The position is computed from the leg's start, start + delta * progress / 224, truncated towards
// zero. At progress 3 that is (1, -1) from the start: the group already stands at (1, 0), and the
// lone vertical step is suppressed. At progress 4 it is (2, -1), so the held-back pixel comes with
// the next horizontal one as (1, -1).
TEST(Moving, FollowsTheLegTickByTick) {
    useDefaultsOn640x480();
    displayPosition = DisplayPosition{100, 300};
    scriptDraws({0x1234, 0xF000, 0x0100, 0x7FFF, 0x0400});
    fake::state.milliseconds = 0;
    restartMovementClock();

    struct Row {
        uint32_t ms;
        int32_t smoothedPace, smoothedSpeed, progress, stepX, stepY, lastDirCode;
        uint32_t lastTime;
    };
    // The speeds blend two parts old with one part legSpeed 39, truncated: 39 / 3 = 13, (26 + 39)
    // / 3 = 21, (42 + 39) / 3 = 27. lastTime moves on at 120 and 240, where a step comes out, and
    // stays put on the other rows, so short ticks add up instead of being lost.
    const Row rows[] = {
        {30, 1600, 13, 0, 0, 0, 0, 0},     {60, 1866, 21, 0, 0, 0, 0, 0},
        {90, 2044, 27, 1, 0, 0, 0, 0},     {120, 2153, 31, 2, 1, 0, -1, 120},
        {150, 2216, 33, 2, 0, 0, -1, 120}, {180, 2258, 35, 2, 0, 0, -1, 120},
        {210, 2286, 36, 3, 0, 0, 1, 120},  // (0, -1) suppressed after a horizontal step
        {240, 2295, 37, 4, 1, -1, 2, 240},
    };
    for (const Row& r : rows) {
        const MoveStep step = tickAt(r.ms);
        SCOPED_TRACE(r.ms);
        EXPECT_EQ(movement.smoothedPace, r.smoothedPace);
        EXPECT_EQ(movement.smoothedSpeed, r.smoothedSpeed);
        EXPECT_EQ(movement.progress, r.progress);
        EXPECT_EQ(step.stepX, r.stepX);
        EXPECT_EQ(step.stepY, r.stepY);
        EXPECT_EQ(movement.lastDirCode, r.lastDirCode);
        EXPECT_EQ(movement.lastTime, r.lastTime);
    }
    EXPECT_EQ(displayPosition.left, 102);
    EXPECT_EQ(displayPosition.bottom, 299);
}

// With q the squared distance from the middle as a share of halfSq (1 at the ends, 1/4 at 100 and
// 300), positive gravity gives 1200 / (1 + g * q): for 3, 300 at the ends and 685 at the quarters.
// Negative gravity gives m * (1 + |g| * q) with m = 2400 / (1 + |g|): for -10, m = 218, then 763
// and 2398.
TEST(Pace, FollowsGravityAlongALegOf400) {
    fake::reset();
    movement.legLength = 400;
    movement.halfSq = 40000;
    struct Row {
        int32_t gravity;
        int32_t pace[5];  // at progress 0, 100, 200, 300, 400
    };
    const Row rows[] = {
        {-10, {2398, 763, 218, 763, 2398}}, {-2, {2400, 1200, 800, 1200, 2400}},
        {0, {1200, 1200, 1200, 1200, 1200}}, {3, {300, 685, 1200, 685, 300}},
        {10, {109, 342, 1200, 342, 109}},
    };
    for (const Row& r : rows)
        for (int i = 0; i < 5; ++i) EXPECT_EQ(legPace(100 * i, r.gravity), r.pace[i]) << r.gravity << " at " << 100 * i;
}

// Progress 3 and 4 both lie half a pixel from the middle of 7, and the half truncates to 0.
// Measured from 3 instead, progress 4 would have a distance of 1 and a pace of 1200 / (1 + 3 / 9)
// = 900.
TEST(Pace, AnOddLegCountsTheMiddleAsZero) {
    fake::reset();
    movement.legLength = 7;
    movement.halfSq = 9;
    EXPECT_EQ(legPace(3, 3), 1200);
    EXPECT_EQ(legPace(4, 3), 1200);
}

// The ends must equal those of the leg of 400, as the pace depends on shares of the leg. 100000000
// * 10 still fits in 32 bits, but scaled by 1200 it does not.
TEST(Pace, LongLegsOnLargeScreensDoNotOverflow) {
    fake::reset();
    movement.legLength = 20000;
    movement.halfSq = 100000000;
    EXPECT_EQ(legPace(0, 10), 109);
    EXPECT_EQ(legPace(0, -10), 2398);
}

// A leg in progress, measured from the time base.
void startLegAt(uint32_t base) {
    useDefaultsOn640x480();
    displayPosition = DisplayPosition{100, 300};
    scriptDraws({0x1234, 0xF000, 0x0100, 0x7FFF, 0x0400});
    fake::state.milliseconds = base;
    restartMovementClock();
    advanceMovement();  // plans; dt 0
}

TEST(Moving, ElapsedTimeIsRightAcrossTheClocksWrap) {
    startLegAt(0);
    tickAt(30);
    const MovementState plain = movement;

    // The unsigned difference 14 - 0xFFFFFFF0 is 30 modulo 2^32, the same elapsed time as in the
    // first run. The first run's state had to be copied, because this start overwrites the global.
    startLegAt(0xFFFFFFF0u);  // 2^32 - 16
    tickAt(14);
    EXPECT_EQ(movement.progress, plain.progress);
    EXPECT_EQ(movement.smoothedPace, plain.smoothedPace);
    EXPECT_EQ(movement.smoothedSpeed, plain.smoothedSpeed);
}

TEST(Moving, ASecondCallAtTheSameTimeChangesNothing) {
    startLegAt(0);
    uint32_t t = 0;
    // Ticks until a step comes out, since lastTime catches up with the clock then. On a tick
    // without a step the time base would lag behind, and a second call would have time left to
    // work on.
    do {
        t += 30;
        tickAt(t);
    } while (moveStep.stepX == 0 && moveStep.stepY == 0);
    ASSERT_EQ(movement.lastTime, t);
    const MovementState before = movement;
    const MoveStep step = tickAt(t);
    EXPECT_EQ(step.stepX, 0);
    EXPECT_EQ(step.stepY, 0);
    EXPECT_EQ(0, memcmp(&before, &movement, sizeof before));
}

TEST(Moving, AMinutesOldTimeBaseDoesNotOverflow) {
    startLegAt(0);
    // 4000 * 3600000 is 14.4 thousand million, far beyond 32 bits. The progress has to stop at the
    // leg's length, which puts the group exactly on the target (237, 213).
    movement.smoothedSpeed = 4000;
    tickAt(3600u * 1000u);  // an hour after the time base
    EXPECT_EQ(movement.progress, movement.legLength);
    EXPECT_EQ(displayPosition.left, 237);
    EXPECT_EQ(displayPosition.bottom, 213);
}

// Runs the movement over a long time on the real generator and checks
// what must hold at every tick.
void driftFor(int ticks, uint32_t seed) {
    // Different seeds shift both clocks that feed the generator, so each run draws other legs.
    // placeGroup has to precede the first advanceMovement, because it seeds and clears the planned
    // leg.
    fake::state.calendar = 1700000000 + seed;
    fake::state.milliseconds = seed * 7919u;
    placeGroup();
    restartMovementClock();
    advanceMovement();
    const int32_t hx = geometry.freeX / 2;
    const int32_t hy = geometry.freeY / 2;
    int legs = 0;
    int32_t lastLeg = -1;
    for (int i = 0; i < ticks; ++i) {
        tickAt(fake::state.milliseconds + 30);
        ASSERT_LE(movement.progress, movement.legLength);
        ASSERT_GE(displayPosition.left, 0);
        ASSERT_LE(displayPosition.left, 2 * hx);
        ASSERT_GE(displayPosition.bottom, geometry.totalHeight);
        ASSERT_LE(displayPosition.bottom, geometry.totalHeight + 2 * hy);
        // A completed leg ends on its target, unless its last step was
        // suppressed.
        if (movement.progress == movement.legLength && (moveStep.stepX != 0 || moveStep.stepY != 0)) {
            EXPECT_EQ(displayPosition.left, movement.startX + movement.deltaX);
            EXPECT_EQ(displayPosition.bottom, movement.startY + movement.deltaY);
        }
        // Counts a leg when its start column changes. Two legs in a row from the same column count
        // as one, so the number is a lower bound.
        if (movement.startX != lastLeg) {
            ++legs;
            lastLeg = movement.startX;
        }
    }
    EXPECT_GT(legs, 3);
}

TEST(Moving, StaysInsideTheTargetBoxLegAfterLeg) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        useDefaultsOn640x480();
        settings.Speed = 100;
        // Gives gravities -4, 0 and 4, one run for each sign of the pace formula.
        settings.Gravity = static_cast<int32_t>(seed) * 4 - 8;
        driftFor(20000, seed);
    }
}

// With freeX 1, hx is 0 and every target shares the start's column. Redrawing such targets, as in
// the normal case, would never end, so legs along one axis must be accepted here. hy is 3 / 2 = 1,
// which allows the rows totalHeight to totalHeight + 2.
TEST(Moving, ARoomOfOneColumnMovesAlongTheOtherAxisOnly) {
    fake::reset();
    fake::state.screenWidth = 640;
    fake::state.screenHeight = 480;
    // All six layout values at 1000 leave freeX 1 and freeY 3.
    settings = Settings(settingsFrom(initialSettings)
                            .xSize(1000)
                            .xSpace(1000)
                            .xSpace2(1000)
                            .ySize(1000)
                            .ySpace(1000)
                            .ySpace5(1000)
                            .Speed(100)
                            .Color(0));
    normaliseGeometry();
    ASSERT_EQ(geometry.freeX, 1);
    ASSERT_EQ(geometry.freeY, 3);
    fake::state.calendar = 1700000000;
    placeGroup();
    restartMovementClock();
    int32_t lowest = displayPosition.bottom, highest = displayPosition.bottom;
    // Taken after placeGroup, because seeding reads the millisecond clock too.
    const int reads = fake::state.millisecondReads;
    for (int i = 0; i < 2000; ++i) {
        tickAt(fake::state.milliseconds + 30);
        EXPECT_EQ(displayPosition.left, 0);
        lowest = std::min(lowest, displayPosition.bottom);
        highest = std::max(highest, displayPosition.bottom);
    }
    EXPECT_EQ(lowest, geometry.totalHeight);
    EXPECT_EQ(highest, geometry.totalHeight + 2);
    // Every call moved on a leg: none was spent drawing targets in vain.
    EXPECT_EQ(fake::state.millisecondReads - reads, 2000);
    EXPECT_NE(movement.legLength, 0);
}

// A room of 1 by 1 keeps the modulo in the placement defined but leaves one position, so no target
// can differ from the start. Each call must still return, with a step of (0, 0).
TEST(Moving, NoRoomAtAllStandsStill) {
    fake::reset();
    fake::state.screenWidth = 8;
    fake::state.screenHeight = 12;
    settings = Settings(settingsFrom(initialSettings)
                            .xSize(1000)
                            .xSpace(1000)
                            .xSpace2(1000)
                            .ySize(1000)
                            .ySpace(1000)
                            .ySpace5(1000)
                            .Speed(100)
                            .Color(0));
    normaliseGeometry();
    ASSERT_EQ(geometry.freeX, 1);
    ASSERT_EQ(geometry.freeY, 1);
    placeGroup();
    restartMovementClock();
    const DisplayPosition start = displayPosition;
    for (int i = 0; i < 100; ++i) {
        const MoveStep step = tickAt(fake::state.milliseconds + 30);
        EXPECT_EQ(step.stepX, 0);
        EXPECT_EQ(step.stepY, 0);
    }
    EXPECT_EQ(displayPosition.left, start.left);
    EXPECT_EQ(displayPosition.bottom, start.bottom);
}

TEST(Moving, SpeedOneOnAShortLegStillMoves) {
    fake::reset();
    fake::state.screenWidth = 640;
    fake::state.screenHeight = 480;
    settings = Settings(settingsFrom(defaultSettings).Speed(1).Gravity(0).Color(0));
    normaliseGeometry();
    // A leg of (2, 2) from (0, totalHeight): shorter than 100, legSpeed 2.
    displayPosition = DisplayPosition{0, geometry.totalHeight};
    // Overrides the room after normaliseGeometry, which computes it from the screen. The centre is
    // then (2, totalHeight + 2), and draws of 0 leave the target there.
    geometry.freeX = 4;
    geometry.freeY = 4;
    scriptDraws({0, 0, 0, 0, 0});
    restartMovementClock();
    advanceMovement();
    ASSERT_EQ(movement.legLength, 4);
    ASSERT_EQ(movement.legSpeed, 2);
    // With legSpeed 2 the blend of two parts old and one part new starts at (0 + 2) / 3, which
    // truncates to 0. The loop allows a minute of ticks for the first pixel of progress.
    for (int i = 0; i < 2000 && movement.progress == 0; ++i) tickAt(fake::state.milliseconds + 30);
    EXPECT_GT(movement.progress, 0);
}

}  // namespace
