/*
 * Converts numbers, points and colours to and from text, and computes the colours, matrices,
 * quaternions and ray hits used by the 3D kit. The functions keep no state between calls and share
 * just constant identities, axes and format settings. Larger routines are built from small ones:
 * inversion goes through the adjugate, both quaternion and matrix conversions through
 * normalisation, and the ray tests through dot products and projections. Watch W when chaining
 * calls: dxVectorAdd, dxVectorScale and dxVectorCrossProduct set it to 1 whatever came in, while
 * dxVectorCombine4 blends it like the other components.
 */
#include "scene3d/core/maths.h"

#include <algorithm>
#include <cmath>

#include "rtl/exceptions.h"
#include "rtl/float_text.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/markup_text.h"

namespace zf {

const TdxMatrix dxIdentityMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
const TdxQuaternion dxIdentityQuaternion{{0, 0, 0, 0}, 1};
// W is 0, so dxVectorTransform turns these axes without translating them.
const TdxVector dxXVector{1, 0, 0, 0}, dxYVector{0, 1, 0, 0}, dxZVector{0, 0, 1, 0};

const TFormatSettings& dxFormatSettings() {
    return TFormatSettings::Invariant();
}

// --- text and numbers ---------------------------------------------------------------------------------

std::string dxGetToken(std::string& S, const std::string& Separators, const std::string& Stop) {
    return vxGetToken(S, Separators, Stop);
}

// Leaves S untouched and keeps the place in Pos instead. With "10,20", "," and Pos 1 it returns
// "10" and sets Pos to 4; the next call returns "20" and leaves Pos at 5. Empty S gives an empty
// token and Pos 0, which the next call raises to 1.
std::string dxGetTokenAt(int& Pos, const std::string& S, const std::string& Separators, const std::string& Stop) {
    const int n = static_cast<int>(S.size());
    const auto in = [](const std::string& set, char c) { return set.find(c) != std::string::npos; };
    std::string result;
    if (Pos < 1) Pos = 1;
    int i = Pos;
    for (; i <= n; ++i) {
        const char c = S[static_cast<size_t>(i - 1)];
        if (in(Stop, c) || in(Separators, c)) break;
        result += c;
    }
    // A Stop character stays under Pos, so the caller has to step over it; reading again from
    // there gives an empty token.
    Pos = std::min(i, n);
    while (Pos < n && in(Separators, S[static_cast<size_t>(Pos - 1)])) ++Pos;
    return result;
}

// The 9.2e18 bound lies just below 2^63, so Trunc fits a 64-bit integer. Infinities and NaN fail
// the first test and go to the general format.
std::string dxFloatToStr(float Value) {
    if (std::isfinite(Value) && Frac(Value) == 0 && std::fabs(Value) < 9.2e18f) return IntToStr(Trunc(Value));
    return FloatToStrF(Value, ffGeneral, 6, 0, dxFormatSettings());
}

float dxStrToFloat(const std::string& Text) {
    return vxStrToFloat(Text);
}

std::string dxPointToString(const TdxPoint& P) {
    std::string text(1, '(');
    ((((text += dxFloatToStr(P.X)) += ',') += dxFloatToStr(P.Y)) += ',') += dxFloatToStr(P.Z);
    return text += ')';
}

TdxPoint dxStringToPoint(const std::string& Text) {
    try {
        std::string s = Text;
        // Cuts off whatever stands before the opening parenthesis. For "(1,2,3)" that is empty
        // text, and the next three cuts give 1, 2 and 3.
        dxGetToken(s, ",()");
        TdxPoint p;
        p.X = dxStrToFloat(dxGetToken(s, ",()"));
        p.Y = dxStrToFloat(dxGetToken(s, ",()"));
        p.Z = dxStrToFloat(dxGetToken(s, ",()"));
        return p;
    } catch (const Exception&) {
        // A point read halfway is dropped as a whole: a bad Z also resets X and Y.
        return {};
    }
}

// The colour is widened as an unsigned value, so a high alpha brings no sign digits. The width of
// 8 keeps leading zeros: 0xFF becomes "#000000FF".
std::string dxColorToStr(uint32_t Color) {
    return IntToHex(static_cast<int64_t>(Color), 8).insert(0, 1, '#');
}

uint32_t dxStrToColor(const std::string& Text) {
    std::string s = Text.empty() ? "$0" : Text;
    // The integer parser knows "$" as the hexadecimal prefix, not "#".
    if (s[0] == '#') s[0] = '$';
    int64_t value = 0;
    if (!TryStrToInt64(s, value)) return 0;
    // Keeps the low 32 bits, so the signed decimal "-1" reads as 0xFFFFFFFF.
    return static_cast<uint32_t>(value);
}

// --- constructors -------------------------------------------------------------------------------------

TdxPoint dxPoint(float X, float Y, float Z) {
    return {X, Y, Z};
}

TdxVector dxVector(float X, float Y, float Z, float W) {
    return {X, Y, Z, W};
}

TdxVector dxVectorFromPoint(const TdxPoint& P, float W) {
    return {P.X, P.Y, P.Z, W};
}

// Drops W without dividing by it.
TdxPoint dxPointFromVector(const TdxVector& V) {
    return {V.X, V.Y, V.Z};
}

TdxTexVertexNormal dxTexVertexNormal(float X, float Y, float Z, float NX, float NY, float NZ, float TU, float TV) {
    return {X, Y, Z, NX, NY, NZ, TU, TV};
}

TdxColorTexVertexNormal dxColorTexVertexNormal(float X, float Y, float Z, float NX, float NY, float NZ,
                                               uint32_t Color, float TU, float TV) {
    return {X, Y, Z, NX, NY, NZ, Color, TU, TV};
}

// --- scalars and angles -------------------------------------------------------------------------------

float dxMaxFloat(float A, float B) {
    return vxMaxFloat(A, B);
}

// T is not clamped: from 10 to 20, 0.25 gives 12.5 and 2 gives 30.
float dxInterpolateSingle(float Start, float Stop, float T) {
    return Start + (Stop - Start) * T;
}

float dxDegToRad(float X) {
    return vxDegToRad(X);
}

float dxRadToDeg(float X) {
    return vxRadToDeg(X);
}

float dxNormalizeAngle(float A) {
    return vxNormalizeAngle(A);
}

void dxSinCos(float A, float& Sin, float& Cos) {
    vxSinCos(dxNormalizeAngle(A), Sin, Cos);
}

// Rounding can push the cosine of two unit vectors slightly above 1, where acos would return NaN.
// The result is in radians.
float dxArcCos(float X) {
    return std::acos(std::clamp(X, -1.0f, 1.0f));
}

// --- colours ------------------------------------------------------------------------------------------

uint32_t dxOpacity(uint32_t Color, float Opacity) {
    // Scales the alpha the colour already has rather than replacing it: 0x80FFFFFF at 0.5 becomes
    // 0x40FFFFFF (128 * 0.5 = 64). The colour channels are not premultiplied.
    if (Opacity >= 1) return Color;
    const auto alpha = static_cast<uint32_t>(std::trunc(static_cast<float>(Color >> 24) * Opacity)) & 0xFF;
    return (Color & 0x00FFFFFF) | (alpha << 24);
}

// Blends the four bytes, alpha included, one by one. The difference is signed and truncated
// towards zero, so 0 to 255 at 0.5 gives 127 while 255 to 0 gives 128. T should lie in 0..1;
// beyond that a channel can leave its byte and be wrapped by the mask.
uint32_t dxInterpolateColor(uint32_t Start, uint32_t Stop, float T) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((Start >> shift) & 0xFF), b = static_cast<int>((Stop >> shift) & 0xFF);
        const int v = a + static_cast<int>(std::trunc(static_cast<float>(b - a) * T));
        result |= (static_cast<uint32_t>(v) & 0xFF) << shift;
    }
    return result;
}

// --- vectors ------------------------------------------------------------------------------------------

TdxVector dxVectorAdd(const TdxVector& V1, const TdxVector& V2) {
    return {V1.X + V2.X, V1.Y + V2.Y, V1.Z + V2.Z, 1};
}

TdxVector dxVectorScale(const TdxVector& V, float F) {
    return {V.X * F, V.Y * F, V.Z * F, 1};
}

TdxVector dxVectorCombine4(const TdxVector& V1, const TdxVector& V2, float F1, float F2) {
    return {F1 * V1.X + F2 * V2.X, F1 * V1.Y + F2 * V2.Y, F1 * V1.Z + F2 * V2.Z, F1 * V1.W + F2 * V2.W};
}

// The order of the operands sets the sign: X cross Y is Z, Y cross X is -Z.
TdxVector dxVectorCrossProduct(const TdxVector& V1, const TdxVector& V2) {
    return {V1.Y * V2.Z - V1.Z * V2.Y, V1.Z * V2.X - V1.X * V2.Z, V1.X * V2.Y - V1.Y * V2.X, 1};
}

// Squared, to save the root; compare it with a squared radius.
float dxVectorDistance2(const TdxVector& V1, const TdxVector& V2) {
    const float dx = V1.X - V2.X, dy = V1.Y - V2.Y, dz = V1.Z - V2.Z;
    return dx * dx + dy * dy + dz * dz;
}

// The signed distance of P along Direction, negative behind Origin. It is a true length when
// Direction is a unit vector; otherwise it is scaled by Direction's length.
float dxPointProject(const TdxVector& P, const TdxVector& Origin, const TdxVector& Direction) {
    return dxVectorDotProduct(dxVectorSubtract(P, Origin), Direction);
}

// Points running counter-clockwise give a normal towards the viewer: (0,0,0), (1,0,0), (0,1,0)
// give (0,0,1). Points on one line give a zero vector, because dxRSqrt returns 1 for 0.
TdxVector dxCalcPlaneNormal(const TdxVector& P1, const TdxVector& P2, const TdxVector& P3) {
    return dxVectorNormalize(dxVectorCrossProduct(dxVectorSubtract(P2, P1), dxVectorSubtract(P3, P1)));
}

float dxVectorAngleCosine(const TdxVector& V1, const TdxVector& V2) {
    float d = dxVectorLength(V1) * dxVectorLength(V2);
    // A zero-length vector would make this 0 / 0; with the small divisor the cosine comes out as
    // 0.
    if (std::fabs(d) <= dxEpsilon) d = dxEpsilon;
    return dxVectorDotProduct(V1, V2) / d;
}

// --- matrices -----------------------------------------------------------------------------------------

float dxMatrixDetInternal(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2,
                          float c3) {
    // The letters are columns and the digits rows, expanded along the first row. Swapping rows for
    // columns would give the same value, but mixing the two orders would not.
    return a1 * (b2 * c3 - b3 * c2) - b1 * (a2 * c3 - a3 * c2) + c1 * (a2 * b3 - a3 * b2);
}

float dxMatrixDeterminant(const TdxMatrix& M) {
    const auto m = [&](int r, int c) { return M(r, c); };
    // Expands along row 0 with the signs + - + -, each entry times the minor left without its row
    // and column.
    return m(0, 0) * dxMatrixDetInternal(m(1, 1), m(2, 1), m(3, 1), m(1, 2), m(2, 2), m(3, 2), m(1, 3), m(2, 3),
                                         m(3, 3)) -
           m(0, 1) * dxMatrixDetInternal(m(1, 0), m(2, 0), m(3, 0), m(1, 2), m(2, 2), m(3, 2), m(1, 3), m(2, 3),
                                         m(3, 3)) +
           m(0, 2) * dxMatrixDetInternal(m(1, 0), m(2, 0), m(3, 0), m(1, 1), m(2, 1), m(3, 1), m(1, 3), m(2, 3),
                                         m(3, 3)) -
           m(0, 3) * dxMatrixDetInternal(m(1, 0), m(2, 0), m(3, 0), m(1, 1), m(2, 1), m(3, 1), m(1, 2), m(2, 2),
                                         m(3, 2));
}

void dxAdjointMatrix(TdxMatrix& M) {
    // The cofactor of (r, c) is the determinant of M without row r and column c, signed; the adjugate is
    // their transpose.
    // The rows (and columns) that remain without one, as constants the compiler unrolls the loops over.
    static constexpr int others[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
    // The results go into M while minors are still being read, so the reading needs a copy.
    const TdxMatrix src = M;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int* i = others[r];
            const int* j = others[c];
            // dxMatrixDetInternal takes the minor column by column.
            const float det = dxMatrixDetInternal(src(i[0], j[0]), src(i[1], j[0]), src(i[2], j[0]), src(i[0], j[1]),
                                                  src(i[1], j[1]), src(i[2], j[1]), src(i[0], j[2]), src(i[1], j[2]),
                                                  src(i[2], j[2]));
            // Writing to (c, r) does the transposing: the cofactor of (0, 1) is negated and lands
            // in (1, 0).
            M(c, r) = ((r + c) % 2 == 0) ? det : -det;
        }
}

void dxScaleMatrix(TdxMatrix& M, float F) {
    for (auto& row : M.M)
        for (int j = 0; j < 4; ++j) row.V(j) *= F;
}

void dxInvertMatrix(TdxMatrix& M) {
    TdxMatrix adjoint = M;
    dxAdjointMatrix(adjoint);
    // The determinant along the first row, from the signed minors the adjugate holds in its first column:
    // the very products and sums dxMatrixDeterminant makes.
    const float d = M(0, 0) * adjoint(0, 0) + M(0, 1) * adjoint(1, 0) + M(0, 2) * adjoint(2, 0) +
                    M(0, 3) * adjoint(3, 0);
    // The limit is tiny, so small scales still invert: a uniform scale of 0.001 has a determinant
    // near 1e-9. The caller gets no other sign that the identity was substituted.
    if (std::fabs(d) < dxEpsilon) {
        M = dxIdentityMatrix;
        return;
    }
    M = adjoint;
    dxScaleMatrix(M, 1.0f / d);
}

// Maps the box to -1..1 in X and Y and to 0..1 in depth. The view looks down -Z, so z = -ZNear
// gives 0 and z = -ZFar gives 1. Opposite bounds must differ, as their differences are divisors.
TdxMatrix dxMatrixOrthoOffCenterRH(float Left, float Right, float Bottom, float Top, float ZNear, float ZFar) {
    TdxMatrix m = dxIdentityMatrix;
    m(0, 0) = 2 / (Right - Left);
    m(1, 1) = 2 / (Top - Bottom);
    m(2, 2) = 1 / (ZNear - ZFar);
    m(3, 0) = (Left + Right) / (Left - Right);
    m(3, 1) = (Top + Bottom) / (Bottom - Top);
    m(3, 2) = ZNear / (ZNear - ZFar);
    return m;
}

// FovY is the full vertical angle in radians, unlike the rotation angles here: pi / 2 gives f = 1.
// Aspect is width over height.
TdxMatrix dxMatrixPerspectiveFovRH(float FovY, float Aspect, float ZNear, float ZFar) {
    const float f = 1 / std::tan(FovY / 2);
    TdxMatrix m = dxIdentityMatrix;
    m(0, 0) = f / Aspect;
    m(1, 1) = f;
    m(2, 2) = ZFar / (ZNear - ZFar);
    // Puts -z, the distance in front of the eye, into W for the later divide. Depth then runs from
    // 0 at ZNear to 1 at ZFar. dxVectorTransform sets W to 1 and does not make that divide.
    m(2, 3) = -1;
    m(3, 2) = ZNear * ZFar / (ZNear - ZFar);
    m(3, 3) = 0;
    return m;
}

// The camera looks along its own -Z, hence the negated Direction. Up need not be perpendicular to
// Direction but must not be parallel to it, or x and y collapse to zero. The last cross product
// needs no normalising, since z and x are perpendicular unit vectors.
TdxMatrix dxMatrixLookDirRH(const TdxVector& Eye, const TdxVector& Direction, const TdxVector& Up) {
    const TdxVector z = dxVectorNormalize({-Direction.X, -Direction.Y, -Direction.Z, 0});
    const TdxVector x = dxVectorNormalize(dxVectorCrossProduct(Up, z));
    const TdxVector y = dxVectorCrossProduct(z, x);
    TdxMatrix m = dxIdentityMatrix;
    // The axes stand in the columns: the view undoes the camera's rotation, and the inverse of a
    // rotation is its transpose. Row 3 then moves the eye to the origin; an eye at (0,0,5) looking
    // down -Z gives the translation (0,0,-5).
    m.M[0] = {x.X, y.X, z.X, 0};
    m.M[1] = {x.Y, y.Y, z.Y, 0};
    m.M[2] = {x.Z, y.Z, z.Z, 0};
    m.M[3] = {-dxVectorDotProduct(x, Eye), -dxVectorDotProduct(y, Eye), -dxVectorDotProduct(z, Eye), 1};
    return m;
}

// --- quaternions --------------------------------------------------------------------------------------

TdxQuaternion dxQuaternionFromAngleAxis(const TdxVector& Axis, float Angle) {
    // A quaternion holds half the angle: 90 degrees about Z gives Z and RealPart of about 0.7071.
    // Dividing by the length lets Axis have any length but zero.
    const float half = dxDegToRad(Angle * 0.5f);
    const float s = std::sin(half) / dxVectorLength(Axis);
    return {{Axis.X * s, Axis.Y * s, Axis.Z * s, 0}, std::cos(half)};
}

// The product applies Q2 first, then Q1. Matrices run the other way here: the same rotation is the
// matrix of Q2 times the matrix of Q1.
TdxQuaternion dxQuaternionMultiply(const TdxQuaternion& Q1, const TdxQuaternion& Q2) {
    const TdxVector& v1 = Q1.ImagPart;
    const TdxVector& v2 = Q2.ImagPart;
    const float r1 = Q1.RealPart, r2 = Q2.RealPart;
    const TdxVector c = dxVectorCrossProduct(v1, v2);
    TdxQuaternion q;
    q.ImagPart = {r1 * v2.X + r2 * v1.X + c.X, r1 * v2.Y + r2 * v1.Y + c.Y, r1 * v2.Z + r2 * v1.Z + c.Z, 0};
    q.RealPart = r1 * r2 - dxVectorDotProduct(v1, v2);
    return q;
}

float dxQuaternionMagnitude(const TdxQuaternion& Q) {
    return std::sqrt(dxVectorNorm(Q.ImagPart) + Q.RealPart * Q.RealPart);
}

void dxNormalizeQuaternion(TdxQuaternion& Q) {
    const float m = dxQuaternionMagnitude(Q);
    // Near zero there is no direction to keep, and dividing would blow up the parts.
    if (m > dxEpsilon2) {
        Q.ImagPart.X /= m;
        Q.ImagPart.Y /= m;
        Q.ImagPart.Z /= m;
        Q.RealPart /= m;
    } else {
        Q = dxIdentityQuaternion;
    }
}

// Works on a normalised copy, so Q may have any scale and stays unchanged. A turn of 90 degrees
// about Z gives row 0 as (0,1,0): X goes to Y.
TdxMatrix dxQuaternionToMatrix(const TdxQuaternion& Q) {
    TdxQuaternion n = Q;
    dxNormalizeQuaternion(n);
    const float x = n.ImagPart.X, y = n.ImagPart.Y, z = n.ImagPart.Z, w = n.RealPart;
    TdxMatrix m = dxIdentityMatrix;
    m.M[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0};
    m.M[1] = {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0};
    m.M[2] = {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0};
    return m;
}

// Expects a pure rotation; take scaling out first, as it distorts the sums below. For a rotation,
// t is four times the square of w, and differences of mirrored entries give the other parts.
TdxQuaternion dxQuaternionFromMatrix(const TdxMatrix& M) {
    float x, y, z, w;
    const float t = M(0, 0) + M(1, 1) + M(2, 2) + 1;
    if (t > dxEpsilon2) {
        const float s = 2 * std::sqrt(t);
        x = (M(1, 2) - M(2, 1)) / s;
        y = (M(2, 0) - M(0, 2)) / s;
        z = (M(0, 1) - M(1, 0)) / s;
        w = s / 4;
    } else if (M(0, 0) > M(1, 1) && M(0, 0) > M(2, 2)) {
        // Here w is about 0, a half turn, and cannot serve as divisor, so the largest diagonal
        // entry picks the part to solve first. For a half turn about X the diagonal is 1, -1, -1:
        // s = 4 and x = 1. The lower bound keeps the root and the divisor above zero.
        const float s = 2 * std::sqrt(std::max(M(0, 0) + 1 - M(1, 1) - M(2, 2), dxEpsilon2));
        x = s / 4;
        y = (M(1, 0) + M(0, 1)) / s;
        z = (M(0, 2) + M(2, 0)) / s;
        w = (M(1, 2) - M(2, 1)) / s;
    } else if (M(1, 1) > M(2, 2)) {
        const float s = 2 * std::sqrt(std::max(M(1, 1) + 1 - M(0, 0) - M(2, 2), dxEpsilon2));
        x = (M(1, 0) + M(0, 1)) / s;
        y = s / 4;
        z = (M(2, 1) + M(1, 2)) / s;
        w = (M(2, 0) - M(0, 2)) / s;
    } else {
        const float s = 2 * std::sqrt(std::max(M(2, 2) + 1 - M(0, 0) - M(1, 1), dxEpsilon2));
        x = (M(0, 2) + M(2, 0)) / s;
        y = (M(2, 1) + M(1, 2)) / s;
        z = s / 4;
        w = (M(0, 1) - M(1, 0)) / s;
    }
    TdxQuaternion q{{x, y, z, 0}, w};
    dxNormalizeQuaternion(q);
    return q;
}

// --- rays ---------------------------------------------------------------------------------------------

bool dxRayCastSphereTest(const TdxVector& RayStart, const TdxVector& RayVector, const TdxVector& Center,
                         float Radius) {
    // For a centre behind the start, the nearest point of the ray is the start itself, so a ray
    // starting inside the sphere still hits. Touching counts as a hit.
    const float p = std::max(dxPointProject(Center, RayStart, RayVector), 0.0f);
    const TdxVector c = dxVectorCombine4(RayStart, RayVector, 1, p);
    return Radius * Radius >= dxVectorDistance2(Center, c);
}

int dxRayCastSphereIntersect(const TdxVector& RayStart, const TdxVector& RayVector, const TdxVector& Center,
                             float Radius, TdxVector& I1, TdxVector& I2) {
    // Returns the number of points written, nearest first; outputs beyond that number keep their
    // old values. From the origin along +Z, a sphere of radius 5 at z = 10 has p = 10 and e = 5,
    // giving hits at z = 5 and z = 15.
    const float p = dxPointProject(Center, RayStart, RayVector);
    // Blends W too: RayVector.W must be 0 for the points to keep the W of RayStart.
    const TdxVector c = dxVectorCombine4(RayStart, RayVector, 1, p);
    const float d2 = Radius * Radius - dxVectorDistance2(Center, c);
    if (d2 < 0) return 0;
    if (d2 == 0) {
        if (p <= 0) return 0;
        I1 = c;
        return 1;
    }
    const float e = std::sqrt(d2);
    if (p >= e) {
        I1 = dxVectorCombine4(RayStart, RayVector, 1, p - e);
        I2 = dxVectorCombine4(RayStart, RayVector, 1, p + e);
        return 2;
    }
    // The start is past the near hit. If the far one is behind as well there is no hit; otherwise
    // the start is inside and I1 is the way out.
    if (p + e < 0) return 0;
    I1 = dxVectorCombine4(RayStart, RayVector, 1, p + e);
    return 1;
}

bool dxRayCastPlaneIntersect(const TdxVector& RayStart, const TdxVector& RayVector, const TdxVector& PlanePoint,
                             const TdxVector& PlaneNormal, TdxVector& Point) {
    const float d = dxVectorDotProduct(RayVector, PlaneNormal);
    // A ray parallel to the plane has no single hit, even when it lies in the plane.
    if (std::fabs(d) <= dxEpsilon2) return false;
    // Counted in lengths of RayVector, which need not be a unit vector. From (0,0,5) along
    // (0,0,-1) to the plane z = 0, d is -1 and t is 5. Either side of the plane can be hit.
    const float t = dxVectorDotProduct(dxVectorSubtract(PlanePoint, RayStart), PlaneNormal) / d;
    if (t <= 0) return false;
    Point = dxVectorCombine(RayStart, RayVector, t);
    return true;
}

bool dxRayCastTriangleIntersect(const TdxVector& RayStart, const TdxVector& RayVector, const TdxVector& P1,
                                const TdxVector& P2, const TdxVector& P3, TdxVector* Point, TdxVector* Normal) {
    const TdxVector e1 = dxVectorSubtract(P2, P1), e2 = dxVectorSubtract(P3, P1);
    const TdxVector pv = dxVectorCrossProduct(RayVector, e2);
    const float det = dxVectorDotProduct(e1, pv);
    // Near zero the ray runs parallel to the triangle or the triangle has no area. Both signs of
    // det pass, so front and back faces are hit.
    if (det > -dxEpsilon2 && det < dxEpsilon2) return false;
    const float inv = 1 / det;
    const TdxVector t = dxVectorSubtract(RayStart, P1);
    // u and v are the weights of P2 and P3 in the hit point P1 + u * e1 + v * e2. It lies inside
    // when neither is negative and their sum is at most 1, which lets most misses leave early.
    const float u = dxVectorDotProduct(t, pv) * inv;
    if (u < 0 || u > 1) return false;
    const TdxVector q = dxVectorCrossProduct(t, e1);
    const float v = dxVectorDotProduct(RayVector, q) * inv;
    if (v < 0 || u + v > 1) return false;
    const float dist = dxVectorDotProduct(e2, q) * inv;
    if (dist <= 0) return false;
    if (Point) *Point = dxVectorCombine(RayStart, RayVector, dist);
    // Points the same way as dxCalcPlaneNormal for P1, P2, P3; its length is twice the triangle's
    // area.
    if (Normal) *Normal = dxVectorCrossProduct(e1, e2);
    return true;
}

} // namespace zf
