/*
 * Paints brush dabs into a mask bitmap that has the picture's size and shows the composed result
 * with a drawn cursor. A mouse press or drag goes through BrushAt, which records a point relative
 * to the picture, stamps it into the mask and marks the area for the next PaintLayer. Undo, redo
 * and output at another size work by replaying the recorded points through RenderPath, so the mask
 * can be rebuilt from the path. A stamp bitmap is shared by live painting and replay, and a replay
 * that changes it has to put the live one back. Mask, buffer and source picture must agree in
 * size, which InitBrush arranges.
 */
#include "viewer/brush_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/element_tree.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/screen.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"

namespace zf {

// The recorded values of a dab; Settings is not among them.
ZF_PUBLISHED(TcvMacPathPoint) {
    using T = TcvMacPathPoint;
    c.Property("X", &T::X, &T::SetX);
    c.Property("Y", &T::Y, &T::SetY);
    c.Property("Width", &T::Width, &T::SetWidth);
    c.Property("Height", &T::Height, &T::SetHeight);
    c.Property("Softness", &T::Softness, &T::SetSoftness);
    c.Property("Opacity", &T::Opacity, &T::SetOpacity);
    c.Property("BrushColor", &T::BrushColor, &T::SetBrushColor);
    c.Property("Angle", &T::Angle, &T::SetAngle);
    c.Property("BrushMode", &T::BrushMode, &T::SetBrushMode);
}
ZF_IMPLEMENT_CLASS(TcvMacPath)

ZF_PUBLISHED(TvxMacBrushLayer) {
    using T = TvxMacBrushLayer;
    // The defaults given here repeat the member initialisers of the class, so change both
    // together.
    c.Property("Radius", &T::Radius, &T::SetRadius).Default(20.0f);
    c.Property("Softness", &T::Softness, &T::SetSoftness).Default(0.5f);
    // Published as Opacity but bound to the brush's own value, since SetOpacity is overridden to
    // act on the brush instead of the visual object.
    c.Property("Opacity", &T::BrushOpacity, &T::SetOpacity).Default(1.0f);
    c.Property("BrushColor", &T::BrushColor, &T::SetBrushColor);
    c.Property("Angle", &T::Angle, &T::SetAngle).Default(0.0f);
    c.Property("PaintSoftSpot", &T::PaintSoftSpot, &T::SetPaintSoftSpot).Default(true);
    c.Property("PaintMask", &T::PaintMask, &T::SetPaintMask).Default(false);
    c.Property("SoftSpotColor", &T::SoftSpotColor, &T::SetSoftSpotColor);
    c.Property("BrushMode", &T::BrushMode, &T::SetBrushMode).Default(vxBrushModeNormal);
    c.Property("DisableInterpolation", &T::DisableInterpolation, &T::SetDisableInterpolation).Default(false);
    c.Property("OnBeforeUndo", &T::OnBeforeUndo, &T::SetOnBeforeUndo);
    c.Property("OnBeforeRedo", &T::OnBeforeRedo, &T::SetOnBeforeRedo);
    c.Property("OnAfterUndo", &T::OnAfterUndo, &T::SetOnAfterUndo);
    c.Property("OnAfterRedo", &T::OnAfterRedo, &T::SetOnAfterRedo);
    c.Property("OnUndoChanged", &T::OnUndoChanged, &T::SetOnUndoChanged);
}
ZF_IMPLEMENT_CLASS(TvxMacPaintBrush)

namespace {

// The whole-pixel part of R that lies in a W x H bitmap.
struct TPixelRect {
    // Right and Bottom are exclusive: Left 10 and Right 14 cover four pixels.
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
};

// Rounds to the nearest pixel, then clamps. A rectangle wholly outside collapses instead of
// turning negative: 120 to 150 in a bitmap 100 wide becomes 100 to 100, which Empty() reports.
TPixelRect Clipped(const TvxRect& R, int W, int H) {
    TPixelRect p{int(std::lround(R.Left)), int(std::lround(R.Top)), int(std::lround(R.Right)),
                 int(std::lround(R.Bottom))};
    p.Left = std::clamp(p.Left, 0, W);
    p.Right = std::clamp(p.Right, 0, W);
    p.Top = std::clamp(p.Top, 0, H);
    p.Bottom = std::clamp(p.Bottom, 0, H);
    return p;
}

// Copies the pixels of R from Source to the same place in Target (both of one size).
void CopyPart(TvxBitmap* Source, TvxBitmap* Target, const TPixelRect& R) {
    // A size mismatch copies nothing, because the row offsets of one bitmap would not fit the
    // other.
    if (R.Empty() || Source->Width() != Target->Width() || Source->Height() != Target->Height()) return;
    for (int y = R.Top; y < R.Bottom; ++y)
        std::memcpy(Target->Scanline(y) + R.Left, Source->Scanline(y) + R.Left,
                    sizeof(TvxColor) * size_t(R.Right - R.Left));
}

// A new bitmap holding the pixels of R from Source.
TvxBitmap* PartOf(TvxBitmap* Source, const TPixelRect& R) {
    // R must already be clipped to Source and not be empty; nothing is checked here. The caller
    // frees the result.
    auto* part = Create<TvxBitmap>(R.Right - R.Left, R.Bottom - R.Top);
    for (int y = R.Top; y < R.Bottom; ++y)
        std::memcpy(part->Scanline(y - R.Top), Source->Scanline(y) + R.Left,
                    sizeof(TvxColor) * size_t(R.Right - R.Left));
    return part;
}

// Writes Part back at R.
void PutPart(TvxBitmap* Part, TvxBitmap* Target, const TPixelRect& R) {
    // The counterpart of PartOf: Part must have the size of R, and R must lie inside Target.
    for (int y = R.Top; y < R.Bottom; ++y)
        std::memcpy(Target->Scanline(y) + R.Left, Part->Scanline(y - R.Top),
                    sizeof(TvxColor) * size_t(R.Right - R.Left));
}

} // namespace

// --- TcvMacPathPoint and TcvMacPath -------------------------------------------------------------------------

TcvMacPathPoint::TcvMacPathPoint(TCollection* collection) : TXOMObject(collection) {}

void TcvMacPathPoint::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FSettings = Create<TcvElement>();
}

void TcvMacPathPoint::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FSettings);
}

// Takes edges and stores a position with a size, the inverse of Rect().
void TcvMacPathPoint::SetRect(const TvxRect& Value) {
    FX = Value.Left;
    FY = Value.Top;
    FWidth = Value.Right - Value.Left;
    FHeight = Value.Bottom - Value.Top;
}

TcvMacPath::TcvMacPath(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvMacPathPoint::StaticClass(), owner, name) {}

TcvMacPathPoint* TcvMacPath::Items(int index) const {
    return static_cast<TcvMacPathPoint*>(TXOMClass::Items(index));
}

void TcvMacPath::SetItems(int index, TOMObject* value) { TXOMClass::SetItems(index, value); }

TcvMacPathPoint* TcvMacPath::AddRect(const TvxRect& Bounds, const TvxRect& R) {
    auto* point = static_cast<TcvMacPathPoint*>(Add());
    // The divisor is one more than the size, while RenderPoint multiplies by the plain size. In a
    // picture 99 wide, a dab from 20 to 60 is stored as 0.2 with width 0.4 and drawn from 19.8 to
    // 59.4.
    const float w = vxRectWidth(Bounds) + 1, h = vxRectHeight(Bounds) + 1;
    if (w * h != 0) {
        point->SetX(R.Left / w);
        point->SetY(R.Top / h);
        point->SetWidth((R.Right - R.Left) / w);
        point->SetHeight((R.Bottom - R.Top) / h);
    }
    return point;
}

// Works on the relative rectangles: X 0.4 with width 0.2 and Factor 2 has its centre at 0.5 and
// becomes 0.3 to 0.7. The mask is not repainted here, so the change shows after the next replay.
void TcvMacPath::Scale(float Factor) {
    for (int i = 0; i < Count(); ++i) {
        TcvMacPathPoint* p = Items(i);
        const float cx = p->X() + p->Width() / 2, cy = p->Y() + p->Height() / 2;
        const float w = p->Width() * Factor, h = p->Height() * Factor;
        p->SetRect({cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2});
    }
}

// --- TvxMacBrushLayer ---------------------------------------------------------------------------------------

TvxMacBrushLayer::TvxMacBrushLayer(TComponent* AOwner) : TvxVisualObject(AOwner) {}

// The bitmaps, shape and path are created before the bounds are set and the first stamp is built,
// because those steps can reach code that uses them.
void TvxMacBrushLayer::AfterConstruction() {
    TvxVisualObject::AfterConstruction();
    FMaskBitmap = Create<TvxBitmap>(0, 0);
    FBuffer = Create<TvxBitmap>(0, 0);
    FBrushBitmap = Create<TvxBitmap>(0, 0);
    FStampCopy = Create<TvxBitmap>(0, 0);
    FBrushShape = Create<TvxPathData>();
    FPath = Create<TcvMacPath>();
    // The brush cursor is drawn instead of the pointer.
    SetCursor(lcl::crNone);
    // The qualified call goes straight to the base version and bypasses overrides of SetHitTest.
    TvxVisualObject::SetHitTest(true);
    SetAlign(vaNone);
    SetClipChildren(true);
    SetBounds(0, 0, 0, 0);
    UpdateBrush();
}

void TvxMacBrushLayer::BeforeDestruction() {
    TvxVisualObject::BeforeDestruction();
    FreeAndNil(FBrushShape);
    FreeAndNil(FBrushBitmap);
    FreeAndNil(FStampCopy);
    FreeAndNil(FMaskBitmap);
    FreeAndNil(FBuffer);
    // These entries point at points owned by the path, so they are dropped before the path is
    // freed.
    FUndo.clear();
    FLastStrokeStart = nullptr;
    FreeAndNil(FPath);
    FreeRedo();
}

// Undone points have been taken out of the path, so this list is their sole owner and must free
// them itself.
void TvxMacBrushLayer::FreeRedo() {
    for (TcvMacPathPoint* point : FRedo) point->Free();
    FRedo.clear();
}

void TvxMacBrushLayer::SetRadius(float Value) {
    if (Value < 0) Value = 0;
    if (Value == FRadius) return;
    // The cursor area depends on the radius: the old area is invalidated before the change and the
    // new one after it, or a shrinking cursor would leave its outer ring behind.
    InvalidateCursor();
    FRadius = Value;
    UpdateBrush();
    InvalidateCursor();
}

void TvxMacBrushLayer::SetSoftness(float Value) {
    Value = std::clamp(Value, 0.0f, 1.0f);
    if (Value == FSoftness) return;
    FSoftness = Value;
    UpdateBrush();
    InvalidateFull();
}

void TvxMacBrushLayer::SetOpacity(float Value) {
    Value = std::clamp(Value, 0.0f, 1.0f);
    if (Value == FBrushOpacity) return;
    FBrushOpacity = Value;
    UpdateBrush();
    InvalidateCursor();
}

void TvxMacBrushLayer::SetBrushColor(const std::string& Value) {
    if (Value == FBrushColor) return;
    FBrushColor = Value;
    UpdateBrush();
}

void TvxMacBrushLayer::SetAngle(float Value) {
    if (Value == FAngle) return;
    // InvalidateCursor widens its area when the angle is not 0, so it has to run with the old
    // angle as well as the new one.
    InvalidateCursor();
    FAngle = Value;
    UpdateBrush();
    InvalidateCursor();
}

void TvxMacBrushLayer::SetPaintMask(bool Value) {
    if (Value == FPaintMask) return;
    FPaintMask = Value;
    Repaint();
}

void TvxMacBrushLayer::SetHitTest(bool Value) {
    TvxVisualObject::SetHitTest(Value);
    // Ends a stroke in progress, so that later mouse moves add no more dabs.
    if (!Value) FPainting = false;
}

void TvxMacBrushLayer::SetBitmap(TvxBitmap* Value) {
    // Null and the current bitmap are ignored. If the same bitmap object gets new contents,
    // ResetBitmap has to be called to pick them up. The pointer is not owned, so the bitmap must
    // stay alive while the layer uses it.
    if (!Value || Value == FBitmap) return;
    FBitmap = Value;
    Reset();
}

void TvxMacBrushLayer::UpdateBrush() { BuildStamp(FBrushColor, FAngle, FBrushOpacity, FSoftness, FRadius); }

// Builds the stamp in a fixed order: shape, blur, opacity, rotation. The arguments may be the live
// brush or a recorded dab, so overrides called from here should read the stamp fields and not the
// brush properties.
void TvxMacBrushLayer::BuildStamp(const std::string& AColor, float AAngle, float AOpacity, float ASoftness,
                                  float ARadius) {
    if (!FBrushBitmap) return;
    // With radius 20 and softness 0.5, n is 40 and the inset 7.5, so the inner rectangle runs from
    // 7.5 to 32.5. The blur below is half the difference of the widths, (40 - 25) / 2 = 7.5,
    // rounded to 8. A radius under 0.5 gives n = 0 and nothing to draw.
    const int n = int(Trunc(2 * ARadius));
    FBrushBitmap->SetSize(n, n);
    FStampRect = {0, 0, float(n), float(n)};
    const float inset = 0.75f * ARadius * ASoftness;
    FInnerStampRect = {inset, inset, n - inset, n - inset};
    BuildBrushShape();
    FBrushBitmap->Clear(0);
    // Hands the colour to FillBrushShape, which takes no arguments; during a replay it can differ
    // from FBrushColor.
    FStampColor = AColor;
    FillBrushShape();
    if (ASoftness > 0) FBrushBitmap->Blur(int(std::lround((vxRectWidth(FStampRect) - vxRectWidth(FInnerStampRect)) / 2)));
    if (AOpacity < 1 && !FBrushBitmap->IsEmpty()) {
        TvxColor* bits = FBrushBitmap->Bits();
        // Counts n by n pixels, so no earlier step may change the bitmap's size.
        const int64_t count = int64_t(n) * n;
        for (int64_t k = 0; k < count; ++k) {
            // The pixels are premultiplied, so alpha cannot be scaled alone: the colour is
            // restored, alpha reduced and the colour multiplied again. Alpha 255 at opacity 0.5
            // becomes 127.
            const TvxColor u = vxUnpremultyAlpha(bits[k]);
            const auto alpha = uint32_t(Trunc(float(u >> 24) * AOpacity));
            bits[k] = vxPremultyAlpha((u & 0x00FFFFFFu) | (alpha << 24));
        }
        FBrushBitmap->Changed();
    }
    if (AAngle != 0 && !FBrushBitmap->IsEmpty()) FBrushBitmap->Rotate(AAngle, 0);
    BrushBitmapChanged();
}

void TvxMacBrushLayer::BuildBrushShape() {
    FBrushShape->Clear();
    FBrushShape->AddEllipse(FStampRect);
}

void TvxMacBrushLayer::FillBrushShape() {
    if (FBrushBitmap->IsEmpty()) return;
    TvxCanvas* canvas = FBrushBitmap->Canvas();
    if (!canvas || !canvas->BeginScene()) return;
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetColor(FStampColor);
    canvas->FillPath(FBrushShape, FStampRect, 1);
    canvas->EndScene();
    FBrushBitmap->Changed();
}

// Taken from the width alone and used for both axes, so the layer must keep the picture's
// proportions. A layer 400 wide over a picture 800 wide gives 0.5.
float TvxMacBrushLayer::BitmapScale() const {
    if (!FBitmap || FBitmap->Width() == 0) return 1;
    return Width() / float(FBitmap->Width());
}

void TvxMacBrushLayer::BitmapBounds(const TvxRect& R) { SetBounds(R.Left, R.Top, vxRectWidth(R), vxRectHeight(R)); }

// The stamp rectangle centred on the pointer, in layer coordinates: radius 20 at (100, 100) gives
// 80 to 120 on both axes.
TvxRect TvxMacBrushLayer::CursorRect() const {
    return vxOffsetRectRect(FStampRect, FMousePos.X - FRadius, FMousePos.Y - FRadius);
}

void TvxMacBrushLayer::InvalidateCursor() {
    TvxRect r = CursorRect();
    vxInflateRect(r, 2, 2);
    // A turned stamp can reach beyond its upright rectangle, so the area is doubled in width and
    // height about its centre.
    if (FAngle != 0) vxInflateRect(r, vxRectWidth(r) / 2, vxRectHeight(r) / 2);
    InvalidateRect(r);
}

void TvxMacBrushLayer::InvalidateFull() {
    FFullRepaint = true;
    Repaint();
}

// Reads the pointer from the scene, for when the layer moves beneath it without a mouse event.
// Without a scene the last position stays.
void TvxMacBrushLayer::UpdateMousePos() {
    if (!Scene()) return;
    FMousePos = AbsoluteToLocal(SceneMouseCursorPos());
    InvalidateCursor();
}

TvxMacBrushMode TvxMacBrushLayer::ModeForKeys(TShiftState Shift) const {
    // The pair must be tested first, because the test for Alt alone would also match it.
    if (Shift.Contains(ssAlt) && Shift.Contains(ssShift)) return vxBrushModePaint;
    if (Shift.Contains(ssAlt)) return vxBrushModeInvert;
    return FBrushMode;
}

void TvxMacBrushLayer::BrushAt(const TvxPoint& P, TvxMacBrushMode Mode) {
    // A new dab ends the chance to redo: the undone points are freed before the path grows.
    FreeRedo();
    const float scale = BitmapScale();
    // Layer coordinates become picture pixels. At scale 0.5 a click at 100 lands on picture pixel
    // 200, and a radius of 20 covers 40 picture pixels.
    const TvxPoint q{P.X / scale, P.Y / scale};
    const float r = FRadius / scale;
    TcvMacPathPoint* point = FPath->AddRect(FTargetRect, {q.X - r, q.Y - r, q.X + r, q.Y + r});
    point->SetOpacity(FBrushOpacity);
    point->SetSoftness(FSoftness);
    point->SetBrushColor(FBrushColor);
    point->SetAngle(FAngle);
    point->SetBrushMode(Mode);
    // The point carries its full brush settings by now, but the mask does not show it yet.
    PointAdded(point);
    // Draws with the live stamp, which matches the settings just recorded; RenderPoint stretches
    // it to the dab's rectangle.
    RenderPoint(point, FMaskBitmap);
    // The display catches up with every dab, also those the pointer has moved on from before a repaint.
    const TvxRect dab = point->Rect();
    const float w = float(FMaskBitmap->Width()), h = float(FMaskBitmap->Height());
    const TvxRect inMask{dab.Left * w, dab.Top * h, dab.Right * w, dab.Bottom * h};
    FPendingDirty = vxRectWidth(FPendingDirty) > 0 ? vxUnionRect(FPendingDirty, inMask) : inMask;
    DoUndoChanged();
}

void TvxMacBrushLayer::PointAdded(TcvMacPathPoint*) {}
void TvxMacBrushLayer::PrepareStamp(TcvMacPathPoint*, TvxBitmap*, const TvxRect&) {}

// Draws whatever stamp is current and does not look at the point's colour, softness, opacity or
// angle. A caller replaying older points must build the fitting stamp first, as RenderPath does.
void TvxMacBrushLayer::RenderPoint(TcvMacPathPoint* Pt, TvxBitmap* B) {
    if (!B) B = FMaskBitmap;
    if (!Pt || !B || B->IsEmpty() || FBrushBitmap->IsEmpty()) return;
    const float W = float(B->Width()), H = float(B->Height());
    const TvxRect dab{W * Pt->X(), H * Pt->Y(), W * Pt->X() + W * Pt->Width(), H * Pt->Y() + H * Pt->Height()};
    // A copy of the stamp for this dab, in a bitmap kept from dab to dab: a replay draws hundreds.
    TvxBitmap* stamp = FStampCopy;
    stamp->SetSize(FBrushBitmap->Width(), FBrushBitmap->Height());
    std::memcpy(stamp->Bits(), FBrushBitmap->Bits(), sizeof(TvxColor) * size_t(stamp->Width()) * size_t(stamp->Height()));
    // Inverting and PrepareStamp work on the copy, so the shared stamp stays intact for the next
    // dab. The other two modes draw the stamp as it is.
    if (Pt->BrushMode() == vxBrushModeInvert) stamp->InvertColors();
    PrepareStamp(Pt, stamp, dab);
    B->DrawBitmap(stamp, stamp->BoundsRect(), dab, 1, FDisableInterpolation);
}

void TvxMacBrushLayer::RenderPath(TcvMacPath* APath, TvxBitmap* B) {
    if (!B) B = FMaskBitmap;
    if (!APath || !B) return;
    // A stamp depends on the radius only through its whole-pixel size and blur: dabs whose recorded sizes
    // differ by rounding (as they do along a stroke) share one stamp instead of each building its own.
    auto samePixels = [](float a, float b, float softness) {
        // At softness 0.5, radii 19.8 and 19.9 both give 39 pixels and an inset rounded to 7, so
        // they share a stamp; radius 20 gives 40 pixels and needs another.
        return Trunc(2 * a) == Trunc(2 * b) && std::lround(0.75f * a * softness) == std::lround(0.75f * b * softness);
    };
    // These hold the values the current stamp was built from, not those of the previous dab, so
    // small differences cannot add up unnoticed along a stroke.
    float radius = FRadius, softness = FSoftness, opacity = FBrushOpacity, angle = FAngle;
    std::string color = FBrushColor;
    bool live = true; // the stamp is the layer's own
    const float W = float(B->Width());
    for (int i = 0; i < APath->Count(); ++i) {
        TcvMacPathPoint* p = APath->Items(i);
        // The recorded width is relative, so the radius follows the target: width 0.1 means radius
        // 40 on a bitmap 800 wide and 200 on one 4000 wide.
        const float r = W * p->Width() / 2;
        if (!samePixels(r, radius, p->Softness()) || p->Softness() != softness || p->Opacity() != opacity ||
            p->BrushColor() != color || p->Angle() != angle) {
            radius = r;
            softness = p->Softness();
            opacity = p->Opacity();
            color = p->BrushColor();
            angle = p->Angle();
            BuildStamp(color, angle, opacity, softness, radius);
            live = false;
        }
        RenderPoint(p, B);
    }
    // Restores the live stamp. Its rectangles also place the cursor, so leaving a replayed stamp
    // would affect both the next dab and the ring.
    if (!live) UpdateBrush();
}

// Draws over what the mask already holds; nothing is cleared first, unlike in Undo and Redo.
void TvxMacBrushLayer::ApplyPath() { ApplyPathToBitmap(FMaskBitmap); }
void TvxMacBrushLayer::ApplyPathToBitmap(TvxBitmap* B) { RenderPath(FPath, B); }

void TvxMacBrushLayer::ApplyToBitmap(TvxBitmap* B) {
    if (!B) return;
    // The mask and buffer are borrowed at B's size and the strokes replayed at that resolution,
    // instead of enlarging the mask on screen.
    InitBrush(B->BoundsRect());
    ResetBuffer(FBuffer);
    RenderPath(FPath, FMaskBitmap);
    ComposeBuffer(FBuffer, B->BoundsRect());
    B->Assign(FBuffer);
    // Returns the mask and buffer to the picture's size. The buffer holds no strokes until the
    // full repaint requested below composes it again.
    InitBrush(FTargetRect);
    ResetBuffer(FBuffer);
    RenderPath(FPath, FMaskBitmap);
    InvalidateFull();
}

void TvxMacBrushLayer::Reset() {
    // The stroke markers point into the path, so they go before its points do.
    FLastStrokeStart = nullptr;
    FUndo.clear();
    FreeRedo();
    FPath->Clear();
    FBuffer->Clear(0);
    ResetBitmap();
}

// Keeps the strokes: it takes the picture's current size and replays the path on a fresh mask.
// Without a picture the target is empty and the mask becomes 0 by 0.
void TvxMacBrushLayer::ResetBitmap() {
    FTargetRect = FBitmap ? FBitmap->BoundsRect() : TvxRect{};
    InitBrush(FTargetRect);
    ResetBuffer(FBuffer);
    RenderPath(FPath, FMaskBitmap);
    InvalidateFull();
}

void TvxMacBrushLayer::InitBrush(const TvxRect& R) {
    const int w = int(std::lround(vxRectWidth(R))), h = int(std::lround(vxRectHeight(R)));
    // If either side is 0 both become 0. The product is taken in 64 bits so that large sizes
    // cannot overflow it.
    if (int64_t(w) * h == 0)
        FMaskBitmap->SetSize(0, 0);
    else
        FMaskBitmap->SetSize(w, h);
    FMaskBitmap->Clear(0);
    ResetBuffer(FBuffer);
}

void TvxMacBrushLayer::ResetBuffer(TvxBitmap* B) {
    if (!B) return;
    B->SetSize(FMaskBitmap->Width(), FMaskBitmap->Height());
    B->Clear(0);
}

// Here the shown result is the mask itself; overrides can combine it with other bitmaps. R is in
// mask pixels.
void TvxMacBrushLayer::ComposeBuffer(TvxBitmap* T, const TvxRect& R) {
    if (!T) return;
    CopyPart(FMaskBitmap, T, Clipped(R, T->Width(), T->Height()));
    T->Changed();
}

// Moves the points from the last stroke's start to the end of the path into the redo list, then
// rebuilds the mask from the rest.
void TvxMacBrushLayer::Undo() {
    if (!CanUndo()) return;
    int start = FPath->Count();
    for (int i = 0; i < FPath->Count(); ++i)
        if (FPath->Items(i) == FLastStrokeStart) {
            start = i;
            break;
        }
    std::vector<TcvMacPathPoint*> taken;
    while (FPath->Count() > start) {
        TcvMacPathPoint* p = FPath->Items(start);
        // Leaving the collection shortens the path, so the same index then holds the next point
        // and the loop ends.
        p->SetCollection(nullptr);
        taken.push_back(p);
    }
    // Earlier strokes go in front, which keeps path order. With strokes a1 a2 and b1, the first
    // undo leaves b1 in the list and the second makes it a1 a2 b1.
    FRedo.insert(FRedo.begin(), taken.begin(), taken.end());
    auto it = std::find(FUndo.begin(), FUndo.end(), FLastStrokeStart);
    FUndo.erase(it, FUndo.end());
    FLastStrokeStart = FUndo.empty() ? nullptr : FUndo.back();
    DoUndoChanged();
    ResetBuffer(FBuffer);
    // Runs when the points have already left the path but the mask still shows them.
    DoBeforeUndo();
    // The mask is painted again from the strokes that remain.
    FMaskBitmap->Clear(0);
    RenderPath(FPath, FMaskBitmap);
    DoAfterUndo();
    InvalidateFull();
}

void TvxMacBrushLayer::Redo() {
    if (!CanRedo()) return;
    TcvMacPathPoint* first = FRedo.front();
    // All undone points return together and get one marker, so after two undos a single redo
    // restores both strokes, and the next undo removes them as one.
    for (TcvMacPathPoint* p : FRedo) p->SetCollection(FPath);
    FRedo.clear();
    FLastStrokeStart = first;
    FUndo.push_back(first);
    DoUndoChanged();
    ResetBuffer(FBuffer);
    DoBeforeRedo();
    FMaskBitmap->Clear(0);
    RenderPath(FPath, FMaskBitmap);
    DoAfterRedo();
    InvalidateFull();
}

void TvxMacBrushLayer::DoBeforeUndo() {
    if (FOnBeforeUndo) FOnBeforeUndo(this);
}
void TvxMacBrushLayer::DoBeforeRedo() {
    if (FOnBeforeRedo) FOnBeforeRedo(this);
}
void TvxMacBrushLayer::DoAfterUndo() {
    if (FOnAfterUndo) FOnAfterUndo(this);
}
void TvxMacBrushLayer::DoAfterRedo() {
    if (FOnAfterRedo) FOnAfterRedo(this);
}
void TvxMacBrushLayer::DoUndoChanged() {
    if (FOnUndoChanged) FOnUndoChanged(this);
}

void TvxMacBrushLayer::DoResized() {
    // The scale between layer and picture has changed, so the next paint composes the whole
    // buffer. The mask keeps the picture's size and needs no rebuild.
    FFullRepaint = true;
    TvxVisualObject::DoResized();
}

void TvxMacBrushLayer::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxVisualObject::MouseDown(Button, Shift, X, Y);
    FMousePos = {X, Y};
    FPainting = HitTest() && Button == mbLeft;
    if (FPainting) {
        // Capturing the mouse lets the stroke continue when the pointer leaves the layer.
        Capture();
        // The dab comes first: the marker stored below is the point it has just added, which is
        // the stroke's first.
        BrushAt(FMousePos, ModeForKeys(Shift));
        if (FPath->Count() > 0) {
            FLastStrokeStart = FPath->Items(FPath->Count() - 1);
            FUndo.push_back(FLastStrokeStart);
        }
    }
    InvalidateCursor();
}

void TvxMacBrushLayer::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    // Invalidates the old cursor position; the call at the end covers the new one.
    InvalidateCursor();
    TvxVisualObject::MouseMove(Shift, X, Y, Dx, Dy);
    FMousePos = {X, Y};
    if (FPainting) {
        // The keys are read from the keyboard and not from Shift, then translated between two
        // separate shift types. Just Alt and Shift are carried over because ModeForKeys looks at
        // no others.
        const lcl::TShiftState held = KeyboardShiftState();
        TShiftState keys;
        if (held.Contains(lcl::ssAlt)) keys.Include(ssAlt);
        if (held.Contains(lcl::ssShift)) keys.Include(ssShift);
        BrushAt(FMousePos, ModeForKeys(keys));
    }
    InvalidateCursor();
}

void TvxMacBrushLayer::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxVisualObject::MouseUp(Button, Shift, X, Y);
    FPainting = false;
    if (Captured()) ReleaseCapture();
    InvalidateCursor();
}

void TvxMacBrushLayer::MouseEnter() { TvxVisualObject::MouseEnter(); }

void TvxMacBrushLayer::MouseLeave() {
    // A stroke in progress keeps its capture and position when the pointer crosses the edge.
    if (FPainting) return;
    TvxVisualObject::MouseLeave();
    if (Captured()) ReleaseCapture();
    InvalidateCursor();
    // Parks the cursor outside the layer: with radius 20 it lies from -60 to -20, where the
    // clipping in PaintLayer hides it.
    FMousePos = {-2 * FRadius, -2 * FRadius};
    InvalidateCursor();
}

void TvxMacBrushLayer::AfterPaint() {
    TvxVisualObject::AfterPaint();
    if (TvxCanvas* canvas = Canvas()) {
        // PaintLayer draws in layer coordinates, so the layer's own matrix has to be set first.
        canvas->SetMatrix(AbsoluteMatrix());
        PaintLayer(canvas);
    }
}

void TvxMacBrushLayer::PaintLayer(TvxCanvas* ACanvas) {
    if (!ACanvas) return;
    const TvxRect cursor = CursorRect();
    const TvxRect whole{0, 0, vxRectWidth(FTargetRect), vxRectHeight(FTargetRect)};
    TvxRect dirty = whole;
    if (!FFullRepaint) {
        const float scale = BitmapScale();
        // The cursor is in layer units and the buffer in picture pixels: at scale 0.5 a cursor
        // from 80 to 120 covers picture pixels 160 to 240.
        const TvxRect inPicture{cursor.Left / scale, cursor.Top / scale, cursor.Right / scale,
                                cursor.Bottom / scale};
        // Includes the dabs stamped since the last paint, which may lie away from where the
        // pointer is now.
        const TvxRect wanted = vxRectWidth(FPendingDirty) > 0 ? vxUnionRect(inPicture, FPendingDirty) : inPicture;
        if (!vxIntersectRect(dirty, wanted, whole)) dirty = {};
    }
    FPendingDirty = {};
    // Grows outwards to whole pixels, since the later rounding could drop a partly covered edge:
    // 20.2 would round to 20, but becomes 21 here.
    dirty = {std::floor(dirty.Left), std::floor(dirty.Top), std::ceil(dirty.Right), std::ceil(dirty.Bottom)};
    if (vxRectWidth(dirty) > 0 && vxRectHeight(dirty) > 0) ComposeBuffer(FBuffer, dirty);

    const int state = ACanvas->SaveCanvas();
    ACanvas->IntersectClipRect(LocalRect());
    const float opacity = AbsoluteOpacity();
    if (!FBuffer->IsEmpty()) {
        if (FPaintMask) {
            // The tint goes on a copy, so the buffer stays correct for later partial updates.
            auto* shown = Create<TvxBitmap>(0, 0);
            shown->Assign(FBuffer);
            auto* yellow = Create<TvxBitmap>(FBuffer->Width(), FBuffer->Height());
            yellow->Clear(0xFFFFFF00);
            shown->BlendWithMask(yellow, FMaskBitmap);
            ACanvas->DrawBitmap(shown, shown->BoundsRect(), LocalRect(), opacity, FDisableInterpolation, 1);
            yellow->Free();
            shown->Free();
        } else {
            ACanvas->DrawBitmap(FBuffer, FBuffer->BoundsRect(), LocalRect(), opacity, FDisableInterpolation, 1);
        }
    }
    FFullRepaint = false;

    // The cursor is drawn only while the layer accepts the mouse.
    if (HitTest()) {
        ACanvas->Fill()->SetStyle(vxBrushSolid);
        ACanvas->Fill()->SetColor("#FFFFFFFF");
        ACanvas->Stroke()->SetStyle(vxBrushSolid);
        TvxRect ring = cursor;
        vxInflateRect(ring, -1, -1);
        ACanvas->Stroke()->SetColor(FSoftSpotColor);
        ACanvas->DrawEllipse(ring, opacity);
        ACanvas->SetStrokeThickness(0.5f);
        ACanvas->Stroke()->SetColor("#FF000000");
        ACanvas->DrawEllipse(ring, opacity);
        if (FPaintSoftSpot) {
            TvxRect inner = vxOffsetRectRect(FInnerStampRect, FMousePos.X - FRadius, FMousePos.Y - FRadius);
            ACanvas->Stroke()->SetColor("#FF000000");
            ACanvas->DrawEllipse(inner, opacity / 2);
            vxInflateRect(inner, -1, -1);
            ACanvas->Stroke()->SetColor(FSoftSpotColor);
            ACanvas->DrawEllipse(inner, opacity / 2);
        }
        ACanvas->FillEllipse(cursor, opacity / 10);
        // A cursor 40 wide gets arms of 2; at a width of 20 or less the cross is left out.
        const float arm = vxRectWidth(cursor) / 20;
        if (arm > 1) {
            const TvxPoint c{(cursor.Left + cursor.Right) / 2, (cursor.Top + cursor.Bottom) / 2};
            auto cross = [&](float len, const std::string& color) {
                ACanvas->Stroke()->SetColor(color);
                ACanvas->DrawLine({c.X - len, c.Y}, {c.X + len, c.Y}, opacity);
                ACanvas->DrawLine({c.X, c.Y - len}, {c.X, c.Y + len}, opacity);
            };
            cross(arm - 1, "#FF000000");
            cross(arm, FSoftSpotColor);
        }
    }
    ACanvas->RestoreCanvas(state);
}

// --- TvxMacPaintBrush ---------------------------------------------------------------------------------------

TvxMacPaintBrush::TvxMacPaintBrush(TComponent* AOwner) : TvxMacBrushLayer(AOwner) {}

void TvxMacPaintBrush::AfterConstruction() {
    // Created before the base runs, so that it exists if base code reaches an override that uses
    // it.
    FSource = Create<TvxBitmap>(0, 0);
    TvxMacBrushLayer::AfterConstruction();
    SetRadius(20);
}

void TvxMacPaintBrush::BeforeDestruction() {
    TvxMacBrushLayer::BeforeDestruction();
    FreeAndNil(FSource);
}

void TvxMacPaintBrush::InitBrush(const TvxRect& R) {
    // The base call already invokes the overridden ResetBuffer, which copies FSource as it was
    // before this rebuild. That is why the buffer is reset again at the end.
    TvxMacBrushLayer::InitBrush(R);
    FSource->SetSize(FMaskBitmap->Width(), FMaskBitmap->Height());
    FSource->Clear(0);
    if (FBitmap && !FBitmap->IsEmpty() && !FSource->IsEmpty())
        FSource->DrawBitmap(FBitmap, FBitmap->BoundsRect(), FSource->BoundsRect(), 1, false);
    ResetBuffer(FBuffer);
}

void TvxMacPaintBrush::ResetBuffer(TvxBitmap* B) {
    TvxMacBrushLayer::ResetBuffer(B);
    // The starting state is the plain picture instead of an empty bitmap.
    if (B && FSource) B->Assign(FSource);
}

// Composes from the untouched picture and not from T, so repeating it over the same area does not
// deepen the tint.
void TvxMacPaintBrush::ComposeBuffer(TvxBitmap* T, const TvxRect& R) {
    if (!T || FSource->Width() != T->Width() || FSource->Height() != T->Height()) return;
    const TPixelRect part = Clipped(R, T->Width(), T->Height());
    if (part.Empty()) return;
    // The picture, colour and mask pieces share the size of the part, which keeps the cost of a
    // small update low. The mask is cut with the same rectangle, relying on InitBrush having given
    // FSource the mask's size.
    TvxBitmap* picture = PartOf(FSource, part);
    auto* colour = Create<TvxBitmap>(part.Right - part.Left, part.Bottom - part.Top);
    colour->Clear(vxStrToColor(FBrushColor));
    TvxBitmap* mask = PartOf(FMaskBitmap, part);
    picture->BlendWithMask(colour, mask);
    PutPart(picture, T, part);
    T->Changed();
    mask->Free();
    colour->Free();
    picture->Free();
}

} // namespace zf
