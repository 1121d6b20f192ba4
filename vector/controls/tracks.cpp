/*
 * Turns a value between a minimum and a maximum into a thumb rectangle, and mouse or key input
 * back into a value. A thumb passes its presses and moves to the track that claimed it; the track
 * converts the point, and SetValue snaps, limits, notifies and finally realigns the thumb. The
 * track bar adds its own painting on top. The scroll bar keeps a separate copy of the range and
 * value, writes it into two inner tracks of which it shows the one matching its orientation, and
 * takes drags back through their change events.
 */
#include "vector/controls/tracks.h"

#include <algorithm>
#include <cmath>

#include "vector/controls/published.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/shapes.h"

namespace zf {

namespace {
// A template, because the scroll bar derives straight from TvxControl and shares no track base
// with the others, though it has the same accessors.
template <class C> void PublishTrackModel(TClassBuilder<C>& c) {
    PublishBindingSource(c);
    c.Property("Min", &C::Min, &C::SetMin).Default(0.0f);
    c.Property("Max", &C::Max, &C::SetMax).Default(100.0f);
    c.Property("Orientation", &C::Orientation, &C::SetOrientation).Default(vxHorizontal);
    c.Property("Value", &C::Value, &C::SetValue).Default(0.0f);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}
} // namespace

ZF_IMPLEMENT_CLASS(TvxThumb)
ZF_PUBLISHED(TvxCustomTrack) {
    // The cast is needed because IsTracking looks up the thumb and may wire its handlers, so it
    // cannot be const.
    c.Property("IsTracking", [](const TvxCustomTrack& o) { return const_cast<TvxCustomTrack&>(o).IsTracking(); });
}
ZF_PUBLISHED(TvxTrack) {
    using C = TvxTrack;
    PublishTrackModel(c);
    c.Property("Frequency", &C::Frequency, &C::SetFrequency).Default(1.0f);
    c.Property("ViewportSize", &C::ViewportSize, &C::SetViewportSize).Default(0.0f);
    c.Property("Tracking", &C::Tracking, &C::SetTracking).Default(true);
}
ZF_IMPLEMENT_CLASS(TvxHudTrack)
ZF_PUBLISHED(TvxTrackBar) {
    using C = TvxTrackBar;
    PublishTrackModel(c);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("Frequency", &C::Frequency, &C::SetFrequency).Default(1.0f);
    c.Property("Tracking", &C::Tracking, &C::SetTracking).Default(true);
    c.Property("TrackbarStyle", &C::TrackbarStyle, &C::SetTrackbarStyle).Default(vxTrackDefault);
}
ZF_IMPLEMENT_CLASS(TvxHudTrackBar)
ZF_PUBLISHED(TvxScrollBar) {
    using C = TvxScrollBar;
    PublishTrackModel(c);
    c.Property("ViewportSize", &C::ViewportSize, &C::SetViewportSize).Default(0.0f);
    c.Property("SmallChange", &C::SmallChange, &C::SetSmallChange).Default(1.0f);
    c.Property("CleanTrackBars", &C::CleanTrackBars, &C::SetCleanTrackBars).Default(false);
    c.Property("OnStartTracking", &C::OnStartTracking, &C::SetOnStartTracking);
    c.Property("OnEndTracking", &C::OnEndTracking, &C::SetOnEndTracking);
    c.Property("IsTracking", [](const C& o) { return const_cast<C&>(o).IsTracking(); });
}
ZF_IMPLEMENT_CLASS(TvxSmallScrollBar)
ZF_IMPLEMENT_CLASS(TvxHudScrollBar)

// --- TvxThumb ---------------------------------------------------------------------------------------------

TvxThumb::TvxThumb(TComponent* AOwner) : TvxControl(AOwner) {
    SetCanFocused(false);
    // Capture keeps the moves coming to the thumb when the pointer leaves it during a drag.
    SetAutoCapture(true);
}

void TvxThumb::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && AbsoluteEnabled()) {
        FPressed = true;
        // Kept in the thumb's own coordinates; ThumbMouseMove subtracts it so that the thumb does
        // not jump to the pointer.
        FPressPoint = {X, Y};
        // FTrack stays null until a track has found this thumb through Thumb().
        if (FTrack) {
            FTrack->SetFocus();
            if (FTrack->OnMouseDown()) FTrack->OnMouseDown()(FTrack, Button, Shift, X, Y);
        }
    }
}

void TvxThumb::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    // Drag moves reach the track by this direct call; the OnMouseMove handler that Thumb()
    // installs is empty, so a move is not handled twice.
    if (FPressed && AbsoluteEnabled() && FTrack && Parent() && Parent()->IsVisual()) FTrack->ThumbMouseMove(Shift, X, Y);
}

void TvxThumb::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    TvxCustomTrack* track = FTrack;
    if (FPressed && track && !track->Tracking() && track->OnChange()) {
        // A drag without live changes still reports its result once.
        const float old = track->FValue;
        // SetValue ignores an unchanged value, so the value is shifted by one and set back. If a
        // drag ended at 40, FValue becomes 41 and SetValue(40) sees a difference. Tracking is on
        // for that moment because OnChange is held back during a drag without it.
        track->SetTracking(true);
        track->FValue = old + 1;
        track->SetValue(old);
        track->SetTracking(false);
    }
    // Cleared after the report above, so IsTracking still answers true while those handlers run.
    FPressed = false;
    if (track && track->OnMouseUp()) track->OnMouseUp()(track, Button, Shift, X, Y);
}

// --- TvxCustomTrack ---------------------------------------------------------------------------------------

TvxCustomTrack::TvxCustomTrack(TComponent* AOwner) : TvxControl(AOwner) {
    SetWidth(100);
    SetHeight(15);
}

// Finds the thumb in the current style and claims it on first sight. Much of the track goes
// through here, so a thumb from a new style gets its handlers without a separate step. Null means
// the style has no thumb.
TvxThumb* TvxCustomTrack::Thumb() {
    auto* thumb = dynamic_cast<TvxThumb*>(FindResource("thumb"));
    if (!thumb) return nullptr;
    // Handlers are replaced only when they are not ours: this runs from inside them too.
    if (thumb->FTrack == this && !thumb->FRewire) return thumb;
    thumb->FTrack = this;
    // TvxTrackBar::ApplyStyle sets this flag after replacing some handlers; the next call here
    // puts the track's own back.
    thumb->FRewire = false;
    thumb->SetOnClick([this](TObject*) { Click(); });
    thumb->SetOnDblClick([this](TObject*) { ThumbDblClick(); });
    thumb->SetOnMouseDown([this](TObject*, TMouseButton B, TShiftState S, float X, float Y) { ThumbMouseDown(B, S, X, Y); });
    thumb->SetOnMouseMove([](TObject*, TShiftState, float, float, float, float) {});
    thumb->SetOnMouseUp([this](TObject*, TMouseButton B, TShiftState S, float X, float Y) { ThumbMouseUp(B, S, X, Y); });
    return thumb;
}

bool TvxCustomTrack::IsTracking() {
    TvxThumb* thumb = Thumb();
    return thumb && thumb->FPressed;
}

// Maps the value range onto the track's length. With a width of 200, a range of 0 to 100, a
// viewport of 20 and a value of 40, the thumb is 20 / 100 * 200 = 40 wide and starts at 80. With
// an empty range the thumb fills the track.
TvxRect TvxCustomTrack::GetThumbRect() {
    const float w = Width(), h = Height(), range = FMax - FMin;
    TvxRect r{0, 0, w, h};
    if (range > 0) {
        if (FOrientation == vxHorizontal) {
            r = {0, 0, FViewportSize / range * w, h};
            const float shift = RoundEven((FValue - FMin) / range * w);
            r.Left += shift;
            r.Right += shift;
            // A thumb shorter than the track is thick becomes roughly square, centred on its old
            // left edge. With no viewport, a height of 16 and an edge at 80, it spans 72 to 88.
            // Truncation makes it 14 wide for a height of 15.
            if (h > r.Right - r.Left) {
                r.Right = r.Left + std::trunc(h / 2);
                r.Left = r.Left - std::trunc(h / 2);
            }
            // Pushes the thumb back inside without changing its length: 192 to 208 on a 200 wide
            // track becomes 184 to 200. The left edge is checked last, so it wins if the thumb is
            // longer than the track.
            if (r.Right > w) {
                const float d = r.Right - w;
                r.Left -= d;
                r.Right -= d;
            }
            if (r.Left < 0) {
                const float d = -r.Left;
                r.Left += d;
                r.Right += d;
            }
        } else {
            // Same steps along the height. Growing the thumb before the shift instead of after
            // gives the same result, since the shift moves both edges equally.
            r = {0, 0, w, FViewportSize / range * h};
            if (w > r.Bottom - r.Top) {
                r.Bottom = r.Top + std::trunc(w / 2);
                r.Top = r.Top - std::trunc(w / 2);
            }
            const float shift = RoundEven((FValue - FMin) / range * h);
            r.Top += shift;
            r.Bottom += shift;
            if (r.Bottom > h) {
                const float d = r.Bottom - h;
                r.Top -= d;
                r.Bottom -= d;
            }
            if (r.Top < 0) {
                const float d = -r.Top;
                r.Top += d;
                r.Bottom += d;
            }
        }
    }
    TvxThumb* thumb = Thumb();
    // Shrinks the rectangle by the margins of the thumb's parent and the thumb's padding. The
    // horizontal part is skipped when the thumb is too narrow for it; the vertical part is not, so
    // the height can turn negative, which Realign copes with.
    if (thumb && thumb->Parent() && thumb->Parent()->IsVisual()) {
        const TvxRect m = thumb->Parent()->Visual()->Margins()->Rect();
        const TvxRect p = thumb->Padding()->Rect();
        // The subtraction of the right padding is as the layout has always done it.
        if (r.Right - r.Left > p.Left + m.Left + m.Right - p.Right) {
            r.Left += m.Left + p.Left;
            r.Right -= m.Right + p.Right;
        }
        r.Top += m.Top + p.Top;
        r.Bottom -= m.Bottom + p.Bottom;
    }
    return r;
}

void TvxCustomTrack::Realign() {
    TvxControl::Realign();
    TvxThumb* thumb = Thumb();
    if (!thumb) return;
    const TvxRect r = GetThumbRect();
    thumb->Position()->SetPoint({r.Left, r.Top});
    // A size that rounds to zero or less is not applied, and the thumb keeps its previous one.
    if (RoundEven(r.Right - r.Left) > 0) thumb->SetWidth(RoundEven(r.Right - r.Left));
    if (RoundEven(r.Bottom - r.Top) > 0) thumb->SetHeight(RoundEven(r.Bottom - r.Top));
}

void TvxCustomTrack::SetValue(float X) {
    // Snaps to a multiple of the frequency: with 5, a value of 12 gives 2.4, rounds to 2 and
    // becomes 10. A frequency of 0 means no snapping and must not reach the division.
    if (FFrequency != 0) X = FFrequency * RoundEven(X / FFrequency);
    if (X == FValue) return;
    FValue = X;
    // The value marks the start of the visible part, so with a maximum of 100 and a viewport of 20
    // it stops at 80. The minimum is applied last and wins if the two limits cross.
    if (FValue > FMax - FViewportSize) FValue = FMax - FViewportSize;
    if (FValue < FMin) FValue = FMin;
    // OnTracking fires during a drag whatever FTracking says. OnChange is held back during a drag
    // when FTracking is off, and TvxThumb::MouseUp then reports the result.
    const bool tracking = IsTracking();
    if (tracking && FOnTracking) FOnTracking(this);
    if (FTracking && !FBound.empty()) UpdateBinding();
    if ((tracking && FTracking) || !tracking)
        if (FOnChange) FOnChange(this);
    // Comes after the handlers, so the thumb is placed by whatever value they leave behind.
    Realign();
}

void TvxCustomTrack::SetMax(float X) {
    if (X == FMax) return;
    // A maximum below the minimum is lifted just above it, so the range stays positive: a minimum
    // of 10 with 5 asked for gives 10.001.
    FMax = X < FMin ? FMin + 0.001f : X;
    // The viewport is cut to the range first because the limit for the value depends on it. Both
    // fields are written directly, so OnChange does not fire here.
    if (FViewportSize > FMax - FMin) FViewportSize = FMax - FMin;
    if (FValue > FMax - FViewportSize) FValue = FMax - FViewportSize;
    Realign();
}

void TvxCustomTrack::SetMin(float X) {
    if (X == FMin) return;
    FMin = X;
    Realign();
}

void TvxCustomTrack::SetViewportSize(float X) {
    if (X == FViewportSize) return;
    FViewportSize = std::min(X, FMax - FMin);
    // Goes through SetValue, so handlers hear of the move: with a maximum of 100 and a value of
    // 90, a viewport of 20 brings the value to 80.
    if (FValue > FMax - FViewportSize) SetValue(FMax - FViewportSize);
    Realign();
}

void TvxCustomTrack::SetFrequency(float X) {
    if (X == FFrequency) return;
    FFrequency = X;
    // Moves the current value onto the new grid: 7 with a frequency of 5 becomes 5.
    if (X != 0) SetValue(X * RoundEven(FValue / X));
}

void TvxCustomTrack::SetOrientation(TvxOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    // At design time turning the track swaps its sides, so 100 by 15 becomes 15 by 100. This is
    // skipped while loading, when the bounds come from the stored control. At run time the size is
    // left alone.
    if (FScene && FScene->GetDesignTime() && !IsLoading()) SetBounds(Position()->X(), Position()->Y(), Height(), Width());
    Realign();
}

void TvxCustomTrack::SetCleanTrack(bool Value) {
    if (FCleanTrack == Value) return;
    FCleanTrack = Value;
    Repaint();
}

// Writes the fields with no limits, events or realign. The scroll bar relies on this to push its
// state into a track without the track reporting it back; the caller has to realign afterwards.
void TvxCustomTrack::SetRangeDirect(float AMin, float AMax, float AValue) {
    FMin = AMin;
    FMax = AMax;
    FValue = AValue;
}

Variant TvxCustomTrack::GetData() { return Variant(FValue); }

// An event variant replaces the OnChange handler, a number sets the value, and anything else, null
// included, returns to the minimum.
void TvxCustomTrack::SetData(const Variant& Value) {
    if (VarIsEvent(Value)) SetOnChange(VariantToEvent(Value));
    else if (VarIsNumeric(Value)) SetValue(static_cast<float>(Value.AsDouble()));
    else SetValue(FMin);
}

// The reverse of the thumb mapping: 50 on a 200 wide track with a range of 10 to 110 gives 35.
// Points outside the track give values outside the range, which SetValue limits.
float TvxCustomTrack::ValueAt(float X, float Y) {
    const float p = FOrientation == vxHorizontal ? X : Y;
    const float s = FOrientation == vxHorizontal ? Width() : Height();
    return FMin + p / s * (FMax - FMin);
}

void TvxCustomTrack::ThumbMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    FDragStarted = false;
    FThumbPressing = true;
    const TvxRect r = GetThumbRect();
    // The point arrives relative to the thumb, and adding the thumb's corner makes it relative to
    // the track: 5 on a thumb at 80 becomes 85.
    MouseDown(Button, Shift, X + r.Left, Y + r.Top);
    if (TvxThumb* thumb = Thumb()) thumb->Capture();
}

void TvxCustomTrack::ThumbMouseMove(TShiftState, float X, float Y) {
    TvxThumb* thumb = Thumb();
    if (!thumb) return;
    // Only the first move after a press reports the start, so a plain click raises neither the
    // start nor the end event.
    if (FThumbPressing && !FDragStarted) {
        if (FOnStartTracking) FOnStartTracking(this);
        FDragStarted = true;
    }
    // Converted to track coordinates because the thumb itself moves with each SetValue, while the
    // track stays put.
    const TvxPoint p = AbsoluteToLocal(thumb->LocalToAbsolute({X, Y}));
    if (FViewportSize == 0) {
        SetValue(ValueAt(p.X, p.Y));
    } else {
        // Subtracting the press point gives the thumb's new leading edge instead of the pointer.
        // Pressed 5 into the thumb with the pointer at 85, the edge is 80, which is 40 on a 200
        // wide track from 0 to 100.
        const float along = FOrientation == vxHorizontal ? p.X - thumb->FPressPoint.X : p.Y - thumb->FPressPoint.Y;
        const float s = FOrientation == vxHorizontal ? Width() : Height();
        SetValue(FMin + along / s * (FMax - FMin));
    }
}

void TvxCustomTrack::ThumbMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxThumb* thumb = Thumb();
    if (thumb) thumb->ReleaseCapture();
    FThumbPressing = false;
    const TvxRect r = GetThumbRect();
    if (FDragStarted) {
        if (FOnEndTracking) FOnEndTracking(this);
        // Calls the base directly after a drag, because the track's own MouseUp would take the
        // release as a click and change the value again.
        TvxControl::MouseUp(Button, Shift, X + r.Left, Y + r.Top);
    } else {
        MouseUp(Button, Shift, X + r.Left, Y + r.Top);
    }
    Repaint();
}

void TvxCustomTrack::ThumbDblClick() {
    // Pretends a drag has begun, so the release that follows the double click does not move the
    // value.
    FDragStarted = true;
    DblClick();
}

void TvxCustomTrack::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const float v = ValueAt(X, Y);
    // With a viewport a click moves one page towards the point: value 40, viewport 20 and a click
    // at 75 give 60. Without one the value goes straight to the point.
    if (FViewportSize != 0) SetValue(FValue >= v ? FValue - FViewportSize : FValue + FViewportSize);
    else SetValue(v);
}

// Keys 37 and 40 lower a horizontal track and raise a vertical one; 38 and 39 do the reverse. The
// step is the frequency, or 1 when that is 0. Keys outside the switch return early and stay
// unhandled.
void TvxCustomTrack::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxControl::KeyDown(Key, KeyChar, Shift);
    const float step = FFrequency == 0 ? 1 : FFrequency;
    const bool vertical = FOrientation == vxVertical;
    switch (Key) {
    case 35: SetValue(FMax); break;
    case 36: SetValue(FMin); break;
    case 37: case 40: SetValue(vertical ? FValue + step : FValue - step); break;
    case 38: case 39: SetValue(vertical ? FValue - step : FValue + step); break;
    default: return;
    }
    if (!FTracking && FOnChange) FOnChange(this);
    // Zero marks the key as used, so it is not processed further.
    Key = 0;
}

void TvxCustomTrack::MouseLeave() {
    TvxControl::MouseLeave();
    // Clears only the flag that lets a first move report a start. The thumb's FPressed, which
    // IsTracking reads, is untouched.
    FThumbPressing = false;
}

// In clean mode the track draws a plain rounded bar where the thumb would be, and PaintChildren
// leaves the style's parts out. The thumb still has to exist, since it supplies the insets for the
// rectangle.
void TvxCustomTrack::Paint() {
    if (!FCleanTrack || !Thumb()) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const TvxRect r = GetThumbRect();
    const float radius = std::min(r.Right - r.Left, r.Bottom - r.Top) / 2;
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetColor("#80404040");
    canvas->FillRect(r, radius, radius, AllCorners, AbsoluteOpacity(), vxCornerRound);
}

void TvxCustomTrack::PaintChildren() {
    if (!FCleanTrack) TvxControl::PaintChildren();
}

// --- TvxTrackBar ------------------------------------------------------------------------------------------

TvxTrackBar::TvxTrackBar(TComponent* AOwner) : TvxCustomTrack(AOwner) { SetCanFocused(true); }

// Keeps a raw pointer to the background part, which FreeStyle must clear before the style goes.
void TvxTrackBar::ApplyStyle() {
    TvxControl::ApplyStyle();
    FBackground = dynamic_cast<TvxRoundRect*>(FindResource("background"));
    if (TvxThumb* thumb = Thumb()) {
        auto repaint = [thumb](TObject*) { thumb->Repaint(); };
        thumb->SetOnMouseEnter(repaint);
        thumb->SetOnMouseLeave(repaint);
        // The painter stays attached if the look changes later, which is why PaintOSXThumb checks
        // the style again itself.
        if (FTrackbarStyle == vxTrackOSX)
            thumb->SetOnPaint([this](TObject* S, TvxCanvas* C, const TvxRect& R) { PaintOSXThumb(S, C, R); });
        thumb->SetOnMouseDown([thumb](TObject*, TMouseButton, TShiftState, float, float) { thumb->Repaint(); });
        thumb->SetOnMouseUp([thumb](TObject*, TMouseButton, TShiftState, float, float) { thumb->Repaint(); });
        // The two mouse handlers above replaced the track's own, on which dragging depends. The
        // flag makes the next Thumb() call put those back, while the enter, leave and paint
        // handlers stay.
        thumb->FRewire = true;
    }
}

void TvxTrackBar::FreeStyle() {
    FBackground = nullptr;
    TvxCustomTrack::FreeStyle();
}

void TvxTrackBar::Paint() {
    if (FTrackbarStyle == vxTrackOSX) PaintOSXTrack();
    else TvxCustomTrack::Paint();
}

// Needs FBackground to be set, which PaintOSXTrack checks first. The extra unit at the bottom lets
// the outline show below the background.
void TvxTrackBar::PaintOSXOutline() {
    if (TvxCanvas* canvas = Canvas()) {
        TvxRect r = FBackground->ParentedRect();
        r.Bottom += 1;
        const float radius = (r.Bottom - r.Top) / 2;
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetColor("#0FC0C0C0");
        canvas->SetStrokeThickness(1);
        canvas->DrawRect(r, radius, radius, AllCorners, AbsoluteOpacity(), vxCornerRound);
    }
}

void TvxTrackBar::PaintOSXTrack() {
    if (!FBackground) return;
    PaintOSXOutline();
    TvxBrush* fill = FBackground->Fill();
    fill->SetStyle(vxBrushGradient);
    // This runs on each paint, so the old points have to go or they would pile up in the part's
    // brush.
    fill->Gradient()->Points()->Clear();
    fill->Gradient()->Points()->AddPoint("#FF1F1F1F", 0);
    fill->Gradient()->Points()->AddPoint("#FF1D1D1D", 0.5f);
    // Placed right after the 0.5 point to make a nearly sharp edge across the middle instead of a
    // smooth blend.
    fill->Gradient()->Points()->AddPoint("#FF181818", 0.51f);
    fill->Gradient()->Points()->AddPoint("#FF181818", 1);
    FBackground->Stroke()->SetStyle(vxBrushSolid);
    FBackground->Stroke()->SetColor("#FF171717");
}

void TvxTrackBar::PaintOSXThumb(TObject* Sender, TvxCanvas* Canvas, const TvxRect&) {
    auto* thumb = dynamic_cast<TvxThumb*>(Sender);
    if (!thumb || FTrackbarStyle != vxTrackOSX || !Canvas) return;
    auto bmp = MakeOwned<TvxBitmap>(12, 12);
    TvxCanvas* c = bmp->Canvas();
    // Nothing is drawn if the bitmap's canvas cannot start a scene; the bitmap is released on this
    // path too.
    if (!c->BeginScene()) return;
    auto gradient = [c](const char* a, const char* b) {
        c->Fill()->SetStyle(vxBrushGradient);
        c->Fill()->Gradient()->Points()->Clear();
        c->Fill()->Gradient()->Points()->AddPoint(a, 0);
        c->Fill()->Gradient()->Points()->AddPoint(b, 1);
    };
    gradient("#FFEDEDED", "#FFACACAC");
    c->FillEllipse({0, 0, 12, 12}, 1);
    const char *from, *to, *line;
    // Pressed is tested before hovered, because a pressed thumb normally has the pointer over it
    // as well.
    if (thumb->IsMouseDown()) from = "#FF505050", to = "#FF282828", line = "#FF000000";
    else if (!thumb->IsMouseOver()) from = "#FF767676", to = "#FFB6B6B6", line = "#FF5C5C5C";
    else from = "#FF606060", to = "#FFA0A0A0", line = "#FF404040";
    gradient(from, to);
    c->FillEllipse({3, 3, 9, 9}, 1);
    c->Stroke()->SetStyle(vxBrushSolid);
    c->Stroke()->SetColor(line);
    c->SetStrokeThickness(1);
    c->DrawEllipse({3, 3, 9, 9}, 1);
    c->EndScene();
    // Copies the 12 by 12 bitmap unscaled, 3 in from the corner. The thumb's opacity is applied
    // once here, which is why the ellipses are drawn at full opacity.
    Canvas->DrawBitmap(bmp.get(), {0, 0, 12, 12}, {3, 3, 15, 15}, thumb->AbsoluteOpacity(), true, 0);
}

void TvxTrackBar::MouseLeave() {
    TvxCustomTrack::MouseLeave();
    if (FTrackbarStyle == vxTrackOSX) Repaint();
}

void TvxTrackBar::SetTrackbarStyle(TvxTrackbarStyle Value) {
    if (FTrackbarStyle == Value) return;
    FTrackbarStyle = Value;
    // Must follow the assignment, since ApplyStyle reads the style to decide whether to attach the
    // thumb painter.
    ApplyStyle();
    Repaint();
}

// --- TvxScrollBar -----------------------------------------------------------------------------------------

TvxScrollBar::TvxScrollBar(TComponent* AOwner) : TvxControl(AOwner) {
    SetWidth(150);
    SetHeight(18);
}

TvxSmallScrollBar::TvxSmallScrollBar(TComponent* AOwner) : TvxScrollBar(AOwner) { SetHeight(8); }

void TvxScrollBar::FreeStyle() {
    FHTrack = FVTrack = nullptr;
    // The list holds pointers to parts that are about to go. Left in place, a new part at the same
    // address would count as wired and get no handlers.
    FWired.clear();
    TvxControl::FreeStyle();
}

void TvxScrollBar::WireTrack(TvxCustomTrack* T, TvxOrientation O) {
    T->SetOrientation(O);
    // The range goes in before the viewport, because SetViewportSize limits itself to the range
    // and may correct the value.
    T->SetRangeDirect(FMin, FMax, FValue);
    T->SetViewportSize(FViewportSize);
    T->SetCleanTrack(FCleanTrackBars);
    T->SetVisible(FOrientation == O);
    T->SetCanFocused(false);
    // The handlers are given once per style part: a realign runs from inside them.
    if (std::find(FWired.begin(), FWired.end(), T) == FWired.end()) {
        FWired.push_back(T);
        T->SetOnVisibilityChanged([this](TObject*) { DoVisibilityChanged(); });
    // The track's change becomes the bar's value. SetValue then realigns and writes it back
    // through SetRangeDirect, which raises no event, so the exchange ends there.
    T->SetOnChange([this, T](TObject*) { SetValue(T->Value()); });
    T->SetOnStartTracking([this](TObject*) {
        if (FOnStartTracking) FOnStartTracking(this);
    });
    T->SetOnEndTracking([this](TObject*) {
        if (FOnEndTracking) FOnEndTracking(this);
    });
    }
    // SetRangeDirect does not move the thumb, so the visible track is realigned here.
    if (T->Visible()) T->Realign();
}

void TvxScrollBar::Realign() {
    // Changing the parts can ask for another realign; with alignment disabled, such a nested call
    // skips this block. The catch restores alignment before passing the exception on, as it would
    // otherwise stay off.
    if (IsAlignEnabled()) {
        DisableAlign();
        try {
            FHTrack = dynamic_cast<TvxCustomTrack*>(FindResource("htrack"));
            FVTrack = dynamic_cast<TvxCustomTrack*>(FindResource("vtrack"));
            if (FHTrack) WireTrack(FHTrack, vxHorizontal);
            if (FVTrack) WireTrack(FVTrack, vxVertical);
            const struct {
                const char* Name;
                float Sign;
                TvxOrientation O;
            } arrows[] = {{"leftbutton", -1, vxHorizontal}, {"topbutton", -1, vxVertical},
                          {"rightbutton", 1, vxHorizontal}, {"bottombutton", 1, vxVertical}};
            for (const auto& a : arrows)
                if (auto* b = dynamic_cast<TvxCustomButton*>(FindResource(a.Name))) {
                    // Copied so the click handler owns its sign, since the table is gone by the
                    // time of a click. The value and the small change are read at the click: 40
                    // with a small change of 1 gives 39 or 41.
                    const float sign = a.Sign;
                    if (std::find(FWired.begin(), FWired.end(), b) == FWired.end()) {
                        FWired.push_back(b);
                        b->SetOnClick([this, sign](TObject*) { SetValue(FValue + sign * FSmallChange); });
                    }
                    b->SetVisible(FOrientation == a.O);
                    b->SetCanFocused(false);
                }
        } catch (...) {
            EnableAlign();
            throw;
        }
        EnableAlign();
    }
    TvxControl::Realign();
}

void TvxScrollBar::SetValue(float X) {
    if (X == FValue) return;
    FValue = X;
    // Same limits as in the track, with the minimum applied last. The bar has no frequency, so
    // nothing is snapped here.
    if (FValue > FMax - FViewportSize) FValue = FMax - FViewportSize;
    if (FValue < FMin) FValue = FMin;
    if (!FBound.empty()) UpdateBinding();
    if (FOnChange) FOnChange(this);
    // Carries the new value to the inner tracks, since Realign wires them again with the current
    // range and value.
    Realign();
}

void TvxScrollBar::SetMin(float X) {
    if (X == FMin) return;
    FMin = X;
    // The value follows a rising minimum through SetValue, so OnChange fires.
    if (X > FValue) SetValue(X);
    Realign();
}

void TvxScrollBar::SetMax(float X) {
    if (X == FMax) return;
    FMax = X < FMin ? FMin + 0.001f : X;
    // Uses the old viewport, which is cut to the range afterwards. With a viewport of 20 and a
    // value of 70, lowering the maximum to 80 brings the value to 60 and reports it.
    if (FValue > FMax - FViewportSize) SetValue(FMax - FViewportSize);
    if (FViewportSize > FMax - FMin) FViewportSize = FMax - FMin;
    Realign();
}

void TvxScrollBar::SetViewportSize(float X) {
    if (X == FViewportSize) return;
    FViewportSize = std::min(X, FMax - FMin);
    if (FValue > FMax - FViewportSize) SetValue(FMax - FViewportSize);
    Realign();
}

void TvxScrollBar::SetOrientation(TvxOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    if (FScene && FScene->GetDesignTime() && !IsLoading()) SetBounds(Position()->X(), Position()->Y(), Height(), Width());
    // Also switches tracks and arrow buttons, because Realign shows just the parts that match the
    // orientation.
    Realign();
}

void TvxScrollBar::SetCleanTrackBars(bool Value) {
    if (FCleanTrackBars == Value) return;
    FCleanTrackBars = Value;
    // Existing tracks are updated at once; those of a later style get the flag from WireTrack.
    if (FHTrack) FHTrack->SetCleanTrack(Value);
    if (FVTrack) FVTrack->SetCleanTrack(Value);
}

bool TvxScrollBar::IsTracking() {
    // A hidden track is left out, so a press remembered by the thumb of the other orientation does
    // not count.
    return (FHTrack && FHTrack->Visible() && FHTrack->IsTracking()) ||
           (FVTrack && FVTrack->Visible() && FVTrack->IsTracking());
}

Variant TvxScrollBar::GetData() { return Variant(FValue); }

void TvxScrollBar::SetData(const Variant& Value) {
    if (VarIsEvent(Value)) SetOnChange(VariantToEvent(Value));
    else if (VarIsNumeric(Value)) SetValue(static_cast<float>(Value.AsDouble()));
    else SetValue(FMin);
}

} // namespace zf
