#include "platform/x11/event_loop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/records.h"
#include "core/saver/saver_window.h"
#include "core/settings/store.h"
#include "platform/posix/screen.h"
#include "platform/posix/tell_user.h"
#include "platform/x11/display_dpi.h"
#include "platform/x11/monitors.h"
#include "platform/x11/saver_display.h"

namespace {

constexpr char kWindowTitle[] = "Vexo32 (a riddle)";

int signalPipe[2] = {-1, -1};
int reportedErrors = 0;
bool windowGone = false;

// The targets whose window the saver makes itself.
bool ownsWindow(Target target) { return target == Target::OwnWindow || target == Target::FullScreen; }

void onSignal(int) {
    const char byte = 1;
    const ssize_t ignored = write(signalPipe[1], &byte, 1);
    (void)ignored;
}

int onXError(Display* display, XErrorEvent* e) {
    // The window has gone: the saver ends, as on its DestroyNotify.
    if ((e->error_code == BadWindow || e->error_code == BadDrawable) && e->resourceid == saverDisplay.window) {
        windowGone = true;
        return 0;
    }
    if (saverDisplay.quietErrors || reportedErrors >= 3) return 0;
    ++reportedErrors;
    char text[128] = "";
    XGetErrorText(display, e->error_code, text, sizeof text);
    printMessage(stderr, "X error: %s (request %d)", text, e->request_code);
    return 0;
}

int onXConnectionLost(Display*) {
    printMessage(stderr, "the connection to the X display is lost");
    std::exit(1);
}

uint64_t monotonicMilliseconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u;
}

bool installSignals() {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
    return true;
}

// The window that xscreensaver's savers take for the root with -root: one
// marked as a virtual root by a window manager, else the root itself.
Window virtualRoot(Display* display, Window root) {
    const Atom vroot = XInternAtom(display, "__SWM_VROOT", False);
    Window found = 0;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, children[i], vroot, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                                   &data) == Success &&
                type == XA_WINDOW && format == 32 && items == 1)
                found = *reinterpret_cast<Window*>(data);
            if (data != nullptr) XFree(data);
        }
        if (children != nullptr) XFree(children);
    }
    return found != 0 ? found : root;
}

// A cursor that shows nothing, for the full screen.
Cursor invisibleCursor(Display* display, Window window) {
    static const char empty[1] = {0};
    const Pixmap pixmap = XCreateBitmapFromData(display, window, empty, 1, 1);
    XColor black = {};
    const Cursor cursor = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
    XFreePixmap(display, pixmap);
    return cursor;
}

// The place of a window of its own: the X screen, or what -geometry asks
// for (a size alone keeps the corner at 0, 0; a negative offset counts
// from the right or the bottom edge). Full screen, the clock's monitor.
Rect ownWindowPlace(Display* display, const Invocation& invocation) {
    const int screen = DefaultScreen(display);
    const int screenW = DisplayWidth(display, screen);
    const int screenH = DisplayHeight(display, screen);
    if (invocation.target == Target::FullScreen)
        return displayClockArea(display, RootWindow(display, screen), screenW, screenH);
    const WindowPlace& p = invocation.place;
    const int w = (p.mask & WidthValue) != 0 ? static_cast<int>(p.width) : screenW;
    const int h = (p.mask & HeightValue) != 0 ? static_cast<int>(p.height) : screenH;
    int x = (p.mask & XValue) != 0 ? p.x : 0;
    int y = (p.mask & YValue) != 0 ? p.y : 0;
    if ((p.mask & XNegative) != 0) x = screenW - w + x;
    if ((p.mask & YNegative) != 0) y = screenH - h + y;
    return Rect{x, y, x + w, y + h};
}

Window makeOwnWindow(Display* display, const Invocation& invocation, Atom deleteWindow) {
    const int screen = DefaultScreen(display);
    const bool fullScreen = invocation.target == Target::FullScreen;
    const Rect place = ownWindowPlace(display, invocation);
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = ExposureMask | VisibilityChangeMask | KeyPressMask | StructureNotifyMask | FocusChangeMask;
    if (fullScreen) attributes.event_mask |= ButtonPressMask | PointerMotionMask;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), place.left, place.top,
                      static_cast<unsigned>(place.right - place.left), static_cast<unsigned>(place.bottom - place.top),
                      0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window, kWindowTitle);
    XClassHint hint = {const_cast<char*>("vexo32"), const_cast<char*>("Vexo32")};
    XSetClassHint(display, window, &hint);
    Atom protocols[] = {deleteWindow};
    XSetWMProtocols(display, window, protocols, 1);
    if (invocation.place.mask != 0 || fullScreen) {
        // Placed by the user: the window manager keeps the place.
        XSizeHints* size = XAllocSizeHints();
        if (size != nullptr) {
            size->flags = USPosition | USSize;
            size->x = place.left;
            size->y = place.top;
            size->width = place.right - place.left;
            size->height = place.bottom - place.top;
            XSetWMNormalHints(display, window, size);
            XFree(size);
        }
    }
    if (fullScreen) {
        // Asked for before the window is mapped, as the window manager
        // reads it then (EWMH _NET_WM_STATE).
        Atom state = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&state), 1);
        const Cursor cursor = invisibleCursor(display, window);
        XDefineCursor(display, window, cursor);
        XFreeCursor(display, cursor);
    }
    return window;
}

// Where the mouse stands on the root, if it is on the window's screen.
bool pointerOnRoot(Display* display, Window window, int& x, int& y) {
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned buttons = 0;
    return XQueryPointer(display, window, &root, &child, &x, &y, &wx, &wy, &buttons) != 0;
}

// Erases what one exposure collected, at once, clipped to its pieces.
void eraseExposed(ExposedArea& area) {
    SaverDisplay& d = saverDisplay;
    if (area.count == 0) return;
    XSetClipRectangles(d.display, d.erasing.gc, 0, 0, area.rects, area.count, Unsorted);
    saverErase(saverWindowHandle(), reinterpret_cast<DrawContext>(&d.erasing));
    XSetClipMask(d.display, d.erasing.gc, None);
    area.count = 0;
}

// Takes the window's size, depth, visual and colormap.
bool describeWindow(Display* display, Window window) {
    SaverDisplay& d = saverDisplay;
    XWindowAttributes a;
    d.quietErrors = true;
    const bool ok = XGetWindowAttributes(display, window, &a) != 0;
    d.quietErrors = false;
    if (!ok) return false;
    d.window = window;
    d.width = a.width;
    d.height = a.height;
    d.depth = a.depth;
    d.visual = a.visual;
    d.colormap = a.colormap;
    return true;
}

// Lays the clock out on the window as it is now: the full screen that
// the geometry is normalised against, and where that stands in the window.
void layOut(Display* display, bool isRoot) {
    SaverDisplay& d = saverDisplay;
    const Rect area = isRoot ? displayClockArea(display, d.window, d.width, d.height) : Rect{0, 0, d.width, d.height};
    d.originX = area.left;
    d.originY = area.top;
    setFullScreenSize(area.right - area.left, area.bottom - area.top);
}

// Starts the saver's sequences on the window as it is now, with every
// record of the core as in a freshly started process and the settings
// given for this run standing in for the stored ones; erase blackens the
// whole window first, where no exposure will.
void startClock(const Invocation& invocation, bool isRoot, bool erase) {
    SaverDisplay& d = saverDisplay;
    resetCoreRecords();
    for (const SettingChange& c : invocation.settings) overrideForThisRun(c.field, c.value);
    layOut(d.display, isRoot);
    const WindowHandle handle = saverWindowHandle();
    saverCreate(handle);
    if (erase) saverErase(handle, reinterpret_cast<DrawContext>(&d.drawing));
}

struct Loop {
    const Invocation& invocation;
    bool isRoot;
    LoopRules rules;
    bool stop = false;
    bool resized = false;  // the clock is laid out afresh when the queue is empty
    bool resizeSynced = false;  // and the server's events up to now are in it
    // The answers still to come to the copies that ask whether the window
    // is partly hidden, and whether one said so.
    int hiddenAsked = 0;
    bool hiddenSeen = false;
    ExposedArea exposure;

    Loop(const Invocation& i, bool root) : invocation(i), isRoot(root) {}

    void handle(const XEvent& e) {
        SaverDisplay& d = saverDisplay;
        const EventAction action = eventAction(e, rules);
        switch (action) {
            case EventAction::CollectExposure:
            case EventAction::EraseExposure:
                if (e.type == GraphicsExpose) {
                    if (action == EventAction::EraseExposure) answered(true);
                    exposure.add(e.xgraphicsexpose);
                } else {
                    exposure.add(e.xexpose);
                }
                if (action == EventAction::EraseExposure) eraseExposed(exposure);
                break;
            case EventAction::Visibility:
                hiddenAsked = 0;
                reportCopies(e.xvisibility.state == VisibilityPartiallyObscured);
                break;
            case EventAction::CopyWhole:
                answered(false);
                break;
            case EventAction::Resize:
                if (!isNewSize(e.xconfigure, d.width, d.height)) break;
                d.width = e.xconfigure.width;
                d.height = e.xconfigure.height;
                resized = true;
                break;
            case EventAction::WindowGone:
                d.window = 0;
                stop = true;
                break;
            case EventAction::Stop:
                stop = true;
                break;
            case EventAction::Deactivate:
                deactivate();
                break;
            case EventAction::NotePointer:
                rules.pointerKnown = true;
                rules.pointerX = e.xmotion.x_root;
                rules.pointerY = e.xmotion.y_root;
                break;
            case EventAction::Ignore:
                break;
        }
    }

    // A scroll whose pixels come from under another window cannot copy
    // them: while the window is partly hidden the server says where (a
    // GraphicsExpose), and that part is erased as an exposed one. While
    // nothing hides it, or all of it is hidden, the server says nothing
    // of copies, which costs nothing per tick.
    void reportCopies(bool on) {
        XSetGraphicsExposures(saverDisplay.display, saverDisplay.drawing.gc, on ? True : False);
    }

    // Whether the window is partly hidden is told by the server when it
    // changes, not when the saver starts on a window that exists. So the
    // first two copies take the whole window onto itself, a pixel down and
    // to the right and a pixel up and to the left: the server reports a
    // pixel that is shown where its source is hidden, and the hidden part
    // of a window that is not hidden whole borders on a shown pixel in one
    // of those two directions. The window is erased whole after them.
    void askWhetherHidden() {
        const SaverDisplay& d = saverDisplay;
        reportCopies(true);
        for (const int shift : {1, -1})
            XCopyArea(d.display, d.window, d.window, d.drawing.gc, 0, 0, static_cast<unsigned>(d.width),
                      static_cast<unsigned>(d.height), shift, shift);
        hiddenAsked = 2;
        hiddenSeen = false;
    }

    // The answer to a copy: whether some of what it took was hidden. The
    // copies that ask go first, so the first answers are theirs.
    void answered(bool hidden) {
        if (hiddenAsked == 0) return;
        hiddenSeen = hiddenSeen || hidden;
        if (--hiddenAsked == 0) reportCopies(hiddenSeen);
    }

    // The saver window lost the focus: the window that has it now is the
    // one that took the activation.
    void deactivate() {
        SaverDisplay& d = saverDisplay;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d.display, &focus, &revert);
        if (focus == PointerRoot) focus = 0;
        d.focusTaker = focus;
        // An X window id has 29 bits: the saver keeps it whole.
        saverDeactivated(static_cast<uint32_t>(focus));
    }

    // One turn of the loop costs a tick no more than the poll that waits
    // for it and, when the tick drew, one write to the X server: the
    // connection is read only when poll finds something on it, and
    // flushed only when requests were made since the last flush. Events
    // that Xlib read while waiting for a reply are in its queue already;
    // they are handled before the next wait.
    void run() {
        SaverDisplay& d = saverDisplay;
        Display* display = d.display;
        const int xfd = ConnectionNumber(display);
        uint64_t next = monotonicMilliseconds() + d.timerMilliseconds;
        bool readable = true;
        unsigned long flushed = 0;
        for (;;) {
            if (readable) XEventsQueued(display, QueuedAfterReading);
            while (!stop && XQLength(display) > 0) {
                XEvent e;
                XNextEvent(display, &e);
                handle(e);
            }
            if (stop || windowGone) return;
            if (resized && !resizeSynced) {
                // What the server sent with the new size (an exposure of
                // the whole window, whose picture it dropped) is handled
                // first, so that it erases nothing drawn afresh.
                XSync(display, False);
                resizeSynced = true;
                readable = false;
                continue;
            }
            if (resized) {
                // The window took a new size: the saver starts afresh on
                // it, as in a new process, and shows the time at once.
                resized = false;
                resizeSynced = false;
                saverDestroy(saverWindowHandle());
                startClock(invocation, isRoot, true);
                saverShowTime(saverWindowHandle());
                next = monotonicMilliseconds() + d.timerMilliseconds;
            }
            const uint64_t now = monotonicMilliseconds();
            if (d.timerRunning && now >= next) {
                saverTick(saverWindowHandle());
                next = nextTickTime(next, now, d.timerMilliseconds);
            }
            if (XNextRequest(display) != flushed) {
                XFlush(display);
                flushed = XNextRequest(display);
            }
            if (XQLength(display) > 0) {
                readable = false;
                continue;
            }
            pollfd fds[2] = {{xfd, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
            const uint64_t later = monotonicMilliseconds();
            const int timeout = !d.timerRunning ? -1 : next > later ? static_cast<int>(next - later) : 0;
            if (poll(fds, 2, timeout) < 0 && errno != EINTR) return;
            if (fds[1].revents != 0) {
                stop = true;
                return;
            }
            readable = fds[0].revents != 0;
        }
    }
};

}  // namespace

void ExposedArea::add(int x, int y, int width, int height) {
    const XRectangle r = {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(width),
                          static_cast<unsigned short>(height)};
    if (count < kMaxExposed) {
        rects[count++] = r;
        return;
    }
    // Too many pieces: the last one grows to hold them.
    XRectangle& last = rects[kMaxExposed - 1];
    const int left = std::min<int>(last.x, r.x);
    const int top = std::min<int>(last.y, r.y);
    const int right = std::max<int>(last.x + last.width, r.x + r.width);
    const int bottom = std::max<int>(last.y + last.height, r.y + r.height);
    last = XRectangle{static_cast<short>(left), static_cast<short>(top), static_cast<unsigned short>(right - left),
                      static_cast<unsigned short>(bottom - top)};
}

EventAction eventAction(const XEvent& e, const LoopRules& rules) {
    switch (e.type) {
        case Expose:
            if (e.xexpose.window != rules.window) return EventAction::Ignore;
            return e.xexpose.count == 0 ? EventAction::EraseExposure : EventAction::CollectExposure;
        case GraphicsExpose:
            if (e.xgraphicsexpose.drawable != rules.window) return EventAction::Ignore;
            return e.xgraphicsexpose.count == 0 ? EventAction::EraseExposure : EventAction::CollectExposure;
        case VisibilityNotify:
            return e.xvisibility.window == rules.window ? EventAction::Visibility : EventAction::Ignore;
        case NoExpose:
            return e.xnoexpose.drawable == rules.window ? EventAction::CopyWhole : EventAction::Ignore;
        case ConfigureNotify:
            return e.xconfigure.window == rules.window ? EventAction::Resize : EventAction::Ignore;
        case DestroyNotify:
            return e.xdestroywindow.window == rules.window ? EventAction::WindowGone : EventAction::Ignore;
        case KeyPress:
            return ownsWindow(rules.target) ? EventAction::Stop : EventAction::Ignore;
        case ButtonPress:
            return rules.target == Target::FullScreen ? EventAction::Stop : EventAction::Ignore;
        case MotionNotify: {
            if (rules.target != Target::FullScreen) return EventAction::Ignore;
            if (!rules.pointerKnown) return EventAction::NotePointer;
            return pointerMovedOut(e.xmotion.x_root - rules.pointerX, e.xmotion.y_root - rules.pointerY)
                       ? EventAction::Stop
                       : EventAction::Ignore;
        }
        case ClientMessage:
            if (ownsWindow(rules.target) && e.xclient.format == 32 &&
                static_cast<Atom>(e.xclient.data.l[0]) == rules.deleteWindow)
                return EventAction::Stop;
            return EventAction::Ignore;
        case FocusOut:
            if (!rules.watchFocus || e.xfocus.window != rules.window) return EventAction::Ignore;
            // A grab (a menu, a drag) or the focus moving inside the window
            // or to the pointer's window takes no activation.
            if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab) return EventAction::Ignore;
            if (e.xfocus.detail == NotifyInferior || e.xfocus.detail == NotifyPointer) return EventAction::Ignore;
            return EventAction::Deactivate;
        default:
            return EventAction::Ignore;
    }
}

uint64_t nextTickTime(uint64_t due, uint64_t now, uint32_t interval) {
    const uint64_t next = due + interval;
    return next <= now ? now + interval : next;
}

bool isNewSize(const XConfigureEvent& e, int32_t width, int32_t height) {
    return e.width != width || e.height != height;
}

bool displayScreenSize(const std::string& displayName, int& width, int& height, int32_t& dpi) {
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr) return false;
    dpi = displayDpi(display);
    // As -root lays the clock out: on the primary monitor.
    const int screen = DefaultScreen(display);
    const Rect area = displayClockArea(display, RootWindow(display, screen), DisplayWidth(display, screen),
                                       DisplayHeight(display, screen));
    width = area.right - area.left;
    height = area.bottom - area.top;
    XCloseDisplay(display);
    return true;
}

int runSaver(const Invocation& invocation) {
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXConnectionLost);
    Display* display = XOpenDisplay(invocation.display.empty() ? nullptr : invocation.display.c_str());
    if (display == nullptr) {
        const char* name = XDisplayName(invocation.display.c_str());
        printMessage(stderr, "cannot open the X display %s", *name != '\0' ? name : "(DISPLAY is not set)");
        return 1;
    }
    if (!installSignals()) {
        printMessage(stderr, "cannot set up the signals");
        return 1;
    }
    SaverDisplay& d = saverDisplay;
    d.display = display;

    const bool isRoot = invocation.target == Target::Screen && invocation.window == 0;
    Loop loop(invocation, isRoot);
    loop.rules.target = invocation.target;
    loop.rules.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const int screen = DefaultScreen(display);
    Window window = 0;
    long events = ExposureMask | VisibilityChangeMask | StructureNotifyMask;
    switch (invocation.target) {
        case Target::OwnWindow:
        case Target::FullScreen:
            window = makeOwnWindow(display, invocation, loop.rules.deleteWindow);
            loop.rules.watchFocus = true;
            break;
        case Target::Screen:
            window = invocation.window != 0 ? invocation.window : virtualRoot(display, RootWindow(display, screen));
            // The daemon's window takes the focus as a full-screen saver's
            // does, and loses it to the dialogs shown above it.
            loop.rules.watchFocus = invocation.window != 0;
            if (loop.rules.watchFocus) events |= FocusChangeMask;
            break;
        case Target::Preview:
            window = invocation.window;
            break;
    }
    const bool ownWindow = ownsWindow(invocation.target);
    if (!describeWindow(display, window)) {
        printMessage(stderr, "there is no window 0x%lx", window);
        return 1;
    }
    loop.rules.window = window;
    setScreenDpi(displayDpi(display));
    if (!ownWindow) XSelectInput(display, window, events);
    if (invocation.target == Target::FullScreen)
        loop.rules.pointerKnown = pointerOnRoot(display, window, loop.rules.pointerX, loop.rules.pointerY);

    bool allocated = false;  // freed with the connection
    d.black = pixelOf(0, allocated);
    XGCValues values = {};
    values.foreground = d.black;
    values.graphics_exposures = False;
    d.drawing.gc = XCreateGC(display, window, GCForeground | GCGraphicsExposures, &values);
    d.erasing.gc = XCreateGC(display, window, GCForeground | GCGraphicsExposures, &values);
    // What the server paints of the window by itself, an area shown again
    // or one that a scroll could not copy, is black, as xscreensaver's own
    // savers make the window they are given.
    if (!ownWindow) {
        XSetWindowBackground(display, window, d.black);
        loop.askWhetherHidden();
    }

    const WindowHandle handle = saverWindowHandle();
    // A window that exists is shown for the first time: it is erased whole.
    startClock(invocation, isRoot, !ownWindow);
    if (ownWindow) XMapRaised(display, window);
    XFlush(display);

    loop.run();

    // What the saver made goes: its drawing objects, then its own window.
    // The colours it allocated (none on a true-colour visual) go with the
    // connection, which frees them whatever became of the colormap.
    d.closing = true;
    saverDestroy(handle);
    XFreeGC(display, d.drawing.gc);
    XFreeGC(display, d.erasing.gc);
    d.drawing.gc = d.erasing.gc = nullptr;
    if (ownWindow && d.window != 0) XDestroyWindow(display, d.window);
    XCloseDisplay(display);
    d = SaverDisplay{};
    return 0;
}
