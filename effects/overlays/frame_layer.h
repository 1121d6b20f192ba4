#pragma once
// Frame layers: one frame around (or over) a picture, a border of a chosen shape filled with a colour, a
// gradient, a texture or an effect of the picture itself, with an optional drop shadow; or a mask that cuts
// the picture to a shape. TFramer is the layer frame designs list; it may carry a second, inner layer.

#include <functional>
#include <string>

#include "effects/overlays/title_colors.h"
#include "imaging/adjust/gradient_direction.h"
#include "layout/graphics/drop_shadow.h"
#include "model/model_base.h"
#include "rtl/point_rect.h"

namespace zf {

class TEffectObject;
class TImageItem;
class TMemoryStream;
class TStream;
class TvxBitmap32;
class TvxBitmap32Gr;

enum TFrameStyle {
    fsRectangle,
    fsRoundedRectangle,
    fsSquare,
    fsRoundedSquare,
    fsCircle,
    fsEllipse,
    fsRedMask,
    fsOverlayMask,
    fsCustomMask
};
ZF_ENUM_NAMES(TFrameStyle, "fsRectangle", "fsRoundedRectangle", "fsSquare", "fsRoundedSquare", "fsCircle",
              "fsEllipse", "fsRedMask", "fsOverlayMask", "fsCustomMask")
enum TFillStyle { ffsSolid, ffsTexture, ffsEffect, ffsGradient };
ZF_ENUM_NAMES(TFillStyle, "ffsSolid", "ffsTexture", "ffsEffect", "ffsGradient")
enum TFrameTextureStyle { ftsTile, ftsStretch };
ZF_ENUM_NAMES(TFrameTextureStyle, "ftsTile", "ftsStretch")
enum TFrameUnit { fuPixels, fuPercent };
ZF_ENUM_NAMES(TFrameUnit, "fuPixels", "fuPercent")
enum TFramingMethod { fmNormal, fmRatio };
ZF_ENUM_NAMES(TFramingMethod, "fmNormal", "fmRatio")

// The colour that asks for a colour taken from the picture.
inline constexpr TColor clSmartFrameColor = 0xFEFDFA;

bool IsMaskStyle(TFrameStyle style);

// Runs an editing step on a picture item for the effect fill. Steps are carried out by the effect processor
// above this folder, which installs the runner at start-up (InitEffectOverlays).
using TFrameStepRunner = std::function<void(TEffectObject* Step, TImageItem* Image)>;
void SetFrameStepRunner(TFrameStepRunner runner);

// Decodes the picture file held in Stream (extension Ext, with its dot) into Graphic. Every error is
// swallowed: Graphic then keeps what it had.
void LoadGraphicStream(TStream* Stream, TvxBitmap32Gr* Graphic, const std::string& Ext);

class TBaseFramer : public TCVAObject {
    ZF_CLASS(TBaseFramer, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Assign(TOMObject* Source) override;
    using TCVAObject::Assign;

#define ZF_FRAMER_VALUE(type, name) \
    type name() const { return F##name; } \
    void Set##name(type v) { F##name = v; }
    ZF_FRAMER_VALUE(TColor, FrameColor)
    ZF_FRAMER_VALUE(TFrameStyle, FrameStyle)
    ZF_FRAMER_VALUE(TFillStyle, FrameFillStyle)
    ZF_FRAMER_VALUE(TFrameTextureStyle, TextureStyle)
    ZF_FRAMER_VALUE(double, FrameSize)
    ZF_FRAMER_VALUE(double, FrameSizeLeft)
    ZF_FRAMER_VALUE(double, FrameSizeTop)
    ZF_FRAMER_VALUE(double, FrameSizeRight)
    ZF_FRAMER_VALUE(double, FrameSizeBottom)
    ZF_FRAMER_VALUE(TFrameUnit, FrameUnit)
    ZF_FRAMER_VALUE(bool, TransparantFrame)
    ZF_FRAMER_VALUE(bool, DropShadow)
    ZF_FRAMER_VALUE(TColor, ShadowColor)
    ZF_FRAMER_VALUE(TColor, ShadowBackColor)
    ZF_FRAMER_VALUE(TShadowStyle, ShadowStyle)
    ZF_FRAMER_VALUE(TShadowEndStyle, ShadowEndStyle)
    ZF_FRAMER_VALUE(int32_t, ShadowSize)
    ZF_FRAMER_VALUE(TFrameUnit, ShadowUnit)
    ZF_FRAMER_VALUE(TWindDirection, ShadowDirection)
    ZF_FRAMER_VALUE(TShadowPosition, ShadowPosition)
    ZF_FRAMER_VALUE(int32_t, ShadowBlur)
    ZF_FRAMER_VALUE(bool, MaskInvert)
    ZF_FRAMER_VALUE(const std::string&, CustomMaskExt)
    ZF_FRAMER_VALUE(const std::string&, FrameTextureExt)
    ZF_FRAMER_VALUE(TColor, GradientColor)
    ZF_FRAMER_VALUE(TGradientDirection, GradientDirection)
    ZF_FRAMER_VALUE(int32_t, GradientPosition)
    ZF_FRAMER_VALUE(bool, ClipFrameColor)
#undef ZF_FRAMER_VALUE
    // Owned: the step of the effect fill; a new value is copied in.
    TEffectObject* Effect() const { return FEffect; }
    void SetEffect(TEffectObject* value);
    // Owned: the bytes of the mask and texture picture files, stored as binary properties of these names.
    TMemoryStream* CustomMaskStream() const { return FCustomMaskStream; }
    TMemoryStream* FrameTextureStream() const { return FFrameTextureStream; }

    // A one-line summary: shape, side sizes, unit and shadow.
    virtual std::string Description() const;
    virtual bool UsesSmartColor() const;
    // Replaces Bitmap's content with the framed picture; PictureRect receives the picture's place in the
    // result. FrameOnly draws the frame without the picture in its opening.
    void FrameBitmap(TvxBitmap32* Bitmap, TFramingMethod FramingMethod, TColor SmartColor, TBaseFramer* Accent,
                     bool FrameOnly, TRect& PictureRect);
    void Frame(TvxBitmap32Gr* Source, TvxBitmap32Gr* Target, TFramingMethod FramingMethod, TColor SmartColor,
               TBaseFramer* Accent);

protected:
    void DefineProperties(TFiler* filer) override;

private:
    Owned<TvxBitmap32> MaskBitmap(int width, int height) const;
    TColor FFrameColor = 0x808080;
    TFrameStyle FFrameStyle = fsRectangle;
    TFillStyle FFrameFillStyle = ffsSolid;
    TFrameTextureStyle FTextureStyle = ftsTile;
    double FFrameSize = 0, FFrameSizeLeft = 0, FFrameSizeTop = 0, FFrameSizeRight = 0, FFrameSizeBottom = 0;
    TFrameUnit FFrameUnit = fuPercent;
    bool FTransparantFrame = false;
    bool FDropShadow = false;
    TColor FShadowColor = 0x808080;
    TColor FShadowBackColor = 0xFFFFFF;
    TShadowStyle FShadowStyle = ssLinear;
    TShadowEndStyle FShadowEndStyle = sesClosed;
    int32_t FShadowSize = 3;
    TFrameUnit FShadowUnit = fuPercent;
    TWindDirection FShadowDirection = wdSE;
    TShadowPosition FShadowPosition = spOuter;
    int32_t FShadowBlur = 0;
    bool FMaskInvert = false;
    TEffectObject* FEffect = nullptr;
    std::string FCustomMaskExt, FFrameTextureExt;
    TColor FGradientColor = 0xFFFFFF;
    TGradientDirection FGradientDirection = gdVertical;
    int32_t FGradientPosition = 50;
    bool FClipFrameColor = false;
    TMemoryStream* FCustomMaskStream = nullptr;
    TMemoryStream* FFrameTextureStream = nullptr;
};

class TFramer : public TBaseFramer {
    ZF_CLASS(TFramer, TBaseFramer)
public:
    using TBaseFramer::TBaseFramer;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool UseAccentFramer() const { return FUseAccentFramer; }
    void SetUseAccentFramer(bool value) { FUseAccentFramer = value; }
    // Owned; a new value is copied in.
    TBaseFramer* AccentFramer() const { return FAccentFramer; }
    void SetAccentFramer(TBaseFramer* value);

    std::string Description() const override;
    bool UsesSmartColor() const override;
    // With the accent framer when UseAccentFramer is set.
    void FrameBitmap(TvxBitmap32* Bitmap, TFramingMethod FramingMethod, TColor SmartColor, bool FrameOnly,
                     TRect& PictureRect);
    void Frame(TvxBitmap32Gr* Source, TvxBitmap32Gr* Target, TFramingMethod FramingMethod, TColor SmartColor);

private:
    bool FUseAccentFramer = false;
    TBaseFramer* FAccentFramer = nullptr;
};

} // namespace zf
