#pragma once
// 3x3 matrices on row vectors (translation in m31, m32) and homogeneous 2D vectors.

#include "vector/core/types.h"

namespace zf {

// Row i of the result = row i of m1 times m2.
TvxMatrix vxMatrixMultiply(const TvxMatrix& m1, const TvxMatrix& m2);
float vxMatrixDeterminant(const TvxMatrix& m);
// m := its adjugate (the transposed cofactor matrix).
void vxAdjointMatrix(TvxMatrix& m);
void vxScaleMatrix(TvxMatrix& m, float f);
// A singular matrix becomes the identity.
void vxInvertMatrix(TvxMatrix& m);
TvxMatrix vxAbsoluteMatrix(const TvxMatrix& m);
// Angle in radians.
TvxMatrix vxCreateRotationMatrix(float angle);

TvxVector vxVector(float x, float y, float w = 1);
TvxVector vxVectorFromPoint(const TvxPoint& p, float w = 1);
TvxPoint vxPointFromVector(const TvxVector& v);
// W of the result is 1.
TvxVector vxVectorTransform(const TvxVector& v, const TvxMatrix& m);
// Only (Left, Top) and (Right, Bottom) are transformed; the other corners are not bounded.
TvxRect vxRectTransform(const TvxRect& r, const TvxMatrix& m);
TvxVector vxVectorAdd(const TvxVector& a, const TvxVector& b);
TvxVector vxVectorSubtract(const TvxVector& a, const TvxVector& b);
TvxVector vxVectorScale(const TvxVector& v, float f);
// The squared length.
float vxVectorNorm(const TvxVector& v);
float vxVectorLength(const TvxVector& v);
// 1/sqrt(abs(x)); 1 for 0.
float vxInvSqrt(float x);
// W of the result is 0; a zero vector stays zero.
TvxVector vxVectorNormalize(const TvxVector& v);
float vxVectorDotProduct(const TvxVector& a, const TvxVector& b);
float vxVectorCrossProductZ(const TvxVector& a, const TvxVector& b);
TvxVector vxVectorCombine2(const TvxVector& a, const TvxVector& b, float fa, float fb);
TvxVector vxVectorReflect(const TvxVector& v, const TvxVector& n);
// At most 1; 0 when either vector has no length.
float vxVectorAngleCosine(const TvxVector& a, const TvxVector& b);
// Degrees: positive when vxVectorCrossProductZ(a, b) < 0, else negative.
float vxVectorAngle(const TvxVector& a, const TvxVector& b);

} // namespace zf
