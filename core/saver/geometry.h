// The settings record, the geometry derived from it and the group position.
#pragma once

#include <cstdint>

// Everything the user configures. Each field bears the name of the registry
// value it is stored under.
struct Settings {
    int32_t xSize;
    int32_t xSpace;
    int32_t xSpace2;
    int32_t ySize;
    int32_t ySpace;
    int32_t ySpace5;
    int32_t doRect;
    int32_t Speed;
    int32_t Gravity;
    uint32_t Color;
    int32_t Fine;
    int32_t Tune;
    int32_t Last;
    int32_t Rest;
    int32_t Sum;
};

// What the record holds before anything has been loaded.
constexpr Settings initialSettings = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x800000, 0, 0, 0, 0, 0};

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

extern Settings settings;
extern BlockGeometry geometry;
extern DisplayPosition displayPosition;

// Forces the layout values, Speed and Gravity into ranges that fit the full
// screen and computes the geometry.
void normaliseGeometry();

// The rectangle that holds the given number of block rows (0 ... 9) at the
// current position.
struct Rect;
Rect groupRect(int32_t rows);

// Block position i (0 the lowest) of the column whose left edge is x.
Rect blockRect(int32_t x, int32_t bottom, int32_t i);
