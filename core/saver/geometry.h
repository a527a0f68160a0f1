// The geometry derived from the settings record and the screen, and the
// group position.
#pragma once

#include <cstdint>

#include "core/settings/settings.h"

// Values derived from Settings and the screen size by normaliseGeometry.
struct BlockGeometry {
    int32_t totalWidth;
    int32_t totalHeight;
    int32_t freeX;
    int32_t freeY;
    int32_t groupGap;
    int32_t pairPitch;
};

// The group's left edge and the y just below its lowest blocks, in pixels
// of the saver window's client area.
struct DisplayPosition {
    int32_t left;
    int32_t bottom;
};

extern BlockGeometry geometry;
extern DisplayPosition displayPosition;

// Forces the layout values, Speed and Gravity into ranges that fit the full
// screen (screenWidth and screenHeight: its size in 96-DPI pixels) and
// computes the geometry.
void normaliseGeometry();

// The saver's layout for its run, after normaliseGeometry. On a display
// of another DPI than kBaseDpi every layout value becomes as many of the
// display's own pixels as cover the same length (25 at 96 DPI, 50 at 192),
// fitted to the screen's pixels. Where the blocks overlap (a gap below
// zero) the tallest column can reach above the height that the geometry
// reserves for it: the reserve then becomes that column's height, and
// where that does not fit the screen the vertical values shrink as
// normaliseGeometry shrinks them. The values it changes are this run's
// (overrideForThisRun): the settings keep theirs.
void fitLayoutToScreenPixels();

// Whether blocks can overlap: a gap below zero.
bool layoutOverlaps();

// The height, from the group's bottom edge, of a column of that many
// blocks (0 ... 9) and of every lower one: the top of its highest block.
int32_t pictureHeight(int32_t rows);

// The rows whose rectangle (groupRect) holds a column of that many blocks
// and every lower one: rows itself, or 5 where the fifth block's top lies
// above every block over it (a gap above the fifth far below zero).
int32_t coveringRows(int32_t rows);

// The range a field is kept in, both ends included.
struct SettingRange {
    int32_t low;
    int32_t high;
};

// The range that normaliseGeometry keeps the field in on a full screen of
// that size, with the fields that its lower bound depends on (a gap's on
// the block size and the gaps before it) as s holds them; before any pass
// shrinks a layout too large for the screen. False, and nothing set, for
// a field it leaves alone.
bool settingRange(const SettingField& field, const Settings& s, int32_t screenWidth, int32_t screenHeight,
                  SettingRange& range);

// The screen for which the ranges are told where no screen is at hand (a
// settings description, the help): a common one today. A real screen's
// ranges are its own: normaliseGeometry fits every value to it.
constexpr int32_t kTypicalScreenWidth = 1920;
constexpr int32_t kTypicalScreenHeight = 1080;

// The rectangle that holds the given number of block rows (0 ... 9) at the
// current position.
struct Rect;
Rect groupRect(int32_t rows);

// Block position i (0 the lowest) of the column whose left edge is x.
Rect blockRect(int32_t x, int32_t bottom, int32_t i);
