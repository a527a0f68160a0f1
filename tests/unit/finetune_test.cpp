/*
 * Runs the clock correction against a fake platform whose clocks, settings store and message boxes
 * the tests script and then inspect. A check measures the period from settings.Last to the
 * calendar, multiplies it by the drift, moves the clock by the whole seconds and carries the
 * remainder in settings.Rest. The fixture tests call the probe, the check and the per-second
 * trigger directly, while the last test drives them through the saver window. Results are read
 * from three places: the global settings, the fake store and fineTuneReport. A difference between
 * the first two shows what was changed in memory but not saved.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/finetune/finetune.h"
#include "core/saver/geometry.h"
#include "core/saver/saver_window.h"
#include "fakes/fake_platform.h"
#include "fakes/settings_builder.h"

namespace {

constexpr int64_t kDay = 86400;
// Still fits a signed 32-bit integer, so the casts to int32_t in the tests below lose nothing; the
// test for 2039 covers values that do not fit.
constexpr int64_t kNow = 1766232000;  // 2026-12-20 12:00:00 UTC

TimeOfDay utcAt(int h, int m, int s) {
    TimeOfDay t = {};
    t.year = 2026;
    t.month = 12;
    t.dayOfWeek = 0;
    t.day = 20;
    t.hour = static_cast<uint16_t>(h);
    t.minute = static_cast<uint16_t>(m);
    t.second = static_cast<uint16_t>(s);
    t.milliseconds = 250;
    return t;
}

// Seconds since midnight, so a step can be checked by plain addition. This holds only while the
// step stays within one day, which the bounds on a step ensure.
int secondsOf(const TimeOfDay& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

// An arbitrary value that is only handed through and compared, to show that a message box gets the
// right owner.
WindowHandle const kSaverWindow = reinterpret_cast<WindowHandle>(0x1234);

class FineTune : public ::testing::Test {
  protected:
    // Also called by hand inside tests that loop over a table, because gtest runs it only once per
    // test and each row needs fresh fakes and settings. The drift of 150 means 1.5 seconds a day,
    // and noon keeps small steps far from the bounds around midnight.
    void SetUp() override {
        fake::reset();
        settings = Settings(settingsFrom(defaultSettings).Fine(1).Tune(150));
        at(kNow, utcAt(12, 0, 0));
    }

    // The two clocks are scripted separately: the calendar gives the length of the period, the
    // time of day is what a step changes and what its bounds are tested on. Call this after SetUp,
    // which puts both back to noon.
    void at(int64_t calendar, const TimeOfDay& utc) {
        fake::state.calendar = calendar;
        fake::state.utc = utc;
    }

    // The settings as the registry holds them after the check.
    int32_t stored(const char* name, bool machine) {
        // Reads the fake store and not the global settings, so it proves that a value was really
        // saved. The drift's running values are under the machine key, the switch normally under
        // the user key.
        return fake::storedDword(machine ? fake::machineKey() : fake::userKey(), name);
    }

    // The steps of the clock.
    const std::vector<TimeOfDay>& steps() const { return fake::state.clockSets; }
};

TEST_F(FineTune, OffOrWithoutDriftDoesNothingAtAll) {
    const struct {
        int32_t fine, tune;
    } cases[] = {{1, 0}, {0, 150}, {0, 0}};
    for (const auto& c : cases) {
        SetUp();
        settings.Fine = c.fine;
        settings.Tune = c.tune;
        // A full day has passed, so with both the switch and a drift set a step would be due; only
        // the zero in the row holds it back.
        settings.Last = static_cast<int32_t>(kNow - kDay);
        const Settings before = settings;
        EXPECT_EQ(fineTuneProbe(kSaverWindow), 0);
        EXPECT_EQ(fineTuneCheck(kSaverWindow), 0);
        EXPECT_EQ(fake::state.clockProbes, 0) << "not even the probe";
        EXPECT_TRUE(fake::state.clockSets.empty());
        EXPECT_EQ(fineTuneReport.outcome, FineTuneOutcome::Off);
        EXPECT_TRUE(fake::state.storeLog.empty()) << "nothing saved";
        // Comparing the whole record catches a change to any field, not just to those the check
        // normally writes.
        EXPECT_EQ(0, std::memcmp(&before, &settings, sizeof before));
    }
}

TEST_F(FineTune, TheProbeAsksForTheRightOrSwitchesOff) {
    EXPECT_EQ(fineTuneProbe(kSaverWindow), 1);
    EXPECT_EQ(fake::state.clockProbes, 1);
    EXPECT_TRUE(fake::state.clockSets.empty()) << "asking moves no clock";
    EXPECT_EQ(settings.Fine, 1);

    // Refuses the right to set the clock, which the probe finds out. It differs from
    // refuseClockSteps, which lets the probe succeed and fails only the step itself.
    fake::state.refuseClockSet = true;
    EXPECT_EQ(fineTuneProbe(kSaverWindow), -1);
    EXPECT_EQ(settings.Fine, 0);
    EXPECT_TRUE(fake::state.storeLog.empty()) << "in the record only";
    EXPECT_TRUE(fake::state.messageBoxes.empty());
}

TEST_F(FineTune, ARefusedRightEndsTheCheckSilently) {
    fake::state.refuseClockSet = true;
    // Makes a step due, so the missing right is the only thing that ends the check. Last must stay
    // as it is: the period has not been used.
    settings.Last = static_cast<int32_t>(kNow - kDay);
    EXPECT_EQ(fineTuneCheck(kSaverWindow), 0);
    EXPECT_EQ(settings.Fine, 0);
    EXPECT_EQ(settings.Last, static_cast<int32_t>(kNow - kDay));
    EXPECT_TRUE(fake::state.storeLog.empty());
    EXPECT_TRUE(fake::state.messageBoxes.empty());
    EXPECT_EQ(fineTuneReport.outcome, FineTuneOutcome::NoRight);
}

TEST_F(FineTune, RestartsAPeriodThatIsMissingTooOldOrAhead) {
    const struct {
        const char* name;
        int64_t last;
    } cases[] = {
        {"not started", 0},
        {"older than 365 days", kNow - 31536001},
        {"more than 3 hours ahead", kNow + 10801},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The second and third rows lie one second outside the limits of 365 days and 3 hours; the
        // next test takes the limits themselves, which are still accepted.
        settings.Last = static_cast<int32_t>(c.last);
        settings.Rest = 1234567;
        settings.Sum = 9;
        EXPECT_EQ(fineTuneCheck(kSaverWindow), 0);
        EXPECT_EQ(settings.Last, static_cast<int32_t>(kNow));
        // The carried remainder belongs to the abandoned period and goes with it. Sum, the total
        // of the steps so far, is kept.
        EXPECT_EQ(settings.Rest, 0);
        EXPECT_EQ(settings.Sum, 9);
        EXPECT_TRUE(steps().empty());
        EXPECT_EQ(stored("Last", true), static_cast<int32_t>(kNow));
        EXPECT_EQ(stored("Rest", true), 0);
        EXPECT_EQ(fineTuneReport.outcome, FineTuneOutcome::Restarted);
    }
}

TEST_F(FineTune, APeriodAtItsLimitsIsNotRestarted) {
    // 365 days old: a step over the whole period.
    settings.Last = static_cast<int32_t>(kNow - 31536000);
    EXPECT_EQ(fineTuneCheck(kSaverWindow), 1);
    // 31536000 s times 150 is 4730400000, more than 32 bits hold. One second of correction is
    // 86400 * 100 = 8640000 of these units, which gives 547 whole seconds and a rest of 4320000.
    EXPECT_EQ(settings.Sum, 547);
    EXPECT_EQ(settings.Rest, 4320000);

    // Three hours ahead: not yet due, and kept.
    SetUp();
    settings.Last = static_cast<int32_t>(kNow + 10800);
    EXPECT_EQ(fineTuneCheck(kSaverWindow), 0);
    EXPECT_EQ(settings.Last, static_cast<int32_t>(kNow + 10800));
    EXPECT_TRUE(fake::state.storeLog.empty());
}

TEST_F(FineTune, NothingBeforeThreeHoursAStepAtExactlyThree) {
    settings.Last = static_cast<int32_t>(kNow - 10799);
    const Settings before = settings;
    EXPECT_EQ(fineTuneCheck(kSaverWindow), 0);
    EXPECT_EQ(0, std::memcmp(&before, &settings, sizeof before));
    EXPECT_TRUE(fake::state.storeLog.empty());
    EXPECT_EQ(fineTuneReport.outcome, FineTuneOutcome::NotDue);

    // At 10800 seconds: a step of d = 0, which sets no clock but carries
    // the accumulation and saves.
    settings.Last = static_cast<int32_t>(kNow - 10800);
    // The result tells whether the clock was moved, not whether the period was used up. 10800 *
    // 150 = 1620000 is less than the 8640000 that make one second, so the result is 0 although
    // Last advances and the product is carried in Rest.
    EXPECT_EQ(fineTuneCheck(kSaverWindow), 0);
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(settings.Last, static_cast<int32_t>(kNow));
    EXPECT_EQ(settings.Rest, 10800 * 150);
    EXPECT_EQ(settings.Sum, 0);
    EXPECT_EQ(stored("Rest", true), 10800 * 150);
    EXPECT_EQ(fineTuneReport.outcome, FineTuneOutcome::Stepped);
    EXPECT_EQ(fineTuneReport.step, 0);
}

// One check with its starting state and outcome. The period is the number of seconds by which Last
// lies before now; tune is in hundredths of a second per day, and rest in seconds times tune, of
// which 8640000 make one second.
struct StepCase {
    const char* name;
    int32_t tune;
    int32_t rest;
    int64_t period;
    TimeOfDay utc;
    int32_t d;           // seconds moved; 0 with made false: no step
    bool made;           // the step passed the bounds
    int32_t restAfter;   // when made
};

TEST_F(FineTune, StepsByTheWholeSecondsAndCarriesTheRest) {
    // The first two rows form a chain: 86400 * 150 = 12960000 gives 1 second and leaves 4320000;
    // the next day adds 12960000 to that, which is exactly 2 seconds. Negative drift rounds toward
    // zero, so -2.5 becomes -2 with a negative rest. The 30-day product, 2592000000, is beyond a
    // signed 32-bit integer. The remaining rows test the time after the step: 00:01:00 is refused
    // and 00:01:01 accepted, 23:58:53 accepted and 23:58:54 refused.
    const StepCase cases[] = {
        {"150 over a day", 150, 0, kDay, utcAt(12, 0, 0), 1, true, 4320000},
        {"150 over the next day", 150, 4320000, kDay, utcAt(12, 0, 0), 2, true, 0},
        {"-250 over a day", -250, 0, kDay, utcAt(12, 0, 0), -2, true, -4320000},
        {"1000 over 30 days", 1000, 0, 30 * kDay, utcAt(12, 0, 0), 300, true, 0},
        {"23:58:50 plus 4 is too late", 400, 0, kDay, utcAt(23, 58, 50), 4, false, 0},
        {"23:58:50 plus 3", 300, 0, kDay, utcAt(23, 58, 50), 3, true, 0},
        {"00:00:59 plus 1 is too early", 100, 0, kDay, utcAt(0, 0, 59), 1, false, 0},
        {"00:00:59 plus 2", 200, 0, kDay, utcAt(0, 0, 59), 2, true, 0},
        {"00:01:05 minus 5 is too early", -500, 0, kDay, utcAt(0, 1, 5), -5, false, 0},
    };
    for (const StepCase& c : cases) {
        SetUp();
        at(kNow, c.utc);
        settings.Tune = c.tune;
        settings.Rest = c.rest;
        settings.Sum = 10;
        settings.Last = static_cast<int32_t>(kNow - c.period);
        const Settings before = settings;

        const int result = fineTuneCheck(kSaverWindow);
        SCOPED_TRACE(c.name);
        if (!c.made) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(steps().empty());
            // A step outside the bounds uses up nothing: Last, Rest and Sum stay, so a later check
            // computes it again over a longer period.
            EXPECT_EQ(0, std::memcmp(&before, &settings, sizeof before)) << "due again at the next check";
            EXPECT_EQ(fineTuneReport.outcome, FineTuneOutcome::Pending);
            continue;
        }
        EXPECT_EQ(result, 1);
        const std::vector<TimeOfDay> made = steps();
        // Fatal on purpose, since the lines below index the first element.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(fake::state.clockSteps, std::vector<int64_t>{c.d}) << "the step is handed over as an offset too";
        EXPECT_EQ(fineTuneReport.outcome, FineTuneOutcome::Stepped);
        EXPECT_EQ(fineTuneReport.step, c.d);
        EXPECT_FALSE(fineTuneReport.saveFailed);
        EXPECT_EQ(secondsOf(made[0]), secondsOf(c.utc) + c.d);
        EXPECT_EQ(made[0].day, c.utc.day) << "the date stays";
        EXPECT_EQ(made[0].milliseconds, c.utc.milliseconds);
        // Sum starts at 10 and not at 0, so a check that overwrote the total instead of adding to
        // it would fail here.
        EXPECT_EQ(settings.Sum, 10 + c.d);
        EXPECT_EQ(settings.Rest, c.restAfter);
        EXPECT_EQ(settings.Last, static_cast<int32_t>(kNow));
        EXPECT_EQ(stored("Sum", true), 10 + c.d);
        EXPECT_EQ(stored("Rest", true), c.restAfter);
        EXPECT_TRUE(fake::state.messageBoxes.empty());
    }
}

TEST_F(FineTune, AClockThatCannotBeSetIsReportedAndTheStepStillCounted) {
    // The probe still succeeds, so the check gets as far as the step and only then fails. That is
    // the case that shows a message box; a right refused at the probe stays silent.
    fake::state.refuseClockSteps = true;
    settings.Last = static_cast<int32_t>(kNow - kDay);
    EXPECT_EQ(fineTuneCheck(kSaverWindow), 0);
    ASSERT_EQ(fake::state.messageBoxes.size(), 1u);
    const fake::MessageBoxShown& box = fake::state.messageBoxes[0];
    EXPECT_EQ(box.text, "Cannot adjust CMOS clock.\nFinetuning is disabled now.");
    EXPECT_EQ(box.caption, "Vexo");
    EXPECT_EQ(box.icon, MessageIcon::Question);
    EXPECT_EQ(box.owner, kSaverWindow);
    EXPECT_EQ(settings.Fine, 0);
    // The bookkeeping goes on as if the clock had moved: 1 second is added to Sum, the remainder
    // is carried and the period is closed.
    EXPECT_EQ(settings.Sum, 1);
    EXPECT_EQ(settings.Rest, 4320000);
    EXPECT_EQ(settings.Last, static_cast<int32_t>(kNow));
    EXPECT_EQ(stored("Fine", false), 0);
    EXPECT_EQ(stored("Sum", true), 1);
    EXPECT_EQ(fineTuneReport.outcome, FineTuneOutcome::CannotAdjust);
}

TEST_F(FineTune, AFailedSaveIsReportedAndTheSwitchSavedOnceMore) {
    // The user key can still be written. That is why the switch, once turned off, can reach the
    // store in a second save even though the drift values cannot.
    fake::state.refuseMachineKey = true;
    settings.Last = static_cast<int32_t>(kNow - kDay);
    EXPECT_EQ(fineTuneCheck(kSaverWindow), 1) << "the clock change stays";
    ASSERT_EQ(fake::state.messageBoxes.size(), 1u);
    EXPECT_EQ(fake::state.messageBoxes[0].text, "Cannot save settings.\nFinetuning is disabled now.");
    EXPECT_EQ(fake::state.messageBoxes[0].owner, kSaverWindow);
    EXPECT_EQ(fake::state.messageBoxes[0].icon, MessageIcon::Question);
    EXPECT_EQ(settings.Fine, 0);
    EXPECT_EQ(stored("Fine", false), 0) << "the second save stores the switch";
    int opens = 0;
    // The comparison yields 0 or 1, so this counts how often the user key was opened: once for the
    // failed save and once for the save after the switch went off.
    for (const std::string& e : fake::state.storeLog) opens += e == "open " + fake::userKey();
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(fineTuneReport.outcome, FineTuneOutcome::Stepped);
    EXPECT_TRUE(fineTuneReport.saveFailed);
}

TEST_F(FineTune, ARestartWhoseSaveFailsIsReportedToo) {
    // Only this one value cannot be written, and that is enough for the save as a whole to count
    // as failed. Last is left as SetUp made it, which leads to a restart and so to a save without
    // any step.
    fake::state.refuseWrite.insert("Last");
    EXPECT_EQ(fineTuneCheck(kSaverWindow), 0);
    ASSERT_EQ(fake::state.messageBoxes.size(), 1u);
    EXPECT_EQ(fake::state.messageBoxes[0].text, "Cannot save settings.\nFinetuning is disabled now.");
    EXPECT_EQ(settings.Fine, 0);
    EXPECT_EQ(fineTuneReport.outcome, FineTuneOutcome::Restarted);
    EXPECT_TRUE(fineTuneReport.saveFailed);
}

// Where the switch is kept machine-wide (Linux), the check reads and
// stores it there, beside the drift.
TEST_F(FineTune, AMachineWideSwitchIsStoredBesideTheDrift) {
    fake::state.fineScope = StoreScope::Machine;
    // A refused step is used here because it turns the switch off, which gives the check a changed
    // value to store.
    fake::state.refuseClockSteps = true;
    settings.Last = static_cast<int32_t>(kNow - kDay);
    EXPECT_EQ(fineTuneCheck(kSaverWindow), 0);
    EXPECT_EQ(stored("Fine", true), 0);
    EXPECT_EQ(fake::state.store[fake::userKey()].count("Fine"), 0u);
}

TEST_F(FineTune, WorksPastTheSignedThirtyTwoBitCalendar) {
    const int64_t in2039 = 2177452800 + 12 * 3600;  // 2039-01-01 12:00 UTC
    at(in2039, utcAt(12, 0, 0));
    // Last keeps the low 32 bits of the calendar and has to be read back as unsigned. 2177496000
    // is above 2147483647, so the field itself holds a negative number; taken as signed, the
    // period would come out wrong and the check would restart it.
    settings.Last = static_cast<int32_t>(static_cast<uint32_t>(in2039 - kDay));
    EXPECT_EQ(fineTuneCheck(kSaverWindow), 1);
    EXPECT_EQ(settings.Sum, 1);
    EXPECT_EQ(static_cast<uint32_t>(settings.Last), static_cast<uint32_t>(in2039));
    EXPECT_EQ(static_cast<uint32_t>(stored("Last", true)), static_cast<uint32_t>(in2039));
    // And the next check, a day later, sees a period of one day, not a
    // restart.
    at(in2039 + kDay, utcAt(12, 0, 0));
    EXPECT_EQ(fineTuneCheck(kSaverWindow), 1);
    // The first day gave 1 second and a rest of 4320000, the second gives 2 more and uses the rest
    // up, hence 3 in total.
    EXPECT_EQ(settings.Sum, 3);
    EXPECT_EQ(settings.Rest, 0);
}

TEST_F(FineTune, TheHourlyTriggerRunsAtThe3601stUpdate) {
    // The trigger counts calls, not time: 3600 calls only raise the count, and the next one runs
    // the check and sets the count back to 0.
    for (int i = 0; i < 3600; ++i) fineTunePerSecond(kSaverWindow);
    EXPECT_TRUE(fake::state.storeLog.empty());
    EXPECT_EQ(secondCount, 3600);
    fineTunePerSecond(kSaverWindow);
    EXPECT_EQ(secondCount, 0);
    EXPECT_EQ(settings.Last, static_cast<int32_t>(kNow)) << "the check restarted the period";
}

// Where the check runs elsewhere (Linux), the saver window's two points do
// nothing: no probe, no step, no save, and the count stands still.
TEST_F(FineTune, ASaverThatDoesNotRunTheCheckNeverTouchesClockOrState) {
    fake::state.saverRunsFineTuning = false;
    settings.Last = static_cast<int32_t>(kNow - kDay);
    fineTuneAtCreation(kSaverWindow);
    // Enough calls for the hourly check to come round, if they were counted.
    for (int i = 0; i < 2 * kUpdatesPerCheck; ++i) fineTunePerSecond(kSaverWindow);
    EXPECT_EQ(secondCount, 0);
    EXPECT_EQ(fake::state.clockProbes, 0);
    EXPECT_TRUE(fake::state.clockSets.empty());
    EXPECT_TRUE(fake::state.storeLog.empty());
    EXPECT_EQ(fineTuneReport.outcome, FineTuneOutcome::None);

    // The counterpart with the same settings: a step of 1 second follows at once, so the silence
    // above was due to the flag and not to a record with nothing due.
    fake::state.saverRunsFineTuning = true;
    fineTuneAtCreation(kSaverWindow);
    EXPECT_EQ(fake::state.clockSteps, std::vector<int64_t>{1}) << "the same record where the saver runs it";
}

// The saver window runs the check at creation and once an hour; a message
// box shown from a tick lets nested ticks pass and pauses the group.
TEST(FineTuneInTheSaver, ChecksAtCreationAndHourlyAndBoxesNestSafely) {
    fake::reset();
    fake::Window window;
    window.resize(160, 120);
    fake::state.screenWidth = 160;
    fake::state.screenHeight = 120;
    fake::state.calendar = kNow;
    fake::state.utc = utcAt(12, 0, 0);
    fake::state.local = utcAt(12, 0, 0);
    // The record goes into the fake store and not into the global settings, so the saver has to
    // load it itself. The drift must be this large for a step to be due: at the 3601st update the
    // period is 14401 s, and 14401 * 100000 / 8640000 gives 166 whole seconds, whereas a drift of
    // 150 would give none and no box would appear.
    fake::storeSettings(Settings(settingsFrom(defaultSettings)
                                     .xSize(3)
                                     .xSpace(1)
                                     .xSpace2(3)
                                     .ySize(2)
                                     .ySpace(1)
                                     .ySpace5(3)
                                     .doRect(1)
                                     .Speed(100)
                                     .Gravity(3)
                                     .Fine(1)
                                     .Tune(100000)));
    const WindowHandle w = fake::handleOf(window);

    saverCreate(w);
    EXPECT_EQ(fake::storedDword(fake::machineKey(), "Last"), static_cast<int32_t>(kNow)) << "checked at creation";

    // Three hours later a step is due; the clock refuses it, so the check
    // shows its box from inside the tick that makes the 3601st update.
    fake::state.refuseClockSteps = true;
    int nestedTicks = 0;
    // Runs while the fake message box is open, that is, inside the outer tick. It stands in for
    // the timer messages and the change of activation that a real modal box lets through.
    fake::state.duringMessageBox = [&] {
        const MovementState before = movement;
        ++nestedTicks;
        fake::state.milliseconds += 30;
        saverTick(w);
        EXPECT_EQ(0, std::memcmp(&before, &movement, sizeof before)) << "a nested tick does no work";
        saverDeactivated(0x4321);
    };
    fake::state.existingWindows = {0x4321};
    for (int second = 1; second <= 3601; ++second) {
        // Moves three clocks together: the calendar for the period, the milliseconds for the
        // movement, and the local second, which differs from tick to tick so that each tick brings
        // one update.
        fake::state.calendar = kNow + 3 * 3600 + second;
        fake::state.milliseconds += 1000;
        fake::state.local.second = static_cast<uint16_t>(second % 60);
        saverTick(w);
        // Holds for all ticks: no box up to the 3600th, a box at the 3601st. Being fatal, it stops
        // at the first tick that breaks this.
        ASSERT_EQ(fake::state.messageBoxes.empty(), second < 3601) << second;
    }
    EXPECT_EQ(nestedTicks, 1);
    EXPECT_EQ(fake::state.messageBoxes[0].owner, w);
    EXPECT_EQ(saverWindow.pauseWindow, 0x4321u) << "the box's activation pauses the group";
    // The mark that turned the nested tick away must be cleared when the outer tick ends, or later
    // ticks would do nothing either.
    EXPECT_FALSE(saverWindow.tickBusy);
    EXPECT_EQ(settings.Fine, 0);
    EXPECT_EQ(secondCount, 0);
    saverDestroy(w);
}

}  // namespace
