/*
 * Keeps the global settings record as the working copy of a dialog: initialisation loads it, shows
 * it in the controls and makes the brush of its colour. Colour and fine tuning change the record
 * at once, while the edit fields are read back only on a spin click or OK. OK normalises the
 * record and saves it. The sample blocks are painted by a command the dialog posts to itself,
 * counted down from 2 to 0, with configDialog holding the brush, the pending flag and the cursor
 * state between messages.
 */
#include "core/config/config_dialog.h"

#include "core/config/editing.h"

#include "core/finetune/finetune.h"
#include "core/ports/dialog.h"
#include "core/ports/draw.h"
#include "core/ports/screen.h"
#include "core/ports/tell_user.h"
#include "core/saver/geometry.h"
#include "core/settings/drift_text.h"
#include "res/resource_ids.h"

namespace {

constexpr char kAboutCaption[] = "About ..";
constexpr char kAboutText[] =
    "Vexo32 (a riddle)\n"
    "Version " VEXO32_VERSION
    "\n"
    "\n"
    "A screen saver that shows something useful, if you can read it.";
constexpr char kNoPermissionText[] =
    "To use the feature \"fine tuning\" with Windows NT you need\n"
    "the permission to change the system component \"behind\" Vexo32.\n"
    "\n"
    "Actually you have no permission to do so.\n"
    "If you want to use \"fine tuning\", ask the system administrator\n"
    "to change your \"user rights\".\n";

}  // namespace

const char kSetupDialogHelp[] =
    "Vexo is a riddle, guess what it shows.\n"
    "If you find out, it may be useful.\n"
    "\n"
    "\n"
    "Use the setup dialog to adjust the layout,         \n"
    "speed and color of the blocks displayed.\n"
    "\n"
    "\"fine tuning\" may correct systematic deviations\n"
    "of the system component \"behind\" the display.\n";

namespace {

// The edit fields 701 ... 708 and the fields they show.
struct EditField {
    int id;
    int32_t Settings::*field;
    // Used for both writing and reading the control, so that a negative value shown comes back as
    // the same number.
    bool isSigned;
};

// The order is bound to the spin ids: configSpin takes the entry at id - IDC_SPIN_FIRST, so a new
// or moved row needs its spin id to match.
const EditField kEditFields[] = {
    {IDC_EDIT_XSIZE, &Settings::xSize, false},    {IDC_EDIT_XSPACE, &Settings::xSpace, true},
    {IDC_EDIT_XSPACE2, &Settings::xSpace2, true}, {IDC_EDIT_YSIZE, &Settings::ySize, false},
    {IDC_EDIT_YSPACE, &Settings::ySpace, true},   {IDC_EDIT_YSPACE5, &Settings::ySpace5, true},
    {IDC_EDIT_SPEED, &Settings::Speed, false},    {IDC_EDIT_GRAVITY, &Settings::Gravity, true},
};

constexpr int kSpinToEdit = IDC_EDIT_XSIZE - IDC_SPIN_FIRST;  // 100

bool isSample(int id) { return id >= IDC_SAMPLE_FIRST && id <= IDC_SAMPLE_LAST; }

// Adds without leaving the 32-bit range: the field is clamped afterwards
// where it has limits, and Tune has none.
int32_t saturatingAdd(int32_t value, int32_t step) {
    // Widened before adding, as overflow of a signed 32-bit sum is undefined: 2147483640 + 50
    // becomes 2147483690 here and is returned as 2147483647.
    const int64_t sum = static_cast<int64_t>(value) + step;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

// The record's colour must be set before the call. The dialog owns one brush at a time, so the old
// one is freed first.
void replaceBlockBrush() {
    if (configDialog.blockBrush != nullptr) freeBrush(configDialog.blockBrush);
    configDialog.blockBrush = makeSolidBrush(settings.Color);
}

// The pointer is cleared so that a later call, or replaceBlockBrush at the next initialisation,
// does not free the brush twice.
void deleteBlockBrush() {
    if (configDialog.blockBrush != nullptr) freeBrush(configDialog.blockBrush);
    configDialog.blockBrush = nullptr;
}

void enableTuneControls(WindowHandle dialog) {
    enableControl(dialog, IDC_EDIT_TUNE, settings.Fine != 0);
    enableControl(dialog, IDC_SPIN_TUNE, settings.Fine != 0);
}

void sampleChainStep(WindowHandle dialog, intptr_t stepsLeft) {
    // The flag takes the result of the post: if that is 0, no chain counts as pending and the next
    // paint message starts a new one.
    configDialog.samplePaintPending = postDialogCommand(dialog, IDC_SAMPLE_PAINT, stepsLeft);
}

// Started with 2, it updates the dialog and posts 1, then posts 0, then paints. The flag stays set
// on the way, so paint messages arriving meanwhile start no second chain.
int sampleChain(WindowHandle dialog, intptr_t stepsLeft) {
    if (stepsLeft == 2) {
        updateDialog(dialog);
        sampleChainStep(dialog, 1);
        return 0;
    }
    if (stepsLeft > 0) {
        sampleChainStep(dialog, stepsLeft - 1);
        return 0;
    }
    configDialog.samplePaintPending = 0;
    // The shape is taken from the buttons only here, so a click on one needs no more than a
    // repaint to reach both the record and the samples.
    settings.doRect = isChecked(dialog, IDC_RECTANGLES) ? 1 : 0;
    paintSampleBlocks(dialog);
    return 1;
}

void colourChooser(WindowHandle dialog) {
    uint32_t custom[16];
    for (uint32_t& c : custom) c = settings.Color;
    if (configDialog.crayonCursorShown) {
        setDialogClassCursor(dialog, false);
        // Cleared together with the cursor, so that the next mouse move over a sample sets the
        // crayon again.
        configDialog.crayonCursorShown = 0;
    }
    uint32_t chosen = settings.Color;
    if (!chooseColor(dialog, &chosen, custom)) return;
    settings.Color = chosen;
    replaceBlockBrush();
    // Posts the last step directly: only the samples change, so the countdown is skipped.
    sampleChainStep(dialog, 0);
}

void fineTuningToggle(WindowHandle dialog) {
    switchFineTuning(settings.Fine == 0);
    // The probe must follow the switch, since it makes no test while Fine is 0; switching off
    // therefore never brings the message.
    if (configDialog.clockGuarded && fineTuneProbe(dialog) < 0) {
        tellUser(dialog, kMessageCaption, kNoPermissionText, MessageIcon::Information);
        settings.Fine = 0;
    }
    // Set from the record, not from the click, so that a refused switch shows as off again.
    setCheck(dialog, IDC_FINE_TUNING, settings.Fine != 0);
    enableTuneControls(dialog);
}

}  // namespace

int configInitDialog(WindowHandle dialog) {
    configDialog.samplePaintPending = 0;
    configDialog.crayonCursorShown = 0;
    // Loading comes before filling the controls and making the brush, which both take their values
    // from the record.
    loadSettingsForEditing();
    fillDialogControls(dialog);
    configDialog.clockGuarded = platformGuardsClock();
    replaceBlockBrush();
    return 1;  // the system puts the focus on the first tab stop
}

namespace {

const EditField* editFieldOf(int id) {
    for (const EditField& f : kEditFields)
        if (f.id == id) return &f;
    return nullptr;
}

}  // namespace

bool editFieldShows(int id, int32_t Settings::**member, bool* isSigned) {
    const EditField* f = editFieldOf(id);
    if (f == nullptr) return false;
    *member = f->field;
    *isSigned = f->isSigned;
    return true;
}

bool editFieldRange(int id, const Settings& s, SettingRange* range) {
    const EditField* f = editFieldOf(id);
    if (f == nullptr) return false;
    // The two tables are joined by the pointer to the member; a field without an entry in
    // kSettingFields has no range.
    for (const SettingField& field : kSettingFields)
        if (field.member == f->field) return settingRange(field, s, screenWidth(), screenHeight(), *range);
    return false;
}

// normaliseGeometry works on the global record and geometry, so s is put in their place for the
// call and both are restored after it. s may be the record itself, as it is copied before anything
// changes.
Settings normalisedForSaving(const Settings& s) {
    const Settings kept = settings;
    const BlockGeometry keptGeometry = geometry;
    settings = s;
    normaliseGeometry();
    const Settings normalised = settings;
    settings = kept;
    geometry = keptGeometry;
    return normalised;
}

void fillDialogControls(WindowHandle dialog) {
    for (const EditField& f : kEditFields) setControlInt(dialog, f.id, settings.*f.field, f.isSigned);
    setCheck(dialog, IDC_RECTANGLES, settings.doRect != 0);
    setCheck(dialog, IDC_ELLIPSES, settings.doRect == 0);
    setCheck(dialog, IDC_FINE_TUNING, settings.Fine != 0);
    setControlText(dialog, IDC_EDIT_TUNE, formatTune(settings.Tune).text);
    enableTuneControls(dialog);
}

// Leaves the record unnormalised, with whatever was typed; both callers normalise it next. Colour
// and Fine are not read, as the record already holds them.
void readDialogControls(WindowHandle dialog) {
    for (const EditField& f : kEditFields) settings.*f.field = getControlInt(dialog, f.id, f.isSigned);
    settings.doRect = isChecked(dialog, IDC_RECTANGLES) ? 1 : 0;
    char text[kTuneTextLimit + 1];
    getControlText(dialog, IDC_EDIT_TUNE, text, sizeof text);
    settings.Tune = parseTune(text);
}

int configPaint(WindowHandle dialog) {
    if (configDialog.samplePaintPending == 0) sampleChainStep(dialog, 2);
    return 0;  // the dialog and its controls paint as usual
}

int configCommand(WindowHandle dialog, int command, intptr_t argument) {
    switch (command) {
        case IDC_OK:
            readDialogControls(dialog);
            saveEditedSettings();  // its result is not looked at
            deleteBlockBrush();
            endDialog(dialog, 1);
            return 1;
        case IDC_CANCEL:
            // Neither reads the controls nor saves; changes already made to the record, such as a
            // new colour, are not undone here.
            deleteBlockBrush();
            endDialog(dialog, 0);
            return 1;
        case IDC_HELP_TEXT:
            return configHelp(dialog);
        case IDC_ABOUT:
            showAboutBox(dialog);
            return 0;
        case IDC_COLOR_CHOOSER:
            colourChooser(dialog);
            return 0;
        case IDC_FINE_TUNING:
            fineTuningToggle(dialog);
            return 0;
        case IDC_SAMPLE_PAINT:
            return sampleChain(dialog, argument);
        case IDC_ELLIPSES:
        case IDC_RECTANGLES:
            // The repaint restarts the sample chain, which takes the shape.
            invalidateDialog(dialog);
            return 0;
        default:
            return 0;
    }
}

int configHelp(WindowHandle dialog) {
    tellUser(dialog, kMessageCaption, dialogHelpText(), MessageIcon::Information);
    showAboutBox(dialog);
    return 0;
}

int configSpin(WindowHandle dialog, int id, int step) {
    if (step != 1 && step != -1) return 0;
    if (id < IDC_SPIN_FIRST || id > IDC_SPIN_TUNE) return 0;
    // Typed values are taken first, otherwise refilling the controls below would overwrite them
    // with older ones.
    readDialogControls(dialog);
    if (id == IDC_SPIN_TUNE) {
        settings.Tune = saturatingAdd(settings.Tune, kTuneSpinStep * step);
    } else {
        // With edit ids from 701, spin 603 gives index 2, xSpace2, and the focus goes to edit 703.
        int32_t& field = settings.*kEditFields[id - IDC_SPIN_FIRST].field;
        field = saturatingAdd(field, step);
    }
    normaliseGeometry();
    // All controls are refilled, as normalising may change other fields than the one clicked.
    fillDialogControls(dialog);
    // Holds for the Tune pair too, whose ids must lie the same distance apart.
    focusControl(dialog, id + kSpinToEdit);
    return 0;
}

int configMouseMove(WindowHandle dialog, int x, int y) {
    const int overSample = isSample(controlAt(dialog, x, y)) ? 1 : 0;
    // The class cursor is touched only when the mouse enters or leaves the samples, not on each
    // move.
    if (overSample != configDialog.crayonCursorShown) {
        setDialogClassCursor(dialog, overSample != 0);
        configDialog.crayonCursorShown = overSample;
    }
    return 0;
}

int configMouseDown(WindowHandle dialog, int x, int y) {
    // Posted rather than called, so the chooser opens after this mouse message has been handled.
    if (isSample(controlAt(dialog, x, y))) postDialogCommand(dialog, IDC_COLOR_CHOOSER, 0);
    return 0;
}

void paintSampleBlocks(WindowHandle dialog) {
    for (int id = IDC_SAMPLE_FIRST; id <= IDC_SAMPLE_LAST; ++id)
        paintSampleBlock(dialog, id, configDialog.blockBrush, settings.doRect != 0);
}

void showAboutBox(WindowHandle owner) { tellUser(owner, kAboutCaption, kAboutText, MessageIcon::Information); }
