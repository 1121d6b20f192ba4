// Arcs of paths: AddArc by centre and angles, and the endpoint arcs of path text checked against a
// reference written here from the endpoint-to-centre conversion of the SVG 1.1 implementation notes.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "rtl/exceptions.h"
#include "rtl/object.h"
#include "vector/core/path_data.h"

namespace zf {
namespace {

constexpr double Pi = std::numbers::pi;

// The arc's end points: the start (when the list had one) and the end of every curve.
std::vector<TvxPoint> CurveEnds(const TvxPathData& path) {
    std::vector<TvxPoint> ends;
    const auto& points = path.Points();
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].Kind != vxPathPointCurveTo) {
            ends.push_back(points[i].Point);
        } else {
            ends.push_back(points[i + 2].Point);
            i += 2;
        }
    }
    return ends;
}

TEST(PathArc, PiecesOfAQuarterTurnAtMost) {
    struct Case {
        float start, sweep;
        size_t curves;
    };
    const Case cases[] = {{0, 90, 1}, {0, 90.3f, 1}, {0, 91, 2}, {30, 180, 2}, {0, 360, 4},
                          {0, 450, 4}, {0, -450, 4}, {-45, -100, 2}, {725, 45, 1}};
    for (const Case& c : cases) {
        auto path = MakeOwned<TvxPathData>();
        path->AddArc({10, 10}, {5, 3}, c.start, c.sweep);
        ASSERT_EQ(path->Points().size(), 1 + 3 * c.curves) << c.start << " " << c.sweep;
        EXPECT_EQ(path->Points()[0].Kind, vxPathPointMoveTo);
        // A point at angle a lies at (cx + rx cos a, cy + ry sin a); positive turns clockwise (y down).
        const double sweep = std::clamp<double>(c.sweep, -360, 360);
        const double a0 = c.start * Pi / 180, a1 = (c.start + sweep) * Pi / 180;
        const TvxPoint first = path->Points().front().Point, last = path->LastPoint();
        EXPECT_NEAR(first.X, 10 + 5 * std::cos(a0), 1e-4);
        EXPECT_NEAR(first.Y, 10 + 3 * std::sin(a0), 1e-4);
        EXPECT_NEAR(last.X, 10 + 5 * std::cos(a1), 1e-3);
        EXPECT_NEAR(last.Y, 10 + 3 * std::sin(a1), 1e-3);
    }
    auto path = MakeOwned<TvxPathData>();
    path->AddArc({0, 0}, {1, 1}, 0, 90);
    EXPECT_NEAR(path->LastPoint().X, 0, 1e-6);
    EXPECT_NEAR(path->LastPoint().Y, 1, 1e-6); // clockwise on a y-down surface
    path->AddArc({0, 0}, {1, 1}, 0, 1e-9f);    // no sweep: nothing
    EXPECT_EQ(path->Points().size(), 4u);
    path->AddArc({0, 0}, {2, 2}, 0, -90); // a list with points: the start is joined by a line
    EXPECT_EQ(path->Points()[4], (TvxPathPoint{vxPathPointLineTo, {2, 0}}));
    EXPECT_NEAR(path->LastPoint().Y, -2, 1e-6);
    path->AppendArc({0, 0}, {2, 2}, -90, -90); // continues without a leading point
    EXPECT_EQ(path->Points().size(), 11u);
}

// --- the endpoint arcs ----------------------------------------------------------------------------

struct Arc {
    TvxPoint p1;
    TvxPoint radius;
    float angle;
    bool largeArc, sweep;
    TvxPoint p2;
};

// Centre parametrisation of an endpoint arc, straight from the implementation notes (F.6.5 and the
// out-of-range radii of F.6.6), with the vector angle taken by atan2.
struct CenterArc {
    double cx, cy, rx, ry, phi, theta1, dtheta;
};

CenterArc Reference(const Arc& a) {
    const double x1 = a.p1.X, y1 = a.p1.Y, x2 = a.p2.X, y2 = a.p2.Y;
    double rx = std::fabs(a.radius.X), ry = std::fabs(a.radius.Y);
    const double phi = a.angle * Pi / 180;
    const double c = std::cos(phi), s = std::sin(phi);
    // Step 1: (x1', y1').
    const double xp = c * (x1 - x2) / 2 + s * (y1 - y2) / 2;
    const double yp = -s * (x1 - x2) / 2 + c * (y1 - y2) / 2;
    // Radii too small for the end points are scaled up.
    const double lambda = xp * xp / (rx * rx) + yp * yp / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    // Step 2: (cx', cy').
    const double num = rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp;
    const double den = rx * rx * yp * yp + ry * ry * xp * xp;
    double root = std::sqrt(std::max(0.0, num / den));
    if (a.largeArc == a.sweep) root = -root;
    const double cxp = root * rx * yp / ry, cyp = -root * ry * xp / rx;
    // Step 3: the centre.
    const double cx = c * cxp - s * cyp + (x1 + x2) / 2;
    const double cy = s * cxp + c * cyp + (y1 + y2) / 2;
    // Step 4: the angles.
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double ux = (xp - cxp) / rx, uy = (yp - cyp) / ry;
    const double vx = (-xp - cxp) / rx, vy = (-yp - cyp) / ry;
    const double theta1 = angle(1, 0, ux, uy);
    double dtheta = std::fmod(angle(ux, uy, vx, vy), 2 * Pi);
    if (!a.sweep && dtheta > 0) dtheta -= 2 * Pi;
    if (a.sweep && dtheta < 0) dtheta += 2 * Pi;
    return {cx, cy, rx, ry, phi, theta1, dtheta};
}

// The angle of a point on the reference ellipse, and its distance from the ellipse in radii (1 = on it).
void OnEllipse(const CenterArc& e, TvxPoint p, double& t, double& radius) {
    const double dx = p.X - e.cx, dy = p.Y - e.cy;
    const double c = std::cos(e.phi), s = std::sin(e.phi);
    const double ux = (dx * c + dy * s) / e.rx, uy = (-dx * s + dy * c) / e.ry;
    t = std::atan2(uy, ux);
    radius = std::hypot(ux, uy);
}

double Wrap(double a) { return std::remainder(a, 2 * Pi); }

void PrintTo(const Arc& a, std::ostream* os) {
    *os << "(" << a.p1.X << "," << a.p1.Y << ") r(" << a.radius.X << "," << a.radius.Y << ") phi " << a.angle
        << " large " << a.largeArc << " sweep " << a.sweep << " (" << a.p2.X << "," << a.p2.Y << ")";
}

class PathArcSvg : public ::testing::TestWithParam<Arc> {};

TEST_P(PathArcSvg, AgreesWithTheCentreParametrisation) {
    const Arc& a = GetParam();
    const CenterArc ref = Reference(a);
    auto path = MakeOwned<TvxPathData>();
    path->MoveTo(a.p1);
    path->AddArcSvg(a.p1, a.radius, a.angle, a.largeArc, a.sweep, a.p2);

    const std::vector<TvxPoint> ends = CurveEnds(*path);
    ASSERT_GE(ends.size(), 2u);
    const double scale = std::max(ref.rx, ref.ry);
    EXPECT_NEAR(ends.back().X, a.p2.X, 1e-4 * scale + 1e-4);
    EXPECT_NEAR(ends.back().Y, a.p2.Y, 1e-4 * scale + 1e-4);

    // Every piece end lies on the reference ellipse; the pieces run from theta1 over dtheta in its direction.
    double previous = 0, swept = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        double t, radius;
        OnEllipse(ref, ends[i], t, radius);
        EXPECT_NEAR(radius, 1, 1e-4) << "end " << i;
        if (i == 0) {
            EXPECT_NEAR(Wrap(t - ref.theta1), 0, 1e-4);
        } else {
            const double step = Wrap(t - previous);
            EXPECT_LE(std::fabs(step), Pi / 2 + 0.011) << "end " << i;
            EXPECT_GE(step * ref.dtheta, 0) << "end " << i;
            swept += step;
        }
        previous = t;
    }
    EXPECT_NEAR(swept, ref.dtheta, 1e-3);

    // The curves stay on the ellipse between their ends too.
    const auto& points = path->Points();
    for (size_t i = 1; i + 2 < points.size(); i += 3) {
        const TvxPoint p0 = points[i - 1].Point, p1 = points[i].Point, p2 = points[i + 1].Point,
                       p3 = points[i + 2].Point;
        const TvxPoint mid{(p0.X + 3 * p1.X + 3 * p2.X + p3.X) / 8, (p0.Y + 3 * p1.Y + 3 * p2.Y + p3.Y) / 8};
        double t, radius;
        OnEllipse(ref, mid, t, radius);
        EXPECT_NEAR(radius, 1, 1e-3) << "curve at " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathArcSvg,
    ::testing::Values(
        // Flags: the four arcs between two points on a circle that fits them twice.
        Arc{{0, 0}, {10, 10}, 0, false, false, {10, 10}}, Arc{{0, 0}, {10, 10}, 0, false, true, {10, 10}},
        Arc{{0, 0}, {10, 10}, 0, true, false, {10, 10}}, Arc{{0, 0}, {10, 10}, 0, true, true, {10, 10}},
        // A half circle, both ways.
        Arc{{0, 0}, {5, 5}, 0, false, true, {10, 0}}, Arc{{0, 0}, {5, 5}, 0, false, false, {10, 0}},
        // Radii too small: scaled up until the arc fits (a half ellipse), whatever the flags.
        Arc{{0, 0}, {1, 1}, 0, false, true, {10, 0}}, Arc{{0, 0}, {1, 1}, 0, true, true, {10, 0}},
        Arc{{3, -2}, {2, 1}, 60, true, false, {13, 8}},
        // Negative radii count by their size.
        Arc{{0, 0}, {-5, -3}, 0, false, true, {4, 3}},
        // Rotated ellipses.
        Arc{{0, 0}, {20, 10}, 30, true, false, {15, 5}}, Arc{{0, 0}, {20, 10}, 30, false, true, {15, 5}},
        Arc{{-7, 4}, {12, 5}, -45, true, true, {6, -3}}, Arc{{100, 50}, {40, 25}, 200, false, false, {130, 90}},
        // Nearly a whole turn.
        Arc{{0, 0}, {5, 5}, 0, true, true, {0.5f, 0}}, Arc{{0, 0}, {5, 5}, 0, true, false, {0.5f, 0}}));

TEST(PathArcSvgErrors, ArcsWithoutACentreRaise) {
    auto path = MakeOwned<TvxPathData>();
    path->MoveTo({0, 0});
    EXPECT_THROW(path->AddArcSvg({0, 0}, {0, 0}, 0, false, true, {10, 10}), EMathError);
    EXPECT_THROW(path->AddArcSvg({0, 0}, {0, 5}, 0, false, true, {10, 10}), EMathError);
    EXPECT_THROW(path->AddArcSvg({5, 5}, {3, 3}, 0, false, true, {5, 5}), EMathError);
    EXPECT_EQ(path->Points().size(), 1u);
}

} // namespace
} // namespace zf
