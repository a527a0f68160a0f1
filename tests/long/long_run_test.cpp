// Long runs of the saver window on the fakes: a day of 30 ms ticks across
// midnight, and a year of coarse ticks in which the millisecond clock wraps,
// the calendar passes 2038 and the user sets the clock back and forward by
// hours, with fine tuning at work throughout. At every tick the group stays
// in its box, no leg overruns and every handle is given back; after every
// per-second update, also one after the clock was set, the window shows
// exactly the time drawn, on black; every
// fine-tuning check does what its rules say, and the clock it corrects ends
// up close to the true time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "core/finetune/finetune.h"
#include "core/ports/draw.h"
#include "core/saver/geometry.h"
#include "core/saver/movement.h"
#include "core/saver/saver_window.h"
#include "fakes/fake_platform.h"
#include "fakes/settings_builder.h"
#include "tests/long/fresh_render.h"
#include "tests/long/machine.h"
#include "tests/long/tune_model.h"

namespace {

using longrun::CheckOutcome;
using longrun::Machine;
using longrun::TuneFields;
using longrun::tuneFieldsOf;

constexpr int64_t kHourMs = 3600 * 1000;
constexpr int64_t kDayMs = 24 * kHourMs;

std::string timeText(const TimeOfDay& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.milliseconds);
    return text;
}

class LongRun : public ::testing::Test {
  protected:
    fake::Window window;
    Machine machine;
    longrun::FreshRender fresh;

    // What the run saw.
    int64_t ticks = 0;
    int64_t updates = 0;
    int64_t framesCompared = 0;
    int64_t moves = 0;
    int checks = 0;
    int restarts = 0;
    int steps = 0;
    int clockSteps = 0;
    int64_t stepSeconds = 0;
    bool failed = false;

    // The fine-tuning period under way: the machine when it began.
    int64_t baseLag = 0, baseSteps = 0, baseUser = 0;

    WindowHandle handle() { return fake::handleOf(window); }

    void fail(const std::string& what) {
        std::ostringstream out;
        out << what << "\n  at tick " << ticks << ", local " << timeText(fake::state.local) << ", UTC "
            << timeText(fake::state.utc) << ", millisecond clock " << machine.uptimeMs << ", group at ("
            << displayPosition.left << ", " << displayPosition.bottom << "), leg " << movement.progress << "/"
            << movement.legLength;
        ADD_FAILURE() << out.str();
        failed = true;
    }

    // A fresh process on a screen of w x h, with the stored settings s,
    // whose window is created at the machine's time.
    void create(const Settings& s, int32_t w, int32_t h) {
        fake::reset();
        fake::state.screenWidth = w;
        fake::state.screenHeight = h;
        window.resize(w, h);
        fake::storeSettings(s);
        machine.publish();

        const TuneFields stored = TuneFields{s.Fine, s.Tune, s.Last, s.Rest, s.Sum};
        const int64_t calendar = fake::state.calendar;
        const TimeOfDay utc = fake::state.utc;
        saverCreate(handle());
        ++checks;
        verifyCheck(stored, calendar, utc, machine.applyClockSets());
        if (fake::state.openContexts != 0 || fake::state.openKeys != 0) fail("creation left a handle open");
        if (fake::state.liveImages != 1 || fake::state.liveBrushes != 1 || fake::state.runningTimers != 1)
            fail("creation did not make one image, one brush and one timer");
    }

    void destroy() {
        saverDestroy(handle());
        EXPECT_EQ(fake::state.liveImages, 0);
        EXPECT_EQ(fake::state.liveBrushes, 0);
        EXPECT_EQ(fake::state.openContexts, 0);
        EXPECT_EQ(fake::state.openKeys, 0);
        EXPECT_EQ(fake::state.runningTimers, 0);
        EXPECT_TRUE(fake::state.messageBoxes.empty()) << fake::state.messageBoxes.front().text;
    }

    // A fine-tuning check ran on the record `before`, seeing the calendar
    // time and UTC time of day given; the clock has since been moved by
    // `moved` ms through the clock port.
    void verifyCheck(const TuneFields& before, int64_t calendar, const TimeOfDay& utc, int64_t moved) {
        const CheckOutcome want = expectedCheck(before, calendar, utc);
        const TuneFields got = tuneFieldsOf(settings);
        if (!(got == want.after)) {
            std::ostringstream out;
            out << "fine tuning: Fine/Tune/Last/Rest/Sum " << got.Fine << "/" << got.Tune << "/" << got.Last << "/"
                << got.Rest << "/" << got.Sum << ", expected " << want.after.Fine << "/" << want.after.Tune << "/"
                << want.after.Last << "/" << want.after.Rest << "/" << want.after.Sum;
            return fail(out.str());
        }
        if (moved != want.seconds * 1000) {
            return fail("fine tuning moved the clock by " + std::to_string(moved) + " ms, expected " +
                        std::to_string(want.seconds) + " s");
        }
        if (want.saves) {
            const std::string m = fake::machineKey();
            if (fake::storedDword(m, "Last") != got.Last || fake::storedDword(m, "Rest") != got.Rest ||
                fake::storedDword(m, "Sum") != got.Sum)
                return fail("fine tuning did not save what it did");
        }
        if (got.Rest <= -longrun::kDriftUnitsPerSecond || got.Rest >= longrun::kDriftUnitsPerSecond)
            return fail("Rest holds a whole second or more: " + std::to_string(got.Rest));
        if (want.restarted) {
            ++restarts;
            baseLag = machine.lagScaled;
            baseSteps = machine.stepsMs;
            baseUser = machine.userMs;
        }
        if (want.stepped) {
            ++steps;
            clockSteps += want.seconds != 0;
            stepSeconds += want.seconds;
            // The drift the machine really had since the period began,
            // less the corrections made, is what the record still owes:
            // Rest, less the drift of the time the clock was moved by
            // (steps and the user's settings count as elapsed time for
            // fine tuning, but are no drift).
            const double tune = settings.Tune;
            const double u = static_cast<double>(longrun::kDriftUnitsPerSecond);
            const double drifted = static_cast<double>(machine.lagScaled - baseLag) / u / 1000.0;
            const double corrected = static_cast<double>(machine.stepsMs - baseSteps) / 1000.0;
            // (The step just made comes after the period's end.)
            const double setBy =
                static_cast<double>(machine.stepsMs - moved - baseSteps + machine.userMs - baseUser) / 1000.0;
            const double owed = got.Rest / u - tune * setBy / u;
            // Whole calendar seconds at both ends of the period.
            const double tolerance = 2.0 * std::fabs(tune) / u + 1e-6;
            if (std::fabs(drifted - corrected - owed) > tolerance) {
                std::ostringstream out;
                out.precision(9);
                out << "fine tuning's books disagree with the machine: drifted " << drifted << " s, corrected "
                    << corrected << " s, still owed " << owed << " s";
                return fail(out.str());
            }
        }
    }

    // One timer tick, ms after the last, with the checks every tick keeps.
    void tick(int64_t ms) {
        ++ticks;
        machine.advance(ms);
        const TimeOfDay shown = saverWindow.prevTime;
        const DisplayPosition before = displayPosition;
        const int scrollsBefore = fake::state.scrolls;
        const int32_t countBefore = secondCount;
        const TuneFields tuneBefore = tuneFieldsOf(settings);
        const int64_t calendar = fake::state.calendar;
        const TimeOfDay utc = fake::state.utc;

        saverTick(handle());

        const MoveStep step = moveStep;
        const bool stepped = step.stepX != 0 || step.stepY != 0;
        if (fake::state.scrolls - scrollsBefore != (stepped ? 1 : 0)) return fail("a scroll for every step, none for (0, 0)");
        if (stepped && (displayPosition.left != before.left + step.stepX ||
                        displayPosition.bottom != before.bottom + step.stepY))
            return fail("the group did not move by its step");
        if (!stepped && (displayPosition.left != before.left || displayPosition.bottom != before.bottom))
            return fail("the group moved without a step");
        moves += stepped;
        const int32_t hx = geometry.freeX / 2, hy = geometry.freeY / 2;
        if (displayPosition.left < 0 || displayPosition.left > 2 * hx || displayPosition.bottom < geometry.totalHeight ||
            displayPosition.bottom > geometry.totalHeight + 2 * hy)
            return fail("the group left its box");
        if (movement.progress < 0 || movement.progress > movement.legLength) return fail("progress passed the leg");
        if (fake::state.openContexts != 0) return fail("a drawing context was not given back");
        if (fake::state.openKeys != 0) return fail("a registry key was not closed");
        if (fake::state.liveImages != 1 || fake::state.liveBrushes != 1) return fail("drawing objects made or lost");
        if (saverWindow.tickBusy) return fail("the tick stayed busy");

        const bool updated = std::memcmp(&shown, &saverWindow.prevTime, sizeof shown) != 0;
        if (!updated) {
            if (secondCount != countBefore) return fail("the hourly count moved without a per-second update");
            if (machine.applyClockSets() != 0) return fail("the clock was set outside a check");
            return;
        }
        ++updates;

        if (countBefore == kUpdatesPerCheck) {
            if (secondCount != 0) return fail("no fine-tuning check after 3601 per-second updates");
            ++checks;
            verifyCheck(tuneBefore, calendar, utc, machine.applyClockSets());
            if (failed) return;
        } else {
            if (secondCount != countBefore + 1) return fail("the hourly count did not follow the per-second updates");
            if (machine.applyClockSets() != 0) return fail("the clock was set outside a check");
        }

        // Whatever the clock did since the last update (a second passed,
        // fine tuning or the user set it), the window shows the new time.
        ++framesCompared;
        std::string first;
        if (fresh.differences(window, saverWindow.prevTime, &first) != 0)
            return fail("the window does not show " + timeText(saverWindow.prevTime) + ": " + first);
    }

    void report(const char* name) const {
        std::printf("%s: %lld ticks, %lld per-second updates, %lld frames compared, "
                    "%lld moves; %d checks, %d restarts, %d steps (%d of the clock, %lld s in all); "
                    "%d wraps of the millisecond clock; clock error %.3f s (%.3f s without fine tuning)\n",
                    name, static_cast<long long>(ticks), static_cast<long long>(updates),
                    static_cast<long long>(framesCompared),
                    static_cast<long long>(moves), checks, restarts, steps, clockSteps,
                    static_cast<long long>(stepSeconds), machine.wraps, machine.uncorrectedSeconds(),
                    static_cast<double>(machine.lagScaled) / longrun::kDriftUnitsPerSecond / 1000.0);
    }
};

TEST_F(LongRun, ADayOfTicksAcrossMidnight) {
    // Small elliptical blocks on a small screen; a clock that gains 43.21
    // seconds a day, so that fine tuning sets it back every three hours.
    const Settings s =
        settingsFrom(defaultSettings).xSize(3).xSpace(1).xSpace2(3).ySize(2).ySpace(1).ySpace5(3).Fine(1).Tune(-4321);
    machine.systemMs = longrun::daysFromCivil(2026, 12, 20) * kDayMs + 11 * kHourMs + 250;  // 12:00:00.250 local
    machine.zoneSeconds = 3600;
    machine.uptimeMs = 0xFFFFFFFFu - static_cast<uint32_t>(5 * kHourMs);  // wraps during the day
    machine.lossPerDay = s.Tune;
    create(s, 160, 120);
    ASSERT_FALSE(failed);

    bool crossedMidnight = false;
    int64_t movesByHour[24] = {};
    for (int64_t i = 0; i < kDayMs / 30 && !failed; ++i) {
        const int64_t movesBefore = moves;
        tick(30);
        movesByHour[i * 30 / kHourMs] += moves - movesBefore;
        crossedMidnight |= fake::state.local.hour == 0;
    }
    report("day");
    ASSERT_FALSE(failed);
    // The same pace in every hour, the one of the millisecond clock's wrap
    // and those after it included.
    const auto [fewest, most] = std::minmax_element(std::begin(movesByHour), std::end(movesByHour));
    EXPECT_GT(*fewest, *most / 2) << "hour " << fewest - movesByHour << " has " << *fewest << " moves, hour "
                                  << most - movesByHour << " " << *most;
    EXPECT_TRUE(crossedMidnight);
    EXPECT_EQ(machine.wraps, 1);
    EXPECT_GE(updates, 86400 - 60) << "a per-second update for every second";
    EXPECT_GT(framesCompared, 86000);
    EXPECT_GT(moves, 100000);
    EXPECT_GE(checks, 24);
    EXPECT_GE(clockSteps, 6) << "the clock set back about every three hours";
    // Without fine tuning the clock would be 43 s ahead; with it, no more
    // than what three hours and an hourly check leave uncorrected.
    EXPECT_LT(std::fabs(machine.uncorrectedSeconds()), 4.5 * 3600 * 4321 / 8640000.0 + 1);
    destroy();
}

TEST_F(LongRun, AYearOfCoarseTicksPast2038WithTheClockSetByHand) {
    // Rectangles in overlapping rows; a clock that loses 1.5 seconds a day.
    const Settings s = settingsFrom(defaultSettings)
                           .xSize(4)
                           .xSpace(2)
                           .xSpace2(5)
                           .ySize(3)
                           .ySpace(-1)
                           .ySpace5(2)
                           .doRect(1)
                           .Speed(100)
                           .Gravity(10)
                           .Color(0x00C0FF)
                           .Fine(1)
                           .Tune(150);
    machine.systemMs = longrun::daysFromCivil(2037, 8, 1) * kDayMs + 500;
    machine.zoneSeconds = -5 * 3600;
    machine.uptimeMs = 123456789;
    machine.lossPerDay = s.Tune;
    create(s, 160, 120);
    ASSERT_FALSE(failed);
    ASSERT_EQ(settings.ySpace, -1) << "the settings fit the screen as they are";

    // About a minute a tick: 61 s, so that each digit grows by one at a
    // time, and 1 s from second 59, so that the minute does too.
    struct Setting {
        int day;
        int64_t ms;
    };
    // Back by 75 hours: more than three hours behind the period's start,
    // whenever the last step was; back by 2 hours: a period made shorter.
    const Setting byHand[] = {{40, -75 * kHourMs}, {100, 5 * kHourMs}, {200, -2 * kHourMs}, {300, 30 * kHourMs}};
    const int64_t epoch2038 = int64_t{1} << 31;  // seconds: 2038-01-19 03:14:08 UTC
    int next = 0;
    int stepsAfter2038 = 0;
    int64_t elapsed = 0;
    while (elapsed < 365 * kDayMs && !failed) {
        if (next < 4 && elapsed >= byHand[next].day * kDayMs) machine.setByUser(byHand[next++].ms);
        const int64_t ms = fake::state.local.second == 59 ? 1000 : 61000;
        const int stepsBefore = steps;
        tick(ms);
        elapsed += ms;
        if (steps != stepsBefore && fake::state.calendar > epoch2038) ++stepsAfter2038;
    }
    report("year");
    ASSERT_FALSE(failed);
    EXPECT_EQ(next, 4);
    EXPECT_GE(machine.wraps, 7) << "the millisecond clock wraps every 49.7 days";
    EXPECT_GT(static_cast<uint32_t>(settings.Last), uint32_t{1} << 31) << "Last holds a time past 2038";
    EXPECT_GT(stepsAfter2038, 50);
    EXPECT_GT(framesCompared, 500000);
    EXPECT_GE(restarts, 2) << "at creation and after the clock went back by 75 hours";
    EXPECT_GT(stepSeconds, 500) << "a year of 1.5 s a day";
    EXPECT_LT(std::fabs(machine.uncorrectedSeconds()), 10.0);
    destroy();
}

}  // namespace
