#include "controls/selection_frame.h"

#include <algorithm>
#include <cmath>

#include "controls/unit_services.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"

namespace zf {

ZF_PUBLISHED(TvxMacSelection) {
    using C = TvxMacSelection;
    c.Property("ShiftIsProportional", &C::ShiftIsProportional, &C::SetShiftIsProportional).Default(false);
    c.Property("AltIsFixedRatio", &C::AltIsFixedRatio, &C::SetAltIsFixedRatio).Default(false);
    c.Property("OnBeginTrack", &C::OnBeginTrack, &C::SetOnBeginTrack);
    c.Property("OnEndTrack", &C::OnEndTrack, &C::SetOnEndTrack);
    c.Property("OnBeginSizing", &C::OnBeginSizing, &C::SetOnBeginSizing);
    c.Property("OnEndSizing", &C::OnEndSizing, &C::SetOnEndSizing);
}

namespace {

constexpr int Left = 0, Top = 1, Right = 2, Bottom = 3;
// Resize cursors going round the frame from the left side.
constexpr TCursor Cursors[8] = {crBlueW, crBlueSW, crBlueS, crBlueSE, crBlueE, crBlueNE, crBlueN, crBlueNW};

bool SameRect(const TvxRect& A, const TvxRect& B) {
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

} // namespace

TvxMacSelection::TvxMacSelection(TComponent* AOwner) : TvxSelection(AOwner) {}

void TvxMacSelection::AfterConstruction() {
    TvxSelection::AfterConstruction();
    FGripHotColor = 0x9F0D6DA6;
    FConstraintRect = {};
    FSavedProportional = Proportional();
    FSavedUseFixedRatio = UseFixedRatio();
}

void TvxMacSelection::DoBeginTrack() {
    if (FOnBeginTrack) FOnBeginTrack(this);
}
void TvxMacSelection::DoEndTrack() {
    if (FOnEndTrack) FOnEndTrack(this);
}
void TvxMacSelection::DoBeginSizing() {
    if (FOnBeginSizing) FOnBeginSizing(this);
}
void TvxMacSelection::DoEndSizing() {
    if (FOnEndSizing) FOnEndSizing(this);
}

bool TvxMacSelection::AnyCornerSizing() const {
    return std::any_of(std::begin(FSizing), std::end(FSizing), [](bool b) { return b; });
}

bool TvxMacSelection::AnySideSizing() const {
    return std::any_of(std::begin(FSideSizing), std::end(FSideSizing), [](bool b) { return b; });
}

TvxRect TvxMacSelection::SideGripRect(int Side) {
    const float g = GripSize(), w = Width(), h = Height();
    const TvxPoint c = Side == Left ? TvxPoint{0, h / 2}
                       : Side == Top ? TvxPoint{w / 2, 0}
                       : Side == Right ? TvxPoint{w, h / 2}
                                       : TvxPoint{w / 2, h};
    return {c.X - g, c.Y - g, c.X + g, c.Y + g};
}

int TvxMacSelection::HotPoint() const {
    if (FSideHot[Left]) return 1;
    if (FHot[3]) return 2;
    if (FSideHot[Bottom]) return 3;
    if (FHot[2]) return 4;
    if (FSideHot[Right]) return 5;
    if (FHot[1]) return 6;
    if (FSideHot[Top]) return 7;
    if (FHot[0]) return 8;
    return 0;
}

void TvxMacSelection::SetConstraintRect(const TvxRect& Value) {
    if (SameRect(FConstraintRect, Value)) return;
    FConstraintRect = Value;
    SetBounds(Position()->X(), Position()->Y(), Width(), Height());
    DoTrack();
}

void TvxMacSelection::SetBounds(float X, float Y, float AWidth, float AHeight) {
    if (!SameRect(FConstraintRect, {})) {
        X = std::max(X, FConstraintRect.Left);
        Y = std::max(Y, FConstraintRect.Top);
        AWidth = std::min(AWidth, FConstraintRect.Right - FConstraintRect.Left);
        AHeight = std::min(AHeight, FConstraintRect.Bottom - FConstraintRect.Top);
        DoTrack();
    }
    TvxSelection::SetBounds(X, Y, AWidth, AHeight);
}

bool TvxMacSelection::IsMouseOverSizing() {
    if (TvxSelection::IsMouseOverSizing()) return true;
    for (int i = 0; i < 4; ++i)
        if (FSideHot[i] || FSideSizing[i]) return true;
    return false;
}

bool TvxMacSelection::PointInObject(float X, float Y) {
    if (TvxSelection::PointInObject(X, Y)) return true;
    for (int side = 0; side < 4; ++side)
        if (vxPtInRect({X, Y}, SideGripRect(side))) return true;
    return false;
}

void TvxMacSelection::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxSelection::MouseDown(Button, Shift, X, Y);
    if (!Enabled()) return;
    FMoved = false;
    if (Button == mbLeft)
        for (int side = 0; side < 4; ++side) FSideSizing[side] = vxPtInRect({X, Y}, SideGripRect(side));
    if (AnySideSizing()) FMoving = false;
    if (FMoving) DoBeginTrack();
    else if (AnyCornerSizing() || AnySideSizing()) DoBeginSizing();
    FSavedProportional = Proportional();
    FSavedUseFixedRatio = UseFixedRatio();
}

void TvxMacSelection::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    SetProportional(FShiftIsProportional && Shift.Contains(ssShift) ? true : FSavedProportional);
    SetUseFixedRatio(FAltIsFixedRatio && Shift.Contains(ssAlt) ? true : FSavedUseFixedRatio);
    TvxSelection::MouseMove(Shift, X, Y, Dx, Dy);
    FMoved = true;
    if (Shift.Empty())
        for (int side = 0; side < 4; ++side) FSideHot[side] = vxPtInRect({X, Y}, SideGripRect(side));
    if (Shift.Contains(ssLeft) && AnySideSizing()) {
        const float dx = FDownPos.X - X, dy = FDownPos.Y - Y;
        const float a = RotateAngle() * float(M_PI) / 180;
        const float sx = Scale()->X(), sy = Scale()->Y();
        const float minSize = static_cast<float>(MinSize());
        if (FSideSizing[Left]) {
            const float w = std::max(minSize, Width() + dx);
            if (!Proportional()) {
                const float h = UseFixedRatio() ? std::max(minSize, w * FixedRatio()) : Height();
                SetBounds(Position()->X() - dx * sx * (std::cos(a) + 1), Position()->Y() - dx * sy * std::sin(a), w, h);
            }
            DoTrack();
        } else if (FSideSizing[Top]) {
            const float h = std::max(minSize, Height() + dy);
            SetBounds(Position()->X() + dy * sx * std::sin(a), Position()->Y() - dy * sy * (std::cos(a) + 1), Width(), h);
            DoTrack();
        } else if (FSideSizing[Right]) {
            SetWidth(std::max(minSize, X));
            DoTrack();
        } else if (FSideSizing[Bottom]) {
            SetHeight(std::max(minSize, Y));
            DoTrack();
        }
    }
    const int q = static_cast<int>(std::trunc(RotateAngle())) % 360;
    const int s = q / 30;
    const int k = HotPoint();
    SetCursor(k == 0 ? crBlueArrow : Cursors[(((k - 1 - s) % 8) + 8) % 8]);
    Repaint();
}

void TvxMacSelection::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    if (FMoved) {
        if (FMoving) DoEndTrack();
        else if (AnyCornerSizing() || AnySideSizing()) DoEndSizing();
    }
    const bool sideResize = AnySideSizing();
    TvxSelection::MouseUp(Button, Shift, X, Y);
    if (sideResize) DoChange();
    for (bool& s : FSideSizing) s = false;
    Repaint();
    if (FShiftIsProportional) SetProportional(FSavedProportional);
    if (FAltIsFixedRatio) SetUseFixedRatio(FSavedUseFixedRatio);
}

void TvxMacSelection::MouseLeave() {
    TvxSelection::MouseLeave();
    for (bool& h : FSideHot) h = false;
    Repaint();
}

void TvxMacSelection::Paint() {
    TvxSelection::Paint();
    if (IsLoading() || IsDestroying()) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas || !Enabled()) return;
    if (HideSelection() && !IsMouseOverSizing()) return;
    const float opacity = AbsoluteOpacity();
    const float inward = StrokeThickness() / 2;
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->SetStrokeThickness(1);
    canvas->Fill()->SetStyle(vxBrushSolid);
    for (int side = 0; side < 4; ++side) {
        TvxRect g = SideGripRect(side);
        const float ox = side == Left ? inward : side == Right ? -inward : 0;
        const float oy = side == Top ? inward : side == Bottom ? -inward : 0;
        g = vxOffsetRectRect(g, ox, oy);
        canvas->Stroke()->SetColor("#80000000");
        canvas->DrawRect(vxOffsetRectRect(g, 1, 1), 0, 0, AllCorners, opacity, vxCornerRound);
        canvas->Fill()->SetSolidColor(FSideHot[side] ? FGripHotColor : FGripColor);
        canvas->FillRect(g, 0, 0, AllCorners, opacity, vxCornerRound);
        canvas->Stroke()->Assign(Stroke());
        canvas->DrawRect(g, 0, 0, AllCorners, opacity, vxCornerRound);
    }
}

} // namespace zf
