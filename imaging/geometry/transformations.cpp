/*
 * Maps bitmaps through affine and perspective transformations by working backwards: for each
 * destination pixel it finds the source point and samples there. ApplyTransformationTo sizes a
 * temporary bitmap from the transformed bounds, chains a kernel resampler, a transformation
 * sampler and a regular rasterizer, then copies the result over the original. Rasterize prepares
 * the sampler, cuts the area to the destination, calls DoRasterize and finalises the sampler.
 * Matrices are built lazily: setters clear FTransformValid, and PrepareTransform must run before
 * reverse mapping, because the per-pixel calls do not check that flag.
 */
#include "imaging/geometry/transformations.h"

#include <algorithm>
#include <cmath>

#include "imaging/formats/format_init.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/geometry.h"
#include "vector/core/matrix.h"

namespace zf {

namespace {

// Nearest integer (halves to even), kept inside the integer range; not-a-number lies far outside any picture.
int32_t RoundToInt(float v) {
    if (std::isnan(v)) return INT32_MIN;
    // The clamp works in double because float cannot hold 2147483647: it would round up to
    // 2147483648, and converting that to int32_t is undefined. With the default rounding mode 2.5
    // gives 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(std::clamp(double(v), -2147483648.0, 2147483647.0)));
}

// x' = x m11 + y m21 + m31, y' = x m12 + y m22 + m32, both divided by w = x m13 + y m23 + m33. A point whose w
// is 0 has no image: it goes to not-a-number, which every sampler reads as outside the picture.
void Project(const TvxMatrix& m, float x, float y, float& ox, float& oy) {
    float w = x * m.m13 + y * m.m23 + m.m33;
    if (w == 0) {
        ox = oy = NAN;
        return;
    }
    ox = x * m.m11 + y * m.m21 + m.m31;
    oy = x * m.m12 + y * m.m22 + m.m32;
    if (w != 1) {
        ox /= w;
        oy /= w;
    }
}

// The box starts inverted, so the first real point sets all four sides. A not-a-number coordinate
// fails both comparisons and leaves the box as it was; if no point counts, the width stays minus
// infinity, which ApplyTransformationTo turns into size 0.
TvxRect BoundsOf(std::initializer_list<TvxPoint> points) {
    TvxRect r{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const TvxPoint& p : points) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

} // namespace

// --- TvxTransformation ------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TvxTransformation)

void TvxTransformation::SetSrcRect(const TvxRect& Value) {
    // The comparison has to come before the inherited setter stores Value, or the old and new
    // rectangles could no longer be told apart. An equal rectangle keeps the prepared matrices.
    if (Value != SrcRect()) FTransformValid = false;
    TvxCustomTransformation::SetSrcRect(Value);
}

void TvxTransformation::ApplyToBitmap(TvxBitmap* ABitmap) {
    ApplyTransformationTo(ABitmap, this);
}

// Goes through the virtual float operation, so a descendant that overrides only
// ReverseTransformFloat gets the integer form too. Coordinates beyond 16777216 in magnitude may
// lose their last digits in the conversion to float.
void TvxTransformation::ReverseTransformInt(int32_t DstX, int32_t DstY, int32_t& SrcX, int32_t& SrcY) {
    float x, y;
    ReverseTransformFloat(float(DstX), float(DstY), x, y);
    SrcX = RoundToInt(x);
    SrcY = RoundToInt(y);
}

void TvxTransformation::ReverseTransformFloat(float, float, float&, float&) {
    throw ETransformationNotImplemented("Reverse transformation is not implemented in " + ClassName() + ".");
}

void TvxTransformation::TransformInt(int32_t SrcX, int32_t SrcY, int32_t& DstX, int32_t& DstY) {
    float x, y;
    TransformFloat(float(SrcX), float(SrcY), x, y);
    DstX = RoundToInt(x);
    DstY = RoundToInt(y);
}

void TvxTransformation::TransformFloat(float, float, float&, float&) {
    throw ETransformationNotImplemented("Forward transformation is not implemented in " + ClassName() + ".");
}

// Shared body of the four public point mappings. The member pointer is called virtually, so it
// reaches the descendant's override. A class that keeps the empty PrepareTransform never sets
// FTransformValid, and its PrepareTransform is then called again for each point.
template <class P, class Op> P TvxTransformation::Prepared(const P& p, Op op) {
    if (!FTransformValid) PrepareTransform();
    P r;
    (this->*op)(p.X, p.Y, r.X, r.Y);
    return r;
}

TPoint TvxTransformation::ReverseTransform(const TPoint& P) {
    return Prepared(P, &TvxTransformation::ReverseTransformInt);
}

TvxPoint TvxTransformation::ReverseTransform(const TvxPoint& P) {
    return Prepared(P, &TvxTransformation::ReverseTransformFloat);
}

TPoint TvxTransformation::Transform(const TPoint& P) {
    return Prepared(P, &TvxTransformation::TransformInt);
}

TvxPoint TvxTransformation::Transform(const TvxPoint& P) {
    return Prepared(P, &TvxTransformation::TransformFloat);
}

void ApplyTransformationTo(TvxBitmap* Bitmap, TvxTransformation* T) {
    if (!Bitmap || !T) return;
    // Bounds can be asked for before anything is prepared: the affine class reads FMatrix and the
    // perspective class its corner points, neither of which depends on PrepareTransform.
    const TvxRect r = T->GetTransformedBounds(T->SrcRect());
    const double w = double(r.Right) - r.Left, h = double(r.Bottom) - r.Top;
    // Fractions are dropped, so a box 99.7 wide gives 99 pixels. Infinite, not-a-number, zero or
    // negative extents become 0, and Bitmap then ends up empty instead of unchanged. The sizes
    // stay 64-bit until CheckPictureSize has passed them, so the casts to int below cannot cut off
    // a large value.
    const int64_t tw = std::isfinite(w) && w > 0 ? Trunc(w) : 0, th = std::isfinite(h) && h > 0 ? Trunc(h) : 0;
    // The bounds come from user settings: the picture limit holds before anything is allocated.
    CheckPictureSize(tw, th);
    Owned<TvxBitmap> tmp = MakeOwned<TvxBitmap>(int(tw), int(th));
    tmp->AssignSettings(Bitmap);
    {
        // This block ends the life of the resampler, which reads from Bitmap, before Bitmap is
        // overwritten by the Assign below. The pixels must go to tmp, since source pixels are
        // still being read while destination pixels are written.
        Owned<TvxRegularRasterizer> rasterizer = MakeOwned<TvxRegularRasterizer>();
        Owned<TvxKernelResampler> resampler = MakeOwned<TvxKernelResampler>(Bitmap);
        TvxRect dstRect = tmp->BoundsRect();
        if (!tmp->IsEmpty()) {
            Owned<TvxTransformationSampler> sampler = MakeOwned<TvxTransformationSampler>(resampler.get(), T);
            resampler->SetKernelClassName("TvxBoxKernel");
            rasterizer->SetSampler(sampler.get());
            // Passing Bitmap as the third argument makes the rasterizer take its opacity from the
            // bitmap's BlendOpacity.
            rasterizer->Rasterize(tmp.get(), dstRect, Bitmap);
            tmp->Changed();
        }
    }
    Bitmap->Assign(tmp.get());
}

// --- affine --------------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TvxAffineTransformation)

void TvxAffineTransformation::AfterConstruction() {
    TvxTransformation::AfterConstruction();
    Clear();
}

void TvxAffineTransformation::SetMatrix(const TvxMatrix& value) {
    // All changes to the matrix come through here, so the inverse is marked stale and listeners
    // are told each time.
    FMatrix = value;
    FTransformValid = false;
    Change();
}

void TvxAffineTransformation::Clear() {
    SetMatrix(IdentityMatrix);
}

void TvxAffineTransformation::Append(const TvxMatrix& m) {
    // Points are row vectors, so the matrix on the right acts last. Translate(0, 10) followed by
    // Skew(0.5, 0) takes the origin to (0, 10) and then to (5, 10); in the opposite order it ends
    // at (0, 10).
    SetMatrix(vxMatrixMultiply(FMatrix, m));
}

void TvxAffineTransformation::Skew(float Fx, float Fy) {
    TvxMatrix m;
    // m21 multiplies y in the sum for x, so Fx = 0.5 adds 5 to the x of a point at y = 10; m12
    // does the same for y with Fy.
    m.m21 = Fx;
    m.m12 = Fy;
    Append(m);
}

void TvxAffineTransformation::Translate(float Dx, float Dy) {
    TvxMatrix m;
    m.m31 = Dx;
    m.m32 = Dy;
    Append(m);
}

// Only the inverse is derived here. TransformFloat reads FMatrix directly and gives right results
// even while FTransformValid is false; ReverseTransformFloat does not.
void TvxAffineTransformation::PrepareTransform() {
    FInverse = FMatrix;
    vxInvertMatrix(FInverse);
    FTransformValid = true;
}

void TvxAffineTransformation::TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) {
    DstX = SrcX * FMatrix.m11 + SrcY * FMatrix.m21 + FMatrix.m31;
    DstY = SrcX * FMatrix.m12 + SrcY * FMatrix.m22 + FMatrix.m32;
}

void TvxAffineTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) {
    SrcX = DstX * FInverse.m11 + DstY * FInverse.m21 + FInverse.m31;
    SrcY = DstX * FInverse.m12 + DstY * FInverse.m22 + FInverse.m32;
}

TvxRect TvxAffineTransformation::GetTransformedBounds(const TvxRect& R) {
    // All four corners are needed: under a skew or rotation any of them may become the outermost
    // on a side.
    auto corner = [&](float x, float y) {
        TvxVector v = vxVectorTransform(vxVector(x, y), FMatrix);
        return TvxPoint{v.X, v.Y};
    };
    return BoundsOf({corner(R.Left, R.Top), corner(R.Right, R.Top), corner(R.Left, R.Bottom),
                     corner(R.Right, R.Bottom)});
}

// --- perspective ---------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TvxPerspectiveTransformation)

void TvxPerspectiveTransformation::SetCorner(int i, const TvxPoint& value) {
    // A corner that vxPointSame finds equal neither drops the prepared matrices nor notifies. The
    // index must be 0 to 3.
    if (vxPointSame(FP[i], value)) return;
    FP[i] = value;
    FTransformValid = false;
    Change();
}

TvxMatrix TvxPerspectiveTransformation::UnitSquareMatrix(const TvxPoint (&P)[4]) {
    const float x0 = P[0].X, y0 = P[0].Y, x1 = P[1].X, y1 = P[1].Y, x2 = P[2].X, y2 = P[2].Y, x3 = P[3].X,
                y3 = P[3].Y;
    const float sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    TvxMatrix m;
    // Both sums are 0 exactly when the corners form a parallelogram, and then the mapping is
    // affine and w stays 1. Corners (0,0), (4,0), (4,2), (0,2) give sx = 0 - 4 + 4 - 0 = 0 and sy
    // = 0, hence m11 = 4 and m22 = 2.
    if (sx == 0 && sy == 0) {
        m.m11 = x1 - x0, m.m21 = x2 - x1, m.m31 = x0;
        m.m12 = y1 - y0, m.m22 = y2 - y1, m.m32 = y0;
        m.m13 = 0, m.m23 = 0, m.m33 = 1;
        return m;
    }
    const float dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const float z = dx1 * dy2 - dx2 * dy1;
    // z is 0 when P1, P2 and P3 lie on one line. With the zero matrix w is 0 for finite points, so
    // Project sends them to not-a-number.
    if (z == 0) return TvxMatrix{0, 0, 0, 0, 0, 0, 0, 0, 0};
    // g and h are the perspective terms, chosen so that (1, 1) lands on P2. For (0,0), (4,0),
    // (3,2), (0,2): sx = -1, sy = 0, z = -6, so g = 0, h = 1/3, m11 = 4 and m22 = 8/3. The point
    // (1, 1) then gives (4, 8/3) with w = 4/3, which divides to (3, 2).
    const float g = (sx * dy2 - sy * dx2) / z, h = (sy * dx1 - sx * dy1) / z;
    m.m11 = x1 - x0 + g * x1, m.m21 = x3 - x0 + h * x3, m.m31 = x0;
    m.m12 = y1 - y0 + g * y1, m.m22 = y3 - y0 + h * y3, m.m32 = y0;
    m.m13 = g, m.m23 = h, m.m33 = 1;
    return m;
}

void TvxPerspectiveTransformation::PrepareTransform() {
    // The forward matrix is three steps in order: move the rectangle's top-left to the origin,
    // scale it to the unit square, map that onto the quadrilateral. For SrcRect (10, 20)-(110, 70)
    // the point (60, 45) becomes (50, 25), then (0.5, 0.5). Width and height are divisors, so the
    // rectangle must not be empty.
    const TvxRect& r = SrcRect();
    TvxMatrix shift, scale;
    shift.m31 = -r.Left;
    shift.m32 = -r.Top;
    scale.m11 = 1 / (r.Right - r.Left);
    scale.m22 = 1 / (r.Bottom - r.Top);
    FMatrix = vxMatrixMultiply(vxMatrixMultiply(shift, scale), UnitSquareMatrix(FP));
    FInverse = FMatrix;
    vxInvertMatrix(FInverse);
    FTransformValid = true;
}

void TvxPerspectiveTransformation::TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) {
    Project(FMatrix, SrcX, SrcY, DstX, DstY);
}

void TvxPerspectiveTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) {
    Project(FInverse, DstX, DstY, SrcX, SrcY);
}

// The argument is ignored: the box is that of the whole quadrilateral, even when a caller asks
// about part of the source.
TvxRect TvxPerspectiveTransformation::GetTransformedBounds(const TvxRect&) {
    return BoundsOf({FP[0], FP[1], FP[2], FP[3]});
}

// --- transformation sampler -----------------------------------------------------------------------------

ZF_PUBLISHED(TvxTransformationSampler) {
    using T = TvxTransformationSampler;
    c.Property("Sampler", &T::Sampler, &T::SetSampler);
    c.Property("Transformation", &T::Transformation, &T::SetTransformation);
}

void TvxTransformationSampler::AssignTo(TPersistent* Dest) {
    if (Is<TvxTransformationSampler>(Dest))
        vxAssignSettings(this, Dest);
    else
        TvxCustomSampler::AssignTo(Dest);
}

TvxCustomSampler* TvxTransformationSampler::CheckedSampler() const {
    TvxCustomSampler* sampler = FSampler.Get();
    if (!sampler) throw ESamplerException("Sampler is nil");
    return sampler;
}

TvxTransformation* TvxTransformationSampler::CheckedTransformation() const {
    TvxTransformation* transformation = FTransformation.Get();
    if (!transformation) throw ESamplerException("Transformation is nil");
    return transformation;
}

TvxColor TvxTransformationSampler::GetSampleInt(int32_t X, int32_t Y) {
    // Reads the cached pointers, not the links, because this runs once per pixel. The pixel index
    // is reversed as it stands, without the half-pixel shift that GetSampleFloat applies.
    if (!FTransformationNow) throw ESamplerException("Transformation is nil");
    if (!FSamplerNow) throw ESamplerException("Sampler is nil");
    int32_t u, v;
    FTransformationNow->ReverseTransformInt(X, Y, u, v);
    return FSamplerNow->GetSampleInt(u, v);
}

TvxColor TvxTransformationSampler::GetSampleFloat(float X, float Y) {
    if (!FTransformationNow) throw ESamplerException("Transformation is nil");
    if (!FSamplerNow) throw ESamplerException("Sampler is nil");
    float u, v;
    // With a transformation that doubles sizes, X = 3 reverses as 3.5 / 2 = 1.75 and is read at
    // 1.25; without the two shifts it would be read at 1.5.
    FTransformationNow->ReverseTransformFloat(X + 0.5f, Y + 0.5f, u, v);
    return FSamplerNow->GetSampleFloat(u - 0.5f, v - 0.5f);
}

void TvxTransformationSampler::PrepareSampling() {
    // A missing sampler raises here before anything is prepared. A missing transformation is let
    // through and raises at the first sample instead.
    FSamplerNow = CheckedSampler();
    FTransformationNow = FTransformation.Get();
    FSamplerNow->PrepareSampling();
    // The samples call the reverse operations directly, past the check in Prepared, so a stale
    // inverse has to be rebuilt here.
    if (FTransformationNow && !FTransformationNow->TransformValid()) FTransformationNow->PrepareTransform();
}

// Takes nil without raising; the next sample reports it. A transformation picked up here is not
// prepared.
void TvxTransformationSampler::RetakeSources() {
    FSamplerNow = FSampler.Get();
    FTransformationNow = FTransformation.Get();
    if (FSamplerNow) FSamplerNow->RetakeSources();
}

void TvxTransformationSampler::FinalizeSampling() {
    CheckedSampler()->FinalizeSampling();
}

bool TvxTransformationSampler::HasBounds() {
    // Called only for its exception. The answer false makes Rasterize cover the whole destination
    // area without asking for GetSampleBounds; positions that map outside the source are left to
    // the inner sampler.
    CheckedSampler();
    return false;
}

TvxRect TvxTransformationSampler::GetSampleBounds() {
    TvxCustomSampler* sampler = CheckedSampler();
    TvxTransformation* transformation = CheckedTransformation();
    TvxRect r;
    vxIntersectRect(r, sampler->GetSampleBounds(), transformation->SrcRect());
    return transformation->GetTransformedBounds(r);
}

// --- rasterizers -----------------------------------------------------------------------------------------

ZF_PUBLISHED(TvxRasterizer) { c.Property("Sampler", &TvxRasterizer::Sampler, &TvxRasterizer::SetSampler); }
ZF_PUBLISHED(TvxRegularRasterizer) {
    c.Property("UpdateRowCount", &TvxRegularRasterizer::UpdateRowCount, &TvxRegularRasterizer::SetUpdateRowCount)
        .Default(0);
}
ZF_PUBLISHED(TvxProgressiveRasterizer) {
    // The defaults 4 and true repeat the initial values of FSteps and FUpdateRows in the class and
    // have to change together with them.
    c.Property("Steps", &TvxProgressiveRasterizer::Steps, &TvxProgressiveRasterizer::SetSteps).Default(4);
    c.Property("UpdateRows", &TvxProgressiveRasterizer::UpdateRows, &TvxProgressiveRasterizer::SetUpdateRows)
        .Default(true);
}

void TvxRasterizer::SetSampler(TvxCustomSampler* value) {
    if (FSampler.Get() == value) return;
    FSampler = value;
    Change();
}

void TvxRasterizer::Assign(TPersistent* Source) {
    // EndUpdate runs on both paths, so a failing assignment cannot leave the update count raised;
    // Change follows only on success.
    BeginUpdate();
    try {
        if (auto* bitmap = dynamic_cast<TvxBitmap*>(Source))
            FCombineInfo = GetCombineInfo(bitmap);
        else
            TvxNotifyPersistent::Assign(Source);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    Change();
}

void TvxRasterizer::AssignTo(TPersistent* Dest) {
    if (Is<TvxRasterizer>(Dest))
        vxAssignSettings(this, Dest);
    else
        TvxNotifyPersistent::AssignTo(Dest);
}

TvxCombineInfo TvxRasterizer::GetCombineInfo(TvxBitmap* Bitmap) {
    TvxCombineInfo info;
    // Opacity is limited to 0..1 before scaling, so the result fits a byte: 0.5 gives 127.5,
    // rounded to 128. Fields not set here keep their TvxCombineInfo defaults, such as DrawMode
    // vxDrawOpaque.
    info.SrcAlpha = uint8_t(std::lround(std::clamp(Bitmap->BlendOpacity(), 0.0f, 1.0f) * 255));
    info.TransparentColor = 0xFF000000u;
    return info;
}

void TvxRasterizer::Rasterize(TvxBitmap* Dst, const TvxRect& DstRect) {
    TvxCustomSampler* sampler = FSampler.Get();
    if (!sampler || !Dst) return;
    // Stands outside the try block: when preparing fails, FinalizeSampling is not called.
    sampler->PrepareSampling();
    try {
        TvxRect update;
        bool any = vxIntersectRect(update, DstRect, Dst->BoundsRect());
        if (any && sampler->HasBounds()) {
            TvxRect b = sampler->GetSampleBounds();
            // Widened outwards to whole pixels, so that partly covered edge pixels are kept: 1.2
            // to 3.5 becomes 1 to 4.
            b = {std::floor(b.Left), std::floor(b.Top), std::ceil(b.Right), std::ceil(b.Bottom)};
            any = vxIntersectRect(update, update, b);
        }
        if (any) DoRasterize(Dst, vxRectToRect(update));
    } catch (...) {
        sampler->FinalizeSampling();
        throw;
    }
    sampler->FinalizeSampling();
}

void TvxRasterizer::Rasterize(TvxBitmap* Dst, const TvxRect& DstRect, const TvxCombineInfo& Info) {
    // The information stays stored and also governs later calls that pass none.
    FCombineInfo = Info;
    Rasterize(Dst, DstRect);
}

void TvxRasterizer::Rasterize(TvxBitmap* Dst, const TvxRect& DstRect, TvxBitmap* Src) {
    // Replaces the stored information as a whole, including what SetCombineInfo set; a null Src
    // leaves it alone.
    if (Src) FCombineInfo = GetCombineInfo(Src);
    Rasterize(Dst, DstRect);
}

void TvxRasterizer::WritePixel(TvxColor S, TvxColor& D) const {
    vxCombinePixel(S, D, FCombineInfo.DrawMode, FCombineInfo.SrcAlpha, FCombineInfo.CombineCallback,
                   FCombineInfo.TransparentColor);
}

void TvxRegularRasterizer::DoRasterize(TvxBitmap* Dst, const TRect& R) {
    TvxCustomSampler* sampler = Sampler();
    const int w = Dst->Width();
    for (int j = std::max(R.Top, 0); j < std::min(R.Bottom, Dst->Height()); ++j) {
        // Rows follow one another without padding, Width pixels each. The offset is computed in
        // size_t because the product could overflow int in a large picture.
        TvxColor* row = Dst->Bits() + size_t(j) * size_t(w);
        for (int i = std::max(R.Left, 0); i < std::min(R.Right, w); ++i) WritePixel(sampler->GetSampleInt(i, j), row[i]);
    }
    Dst->Changed();
}

void TvxProgressiveRasterizer::SetSteps(int32_t value) {
    if (UpdateValue(FSteps, std::clamp(value, 0, 30))) Change();
}

void TvxProgressiveRasterizer::SetUpdateRows(bool value) {
    if (UpdateValue(FUpdateRows, value)) Change();
}

void TvxProgressiveRasterizer::DoRasterize(TvxBitmap* Dst, const TRect& Rect) {
    TvxCustomSampler* sampler = Sampler();
    const TRect r{std::max(Rect.Left, 0), std::max(Rect.Top, 0), std::min(Rect.Right, Dst->Width()),
                  std::min(Rect.Bottom, Dst->Height())};
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    if (w <= 0 || h <= 0) return;
    const size_t stride = size_t(Dst->Width());
    // Fills (x1, y1)-(x2, y2) cut to the rectangle with the sample at (x1, y1).
    auto fill = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        x1 = std::max<int64_t>(x1, r.Left);
        y1 = std::max<int64_t>(y1, r.Top);
        x2 = std::min<int64_t>(x2, r.Right);
        y2 = std::min<int64_t>(y2, r.Bottom);
        if (x2 <= x1 || y2 <= y1) return;
        TvxColor c = sampler->GetSampleInt(int32_t(x1), int32_t(y1));
        // Stores the sample directly, without WritePixel, so the combine information has no effect
        // here. Pixels are written again by later passes, and blending would mix each sample with
        // the coarser ones beneath.
        for (int64_t y = y1; y < y2; ++y) std::fill(Dst->Bits() + size_t(y) * stride + x1, Dst->Bits() + size_t(y) * stride + x2, c);
    };
    // The positions are 64-bit because a step can reach 2^30 and adding it to a coordinate may
    // exceed int32_t. With FSteps = 0 the step is 1, and this first pass already samples each
    // pixel.
    int64_t step = int64_t(1) << FSteps;
    for (int64_t y = r.Top; y < r.Bottom; y += step) {
        int64_t x = r.Left;
        // Stops one block early so that the last block can end at the right edge: width 40 with
        // step 16 fills 0-16 and 16-32 here, then 32-40 below.
        for (; x < r.Right - step; x += step) fill(x, y, x + step, y + step);
        fill(x, y, r.Right, y + step);
    }
    while (step > 1) {
        step /= 2;
        // A rectangle narrower than the block puts its one block at the left edge, not before it.
        const int64_t wk = std::max<int64_t>(w / step - 1, 0), hk = h / step;
        // Includes hk to cover a partial row at the bottom; when the height divides evenly, fill
        // finds that row empty and returns.
        for (int64_t j = 0; j <= hk; ++j) {
            const int64_t y = j * step + r.Top;
            // On even rows the even blocks are skipped, as their top-left samples remain from the
            // coarser pass; odd rows are new and start at 0. For width 40 and step 8, wk is 4:
            // even rows fill blocks 1 and 3, and the next line fills block 4 up to the right edge.
            for (int64_t k = (j & 1) ? 0 : 1; k <= wk; k += (j & 1) ? 1 : 2) fill(k * step + r.Left, y, (k + 1) * step + r.Left, y + step);
            fill(wk * step + r.Left, y, r.Right, y + step);
        }
    }
    Dst->Changed();
}

} // namespace zf
