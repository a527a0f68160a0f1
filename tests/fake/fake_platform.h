// The test instrument behind the platform seams: a framebuffer window with
// the scroll semantics the saver relies on, settable clocks, a settable
// screen size, and counts of every handle given out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "platform/types.h"

namespace fake {

constexpr uint32_t kBlack = 0;

// A window's client area: one 0x00BBGGRR value per pixel.
struct Window {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    void resize(int32_t w, int32_t h);
    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& at(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The block image: pixels as the real one would hold them.
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

struct State {
    int32_t screenWidth = 1024;
    int32_t screenHeight = 768;
    uint32_t milliseconds = 0;
    int64_t calendar = 0;
    TimeOfDay local = {};
    TimeOfDay utc = {};

    bool refuseContext = false;
    bool refuseImage = false;
    bool refuseTimer = false;

    // Handles given out and not yet given back.
    int openContexts = 0;
    int liveImages = 0;
    int liveBrushes = 0;
    int runningTimers = 0;
    std::list<Image> images;
    std::list<uint32_t> brushes;

    // Calls, for tests that look at the order of work.
    int scrolls = 0;
    Rect lastScroll = {};
    int millisecondReads = 0;
    int calendarReads = 0;

    // Window handle values that windowExists reports as existing.
    std::vector<uint32_t> existingWindows;
};

extern State state;

// Back to a fresh process: platform state and every core record.
void reset();

WindowHandle handleOf(Window& window);

// The block image as the fake makes it, for fresh renders.
Image renderBlockImage(int32_t width, int32_t height, uint32_t color, bool rectangular);

}  // namespace fake
