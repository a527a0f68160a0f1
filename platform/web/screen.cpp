// The screen on a web page: the size the page gives, or before it gives
// one the largest a screen is taken to have.
#include "core/ports/screen.h"
#include "platform/web/web.h"

namespace {

int32_t pageWidth = kLargestScreenSide;
int32_t pageHeight = kLargestScreenSide;
int32_t pageDpi = kBaseDpi;
char windowToken;

}  // namespace

WindowHandle webWindow() { return reinterpret_cast<WindowHandle>(&windowToken); }

void setWebScreenSize(int32_t width, int32_t height) {
    pageWidth = width;
    pageHeight = height;
}

void setWebScreenDpi(int32_t dpi) { pageDpi = dpi; }

int32_t screenWidth() { return layoutPixels(pageWidth, pageDpi); }
int32_t screenHeight() { return layoutPixels(pageHeight, pageDpi); }
int32_t screenDpi() { return pageDpi; }
