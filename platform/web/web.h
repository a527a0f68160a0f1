// What the web adapters share: the one saver window of a page and the
// size of the screen its geometry is laid out on.
#pragma once

#include <cstdint>

#include "core/ports/types.h"

// The page's saver window (the clock page's canvas), the one window the
// adapters know; the settings page's dialog is the same handle.
WindowHandle webWindow();

// The screen of the geometry: the clock page's window, or on the settings
// page the full screen that the clock fills.
void setWebScreenSize(int32_t width, int32_t height);
// The page's DPI: kBaseDpi times its device pixel ratio.
void setWebScreenDpi(int32_t dpi);

// The colour of a brush that the drawing port made, 0x00BBGGRR.
uint32_t webBrushColour(Brush brush);
