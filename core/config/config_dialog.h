// The configuration dialog's behaviour: shows the settings record in the
// controls, takes the user's changes and saves them on OK.
#pragma once

#include <cstdint>

#include "core/ports/types.h"
#include "core/saver/geometry.h"

struct ConfigDialogState {
    Brush blockBrush;        // the samples' colour, made at initialisation
    int samplePaintPending;  // a command 555 is waiting in the queue
    int crayonCursorShown;   // the class cursor is the crayon cursor
    bool clockGuarded;       // the platform guards the right to set the clock
};

constexpr ConfigDialogState initialConfigDialog = {nullptr, 0, 0, false};

extern ConfigDialogState configDialog;

constexpr int kTuneSpinStep = 50;  // 0.50 seconds per day per click

// The help of the setup dialog, which offers fine tuning.
extern const char kSetupDialogHelp[];

// The dialog's messages.
int configInitDialog(WindowHandle dialog);
int configPaint(WindowHandle dialog);
// A command of the dialog: a click (or Enter, Esc) on the control of that
// id, or a command the dialog posted to itself, with its argument.
int configCommand(WindowHandle dialog, int command, intptr_t argument);
int configHelp(WindowHandle dialog);
// A click on the up (step +1) or the down arrow (step -1) of the spin bar
// of that id.
int configSpin(WindowHandle dialog, int id, int step);
int configMouseMove(WindowHandle dialog, int x, int y);
int configMouseDown(WindowHandle dialog, int x, int y);

// The edit fields 701 ... 708: the field of the record that edit id shows
// and whether it shows it signed; and the range that OK keeps that field
// in on the dialog's full screen, its lower bound from the fields before
// it as s holds them. False, and nothing set, for any other id.
bool editFieldShows(int id, int32_t Settings::**member, bool* isSigned);
bool editFieldRange(int id, const Settings& s, SettingRange* range);
// What OK would store of s: s normalised for the full screen, where a
// layout too large for it shrinks; the record and its geometry stay as
// they are.
Settings normalisedForSaving(const Settings& s);

void fillDialogControls(WindowHandle dialog);
void readDialogControls(WindowHandle dialog);
void paintSampleBlocks(WindowHandle dialog);
void showAboutBox(WindowHandle owner);
