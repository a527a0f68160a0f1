// How an output's scale maps the saver's surface onto its pixels. A
// compositor tells the scale as a whole number (wl_output.scale, with
// wl_surface.set_buffer_scale), or, where it offers fractional scaling
// (wp_fractional_scale_v1 with wp_viewporter), in 120ths: 1.25 is 150.
// The scale is kept in 120ths either way.
#pragma once

#include <cstdint>

#include "core/ports/screen.h"

constexpr int32_t kScaleDenominator = 120;

// A length of the surface (in the compositor's units) in the buffer's
// pixels at scale120: rounded half away from zero, as the fractional
// scale's buffers are sized.
constexpr int32_t bufferLength(int32_t surfaceLength, int32_t scale120) {
    const int64_t product = static_cast<int64_t>(surfaceLength) * scale120;
    return static_cast<int32_t>((product + kScaleDenominator / 2) / kScaleDenominator);
}

// The DPI that the saver draws at, the settings counting 96-DPI pixels:
// 96 at scale 1, 120 at 1.25, 144 at 1.5, 192 at 2; a scale below 1
// counts as 1, as on the other platforms a DPI below 96 does.
constexpr int32_t outputDpi(int32_t scale120) {
    if (scale120 < kScaleDenominator) return kBaseDpi;
    return static_cast<int32_t>((static_cast<int64_t>(kBaseDpi) * scale120 + kScaleDenominator / 2) /
                                kScaleDenominator);
}
