/*
 * Draws two kinds of feedback: a bar that fills with a value and a ring that turns while something
 * is busy. The bar paints nothing itself; it looks up named parts of its style, copies its brushes
 * into them and sizes the indicator part, all in Realign, so a change of brush, value, orientation
 * or thickness ends there. The ring uses no style parts: an animation turns an inner clock object,
 * and Paint reads that object's angle to decide how dark each element is. Both keep their state in
 * plain fields, which makes the style parts and the clock replaceable carriers of it.
 */
#include "vector/controls/indicators.h"

#include <cmath>
#include <numbers>

#include "vector/controls/published.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/gradient.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/property_animations.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxProgressBar) {
    using C = TvxProgressBar;
    PublishBindingSource(c);
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("FillEmpty", &C::FillEmpty, &C::SetFillEmpty);
    c.Property("Min", &C::Min, &C::SetMin).Default(0.0f);
    c.Property("Max", &C::Max, &C::SetMax).Default(100.0f);
    c.Property("Orientation", &C::Orientation, &C::SetOrientation).Default(vxHorizontal);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("StrokeThickness", &C::StrokeThickness, &C::SetStrokeThickness).Default(1.0f);
    c.Property("Value", &C::Value, &C::SetValue).Default(0.0f);
}
ZF_IMPLEMENT_CLASS(TvxProgressCell)
ZF_PUBLISHED(TvxAniIndicator) {
    using C = TvxAniIndicator;
    c.Property("Enabled", &C::IndicatorEnabled, &C::SetIndicatorEnabled).Default(false);
    c.Property("Style", &C::Style, &C::SetStyle).Default(vxAniIndicatorLine);
}

// --- TvxProgressBar ---------------------------------------------------------------------------------------

TvxProgressBar::TvxProgressBar(TComponent* AOwner) : TvxControl(AOwner) {
    SetCanFocused(false);
    // Brush changes go to Realign and not just to a repaint, because the style's shapes hold
    // copies of these brushes and Realign is where the copies are renewed.
    auto realign = [this](TObject*) { Realign(); };
    FFill = Create<TvxBrush>(vxBrushSolid, 0xFFFFA500);
    FFill->SetOnChanged(realign);
    FFillEmpty = Create<TvxBrush>(vxBrushGradient, 0xFF202020);
    // The brush starts with gradient points of its own, so they are cleared before the bar's dark,
    // light, dark run is added.
    FFillEmpty->Gradient()->Points()->Clear();
    FFillEmpty->Gradient()->Points()->AddPoint("#FF202020", 0);
    FFillEmpty->Gradient()->Points()->AddPoint("#FF606060", 1);
    FFillEmpty->Gradient()->Points()->AddPoint("#FF202020", 2);
    FFillEmpty->SetOnChanged(realign);
    FStroke = Create<TvxBrush>(vxBrushSolid, 0xFF000000);
    FStroke->SetOnChanged(realign);
    SetWidth(100);
    SetHeight(20);
}

TvxProgressBar::~TvxProgressBar() {
    // The brushes were created without an owner, so they are freed here by hand.
    FreeAndNil(FStroke);
    FreeAndNil(FFillEmpty);
    FreeAndNil(FFill);
}

// The contents are copied into the bar's own brush. FFill stays the same object, so the change
// handler set in the constructor stays attached.
void TvxProgressBar::SetFill(TvxBrush* Value) { FFill->Assign(Value); }
void TvxProgressBar::SetFillEmpty(TvxBrush* Value) { FFillEmpty->Assign(Value); }
void TvxProgressBar::SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }

void TvxProgressBar::SetStrokeThickness(float Value) {
    if (FStrokeThickness == Value) return;
    FStrokeThickness = Value;
    Realign();
}

void TvxProgressBar::SetValue(float Value) {
    if (Value == FValue) return;
    // Values outside the range are pulled to its nearer end: with 0 .. 100, 150 is stored as 100
    // and -5 as 0. The limits are those in force now, so Min and Max should be set before Value.
    FValue = Value < FMin ? FMin : Value >= FMax ? FMax : Value;
    Realign();
}

void TvxProgressBar::SetOrientation(TvxOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    // In the designer the sides are swapped, so a 100 x 20 bar becomes 20 x 100. This is left out
    // while loading, when the stored size already belongs to the stored orientation.
    if (FScene && FScene->GetDesignTime() && !IsLoading()) SetBounds(Position()->X(), Position()->Y(), Height(), Width());
    Realign();
}

Variant TvxProgressBar::GetData() { return Variant(FValue); }

void TvxProgressBar::SetData(const Variant& Value) {
    // Data that is not a number empties the bar by setting Min.
    if (VarIsNumeric(Value)) SetValue(static_cast<float>(Value.AsDouble()));
    else SetValue(FMin);
}

void TvxProgressBar::ApplyStyle() {
    TvxControl::ApplyStyle();
    const char* name = FOrientation == vxVertical ? "vindicator" : "hindicator";
    if (auto* ind = dynamic_cast<TvxVisualObject*>(FindResource(name))) ind->StartTriggerAnimation(this, "IsVisible");
    // A new style brings new track and indicator parts, which have neither the bar's brushes nor
    // its size until this runs.
    Realign();
}

void TvxProgressBar::Realign() {
    // Resizing the parts can ask for alignment again; with alignment disabled, such a nested call
    // skips this block instead of starting it over.
    if (IsAlignEnabled()) {
        DisableAlign();
        try {
            const bool vertical = FOrientation == vxVertical;
            auto* h = dynamic_cast<TvxVisualObject*>(FindResource("htrack"));
            auto* v = dynamic_cast<TvxVisualObject*>(FindResource("vtrack"));
            if (vertical && h) h->SetVisible(false);
            if (!vertical && v) v->SetVisible(false);
            TvxVisualObject* track = vertical ? v : h;
            // A style may have one track for both directions, named just "track"; it is used when
            // the track for the present orientation is not there.
            if (!track) track = dynamic_cast<TvxVisualObject*>(FindResource("track"));
            // An empty range would divide by zero in the share below, so the track and indicator
            // then keep the state they had.
            if (track && FMax > FMin) {
                track->SetVisible(true);
                if (auto* shape = dynamic_cast<TvxShape*>(track)) {
                    shape->Fill()->Assign(FFillEmpty);
                    shape->Stroke()->Assign(FStroke);
                    shape->SetStrokeThickness(FStrokeThickness);
                }
                auto* hi = dynamic_cast<TvxVisualObject*>(FindResource("hindicator"));
                auto* vi = dynamic_cast<TvxVisualObject*>(FindResource("vindicator"));
                TvxVisualObject* used = vertical ? vi : hi;
                if (TvxVisualObject* other = vertical ? hi : vi) other->SetVisible(false);
                if (used) {
                    const TvxRect m = track->Margins()->Rect();
                    const TvxRect p = used->Padding()->Rect();
                    const float share = (FValue - FMin) / (FMax - FMin);
                    // The room left inside the track's margins and the indicator's padding is
                    // scaled by the share. A track 100 wide with margins of 2 and padding of 1 on
                    // both sides, at half its range, gives (100 - 4 - 2) * 0.5 = 47.
                    const float size = vertical ? (track->Height() - m.Top - m.Bottom - p.Top - p.Bottom) * share
                                                : (track->Width() - m.Left - m.Right - p.Left - p.Right) * share;
                    if (vertical) used->SetHeight(size);
                    else used->SetWidth(size);
                    // A sliver of 2 units or less is hidden: on a plain track 100 wide with range
                    // 0 .. 100, value 2 shows nothing and value 3 shows a bar.
                    used->SetVisible(size > 2);
                    if (auto* shape = dynamic_cast<TvxShape*>(used)) {
                        shape->Fill()->Assign(FFill);
                        shape->Stroke()->SetStyle(vxBrushNone);
                        // The fill is drawn inside the track's outline, so it is moved in by the
                        // outline's thickness; without an outline it may use the whole track.
                        const float inset = FStroke->Style() != vxBrushNone ? FStrokeThickness : 0;
                        shape->Padding()->SetRect({inset, inset, inset, inset});
                    }
                }
            }
        } catch (...) {
            // Alignment is enabled again on this path too, or an exception would leave the bar
            // frozen at its last layout.
            EnableAlign();
            throw;
        }
        EnableAlign();
    }
    TvxControl::Realign();
}

// --- TvxAniIndicator --------------------------------------------------------------------------------------

TvxAniIndicator::TvxAniIndicator(TComponent* AOwner) : TvxControl(AOwner) {
    FClock = Create<TvxVisualObject>(this);
    AddObject(FClock);
    FClock->SetAlign(vaContents);
    FClock->SetLocked(true);
    // The constructor makes the clock for each indicator, so it is not stored; a stored copy would
    // come back as a second one.
    FClock->SetStored(false);
    FAni = Create<TvxFloatAnimation>(this);
    // The animation acts on its parent, so "RotateAngle" below means the clock's angle and not the
    // indicator's own.
    FAni->SetParent(FClock);
    FAni->SetLoop(true);
    FAni->SetStartValue(0);
    // ElementAlpha repeats every 30 degrees, so one turn of the clock carries the highlight round
    // the ring 12 times, and the jump from 360 back to 0 does not show.
    FAni->SetStopValue(360);
    FAni->SetDuration(10);
    FAni->SetPropertyName("RotateAngle");
    FAni->SetStored(false);
}

void TvxAniIndicator::SetIndicatorEnabled(bool Value) {
    if (FIndicatorEnabled == Value) return;
    FIndicatorEnabled = Value;
    if (Value) FAni->Start();
    else FAni->Stop();
}

void TvxAniIndicator::SetStyle(TvxAniIndicatorStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Repaint();
}

// Each element has its own point k in a 30 degree cycle, is fully dark when the clock reaches it
// and fades until the next time. Element 3 of 12 has k = 7: at A = 7 the result is 1, at A = 8 it
// is 29/30, and at A = 6 it is 1/30, the lowest there is.
float TvxAniIndicator::ElementAlpha(int I, int N, int A) {
    const int k = static_cast<int>(std::trunc(static_cast<float>(I) / static_cast<float>(N) * 30));
    // The second remainder keeps m within 0 .. 29 for negative readings as well: with k = 7 and A
    // = -40, -17 becomes 13.
    const int m = ((30 - k + A) % 30 + 30) % 30;
    return 1 - static_cast<float>(m) / 30;
}

void TvxAniIndicator::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const float w = Width(), h = Height(), o = Opacity();
    const float r0 = h <= w ? h / 2 : w / 2;
    // s is the radius of a dot and r that of the circle through the centres, so the dots just
    // touch the edge of the shorter side. At 37 x 37, r0 is 18.5, s is 5 and r is 13.5.
    const float s = r0 / 3.7f, r = r0 - s;
    const int a = static_cast<int>(std::trunc(FClock->RotateAngle()));
    // Count and step go together: 12 x 30 and 8 x 45 both close the full circle.
    const int n = FStyle == vxAniIndicatorLine ? 12 : 8;
    const float step = FStyle == vxAniIndicatorLine ? 30 : 45;
    for (int i = 0; i < n; ++i) {
        const float angle = static_cast<float>(i) * step * std::numbers::pi_v<float> / 180;
        const float c = std::cos(angle), sn = std::sin(angle);
        const float alpha = ElementAlpha(i, n, a);
        if (FStyle == vxAniIndicatorLine) {
            canvas->Stroke()->SetStyle(vxBrushSolid);
            canvas->SetStrokeThickness(s / 2);
            const TvxPoint p1{c * r + w / 2, sn * r + h / 2}, p2{c * r / 2 + w / 2, sn * r / 2 + h / 2};
            // The grey ring is drawn at full strength first and the black copy over it with the
            // element's alpha, so a disabled indicator still shows a plain grey ring.
            canvas->Stroke()->SetSolidColor(0xFFBABABA);
            canvas->DrawLine(p1, p2, o);
            if (FIndicatorEnabled) {
                canvas->Stroke()->SetSolidColor(0xFF000000);
                canvas->DrawLine(p1, p2, alpha * o);
            }
        } else {
            canvas->Stroke()->SetStyle(vxBrushNone);
            canvas->Fill()->SetStyle(vxBrushSolid);
            const TvxPoint ctr{c * r + w / 2, sn * r + h / 2};
            const TvxRect dot{ctr.X - s, ctr.Y - s, ctr.X + s, ctr.Y + s};
            canvas->Fill()->SetSolidColor(0xFFBABABA);
            canvas->FillEllipse(dot, o);
            if (FIndicatorEnabled) {
                canvas->Fill()->SetSolidColor(0xFF000000);
                canvas->FillEllipse(dot, alpha * o);
            }
        }
    }
}

} // namespace zf
