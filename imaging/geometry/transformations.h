#pragma once
// Geometric transformations of a picture: a transformation finds for a destination point its source point
// (and back), a transformation sampler joins one to a resampler, and a rasterizer walks the destination pixels
// writing what the sampler gives. ApplyTransformationTo replaces a bitmap by its transformed image.

#include <cstdint>

#include "imaging/geometry/resamplers.h"
#include "rtl/point_rect.h"
#include "rtl/object_link.h"
#include "vector/core/transformation.h"

namespace zf {

ZF_DECLARE_EXCEPTION(ETransformationNotImplemented, Exception)

class TvxTransformation : public TvxCustomTransformation {
    ZF_CLASS(TvxTransformation, TvxCustomTransformation)
public:
    bool TransformValid() const { return FTransformValid; }
    // A new source rectangle is prepared for on the next use.
    void SetSrcRect(const TvxRect& Value) override;
    // Replaces ABitmap by its transformed image, of the size of the transformed bounds.
    void ApplyToBitmap(TvxBitmap* ABitmap) override;

    virtual void PrepareTransform() {}
    // Through the float operations, results rounded to nearest.
    virtual void ReverseTransformInt(int32_t DstX, int32_t DstY, int32_t& SrcX, int32_t& SrcY);
    // Raise ETransformationNotImplemented unless a transformation has the direction.
    virtual void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY);
    virtual void TransformInt(int32_t SrcX, int32_t SrcY, int32_t& DstX, int32_t& DstY);
    virtual void TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY);
    virtual bool HasTransformedBounds() const { return true; }
    virtual TvxRect GetTransformedBounds(const TvxRect& ASrcRect) { return ASrcRect; }
    TvxRect GetTransformedBounds() { return GetTransformedBounds(SrcRect()); }

    // Prepare first when needed.
    TPoint ReverseTransform(const TPoint& P);
    TvxPoint ReverseTransform(const TvxPoint& P);
    TPoint Transform(const TPoint& P);
    TvxPoint Transform(const TvxPoint& P);

protected:
    bool FTransformValid = false;

private:
    template <class P, class Op> P Prepared(const P& p, Op op);
};

// A picture's transformed image; nothing for nullptr. The picture takes the size of the transformed bounds;
// destination pixel (I, J) shows the source pixel nearest to the reverse of (I, J); positions that map
// outside the source are transparent. Transformed bounds beyond the picture size limit raise.
void ApplyTransformationTo(TvxBitmap* Bitmap, TvxTransformation* T);

class TvxAffineTransformation : public TvxTransformation {
    ZF_CLASS(TvxAffineTransformation, TvxTransformation)
public:
    void AfterConstruction() override;
    const TvxMatrix& Matrix() const { return FMatrix; }
    void SetMatrix(const TvxMatrix& value);
    void Clear();
    // Each acts after the mapping already in Matrix.
    void Skew(float Fx, float Fy);
    void Translate(float Dx, float Dy);

    void PrepareTransform() override;
    void TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    // The box of the rectangle's four transformed corners.
    TvxRect GetTransformedBounds(const TvxRect& ASrcRect) override;

private:
    void Append(const TvxMatrix& m);
    TvxMatrix FMatrix{}, FInverse{};
};

// Maps SrcRect's corners top-left, top-right, bottom-right, bottom-left onto P0..P3.
class TvxPerspectiveTransformation : public TvxTransformation {
    ZF_CLASS(TvxPerspectiveTransformation, TvxTransformation)
public:
    const TvxPoint& P0() const { return FP[0]; }
    const TvxPoint& P1() const { return FP[1]; }
    const TvxPoint& P2() const { return FP[2]; }
    const TvxPoint& P3() const { return FP[3]; }
    void SetP0(const TvxPoint& value) { SetCorner(0, value); }
    void SetP1(const TvxPoint& value) { SetCorner(1, value); }
    void SetP2(const TvxPoint& value) { SetCorner(2, value); }
    void SetP3(const TvxPoint& value) { SetCorner(3, value); }

    void PrepareTransform() override;
    void TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    // The box of P0..P3.
    TvxRect GetTransformedBounds(const TvxRect& ASrcRect) override;
    // Prepared state, for checks: the forward matrix.
    const TvxMatrix& ForwardMatrix() const { return FMatrix; }
    // The matrix from the unit square onto the quadrilateral (all zeros when three corners are on a line).
    static TvxMatrix UnitSquareMatrix(const TvxPoint (&P)[4]);

private:
    void SetCorner(int i, const TvxPoint& value);
    TvxPoint FP[4]{};
    TvxMatrix FMatrix{}, FInverse{};
};

class TvxTransformationSampler : public TvxCustomSampler {
    ZF_CLASS(TvxTransformationSampler, TvxCustomSampler)
public:
    TvxTransformationSampler() = default;
    TvxTransformationSampler(TvxCustomSampler* ASampler, TvxTransformation* ATransformation)
        : FSampler(ASampler), FTransformation(ATransformation), FSamplerNow(ASampler),
          FTransformationNow(ATransformation) {}
    // Both stay their owners'; once freed they read nil.
    TvxCustomSampler* Sampler() const { return FSampler.Get(); }
    void SetSampler(TvxCustomSampler* value) {
        FSampler = value;
        FSamplerNow = value;
    }
    TvxTransformation* Transformation() const { return FTransformation.Get(); }
    void SetTransformation(TvxTransformation* value) {
        FTransformation = value;
        FTransformationNow = value;
    }
    void AssignTo(TPersistent* Dest) override;

    // Without a transformation the sampler is read as it stands.
    TvxColor GetSampleInt(int32_t X, int32_t Y) override;
    // At pixel centres: the reverse of (X + 0.5, Y + 0.5), read at (U - 0.5, V - 0.5).
    TvxColor GetSampleFloat(float X, float Y) override;
    // Each (and the two above) raises ESamplerException "Sampler is nil" without a sampler.
    void PrepareSampling() override;
    void FinalizeSampling() override;
    bool HasBounds() override;
    TvxRect GetSampleBounds() override;
    // Both again, and the sampler's own sources.
    void RetakeSources() override;

private:
    // Each raises ESamplerException when it is nil (or was freed): the caller's sampler and transformation
    // may go before this sampler; one freed between PrepareSampling and the samples is seen once the caller
    // has called RetakeSources.
    TvxCustomSampler* CheckedSampler() const;
    TvxTransformation* CheckedTransformation() const;
    TObjectLink<TvxCustomSampler> FSampler;
    TObjectLink<TvxTransformation> FTransformation;
    // What the per-pixel reads use: taken from the links by the setters, PrepareSampling and RetakeSources.
    TvxCustomSampler* FSamplerNow = nullptr;
    TvxTransformation* FTransformationNow = nullptr;
};

// The rasterizer's write rule.
struct TvxCombineInfo {
    uint8_t SrcAlpha = 255;
    TvxDrawMode DrawMode = vxDrawOpaque;
    TvxCombineMode CombineMode = vxCombineBlend;
    TvxPixelCombineEvent CombineCallback;
    TvxColor TransparentColor = 0;
};

class TvxRasterizer : public TvxNotifyPersistent {
    ZF_CLASS(TvxRasterizer, TvxNotifyPersistent)
public:
    // The sampler stays its owner's; once freed it reads nil.
    TvxCustomSampler* Sampler() const { return FSampler.Get(); }
    void SetSampler(TvxCustomSampler* value);
    const TvxCombineInfo& CombineInfo() const { return FCombineInfo; }
    void SetCombineInfo(const TvxCombineInfo& value) { FCombineInfo = value; }
    // From a bitmap its combine information; else as TPersistent.
    void Assign(TPersistent* Source) override;
    void AssignTo(TPersistent* Dest) override;
    virtual TvxCombineInfo GetCombineInfo(TvxBitmap* Bitmap);

    // Nothing without a sampler; otherwise prepares the sampler, rasterizes DstRect cut to Dst (and to the
    // sampler's bounds when it has any) and finalises the sampler also when that fails.
    void Rasterize(TvxBitmap* Dst, const TvxRect& DstRect);
    void Rasterize(TvxBitmap* Dst, const TvxRect& DstRect, const TvxCombineInfo& Info);
    void Rasterize(TvxBitmap* Dst, const TvxRect& DstRect, TvxBitmap* Src);

protected:
    virtual void DoRasterize(TvxBitmap* Dst, const TRect& R) = 0;
    // One sample written over one destination pixel by the write rule.
    void WritePixel(TvxColor S, TvxColor& D) const;

private:
    TObjectLink<TvxCustomSampler> FSampler;
    TvxCombineInfo FCombineInfo;
};

class TvxRegularRasterizer : public TvxRasterizer {
    ZF_CLASS(TvxRegularRasterizer, TvxRasterizer)
public:
    int32_t UpdateRowCount() const { return FUpdateRowCount; }
    void SetUpdateRowCount(int32_t value) { FUpdateRowCount = value; }

protected:
    // Every pixel once through GetSampleInt, row by row.
    void DoRasterize(TvxBitmap* Dst, const TRect& R) override;

private:
    int32_t FUpdateRowCount = 0;
};

class TvxProgressiveRasterizer : public TvxRasterizer {
    ZF_CLASS(TvxProgressiveRasterizer, TvxRasterizer)
public:
    int32_t Steps() const { return FSteps; }
    // Limited to 0..30 (2^Steps is the first block size).
    void SetSteps(int32_t value);
    bool UpdateRows() const { return FUpdateRows; }
    void SetUpdateRows(bool value);

protected:
    // Coarse blocks first, then halved block sizes; every fill stays inside R, and the last pass leaves
    // each pixel with its own sample.
    void DoRasterize(TvxBitmap* Dst, const TRect& R) override;

private:
    int32_t FSteps = 4;
    bool FUpdateRows = true;
};

} // namespace zf
