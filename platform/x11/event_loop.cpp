#include "platform/x11/event_loop.h"

#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/records.h"
#include "core/saver/saver_window.h"
#include "core/settings/store.h"
#include "platform/posix/screen.h"
#include "platform/posix/saver_loop.h"
#include "platform/posix/tell_user.h"
#include "platform/x11/display_dpi.h"
#include "platform/x11/exposure.h"
#include "platform/x11/monitors.h"
#include "platform/x11/saver_display.h"
#include "platform/x11/x11_windows.h"

namespace {

int reportedErrors = 0;
bool windowGone = false;

// The targets whose window the saver makes itself.
bool ownsWindow(Target target) { return target == Target::OwnWindow || target == Target::FullScreen; }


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
    HiddenCopies hidden;
    ExposedArea exposure;

    Loop(const Invocation& i, bool root) : invocation(i), isRoot(root) {}

    void handle(const XEvent& e) {
        SaverDisplay& d = saverDisplay;
        const EventAction action = eventAction(e, rules);
        switch (action) {
            case EventAction::CollectExposure:
            case EventAction::EraseExposure:
                if (e.type == GraphicsExpose) {
                    if (action == EventAction::EraseExposure) hidden.answered(true);
                    exposure.add(e.xgraphicsexpose);
                } else {
                    exposure.add(e.xexpose);
                }
                if (action == EventAction::EraseExposure) eraseExposed(exposure);
                break;
            case EventAction::Visibility:
                hidden.visibility(e.xvisibility.state == VisibilityPartiallyObscured);
                break;
            case EventAction::CopyWhole:
                hidden.answered(false);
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
            pollfd fds[2] = {{xfd, POLLIN, 0}, {stopSignalFd(), POLLIN, 0}};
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
    if (!installStopSignals()) {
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
        case Target::Wayland:  // started as vexo32-wayland, never here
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
        loop.hidden.ask();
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
