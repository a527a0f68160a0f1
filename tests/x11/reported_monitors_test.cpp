// Which monitors -root takes from what RandR and Xinerama report, and so
// which one the clock keeps to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/monitors.h"

namespace {

// Feeds made-up RandR and Xinerama reports to reportedMonitors and passes the resulting list on to
// clockArea, which picks the rectangle for the clock. The builders fill the X structures by hand,
// so no display is needed. RandR's list is used if it has a primary monitor or Xinerama reports
// nothing; otherwise Xinerama's screens are used. Results are compared as text, which makes a
// failure readable.
XRRMonitorInfo randrMonitor(int x, int y, int width, int height, bool primary) {
    // Zeroed first, so that the members not set here, such as the list of outputs, hold no stray
    // values.
    XRRMonitorInfo m{};
    m.primary = primary ? True : False;
    m.x = x;
    m.y = y;
    m.width = width;
    m.height = height;
    return m;
}

// The parameters are short like the structure's members, since braces would reject a narrowing
// from int.
XineramaScreenInfo xineramaScreen(int number, short x, short y, short width, short height) {
    return XineramaScreenInfo{number, x, y, width, height};
}

// "[left,top,right,bottom primary]..."
std::string text(const MonitorArea* monitors, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        const Rect& r = monitors[i].rect;
        s += "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + (monitors[i].primary ? " primary]" : "]");
    }
    return s;
}

// An empty list stands for an extension that reports nothing. The expected areas keep the order of
// the report they come from.
struct ReportCase {
    const char* what;
    std::vector<XRRMonitorInfo> randr;
    std::vector<XineramaScreenInfo> xinerama;
    std::vector<MonitorArea> expected;
    Rect clock;  // on a root of 1824 x 768
};

TEST(ReportedMonitors, RandRsMonitorsWhereOneIsPrimaryElseXineramasScreens) {
    // The first screen lies to the right of the second, so choosing the first cannot be mistaken
    // for choosing the leftmost.
    const std::vector<XineramaScreenInfo> twoScreens = {xineramaScreen(0, 800, 0, 1024, 768),
                                                        xineramaScreen(1, 0, 0, 800, 600)};
    // Right and bottom are origin plus size: 800 + 1024 gives 1824. Xinerama has no primary flag,
    // so it is false for both.
    const std::vector<MonitorArea> twoScreensAreas = {{{800, 0, 1824, 768}, false}, {{0, 0, 800, 600}, false}};
    const ReportCase cases[] = {
        {"RandR's primary monitor, listed second, wins over Xinerama",
         {randrMonitor(0, 0, 1024, 768, false), randrMonitor(1024, 168, 800, 600, true)},
         twoScreens,
         {{{0, 0, 1024, 768}, false}, {{1024, 168, 1824, 768}, true}},
         {1024, 168, 1824, 768}},
        {"RandR without a primary monitor, one monitor over the whole root: Xinerama's screens",
         {randrMonitor(0, 0, 1824, 768, false)},
         twoScreens,
         twoScreensAreas,
         {800, 0, 1824, 768}},
        {"RandR without a primary monitor, more monitors than Xinerama has screens",
         {randrMonitor(0, 0, 600, 400, false), randrMonitor(600, 0, 600, 400, false),
          randrMonitor(1200, 0, 600, 400, false)},
         twoScreens,
         twoScreensAreas,
         {800, 0, 1824, 768}},
        {"no RandR 1.5: Xinerama's screens", {}, twoScreens, twoScreensAreas, {800, 0, 1824, 768}},
        {"RandR without a primary monitor and no Xinerama: RandR's, the first one chosen",
         {randrMonitor(824, 0, 1000, 700, false), randrMonitor(0, 0, 824, 768, false)},
         {},
         {{{824, 0, 1824, 700}, false}, {{0, 0, 824, 768}, false}},
         {824, 0, 1824, 700}},
        {"neither: the whole root", {}, {}, {}, {0, 0, 1824, 768}},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.what);
        MonitorArea monitors[16];
        // The count goes with each pointer because an empty vector's data may be null. Just the
        // first n entries of the result are read afterwards.
        const int n = reportedMonitors(c.randr.data(), static_cast<int>(c.randr.size()), c.xinerama.data(),
                                       static_cast<int>(c.xinerama.size()), monitors, 16);
        EXPECT_EQ(text(monitors, n), text(c.expected.data(), static_cast<int>(c.expected.size())));
        // With n at 0 the root's size is all there is to go by, and the clock gets the whole root.
        const Rect r = clockArea(monitors, n, 1824, 768);
        // Wrapped as monitors so that text can print them; the flag is the same on both sides and
        // plays no part.
        const MonitorArea area = {r, false}, expectedArea = {c.clock, false};
        EXPECT_EQ(text(&area, 1), text(&expectedArea, 1)) << "the clock's area";
    }
}

TEST(ReportedMonitors, NoMoreThanAskedFor) {
    const XRRMonitorInfo randr[] = {randrMonitor(0, 0, 10, 10, false), randrMonitor(10, 0, 10, 10, true),
                                    randrMonitor(20, 0, 10, 10, false)};
    const XineramaScreenInfo xinerama[] = {xineramaScreen(0, 0, 0, 10, 10), xineramaScreen(1, 10, 0, 10, 10),
                                           xineramaScreen(2, 20, 0, 10, 10)};
    // One entry more than the limit passed below, zeroed, so that a write past the limit would
    // show in the third.
    MonitorArea monitors[3] = {};
    // The result is the number stored, 2, not the 3 reported.
    EXPECT_EQ(reportedMonitors(randr, 3, xinerama, 3, monitors, 2), 2);
    EXPECT_EQ(text(monitors, 3), "[0,0,10,10][10,0,20,10 primary][0,0,0,0]");
    // The same limit must hold when the list comes from Xinerama.
    EXPECT_EQ(reportedMonitors(nullptr, 0, xinerama, 3, monitors, 2), 2);
}

}  // namespace
