// The drift movement of the block group.
#pragma once

#include <cstdint>

struct MovementState {
    int32_t legLength;
    int32_t progress;
    int32_t startX;
    int32_t startY;
    int32_t deltaX;
    int32_t deltaY;
    int32_t halfSq;
    int32_t legSpeed;
    uint32_t lastTime;
    int32_t smoothedPace;
    int32_t smoothedSpeed;
    int32_t lastDirCode;
};

constexpr MovementState initialMovement = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1200, 0, 0};

// The whole-pixel offset by which the group moves on one tick.
struct MoveStep {
    int32_t stepX;
    int32_t stepY;
};

extern MovementState movement;
extern MoveStep moveStep;

// Seeds the generator and gives the group its random start position.
void placeGroup();

// The start position from the next two draws of the generator as it
// stands; no leg is planned.
void placeGroupAtRandom();

// Takes the millisecond clock now as the time base.
void restartMovementClock();

// Plans a leg when none is in progress, then turns the time since the time
// base into moveStep.
void advanceMovement();

// The pace at a point of the current leg, for the given Gravity.
int32_t legPace(int32_t progress, int32_t gravity);
