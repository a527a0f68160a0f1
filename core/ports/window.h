// Window port: the saver window's timer, and whether another window still
// exists.
#pragma once

#include "core/ports/types.h"

// Starts the window's timer: from now on saverTick runs about every
// milliseconds until it is stopped. Returns the timer's id, 0 on failure.
uint32_t startTimer(WindowHandle window, uint32_t id, uint32_t milliseconds);
void stopTimer(WindowHandle window, uint32_t id);

// Whether the window that the platform named by this value (the one that
// took the activation, see saverDeactivated) still exists.
bool windowExists(uint32_t windowValue);
