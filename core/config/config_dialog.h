// The configuration dialog's behaviour: shows the settings record in the
// controls, takes the user's changes and saves them on OK.
#pragma once

#include <cstdint>

#include "core/ports/types.h"

struct ConfigDialogState {
    int samplePaintPending;  // a command 555 is waiting in the queue
    int crayonCursorShown;   // the class cursor is the crayon cursor
    uint32_t platformVersion;
};

extern ConfigDialogState configDialog;

constexpr int kTuneSpinStep = 50;  // 0.50 seconds per day per click

// The dialog's messages.
int configInitDialog(WindowHandle dialog);
int configPaint(WindowHandle dialog);
int configCommand(WindowHandle dialog, uintptr_t wParam, intptr_t lParam);
int configHelp(WindowHandle dialog);
int configSpin(WindowHandle dialog, int scrollCode, int id);
int configMouseMove(WindowHandle dialog, int x, int y);
int configMouseDown(WindowHandle dialog, int x, int y);
Brush configControlColor(DrawContext dc);

void fillDialogControls(WindowHandle dialog);
void readDialogControls(WindowHandle dialog);
void paintSampleBlocks(WindowHandle dialog);
void showAboutBox(WindowHandle owner);
