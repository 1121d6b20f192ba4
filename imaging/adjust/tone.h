#pragma once
// Tone adjustments: brightness, contrast, gamma, saturation and their combination through one lookup table,
// negative, lighten, and the tone-curve family (exposure, clarity, tone curves, white balance, shadows and
// highlights, sepia).

#include "imaging/adjust/tone_curve.h"
#include "imaging/adjust/transform.h"

namespace zf {

// The base of the table adjustments with one Percent.
class TvxPercentLUTTransform : public TvxTransform {
    ZF_CLASS(TvxPercentLUTTransform, TvxTransform)
public:
    float Percent() const { return FPercent; }
    void SetPercent(float value) { FPercent = value; }
    bool PreserveAlpha() const { return FPreserveAlpha; }
    void SetPreserveAlpha(bool value) { FPreserveAlpha = value; }

protected:
    float FPercent = 0;
    bool FPreserveAlpha = false;
};

#define ZF_PERCENT_LUT(Class)                                                                                  \
    class Class : public TvxPercentLUTTransform {                                                              \
        ZF_CLASS(Class, TvxPercentLUTTransform)                                                                \
    public:                                                                                                    \
        void AfterConstruction() override;                                                                     \
        void Apply(TvxBitmap* Bitmap) override;                                                                \
    };
// v + Percent / 100.
ZF_PERCENT_LUT(TvxBrightnessTransform)
// (Percent / 100 + 1)(v - 0.5) + 0.5.
ZF_PERCENT_LUT(TvxContrastTransform)
// v ^ 10^(Percent / 200).
ZF_PERCENT_LUT(TvxGammaTransform)
// Nothing at Percent 0; else the identity table with Percent as saturation.
ZF_PERCENT_LUT(TvxSaturationTransform)
#undef ZF_PERCENT_LUT

class TvxBCGSTransform : public TvxTransform {
    ZF_CLASS(TvxBCGSTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    float Brightness() const { return FBrightness; }
    void SetBrightness(float value) { FBrightness = value; }
    float Contrast() const { return FContrast; }
    void SetContrast(float value) { FContrast = value; }
    float Gamma() const { return FGamma; }
    void SetGamma(float value) { FGamma = value; }
    float Saturation() const { return FSaturation; }
    void SetSaturation(float value) { FSaturation = value; }
    bool PreserveAlpha() const { return FPreserveAlpha; }
    void SetPreserveAlpha(bool value) { FPreserveAlpha = value; }

private:
    float FBrightness = 0, FContrast = 0, FGamma = 0, FSaturation = 0;
    bool FPreserveAlpha = false;
};

// Each colour channel 255 - c; alpha kept. On premultiplied pixels that is alpha - c, so applying it twice
// gives the picture back exactly and no channel exceeds its alpha.
class TvxNegativeTransform : public TvxTransform {
    ZF_CLASS(TvxNegativeTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
};

class TvxLightenTransform : public TvxTransform {
    ZF_CLASS(TvxLightenTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    float Percent() const { return FPercent; }
    void SetPercent(float value) { FPercent = value; }

private:
    float FPercent = 0;
};

class TvxExposureTransform : public TvxTransform {
    ZF_CLASS(TvxExposureTransform, TvxTransform)
public:
    void Apply(TvxBitmap* Bitmap) override;
    int32_t Brightness() const { return FBrightness; }
    void SetBrightness(int32_t value) { FBrightness = value; }
    int32_t Level() const { return FLevel; }
    void SetLevel(int32_t value) { FLevel = value; }

private:
    int32_t FBrightness = 0, FLevel = 0;
};

class TvxClarityTransform : public TvxTransform {
    ZF_CLASS(TvxClarityTransform, TvxTransform)
public:
    void Apply(TvxBitmap* Bitmap) override;
    int32_t Level() const { return FLevel; }
    void SetLevel(int32_t value) { FLevel = value; }

private:
    int32_t FLevel = 0;
};

// Applies a caller's tone curve: the master curve to all channels, each channel curve's offset on top.
class TvxTonesTransform : public TvxTransform {
    ZF_CLASS(TvxTonesTransform, TvxTransform)
public:
    static constexpr int32_t NeutralTemperature = 5003;
    void AfterConstruction() override;
    // Raises Exception "TvxTonesTransform called without setting the Curves first" without Curves.
    void Apply(TvxBitmap* Bitmap) override;
    TToneCurve* Curves() const { return FCurves; }
    void SetCurves(TToneCurve* value) { FCurves = value; }
    int32_t Temperature() const { return FTemperature; }
    void SetTemperature(int32_t value) { FTemperature = value; }

protected:
    // Tables from the curves, then ApplyChannelLUTs.
    void ApplyCurves(TvxBitmap* Bitmap);

    TToneCurve* FCurves = nullptr; // the caller's, or owned by a descendant
    int32_t FTemperature = NeutralTemperature;
};

class TvxWhiteBalanceTransform : public TvxTonesTransform {
    ZF_CLASS(TvxWhiteBalanceTransform, TvxTonesTransform)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // Builds the three channel curves; with a bitmap also applies them.
    void Apply(TvxBitmap* Bitmap) override;
    int32_t WhitepointTemp() const { return FWhitepointTemp; }
    void SetWhitepointTemp(int32_t value) { FWhitepointTemp = value; }
    // Its own temperature: the inherited one stays neutral, so applying the curves balances nothing twice.
    int32_t Temperature() const { return FBalanceTemperature; }
    void SetTemperature(int32_t value) { FBalanceTemperature = value; }
    double Gamma() const { return FGamma; }
    void SetGamma(double value) { FGamma = value; }
    int32_t Tint() const { return FTint; }
    void SetTint(int32_t value) { FTint = value; }

private:
    int32_t FWhitepointTemp = 5504;
    int32_t FBalanceTemperature = 5504;
    double FGamma = 2.0;
    int32_t FTint = 0;
};

class TvxBaseHighlightShadowTransform : public TvxTransform {
    ZF_CLASS(TvxBaseHighlightShadowTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    // Refills the curve from the properties.
    virtual void BuildCurve();
    // The current curve (rebuilt on every read).
    TToneCurve* Curves();
    int32_t Percent() const { return FPercent; }
    void SetPercent(int32_t value) { FPercent = value; }

protected:
    // Master channel only, no points.
    void ResetCurve();

    int32_t FPercent = 0;
    TToneCurve* FCurves = nullptr; // owned
};

class TvxShadowsTransform : public TvxBaseHighlightShadowTransform {
    ZF_CLASS(TvxShadowsTransform, TvxBaseHighlightShadowTransform)
public:
    void AfterConstruction() override;
    void BuildCurve() override;
};

class TvxHighlightsTransform : public TvxBaseHighlightShadowTransform {
    ZF_CLASS(TvxHighlightsTransform, TvxBaseHighlightShadowTransform)
public:
    void AfterConstruction() override;
    void BuildCurve() override;
};

class TvxHighlightShadowTransform : public TvxBaseHighlightShadowTransform {
    ZF_CLASS(TvxHighlightShadowTransform, TvxBaseHighlightShadowTransform)
public:
    void AfterConstruction() override;
    // Moves only the Y of the five inner points placed at set-up.
    void BuildCurve() override;
    int32_t Blacks() const { return FBlacks; }
    void SetBlacks(int32_t value) { FBlacks = value; }
    int32_t Shadows() const { return FShadows; }
    void SetShadows(int32_t value) { FShadows = value; }
    int32_t Mids() const { return FMids; }
    void SetMids(int32_t value) { FMids = value; }
    int32_t Highlights() const { return FHighlights; }
    void SetHighlights(int32_t value) { FHighlights = value; }
    int32_t Whites() const { return FWhites; }
    void SetWhites(int32_t value) { FWhites = value; }

private:
    int32_t FBlacks = 0, FShadows = 0, FMids = 0, FHighlights = 0, FWhites = 0;
    TTonePoint* FInner[5] = {};
};

class TvxSepiaTransform : public TvxTransform {
    ZF_CLASS(TvxSepiaTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    // The colour temperature the grey picture is toned to, in kelvin.
    int32_t Temperature() const { return FTargetTemperature; }
    void SetTemperature(int32_t value) { FTargetTemperature = value; }

private:
    int32_t FTargetTemperature = 7000;
};

} // namespace zf
