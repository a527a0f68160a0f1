#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/ports/draw.h"
#include "core/saver/geometry.h"
#include "core/saver/movement.h"
#include "core/saver/saver_window.h"
#include "core/settings/store.h"
#include "fakes/fake_platform.h"
#include "fakes/settings_builder.h"

namespace {

// Reads the same with red and blue swapped, so comparing it with a pixel does not depend on the
// order of the channels.
constexpr uint32_t kColor = 0x800080;
constexpr uint32_t kDayMs = 86400u * 1000u;

// Small blocks on a small screen, so that hours of ticks stay quick.
constexpr Settings kSmallBlocks = settingsFrom(defaultSettings)
                                      .xSize(3)
                                      .xSpace(1)
                                      .xSpace2(3)
                                      .ySize(2)
                                      .ySpace(1)
                                      .ySpace5(3)
                                      .doRect(1)
                                      .Speed(100)
                                      .Gravity(3)
                                      .Color(kColor);

// Splits a count of milliseconds since midnight: 45296000 gives hour 12, minute 754 % 60 = 34 and
// second 45296 % 60 = 56. The date is constant, also when the time wraps at midnight.
TimeOfDay timeAt(uint32_t msOfDay) {
    TimeOfDay t = {};
    t.year = 2026;
    t.month = 12;
    t.day = 20;
    t.hour = static_cast<uint16_t>(msOfDay / 3600000u);
    t.minute = static_cast<uint16_t>(msOfDay / 60000u % 60);
    t.second = static_cast<uint16_t>(msOfDay / 1000u % 60);
    t.milliseconds = static_cast<uint16_t>(msOfDay % 1000u);
    return t;
}

uint32_t msOf(int h, int m, int s) { return static_cast<uint32_t>(((h * 60 + m) * 60 + s) * 1000); }

// Holds the fake window and the local time for one test. The saver's own state is global, so start
// or prepare must run before tick, and again for each case inside a loop.
class SaverDisplay : public ::testing::Test {
  protected:
    fake::Window window;
    uint32_t localMs = 0;  // local time of day, in ms after midnight

    // Copied into the fake platform by prepare, so a test has to change it before calling start.
    int32_t dpi = kBaseDpi;  // the display's, for the next start

    WindowHandle handle() { return fake::handleOf(window); }

    // Kept between calls to spare an allocation per comparison. freshRender returns a reference to
    // it, which holds its picture until the next call.
    std::vector<uint32_t> picture_;
    fake::Image img_;

    // A window size of 0 means the size of the screen. The assertion checks that creation released
    // each drawing context it took.
    void start(const Settings& s, uint32_t localTime, int32_t screenW = 160, int32_t screenH = 120, int32_t windowW = 0,
               int32_t windowH = 0) {
        prepare(s, localTime, screenW, screenH, windowW, windowH);
        saverCreate(handle());
        ASSERT_EQ(fake::state.openContexts, 0);
    }

    // A fresh process with the window and clocks set, before creation.
    void prepare(const Settings& s, uint32_t localTime, int32_t screenW = 160, int32_t screenH = 120,
                 int32_t windowW = 0, int32_t windowH = 0) {
        // Must come first: it discards refusals, counters and stored settings of an earlier run. A
        // test that wants the platform to refuse something therefore sets that after prepare and
        // calls saverCreate itself.
        fake::reset();
        fake::state.screenWidth = screenW;
        fake::state.screenHeight = screenH;
        fake::state.screenDpi = dpi;
        fake::state.calendar = 1766188800 + localTime / 1000;
        // The same start value for every run, so that two runs with equal settings and local time
        // seed the generator alike and move alike.
        fake::state.milliseconds = 5000000;
        window.resize(windowW != 0 ? windowW : screenW, windowH != 0 ? windowH : screenH);
        fake::storeSettings(s);
        // The cached block is recognised by its size alone, so a new run with another colour or
        // shape has to drop it.
        img_ = fake::Image{};
        setLocal(localTime);
    }

    void setLocal(uint32_t msOfDay) {
        // Wraps at midnight: 30 ms after 23:59:59.990 comes 00:00:00.020.
        localMs = msOfDay % kDayMs;
        fake::state.local = timeAt(localMs);
    }

    // One timer tick, 30 ms after the last; checks what every tick keeps.
    void tick(uint32_t ms = 30) {
        // Both clocks advance by the same amount before the tick. Tests that simulate a clock
        // being set change just the local one. A fatal failure in here leaves this function alone,
        // which is why loops wrap the call in ASSERT_NO_FATAL_FAILURE.
        fake::state.milliseconds += ms;
        setLocal(localMs + ms);
        const int scrollsBefore = fake::state.scrolls;
        const DisplayPosition before = displayPosition;
        saverTick(handle());
        ASSERT_EQ(fake::state.openContexts, 0);
        ASSERT_FALSE(saverWindow.tickBusy);
        const bool moved = before.left != displayPosition.left || before.bottom != displayPosition.bottom;
        ASSERT_EQ(fake::state.scrolls - scrollsBefore, moved ? 1 : 0) << "a scroll for every step, none for (0, 0)";
    }

    // What the window should show: the time drawn last, at the position
    // the group stands at now, drawn from scratch.
    const std::vector<uint32_t>& freshRender(const TimeOfDay& t) {
        // Builds the expected picture from the settings and the geometry without looking at the
        // window's pixels. Digits are stacks of blocks: for minute 34 the left column of the
        // middle pair gets 3 blocks and the right one 4, counted upwards from the bottom.
        std::vector<uint32_t>& picture = picture_;
        picture.assign(window.pixels.size(), fake::kBlack);
        // Rendered again when the size changes; colour and shape are not compared, as they stay
        // the same within a run.
        if (img_.width != settings.xSize || img_.height != settings.ySize)
            img_ = fake::renderBlockImage(settings.xSize, settings.ySize, settings.Color, settings.doRect != 0);
        const fake::Image& img = img_;
        const int values[3] = {t.hour, t.minute, t.second};
        for (int pair = 0; pair < 3; ++pair) {
            for (int digit = 0; digit < 2; ++digit) {
                const int count = digit == 0 ? values[pair] / 10 : values[pair] % 10;
                const int32_t x = displayPosition.left + pair * geometry.pairPitch +
                                  digit * (settings.xSize + settings.xSpace);
                // Each block's shape on black: where blocks overlap, both.
                for (int i = 0; i < count; ++i) {
                    const Rect r = blockRect(x, displayPosition.bottom, i);
                    for (int32_t y = 0; y < img.height; ++y)
                        for (int32_t xx = 0; xx < img.width; ++xx) {
                            const int32_t px = r.left + xx, py = r.top + y;
                            // Parts outside the window are skipped, because a preview window is
                            // smaller than the screen on which the group moves.
                            if (!window.inside(px, py)) continue;
                            picture[static_cast<size_t>(py) * window.width + px] |=
                                img.pixels[static_cast<size_t>(y) * img.width + xx];
                        }
                }
            }
        }
        return picture;
    }

    // Returns an empty string for equal pictures. Otherwise it gives the number of wrong pixels
    // and the first of them, which is readable where a dump of thousands of pixels would not be.
    std::string differences(const std::vector<uint32_t>& expected) const {
        int count = 0;
        std::ostringstream first;
        for (int32_t y = 0; y < window.height; ++y)
            for (int32_t x = 0; x < window.width; ++x) {
                const uint32_t want = expected[static_cast<size_t>(y) * window.width + x];
                if (window.at(x, y) == want) continue;
                if (count++ == 0)
                    first << " first at (" << x << ", " << y << "): shows " << std::hex << window.at(x, y)
                          << ", expected " << want << std::dec;
            }
        if (count == 0) return "";
        std::ostringstream out;
        out << count << " pixels differ;" << first.str() << "; group at (" << displayPosition.left << ", "
            << displayPosition.bottom << ")";
        return out.str();
    }

    // Compares with the time drawn last, not with the local time, since the digits are updated
    // when the second changes and may lag behind it by less than a second.
    void expectShowsDrawnTime() { ASSERT_EQ(differences(freshRender(saverWindow.prevTime)), ""); }

    bool allBlack() const {
        for (uint32_t p : window.pixels)
            if (p != fake::kBlack) return false;
        return true;
    }
};

// An hour of ticks from 23:20:30 ends at 00:20:30, so midnight falls inside the run. That is
// 120000 ticks for each layout.
TEST_F(SaverDisplay, HoursOfTicksAcrossMidnightAlwaysShowTheClock) {
    struct Run {
        Settings settings;
        int32_t screenW, screenH;
    };
    const Run runs[] = {
        {kSmallBlocks, 160, 120},
        // Ellipses in touching rows on a wider screen.
        {{6, 1, 2, 5, 0, 2, 0, 60, -8, 0x00FF00, 0, 0, 0, 0, 0}, 240, 180},
    };
    for (const Run& run : runs) {
        start(run.settings, msOf(23, 20, 30), run.screenW, run.screenH);
        bool crossedMidnight = false;
        int moves = 0;
        for (int i = 0; i < (60 * 60 * 1000) / 30; ++i) {
            const DisplayPosition before = displayPosition;
            const uint16_t second = saverWindow.prevTime.second;
            ASSERT_NO_FATAL_FAILURE(tick());
            moves += before.left != displayPosition.left || before.bottom != displayPosition.bottom;
            crossedMidnight |= saverWindow.prevTime.hour == 0;
            // After every per-second update, and at ticks in between.
            if (i % 7 == 0 || saverWindow.prevTime.second != second) {
                ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime()) << i;
            }
        }
        EXPECT_TRUE(crossedMidnight);
        EXPECT_GT(moves, 1000);
        // Each run has to give everything back, as the next start resets the counters and would
        // hide a leak.
        saverDestroy(handle());
        EXPECT_EQ(fake::state.liveImages, 0);
        EXPECT_EQ(fake::state.liveBrushes, 0);
        EXPECT_EQ(fake::state.runningTimers, 0);
    }
}

TEST_F(SaverDisplay, CreationPlacesTheGroupAndStartsTheTimer) {
    start(kSmallBlocks, msOf(12, 34, 56));
    EXPECT_EQ(saverWindow.timerId, kSaverTimerId);
    EXPECT_EQ(fake::state.runningTimers, 1);
    EXPECT_EQ(fake::state.liveImages, 1);
    EXPECT_EQ(fake::state.liveBrushes, 1);
    EXPECT_TRUE(saverWindow.fullRedraw);
    // No digit has been drawn yet, so the tallest possible column is assumed until the first
    // update sets the real height.
    EXPECT_EQ(saverWindow.maxRows, 9);
    EXPECT_NE(movement.legLength, 0) << "the first leg is planned at creation";
    EXPECT_GE(displayPosition.left, 0);
    EXPECT_LT(displayPosition.left, geometry.freeX);
    EXPECT_TRUE(allBlack()) << "nothing is drawn before the first tick";
}

TEST_F(SaverDisplay, TheMovementsTimeBaseIsTakenAfterTheFineTuningCheck) {
    // The check at creation cannot save and says so; the user reads the
    // box for 20 s. The group must not make up those 20 s afterwards.
    prepare(settingsFrom(kSmallBlocks).Fine(1).Tune(150), msOf(12, 34, 56));
    // Makes the save during creation fail; set after prepare, whose reset would clear it. The hook
    // on the next line then lets 20 s pass while the message box is open.
    fake::state.refuseWrite.insert("Last");
    fake::state.duringMessageBox = [] { fake::state.milliseconds += 20000; };
    saverCreate(handle());
    ASSERT_EQ(fake::state.messageBoxes.size(), 1u);
    EXPECT_EQ(fake::state.messageBoxes[0].text, "Cannot save settings.\nFinetuning is disabled now.");
    EXPECT_EQ(movement.lastTime, fake::state.milliseconds) << "the time base is taken after the box has gone";
    EXPECT_EQ(moveStep.stepX, 0);
    EXPECT_EQ(moveStep.stepY, 0);
    const DisplayPosition before = displayPosition;
    tick();
    // One pixel on each axis at most. With a time base taken before the box, the first tick would
    // cover 20 s of movement.
    EXPECT_LE(std::abs(displayPosition.left - before.left) + std::abs(displayPosition.bottom - before.bottom), 2)
        << "the first tick moves by one tick's time";
}

// A column for 0 clears positions 0 to 9, whatever is on the screen, though a digit of 9 fills
// just positions 0 to 8. Position 10 keeps its old colour.
TEST_F(SaverDisplay, AColumnOfZeroBlackensTenPositionsAndNothingElse) {
    start(kSmallBlocks, msOf(12, 34, 56));
    // Whatever stood there before (a residue above a column included).
    constexpr uint32_t kResidue = 0x00FFFFFF;
    std::fill(window.pixels.begin(), window.pixels.end(), kResidue);
    const int32_t x = 40, bottom = 100;
    DrawContext dc = getWindowContext(handle());
    drawColumn(dc, x, bottom, 0, 5);
    releaseWindowContext(handle(), dc);
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const Rect r = blockRect(x, bottom, i);
        for (int32_t py = r.top; py < r.bottom; ++py)
            for (int32_t px = r.left; px < r.right; ++px)
                ASSERT_EQ(window.at(px, py), i < 10 ? fake::kBlack : kResidue) << "at (" << px << ", " << py << ")";
    }
    int black = 0;
    for (uint32_t p : window.pixels) black += p == fake::kBlack;
    // 10 * 3 * 2 = 60 pixels. The count works because blocks of this layout do not overlap, and it
    // catches fills outside the column that the loop above does not look at.
    EXPECT_EQ(black, 10 * settings.xSize * settings.ySize) << "only the ten block positions";
}

// The drawn second starts at 0, and an update is triggered by a change of the second, so a start
// within second 0 shows nothing yet. 30 ticks are 900 ms and stay within it.
TEST_F(SaverDisplay, AStartAtSecondZeroDrawsNothingUntilTheSecondChanges) {
    start(kSmallBlocks, msOf(12, 34, 0));
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_TRUE(allBlack());
    EXPECT_EQ(saverWindow.maxRows, 9);
    while (saverWindow.prevTime.second == 0) tick();
    EXPECT_EQ(saverWindow.prevTime.minute, 34);
    expectShowsDrawnTime();
    EXPECT_FALSE(saverWindow.fullRedraw);
}

// A start on a window that already shows something (the page's restart,
// a window of a new size): after the erase the time shows at once,
// whatever its second, and the ticks go on from it; an overlapping layout
// too.
TEST_F(SaverDisplay, ShowingTheTimeAtOnceDrawsItWhateverTheSecond) {
    const uint32_t times[] = {msOf(12, 34, 0), msOf(19, 59, 0), msOf(19, 59, 59), msOf(10, 0, 20), msOf(0, 0, 0)};
    for (uint32_t t : times) {
        SCOPED_TRACE(t);
        start(kSmallBlocks, t + 250);
        std::fill(window.pixels.begin(), window.pixels.end(), 0x00FFFFFFu);
        DrawContext dc = getWindowContext(handle());
        saverErase(handle(), dc);
        releaseWindowContext(handle(), dc);
        saverShowTime(handle());
        ASSERT_EQ(fake::state.openContexts, 0);
        EXPECT_EQ(saverWindow.prevTime.second, timeAt(t).second);
        EXPECT_EQ(saverWindow.prevTime.minute, timeAt(t).minute);
        ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime());
        EXPECT_FALSE(saverWindow.fullRedraw);
        for (int i = 0; i < 80; ++i) ASSERT_NO_FATAL_FAILURE(tick());
        EXPECT_NE(saverWindow.prevTime.second, timeAt(t).second) << "the next second was drawn";
        ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime());
        saverDestroy(handle());
    }
    // Overlapping blocks, drawn as a whole at second 0.
    start(settingsFrom(defaultSettings).ySpace5(-30), msOf(19, 8, 0), 1024, 768);
    saverShowTime(handle());
    EXPECT_EQ(fake::state.openContexts, 0);
    EXPECT_EQ(saverWindow.prevTime.second, 0);
    ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime());
    EXPECT_FALSE(allBlack());
}

TEST_F(SaverDisplay, TheFirstMoveScrollsAllNineRows) {
    start(kSmallBlocks, msOf(12, 34, 0));
    tick(990);  // a long first tick: a step, and still second 0
    ASSERT_EQ(saverWindow.prevTime.second, 0);
    ASSERT_EQ(fake::state.scrolls, 1);
    const Rect r = fake::state.lastScroll;
    // 9 * 2 + 7 * 1 + 3 = 28: nine rows have eight gaps between them, and the one above the fifth
    // block is ySpace5. Before the first update the height of nine rows is used.
    EXPECT_EQ(r.bottom - r.top, 9 * settings.ySize + 7 * settings.ySpace + settings.ySpace5);
    EXPECT_EQ(r.right - r.left, geometry.totalWidth);
}

TEST_F(SaverDisplay, TheScrolledRectangleHasTheRowsOfTheTallestDigit) {
    struct Case {
        uint32_t time;
        int32_t maxRows;
    };
    const Case cases[] = {{msOf(12, 34, 56), 6}, {msOf(12, 34, 50), 5}, {msOf(19, 0, 0) + 1000, 9}};
    for (const Case& c : cases) {
        // Starts 10 ms before the wanted second, so the first tick of 30 ms lands 20 ms into it
        // and draws it. The ticks of 1 ms that follow leave 980 of them before the next second
        // could change maxRows.
        start(kSmallBlocks, c.time - 10);
        tick();
        ASSERT_EQ(saverWindow.maxRows, c.maxRows);
        const int scrolls = fake::state.scrolls;
        while (fake::state.scrolls == scrolls) tick(1);
        const Rect r = fake::state.lastScroll;
        EXPECT_EQ(r.bottom - r.top, groupRect(c.maxRows).bottom - groupRect(c.maxRows).top);
        // Six rows make 6 * (2 + 1) - 1 = 17, plus a groupGap of 2 because the sixth block lies
        // above the wider gap. Up to five rows there is no such gap.
        const int32_t rows = c.maxRows * (settings.ySize + settings.ySpace) - settings.ySpace;
        EXPECT_EQ(r.bottom - r.top, c.maxRows > 5 ? rows + geometry.groupGap : rows) << c.maxRows;
    }
}

// At 00:00:00 every digit is 0, so the window is black and the group has no rows. It must go on
// moving unseen, with tick still counting one scroll per step, and the next second has to draw at
// the place reached by then.
TEST_F(SaverDisplay, MidnightBlackensEveryColumnAndTheGroupKeepsMoving) {
    start(kSmallBlocks, msOf(23, 59, 58));
    while (saverWindow.prevTime.second != 59) tick();
    expectShowsDrawnTime();
    while (saverWindow.prevTime.second != 0) tick();
    EXPECT_EQ(saverWindow.maxRows, 0);
    EXPECT_TRUE(allBlack());
    const DisplayPosition before = displayPosition;
    int steps = 0;
    while (saverWindow.prevTime.second == 0) {
        const DisplayPosition was = displayPosition;
        tick();
        steps += was.left != displayPosition.left || was.bottom != displayPosition.bottom;
    }
    EXPECT_GT(steps, 0);
    EXPECT_TRUE(before.left != displayPosition.left || before.bottom != displayPosition.bottom);
    expectShowsDrawnTime();
}

// The local time moves by more than a second between two per-second
// updates: the clock is set, fine tuning steps it, or the machine sleeps
// (then the millisecond clock runs on too). The next update shows the new
// time exactly, and nothing is left behind once the group moves on.
TEST_F(SaverDisplay, AJumpOfTheTimeShowsTheNewTimeWithNothingLeftOver) {
    struct Jump {
        const char* what;
        uint32_t from;
        int64_t byMs;
        // True if the millisecond clock jumps too, so that the movement as well has a long
        // interval to deal with.
        bool asleep;
    };
    const int64_t day = kDayMs;
    const Jump jumps[] = {
        {"back 1 s", msOf(12, 34, 56), -1000, false},
        {"back an hour, the hour's tens 1 to 0", msOf(10, 0, 5), -3600 * 1000, false},
        {"forward 17 s", msOf(12, 34, 38), 17 * 1000, false},
        {"forward 26 s asleep, across an hour", msOf(19, 59, 47), 26 * 1000, true},
        {"forward a day", msOf(12, 34, 56), day, true},
        {"forward a day and 7 s", msOf(18, 47, 52), day + 7 * 1000, true},
        {"fine tuning back 3 s across the hour", msOf(15, 0, 0), -3 * 1000, false},
        {"fine tuning forward 2 s", msOf(12, 34, 56), 2 * 1000, false},
    };
    for (const Jump& j : jumps) {
        SCOPED_TRACE(j.what);
        // Runs from 1.5 s before the given time to at least 100 ms after it, so the jump starts
        // from an ordinary picture that has been through normal updates.
        start(kSmallBlocks, j.from - 1500);
        while (localMs < j.from + 100) ASSERT_NO_FATAL_FAILURE(tick());
        ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime());

        const uint32_t before = localMs;
        // The remainder of a negative number is negative in C++, so a day is added before the last
        // modulo: -1000 becomes 86399000. A jump by a whole day lands on the same time of day.
        setLocal(static_cast<uint32_t>((int64_t{localMs} + j.byMs % day + day) % day));
        if (j.asleep) fake::state.milliseconds += static_cast<uint32_t>(j.byMs);
        ASSERT_NO_FATAL_FAILURE(tick());
        // The added day makes the sum positive and, being a multiple of 60 s, leaves the second
        // unchanged. The 30 is the tick just made.
        ASSERT_EQ(saverWindow.prevTime.second, (before + j.byMs % day + 30 + day) / 1000 % 60);
        ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime()) << "right after the jump";

        // Seconds of drift afterwards: every frame is the clock alone.
        const DisplayPosition at = displayPosition;
        // 3 s of ticks, so at least two more seconds are drawn. That matters for the jump back by
        // an hour, which leaves the second as it was: the new hour may show only with the next
        // change of the second.
        for (int i = 0; i < 100; ++i) {
            ASSERT_NO_FATAL_FAILURE(tick());
            ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime()) << "tick " << i << " after the jump";
        }
        EXPECT_TRUE(at.left != displayPosition.left || at.bottom != displayPosition.bottom) << "the group moved";
    }
}

// Negative gaps let blocks overlap: across a pair, across pairs, within a
// column and around the gap above the fifth block. After every second,
// jump and erase the window shows the time as drawn afresh on black, and
// the moved rectangle holds every block, so that nothing trails behind.
TEST_F(SaverDisplay, OverlappingBlocksShowTheTimeDrawnAfreshAndLeaveNoTrail) {
    struct Case {
        const char* what;
        Settings settings;
        int32_t screenW, screenH;
        uint32_t from;    // local time of day
        int64_t jumpMs;   // the clock set by this much once the time shows, or 0
        bool erase;       // an erase once the time shows
    };
    const Settings d = defaultSettings;
    const Case cases[] = {
        {"the sixth block below the fifth's top", settingsFrom(d).ySpace5(-30), 1024, 768, msOf(16, 46, 5), 0, false},
        {"a gap far below the fifth, nine rows", settingsFrom(d).ySpace5(-107).Speed(100), 1024, 768,
         msOf(19, 59, 57), 0, false},
        {"rows of 4 overlapping by 3, above the reserve", settingsFrom(d).xSize(1).xSpace(0).xSpace2(0).ySize(4).ySpace(-3),
         66, 60, msOf(9, 59, 50), 0, false},
        {"pairs overlapping, a minute forward", settingsFrom(d).xSpace2(-10).doRect(1), 1024, 768, msOf(12, 34, 5) + 200,
         60 * 1000, false},
        {"ellipses of a pair overlapping, back an hour", settingsFrom(d).xSpace(-15), 1024, 768, msOf(20, 9, 58),
         -3600 * 1000, false},
        {"ellipses in overlapping rows, erased", settingsFrom(d).ySpace(-6).xSpace2(-40), 1024, 768, msOf(18, 49, 58),
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.settings, c.from - 1500, c.screenW, c.screenH);
        // Without an overlap the case would pass without testing anything about it.
        ASSERT_TRUE(layoutOverlaps());
        while (localMs < c.from + 100) ASSERT_NO_FATAL_FAILURE(tick());
        ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime());
        // The jump is signed, so the sum is made in 64 bits and a day is added to keep it
        // positive.
        if (c.jumpMs != 0) setLocal(static_cast<uint32_t>((int64_t{localMs} + c.jumpMs + kDayMs) % kDayMs));
        if (c.erase) {
            DrawContext dc = getWindowContext(handle());
            // Leaves prevTime as it was while the picture is black, so the window must not be
            // compared with the drawn time until the next second has come.
            saverErase(handle(), dc);
            releaseWindowContext(handle(), dc);
            // Black until the next second draws the time whole.
            const uint16_t second = saverWindow.prevTime.second;
            while (saverWindow.prevTime.second == second) ASSERT_NO_FATAL_FAILURE(tick());
        }
        // Seconds of drift: every frame is the clock alone, whole.
        const DisplayPosition at = displayPosition;
        // 12 s of drift. For the case that starts at 19:59:57 this crosses the hour, where tall
        // columns give way to zeros.
        for (int i = 0; i < 400; ++i) {
            ASSERT_NO_FATAL_FAILURE(tick());
            ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime()) << "tick " << i;
            // Index 4 is the fifth block. With a strongly negative ySpace5 it can be the highest
            // one: for -107 its top is 5 * 20 + 4 * 2 = 108 above the bottom, while the ninth
            // reaches 9 * 20 + 7 * 2 - 107 = 87. Hence the smaller of both tops is checked.
            const Rect top = blockRect(displayPosition.left, displayPosition.bottom, 4);
            ASSERT_GE(std::min(top.top, displayPosition.bottom - pictureHeight(9)), 0) << "on the screen";
        }
        EXPECT_TRUE(at.left != displayPosition.left || at.bottom != displayPosition.bottom) << "the group moved";
    }
}

// On a scaled display the settings keep their 96-DPI meaning: the clock
// has the size it has at 100 % on a screen of the same size on the glass,
// drawn with the display's own pixels, and the stored values stay.
TEST_F(SaverDisplay, AScaledDisplayDrawsTheSizesOfTheGlassWithItsOwnPixels) {
    struct Case {
        int32_t dpi;
        int32_t screenW, screenH;  // the same glass: 800 x 600 at 96 DPI
        int32_t xSize, xSpace, xSpace2, ySize, ySpace, ySpace5;
    };
    const Case cases[] = {
        {96, 800, 600, 25, 8, 30, 20, 2, 15},
        {120, 1000, 750, 31, 10, 38, 25, 3, 19},  // halves away from zero: 31.25, 2.5, 18.75
        {144, 1200, 900, 38, 12, 45, 30, 3, 23},
        {192, 1600, 1200, 50, 16, 60, 40, 4, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // Has to be set before start, which hands it to the fake display.
        dpi = c.dpi;
        start(settingsFrom(defaultSettings).Fine(0), msOf(12, 34, 5), c.screenW, c.screenH);
        const Settings& s = settings;
        EXPECT_EQ((std::vector<int32_t>{s.xSize, s.xSpace, s.xSpace2, s.ySize, s.ySpace, s.ySpace5}),
                  (std::vector<int32_t>{c.xSize, c.xSpace, c.xSpace2, c.ySize, c.ySpace, c.ySpace5}));
        // The enlarged group must still fit on the screen, so the room has to be computed from the
        // scaled sizes.
        EXPECT_LE(displayPosition.left + geometry.totalWidth, c.screenW);
        for (int i = 0; i < 200; ++i) {
            ASSERT_NO_FATAL_FAILURE(tick());
            ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime()) << "tick " << i;
        }
        // A save of this run (fine tuning's) keeps the stored sizes.
        ASSERT_EQ(saveSettings(), 0);
        // The stored width stays 25 even at 192 DPI, where the run uses 50. If the scaled value
        // were saved, the next start would scale it again, to 100.
        EXPECT_EQ(fake::storedDword(fake::userKey(), "xSize"), 25);
        EXPECT_EQ(fake::storedDword(fake::userKey(), "ySpace5"), 15);
    }
}

// Negative lengths scale as their positive counterparts do, their halves
// away from zero (-37.5 is -38, as 37.5 is 38), so that a gap and the
// block it takes back stay opposite on every display.
TEST_F(SaverDisplay, AScaledDisplayRoundsNegativeGapsAwayFromZero) {
    struct Case {
        int32_t dpi;
        int32_t screenW, screenH;  // the same glass: 1024 x 768 at 96 DPI
        Settings stored;
        int32_t xSpace, xSpace2, ySpace, ySpace5;  // on the display
    };
    const Settings d = settingsFrom(defaultSettings).Fine(0);
    const Case cases[] = {
        {144, 1536, 1152, settingsFrom(d).xSpace(-3).xSpace2(-25).ySpace(-1).ySpace5(-25), -5, -38, -2, -38},
        {120, 1280, 960, settingsFrom(d).xSpace(-10).xSpace2(-2).ySpace(-2).ySpace5(-5), -13, -3, -3, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        dpi = c.dpi;
        start(c.stored, msOf(16, 46, 5), c.screenW, c.screenH);
        const Settings& s = settings;
        EXPECT_EQ((std::vector<int32_t>{s.xSpace, s.xSpace2, s.ySpace, s.ySpace5}),
                  (std::vector<int32_t>{c.xSpace, c.xSpace2, c.ySpace, c.ySpace5}));
        for (int i = 0; i < 100; ++i) {
            ASSERT_NO_FATAL_FAILURE(tick());
            ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime()) << "tick " << i;
        }
        ASSERT_EQ(saveSettings(), 0);
        EXPECT_EQ(fake::storedDword(fake::userKey(), "xSpace2"), c.stored.xSpace2) << "the stored value stays";
        EXPECT_EQ(fake::storedDword(fake::userKey(), "ySpace5"), c.stored.ySpace5);
    }
}

// Blocks that overlap so far that the tallest column reaches above the
// reserve and past the screen's top shrink for this run until it fits;
// the stored values stay what the user set, also when fine tuning saves
// the record while the saver runs.
TEST_F(SaverDisplay, ALayoutShrunkToFitItsOverlappingColumnsIsThisRunsOnly) {
    struct Case {
        const char* what;
        Settings stored;
        int32_t screenW, screenH;
    };
    const Settings d = settingsFrom(defaultSettings).Fine(0);
    const Case cases[] = {
        // The fifth block's top, 5 x 76 + 4 x 100 = 780, is above a
        // screen of 768, while the reserve (726) fits.
        {"the sixth block far below the fifth", settingsFrom(d).ySize(76).ySpace(100).ySpace5(-760), 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values the screen takes as they are: only the fit shrinks them.
        prepare(c.stored, msOf(19, 59, 5), c.screenW, c.screenH);
        loadSettings();
        normaliseGeometry();
        ASSERT_EQ((std::vector<int32_t>{settings.ySize, settings.ySpace, settings.ySpace5}),
                  (std::vector<int32_t>{c.stored.ySize, c.stored.ySpace, c.stored.ySpace5}));

        start(c.stored, msOf(19, 59, 5), c.screenW, c.screenH);
        ASSERT_LT(settings.ySize, c.stored.ySize) << "the layout was not shrunk to fit";
        EXPECT_LT(pictureHeight(9), c.screenH);
        for (int i = 0; i < 100; ++i) {
            ASSERT_NO_FATAL_FAILURE(tick());
            ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime()) << "tick " << i;
        }
        ASSERT_EQ(saveSettings(), 0);
        EXPECT_EQ(fake::storedDword(fake::userKey(), "ySize"), c.stored.ySize);
        EXPECT_EQ(fake::storedDword(fake::userKey(), "ySpace"), c.stored.ySpace);
        EXPECT_EQ(fake::storedDword(fake::userKey(), "ySpace5"), c.stored.ySpace5);
    }
}

// The group crosses the same glass in the same time at every DPI: over a
// long run its path, counted in 96-DPI pixels, is as long (to within what
// the whole-pixel steps lose: the more pixels, the less).
TEST_F(SaverDisplay, AScaledDisplayMovesTheGroupAtTheSameSpeedOnTheGlass) {
    double path96 = 0;
    // 96 comes first because its path is the measure for the other two.
    for (int32_t d : {96, 192, 144}) {
        SCOPED_TRACE(d);
        dpi = d;
        // Small blocks, the default speed; the same glass at every DPI.
        const Settings small =
            settingsFrom(defaultSettings).xSize(4).xSpace(2).xSpace2(4).ySize(2).ySpace(2).ySpace5(4).doRect(1);
        start(small, msOf(1, 2, 3), 480 * d / kBaseDpi, 360 * d / kBaseDpi);
        double path = 0;
        // 20 minutes, or 40000 ticks, so that many legs average out the rounding of single steps.
        for (int i = 0; i < 20 * 60 * 1000 / 30; ++i) {
            const DisplayPosition before = displayPosition;
            ASSERT_NO_FATAL_FAILURE(tick());
            // Adds the distances along both axes, the same measure in which a leg's length is
            // counted.
            path += std::abs(displayPosition.left - before.left) + std::abs(displayPosition.bottom - before.bottom);
        }
        // At 192 DPI a path of 200 pixels counts as 100.
        path = path * kBaseDpi / d;
        if (d == kBaseDpi) {
            path96 = path;
        } else {
            EXPECT_NEAR(path / path96, 1.0, 0.04) << "96 DPI: " << path96 << " pixels, here " << path;
        }
    }
}

// What a per-second update costs: an ordinary second one block copy for a
// digit one higher and ten fills for a digit that became 0; only a jump
// redraws a column whole.
TEST_F(SaverDisplay, AnOrdinarySecondCostsOneBlockAJumpRedrawsTheColumn) {
    struct Cost {
        const char* what;
        uint32_t from;
        int64_t byMs;
        int copies;
        int fills;
    };
    // At 12:34:59 the minute gains one block (4 to 5) and both digits of the second become 0,
    // which takes 2 * 10 fills. A digit that goes down, or up by more than one, is redrawn whole:
    // from 7 to 5 that is 5 copies, and the remaining positions 5 to 9 are blackened.
    const Cost costs[] = {
        {"12:34:56 to 57", msOf(12, 34, 56), 1000, 1, 0},
        {"12:34:59 to 35:00", msOf(12, 34, 59), 1000, 1, 20},
        {"12:34:57 back to 55: 5 blocks, positions 5 to 9 blackened", msOf(12, 34, 57), -2000, 5, 5},
        {"12:34:51 to 58: 8 blocks, positions 8 and 9", msOf(12, 34, 51), 7000, 8, 2},
    };
    for (const Cost& c : costs) {
        SCOPED_TRACE(c.what);
        start(kSmallBlocks, c.from - 1500);
        while (localMs < c.from + 100) ASSERT_NO_FATAL_FAILURE(tick());
        // A pending full redraw would draw all six columns and spoil the counts.
        ASSERT_FALSE(saverWindow.fullRedraw);
        // 30 ms short of the jump, because the tick below adds them.
        setLocal(static_cast<uint32_t>(int64_t{localMs} + c.byMs - 30));
        const int copies = fake::state.blockCopies;
        const int fills = fake::state.blackenings;
        ASSERT_NO_FATAL_FAILURE(tick(30));
        EXPECT_EQ(fake::state.blockCopies - copies, c.copies);
        // The strips that a step blackens are no part of the update.
        const int strips = (moveStep.stepX != 0) + (moveStep.stepY != 0);
        EXPECT_EQ(fake::state.blackenings - fills - strips, c.fills);
        ASSERT_NO_FATAL_FAILURE(expectShowsDrawnTime());
    }
}

// In an ordinary second, unchanged columns are left alone. After an erase that would keep hours
// and minutes black, so fullRedraw must make the next update draw all columns and then be cleared.
TEST_F(SaverDisplay, AnEraseBlackensAndTheNextSecondDrawsEveryColumnWhole) {
    start(kSmallBlocks, msOf(12, 34, 56));
    while (saverWindow.prevTime.second != 57) tick();
    DrawContext dc = getWindowContext(handle());
    saverErase(handle(), dc);
    releaseWindowContext(handle(), dc);
    EXPECT_TRUE(allBlack());
    EXPECT_TRUE(saverWindow.fullRedraw);
    while (saverWindow.prevTime.second == 57) tick();
    // Hours and minutes did not change, yet they are back.
    expectShowsDrawnTime();
    EXPECT_FALSE(saverWindow.fullRedraw);
}

TEST_F(SaverDisplay, ADeactivationPausesUntilThatWindowIsGone) {
    start(kSmallBlocks, msOf(12, 34, 56));
    for (int i = 0; i < 100; ++i) tick();
    // Both windows exist, so neither pause could end by itself, and the value checked below shows
    // which one was kept.
    fake::state.existingWindows = {0x2345, 0x6789};
    saverDeactivated(0x6789);
    saverDeactivated(0x2345);  // a pause takes the newer window
    EXPECT_EQ(saverWindow.pauseWindow, 0x2345u);

    const DisplayPosition standing = displayPosition;
    const int scrolls = fake::state.scrolls;
    const int seconds = saverWindow.prevTime.second;
    // 6 s of paused ticks: enough for several updates of the digits, at which the existence of the
    // window is found to continue.
    for (int i = 0; i < 200; ++i) tick();
    EXPECT_EQ(fake::state.scrolls, scrolls);
    EXPECT_EQ(displayPosition.left, standing.left);
    EXPECT_EQ(displayPosition.bottom, standing.bottom);
    // Without this the end of the pause would be followed by movement for the whole time spent in
    // it.
    EXPECT_EQ(movement.lastTime, fake::state.milliseconds) << "the time base follows every paused tick";
    EXPECT_NE(saverWindow.prevTime.second, seconds) << "the digits go on changing";
    expectShowsDrawnTime();

    // The pause does not end at once but with the next change of the second, so the loop below
    // runs until then.
    fake::state.existingWindows.clear();
    const int second = saverWindow.prevTime.second;
    while (saverWindow.prevTime.second == second) tick();
    EXPECT_EQ(saverWindow.pauseWindow, 0u);
    // Allows up to 3 s for the first step, as a slow part of a leg can pass several ticks without
    // one.
    for (int i = 0; i < 100 && fake::state.scrolls == scrolls; ++i) tick();
    EXPECT_GT(fake::state.scrolls, scrolls);
}

TEST_F(SaverDisplay, ADeactivationWithoutAWindowEndsAtTheNextSecond) {
    start(kSmallBlocks, msOf(12, 34, 56));
    tick();
    saverDeactivated(0);
    // A non-zero placeholder is needed, because 0 in pauseWindow means that there is no pause.
    EXPECT_EQ(saverWindow.pauseWindow, kUnnamedWindow);
    const int second = saverWindow.prevTime.second;
    while (saverWindow.prevTime.second == second) tick();
    EXPECT_EQ(saverWindow.pauseWindow, 0u);
}

// The group's path depends on the screen, not on the window, so a window of 100 x 70 must show
// that corner of the same run. Both runs start with equal clocks and thus draw the same legs.
TEST_F(SaverDisplay, APreviewShowsTheTopLeftCornerOfTheFullScreenPicture) {
    // The same clocks and seed on the full screen and in a small preview.
    std::vector<std::vector<uint32_t>> fullFrames;
    start(kSmallBlocks, msOf(10, 11, 12));
    for (int i = 0; i < 3000; ++i) {
        tick();
        // Copies the whole frame. 3000 frames of 160 x 120 pixels with four bytes each take about
        // 230 MB, so a larger count is costly.
        fullFrames.push_back(window.pixels);
    }
    // Kept because the second start resizes the window, while the stored frames still have the old
    // row length.
    const int32_t fullWidth = window.width;

    start(kSmallBlocks, msOf(10, 11, 12), 160, 120, 100, 70);
    int shownBlocks = 0;
    for (int i = 0; i < 3000; ++i) {
        tick();
        const std::vector<uint32_t>& f = fullFrames[static_cast<size_t>(i)];
        for (int32_t y = 0; y < window.height; ++y)
            for (int32_t x = 0; x < window.width; ++x) {
                const uint32_t p = window.at(x, y);
                const uint32_t q = f[static_cast<size_t>(y) * fullWidth + x];
                // Blocks scrolled in from outside the preview come in black
                // until they are next drawn; nothing else may differ.
                ASSERT_TRUE(p == q || p == fake::kBlack) << "tick " << i << " at " << x << ", " << y;
                shownBlocks += p != fake::kBlack;
            }
    }
    // Guards the comparison above, which an entirely black preview would pass as well.
    EXPECT_GT(shownBlocks, 0) << "the group passes through the preview's corner";
}

TEST_F(SaverDisplay, DestructionStopsTheTimerAndFreesTheDrawingObjects) {
    start(kSmallBlocks, msOf(1, 2, 3));
    for (int i = 0; i < 50; ++i) tick();
    saverDestroy(handle());
    EXPECT_EQ(fake::state.runningTimers, 0);
    EXPECT_EQ(fake::state.liveImages, 0);
    EXPECT_EQ(fake::state.liveBrushes, 0);
    EXPECT_EQ(fake::state.openContexts, 0);
}

// Calls createBlockImage directly, with the settings assigned by hand. A refused context must
// leave neither image nor brush behind, and deleting afterwards must cope with there being nothing
// to delete.
TEST_F(SaverDisplay, WithoutADrawingContextNothingBreaks) {
    fake::reset();
    fake::state.refuseContext = true;
    window.resize(160, 120);
    fake::state.screenWidth = 160;
    fake::state.screenHeight = 120;
    settings = kSmallBlocks;
    EXPECT_EQ(createBlockImage(handle()), 0);
    EXPECT_EQ(fake::state.liveImages, 0);
    EXPECT_EQ(fake::state.liveBrushes, 0);
    deleteBlockImage();
    EXPECT_EQ(fake::state.liveBrushes, 0);
}

TEST_F(SaverDisplay, WithoutAnImageBlocksAreNotDrawnButStillBlackened) {
    prepare(kSmallBlocks, msOf(1, 2, 3));
    fake::state.refuseImage = true;
    saverCreate(handle());
    EXPECT_EQ(saverWindow.blockImage, nullptr);
    // White everywhere, so that black pixels below can only come from the tick.
    std::fill(window.pixels.begin(), window.pixels.end(), 0xFFFFFFu);
    tick();  // 01:02:03: the zero columns are blackened
    int black = 0;
    for (uint32_t p : window.pixels) {
        ASSERT_NE(p, kColor);
        black += p == fake::kBlack;
    }
    // 01:02:03 has three columns of 0, each with ten blocks of 3 x 2 pixels, which makes 180. The
    // other columns and the strips of a step may blacken more, hence a lower bound.
    EXPECT_GE(black, 3 * 10 * settings.xSize * settings.ySize);
    saverDestroy(handle());
    EXPECT_EQ(fake::state.liveBrushes, 0);
}

TEST_F(SaverDisplay, WithoutATimerDestructionStopsNone) {
    fake::reset();
    fake::state.refuseTimer = true;
    window.resize(160, 120);
    settings = kSmallBlocks;
    saverCreate(handle());
    // 0 stands for no timer, which is how the destruction can tell that it has nothing to stop.
    EXPECT_EQ(saverWindow.timerId, 0u);
    saverDestroy(handle());
    EXPECT_EQ(fake::state.runningTimers, 0);
}

TEST_F(SaverDisplay, ATickThatFindsAnotherStillRunningDoesNothing) {
    start(kSmallBlocks, msOf(1, 2, 3));
    // Stands for a tick that is still running. saverTick is called directly, because the fixture's
    // tick asserts that the flag is clear afterwards.
    saverWindow.tickBusy = true;
    const MovementState before = movement;
    // 3 s pass on both clocks, enough to move the group and to draw the digits if the tick were
    // not turned away.
    fake::state.milliseconds += 3000;
    setLocal(localMs + 3000);
    saverTick(handle());
    EXPECT_EQ(0, memcmp(&before, &movement, sizeof before));
    EXPECT_EQ(saverWindow.prevTime.second, 0);
    EXPECT_TRUE(allBlack());
}

struct StripCase {
    MoveStep step;
    Rect blackened[2];  // empty rectangles where no strip is expected
};

// A rectangle moved right by 3 uncovers its 3 left columns, 10 to 12; moved left, columns 37 to
// 39. Positive y is down, so a step of 2 uncovers rows 20 and 21. A diagonal step gives two full
// strips that share a corner. Strips are not cut to the rectangle: for -45 the left edge is 40 -
// 45 = -5.
TEST(BlankStrips, BlackenExactlyWhatTheMovedRectangleUncovered) {
    const Rect rect = {10, 20, 40, 50};
    const StripCase cases[] = {
        {{3, 0}, {{10, 20, 13, 50}, {}}},
        {{-3, 0}, {{37, 20, 40, 50}, {}}},
        {{0, 2}, {{}, {10, 20, 40, 22}}},
        {{0, -2}, {{}, {10, 48, 40, 50}}},
        {{3, -2}, {{10, 20, 13, 50}, {10, 48, 40, 50}}},
        {{0, 0}, {{}, {}}},
        // Larger than the rectangle: everything and more.
        {{-45, 60}, {{-5, 20, 40, 50}, {10, 20, 40, 80}}},
    };
    for (const StripCase& c : cases) {
        fake::reset();
        fake::Window w;
        w.resize(100, 100);
        std::fill(w.pixels.begin(), w.pixels.end(), 0xFFFFFFu);
        // The fake platform's drawing context is a pointer to its window, so one can be made here
        // without opening it.
        blankStrips(reinterpret_cast<DrawContext>(&w), rect, c.step);
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                bool inStrip = false;
                for (const Rect& r : c.blackened)
                    inStrip |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                // Compares in both directions: a pixel in a strip must be black, and one outside
                // both strips must have kept its white.
                ASSERT_EQ(w.at(x, y) == fake::kBlack, inStrip)
                    << "step (" << c.step.stepX << ", " << c.step.stepY << ") at " << x << ", " << y;
            }
    }
}

}  // namespace
