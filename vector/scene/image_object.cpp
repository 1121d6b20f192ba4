/*
 * Paints one bitmap inside a visual object and keeps track of where it landed. Paint chooses the
 * drawing by margins first and wrap mode second, stores the bitmap rectangle, remaps the viewport
 * from it and fires the events for what moved. The scale and the viewport mapping read that stored
 * rectangle, so it must be current before they run. With double buffering, fitted and strongly
 * shrunk stretched pictures go through a pre-scaled copy, remade when the wrap mode, drawn size or
 * picture changes or a part outside it is needed. Bitmap changes arrive through BitmapChanged,
 * which empties that copy.
 */
#include "vector/scene/image_object.h"

#include <string>

#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/picture_filter.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"

namespace zf {

// Each Default here repeats the value a new object gets from the field initialisers in the header.
// Change the two together, or the declared default no longer describes a fresh image.
ZF_PUBLISHED(TvxImage) {
    using I = TvxImage;
    c.Property("Bitmap", &I::Bitmap, &I::SetBitmap);
    c.Property("BitmapMargins", &I::BitmapMargins, &I::SetBitmapMargins);
    c.Property("BitmapOpacity", &I::BitmapOpacity, &I::SetBitmapOpacity).Default(1.0f);
    c.Property("DisableInterpolation", &I::DisableInterpolation, &I::SetDisableInterpolation).Default(true);
    c.Property("DoubleBuffered", &I::DoubleBuffered, &I::SetDoubleBuffered).Default(true);
    c.Property("IsBuffered", &I::IsBuffered, &I::SetIsBuffered).Default(false);
    c.Property("WrapMode", &I::WrapMode, &I::SetWrapMode).Default(vxImageFit);
    c.Property("OnBitmapRectChanged", &I::OnBitmapRectChanged, &I::SetOnBitmapRectChanged);
    c.Property("OnViewportBitmapRectChanged", &I::OnViewportBitmapRectChanged,
               &I::SetOnViewportBitmapRectChanged);
    c.Property("OnViewportPainted", &I::OnViewportPainted, &I::SetOnViewportPainted);
    c.Property("OnBitmapLoaded", &I::OnBitmapLoaded, &I::SetOnBitmapLoaded);
}

namespace {

constexpr TvxColor DesignFrameColor = 0xA0909090;

} // namespace

// The margins and the bitmap report their own changes, so editing either in place redraws the
// image without going through a setter. The handlers capture this, which is why the destructor
// takes the bitmap's off again.
TvxImage::TvxImage(TComponent* AOwner) : TvxVisualObject(AOwner) {
    FBitmapMargins = Create<TvxBounds>(TvxRect{});
    FBitmapMargins->SetOnChange([this](TObject*) { Repaint(); });
    FBitmap = Create<TvxBitmap>(0, 0);
    FBitmap->SetOnChange([this](TObject*) { BitmapChanged(); });
    FBitmap->SetOnLoaded([this](TObject*) { BitmapLoaded(); });
    FBitmapRect = FBitmap->BoundsRect();
}

TvxImage::~TvxImage() {
    // Handlers go first, so nothing the bitmap reports while it is being freed can call into a
    // half-destroyed image.
    FBitmap->SetOnChange(nullptr);
    FBitmap->SetOnLoaded(nullptr);
    FreeAndNil(FBitmap);
    FreeAndNil(FCopyBitmap);
    FreeAndNil(FPrescaled);
    FreeAndNil(FBitmapMargins);
}

// --- properties
// ---------------------------------------------------------------------------------------------

void TvxImage::SetBitmap(TvxBitmap* Value) {
    FBitmap->Assign(Value);
    Repaint();
}

// The copy is emptied by hand because its key names only wrap mode and size, not the picture: a
// new bitmap drawn at the same size would otherwise show the old pixels. The change handlers are
// not moved, so the returned bitmap still reports to this image. Nothing is repainted here.
TvxBitmap* TvxImage::ExchangeBitmap(TvxBitmap* Value) {
    TvxBitmap* previous = FBitmap;
    FBitmap = Value;
    if (FPrescaled) FPrescaled->SetSize(0, 0);
    FCacheKey.clear();
    return previous;
}

void TvxImage::SetWrapMode(TvxImageWrap Value) {
    if (FWrapMode == Value) return;
    FWrapMode = Value;
    Repaint();
}

void TvxImage::SetBitmapMargins(TvxBounds* Value) {
    FBitmapMargins->Assign(Value);
}

void TvxImage::SetBitmapOpacity(float Value) {
    if (FBitmapOpacity == Value) return;
    // The test above compares the raw value, so setting 1.5 on an opacity of 1 passes it, is
    // clamped to 1 again and costs just a redraw.
    FBitmapOpacity = Value < 0 ? 0 : Value > 1 ? 1 : Value;
    InvalidateRect(FBitmapRect);
}

void TvxImage::SetDisableInterpolation(bool Value) {
    FDisableInterpolation = Value;
}

void TvxImage::SetIsBuffered(bool Value) {
    if (FIsBuffered == Value) return;
    FIsBuffered = Value;
    // The copy is a snapshot of the moment buffering is turned on. BitmapChanged does not refresh
    // it; turning the property off and on takes a new one.
    FreeAndNil(FCopyBitmap);
    if (FIsBuffered) {
        FCopyBitmap = Create<TvxBitmap>(0, 0);
        FCopyBitmap->Assign(FBitmap);
    }
}

Variant TvxImage::GetData() {
    return ObjectToVariant(FBitmap);
}

void TvxImage::SetData(const Variant& Value) {
    // The object test must come first: an object value is itself a text, and would otherwise be
    // taken for a file name. An object that is not persistent is ignored.
    if (VarIsObject(Value)) {
        if (auto* source = dynamic_cast<TPersistent*>(VariantToObject(Value))) FBitmap->Assign(source);
        return;
    }
    if (VarIsStr(Value)) FBitmap->LoadFromFile(VarToStr(Value));
}

// --- geometry of the picture
// -----------------------------------------------------------------------------------

TvxRect TvxImage::InnerBitmapRect() const {
    return {FBitmapRect.Left, FBitmapRect.Top, FBitmapRect.Right - 1, FBitmapRect.Bottom - 1};
}

// Works from the bitmap rectangle last stored, not from the current size. For example, a 400 x 300
// picture whose rectangle is 200 wide gives 200 / 400 = 0.5.
float TvxImage::BitmapScale() {
    TvxBitmap* picture = Picture();
    if (!picture || picture->IsEmpty()) return 1;
    if (picture->Width() >= picture->Height())
        return vxRectWidth(FBitmapRect) / static_cast<float>(picture->Width());
    return vxRectHeight(FBitmapRect) / static_cast<float>(picture->Height());
}

// Looked up on each use rather than kept. The fallback to FBitmap lets callers test for an empty
// picture instead of a missing one.
TvxBitmap* TvxImage::Picture() {
    TvxBitmap* resource = vxResourceBitmap(FBitmap);
    return resource ? resource : FBitmap;
}

// --- hooks
// ------------------------------------------------------------------------------------------------------

void TvxImage::BitmapChanged() {
    UpdateEffects();
    // The copy is emptied, not freed; RefreshPrescaled never accepts an empty copy as up to date
    // and fills it again at the next paint that needs it.
    if (FPrescaled) FPrescaled->SetSize(0, 0);
    FCacheKey.clear();
    const TvxRect old = FBitmapRect;
    // Only the fitted rectangle depends on the picture's proportions and is worked out at once;
    // the other modes keep the old one until the next paint. The event fires here even when the
    // rectangle comes out the same.
    if (FWrapMode == vxImageFit) {
        TvxRect r = Picture()->BoundsRect();
        vxFitRect(r, LocalRect());
        FBitmapRect = vxTruncRect(r, false);
        DoBitmapRectChanged(old, FBitmapRect);
    }
    // The union also covers the old area, so a picture that got smaller leaves no remains around
    // it.
    InvalidateRect(vxUnionRect(old, FBitmapRect));
}

void TvxImage::DoBitmapRectChanged(const TvxRect&, const TvxRect&) {
    if (FOnBitmapRectChanged) FOnBitmapRectChanged(this);
}

void TvxImage::DoViewportBitmapRectChanged() {
    if (FOnViewportBitmapRectChanged) FOnViewportBitmapRectChanged(this);
}

void TvxImage::DoViewportPainted() {
    if (FOnViewportPainted) FOnViewportPainted(this);
}

void TvxImage::BitmapLoaded() {
    if (IsDestroying()) return;
    if (FOnBitmapLoaded) FOnBitmapLoaded(this);
    Repaint();
}

void TvxImage::DoResized() {
    TvxVisualObject::DoResized();
    // The viewport is mapped through the bitmap rectangle already stored, as resizing does not
    // recompute that one; the next paint does.
    const TvxRect old = FViewportDestination;
    UpdateViewport();
    if (!(old == FViewportDestination)) DoViewportBitmapRectChanged();
}

// --- viewport
// ----------------------------------------------------------------------------------------------------

void TvxImage::UpdateViewport() {
    GetViewportRects(FViewportRect, FViewportSource, FViewportDestination);
}

void TvxImage::UpdateBitmapRect() {
    TvxBitmap* picture = Picture();
    const TvxRect old = FBitmapRect;
    // With margins, an empty picture, or the original and tile modes the rectangle stays as the
    // last paint left it. The viewport is refreshed in each case, and after the rectangle, because
    // its scale comes from it.
    if (!picture->IsEmpty() && FBitmapMargins->MarginEmpty()) {
        if (FWrapMode == vxImageStretch) {
            FBitmapRect = vxTruncRect(LocalRect(), false);
        } else if (FWrapMode == vxImageFit) {
            TvxRect r = picture->BoundsRect();
            vxFitRect(r, LocalRect());
            FBitmapRect = vxTruncRect(r, false);
        }
    }
    UpdateViewport();
    if (!(FBitmapRect == old)) DoBitmapRectChanged(old, FBitmapRect);
}

void TvxImage::ResetViewport() {
    // Invalidates before clearing, while the old viewport is still known.
    InvalidateRect(FViewportRect);
    FViewportRect = {};
    FViewportSource = {};
    FViewportDestination = {};
}

void TvxImage::GetViewportRects(TvxRect& AViewport, TvxRect& ASource, TvxRect& ADestination) {
    // The update area is in absolute coordinates; it is brought into local ones and cut to the
    // object, so the viewport never reaches outside it. Note that MapViewportRect takes the
    // destination before the source.
    AViewport = vxRectConstrain(AbsoluteRectToLocal(UpdateRect()), {0, 0, FWidth, FHeight});
    MapViewportRect(AViewport, ADestination, ASource);
}

void TvxImage::MapViewportRect(const TvxRect& ARect, TvxRect& ADestination, TvxRect& ASource) {
    float sx = BitmapScale();
    if (sx == 0) sx = 1e-11f;
    float sy = sx;
    // A stretched picture scales each axis on its own; one factor would show only part of it, unstretched.
    TvxBitmap* picture = Picture();
    if (FWrapMode == vxImageStretch && FBitmapMargins->MarginEmpty() && !picture->IsEmpty()) {
        // For example, a 400 x 300 picture stretched to 800 x 300 has sx = 2 and sy = 1, so a view
        // of 200 x 100 at the origin needs source pixels 100 x 100.
        sx = vxRectWidth(FBitmapRect) / static_cast<float>(picture->Width());
        sy = vxRectHeight(FBitmapRect) / static_cast<float>(picture->Height());
        if (sx == 0) sx = 1e-11f;
        if (sy == 0) sy = 1e-11f;
    }
    TvxRect source = ARect;
    vxMultiplyRect(source, 1 / sx, 1 / sy);
    ASource = vxRectRound(vxRectConstrain(source, picture->BoundsRect()));
    // The destination is computed back from the rounded and clamped source, not taken from ARect,
    // so both rectangles describe the same whole pixels and the drawing does not shift while
    // scrolling.
    ADestination = ASource;
    vxMultiplyRect(ADestination, sx, sy);
}

// Reads the viewport stored by the last update. Without a bitmap, scene or canvas, or with the
// viewport off the canvas, ABitmap is left untouched.
void TvxImage::EnumViewportBitmap(TvxBitmap* ABitmap) {
    if (!ABitmap || !FScene) return;
    TvxCanvas* canvas = FScene->GetCanvas();
    if (!canvas) return;
    // Only what lies on the canvas: the copy clips nothing itself.
    TvxRect r = vxTruncRect(LocalRectToAbsolute(FViewportRect), false);
    r = vxRectConstrain(r, {0, 0, static_cast<float>(canvas->Width()), static_cast<float>(canvas->Height())});
    if (vxRectIsEmpty(r)) return;
    canvas->SaveRectToBitmap(r, ABitmap);
}

// --- painting
// ----------------------------------------------------------------------------------------------------

void TvxImage::DrawDesignFrame(TvxCanvas* ACanvas) {
    ACanvas->SetStrokeThickness(1);
    ACanvas->SetStrokeDash(vxDashDash);
    ACanvas->Stroke()->SetStyle(vxBrushSolid);
    ACanvas->Stroke()->SetSolidColor(DesignFrameColor);
    // Half a unit inside the edge, so a line of thickness 1 stays within the object. The dash is
    // set back to solid afterwards because later drawing uses the same canvas.
    ACanvas->DrawRect(vxInflatedRect(LocalRect(), -0.5f, -0.5f), 0, 0, AllCorners, AbsoluteOpacity(),
                      vxCornerRound);
    ACanvas->SetStrokeDash(vxDashSolid);
}

void TvxImage::RefreshPrescaled(TvxBitmap* APicture, const TvxRect& R, const TvxRect& Part) {
    // A zoom step changes the drawn size: only the part on view is resampled.
    const std::string key = std::to_string(static_cast<int>(FWrapMode)) + vxRectSizeToString(R, 3);
    // A part lying inside the one already held needs no new copy, so a shrinking or unchanged view
    // reuses it.
    const bool inside = Part.Left >= FPrescaledPart.Left && Part.Top >= FPrescaledPart.Top &&
                        Part.Right <= FPrescaledPart.Right && Part.Bottom <= FPrescaledPart.Bottom;
    if (FPrescaled && key == FCacheKey && inside && !FPrescaled->IsEmpty()) return;
    if (!FPrescaled) FPrescaled = Create<TvxBitmap>(0, 0);
    // The drawn picture covers the whole copy and replaces its pixels: the block needs no clearing.
    FPrescaled->SetSizeForOverwrite(int(Trunc(Part.Right - Part.Left)), int(Trunc(Part.Bottom - Part.Top)));
    // Records the truncated size actually allocated, not the part asked for, so the test above
    // never counts pixels the copy lacks.
    FPrescaledPart = {Part.Left, Part.Top, Part.Left + float(FPrescaled->Width()),
                      Part.Top + float(FPrescaled->Height())};
    if (!FPrescaled->IsEmpty()) {
        const float w = float(Trunc(R.Right - R.Left)), h = float(Trunc(R.Bottom - R.Top));
        if (TvxCanvas* canvas = FPrescaled->Canvas()) {
            canvas->BeginScene();
            // The whole picture is placed so that the part's corner falls on 0,0. For a drawn size
            // of 300 x 200 and a part from 100,40 to 150,80, the copy is 50 x 40 and the picture
            // goes from -100,-40 to 200,160.
            canvas->ReplaceWithBitmap(APicture, APicture->BoundsRect(),
                                      {-Part.Left, -Part.Top, w - Part.Left, h - Part.Top}, FDisableInterpolation);
            canvas->EndScene();
        } else {
            // The size was set without clearing, so with no canvas to draw on the pixels must be
            // blanked here.
            FPrescaled->Clear(0);
        }
    }
    FCacheKey = key;
}

void TvxImage::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    // Drawn before the test for an empty picture, so an image without one can still be seen in the
    // designer.
    if (SceneDesignTime() && !FLocked && !FPaintingElsewhere) DrawDesignFrame(canvas);
    TvxBitmap* picture = Picture();
    if (picture->IsEmpty()) return;

    const float o = AbsoluteOpacity() * FBitmapOpacity;
    // Taken before any drawing: the stretch branch overwrites the rectangle midway, and the
    // comparisons at the end need the values of the previous paint.
    const TvxRect oldBitmapRect = FBitmapRect;
    const TvxRect oldDestination = FViewportDestination;
    const float bw = static_cast<float>(picture->Width());
    const float bh = static_cast<float>(picture->Height());
    TvxRect last;
    auto draw = [&](TvxBitmap* bitmap, const TvxRect& src, const TvxRect& dst, bool fast) {
        canvas->DrawBitmap(bitmap, src, dst, o, fast, 1);
        last = dst;
    };

    if (!FBitmapMargins->MarginEmpty()) {
        // Corners keep their size, edges stretch along their edge, the centre both ways.
        const float l = FBitmapMargins->Left(), t = FBitmapMargins->Top();
        const float r = FBitmapMargins->Right(), b = FBitmapMargins->Bottom();
        // Cut positions in the picture and in the object. With a picture 30 wide, side margins of
        // 10 and an object 100 wide, the columns 0, 10, 20, 30 map to 0, 10, 90, 100: the middle
        // 10 pixels spread over 80.
        const float sx[4] = {0, l, bw - r, bw}, sy[4] = {0, t, bh - b, bh};
        const float dx[4] = {0, l, FWidth - r, FWidth}, dy[4] = {0, t, FHeight - b, FHeight};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                draw(picture, {sx[col], sy[row], sx[col + 1], sy[row + 1]},
                     {dx[col], dy[row], dx[col + 1], dy[row + 1]}, true);
    } else {
        switch (FWrapMode) {
        case vxImageOriginal: {
            // A picture drawn at its own size may be larger than the object, so it is clipped; the
            // saved state must be restored or the clip would stay for later drawing.
            const int state = canvas->SaveCanvas();
            canvas->IntersectClipRect(LocalRect());
            draw(picture, picture->BoundsRect(), picture->BoundsRect(), true);
            canvas->RestoreCanvas(state);
            break;
        }
        case vxImageFit: {
            TvxRect r = picture->BoundsRect();
            vxFitRect(r, LocalRect());
            r = vxTruncRect(r, false);
            if (FDoubleBuffered) {
                // The part is the whole drawn picture, so here the copy is remade only for a new
                // size, mode or picture. It is then drawn one to one.
                RefreshPrescaled(picture, r, {0, 0, vxRectWidth(r), vxRectHeight(r)});
                draw(FPrescaled, FPrescaled->BoundsRect(), r, true);
            } else {
                draw(picture, picture->BoundsRect(), r, FDisableInterpolation);
            }
            break;
        }
        case vxImageStretch: {
            const TvxRect r = vxTruncRect(LocalRect(), false);
            if (!FDoubleBuffered) {
                draw(picture, picture->BoundsRect(), r, FDisableInterpolation);
                break;
            }
            // The viewport is mapped through the rectangle the picture is stretched into now.
            FBitmapRect = r;
            // The limit is on the longer side: a picture 1000 wide shown 400 wide (0.4) uses the
            // copy, shown 600 wide (0.6) it is drawn directly from its visible pixels.
            if (BitmapScale() < 0.5f) {
                // The copy's pixels are local units of the drawn size; it holds the part on view.
                FViewportRect = vxRectConstrain(AbsoluteRectToLocal(UpdateRect()), {0, 0, FWidth, FHeight});
                const float w = float(Trunc(vxRectWidth(r))), h = float(Trunc(vxRectHeight(r)));
                const TvxRect drawn = w > 0 && h > 0 ? TvxRect{0, 0, w, h} : TvxRect{};
                FViewportSource = vxRectRound(vxRectConstrain(FViewportRect, drawn));
                FViewportDestination = FViewportSource;
                RefreshPrescaled(picture, r, FViewportSource);
                draw(FPrescaled, vxOffsetedRect(FViewportSource, -FPrescaledPart.Left, -FPrescaledPart.Top),
                     FViewportDestination, true);
            } else {
                UpdateViewport();
                draw(picture, FViewportSource, FViewportDestination, FDisableInterpolation);
            }
            // The draws above covered just the visible part; the bitmap rectangle has to be the
            // whole stretched area.
            last = r;
            break;
        }
        case vxImageTile: {
            const int state = canvas->SaveCanvas();
            canvas->IntersectClipRect(LocalRect());
            // The loops run up to and including the count, which makes up for rounding down: 90 /
            // 40 gives 2, and tiles at 0, 40 and 80 cover the width. A tile too many is clipped
            // away.
            const int64_t columns = Round(FWidth / bw), rows = Round(FHeight / bh);
            for (int64_t i = 0; i <= columns; ++i)
                for (int64_t j = 0; j <= rows; ++j) {
                    TvxRect dst = picture->BoundsRect();
                    vxOffsetRect(dst, bw * static_cast<float>(i), bh * static_cast<float>(j));
                    draw(picture, picture->BoundsRect(), dst, true);
                }
            canvas->RestoreCanvas(state);
            break;
        }
        }
    }

    FBitmapRect = vxTruncRect(last, false);
    // Remaps from the final rectangle before the events fire. This also turns the source back into
    // picture pixels after the shrunk stretch branch used it for positions in the drawn size.
    UpdateViewport();
    DoViewportPainted();
    if (!(FBitmapRect == oldBitmapRect)) DoBitmapRectChanged(oldBitmapRect, FBitmapRect);
    if (!(FViewportDestination == oldDestination)) DoViewportBitmapRectChanged();
}

} // namespace zf
