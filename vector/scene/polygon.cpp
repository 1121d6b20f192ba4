/*
 * Keeps an editable polygon whose corners are dragged by grips. A corner has no coordinates of its
 * own: it reads and writes the position of its grip, and the grips are children of the polygon's
 * parent, so the coordinates are the parent's. A moved corner notifies its list, which calls
 * PointsChanged in the polygon; that rebuilds the outline, fits the object's bounds to it and
 * reports OnChange unless an update is open. Polygon methods that move several corners open an
 * update first. Dragging the whole polygon moves just its position until the button is released,
 * when the corners follow.
 */
#include "vector/scene/polygon.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/selection.h"

namespace zf {

ZF_PUBLISHED(TvxPolygonPoint) {
    c.Property("X", &TvxPolygonPoint::X, &TvxPolygonPoint::SetX);
    c.Property("Y", &TvxPolygonPoint::Y, &TvxPolygonPoint::SetY);
    c.Property("OnChange", &TvxPolygonPoint::OnChange, &TvxPolygonPoint::SetOnChange);
    c.Property("OnTrack", &TvxPolygonPoint::OnTrack, &TvxPolygonPoint::SetOnTrack);
}
ZF_PUBLISHED(TvxPolygonPoints) {
    using P = TvxPolygonPoints;
    c.Property("ColorHot", &P::ColorHot, &P::SetColorHot).Default(int64_t(0xFFFF0000));
    c.Property("ColorIdle", &P::ColorIdle, &P::SetColorIdle).Default(int64_t(0xFFFFFFFF));
    c.Property("ColorStroke", &P::ColorStroke, &P::SetColorStroke).Default(int64_t(0xFF1072C5));
    c.Property("GripSize", &P::GripSize, &P::SetGripSize).Default(3.0f);
    c.Property("Visible", &P::Visible, &P::SetVisible).Default(true);
    c.Property("OnChange", &P::OnChange, &P::SetOnChange);
}
ZF_PUBLISHED(TvxPolyAngle) {
    using A = TvxPolyAngle;
    c.Property("AllowMove", &A::AllowMove, &A::SetAllowMove).Default(false);
    c.Property("AllowResize", &A::AllowResize, &A::SetAllowResize).Default(true);
    c.Property("Fill", &A::Fill, &A::SetFill);
    c.Property("PointCount", &A::PointCount, &A::SetPointCount);
    c.Property("Points", &A::Points, &A::SetPoints);
    c.Property("OnChange", &A::OnChange, &A::SetOnChange);
    c.Property("Stroke", &A::Stroke, &A::SetStroke);
    c.Property("StrokeCap", &A::StrokeCap, &A::SetStrokeCap).Default(vxCapRound);
    c.Property("StrokeDash", &A::StrokeDash, &A::SetStrokeDash).Default(vxDashSolid);
    c.Property("StrokeJoin", &A::StrokeJoin, &A::SetStrokeJoin).Default(vxJoinMiter);
    c.Property("StrokeThickness", &A::StrokeThickness, &A::SetStrokeThickness).Default(1.0f);
}

// --- a corner -----------------------------------------------------------------------------------------

TvxPolygonPoint::TvxPolygonPoint(TCollection* ACollection) : TCollectionItem(ACollection) {
    TComponent* owner = nullptr;
    if (auto* points = dynamic_cast<TvxPolygonPoints*>(ACollection))
        if (auto* visual = dynamic_cast<TvxVisualObject*>(points->GetOwner())) owner = visual;
    FGrip = Create<TvxSelectionPoint>(owner);
    FGrip->SetOnChange([this](TObject*) { DoChange(); });
    FGrip->SetOnTrack([this](TObject*) {
        if (FOnTrack) FOnTrack(this);
    });
    // A grip freed with its parent's children is forgotten here.
    FGrip->AddFreeNotify(this, [this](TvxObject*) { FGrip = nullptr; });
}

TvxPolygonPoint::~TvxPolygonPoint() {
    // FGrip is cleared and the notification removed before the grip is freed, so its callback does
    // not reach into a corner being destroyed.
    if (TvxSelectionPoint* grip = std::exchange(FGrip, nullptr)) {
        grip->RemoveFreeNotify(this);
        grip->Free();
    }
}

// A corner that has lost its grip reads as 0, and SetX and SetY then do nothing.
float TvxPolygonPoint::X() const { return FGrip ? FGrip->Position()->X() : 0; }
float TvxPolygonPoint::Y() const { return FGrip ? FGrip->Position()->Y() : 0; }

void TvxPolygonPoint::SetX(float Value) {
    if (!FGrip || FGrip->Position()->X() == Value) return;
    FGrip->Position()->SetX(Value);
    DoChange();
}

void TvxPolygonPoint::SetY(float Value) {
    if (!FGrip || FGrip->Position()->Y() == Value) return;
    FGrip->Position()->SetY(Value);
    DoChange();
}

void TvxPolygonPoint::DoChange() {
    if (FOnChange) FOnChange(this);
}

// --- the corners --------------------------------------------------------------------------------------

TvxPolygonPoints::TvxPolygonPoints(TPersistent* AOwner)
    : TOwnedCollection(AOwner, TvxPolygonPoint::StaticClass()) {}

void TvxPolygonPoints::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    TOwnedCollection::Notify(Item, Action);
    if (Action != cnAdded) return;
    auto* point = static_cast<TvxPolygonPoint*>(Item);
    if (TvxSelectionPoint* grip = point->Grip()) {
        grip->SetColorHot(FColorHot);
        grip->SetColorIdle(FColorIdle);
        grip->SetColorStroke(FColorStroke);
        grip->SetGripSize(FGripSize);
        grip->SetParent(FGripsParent);
        grip->SetVisible(FVisible);
    }
    // Whatever moves a corner changes the list.
    point->SetOnChange([this](TObject*) { Changed(); });
    // Tracking counts as a change too, so the outline follows the grip during the drag and not
    // just at its end.
    point->SetOnTrack([this](TObject*) { Changed(); });
}

void TvxPolygonPoints::Update(TCollectionItem* Item) {
    TOwnedCollection::Update(Item);
    if (FOnChange) FOnChange(this);
}

TvxPolygonPoint* TvxPolygonPoints::AddPoint(float x, float y) {
    auto* point = static_cast<TvxPolygonPoint*>(Add());
    // Written to the grip in one step; SetX and SetY would each call DoChange, the first with the
    // corner half placed.
    if (TvxSelectionPoint* grip = point->Grip()) grip->Position()->SetPoint({x, y});
    return point;
}

TvxPolygonPoint* TvxPolygonPoints::Points(int Index) const {
    return Index >= 0 && Index < Count() ? static_cast<TvxPolygonPoint*>(Items(Index)) : nullptr;
}

TvxRect TvxPolygonPoints::BoundsRect() const {
    TvxRect r{0, 0, 0, 0};
    for (int i = 0; i < Count(); ++i) {
        const TvxPolygonPoint* p = Points(i);
        r.Left = std::min(r.Left, p->X());
        r.Top = std::min(r.Top, p->Y());
        r.Right = std::max(r.Right, p->X());
        r.Bottom = std::max(r.Bottom, p->Y());
    }
    return r;
}

void TvxPolygonPoints::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TvxPolygonPoints*>(Source);
    if (!other) {
        TOwnedCollection::Assign(Source);
        return;
    }
    // Holds back Update while the list is emptied and refilled, so the polygon does not see a
    // partial set of corners. The catch block keeps the calls paired.
    BeginUpdate();
    try {
        FColorHot = other->FColorHot;
        FColorIdle = other->FColorIdle;
        FColorStroke = other->FColorStroke;
        FGripSize = other->FGripSize;
        FGripsParent = other->FGripsParent;
        Clear();
        for (int i = 0; i < other->Count(); ++i) AddPoint(other->Points(i)->X(), other->Points(i)->Y());
        RefreshGrips();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate(); // reports the change
}

void TvxPolygonPoints::RefreshGrips() {
    for (int i = 0; i < Count(); ++i) {
        TvxSelectionPoint* grip = Points(i)->Grip();
        if (!grip) continue;
        grip->SetParent(FGripsParent);
        grip->SetColorHot(FColorHot);
        grip->SetColorIdle(FColorIdle);
        grip->SetColorStroke(FColorStroke);
        grip->SetVisible(FVisible);
        grip->BringToFront();
    }
}

void TvxPolygonPoints::SetColorHot(TvxColor Value) { ChangeValue(FColorHot, Value); }
void TvxPolygonPoints::SetColorIdle(TvxColor Value) { ChangeValue(FColorIdle, Value); }
void TvxPolygonPoints::SetColorStroke(TvxColor Value) { ChangeValue(FColorStroke, Value); }
void TvxPolygonPoints::SetGripSize(float Value) { ChangeValue(FGripSize, Value); }

void TvxPolygonPoints::SetGripsParent(TvxObject* Value) {
    FGripsParent = Value;
    RefreshGrips();
}

void TvxPolygonPoints::SetVisible(bool Value) {
    FVisible = Value;
    RefreshGrips();
}

// --- the polygon --------------------------------------------------------------------------------------

TvxPolyAngle::TvxPolyAngle(TComponent* AOwner) : TvxVisualObject(AOwner) {
    FFill = Create<TvxBrush>(vxBrushNone, 0xFFE0E0E0);
    FFill->SetOnChanged([this](TObject*) { Repaint(); });
    FPath = Create<TvxPathData>();
    FStroke = Create<TvxBrush>(vxBrushSolid, 0xFF1072C5);
    // StrokeChanged uses FPoints without a test, so the stroke must not change before the list is
    // created further down. The brush gets its first colour before this hook is set.
    FStroke->SetOnChanged([this](TObject*) { StrokeChanged(); });
    SetHitTest(false);
    SetBounds(20, 20, 100, 100);
    FPoints = Create<TvxPolygonPoints>(this);
    FPoints->SetOnChange([this](TObject*) { PointsChanged(); });
    SetPointCount(4);
    RebuildOutline();
}

TvxPolyAngle::~TvxPolyAngle() {
    // The grips go with their corners, before the object stops being their owner.
    FreeAndNil(FPoints);
    FreeAndNil(FStroke);
    FreeAndNil(FPath);
    FreeAndNil(FFill);
}

void TvxPolyAngle::SetParent(TvxObject* Value) {
    TvxVisualObject::SetParent(Value);
    if (FPoints) FPoints->SetGripsParent(Value);
}

TvxRect TvxPolyAngle::ParentedRect() {
    return FPoints && FPoints->Count() > 0 ? FPoints->BoundsRect() : TvxVisualObject::ParentedRect();
}

TvxRect TvxPolyAngle::UpdateRect() {
    TvxRect r = TvxVisualObject::UpdateRect();
    // Grips are centred on the corners and reach half their size beyond the outline, which is 1.5
    // for a grip of 3.
    if (FPoints && FPoints->Visible()) vxInflateRect(r, FPoints->GripSize() / 2, FPoints->GripSize() / 2);
    return r;
}

// New bounds reshape the polygon: its first four corners move to those of R, so a triangle becomes
// a rectangle. FPoints is still null while the constructor sets the first bounds, hence the test
// here and in the other overrides.
void TvxPolyAngle::SetBoundsRect(const TvxRect& R) {
    TvxVisualObject::SetBoundsRect(R);
    if (FPoints) SetRect(R);
}

void TvxPolyAngle::SetEnabled(bool Value) {
    TvxVisualObject::SetEnabled(Value);
    if (!FPoints) return;
    for (int i = 0; i < FPoints->Count(); ++i)
        if (TvxSelectionPoint* grip = FPoints->Points(i)->Grip()) grip->SetEnabled(Enabled());
}

void TvxPolyAngle::SetVisible(bool Value) {
    TvxVisualObject::SetVisible(Value);
    if (FPoints) FPoints->SetVisible(GripsShow());
}

void TvxPolyAngle::SetRect(const TvxRect& R) {
    const TvxPoint corners[4] = {{R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}};
    BeginUpdate();
    try {
        // A polygon of fewer corners gets the missing ones.
        while (FPoints->Count() < 4) FPoints->AddPoint(0, 0);
        for (int i = 0; i < 4; ++i) {
            FPoints->Points(i)->SetX(corners[i].X);
            FPoints->Points(i)->SetY(corners[i].Y);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // Written directly, since SetPointCount would replace the rectangle with a generated polygon.
    FPointCount = 4;
    RebuildOutline();
    DoChange();
}

void TvxPolyAngle::SetAllowMove(bool Value) {
    FAllowMove = Value;
    SetHitTest(Value);
}

void TvxPolyAngle::SetAllowResize(bool Value) {
    FAllowResize = Value;
    FPoints->SetVisible(GripsShow());
    Repaint();
}

void TvxPolyAngle::SetFill(TvxBrush* Value) { FFill->Assign(Value); }
void TvxPolyAngle::SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }
void TvxPolyAngle::SetPoints(TvxPolygonPoints* Value) { FPoints->Assign(Value); }

void TvxPolyAngle::StrokeChanged() {
    // The grips are drawn in the outline's colour.
    FPoints->FColorStroke = FStroke->SolidColor();
    for (int i = 0; i < FPoints->Count(); ++i)
        if (TvxSelectionPoint* grip = FPoints->Points(i)->Grip()) grip->SetColorStroke(FStroke->SolidColor());
    Repaint();
}

void TvxPolyAngle::PointsChanged() {
    // The outline is rebuilt even inside an update; just the event is held back.
    RebuildOutline();
    if (!IsUpdating()) DoChange();
}

void TvxPolyAngle::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxPolyAngle::SetPointCount(int Value) {
    if (Value == FPointCount) return;
    // Outside 3 to 20 the nearest limit is used: 2 gives a triangle, 25 gives 20 corners. The
    // corners are then generated afresh, and positions set by hand are lost.
    FPointCount = vxClampInteger(Value, 3, 20);
    GeneratePoints(FPointCount);
}

// Walks round a regular polygon edge by edge, turning by step at each corner. An odd count starts
// with a corner at the top centre; an even one starts half a side to the left, which makes the top
// edge level and centred. For n = 4 at 20,20 with a size of 100 by 100, r is 135.36 and side
// 95.71, so the corners are about 22.14,20, then 117.86,20, then 117.86,115.71, then 22.14,115.71.
void TvxPolyAngle::GeneratePoints(int n) {
    constexpr double pi = std::numbers::pi;
    const double step = 2 * pi / n;
    const double m = std::min(Width(), Height());
    const double r = std::cos(pi / n) * m / 2 + m;
    const double side = std::sin(pi / n) * r;
    // Taken before the loop, as are m and side: adding a corner can rebuild the outline, which
    // changes the object's position and size.
    double px = Position()->X() + Width() / 2, py = Position()->Y();
    BeginUpdate();
    try {
        FPoints->Clear();
        for (int i = 0; i < n; ++i) {
            if (n % 2)
                FPoints->AddPoint(float(px), float(py));
            else
                FPoints->AddPoint(float(px - side / 2), float(py));
            // The first heading is 0 for an even n, along the top edge. For n = 3 it is 2 * 120 -
            // 180 = 60 degrees, down and to the right, since y grows downwards.
            const double a = (std::ceil(n / 2.0) + i) * step - pi;
            px += side * std::cos(a);
            py += side * std::sin(a);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    RebuildOutline();
    Repaint();
}

void TvxPolyAngle::RebuildOutline() {
    FPath->Clear();
    const int n = FPoints ? FPoints->Count() : 0;
    if (n == 0) {
        Repaint();
        return;
    }
    FPath->MoveTo({FPoints->Points(0)->X(), FPoints->Points(0)->Y()});
    for (int i = 0; i < n; ++i) FPath->LineTo({FPoints->Points(i)->X(), FPoints->Points(i)->Y()});
    FPath->ClosePath();
    const TvxRect b = FPath->GetBounds();
    // The path keeps the parent's coordinates; the bounds take over its place and size, and Paint
    // fits it into the local rectangle.
    TvxVisualObject::SetBounds(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
    Repaint();
}

// Leaves the list's Visible setting alone, so hiding the grips for a drag is temporary; MouseUp
// sets them again from GripsShow.
void TvxPolyAngle::ShowGrips(bool Value) {
    for (int i = 0; i < FPoints->Count(); ++i)
        if (TvxSelectionPoint* grip = FPoints->Points(i)->Grip()) grip->SetVisible(Value);
}

void TvxPolyAngle::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxVisualObject::MouseDown(Button, Shift, X, Y);
    if (!FAllowMove) return;
    FDownPosition = Position()->Point();
    // X and Y are relative to an object that will move under the mouse, so the start is kept
    // through AbsoluteMouse.
    FDownMouse = AbsoluteMouse(X, Y);
    ShowGrips(false);
}

void TvxPolyAngle::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxVisualObject::MouseMove(Shift, X, Y, Dx, Dy);
    if (!FAllowMove || Shift != TShiftState{ssLeft}) return;
    const TvxPoint p = AbsoluteMouse(X, Y);
    // Measured from the press and not added up step by step: a start of 20,20, pressed at 50,50
    // and now at 65,40, gives 35,10. The corners and the outline stay as they were until MouseUp.
    Position()->SetPoint({FDownPosition.X + p.X - FDownMouse.X, FDownPosition.Y + p.Y - FDownMouse.Y});
    DoChange();
}

void TvxPolyAngle::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxVisualObject::MouseUp(Button, Shift, X, Y);
    if (!FAllowMove) return;
    // Read before the position is written below, because X and Y belong to where the object stands
    // now.
    const TvxPoint p = AbsoluteMouse(X, Y);
    const TvxPoint d{p.X - FDownMouse.X, p.Y - FDownMouse.Y};
    BeginUpdate();
    try {
        Position()->SetPoint({FDownPosition.X + d.X, FDownPosition.Y + d.Y});
        for (int i = 0; i < FPoints->Count(); ++i) {
            TvxPolygonPoint* point = FPoints->Points(i);
            // The corners share one shift, and once the last has moved, the rebuilt bounds agree
            // with the position set above.
            point->SetX(point->X() + d.X);
            point->SetY(point->Y() + d.Y);
            if (TvxSelectionPoint* grip = point->Grip()) grip->SetVisible(GripsShow());
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    DoChange();
}

void TvxPolyAngle::Paint() {
    TvxVisualObject::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas || FPath->IsEmpty() || FPoints->Count() == 0) return;
    TvxRect r = LocalRect();
    // A stroke is centred on its path, so the rectangle shrinks by half the thickness: 2 takes 1
    // off each side, which keeps straight edges inside the object.
    vxInflateRect(r, -FStrokeThickness / 2, -FStrokeThickness / 2);
    // Maps the opacity into the range 0.5 to 1, so 0.4 becomes 0.7; a pressed polygon gets a flat
    // 0.5.
    const float opacity = FPressed ? 0.5f : AbsoluteOpacity() * 0.5f + 0.5f;
    canvas->Fill()->Assign(FFill);
    canvas->FillPath(FPath, r, opacity);
    canvas->Stroke()->Assign(FStroke);
    canvas->SetStrokeCap(FStrokeCap);
    canvas->SetStrokeDash(FStrokeDash);
    canvas->SetStrokeJoin(FStrokeJoin);
    canvas->SetStrokeThickness(FStrokeThickness);
    canvas->DrawPath(FPath, r, opacity);
}

} // namespace zf
