// cvdxGraphics: the image adjustments. A script makes one, sets its published properties and applies it
// to a bitmap; Apply runs the override of the object's own class whichever registration the engine finds.
// Settings objects a transform owns take a copy of what a script writes into them.

#include "imaging/adjust/blended.h"
#include "imaging/adjust/colour.h"
#include "imaging/adjust/convolution.h"
#include "imaging/adjust/healing.h"
#include "imaging/adjust/levels.h"
#include "imaging/adjust/stored_path.h"
#include "imaging/adjust/tone.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/auto_level_colors.h"
#include "imaging/formats/icc_lcms.h"
#include "imaging/formats/icc_settings.h"
#include "imaging/geometry/geometry_transforms.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/cvdx_graphics_parts.h"
#include "scripting/libraries/model_binding_kit.h"

namespace zf::cvdx_graphics {

using namespace model_binding;
using bindlib::BindSetUpTearDown;
using bindlib::ClassOfLibrary;

namespace {

// A settings object the transform owns: a script's object is copied into it, never put in its place.
template <class T, class V, V* (T::*Get)() const>
void BindOwnedSettings(TatClass* c, const char* name) {
    // The one getter serves three uses: it supplies the value a script reads, the object a write
    // is compared with and the target of the copy. A read gives the live settings object, so a
    // script may also change the transform by editing that object in place. Get is a template
    // argument, so the lambdas need no captures.
    PropOf<T>(c, name, [](T* o) { return VarFromObject((o->*Get)()); }, [](T* o, const Variant& v) {
        auto* source = FromScript<V*>(v);
        // Assign needs a real source, and since the transform must keep its settings object, nil
        // cannot stand for "no settings" either.
        RefuseNil(source);
        // A script that writes back the object it has just read would otherwise make Assign run
        // with the same object as source and target.
        if (source != (o->*Get)()) (o->*Get)()->Assign(source);
    });
}

// For adjustments with an Area and SetArea pair of their own; below these are crop, draw bitmap,
// gradient and red eye. The property is not on TvxTransform, so a new class with an area has to be
// passed through here.
template <class T>
void BindArea(TatClass* c) {
    Property<&T::Area, &T::SetArea>(c, "Area");
}

// Called for TvxTransform alone. The adjustments are all bound beneath it, so the constructor,
// both apply methods and the colour finders have to be put here just once.
void BindTransformBase(TatClass* c) {
    using T = TvxTransform;
    Constructor<T>(c);
    BindSetUpTearDown(c);
    // Both apply methods go through NotNil instead of being bound bare, so that a nil argument is
    // refused before the adjustment starts to work on it.
    Method(c, "ApplyOnDest", NotNil<&T::ApplyOnDest>());
    Method(c, "Apply", NotNil<&T::Apply>());
    // The colour finders are routines of the unit; the transform only carries them.
    auto finder = [](TvxColor (*find)(TvxBitmap*)) {
        // The outer lambda takes one of the unit's routines and returns the method to bind. The
        // transform parameter has no name because it is not used: the answer depends on the bitmap
        // only and is the same whichever adjustment it is asked of. The colour is cast to a signed
        // integer for the script.
        return [find](T*, TvxBitmap* bitmap) { return static_cast<int32_t>(find(bitmap)); };
    };
    Method(c, "FindAvgBitmapColor", finder(&FindAvgBitmapColor));
    Method(c, "FindDominantBitmapTint", finder(&FindDominantBitmapTint));
    Method(c, "FindMaxBitmapColor", finder(&FindMaxBitmapColor));
    Method(c, "FindDominantBitmapColor", finder(&FindDominantBitmapColor));
}

// These members belong to TvxBaseBrushTransform; the spot healing adjustment, bound under it near
// the end of BindTransforms, gets them from there.
void BindBrush(TatClass* c) {
    using T = TvxBaseBrushTransform;
    Method(c, "ApplyPath", NotNil<&T::ApplyPath>());
    Method(c, "ApplySegment", NotNil<&T::ApplySegment>());
    // The strokes are the caller's; the transform only reads them.
    Property<&T::Path, &T::SetPath>(c, "Path");
}

// Registers the settings objects from the inside out: colour values and their list, then the
// channel that owns such a list, then the mixer that owns four channels. Their parents come from
// the XOM library and are looked up by name, so XOM's classes must be there to find when this
// runs.
void BindLevelSettings(TatLibrary& lib) {
    TatClass* xomObject = ClassOfLibrary("XOM", "TXOMObject");
    TatClass* xomClass = ClassOfLibrary("XOM", "TXOMClass");
    BindSetUpTearDown(lib.BindClass("TAutoLevelColorValue", xomObject, TAutoLevelColorValue::StaticClass()));

    using L = TAutoLevelColorValues;
    // The list descends from TXOMClass, while a single value descends from TXOMObject. BindItems
    // ties the two together by naming the value class as the type of the list's items.
    TatClass* values = lib.BindClass("TAutoLevelColorValues", xomClass, L::StaticClass());
    Method<&L::Empty>(values, "Empty");
    Method<&L::AddColor>(values, "AddColor");
    Method<&L::FindColor>(values, "FindColor");
    BindItems<L, TAutoLevelColorValue>(values);

    TatClass* channel = lib.BindClass("TChannelMixerChannel", xomObject, TChannelMixerChannel::StaticClass());
    BindSetUpTearDown(channel);
    Method<&TChannelMixerChannel::Empty>(channel, "Empty");
    // The channel owns its levels, so a list written by a script is copied into them and may be
    // freed by the script afterwards.
    BindOwnedSettings<TChannelMixerChannel, L, &TChannelMixerChannel::ColorLevels>(channel, "ColorLevels");

    TatClass* mixer = lib.BindClass("TChannelMixer", xomObject, TChannelMixer::StaticClass());
    BindSetUpTearDown(mixer);
    // Four properties share one channel type. A script may fill one channel object and write it to
    // all four: each write copies into the mixer's own channel, so they remain four separate
    // objects.
    BindOwnedSettings<TChannelMixer, TChannelMixerChannel, &TChannelMixer::GrayChannel>(mixer, "GrayChannel");
    BindOwnedSettings<TChannelMixer, TChannelMixerChannel, &TChannelMixer::RedChannel>(mixer, "RedChannel");
    BindOwnedSettings<TChannelMixer, TChannelMixerChannel, &TChannelMixer::GreenChannel>(mixer, "GreenChannel");
    BindOwnedSettings<TChannelMixer, TChannelMixerChannel, &TChannelMixer::BlueChannel>(mixer, "BlueChannel");
}

// Adds to what TvxICSTransform gets from the base: its own constructor and Destroy, and the two
// objects behind it, which are treated differently. Settings can be written and is copied, Lcms
// can only be read.
void BindICS(TatClass* c) {
    using T = TvxICSTransform;
    Constructor<T>(c);
    bindlib::Proc(c, "Destroy", 0, [](VM& vm) { bindlib::DestroyObject(vm.MachineInstance()); });
    Method<&T::NeedsAction>(c, "NeedsAction");
    // Bound with a getter and no setter, so a script can use the object but cannot put another in
    // its place.
    PropOf<T>(c, "Lcms", [](T* o) { return VarFromObject(o->Lcms()); });
    BindOwnedSettings<T, TICSSettings, &T::Settings>(c, "Settings");
}

} // namespace

void BindTransforms(TatLibrary& lib) {
    // The common step for each adjustment below the root: bind the class, add set-up and
    // tear-down, and return the handle. Callers keep the handle when the class needs more members
    // or serves as a parent; otherwise the class is complete with what it gets from its parent and
    // its published properties.
    auto bind = [&lib](const char* name, TatClass* parent, TClass cls) {
        TatClass* c = lib.BindClass(name, parent, cls);
        BindSetUpTearDown(c);
        return c;
    };
    // Bound directly and not through the lambda above, because BindTransformBase already adds
    // set-up and tear-down to it.
    TatClass* base = lib.BindClass("TvxTransform", nullptr, TvxTransform::StaticClass());
    BindTransformBase(base);
    // Kept as a handle for two reasons: BindBrush adds the stroke members, and the spot healing
    // adjustment is bound under it further down.
    TatClass* brush = bind("TvxBaseBrushTransform", base, TvxBaseBrushTransform::StaticClass());
    BindBrush(brush);
    bind("TvxAdvancedSharpenTransform", base, TvxAdvancedSharpenTransform::StaticClass());
    bind("TvxAutoColorCorrectionTransform", base, TvxAutoColorCorrectionTransform::StaticClass());
    bind("TvxAutoContrastTransform", base, TvxAutoContrastTransform::StaticClass());
    bind("TvxAutoFixTransform", base, TvxAutoFixTransform::StaticClass());
    // Runs here, between two adjustments, so that the list and mixer classes are registered before
    // the auto levels, channel mixer and duotone adjustments whose properties hand them out.
    BindLevelSettings(lib);
    using LevelsT = TvxAutoLevelsTransform;
    BindOwnedSettings<LevelsT, TAutoLevelColorValues, &LevelsT::ColorLevels>(
        bind("TvxAutoLevelsTransform", base, LevelsT::StaticClass()), "ColorLevels");
    // Parent of the highlights, highlight-shadow and shadows adjustments, which are registered
    // much later; this line has to stay above them.
    TatClass* highlightShadow = bind("TvxBaseHighlightShadowTransform", base, TvxBaseHighlightShadowTransform::StaticClass());
    bind("TvxBCGSTransform", base, TvxBCGSTransform::StaticClass());
    bind("TvxBrightnessTransform", base, TvxBrightnessTransform::StaticClass());
    bind("TvxBWTransform", base, TvxBWTransform::StaticClass());
    bind("TvxColorBalanceTransform", base, TvxColorBalanceTransform::StaticClass());
    using MixerT = TvxChannelMixerTransform;
    // Writing Mixer copies a whole mixer into the one the adjustment owns. The adjustment's mixer
    // object itself never changes, so a reference a script read earlier still points to the one in
    // use.
    BindOwnedSettings<MixerT, TChannelMixer, &MixerT::Mixer>(bind("TvxChannelMixerTransform", base, MixerT::StaticClass()), "Mixer");
    bind("TvxColorFilterTransform", base, TvxColorFilterTransform::StaticClass());
    bind("TvxColorToneTransform", base, TvxColorToneTransform::StaticClass());
    bind("TvxContrastTransform", base, TvxContrastTransform::StaticClass());
    // Parent of emboss, sharpen and smooth. It also gets a constructor binding of its own, which
    // the bind lambda does not add.
    TatClass* convolution = bind("TvxConvolutionTransform", base, TvxConvolutionTransform::StaticClass());
    Constructor<TvxConvolutionTransform>(convolution);
    BindArea<TvxCropTransform>(bind("TvxCropTransform", base, TvxCropTransform::StaticClass()));
    bind("TvxDarkenBackgroundTransform", base, TvxDarkenBackgroundTransform::StaticClass());
    BindArea<TvxDrawBitmapTransform>(bind("TvxDrawBitmapTransform", base, TvxDrawBitmapTransform::StaticClass()));
    using DuotoneT = TvxDuotoneTransform;
    // Uses the same list class as the auto levels adjustment, so a script can fill one list and
    // write it to both; each keeps its own copy.
    BindOwnedSettings<DuotoneT, TAutoLevelColorValues, &DuotoneT::ColorLevels>(
        bind("TvxDuotoneTransform", base, DuotoneT::StaticClass()), "ColorLevels");
    bind("TvxDynamicRangeTransform", base, TvxDynamicRangeTransform::StaticClass());
    bind("TvxDynamicSharpenTransform", base, TvxDynamicSharpenTransform::StaticClass());
    bind("TvxEmbossTransform", convolution, TvxEmbossTransform::StaticClass());
    bind("TvxEnrichShadowsTransform", base, TvxEnrichShadowsTransform::StaticClass());
    bind("TvxFillFlashTransform", base, TvxFillFlashTransform::StaticClass());
    bind("TvxFilmGrainTransform", base, TvxFilmGrainTransform::StaticClass());
    bind("TvxGammaTransform", base, TvxGammaTransform::StaticClass());
    // The handle is needed right away as the parent of the Gaussian blur.
    TatClass* blur = bind("TvxBlurTransform", base, TvxBlurTransform::StaticClass());
    bind("TvxGaussianBlurTransform", blur, TvxGaussianBlurTransform::StaticClass());
    bind("TvxGlamourTransform", base, TvxGlamourTransform::StaticClass());
    BindArea<TvxGradientTransform>(bind("TvxGradientTransform", base, TvxGradientTransform::StaticClass()));
    bind("TvxGrayScaleTransform", base, TvxGrayScaleTransform::StaticClass());
    bind("TvxHighKeyTransform", base, TvxHighKeyTransform::StaticClass());
    bind("TvxHighlightsTransform", highlightShadow, TvxHighlightsTransform::StaticClass());
    bind("TvxHighlightShadowTransform", highlightShadow, TvxHighlightShadowTransform::StaticClass());
    bind("TvxHueTransform", base, TvxHueTransform::StaticClass());
    BindICS(bind("TvxICSTransform", base, TvxICSTransform::StaticClass()));
    bind("TvxLightenTransform", base, TvxLightenTransform::StaticClass());
    bind("TvxMaskTransform", base, TvxMaskTransform::StaticClass());
    bind("TvxMaskBlendTransform", base, TvxMaskBlendTransform::StaticClass());
    bind("TvxMonoTransform", base, TvxMonoTransform::StaticClass());
    bind("TvxNegativeTransform", base, TvxNegativeTransform::StaticClass());
    bind("TvxNoiseTransform", base, TvxNoiseTransform::StaticClass());
    // Same pattern as the blur: the advanced variant on the next line is bound under this class,
    // not under the base.
    TatClass* polarize = bind("TvxPolarizeTransform", base, TvxPolarizeTransform::StaticClass());
    bind("TvxPolarizeAdvTransform", polarize, TvxPolarizeAdvTransform::StaticClass());
    BindArea<TvxRedEyeTransform>(bind("TvxRedEyeTransform", base, TvxRedEyeTransform::StaticClass()));
    bind("TvxResizeTransform", base, TvxResizeTransform::StaticClass());
    bind("TvxRotateTransform", base, TvxRotateTransform::StaticClass());
    bind("TvxSaturationTransform", base, TvxSaturationTransform::StaticClass());
    Property<&TvxSepiaTransform::Temperature, &TvxSepiaTransform::SetTemperature>(
        bind("TvxSepiaTransform", base, TvxSepiaTransform::StaticClass()), "Temperature");
    bind("TvxShadowsTransform", highlightShadow, TvxShadowsTransform::StaticClass());
    bind("TvxSharpenTransform", convolution, TvxSharpenTransform::StaticClass());
    bind("TvxSmoothTransform", convolution, TvxSmoothTransform::StaticClass());
    bind("TvxSoftFocusTransform", base, TvxSoftFocusTransform::StaticClass());
    bind("TvxSpotHealingTransform", brush, TvxSpotHealingTransform::StaticClass());
    // Kept for the white balance adjustment, bound under it at the end. The Curves property is put
    // on that class alone, although the accessor it uses belongs to TvxTonesTransform, so a script
    // does not find Curves on the tones adjustment through this binding.
    TatClass* tones = bind("TvxTonesTransform", base, TvxTonesTransform::StaticClass());
    bind("TvxClarityTransform", base, TvxClarityTransform::StaticClass());
    bind("TvxExposureTransform", base, TvxExposureTransform::StaticClass());
    bind("TvxHueMixerTransform", base, TvxHueMixerTransform::StaticClass());
    // The white balance builds and owns its curves: a script's curve is copied into them.
    BindOwnedSettings<TvxTonesTransform, TToneCurve, &TvxTonesTransform::Curves>(
        bind("TvxWhiteBalanceTransform", tones, TvxWhiteBalanceTransform::StaticClass()), "Curves");
}

} // namespace zf::cvdx_graphics
