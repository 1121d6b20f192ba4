/*
 * Fits a smooth curve by solving for the slope at every point, separately for X and Y. The
 * constructor splits the polygon into coordinates and SplineSegments turns each list into one
 * cubic per gap. SplineXY then only picks a segment and evaluates it, so later changes to the
 * polygon do not reach the curve.
 */
#include "vector/core/spline.h"

#include <cmath>

namespace zf {

ZF_IMPLEMENT_CLASS(TvxSpline)

namespace {

// The segments of one coordinate; all arithmetic in single precision, as the curve is stored.
std::vector<TvxSpline::TSegment> SplineSegments(const std::vector<float>& p) {
    const int n = static_cast<int>(p.size()) - 1;
    if (n < 1) return {};
    std::vector<float> d(n + 1), w(n + 1), u(n + 1), y(n + 1), m(n + 1);
    // The end rows state zero curvature: 2 m[0] + m[1] = d[0], and likewise at n.
    d[0] = 3 * (p[1] - p[0]);
    d[n] = 3 * (p[n] - p[n - 1]);
    for (int i = 1; i < n; ++i)
        d[i] = 3 * (p[i + 1] - p[i - 1]);

    // Cholesky factors of the tridiagonal system (2 4 4 ... 4 2 on the diagonal, 1 beside it).
    w[0] = 1.4142135f;
    u[0] = 1 / w[0];
    for (int i = 1; i < n; ++i) {
        // The root stays real: u starts at 0.7071 and shrinks, so w[1] = sqrt(3.5) = 1.8708.
        w[i] = std::sqrt(4 - u[i - 1] * u[i - 1]);
        u[i] = 1 / w[i];
    }
    w[n] = std::sqrt(2 - u[n - 1] * u[n - 1]);
    // Forward substitution gives y, then the backward pass gives the slopes m. Values 0, 1, 0 have
    // d = 3, 0, -3 and slopes 1.5, 0, -1.5.
    y[0] = d[0] / w[0];
    for (int i = 1; i <= n; ++i)
        y[i] = (d[i] - u[i - 1] * y[i - 1]) / w[i];
    m[n] = y[n] / w[n];
    for (int i = n - 1; i >= 0; --i)
        m[i] = (y[i] - u[i] * m[i + 1]) / w[i];

    std::vector<TvxSpline::TSegment> segments(n);
    for (int i = 0; i < n; ++i) {
        const float a = p[i], b = m[i];
        // c and dd make the cubic meet p[i + 1] with slope m[i + 1] at s = 1. For 0, 1, 0 the
        // first segment is 1.5 s - 0.5 s^3, which is 1 at s = 1.
        const float c = 3 * (p[i + 1] - p[i]) - 2 * m[i] - m[i + 1];
        const float dd = 2 * (p[i] - p[i + 1]) + m[i] + m[i + 1];
        const float fi = static_cast<float>(i);
        // The local cubic in s = t - i, rewritten in t.
        segments[i] = {dd, c - 3 * fi * dd, 3 * fi * fi * dd - 2 * fi * c + b,
                       ((c - fi * dd) * fi - b) * fi + a};
    }
    return segments;
}

} // namespace

TvxSpline::TvxSpline(const TvxPolygon& polygon) : FCount(static_cast<int>(polygon.size())) {
    std::vector<float> xs, ys;
    xs.reserve(polygon.size());
    ys.reserve(polygon.size());
    for (const TvxPoint& pt : polygon) {
        xs.push_back(pt.X);
        ys.push_back(pt.Y);
    }
    FX = SplineSegments(xs);
    FY = SplineSegments(ys);
}

float TvxSpline::Evaluate(const std::vector<TSegment>& segments, float t) const {
    if (segments.empty()) return 0;
    int index;
    if (t <= 0)
        index = 0;
    else if (t > static_cast<float>(FCount - 1))
        index = FCount - 1;
    else
        index = static_cast<int>(std::trunc(t));
    // No segment starts at the last point. With three points, t = 2 and t = 5 both give index 2
    // and step back to segment 1.
    if (index == FCount - 1) --index;
    const TSegment& s = segments[index];
    return ((s.D * t + s.C) * t + s.B) * t + s.A;
}

void TvxSpline::SplineXY(float t, float& x, float& y) const {
    x = Evaluate(FX, t);
    y = Evaluate(FY, t);
}

} // namespace zf
