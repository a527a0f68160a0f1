// x11host: windows for the end-to-end tests of the X11 saver.
//
//   x11host window X Y W H RRGGBB [colormap]
//       maps a window of that place, size and background colour, without a
//       window manager's frame, prints its id (0x...) once it is shown, and
//       keeps it until the process is ended; with "colormap" the window has
//       a colormap of its own, which goes with the process, as the
//       screen saver daemon's windows have
//   x11host close ID
//       asks the window to close, as a window manager's close button does
//       (WM_DELETE_WINDOW)
//   x11host cursor
//       prints how many pixels of the pointer's cursor, as the server
//       shows it now, are not transparent: "opaque N"
//
// The display is $DISPLAY. Exit status 2 for a usage or display error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr, "usage: x11host window X Y W H RRGGBB [colormap] | x11host close ID | x11host cursor\n");
    return 2;
}

int makeWindow(Display* display, char** argv, bool ownColormap) {
    const int x = std::atoi(argv[0]);
    const int y = std::atoi(argv[1]);
    const int w = std::atoi(argv[2]);
    const int h = std::atoi(argv[3]);
    const unsigned long rgb = std::strtoul(argv[4], nullptr, 16);
    if (w <= 0 || h <= 0) return usage();
    const int screen = DefaultScreen(display);
    const Colormap colormap = ownColormap ? XCreateColormap(display, RootWindow(display, screen),
                                                            DefaultVisual(display, screen), AllocNone)
                                          : DefaultColormap(display, screen);
    XColor colour = {};
    colour.red = static_cast<unsigned short>((rgb >> 16 & 0xFF) * 257);
    colour.green = static_cast<unsigned short>((rgb >> 8 & 0xFF) * 257);
    colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(display, colormap, &colour);
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = colour.pixel;
    attributes.colormap = colormap;
    attributes.override_redirect = True;
    attributes.event_mask = StructureNotifyMask;
    const Window window = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(w),
                                        static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWBackPixel | CWOverrideRedirect | CWEventMask | CWColormap, &attributes);
    XStoreName(display, window, "x11host");
    XMapRaised(display, window);
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == MapNotify) break;
    }
    // A round trip, so that the window is on the screen before anyone hears of it.
    XSync(display, False);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
    }
}

int closeWindow(Display* display, const char* id) {
    const Window window = std::strtoul(id, nullptr, 0);
    if (window == 0) return usage();
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &e);
    XSync(display, False);
    return 0;
}

int cursorImage(Display* display) {
    int event = 0, error = 0;
    if (!XFixesQueryExtension(display, &event, &error)) {
        std::fprintf(stderr, "x11host: the display has no XFIXES\n");
        return 2;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr) return 2;
    int opaque = 0;
    for (int i = 0; i < image->width * image->height; ++i)
        if ((image->pixels[i] >> 24 & 0xFF) != 0) ++opaque;
    XFree(image);
    std::printf("opaque %d\n", opaque);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11host: cannot open the display\n");
        return 2;
    }
    if (argc == 7 && std::strcmp(argv[1], "window") == 0) return makeWindow(display, argv + 2, false);
    if (argc == 8 && std::strcmp(argv[1], "window") == 0 && std::strcmp(argv[7], "colormap") == 0)
        return makeWindow(display, argv + 2, true);
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) return closeWindow(display, argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "cursor") == 0) return cursorImage(display);
    return usage();
}
