/*
 * Holds the process's one display record and turns colours into pixels of its colormap.
 */
#include "platform/x11/saver_display.h"

SaverDisplay saverDisplay;

unsigned long pixelOf(uint32_t color, bool& allocated) {
    const SaverDisplay& d = saverDisplay;
    XColor c = {};
    // X channels have 16 bits: times 257, 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
    c.red = static_cast<unsigned short>((color & 0xFF) * 257);
    c.green = static_cast<unsigned short>((color >> 8 & 0xFF) * 257);
    c.blue = static_cast<unsigned short>((color >> 16 & 0xFF) * 257);
    c.flags = DoRed | DoGreen | DoBlue;
    allocated = XAllocColor(d.display, d.colormap, &c) != 0;
    if (allocated) return c.pixel;
    const int screen = DefaultScreen(d.display);
    return (color & 0xFFFFFF) == 0 ? BlackPixel(d.display, screen) : WhitePixel(d.display, screen);
}
