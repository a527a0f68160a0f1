// The display's DPI from the text of its resource database, as the
// RESOURCE_MANAGER property holds it: no X server is needed.
#include <gtest/gtest.h>

#include "platform/x11/display_dpi.h"

namespace {

// One resource database text, lines of name and value, and the DPI expected from it. A null text
// means that there is no database at all.
struct DpiCase {
    const char* what;
    const char* resources;
    int32_t dpi;
};

// A plain decimal from 96 to 480 is taken and rounded to the nearest whole: 119.5 gives 120 and
// 119.49 gives 119. Anything else falls back to 96 and is not clamped, so 481 gives 96, not 480.
// When a name is set twice the later line counts.
TEST(DisplayDpi, XftDpiFrom96To480ElseNinetySix) {
    const DpiCase cases[] = {
        {"no resource database", nullptr, 96},
        {"an empty one", "", 96},
        {"other resources only", "Xcursor.size:\t24\nXft.antialias:\t1\n", 96},
        {"200 %, as xprop or a desktop sets it", "Xft.dpi:\t192", 192},
        {"150 % among other resources", "Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"with a fraction", "Xft.dpi: 144.0\n", 144},
        {"a fraction rounded up", "Xft.dpi: 119.5\n", 120},
        {"a fraction rounded down", "Xft.dpi: 119.49\n", 119},
        {"blanks after the number", "Xft.dpi:   192  \n", 192},
        {"by a wildcard, as Xft finds it too", "*dpi: 144\n", 144},
        {"the last of two", "Xft.dpi: 144\nXft.dpi: 192\n", 192},
        {"the most taken", "Xft.dpi: 480\n", 480},
        {"a comment is no setting", "! Xft.dpi: 192\n", 96},
        {"below 96: text made smaller, the clock is not", "Xft.dpi: 72\n", 96},
        {"zero", "Xft.dpi: 0\n", 96},
        {"negative", "Xft.dpi: -192\n", 96},
        {"past the most", "Xft.dpi: 481\n", 96},
        {"absurdly large", "Xft.dpi: 960000\n", 96},
        {"more digits than any integer holds", "Xft.dpi: 1920000000000000000000000192\n", 96},
        {"not a number", "Xft.dpi: large\n", 96},
        {"a number with words after it", "Xft.dpi: 192 dpi\n", 96},
        {"an exponent", "Xft.dpi: 1.92e2\n", 96},
        {"empty", "Xft.dpi:\n", 96},
        {"a decimal comma", "Xft.dpi: 144,0\n", 96},
    };
    // A failed case does not stop the loop, and its description is printed with it.
    for (const DpiCase& c : cases) EXPECT_EQ(dpiOfResources(c.resources), c.dpi) << c.what;
}

}  // namespace
