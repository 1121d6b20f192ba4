/*
 * Transforms that shift, filter or stretch the colour levels of a picture. A caller makes one,
 * changes its settings and passes a bitmap to Apply, which reads the settings from the object's
 * fields. Colour balance and auto levels each own a set of per-colour levels, edited in place
 * through a borrowed pointer. Auto levels also keeps the black levels and gains, to be read once
 * Apply has run.
 */
#pragma once
// Levels and automatic corrections: per-channel level lists, colour balance, the colour filter, auto levels,
// auto contrast, auto colour correction and auto fix.

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "imaging/auto_level_colors.h"
#include "imaging/adjust/transform.h"

namespace zf {

enum TvxAutoColorFilterMethod { afmAverageColor, afmDominantColor };
ZF_ENUM_NAMES(TvxAutoColorFilterMethod, "afmAverageColor", "afmDominantColor")

// Per-colour levels held by an adjustment for its whole life.
using TOwnedColorLevels = Owned<TAutoLevelColorValues>;
// Serves as the default initializer of the level fields, so each transform has its own set before
// its constructor body or AfterConstruction runs, and no two transforms share one.
inline TOwnedColorLevels NewColorLevels() {
    return MakeOwned<TAutoLevelColorValues>();
}

// x moved towards 0 (L < 0) or 255 (L > 0) by L percent, clamped; x itself for L = 0.
double LevelShift(double x, int32_t L);

class TvxColorBalanceTransform : public TvxTransform {
    ZF_CLASS(TvxColorBalanceTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    // Borrowed: the transform keeps ownership, so the pointer must not be freed or used after the
    // transform is gone. There is no setter; levels are changed through this pointer.
    TAutoLevelColorValues* ColorLevels() const { return FColorLevels.get(); }

private:
    TOwnedColorLevels FColorLevels = NewColorLevels();
};

class TvxColorFilterTransform : public TvxTransform {
    ZF_CLASS(TvxColorFilterTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    uint8_t Level() const { return FLevel; }
    // The byte parameter holds 0 to 255; a larger integer wraps on the way in, so 256 would arrive
    // as 0.
    void SetLevel(uint8_t value) { FLevel = value; }
    TvxColor FilterColor() const { return FFilterColor; }
    void SetFilterColor(TvxColor value) { FFilterColor = value; }
    bool Mono() const { return FMono; }
    void SetMono(bool value) { FMono = value; }
    bool PSMode() const { return FPSMode; }
    void SetPSMode(bool value) { FPSMode = value; }

private:
    uint8_t FLevel = 0;
    // Opaque mid grey: alpha is the top byte, and red, green and blue are all 0x80.
    TvxColor FFilterColor = 0xFF808080;
    bool FMono = false;
    bool FPSMode = false;
};

class TvxAutoLevelsTransform : public TvxTransform {
    ZF_CLASS(TvxAutoLevelsTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    int32_t Level() const { return FLevel; }
    // Signed and stored without a range check, unlike the byte levels of the filter and colour
    // correction classes.
    void SetLevel(int32_t value) { FLevel = value; }
    TAutoLevelColorValues* ColorLevels() const { return FColorLevels.get(); }
    // After Apply: black level and gain of intensity (0), red, green and blue.
    int Black(int channel) const { return FBlack[channel]; }
    // As with Black, channel must be 0 to 3, since it indexes a four-element array unchecked.
    double Gain(int channel) const { return FGain[channel]; }

private:
    int32_t FLevel = 0;
    TOwnedColorLevels FColorLevels = NewColorLevels();
    double FLowPercentile = 1.0, FHighPercentile = 99.0, FStretch = 1.0;
    int FBlack[4] = {};
    // Together with the zero black levels this reads as "no change" until Apply has run:
    // subtracting 0 and multiplying by 1 keeps a value.
    double FGain[4] = {1, 1, 1, 1};
};

class TvxAutoContrastTransform : public TvxTransform {
    ZF_CLASS(TvxAutoContrastTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
};

class TvxAutoColorCorrectionTransform : public TvxTransform {
    ZF_CLASS(TvxAutoColorCorrectionTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    uint8_t Level() const { return FLevel; }
    void SetLevel(uint8_t value) { FLevel = value; }
    // 0 measures the picture.
    TvxColor FilterColor() const { return FFilterColor; }
    // Only the full value 0 asks for measuring. Opaque black is 0xFF000000, so it can still be
    // chosen as a filter colour.
    void SetFilterColor(TvxColor value) { FFilterColor = value; }
    TvxColorGrayType GrayCorrectionType() const { return FGrayCorrectionType; }
    void SetGrayCorrectionType(TvxColorGrayType value) { FGrayCorrectionType = value; }
    TvxAutoColorFilterMethod AutoFilterMethod() const { return FAutoFilterMethod; }
    void SetAutoFilterMethod(TvxAutoColorFilterMethod value) { FAutoFilterMethod = value; }

private:
    uint8_t FLevel = 0;
    TvxColor FFilterColor = 0;
    TvxColorGrayType FGrayCorrectionType = gctMaximized;
    TvxAutoColorFilterMethod FAutoFilterMethod = afmAverageColor;
};

class TvxAutoFixTransform : public TvxTransform {
    ZF_CLASS(TvxAutoFixTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
};

} // namespace zf
