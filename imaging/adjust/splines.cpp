/*
 * Evaluates the B-spline at one position and turns the vertices of the other two splines into
 * polylines. The B-spline approximates its inner vertices, while Catmull-Rom and the natural cubic
 * pass through theirs. Vertices are used in the order they were added; nothing here sorts them.
 */
#include "imaging/adjust/splines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zf {

ZF_PUBLISHED(TBSpline) {
    c.Property("Interpolated", &TBSpline::Interpolated);
}
ZF_PUBLISHED(TCatmullRomSpline) {
    c.Property("CurveType", &TCatmullRomSpline::CurveType, &TCatmullRomSpline::SetCurveType);
}
ZF_IMPLEMENT_CLASS(TCubicSpline)

bool TBSpline::AddVertex(const TVertex& v) {
    if (FCount >= MaxVertices) {
        std::fprintf(stderr, "Maximum number of vertices reached.\n");
        return false;
    }
    FSlots[++FCount] = v;
    if (FCount >= 2) {
        auto mirror = [](const TVertex& a, const TVertex& b) {
            return TVertex{2 * a.X - b.X, 2 * a.Y - b.Y, 2 * a.Z - b.Z};
        };
        // Both mirrors are renewed on each addition, because the last vertex moves. They make the
        // curve start and end on the end vertices: (2a - b) / 6 + 4a / 6 + b / 6 = a.
        FSlots[0] = mirror(FSlots[1], FSlots[2]);
        FSlots[FCount + 1] = mirror(FSlots[FCount], FSlots[FCount - 1]);
    }
    return true;
}

TVertex TBSpline::Evaluate(float X) const {
    TVertex result;
    if (FCount == 0) return result;
    float minX = FSlots[1].X, maxX = FSlots[1].X;
    for (int i = 2; i <= FCount; ++i) {
        minX = std::min(minX, FSlots[i].X);
        maxX = std::max(maxX, FSlots[i].X);
    }
    float t = X < minX ? 0.0f : X > maxX ? 1.0f : maxX > minX ? (X - minX) / (maxX - minX) : 0.0f;
    // Vertices are spaced evenly in u whatever their X. With X at 0, 10 and 100, an argument of 50
    // gives t = 0.5 and u = 1, and the result's X is 0 / 6 + 40 / 6 + 100 / 6 = 23.3, not 50.
    float u = t * float(FCount - 1);
    int c = int(u);
    // Slot k sits at u = k - 1 and has no weight from a distance of 2 on, so this range covers
    // every slot that counts; the check below keeps it inside the filled slots.
    for (int k = c - 2; k <= c + 3; ++k) {
        if (k < 0 || k > FCount + 1) continue;
        float d = std::fabs(u - float(k - 1));
        if (d >= 2) continue;
        // Cubic B-spline weights: 2/3 at distance 0 and 1/6 at distance 1, always adding up to 1.
        float w = d < 1 ? d * d * d / 2 - d * d + 2.0f / 3 : (2 - d) * (2 - d) * (2 - d) / 6;
        result.X += w * FSlots[k].X;
        result.Y += w * FSlots[k].Y;
        result.Z += w * FSlots[k].Z;
    }
    return result;
}

TVertexArray TCatmullRomSpline::GetPoints(int Segments) const {
    if (FVertices.size() < 3 || Segments < 3) return FVertices;
    const TVertex& p0 = FVertices[0];
    const TVertex& p1 = FVertices[1];
    const TVertex& pn = FVertices.back();
    const TVertex& pm = FVertices[FVertices.size() - 2];
    TVertexArray q;
    q.push_back({(2 * p0.X - p1.X) / 2, 2 * p0.Y - p1.Y, 0});
    q.insert(q.end(), FVertices.begin(), FVertices.end());
    q.push_back({2 * pn.X - pm.X, 2 * pn.Y - pm.Y, 0});
    TVertexArray result;
    // The extra point at each end gives every pair of neighbouring vertices a window of four; only
    // the span from Q[1] to Q[2] is drawn.
    for (size_t w = 0; w + 3 < q.size(); ++w) {
        const TVertex* Q = &q[w];
        double t[4] = {0, 1, 2, 3};
        if (FCurveType != crtUniform) {
            // The knot step is the distance raised to this power: points 4 apart are 4 knots apart
            // when chordal, 2 when centripetal.
            double power = FCurveType == crtChordal ? 1.0 : 0.5;
            for (int i = 1; i < 4; ++i)
                t[i] = t[i - 1] + std::pow(std::hypot(double(Q[i].X) - Q[i - 1].X, double(Q[i].Y) - Q[i - 1].Y), power);
        }
        // Barry and Goldman's pyramid; coinciding knots fall back to the nearer point.
        auto lerp = [](double a, double b, double ta, double tb, double tt) {
            return tb == ta ? a : (tb - tt) / (tb - ta) * a + (tt - ta) / (tb - ta) * b;
        };
        auto at = [&](double tt, auto coord) {
            double a1 = lerp(coord(Q[0]), coord(Q[1]), t[0], t[1], tt);
            double a2 = lerp(coord(Q[1]), coord(Q[2]), t[1], t[2], tt);
            double a3 = lerp(coord(Q[2]), coord(Q[3]), t[2], t[3], tt);
            double b1 = lerp(a1, a2, t[0], t[2], tt);
            double b2 = lerp(a2, a3, t[1], t[3], tt);
            return lerp(b1, b2, t[1], t[2], tt);
        };
        result.push_back(Q[1]);
        // The two ends complete the Segments points of a span. An inner vertex therefore appears
        // twice, as the end of one span and the start of the next: 3 vertices with 5 segments give
        // 10 points.
        for (int j = 1; j <= Segments - 2; ++j) {
            double tt = t[1] + (t[2] - t[1]) * j / (Segments - 1);
            result.push_back({float(at(tt, [](const TVertex& v) { return double(v.X); })),
                              float(at(tt, [](const TVertex& v) { return double(v.Y); })), 0});
        }
        result.push_back(Q[2]);
    }
    return result;
}

TVertexArray TCubicSpline::GetPoints(int Segments) const {
    const int n = int(FVertices.size());
    if (n <= 2 || Segments <= 2) return FVertices;
    std::vector<double> a(n), b(n), c(n), r(n);
    auto X = [&](int i) { return double(FVertices[i].X); };
    auto Y = [&](int i) { return double(FVertices[i].Y); };
    // With r left at 0, these rows force the second derivative to 0 at both ends, which makes the
    // spline natural.
    b[0] = b[n - 1] = 1;
    for (int i = 1; i <= n - 2; ++i) {
        a[i] = (X(i) - X(i - 1)) / 6;
        b[i] = (X(i + 1) - X(i - 1)) / 3;
        c[i] = (X(i + 1) - X(i)) / 6;
        // The change of slope at vertex i. Equal neighbouring X values would divide by zero here.
        r[i] = (Y(i + 1) - Y(i)) / (X(i + 1) - X(i)) - (Y(i) - Y(i - 1)) / (X(i) - X(i - 1));
    }
    for (int i = 1; i < n; ++i) {
        double f = a[i] / b[i - 1];
        b[i] -= f * c[i - 1];
        r[i] -= f * r[i - 1];
    }
    // Needs the forward pass first: with the lower diagonal gone, only r still changes, and d = r
    // / b gives the second derivatives.
    for (int i = n - 2; i >= 0; --i) {
        double f = c[i] / b[i + 1];
        r[i] -= f * r[i + 1];
    }
    std::vector<double> d(n);
    for (int i = 0; i < n; ++i) d[i] = r[i] / b[i];
    TVertexArray result;
    for (int i = 0; i <= n - 2; ++i) {
        double h = X(i + 1) - X(i);
        for (int j = 0; j < Segments; ++j) {
            double A = j * h / Segments / h, B = 1 - A;
            // The cubic part vanishes at A = 0 and A = 1, so the vertices are hit exactly. For
            // (0,0), (1,1), (2,0), d[1] is -3 and the middle of the first span is 0.5 + 0.1875 =
            // 0.6875.
            double y = ((A * A * A - A) * d[i + 1] + (B * B * B - B) * d[i]) * h * h / 6 + Y(i) * B + Y(i + 1) * A;
            result.push_back({float(X(i) + h * A), float(y), 0});
        }
    }
    result.push_back({FVertices.back().X, FVertices.back().Y, 0});
    return result;
}

} // namespace zf
