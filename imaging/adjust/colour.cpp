/*
 * Changes the colours of a bitmap in place: hue shifts, channel mixing, greying and toning, noise
 * and grain, and conversion between ICC profiles. The per-pixel colour adjustments hand
 * MapStraightColors a lambda that works out one new colour and carries over the source alpha,
 * while toning and film grain build a layer bitmap and blend it over the picture. Larger effects
 * are chains of smaller ones: the black-and-white look runs a colour filter, then the grey scale
 * with its monochrome step, then film grain, which in turn makes noise and blurs it. Settings are
 * plain fields read when Apply runs, so they must be set before it.
 */
#include "imaging/adjust/colour.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "framework/translation.h"
#include "imaging/adjust/convolution.h"
#include "imaging/bitmap32.h"
#include "imaging/formats/icc_lcms.h"
#include "imaging/formats/icc_profiles.h"
#include "imaging/formats/icc_settings.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"

namespace zf {

ZF_PUBLISHED(TvxHueTransform) {
    using T = TvxHueTransform;
    // The default repeats the initial value of FFixedHue in the class, so the two must be changed
    // together.
    c.Property("FixedHue", &T::FixedHue, &T::SetFixedHue).Default(true);
    c.Property("HueDelta", &T::HueDelta, &T::SetHueDelta);
    c.Property("SaturationDelta", &T::SaturationDelta, &T::SetSaturationDelta);
    c.Property("LuminanceDelta", &T::LuminanceDelta, &T::SetLuminanceDelta);
    c.Property("SpectrumFrom", &T::SpectrumFrom, &T::SetSpectrumFrom);
    c.Property("SpectrumTo", &T::SpectrumTo, &T::SetSpectrumTo);
    c.Property("Value", &T::Value, &T::SetValue);
    // Not stored, because Angle is Value times 360 and holds nothing of its own.
    c.Property("Angle", &T::Angle, &T::SetAngle).Stored(false);
}
ZF_PUBLISHED(TvxHueMixerTransform) {
    c.Property("HueCurve", &TvxHueMixerTransform::HueCurve, &TvxHueMixerTransform::SetHueCurve);
}
ZF_PUBLISHED(TChannelMixerChannel) {
    // Published without a setter: the channel owns its level collection, and callers edit it in
    // place.
    c.Property("ColorLevels", &TChannelMixerChannel::ColorLevels);
    c.Property("Channel", &TChannelMixerChannel::Channel, &TChannelMixerChannel::SetChannel);
}
ZF_PUBLISHED(TChannelMixer) {
    c.Property("RedChannel", &TChannelMixer::RedChannel);
    c.Property("GreenChannel", &TChannelMixer::GreenChannel);
    c.Property("BlueChannel", &TChannelMixer::BlueChannel);
    c.Property("GrayChannel", &TChannelMixer::GrayChannel);
}
ZF_PUBLISHED(TvxChannelMixerTransform) {
    c.Property("Mixer", &TvxChannelMixerTransform::Mixer);
    c.Property("Monochrome", &TvxChannelMixerTransform::Monochrome, &TvxChannelMixerTransform::SetMonochrome);
}
ZF_PUBLISHED(TvxMonoTransform) {
    c.Property("ColorLevel", &TvxMonoTransform::ColorLevel, &TvxMonoTransform::SetColorLevel).Default(0);
}
ZF_PUBLISHED(TvxGrayScaleTransform) {
    c.Property("Opacity", &TvxGrayScaleTransform::Opacity, &TvxGrayScaleTransform::SetOpacity);
    // Not stored, because it is worked out from Opacity and has just eleven steps, so Opacity is
    // the one that keeps the exact setting.
    c.Property("OpacityScale", &TvxGrayScaleTransform::OpacityScale, &TvxGrayScaleTransform::SetOpacityScale).Stored(false);
}
ZF_PUBLISHED(TvxDuotoneTransform) {
    c.Property("ColorLevels", &TvxDuotoneTransform::ColorLevels);
}
ZF_PUBLISHED(TvxColorToneTransform) {
    using T = TvxColorToneTransform;
    c.Property("FilterColor", &T::FilterColor, &T::SetFilterColor);
    c.Property("Level", &T::Level, &T::SetLevel);
    c.Property("CarbonTone", &T::CarbonTone, &T::SetCarbonTone);
    c.Property("SilverTone", &T::SilverTone, &T::SetSilverTone);
}
ZF_PUBLISHED(TvxBWTransform) {
    using T = TvxBWTransform;
    c.Property("GrayValue", &T::GrayValue, &T::SetGrayValue);
    c.Property("FilterPerc", &T::FilterPerc, &T::SetFilterPerc);
    c.Property("FilmGrainPerc", &T::FilmGrainPerc, &T::SetFilmGrainPerc);
    c.Property("FilterColor", &T::FilterColor, &T::SetFilterColor).Default(gfOrange);
}
ZF_PUBLISHED(TvxNoiseTransform) {
    c.Property("Hardness", &TvxNoiseTransform::Hardness, &TvxNoiseTransform::SetHardness).Default(255);
    c.Property("Level", &TvxNoiseTransform::Level, &TvxNoiseTransform::SetLevel).Default(100);
    c.Property("Mono", &TvxNoiseTransform::Mono, &TvxNoiseTransform::SetMono).Default(false);
}
ZF_PUBLISHED(TvxFilmGrainTransform) {
    c.Property("Hardness", &TvxFilmGrainTransform::Hardness, &TvxFilmGrainTransform::SetHardness);
    c.Property("Level", &TvxFilmGrainTransform::Level, &TvxFilmGrainTransform::SetLevel);
}
ZF_PUBLISHED(TvxICSTransform) {
    c.Property("Settings", &TvxICSTransform::Settings);
}

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Brings a hue back into 0..1 by adding or taking off one turn at most, so the input has to lie
// within -1..2. For example 0.9 + 0.3 = 1.2 becomes 0.2, and -0.1 becomes 0.9.
float WrapHue(float h) {
    if (h > 1) h -= 1;
    if (h < 0) h += 1;
    return h;
}

// Luma grey of a colour, weights in thousandths.
int Luma(TvxColor c) {
    // The weights add up to 1000, so white gives 255000 / 1000 = 255 and the result never leaves
    // the byte range. The division truncates: pure red gives 76245 / 1000 = 76.
    return (299 * vxRedComponent(c) + 587 * vxGreenComponent(c) + 114 * vxBlueComponent(c)) / 1000;
}

// A bitmap of the picture's size in one colour, blended over it.
void BlendColour(TvxBitmap* bitmap, TvxColor colour, float opacity, TvxBlendMode mode) {
    Owned<TvxBitmap> layer = MakeOwned<TvxBitmap>(bitmap->Width(), bitmap->Height());
    layer->Clear(colour);
    bitmap->BlendBitmap(layer.get(), layer->BoundsRect(), bitmap->BoundsRect(), opacity, mode);
}

} // namespace

// --- hue ---

void TvxHueTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Hue";
}

void TvxHueTransform::SetHueDelta(float value) {
    FHueDelta = std::clamp(value, -1.0f, 1.0f);
}
void TvxHueTransform::SetSaturationDelta(float value) {
    FSaturationDelta = std::clamp(value, -1.0f, 1.0f);
}
void TvxHueTransform::SetLuminanceDelta(float value) {
    FLuminanceDelta = std::clamp(value, -1.0f, 1.0f);
}

// Shifts hue, saturation and lightness of the pixels whose hue lies in the spectrum band and
// returns the others unchanged. The band does not wrap: with SpectrumFrom above SpectrumTo each
// hue fails one of the two tests, and no pixel changes.
void TvxHueTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    MapStraightColors(Bitmap, [this](TvxColor s) {
        float h, sat, l;
        vxRGBtoHSL(s, h, sat, l);
        if (h < FSpectrumFrom || h > FSpectrumTo) return s;
        // With a fixed hue the pixel's own hue is dropped, so the whole band takes one hue: Value
        // 0.5 and HueDelta 0.1 give 0.6 everywhere. Otherwise the delta turns each hue by the same
        // amount, which keeps the differences between them.
        h = WrapHue(FFixedHue ? FHueDelta + FValue : h + FHueDelta);
        // Saturation and lightness deltas are added, not scaled, so the sums can leave 0..1 and
        // are limited: 0.8 + 0.5 becomes 1.
        TvxColor c = vxHSLtoRGB(h, Clamp01(sat + FSaturationDelta), Clamp01(l + FLuminanceDelta));
        return (c & 0xFFFFFF) | (s & 0xFF000000);
    });
}

void TvxHueMixerTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "HueMixer";
}

// Uses the four channel curves as functions of hue rather than of brightness: each pixel's hue
// picks a position on the curves, and the curve heights there say how far to move its lightness,
// hue and saturation. The missing-curve exception comes before the bitmap test, so it is raised
// for a null bitmap too.
void TvxHueMixerTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!FHueCurve) throw Exception("TvxHueMixerTransform called without setting the HueCurve first");
    const TToneCurveChannels channels = FHueCurve->Channels();
    if (channels.Empty() || !Bitmap) return;
    // Entry k names the channel whose curve is fetched with ChannelCurve(k), and the same k
    // indexes used and levels, so the order here has to match the meaning given to used[0] to
    // used[3] in the lambda below.
    const TToneCurveChannel order[4] = {tccRGB, tccRed, tccGreen, tccBlue};
    bool used[4] = {};
    double levels[4][256] = {};
    for (int k = 0; k < 4; ++k) {
        TToneCurve* curve = FHueCurve->ChannelCurve(k);
        if (!channels.Contains(order[k]) || !curve) continue;
        used[k] = true;
        Owned<TTonePoints> sampled = MakeOwned<TTonePoints>();
        // Each curve is sampled once into 256 steps, so the work per pixel is a table lookup
        // instead of a curve evaluation.
        curve->ComputeCurve(sampled.get(), 4, 256);
        for (int i = 0; i < 256; ++i) levels[k][i] = sampled->CurveValue(i);
    }
    MapStraightColors(Bitmap, [&](TvxColor s) {
        float h, sat, l;
        vxRGBtoHSL(s, h, sat, l);
        // The table position comes from the hue before any change, so the hue shift below does not
        // alter which entries the later steps read. Hue 0.5 gives position 127.
        const int k = std::clamp(int(h * 255), 0, 255);
        // Height 127 is neutral. Height 0 gives -1 and 254 gives 1; 255 gives slightly more than
        // 1, which is one reason the results are limited.
        auto v = [&](int c) { return float((levels[c][k] - 127) / 127); };
        // A full height raises lightness by half its value and a height of 0 halves it: 0.4
        // becomes 0.6 or 0.2.
        if (used[0]) l = Clamp01(l + l * v(0) * 0.5f);
        // The largest shift is about a sixth of a turn, or 60 degrees, either way, which stays
        // within what WrapHue can bring back.
        if (used[1]) h = WrapHue(h + v(1) / 6);
        // Positive values close a share of the gap to full saturation and negative ones take a
        // share of what is there, so 0.4 becomes 0.7 at 0.5 and 0.2 at -0.5.
        if (used[2]) sat = v(2) > 0 ? Clamp01(sat + v(2) * (1 - sat)) : Clamp01(sat + v(2) * sat);
        // Works on the lightness the first curve has already changed, so the two multiply: at full
        // height on both, 0.4 goes to 0.6 and then to 0.9.
        if (used[3]) l = Clamp01(l + l * 0.5f * v(3));
        return (vxHSLtoRGB(h, sat, l) & 0xFFFFFF) | (s & 0xFF000000);
    });
}

// --- channel mixer ---


double TChannelMixerChannel::Value(int r, int g, int b) const {
    // Tells a level that is absent from one set to 0, since both yield 0.0 but are treated
    // differently below.
    auto level = [&](TAutoLevelColor c, bool& has) {
        TAutoLevelColorValue* v = FColorLevels->FindColor(c);
        has = v != nullptr;
        return v ? v->Level() / 100.0 : 0.0;
    };
    bool hr, hg, hb;
    const double lr = level(alcRed, hr), lg = level(alcGreen, hg), lb = level(alcBlue, hb);
    switch (FChannel) {
    case tccRGB: {
        // For the grey mix an absent level passes the input in full, a positive one scales it and
        // a negative one lowers it from full: 30 gives 0.3 of the input, -30 gives 0.7, and 0
        // removes it.
        auto scaled = [](double c, bool has, double l) { return !has ? c : l >= 0 ? c * l : c + c * l; };
        return 0.299 * scaled(r, hr, lr) + 0.587 * scaled(g, hg, lg) + 0.114 * scaled(b, hb, lb);
    }
    // The channel's own input passes unchanged when it has no level, while the other two add
    // nothing without one. With red at 100 and green at 50, r = 100 and g = 40 give 100 + 20 =
    // 120. Green and blue work alike.
    case tccRed: return (hr ? r * lr : r) + g * lg + b * lb;
    case tccGreen: return (hg ? g * lg : g) + r * lr + b * lb;
    case tccBlue: return (hb ? b * lb : b) + r * lr + g * lg;
    }
    return 0;
}

void TChannelMixer::AfterConstruction() {
    TXOMObject::AfterConstruction();
    // The order is the one the RedChannel to GrayChannel getters index by.
    const TToneCurveChannel kinds[4] = {tccRed, tccGreen, tccBlue, tccRGB};
    for (int i = 0; i < 4; ++i) {
        FChannels[i] = Create<TChannelMixerChannel>();
        FChannels[i]->SetChannel(kinds[i]);
        // The cast relies on the first three TAutoLevelColor values being red, green and blue in
        // that order. The fourth channel gets no level, so it stays Empty and the transform leaves
        // the grey mix out.
        if (i < 3) FChannels[i]->ColorLevels()->AddColor(TAutoLevelColor(i), 100);
    }
}

void TChannelMixer::BeforeDestruction() {
    for (TChannelMixerChannel*& c : FChannels) FreeAndNil(c);
    TXOMObject::BeforeDestruction();
}

void TvxChannelMixerTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FMixer = Create<TChannelMixer>();
}

// The mixer was made in AfterConstruction and belongs to the transform, so it is freed here before
// the base class takes itself down.
void TvxChannelMixerTransform::BeforeDestruction() {
    FreeAndNil(FMixer);
    TvxTransform::BeforeDestruction();
}

// Mixes each pixel through the red, green and blue channels, then optionally through the grey
// channel and the monochrome step. A newly made mixer has 100 % on each own channel and no grey
// levels, so it returns the colours as they were.
void TvxChannelMixerTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    const bool grey = !FMixer->GrayChannel()->Empty();
    MapStraightColors(Bitmap, [&](TvxColor s) {
        const int r = vxRedComponent(s), g = vxGreenComponent(s), b = vxBlueComponent(s);
        double out[3] = {FMixer->RedChannel()->Value(r, g, b), FMixer->GreenChannel()->Value(r, g, b),
                         FMixer->BlueChannel()->Value(r, g, b)};
        // The limit has to come before the conversion to a byte, or a mix of 300 would wrap round
        // to 44. Fractions are cut off, not rounded.
        auto level = [](double v) { return int(std::trunc(std::clamp(v, 0.0, 255.0))); };
        if (grey) {
            // The grey channel reads the outputs of the first three channels, limited to bytes,
            // not the source pixel.
            double v = FMixer->GrayChannel()->Value(level(out[0]), level(out[1]), level(out[2]));
            out[0] = out[1] = out[2] = v;
        }
        // Weighs the mixed values before they are limited, so a channel above 255 counts with its
        // full amount. After a grey mix the three are equal and the weights add up to 1, which
        // leaves the grey about as it was.
        if (FMonochrome) out[0] = out[1] = out[2] = 0.299 * out[0] + 0.587 * out[1] + 0.114 * out[2];
        return vxColor(uint8_t(level(out[0])), uint8_t(level(out[1])), uint8_t(level(out[2])), vxAlphaComponent(s));
    });
}

// --- monochrome ---

void TvxMonoTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Mono";
}

void TvxMonoTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    MapStraightColors(Bitmap, [this](TvxColor s) {
        const int g = Luma(s);
        if (FColorLevel == 0) return vxColor(uint8_t(g), uint8_t(g), uint8_t(g), vxAlphaComponent(s));
        // Moves each channel from the grey towards its own value by the given percentage: with
        // grey 100 and a channel of 200, level 50 gives 150 and level 100 gives 200 back. Levels
        // outside 0..100 overshoot, which is what the byte limit is for.
        auto keep = [&](int c) { return uint8_t(ClampByte(g + MulDiv(c - g, FColorLevel, 100))); };
        return vxColor(keep(vxRedComponent(s)), keep(vxGreenComponent(s)), keep(vxBlueComponent(s)), vxAlphaComponent(s));
    });
}

void TvxGrayScaleTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Gray Scale";
}

// Turns the byte into a step from -5 to 5: 255 gives 127 / 1.27 / 20 = 5, and 204 gives 2.99,
// rounded to 3. Opacity 0 comes out at -5.04 and also reads as -5.
int32_t TvxGrayScaleTransform::OpacityScale() const {
    return std::clamp(int32_t(Round((FOpacity - 128) / 1.27 / 20)), -5, 5);
}

void TvxGrayScaleTransform::SetOpacityScale(int32_t value) {
    // The step is limited first, so the sum stays within 1..255 and fits the byte. Step 3 gives
    // 128 + 76 = 204, which OpacityScale reads back as 3.
    FOpacity = uint8_t(128 + MulDiv(127, std::clamp(value, -5, 5) * 20, 100));
}

// Greys the picture, then raises its contrast by blending the grey result over itself in soft
// light.
void TvxGrayScaleTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    Owned<TvxMonoTransform> mono = MakeOwned<TvxMonoTransform>();
    mono->Apply(Bitmap);
    // Opacity 1 is what step -5 sets, so the lowest step and the initial 0 both give plain grey
    // without a blend.
    if (FOpacity > 1) {
        Owned<TvxBitmap> copy = MakeOwned<TvxBitmap>();
        // Taken after the monochrome step, so the layer is the grey picture and no colour comes
        // back.
        copy->Assign(Bitmap);
        Bitmap->BlendBitmap(copy.get(), copy->BoundsRect(), Bitmap->BoundsRect(), FOpacity / 255.0f, vxBlendSoftLight);
    }
    FinalProgress();
}

void TvxDuotoneTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Duotone";
    // Warm starting levels: red is raised, green kept and blue lowered. The collection already
    // exists, as the field's initialiser makes it.
    FColorLevels->AddColor(alcRed, 120);
    FColorLevels->AddColor(alcGreen, 100);
    FColorLevels->AddColor(alcBlue, 70);
}


void TvxDuotoneTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    // Percentages become factors once, ahead of the pixel loop. With the starting levels a grey of
    // 200 turns into 240, 200, 140, and a grey of 230 would need red 276, which is limited to 255.
    const double f[3] = {FColorLevels->LevelOf(alcRed, 100) / 100.0, FColorLevels->LevelOf(alcGreen, 100) / 100.0,
                         FColorLevels->LevelOf(alcBlue, 100) / 100.0};
    MapStraightColors(Bitmap, [&](TvxColor s) {
        const int g = Luma(s);
        auto tone = [&](int c) { return uint8_t(ClampByte(int(Round(g * f[c])))); };
        return vxColor(tone(0), tone(1), tone(2), vxAlphaComponent(s));
    });
}

void TvxColorToneTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Color Tone";
}

// Lays the filter colour over the picture twice, first in soft light and then as a multiply over
// that result, so swapping the two would change the outcome. Level 0 leaves the pixels alone but
// still reports the final progress.
void TvxColorToneTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (Bitmap && FLevel != 0 && !Bitmap->IsEmpty()) {
        // Both bytes are brought to 0..1 and multiplied. Level 255 with the initial tones gives
        // about 0.05 for the soft light and 0.31 for the multiply.
        BlendColour(Bitmap, FFilterColor, FLevel / 255.0f * FSilverTone / 255.0f, vxBlendSoftLight);
        BlendColour(Bitmap, FFilterColor, FLevel / 255.0f * FCarbonTone / 255.0f, vxBlendMultiply);
        Bitmap->Changed();
    }
    FinalProgress();
}

void TvxBWTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "B and W";
}

// Runs three transforms in a fixed order. The colour filter has to come before the greying,
// because it works on colours that are gone afterwards, and the grain comes last so that the grey
// step does not alter it.
void TvxBWTransform::Apply(TvxBitmap* Bitmap) {
    if (!Bitmap) return;
    if (FFilterPerc > 0) {
        // Indexed by TvxGrayFilter from gfGray to gfBlue, so the order must follow the enum.
        // gfSmart and gfLight have no entry and must be handled before the lookup; they start from
        // the picture's average colour instead.
        static const TvxColor colours[] = {0xFF808080, 0xFFFF0000, 0xFFFFA500, 0xFFFFFF00, 0xFF00FF00, 0xFF0000FF};
        TvxColor colour;
        if (FFilterColor == gfSmart) colour = vxGrayFilterColor(FindAvgBitmapColor(Bitmap), gctMaximized);
        else if (FFilterColor == gfLight) colour = vxColorGray(FindAvgBitmapColor(Bitmap), gctNone);
        else colour = vxGrayFilterColor(colours[FFilterColor], gctMaximized);
        Owned<TvxColorFilterTransform> filter = MakeOwned<TvxColorFilterTransform>();
        filter->SetLevel(uint8_t(std::clamp(MulDiv(FFilterPerc, 255, 100), 0, 255)));
        filter->SetFilterColor(colour);
        filter->Apply(Bitmap);
    }
    Owned<TvxGrayScaleTransform> grey = MakeOwned<TvxGrayScaleTransform>();
    // GrayValue 0 is the middle step, not off: it sets opacity 128 and so still blends at about
    // half strength. -5 gives plain grey.
    grey->SetOpacityScale(FGrayValue);
    grey->Apply(Bitmap);
    Owned<TvxFilmGrainTransform> grain = MakeOwned<TvxFilmGrainTransform>();
    // 100 % maps to 128, about half opacity for the grain. The limit matters before the cast: 300
    // % gives 384, which would wrap to 128 instead of 255. At 0 the grain transform returns
    // without touching the picture.
    grain->SetLevel(uint8_t(std::clamp(MulDiv(FFilmGrainPerc, 128, 100), 0, 255)));
    grain->Apply(Bitmap);
}

// --- noise and grain ---

void TvxNoiseTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Noise";
}

// Adds a random offset to the channels of every pixel and keeps its alpha. Level and Hardness
// multiply into one amplitude, so the initial 100 and 255 give 100, and an amplitude of 0 skips
// the loop.
void TvxNoiseTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    const int a = std::max(0, int(Round(double(FLevel) * FHardness / 255)));
    if (a > 0) {
        std::minstd_rand random(std::random_device{}());
        // Drawing 0..a and taking off a / 2 centres the offsets on 0: an amplitude of 100 gives
        // -50..50, and an odd one such as 5 gives -2..3.
        std::uniform_int_distribution<int> offset(0, a);
        TvxColor* p = Bitmap->Bits();
        // Widened before the multiplication so that the pixel count of a large picture does not
        // overflow an int.
        const int64_t n = int64_t(Bitmap->Width()) * Bitmap->Height();
        for (int64_t i = 0; i < n; ++i) {
            // The offsets are added to the straight colour and the sum is premultiplied again
            // afterwards, so that noise on translucent pixels scales with their alpha.
            TvxColor s = vxStraightColor(p[i]);
            int d[3];
            d[0] = offset(random) - a / 2;
            // In mono mode the three channels share one offset, which keeps a grey pixel grey.
            d[1] = FMono ? d[0] : offset(random) - a / 2;
            d[2] = FMono ? d[0] : offset(random) - a / 2;
            p[i] = PremultiplyExact(vxColor(uint8_t(ClampByte(vxRedComponent(s) + d[0])),
                                            uint8_t(ClampByte(vxGreenComponent(s) + d[1])),
                                            uint8_t(ClampByte(vxBlueComponent(s) + d[2])), vxAlphaComponent(s)));
        }
        Bitmap->Changed();
    }
    FinalProgress();
}

void TvxFilmGrainTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Film Grain";
}

// Builds a separate grey layer, adds mono noise, blurs it and lays it over the picture as an
// overlay. The picture itself is touched just by the final blend.
void TvxFilmGrainTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap || FLevel == 0 || Bitmap->IsEmpty()) return;
    Owned<TvxBitmap> grain = MakeOwned<TvxBitmap>(Bitmap->Width(), Bitmap->Height());
    // Mid-grey is close to neutral in an overlay blend, so where the noise adds little the picture
    // hardly changes.
    grain->Clear(0xFF7F7F7F);
    Owned<TvxNoiseTransform> noise = MakeOwned<TvxNoiseTransform>();
    PassProgress(noise.get());
    // With the noise transform's initial hardness of 255 the amplitude is 210, so the grain spans
    // 127 - 105 = 22 to 127 + 105 = 232 and is not clipped at either end.
    noise->SetLevel(210);
    noise->SetMono(true);
    noise->Apply(grain.get());
    Owned<TvxGaussianBlurTransform> blur = MakeOwned<TvxGaussianBlurTransform>();
    PassProgress(blur.get());
    // Harder grain is blurred less: hardness 255 gives a radius of 0.05 and hardness 0 gives 0.4.
    blur->SetRadius(std::max(0.0, 0.4 - FHardness * 0.35 / 255));
    // Scales the radius with the longer side, 1200 pixels being the size at which it is unchanged,
    // so 2400 pixels double it. The blur later rounds to whole pixels, and a radius that rounds to
    // 0 leaves the noise sharp.
    blur->SetRadius(std::max(Bitmap->Width(), Bitmap->Height()) * blur->Radius() / 1200);
    blur->Apply(grain.get());
    Bitmap->BlendBitmap(grain.get(), grain->BoundsRect(), Bitmap->BoundsRect(), FLevel / 255.0f, vxBlendOverlay);
    Bitmap->Changed();
    FinalProgress();
}

// --- colour management ---

void TvxICSTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = TranslateText("Color Management");
    FSettings = Create<TICSSettings>();
    FEngine = Create<TcvLCMS>();
}

// Frees the engine before the settings, the reverse of the order they were made in.
void TvxICSTransform::BeforeDestruction() {
    FreeAndNil(FEngine);
    FreeAndNil(FSettings);
    TvxTransform::BeforeDestruction();
}

// Has a side effect that Apply depends on: it loads the engine with the current settings, so it
// must run before each conversion, and an override has to keep doing that.
bool TvxICSTransform::NeedsAction() {
    FEngine->SetProfileFolder(SystemColorFolder);
    FEngine->SetSourceICSFile(FSettings->SourceICSFile());
    FEngine->SetTargetICSFile(FSettings->TargetICSFile());
    FEngine->SetSoftProofing(FSettings->SoftProofing());
    // The proof profile is handed over when soft proofing is set; otherwise this call leaves the
    // engine's proof profile alone.
    if (!FSettings->SoftProofing().Empty()) FEngine->SetProofICSFile(FSettings->ProofICSFile());
    FEngine->SetIntent(FSettings->Intent());
    FEngine->SetProofIntent(FSettings->ProofIntent());
    FEngine->SetWBCompensation(FSettings->WBCompensation());
    FEngine->SetNoTransForm(FSettings->NoTransForm());
    FEngine->SetPrecalculation(FSettings->Precalculation());
    return FEngine->NeedsTransform();
}

void TvxICSTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap || !NeedsAction()) return;
    // The cast gives null for other kinds of bitmap, which are then converted without a lock.
    auto* shared = dynamic_cast<TvxBitmap32*>(Bitmap);
    if (shared) shared->Lock();
    try {
        FEngine->TransformBitmap(Bitmap);
        // Updated after a conversion has run. When Apply returns early or the engine throws, the
        // flag keeps its earlier value.
        FTransformFailed = FEngine->TransformFailed();
    } catch (...) {
        // Releases the lock before passing the exception on, so a failed conversion does not leave
        // the bitmap locked.
        if (shared) shared->Unlock();
        throw;
    }
    if (shared) shared->Unlock();
    FinalProgress();
}

} // namespace zf
