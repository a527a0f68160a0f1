#include <windows.h>

#include "core/ports/screen.h"

int32_t screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int32_t screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
int32_t screenDpi() { return kBaseDpi; }
