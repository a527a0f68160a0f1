/*
 * Checks which rectangle of the X root the clock is given, from a plain list of monitors and the
 * root's size, so no X server is needed. The primary monitor is chosen, else the first listed.
 * When the list is empty, or the chosen monitor is empty or not inside the root, the whole root is
 * the answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/x11/clock_area.h"

namespace {

struct AreaCase {
    const char* what;
    std::vector<MonitorArea> monitors;
    Rect expected;
};

TEST(ClockArea, ThePrimaryMonitorElseTheFirstElseTheWholeRoot) {
    // Wide enough for heads of 1024 and 800 side by side, and as high as the taller one. A monitor
    // ending at 2048 therefore reaches past it.
    const int32_t w = 1824, h = 768;
    const AreaCase cases[] = {
        {"no monitors reported", {}, {0, 0, w, h}},
        {"one monitor as large as the root", {{{0, 0, w, h}, false}}, {0, 0, w, h}},
        {"two heads, none primary: the first",
         {{{0, 0, 1024, 768}, false}, {{1024, 0, 1824, 600}, false}},
         {0, 0, 1024, 768}},
        {"two heads, the second primary",
         {{{0, 0, 1024, 768}, false}, {{1024, 0, 1824, 600}, true}},
         {1024, 0, 1824, 600}},
        {"a primary head left of the first one listed",
         {{{800, 168, 1824, 768}, false}, {{0, 0, 800, 600}, true}},
         {0, 0, 800, 600}},
        {"the chosen monitor reaches past the root", {{{1024, 0, 2048, 768}, true}}, {0, 0, w, h}},
        {"the chosen monitor lies left of the root", {{{-800, 0, 0, 600}, false}}, {0, 0, w, h}},
        {"an empty monitor", {{{10, 10, 10, 400}, true}}, {0, 0, w, h}},
    };
    for (const AreaCase& c : cases) {
        const Rect r = clockArea(c.monitors.data(), static_cast<int>(c.monitors.size()), w, h);
        EXPECT_EQ(r.left, c.expected.left) << c.what;
        EXPECT_EQ(r.top, c.expected.top) << c.what;
        EXPECT_EQ(r.right, c.expected.right) << c.what;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
    }
}

}  // namespace
