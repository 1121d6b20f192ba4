#pragma once
// Neighbourhood filters: the 3 x 3 convolution with its sharpen, smooth and emboss presets, and the blur in six
// kernel shapes whose radius follows the picture size.

#include "imaging/adjust/transform.h"
#include "vector/core/positions.h"

namespace zf {

class TvxConvolutionTransform : public TvxTransform {
    ZF_CLASS(TvxConvolutionTransform, TvxTransform)
public:
    // The identity kernel: B2 = 1, Divisor 1.
    void AfterConstruction() override;
    // Borders stay; each inner pixel's channels become the weighted sum div Divisor, limited to 0..alpha
    // of the centre pixel (results work on the premultiplied words, so they stay valid pixels).
    void Apply(TvxBitmap* Bitmap) override;

#define ZF_WEIGHT(N)                                                                                           \
    int8_t N() const { return F##N; }                                                                          \
    void Set##N(int8_t value) { F##N = value; }
    ZF_WEIGHT(A1) ZF_WEIGHT(A2) ZF_WEIGHT(A3) ZF_WEIGHT(B1) ZF_WEIGHT(B2) ZF_WEIGHT(B3) ZF_WEIGHT(C1) ZF_WEIGHT(C2)
    ZF_WEIGHT(C3) ZF_WEIGHT(Divisor)
#undef ZF_WEIGHT

protected:
    void SetWeights(const int (&w)[9], int divisor);
    int8_t FA1 = 0, FA2 = 0, FA3 = 0, FB1 = 0, FB2 = 1, FB3 = 0, FC1 = 0, FC2 = 0, FC3 = 0, FDivisor = 1;
};

class TvxSharpenTransform : public TvxConvolutionTransform {
    ZF_CLASS(TvxSharpenTransform, TvxConvolutionTransform)
public:
    void AfterConstruction() override;
    // Nothing at Factor 0; the centre weight Round((100 - Factor) / 4) + 15 is kept at 13 or more, so the
    // divisor never falls below 1.
    void Apply(TvxBitmap* Bitmap) override;
    int32_t Factor() const { return FFactor; }
    void SetFactor(int32_t value) { FFactor = value; }

private:
    int32_t FFactor = 10;
};

class TvxSmoothTransform : public TvxConvolutionTransform {
    ZF_CLASS(TvxSmoothTransform, TvxConvolutionTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    uint8_t Factor() const { return FFactor; }
    // Limited to 0..100.
    void SetFactor(uint8_t value) { FFactor = value > 100 ? 100 : value; }

private:
    uint8_t FFactor = 20;
};

class TvxEmbossTransform : public TvxConvolutionTransform {
    ZF_CLASS(TvxEmbossTransform, TvxConvolutionTransform)
public:
    void AfterConstruction() override;
};

enum TvxBlurStyle { vxBlurGaussian, vxBlurStar, vxBlurDisk, vxBlurCorona, vxBlurMotion, vxBlurRadial };
ZF_ENUM_NAMES(TvxBlurStyle, "vxBlurGaussian", "vxBlurStar", "vxBlurDisk", "vxBlurCorona", "vxBlurMotion",
              "vxBlurRadial")

class TvxBlurTransform : public TvxTransform {
    ZF_CLASS(TvxBlurTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    // The radius in pixels for this picture (0: nothing to do).
    int PixelRadius(int width, int height) const;

    TvxBlurStyle Style() const { return FStyle; }
    void SetStyle(TvxBlurStyle value) { FStyle = value; }
    double Radius() const { return FRadius; }
    // 0 is stored as 0.01; a negative radius is refused with ERangeError.
    void SetRadius(double value);
    bool FixedRadius() const { return FFixedRadius; }
    void SetFixedRadius(bool value) { FFixedRadius = value; }
    float Angle() const { return FAngle; }
    void SetAngle(float value) { FAngle = value; }
    TvxPosition* Center() const { return FCenter; }
    float RadiusFactor() const { return FRadiusFactor; }
    void SetRadiusFactor(float value) { FRadiusFactor = value; }

private:
    TvxBlurStyle FStyle = vxBlurGaussian;
    double FRadius = 2;
    bool FFixedRadius = false;
    float FAngle = 0;
    TvxPosition* FCenter = nullptr; // owned
    float FRadiusFactor = -1;
};

class TvxGaussianBlurTransform : public TvxBlurTransform {
    ZF_CLASS(TvxGaussianBlurTransform, TvxBlurTransform)
public:
    void AfterConstruction() override;
};

} // namespace zf
