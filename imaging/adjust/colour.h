/*
 * Declares bitmap transforms that share one pattern: a caller makes the object, sets its
 * properties and calls Apply, which changes the given bitmap in place. Setters mostly just store
 * their value, and conversion or limiting happens in Apply or in the few setters defined out of
 * line. Objects that a transform or mixer creates in AfterConstruction are released in
 * BeforeDestruction, whereas the hue curve stays with the caller.
 */
#pragma once
// Hue, saturation and lightness, channel mixing, monochrome and toned pictures, noise and film grain, and the
// colour-managed conversion between ICC profiles.

#include "imaging/adjust/levels.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/adjust/transform.h"

namespace zf {

// Forward declarations are enough here, since the header holds just pointers to these two; the
// source file includes the full types.
class TcvLCMS;
class TICSSettings;

// Moves the hue, saturation and lightness of pixels within a band of hues. Hues here are fractions
// of a full turn, 0..1.
class TvxHueTransform : public TvxTransform {
    ZF_CLASS(TvxHueTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    bool FixedHue() const { return FFixedHue; }
    void SetFixedHue(bool value) { FFixedHue = value; }
    float HueDelta() const { return FHueDelta; }
    // Each delta limited to -1..1.
    void SetHueDelta(float value);
    float SaturationDelta() const { return FSaturationDelta; }
    void SetSaturationDelta(float value);
    float LuminanceDelta() const { return FLuminanceDelta; }
    void SetLuminanceDelta(float value);
    // The band is inclusive at both ends and compared with the pixel's hue before the change. The
    // setters do not limit or order the two ends.
    float SpectrumFrom() const { return FSpectrumFrom; }
    void SetSpectrumFrom(float value) { FSpectrumFrom = value; }
    float SpectrumTo() const { return FSpectrumTo; }
    void SetSpectrumTo(float value) { FSpectrumTo = value; }
    // Takes part in the result just when FixedHue is set, where it is added to HueDelta.
    float Value() const { return FValue; }
    void SetValue(float value) { FValue = value; }
    // Value in degrees.
    float Angle() const { return FValue * 360; }
    // Stores a fraction of a turn, so 90 degrees become 0.25. The value is not wrapped: 360 gives
    // 1 and 720 gives 2.
    void SetAngle(float value) { FValue = value / 360; }

private:
    bool FFixedHue = true;
    // With these starting values the band covers the full circle, and as the hue is fixed at 0,
    // applying them unchanged turns each colour to hue 0 while keeping its saturation and
    // lightness.
    float FHueDelta = 0, FSaturationDelta = 0, FLuminanceDelta = 0, FSpectrumFrom = 0, FSpectrumTo = 1, FValue = 0;
};

// Changes colours by their hue, with the RGB, red, green and blue curves steering lightness, hue,
// saturation and lightness again.
class TvxHueMixerTransform : public TvxTransform {
    ZF_CLASS(TvxHueMixerTransform, TvxTransform)
public:
    void AfterConstruction() override;
    // Raises Exception "TvxHueMixerTransform called without setting the HueCurve first" without a curve.
    void Apply(TvxBitmap* Bitmap) override;
    TToneCurve* HueCurve() const { return FHueCurve; }
    // Stores the pointer without taking ownership, so the curve has to outlive each Apply that
    // uses it.
    void SetHueCurve(TToneCurve* value) { FHueCurve = value; }

private:
    TToneCurve* FHueCurve = nullptr; // the caller's
};

// One output of the mixer: a set of percentage levels for the red, green and blue inputs, and a
// channel kind that decides how Value combines them.
class TChannelMixerChannel : public TXOMObject {
    ZF_CLASS(TChannelMixerChannel, TXOMObject)
public:
    explicit TChannelMixerChannel(TCollection* collection = nullptr) : TXOMObject(collection) {}
    TAutoLevelColorValues* ColorLevels() const { return FColorLevels.get(); }
    TToneCurveChannel Channel() const { return FChannel; }
    void SetChannel(TToneCurveChannel value) { FChannel = value; }
    // The transform asks this of the grey channel to decide whether to run the grey mix at all.
    bool Empty() const { return FColorLevels->Empty(); }
    // This channel's output for a colour.
    double Value(int r, int g, int b) const;

private:
    TOwnedColorLevels FColorLevels = NewColorLevels();
    // A channel made on its own starts as the grey kind; TChannelMixer sets the kind of its four
    // right after making them.
    TToneCurveChannel FChannel = tccRGB;
};

// Owns four channels at fixed positions: red, green, blue and grey.
class TChannelMixer : public TXOMObject {
    ZF_CLASS(TChannelMixer, TXOMObject)
public:
    explicit TChannelMixer(TCollection* collection = nullptr) : TXOMObject(collection) {}
    // Red, green and blue pass their own input at 100 %; the grey channel has no levels.
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // The four getters return null before AfterConstruction and after BeforeDestruction, as the
    // array holds the objects just between the two.
    TChannelMixerChannel* RedChannel() const { return FChannels[0]; }
    TChannelMixerChannel* GreenChannel() const { return FChannels[1]; }
    TChannelMixerChannel* BlueChannel() const { return FChannels[2]; }
    TChannelMixerChannel* GrayChannel() const { return FChannels[3]; }

private:
    TChannelMixerChannel* FChannels[4] = {};
};

// Applies a TChannelMixer to each pixel. The mixer can be edited between calls, and Apply reads
// its current levels.
class TvxChannelMixerTransform : public TvxTransform {
    ZF_CLASS(TvxChannelMixerTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    TChannelMixer* Mixer() const { return FMixer; }
    // Greys the mixed result by luma weights. It is separate from the grey channel and runs after
    // it when both are in use.
    bool Monochrome() const { return FMonochrome; }
    void SetMonochrome(bool value) { FMonochrome = value; }

private:
    TChannelMixer* FMixer = nullptr; // owned
    bool FMonochrome = false;
};

class TvxMonoTransform : public TvxTransform {
    ZF_CLASS(TvxMonoTransform, TvxTransform)
public:
    void AfterConstruction() override;
    // Luma grey, or with ColorLevel that share of the colour kept (channels clamped to 0..255).
    void Apply(TvxBitmap* Bitmap) override;
    int32_t ColorLevel() const { return FColorLevel; }
    void SetColorLevel(int32_t value) { FColorLevel = value; }

private:
    // A percentage: 0 gives pure grey and 100 the original colour. It is stored without a limit.
    int32_t FColorLevel = 0;
};

// Grey picture with adjustable contrast. Opacity is the stored setting, and OpacityScale is a
// coarser view of the same field.
class TvxGrayScaleTransform : public TvxTransform {
    ZF_CLASS(TvxGrayScaleTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    uint8_t Opacity() const { return FOpacity; }
    void SetOpacity(uint8_t value) { FOpacity = value; }
    // -5..5 for Opacity 1..255 (0 is 128).
    int32_t OpacityScale() const;
    // Values outside -5..5 are limited. Each step is 20 % of 127, so setting 0 gives opacity 128
    // and setting 5 gives 255.
    void SetOpacityScale(int32_t value);

private:
    // The starting 0 means no soft-light blend, which is not the same as OpacityScale 0.
    uint8_t FOpacity = 0;
};

// Tints the luma grey by one percentage per channel, so a pixel's original hue has no influence on
// the result beyond its luma.
class TvxDuotoneTransform : public TvxTransform {
    ZF_CLASS(TvxDuotoneTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    TAutoLevelColorValues* ColorLevels() const { return FColorLevels.get(); }

private:
    // Made with the object, so AfterConstruction can add the starting levels to it.
    TOwnedColorLevels FColorLevels = NewColorLevels();
};

// Tones a picture with one colour. Level sets the overall strength, and the two tones split it
// between the soft-light and the multiply blend.
class TvxColorToneTransform : public TvxTransform {
    ZF_CLASS(TvxColorToneTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    TvxColor FilterColor() const { return FFilterColor; }
    void SetFilterColor(TvxColor value) { FFilterColor = value; }
    uint8_t Level() const { return FLevel; }
    void SetLevel(uint8_t value) { FLevel = value; }
    uint8_t CarbonTone() const { return FCarbonTone; }
    void SetCarbonTone(uint8_t value) { FCarbonTone = value; }
    uint8_t SilverTone() const { return FSilverTone; }
    void SetSilverTone(uint8_t value) { FSilverTone = value; }

private:
    TvxColor FFilterColor = 0xFF808080;
    // Level 0 switches the effect off, so the starting tones have no effect until a level is set.
    uint8_t FLevel = 0, FCarbonTone = 80, FSilverTone = 12;
};

// The first six values index a colour table in TvxBWTransform::Apply, and gfSmart and gfLight are
// told apart there by name. A new fixed colour needs an entry in that table at the same position,
// and its name in the list below.
enum TvxGrayFilter { gfGray, gfRed, gfOrange, gfYellow, gfGreen, gfBlue, gfSmart, gfLight };
ZF_ENUM_NAMES(TvxGrayFilter, "gfGray", "gfRed", "gfOrange", "gfYellow", "gfGreen", "gfBlue", "gfSmart", "gfLight")

class TvxBWTransform : public TvxTransform {
    // Black-and-white conversion made of a colour filter, a grey scale and film grain, each with
    // its own strength.
    ZF_CLASS(TvxBWTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    int32_t GrayValue() const { return FGrayValue; }
    void SetGrayValue(int32_t value) { FGrayValue = value; }
    int32_t FilterPerc() const { return FFilterPerc; }
    void SetFilterPerc(int32_t value) { FFilterPerc = value; }
    int32_t FilmGrainPerc() const { return FFilmGrainPerc; }
    void SetFilmGrainPerc(int32_t value) { FFilmGrainPerc = value; }
    TvxGrayFilter FilterColor() const { return FFilterColor; }
    void SetFilterColor(TvxGrayFilter value) { FFilterColor = value; }

private:
    // GrayValue is a contrast step limited to -5..5 on use, and the other two are percentages. A
    // filter percentage of 0 or less skips the filter, whatever FFilterColor says.
    int32_t FGrayValue = 0, FFilterPerc = 0, FFilmGrainPerc = 0;
    TvxGrayFilter FFilterColor = gfOrange;
};

// Random offsets per pixel, either one for the three channels or one for each.
class TvxNoiseTransform : public TvxTransform {
    ZF_CLASS(TvxNoiseTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    int32_t Hardness() const { return FHardness; }
    void SetHardness(int32_t value) { FHardness = value; }
    int32_t Level() const { return FLevel; }
    void SetLevel(int32_t value) { FLevel = value; }
    bool Mono() const { return FMono; }
    void SetMono(bool value) { FMono = value; }

private:
    // Just the product of the two counts, so halving either halves the noise. A product of 0 or
    // less adds none.
    int32_t FHardness = 255, FLevel = 100;
    bool FMono = false;
};

// Grain made as a blurred noise layer and blended over the picture.
class TvxFilmGrainTransform : public TvxTransform {
    ZF_CLASS(TvxFilmGrainTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    uint8_t Hardness() const { return FHardness; }
    void SetHardness(uint8_t value) { FHardness = value; }
    uint8_t Level() const { return FLevel; }
    void SetLevel(uint8_t value) { FLevel = value; }

private:
    // Level is the opacity of the grain, with 255 as full, and its starting 0 makes Apply return
    // at once. Hardness lowers the blur and does not change the strength of the noise.
    uint8_t FHardness = 255, FLevel = 0;
};

// Converts colours through an engine that is reloaded from the settings on each Apply, so changes
// to Settings take effect on the next call.
class TvxICSTransform : public TvxTransform {
    ZF_CLASS(TvxICSTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // Converts the picture between the settings' profiles when NeedsAction; a picture bitmap is locked
    // meanwhile.
    void Apply(TvxBitmap* Bitmap) override;
    // Copies the settings into the engine; whether it has a conversion to make.
    virtual bool NeedsAction();
    TICSSettings* Settings() const { return FSettings; }
    // The colour engine NeedsAction loads; owned by the transform.
    TcvLCMS* Lcms() const { return FEngine; }
    // Tells how the last conversion that ran to its end turned out; an Apply with nothing to
    // convert does not reset it.
    bool TransformFailed() const { return FTransformFailed; }

private:
    TICSSettings* FSettings = nullptr; // owned
    TcvLCMS* FEngine = nullptr;        // owned
    bool FTransformFailed = false;
};

} // namespace zf
