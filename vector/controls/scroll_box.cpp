/*
 * Shows content larger than its view and scrolls it with two bars taken from the style. Objects
 * added to the box go into an inner content control, which clips painting and hit tests to the
 * visible part. Realign measures the children, sizes the content and sets up the bars; from then
 * on a bar's value decides where the content stands. Wheel, drag, pan gesture, edge timer and
 * ScrollIntoView all change bar values, and the bars' change handlers move the content. The bars
 * and the view exist between ApplyStyle and FreeStyle, so the methods check for null before using
 * them.
 */
#include "vector/controls/scroll_box.h"

#include <cmath>

#include "rtl/class_cast.h"
#include "vector/core/bounds.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/scene/animations.h"
#include "vector/scene/effects.h"
#include "vector/scene/scene_gesture.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/property_animations.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxScrollContent)
ZF_PUBLISHED(TvxScrollBox) {
    using C = TvxScrollBox;
    c.Property("AutoHide", &C::AutoHide, &C::SetAutoHide).Default(true);
    c.Property("Animated", &C::Animated, &C::SetAnimated).Default(true);
    c.Property("DisableMouseWheel", &C::DisableMouseWheel, &C::SetDisableMouseWheel).Default(false);
    c.Property("MouseTracking", &C::MouseTracking, &C::SetMouseTracking).Default(false);
    c.Property("ShowScrollBars", &C::ShowScrollBars, &C::SetShowScrollBars).Default(true);
    c.Property("ShowSizeGrip", &C::ShowSizeGrip, &C::SetShowSizeGrip).Default(false);
    c.Property("UseSmallScrollBars", &C::UseSmallScrollBars, &C::SetUseSmallScrollBars).Default(false);
    c.Property("CleanTrackBars", &C::CleanTrackBars, &C::SetCleanTrackBars).Default(false);
    c.Property("OnScrollChanged", &C::OnScrollChanged, &C::SetOnScrollChanged);
}
ZF_IMPLEMENT_CLASS(TvxVertScrollBox)
ZF_IMPLEMENT_CLASS(TvxFramedScrollBox)
ZF_IMPLEMENT_CLASS(TvxFramedVertScrollBox)

namespace {
// All four edges count as inside, so a point exactly on Right or Bottom still matches.
bool Within(const TvxRect& r, const TvxPoint& p) {
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}
TvxRect Offset(TvxRect r, float dx, float dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }
} // namespace

// --- TvxScrollContent -------------------------------------------------------------------------------------

TvxScrollContent::TvxScrollContent(TComponent* AOwner) : TvxContent(AOwner) { SetClipChildren(true); }

// The answer can be null when the content has no box as its parent; the methods below test for
// that.
TvxScrollBox* TvxScrollContent::Box() const { return ClassCast<TvxScrollBox>(Parent()); }

// The box hears of the child after it is in place, so it can already find it among the content's
// children.
void TvxScrollContent::AddObject(TvxObject* AObject) {
    TvxContent::AddObject(AObject);
    if (TvxScrollBox* box = Box()) box->ContentAddObject(AObject);
}

// The box is told twice: before the removal, while the child is still in the list, and again once
// it is gone. It is looked up afresh for the second call.
void TvxScrollContent::RemoveObject(TvxObject* AObject) {
    if (TvxScrollBox* box = Box()) box->ContentBeforeRemoveObject(AObject);
    TvxContent::RemoveObject(AObject);
    if (TvxScrollBox* box = Box()) box->ContentRemoveObject(AObject);
}

// The visible window in the content's own coordinates. The content moves up and left as the bars
// advance, so the window moves down and right within it: with a view 100 high and a vertical value
// of 30 it spans 30 to 130. A missing or disabled bar counts as 0.
TvxRect TvxScrollContent::ClipRect() {
    TvxScrollBox* box = Box();
    if (!box || !box->StyleContent() || IsUpdating()) return TvxContent::ClipRect();
    TvxScrollBar* h = box->HScrollBar();
    TvxScrollBar* v = box->VScrollBar();
    return Offset(box->StyleContent()->LocalRect(), h && h->Enabled() ? h->Value() : 0,
                  v && v->Enabled() ? v->Value() : 0);
}

// A child scrolled out of view still has its place beyond the box's edge; without this test it
// would catch the mouse there.
TvxVisualObject* TvxScrollContent::ObjectByPoint(float X, float Y) {
    TvxVisualObject* hit = TvxContent::ObjectByPoint(X, Y);
    if (hit && !Within(ClipRect(), AbsoluteToLocal({X, Y}))) return nullptr;
    return hit;
}

TvxRect TvxScrollContent::UpdateRect() {
    TvxScrollBox* box = Box();
    if (!box || !FRecalcUpdateRect) return TvxContent::UpdateRect();
    // The box's own rectangle, not its repaint rectangle: that one asks its children, this among them.
    FUpdateRect = box->StyleContent() ? box->StyleContent()->UpdateRect() : box->AbsoluteRect();
    // Marks the rectangle as current, so the calls that follow are left to the base class until
    // the flag is raised again.
    FRecalcUpdateRect = false;
    return FUpdateRect;
}

void TvxScrollContent::Paint() {
    TvxCanvas* canvas = Canvas();
    TvxScrollBox* box = Box();
    if (!canvas || !box) return;
    const int state = canvas->SaveCanvas();
    try {
        // The matrix comes first because ClipRect answers in the content's local coordinates.
        canvas->SetMatrix(AbsoluteMatrix());
        canvas->IntersectClipRect(ClipRect());
        if (box->StyleContent()) box->ContentPaint(canvas, LocalRect());
    } catch (...) {
        // The saved state is restored on an exception as well, or the clip and matrix would stay
        // on the canvas for whatever is painted next.
        canvas->RestoreCanvas(state);
        throw;
    }
    canvas->RestoreCanvas(state);
}

// --- TvxScrollBox -----------------------------------------------------------------------------------------

TvxScrollBox::TvxScrollBox(TComponent* AOwner) : TvxControl(AOwner) {
    SetEnableGestures(true);
    SetAutoCapture(true);
    FContent = Create<TvxScrollContent>(this);
    // A resize of the content is reported as the box's own OnResized, with the box as sender.
    FContent->SetOnResized([this](TObject*) {
        if (OnResized()) OnResized()(this);
    });
    TvxControl::AddObject(FContent);
    // Each box builds its content here, so the content itself is not stored.
    FContent->SetStored(false);
    FContent->SetLocked(true);
    FContent->SetHitTest(false);
}

TvxScrollBox::~TvxScrollBox() {
    // Cleared before the base class destroys the children, so that the accessors treat the content
    // as absent instead of using a freed object.
    FContent = nullptr;
    // The timer is created without an owner, so nothing else frees it.
    FreeAndNil(FScrollTimer);
}

// Decides whether an object belongs to the box or scrolls with the content. Staying on the box are
// the content, the style object, animations, effects and anything tagged "self"; so does
// everything added before the content exists. The tag is read here, so it must be set before the
// object is added.
void TvxScrollBox::AddObject(TvxObject* AObject) {
    const bool own = !FContent || AObject->TagString() == "self" || AObject == FContent || AObject == FStyleObject ||
                     dynamic_cast<TvxAnimation*>(AObject) || dynamic_cast<TvxEffect*>(AObject);
    if (own) TvxControl::AddObject(AObject);
    else FContent->AddObject(AObject);
}

// Looks up the view, the bars and the size grip in the new style and connects the bars. It ends
// with Realign, which needs these pointers.
void TvxScrollBox::ApplyStyle() {
    TvxControl::ApplyStyle();
    if (auto* grip = dynamic_cast<TvxVisualObject*>(FindResource("sizegrip"))) grip->SetVisible(FShowSizeGrip);
    FVScrollBar = FHScrollBar = nullptr;
    auto hide = [this](const char* name) {
        if (auto* o = dynamic_cast<TvxVisualObject*>(FindResource(name))) o->SetVisible(false);
    };
    if (FUseSmallScrollBars) {
        FVScrollBar = dynamic_cast<TvxScrollBar*>(FindResource("vsmallscrollbar"));
        FHScrollBar = dynamic_cast<TvxScrollBar*>(FindResource("hsmallscrollbar"));
        hide("vscrollbar");
        hide("hscrollbar");
    }
    // The small bars are used as a pair: if either is missing from the style, both are replaced by
    // the normal ones, so the two sizes are not mixed.
    if (!FUseSmallScrollBars || !FVScrollBar || !FHScrollBar) {
        FVScrollBar = dynamic_cast<TvxScrollBar*>(FindResource("vscrollbar"));
        FHScrollBar = dynamic_cast<TvxScrollBar*>(FindResource("hscrollbar"));
        hide("vsmallscrollbar");
        hide("hsmallscrollbar");
    }
    for (TvxScrollBar* bar : {FVScrollBar, FHScrollBar}) {
        if (!bar) continue;
        if (bar == FVScrollBar) bar->SetOnChange([this](TObject* S) { VScrollChange(S); });
        else bar->SetOnChange([this](TObject* S) { HScrollChange(S); });
        bar->SetOnStartTracking([this](TObject* S) { ScrollStartTracking(S); });
        bar->SetOnEndTracking([this](TObject* S) { ScrollEndTracking(S); });
        bar->SetLocked(true);
        bar->SetDisablePaint(false);
        // ScrollBarPass sets the alignment to vaNone when scroll bars are not to be shown and
        // later restores it from this tag. A tag that is already set is kept, so that a vaNone in
        // force now does not replace the original alignment.
        if (bar->Tag() == 0) bar->SetTag(bar->Align());
    }
    FStyleContent = dynamic_cast<TvxVisualObject*>(FindResource("content"));
    for (TvxScrollBar* bar : {FVScrollBar, FHScrollBar})
        if (bar) bar->SetCleanTrackBars(FCleanTrackBars);
    Realign();
    // The animations are owned by the bars they move, so new bars need new ones; BarAnimation
    // creates them on first use.
    FVAni = FHAni = nullptr;
}

// The pointers lead into the style that has just been freed. Null makes scrolling, measuring and
// the accessors fall back or do nothing until the next ApplyStyle.
void TvxScrollBox::FreeStyle() {
    TvxControl::FreeStyle();
    FStyleContent = nullptr;
    FVScrollBar = FHScrollBar = nullptr;
    FVAni = FHAni = nullptr;
}

// Moves the content to match a bar: its place is the view's origin minus the bar's value, so
// origin 2 and value 30 give -28. With an invisible bar the content sits at the origin. The value
// is also kept in FVScrollPos or FHScrollPos, which ScrollBarPass uses when it lays the content
// out again.
void TvxScrollBox::ApplyBarChange(bool Vertical) {
    // InScroll answers true while this runs, including during OnScrollChanged; the flag is lowered
    // on an exception too.
    FInScroll = true;
    try {
        if (FStyleContent && FContent) {
            TvxScrollBar* bar = Vertical ? FVScrollBar : FHScrollBar;
            TvxPosition* at = FContent->Position();
            const float origin = Vertical ? FStyleContent->Position()->Y() : FStyleContent->Position()->X();
            const float place = bar && bar->Visible() ? origin - bar->Value() : origin;
            if (Vertical) at->SetY(place);
            else at->SetX(place);
            (Vertical ? FVScrollPos : FHScrollPos) = bar ? bar->Value() : 0;
            DoScrollChanged();
        }
    } catch (...) {
        FInScroll = false;
        throw;
    }
    FInScroll = false;
}

void TvxScrollBox::VScrollChange(TObject*) { ApplyBarChange(true); }
void TvxScrollBox::HScrollChange(TObject*) { ApplyBarChange(false); }

void TvxScrollBox::DoScrollChanged() {
    if (FOnScrollChanged) FOnScrollChanged(this);
}

// The union of the view and all visible children, so it is never smaller than the view. With a
// view 100 high and a child reaching down to 250, the height is 250; a child at a negative
// position extends the area up or left.
TvxRect TvxScrollBox::GetContentBounds() {
    if (!FContent || !FStyleContent) return {0, 0, Width(), Height()};
    TvxRect r = FStyleContent->LocalRect();
    for (int i = 0; i < FContent->ChildrenCount(); ++i)
        if (TvxVisualObject* child = FContent->Children(i)->Visual(); child && child->Visible())
            r = vxUnionRect(r, child->ParentedRect());
    return r;
}

void TvxScrollBox::RealignContent(const TvxRect& R) {
    if (!FContent) return;
    FContent->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
    FContent->RecalcUpdateRect();
}

// Sizes the content and decides which bars are needed, in two sweeps, because showing one bar can
// shrink the view and make the other necessary. Answers true when the second sweep changed a bar's
// visibility. FStyleContent must not be null; Realign checks it before calling.
bool TvxScrollBox::ScrollBarPass() {
    TvxRect r = GetContentBounds();
    if (r.Right - r.Left == 0 || r.Bottom - r.Top == 0) return false;
    // The bounds are relative to the content; adding the view's origin and taking off the scroll
    // positions gives the place in the box, so a new layout keeps the scroll position.
    r = Offset(r, FStyleContent->Position()->X(), FStyleContent->Position()->Y());
    if (FHScrollBar && FHScrollBar->Enabled()) r = Offset(r, -FHScrollPos, 0);
    if (FVScrollBar && FVScrollBar->Enabled()) r = Offset(r, 0, -FVScrollPos);
    RealignContent(r);
    const float rw = r.Right - r.Left, rh = r.Bottom - r.Top;
    // Sets enabled state, visibility and alignment from the sizes as they are now; the second
    // sweep judges again with whatever view size results.
    auto firstSweep = [this](TvxScrollBar* bar, bool enabled) {
        bar->SetEnabled(enabled);
        if (FAutoHide) bar->SetVisible(enabled);
        bar->SetOpacity(FShowScrollBars ? 1 : 0);
        bar->SetAlign(FShowScrollBars ? static_cast<TvxAlign>(bar->Tag()) : vaNone);
    };
    if (FVScrollBar) firstSweep(FVScrollBar, FStyleContent->Height() < rh);
    if (FHScrollBar) firstSweep(FHScrollBar, FStyleContent->Width() < rw);
    // Keeps the horizontal bar clear of the corner where the vertical bar stands.
    if (FVScrollBar && FHScrollBar && FVScrollBar->Enabled()) FHScrollBar->Padding()->SetRight(FVScrollBar->Width());

    bool relayout = false;
    if (TvxScrollBar* bar = FVScrollBar) {
        bar->SetEnabled(FStyleContent->Height() < rh);
        if (FAutoHide) {
            // The first sweep made both states equal, so a difference here means that its own
            // changes altered the need for the bar.
            relayout |= bar->Visible() != bar->Enabled();
            bar->SetVisible(bar->Enabled());
        }
        if (!FShowScrollBars) {
            bar->SetOpacity(0);
            bar->SetAlign(vaNone);
            // A bar that is not to be shown is made transparent and parked beyond the view, yet
            // can remain Visible. It still holds the scroll value, so wheel and drag keep working
            // without bars on screen.
            bar->Position()->SetX(FStyleContent->Width() + 100);
        } else {
            bar->SetOpacity(1);
            bar->SetHitTest(true);
            bar->SetAlign(static_cast<TvxAlign>(bar->Tag()));
        }
        bar->BringToFront();
        if (bar->Visible()) {
            // The range is set before the value, so the value meets the new limits. A content
            // height of 250 and a view of 100 give a small change of 20.
            bar->SetMax(rh);
            bar->SetViewportSize(FStyleContent->Height());
            bar->SetSmallChange(bar->ViewportSize() / 5);
            bar->SetValue(FVScrollPos);
        } else {
            // Nothing to scroll: the value goes back to 0 so that no old offset remains.
            bar->SetValue(0);
        }
    }
    if (TvxScrollBar* bar = FHScrollBar) {
        bar->SetEnabled(FStyleContent->Width() < rw);
        // Cleared first, because the vertical bar may have been switched off since the first
        // sweep; the room is given again below if it is still needed.
        bar->Padding()->SetRight(0);
        if (FAutoHide) {
            relayout |= bar->Visible() != bar->Enabled();
            bar->SetVisible(bar->Enabled());
        }
        if (!FShowScrollBars) {
            bar->SetOpacity(0);
            bar->SetAlign(vaNone);
            bar->Position()->SetY(FStyleContent->Height() + 100);
        } else {
            bar->SetOpacity(1);
            bar->SetAlign(static_cast<TvxAlign>(bar->Tag()));
            if (FVScrollBar && FVScrollBar->Enabled()) bar->Padding()->SetRight(FVScrollBar->Width());
        }
        bar->BringToFront();
        if (bar->Visible()) {
            bar->SetMax(rw);
            bar->SetViewportSize(FStyleContent->Width());
            bar->SetSmallChange(bar->ViewportSize() / 5);
            // Taken from where the content really stands: a view origin of 2 and a content X of
            // -28 give 30.
            bar->SetValue(FStyleContent->Position()->X() - FContent->Position()->X());
        } else {
            bar->SetValue(0);
        }
    }
    return relayout;
}

// Lays out the box, then the content and the bars. Nothing beyond the base layout happens while
// loading or updating, or without a style.
void TvxScrollBox::Realign() {
    if (IsDestroying()) return;
    TvxControl::Realign();
    if (IsLoading() || !FStyleContent || !IsAlignEnabled() || IsUpdating()) return;
    bool relayout = false;
    // Holds off further layouts while the pass changes bars and content, since each of those
    // changes could otherwise lead back here.
    ++FDisableAlign;
    try {
        const TvxRect before = FStyleContent->LocalRect();
        relayout = ScrollBarPass();
        const TvxRect after = FStyleContent->LocalRect();
        // If the bars changed the view's size without asking for a relayout, the first pass
        // measured against an old view, so it is run once more.
        if (!relayout && (vxRectWidth(after) != vxRectWidth(before) || vxRectHeight(after) != vxRectHeight(before)))
            relayout = ScrollBarPass();
    } catch (...) {
        --FDisableAlign;
        throw;
    }
    --FDisableAlign;
    // Left after the counter drops, so that the default reaction (another layout) can run.
    if (relayout && !FInContentSizeChanged) {
        // ContentSizeChanged may lay the box out again; the flag keeps that inner Realign from
        // calling it a second time.
        FInContentSizeChanged = true;
        try {
            ContentSizeChanged();
        } catch (...) {
            FInContentSizeChanged = false;
            throw;
        }
        FInContentSizeChanged = false;
    }
}

// Creates the bar's animation on first use and keeps it in Slot. The bar owns it, so it goes when
// the style does, which is why ApplyStyle and FreeStyle clear the slots.
TvxFloatAnimation* TvxScrollBox::BarAnimation(TvxScrollBar* Bar, TvxFloatAnimation*& Slot) {
    if (!Slot) {
        Slot = Create<TvxFloatAnimation>(Bar);
        Slot->SetParent(Bar);
        Slot->SetAnimationType(vxAnimationOut);
        Slot->SetInterpolation(vxInterpolationQuadratic);
        Slot->SetDuration(0.7);
        Slot->SetPropertyName("Value");
        Slot->SetStartFromCurrent(true);
        Slot->SetOnProcess([](TObject*) {});
    }
    return Slot;
}

// A running glide is halted where it is, so the new one starts from the value reached and the
// content does not jump.
void TvxScrollBox::AnimateBar(TvxScrollBar* Bar, TvxFloatAnimation*& Slot, float Target) {
    TvxFloatAnimation* ani = BarAnimation(Bar, Slot);
    if (ani->Running()) ani->StopAtCurrent();
    ani->SetStopValue(Target);
    ani->Start();
}

// One wheel notch is a delta of 120 and moves three small changes: with a small change of 20, a
// delta of 120 lowers the value by 60. The target counts from the bar's current value, so a notch
// during a glide starts from the point reached, not from the earlier target.
void TvxScrollBox::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    TvxControl::MouseWheel(Shift, WheelDelta, Handled);
    const float steps = static_cast<float>(WheelDelta) / 120.0f;
    auto wheel = [&](TvxScrollBar* bar, TvxFloatAnimation*& slot) {
        if (Handled || FDisableMouseWheel || !bar || !bar->Visible()) return;
        const float target = bar->Value() - steps * bar->SmallChange() * 3;
        if (FAnimated) AnimateBar(bar, slot, target);
        else bar->SetValue(target);
        // Set by the vertical bar first, so the wheel reaches the horizontal bar when the vertical
        // one is missing or invisible.
        Handled = true;
    };
    wheel(FVScrollBar, FVAni);
    wheel(FHScrollBar, FHAni);
}

void TvxScrollBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (!FMouseTracking || Button != mbLeft) return;
    FLastDelta = {0, 0};
    FDownPoint = FLastPoint = {X, Y};
    FTracking = true;
    // Pressing the content stops a glide at once, so it can be caught and dragged.
    for (TvxFloatAnimation* ani : {FVAni, FHAni})
        if (ani && ani->Running()) ani->StopAtCurrent();
}

void TvxScrollBox::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (!FTracking) return;
    if (FVScrollBar && FVScrollBar->Visible()) {
        // The value moves against the pointer so that the content follows it: 10 down lowers the
        // value by 10. The last step is kept for the glide in MouseUp.
        FVScrollBar->SetValue(FVScrollBar->Value() - (Y - FLastPoint.Y));
        FLastDelta.Y = Y - FLastPoint.Y;
    }
    if (FHScrollBar && FHScrollBar->Visible()) {
        FHScrollBar->SetValue(FHScrollBar->Value() - (X - FLastPoint.X));
        FLastDelta.X = X - FLastPoint.X;
    }
    FLastPoint = {X, Y};
}

// Ends the drag and lets the content glide on by seven times the last step: a final move of -8
// raises the bar's value by 56. Without animation, or when the last step was zero, it stops where
// it is.
void TvxScrollBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    if (!FTracking) return;
    FTracking = false;
    if (!FAnimated || (FLastDelta.X == 0 && FLastDelta.Y == 0)) return;
    if (FVScrollBar && FVScrollBar->Visible()) AnimateBar(FVScrollBar, FVAni, FVScrollBar->Value() - FLastDelta.Y * 7);
    if (FHScrollBar && FHScrollBar->Visible()) AnimateBar(FHScrollBar, FHAni, FHScrollBar->Value() - FLastDelta.X * 7);
}

// Leaving the box ends a drag without a glide and also stops the edge scrolling.
void TvxScrollBox::MouseLeave() {
    TvxControl::MouseLeave();
    FTracking = false;
    EndScrollTimer();
}

void TvxScrollBox::Gesture(int Kind, const TvxPoint& APoint, float AValue, const TvxPoint& ASecond) {
    TvxControl::Gesture(Kind, APoint, AValue, ASecond);
    if (Kind == vxGesturePan) ScrollTo(ASecond.X, ASecond.Y);
}

// Scrolls by a distance, not to a position: a positive Dy lowers the vertical value and so moves
// the content down.
void TvxScrollBox::ScrollTo(float Dx, float Dy) {
    if (FVScrollBar && FVScrollBar->Visible()) FVScrollBar->SetValue(FVScrollBar->Value() - Dy);
    if (FHScrollBar && FHScrollBar->Visible()) FHScrollBar->SetValue(FHScrollBar->Value() - Dx);
}

// The largest useful value is Max less the viewport, and half of that centres the view: a Max of
// 250 and a viewport of 100 give 75.
void TvxScrollBox::Centre() {
    for (TvxScrollBar* bar : {FVScrollBar, FHScrollBar})
        if (bar && bar->Visible()) bar->SetValue((bar->Max() - bar->ViewportSize()) / 2);
}

// Scrolls vertically while the mouse is within 20 of the top or bottom edge. The top strip is
// tested first and wins in a box too low for both. Each call in a strip sets the speed back to its
// starting step, so acceleration builds up between calls.
void TvxScrollBox::CheckScrollMouseZone() {
    if (!FVScrollBar || !FVScrollBar->Visible()) return;
    const TvxPoint p = MouseCursorPos();
    float step;
    if (Within({0, 0, Width(), 20}, p)) step = -10;
    else if (Within({0, Height() - 20, Width(), Height()}, p)) step = 10;
    else {
        EndScrollTimer();
        return;
    }
    if (!FScrollTimer) {
        FScrollTimer = Create<TvxTimer>(nullptr);
        FScrollTimer->SetInterval(2);
        FScrollTimer->SetOnTimer([this](TObject*) {
            auto* bar = static_cast<TvxScrollBar*>(FScrollTimer->TagObject());
            if (!bar) return;
            bar->SetValue(bar->Value() + FScrollTimer->TagFloat);
            // The step grows by a tenth per tick, 10, 11, 12.1 and so on, until its size reaches
            // 150; from a start of 10 it settles at about 158.6.
            if (std::fabs(FScrollTimer->TagFloat) < 150) FScrollTimer->TagFloat += FScrollTimer->TagFloat / 10;
        });
    }
    // Renewed on every call, because a new style brings a new bar while the timer is kept.
    FScrollTimer->SetTagObject(FVScrollBar);
    FScrollTimer->TagFloat = step;
    // Switching off and on starts the interval anew.
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetEnabled(true);
}

void TvxScrollBox::EndScrollTimer() {
    if (FScrollTimer) FScrollTimer->SetEnabled(false);
}

// Scrolls just far enough to show the object, its padding included at the far edges. With a view
// 100 high at origin 0, a value of 0 and the object's bottom at 130, the value becomes 30.
void TvxScrollBox::ScrollIntoView(TvxVisualObject* AObject) {
    if (!AObject || !FContent || !FStyleContent) return;
    const TvxRect pad = AObject->Padding()->Rect();
    const TvxPoint corner = FContent->AbsoluteToLocal(AObject->LocalToAbsolute(
        {AObject->Width() + pad.Left + pad.Right, AObject->Height() + pad.Top + pad.Bottom}));
    const TvxPoint origin = FContent->AbsoluteToLocal(AObject->LocalToAbsolute({0, 0}));
    const TvxPoint cp{FContent->Position()->X(), FContent->Position()->Y()};
    const TvxPoint sp{FStyleContent->Position()->X(), FStyleContent->Position()->Y()};
    if (TvxScrollBar* bar = FVScrollBar; bar && bar->Visible()) {
        const float b = corner.Y + cp.Y;
        if (b > FStyleContent->Height() + sp.Y) bar->SetValue(bar->Value() + b - sp.Y - FStyleContent->Height());
        // Read again because the SetValue above may have moved the content. The top edge is
        // handled last, so of an object taller than the view the top ends up visible.
        const float cy = FContent->Position()->Y();
        if (sp.Y > origin.Y + cy) bar->SetValue(origin.Y + cy + bar->Value() - sp.Y);
    }
    if (TvxScrollBar* bar = FHScrollBar; bar && bar->Visible()) {
        const float b = corner.X + cp.X;
        if (b > FStyleContent->Width() + sp.X) bar->SetValue(bar->Value() + b - sp.X - FStyleContent->Width());
        const float cx = FContent->Position()->X();
        if (origin.X + cx < 0) bar->SetValue(origin.X + cx + bar->Value() - sp.X);
    }
}

// Without a style there is no separate view, so this and the two client sizes fall back to the
// whole box.
TvxRect TvxScrollBox::ContentRect() { return FStyleContent ? FStyleContent->ParentedRect() : LocalRect(); }
float TvxScrollBox::ClientWidth() { return FStyleContent ? FStyleContent->Width() : Width(); }
float TvxScrollBox::ClientHeight() { return FStyleContent ? FStyleContent->Height() : Height(); }

bool TvxScrollBox::ScrollBarsVisible() {
    return (FVScrollBar && FVScrollBar->Visible()) || (FHScrollBar && FHScrollBar->Visible());
}

// True while a bar change is being applied and while a visible bar is being tracked.
bool TvxScrollBox::InScroll() {
    return FInScroll || (FVScrollBar && FVScrollBar->Visible() && FVScrollBar->IsTracking()) ||
           (FHScrollBar && FHScrollBar->Visible() && FHScrollBar->IsTracking());
}

int TvxScrollBox::ContentChildrenCount() { return FContent ? FContent->ChildrenCount() : 0; }
TvxObject* TvxScrollBox::ContentChildren(int Index) { return FContent ? FContent->Children(Index) : nullptr; }
// An invisible bar reports 0, matching the unscrolled place ApplyBarChange gives the content.
float TvxScrollBox::VScrollBarValue() { return FVScrollBar && FVScrollBar->Visible() ? FVScrollBar->Value() : 0; }
float TvxScrollBox::HScrollBarValue() { return FHScrollBar && FHScrollBar->Visible() ? FHScrollBar->Value() : 0; }

void TvxScrollBox::SetShowScrollBars(bool Value) {
    if (FShowScrollBars == Value) return;
    FShowScrollBars = Value;
    // ScrollBarPass applies this setting on each layout, so the style need not be applied again.
    Realign();
}

void TvxScrollBox::SetShowSizeGrip(bool Value) {
    if (FShowSizeGrip == Value) return;
    FShowSizeGrip = Value;
    ApplyStyle();
}

void TvxScrollBox::SetUseSmallScrollBars(bool Value) {
    if (FUseSmallScrollBars == Value) return;
    FUseSmallScrollBars = Value;
    // Which bars are used is decided in ApplyStyle, so a new layout alone would keep the old ones.
    ApplyStyle();
}

void TvxScrollBox::SetCleanTrackBars(bool Value) {
    if (FCleanTrackBars == Value) return;
    FCleanTrackBars = Value;
    for (TvxScrollBar* bar : {FVScrollBar, FHScrollBar})
        if (bar) bar->SetCleanTrackBars(Value);
}

TvxVertScrollBox::TvxVertScrollBox(TComponent* AOwner) : TvxScrollBox(AOwner) { SetResource("scrollboxstyle"); }

// Fits the content to the view's width before measuring, so children that follow the content's
// width do not call for a horizontal bar. A child that is wider by itself still extends the
// bounds.
TvxRect TvxVertScrollBox::GetContentBounds() {
    if (FContent && FStyleContent) FContent->SetWidth(FStyleContent->Width());
    return TvxScrollBox::GetContentBounds();
}

TvxFramedVertScrollBox::TvxFramedVertScrollBox(TComponent* AOwner) : TvxVertScrollBox(AOwner) {
    // Runs after the base constructor and so replaces the resource name set there.
    SetResource("framedscrollboxstyle");
}

} // namespace zf
