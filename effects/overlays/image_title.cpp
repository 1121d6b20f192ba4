/*
 * Draws one text onto a picture by way of a separate transparent bitmap the size of the title's
 * box. PaintTo asks TitleBox for the place and Ink for the colour, turns the text into a path,
 * fits that path into the box and puts the result on the picture, over a blurred copy when a
 * shadow is wanted. TurnAndPut does the last step for both bitmaps, so title and shadow turn
 * alike. Draw is PaintTo for callers that do not need the rectangle.
 */
#include "effects/overlays/image_title.h"

#include <algorithm>
#include <cmath>

#include "helpers/integer_geometry.h"
#include "imaging/adjust/blended.h"
#include "imaging/adjust/convolution.h"
#include "imaging/adjust/transform.h"
#include "imaging/bitmap32.h"
#include "imaging/geometry/geometry_transforms.h"
#include "rtl/string_utils.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"

namespace zf {

ZF_PUBLISHED(TImageTitle) {
    using T = TImageTitle;
    c.Property("BlendMode", &T::BlendMode, &T::SetBlendMode);
    c.Property("BlendOpacity", &T::BlendOpacity, &T::SetBlendOpacity);
    c.Property("Color", &T::Color, &T::SetColor);
    c.Property("FontName", &T::FontName, &T::SetFontName);
    c.Property("FontSize", &T::FontSize, &T::SetFontSize);
    c.Property("FontStyle", &T::FontStyle, &T::SetFontStyle);
    c.Property("Height", &T::Height, &T::SetHeight);
    c.Property("OutlineColor", &T::OutlineColor, &T::SetOutlineColor);
    c.Property("Outlined", &T::Outlined, &T::SetOutlined);
    c.Property("OutlineSize", &T::OutlineSize, &T::SetOutlineSize);
    c.Property("PositionX", &T::PositionX, &T::SetPositionX);
    c.Property("PositionY", &T::PositionY, &T::SetPositionY);
    c.Property("CaptionText", &T::CaptionText, &T::SetCaptionText);
    c.Property("Rotation", &T::Rotation, &T::SetRotation);
    c.Property("ShadowColor", &T::ShadowColor, &T::SetShadowColor);
    c.Property("Shadowed", &T::Shadowed, &T::SetShadowed);
    c.Property("ShadowOffsetX", &T::ShadowOffsetX, &T::SetShadowOffsetX);
    c.Property("ShadowOffsetY", &T::ShadowOffsetY, &T::SetShadowOffsetY);
    c.Property("Translucent", &T::Translucent, &T::SetTranslucent);
    c.Property("Width", &T::Width, &T::SetWidth);
}

// These values repeat the member initialisers in the header and are set after them, so a default
// changed only there has no effect. Fields left out here, such as the rotation, start from their
// initialisers alone.
void TImageTitle::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FBlendMode = vxBlendNormal;
    FBlendOpacity = 180;
    FColor = 0xFFFFFF;
    FFontName = "Arial";
    FFontSize = 36;
    FHeight = 25;
    FOutlineSize = 1;
    FPositionX = 0.5f;
    FPositionY = 0.5f;
    FShadowOffsetX = 4;
    FShadowOffsetY = 4;
    FWidth = 100;
}

namespace {

// A factor of the picture's side; values above 1 are percentages. Never more than the side itself.
int SideLength(int side, double factor) {
    // Exactly 1 still means the whole side, so 1 percent cannot be written as 1. A side of 300
    // gives 75 for 25 and 150 for 0.5; a negative factor ends at 0, which PaintTo treats as
    // nothing to draw.
    if (factor > 1) factor /= 100;
    return std::clamp(int(std::trunc(side * factor)), 0, side);
}

void TurnAndPut(TvxBitmap32* piece, float rotation, TvxBitmap32* target, float x, float y) {
    if (rotation != 0) {
        auto turn = MakeOwned<TvxRotateTransform>();
        turn->SetAngle(rotation);
        // Colour 0 has no alpha, so the corners that turning opens up stay transparent on the
        // picture.
        turn->SetBackgroundColor(0);
        turn->Apply(piece);
    }
    piece->PutBitmapOffset(target, false, x, y, 1.0f);
}

} // namespace

TRect TImageTitle::TitleBox(int width, int height) const {
    const double cx = width * double(FPositionX), cy = height * double(FPositionY);
    // With the defaults on a 400 x 300 picture the size is 400 x 75 around (200, 150), so Top is
    // 112 (112.5 cut) and Bottom 187. Only the size is limited: a position near an edge can push
    // the box partly outside.
    const int w = SideLength(width, FWidth), h = SideLength(height, FHeight);
    TRect box;
    box.Left = int(std::trunc(cx - w / 2.0));
    box.Top = int(std::trunc(cy - h / 2.0));
    box.Right = box.Left + w;
    box.Bottom = box.Top + h;
    return box;
}

TColor TImageTitle::Ink(TvxBitmap32* Bitmap) const {
    if (FColor != clSmartTitleColor || !Bitmap) return FColor;
    return ColorSchemeEntry(TColor(vxColorToVCL(FindAvgBitmapColor(Bitmap))), 3);
}

void TImageTitle::PaintTo(TvxBitmap32* Bitmap, const TTitleTextEvent& OnText, TRect& Box) {
    if (!Bitmap) return;
    std::string text = FCaptionText;
    if (OnText) OnText(this, text);
    if (Trim(text).empty()) return;
    const TRect box = TitleBox(Bitmap->Width(), Bitmap->Height());
    const int w = box.Right - box.Left, h = box.Bottom - box.Top;
    if (w <= 0 || h <= 0) return;
    // The ink is settled before anything is put on the picture, so the shadow cannot influence the
    // average.
    const TvxColor ink = vxColorFromVCL(uint32_t(Ink(Bitmap)));
    // For a turned title the corner of this rectangle, not that of box, is where both bitmaps are
    // put.
    Box = FRotation != 0 ? RotateRectToPolygon(box, FRotation) : box;
    const float x0 = float(Box.Left), y0 = float(Box.Top);

    auto title = MakeOwned<TvxBitmap32>();
    title->SetSize(w, h);
    title->Clear(0);
    auto path = MakeOwned<TvxPathData>();
    TvxCanvas* canvas = title->Canvas();
    TvxFont* font = canvas->Font();
    font->SetFamily(FFontName);
    const bool bold = FFontStyle.Contains(cfsBold), italic = FFontStyle.Contains(cfsItalic);
    font->SetStyle(bold && italic ? vxFontBoldItalic : bold ? vxFontBold : italic ? vxFontItalic : vxFontRegular);
    // The size of 100 only sets the scale of the path; fitting it into area below decides the
    // final letter size.
    font->SetSize(100);
    canvas->TextToPath(path.get(), TvxRect{0, 0, 2147483648.0f, 2147483648.0f}, text, false, vxTextAlignNear,
                       vxTextAlignNear);
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(ink);
    canvas->Stroke()->SetStyle(vxBrushNone);
    canvas->Stroke()->SetSolidColor(ink);
    const float fw = float(w), fh = float(h), bar = fh / 36;
    // The two lines are bands of the box, as wide as the box and as thick as an outline.
    if (FFontStyle.Contains(cfsStrikeout))
        canvas->FillRect(TvxRect{0, fh / 2 - bar, fw, fh / 2}, 0, 0, AllCorners, 1, vxCornerRound);
    if (FFontStyle.Contains(cfsUnderline))
        canvas->FillRect(TvxRect{0, fh - bar, fw, fh}, 0, 0, AllCorners, 1, vxCornerRound);
    const TvxRect area{0, 0, fw - 1, fh - 1};
    if (FOutlined || FFontStyle.Contains(cfsOutline)) {
        canvas->Stroke()->SetStyle(vxBrushSolid);
        // FOutlined wins over the font style: its own size is used, and bar applies only when
        // cfsOutline alone asks for the outline.
        canvas->SetStrokeThickness(FOutlined ? FOutlineSize : bar);
        canvas->DrawPath(path.get(), area, 1);
    } else {
        canvas->FillPath(path.get(), area, 1);
    }
    path.reset();

    if (FShadowed) {
        auto shadow = MakeOwned<TvxBitmap32>();
        // Copied once the letters and bands are finished, so the shadow has their shape. It is put
        // down before the title, which therefore lies on top.
        shadow->Assign(title.get());
        auto mask = MakeOwned<TvxMaskTransform>();
        mask->SetMonoColor(uint32_t(InvertedColor(FShadowColor)));
        mask->Apply(shadow.get());
        mask.reset();
        MakeOwned<TvxGaussianBlurTransform>()->Apply(shadow.get());
        if (FTranslucent) {
            shadow->SetBlendMode(FBlendMode);
            shadow->SetBlendOpacity(std::clamp(FBlendOpacity, 0, 255) / 255.0f);
        }
        // The offset is added in picture coordinates after turning, so the shadow falls the same
        // way at any angle.
        TurnAndPut(shadow.get(), FRotation, Bitmap, x0 + FShadowOffsetX, y0 + FShadowOffsetY);
    }
    if (FTranslucent) {
        title->SetBlendMode(FBlendMode);
        title->SetBlendOpacity(std::clamp(FBlendOpacity, 0, 255) / 255.0f);
    }
    TurnAndPut(title.get(), FRotation, Bitmap, x0, y0);
}

void TImageTitle::Draw(TvxBitmap32* Bitmap, const TTitleTextEvent& OnText) {
    TRect box;
    PaintTo(Bitmap, OnText, box);
}

} // namespace zf
