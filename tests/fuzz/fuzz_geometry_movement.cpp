// Hostile layouts: any 32-bit value in every settings field, on any screen
// from 7 x 11 pixels up, normalised; then the group placed and moved on
// the fake clocks over ticks of any length. Checked: every layout value in
// its range, the group in its box and on its leg at every tick, the pace
// within its bounds, and a bounded amount of work per input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/saver/geometry.h"
#include "core/saver/movement.h"
#include "fakes/fake_platform.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/layout_checks.h"

namespace {

constexpr int kMaxTicks = 300;

// The largest screen side tried.
#ifndef VEXO_FUZZ_LARGEST_SIDE
#define VEXO_FUZZ_LARGEST_SIDE 32767
#endif
constexpr uint32_t kLargestSide = VEXO_FUZZ_LARGEST_SIDE;

void checkInBox(const char* when) {
    const int32_t hx = geometry.freeX / 2, hy = geometry.freeY / 2;
    const DisplayPosition& p = displayPosition;
    FUZZ_CHECK(p.left >= 0 && p.left <= 2 * hx && p.bottom >= geometry.totalHeight &&
                   p.bottom <= geometry.totalHeight + 2 * hy,
               "%s: group at (%d, %d), box 0..%d x %d..%d", when, p.left, p.bottom, 2 * hx, geometry.totalHeight,
               geometry.totalHeight + 2 * hy);
}

void checkLeg() {
    const MovementState& m = movement;
    FUZZ_CHECK(m.progress >= 0 && m.progress <= m.legLength, "progress %d of %d", m.progress, m.legLength);
    // legLength 0: no leg (planning found no usable target this time).
    if (m.legLength == 0) return;
    const int32_t hx = geometry.freeX / 2, hy = geometry.freeY / 2;
    const int64_t tx = int64_t{m.startX} + m.deltaX, ty = int64_t{m.startY} + m.deltaY;
    FUZZ_CHECK(tx >= 0 && tx <= 2 * hx && ty >= geometry.totalHeight && ty <= geometry.totalHeight + 2 * hy,
               "target (%lld, %lld) outside the box", (long long)tx, (long long)ty);
    FUZZ_CHECK(m.legLength == std::abs(m.deltaX) + std::abs(m.deltaY), "legLength %d for (%d, %d)", m.legLength,
               m.deltaX, m.deltaY);
    // No leg along a border, where the room allows another.
    FUZZ_CHECK(hx == 0 || m.deltaX != 0, "a leg with deltaX 0 in a room %d wide", 2 * hx);
    FUZZ_CHECK(hy == 0 || m.deltaY != 0, "a leg with deltaY 0 in a room %d high", 2 * hy);
    FUZZ_CHECK(m.halfSq >= 1, "halfSq %d", m.halfSq);
    const int32_t k = (m.legLength / 100 + 1) * settings.Speed;
    FUZZ_CHECK(m.legSpeed >= k / 2 + 2 && m.legSpeed <= k / 2 + k + 1, "legSpeed %d for k %d", m.legSpeed, k);
    const bool rising = settings.Gravity >= 0;
    FUZZ_CHECK(m.smoothedPace >= (rising ? 109 : 218) && m.smoothedPace <= (rising ? 1200 : 2400),
               "smoothedPace %d with Gravity %d", m.smoothedPace, settings.Gravity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    fake::reset();
    const int32_t w = static_cast<int32_t>(in.inRange(7, kLargestSide));
    const int32_t h = static_cast<int32_t>(in.inRange(11, kLargestSide));
    fake::state.screenWidth = w;
    fake::state.screenHeight = h;
    Settings& s = settings;
    s.xSize = in.i32();
    s.xSpace = in.i32();
    s.xSpace2 = in.i32();
    s.ySize = in.i32();
    s.ySpace = in.i32();
    s.ySpace5 = in.i32();
    s.Speed = in.i32();
    s.Gravity = in.i32();

    normaliseGeometry();
    fuzz::checkLayout(w, h);
    const Settings once = settings;
    const BlockGeometry geometryOnce = geometry;
    normaliseGeometry();
    FUZZ_CHECK(std::memcmp(&once, &settings, sizeof once) == 0 &&
                   std::memcmp(&geometryOnce, &geometry, sizeof geometryOnce) == 0,
               "a second normaliseGeometry changed the layout");

    fake::state.calendar = static_cast<int64_t>(in.u32());
    fake::state.milliseconds = in.u32();
    placeGroup();
    checkInBox("placed");
    FUZZ_CHECK(movement.legLength == 0, "a leg planned by placeGroup");
    restartMovementClock();
    advanceMovement();  // plans the first leg; its step is not applied
    checkLeg();

    for (int tick = 0; tick < kMaxTicks && !in.empty(); ++tick) {
        // Mostly timer-like ticks, now and then a long gap or none at all.
        const uint8_t kind = in.byte();
        uint32_t dt = kind < 200 ? kind : kind < 250 ? in.u16() : in.u32();
        fake::state.milliseconds += dt;
        const MovementState before = movement;
        const int readsBefore = fake::state.millisecondReads;
        advanceMovement();
        FUZZ_CHECK(fake::state.millisecondReads - readsBefore <= 1, "%d clock reads in one call",
                   fake::state.millisecondReads - readsBefore);
        const MoveStep step = moveStep;
        // At the time base itself (not merely the time of the last call:
        // a call that gave out no step leaves the time base behind).
        if (fake::state.milliseconds == before.lastTime && before.legLength != 0 &&
            before.progress < before.legLength) {
            FUZZ_CHECK(step.stepX == 0 && step.stepY == 0 && std::memcmp(&before, &movement, sizeof before) == 0,
                       "a call at the same time changed something");
        }
        displayPosition.left += step.stepX;
        displayPosition.bottom += step.stepY;
        checkInBox("moved");
        checkLeg();
        if (movement.legLength != 0 && movement.progress == movement.legLength && (step.stepX != 0 || step.stepY != 0)) {
            FUZZ_CHECK(displayPosition.left == movement.startX + movement.deltaX &&
                           displayPosition.bottom == movement.startY + movement.deltaY,
                       "a completed leg that did not end on its target");
        }
    }
    return 0;
}
