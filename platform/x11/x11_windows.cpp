/*
 * Creates the saver's own window and answers questions about the root and the pointer.
 * makeOwnWindow gets a rectangle from ownWindowPlace, creates the window there, sets the
 * properties a window manager reads, and returns it unmapped, so that the caller maps it once they
 * are all in place. virtualRoot searches the root's children for a property naming a substitute
 * root. Nothing is kept between calls: each works on the display it is given.
 */
#include "platform/x11/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "platform/x11/monitors.h"

namespace {

constexpr char kWindowTitle[] = "Vexo32 (a riddle)";

// A cursor that shows nothing, for the full screen.
Cursor invisibleCursor(Display* display, Window window) {
    // One clear bit serves as both shape and mask; a clear mask bit paints nothing, so the colour
    // given is never seen.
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
    const int w = (p.mask & kPlaceWidth) != 0 ? static_cast<int>(p.width) : screenW;
    const int h = (p.mask & kPlaceHeight) != 0 ? static_cast<int>(p.height) : screenH;
    int x = (p.mask & kPlaceX) != 0 ? p.x : 0;
    int y = (p.mask & kPlaceY) != 0 ? p.y : 0;
    // The flag decides, not the sign of x, so that an offset of -0 still means flush right. With a
    // screen 1920 wide, a width of 400 and x = -10, the left edge is 1920 - 400 - 10 = 1510.
    if ((p.mask & kPlaceXNegative) != 0) x = screenW - w + x;
    if ((p.mask & kPlaceYNegative) != 0) y = screenH - h + y;
    return Rect{x, y, x + w, y + h};
}

}  // namespace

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
            // Asks for one 32-bit item. Xlib hands format 32 data over as an array of long, which
            // is why it can be read as a Window; type, format and count are checked before that.
            if (XGetWindowProperty(display, children[i], vroot, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                                   &data) == Success &&
                type == XA_WINDOW && format == 32 && items == 1)
                found = *reinterpret_cast<Window*>(data);
            // Xlib may return data even when the checks fail, so it is freed on each pass, after
            // the id has been copied out.
            if (data != nullptr) XFree(data);
        }
        if (children != nullptr) XFree(children);
    }
    return found != 0 ? found : root;
}

Window makeOwnWindow(Display* display, const Invocation& invocation, Atom deleteWindow) {
    const int screen = DefaultScreen(display);
    const bool fullScreen = invocation.target == Target::FullScreen;
    const Rect place = ownWindowPlace(display, invocation);
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = BlackPixel(display, screen);
    // Selected at creation, so no event of the window can be missed before a later XSelectInput.
    attributes.event_mask = ExposureMask | VisibilityChangeMask | KeyPressMask | StructureNotifyMask | FocusChangeMask;
    // Mouse buttons and motion are reported to the full-screen window only.
    if (fullScreen) attributes.event_mask |= ButtonPressMask | PointerMotionMask;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), place.left, place.top,
                      static_cast<unsigned>(place.right - place.left), static_cast<unsigned>(place.bottom - place.top),
                      0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window, kWindowTitle);
    XClassHint hint = {const_cast<char*>("vexo32"), const_cast<char*>("Vexo32")};
    XSetClassHint(display, window, &hint);
    // A window manager that honours the listed protocol sends a client message instead of cutting
    // the connection.
    Atom protocols[] = {deleteWindow};
    XSetWMProtocols(display, window, protocols, 1);
    if (invocation.place.mask != 0 || fullScreen) {
        // Placed by the user: the window manager keeps the place.
        XSizeHints* size = XAllocSizeHints();
        // Without memory for the hints the window is still made, and the window manager may then
        // place it itself.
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
        // The server keeps the cursor for as long as the window uses it; only this id is given up.
        XFreeCursor(display, cursor);
    }
    return window;
}

bool pointerOnRoot(Display* display, Window window, int& x, int& y) {
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned buttons = 0;
    // False means that the pointer is on another screen; x and y then do not refer to this
    // window's root and must not be used.
    return XQueryPointer(display, window, &root, &child, &x, &y, &wx, &wy, &buttons) != 0;
}

