// The display's scaling, as X11 desktops publish it: the Xft.dpi resource
// of the display's resource database (the RESOURCE_MANAGER property of the
// root window), which a desktop scaled by a factor sets to 96 times it:
// 144 at 150 %, 192 at 200 %.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/ports/screen.h"

// The largest DPI taken, that of a display scaled by 500 %, the most that
// desktops offer.
constexpr int32_t kLargestDpi = 5 * kBaseDpi;

// The DPI that the text of a resource database gives (null for none): its
// Xft.dpi, a decimal number (a fraction is rounded to the nearest whole
// one: "144.0" is 144) from kBaseDpi to kLargestDpi. Anything else counts
// as kBaseDpi: no Xft.dpi, a value that is no such number, and one outside
// that range (a desktop that shrinks its text below 96 does not shrink the
// clock; a larger number is taken for a mistake).
int32_t dpiOfResources(const char* resources);

// The DPI of the display, from the resource database that the server held
// when the display was opened.
int32_t displayDpi(Display* display);
