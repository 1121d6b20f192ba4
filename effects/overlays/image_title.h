#pragma once
// TImageTitle: one line of text written onto a picture, centred on a point given as fractions of the
// picture's size and fitted into a box sized as fractions of it, so the box and not a point size decides
// how large the letters are; optionally outlined, shadowed, translucent or turned.

#include <functional>
#include <string>

#include "framework/xom_object.h"
#include "effects/overlays/title_colors.h"
#include "rtl/point_rect.h"
#include "rtl/set.h"
#include "vector/core/blend_modes.h"

namespace zf {

class TvxBitmap32;

enum TCaptionFontStyleItem { cfsBold, cfsItalic, cfsUnderline, cfsStrikeout, cfsOutline };
ZF_ENUM_NAMES(TCaptionFontStyleItem, "cfsBold", "cfsItalic", "cfsUnderline", "cfsStrikeout", "cfsOutline")
using TCaptionFontStyle = Set<TCaptionFontStyleItem>;

// The colour that asks for an ink taken from the picture.
inline constexpr TColor clSmartTitleColor = 0xFEFDFA;

class TImageTitle;
// May change the text before it is drawn (macro expansion).
using TTitleTextEvent = std::function<void(TImageTitle* Title, std::string& Text)>;

class TImageTitle : public TXOMObject {
    ZF_CLASS(TImageTitle, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    void AfterConstruction() override;

#define ZF_TITLE_VALUE(type, name) \
    type name() const { return F##name; } \
    void Set##name(type v) { F##name = v; }
    ZF_TITLE_VALUE(TvxBlendMode, BlendMode)
    ZF_TITLE_VALUE(int32_t, BlendOpacity)
    ZF_TITLE_VALUE(TColor, Color)
    ZF_TITLE_VALUE(const std::string&, FontName)
    ZF_TITLE_VALUE(float, FontSize)
    ZF_TITLE_VALUE(TCaptionFontStyle, FontStyle)
    ZF_TITLE_VALUE(float, Height)
    ZF_TITLE_VALUE(TColor, OutlineColor)
    ZF_TITLE_VALUE(bool, Outlined)
    ZF_TITLE_VALUE(float, OutlineSize)
    ZF_TITLE_VALUE(float, PositionX)
    ZF_TITLE_VALUE(float, PositionY)
    ZF_TITLE_VALUE(const std::string&, CaptionText)
    ZF_TITLE_VALUE(float, Rotation)
    ZF_TITLE_VALUE(TColor, ShadowColor)
    ZF_TITLE_VALUE(bool, Shadowed)
    ZF_TITLE_VALUE(float, ShadowOffsetX)
    ZF_TITLE_VALUE(float, ShadowOffsetY)
    ZF_TITLE_VALUE(bool, Translucent)
    ZF_TITLE_VALUE(float, Width)
#undef ZF_TITLE_VALUE

    // The box of the title on a picture of width x height before any rotation. Width and Height above 1 are
    // percentages (the defaults 100 and 25 mean the whole width and a quarter of the height); the box never
    // exceeds the picture.
    TRect TitleBox(int width, int height) const;
    // Color, or for clSmartTitleColor a colour chosen against the picture's average colour.
    TColor Ink(TvxBitmap32* Bitmap) const;
    // Draws the title onto Bitmap; Box receives the rectangle it took (before the shadow offset). A blank
    // text or an empty box draws nothing and leaves Box as it was.
    virtual void PaintTo(TvxBitmap32* Bitmap, const TTitleTextEvent& OnText, TRect& Box);
    void Draw(TvxBitmap32* Bitmap, const TTitleTextEvent& OnText = {});

private:
    TvxBlendMode FBlendMode = vxBlendNormal;
    int32_t FBlendOpacity = 180;
    TColor FColor = 0xFFFFFF;
    std::string FFontName = "Arial";
    float FFontSize = 36;
    TCaptionFontStyle FFontStyle;
    float FHeight = 25;
    TColor FOutlineColor = 0;
    bool FOutlined = false;
    float FOutlineSize = 1;
    float FPositionX = 0.5f;
    float FPositionY = 0.5f;
    std::string FCaptionText;
    float FRotation = 0;
    TColor FShadowColor = 0;
    bool FShadowed = false;
    float FShadowOffsetX = 4;
    float FShadowOffsetY = 4;
    bool FTranslucent = false;
    float FWidth = 100;
};

} // namespace zf
