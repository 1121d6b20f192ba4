#include "vector/core/path_flatten.h"

#include <algorithm>
#include <cmath>

#include "rtl/numbers.h"
#include "vector/core/path_data.h"

namespace zf {

namespace {

// The segment length: a hundredth of the smaller side times the flatness, at least 0.05.
float FlattenStep(const TvxRect& bounds, float flatness) {
    const float step = std::min((bounds.Right - bounds.Left) / 100, (bounds.Bottom - bounds.Top) / 100) * flatness;
    return step < 0.05f ? 0.05f : step;
}

// Paths come from files: coordinates near 10^9 on a thin path would ask for billions of points. A curve
// makes at most kMaxCurvePoints, and one flattening at most kMaxFlattenPoints beyond two per curve.
constexpr int kMaxCurvePoints = 10000;
constexpr size_t kMaxFlattenPoints = size_t(1) << 20;

// Measured from the first control point to the end point, not from the start; taken from budget.
int SegmentCount(TvxPoint c1, TvxPoint e, float step, size_t& budget) {
    const float dx = e.X - c1.X, dy = e.Y - c1.Y;
    const double wanted = double(std::sqrt(dx * dx + dy * dy)) / step;
    int n = 2; // also for a length that is no number
    if (wanted >= kMaxCurvePoints) n = kMaxCurvePoints;
    else if (wanted >= 2) n = static_cast<int>(Round(wanted));
    n = static_cast<int>(std::min<size_t>(size_t(n), std::max<size_t>(budget, 2)));
    budget -= std::min<size_t>(budget, size_t(n));
    return n;
}

// The curve at index i is complete only when its two following points exist.
bool CompleteCurve(const std::vector<TvxPathPoint>& points, size_t i) { return i + 2 < points.size(); }

} // namespace

TvxPolygon BezierPoints(TvxPoint p0, TvxPoint p1, TvxPoint p2, TvxPoint p3, int n) {
    TvxPolygon result;
    if (n <= 0) return result;
    const float cx = 3 * (p1.X - p0.X), cy = 3 * (p1.Y - p0.Y);
    const float bx = 3 * (p2.X - p1.X) - cx, by = 3 * (p2.Y - p1.Y) - cy;
    const float ax = p3.X - p0.X - cx - bx, ay = p3.Y - p0.Y - cy - by;
    const float dt = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    result.reserve(static_cast<size_t>(n));
    float t = 0;
    for (int i = 0; i < n; ++i) {
        const float t2 = t * t, t3 = t2 * t;
        result.push_back({ax * t3 + bx * t2 + cx * t + p0.X, ay * t3 + by * t2 + cy * t + p0.Y});
        t += dt;
    }
    return result;
}

void TvxPathData::Flatten(float flatness) {
    if (FPoints.empty()) return;
    const float step = FlattenStep(GetBounds(), flatness);
    size_t budget = kMaxFlattenPoints;
    const std::vector<TvxPathPoint> old = std::move(FPoints);
    FPoints.clear();
    TvxPoint c;
    for (size_t i = 0; i < old.size(); ++i) {
        const TvxPathPoint& p = old[i];
        switch (p.Kind) {
        case vxPathPointMoveTo:
            MoveTo(p.Point);
            c = p.Point;
            break;
        case vxPathPointLineTo:
            LineTo(p.Point);
            c = p.Point;
            break;
        case vxPathPointClose: ClosePath(); break;
        case vxPathPointCurveTo: {
            if (!CompleteCurve(old, i)) {
                i = old.size();
                break;
            }
            const TvxPoint c1 = p.Point, c2 = old[i + 1].Point, e = old[i + 2].Point;
            for (const TvxPoint& q : BezierPoints(c, c1, c2, e, SegmentCount(c1, e, step, budget))) LineTo(q);
            c = e;
            i += 2;
            break;
        }
        }
    }
    Change();
}

void TvxPathData::FlattenToPolygon(TvxPolygon& polygon, TvxPoint& polygonSize, float flatness) const {
    polygon.clear();
    polygonSize = {0, 0};
    if (FPoints.empty()) return;
    const TvxRect bounds = GetBounds();
    const float step = FlattenStep(bounds, flatness);
    size_t budget = kMaxFlattenPoints;
    TvxPoint c, f;
    for (size_t i = 0; i < FPoints.size(); ++i) {
        const TvxPathPoint& p = FPoints[i];
        switch (p.Kind) {
        case vxPathPointMoveTo:
            polygon.push_back(p.Point);
            c = f = p.Point;
            break;
        case vxPathPointLineTo:
            polygon.push_back(p.Point);
            c = p.Point;
            break;
        case vxPathPointCurveTo: {
            if (!CompleteCurve(FPoints, i)) {
                i = FPoints.size();
                break;
            }
            const TvxPoint c1 = p.Point, c2 = FPoints[i + 1].Point, e = FPoints[i + 2].Point;
            for (const TvxPoint& q : BezierPoints(c, c1, c2, e, SegmentCount(c1, e, step, budget))) polygon.push_back(q);
            c = e;
            i += 2;
            break;
        }
        case vxPathPointClose:
            polygon.push_back(f);
            polygon.push_back(ClosePolygon);
            break;
        }
    }
    polygonSize = {std::fabs(bounds.Right - bounds.Left), std::fabs(bounds.Bottom - bounds.Top)};
}

} // namespace zf
