// The event loop's decisions, event by event, on events made here: no X
// server is needed.
#include <gtest/gtest.h>

#include "platform/x11/event_loop.h"

namespace {

// Events are built by hand in the helpers below, paired with a LoopRules value and given to
// eventAction, whose returned action is compared with the expected one. Nothing is sent or
// received, so the ids need not belong to real windows; they only have to differ, so that an event
// about the loop's own window can be told from one about another. The later tests call the
// exposure area, the tick time and the size check directly, without eventAction.
constexpr Window kSaver = 0x2a00001;
constexpr Window kOther = 0x3c00007;
constexpr Atom kDelete = 301;

// In X, count is the number of Expose events still to follow in the same series, so 0 marks the
// last piece. The rectangle has defaults because only the test of ExposedArea depends on it.
XEvent expose(Window w, int count, int x = 0, int y = 0, int width = 10, int height = 10) {
    XEvent e = {};
    e.xexpose.type = Expose;
    e.xexpose.window = w;
    e.xexpose.count = count;
    e.xexpose.x = x;
    e.xexpose.y = y;
    e.xexpose.width = width;
    e.xexpose.height = height;
    return e;
}

// This event names its target in drawable, not window, since a copy may also go to a pixmap. Its
// count runs down to 0 as an Expose event's does.
XEvent graphicsExpose(Window w, int count) {
    XEvent e = {};
    e.xgraphicsexpose.type = GraphicsExpose;
    e.xgraphicsexpose.drawable = w;
    e.xgraphicsexpose.count = count;
    return e;
}

// The server sends NoExpose in place of GraphicsExpose when a copy had all its source pixels, so
// one copy yields one kind or the other.
XEvent noExpose(Window w) {
    XEvent e = {};
    e.xnoexpose.type = NoExpose;
    e.xnoexpose.drawable = w;
    return e;
}

XEvent visibility(Window w, int state) {
    XEvent e = {};
    e.xvisibility.type = VisibilityNotify;
    e.xvisibility.window = w;
    e.xvisibility.state = state;
    return e;
}

// The mode tells an ordinary focus change from one caused by a keyboard grab or its end; the
// detail tells where the focus went relative to w. The rows vary one at a time, because either can
// turn Deactivate into Ignore.
XEvent focusOut(Window w, int mode, int detail) {
    XEvent e = {};
    e.xfocus.type = FocusOut;
    e.xfocus.window = w;
    e.xfocus.mode = mode;
    e.xfocus.detail = detail;
    return e;
}

// An event of the type about window w, in the field where that type names
// its window.
XEvent ofType(int type, Window w) {
    XEvent e = {};
    e.type = type;
    e.xany.window = w;
    // In these two structures the member at the place of xany.window is event, the window the
    // event was reported to; the window it is about is a separate member further on. Without these
    // lines that member would stay 0 and match neither id.
    if (type == ConfigureNotify) e.xconfigure.window = w;
    if (type == DestroyNotify) e.xdestroywindow.window = w;
    return e;
}

// A close request counts only with format 32, where the data is read as longs and the first one
// holds the atom. The 8-bit row keeps the same atom in place, so the format alone must make it
// ignored.
XEvent closeButton(Atom atom, int format = 32) {
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = kSaver;
    e.xclient.format = format;
    e.xclient.data.l[0] = static_cast<long>(atom);
    return e;
}

// Positions are relative to the root window, the same frame as pointerX and pointerY in the
// full-screen test; x and y within the window stay 0.
XEvent motion(int xRoot, int yRoot) {
    XEvent e = {};
    e.xmotion.type = MotionNotify;
    e.xmotion.window = kSaver;
    e.xmotion.x_root = xRoot;
    e.xmotion.y_root = yRoot;
    return e;
}

// Leaves the pointer fields untouched; the full-screen test fills them in itself.
LoopRules rulesFor(Target target, bool watchFocus) {
    LoopRules r;
    r.window = kSaver;
    r.target = target;
    r.deleteWindow = kDelete;
    r.watchFocus = watchFocus;
    return r;
}

TEST(EventLoop, EachEventComesToItsAction) {
    const LoopRules own = rulesFor(Target::OwnWindow, true);
    // Differs from root only in watchFocus, so the same FocusOut gives Deactivate here and Ignore
    // there.
    const LoopRules daemon = rulesFor(Target::Screen, true);
    const LoopRules root = rulesFor(Target::Screen, false);
    const LoopRules preview = rulesFor(Target::Preview, false);
    const struct {
        const char* name;
        XEvent event;
        LoopRules rules;
        EventAction action;
    } cases[] = {
        {"a piece of an exposure", expose(kSaver, 2), root, EventAction::CollectExposure},
        {"an exposure's last piece", expose(kSaver, 0), root, EventAction::EraseExposure},
        {"another window's exposure", expose(kOther, 0), root, EventAction::Ignore},
        {"a piece that a scroll could not copy", graphicsExpose(kSaver, 1), preview, EventAction::CollectExposure},
        {"the last piece that a scroll could not copy", graphicsExpose(kSaver, 0), preview, EventAction::EraseExposure},
        {"another drawable's copy", graphicsExpose(kOther, 0), preview, EventAction::Ignore},
        {"a copy that found all its pixels", noExpose(kSaver), preview, EventAction::CopyWhole},
        {"another drawable's whole copy", noExpose(kOther), preview, EventAction::Ignore},
        {"partly hidden", visibility(kSaver, VisibilityPartiallyObscured), preview, EventAction::Visibility},
        {"shown whole", visibility(kSaver, VisibilityUnobscured), own, EventAction::Visibility},
        {"another window partly hidden", visibility(kOther, VisibilityPartiallyObscured), preview, EventAction::Ignore},
        {"a new size", ofType(ConfigureNotify, kSaver), preview, EventAction::Resize},
        {"another window's new size", ofType(ConfigureNotify, kOther), preview, EventAction::Ignore},
        {"the window destroyed", ofType(DestroyNotify, kSaver), preview, EventAction::WindowGone},
        {"another window destroyed", ofType(DestroyNotify, kOther), preview, EventAction::Ignore},
        {"a key in its own window", ofType(KeyPress, kSaver), own, EventAction::Stop},
        {"a key under the daemon", ofType(KeyPress, kSaver), daemon, EventAction::Ignore},
        {"a key in a preview", ofType(KeyPress, kSaver), preview, EventAction::Ignore},
        {"the close button", closeButton(kDelete), own, EventAction::Stop},
        {"the close button's atom in 8-bit data", closeButton(kDelete, 8), own, EventAction::Ignore},
        {"another client message", closeButton(kDelete + 1), own, EventAction::Ignore},
        {"a close message to the daemon's window", closeButton(kDelete), daemon, EventAction::Ignore},
        {"the focus taken by another window", focusOut(kSaver, NotifyNormal, NotifyNonlinear), daemon,
         EventAction::Deactivate},
        {"the focus taken in its own window", focusOut(kSaver, NotifyNormal, NotifyAncestor), own,
         EventAction::Deactivate},
        {"the focus while it is not watched", focusOut(kSaver, NotifyNormal, NotifyNonlinear), root,
         EventAction::Ignore},
        {"another window's focus", focusOut(kOther, NotifyNormal, NotifyNonlinear), daemon, EventAction::Ignore},
        {"a grab", focusOut(kSaver, NotifyGrab, NotifyNonlinear), daemon, EventAction::Ignore},
        {"the end of a grab", focusOut(kSaver, NotifyUngrab, NotifyNonlinear), daemon, EventAction::Ignore},
        {"the focus moving inside", focusOut(kSaver, NotifyNormal, NotifyInferior), daemon, EventAction::Ignore},
        {"the focus following the pointer", focusOut(kSaver, NotifyNormal, NotifyPointer), daemon, EventAction::Ignore},
        {"a mouse button", ofType(ButtonPress, kSaver), own, EventAction::Ignore},
        {"the mouse moved in its own window", motion(900, 900), own, EventAction::Ignore},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure's output, as the expectation alone would show only two
        // action values.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eventAction(c.event, c.rules), c.action);
    }
}

// Full screen, input ends the saver as the Windows saver's does: a key, a
// button, or the mouse moved by more than 4 pixels, the horizontal and
// the vertical distance added up, from where it stood at the start.
TEST(EventLoop, FullScreenEndsOnAKeyAButtonOrAMovementOfMoreThanFourPixels) {
    LoopRules full = rulesFor(Target::FullScreen, true);
    full.pointerKnown = true;
    full.pointerX = 500;
    full.pointerY = 400;
    // Copied after the position is set, so it still holds 500, 400 with only the flag cleared. The
    // motion to 900, 0 would be 400 + 400 = 800 pixels away and stop the saver if the flag were
    // not looked at; it must give NotePointer instead.
    LoopRules unknown = full;
    unknown.pointerKnown = false;
    // The diagonal rows pin down the sum: 497, 402 is 3 + 2 = 5 and stops, though neither axis
    // passes 4 by itself, while 498, 398 is 2 + 2 = 4 and does not.
    const struct {
        const char* name;
        XEvent event;
        LoopRules rules;
        EventAction action;
    } cases[] = {
        {"a key", ofType(KeyPress, kSaver), full, EventAction::Stop},
        {"a mouse button", ofType(ButtonPress, kSaver), full, EventAction::Stop},
        {"the close button", closeButton(kDelete), full, EventAction::Stop},
        {"not moved", motion(500, 400), full, EventAction::Ignore},
        {"4 to the right", motion(504, 400), full, EventAction::Ignore},
        {"2 and 2 up and left", motion(498, 398), full, EventAction::Ignore},
        {"5 to the right", motion(505, 400), full, EventAction::Stop},
        {"3 and 2 down and left", motion(497, 402), full, EventAction::Stop},
        {"5 up", motion(500, 395), full, EventAction::Stop},
        {"far away", motion(0, 0), full, EventAction::Stop},
        {"the first known position", motion(900, 0), unknown, EventAction::NotePointer},
        {"the focus taken by another window", focusOut(kSaver, NotifyNormal, NotifyNonlinear), full,
         EventAction::Deactivate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eventAction(c.event, c.rules), c.action);
    }
}

TEST(EventLoop, AnExposureKeepsItsPiecesAndFoldsTheRestIntoTheLast) {
    ExposedArea area;
    area.add(expose(kSaver, 1, 5, 6, 7, 8).xexpose);
    // An assertion rather than an expectation, so that rects[0] is not read if nothing was stored.
    ASSERT_EQ(area.count, 1);
    EXPECT_EQ(area.rects[0].x, 5);
    EXPECT_EQ(area.rects[0].y, 6);
    EXPECT_EQ(area.rects[0].width, 7);
    EXPECT_EQ(area.rects[0].height, 8);
    // Starts at 1 because one piece is already in; this fills the area exactly, leaving a 1 x 1
    // piece at 100, 100 in the last slot.
    for (int i = 1; i < kMaxExposed; ++i) area.add(expose(kSaver, 1, 100, 100, 1, 1).xexpose);
    ASSERT_EQ(area.count, kMaxExposed);
    area.add(expose(kSaver, 1, 10, 200, 5, 5).xexpose);
    area.add(expose(kSaver, 0, 300, 90, 20, 2).xexpose);
    ASSERT_EQ(area.count, kMaxExposed) << "no more pieces than the area holds";
    // The last slot becomes the bounding box of three pieces. Horizontally they span 10 to 300 +
    // 20 = 320, so the width is 310; vertically 90 to 200 + 5 = 205, so the height is 115.
    const XRectangle& last = area.rects[kMaxExposed - 1];
    EXPECT_EQ(last.x, 10);
    EXPECT_EQ(last.y, 90);
    EXPECT_EQ(last.width, 310);
    EXPECT_EQ(last.height, 115) << "the last piece holds every piece folded into it";
    EXPECT_EQ(area.rects[0].x, 5) << "the first pieces stay as they were";
}

TEST(EventLoop, TicksKeepTheirBeatAndNeverCatchUpInABurst) {
    const struct {
        const char* name;
        // All three are on one clock, in the same unit as the interval of 30 passed below. At 1012
        // the next tick is still 1000 + 30 = 1030; at 1030 that time has already come, so the beat
        // restarts from now and gives 1060.
        uint64_t due, now, next;
    } cases[] = {
        {"on time", 1000, 1000, 1030},
        {"a little late: the beat holds", 1000, 1012, 1030},
        {"late by a whole tick: one interval from now", 1000, 1030, 1060},
        {"a second behind: no burst of ticks", 1000, 2000, 2030},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextTickTime(c.due, c.now, 30), c.next);
    }
}

// A window's ConfigureNotify is a new size when its width or its height
// differs, either alone; a move or a restacking alone is none.
TEST(EventLoop, ANewWidthOrANewHeightAloneIsANewSize) {
    const struct {
        const char* name;
        int width, height;
        bool newSize;
    } cases[] = {
        {"the same size (moved or restacked)", 634, 356, false},
        {"a new width alone", 240, 356, true},
        {"a new height alone", 634, 220, true},
        {"both", 240, 220, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XEvent e = ofType(ConfigureNotify, kSaver);
        // A position other than 0, so that the row with an unchanged size also shows that x plays
        // no part.
        e.xconfigure.x = 17;
        e.xconfigure.width = c.width;
        e.xconfigure.height = c.height;
        // 634 x 356 stands for the size known so far; each row changes neither, one or both of its
        // sides.
        EXPECT_EQ(isNewSize(e.xconfigure, 634, 356), c.newSize);
    }
}

}  // namespace
