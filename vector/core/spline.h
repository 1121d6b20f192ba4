#pragma once
// TvxSpline: the natural cubic spline through a polygon's points, at the parameters 0, 1, ..., n.

#include <vector>

#include "rtl/object.h"
#include "vector/core/types.h"

namespace zf {

class TvxSpline : public TObject {
    ZF_CLASS(TvxSpline, TObject)
public:
    // One segment's cubic ((D t + C) t + B) t + A in the global parameter t.
    struct TSegment {
        float D = 0, C = 0, B = 0, A = 0;
    };

    explicit TvxSpline(const TvxPolygon& polygon);

    // The curve at t; beyond the ends the first or last segment is extrapolated. (0, 0) with fewer than two
    // points.
    void SplineXY(float t, float& x, float& y) const;
    int PointCount() const { return FCount; }

private:
    float Evaluate(const std::vector<TSegment>& segments, float t) const;

    std::vector<TSegment> FX;
    std::vector<TSegment> FY;
    int FCount;
};

} // namespace zf
