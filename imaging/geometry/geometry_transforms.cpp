/*
 * Changes a bitmap in place according to stored settings: turning, cropping, resizing or drawing
 * another picture onto it. Each Apply first runs the inherited one and then leaves a null bitmap
 * alone. The crop builds on the rotation, which it runs on a private copy before cutting its area
 * out, and both bring their angle into range through the same function. Resizing is split so that
 * a caller can have the result as a new bitmap or let it replace the old one.
 */
#include "imaging/geometry/geometry_transforms.h"

#include <algorithm>
#include <cmath>

#include "framework/translation.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_PUBLISHED(TvxRotateTransform) {
    using T = TvxRotateTransform;
    c.Property("Angle", &T::Angle, &T::SetAngle).Default(0.0f);
    c.Property("BackgroundColor", &T::BackgroundColor, &T::SetBackgroundColor).Default(TvxColor(0));
    c.Property("Smooth", &T::Smooth, &T::SetSmooth).Default(true);
}
ZF_PUBLISHED(TvxCropTransform) {
    using T = TvxCropTransform;
    c.Property("AreaLeft", &T::AreaLeft, &T::SetAreaLeft);
    c.Property("AreaTop", &T::AreaTop, &T::SetAreaTop);
    c.Property("AreaRight", &T::AreaRight, &T::SetAreaRight);
    c.Property("AreaBottom", &T::AreaBottom, &T::SetAreaBottom);
    c.Property("CropAngle", &T::CropAngle, &T::SetCropAngle).Default(0.0f);
}
ZF_PUBLISHED(TvxResizeTransform) {
    using T = TvxResizeTransform;
    // The defaults here equal the field initialisers in the header; change both together.
    c.Property("Width", &T::Width, &T::SetWidth).Default(300);
    c.Property("Height", &T::Height, &T::SetHeight).Default(200);
    c.Property("Interpolated", &T::Interpolated, &T::SetInterpolated).Default(false);
    c.Property("Filter", &T::Filter, &T::SetFilter).Default(ifDraft);
}
ZF_PUBLISHED(TvxDrawBitmapTransform) {
    using T = TvxDrawBitmapTransform;
    c.Property("GraphicBmp", &T::GraphicBmp, &T::SetGraphicBmp);
    c.Property("BlendMode", &T::BlendMode, &T::SetBlendMode).Default(vxBlendNormal);
    c.Property("Opacity", &T::Opacity, &T::SetOpacity).Default(uint8_t(255));
    c.Property("DrawStyle", &T::DrawStyle, &T::SetDrawStyle).Default(dsCenter);
    c.Property("AreaLeft", &T::AreaLeft, &T::SetAreaLeft);
    c.Property("AreaTop", &T::AreaTop, &T::SetAreaTop);
    c.Property("AreaRight", &T::AreaRight, &T::SetAreaRight);
    c.Property("AreaBottom", &T::AreaBottom, &T::SetAreaBottom);
}

float NormalizeRotateAngle(float angle) {
    // Refused up front, because fmod of an infinity is NaN and would pass every comparison below.
    if (!std::isfinite(angle)) throw ERangeError("The angle of a rotation must be a finite number");
    // One remainder gives what the steps of 360 give, also for angles too large for a step to change them.
    if (angle > 360) {
        angle = std::fmod(angle, 360.0f);
        // A whole number of turns keeps its sign's end of the range: 720 becomes 360, and -720
        // becomes -360 and then 0 below. Other angles keep their remainder, so 725 gives 5.
        if (angle == 0) angle = 360;
    } else if (angle < -360) {
        angle = std::fmod(angle, 360.0f);
        if (angle == 0) angle = -360;
    }
    // For example -370 has become -10 and ends as 350.
    if (angle < 0) angle += 360;
    return angle;
}

void TvxRotateTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Rotate";
}

void TvxRotateTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    float a = NormalizeRotateAngle(FAngle);
    // Both ends of the normalised range mean no turn, so the pixels are not resampled.
    if (!Bitmap || a == 0 || a == 360) return;
    Bitmap->Rotate(a, FBackgroundColor);
}

void TvxCropTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = "Crop";
}

void TvxCropTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap) return;
    float a = NormalizeRotateAngle(FCropAngle);
    // Folds the full turn into 0, so that the test below skips the copy for both.
    if (a == 360) a = 0;
    TvxRect f = FArea;
    // A turned crop turns a copy: when the crop is refused, the picture is as it was.
    TvxBitmap* source = Bitmap;
    Owned<TvxBitmap> turned;
    if (a != 0) {
        const float w0 = float(Bitmap->Width()), h0 = float(Bitmap->Height());
        const TvxRect b = Bitmap->BoundsRect();
        const TvxPoint c = vxRectCenterPoint(b);
        Owned<TvxRotateTransform> rotate = MakeOwned<TvxRotateTransform>();
        // The angle is already normalised and not 0 or 360 here, so this rotation does turn the
        // copy. Its background colour stays at the default 0.
        rotate->SetAngle(a);
        turned = MakeOwned<TvxBitmap>();
        turned->Assign(Bitmap);
        rotate->Apply(turned.get());
        source = turned.get();
        const float w1 = float(source->Width()), h1 = float(source->Height());
        // The area's fractions refer to the unturned picture, so its top-left and bottom-right
        // corners are scaled by the old size and turned about the old centre. Only afterwards are
        // they expressed as fractions of the turned picture's size, which is what the code below
        // multiplies by.
        TvxPoint q1 = vxRotatePoint({w0 * FArea.Left, h0 * FArea.Top}, c, a);
        TvxPoint q2 = vxRotatePoint({w0 * FArea.Right, h0 * FArea.Bottom}, c, a);
        // The turned picture starts at the turned bounds' top-left corner; the area is the box of its two
        // turned corners, measured from there.
        TvxPolygon p(4);
        TvxRect bounds;
        vxRotateRectOverPoint(b, c, a, p, bounds);
        f = {(std::min(q1.X, q2.X) - bounds.Left) / w1, (std::min(q1.Y, q2.Y) - bounds.Top) / h1,
             (std::max(q1.X, q2.X) - bounds.Left) / w1, (std::max(q1.Y, q2.Y) - bounds.Top) / h1};
    }
    const float w = float(source->Width()), h = float(source->Height());
    // Each product is rounded to single precision first: 0.1 x 100 starts at column 10, not 11.
    auto product = [](float a, float b) { return double(float(a * b)); };
    // The left and top edges round up and the right and bottom edges round towards zero; the size
    // then adds one. With a width of 100, fractions 0 to 0.5 give edges 0 and 50 and so 51
    // columns.
    const double left = std::ceil(product(w, f.Left)), top = std::ceil(product(h, f.Top));
    const double right = std::trunc(product(w, f.Right)), bottom = std::trunc(product(h, f.Bottom));
    // An area from a stored setting (a crop of 1e6) is refused before any pixel is allocated.
    CheckBitmapSides(right - left + 1, bottom - top + 1);
    TvxRect r{float(left), float(top), float(right), float(bottom)};
    Owned<TvxBitmap> tmp = MakeOwned<TvxBitmap>(int(r.Right - r.Left + 1), int(r.Bottom - r.Top + 1));
    if (!tmp->IsEmpty()) source->PutBitmap(tmp.get(), tmp->BoundsRect(), r, 1, false);
    // Bitmap is first written here, after the pixels have been copied, so source may be Bitmap
    // itself up to this point.
    Bitmap->Assign(tmp.get());
}

void TvxResizeTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = TranslateText("Resize");
}

void TvxResizeTransform::Apply(TvxBitmap* Bitmap) {
    // A null result covers both a null Bitmap and one that has the size already, so Bitmap is
    // dereferenced only when there is something to take over.
    if (Owned<TvxBitmap> resized = Resized(Bitmap)) Bitmap->AssignTaking(resized.get());
}

Owned<TvxBitmap> TvxResizeTransform::Resized(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!Bitmap || (Bitmap->Width() == FWidth && Bitmap->Height() == FHeight)) return nullptr;
    // The chosen filter counts only while interpolation is on; otherwise the draft filter is used
    // whatever FFilter holds.
    return Bitmap->Resized(FWidth, FHeight, FInterpolated ? FFilter : ifDraft);
}

void TvxDrawBitmapTransform::AfterConstruction() {
    TvxTransform::AfterConstruction();
    FName = TranslateText("Draw Bitmap");
}

void TvxDrawBitmapTransform::Apply(TvxBitmap* Bitmap) {
    TvxTransform::Apply(Bitmap);
    if (!FGraphicBmp.Get() || !Bitmap) return;
    // The area is in pixels of the destination, unlike the crop's fractions; four times -1 stands
    // for the whole picture.
    TvxRect r = vxRectSame(FArea, TvxRect{-1, -1, -1, -1}) ? Bitmap->BoundsRect() : FArea;
    DrawGraphic(Bitmap, r);
    FinalProgress();
}

void TvxDrawBitmapTransform::DrawGraphic(TvxBitmap* Dest, const TvxRect& R) {
    TvxBitmap* g = FGraphicBmp.Get();
    // Tested again although Apply has done so, because this method is public and virtual and can
    // be called directly.
    if (!g) return;
    const float gw = float(g->Width()), gh = float(g->Height());
    const float w = R.Right - R.Left, h = R.Bottom - R.Top;
    if (FOpacity != 255) {
        g->SetBlendMode(FBlendMode);
        g->SetBlendOpacity(FOpacity / 255.0f);
    }
    switch (FDrawStyle) {
    // Puts the middle of the graphic on the middle of R without scaling: a graphic 100 wide in an
    // area from 0 to 300 starts at 0 + 150 - 50 = 100. A graphic larger than R starts left of or
    // above it.
    case dsCenter: g->PutBitmapOffset(Dest, false, R.Left + w / 2 - gw / 2, R.Top + h / 2 - gh / 2, 1); break;
    case dsStretched: g->PutBitmap(Dest, R, g->BoundsRect(), 1, false); break;
    case dsTiled: {
        // An empty graphic would never advance.
        if (gw <= 0 || gh <= 0) break;
        const float cx = R.Left + w / 2, cy = R.Top + h / 2;
        const float x0 = cx / 2 - gw * (w / gw) / 2, y0 = cy / 2 - gh * (h / gh) / 2;
        for (float y = y0; y < R.Top + h; y += gh)
            for (float x = x0; x < R.Left + w; x += gw) g->PutBitmapOffset(Dest, false, x, y, 1);
        break;
    }
    }
}

} // namespace zf
