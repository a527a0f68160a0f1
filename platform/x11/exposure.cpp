/*
 * Gathers the lost rectangles of an exposure and repaints them in one clipped pass through the
 * erasing context, and decides whether copies made with the drawing context report their hidden
 * sources. Both parts work on the shared saverDisplay. After ask, two answers settle the
 * reporting, unless a visibility change settles it first.
 */
#include "platform/x11/exposure.h"

#include <algorithm>
#include <initializer_list>

#include "core/saver/saver_window.h"
#include "platform/x11/saver_display.h"

namespace {

void reportCopies(bool on) {
    XSetGraphicsExposures(saverDisplay.display, saverDisplay.drawing.gc, on ? True : False);
}

}  // namespace

void ExposedArea::add(int x, int y, int width, int height) {
    const XRectangle r = {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(width),
                          static_cast<unsigned short>(height)};
    if (count < kMaxExposed) {
        rects[count++] = r;
        return;
    }
    // Too many pieces: the last one grows to hold them.
    XRectangle& last = rects[kMaxExposed - 1];
    // The box around both, worked out in int so that the sums do not wrap: 20x20 at (10,10) with
    // 10x10 at (50,0) gives 50x30 at (10,0).
    const int left = std::min<int>(last.x, r.x);
    const int top = std::min<int>(last.y, r.y);
    const int right = std::max<int>(last.x + last.width, r.x + r.width);
    const int bottom = std::max<int>(last.y + last.height, r.y + r.height);
    last = XRectangle{static_cast<short>(left), static_cast<short>(top), static_cast<unsigned short>(right - left),
                      static_cast<unsigned short>(bottom - top)};
}

void eraseExposed(ExposedArea& area) {
    SaverDisplay& d = saverDisplay;
    if (area.count == 0) return;
    XSetClipRectangles(d.display, d.erasing.gc, 0, 0, area.rects, area.count, Unsorted);
    saverErase(saverWindowHandle(), reinterpret_cast<DrawContext>(&d.erasing));
    // Without this, later drawing with the erasing context would stay clipped to these pieces.
    XSetClipMask(d.display, d.erasing.gc, None);
    area.count = 0;
}

void HiddenCopies::ask() {
    const SaverDisplay& d = saverDisplay;
    reportCopies(true);
    for (const int shift : {1, -1})
        XCopyArea(d.display, d.window, d.window, d.drawing.gc, 0, 0, static_cast<unsigned>(d.width),
                  static_cast<unsigned>(d.height), shift, shift);
    asked = 2;
    seen = false;
}

void HiddenCopies::answered(bool hidden) {
    if (asked == 0) return;
    seen = seen || hidden;
    if (--asked == 0) reportCopies(seen);
}

void HiddenCopies::visibility(bool partlyHidden) {
    // Answers to ask that still arrive are then ignored and cannot override this state.
    asked = 0;
    reportCopies(partlyHidden);
}
