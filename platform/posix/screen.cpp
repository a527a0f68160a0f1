#include "core/ports/screen.h"
#include "platform/posix/screen.h"

namespace {

int32_t fullWidth = kLargestScreenSide;
int32_t fullHeight = kLargestScreenSide;

}  // namespace

void setFullScreenSize(int32_t width, int32_t height) {
    fullWidth = width;
    fullHeight = height;
}

int32_t screenWidth() { return fullWidth; }
int32_t screenHeight() { return fullHeight; }
