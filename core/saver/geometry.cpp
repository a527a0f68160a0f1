#include "core/saver/geometry.h"

#include "core/ports/screen.h"
#include "core/ports/types.h"
#include "core/settings/store.h"

BlockGeometry geometry = {};
DisplayPosition displayPosition = {};

namespace {

int32_t atLeast(int32_t value, int32_t low) { return value < low ? low : value; }
int32_t atMost(int32_t value, int32_t high) { return value > high ? high : value; }

// Lower bound first, upper bound second: where they conflict the upper wins.
int32_t clampTo(int32_t value, int32_t low, int32_t high) { return atMost(atLeast(value, low), high); }

// The shrink passes end only on a screen at least 7 x 11 pixels; a smaller
// (or unreported, zero) screen size is taken as that smallest one, and a
// larger one than kLargestScreenSide as that largest one.
int32_t usableWidth(int32_t width) { return atMost(atLeast(width, 7), kLargestScreenSide) - 1; }
int32_t usableHeight(int32_t height) { return atMost(atLeast(height, 11), kLargestScreenSide) - 1; }

// The limits, with w and h the usable width and height. The lower bounds
// keep every pitch at least one pixel; the upper ones are shares of the
// screen's side.
bool rangeOf(int32_t Settings::*field, const Settings& s, int32_t w, int32_t h, SettingRange& r) {
    if (field == &Settings::xSize) {
        r = {1, w / 6};
    } else if (field == &Settings::xSpace) {
        r = {1 - s.xSize, w / 3};
    } else if (field == &Settings::xSpace2) {
        r = {1 - 2 * s.xSize - s.xSpace, w / 2};
    } else if (field == &Settings::ySize) {
        r = {1, h / 10};
    } else if (field == &Settings::ySpace) {
        r = {1 - s.ySize, h / 5};
    } else if (field == &Settings::ySpace5) {
        r = {1 - 5 * s.ySize - 4 * s.ySpace, h / 4};
    } else if (field == &Settings::Speed) {
        r = {1, 100};
    } else if (field == &Settings::Gravity) {
        r = {-10, 10};
    } else {
        return false;
    }
    return true;
}

// Brings one field into its range; where the bounds conflict, the upper
// one wins.
void clampField(Settings& s, int32_t Settings::*field, int32_t w, int32_t h) {
    SettingRange r = {};
    rangeOf(field, s, w, h, r);
    s.*field = clampTo(s.*field, r.low, r.high);
}

}  // namespace

namespace {

// The passes on a screen of that many pixels; see normaliseGeometry.
void normaliseGeometryOn(int32_t screenW, int32_t screenH) {
    Settings& s = settings;
    BlockGeometry& g = geometry;
    const int32_t w = usableWidth(screenW);
    const int32_t h = usableHeight(screenH);

    // Each bound uses the values already clamped in the same pass.
    for (;;) {
        clampField(s, &Settings::xSize, w, 0);
        clampField(s, &Settings::xSpace, w, 0);
        clampField(s, &Settings::xSpace2, w, 0);
        g.totalWidth = 3 * (2 * s.xSize + s.xSpace) + 2 * s.xSpace2;
        if (g.totalWidth < w) {
            g.freeX = atLeast(w - g.totalWidth, 1);
            break;
        }
        --s.xSize;
        --s.xSpace;
        --s.xSpace2;
    }

    for (;;) {
        clampField(s, &Settings::ySize, 0, h);
        clampField(s, &Settings::ySpace, 0, h);
        clampField(s, &Settings::ySpace5, 0, h);
        g.groupGap = s.ySpace5 - s.ySpace;
        g.totalHeight = 9 * s.ySize + 8 * s.ySpace + s.ySpace5 + 2;
        if (g.totalHeight < h) {
            g.freeY = atLeast(h - g.totalHeight, 1);
            break;
        }
        --s.ySize;
        --s.ySpace;
        --s.ySpace5;
    }

    clampField(s, &Settings::Speed, 0, 0);
    clampField(s, &Settings::Gravity, 0, 0);
    g.pairPitch = 2 * s.xSize + s.xSpace + s.xSpace2;
}

// The layout fields, in the order of the record.
constexpr int32_t Settings::*kLayoutFields[] = {&Settings::xSize, &Settings::xSpace,  &Settings::xSpace2,
                                                &Settings::ySize, &Settings::ySpace,  &Settings::ySpace5};

// A length of 96-DPI pixels on a display of dpi, to the nearest pixel
// (halves away from zero, so that a length and its negative stay opposite).
int32_t scaledLength(int32_t length, int32_t dpi) {
    const int64_t scaled = static_cast<int64_t>(length) * dpi;
    const int64_t half = kBaseDpi / 2;
    return static_cast<int32_t>(scaled >= 0 ? (scaled + half) / kBaseDpi : -((-scaled + half) / kBaseDpi));
}

// What loadSettings would give the field now: the value of this run from
// here on, never stored (see store.h).
void keepForThisRun(int32_t Settings::*member) {
    for (int i = 0; i < kSettingCount; ++i)
        if (kSettingFields[i].member == member) overrideForThisRun(i, settings.*member);
}

}  // namespace

void normaliseGeometry() { normaliseGeometryOn(screenWidth(), screenHeight()); }

bool layoutOverlaps() {
    const Settings& s = settings;
    return s.xSpace < 0 || s.xSpace2 < 0 || s.ySpace < 0 || s.ySpace5 < 0;
}

int32_t pictureHeight(int32_t rows) {
    const Settings& s = settings;
    if (rows <= 0) return 0;
    int32_t h = rows * (s.ySize + s.ySpace) - s.ySpace;
    if (rows > 5) {
        h += geometry.groupGap;
        // The fifth block's top, where the gap above it is negative
        // enough to bring the sixth below it.
        const int32_t five = 5 * s.ySize + 4 * s.ySpace;
        if (h < five) h = five;
    }
    return h;
}

int32_t coveringRows(int32_t rows) {
    if (rows > 5 && pictureHeight(rows) == pictureHeight(5)) return 5;
    return rows;
}

void fitLayoutToScreenPixels() {
    Settings& s = settings;
    BlockGeometry& g = geometry;
    const int32_t dpi = screenDpi();
    const int32_t w = screenPixels(screenWidth(), dpi);
    const int32_t h = screenPixels(screenHeight(), dpi);
    if (dpi != kBaseDpi) {
        for (int32_t Settings::*field : kLayoutFields) s.*field = scaledLength(s.*field, dpi);
        normaliseGeometryOn(w, h);
        for (int32_t Settings::*field : kLayoutFields) keepForThisRun(field);
    }
    // The reserve holds the tallest column, unless its blocks overlap so
    // that they reach above it; the tallest picture must fit the screen.
    const int32_t usable = usableHeight(h);
    bool shrunk = false;
    for (;;) {
        const int32_t tallest = pictureHeight(9);
        if (tallest <= g.totalHeight) break;
        if (tallest < usable) {
            g.totalHeight = tallest;
            g.freeY = atLeast(usable - tallest, 1);
            break;
        }
        --s.ySize;
        --s.ySpace;
        --s.ySpace5;
        normaliseGeometryOn(w, h);
        shrunk = true;
    }
    if (shrunk) {
        keepForThisRun(&Settings::ySize);
        keepForThisRun(&Settings::ySpace);
        keepForThisRun(&Settings::ySpace5);
    }
}

bool settingRange(const SettingField& field, const Settings& s, int32_t screenWidth, int32_t screenHeight,
                  SettingRange& range) {
    if (field.member == nullptr) return false;
    return rangeOf(field.member, s, usableWidth(screenWidth), usableHeight(screenHeight), range);
}

Rect groupRect(int32_t rows) {
    const Settings& s = settings;
    int32_t h = 0;
    if (rows > 0) {
        h = rows * (s.ySize + s.ySpace) - s.ySpace;
        if (rows > 5) h += geometry.groupGap;
    }
    const DisplayPosition& p = displayPosition;
    return Rect{p.left, p.bottom - h, p.left + geometry.totalWidth, p.bottom};
}

Rect blockRect(int32_t x, int32_t bottom, int32_t i) {
    const Settings& s = settings;
    const int32_t lift = i >= 5 ? geometry.groupGap : 0;
    const int32_t top = bottom - i * (s.ySize + s.ySpace) - lift - s.ySize;
    return Rect{x, top, x + s.xSize, top + s.ySize};
}
