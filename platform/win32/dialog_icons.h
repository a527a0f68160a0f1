// The dialog's icons on a scaled display. The dialog grows with the DPI of
// its monitor (its font does, and the dialog units with it), while each
// icon static would show its 32 x 32 picture either small or smoothed out.
// Here every icon static gets its picture enlarged to the DPI's size, each
// pixel a block of whole pixels, so that the pixel art stays sharp.
#pragma once

#include <windows.h>

// At WM_INITDIALOG: gives each icon static of the dialog, made from
// template templateId of the module, its enlarged icon; nothing at 96 DPI.
void sharpenDialogIcons(HWND dialog, HINSTANCE module, WORD templateId);

// At WM_DESTROY: frees the icons made for the dialog.
void freeDialogIcons();

// The parts, for their tests. For each item of an extended dialog
// template in order, icons[i] is the icon number of an icon static made
// from a resource number, else 0; returns the number of items read, 0 for
// data that is not such a template or ends inside it.
int iconsOfTemplate(const BYTE* data, DWORD size, WORD* icons, int capacity);
// The module's icon id, its 32 x 32 picture enlarged to size x size, each
// pixel taken from the nearest one (colour and mask); null where it cannot
// be made.
HICON enlargedIcon(HINSTANCE module, WORD id, int size);
