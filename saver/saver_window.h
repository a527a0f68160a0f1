// The saver window's behaviour: creation, ticks, the per-second update,
// erasing, activation and destruction, and the drawing of the block clock.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "saver/movement.h"

struct SaverWindowState {
    BlockImage blockImage;
    bool fullRedraw;
    int32_t maxRows;
    bool tickBusy;
    uint32_t pauseWindow;
    TimeOfDay prevTime;
    uint32_t timerId;
};

constexpr SaverWindowState initialSaverWindow = {nullptr, true, 9, false, 0, {}, 0};

extern SaverWindowState saverWindow;

// The block brush, a solid brush of Color: one per process, used by the
// saver window's block image and by the configuration dialog's samples.
extern Brush blockBrush;

constexpr uint32_t kSaverTimerId = 101;
constexpr uint32_t kSaverTickMs = 30;

// The sequences, one per window message that the saver handles.
void saverCreate(WindowHandle window);
void saverTick(WindowHandle window);
void saverErase(WindowHandle window, DrawContext dc);
void saverActivate(uintptr_t wParam, uintptr_t lParam);
void saverDestroy(WindowHandle window);

// Drawing.
int createBlockImage(WindowHandle window);
void deleteBlockImage();
void markFullRedraw();
void drawPair(DrawContext dc, int32_t x, int32_t bottom, int32_t value, int32_t previous);
// count is the column's digit, previous the digit it showed before.
void drawColumn(DrawContext dc, int32_t x, int32_t bottom, int32_t count, int32_t previous);
void blankStrips(DrawContext dc, const Rect& rect, const MoveStep& step);
