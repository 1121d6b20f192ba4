/*
 * Matrix and vector arithmetic for 2D drawing, with points as row vectors. Inversion chains
 * determinant, adjugate and scaling, while the angle and reflection routines build on the dot
 * product, cross product and length. Nothing is kept between calls; inverting, scaling and taking
 * the adjugate change their argument in place.
 */
#include "vector/core/matrix.h"

#include <algorithm>
#include <cmath>

#include "vector/core/vx_numbers.h"

namespace zf {

namespace {

float* Row(TvxMatrix& m, int i) {
    // Works because the entries m11 to m33 lie one after another, so row 1 starts at m21;
    // reordering the fields of TvxMatrix would break it.
    return &m.m11 + 3 * i;
}
const float* Row(const TvxMatrix& m, int i) {
    return &m.m11 + 3 * i;
}

} // namespace

// With row vectors the result applies m1 first, then m2. It is gathered in its own matrix, so
// callers may assign it over an operand.
TvxMatrix vxMatrixMultiply(const TvxMatrix& m1, const TvxMatrix& m2) {
    TvxMatrix result;
    for (int i = 0; i < 3; ++i) {
        const float* a = Row(m1, i);
        float* r = Row(result, i);
        for (int j = 0; j < 3; ++j)
            r[j] = static_cast<float>(double(a[0]) * Row(m2, 0)[j] + double(a[1]) * Row(m2, 1)[j] +
                                      double(a[2]) * Row(m2, 2)[j]);
    }
    return result;
}

float vxMatrixDeterminant(const TvxMatrix& m) {
    double d = double(m.m11) * (double(m.m22) * m.m33 - double(m.m23) * m.m32) -
               double(m.m12) * (double(m.m21) * m.m33 - double(m.m23) * m.m31) +
               double(m.m13) * (double(m.m21) * m.m32 - double(m.m22) * m.m31);
    return static_cast<float>(d);
}

void vxAdjointMatrix(TvxMatrix& m) {
    auto minor = [](float a, float b, float c, float d) {
        return static_cast<float>(double(a) * d - double(b) * c);
    };
    // The cofactors go to a separate matrix because later ones still read entries of m that an
    // in-place write would have replaced.
    TvxMatrix a;
    a.m11 = minor(m.m22, m.m23, m.m32, m.m33);
    a.m12 = -minor(m.m12, m.m13, m.m32, m.m33);
    a.m13 = minor(m.m12, m.m13, m.m22, m.m23);
    a.m21 = -minor(m.m21, m.m23, m.m31, m.m33);
    a.m22 = minor(m.m11, m.m13, m.m31, m.m33);
    a.m23 = -minor(m.m11, m.m13, m.m21, m.m23);
    a.m31 = minor(m.m21, m.m22, m.m31, m.m32);
    a.m32 = -minor(m.m11, m.m12, m.m31, m.m32);
    a.m33 = minor(m.m11, m.m12, m.m21, m.m22);
    m = a;
}

void vxScaleMatrix(TvxMatrix& m, float f) {
    if (f == 1) return;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Row(m, i)[j] *= f;
}

void vxInvertMatrix(TvxMatrix& m) {
    // The determinant must be taken before the adjugate overwrites m. For a scale of 2 in X and Y
    // it is 4, the adjugate's diagonal is 2, 2, 4, and a quarter of that gives 0.5, 0.5, 1.
    float d = vxMatrixDeterminant(m);
    if (std::abs(d) < 1e-40f) {
        m = IdentityMatrix;
        return;
    }
    vxAdjointMatrix(m);
    vxScaleMatrix(m, 1 / d);
}

TvxMatrix vxAbsoluteMatrix(const TvxMatrix& m) {
    TvxMatrix result = m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Row(result, i)[j] = std::abs(Row(result, i)[j]);
    return result;
}

TvxMatrix vxCreateRotationMatrix(float angle) {
    float s, c;
    vxSinCos(angle, s, c);
    TvxMatrix m;
    m.m11 = c;
    m.m12 = s;
    m.m21 = -s;
    m.m22 = c;
    return m;
}

TvxVector vxVector(float x, float y, float w) {
    return {x, y, w};
}

TvxVector vxVectorFromPoint(const TvxPoint& p, float w) {
    return {p.X, p.Y, w};
}

TvxPoint vxPointFromVector(const TvxVector& v) {
    return {v.X, v.Y};
}

TvxVector vxVectorTransform(const TvxVector& v, const TvxMatrix& m) {
    // The third column is ignored, so there is no perspective divide; a W of 0 drops the
    // translation.
    return {static_cast<float>(double(v.X) * m.m11 + double(v.Y) * m.m21 + double(v.W) * m.m31),
            static_cast<float>(double(v.X) * m.m12 + double(v.Y) * m.m22 + double(v.W) * m.m32), 1};
}

TvxRect vxRectTransform(const TvxRect& r, const TvxMatrix& m) {
    // A negative X scale leaves Left greater than Right.
    TvxVector topLeft = vxVectorTransform(vxVector(r.Left, r.Top), m);
    TvxVector bottomRight = vxVectorTransform(vxVector(r.Right, r.Bottom), m);
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

TvxVector vxVectorAdd(const TvxVector& a, const TvxVector& b) {
    return {a.X + b.X, a.Y + b.Y, 1};
}

TvxVector vxVectorSubtract(const TvxVector& a, const TvxVector& b) {
    return {a.X - b.X, a.Y - b.Y, 1};
}

TvxVector vxVectorScale(const TvxVector& v, float f) {
    return {v.X * f, v.Y * f, 1};
}

float vxVectorNorm(const TvxVector& v) {
    return v.X * v.X + v.Y * v.Y;
}

float vxVectorLength(const TvxVector& v) {
    return std::sqrt(vxVectorNorm(v));
}

float vxInvSqrt(float x) {
    float a = std::abs(x);
    return a > 0 ? 1 / std::sqrt(a) : 1;
}

TvxVector vxVectorNormalize(const TvxVector& v) {
    float k = vxInvSqrt(vxVectorNorm(v));
    return {v.X * k, v.Y * k, 0};
}

float vxVectorDotProduct(const TvxVector& a, const TvxVector& b) {
    return a.X * b.X + a.Y * b.Y;
}

float vxVectorCrossProductZ(const TvxVector& a, const TvxVector& b) {
    return a.X * b.Y - a.Y * b.X;
}

TvxVector vxVectorCombine2(const TvxVector& a, const TvxVector& b, float fa, float fb) {
    return {a.X * fa + b.X * fb, a.Y * fa + b.Y * fb, 1};
}

TvxVector vxVectorReflect(const TvxVector& v, const TvxVector& n) {
    // Computes v - 2(v.n)n, so n must have length 1: (1, -1) against (0, 1) gives (1, 1).
    return vxVectorCombine2(v, n, 1, -2 * vxVectorDotProduct(v, n));
}

float vxVectorAngleCosine(const TvxVector& a, const TvxVector& b) {
    float la = vxVectorLength(a);
    float lb = vxVectorLength(b);
    if (la == 0 || lb == 0) return 0;
    // Rounding can lift the quotient just above 1, where acos has no result.
    return std::min(vxVectorDotProduct(a, b) / (la * lb), 1.0f);
}

float vxVectorAngle(const TvxVector& a, const TvxVector& b) {
    // From (1, 0) to (0, 1) the cross product is 1 and the result is -90.
    float d = vxRadToDeg(std::acos(vxVectorAngleCosine(a, b)));
    return vxVectorCrossProductZ(a, b) < 0 ? d : -d;
}

} // namespace zf
