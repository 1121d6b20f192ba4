#pragma once
// Flattening of cubic curves into points, shared by TvxPathData::Flatten and FlattenToPolygon.

#include "vector/core/types.h"

namespace zf {

// n points of the cubic from p0 (control points p1, p2) to p3, for t = 0, 1/(n-1), ... accumulated in
// single precision; the first is p0. No point for n <= 0.
TvxPolygon BezierPoints(TvxPoint p0, TvxPoint p1, TvxPoint p2, TvxPoint p3, int n);

} // namespace zf
