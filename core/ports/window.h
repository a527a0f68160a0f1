// Window seam: timers and window existence.
#pragma once

#include "core/ports/types.h"

// Starts a window timer; returns its id, 0 on failure.
uint32_t startTimer(WindowHandle window, uint32_t id, uint32_t milliseconds);
void stopTimer(WindowHandle window, uint32_t id);

// Whether a window with this handle value exists.
bool windowExists(uint32_t handleValue);
