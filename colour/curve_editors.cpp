/*
 * Draws and edits tone curves: one class handles the points of a single curve, the other lays four
 * of them over a histogram and picks which are shown. A drag or double-click that changes the
 * points ends in DoChange; in the tone editor that reaches CurveChanged, which copies the ends of
 * curve 0 to the histogram's black and white points and then passes the event on. The setters of
 * those two points write back through SetPoint, which raises no event, so the round trip does not
 * loop. Y grows downwards, so a curve starts at the bottom left.
 */
#include "colour/curve_editors.h"

#include <algorithm>
#include <cmath>

#include "framework/translation.h"
#include "imaging/adjust/tone_curve.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/menus.h"
#include "rtl/numbers.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color_text.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_PUBLISHED(TvxMacCurve) {
    using T = TvxMacCurve;
    c.Property("Channel", &T::Channel, &T::SetChannel);
    c.Property("X", &T::X, &T::SetX);
    c.Property("Y", &T::Y, &T::SetY);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}

ZF_PUBLISHED(TvxMacToneCurve) {
    using T = TvxMacToneCurve;
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}

namespace {

// The control set's cross and link cursors; their pictures are registered above this folder.
constexpr TCursor crCurveCross = 10005, crCurvePoint = 10003;

constexpr const char* DiagonalColor = "#FF2F2F2F";

// Colours are alpha first, so the channels draw slightly translucent and curves shown together
// stay visible where they cross.
const char* ChannelColor(uint8_t channel) {
    switch (channel) {
    case 0:
    case 4:
        return "#CCCCCCCC";
    case 1:
        return "#CCCC0000";
    case 2:
        return "#CC00CC00";
    case 3:
        return "#CC246ECA";
    default:
        return DiagonalColor;
    }
}

// Handles are drawn 4 units wide, but PointAt accepts 4 / 2 + 5 = 7 units to each side of the
// centre, so a small handle is still easy to grab.
constexpr float HandleSide = 4;
constexpr float HandleGrow = 5;

} // namespace

// =====================================================================================================
// TvxMacCurve
// =====================================================================================================

TvxMacCurve::TvxMacCurve(TComponent* AOwner) : TvxShape(AOwner) {}

// Two points must exist from the start, because ResetEnds does nothing with fewer; their zero
// positions last only until the first SetBounds or Realign.
void TvxMacCurve::AfterConstruction() {
    TvxShape::AfterConstruction();
    FPoints = {{0, 0}, {0, 0}};
    Fill()->SetStyle(vxBrushNone);
    SetHitTest(true);
}

void TvxMacCurve::SetChannel(uint8_t Value) {
    if (Value == FChannel) return;
    FChannel = Value;
    Repaint();
}

void TvxMacCurve::SetPoint(int Index, const TvxPoint& P) {
    if (Index < 0 || Index >= Count()) return;
    FPoints[size_t(Index)] = P;
}

// The gap is searched with P as given, and the padding is added only to the stored point. On a 258
// x 257 curve with padding 2, (100, 50) is stored as (102, 52), and nothing is stored beyond X 256
// or Y 255. The loop tests i + 1 < size() because size() - 1 would wrap round on an empty list.
int TvxMacCurve::AddPoint(const TvxPoint& P) {
    size_t at = FPoints.size();
    for (size_t i = 0; i + 1 < FPoints.size(); ++i) {
        if (FPoints[i].X < P.X && FPoints[i + 1].X > P.X) {
            at = i + 1;
            break;
        }
    }
    const TvxRect pad = Padding()->Rect();
    const TvxPoint stored{std::min(P.X + pad.Left, Width() - pad.Right),
                          std::min(P.Y + pad.Top, Height() - pad.Bottom)};
    FPoints.insert(FPoints.begin() + static_cast<std::ptrdiff_t>(at), stored);
    if (!IsUpdating()) DoChange();
    return Count();
}

// The exact float comparison works for DblClick because it passes the stored point itself. That
// reference points into FPoints, so P must not be read after the erase; the break sees to that.
int TvxMacCurve::RemovePoint(const TvxPoint& P) {
    if (Count() <= 2) return -1;
    int removed = -1;
    for (int i = 0; i < Count(); ++i) {
        if (FPoints[size_t(i)].X == P.X && FPoints[size_t(i)].Y == P.Y) {
            FPoints.erase(FPoints.begin() + i);
            removed = i;
            break;
        }
    }
    if (removed >= 0 && !IsUpdating()) DoChange();
    return removed;
}

bool TvxMacCurve::IsEmpty() const {
    if (Count() < 2) return true;
    const TvxRect pad = Padding()->Rect();
    const TvxPoint a = FPoints[0], b = FPoints[1];
    return !(a.X > pad.Left && a.Y > Height() - pad.Bottom && b.X > Width() - pad.Right && b.Y > pad.Top);
}

// On a 258 x 257 curve with padding 2 the ends become (2, 255) and (256, 2). Realign and SetBounds
// both come here, so a new layout discards any position the ends were dragged to, while inner
// points stay where they are.
void TvxMacCurve::ResetEnds() {
    if (Count() < 2) return;
    const TvxRect pad = Padding()->Rect();
    FPoints.front() = {pad.Left, Height() - pad.Bottom};
    // The last point is the other end: with inner points, point 1 is one of them.
    FPoints.back() = {Width() - pad.Right, pad.Top};
}

void TvxMacCurve::DoChange() {
    if (FOnChange) FOnChange(this);
}

// Without points the curve still paints its diagonal, and ResetEnds leaves the list empty until
// points are added.
void TvxMacCurve::Clear(bool Identity) {
    BeginUpdate();
    if (Identity)
        FPoints = {{0, 255}, {255, 0}};
    else
        FPoints.clear();
    EndUpdate();
    Repaint();
}

void TvxMacCurve::Realign() {
    TvxShape::Realign();
    ResetEnds();
}

void TvxMacCurve::SetBounds(float AX, float AY, float AWidth, float AHeight) {
    TvxShape::SetBounds(AX, AY, AWidth, AHeight);
    ResetEnds();
}

// The half stroke width matches the offset Paint gives the handles; change both together or the
// grab area drifts off the drawn square. Where handles overlap, the lower index wins.
int TvxMacCurve::PointAt(const TvxPoint& P) const {
    const float half = StrokeThickness() / 2, reach = HandleSide / 2 + HandleGrow;
    for (int i = 0; i < Count(); ++i) {
        const TvxPoint c{FPoints[size_t(i)].X + half, FPoints[size_t(i)].Y + half};
        if (vxPtInRect(P, {c.X - reach, c.Y - reach, c.X + reach, c.Y + reach})) return i;
    }
    return -1;
}

// The smooth curve is recomputed from the points on every paint, so nothing has to be invalidated
// when a point moves; a Repaint is enough. Point coordinates are rounded to whole units for the
// computation, while the handles keep their fractions.
void TvxMacCurve::Paint() {
    if (IsUpdating() || IsDestroying()) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const TvxRect r = ShapeRect();
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor(DiagonalColor);
    canvas->DrawLine({r.Left, r.Bottom}, {r.Right, r.Top}, 1);
    canvas->Stroke()->SetColor(ChannelColor(FChannel));
    if (!FPoints.empty()) {
        auto curve = MakeOwned<TToneCurve>();
        auto samples = MakeOwned<TTonePoints>();
        for (const TvxPoint& p : FPoints)
            curve->AddCurvePoint(static_cast<int>(Round(p.X)), static_cast<int>(Round(p.Y)));
        curve->ComputeCurve(samples.get(), 4, 256);
        for (int i = 0; i + 1 < samples->Count(); ++i) {
            const TTonePoint* a = samples->Items(i);
            const TTonePoint* b = samples->Items(i + 1);
            canvas->DrawLine({float(a->X()), float(a->Y())}, {float(b->X()), float(b->Y())}, 1);
        }
    }
    const float half = StrokeThickness() / 2;
    for (const TvxPoint& p : FPoints) {
        const TvxPoint c{p.X + half, p.Y + half};
        canvas->DrawRect(
            {c.X - HandleSide / 2, c.Y - HandleSide / 2, c.X + HandleSide / 2, c.Y + HandleSide / 2}, 0, 0,
            AllCorners, 1, vxCornerRound);
    }
}

void TvxMacCurve::MouseMove(TShiftState Shift, float AX, float AY, float Dx, float Dy) {
    TvxShape::MouseMove(Shift, AX, AY, Dx, Dy);
    SetCursor(crCurveCross);
    // There is no mouse-down step: a drag starts at the first move with the left button held over
    // a handle. From then on the index is frozen, so a quick move that outruns the handle, or
    // passes over another one, keeps hold of the same point. The capture keeps moves coming when
    // the mouse leaves the control.
    if (!FDragging) {
        FDragIndex = PointAt({AX, AY});
        if (FDragIndex >= 0) {
            SetCursor(crCurvePoint);
            if (Shift.Contains(ssLeft)) {
                FDragging = true;
                Capture();
            }
        }
    }
    if (FDragIndex >= 0 && FDragIndex < Count() && Shift.Contains(ssLeft)) {
        const TvxRect pad = Padding()->Rect();
        // std::clamp needs its upper limit not to be below the lower one. A curve 3 units wide
        // with padding 2 would give the limits 2 and 1; the max turns that into 2 and 2.
        FPoints[size_t(FDragIndex)] = {std::clamp(AX, pad.Left, std::max(pad.Left, Width() - pad.Right)),
                                       std::clamp(AY, pad.Top, std::max(pad.Top, Height() - pad.Bottom))};
        // Fires at each move of the drag, not just at its end, so OnChange handlers should be
        // quick.
        DoChange();
    }
    Repaint();
}

// FDragIndex keeps its value after the release; the next move looks it up afresh because FDragging
// is off.
void TvxMacCurve::MouseUp(TMouseButton Button, TShiftState Shift, float AX, float AY) {
    TvxShape::MouseUp(Button, Shift, AX, AY);
    FDragging = false;
    if (Captured()) ReleaseCapture();
}

void TvxMacCurve::MouseLeave() {
    TvxShape::MouseLeave();
    SetCursor(lcl::crDefault);
}

void TvxMacCurve::DblClick() {
    TvxShape::DblClick();
    if (!FScene) return;
    const TvxPoint p = MouseCursorPos();
    const int hit = PointAt(p);
    if (hit >= 0)
        RemovePoint(FPoints[size_t(hit)]);
    else
        AddPoint(p);
    Repaint();
}

// =====================================================================================================
// TvxMacToneCurve
// =====================================================================================================

TvxMacToneCurve::TvxMacToneCurve(TComponent* AOwner) : TvxMacHistogram(AOwner) {}

// The fixed size is set before the inherited call so that it is already in place there. The curves
// do not exist yet at that point, which is why the overrides below check for nullptr.
void TvxMacToneCurve::AfterConstruction() {
    FFixedWidth = 258;
    FFixedHeight = 257;
    TvxMacHistogram::AfterConstruction();
    SetOpacity(0.4f);
    for (int i = 0; i < 4; ++i) {
        auto* curve = Create<TvxMacCurve>(this);
        curve->SetStored(false);
        curve->SetLocked(true);
        curve->SetAlign(vaNone);
        curve->SetChannel(static_cast<uint8_t>(i));
        curve->SetVisible(i == 0);
        curve->Padding()->SetRect({2, 2, 2, 2});
        AddObject(curve);
        curve->SetBounds(0, 0, 258, 257);
        curve->SetSubComponent(true);
        // The handler holds plain pointers to the panel and the curve, so BeforeDestruction
        // detaches it before freeing the curve.
        curve->SetOnChange([this, curve](TObject*) { CurveChanged(curve); });
        FCurves[size_t(i)] = curve;
    }
    FChannelMenu->OnPopup = nullptr;
    BuildChannelMenu();
    // Must follow the loop: SetChannel tests just FCurves[0] and then uses all four.
    SetChannel(0);
}

// The entries are set to nullptr, first FCurves[0], so that a virtual call during the inherited
// teardown finds no curves instead of freed ones.
void TvxMacToneCurve::BeforeDestruction() {
    for (TvxMacCurve*& curve : FCurves) {
        curve->SetOnChange(nullptr);
        curve->Free();
        curve = nullptr;
    }
    TvxMacHistogram::BeforeDestruction();
}

// Each entry's tag is its channel number, so "Blue" with tag 3 selects channel 3. The check marks
// are kept exclusive by hand in the click handler.
void TvxMacToneCurve::BuildChannelMenu() {
    TMenuItem* root = FChannelMenu->Items();
    root->Clear();
    const char* entries[] = {"RGB", "Red", "Green", "Blue"};
    for (int i = 0; i < 4; ++i) {
        auto* item = Create<TMenuItem>(FChannelMenu);
        item->SetCaption(TranslateText(entries[i]));
        item->SetChecked(i == 0);
        item->SetTag(i);
        item->OnClick = [this, item](TObject*) {
            TMenuItem* all = FChannelMenu->Items();
            for (int k = 0; k < all->Count(); ++k)
                all->Items(k)->SetChecked(false);
            item->SetChecked(true);
            SetChannel(static_cast<uint8_t>(item->Tag()));
        };
        root->Add(item);
    }
}

TvxMacCurve* TvxMacToneCurve::Curves(int Index) const {
    return Index >= 0 && Index < 4 ? FCurves[size_t(Index)] : nullptr;
}

// There is no early return for an unchanged value, since construction relies on SetChannel(0)
// doing its work while FChannel is already 0.
void TvxMacToneCurve::SetChannel(uint8_t Value) {
    FChannel = Value;
    if (FCurves[0]) {
        FCurves[0]->SetVisible(Value == 0);
        for (int i = 1; i <= 3; ++i) {
            FCurves[size_t(i)]->SetVisible(Value == i || Value == 4);
            FCurves[size_t(i)]->SetLocked(Value != i);
        }
    }
    // Relies on the red, green and blue modes being consecutive: channel 3 gives hmRed + 2.
    // Channel 4 shows three curves over the combined histogram.
    if (Value >= 1 && Value <= 3)
        SetMode(static_cast<TvxHistogramMode>(hmRed + (Value - 1)));
    else
        SetMode(hmRGB);
    Repaint();
}

void TvxMacToneCurve::ClearCurves(bool Identity) {
    for (TvxMacCurve* curve : FCurves)
        if (curve) curve->Clear(Identity);
}

void TvxMacToneCurve::Clear() {
    TvxMacHistogram::Clear();
    ClearCurves(true);
}

float TvxMacToneCurve::X() const {
    return FCurves[0] ? FCurves[0]->X() : 0;
}

void TvxMacToneCurve::SetX(float Value) {
    if (!FCurves[0]) return;
    FCurves[0]->SetX(Value);
    FCurves[0]->Repaint();
}

float TvxMacToneCurve::Y() const {
    return FCurves[0] ? FCurves[0]->Y() : 0;
}

void TvxMacToneCurve::SetY(float Value) {
    if (!FCurves[0]) return;
    FCurves[0]->SetY(Value);
    FCurves[0]->Repaint();
}

// Only X moves; the end keeps its height. The level is used directly as a coordinate, so black
// point 40 puts the first point at X 40.
void TvxMacToneCurve::SetBlackPoint(uint8_t Value) {
    TvxMacHistogram::SetBlackPoint(Value);
    TvxMacCurve* rgb = FCurves[0];
    if (!rgb || rgb->Count() == 0) return;
    rgb->SetPoint(0, {static_cast<float>(BlackPoint()), rgb->Points().front().Y});
    rgb->Repaint();
}

void TvxMacToneCurve::SetWhitePoint(uint8_t Value) {
    TvxMacHistogram::SetWhitePoint(Value);
    TvxMacCurve* rgb = FCurves[0];
    if (!rgb || rgb->Count() == 0) return;
    rgb->SetPoint(rgb->Count() - 1, {static_cast<float>(WhitePoint()), rgb->Points().back().Y});
    rgb->Repaint();
}

void TvxMacToneCurve::CurveChanged(TvxMacCurve* Curve) {
    if (Curve == FCurves[0] && Curve->Count() > 0) {
        auto level = [](float x) { return static_cast<uint8_t>(std::clamp<int64_t>(Trunc(x), 0, 255)); };
        SetBlackPoint(level(Curve->Points().front().X));
        SetWhitePoint(level(Curve->Points().back().X));
    }
    DoChange(Curve);
}

void TvxMacToneCurve::DoChange(TvxMacCurve* Curve) {
    if (FOnChange) FOnChange(Curve);
}

// The lines fall at 64.5, 128.5 and 192.5, quarters of a 256-level range; the extra half centres a
// one-unit line on a pixel. The spacing is fixed and does not follow the panel's size.
void TvxMacToneCurve::DrawGrid() {
    if (!ShowGrid()) return;
    TvxCanvas* canvas = Canvas();
    canvas->SetStrokeDash(vxDashSolid);
    canvas->SetStrokeThickness(1);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#9F2F2F2F");
    const float w = Width(), h = Height();
    for (int k = 1; k <= 3; ++k) {
        const float at = 64.0f * k + 0.5f;
        canvas->DrawLine({at, 1}, {at, h - 1}, 1);
        canvas->DrawLine({1, at}, {w - 1, at}, 1);
    }
}

} // namespace zf
