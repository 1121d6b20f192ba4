// The processor's adjustment effects: one transform each, or a few for the effects that combine them.
#include <cmath>

#include "effects/processor/effect_processor.h"
#include "effects/processor/run_transform.h"
#include "framework/element_tree.h"
#include "helpers/number_ranges.h"
#include "helpers/settings_access.h"
#include "imaging/adjust/blended.h"
#include "imaging/adjust/colour.h"
#include "imaging/adjust/convolution.h"
#include "imaging/adjust/healing.h"
#include "imaging/adjust/levels.h"
#include "imaging/adjust/tone.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/auto_level_colors.h"
#include "rtl/exceptions.h"
#include "rtl/variant.h"

namespace zf {

namespace {

// Halves away from zero.
int RoundAway(double value) { return int(std::lround(value)); }

// The fallback doubles as the default handed to the settings read, so it is the colour used until
// a value is stored under the key. The value travels as a signed 32-bit integer and is cast back
// to a colour afterwards.
TGraphicsColor PolarizerColor(const char* key, uint32_t fallback) {
    return TGraphicsColor(ReadFromRegistry("Effects", key, Variant(int32_t(fallback))).AsInteger());
}

} // namespace

// Zero returns before RunTransform, so a neutral setting does not start the effect at all;
// contrast, lighten, gamma and saturate below follow the same rule. The percentage is not limited
// here: the transform receives whatever the caller passes, negative values included.
void TEffectProcessor::EffectBrightness(TImageItem* image, int percent) {
    if (percent == 0) return;
    RunTransform<TvxBrightnessTransform>(image, efBrightness, [&](auto* t) { t->SetPercent(float(percent)); });
}

void TEffectProcessor::EffectContrast(TImageItem* image, int percent) {
    if (percent == 0) return;
    RunTransform<TvxContrastTransform>(image, efContrast, [&](auto* t) { t->SetPercent(float(percent)); });
}

void TEffectProcessor::EffectLighten(TImageItem* image, int percent) {
    if (percent == 0) return;
    RunTransform<TvxLightenTransform>(image, efLighten, [&](auto* t) { t->SetPercent(float(percent)); });
}

void TEffectProcessor::EffectGamma(TImageItem* image, int percent) {
    if (percent == 0) return;
    RunTransform<TvxGammaTransform>(image, efGamma, [&](auto* t) { t->SetPercent(float(percent)); });
}

void TEffectProcessor::EffectSaturate(TImageItem* image, int percent) {
    if (percent == 0) return;
    RunTransform<TvxSaturationTransform>(image, efSaturate, [&](auto* t) { t->SetPercent(float(percent)); });
}

// The level is limited before it is narrowed to a byte: 300 becomes 255, where a bare cast would
// wrap it to 44.
void TEffectProcessor::EffectFillFlash(TImageItem* image, int level) {
    if (level == 0) return;
    RunTransform<TvxFillFlashTransform>(image, efFillFlash,
                                        [&](auto* t) { t->SetLevel(uint8_t(ConstrainInt(level, 0, 255))); });
}

// The test for zero looks at the level before it is limited, so -10 does not return early; it runs
// the transform with level 0.
void TEffectProcessor::EffectDarkenBackground(TImageItem* image, int level) {
    if (level == 0) return;
    RunTransform<TvxDarkenBackgroundTransform>(image, efDarkenBackground,
                                               [&](auto* t) { t->SetLevel(uint8_t(ConstrainInt(level, 0, 255))); });
}

// Unlike the two effects above, the level stays an int and is not limited, so a negative one
// reaches the transform as it is.
void TEffectProcessor::EffectClarity(TImageItem* image, int level) {
    if (level == 0) return;
    RunTransform<TvxClarityTransform>(image, efClarity, [&](auto* t) { t->SetLevel(level); });
}

// The level alone decides whether anything happens: level 0 with brightness 40 returns without
// touching the picture.
void TEffectProcessor::EffectExposure(TImageItem* image, int level, int brightness) {
    if (level == 0) return;
    RunTransform<TvxExposureTransform>(image, efExposure, [&](auto* t) {
        t->SetLevel(level);
        t->SetBrightness(brightness);
    });
}

// The value is scaled by 255, so 51 becomes 0.2. Zero is not skipped here: it still runs the
// transform, with a value of 0.
void TEffectProcessor::EffectHue(TImageItem* image, int value) {
    RunTransform<TvxHueTransform>(image, efHue, [&](auto* t) { t->SetValue(float(value) / 255); });
}

// Shares its transform with EffectHue but switches the fixed hue off and sets three deltas
// instead. They arrive in hundredths: a hue of 25 becomes 0.25.
void TEffectProcessor::EffectHSL(TImageItem* image, int hue, int saturation, int luminance) {
    RunTransform<TvxHueTransform>(image, efHSL, [&](auto* t) {
        t->SetFixedHue(false);
        t->SetHueDelta(float(hue) / 100);
        t->SetSaturationDelta(float(saturation) / 100);
        t->SetLuminanceDelta(float(luminance) / 100);
    });
}

// The empty setup leaves the transform at its own defaults; the two effects below do the same.
void TEffectProcessor::EffectEnhContrast(TImageItem* image) {
    RunTransform<TvxAutoContrastTransform>(image, efEnhContrast, [](auto*) {});
}

void TEffectProcessor::EffectAutoFix(TImageItem* image) {
    RunTransform<TvxAutoFixTransform>(image, efAutoFix, [](auto*) {});
}

void TEffectProcessor::EffectNegative(TImageItem* image) {
    RunTransform<TvxNegativeTransform>(image, efNegative, [](auto*) {});
}

// Without colorLevels the transform keeps its own colour values and works from the level alone.
void TEffectProcessor::EffectAutoLevels(TImageItem* image, int level, TAutoLevelColorValues* colorLevels) {
    RunTransform<TvxAutoLevelsTransform>(image, efAutoLevels, [&](auto* t) {
        t->SetLevel(level);
        if (colorLevels) t->ColorLevels()->Assign(colorLevels);
    });
}

void TEffectProcessor::EffectAutoColorCorrection(TImageItem* image, int level, int filterColor) {
    RunTransform<TvxAutoColorCorrectionTransform>(image, efAutoColorCorrection, [&](auto* t) {
        t->SetLevel(uint8_t(ConstrainInt(level, 0, 255)));
        // -1 stands for no filter colour. It has the same bits as 0xFFFFFFFF, so that one colour
        // cannot be asked for through this parameter.
        if (filterColor != -1) t->SetFilterColor(TvxColor(filterColor));
        t->SetGrayCorrectionType(TvxColorGrayType(3));
        t->SetAutoFilterMethod(TvxAutoColorFilterMethod(1));
    });
}

// A null colorLevels does not cancel the effect: the transform still runs, with the colour values
// it was created with. The duotone below behaves alike.
void TEffectProcessor::EffectColorCorrection(TImageItem* image, TAutoLevelColorValues* colorLevels) {
    RunTransform<TvxColorBalanceTransform>(image, efColorCorrection, [&](auto* t) {
        if (colorLevels) t->ColorLevels()->Assign(colorLevels);
    });
}

void TEffectProcessor::EffectDuotone(TImageItem* image, TAutoLevelColorValues* colorLevels) {
    RunTransform<TvxDuotoneTransform>(image, efDuotone, [&](auto* t) {
        if (colorLevels) t->ColorLevels()->Assign(colorLevels);
    });
}

void TEffectProcessor::EffectColorFilter(TImageItem* image, uint8_t level, TvxColor filterColor, bool mono,
                                         bool psMode) {
    RunTransform<TvxColorFilterTransform>(image, efColorFilter, [&](auto* t) {
        t->SetLevel(level);
        t->SetFilterColor(filterColor);
        t->SetMono(mono);
        t->SetPSMode(psMode);
    });
}

void TEffectProcessor::EffectGray(TImageItem* image, int opacityScale) {
    RunTransform<TvxGrayScaleTransform>(image, efGray, [&](auto* t) { t->SetOpacityScale(opacityScale); });
}

// Reaches black and white by taking the saturation down to -100; value has no influence. The undo
// entry carries the caption of the gray effect.
void TEffectProcessor::EffectMono(TImageItem* image, int value) {
    (void)value;
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efGray]);
    // The saturation pass runs in a separate processor, while this one makes the AddUndoGraphic
    // and AfterEffect calls itself. The helper is released before AfterEffect is reached.
    auto quiet = MakeOwned<TEffectProcessor>(nullptr, false);
    quiet->EffectSaturate(image, -100);
    quiet.reset();
    AfterEffect(image);
}

void TEffectProcessor::EffectBW(TImageItem* image, int filterPerc, uint8_t filterColor, int grayValue,
                                int filmGrainPerc) {
    RunTransform<TvxBWTransform>(image, efBW, [&](auto* t) {
        t->SetFilterPerc(filterPerc);
        t->SetFilterColor(TvxGrayFilter(filterColor));
        t->SetGrayValue(grayValue);
        t->SetFilmGrainPerc(filmGrainPerc);
    });
}

// Two transforms change the same bitmap in turn, framed by one AddUndoGraphic before the first
// change and one AfterEffect at the end, so the pair counts as a single effect.
void TEffectProcessor::EffectSepia(TImageItem* image, int contrast, int temperature) {
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efSepia]);
    TvxBitmap32* bitmap = image->Graphic()->Bitmap();
    {
        auto sepia = MakeOwned<TvxSepiaTransform>();
        sepia->SetOnProgress(FOnProgress);
        // Below 1000 K a temperature is no tone of paper: the classic 7000 K.
        sepia->SetTemperature(temperature >= 1000 ? temperature : 7000);
        sepia->Apply(bitmap);
    }
    // Contrast works on the toned pixels, not on the picture as it came in, so the order of the
    // two blocks matters. Zero skips the pass.
    if (contrast != 0) {
        auto t = MakeOwned<TvxContrastTransform>();
        t->SetOnProgress(FOnProgress);
        t->SetPercent(float(contrast));
        t->Apply(bitmap);
    }
    AfterEffect(image);
}

void TEffectProcessor::EffectEnrichShadow(TImageItem* image, uint8_t factor) {
    RunTransform<TvxEnrichShadowsTransform>(image, efEnrichShadow, [&](auto* t) { t->SetFactor(factor); });
}

void TEffectProcessor::EffectHighKey(TImageItem* image, uint8_t factor) {
    RunTransform<TvxHighKeyTransform>(image, efHighKey, [&](auto* t) { t->SetFactor(factor); });
}

// The five values are signed and go through without limits. EffectGlamour uses the same transform
// with only the mids set, at -255, to prepare its mask.
void TEffectProcessor::EffectHighlightShadow(TImageItem* image, int shadows, int mids, int highlights, int whites,
                                             int blacks) {
    RunTransform<TvxHighlightShadowTransform>(image, efHighlightShadow, [&](auto* t) {
        t->SetShadows(shadows);
        t->SetMids(mids);
        t->SetHighlights(highlights);
        t->SetWhites(whites);
        t->SetBlacks(blacks);
    });
}

void TEffectProcessor::EffectWhiteBalance(TImageItem* image, int temperature, int tint, int whitepointTemp) {
    RunTransform<TvxWhiteBalanceTransform>(image, efWhiteBalance, [&](auto* t) {
        t->SetTemperature(temperature);
        t->SetTint(tint);
        t->SetWhitepointTemp(whitepointTemp);
    });
}

// Missing curves, or curves without channels, end the effect before the temperature is looked at,
// so a temperature alone changes nothing.
void TEffectProcessor::EffectTones(TImageItem* image, TToneCurve* curves, int temperature) {
    if (!curves || curves->Channels().Empty()) return;
    RunTransform<TvxTonesTransform>(image, efTones, [&](auto* t) {
        t->SetCurves(curves);
        t->SetTemperature(temperature);
    });
}

// Only a null curve is turned away; unlike EffectTones, this does not ask whether the curve has
// channels.
void TEffectProcessor::EffectHueMixer(TImageItem* image, TToneCurve* hueCurve) {
    if (!hueCurve) return;
    RunTransform<TvxHueMixerTransform>(image, efHueMixer, [&](auto* t) { t->SetHueCurve(hueCurve); });
}

// The three sharpening effects differ in their transform and caption only. None of them treats
// factor 0 as nothing to do, so it is up to the transform what that gives.
void TEffectProcessor::EffectSharpen(TImageItem* image, int factor) {
    RunTransform<TvxSharpenTransform>(image, efSharpen, [&](auto* t) { t->SetFactor(factor); });
}

void TEffectProcessor::EffectDynamicSharpen(TImageItem* image, int factor) {
    RunTransform<TvxDynamicSharpenTransform>(image, efDynamicSharpen, [&](auto* t) { t->SetFactor(factor); });
}

void TEffectProcessor::EffectAdvancedSharpen(TImageItem* image, int factor) {
    RunTransform<TvxAdvancedSharpenTransform>(image, efAdvancedSharpen, [&](auto* t) { t->SetFactor(factor); });
}

void TEffectProcessor::EffectSmooth(TImageItem* image, uint8_t factor) {
    RunTransform<TvxSmoothTransform>(image, efSmooth, [&](auto* t) { t->SetFactor(factor); });
}

// Only the radius reaches the transform; the parameters around it are accepted and ignored.
void TEffectProcessor::EffectGaussianBlur(TImageItem* image, uint8_t unused, double radius, int unused2) {
    (void)unused;
    (void)unused2;
    RunTransform<TvxGaussianBlurTransform>(image, efGaussianBlur, [&](auto* t) { t->SetRadius(radius); });
}

void TEffectProcessor::EffectSoftFocus(TImageItem* image, uint8_t percent) {
    RunTransform<TvxSoftFocusTransform>(image, efSoftFocus, [&](auto* t) { t->SetPercent(percent); });
}

void TEffectProcessor::EffectAddNoise(TImageItem* image, int level) {
    RunTransform<TvxNoiseTransform>(image, efAddNoise, [&](auto* t) {
        t->SetLevel(level);
        t->SetMono(false);
    });
}

void TEffectProcessor::EffectFilmGrain(TImageItem* image, uint8_t percent) {
    // Percentages from 0 to 100 map onto levels 0 to 255. 50 percent gives 127.5, which RoundAway
    // takes to 128.
    RunTransform<TvxFilmGrainTransform>(image, efFilmGrain,
                                        [&](auto* t) { t->SetLevel(uint8_t(RoundAway(255.0 * percent / 100))); });
}

// The picture is made gray first, so the relief is formed from brightness without colour. Both
// passes report to FOnProgress, so a listener hears of two runs for one effect.
void TEffectProcessor::EffectEmboss(TImageItem* image) {
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efEmboss]);
    TvxBitmap32* bitmap = image->Graphic()->Bitmap();
    {
        auto gray = MakeOwned<TvxGrayScaleTransform>();
        gray->SetOnProgress(FOnProgress);
        gray->Apply(bitmap);
    }
    {
        auto emboss = MakeOwned<TvxEmbossTransform>();
        emboss->SetOnProgress(FOnProgress);
        emboss->Apply(bitmap);
    }
    AfterEffect(image);
}

void TEffectProcessor::EffectMask(TImageItem* image, uint8_t clipUpper) {
    // Runs under efNone, so this effect has no identifier of its own, unlike its neighbours.
    RunTransform<TvxMaskTransform>(image, efNone, [&](auto* t) {
        t->SetGrayClipUpper(clipUpper);
        t->SetMono(true);
    });
}

void TEffectProcessor::EffectSpotHealing(TImageItem* image, TcvPath* path) {
    RunTransform<TvxSpotHealingTransform>(image, efSpotHealing, [&](auto* t) { t->SetPath(path); });
}

void TEffectProcessor::EffectPolarize(TImageItem* image, int position) {
    RunTransform<TvxPolarizeTransform>(image, efPolarize, [&](auto* t) {
        // Both colours are read from the settings on each run, so a changed setting takes effect
        // the next time. EffectPolarizeAdv uses the same keys, fallbacks and effect identifier; a
        // change to one belongs in the other as well.
        t->SetFromColor(PolarizerColor("PolarizerFrom", 0xE79461));
        t->SetToColor(PolarizerColor("PolarizerTo", 0xFFFFFF));
        t->SetPosition(position);
    });
}

void TEffectProcessor::EffectPolarizeAdv(TImageItem* image, int position) {
    RunTransform<TvxPolarizeAdvTransform>(image, efPolarize, [&](auto* t) {
        t->SetFromColor(PolarizerColor("PolarizerFrom", 0xE79461));
        t->SetToColor(PolarizerColor("PolarizerTo", 0xFFFFFF));
        t->SetPosition(position);
    });
}

// Runs up to three passes over the picture: glamour, soft focus and saturation, each skipped at 0.
// With a mask level above 0, the result is then mixed with the untouched picture through a mask
// made from the picture itself.
void TEffectProcessor::EffectGlamour(TImageItem* image, uint8_t glamour, uint8_t softFocus, int saturation,
                                     int maskLevel) {
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efGlamour]);
    TvxBitmap32* b = image->Graphic()->Bitmap();
    // The picture's watchers hear of the change once, after all passes, not after each of them; an error on
    // the way still gives them their handler back.
    struct TQuiet {
        TvxBitmap32* Bitmap;
        TNotifyEvent Handler;
        // Runs on each way out, so a transform that throws cannot leave the bitmap without its
        // handler.
        ~TQuiet() { Bitmap->SetOnChange(std::move(Handler)); }
    } quiet{b, b->OnChange()};
    // The handler may be cleared only after quiet has stored it; the other way round, an empty
    // handler would be put back.
    b->SetOnChange(nullptr);
    Owned<TvxBitmap32> base, mask;
    // Both copies must be taken before the first pass changes b: base keeps the picture as it was,
    // and the mask has to show its edges, not those of the softened result.
    if (maskLevel > 0) {
        base = MakeOwned<TvxBitmap32>();
        base->Assign(b);
        mask = MakeOwned<TvxBitmap32>();
        mask->Assign(b);
        // The mask is built in steps that depend on their order: colour is removed, the relief
        // brings out the edges, it is inverted, its middle tones are pulled down, and a blur of
        // radius 3 softens the borders so that the mix shows no hard seams.
        auto saturate = MakeOwned<TvxSaturationTransform>();
        saturate->SetPercent(-100);
        saturate->Apply(mask.get());
        MakeOwned<TvxEmbossTransform>()->Apply(mask.get());
        MakeOwned<TvxNegativeTransform>()->Apply(mask.get());
        auto mids = MakeOwned<TvxHighlightShadowTransform>();
        mids->SetMids(-255);
        mids->Apply(mask.get());
        auto blur = MakeOwned<TvxGaussianBlurTransform>();
        blur->SetRadius(3.0);
        blur->Apply(mask.get());
    }
    if (glamour != 0) {
        auto t = MakeOwned<TvxGlamourTransform>();
        t->SetOnProgress(FOnProgress);
        t->SetPercent(glamour);
        t->Apply(b);
    }
    if (softFocus != 0) {
        auto t = MakeOwned<TvxSoftFocusTransform>();
        t->SetPercent(softFocus);
        t->Apply(b);
    }
    if (saturation != 0) {
        auto t = MakeOwned<TvxSaturationTransform>();
        t->SetPercent(float(saturation));
        t->Apply(b);
    }
    // The blend is applied to base, with the processed picture as the second source, and only then
    // copied back into b. Writing straight into b would overwrite a bitmap the transform is still
    // reading.
    if (maskLevel > 0) {
        auto t = MakeOwned<TvxMaskBlendTransform>();
        t->SetBlendBitmap(b);
        t->SetMask(mask.get());
        // The level is above 0 here, so only the upper limit can act: 400 becomes 255.
        t->SetLevel(uint8_t(ConstrainInt(maskLevel, 0, 255)));
        t->Apply(base.get());
        b->Assign(base.get());
    }
    // The handler goes back before Changed, or the one notice meant for the watchers would reach
    // nobody. It is copied, not moved, because the destructor of quiet sets it once more on
    // leaving.
    b->SetOnChange(quiet.Handler);
    b->Changed();
    AfterEffect(image);
}

void TEffectProcessor::EffectDynamicRange(TImageItem* image, TImageItem* darkImage, TImageItem* lightImage,
                                          uint8_t maskValue, double blur, bool reversed) {
    // Checked before RunTransform, so a call without both pictures throws before the effect has
    // begun.
    if (!darkImage || !lightImage)
        throw EArgumentException("The dynamic range needs a dark and a light picture besides the picture");
    RunTransform<TvxDynamicRangeTransform>(image, efDynamicRange, [&](auto* t) {
        t->SetDarkBitmap(darkImage->Graphic()->Bitmap());
        t->SetLightBitmap(lightImage->Graphic()->Bitmap());
        t->SetMaskValue(maskValue);
        t->SetBlurValue(blur);
        t->SetReversed(reversed);
    });
}

// Makes the dark and light pictures that EffectDynamicRange expects from the picture itself: one
// copy is brightened by fill flash, the other has its background darkened, and the two are merged
// back over the picture.
void TEffectProcessor::EffectDynamicRangeQuick(TImageItem* image, int amount) {
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efDynamicRange]);
    TvxBitmap32* b = image->Graphic()->Bitmap();
    // An amount of 50 gives 127.5, rounded to 128. The limit is applied before narrowing, so 150,
    // which comes to 383, ends at 255 and a negative amount at 0.
    const uint8_t level = uint8_t(ConstrainInt(RoundAway(255.0 * amount / 100), 0, 255));
    auto light = MakeOwned<TvxBitmap32>();
    light->Assign(b);
    auto dark = MakeOwned<TvxBitmap32>();
    dark->Assign(b);
    auto flash = MakeOwned<TvxFillFlashTransform>();
    flash->SetLevel(level);
    flash->Apply(light.get());
    auto darken = MakeOwned<TvxDarkenBackgroundTransform>();
    darken->SetLevel(level);
    darken->Apply(dark.get());
    // The transform is given bare pointers to light and dark. They are declared before it and so
    // outlive it.
    auto range = MakeOwned<TvxDynamicRangeTransform>();
    range->SetOnProgress(FOnProgress);
    range->SetLightBitmap(light.get());
    range->SetDarkBitmap(dark.get());
    range->SetMaskValue(220);
    range->SetBlurValue(20.0);
    range->SetReversed(false);
    range->Apply(b);
    AfterEffect(image);
}

void TEffectProcessor::EffectRedEye(TImageItem* image, TcvElement* areas) {
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efRedEye]);
    TvxBitmap32* b = image->Graphic()->Bitmap();
    auto t = MakeOwned<TvxRedEyeTransform>();
    t->SetOnProgress(FOnProgress);
    const float w = float(b->Width()), h = float(b->Height());
    // A property that is missing, null or empty falls back to the given default, so an area
    // without any properties still describes a usable spot.
    auto value = [](TcvElement* e, const char* name, double fallback) {
        const Variant v = e->GetProp(name);
        return VarIsNull(v) || VarIsEmpty(v) ? fallback : v.AsDouble();
    };
    // Null areas skip the loop, though AddUndoGraphic and AfterEffect still run. One transform
    // object serves all areas, so area and feather are set anew for each, and overlapping areas
    // work on pixels already treated.
    for (int i = 0; areas && i < areas->Count(); ++i) {
        TcvElement* area = areas->Elements()->Items(i);
        // Positions and radii are fractions of the picture: on one 800 wide, X 0.5 and RadiusX 0.1
        // give 400 and 80, so the area runs from 320 to 480. Horizontal values scale with the
        // width and vertical ones with the height, so equal radii do not give a square on an
        // oblong picture.
        const float x = float(value(area, "X", 0.1)) * w, y = float(value(area, "Y", 0.1)) * h;
        const float rx = float(value(area, "RadiusX", 0.1)) * w, ry = float(value(area, "RadiusY", 0.1)) * h;
        t->SetArea(TvxRect{x - rx, y - ry, x + rx, y + ry});
        // The stored feather is a fraction and the transform takes hundredths: 0.2 becomes 20.
        t->SetFeather(float(100 * value(area, "Feather", 0.2)));
        t->Apply(b);
    }
    AfterEffect(image);
}

void TEffectProcessor::EffectBlend(TImageItem* image, TvxBitmap32* bitmap, TvxBlendMode blendMode, uint8_t opacity) {
    // Blend mode and opacity are properties of the bitmap being drawn, so they are set on a copy
    // and the caller's bitmap keeps its own. An opacity of 51 becomes 0.2.
    auto copy = MakeOwned<TvxBitmap32>();
    copy->Assign(bitmap);
    copy->SetBlendMode(blendMode);
    copy->SetBlendOpacity(float(opacity) / 255);
    copy->PutWholeBitmap(image->Graphic()->Bitmap(), false, 1.0f);
    AfterEffect(image);
}

namespace {

// The finder takes a bitmap it is free to change, so it works on a copy and the picture stays as
// it is. Without a graphic the answer is 0.
TvxColor ColorOfCopy(TvxBitmap32Gr* graphic, TvxColor (*finder)(TvxBitmap*)) {
    if (!graphic) return 0;
    auto copy = MakeOwned<TvxBitmap32>();
    copy->Assign(graphic->Bitmap());
    return finder(copy.get());
}

} // namespace

TvxColor TEffectProcessor::FindAvgImageColor(TvxBitmap32Gr* graphic) {
    return ColorOfCopy(graphic, &FindAvgBitmapColor);
}

TvxColor TEffectProcessor::FindDominantImageColor(TvxBitmap32Gr* graphic) {
    return ColorOfCopy(graphic, &FindDominantBitmapColor);
}

} // namespace zf
