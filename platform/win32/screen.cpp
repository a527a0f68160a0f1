#include <windows.h>

#include "core/ports/screen.h"

int32_t screenWidth() { return layoutPixels(GetSystemMetrics(SM_CXSCREEN), screenDpi()); }
int32_t screenHeight() { return layoutPixels(GetSystemMetrics(SM_CYSCREEN), screenDpi()); }
int32_t screenDpi() { return kBaseDpi; }
