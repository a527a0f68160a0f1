/*
 * Runs the clock's window: creation loads the settings, places the group and starts a timer, and
 * the ticks scroll the picture and redraw digits when the second has changed. The steps share
 * saverWindow. maxRows, measured while the time is drawn, sizes the rectangle that the next tick
 * scrolls. prevTime stands for the digits already on screen, so that normally a single new block
 * is enough; fullRedraw overrides it after an erase, when the screen no longer shows that time.
 */
#include "core/saver/saver_window.h"

#include "core/finetune/finetune.h"
#include "core/ports/clock.h"
#include "core/ports/draw.h"
#include "core/ports/window.h"
#include "core/saver/geometry.h"
#include "core/saver/movement.h"
#include "core/settings/store.h"

SaverWindowState saverWindow = initialSaverWindow;

namespace {

void perSecondUpdate(WindowHandle window, const TimeOfDay& now) {
    SaverWindowState& w = saverWindow;
    // The pause ends at the first update after the window that took the activation is gone; with
    // kUnnamedWindow, which no window has, that is the next update.
    if (w.pauseWindow != 0 && !windowExists(w.pauseWindow)) w.pauseWindow = 0;

    DrawContext dc = getWindowContext(window);
    // drawPair can only raise maxRows, so a stale value would keep the scrolled rectangle too
    // tall; at 12:34:56 it ends at 6.
    w.maxRows = 0;
    const int32_t left = displayPosition.left;
    const int32_t bottom = displayPosition.bottom;
    const int32_t pitch = geometry.pairPitch;
    if (w.overlapping) {
        drawOverlappingTime(dc, now, w.prevTime);
    } else {
        drawPair(dc, left, bottom, now.hour, w.prevTime.hour);
        drawPair(dc, left + pitch, bottom, now.minute, w.prevTime.minute);
        drawPair(dc, left + 2 * pitch, bottom, now.second, w.prevTime.second);
    }
    w.fullRedraw = false;
    releaseWindowContext(window, dc);
    w.prevTime = now;
    fineTunePerSecond(window);
}

}  // namespace

// loadSettings comes first because the layout and the block image are made from the settings, and
// the time base is set before advanceMovement measures from it. The timer starts last, when what a
// tick uses is in place.
void saverCreate(WindowHandle window) {
    loadSettings();
    normaliseGeometry();
    fitLayoutToScreenPixels();
    saverWindow.overlapping = layoutOverlaps();
    placeGroup();
    fineTuneAtCreation(window);
    restartMovementClock();
    advanceMovement();
    markFullRedraw();
    createBlockImage(window);
    saverWindow.timerId = startTimer(window, kSaverTimerId, kSaverTickMs);
}

void saverTick(WindowHandle window) {
    SaverWindowState& w = saverWindow;
    // A tick that arrives while another is under way is dropped, so that a scroll and its change
    // of displayPosition stay together. Any new way out below has to clear tickBusy, or later
    // ticks do nothing.
    if (w.tickBusy) return;
    w.tickBusy = true;

    if (w.pauseWindow != 0) {
        // The time base follows the clock during a pause; otherwise the whole pause would count as
        // movement time on the first tick after it.
        restartMovementClock();
    } else {
        advanceMovement();
        const MoveStep step = moveStep;
        if (step.stepX != 0 || step.stepY != 0) {
            // Taken before displayPosition changes, because the scroll and blankStrips need the
            // rectangle where the blocks still stand.
            const Rect rect = groupRect(w.maxRows);
            scrollWindowRect(window, step.stepX, step.stepY, rect);
            DrawContext dc = getWindowContext(window);
            blankStrips(dc, rect, step);
            releaseWindowContext(window, dc);
            displayPosition.left += step.stepX;
            displayPosition.bottom += step.stepY;
        }
    }

    const TimeOfDay now = localTimeOfDay();
    if (now.second != w.prevTime.second) perSecondUpdate(window, now);

    w.tickBusy = false;
}


void saverErase(WindowHandle window, DrawContext dc) {
    // The blocks are wiped but prevTime stays, so without the mark the next update would draw just
    // the changes onto black.
    blackenClientArea(window, dc);
    markFullRedraw();
}

void saverShowTime(WindowHandle window) { perSecondUpdate(window, localTimeOfDay()); }

// A pauseWindow of 0 means no pause, so an unnamed taker needs a value of its own.
void saverDeactivated(uint32_t taker) { saverWindow.pauseWindow = taker != 0 ? taker : kUnnamedWindow; }

void saverDestroy(WindowHandle window) {
    if (saverWindow.timerId != 0) stopTimer(window, saverWindow.timerId);
    deleteBlockImage();
}

// Returns 1 with an image and 0 without one, in which case the drawing skips the blocks. Old
// handles are overwritten, not freed, so a renewal needs deleteBlockImage first.
int createBlockImage(WindowHandle window) {
    SaverWindowState& w = saverWindow;
    DrawContext dc = getWindowContext(window);
    if (dc == nullptr) return 0;
    w.blockBrush = makeSolidBrush(settings.Color);
    w.blockImage = makeBlockImage(dc, settings.xSize, settings.ySize, w.blockBrush, settings.doRect != 0);
    releaseWindowContext(window, dc);
    return w.blockImage != nullptr ? 1 : 0;
}

void deleteBlockImage() {
    SaverWindowState& w = saverWindow;
    // The image goes before the brush that is selected in it.
    if (w.blockImage != nullptr) freeBlockImage(w.blockImage);
    if (w.blockBrush != nullptr) freeBrush(w.blockBrush);
    w.blockImage = nullptr;
    w.blockBrush = nullptr;
}

void markFullRedraw() { saverWindow.fullRedraw = true; }

void drawPair(DrawContext dc, int32_t x, int32_t bottom, int32_t value, int32_t previous) {
    SaverWindowState& w = saverWindow;
    const int32_t tens = value / 10;
    const int32_t units = value % 10;
    if (tens > w.maxRows) w.maxRows = tens;
    if (units > w.maxRows) w.maxRows = units;
    // After an erase every column is drawn whole, so a repaint leaves no
    // holes until a digit next changes.
    if (w.fullRedraw || previous / 10 != tens) drawColumn(dc, x, bottom, tens, previous / 10);
    if (w.fullRedraw || previous % 10 != units)
        drawColumn(dc, x + settings.xSize + settings.xSpace, bottom, units, previous % 10);
}

// A column normally changes by one block a second: a digit one higher gets
// its new top block, a digit that became 0 is blackened. Any other change
// (the clock set back or forward, a machine woken from sleep, a second
// without a tick) redraws the column whole and blackens everything above
// it, so that no block is left above the new top: blocks there would lie
// outside the group rectangle that the next tick moves, and stay behind.
void drawColumn(DrawContext dc, int32_t x, int32_t bottom, int32_t count, int32_t previous) {
    const SaverWindowState& w = saverWindow;
    const int32_t width = settings.xSize;
    const int32_t height = settings.ySize;
    if (count == 0) {
        for (int32_t i = 0; i < 10; ++i) blackenRect(dc, blockRect(x, bottom, i));
        return;
    }
    int32_t from = 0;
    // From 4 to 5 just block 4, the fifth, is drawn; a full redraw starts at block 0.
    if (count == previous + 1) {
        if (!w.fullRedraw) from = count - 1;
    } else if (count != previous) {
        // From 9 to 3 blocks 3 to 9 are blackened, and 0 to 2 are drawn again below.
        for (int32_t i = count; i < 10; ++i) blackenRect(dc, blockRect(x, bottom, i));
    }
    for (int32_t i = from; i < count; ++i) {
        const Rect r = blockRect(x, bottom, i);
        if (w.blockImage != nullptr) copyBlockImage(dc, w.blockImage, r.left, r.top, width, height);
    }
}

// rect is the group before the scroll, and the strips are what the moved copy leaves uncovered: a
// stepX of 3 leaves the leftmost 3 pixels, a stepY of -2 the lowest 2. A diagonal step needs both.
void blankStrips(DrawContext dc, const Rect& rect, const MoveStep& step) {
    if (step.stepX > 0) {
        blackenRect(dc, Rect{rect.left, rect.top, rect.left + step.stepX, rect.bottom});
    } else if (step.stepX < 0) {
        blackenRect(dc, Rect{rect.right + step.stepX, rect.top, rect.right, rect.bottom});
    }
    if (step.stepY > 0) {
        blackenRect(dc, Rect{rect.left, rect.top, rect.right, rect.top + step.stepY});
    } else if (step.stepY < 0) {
        blackenRect(dc, Rect{rect.left, rect.bottom + step.stepY, rect.right, rect.bottom});
    }
}

void drawOverlappingTime(DrawContext dc, const TimeOfDay& now, const TimeOfDay& previous) {
    SaverWindowState& w = saverWindow;
    const Settings& s = settings;
    const int32_t digits[6] = {now.hour / 10,   now.hour % 10,   now.minute / 10,
                               now.minute % 10, now.second / 10, now.second % 10};
    const int32_t before[6] = {previous.hour / 10,   previous.hour % 10,   previous.minute / 10,
                               previous.minute % 10, previous.second / 10, previous.second % 10};
    int32_t columnLeft[6];
    int32_t tallest = 0;
    bool blackened = false;
    for (int c = 0; c < 6; ++c) {
        // c / 2 is the pair and c % 2 the digit in it: with xSize 25, xSpace 8 and a pairPitch of
        // 100, column 3 starts 133 pixels from the left.
        columnLeft[c] = displayPosition.left + (c / 2) * geometry.pairPitch + (c % 2) * (s.xSize + s.xSpace);
        const int32_t count = digits[c];
        if (count > tallest) tallest = count;
        if (count == before[c] || count == before[c] + 1) continue;
        // Ten positions for a 0, else those above the new top.
        for (int32_t i = count; i < 10; ++i) blackenRect(dc, blockRect(columnLeft[c], displayPosition.bottom, i));
        blackened = true;
    }
    // From 12:34:59 to 12:35:00 the last two columns are blackened, so the whole time is drawn
    // again; from 12:34:56 to 12:34:57 nothing is, and one block is enough.
    const bool whole = blackened || w.fullRedraw;
    if (w.blockImage != nullptr) {
        for (int c = 0; c < 6; ++c) {
            const int32_t count = digits[c];
            if (!whole && count != before[c] + 1) continue;
            for (int32_t i = whole ? 0 : count - 1; i < count; ++i) {
                const Rect r = blockRect(columnLeft[c], displayPosition.bottom, i);
                copyBlockImage(dc, w.blockImage, r.left, r.top, s.xSize, s.ySize);
            }
        }
    }
    w.maxRows = coveringRows(tallest);
}
