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
// The page's DPI from its device pixel ratio (device pixels a CSS pixel):
// kBaseDpi times the ratio to the nearest whole, at least 1; a ratio that
// is none (0, negative, not a number, beyond 100) counts as 1.
void setWebPixelRatio(double ratio);

// The colour of a brush that the drawing port made, 0x00BBGGRR.
uint32_t webBrushColour(Brush brush);
