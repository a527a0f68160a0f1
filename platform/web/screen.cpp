// The screen on a web page: the size the page gives, or before it gives
// one the largest a screen is taken to have.
#include <algorithm>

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

void setWebPixelRatio(double ratio) {
    const bool usable = ratio > 0.0 && ratio <= 100.0;
    pageDpi = usable ? std::max<int32_t>(1, static_cast<int32_t>(kBaseDpi * ratio + 0.5)) : kBaseDpi;
}

int32_t screenWidth() { return layoutPixels(pageWidth, pageDpi); }
int32_t screenHeight() { return layoutPixels(pageHeight, pageDpi); }
int32_t screenDpi() { return pageDpi; }
