/*
 * Keeps the full screen's size and DPI as set; the getters convert through layoutPixels at each
 * call, so the two setters may run in either order.
 */
#include "core/ports/screen.h"
#include "platform/posix/screen.h"

namespace {

int32_t fullWidth = kLargestScreenSide;
int32_t fullHeight = kLargestScreenSide;
int32_t fullDpi = kBaseDpi;

}  // namespace

void setFullScreenSize(int32_t width, int32_t height) {
    fullWidth = width;
    fullHeight = height;
}

void setScreenDpi(int32_t dpi) { fullDpi = dpi; }

int32_t screenWidth() { return layoutPixels(fullWidth, fullDpi); }
int32_t screenHeight() { return layoutPixels(fullHeight, fullDpi); }
int32_t screenDpi() { return fullDpi; }
