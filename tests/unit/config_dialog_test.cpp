/*
 * Drives the configuration dialog's handlers against a fake platform and checks what they leave in
 * the controls, the message queue, the store and the global settings record. A test opens the
 * dialog from a stored record, puts text or checks straight into the fake's controls, calls a
 * handler, and drains the queue so that posted follow-up work runs too. The record, the dialog
 * state and the fake are globals that outlive a test, so each test has to reset and initialise
 * them before it looks at anything.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/config/config_dialog.h"
#include "core/saver/geometry.h"
#include "core/saver/saver_window.h"
#include "fakes/fake_platform.h"
#include "fakes/settings_builder.h"
#include "res/resource_ids.h"

namespace {

constexpr int kUp = 1;
constexpr int kDown = -1;

// The record that most tests start from. Tune counts in hundredths, so 150 shows in the drift
// field as 1.50.
constexpr Settings kStored = settingsFrom(defaultSettings).Tune(150).Last(1766188800).Rest(4320000).Sum(3);

// There is no SetUp: a test calls open() itself, or writes out its steps when something has to be
// in place between the reset and the initialisation.
class ConfigDialog : public ::testing::Test {
  protected:
    WindowHandle dlg = fake::dialogHandle();

    // The order matters: the reset would wipe a stored record or controls made earlier, and the
    // initialisation reads both. The ASSERT leaves only this function when it fails; the calling
    // test runs on.
    void open(const Settings& stored = kStored) {
        fake::reset();
        fake::storeSettings(stored);
        fake::makeDialog();
        ASSERT_EQ(configInitDialog(dlg), 1);
        // The dialog is shown: its first paint.
        fake::state.invalid = true;
        fake::runDialogQueue();
    }

    std::string text(int id) { return fake::state.controls[id].text; }
    // Changes the field's text without telling the dialog code, which finds it when a later
    // handler reads the field.
    void type(int id, const char* t) { fake::state.controls[id].text = t; }
    void click(int id) {
        configCommand(dlg, id, 0);
        fake::runDialogQueue();
    }
    // Both checks are set by hand before the command goes out, so that exactly one button is on
    // when the handler runs.
    void clickRadio(int id) {
        fake::state.controls[IDC_ELLIPSES].checked = id == IDC_ELLIPSES;
        fake::state.controls[IDC_RECTANGLES].checked = id == IDC_RECTANGLES;
        click(id);
    }
    // A click on a spin bar's arrow: kUp or kDown.
    void spin(int id, int step) {
        configSpin(dlg, id, step);
        fake::runDialogQueue();
    }
    int32_t stored(const char* name) {
        // The values live under two keys. The name is looked up as a substring, so "Tune" goes to
        // the machine key and "Speed" to the user key; a name that happens to be part of this list
        // would go to the machine key as well.
        const bool machine = std::string("Tune Last Rest Sum").find(name) != std::string::npos;
        return fake::storedDword(machine ? fake::machineKey() : fake::userKey(), name);
    }

    void expectSamples(uint32_t color, bool rectangular) {
        // A fatal check, so that a missing or surplus sample ends the comparison before single
        // samples are looked at.
        ASSERT_EQ(fake::state.samples.size(), 14u);
        for (int id = IDC_SAMPLE_FIRST; id <= IDC_SAMPLE_LAST; ++id) {
            ASSERT_EQ(fake::state.samples.count(id), 1u) << id;
            EXPECT_EQ(fake::state.samples[id].color, color) << id;
            EXPECT_EQ(fake::state.samples[id].rectangular, rectangular) << id;
        }
    }
};

TEST_F(ConfigDialog, OpensWithTheStoredRecordNormalised) {
    Settings s = kStored;
    s.xSize = 400;  // cut to a sixth of the screen, then shrunk to fit
    s.Speed = 0;
    s.Tune = -25;
    // The steps of open() are written out here because the locale's separator has to be set after
    // the reset and before the initialisation formats the drift.
    fake::reset();
    fake::state.haveLocaleSeparator = true;
    fake::state.localeSeparator = ",";
    fake::storeSettings(s);
    fake::makeDialog();
    configInitDialog(dlg);
    EXPECT_EQ(text(IDC_EDIT_XSIZE), "162");
    EXPECT_EQ(text(IDC_EDIT_SPEED), "1");
    EXPECT_EQ(text(IDC_EDIT_GRAVITY), "-2");
    EXPECT_EQ(text(IDC_EDIT_YSPACE5), "15");
    // -25 hundredths has a whole part of 0, so the sign has to be written on its own; dividing
    // alone would lose it.
    EXPECT_EQ(text(IDC_EDIT_TUNE), "-0,25");
    EXPECT_TRUE(fake::state.controls[IDC_ELLIPSES].checked);
    EXPECT_FALSE(fake::state.controls[IDC_RECTANGLES].checked);
    EXPECT_FALSE(fake::state.controls[IDC_FINE_TUNING].checked);
    EXPECT_FALSE(fake::state.controls[IDC_EDIT_TUNE].enabled) << "the drift field is off while fine tuning is";
    EXPECT_FALSE(fake::state.controls[IDC_SPIN_TUNE].enabled);
    EXPECT_EQ(fake::state.liveBrushes, 1);
    EXPECT_TRUE(fake::state.store[fake::userKey()].size() == 11) << "opening saves nothing";
    // Normalising touches the controls and the record in memory only: the field shows 162 while
    // the store still holds 400.
    EXPECT_EQ(fake::storedDword(fake::userKey(), "xSize"), 400);
}

TEST_F(ConfigDialog, ARepaintPaintsTheSamplesAfterTheControlsThroughThreeSteps) {
    open();
    expectSamples(0x800080, false);
    EXPECT_EQ(fake::state.updates, 1) << "step 2 brings the painting up to date";
    EXPECT_EQ(configDialog.samplePaintPending, 0);

    // While a chain is pending, further paints start none.
    configPaint(dlg);
    configPaint(dlg);
    // Two paints have posted a single message. This is checked before the queue is drained, as
    // draining would use it up.
    EXPECT_EQ(fake::state.posted.size(), 1u);
    fake::runDialogQueue();
    expectSamples(0x800080, false);
}

TEST_F(ConfigDialog, AFailedPostLetsTheNextPaintStartAgain) {
    open();
    fake::state.refusePost = true;
    configPaint(dlg);
    // If the flag stayed set after the refused post, later paints would take a chain to be under
    // way and the samples would stay unpainted.
    EXPECT_EQ(configDialog.samplePaintPending, 0);
    fake::state.refusePost = false;
    // Emptied so that the check below can be met only by the new chain, not by samples left from
    // opening.
    fake::state.samples.clear();
    configPaint(dlg);
    fake::runDialogQueue();
    expectSamples(0x800080, false);
}

TEST_F(ConfigDialog, AShapeClickRepaintsTheSamplesInTheNewShape) {
    open();
    clickRadio(IDC_RECTANGLES);
    expectSamples(0x800080, true);
    EXPECT_EQ(settings.doRect, 1);
    clickRadio(IDC_ELLIPSES);
    expectSamples(0x800080, false);
    EXPECT_EQ(settings.doRect, 0);
}

TEST_F(ConfigDialog, AChosenColourShowsOnAllSamplesAtOnce) {
    open();
    fake::state.colorChosen = true;
    fake::state.colorAnswer = 0x0000FF;
    click(IDC_COLOR_CHOOSER);
    EXPECT_EQ(fake::state.offeredInitial, 0x800080u);
    for (uint32_t c : fake::state.offeredCustom) EXPECT_EQ(c, 0x800080u) << "every custom colour is the current one";
    EXPECT_EQ(settings.Color, 0x0000FFu);
    EXPECT_FALSE(fake::state.invalid) << "no repaint needed";
    expectSamples(0x0000FF, false);
    EXPECT_EQ(fake::state.liveBrushes, 1) << "the old brush was replaced";
}

TEST_F(ConfigDialog, ACancelledColourChooserChangesNothing) {
    open();
    // With the samples emptied, a repaint after the cancelled chooser would leave entries behind.
    // The chooser answers "cancelled" because colorChosen is not set here.
    fake::state.samples.clear();
    click(IDC_COLOR_CHOOSER);
    EXPECT_EQ(fake::state.colorChooserRuns, 1);
    EXPECT_EQ(settings.Color, 0x800080u);
    EXPECT_TRUE(fake::state.samples.empty());
    EXPECT_EQ(fake::state.liveBrushes, 1);
}

TEST_F(ConfigDialog, TheCrayonCursorShowsOverTheSamplesOnly) {
    open();
    const Rect sample = fake::state.controls[IDC_SAMPLE_FIRST + 3].rect;
    configMouseMove(dlg, sample.left + 1, sample.top + 1);
    EXPECT_TRUE(fake::state.crayonCursor);
    configMouseMove(dlg, sample.left + 2, sample.top + 2);
    EXPECT_EQ(fake::state.cursorChanges, 1) << "nothing is done while the state stays";
    const Rect ok = fake::state.controls[IDC_OK].rect;
    configMouseMove(dlg, ok.left + 1, ok.top + 1);
    EXPECT_FALSE(fake::state.crayonCursor);
    configMouseMove(dlg, 5, 5);
    // The four moves make two changes: onto the sample, and off it to the OK button. The second
    // move on the sample and the one to 5, 5 keep the state as it was.
    EXPECT_EQ(fake::state.cursorChanges, 2);

    // A click on a sample opens the colour chooser, with the arrow.
    configMouseMove(dlg, sample.left + 1, sample.top + 1);
    configMouseDown(dlg, sample.left + 1, sample.top + 1);
    // The mouse handler posts the chooser's command instead of running it, so the chooser opens
    // only when the queue is drained.
    ASSERT_EQ(fake::state.posted.size(), 1u);
    EXPECT_EQ(fake::state.posted[0].first, static_cast<uint32_t>(IDC_COLOR_CHOOSER));
    fake::runDialogQueue();
    EXPECT_EQ(fake::state.colorChooserRuns, 1);
    EXPECT_FALSE(fake::state.crayonWhileChoosing);
    EXPECT_EQ(configDialog.crayonCursorShown, 0);
    configMouseDown(dlg, ok.left + 1, ok.top + 1);
    EXPECT_TRUE(fake::state.posted.empty()) << "a click elsewhere opens nothing";
}

// One click on a spin bar: the text in its edit field before the click, and the text expected
// after it.
struct SpinCase {
    const char* name;
    int spin;
    int step;  // kUp or kDown
    const char* typed;
    const char* shown;
};

TEST_F(ConfigDialog, SpinClicksTakeTheTypedTextAndStopAtTheLimits) {
    // Each result passes the limits and the fit to the screen. 156 up gives 157, and 3 * (2 * 157
    // + 8) + 2 * 30 = 1026 exceeds 1023, so one pass takes 1 off the size and both gaps and 156 is
    // back. "abc" counts as 0 and steps to 1. The largest signed number must not wrap to a
    // negative one on its way up: it is cut to the upper limit 341 and then shrunk to 321.
    const SpinCase cases[] = {
        {"typed text first", 601, kUp, "40", "41"},
        {"not a number reads as 0", 601, kUp, "abc", "1"},
        {"xSize at the widest the screen takes", 601, kUp, "156", "156"},
        {"xSize at 1", 601, kDown, "1", "1"},
        {"xSpace at its lower bound", 602, kDown, "-24", "-24"},
        {"ySize at a tenth of the screen", 604, kUp, "76", "76"},
        {"ySpace5 down", 606, kDown, "15", "14"},
        {"Speed 100 up", 607, kUp, "100", "100"},
        {"Speed down", 607, kDown, "14", "13"},
        {"Gravity -10 down", 608, kDown, "-10", "-10"},
        {"Gravity 10 up", 608, kUp, "10", "10"},
        {"a huge number", 601, kUp, "4294967295", "1"},
        {"the largest signed, cut and shrunk", 602, kUp, "2147483647", "321"},
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened afresh for each case, since a click changes the record and with it the limits of
        // the other fields.
        open();
        // The edit field's id is its spin bar's id plus 100.
        const int edit = c.spin + 100;
        type(edit, c.typed);
        spin(c.spin, c.step);
        EXPECT_EQ(text(edit), c.shown);
        EXPECT_EQ(fake::state.focus, edit);
    }
}

TEST_F(ConfigDialog, OtherStepsAndBarsAreIgnored) {
    open();
    type(IDC_EDIT_SPEED, "40");
    for (int step : {0, 2, -2}) spin(607, step);
    EXPECT_EQ(text(IDC_EDIT_SPEED), "40") << "only single steps up and down count";
    spin(600, kUp);
    spin(610, kUp);
    EXPECT_EQ(text(IDC_EDIT_SPEED), "40");
    // An ignored click does not move the focus either, whereas a valid one puts it into the edit
    // field.
    EXPECT_EQ(fake::state.focus, 0);
}

TEST_F(ConfigDialog, TheDriftSpinMovesByHalfASecondWhileFineTuningIsOn) {
    open();
    click(IDC_FINE_TUNING);
    ASSERT_EQ(settings.Fine, 1);
    EXPECT_TRUE(fake::state.controls[IDC_EDIT_TUNE].enabled);
    EXPECT_TRUE(fake::state.controls[IDC_SPIN_TUNE].enabled);
    EXPECT_EQ(text(IDC_EDIT_TUNE), "1.50");
    spin(IDC_SPIN_TUNE, kUp);
    EXPECT_EQ(text(IDC_EDIT_TUNE), "2.00");
    // A single decimal counts as tenths: -0.2 is -20 hundredths, and half a second less makes -70.
    type(IDC_EDIT_TUNE, "-0.2");
    spin(IDC_SPIN_TUNE, kDown);
    EXPECT_EQ(text(IDC_EDIT_TUNE), "-0.70");
    EXPECT_EQ(fake::state.focus, IDC_EDIT_TUNE);
    // This is 2147483647 hundredths, the largest 32-bit signed value. Adding 50 would overflow, so
    // the step has to leave it alone.
    type(IDC_EDIT_TUNE, "21474836.47");
    spin(IDC_SPIN_TUNE, kUp);
    EXPECT_EQ(text(IDC_EDIT_TUNE), "21474836.47") << "no limit, and no overflow";
    click(IDC_FINE_TUNING);
    EXPECT_FALSE(fake::state.controls[IDC_EDIT_TUNE].enabled);
    EXPECT_FALSE(fake::state.controls[IDC_SPIN_TUNE].enabled);
}

TEST_F(ConfigDialog, OkSavesEveryValueNormalised) {
    open();
    type(IDC_EDIT_XSIZE, "5000");
    type(IDC_EDIT_XSPACE, "junk");
    type(IDC_EDIT_SPEED, "-3");
    type(IDC_EDIT_GRAVITY, "-99");
    // The leading letter is skipped and the comma is taken as a decimal separator, which gives
    // -250 hundredths.
    type(IDC_EDIT_TUNE, "x-2,5");
    // Set without a click, so OK has to read the shape from the buttons themselves.
    fake::state.controls[IDC_RECTANGLES].checked = true;
    fake::state.controls[IDC_ELLIPSES].checked = false;
    // Cleared so that the count below covers only what OK writes: 11 user values and 4 machine
    // values make 15.
    fake::state.storeLog.clear();
    EXPECT_EQ(configCommand(dlg, IDC_OK, 0), 1);
    EXPECT_EQ(fake::state.dialogResult, 1);
    // 5000 is cut to 170, then the row is shrunk until it fits.
    EXPECT_EQ(stored("xSize"), 164);
    // "junk" reads as 0. With xSize 170 the row takes 3 * (2 * 170 + 0) + 2 * 30 = 1080; each pass
    // takes 11 off, and the sixth brings it to 1014, within 1023. So the sizes become 164, -6 and
    // 24.
    EXPECT_EQ(stored("xSpace"), -6);
    EXPECT_EQ(stored("xSpace2"), 24);
    EXPECT_EQ(stored("Speed"), 1);
    EXPECT_EQ(stored("Gravity"), -10);
    EXPECT_EQ(stored("doRect"), 1);
    EXPECT_EQ(stored("Tune"), -250);
    EXPECT_EQ(stored("Last"), 1766188800) << "untouched without a switch of fine tuning";
    EXPECT_EQ(stored("Sum"), 3);
    int sets = 0;
    for (const std::string& e : fake::state.storeLog) sets += e.rfind("set ", 0) == 0;
    EXPECT_EQ(sets, 15);
    EXPECT_EQ(fake::state.liveBrushes, 0);
    EXPECT_EQ(configDialog.blockBrush, nullptr);
}

TEST_F(ConfigDialog, OkWithoutChangesStillSavesEveryValue) {
    open();
    // With an empty store, the counts below show that OK writes unchanged values too, not just
    // edited ones.
    fake::state.store.clear();
    configCommand(dlg, IDC_OK, 0);
    EXPECT_EQ(fake::state.store[fake::userKey()].size(), 11u);
    EXPECT_EQ(fake::state.store[fake::machineKey()].size(), 4u);
    EXPECT_EQ(stored("Rest"), 4320000);
}

TEST_F(ConfigDialog, CancelSavesNothingWhateverChanged) {
    open();
    // A copy, not a reference, so that it still holds the old contents when it is compared after
    // Cancel.
    const fake::StoredKeys before = fake::state.store;
    type(IDC_EDIT_XSIZE, "12");
    clickRadio(IDC_RECTANGLES);
    fake::state.colorChosen = true;
    fake::state.colorAnswer = 0x00FF00;
    click(IDC_COLOR_CHOOSER);
    click(IDC_FINE_TUNING);
    spin(607, kUp);
    // Switching fine tuning clears Last in the record at once; the store keeps its value until OK.
    EXPECT_EQ(settings.Last, 0);
    EXPECT_EQ(configCommand(dlg, IDC_CANCEL, 0), 1);
    EXPECT_EQ(fake::state.dialogResult, 0);
    EXPECT_TRUE(fake::state.store == before);
    EXPECT_EQ(fake::state.liveBrushes, 0);
}

TEST_F(ConfigDialog, TheFineTuningSwitchAsksTheProbeOnWindowsNtOnly) {
    // fineAfter and notice are the expected outcome: whether fine tuning stays on after the click,
    // and whether the user is told why it does not. A Tune of 0 stays on even without the right.
    struct Case {
        const char* name;
        bool clockGuarded;  // Windows NT, not Windows 95
        int32_t tune;
        bool refused;  // the right to set the clock is missing
        int32_t fineAfter;
        bool notice;
    };
    const Case cases[] = {
        {"NT with the right", true, 150, false, 1, false},
        {"NT without the right", true, 150, true, 0, true},
        {"NT without the right, Tune 0", true, 0, true, 1, false},
        {"Windows 95 without the right", false, 150, true, 1, false},
    };
    for (const Case& c : cases) {
        Settings s = kStored;
        s.Tune = c.tune;
        open(s);
        // The flag can only be set after open(), whose reset would wipe it, so the dialog is
        // initialised a second time with the flag in place.
        fake::state.clockGuarded = c.clockGuarded;
        configInitDialog(dlg);
        fake::state.refuseClockSet = c.refused;
        click(IDC_FINE_TUNING);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settings.Fine, c.fineAfter);
        EXPECT_EQ(settings.Last, 0);
        EXPECT_EQ(fake::state.controls[IDC_FINE_TUNING].checked, c.fineAfter != 0);
        EXPECT_EQ(fake::state.controls[IDC_EDIT_TUNE].enabled, c.fineAfter != 0);
        ASSERT_EQ(fake::state.messageBoxes.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            const fake::MessageBoxShown& box = fake::state.messageBoxes[0];
            EXPECT_EQ(box.owner, dlg);
            EXPECT_EQ(box.caption, "Vexo");
            EXPECT_EQ(box.icon, MessageIcon::Information);
            EXPECT_EQ(box.text.rfind("To use the feature \"fine tuning\" with Windows NT you need\n", 0), 0u);
            EXPECT_NE(box.text.find("to change your \"user rights\".\n"), std::string::npos);
        }
        if (!c.clockGuarded) {
            EXPECT_EQ(fake::state.clockProbes, 0) << "no probe on Windows 95";
        }
    }
}

// The edit fields as a front end that checks them before OK sees them:
// each field's record member and sign, its range on the dialog's screen
// (a gap's lower bound from the sizes given), and what OK would store,
// worked out without touching the record.
TEST_F(ConfigDialog, TheEditFieldsTellTheirFieldsRangesAndWhatOkWouldStore) {
    open();
    struct Case {
        int id;
        int32_t Settings::*member;
        bool isSigned;
        // The upper ends come from 1023 and 767: 1023 / 6 = 170, / 3 = 341, / 2 = 511, and 767 /
        // 10 = 76, / 5 = 153, / 4 = 191. The lower ends of the gaps follow from the sizes: 1 - 30
        // = -29, 1 - (2 * 30 + 8) = -67, 1 - 10 = -9, 1 - (5 * 10 + 4 * 3) = -61.
        SettingRange range;  // with xSize 30, ySize 10, ySpace 3 on 1024 x 768
    };
    const Case cases[] = {
        {IDC_EDIT_XSIZE, &Settings::xSize, false, {1, 170}},     {IDC_EDIT_XSPACE, &Settings::xSpace, true, {-29, 341}},
        {IDC_EDIT_XSPACE2, &Settings::xSpace2, true, {-67, 511}}, {IDC_EDIT_YSIZE, &Settings::ySize, false, {1, 76}},
        {IDC_EDIT_YSPACE, &Settings::ySpace, true, {-9, 153}},    {IDC_EDIT_YSPACE5, &Settings::ySpace5, true, {-61, 191}},
        {IDC_EDIT_SPEED, &Settings::Speed, false, {1, 100}},      {IDC_EDIT_GRAVITY, &Settings::Gravity, true, {-10, 10}},
    };
    // These sizes differ from the global record's, so bounds worked out from that record instead
    // of the one passed in would fail.
    const Settings typed = settingsFrom(kStored).xSize(30).xSpace(8).ySize(10).ySpace(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int32_t Settings::*member = nullptr;
        // Starts as the opposite of the expected answer, so a call that leaves it unset is
        // noticed.
        bool isSigned = !c.isSigned;
        ASSERT_TRUE(editFieldShows(c.id, &member, &isSigned));
        EXPECT_EQ(member, c.member);
        EXPECT_EQ(isSigned, c.isSigned);
        SettingRange r = {};
        ASSERT_TRUE(editFieldRange(c.id, typed, &r));
        EXPECT_EQ(r.low, c.range.low);
        EXPECT_EQ(r.high, c.range.high);
    }
    for (int id : {IDC_EDIT_TUNE, IDC_OK, 700}) {
        // The sevens are markers: a refused id must leave the caller's range untouched.
        SettingRange r = {7, 7};
        int32_t Settings::*member = nullptr;
        bool isSigned = false;
        EXPECT_FALSE(editFieldRange(id, typed, &r)) << id;
        EXPECT_FALSE(editFieldShows(id, &member, &isSigned)) << id;
        EXPECT_EQ(r.low, 7);
        EXPECT_EQ(member, nullptr);
    }

    const Settings before = settings;
    const BlockGeometry geometryBefore = geometry;
    // The row starts at 3 * 348 + 60 = 1104 and loses 11 with each pass: seven leave 1027, still
    // too wide, and the eighth gives 1016. Each pass takes 1 off all three values, hence 162, 0
    // and 22.
    const Settings wide = normalisedForSaving(settingsFrom(kStored).xSize(170).Speed(500));
    EXPECT_EQ(wide.xSize, 162);  // 3 * (2 * 170 + 8) + 2 * 30 does not fit 1023: eight passes shrink it
    EXPECT_EQ(wide.xSpace, 0);
    EXPECT_EQ(wide.xSpace2, 22);
    EXPECT_EQ(wide.Speed, 100);
    EXPECT_EQ(wide.Tune, kStored.Tune);
    EXPECT_EQ(0, memcmp(&before, &settings, sizeof before)) << "the record stays as it was";
    EXPECT_EQ(0, memcmp(&geometryBefore, &geometry, sizeof geometry));
}

TEST_F(ConfigDialog, HelpShowsTheTextAndThenTheAboutBox) {
    // The help call and the help button have to show the same two boxes in the same order.
    for (int way = 0; way < 2; ++way) {
        open();
        if (way == 0) {
            EXPECT_EQ(configHelp(dlg), 0);
        } else {
            click(IDC_HELP_TEXT);
        }
        ASSERT_EQ(fake::state.messageBoxes.size(), 2u);
        const fake::MessageBoxShown& help = fake::state.messageBoxes[0];
        EXPECT_EQ(help.caption, "Vexo");
        EXPECT_EQ(help.icon, MessageIcon::Information);
        EXPECT_EQ(help.owner, dlg);
        // rfind with position 0 tests for a prefix: it gives 0 only when the text begins with
        // these words.
        EXPECT_EQ(help.text.rfind("Vexo is a riddle, guess what it shows.\n", 0), 0u);
        EXPECT_NE(help.text.find("adjust the layout,         \nspeed"), std::string::npos) << "nine blanks";
        const fake::MessageBoxShown& about = fake::state.messageBoxes[1];
        EXPECT_EQ(about.caption, "About ..");
        EXPECT_EQ(about.icon, MessageIcon::Information);
        EXPECT_EQ(about.text.rfind("Vexo32 (a riddle)\n", 0), 0u);
        EXPECT_NE(about.text.find("\nVersion " VEXO32_VERSION "\n"), std::string::npos);
    }
    // The About button shows its box alone, so here that box is the first one.
    open();
    click(IDC_ABOUT);
    ASSERT_EQ(fake::state.messageBoxes.size(), 1u);
    EXPECT_EQ(fake::state.messageBoxes[0].caption, "About ..");
}

}  // namespace
