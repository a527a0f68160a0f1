// Dialog port: what the configuration dialog does with its controls.
// Controls are known by their numeric ids.
#pragma once

#include <cstdint>

#include "core/ports/types.h"

// Shows a number in an edit field, signed or unsigned decimal.
void setControlInt(WindowHandle dialog, int id, int32_t value, bool isSigned);
// Reads an edit field as a decimal number; a text that is not one reads as 0.
int32_t getControlInt(WindowHandle dialog, int id, bool isSigned);

void setControlText(WindowHandle dialog, int id, const char* text);
// Copies at most size - 1 characters and the terminator.
void getControlText(WindowHandle dialog, int id, char* text, int size);

void setCheck(WindowHandle dialog, int id, bool checked);
bool isChecked(WindowHandle dialog, int id);
void enableControl(WindowHandle dialog, int id, bool enabled);
void focusControl(WindowHandle dialog, int id);

// Posts one of the dialog's commands, with its argument, to the dialog
// itself: it reaches configCommand after the messages already waiting.
// Nonzero when posted.
int postDialogCommand(WindowHandle dialog, int command, intptr_t argument);

// Marks the whole client area for repainting, with erasing.
void invalidateDialog(WindowHandle dialog);
// Paints at once what is due of the dialog and its controls.
void updateDialog(WindowHandle dialog);

void endDialog(WindowHandle dialog, int result);

// The id of the control under a point of the dialog's client area, none
// skipped; 0 when there is none.
int controlAt(WindowHandle dialog, int x, int y);

// Paints one sample block over a static control, on the control's window
// drawing context: its whole client rectangle filled with brush when
// rectangular, else the inscribed ellipse without outline.
void paintSampleBlock(WindowHandle dialog, int id, Brush brush, bool rectangular);

// Sets the cursor of the dialog's window class: the crayon cursor or the
// system arrow.
void setDialogClassCursor(WindowHandle dialog, bool crayon);

// Runs the colour chooser, fully open, starting at *color, offering the 16
// custom colours given. True with *color set when a colour was chosen.
bool chooseColor(WindowHandle dialog, uint32_t* color, const uint32_t customColors[16]);

// The help's text: what this platform's dialog has and offers, in its own
// words (kSetupDialogHelp for the setup dialog with fine tuning).
const char* dialogHelpText();

// Whether the platform guards the right to set the clock, so that fine
// tuning must ask for it (Windows NT does; Windows 95 lets everyone).
bool platformGuardsClock();
