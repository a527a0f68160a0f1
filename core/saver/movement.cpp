#include "core/saver/movement.h"

#include <cstdlib>

#include "core/ports/clock.h"
#include "core/ports/screen.h"
#include "core/saver/geometry.h"
#include "core/saver/random.h"

MovementState movement = initialMovement;
MoveStep moveStep = {};

namespace {

// Planning draws fresh targets until one is usable. On an ordinary screen
// that takes a few tries; the bound only matters where the room leaves few
// or no usable targets, and then the group waits a tick and tries again.
constexpr int kPlanningTries = 100;

int32_t signedDraw() { return static_cast<int16_t>(r250Next()); }

int32_t signOf(int32_t v) { return v < 0 ? -1 : 1; }

bool planLeg() {
    MovementState& m = movement;
    const int32_t hx = geometry.freeX / 2;
    const int32_t hy = geometry.freeY / 2;
    // With no room in either direction every target is the start.
    if (hx == 0 && hy == 0) return false;

    for (int attempt = 0; attempt < kPlanningTries; ++attempt) {
        m.startX = displayPosition.left;
        m.startY = displayPosition.bottom;
        const int32_t a = signedDraw();
        const int32_t b = signedDraw();
        const int32_t c = signedDraw();
        const int32_t d = signedDraw();
        int32_t rx = a - b;
        int32_t ry = c - d;
        // In a room of a single column (or row) the offset keeps its other
        // coordinate, so that the legs run along the other axis.
        if (std::abs(rx) > hx) {
            if (hx != 0) ry = (hx * ry) / std::abs(rx);
            rx = hx * signOf(rx);
        }
        if (std::abs(ry) > hy) {
            if (hy != 0) rx = (hy * rx) / std::abs(ry);
            ry = hy * signOf(ry);
        }
        const int32_t tx = hx + rx;
        const int32_t ty = geometry.totalHeight + hy + ry;
        // A target on the start's x or y is drawn again; where the room is
        // a single column (or row), every target shares that coordinate.
        if (hx != 0 && tx == m.startX) continue;
        if (hy != 0 && ty == m.startY) continue;
        m.deltaX = tx - m.startX;
        m.deltaY = ty - m.startY;
        m.legLength = std::abs(m.deltaX) + std::abs(m.deltaY);
        m.halfSq = (m.legLength / 2) * (m.legLength / 2);
        // Only a one-pixel leg along one axis has a zero half; the pace
        // divides by it.
        if (m.halfSq == 0) m.halfSq = 1;
        m.progress = 0;
        // The speed number counts the leg in 96-DPI pixels and is scaled
        // to the display's own, so that the group moves at the same speed
        // on the glass at every DPI (at 96 both are the identity).
        const int32_t dpi = screenDpi();
        const int32_t k = (layoutPixels(m.legLength, dpi) / 100 + 1) * settings.Speed;
        m.legSpeed = screenPixels(static_cast<int32_t>(r250Next() % k) + k / 2 + 2, dpi);
        return true;
    }
    return false;
}

}  // namespace

void placeGroup() {
    r250Seed();
    placeGroupAtRandom();
}

void placeGroupAtRandom() {
    displayPosition.left = static_cast<int32_t>(r250Next() % geometry.freeX);
    displayPosition.bottom = static_cast<int32_t>(r250Next() % geometry.freeY) + geometry.totalHeight;
    movement.legLength = 0;
}

void restartMovementClock() { movement.lastTime = millisecondClock(); }

int32_t legPace(int32_t progress, int32_t gravity) {
    const MovementState& m = movement;
    int64_t q = static_cast<int64_t>(m.halfSq) - static_cast<int64_t>(progress) * (m.legLength - progress);
    if (q < 0) q = 0;
    if (gravity >= 0) {
        return static_cast<int32_t>(120000 / ((q * gravity * 100) / m.halfSq + 100));
    }
    const int64_t base = 2400 / (1 - gravity);
    return static_cast<int32_t>(base + (base * q * -gravity) / m.halfSq);
}

void advanceMovement() {
    MovementState& m = movement;
    MoveStep& step = moveStep;

    if (m.legLength == 0 || m.progress >= m.legLength) {
        if (!planLeg()) {
            m.legLength = 0;
            m.progress = 0;
            step = MoveStep{0, 0};
            return;
        }
    }

    const uint32_t now = millisecondClock();
    const uint32_t dt = now - m.lastTime;
    if (dt == 0) {
        step = MoveStep{0, 0};
        return;
    }

    const int32_t pace = legPace(m.progress, settings.Gravity);
    m.smoothedPace = (pace + 2 * m.smoothedPace) / 3;
    m.smoothedSpeed = (m.legSpeed + 2 * m.smoothedSpeed) / 3;
    // The truncating average never rises from 0 toward a leg speed of 2
    // (Speed 1 on a first leg under 100 pixels); such a leg moves, slowly.
    if (m.smoothedSpeed == 0) m.smoothedSpeed = 1;

    const int64_t advance = (static_cast<int64_t>(dt) * m.smoothedSpeed) / m.smoothedPace;
    const int64_t progress = m.progress + advance;
    m.progress = progress >= m.legLength ? m.legLength : static_cast<int32_t>(progress);

    step.stepX = m.startX + (m.progress * m.deltaX) / m.legLength - displayPosition.left;
    step.stepY = m.startY + (m.progress * m.deltaY) / m.legLength - displayPosition.bottom;
    if (step.stepX == 0 && step.stepY == 0) return;

    const int32_t code = step.stepX == 0 ? 1 : (step.stepY == 0 ? -1 : 2);
    if (m.lastDirCode + code == 0) {
        step = MoveStep{0, 0};
        m.lastDirCode = code;
        return;
    }
    m.lastDirCode = code;
    m.lastTime = now;
}
