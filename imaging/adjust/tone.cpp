/*
 * Implements tone transforms in two families. The simple ones turn a formula into a 256-entry
 * table for ApplyLUT or compute pixels directly; the others build a tone curve, which
 * TvxTonesTransform turns into one table per channel for ApplyChannelLUTs. Curve points store 255
 * minus the output level, so (0, 255) to (255, 0) is the identity. Each Apply first calls the base
 * TvxTransform::Apply, and several then return early when their settings are neutral. Transforms
 * that create their own curve also free it, while a plain TvxTonesTransform works on a curve owned
 * by its caller.
 */
#include "imaging/adjust/tone.h"

#include <algorithm>
#include <cmath>

#include "framework/translation.h"
#include "helpers/number_ranges.h"
#include "imaging/color_temperature.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"

namespace zf {

ZF_PUBLISHED(TvxPercentLUTTransform) {
    using T = TvxPercentLUTTransform;
    c.Property("Percent", &T::Percent, &T::SetPercent).Default(0.0f);
    c.Property("PreserveAlpha", &T::PreserveAlpha, &T::SetPreserveAlpha).Default(false);
}
ZF_IMPLEMENT_CLASS(TvxBrightnessTransform)
ZF_IMPLEMENT_CLASS(TvxContrastTransform)
ZF_IMPLEMENT_CLASS(TvxGammaTransform)
ZF_IMPLEMENT_CLASS(TvxSaturationTransform)
ZF_PUBLISHED(TvxBCGSTransform) {
    using T = TvxBCGSTransform;
    c.Property("Brightness", &T::Brightness, &T::SetBrightness).Default(0.0f);
    c.Property("Contrast", &T::Contrast, &T::SetContrast).Default(0.0f);
    c.Property("Gamma", &T::Gamma, &T::SetGamma).Default(0.0f);
    c.Property("Saturation", &T::Saturation, &T::SetSaturation).Default(0.0f);
    c.Property("PreserveAlpha", &T::PreserveAlpha, &T::SetPreserveAlpha).Default(false);
}
ZF_IMPLEMENT_CLASS(TvxNegativeTransform)
ZF_PUBLISHED(TvxLightenTransform) {
    c.Property("Percent", &TvxLightenTransform::Percent, &TvxLightenTransform::SetPercent).Default(0.0f);
}
ZF_PUBLISHED(TvxExposureTransform) {
    c.Property("Brightness", &TvxExposureTransform::Brightness, &TvxExposureTransform::SetBrightness).Default(0);
    c.Property("Level", &TvxExposureTransform::Level, &TvxExposureTransform::SetLevel).Default(0);
}
ZF_PUBLISHED(TvxClarityTransform) {
    c.Property("Level", &TvxClarityTransform::Level, &TvxClarityTransform::SetLevel).Default(0);
}
ZF_PUBLISHED(TvxTonesTransform) {
    c.Property("Curves", &TvxTonesTransform::Curves, &TvxTonesTransform::SetCurves);
    c.Property("Temperature", &TvxTonesTransform::Temperature, &TvxTonesTransform::SetTemperature).Default(5003);
}
ZF_PUBLISHED(TvxWhiteBalanceTransform) {
    using T = TvxWhiteBalanceTransform;
    c.Property("WhitepointTemp", &T::WhitepointTemp, &T::SetWhitepointTemp).Default(5504);
    c.Property("Temperature", &T::Temperature, &T::SetTemperature).Default(5504);
    c.Property("Gamma", &T::Gamma, &T::SetGamma);
    c.Property("Tint", &T::Tint, &T::SetTint).Default(0);
}
ZF_PUBLISHED(TvxBaseHighlightShadowTransform) {
    using T = TvxBaseHighlightShadowTransform;
    c.Property("Percent", &T::Percent, &T::SetPercent).Default(0);
    // Read-only, and reading it rebuilds the curve from the current settings. Curves() is
    // therefore not const, hence the cast.
    c.Property("Curves", [](const T& t) { return const_cast<T&>(t).Curves(); });
}
ZF_IMPLEMENT_CLASS(TvxShadowsTransform)
ZF_IMPLEMENT_CLASS(TvxHighlightsTransform)
ZF_PUBLISHED(TvxHighlightShadowTransform) {
    using T = TvxHighlightShadowTransform;
    c.Property("Blacks", &T::Blacks, &T::SetBlacks).Default(0);
    c.Property("Shadows", &T::Shadows, &T::SetShadows).Default(0);
    c.Property("Mids", &T::Mids, &T::SetMids).Default(0);
    c.Property("Highlights", &T::Highlights, &T::SetHighlights).Default(0);
    c.Property("Whites", &T::Whites, &T::SetWhites).Default(0);
}
ZF_IMPLEMENT_CLASS(TvxSepiaTransform)

namespace {

// Samples f at the 256 levels, with input and output on a 0..1 scale. The clamp here lets the
// formulas overshoot freely, since out-of-range results are cut once, at the end.
template <class F>
TvxLUT MakeLUT(F f) {
    TvxLUT lut;
    for (int i = 0; i < 256; ++i) lut[i] = float(std::clamp(f(i / 255.0), 0.0, 1.0));
    return lut;
}

// Maps a percentage to an exponent: 0 gives 1, 100 gives about 3.16 and -100 about 0.316. Positive
// values darken mid tones, because a fraction raised to a power above 1 gets smaller.
double GammaOf(float percent) {
    return std::pow(10.0, double(percent) / 200);
}

// Brightness and contrast can push v below 0, where pow with a fractional exponent yields NaN.
// Such values pass through unchanged and MakeLUT clamps them to 0.
double Power(double v, double g) {
    return g != 1 && v > 0 ? std::pow(v, g) : v;
}

// A tone curve transform over curve, reporting through progress when given.
void ApplyToneCurve(TToneCurve* curve, TvxBitmap* bitmap, const TvxProgressEvent* progress) {
    // The temporary transform borrows the curve, so the caller must keep it alive for the call and
    // still has to free it.
    Owned<TvxTonesTransform> tones = MakeOwned<TvxTonesTransform>();
    if (progress) tones->SetOnProgress(*progress);
    tones->SetCurves(curve);
    tones->Apply(bitmap);
}

} // namespace

void TvxBrightnessTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Brightness";
}

void TvxBrightnessTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    // There is no early return for 0 percent: the table is then the identity, but ApplyLUT still
    // makes pixels opaque unless alpha is preserved.
    double b = double(FPercent) / 100;
    ApplyLUT(Bitmap, Bitmap, MakeLUT([&](double v) { return v + b; }), 0, FPreserveAlpha);
}

void TvxContrastTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Contrast";
}

void TvxContrastTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    // The factor scales the distance from mid grey: -100 gives 0 and flattens every level to 0.5,
    // while 100 gives 2 and doubles the distance.
    double c = double(FPercent) / 100 + 1;
    ApplyLUT(Bitmap, Bitmap, MakeLUT([&](double v) { return c * (v - 0.5) + 0.5; }), 0, FPreserveAlpha);
}

void TvxGammaTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Gamma";
}

void TvxGammaTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    double g = GammaOf(FPercent);
    ApplyLUT(Bitmap, Bitmap, MakeLUT([&](double v) { return Power(v, g); }), 0, FPreserveAlpha);
}

void TvxSaturationTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Saturation";
}

void TvxSaturationTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    // Returning here leaves alpha alone as well, even with FPreserveAlpha off; running the
    // identity table would make the pixels opaque.
    if (FPercent == 0) return;
    ApplyLUT(Bitmap, Bitmap, MakeLUT([](double v) { return v; }), FPercent, FPreserveAlpha);
}

void TvxBCGSTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "B-C-G-S";
}

void TvxBCGSTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (FBrightness == 0 && FContrast == 0 && FGamma == 0 && FSaturation == 0) return;
    double b = double(FBrightness) / 100, c = double(FContrast) / 100, g = GammaOf(FGamma);
    // Brightness, contrast and gamma are chained without clamping in between, so detail pushed
    // past white can come back. With brightness 50 and contrast -50, 0.9 becomes 1.4 and then
    // 0.95; clamping after the first step would give 0.75. Saturation is left to ApplyLUT because
    // it needs all three channels of a pixel, not one level.
    ApplyLUT(Bitmap, Bitmap, MakeLUT([&](double v) {
                 if (b != 0) v = b + v;
                 if (c != 0) v = (c + 1) * (v - 0.5) + 0.5;
                 return Power(v, g);
             }),
             FSaturation, FPreserveAlpha);
}

void TvxNegativeTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Negative";
}

void TvxNegativeTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    const int width = Bitmap->Width(), height = Bitmap->Height();
    TvxColor* bits = Bitmap->Bits();
    for (int y = 0; y < height; ++y) {
        // Rows follow each other without padding. The 64-bit product keeps the offset from
        // overflowing int on large bitmaps.
        TvxColor* row = bits + int64_t(y) * width;
        for (int x = 0; x < width; ++x) {
            uint32_t a = row[x] >> 24;
            // a x (255 - s) / 255 = a - c on the premultiplied channel c.
            uint32_t inverse = a * 0x010101u - (row[x] & 0xFFFFFF);
            // One subtraction inverts three channels at once. It depends on premultiplied input,
            // where no channel exceeds alpha: a larger one would borrow from its neighbour. For
            // 0x80404040 each channel gives 0x80 - 0x40 = 0x40.
            row[x] = (a << 24) | inverse;
        }
        RowProgress(y + 1, height);
    }
    // The pixels were written through the raw pointer, so the bitmap has to be told.
    Bitmap->Changed();
    FinalProgress();
}

void TvxLightenTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Lighten";
}

void TvxLightenTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    // The shift is in whole levels: 10 percent is 25.5, rounded to 26. It is added to straight
    // colours, so the lift doesn't depend on a pixel's alpha, and sums are clamped before
    // narrowing to a byte would wrap them.
    const int a = int(Round(double(FPercent) / 100 * 255));
    MapStraightColors(Bitmap, [a](TvxColor s) {
        return vxColor(uint8_t(ClampByte(vxRedComponent(s) + a)), uint8_t(ClampByte(vxGreenComponent(s) + a)),
                       uint8_t(ClampByte(vxBlueComponent(s) + a)), vxAlphaComponent(s));
    });
}

void TvxExposureTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (FBrightness == 0 && FLevel == 0) return;
    Owned<TToneCurve> curve = MakeOwned<TToneCurve>();
    // A positive level moves the white point left: with 50 it sits at X 255 - 96 = 159, and inputs
    // from there up are white. Otherwise white stays at X 255 and its output drops: with level -50
    // and brightness 0, Y is 1.98 x 50 = 99, so white comes out as 156.
    if (FLevel > 0) {
        curve->AddPoint(0, int(Trunc(255 - 2.55 * FBrightness)));
        curve->AddPoint(int(Trunc(255 - 1.92 * FLevel)), 0);
    } else {
        curve->AddPoint(int(Trunc(2.55 * FBrightness)), 255);
        curve->AddPoint(255, int(Trunc((FBrightness / 100.0 * 57 + 198) / 100 * -FLevel)));
    }
    ApplyToneCurve(curve.get(), Bitmap, &FOnProgress);
}

void TvxClarityTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    // The early return matters for an exact no-op: at level 0 the middle point would be (128,
    // 128), which turns level 128 into 127.
    if (FLevel == 0) return;
    Owned<TToneCurve> curve = MakeOwned<TToneCurve>();
    curve->AddPoint(0, 255);
    // Only the middle point moves. Level 50 puts it at X 96, so input 96 already comes out as 127,
    // and the fixed ends keep black and white in place.
    curve->AddPoint(int(Trunc(128 - FLevel / 100.0 * 64)), 128);
    curve->AddPoint(255, 0);
    ApplyToneCurve(curve.get(), Bitmap, &FOnProgress);
}

void TvxTonesTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Tones";
}

void TvxTonesTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    // Checked before the temperature step, so a missing curve leaves the bitmap untouched.
    if (!FCurves) throw Exception("TvxTonesTransform called without setting the Curves first");
    // The temperature shift is applied to the pixels first, and the curves then work on the
    // shifted colours. The helper derives from this class, but its Apply doesn't come back through
    // this one, so there is no recursion.
    if (FTemperature != NeutralTemperature) {
        Owned<TvxWhiteBalanceTransform> balance = MakeOwned<TvxWhiteBalanceTransform>();
        balance->SetWhitepointTemp(NeutralTemperature);
        balance->SetTemperature(FTemperature);
        balance->Apply(Bitmap);
    }
    ApplyCurves(Bitmap);
}

// Combines the curves into one table per channel. The master, if enabled, replaces the identity;
// each enabled channel curve then adds its own deviation from the identity. If red maps level 0 to
// 55, 55 / 255 is added to entry 0 of the red table, whatever the master put there. The deviation
// is taken at the input level, not at the master's output, so this differs from running the curves
// one after another.
void TvxTonesTransform::ApplyCurves(TvxBitmap* Bitmap) {
    TvxLUT tables[3];
    double levels[256];
    bool master = FCurves->Channels().Contains(tccRGB);
    if (master) FCurves->SampleLevels(levels);
    for (int i = 0; i < 256; ++i)
        for (TvxLUT& t : tables) t[i] = float(master ? (255 - levels[i]) / 255 : i / 255.0);
    const TToneCurveChannel channels[3] = {tccRed, tccGreen, tccBlue};
    for (int c = 0; c < 3; ++c) {
        // Channel curves are numbered from 1 for red, hence c + 1. A channel that is switched off
        // or has no curve keeps the table as it stands.
        TToneCurve* curve = FCurves->ChannelCurve(c + 1);
        if (!FCurves->Channels().Contains(channels[c]) || !curve) continue;
        curve->SampleLevels(levels);
        for (int i = 0; i < 256; ++i)
            tables[c][i] = float(std::clamp(tables[c][i] + ((255 - levels[i]) - i) / 255, 0.0, 1.0));
    }
    // With -1 each pixel keeps its own alpha.
    ApplyChannelLUTs(Bitmap, tables[0], tables[1], tables[2], -1);
}

void TvxWhiteBalanceTransform::AfterConstruction() {
    TvxTonesTransform::AfterConstruction();
    FName = "Temperature";
    // The inherited pointer is normally borrowed, but here the object owns the curve.
    // BeforeDestruction frees it and clears the pointer before the base class is torn down.
    FCurves = Create<TToneCurve>();
}

void TvxWhiteBalanceTransform::BeforeDestruction() {
    FreeAndNil(FCurves);
    TvxTonesTransform::BeforeDestruction();
}

void TvxWhiteBalanceTransform::Apply(TvxBitmap* Bitmap) {
    // Skips TvxTonesTransform::Apply on purpose: its FTemperature step creates a transform of this
    // class, and this method fills the curves itself.
    TvxTransform::Apply(Bitmap);
    // Equal temperatures are set one apart, for instance 5505 against 5504, so the two conversions
    // below don't run with the same value.
    int t = FBalanceTemperature == FWhitepointTemp ? FBalanceTemperature + 1 : FBalanceTemperature;
    FCurves->SetChannels(TToneCurveChannels{tccRed, tccGreen, tccBlue});
    // Without this, every further Apply would append nine more points to each channel.
    for (int c = 1; c <= 3; ++c) FCurves->ChannelCurve(c)->Points()->Clear();
    // Samples nine greys: 0, 32 and so on up to 224, then 255, because 256 is capped. Each goes to
    // Lab under one temperature and back to RGB under the other, and the colour cast it picks up
    // becomes one point on each channel curve.
    for (int d = 0; d <= 8; ++d) {
        int k = std::min(32 * d, 255);
        TLabColor lab;
        RGBToLab(lab, t, -FTint, FGamma, vxColor(uint8_t(k), uint8_t(k), uint8_t(k)));
        TRGBTriple rgb;
        LabToRGB(lab, rgb, FWhitepointTemp, FGamma);
        FCurves->RedCurve()->AddPoint(k, 255 - rgb.rgbtRed);
        FCurves->GreenCurve()->AddPoint(k, 255 - rgb.rgbtGreen);
        FCurves->BlueCurve()->AddPoint(k, 255 - rgb.rgbtBlue);
    }
    // The curves are complete by now, so a call without a bitmap is a way to build them for
    // inspection.
    if (!Bitmap) return;
    ApplyCurves(Bitmap);
}

void TvxBaseHighlightShadowTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Highlights and Shadows";
    FCurves = Create<TToneCurve>();
}

void TvxBaseHighlightShadowTransform::BeforeDestruction() {
    FreeAndNil(FCurves);
    TvxTransform::BeforeDestruction();
}

void TvxBaseHighlightShadowTransform::ResetCurve() {
    FCurves->SetChannels(TToneCurveChannels{tccRGB});
    FCurves->Points()->Clear();
}

// The neutral shape. Derived classes supply their own version, which Curves() calls, so their
// settings reach the curve there.
void TvxBaseHighlightShadowTransform::BuildCurve() {
    ResetCurve();
    FCurves->AddPoint(0, 255);
    FCurves->AddPoint(127, 127);
    FCurves->AddPoint(255, 0);
}

// Rebuilds on each call but returns the same curve object. Changes a caller makes to the points
// are overwritten by the next call, and Apply makes such a call too.
TToneCurve* TvxBaseHighlightShadowTransform::Curves() {
    BuildCurve();
    return FCurves;
}

void TvxBaseHighlightShadowTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    // The inner transform gets no progress handler; this object reports its own completion
    // afterwards.
    ApplyToneCurve(Curves(), Bitmap, nullptr);
    FinalProgress();
}

void TvxShadowsTransform::AfterConstruction() {
    TvxBaseHighlightShadowTransform::AfterConstruction();
    FName = "Shadows";
}

void TvxShadowsTransform::BuildCurve() {
    ResetCurve();
    // Up to 0 the black point moves down in Y and lifts the shadows: -50 gives 255 - 128 = 127, so
    // black comes out as 128. Above 0 it moves right instead: 50 gives X 64, and inputs up to
    // there turn black. The point at 127 keeps the upper half out of it.
    if (FPercent <= 0) FCurves->AddPoint(0, 255 - MulDiv(-FPercent, 255, 100));
    else FCurves->AddPoint(MulDiv(FPercent, 127, 100), 255);
    FCurves->AddPoint(127, 127);
    FCurves->AddPoint(255, 0);
}

void TvxHighlightsTransform::AfterConstruction() {
    TvxBaseHighlightShadowTransform::AfterConstruction();
    FName = "Highlights";
}

void TvxHighlightsTransform::BuildCurve() {
    ResetCurve();
    FCurves->AddPoint(0, 255);
    FCurves->AddPoint(127, 127);
    // Mirrors the shadows at the white end, but truncates where MulDiv rounds. -50 gives Y 127, so
    // white comes out as 128; 50 gives X 255 - 63 = 192, and inputs from there up turn white.
    if (FPercent <= 0) FCurves->AddPoint(255, int(Trunc(-255.0 * FPercent / 100)));
    else FCurves->AddPoint(255 - int(Trunc(127.0 * FPercent / 100)), 0);
}

void TvxHighlightShadowTransform::AfterConstruction() {
    TvxBaseHighlightShadowTransform::AfterConstruction();
    FCurves->AddPoint(0, 255);
    const int inner[5][2] = {{32, 223}, {96, 159}, {128, 128}, {159, 96}, {223, 32}};
    // The seven points are created once and FInner keeps pointers to the inner five, which belong
    // to the curve. BuildCurve must therefore move them and never call ResetCurve, which would
    // clear the list they live in.
    for (int i = 0; i < 5; ++i) FInner[i] = FCurves->AddPoint(inner[i][0], inner[i][1]);
    FCurves->AddPoint(255, 0);
}

void TvxHighlightShadowTransform::BuildCurve() {
    // Blacks and whites act fully on their own end and by half on the mid tones; the integer
    // halves drop any remainder. Positive settings lower Y and so brighten.
    const int e = FShadows + FBlacks, h = FHighlights + FWhites, a = FMids + FWhites / 2 + FBlacks / 2;
    const int y[5] = {223 - MulDiv(e, 32, 100) - MulDiv(32, a, 100), 159 - MulDiv(e, 16, 100) - MulDiv(64, a, 100),
                      128 - MulDiv(64, a, 100), 96 - MulDiv(h, 16, 100) - MulDiv(64, a, 100),
                      32 - MulDiv(h, 32, 100) - MulDiv(32, a, 100)};
    // Strong settings can leave the range, so Y is clamped. X never changes, which keeps the
    // points in order.
    for (int i = 0; i < 5; ++i) FInner[i]->SetY(std::clamp(y[i], 0, 255));
    // Moving points keeps the cached table; the curve is resampled from the points on every apply.
}

void TvxSepiaTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Sepia";
}

void TvxSepiaTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    // Colour is removed first, so the warm shift starts from pure grey and gives the whole picture
    // a single tint. This step keeps the default of not preserving alpha, so part-transparent
    // pixels become opaque.
    Owned<TvxSaturationTransform> grey = MakeOwned<TvxSaturationTransform>();
    grey->SetPercent(-100);
    grey->Apply(Bitmap);
    Owned<TvxWhiteBalanceTransform> warm = MakeOwned<TvxWhiteBalanceTransform>();
    warm->SetTemperature(FTargetTemperature);
    warm->Apply(Bitmap);
}

} // namespace zf
