// Two stand-ins that measure what a saver ticking every 30 ms costs at the
// least on this machine, run beside the real savers by bench/run.sh:
//
//   bench_floor wake      wakes every 30 ms and does nothing
//   bench_floor x11       on every wake moves a 234 x 209 rectangle of the
//                         root window by one pixel and blackens the strip it
//                         uncovers, the default group's work, in one flush
//
// The second is the least an X client can do to show the saver's motion;
// the saver itself does that and reads the clock.
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kTickMs = 30;
constexpr int kWidth = 234;
constexpr int kHeight = 209;

int wakeOnly() {
    for (;;) poll(nullptr, 0, kTickMs);
}

int moveRectangle() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "bench_floor: cannot open the X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XGCValues values = {};
    values.foreground = BlackPixel(display, DefaultScreen(display));
    values.graphics_exposures = False;
    const GC gc = XCreateGC(display, root, GCForeground | GCGraphicsExposures, &values);
    int x = 100;
    int dx = 1;
    for (;;) {
        poll(nullptr, 0, kTickMs);
        if (x + dx < 0 || x + dx + kWidth > DisplayWidth(display, DefaultScreen(display))) dx = -dx;
        XCopyArea(display, root, root, gc, x, 100, kWidth, kHeight, x + dx, 100);
        XFillRectangle(display, root, gc, dx > 0 ? x : x + kWidth - 1, 100, 1, kHeight);
        XFlush(display);
        x += dx;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "wake") == 0) return wakeOnly();
    if (argc == 2 && std::strcmp(argv[1], "x11") == 0) return moveRectangle();
    std::fprintf(stderr, "usage: bench_floor wake|x11\n");
    return 2;
}
