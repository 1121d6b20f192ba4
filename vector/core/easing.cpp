/*
 * Computes the value of an animation at time t along differently shaped curves. Apart from the
 * linear one, each function hands its in, out and in-out formulas to Ease, which evaluates just
 * the one the type asks for. In most formulas u is the elapsed fraction of the duration, while h
 * runs from 0 to 2 so that the in-out form can play an in half and then an out half, meeting at b
 * + c / 2. Nothing is stored between calls.
 */
#include "vector/core/easing.h"

#include <cmath>
#include <numbers>

namespace zf {

namespace {

constexpr double kPi = std::numbers::pi;

// Applies the in, out or in-out form of a curve whose forms differ only in their formulas.
template <class In, class Out, class InOut> double Ease(TvxAnimationType type, In in, Out out, InOut inOut) {
    switch (type) {
    case vxAnimationIn:
        return in();
    case vxAnimationOut:
        return out();
    case vxAnimationInOut:
        return inOut();
    }
    // Reached only with a value outside the enumeration; the result is then 0, not b.
    return 0;
}

// Four parabolas of equal steepness. 7.5625 is 2.75 squared, so neighbouring pieces meet at
// exactly 1, and the offsets 0.75, 0.9375 and 0.984375 are the low points of ever smaller
// rebounds. At u = 1 the last piece gives 0.015625 + 0.984375 = 1.
double BounceOut(double t, double b, double c, double d) {
    double u = t / d;
    if (u < 1 / 2.75) return c * (7.5625 * u * u) + b;
    if (u < 2 / 2.75) {
        double v = u - 1.5 / 2.75;
        return c * (7.5625 * v * v + 0.75) + b;
    }
    if (u < 2.5 / 2.75) {
        double v = u - 2.25 / 2.75;
        return c * (7.5625 * v * v + 0.9375) + b;
    }
    double v = u - 2.625 / 2.75;
    return c * (7.5625 * v * v + 0.984375) + b;
}

// The out curve run backwards in time and subtracted from c; the inner call gets 0 for b because b
// is added once outside.
double BounceIn(double t, double b, double c, double d) {
    return c - BounceOut(d - t, 0, c, d) + b;
}

} // namespace

double vxInterpolateLinear(double t, double b, double c, double d) {
    return c * t / d + b;
}

double vxInterpolateQuad(double t, double b, double c, double d, TvxAnimationType type) {
    double u = t / d, h = t / (d / 2);
    return Ease(
        type, [&] { return c * u * u + b; }, [&] { return -c * u * (u - 2) + b; },
        [&] {
            if (h < 1) return c / 2 * h * h + b;
            double g = h - 1;
            // With c = 100, b = 0 and d = 1000, t = 250 gives 12.5 in the first half and t = 750
            // gives 87.5 here.
            return -c / 2 * (g * (g - 2) - 1) + b;
        });
}

double vxInterpolateCubic(double t, double b, double c, double d, TvxAnimationType type) {
    double u = t / d, h = t / (d / 2);
    return Ease(
        type, [&] { return c * std::pow(u, 3) + b; }, [&] { return c * (std::pow(u - 1, 3) + 1) + b; },
        [&] { return h < 1 ? c / 2 * std::pow(h, 3) + b : c / 2 * (std::pow(h - 2, 3) + 2) + b; });
}

double vxInterpolateQuart(double t, double b, double c, double d, TvxAnimationType type) {
    double u = t / d, h = t / (d / 2);
    return Ease(
        type, [&] { return c * std::pow(u, 4) + b; }, [&] { return -c * (std::pow(u - 1, 4) - 1) + b; },
        [&] { return h < 1 ? c / 2 * std::pow(h, 4) + b : -c / 2 * (std::pow(h - 2, 4) - 2) + b; });
}

double vxInterpolateQuint(double t, double b, double c, double d, TvxAnimationType type) {
    double u = t / d, h = t / (d / 2);
    return Ease(
        type, [&] { return c * std::pow(u, 5) + b; }, [&] { return c * (std::pow(u - 1, 5) + 1) + b; },
        [&] { return h < 1 ? c / 2 * std::pow(h, 5) + b : c / 2 * (std::pow(h - 2, 5) + 2) + b; });
}

double vxInterpolateSine(double t, double b, double c, double d, TvxAnimationType type) {
    double u = t / d;
    return Ease(
        type, [&] { return -c * std::cos(u * kPi / 2) + c + b; },
        [&] { return c * std::sin(u * kPi / 2) + b; }, [&] { return -c / 2 * (std::cos(kPi * u) - 1) + b; });
}

double vxInterpolateExpo(double t, double b, double c, double d, TvxAnimationType type) {
    double u = t / d, h = t / (d / 2);
    // At its resting end the power is still 1/1024 and not 0, so exact tests of t return b or b +
    // c there.
    return Ease(
        type, [&] { return t == 0 ? b : c * std::pow(2, 10 * (u - 1)) + b; },
        [&] { return t == d ? b + c : c * (1 - std::pow(2, -10 * u)) + b; },
        [&] {
            if (t == 0) return b;
            if (t == d) return b + c;
            if (h < 1) return c / 2 * std::pow(2, 10 * (h - 1)) + b;
            return c / 2 * (2 - std::pow(2, -10 * (h - 1))) + b;
        });
}

double vxInterpolateCirc(double t, double b, double c, double d, TvxAnimationType type) {
    double u = t / d, h = t / (d / 2);
    // The in form takes the root of 1 - u * u, which is negative once t passes d and gives NaN, so
    // t has to stay within 0 to d.
    return Ease(
        type, [&] { return -c * (std::sqrt(1 - u * u) - 1) + b; },
        [&] { return c * std::sqrt(1 - (u - 1) * (u - 1)) + b; },
        [&] {
            if (h < 1) return -c / 2 * (std::sqrt(1 - h * h) - 1) + b;
            return c / 2 * (std::sqrt(1 - (h - 2) * (h - 2)) + 1) + b;
        });
}

double vxInterpolateElastic(double t, double b, double c, double d, double a, double p,
                            TvxAnimationType type) {
    if (t == 0) return b;
    bool inOut = type == vxAnimationInOut;
    double u = inOut ? t / (d / 2) : t / d;
    if (u == (inOut ? 2 : 1)) return b + c;
    if (p == 0) p = d * (inOut ? 0.45 : 0.3);
    double s;
    // An amplitude below the size of c is replaced by c, with s a quarter period. Otherwise s
    // comes from asin(c / a), which is defined because a is at least |c|. Either way a * sin(-2 *
    // pi * s / p) equals -c, which makes the wave meet the end value.
    if (a == 0 || a < std::abs(c)) {
        a = c;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(c / a);
    }
    double v = u - 1;
    auto wave = [&](double x) { return std::sin((x * d - s) * 2 * kPi / p); };
    return Ease(
        type, [&] { return -(a * std::pow(2, 10 * v) * wave(v)) + b; },
        [&] { return a * std::pow(2, -10 * u) * wave(u) + c + b; },
        [&] {
            if (u < 1) return -0.5 * (a * std::pow(2, 10 * v) * wave(v)) + b;
            return a * std::pow(2, -10 * v) * wave(v) * 0.5 + c + b;
        });
}

double vxInterpolateBack(double t, double b, double c, double d, double s, TvxAnimationType type) {
    if (s == 0) s = 1.70158;
    double u = t / d, h = t / (d / 2);
    // While u is below s / (s + 1), about 0.63 for the default, the in form's last factor is
    // negative, so the value first moves away from the target.
    return Ease(
        type, [&] { return c * u * u * ((s + 1) * u - s) + b; },
        [&] {
            double v = u - 1;
            return c * (v * v * ((s + 1) * v + s) + 1) + b;
        },
        [&] {
            double s2 = s * 1.525;
            if (h < 1) return c / 2 * (h * h * ((s2 + 1) * h - s2)) + b;
            double g = h - 2;
            return c / 2 * (g * g * ((s2 + 1) * g + s2) + 2) + b;
        });
}

double vxInterpolateBounce(double t, double b, double c, double d, TvxAnimationType type) {
    return Ease(
        type, [&] { return BounceIn(t, b, c, d); }, [&] { return BounceOut(t, b, c, d); },
        [&] {
            // Each half plays its curve in double time and at half height, the second one raised
            // by c / 2.
            if (t < d / 2) return BounceIn(2 * t, 0, c, d) * 0.5 + b;
            return BounceOut(2 * t - d, 0, c, d) * 0.5 + c * 0.5 + b;
        });
}

} // namespace zf
