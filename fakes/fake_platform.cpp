/*
 * Answers the screen, clock, timer, window and drawing calls from one global State, which tests
 * set up beforehand and inspect afterwards. Handles are plain addresses: a window and its drawing
 * context both point at the same fake::Window, a brush at a colour and a block image at an Image
 * in the State's lists. Drawing therefore changes the window's pixels directly, and acquiring and
 * freeing handles moves the counts up and down. Time passes only when a test changes it. Calling
 * reset between tests starts again from defaults and ends the life of all brushes and images.
 */
#include "fakes/fake_platform.h"

#include <algorithm>

#include "core/ports/clock.h"
#include "core/ports/draw.h"
#include "core/ports/screen.h"
#include "core/ports/window.h"
#include "core/records.h"

namespace fake {

State state;

// Discards the old picture: every pixel is black afterwards. Neither dimension may be negative.
void Window::resize(int32_t w, int32_t h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * h, kBlack);
}

// Replacing the State destroys its brush and image lists, so handles from before must not be used
// again. Windows belong to the tests and keep their pixels.
void reset() {
    state = State{};
    resetCoreRecords();
}

// The handle is the window's address, so the window must outlive it and stay where it is.
WindowHandle handleOf(Window& window) { return reinterpret_cast<WindowHandle>(&window); }

// A width or height of zero or less gives an image without pixels, as the loops then never run.
// Whatever lies outside the shape stays black, which copyBlockImage relies on to leave the target
// alone there.
Image renderBlockImage(int32_t width, int32_t height, uint32_t color, bool rectangular) {
    Image img;
    img.width = width;
    img.height = height;
    img.pixels.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), kBlack);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            bool in = rectangular;
            if (!rectangular) {
                // Pixel centres inside the ellipse inscribed in the image.
                const double dx = (x + 0.5 - width / 2.0) / (width / 2.0);
                const double dy = (y + 0.5 - height / 2.0) / (height / 2.0);
                in = dx * dx + dy * dy <= 1.0;
            }
            // In a 4 x 4 ellipse the corner pixel has dx = dy = (0.5 - 2) / 2 = -0.75; the squares
            // add up to 1.125, so it stays black. Its neighbour has -0.25 for one of them, giving
            // 0.625, and is coloured.
            if (in) img.pixels[static_cast<size_t>(y) * width + x] = color;
        }
    }
    return img;
}

}  // namespace fake

namespace {

fake::Window& windowOf(WindowHandle h) { return *reinterpret_cast<fake::Window*>(h); }
fake::Window& windowOf(DrawContext dc) { return *reinterpret_cast<fake::Window*>(dc); }

// Clips to the window first; a rectangle wholly outside leaves an empty range and draws nothing.
void fill(fake::Window& w, const Rect& r, uint32_t color) {
    const int32_t x0 = std::max(r.left, 0);
    const int32_t y0 = std::max(r.top, 0);
    const int32_t x1 = std::min(r.right, w.width);
    const int32_t y1 = std::min(r.bottom, w.height);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) w.at(x, y) = color;
}

}  // namespace

// Screen.
int32_t screenWidth() { return layoutPixels(fake::state.screenWidth, fake::state.screenDpi); }
int32_t screenHeight() { return layoutPixels(fake::state.screenHeight, fake::state.screenDpi); }
int32_t screenDpi() { return fake::state.screenDpi; }

// Clocks.
uint32_t millisecondClock() {
    ++fake::state.millisecondReads;
    return fake::state.milliseconds;
}
int64_t calendarSeconds() {
    ++fake::state.calendarReads;
    return fake::state.calendar;
}
TimeOfDay localTimeOfDay() { return fake::state.local; }
TimeOfDay utcTimeOfDay() { return fake::state.utc; }
// Reports refuseClockSet alone: with refuseClockSteps the right is granted here and the step still
// fails later.
bool haveClockRight() {
    ++fake::state.clockProbes;
    return !fake::state.refuseClockSet;
}
// Only records the step; the fake's own clocks do not move. Both lists grow together, so equal
// indexes belong to the same step, and a refused step leaves no entry.
bool stepSystemClock(const TimeOfDay& utc, int64_t seconds) {
    if (fake::state.refuseClockSet || fake::state.refuseClockSteps) return false;
    fake::state.clockSets.push_back(utc);
    fake::state.clockSteps.push_back(seconds);
    return true;
}
bool saverRunsFineTuning() { return fake::state.saverRunsFineTuning; }

// Window.
uint32_t startTimer(WindowHandle, uint32_t id, uint32_t) {
    // 0 means failure, so a refused timer is not counted. A started one never fires by itself.
    if (fake::state.refuseTimer) return 0;
    ++fake::state.runningTimers;
    return id;
}
void stopTimer(WindowHandle, uint32_t) { --fake::state.runningTimers; }
bool windowExists(uint32_t handleValue) {
    const auto& w = fake::state.existingWindows;
    return std::find(w.begin(), w.end(), handleValue) != w.end();
}

// Drawing.
DrawContext getWindowContext(WindowHandle window) {
    // A refused context is not counted, and releasing null is ignored, so a caller that releases
    // whatever it got stays balanced.
    if (fake::state.refuseContext) return nullptr;
    ++fake::state.openContexts;
    return reinterpret_cast<DrawContext>(window);
}
void releaseWindowContext(WindowHandle, DrawContext dc) {
    if (dc != nullptr) --fake::state.openContexts;
}

// Brushes and images live in the fake's lists, so that a test that ends
// without freeing them leaks nothing; the counts tell what was not freed.
template <typename T>
void eraseFrom(std::list<T>& list, const void* item) {
    // Compares addresses, not contents, since two brushes may hold the same colour. It returns
    // straight after erasing because the iterator is no longer valid.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (&*it == item) {
            list.erase(it);
            return;
        }
}

// The handle is the address of a list element, which stays put while other brushes come and go; in
// a vector, growth would break earlier handles.
Brush makeSolidBrush(uint32_t color) {
    ++fake::state.liveBrushes;
    fake::state.brushes.push_back(color);
    return reinterpret_cast<Brush>(&fake::state.brushes.back());
}
void freeBrush(Brush brush) {
    // Falls even if the brush is not in the list, so freeing one twice shows as a count that is
    // too low.
    --fake::state.liveBrushes;
    eraseFrom(fake::state.brushes, brush);
}

BlockImage makeBlockImage(DrawContext, int32_t width, int32_t height, Brush brush, bool rectangular) {
    if (fake::state.refuseImage) return nullptr;
    ++fake::state.liveImages;
    // The colour is copied into the pixels, so the brush may be freed while the image lives on. A
    // null brush gives an all-black image.
    const uint32_t color = brush != nullptr ? *reinterpret_cast<uint32_t*>(brush) : fake::kBlack;
    fake::state.images.push_back(fake::renderBlockImage(width, height, color, rectangular));
    return reinterpret_cast<BlockImage>(&fake::state.images.back());
}
void freeBlockImage(BlockImage image) {
    --fake::state.liveImages;
    eraseFrom(fake::state.images, image);
}

void copyBlockImage(DrawContext dc, BlockImage image, int32_t x, int32_t y, int32_t width, int32_t height) {
    ++fake::state.blockCopies;
    fake::Window& w = windowOf(dc);
    const fake::Image& img = *reinterpret_cast<fake::Image*>(image);
    // Copies at most the image's own size and skips pixels outside the window. Colours are OR'ed
    // in: over black the image appears as it is, its black corners keep what was there, and
    // 0x0000FF over 0xFF0000 gives 0xFF00FF.
    for (int32_t j = 0; j < height && j < img.height; ++j)
        for (int32_t i = 0; i < width && i < img.width; ++i)
            if (w.inside(x + i, y + j)) w.at(x + i, y + j) |= img.pixels[static_cast<size_t>(j) * img.width + i];
}

void blackenRect(DrawContext dc, const Rect& rect) {
    ++fake::state.blackenings;
    fill(windowOf(dc), rect, fake::kBlack);
}

void blackenClientArea(WindowHandle, DrawContext dc) {
    fake::Window& w = windowOf(dc);
    fill(w, Rect{0, 0, w.width, w.height}, fake::kBlack);
}

// Moves the rectangle's pixels by dx and dy. The strip left behind keeps its old contents: with
// columns 0 to 9 and dx = -2, column 5 lands on 3 while 8 and 9 stay unchanged until someone
// blackens them.
void scrollWindowRect(WindowHandle window, int32_t dx, int32_t dy, const Rect& rect) {
    ++fake::state.scrolls;
    fake::state.lastScroll = rect;
    fake::Window& w = windowOf(window);
    const int32_t rw = rect.right - rect.left;
    const int32_t rh = rect.bottom - rect.top;
    if (rw <= 0 || rh <= 0) return;
    // Bits from outside the client area are not the window's own; they
    // arrive as black.
    static std::vector<uint32_t> source;
    // The whole source is read before anything is written, since source and target usually
    // overlap. The buffer is kept between calls, and assign refills it with black, so nothing of
    // an earlier scroll remains.
    source.assign(static_cast<size_t>(rw) * rh, fake::kBlack);
    for (int32_t y = 0; y < rh; ++y)
        for (int32_t x = 0; x < rw; ++x)
            if (w.inside(rect.left + x, rect.top + y))
                source[static_cast<size_t>(y) * rw + x] = w.at(rect.left + x, rect.top + y);
    for (int32_t y = 0; y < rh; ++y)
        for (int32_t x = 0; x < rw; ++x) {
            const int32_t tx = rect.left + x + dx;
            const int32_t ty = rect.top + y + dy;
            // The target is clipped to the window, not to the rectangle, so pixels may land beside
            // it.
            if (w.inside(tx, ty)) w.at(tx, ty) = source[static_cast<size_t>(y) * rw + x];
        }
}
