/*
 * Pins down the matrix and vector helpers with small worked values. Most inputs are small whole
 * numbers whose float results are exact, so those checks use EXPECT_EQ; trigonometry, inverses and
 * normalised vectors get a tolerance. Points are row vectors multiplied from the left, so
 * translation sits in the third row and the left factor of a product acts first. The two local
 * builders, for moving and scaling, feed the product, inverse and rectangle tests, which share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vector/core/matrix.h"

namespace zf {

namespace {

constexpr float kPi = static_cast<float>(M_PI);

// Walks both matrices as nine consecutive floats starting at m11, so it relies on the entries
// being laid out without gaps. EXPECT_NEAR does not stop at a mismatch, so one call reports every
// entry that differs.
void ExpectMatrixNear(const TvxMatrix& a, const TvxMatrix& b, float tolerance = 1e-5f) {
    const float* x = &a.m11;
    const float* y = &b.m11;
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(x[i], y[i], tolerance) << "entry " << i;
}

// Only the offsets are set; the rest relies on a default TvxMatrix being the identity. With row
// vectors, x' = x*m11 + y*m21 + m31, hence the third row.
TvxMatrix Translation(float dx, float dy) {
    TvxMatrix m;
    m.m31 = dx;
    m.m32 = dy;
    return m;
}

TvxMatrix Scaling(float sx, float sy) {
    TvxMatrix m;
    m.m11 = sx;
    m.m22 = sy;
    return m;
}

} // namespace

TEST(VxMatrix, MultiplyRowsTimesColumns) {
    TvxMatrix a{1, 2, 3, 4, 5, 6, 7, 8, 9};
    TvxMatrix b{9, 8, 7, 6, 5, 4, 3, 2, 1};
    // The first entry is row one of a times column one of b: 1*9 + 2*6 + 3*3 = 30. Swapping the
    // factors gives 90, so a reversed multiplication order cannot pass.
    EXPECT_EQ(vxMatrixMultiply(a, b), (TvxMatrix{30, 24, 18, 84, 69, 54, 138, 114, 90}));
    EXPECT_EQ(vxMatrixMultiply(b, a), (TvxMatrix{90, 114, 138, 54, 69, 84, 18, 24, 30}));
    EXPECT_EQ(vxMatrixMultiply(a, IdentityMatrix), a);

    // Row vectors: the left matrix acts first. Scale then move, and move then scale.
    TvxVector p = vxVector(1, 1);
    // (1, 1) becomes (2, 3), then (12, 23).
    TvxMatrix scaleThenMove = vxMatrixMultiply(Scaling(2, 3), Translation(10, 20));
    EXPECT_EQ(vxVectorTransform(p, scaleThenMove), vxVector(12, 23));
    // (1, 1) becomes (11, 21), then (22, 63): the translation is scaled as well.
    TvxMatrix moveThenScale = vxMatrixMultiply(Translation(10, 20), Scaling(2, 3));
    EXPECT_EQ(vxVectorTransform(p, moveThenScale), vxVector(22, 63));
}

TEST(VxMatrix, DeterminantAdjointInverse) {
    TvxMatrix a{2, 0, 1, 1, 3, 2, 1, 1, 2};
    // Along the first row: 2*(3*2 - 2*1) - 0 + 1*(1*1 - 3*1) = 8 - 2 = 6.
    EXPECT_EQ(vxMatrixDeterminant(a), 6);
    EXPECT_EQ(vxMatrixDeterminant(TvxMatrix{1, 2, 3, 4, 5, 6, 7, 8, 9}), 0);
    TvxMatrix adj = a;
    vxAdjointMatrix(adj);
    // The adjoint is the transposed cofactor matrix, so a times adj is 6 on the diagonal and 0
    // elsewhere. The 1 in the first row is the cofactor of m21: -(0*2 - 1*1).
    EXPECT_EQ(adj, (TvxMatrix{4, 1, -3, 0, 3, -3, -2, -2, 6}));

    // The first and third cases have a third column other than 0, 0, 1, so an inverse that handled
    // only affine matrices would fail. The last has determinant 1 but entries six orders of
    // magnitude apart.
    const TvxMatrix cases[] = {
        a,
        vxMatrixMultiply(vxMatrixMultiply(Scaling(2, 0.5f), vxCreateRotationMatrix(0.7f)),
                         Translation(-3, 8)),
        TvxMatrix{4, 7, 2, 3, 6, 1, 2, 5, 3},
        Scaling(1e-3f, 1e3f),
    };
    for (const TvxMatrix& m : cases) {
        TvxMatrix inverse = m;
        vxInvertMatrix(inverse);
        ExpectMatrixNear(vxMatrixMultiply(m, inverse), IdentityMatrix, 1e-4f);
        ExpectMatrixNear(vxMatrixMultiply(inverse, m), IdentityMatrix, 1e-4f);
    }

    // A singular matrix becomes the identity.
    TvxMatrix singular{1, 2, 3, 2, 4, 6, 7, 8, 9};
    // The second row is twice the first, so the determinant is 0.
    vxInvertMatrix(singular);
    EXPECT_EQ(singular, IdentityMatrix);
    TvxMatrix zero{0, 0, 0, 0, 0, 0, 0, 0, 0};
    vxInvertMatrix(zero);
    EXPECT_EQ(zero, IdentityMatrix);

    TvxMatrix scaled = a;
    vxScaleMatrix(scaled, 2);
    // All nine entries are doubled, m33 included, unlike Scaling, which sets only m11 and m22.
    EXPECT_EQ(scaled, (TvxMatrix{4, 0, 2, 2, 6, 4, 2, 2, 4}));
    EXPECT_EQ(vxAbsoluteMatrix(TvxMatrix{-1, 2, -3, 4, -5, 6, -7, 8, -0.5f}),
              (TvxMatrix{1, 2, 3, 4, 5, 6, 7, 8, 0.5f}));
}

TEST(VxMatrix, Rotations) {
    TvxMatrix quarter = vxCreateRotationMatrix(kPi / 2);
    // A positive angle takes the X axis to the Y axis. The float kPi / 2 is not exactly a quarter
    // turn, so X ends up near 0 rather than equal to it.
    TvxVector x = vxVectorTransform(vxVector(1, 0), quarter);
    EXPECT_NEAR(x.X, 0, 1e-6);
    EXPECT_NEAR(x.Y, 1, 1e-6);
    // Rotations compose by adding their angles, in either order.
    for (float a : {0.3f, -1.2f, 2.0f})
        for (float b : {0.5f, 1.7f, -0.25f}) {
            ExpectMatrixNear(vxMatrixMultiply(vxCreateRotationMatrix(a), vxCreateRotationMatrix(b)),
                             vxCreateRotationMatrix(a + b));
            ExpectMatrixNear(vxMatrixMultiply(vxCreateRotationMatrix(b), vxCreateRotationMatrix(a)),
                             vxCreateRotationMatrix(a + b));
        }
    // The inverse of a rotation is the opposite rotation.
    TvxMatrix inverse = vxCreateRotationMatrix(0.8f);
    vxInvertMatrix(inverse);
    ExpectMatrixNear(inverse, vxCreateRotationMatrix(-0.8f));
}

TEST(VxMatrix, RectTransformUsesTwoCorners) {
    TvxMatrix m = vxMatrixMultiply(Scaling(2, 2), Translation(5, 5));
    // Left, Top and Right, Bottom are transformed as two points: (0, 0) goes to (5, 5) and (10,
    // 20) to (25, 45).
    EXPECT_EQ(vxRectTransform({0, 0, 10, 20}, m), (TvxRect{5, 5, 25, 45}));
    // A half turn swaps the corners: nothing puts them back in order.
    TvxRect turned = vxRectTransform({0, 0, 10, 20}, vxCreateRotationMatrix(kPi));
    EXPECT_NEAR(turned.Left, 0, 1e-5);
    EXPECT_NEAR(turned.Right, -10, 1e-5);
    EXPECT_NEAR(turned.Bottom, -20, 1e-5);
}

TEST(VxMatrix, Vectors) {
    // The W of 7 is there to show that it does not leak into the results: the sum, difference and
    // scaled vector below have W 1.
    TvxVector a = vxVector(3, 4, 7);
    TvxVector b = vxVector(1, -2);
    EXPECT_EQ(vxVectorFromPoint({1, 2}), vxVector(1, 2, 1));
    EXPECT_EQ(vxVectorFromPoint({1, 2}, 0), vxVector(1, 2, 0));
    EXPECT_EQ(vxPointFromVector(a), (TvxPoint{3, 4}));
    EXPECT_EQ(vxVectorAdd(a, b), vxVector(4, 2, 1));
    EXPECT_EQ(vxVectorSubtract(a, b), vxVector(2, 6, 1));
    EXPECT_EQ(vxVectorScale(a, 2), vxVector(6, 8, 1));
    // The norm is the squared length, 9 + 16 = 25, without W.
    EXPECT_EQ(vxVectorNorm(a), 25);
    EXPECT_EQ(vxVectorLength(a), 5);
    // A negative argument counts by its size, and 0 gives 1 instead of a division by zero.
    EXPECT_EQ(vxInvSqrt(-4), 0.5f);
    EXPECT_EQ(vxInvSqrt(0), 1);
    TvxVector n = vxVectorNormalize(a);
    EXPECT_FLOAT_EQ(n.X, 0.6f);
    EXPECT_FLOAT_EQ(n.Y, 0.8f);
    EXPECT_EQ(n.W, 0);
    // A vector without length has no direction; it comes back as zeros, not NaN.
    EXPECT_EQ(vxVectorNormalize(vxVector(0, 0)), vxVector(0, 0, 0));
    EXPECT_EQ(vxVectorDotProduct(a, b), -5);
    // 3*(-2) - 4*1 = -10.
    EXPECT_EQ(vxVectorCrossProductZ(a, b), -10);
    // 2*a + 3*b: X is 6 + 3 = 9 and Y is 8 - 6 = 2.
    EXPECT_EQ(vxVectorCombine2(a, b, 2, 3), vxVector(9, 2, 1));
    // A vector going down and right bounces off a floor (normal pointing up).
    EXPECT_EQ(vxVectorReflect(vxVector(1, 1), vxVector(0, -1)), vxVector(1, -1, 1));

    EXPECT_EQ(vxVectorAngleCosine(a, vxVector(0, 0)), 0);
    EXPECT_FLOAT_EQ(vxVectorAngleCosine(vxVector(1, 0), vxVector(1, 1)), std::sqrt(0.5f));
    // Rounding can push the cosine of equal vectors just above 1, where acos gives NaN, so the
    // upper limit is checked exactly.
    EXPECT_LE(vxVectorAngleCosine(vxVector(0.1f, 0.3f), vxVector(0.1f, 0.3f)), 1);
    // The sign follows the cross product: negative cross gives the positive angle.
    EXPECT_NEAR(vxVectorAngle(vxVector(1, 0), vxVector(0, 1)), -90, 1e-3);
    EXPECT_NEAR(vxVectorAngle(vxVector(0, 1), vxVector(1, 0)), 90, 1e-3);
    EXPECT_NEAR(vxVectorAngle(vxVector(1, 0), vxVector(1, 0)), 0, 1e-3);
}

} // namespace zf
