/*
 * Draws a gradient as a bar with its stops as small circles beneath, and lets the mouse select,
 * add, move and delete stops. The control owns its TvxGradient; changes to it arrive at DoChanged,
 * which fires OnChange and shows the current stop's colour in the linked picker. FCurrentPoint, an
 * index into the stops, ties the mouse methods, the picker and the painting together, so code that
 * inserts, reorders or deletes stops has to adjust it too. A press on a stop sets FMoving, which
 * the moves depend on and the release clears.
 */
#include "vector/controls/gradient_edit.h"

#include <algorithm>

#include "vector/core/brush.h"
#include "vector/core/canvas.h"

namespace zf {

ZF_PUBLISHED(TvxGradientEdit) {
    using C = TvxGradientEdit;
    c.Property("CanAddDel", &C::CanAddDel, &C::SetCanAddDel).Default(true);
    c.Property("ColorPicker", [](const C& o) -> TComponent* { return o.ColorPicker(); },
               [](C& o, TComponent* v) { o.SetColorPicker(As<TvxColorPicker>(v)); });
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("OnSelectPoint", &C::OnSelectPoint, &C::SetOnSelectPoint);
}

TvxGradientEdit::TvxGradientEdit(TComponent* AOwner) : TvxControl(AOwner) {
    FGradient = Create<TvxGradient>();
    FGradient->SetOnChanged([this](TObject*) { DoChanged(); });
    SetWidth(200);
    SetHeight(20);
    SetAutoCapture(true);
}

TvxGradientEdit::~TvxGradientEdit() {
    FreeAndNil(FBitmap);
    FreeAndNil(FGradient);
}

void TvxGradientEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TvxControl::Notification(AComponent, Operation);
    // The picker is not owned here; forgetting it on removal keeps UpdateGradient from using a
    // destroyed object.
    if (Operation == opRemove && AComponent == FColorPicker) FColorPicker = nullptr;
}

void TvxGradientEdit::SetGradient(TvxGradient* Value) {
    FGradient->Assign(Value);
    // A replaced gradient may have fewer stops than before.
    FCurrentPoint = std::min(FCurrentPoint, std::max(0, FGradient->Points()->Count() - 1));
}

void TvxGradientEdit::UpdateGradient() {
    // The range test is needed because SetCurrentPoint stores its index unchecked.
    if (FColorPicker && FCurrentPoint >= 0 && FCurrentPoint < FGradient->Points()->Count())
        FColorPicker->SetColor(FGradient->Points()->Points(FCurrentPoint)->IntColor());
}

void TvxGradientEdit::SetCurrentPoint(int Value) {
    if (FCurrentPoint == Value) return;
    FCurrentPoint = Value;
    UpdateGradient();
}

void TvxGradientEdit::SetColorPicker(TvxColorPicker* Value) {
    if (FColorPicker) FColorPicker->RemoveFreeNotification(this);
    FColorPicker = Value;
    if (Value) {
        Value->FreeNotification(this);
        UpdateGradient();
    }
}

void TvxGradientEdit::DoChanged() {
    if (FOnChange) FOnChange(this);
    UpdateGradient();
}

TvxRect TvxGradientEdit::PointRect(int Index) {
    if (Index < 0 || Index >= FGradient->Points()->Count()) return {0, 0, 0, 0};
    // Ten units stay free at each end, so the markers of the outermost stops fit inside the
    // control. At 200 x 20, offset 0.5 gives x = 10 + 0.5 * 180 = 100 and a marker from (95, 10)
    // to (105, 20).
    const float x = 10 + FGradient->Points()->Points(Index)->Offset() * (Width() - 20);
    return {x - 5, Height() - 10, x + 5, Height()};
}

// The inverse of the x in PointRect: at width 200, X = 100 gives 90 / 180 = 0.5. The clamp holds a
// stop at 0 or 1 when the pointer goes past an end.
float TvxGradientEdit::OffsetAt(float X) const { return std::clamp((X - 10) / (Width() - 20), 0.0f, 1.0f); }

void TvxGradientEdit::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    FMoving = false;
    if (Button != mbLeft) return;
    TvxGradientPoints* points = FGradient->Points();
    // Where markers overlap, the stop with the lowest index is taken.
    for (int i = 0; i < points->Count(); ++i) {
        const TvxRect r = PointRect(i);
        if (X >= r.Left && X <= r.Right && Y >= r.Top && Y <= r.Bottom) {
            SetCurrentPoint(i);
            if (FOnSelectPoint) FOnSelectPoint(this);
            FMoving = true;
            Repaint();
            return;
        }
    }
    if (!FCanAddDel || !(Y > 0 && Y < Height() - 10) || points->Count() < 2) return;
    const float o = OffsetAt(X);
    // Read before the new stop exists, so that the stop takes the colour the gradient already has
    // at this place.
    const TvxColor c = FGradient->InterpolateColor(o);
    int q = -1;
    // Looks for the first stop to the right, starting at 1 so that a new stop cannot come before
    // the first. With stops at 0, 0.5 and 1, a click at 0.3 gives index 1. When no stop lies to
    // the right, as at offset 1, nothing is added.
    for (int i = 1; i < points->Count(); ++i)
        if (points->Points(i)->Offset() > o) {
            q = i;
            break;
        }
    if (q < 0) return;
    auto* added = static_cast<TvxGradientPoint*>(points->Add());
    added->SetIndex(q);
    FCurrentPoint = q;
    added->SetIntColor(c);
    added->SetOffset(o);
    Repaint();
    DoChanged();
}

void TvxGradientEdit::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (!Shift.Contains(ssLeft) || !FMoving) return;
    TvxGradientPoints* points = FGradient->Points();
    const int n = points->Count();
    if (FCurrentPoint < 0 || FCurrentPoint >= n) return;
    FRemoving = (Y < -10 || Y > Height() + 10) && n > 1 && FCurrentPoint != 0 && FCurrentPoint != n - 1;
    TvxGradientPoint* p = points->Points(FCurrentPoint);
    p->SetOffset(OffsetAt(X));
    // A stop dragged past its neighbour changes places with it, and FCurrentPoint follows so that
    // the same stop stays in hand. With stops at 0, 0.4, 0.6 and 1, dragging the second to 0.7
    // makes it index 2. Equal offsets do not swap.
    if (FCurrentPoint < n - 1 && p->Offset() > points->Points(FCurrentPoint + 1)->Offset()) {
        p->SetIndex(FCurrentPoint + 1);
        ++FCurrentPoint;
    }
    if (FCurrentPoint > 0 && p->Offset() < points->Points(FCurrentPoint - 1)->Offset()) {
        p->SetIndex(FCurrentPoint - 1);
        --FCurrentPoint;
    }
    Repaint();
    DoChanged();
}

void TvxGradientEdit::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    FRemoving = false;
    if (FMoving && FCanAddDel && Y > Height() + 10 && FGradient->Points()->Count() > 1) {
        FGradient->Points()->Delete(FCurrentPoint);
        FCurrentPoint = std::max(0, FCurrentPoint - 1);
        Repaint();
        DoChanged();
    }
    FMoving = false;
}

void TvxGradientEdit::Paint() {
    TvxCanvas* c = Canvas();
    if (!c) return;
    const float w = Width(), h = Height(), o = AbsoluteOpacity();
    if (!FBitmap) FBitmap = Create<TvxBitmap>(static_cast<int>(w), static_cast<int>(h - 10));
    for (int x = 0; x < FBitmap->Width(); ++x) {
        const TvxColor col = FGradient->InterpolateColor(float(x) / float(FBitmap->Width()));
        for (int y = 0; y < FBitmap->Height(); ++y) FBitmap->SetPixels(x, y, col);
    }
    const TvxRect bar{10, 0, w - 10, h - 10};
    const int state = c->SaveCanvas();
    // The squares below run past the bar and are cut off by this clip. It is undone before the
    // markers are drawn, since they lie beneath the bar.
    c->IntersectClipRect(bar);
    c->Stroke()->SetStyle(vxBrushNone);
    c->Fill()->SetStyle(vxBrushSolid);
    c->Fill()->SetSolidColor(0xFFFFFFFF);
    c->FillRect(bar, 0, 0, AllCorners, o, vxCornerRound);
    c->Fill()->SetSolidColor(0xFFD3D3D3);
    // Grey cells where i + j is odd, over the white ground, make a checkerboard that shows through
    // translucent colours.
    for (int i = 0; i <= static_cast<int>(w / 10) + 1; ++i)
        for (int j = 0; j <= static_cast<int>(h / 10) + 1; ++j)
            if ((i + j) % 2 == 1)
                c->FillRect({10.f * i, 10.f * j, 10.f * i + 10, 10.f * j + 10}, 0, 0, AllCorners, o, vxCornerRound);
    c->RestoreCanvas(state);
    c->Stroke()->SetStyle(vxBrushSolid);
    c->SetStrokeThickness(0);
    c->DrawBitmap(FBitmap, {0, 0, float(FBitmap->Width()), float(FBitmap->Height())}, bar, o, false, 0);
    c->SetStrokeThickness(1);
    for (int i = 0; i < FGradient->Points()->Count(); ++i) {
        if (FRemoving && i == FCurrentPoint) continue;
        TvxRect r = PointRect(i);
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        c->Fill()->SetSolidColor(FGradient->Points()->Points(i)->IntColor());
        c->FillEllipse(r, o);
        c->Stroke()->SetSolidColor(0xFF757575);
        c->DrawEllipse(r, o);
        if (i == FCurrentPoint) {
            c->Stroke()->SetSolidColor(0xFFFFFFFF);
            // Uses the full marker rectangle, one unit outside the inset circle, so the current
            // stop gets a white ring around the grey one.
            c->DrawEllipse(PointRect(i), o);
        }
    }
}

} // namespace zf
