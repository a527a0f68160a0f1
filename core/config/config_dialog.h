// The configuration dialog's behaviour: shows the settings record in the
// controls, takes the user's changes and saves them on OK.
#pragma once

#include <cstdint>

#include "core/ports/types.h"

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

void fillDialogControls(WindowHandle dialog);
void readDialogControls(WindowHandle dialog);
void paintSampleBlocks(WindowHandle dialog);
void showAboutBox(WindowHandle owner);
