// What the X11 saver's loop keeps of the window's picture: the areas the
// server says are lost, and whether the window is partly hidden, which
// decides whether the server is asked where a scroll could not copy.
#pragma once

#include <X11/Xlib.h>

// An exposure is an area of the window whose picture is lost: shown
// after it was hidden (Expose), or not painted by a scroll that took its
// pixels from a part that another window hides (GraphicsExpose, asked for
// while the window is partly hidden).
//
// The rectangles of one exposure, up to the last of its events; past
// kMaxExposed pieces the last one grows to hold the others.
constexpr int kMaxExposed = 32;
struct ExposedArea {
    XRectangle rects[kMaxExposed];
    int count = 0;

    void add(const XExposeEvent& e) { add(e.x, e.y, e.width, e.height); }
    void add(const XGraphicsExposeEvent& e) { add(e.x, e.y, e.width, e.height); }
    void add(int x, int y, int width, int height);
};

// Erases what one exposure collected, at once, clipped to its pieces, and
// empties it.
void eraseExposed(ExposedArea& area);

// A scroll whose pixels come from under another window cannot copy them:
// while the window is partly hidden the server says where (a
// GraphicsExpose), and that part is erased as an exposed one. While
// nothing hides it, or all of it is hidden, the server says nothing of
// copies, which costs nothing per tick.
//
// Whether the window is partly hidden is told by the server when it
// changes (visibility), not when the saver starts on a window that exists.
// So ask makes two copies of the whole window onto itself, a pixel down
// and to the right and a pixel up and to the left: the server reports a
// pixel that is shown where its source is hidden, and the hidden part of
// a window that is not hidden whole borders on a shown pixel in one of
// those two directions. The window is erased whole after them. The copies
// that ask go first, so the first answers (answered: whether some of what
// a copy took was hidden) are theirs.
struct HiddenCopies {
    int asked = 0;      // the answers still to come
    bool seen = false;  // whether one said the window is partly hidden

    void ask();
    void answered(bool hidden);
    void visibility(bool partlyHidden);
};
