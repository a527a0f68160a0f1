/*
 * Clips the source rectangle to the window, moves the whole and the clipped one alike, and cuts
 * what the first has beyond the second into strips.
 */
#include "platform/common/scroll_source.h"

#include <algorithm>

int outsideSourceParts(const Rect& rect, int32_t dx, int32_t dy, int32_t width, int32_t height, Rect parts[4]) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return 0;
    const Rect dest = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    const Rect inner = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width),
                        std::min(rect.bottom, height)};
    if (inner.right <= inner.left || inner.bottom <= inner.top) {
        parts[0] = dest;
        return 1;
    }
    const Rect moved = {inner.left + dx, inner.top + dy, inner.right + dx, inner.bottom + dy};
    int n = 0;
    // Strips above and below take the full width, those at the sides just moved's height, so none
    // overlap. Rows 0 to 50 of a window 40 high, moved by -10, give one strip, rows 30 to 40.
    if (moved.top > dest.top) parts[n++] = Rect{dest.left, dest.top, dest.right, moved.top};
    if (moved.bottom < dest.bottom) parts[n++] = Rect{dest.left, moved.bottom, dest.right, dest.bottom};
    if (moved.left > dest.left) parts[n++] = Rect{dest.left, moved.top, moved.left, moved.bottom};
    if (moved.right < dest.right) parts[n++] = Rect{moved.right, moved.top, dest.right, moved.bottom};
    return n;
}
