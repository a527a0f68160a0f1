// The saver's window on the X display and what drawing into it needs:
// one record per process, as there is one saver window. The core's
// WindowHandle points to it, its DrawContext to one of its two contexts.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/ports/types.h"

struct DrawingContext {
    GC gc;
};

struct SaverDisplay {
    Display* display = nullptr;
    Window window = 0;
    int32_t width = 0;  // the window's size, kept up to date
    int32_t height = 0;
    // The top-left corner, in the window, of the area that the clock is
    // laid out on: a monitor of the root (see clock_area.h), else 0, 0.
    // Blocks, blackenings and scrolls are placed relative to it; an erase
    // covers the whole window.
    int32_t originX = 0;
    int32_t originY = 0;
    int depth = 0;
    Visual* visual = nullptr;  // the window's
    Colormap colormap = 0;
    unsigned long black = 0;
    DrawingContext drawing = {nullptr};  // the whole window
    DrawingContext erasing = {nullptr};  // clipped to the part to be repainted

    // The saver's timer, which the event loop runs.
    bool timerRunning = false;
    uint32_t timerId = 0;
    uint32_t timerMilliseconds = 0;

    // The window that took the focus from the saver window, for
    // windowExists.
    Window focusTaker = 0;
    // While set, X errors are expected and not reported.
    bool quietErrors = false;
    // Set when the saver ends: the colours it allocated are left to the
    // closing of its connection, which frees them (see freeBrush).
    bool closing = false;
};

extern SaverDisplay saverDisplay;

inline WindowHandle saverWindowHandle() { return reinterpret_cast<WindowHandle>(&saverDisplay); }
inline SaverDisplay& displayOf(WindowHandle window) { return *reinterpret_cast<SaverDisplay*>(window); }

// The pixel of a colour 0x00BBGGRR in the window's colormap; allocated
// tells whether it must be freed. On a true-colour visual the pixel is
// the colour itself, in the visual's masks, and nothing is allocated.
unsigned long pixelOf(uint32_t color, bool& allocated);

// The pixel of a colour 0x00BBGGRR on a true-colour visual with these
// masks: each 8-bit channel scaled to its mask's width, as the server
// resolves an exact colour there.
unsigned long trueColourPixel(uint32_t color, unsigned long redMask, unsigned long greenMask,
                              unsigned long blueMask);
