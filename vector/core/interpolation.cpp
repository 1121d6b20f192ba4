/*
 * Blends numbers, angles and colours linearly between a start and a stop value.
 */
#include "vector/core/interpolation.h"

#include <algorithm>
#include <cmath>

namespace zf {

float vxInterpolateSingle(float start, float stop, float t) {
    return start + (stop - start) * t;
}

float vxInterpolateRotation(float start, float stop, float t) {
    return vxInterpolateSingle(start, stop, t);
}

TvxColor vxInterpolateColor(TvxColor start, TvxColor stop, float t) {
    double f = std::clamp(t, 0.0f, 1.0f);
    TvxColor result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int from = (start >> shift) & 255;
        int to = (stop >> shift) & 255;
        // The step is cut toward zero, so halfway from 0 to 255 gives 127 and halfway back gives
        // 128.
        int value = from + static_cast<int>(std::trunc((to - from) * f));
        result |= TvxColor(value & 255) << shift;
    }
    return result;
}

} // namespace zf
