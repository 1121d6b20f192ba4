/*
 * Works out where an object lands on a picture and how its lengths grow with it. There are two
 * ways to scale: by the working factors XScale and YScale, or, with RelativeSizes on, by comparing
 * the picture with the reference size. AnchorRect uses the factors, so the drawing code has to set
 * them first, directly or through ScaleFromSize or ScaleFromFont; until then they are 1.
 */
#include "layout/collage/positioned_object.h"

#include <algorithm>

#include "helpers/integer_geometry.h"
#include "helpers/ui/font.h"
#include "imaging/bitmap32.h"
#include "platform/lcl/screen.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"

namespace zf {

ZF_PUBLISHED(TPositionedObject) {
    using T = TPositionedObject;
    c.Property("CaptionOffsetX", &T::CaptionOffsetX, &T::SetCaptionOffsetX).Default(10);
    c.Property("CaptionOffsetY", &T::CaptionOffsetY, &T::SetCaptionOffsetY).Default(10);
    c.Property("CaptionsPosition", &T::CaptionsPosition, &T::SetCaptionsPosition).Default(olUpperRight);
    c.Property("RelativeSizes", &T::RelativeSizes, &T::SetRelativeSizes).Default(false);
    // No default is declared, since the starting value depends on the monitor of the machine that
    // creates the object.
    c.Property("RelativityHeight", &T::RelativityHeight, &T::SetRelativityHeight);
    c.Property("RelativityWidth", &T::RelativityWidth, &T::SetRelativityWidth).Default(0);
    c.Property("Rotation", &T::Rotation, &T::SetRotation).Default(0.0);
    c.Property("Watermarked", &T::Watermarked, &T::SetWatermarked).Default(false);
    c.Property("BlendMode", &T::BlendMode, &T::SetBlendMode).Default(vxBlendNormal);
    // No default here either: the value starts at 128 in this class but at 220 in captions.
    c.Property("Opacity", &T::Opacity, &T::SetOpacity);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled).Default(true);
}

// A monitor that reports no height also gives 1080, so the result is always above 0.
int DefaultRelativityHeight() {
    if (DisplayMonitorCount() > 0) {
        const int height = DisplayMonitorBounds(0).Height();
        if (height > 0) return height;
    }
    return 1080;
}

TPositionedObject::TPositionedObject(TCollection* collection)
    : TDBXOMObject(collection), FRelativityHeight(DefaultRelativityHeight()) {}

// With a reference of 1920 x 1080, 10 becomes 20 on a landscape picture 2160 high (10 * 2160 /
// 1080) and also on a portrait one 3840 high (10 * 3840 / 1920). A square picture counts as
// portrait.
double TPositionedObject::YLength(double v, bool byFactor, int w, int h) const {
    if (byFactor) return v * FYScale;
    if (!FRelativeSizes || v == 0) return v;
    const int r = (w > h || FRelativityWidth == 0) ? FRelativityHeight : FRelativityWidth;
    return r != 0 ? v * h / r : v;
}

// The counterpart of YLength: landscape divides by the reference width, portrait by the height,
// and a reference of 0 gives way to the other one. If both are 0, v stays as it is.
double TPositionedObject::XLength(double v, bool byFactor, int w, int h) const {
    if (byFactor) return v * FXScale;
    if (!FRelativeSizes || v == 0) return v;
    int r;
    if (w > h)
        r = FRelativityWidth != 0 ? FRelativityWidth : FRelativityHeight;
    else
        r = FRelativityHeight != 0 ? FRelativityHeight : FRelativityWidth;
    return r != 0 ? v * w / r : v;
}

// Unlike XLength, a portrait picture does not fall back to the reference width when the height is
// 0; v is then returned unchanged.
double TPositionedObject::WidthRelative(double v, int w, int h) const {
    if (!FRelativeSizes || v == 0) return v;
    const int r = (w > h && FRelativityWidth != 0) ? FRelativityWidth : FRelativityHeight;
    return r != 0 ? ScaleProportional(float(r), float(w), float(v)) : v;
}

// Compares longer side with longer side, so turning the picture keeps the font size: against 1920
// x 1080, size 20 becomes 40 on 3840 x 2160 and on 2160 x 3840.
double TPositionedObject::FontSize(double v, int w, int h) const {
    if (!FRelativeSizes || v == 0) return v;
    const int r = std::max(FRelativityHeight, FRelativityWidth);
    return r > 0 ? double(std::max(w, h)) * v / r : v;
}

// A factor whose reference is 0 keeps its last value; with the default width of 0, XScale is not
// touched.
void TPositionedObject::ScaleFromSize(double a, double b) {
    if (FRelativityWidth != 0) FXScale = a / FRelativityWidth;
    if (FRelativityHeight != 0) FYScale = b / FRelativityHeight;
}

// Measures on a scratch bitmap, so font itself is not changed; it must not be null. If "X" grows
// from 10 x 16 to 20 x 32, both factors become 2.
void TPositionedObject::ScaleFromFont(TFont* font, double size) {
    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->SetSize(100, 100);
    TvxFont* canvasFont = bitmap->Canvas()->Font();
    const TFontSpec spec = font->Spec();
    canvasFont->AssignLclFont(spec.Name, spec.Height, uint8_t(spec.Style.ToBits()));
    TvxPoint first;
    bitmap->TextExtent("X", first);
    canvasFont->SetSize(float(size));
    TvxPoint second;
    bitmap->TextExtent("X", second);
    if (first.X != 0 && first.Y != 0) {
        FXScale = second.X / first.X;
        FYScale = second.Y / first.Y;
    } else {
        FXScale = 0.01;
        FYScale = 0.01;
    }
}

// Offsets count inward from the anchored edge, and rightward or downward from a centre. A 200 x 50
// object at the upper right of an 800 x 600 target, with offsets of 10 and factors of 1, gets 590,
// 10, 790, 60. Nothing is clamped to the target.
void TPositionedObject::AnchorRect(TvxBitmap* target, double w, double h, TvxRect& rect) const {
    const double W = target->Width(), H = target->Height();
    const double ox = XLength(FCaptionOffsetX, true, target->Width(), target->Height());
    const double oy = YLength(FCaptionOffsetY, true, target->Width(), target->Height());
    double left, top;
    switch (FCaptionsPosition) {
    case olUpperLeft:
        left = ox, top = oy;
        break;
    case olLowerLeft:
        left = ox, top = H - oy - h;
        break;
    case olUpperRight:
        left = W - ox - w, top = oy;
        break;
    case olLowerRight:
        left = W - ox - w, top = H - oy - h;
        break;
    case olCentered:
        left = (W - w) / 2 + ox, top = (H - h) / 2 + oy;
        break;
    case olUpperCentered:
        left = (W - w) / 2 + ox, top = oy;
        break;
    case olLowerCentered:
        left = (W - w) / 2 + ox, top = H - oy - h;
        break;
    default:
        // An unknown anchor leaves rect as the caller passed it.
        return;
    }
    rect = TvxRect{float(left), float(top), float(left + w), float(top + h)};
}

} // namespace zf
