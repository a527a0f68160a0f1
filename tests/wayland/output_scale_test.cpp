// An output's scale in the Wayland saver: the buffer's size and the DPI
// the clock is drawn at, whole and fractional.
#include "platform/wayland/output_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputScale, BuffersAndDpiFollowTheScale) {
    const struct {
        int32_t surface, scale120, buffer, dpi;
    } cases[] = {
        {1280, 120, 1280, 96},   // 1
        {640, 240, 1280, 192},   // 2, as wl_output.scale gives it
        {1366, 150, 1708, 120},  // 1.25: 1707.5 rounded up
        {1024, 180, 1536, 144},  // 1.5
        {1001, 210, 1752, 168},  // 1.75: 1751.75
        {800, 360, 2400, 288},   // 3
        {1024, 90, 768, 96},     // below 1: the clock keeps its size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale120);
        EXPECT_EQ(bufferLength(c.surface, c.scale120), c.buffer);
        EXPECT_EQ(outputDpi(c.scale120), c.dpi);
    }
}

}  // namespace
