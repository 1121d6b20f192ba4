#pragma once
// The eleven easing curves of animations. Each takes the time t, the start value b, the change c and the
// duration d (then its shape arguments and the animation type) and gives b at t = 0 and b + c at t = d.
// A duration of 0 is never passed by the animations and is not handled. Nothing here allocates.

#include "rtl/enum_info.h"

namespace zf {

enum TvxAnimationType { vxAnimationIn, vxAnimationOut, vxAnimationInOut };
ZF_ENUM_NAMES(TvxAnimationType, "vxAnimationIn", "vxAnimationOut", "vxAnimationInOut")

enum TvxInterpolationType {
    vxInterpolationLinear,
    vxInterpolationQuadratic,
    vxInterpolationCubic,
    vxInterpolationQuartic,
    vxInterpolationQuintic,
    vxInterpolationSinusoidal,
    vxInterpolationExponential,
    vxInterpolationCircular,
    vxInterpolationElastic,
    vxInterpolationBack,
    vxInterpolationBounce
};
ZF_ENUM_NAMES(TvxInterpolationType, "vxInterpolationLinear", "vxInterpolationQuadratic",
              "vxInterpolationCubic", "vxInterpolationQuartic", "vxInterpolationQuintic",
              "vxInterpolationSinusoidal", "vxInterpolationExponential", "vxInterpolationCircular",
              "vxInterpolationElastic", "vxInterpolationBack", "vxInterpolationBounce")

double vxInterpolateLinear(double t, double b, double c, double d);
double vxInterpolateQuad(double t, double b, double c, double d, TvxAnimationType type);
double vxInterpolateCubic(double t, double b, double c, double d, TvxAnimationType type);
double vxInterpolateQuart(double t, double b, double c, double d, TvxAnimationType type);
double vxInterpolateQuint(double t, double b, double c, double d, TvxAnimationType type);
double vxInterpolateSine(double t, double b, double c, double d, TvxAnimationType type);
double vxInterpolateExpo(double t, double b, double c, double d, TvxAnimationType type);
double vxInterpolateCirc(double t, double b, double c, double d, TvxAnimationType type);
// a: amplitude, p: period; 0 selects the defaults (a = c, p = 0.3*d, or 0.45*d for InOut).
double vxInterpolateElastic(double t, double b, double c, double d, double a, double p,
                            TvxAnimationType type);
// s: overshoot; 0 selects 1.70158.
double vxInterpolateBack(double t, double b, double c, double d, double s, TvxAnimationType type);
double vxInterpolateBounce(double t, double b, double c, double d, TvxAnimationType type);

} // namespace zf
