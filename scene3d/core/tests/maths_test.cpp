// The 3D maths against hand-worked cases and against GLM, whose column-vector matrices are our row-vector
// matrices transposed: glm m[i][j] is our M[i][j] element for element.
#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <cstring>
#include <iterator>
#include <random>

#include "rtl/exceptions.h"
#include "scene3d/core/maths.h"

namespace zf {
namespace {

// The tolerance is absolute and applies to each element, so callers choose it by the work behind
// the matrix: 1e-6 for projections, 1e-5 for rotations, 1e-3 for inverses.
void ExpectMatrixNear(const TdxMatrix& m, const glm::mat4& g, float tolerance) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(m(i, j), g[i][j], tolerance) << "element " << i << "," << j;
}

// W is not compared. Where it matters, the tests compare whole vectors with EXPECT_EQ.
void ExpectVectorNear(const TdxVector& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.X, x, tolerance);
    EXPECT_NEAR(v.Y, y, tolerance);
    EXPECT_NEAR(v.Z, z, tolerance);
}

TEST(DxMathsText, NumbersPointsAndColours) {
    // Numbers print without float noise: 0.1f, which is stored as roughly 0.100000001, gives
    // "0.1". Exponents use a capital E and no padding.
    EXPECT_EQ(dxFloatToStr(3), "3");
    EXPECT_EQ(dxFloatToStr(-10), "-10");
    EXPECT_EQ(dxFloatToStr(0.1f), "0.1");
    EXPECT_EQ(dxFloatToStr(-0.409123f), "-0.409123");
    EXPECT_EQ(dxFloatToStr(3.24715e-8f), "3.24715E-8");
    EXPECT_EQ(dxPointToString({0, 0, 0}), "(0,0,0)");
    EXPECT_EQ(dxPointToString({1.5f, 2, -3}), "(1.5,2,-3)");
    EXPECT_EQ(dxStringToPoint("(1.5,2,-3)"), (TdxPoint{1.5f, 2, -3}));
    EXPECT_EQ(dxStringToPoint("(1,2,3)"), (TdxPoint{1, 2, 3}));
    // Without the parenthesis the first number is the dropped token and the third one is missing.
    EXPECT_EQ(dxStringToPoint("1,2,3"), (TdxPoint{0, 0, 0}));
    // One unreadable coordinate voids the whole point: the result is (0,0,0) and not (1,0,3).
    // dxStrToFloat, by contrast, throws on bad text.
    EXPECT_EQ(dxStringToPoint("(1,x,3)"), (TdxPoint{0, 0, 0}));
    EXPECT_THROW(dxStrToFloat("1,5"), EConvertError);
    // Both "#" and "$" introduce hexadecimal, and bare digits are decimal. Empty or unreadable
    // text gives 0 instead of an exception.
    EXPECT_EQ(dxStrToColor("#FF00FF00"), 0xFF00FF00u);
    EXPECT_EQ(dxStrToColor(""), 0u);
    EXPECT_EQ(dxStrToColor("$FF707070"), 0xFF707070u);
    EXPECT_EQ(dxStrToColor("4285558896"), 0xFF707070u);
    EXPECT_EQ(dxStrToColor("#nothex"), 0u);
    EXPECT_EQ(dxColorToStr(0xFF464646), "#FF464646");
    EXPECT_EQ(dxColorToStr(0x0000000A), "#0000000A");
}

TEST(DxMathsText, TokensAtPositions) {
    const std::string s = "1 x  3";
    // Positions count from 1. After "1" the position is 3, on the "x"; after "x" both blanks are
    // skipped and it is 6, on the "3". Since the last token leaves it at 6, a caller cannot wait
    // for the position to pass the end of the string.
    int pos = 1;
    EXPECT_EQ(dxGetTokenAt(pos, s, " ,"), "1");
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(dxGetTokenAt(pos, s, " ,"), "x");
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(dxGetTokenAt(pos, s, " ,"), "3");
    EXPECT_EQ(pos, 6); // the last token leaves the position on the last character
    std::string rest = " (1, 2)";
    // This variant cuts the token off the string itself. The text before the parenthesis counts as
    // a token, though an empty one, and its separator goes with it.
    EXPECT_EQ(dxGetToken(rest, ",()"), "");
    EXPECT_EQ(rest, "1, 2)");
}

TEST(DxMathsScalars, AnglesAndColours) {
    // Whole turns are removed, but the result is not confined to a half turn either way: 359 stays
    // 359, while -181 becomes 179. Both 180 and -180 can come out, so equal directions may still
    // have different numbers.
    struct Case {
        float in, out;
    } cases[] = {{540, 180}, {-190, 170}, {-540, -180}, {359, 359}, {720, 0}, {-181, 179}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(dxNormalizeAngle(c.in), c.out) << c.in;
    // Only the alpha byte is scaled: 0x80 is 128, half of it is 64, or 0x40. The colour bytes stay
    // as they are.
    EXPECT_EQ(dxOpacity(0x80FFFFFF, 0.5f), 0x40FFFFFFu);
    EXPECT_EQ(dxOpacity(0x12345678, 1.0f), 0x12345678u);
    // Each of the four channels is interpolated separately and truncated: 255 * 0.5 = 127.5
    // becomes 127, or 0x7F.
    EXPECT_EQ(dxInterpolateColor(0x00000000, 0xFF804020, 0.5f), 0x7F402010u);
    EXPECT_EQ(dxInterpolateColor(0xFF000000, 0x00000000, 1.0f), 0x00000000u);
    // Inputs outside the mathematical domain give finite results: the reciprocal root of 0 is 1, a
    // negative number counts by its magnitude (1 / sqrt(4) = 0.5), and an arc cosine argument
    // above 1 gives the angle of 1.
    EXPECT_FLOAT_EQ(dxRSqrt(0), 1);
    EXPECT_FLOAT_EQ(dxRSqrt(-4), 0.5f);
    EXPECT_FLOAT_EQ(dxArcCos(2), 0);
}

TEST(DxMathsVectors, TransformKeepsDirectionsUntranslated) {
    TdxMatrix t = dxIdentityMatrix;
    // With row vectors the translation sits in the last row.
    t.M[3] = {10, 20, 30, 1};
    // W = 0 on the way in keeps the translation out, but the result carries W = 1. Passing it
    // through a second matrix would therefore translate it, unless W is set back to 0 first.
    const TdxVector d = dxVectorTransform({1, 2, 3, 0}, t);
    EXPECT_EQ(d, (TdxVector{1, 2, 3, 1}));
    EXPECT_EQ(dxVectorTransform({1, 2, 3, 1}, t), (TdxVector{11, 22, 33, 1}));
    // A vector without length has no direction: normalising gives zeros, with W cleared too, and
    // the cosine is 0, so no NaN spreads from a division by zero.
    EXPECT_EQ(dxVectorNormalize({0, 0, 0, 1}), (TdxVector{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(dxVectorAngleCosine({0, 0, 0, 0}, {1, 0, 0, 0}), 0);
    // The points run counter-clockwise seen from +Z, and the normal points to that side. Swapping
    // two of them would flip it.
    ExpectVectorNear(dxCalcPlaneNormal({0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}), 0, 0, 1);
}

TEST(DxMathsMatrices, ProjectionAndViewMatchGlm) {
    const float fovs[] = {0.5f, 0.7853982f, 1.2f};
    for (float fov : fovs) {
        // Right-handed with depth from 0 to 1, hence the RH_ZO functions of GLM; its -1 to 1
        // variants would differ in the depth terms.
        ExpectMatrixNear(dxMatrixPerspectiveFovRH(fov, 4.0f / 3, 1, 1000), glm::perspectiveRH_ZO(fov, 4.0f / 3, 1.0f, 1000.0f),
                         1e-6f);
    }
    ExpectMatrixNear(dxMatrixOrthoOffCenterRH(-3, 5, -2, 7, 1, 100),
                     glm::orthoRH_ZO(-3.0f, 5.0f, -2.0f, 7.0f, 1.0f, 100.0f), 1e-6f);
    const TdxVector eyes[] = {{0, -10, 0, 1}, {3, 4, 5, 1}, {-2, 7, 1, 1}};
    // The directions are deliberately not all of unit length, so the view matrix has to normalise
    // them itself. None is parallel to the up vector (0, 0, 1), as the cross product that yields
    // the side axis would then vanish.
    const TdxVector dirs[] = {{0, 1, 0, 0}, {-3, -4, -5, 0}, {1, -0.5f, 0.2f, 0}};
    for (int i = 0; i < 3; ++i) {
        const TdxVector e = eyes[i], d = dirs[i];
        const glm::vec3 ge(e.X, e.Y, e.Z), gd(d.X, d.Y, d.Z);
        ExpectMatrixNear(dxMatrixLookDirRH(e, d, {0, 0, 1, 0}), glm::lookAtRH(ge, ge + gd, glm::vec3(0, 0, 1)),
                         1e-6f);
    }
}

TEST(DxMathsMatrices, InverseOfRandomAffineMatrices) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-5, 5);
    for (int n = 0; n < 50; ++n) {
        TdxMatrix m = dxIdentityMatrix;
        // Only the first three columns are filled. The last one stays (0, 0, 0, 1), which keeps
        // the matrix affine.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j) m(i, j) = value(random);
        glm::mat4 g;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) g[i][j] = m(i, j);
        // Near-singular matrices are skipped: the inverse scales with one over the determinant, so
        // rounding errors would outgrow the fixed tolerances below.
        if (std::fabs(glm::determinant(g)) < 0.1f) continue;
        EXPECT_NEAR(dxMatrixDeterminant(m), glm::determinant(g), 1e-3f * std::fabs(glm::determinant(g)) + 1e-3f);
        TdxMatrix inv = m;
        dxInvertMatrix(inv);
        // The adjugate over the determinant to the last bit: picks compare distances made from it.
        TdxMatrix adjugate = m;
        dxAdjointMatrix(adjugate);
        // Multiplying by the reciprocal is part of the exact comparison: dividing each element by
        // the determinant would round differently and could change the last bit.
        dxScaleMatrix(adjugate, 1.0f / dxMatrixDeterminant(m));
        EXPECT_EQ(inv, adjugate);
        const TdxMatrix product = dxMatrixMultiply(inv, m);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(product(i, j), i == j ? 1 : 0, 1e-4f);
        ExpectMatrixNear(inv, glm::inverse(g), 1e-3f);
    }
    // A zero row makes the determinant 0. The matrix then becomes the identity as a whole: the
    // translation (4, 5, 6) is lost too, and the caller gets no other sign of failure.
    TdxMatrix singular = dxIdentityMatrix;
    singular.M[1] = {0, 0, 0, 0};
    singular.M[3] = {4, 5, 6, 1};
    dxInvertMatrix(singular);
    EXPECT_EQ(singular, dxIdentityMatrix);
}

TEST(DxMathsMatrices, ProductAppliesTheLeftMatrixFirst) {
    TdxMatrix move = dxIdentityMatrix;
    move.M[3] = {1, 0, 0, 1};
    const TdxMatrix turn = dxQuaternionToMatrix(dxQuaternionFromAngleAxis({0, 0, 1, 0}, 90));
    // Move along X, then turn 90 degrees about Z: (0, 0, 0) ends at (0, 1, 0).
    ExpectVectorNear(dxVectorTransform({0, 0, 0, 1}, dxMatrixMultiply(move, turn)), 0, 1, 0);
    // In the other order the turn leaves the origin where it is and the move then takes it to (1,
    // 0, 0).
    ExpectVectorNear(dxVectorTransform({0, 0, 0, 1}, dxMatrixMultiply(turn, move)), 1, 0, 0);
}

// Each entry summed left to right, one rounding per step: what the product promises bit for bit, whatever the
// build vectorises. Values where the order shows (cancellation of large terms), infinities, NaN, signed zeros
// and subnormals.
TEST(DxMathsMatrices, ProductIsTheOrderedSumBitForBitAlsoIntoAnOperand) {
    // 3e-39 lies below the smallest normal float, and 1e30 * 1e30 overflows to infinity. Such
    // products then meet in sums with each other and with small terms.
    const float special[] = {1e30f, -1e30f, 1, -0.0f, 0, 3e-39f, INFINITY, -INFINITY, NAN, 0.1f, 7, -2.5e-20f};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, int(std::size(special)) - 1);
    std::uniform_real_distribution<float> plain(-100, 100);
    const auto expected = [](const TdxMatrix& a, const TdxMatrix& b) {
        TdxMatrix r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // The reference spells out every step, because float addition is not associative:
                // (1e30 + -1e30) + 1 is 1, but 1e30 + (-1e30 + 1) is 0. An implementation that
                // adds the products in pairs would fail here.
                const float p0 = a(i, 0) * b(0, j), p1 = a(i, 1) * b(1, j);
                const float p2 = a(i, 2) * b(2, j), p3 = a(i, 3) * b(3, j);
                float s = p0 + p1;
                s = s + p2;
                r(i, j) = s + p3;
            }
        return r;
    };
    // Bytes are compared because == would not do: NaN never equals itself, and -0 equals 0
    // although their bits differ.
    const auto same = [](const TdxMatrix& x, const TdxMatrix& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    for (int round = 0; round < 500; ++round) {
        TdxMatrix a, b;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // The two divisors mix the cases: in round 0 or 6 both matrices hold special
                // values, in round 2 only b, in round 3 only a, and in round 1 neither.
                a(i, j) = round % 3 ? plain(random) : special[pick(random)];
                b(i, j) = round % 2 ? plain(random) : special[pick(random)];
            }
        const TdxMatrix want = expected(a, b);
        ASSERT_TRUE(same(dxMatrixMultiply(a, b), want)) << "round " << round;
        TdxMatrix left = a, right = b;
        // The destination is also an operand. Writing entries straight into it would overwrite
        // values that later entries still need, so the result must be the same as into a separate
        // matrix.
        dxMatrixMultiplyTo(left, b, left);
        dxMatrixMultiplyTo(a, right, right);
        ASSERT_TRUE(same(left, want)) << "into the left operand, round " << round;
        ASSERT_TRUE(same(right, want)) << "into the right operand, round " << round;
    }
}

TEST(DxMathsQuaternions, RotationsMatchGlm) {
    const TdxQuaternion q = dxQuaternionFromAngleAxis({0, 0, 1, 0}, 90);
    // A positive angle turns +X towards +Y about Z, the right-handed sense.
    ExpectVectorNear(dxVectorTransform({1, 0, 0, 1}, dxQuaternionToMatrix(q)), 0, 1, 0);
    const struct {
        TdxVector axis;
        float angle;
    } cases[] = {{{1, 0, 0, 0}, 30}, {{0, 2, 0, 0}, -75}, {{1, 1, 1, 0}, 200}, {{0.3f, -0.4f, 0.5f, 0}, 359}};
    // The axes need not have unit length, as (0, 2, 0) shows. Angles beyond a half turn give a
    // negative real part: for 200 degrees it is cos(100), about -0.17.
    for (const auto& c : cases) {
        const TdxMatrix m = dxQuaternionToMatrix(dxQuaternionFromAngleAxis(c.axis, c.angle));
        const glm::mat4 g = glm::rotate(glm::mat4(1), glm::radians(c.angle), glm::vec3(c.axis.X, c.axis.Y, c.axis.Z));
        ExpectMatrixNear(m, g, 1e-5f);
        // Back through the matrix: the same rotation (q and -q are one rotation).
        const TdxMatrix back = dxQuaternionToMatrix(dxQuaternionFromMatrix(m));
        ExpectMatrixNear(back, g, 1e-5f);
    }
    // A half turn has trace -1: the other branches of the matrix reading.
    const float halfTurns[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Each axis makes another diagonal element the largest: a half turn about X has the diagonal
    // (1, -1, -1), one about Y (-1, 1, -1), one about Z (-1, -1, 1).
    for (const auto& a : halfTurns) {
        const TdxMatrix m = dxQuaternionToMatrix(dxQuaternionFromAngleAxis({a[0], a[1], a[2], 0}, 180));
        ExpectMatrixNear(dxQuaternionToMatrix(dxQuaternionFromMatrix(m)),
                         glm::rotate(glm::mat4(1), glm::radians(180.0f), glm::vec3(a[0], a[1], a[2])), 1e-5f);
    }
    const TdxQuaternion a = dxQuaternionFromAngleAxis({1, 0, 0, 0}, 40), b = dxQuaternionFromAngleAxis({0, 1, 0, 0}, 25);
    const TdxQuaternion ab = dxQuaternionMultiply(a, b);
    // GLM's quaternion constructor takes the real part first, while TdxQuaternion is initialised
    // with the imaginary part first.
    const glm::quat ga(a.RealPart, a.ImagPart.X, a.ImagPart.Y, a.ImagPart.Z);
    const glm::quat gb(b.RealPart, b.ImagPart.X, b.ImagPart.Y, b.ImagPart.Z);
    // The product follows GLM's order, in which the right factor turns first. That is the reverse
    // of dxMatrixMultiply, where the left matrix acts first: the matrix of ab is the matrix of b
    // times the matrix of a.
    const glm::quat gab = ga * gb;
    EXPECT_NEAR(ab.RealPart, gab.w, 1e-6f);
    ExpectVectorNear(ab.ImagPart, gab.x, gab.y, gab.z, 1e-6f);
    // A zero quaternion cannot be scaled to unit length and becomes the identity, that is, no
    // rotation.
    TdxQuaternion zero{{0, 0, 0, 0}, 0};
    dxNormalizeQuaternion(zero);
    EXPECT_EQ(zero, dxIdentityQuaternion);
}

TEST(DxMathsRays, SpherePlaneAndTriangle) {
    TdxVector i1, i2;
    // From outside: two hits, the nearer first.
    ASSERT_EQ(dxRayCastSphereIntersect({0, 0, -5, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}, 1, i1, i2), 2);
    ExpectVectorNear(i1, 0, 0, -1);
    ExpectVectorNear(i2, 0, 0, 1);
    // From inside: one hit, the exit point.
    ASSERT_EQ(dxRayCastSphereIntersect({0, 0, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}, 1, i1, i2), 1);
    ExpectVectorNear(i1, 0, 0, 1);
    // Behind the start.
    EXPECT_EQ(dxRayCastSphereIntersect({0, 0, 5, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}, 1, i1, i2), 0);
    // The ray runs along the Z axis, so the sphere's X is its distance from the ray: 0.9 is within
    // the radius of 1, 1.1 is not.
    EXPECT_TRUE(dxRayCastSphereTest({0, 0, -5, 1}, {0, 0, 1, 0}, {0.9f, 0, 0, 1}, 1));
    EXPECT_FALSE(dxRayCastSphereTest({0, 0, -5, 1}, {0, 0, 1, 0}, {1.1f, 0, 0, 1}, 1));

    TdxVector p;
    EXPECT_TRUE(dxRayCastPlaneIntersect({0, 0, -5, 1}, {0, 0, 1, 0}, {0, 0, 2, 1}, {0, 0, 1, 0}, p));
    ExpectVectorNear(p, 0, 0, 2);
    // The plane z = 2 now lies 3 units behind the start. In the next case the ray runs parallel to
    // it, so there is no distance to solve for.
    EXPECT_FALSE(dxRayCastPlaneIntersect({0, 0, 5, 1}, {0, 0, 1, 0}, {0, 0, 2, 1}, {0, 0, 1, 0}, p));
    EXPECT_FALSE(dxRayCastPlaneIntersect({0, 0, 5, 1}, {1, 0, 0, 0}, {0, 0, 2, 1}, {0, 0, 1, 0}, p));

    const TdxVector a{0, 0, 0, 1}, b{1, 0, 0, 1}, c{0, 1, 0, 1};
    TdxVector n;
    // The ray meets the triangle against its normal, and the normal returned is the one given by
    // the order a, b, c.
    EXPECT_TRUE(dxRayCastTriangleIntersect({0.2f, 0.2f, 5, 1}, {0, 0, -1, 0}, a, b, c, &p, &n));
    ExpectVectorNear(p, 0.2f, 0.2f, 0);
    ExpectVectorNear(n, 0, 0, 1);
    // On an edge (u = 0), no outputs asked for.
    EXPECT_TRUE(dxRayCastTriangleIntersect({0, 0.5f, 5, 1}, {0, 0, -1, 0}, a, b, c));
    // In the triangle's plane.
    EXPECT_FALSE(dxRayCastTriangleIntersect({-1, 0.2f, 0, 1}, {1, 0, 0, 0}, a, b, c));
    // Each coordinate alone lies within 0 to 1, but their sum of 1.6 exceeds 1, so the point is
    // beyond the long edge. In the last case the start is below the triangle and the ray leads
    // away from it.
    EXPECT_FALSE(dxRayCastTriangleIntersect({0.8f, 0.8f, 5, 1}, {0, 0, -1, 0}, a, b, c));
    EXPECT_FALSE(dxRayCastTriangleIntersect({0.2f, 0.2f, -5, 1}, {0, 0, -1, 0}, a, b, c));
}

} // namespace
} // namespace zf
