// The X11 drawing adapters on a real X server ($DISPLAY; on_display.sh
// gives the test one of its own), read back pixel by pixel: the block as
// the shared rule of its pixels (blockCovers) has it at every size, and a
// block OR'ed onto what lies under it; and the pixels of colours on
// true-colour visuals, which need no server.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "core/ports/draw.h"
#include "platform/common/block_pixels.h"
#include "platform/x11/saver_display.h"

namespace {

constexpr int kWindowSize = 64;

class X11Drawing : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        SaverDisplay& d = saverDisplay;
        d.display = XOpenDisplay(nullptr);
        ASSERT_NE(d.display, nullptr) << "no X display (run through on_display.sh)";
        const int screen = DefaultScreen(d.display);
        XSetWindowAttributes attributes = {};
        attributes.background_pixel = BlackPixel(d.display, screen);
        attributes.override_redirect = True;
        attributes.event_mask = ExposureMask;
        d.window = XCreateWindow(d.display, RootWindow(d.display, screen), 0, 0, kWindowSize, kWindowSize, 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
        d.width = d.height = kWindowSize;
        d.depth = DefaultDepth(d.display, screen);
        d.visual = DefaultVisual(d.display, screen);
        d.colormap = DefaultColormap(d.display, screen);
        d.black = BlackPixel(d.display, screen);
        XGCValues values = {};
        values.foreground = d.black;
        values.graphics_exposures = False;
        d.drawing.gc = XCreateGC(d.display, d.window, GCForeground | GCGraphicsExposures, &values);
        XMapRaised(d.display, d.window);
        XEvent e;
        XWindowEvent(d.display, d.window, ExposureMask, &e);
    }

    static void TearDownTestSuite() {
        SaverDisplay& d = saverDisplay;
        if (d.display == nullptr) return;
        XFreeGC(d.display, d.drawing.gc);
        XDestroyWindow(d.display, d.window);
        XCloseDisplay(d.display);
        saverDisplay = SaverDisplay{};
    }

    static DrawContext context() { return getWindowContext(saverWindowHandle()); }

    // The window's pixels, x, y of width x height.
    static XImage* read(int x, int y, int width, int height) {
        const SaverDisplay& d = saverDisplay;
        return XGetImage(d.display, d.window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                         AllPlanes, ZPixmap);
    }

    static unsigned long pixelOfColour(uint32_t colour) {
        bool allocated = false;
        return pixelOf(colour, allocated);
    }

    // The pixels of the block, width x height, drawn at x, y of the black
    // window, that differ from the rule (the block's colour where it
    // covers, black around it); the first of them in where.
    static int blockDifferences(int32_t width, int32_t height, bool rectangular, uint32_t colour,
                                std::string& where) {
        const SaverDisplay& d = saverDisplay;
        const DrawContext dc = context();
        blackenClientArea(saverWindowHandle(), dc);
        const Brush brush = makeSolidBrush(colour);
        const BlockImage image = makeBlockImage(dc, width, height, brush, rectangular);
        if (image == nullptr) {
            where = "no block image";
            freeBrush(brush);
            return -1;
        }
        constexpr int kAt = 2;  // a margin of black around the cell
        copyBlockImage(dc, image, kAt, kAt, width, height);
        freeBlockImage(image);
        freeBrush(brush);
        XImage* shown = read(0, 0, width + 2 * kAt, height + 2 * kAt);
        if (shown == nullptr) {
            where = "the window cannot be read";
            return -1;
        }
        const unsigned long lit = pixelOfColour(colour);
        int count = 0;
        for (int y = 0; y < height + 2 * kAt; ++y) {
            for (int x = 0; x < width + 2 * kAt; ++x) {
                const bool covers = blockCovers(x - kAt, y - kAt, width, height, rectangular);
                const unsigned long expected = covers ? lit : d.black;
                if (XGetPixel(shown, x, y) == expected) continue;
                if (count++ == 0) {
                    std::ostringstream out;
                    out << "first at (" << x - kAt << ", " << y - kAt << ") of the cell: "
                        << (covers ? "not lit" : "lit");
                    where = out.str();
                }
            }
        }
        XDestroyImage(shown);
        return count;
    }
};

// Every cell up to 30 x 30, both shapes: the block lights exactly the
// pixels that the rule gives, the whole cell's extent for an ellipse, and
// none around it.
TEST_F(X11Drawing, BlockIsTheSharedRuleAtEverySize) {
    for (const bool rectangular : {false, true}) {
        for (int32_t width = 1; width <= 30; ++width) {
            for (int32_t height = 1; height <= 30; ++height) {
                std::string where;
                EXPECT_EQ(blockDifferences(width, height, rectangular, 0x0000FF, where), 0)
                    << (rectangular ? "rectangle " : "ellipse ") << width << " x " << height << ": " << where;
            }
        }
    }
}

// The ellipse reaches the cell's edges on both axes: in the middle row its
// first and last pixels, in the middle column its top and bottom ones.
TEST_F(X11Drawing, EllipseFillsItsCell) {
    struct Case {
        int32_t width, height;
    };
    for (const Case c : {Case{25, 20}, Case{50, 40}, Case{2, 2}, Case{2, 6}, Case{6, 2}, Case{3, 30}}) {
        std::string where;
        ASSERT_EQ(blockDifferences(c.width, c.height, false, 0x00FF00, where), 0) << where;
        XImage* shown = read(2, 2, c.width, c.height);
        ASSERT_NE(shown, nullptr);
        const unsigned long lit = pixelOfColour(0x00FF00);
        EXPECT_EQ(XGetPixel(shown, 0, c.height / 2), lit) << c.width << " x " << c.height << ": left edge";
        EXPECT_EQ(XGetPixel(shown, c.width - 1, c.height / 2), lit) << c.width << " x " << c.height << ": right edge";
        EXPECT_EQ(XGetPixel(shown, c.width / 2, 0), lit) << c.width << " x " << c.height << ": top edge";
        EXPECT_EQ(XGetPixel(shown, c.width / 2, c.height - 1), lit) << c.width << " x " << c.height << ": bottom edge";
        XDestroyImage(shown);
    }
}

// A block drawn over another colour keeps it: its pixels are OR'ed on, so
// its black corners leave what is under them and its shape mixes with it.
TEST_F(X11Drawing, BlockIsOredOntoWhatIsUnderIt) {
    const SaverDisplay& d = saverDisplay;
    const DrawContext dc = context();
    constexpr int32_t kWidth = 12, kHeight = 10;
    blackenClientArea(saverWindowHandle(), dc);
    const unsigned long under = pixelOfColour(0xFF0000);  // blue
    const GC fill = XCreateGC(d.display, d.window, 0, nullptr);
    XSetForeground(d.display, fill, under);
    XFillRectangle(d.display, d.window, fill, 0, 0, kWidth, kHeight);
    XFreeGC(d.display, fill);

    const Brush brush = makeSolidBrush(0x0000FF);  // red
    const BlockImage image = makeBlockImage(dc, kWidth, kHeight, brush, false);
    ASSERT_NE(image, nullptr);
    copyBlockImage(dc, image, 0, 0, kWidth, kHeight);
    freeBlockImage(image);
    freeBrush(brush);
    XImage* shown = read(0, 0, kWidth, kHeight);
    ASSERT_NE(shown, nullptr);
    const unsigned long both = under | pixelOfColour(0x0000FF);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(XGetPixel(shown, x, y), blockCovers(x, y, kWidth, kHeight, false) ? both : under)
                << "at " << x << ", " << y;
    XDestroyImage(shown);
}

// A colour 0x00BBGGRR on true-colour visuals of several depths: each
// channel scaled to its mask, as the server resolves the exact colour.
TEST(TrueColourPixel, EachChannelScaledToItsMask) {
    struct Case {
        const char* visual;
        unsigned long red, green, blue;
        uint32_t colour;
        unsigned long pixel;
    };
    const Case cases[] = {
        {"24-bit", 0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0x000000},
        {"24-bit", 0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF, 0xFF0000},
        {"24-bit", 0xFF0000, 0x00FF00, 0x0000FF, 0x804020, 0x204080},
        {"24-bit", 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFFFF},
        {"24-bit BGR", 0x0000FF, 0x00FF00, 0xFF0000, 0x804020, 0x804020},
        {"16-bit 565", 0xF800, 0x07E0, 0x001F, 0x0000FF, 0xF800},
        {"16-bit 565", 0xF800, 0x07E0, 0x001F, 0x008000, 0x0400},
        {"16-bit 565", 0xF800, 0x07E0, 0x001F, 0xFFFFFF, 0xFFFF},
        {"15-bit 555", 0x7C00, 0x03E0, 0x001F, 0x800000, 0x0010},
        {"30-bit", 0x3FF00000, 0x000FFC00, 0x000003FF, 0x0000FF, 0x3FF00000},
        {"30-bit", 0x3FF00000, 0x000FFC00, 0x000003FF, 0x000080, 0x20200000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trueColourPixel(c.colour, c.red, c.green, c.blue), c.pixel)
            << c.visual << " colour 0x" << std::hex << c.colour;
}

}  // namespace
