/*
 * Tracks a line drawn with the mouse and keeps an angle in step with it. A move without the left
 * button decides which end handle, if any, the next press grabs. The press starts a new line or
 * keeps the old one, moves with the left button drag one end and recompute the angle, and the
 * release makes that angle the base for later ones. Paint stores the handle and label rectangles
 * that MouseMove reads, so a handle can be grabbed only where it was last painted.
 */
#include "viewer/straighten_layer.h"

#include <cmath>
#include <numbers>

#include "controls/unit_services.h"
#include "framework/translation.h"
#include "rtl/format.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxImage32StraightenLayer)

namespace {

constexpr float FoldLimit = 60;

TvxRect HandleAround(const TvxPoint& P) { return vxInflatedRect({P.X - 0.5f, P.Y - 0.5f, P.X + 0.5f, P.Y + 0.5f}, 3, 3); }

} // namespace

TvxImage32StraightenLayer::TvxImage32StraightenLayer(TComponent* AOwner) : TvxControl(AOwner) {}

void TvxImage32StraightenLayer::AfterConstruction() {
    TvxControl::AfterConstruction();
    FShowLabel = true;
    SetCursor(crBlueCross);
}

void TvxImage32StraightenLayer::BeforeDestruction() {
    TvxControl::BeforeDestruction();
    FOnChange = nullptr;
    FOnEndChange = nullptr;
}

// Calls no OnChange, so a handler of that event may set the angle without being called again.
// FBaseAngle stays as it was.
void TvxImage32StraightenLayer::SetAngle(float Value) {
    if (FAngle == Value) return;
    FAngle = Value;
    Repaint();
}

void TvxImage32StraightenLayer::SetShowLabel(bool Value) {
    if (FShowLabel == Value) return;
    FShowLabel = Value;
    Repaint();
}

void TvxImage32StraightenLayer::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxImage32StraightenLayer::DoEndChange() {
    if (FOnEndChange) FOnEndChange(this);
}

// Equal end points make Paint stop before it draws; the angle and its base are kept.
void TvxImage32StraightenLayer::Reset() {
    FStartPoint = {0, 0};
    FEndPoint = {0, 0};
    Repaint();
}

float TvxImage32StraightenLayer::LineAngle(const TvxPoint& Start, const TvxPoint& End, float Base, float Previous) {
    const double dx = std::fabs(double(End.X) - double(Start.X));
    const double dy = double(End.Y) - double(Start.Y);
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) return Previous;
    const double a = std::acos(std::clamp(dx / len, -1.0, 1.0)) * 180 / std::numbers::pi;
    const double theta = std::atan2(dy, dx);
    double angle;
    // dx has lost its sign, so theta's sign is that of dy alone. The branches give a line the same
    // angle whichever end came first: with Base 0, (0,0) to (100,10) and (100,10) to (0,0) both
    // give -5.71.
    if (theta > 0)
        angle = Start.X > End.X ? a : -a;
    else
        angle = End.X > Start.X ? a : -a;
    angle += Base;
    // A steep line is measured against the vertical: (0,0) to (10,100) gives -84.29, which becomes
    // 5.71. One step of 90 is enough while Base lies in -60..60, as the sum then stays within
    // -150..150.
    if (angle > FoldLimit) angle -= 90;
    if (angle < -FoldLimit) angle += 90;
    return float(angle);
}

void TvxImage32StraightenLayer::UpdateAngle() { FAngle = LineAngle(FStartPoint, FEndPoint, FBaseAngle, FAngle); }

std::string TvxImage32StraightenLayer::LabelText() const {
    return TranslateText("angle: ") + Format("%.2f", {double(FAngle)}) + "\u00B0";
}

void TvxImage32StraightenLayer::Paint() {
    TvxControl::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas || (FStartPoint.X == FEndPoint.X && FStartPoint.Y == FEndPoint.Y)) return;
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#CCFF9000");
    canvas->SetStrokeThickness(1);
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetColor("#FFFFFFFF");
    FStartHandle = HandleAround(FStartPoint);
    canvas->DrawEllipse(FStartHandle, 1);
    FEndHandle = HandleAround(FEndPoint);
    canvas->DrawEllipse(FEndHandle, 1);
    canvas->DrawLine(FStartPoint, FEndPoint, 1);
    if (!FShowLabel) return;
    const std::string text = LabelText();
    canvas->Font()->SetFamily("Tahoma");
    canvas->Font()->SetSize(10);
    canvas->Font()->SetClearType(true);
    canvas->Font()->SetStyle(vxFontRegular);
    TvxRect measured{0, 0, 10000, 100};
    canvas->MeasureText(measured, measured, text, false, vxTextAlignNear, vxTextAlignNear);
    // A box 20 high that ends 5 above the start point; the 6 added to the text width leave 3 on
    // either side of the centred text.
    FLabelRect = {FStartPoint.X, FStartPoint.Y - 25, FStartPoint.X + vxRectWidth(measured) + 6, FStartPoint.Y - 5};
    canvas->Fill()->SetColor("#FF000000");
    canvas->Stroke()->SetColor("#FF000000");
    canvas->FillRect(FLabelRect, 3, 3, AllCorners, 0.5f, vxCornerRound);
    canvas->DrawRect(FLabelRect, 3, 3, AllCorners, 0.5f, vxCornerRound);
    canvas->Fill()->SetColor("#FFFFFFFF");
    canvas->FillText(FLabelRect, FLabelRect, text, false, 0.5f, vxTextAlignCenter, vxTextAlignCenter);
}

void TvxImage32StraightenLayer::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    Capture();
    // With a handle grabbed the line stays and the drag moves that end. Otherwise both ends start
    // at the pointer, and the drag pulls the end point away.
    if (!FStartGrabbed && !FEndGrabbed) {
        FAngle = 0;
        FStartPoint = {X, Y};
        FEndPoint = {X, Y};
        FDirtyRect = {X, Y, X, Y};
    }
    DoChange();
    Repaint();
}

void TvxImage32StraightenLayer::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    const TvxPoint P{X, Y};
    if (Shift.Contains(ssLeft)) {
        if (FStartGrabbed)
            FStartPoint = P;
        else
            FEndPoint = P;
        // The rectangle only grows during a drag, so the places that the line and label have left
        // are redrawn too. The margin of 5 takes in the handles, which reach past the end points.
        FDirtyRect = vxUnionRect(vxUnionRect(FDirtyRect, vxNormalizeRect2(vxRectFromPoints(FStartPoint, FEndPoint))),
                                 FLabelRect);
        InvalidateRect(vxInflatedRect(FDirtyRect, 5, 5));
        UpdateAngle();
        DoChange();
        return;
    }
    FStartGrabbed = vxPtInRect(P, FStartHandle);
    FEndGrabbed = vxPtInRect(P, FEndHandle);
    SetCursor(FStartGrabbed || FEndGrabbed ? crBlueArrow : crBlueCross);
}

void TvxImage32StraightenLayer::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    ReleaseCapture();
    FStartGrabbed = false;
    FEndGrabbed = false;
    // Set before DoEndChange, so that a handler already reads the new base.
    FBaseAngle = FAngle;
    DoEndChange();
    Repaint();
}

} // namespace zf
