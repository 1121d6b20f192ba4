/*
 * Works on integer points and rectangles by computing in floating point and converting back at the
 * end. The rectangle turners call one another, from RotateRectToPolygon down to RotatePoints,
 * which does the turning. EllipsePoints mirrors the quarter that EllipseSpans computes into a full
 * outline. ScaleRectToRect stands alone and reports by its result whether anything is left to
 * draw.
 */
#include "helpers/integer_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rtl/exceptions.h"
#include "rtl/numbers.h"

namespace zf {

TPoint RectCenter(const TRect& rect) {
    // A half goes to the even neighbour: edges 0 and 5 give 2.5 and so 2, edges 0 and 7 give 3.5
    // and so 4.
    return {static_cast<int>(Round((rect.Right - rect.Left) / 2.0 + rect.Left)),
            static_cast<int>(Round((rect.Bottom - rect.Top) / 2.0 + rect.Top))};
}

void RotatePoints(std::span<TPoint> points, TPoint center, float angle) {
    const auto s = static_cast<float>(std::sin(static_cast<long double>(angle)));
    const auto c = static_cast<float>(std::cos(static_cast<long double>(angle)));
    for (TPoint& p : points) {
        // Both distances are taken before p changes, because the new Y also depends on the old X.
        // A quarter turn takes the offset (10, 0) to (0, 10), which is downwards on screen.
        const double dx = p.X - center.X;
        const double dy = p.Y - center.Y;
        p.X = center.X + static_cast<int>(Round(dx * c - dy * s));
        p.Y = center.Y + static_cast<int>(Round(dx * s + dy * c));
    }
}

TRect RotateRect(const TRect& rect, TPoint center, std::span<TPoint> polygon, double angle) {
    if (polygon.size() != 4)
        throw Exception("Invalid number of points for RotateRect. Make sure that APolygon has a length of 4 "
                        "elements");
    polygon[0] = {rect.Left, rect.Top};
    polygon[1] = {rect.Right, rect.Top};
    polygon[2] = {rect.Right, rect.Bottom};
    polygon[3] = {rect.Left, rect.Bottom};
    RotatePoints(polygon, center, static_cast<float>(angle * std::numbers::pi / 180));
    // Starts from a real corner; starting from zeros would stretch the bounds to the origin.
    TRect bounds{polygon[0].X, polygon[0].Y, polygon[0].X, polygon[0].Y};
    for (const TPoint& p : polygon) {
        bounds.Left = std::min(bounds.Left, p.X);
        bounds.Top = std::min(bounds.Top, p.Y);
        bounds.Right = std::max(bounds.Right, p.X);
        bounds.Bottom = std::max(bounds.Bottom, p.Y);
    }
    return bounds;
}

TRect RotateRectAroundCenter(const TRect& rect, std::span<TPoint> polygon, double angle) {
    return RotateRect(rect, RectCenter(rect), polygon, angle);
}

TRect RotateRectToPolygon(const TRect& rect, double angle) {
    TPoint polygon[4];
    // The turned corners are dropped here; only their bounds are returned.
    return RotateRectAroundCenter(rect, polygon, angle);
}

bool ScaleRectToRect(const TRect& inner, const TRect& outer, TRect& result) {
    // Keeps the divisions below from dividing by zero when inner has no width or height.
    auto nonZero = [](double v) { return v == 0 ? 0.000001 : v; };
    const double ow = outer.Right - outer.Left;
    const double oh = outer.Bottom - outer.Top;
    const double iw = nonZero(inner.Right - inner.Left);
    const double ih = nonZero(inner.Bottom - inner.Top);
    const double sx = ow / iw;
    const double sy = oh / ih;
    double width, height;
    // The smaller factor decides, so both sides fit. An inner of 100 x 50 in an outer of 200 x 200
    // has factors 2 and 4, which gives 200 x 100, placed from y 50 to 150 in an outer that starts
    // at 0.
    if (sx < sy) {
        width = ow;
        height = static_cast<double>(Round(ih * sx));
    } else {
        width = static_cast<double>(Round(iw * sy));
        height = oh;
    }
    const double cx = ow / 2 + outer.Left;
    const double cy = oh / 2 + outer.Top;
    const TRect scaled{
        static_cast<int>(std::trunc(cx - width / 2)), static_cast<int>(std::trunc(cy - height / 2)),
        static_cast<int>(std::trunc(cx + width / 2)), static_cast<int>(std::trunc(cy + height / 2))};
    result = {std::max(scaled.Left, outer.Left), std::max(scaled.Top, outer.Top),
              std::min(scaled.Right, outer.Right), std::min(scaled.Bottom, outer.Bottom)};
    if (result.Right <= result.Left || result.Bottom <= result.Top) {
        result = {};
        return false;
    }
    return true;
}

void EllipseSpans(TPoint radii, std::vector<int>& spans) {
    // A negative radii.Y gives an empty list, and 0 gives a single row.
    spans.assign(static_cast<size_t>(std::max(radii.Y, -1) + 1), 0);
    if (spans.empty()) return;
    for (int degree = 0; degree <= 90; ++degree) {
        const double a = degree * std::numbers::pi / 180;
        const auto row = static_cast<size_t>(std::llabs(Round(radii.Y * std::sin(a))));
        // Several degrees can round to the same row; the last one wins, which is the narrowest.
        spans[row] = static_cast<int>(std::llabs(Round(radii.X * std::cos(a))));
    }
    // One-degree steps miss rows of a tall ellipse: with radii.Y 100, degree 1 already lands on
    // row 2. Row 1 then takes the width of the next row above 0. The last row is left out, as its
    // width at 90 degrees is rightly 0.
    for (size_t row = 0; row + 1 < spans.size(); ++row) {
        if (spans[row] != 0) continue;
        const auto above = std::find_if(spans.begin() + static_cast<ptrdiff_t>(row) + 1, spans.end(),
                                        [](int span) { return span > 0; });
        if (above != spans.end()) spans[row] = *above;
    }
}

void EllipsePoints(TPoint center, TPoint radii, std::vector<TPoint>& points) {
    std::vector<int> spans;
    EllipseSpans(radii, spans);
    const int last = static_cast<int>(spans.size()) - 1;
    points.clear();
    points.reserve(spans.size() * 4);
    // The quarters run clockwise on screen: right side downwards, left side up to the centre row,
    // on to the top, then down the right side. The points can be joined in order, and those on the
    // centre row occur twice.
    for (int r = 0; r <= last; ++r)
        points.push_back({center.X + spans[r], center.Y + r});
    for (int r = last; r >= 0; --r)
        points.push_back({center.X - spans[r], center.Y + r});
    for (int r = 0; r <= last; ++r)
        points.push_back({center.X - spans[r], center.Y - r});
    for (int r = last; r >= 0; --r)
        points.push_back({center.X + spans[r], center.Y - r});
}

float ScaleProportional(float a, float b, float c) {
    // For example a = 4, b = 10, c = 2 gives 5; a must not be 0 for a finite result.
    return b * c / a;
}

void SwapInt(int& a, int& b) {
    std::swap(a, b);
}

} // namespace zf
