/*
 * Pins the easing formulas, which take elapsed time t, start value b, total change c and duration
 * d and return the value at that moment. A table wraps the curves in one common signature, so a
 * single nested loop can check both ends for the whole table and for In, Out and InOut. The
 * remaining tests call the functions directly and compare them with values worked out by hand or
 * with the formula written out again. The tables are constant, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "vector/core/easing.h"

namespace zf {

namespace {

using Curve = std::function<double(double t, double b, double c, double d, TvxAnimationType type)>;

// A row of the end-point test. Fn hides the differing parameter lists behind one signature, and
// Name goes into the failure message.
struct NamedCurve {
    const char* Name;
    Curve Fn;
    bool ExactEnds; // early checks return the end values exactly
};

// Functions that already fit Curve are stored directly. Linear drops the type, while Elastic and
// Back need lambdas to fill in their extra shape parameters.
const NamedCurve kCurves[] = {
    {"Linear",
     [](double t, double b, double c, double d, TvxAnimationType) { return vxInterpolateLinear(t, b, c, d); },
     false},
    {"Quad", vxInterpolateQuad, false},
    {"Cubic", vxInterpolateCubic, false},
    {"Quart", vxInterpolateQuart, false},
    {"Quint", vxInterpolateQuint, false},
    {"Sine", vxInterpolateSine, false},
    {"Expo", vxInterpolateExpo, true},
    {"Circ", vxInterpolateCirc, false},
    {"Elastic",
     [](double t, double b, double c, double d, TvxAnimationType type) {
         // The two zeros are amplitude and period; zero selects the defaults for both.
         return vxInterpolateElastic(t, b, c, d, 0, 0, type);
     },
     true},
    {"Back",
     [](double t, double b, double c, double d, TvxAnimationType type) {
         return vxInterpolateBack(t, b, c, d, 0, type);
     },
     false},
    {"Bounce", vxInterpolateBounce, false},
};

const TvxAnimationType kTypes[] = {vxAnimationIn, vxAnimationOut, vxAnimationInOut};

} // namespace

TEST(VxEasing, EveryCurveRunsFromStartToEnd) {
    for (const NamedCurve& curve : kCurves)
        for (TvxAnimationType type : kTypes) {
            std::string what = std::string(curve.Name) + " " + GetEnumName(type);
            if (curve.ExactEnds) {
                EXPECT_EQ(curve.Fn(0, 0, 1, 1, type), 0) << what;
                EXPECT_EQ(curve.Fn(1, 0, 1, 1, type), 1) << what;
                // With b = 2, c = 3 and d = 4 the curve has to start at 2 and end at b + c = 5,
                // which catches code that forgets to scale by c or to divide by d.
                EXPECT_EQ(curve.Fn(0, 2, 3, 4, type), 2) << what;
                EXPECT_EQ(curve.Fn(4, 2, 3, 4, type), 5) << what;
            } else {
                // These curves reach their ends through the formula itself, so a rounding error is
                // allowed.
                EXPECT_NEAR(curve.Fn(0, 0, 1, 1, type), 0, 1e-9) << what;
                EXPECT_NEAR(curve.Fn(1, 0, 1, 1, type), 1, 1e-9) << what;
                EXPECT_NEAR(curve.Fn(0, 2, 3, 4, type), 2, 1e-9) << what;
                EXPECT_NEAR(curve.Fn(4, 2, 3, 4, type), 5, 1e-9) << what;
            }
            // The animations pass b = 0, c = 1 and their duration.
            EXPECT_NEAR(curve.Fn(0.75, 0, 1, 0.75, type), 1, 1e-9) << what;
        }
}

TEST(VxEasing, MidpointsAndShapes) {
    EXPECT_DOUBLE_EQ(vxInterpolateQuad(0.5, 0, 1, 1, vxAnimationInOut), 0.5);
    // Halfway through InOut half of the change is done: 10 + 4 / 2 = 12.
    EXPECT_DOUBLE_EQ(vxInterpolateQuad(1, 10, 4, 2, vxAnimationInOut), 12);
    EXPECT_DOUBLE_EQ(vxInterpolateQuad(0.5, 0, 1, 1, vxAnimationIn), 0.25);
    EXPECT_DOUBLE_EQ(vxInterpolateQuad(0.5, 0, 1, 1, vxAnimationOut), 0.75);
    EXPECT_DOUBLE_EQ(vxInterpolateCubic(0.5, 0, 1, 1, vxAnimationIn), 0.125);
    // A quarter of the way through InOut is the middle of its In half, so the result is half of
    // In(0.5): 0.5 * 0.5^5 = 0.015625.
    EXPECT_DOUBLE_EQ(vxInterpolateQuint(0.25, 0, 1, 1, vxAnimationInOut), 0.5 * std::pow(0.5, 5));
    EXPECT_DOUBLE_EQ(vxInterpolateSine(0.5, 0, 1, 1, vxAnimationInOut), 0.5);
    EXPECT_DOUBLE_EQ(vxInterpolateExpo(0.5, 0, 1, 1, vxAnimationInOut), 0.5);
    // 1 + 10 * 3 / 4 = 8.5.
    EXPECT_DOUBLE_EQ(vxInterpolateLinear(3, 1, 10, 4), 8.5);
}

TEST(VxEasing, BackOvershoots) {
    // 0.25 * (2.70158 * 0.5 - 1.70158): below the start.
    EXPECT_NEAR(vxInterpolateBack(0.5, 0, 1, 1, 0, vxAnimationIn), -0.0876975, 1e-9);
    // Start and change only shift and scale the dip: 3 + 2 * -0.0876975.
    EXPECT_NEAR(vxInterpolateBack(0.5, 3, 2, 1, 0, vxAnimationIn), 3 - 2 * 0.0876975, 1e-9);
    // 0 selects the default overshoot; another s changes the curve.
    EXPECT_EQ(vxInterpolateBack(0.5, 0, 1, 1, 1.70158, vxAnimationIn),
              vxInterpolateBack(0.5, 0, 1, 1, 0, vxAnimationIn));
    // With s = 1 the bracket is 2 * 0.5 - 1 = 0, so the curve is back at its start at the
    // midpoint.
    EXPECT_NEAR(vxInterpolateBack(0.5, 0, 1, 1, 1, vxAnimationIn), 0.25 * (2 * 0.5 - 1), 1e-12);
    // Out mirrors In, and goes past the end.
    EXPECT_NEAR(vxInterpolateBack(0.5, 0, 1, 1, 0, vxAnimationOut), 1.0876975, 1e-9);
    // The overshoot lies between the sampled ends, so the loop scans the curve and needs at least
    // one sample above 1.
    double peak = 0;
    for (double t = 0; t <= 1; t += 0.01)
        peak = std::max(peak, vxInterpolateBack(t, 0, 1, 1, 0, vxAnimationInOut));
    EXPECT_GT(peak, 1);
}

TEST(VxEasing, ElasticOscillates) {
    const double pi = M_PI;
    // The default period is 0.3 * d and the phase shift a quarter of it, 0.075. The sine then sees
    // (0.3 - 0.075) / 0.3 = 0.75 of a turn.
    EXPECT_NEAR(vxInterpolateElastic(0.3, 0, 1, 1, 0, 0, vxAnimationOut),
                std::pow(2, -3) * std::sin((0.3 - 0.075) * 2 * pi / 0.3) + 1, 1e-12);
    EXPECT_NEAR(vxInterpolateElastic(0.3, 0, 1, 1, 0, 0, vxAnimationOut), 0.875, 1e-9); // sin(3 pi / 2) = -1
    // In is Out turned around: In(t) = 1 - Out(1 - t) for the defaults.
    for (double t : {0.1, 0.35, 0.6, 0.9})
        EXPECT_NEAR(vxInterpolateElastic(t, 0, 1, 1, 0, 0, vxAnimationIn),
                    1 - vxInterpolateElastic(1 - t, 0, 1, 1, 0, 0, vxAnimationOut), 1e-9)
            << t;
    // An amplitude above the change shifts the phase by arcsin(c/a).
    double p = 0.3, a = 2, s = p / (2 * pi) * std::asin(1 / a);
    // Here arcsin(1/2) = pi / 6 gives s = 0.025, so the expected value is 1 - 2 * 2^-5 * 0.5 =
    // 0.96875.
    EXPECT_NEAR(vxInterpolateElastic(0.5, 0, 1, 1, a, 0, vxAnimationOut),
                a * std::pow(2, -5) * std::sin((0.5 - s) * 2 * pi / p) + 1, 1e-12);
    // InOut uses a period of 0.45 * d by default and ends exactly at h = 2.
    EXPECT_EQ(vxInterpolateElastic(2, 5, 1, 2, 0, 0, vxAnimationInOut), 6);
    EXPECT_NEAR(vxInterpolateElastic(0.5, 0, 1, 1, 0, 0, vxAnimationInOut), 0.5, 1e-9);
    // t = 0.75 lies 0.5 into the Out half, whose phase shift is 0.45 / 4 = 0.1125.
    EXPECT_NEAR(vxInterpolateElastic(0.75, 0, 1, 1, 0, 0, vxAnimationInOut),
                std::pow(2, -5) * std::sin((0.5 - 0.1125) * 2 * pi / 0.45) * 0.5 + 1, 1e-12);
}

TEST(VxEasing, BounceIsContinuousAndStaysBelowTheEnd) {
    // The parabolas of Out meet at these times, and both sides of a joint have to give 1.
    for (double edge : {1 / 2.75, 2 / 2.75, 2.5 / 2.75}) {
        EXPECT_NEAR(vxInterpolateBounce(edge - 1e-12, 0, 1, 1, vxAnimationOut), 1, 1e-9) << edge;
        EXPECT_NEAR(vxInterpolateBounce(edge, 0, 1, 1, vxAnimationOut), 1, 1e-9) << edge;
    }
    // The second parabola applies: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
    EXPECT_DOUBLE_EQ(vxInterpolateBounce(0.5, 0, 1, 1, vxAnimationOut), 0.765625);
    EXPECT_DOUBLE_EQ(vxInterpolateBounce(0.5, 0, 1, 1, vxAnimationIn), 1 - 0.765625);
    EXPECT_DOUBLE_EQ(vxInterpolateBounce(0.5, 0, 1, 1, vxAnimationInOut), 0.5);
    for (TvxAnimationType type : kTypes)
        for (int i = 0; i <= 1000; ++i) {
            // With b = 2 and c = 3 the values must stay within 2 and 5. ASSERT stops at the first
            // miss instead of reporting up to a thousand.
            double v = vxInterpolateBounce(i / 1000.0, 2, 3, 1, type);
            ASSERT_LE(v, 5 + 1e-12) << i;
            ASSERT_GE(v, 2 - 1e-12) << i;
        }
}

} // namespace zf
