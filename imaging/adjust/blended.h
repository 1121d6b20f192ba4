#pragma once
// Effects that blend: a picture over itself, a blurred or filtered copy over the picture, a gradient over the
// picture, or one picture over another through a grey mask; and the composite effects that chain several
// adjustments through such masks (advanced and dynamic sharpening, advanced polarizing, dynamic range).
// Colours typed TGraphicsColor are component-library values ($00BBGGRR).

#include "imaging/adjust/gradient_direction.h"
#include "imaging/adjust/transform.h"
#include "rtl/object_link.h"

namespace zf {

using TGraphicsColor = uint32_t;


// A grey mask of the picture: with the defaults, pixels of grey 127 and more become white and darker ones
// their grey, so the mask selects the dark parts.
class TvxMaskTransform : public TvxTransform {
    ZF_CLASS(TvxMaskTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    uint8_t GrayClipLower() const { return FGrayClipLower; }
    void SetGrayClipLower(uint8_t value) { FGrayClipLower = value; }
    uint8_t GrayClipUpper() const { return FGrayClipUpper; }
    void SetGrayClipUpper(uint8_t value) { FGrayClipUpper = value; }
    bool Mono() const { return FMono; }
    void SetMono(bool value) { FMono = value; }
    TGraphicsColor MonoColor() const { return FMonoColor; }
    void SetMonoColor(TGraphicsColor value) { FMonoColor = value; }
    TGraphicsColor ClippedColor() const { return FClippedColor; }
    void SetClippedColor(TGraphicsColor value) { FClippedColor = value; }
    bool FixedMonoColor() const { return FFixedMonoColor; }
    void SetFixedMonoColor(bool value) { FFixedMonoColor = value; }
    bool FixedClippedColor() const { return FFixedClippedColor; }
    void SetFixedClippedColor(bool value) { FFixedClippedColor = value; }
    bool Inverted() const { return FInverted; }
    void SetInverted(bool value) { FInverted = value; }

private:
    uint8_t FGrayClipLower = 0, FGrayClipUpper = 127;
    bool FMono = true;
    TGraphicsColor FMonoColor = 0, FClippedColor = 0xFFFFFF;
    bool FFixedMonoColor = false, FFixedClippedColor = true, FInverted = false;
};

// The picture and BlendBitmap mixed channel by channel through Mask (white: BlendBitmap, black: the picture),
// the mask weakened by Level / 255. Nothing but progress unless both bitmaps are set; other sizes are
// stretched to the picture's. The bitmaps stay the caller's.
class TvxMaskBlendTransform : public TvxTransform {
    ZF_CLASS(TvxMaskBlendTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    TvxBitmap* Mask() const;
    void SetMask(TvxBitmap* value);
    TvxBitmap* BlendBitmap() const;
    void SetBlendBitmap(TvxBitmap* value);
    uint8_t Level() const { return FLevel; }
    void SetLevel(uint8_t value) { FLevel = value; }

private:
    // Watched: the caller's bitmaps may be freed before the transform.
    TObjectLink<TvxBitmap> FMask;
    TObjectLink<TvxBitmap> FBlendBitmap;
    uint8_t FLevel = 255;
};

// A gradient laid over Area (the whole picture when no side of it is above 0).
class TvxGradientTransform : public TvxTransform {
    ZF_CLASS(TvxGradientTransform, TvxTransform)
public:
    void AfterConstruction() override;
    // gdHorizontal adds 180 to Angle itself each time.
    void Apply(TvxBitmap* Bitmap) override;
    TvxColor FromColor() const { return FFromColor; }
    void SetFromColor(TvxColor value) { FFromColor = value; }
    TvxColor ToColor() const { return FToColor; }
    void SetToColor(TvxColor value) { FToColor = value; }
    // 0: no middle colour.
    TvxColor ViaColor() const { return FViaColor; }
    void SetViaColor(TvxColor value) { FViaColor = value; }
    TGradientDirection Direction() const { return FDirection; }
    void SetDirection(TGradientDirection value) { FDirection = value; }
    float Angle() const { return FAngle; }
    void SetAngle(float value) { FAngle = value; }
    int32_t Position() const { return FPosition; }
    // Limited to 0..100; not used when drawing.
    void SetPosition(int32_t value);
    ZF_AREA_PROPERTIES(FArea)

private:
    TvxColor FFromColor = 0xFF000080u, FToColor = 0xFFFFFFFFu, FViaColor = 0;
    TGradientDirection FDirection = gdVertical;
    float FAngle = 0;
    int32_t FPosition = 50;
    TvxRect FArea{};
};

// A gradient multiplied over the picture at Position x 2.5 / 255.
class TvxPolarizeTransform : public TvxTransform {
    ZF_CLASS(TvxPolarizeTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    int32_t Position() const { return FPosition; }
    // Limited to 0..100.
    void SetPosition(int32_t value);
    TGraphicsColor FromColor() const { return FFromColor; }
    void SetFromColor(TGraphicsColor value) { FFromColor = value; }
    TGraphicsColor ToColor() const { return FToColor; }
    void SetToColor(TGraphicsColor value) { FToColor = value; }
    TGradientDirection Direction() const { return FDirection; }
    void SetDirection(TGradientDirection value) { FDirection = value; }

protected:
    int32_t FPosition = 25;
    TGraphicsColor FFromColor = 0x800000, FToColor = 0xFFFFFF;
    TGradientDirection FDirection = gdVertical;
};

// The polarized picture laid in through a mask of the picture's dark parts.
class TvxPolarizeAdvTransform : public TvxPolarizeTransform {
    ZF_CLASS(TvxPolarizeAdvTransform, TvxPolarizeTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
};

// Two exposures of one scene merged through a blurred mask of the darker one; the picture takes the result.
// Both bitmaps must be set (EInvalidOperation otherwise); the light one is stretched to the dark one's size.
class TvxDynamicRangeTransform : public TvxTransform {
    ZF_CLASS(TvxDynamicRangeTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    TvxBitmap* DarkBitmap() const { return FDarkBitmap; }
    void SetDarkBitmap(TvxBitmap* value) { FDarkBitmap = value; }
    TvxBitmap* LightBitmap() const { return FLightBitmap; }
    void SetLightBitmap(TvxBitmap* value) { FLightBitmap = value; }
    bool Reversed() const { return FReversed; }
    void SetReversed(bool value) { FReversed = value; }
    uint8_t MaskValue() const { return FMaskValue; }
    void SetMaskValue(uint8_t value) { FMaskValue = value; }
    double BlurValue() const { return FBlurValue; }
    void SetBlurValue(double value) { FBlurValue = value; }

private:
    TvxBitmap* FDarkBitmap = nullptr;
    TvxBitmap* FLightBitmap = nullptr;
    bool FReversed = false;
    uint8_t FMaskValue = 127;
    double FBlurValue = 4;
};

#define ZF_BYTE_EFFECT(Class, Prop, Value)                                                                     \
    class Class : public TvxTransform {                                                                        \
        ZF_CLASS(Class, TvxTransform)                                                                          \
    public:                                                                                                    \
        void AfterConstruction() override;                                                                     \
        void Apply(TvxBitmap* Bitmap) override;                                                                \
        uint8_t Prop() const { return F##Prop; }                                                               \
        void Set##Prop(uint8_t value) { F##Prop = value; }                                                     \
                                                                                                               \
    private:                                                                                                   \
        uint8_t F##Prop = Value;                                                                               \
    };
// A duotone copy at Factor screened over the picture.
ZF_BYTE_EFFECT(TvxHighKeyTransform, Factor, 10)
// A duotone copy at 255 - Factor multiplied over the picture.
ZF_BYTE_EFFECT(TvxEnrichShadowsTransform, Factor, 10)
// A copy blurred by Percent / 2 averaged in at Percent %.
ZF_BYTE_EFFECT(TvxSoftFocusTransform, Percent, 30)
// A copy blurred by Percent / 10 soft-lit over the brightened, softened picture.
ZF_BYTE_EFFECT(TvxGlamourTransform, Percent, 50)
// The picture multiplied with itself at Level / 255.
ZF_BYTE_EFFECT(TvxDarkenBackgroundTransform, Level, 80)
// The picture screened with itself at Level / 255.
ZF_BYTE_EFFECT(TvxFillFlashTransform, Level, 80)
#undef ZF_BYTE_EFFECT

// A sharpened copy laid in through a blurred emboss of the grey picture (its edges).
class TvxAdvancedSharpenTransform : public TvxTransform {
    ZF_CLASS(TvxAdvancedSharpenTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    int32_t Factor() const { return FFactor; }
    void SetFactor(int32_t value) { FFactor = value; }

private:
    int32_t FFactor = 30;
};

// A sharpened copy laid in through a blurred mask of the picture's dark parts.
class TvxDynamicSharpenTransform : public TvxTransform {
    ZF_CLASS(TvxDynamicSharpenTransform, TvxTransform)
public:
    void AfterConstruction() override;
    void Apply(TvxBitmap* Bitmap) override;
    int32_t Factor() const { return FFactor; }
    void SetFactor(int32_t value) { FFactor = value; }

private:
    int32_t FFactor = 10;
};

} // namespace zf
