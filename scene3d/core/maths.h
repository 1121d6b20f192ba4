#pragma once
// The 3D kit's value records and free routines: points, four-component vectors, 4x4 matrices, quaternions,
// vertex records, projection and view matrices, ray tests, angles, 32-bit colours and their texts.
//
// Row vectors: a point p is transformed as p x M; rows 0..2 of a matrix are the images of the X, Y and Z axes,
// row 3 the translation. A x B applies A first. Projections and views are right-handed. Rotation angles are in
// degrees. Colours are ARGB with alpha in the top byte. Number texts use "." whatever the locale.

#include <cmath>
#include <cstdint>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rtl/format_settings.h"

namespace zf {

struct TdxPoint {
    float X = 0, Y = 0, Z = 0;
    bool operator==(const TdxPoint&) const = default;
};

using TdxVectorType = float[4];

struct TdxVector {
    float X = 0, Y = 0, Z = 0, W = 0;
    float& V(int i) { return (&X)[i]; }
    float V(int i) const { return (&X)[i]; }
    bool operator==(const TdxVector&) const = default;
};

struct TdxMatrix {
    TdxVector M[4];
    float& operator()(int row, int col) { return M[row].V(col); }
    float operator()(int row, int col) const { return M[row].V(col); }
    bool operator==(const TdxMatrix&) const = default;
};

struct TdxQuaternion {
    TdxVector ImagPart; // X, Y, Z; W unused
    float RealPart = 1;
    bool operator==(const TdxQuaternion&) const = default;
};

#pragma pack(push, 1)
struct TdxTexVertexNormal {
    float X, Y, Z;
    float NX, NY, NZ;
    float TU, TV;
};
struct TdxColorTexVertexNormal {
    float X, Y, Z;
    float NX, NY, NZ;
    uint32_t Color;
    float TU, TV;
};
#pragma pack(pop)
static_assert(sizeof(TdxTexVertexNormal) == 32);
static_assert(sizeof(TdxColorTexVertexNormal) == 36);

inline constexpr float dxEpsilon = 1e-40f;
inline constexpr float dxEpsilon2 = 1e-30f;
inline constexpr float dxDegToRadFactor = 0.017453292f;
inline constexpr float dxRadToDegFactor = 57.29578f;
extern const TdxMatrix dxIdentityMatrix;
extern const TdxQuaternion dxIdentityQuaternion;
extern const TdxVector dxXVector, dxYVector, dxZVector;
const TFormatSettings& dxFormatSettings();

// --- text and numbers ---
// Cuts one token off the front of S (see vxGetToken): a Stop character ends it and stays, a Separators
// character ends it and is used up; token and rest are trimmed.
std::string dxGetToken(std::string& S, const std::string& Separators, const std::string& Stop = "");
// Reads from the 1-based Pos up to a Stop or Separators character, then moves Pos past the separators there;
// a token that runs to the end leaves Pos on the last character.
std::string dxGetTokenAt(int& Pos, const std::string& S, const std::string& Separators,
                         const std::string& Stop = "");
// Whole values as integers ("3", "-10"); others with 6 significant digits ("0.1", "3.24715E-8").
std::string dxFloatToStr(float Value);
// Raises EConvertError on text that is no number.
float dxStrToFloat(const std::string& Text);
std::string dxPointToString(const TdxPoint& P);
// "(X,Y,Z)"; the text before the parenthesis is dropped; any error gives (0, 0, 0).
TdxPoint dxStringToPoint(const std::string& Text);
std::string dxColorToStr(uint32_t Color);
// "#AARRGGBB", "$hex" or decimal; empty text is 0, text that is no number gives 0.
uint32_t dxStrToColor(const std::string& Text);

// --- constructors ---
TdxPoint dxPoint(float X, float Y, float Z);
TdxVector dxVector(float X, float Y, float Z, float W = 1);
TdxVector dxVectorFromPoint(const TdxPoint& P, float W = 1);
TdxPoint dxPointFromVector(const TdxVector& V);
TdxTexVertexNormal dxTexVertexNormal(float X, float Y, float Z, float NX, float NY, float NZ, float TU,
                                     float TV);
TdxColorTexVertexNormal dxColorTexVertexNormal(float X, float Y, float Z, float NX, float NY, float NZ,
                                               uint32_t Color, float TU, float TV);

// --- scalars and angles ---
float dxMaxFloat(float A, float B);
float dxInterpolateSingle(float Start, float Stop, float T);
// 1 / sqrt(|X|); 1 for 0.
inline float dxRSqrt(float X) {
    const float a = std::fabs(X);
    return a == 0 ? 1.0f : 1.0f / std::sqrt(a);
}
float dxDegToRad(float X);
float dxRadToDeg(float X);
// In [-180, 360).
float dxNormalizeAngle(float A);
void dxSinCos(float A, float& Sin, float& Cos);
// Clamped to [-1, 1] first.
float dxArcCos(float X);

// --- colours ---
uint32_t dxOpacity(uint32_t Color, float Opacity);
uint32_t dxInterpolateColor(uint32_t Start, uint32_t Stop, float T);

// --- vectors (X, Y, Z unless said) ---
inline float dxVectorNorm(const TdxVector& V) {
    return V.X * V.X + V.Y * V.Y + V.Z * V.Z;
}
inline float dxVectorLength(const TdxVector& V) {
    return std::sqrt(dxVectorNorm(V));
}
inline TdxVector dxVectorNormalize(const TdxVector& V) {
    const float f = dxRSqrt(dxVectorNorm(V));
    return {V.X * f, V.Y * f, V.Z * f, 0};
}
TdxVector dxVectorAdd(const TdxVector& V1, const TdxVector& V2);
inline TdxVector dxVectorSubtract(const TdxVector& V1, const TdxVector& V2) {
    return {V1.X - V2.X, V1.Y - V2.Y, V1.Z - V2.Z, 1};
}
TdxVector dxVectorScale(const TdxVector& V, float F);
inline TdxVector dxVectorCombine(const TdxVector& V1, const TdxVector& V2, float F) {
    return {V1.X + F * V2.X, V1.Y + F * V2.Y, V1.Z + F * V2.Z, 1};
}
// All four components.
TdxVector dxVectorCombine4(const TdxVector& V1, const TdxVector& V2, float F1, float F2);
inline float dxVectorDotProduct(const TdxVector& V1, const TdxVector& V2) {
    return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z;
}
TdxVector dxVectorCrossProduct(const TdxVector& V1, const TdxVector& V2);
float dxVectorDistance2(const TdxVector& V1, const TdxVector& V2);
float dxPointProject(const TdxVector& P, const TdxVector& Origin, const TdxVector& Direction);
TdxVector dxCalcPlaneNormal(const TdxVector& P1, const TdxVector& P2, const TdxVector& P3);
float dxVectorAngleCosine(const TdxVector& V1, const TdxVector& V2);
// Uses V.W: a direction (W = 0) is not translated. W of the result is 1.
inline TdxVector dxVectorTransform(const TdxVector& V, const TdxMatrix& M) {
    TdxVector r{0, 0, 0, 1};
    for (int i = 0; i < 3; ++i)
        r.V(i) = V.X * M.M[0].V(i) + V.Y * M.M[1].V(i) + V.Z * M.M[2].V(i) + V.W * M.M[3].V(i);
    return r;
}

// --- matrices ---
// M1 x M2 into Result, which may be either of them. Each entry is ((a.X b0 + a.Y b1) + a.Z b2) + a.W b3 in
// single precision, multiplied and added apart (no fused step), so every build gets the same bits.
inline void dxMatrixMultiplyTo(const TdxMatrix& M1, const TdxMatrix& M2, TdxMatrix& Result) {
#if defined(__SSE2__)
    const __m128 b0 = _mm_loadu_ps(&M2.M[0].X), b1 = _mm_loadu_ps(&M2.M[1].X);
    const __m128 b2 = _mm_loadu_ps(&M2.M[2].X), b3 = _mm_loadu_ps(&M2.M[3].X);
    for (int i = 0; i < 4; ++i) {
        // The integer shuffle writes a register of its own: no copy of the row before each spread.
        const __m128i a = _mm_castps_si128(_mm_loadu_ps(&M1.M[i].X));
        __m128 s = _mm_mul_ps(_mm_castsi128_ps(_mm_shuffle_epi32(a, 0x00)), b0);
        s = _mm_add_ps(s, _mm_mul_ps(_mm_castsi128_ps(_mm_shuffle_epi32(a, 0x55)), b1));
        s = _mm_add_ps(s, _mm_mul_ps(_mm_castsi128_ps(_mm_shuffle_epi32(a, 0xAA)), b2));
        s = _mm_add_ps(s, _mm_mul_ps(_mm_castsi128_ps(_mm_shuffle_epi32(a, 0xFF)), b3));
        _mm_storeu_ps(&Result.M[i].X, s);
    }
#else
    const TdxMatrix b = M2;
    for (int i = 0; i < 4; ++i) {
        const TdxVector a = M1.M[i];
        for (int j = 0; j < 4; ++j)
            Result.M[i].V(j) = a.X * b.M[0].V(j) + a.Y * b.M[1].V(j) + a.Z * b.M[2].V(j) + a.W * b.M[3].V(j);
    }
#endif
}
inline TdxMatrix dxMatrixMultiply(const TdxMatrix& M1, const TdxMatrix& M2) {
    TdxMatrix r;
    dxMatrixMultiplyTo(M1, M2, r);
    return r;
}
float dxMatrixDetInternal(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2,
                          float c3);
float dxMatrixDeterminant(const TdxMatrix& M);
void dxAdjointMatrix(TdxMatrix& M);
void dxScaleMatrix(TdxMatrix& M, float F);
// A singular matrix becomes the identity.
void dxInvertMatrix(TdxMatrix& M);
TdxMatrix dxMatrixOrthoOffCenterRH(float Left, float Right, float Bottom, float Top, float ZNear, float ZFar);
TdxMatrix dxMatrixPerspectiveFovRH(float FovY, float Aspect, float ZNear, float ZFar);
TdxMatrix dxMatrixLookDirRH(const TdxVector& Eye, const TdxVector& Direction, const TdxVector& Up);

// --- quaternions ---
TdxQuaternion dxQuaternionFromAngleAxis(const TdxVector& Axis, float Angle);
TdxQuaternion dxQuaternionMultiply(const TdxQuaternion& Q1, const TdxQuaternion& Q2);
float dxQuaternionMagnitude(const TdxQuaternion& Q);
void dxNormalizeQuaternion(TdxQuaternion& Q);
TdxMatrix dxQuaternionToMatrix(const TdxQuaternion& Q);
TdxQuaternion dxQuaternionFromMatrix(const TdxMatrix& M);

// --- rays (the sphere tests want a unit RayVector) ---
bool dxRayCastSphereTest(const TdxVector& RayStart, const TdxVector& RayVector, const TdxVector& Center,
                         float Radius);
int dxRayCastSphereIntersect(const TdxVector& RayStart, const TdxVector& RayVector, const TdxVector& Center,
                             float Radius, TdxVector& I1, TdxVector& I2);
bool dxRayCastPlaneIntersect(const TdxVector& RayStart, const TdxVector& RayVector, const TdxVector& PlanePoint,
                             const TdxVector& PlaneNormal, TdxVector& Point);
// Point and Normal (not normalised) may be null.
bool dxRayCastTriangleIntersect(const TdxVector& RayStart, const TdxVector& RayVector, const TdxVector& P1,
                                const TdxVector& P2, const TdxVector& P3, TdxVector* Point = nullptr,
                                TdxVector* Normal = nullptr);

// --- repeats ---
// A count of repeats (tiles, grid lines) from a stored size, at most `limit`: 0 for a count that is not a
// number or not above 0. A size far beyond any screen, from a file or a script, must not hold a frame for
// hours or overflow an int.
inline int dxBoundedCount(double count, int limit) {
    if (!(count > 0)) return 0;
    return count >= double(limit) ? limit : int(count);
}

} // namespace zf
