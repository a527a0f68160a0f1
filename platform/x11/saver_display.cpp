#include "platform/x11/saver_display.h"

SaverDisplay saverDisplay;

namespace {

// An 8-bit channel in the bits of mask, from the top bits of its 16-bit
// form (value x 257).
unsigned long channel(uint32_t value, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while ((mask >> shift & 1) == 0) ++shift;
    int bits = 0;
    while (shift + bits < 64 && (mask >> (shift + bits) & 1) != 0) ++bits;
    const unsigned long wide = static_cast<unsigned long>(value & 0xFF) * 257;
    const unsigned long scaled = bits >= 16 ? wide << (bits - 16) : wide >> (16 - bits);
    return (scaled << shift) & mask;
}

}  // namespace

unsigned long trueColourPixel(uint32_t color, unsigned long redMask, unsigned long greenMask,
                              unsigned long blueMask) {
    return channel(color, redMask) | channel(color >> 8, greenMask) | channel(color >> 16, blueMask);
}

unsigned long pixelOf(uint32_t color, bool& allocated) {
    const SaverDisplay& d = saverDisplay;
    allocated = false;
    // No cell to allocate, and so none to free, in a colormap that the
    // saver does not own and whose owner may free it first (the daemon's).
    if (d.visual != nullptr && d.visual->c_class == TrueColor)
        return trueColourPixel(color, d.visual->red_mask, d.visual->green_mask, d.visual->blue_mask);
    XColor c = {};
    c.red = static_cast<unsigned short>((color & 0xFF) * 257);
    c.green = static_cast<unsigned short>((color >> 8 & 0xFF) * 257);
    c.blue = static_cast<unsigned short>((color >> 16 & 0xFF) * 257);
    c.flags = DoRed | DoGreen | DoBlue;
    allocated = XAllocColor(d.display, d.colormap, &c) != 0;
    if (allocated) return c.pixel;
    const int screen = DefaultScreen(d.display);
    return (color & 0xFFFFFF) == 0 ? BlackPixel(d.display, screen) : WhitePixel(d.display, screen);
}
