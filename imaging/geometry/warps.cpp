/*
 * Works out which source point a destination point is taken from, for a set of image warps, and
 * the opposite direction where a warp has a forward formula. The centred warps share one path:
 * PrepareTransform caches centre and half sizes, then the two TransformFloat methods normalise the
 * point, pass it to ReverseWarp or ForwardWarp and scale the result back. Radial warps reduce that
 * to a function of the radius. The distortions after them use pixel coordinates directly.
 * Preparation must come before a point is mapped, as the caches depend on the source rectangle.
 */
#include "imaging/geometry/warps.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace zf {

namespace {

// The single-precision constants of the warps.
constexpr float kHalfPi = 1.5707963705062866f;
constexpr float kTwoByPi = 0.6366197466850281f;
constexpr float kPiFloat = std::numbers::pi_v<float>;

// Inverse of sin(pi/2 * x) on -1..1: 0.7071 has the arcsine pi/4, and the factor 2/pi turns that
// into 0.5. Outside -1..1 asin yields NaN.
float ArcSinScaled(float x) {
    return std::asin(x) * kTwoByPi;
}

float Sign(float x) {
    return x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f;
}

} // namespace

// --- warps --------------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TvxCustomWarpTransformation)
ZF_IMPLEMENT_CLASS(TvxRadialWarpTransformation)
ZF_PUBLISHED(TvxCylindricalVWarpTransformation) {
    using T = TvxCylindricalVWarpTransformation;
    c.Property("Param", &T::Param, &T::SetParam);
}
ZF_IMPLEMENT_CLASS(TvxCylindricalHWarpTransformation)
ZF_PUBLISHED(TvxWideLensWarpTransformation) {
    using T = TvxWideLensWarpTransformation;
    c.Property("Param", &T::Param, &T::SetParam);
}
ZF_PUBLISHED(TvxModestLensWarpTransformation) {
    using T = TvxModestLensWarpTransformation;
    c.Property("Param", &T::Param, &T::SetParam);
}
ZF_PUBLISHED(TvxPowerWarpTransformation) {
    using T = TvxPowerWarpTransformation;
    c.Property("Param", &T::Param, &T::SetParam);
}
ZF_IMPLEMENT_CLASS(TvxSqrRadialWarpTransformation)
ZF_IMPLEMENT_CLASS(TvxSinRadialWarpTransformation)
ZF_IMPLEMENT_CLASS(TvxInvSinRadialWarpTransformation)
ZF_IMPLEMENT_CLASS(TvxInvSinCartesianWarpTransformation)
ZF_IMPLEMENT_CLASS(TvxSinWarpTransformation)
ZF_IMPLEMENT_CLASS(TvxSquareWarpTransformation)

void TvxCustomWarpTransformation::PrepareTransform() {
    // For a rectangle from 0 to 200 the centre is 100, the half width 100 and its reciprocal 0.01.
    // Width and height must not be zero, because the reciprocals divide by them.
    const TvxRect& r = SrcRect();
    FCX = (r.Left + r.Right) / 2;
    FCY = (r.Top + r.Bottom) / 2;
    FHW = (r.Right - r.Left) / 2;
    FHH = (r.Bottom - r.Top) / 2;
    FRHW = 1 / FHW;
    FRHH = 1 / FHH;
    FTransformValid = true;
}

void TvxCustomWarpTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) {
    // With a source from 0 to 200, DstX = 150 becomes u = 0.5; the square warp makes it 0.25, and
    // SrcX is 125.
    float u = (DstX - FCX) * FRHW, v = (DstY - FCY) * FRHH;
    ReverseWarp(u, v);
    SrcX = u * FHW + FCX;
    SrcY = v * FHH + FCY;
}

void TvxCustomWarpTransformation::TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) {
    float u = (SrcX - FCX) * FRHW, v = (SrcY - FCY) * FRHH;
    ForwardWarp(u, v);
    DstX = u * FHW + FCX;
    DstY = v * FHH + FCY;
}

void TvxCustomWarpTransformation::ForwardWarp(float&, float&) {
    throw EAbstractError("Abstract method called");
}

void TvxRadialWarpTransformation::ReverseWarp(float& u, float& v) {
    // At the centre r and atan2(0, 0) are both 0, so no special case is needed. In the corners r
    // reaches about 1.414, so ReverseRadius must cope with lengths above 1.
    float r = std::sqrt(u * u + v * v), theta = std::atan2(v, u);
    r = ReverseRadius(r);
    u = r * std::cos(theta);
    v = r * std::sin(theta);
}

void TvxRadialWarpTransformation::ForwardWarp(float& u, float& v) {
    float r = std::sqrt(u * u + v * v), theta = std::atan2(v, u);
    r = ForwardRadius(r);
    u = r * std::cos(theta);
    v = r * std::sin(theta);
}

void TvxCylindricalVWarpTransformation::SetParam(float value) {
    if (value == FParam || value == 0) return;
    FParam = std::clamp(value, 0.0f, 100.0f);
    Change();
}

void TvxCylindricalVWarpTransformation::ReverseWarp(float& u, float& v) {
    // At u = 0.5 the angle is pi/4 and c about 0.707: v grows by 1.414, and sin / c is 1, so u
    // becomes Param / 50, or 0.02 for the default Param.
    float a = kHalfPi * u, c = std::cos(a);
    if (c == 0) return;
    v = v / c;
    u = FParam / 50 * std::sin(a) / c;
}

void TvxCylindricalHWarpTransformation::ReverseWarp(float& u, float& v) {
    float a = kTwoByPi * v, c = std::cos(a);
    if (c == 0) return;
    u = u / c;
    v = FParam / 50 * std::sin(a) / c;
}

void TvxWideLensWarpTransformation::SetParam(float value) {
    if (value == FParam || std::fabs(value) <= 0.000001f) return;
    FParam = value;
    FTransformValid = false;
}

void TvxWideLensWarpTransformation::PrepareTransform() {
    FHalfParam = FParam / 2;
    FRecParam = 1 / FParam;
    TvxRadialWarpTransformation::PrepareTransform();
}

float TvxWideLensWarpTransformation::ReverseRadius(float r) {
    // One exponential serves both terms, as exp(-x) is 1 / e. With Param 0.3, r = 0.3 gives (2.718
    // - 0.368) * 0.15 = 0.353, and r = 1 gives about 4.2, well outside the source.
    float e = std::exp(r * FRecParam);
    return (e - 1 / e) * FHalfParam;
}

void TvxModestLensWarpTransformation::SetParam(float value) {
    value = std::clamp(value, 0.0f, 100.0f);
    if (UpdateValue(FParam, value)) Change();
}

void TvxModestLensWarpTransformation::ReverseWarp(float& u, float& v) {
    // FParam is at least 0, so c is at least 2 and can be divided by. For u = 1, v = 0 and Param
    // 30, c is 5, d is 0.2, k is 0.8 and u becomes 1.25.
    float c = (u * u + v * v) * FParam / 10 + 2, d = u / c, e = v / c;
    if (d > -1 && d < 1 && e > -1 && e < 1) {
        float k = 1 - c * (d * d + e * e);
        // k can vanish: with Param 0 the corner (1, 1) gives c = 2, d = e = 0.5 and k = 0, so the
        // point falls through to (-1, -1).
        if (std::fabs(k) >= 0.000001f) {
            u /= k;
            v /= k;
            return;
        }
    }
    u = v = -1;
}

void TvxPowerWarpTransformation::SetParam(float value) {
    if (value != FParam && value != 0) FParam = std::clamp(value, 0.0f, 100.0f);
}

float TvxPowerWarpTransformation::ReverseRadius(float r) {
    return std::pow(r, FParam / 4);
}

float TvxPowerWarpTransformation::ForwardRadius(float r) {
    return std::pow(r, 4 / FParam);
}

float TvxSqrRadialWarpTransformation::ReverseRadius(float r) {
    return std::sqrt(r);
}

float TvxSqrRadialWarpTransformation::ForwardRadius(float r) {
    return r * r;
}

float TvxSinRadialWarpTransformation::ReverseRadius(float r) {
    return std::sin(kHalfPi * r);
}

float TvxSinRadialWarpTransformation::ForwardRadius(float r) {
    // Corner points have r above 1, where asin is undefined, so they pass through unchanged.
    return r >= -1 && r <= 1 ? ArcSinScaled(r) : r;
}

float TvxInvSinRadialWarpTransformation::ReverseRadius(float r) {
    return r >= -1 && r <= 1 ? ArcSinScaled(r) : r;
}

float TvxInvSinRadialWarpTransformation::ForwardRadius(float r) {
    return std::sin(kHalfPi * r);
}

void TvxInvSinCartesianWarpTransformation::ReverseWarp(float& u, float& v) {
    u = ArcSinScaled(u);
    v = ArcSinScaled(v);
}

void TvxInvSinCartesianWarpTransformation::ForwardWarp(float& u, float& v) {
    u = std::sin(kHalfPi * u);
    v = std::sin(kHalfPi * v);
}

void TvxSinWarpTransformation::ReverseWarp(float& u, float& v) {
    u = std::sin(kHalfPi * u);
    v = std::sin(kHalfPi * v);
}

void TvxSinWarpTransformation::ForwardWarp(float& u, float& v) {
    u = ArcSinScaled(u);
    v = ArcSinScaled(v);
}

void TvxSquareWarpTransformation::ReverseWarp(float& u, float& v) {
    // Squaring loses the sign; putting it back keeps the point on its side of the centre, so -0.5
    // becomes -0.25.
    u = Sign(u) * u * u;
    v = Sign(v) * v * v;
}

void TvxSquareWarpTransformation::ForwardWarp(float& u, float& v) {
    u = Sign(u) * std::sqrt(std::fabs(u));
    v = Sign(v) * std::sqrt(std::fabs(v));
}

// --- distortions --------------------------------------------------------------------------------------

ZF_PUBLISHED(TvxFishEyeTransformation) {
    c.Property("FishEye", &TvxFishEyeTransformation::FishEye, &TvxFishEyeTransformation::SetFishEye);
}
ZF_PUBLISHED(TvxTwirlTransformation) {
    c.Property("Twirl", &TvxTwirlTransformation::Twirl, &TvxTwirlTransformation::SetTwirl);
}
ZF_PUBLISHED(TvxBloatTransformation) {
    c.Property("BloatPower", &TvxBloatTransformation::BloatPower, &TvxBloatTransformation::SetBloatPower);
}
ZF_PUBLISHED(TvxDisturbanceTransformation) {
    c.Property("Disturbance", &TvxDisturbanceTransformation::Disturbance,
               &TvxDisturbanceTransformation::SetDisturbance);
}

void TvxFishEyeTransformation::SetFishEye(float value) {
    FFishEye = std::clamp(value, 0.0f, 100.0f);
    Change();
}

void TvxFishEyeTransformation::PrepareTransform() {
    const TvxRect& r = SrcRect();
    FHW = (r.Right - r.Left) / 2;
    FHH = (r.Bottom - r.Top) / 2;
    // The longer axis is scaled down so that the ellipse inscribed in the rectangle tests as a
    // circle of radius FMinR: 200 x 100 gives FMinR = 50, FSx = 0.5 and FSy = 1.
    if (FHW > FHH) {
        FMinR = FHH, FSx = FHH / FHW, FSy = 1;
    } else {
        FMinR = FHW, FSx = 1, FSy = FHW / FHH;
    }
    FK = FMinR * kTwoByPi;
    FTransformValid = true;
}

void TvxFishEyeTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) {
    float xr = (DstX - FHW) * FSx, yr = (DstY - FHH) * FSy, d = std::sqrt(xr * xr + yr * yr);
    // The centre is excluded because f divides by d; it and the points outside the ellipse map to
    // themselves. In a 100 x 100 source with FishEye 30, a point 25 right of the centre has f =
    // 0.667 * 0.4 = 0.267 and is taken from 6.7 right of it.
    if (d > 0 && d < FMinR) {
        float f = std::asin(d / FMinR) * FK / d * (FFishEye / 100 + 0.1f);
        SrcX = FHW + xr * f;
        SrcY = FHH + yr * f;
    } else {
        SrcX = DstX;
        SrcY = DstY;
    }
}

void TvxTwirlTransformation::SetTwirl(float value) {
    FTwirl = std::clamp(value, 0.0f, 100.0f);
    Change();
}

void TvxTwirlTransformation::PrepareTransform() {
    const TvxRect& r = SrcRect();
    FRX = (r.Right - r.Left) / 2;
    FRY = (r.Bottom - r.Top) / 2;
    FTransformValid = true;
}

void TvxTwirlTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) {
    float xf = DstX - FRX, yf = DstY - FRY, r = std::sqrt(xf * xf + yf * yf);
    // The turn grows with the distance, which itself is kept: r = 100 at Twirl 50 adds 5 radians.
    float a = std::atan2(yf, xf) + r * FTwirl / 1000;
    SrcX = FRX + r * std::cos(a);
    SrcY = FRY + r * std::sin(a);
}

TvxRect TvxTwirlTransformation::GetTransformedBounds(const TvxRect& R) {
    float cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
    float m = std::max(cx - R.Left, cy - R.Top) * kHalfPi;
    return {cx - m, cy - m, cx + m, cy + m};
}

void TvxBloatTransformation::SetBloatPower(float value) {
    FBloatPower = std::clamp(value, 0.0f, 100.0f);
    Change();
}

void TvxBloatTransformation::PrepareTransform() {
    const TvxRect& r = SrcRect();
    FPW = kPiFloat / (r.Right - r.Left);
    FPH = kPiFloat / (r.Bottom - r.Top);
    FBP = FBloatPower / 100 * std::max(r.Right - r.Left, r.Bottom - r.Top);
    FTransformValid = true;
}

void TvxBloatTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) {
    // For a source at the origin the sines are 0 on its borders, so the shift vanishes there. At
    // (50, 100) in a 200 x 200 source with BloatPower 30, FBP is 60, t is 42.4 and SrcX becomes
    // 80, while SrcY stays 100 because its cosine is 0.
    float t = std::sin(DstY * FPH) * FBP * std::sin(DstX * FPW);
    SrcX = DstX + t * std::cos(DstX * FPW);
    SrcY = DstY + t * std::cos(DstY * FPH);
}

void TvxDisturbanceTransformation::SetDisturbance(float value) {
    value = std::clamp(value, 0.0f, 100.0f);
    if (UpdateValue(FDisturbance, value)) Change();
}

void TvxDisturbanceTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) {
    // One generator per thread, seeded on first use, avoids shared state. The same point can map
    // differently from call to call.
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    float r1 = uniform(generator), r2 = uniform(generator);
    SrcX = DstX + (r1 - 0.5f) * FDisturbance / 4;
    SrcY = DstY + (r2 - 0.5f) * FDisturbance / 4;
}

TvxRect TvxDisturbanceTransformation::GetTransformedBounds(const TvxRect& R) {
    float d = FDisturbance / 25;
    return {R.Left - d, R.Top - d, R.Right + d, R.Bottom + d};
}

} // namespace zf
