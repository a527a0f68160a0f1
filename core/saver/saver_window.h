// The saver window's behaviour: creation, ticks, the per-second update,
// erasing, activation and destruction, and the drawing of the block clock.
#pragma once

#include <cstdint>

#include "core/ports/types.h"
#include "core/saver/movement.h"

struct SaverWindowState {
    BlockImage blockImage;
    Brush blockBrush;  // the block colour, selected in blockImage
    bool fullRedraw;
    int32_t maxRows;
    bool tickBusy;
    // 0 while the group moves; else the window that took the activation,
    // as the platform names it, or kUnnamedWindow.
    uint32_t pauseWindow;
    TimeOfDay prevTime;
    uint32_t timerId;
    // Blocks may overlap (layoutOverlaps): each second is drawn as a whole
    // (see drawOverlappingTime).
    bool overlapping;
};

constexpr SaverWindowState initialSaverWindow = {nullptr, nullptr, true, 9, false, 0, {}, 0, false};

extern SaverWindowState saverWindow;

constexpr uint32_t kSaverTimerId = 101;
constexpr uint32_t kSaverTickMs = 30;

// A full-screen saver ends on a key, a mouse button, or a movement of the
// mouse by more than this many pixels from where it stood at the start
// (the horizontal and the vertical distance added up).
constexpr int32_t kPointerSlack = 4;

// Whether the mouse, dx and dy pixels from where it stood at the start,
// has moved far enough to end a full-screen saver.
constexpr bool pointerMovedOut(int32_t dx, int32_t dy) {
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) > kPointerSlack;
}

// The pause's window when the platform names none: no window has it.
constexpr uint32_t kUnnamedWindow = 1;

// The sequences, one per window message that the saver handles.
void saverCreate(WindowHandle window);
void saverTick(WindowHandle window);
void saverErase(WindowHandle window, DrawContext dc);
// Another window took the activation from the saver window: taker is that
// window, as windowExists knows it, or 0 where the platform names none.
void saverDeactivated(uint32_t taker);
void saverDestroy(WindowHandle window);
// Draws the time now, whatever second was drawn last: the per-second
// update out of turn. A front end that starts the saver afresh on a window
// it already shows (a window or a page that took a new size) calls it
// after the creation and the first erase, so that the clock shows at
// once, not only at the next change of the second (a start at second 0
// would otherwise wait for it).
void saverShowTime(WindowHandle window);

// Drawing.
int createBlockImage(WindowHandle window);
void deleteBlockImage();
void markFullRedraw();
void drawPair(DrawContext dc, int32_t x, int32_t bottom, int32_t value, int32_t previous);
// count is the column's digit, previous the digit it showed before.
void drawColumn(DrawContext dc, int32_t x, int32_t bottom, int32_t count, int32_t previous);
void blankStrips(DrawContext dc, const Rect& rect, const MoveStep& step);

// The per-second drawing of a layout whose blocks overlap, where a column
// cannot be blackened alone without taking pixels of the blocks it
// overlaps: every blackening of the second comes first (a column that
// became 0 all ten positions, one that jumped those above its new top),
// then every block of the time is drawn again where any blackening was
// made or a full redraw is due, else only each column's new top block.
// Blocks are drawn over what is there (copyBlockImage paints the block's
// shape alone), so the picture is that of the time drawn afresh on black.
// maxRows becomes the rows whose rectangle holds it all (coveringRows).
void drawOverlappingTime(DrawContext dc, const TimeOfDay& now, const TimeOfDay& previous);
