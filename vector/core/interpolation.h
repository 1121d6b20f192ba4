#pragma once
// Linear interpolation of plain values (t from 0 to 1).

#include "vector/core/types.h"

namespace zf {

float vxInterpolateSingle(float start, float stop, float t);
// Angles are not wrapped: 350 to 10 runs back through 180.
float vxInterpolateRotation(float start, float stop, float t);
// Per channel, alpha included; t is limited to [0, 1].
TvxColor vxInterpolateColor(TvxColor start, TvxColor stop, float t);

} // namespace zf
