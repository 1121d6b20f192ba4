// What a scene draws on top of its objects for the editor (selection frame, grips, snap-guide lines and the
// place-into label through design_editing.h, the outlines of the pending rectangles), the grid and guide
// snapping of positions, the form designer's hit test and the selection operations.

#include <algorithm>
#include <cmath>

#include "rtl/numbers.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/scene/design_editing.h"
#include "vector/scene/scene_host.h"

namespace zf {

namespace {

constexpr const char* UpdateRectColor = "#9000FF00";

} // namespace

TvxDesignView TvxCustomScene::DesignView() {
    TvxDesignView v;
    v.Selected = FSelected;
    v.PlaceTarget = FDesignPlaceTarget;
    v.DesignTime = FDesignTime;
    v.Moving = FDesignMoving;
    v.SnapToLines = FDesignSnapToLines;
    v.GripDragged = &FGripDragged;
    v.GripHot = &FGripHot;
    v.Guides = &FDesignSnapGuides;
    v.MousePos = &FMousePos;
    v.UpdateRects = &FUpdateRects;
    v.AddUpdateRect = [this](const TvxRect& R) { AddUpdateRect(R); };
    return v;
}

// --- snapping --------------------------------------------------------------------------------------------

float TvxCustomScene::SnapToGrid(float Value) {
    if (FDesignSnapToGrid && FDesignSnapGridSize != 0)
        return FDesignSnapGridSize * static_cast<float>(Trunc(Value / FDesignSnapGridSize));
    return Value;
}

void TvxCustomScene::FindSnapGuides(bool Apply) {
    vxFindSnapGuides(DesignView(), Apply);
}

TvxPoint TvxCustomScene::SnapPointToGuides(const TvxPoint& P) {
    return vxSnapPointToGuides(DesignView(), P);
}

void TvxCustomScene::InvalidateSnapGuides() {
    vxInvalidateSnapGuides(DesignView());
}

// --- the overlay -----------------------------------------------------------------------------------------

void TvxCustomScene::PaintDesignOverlay() {
    TvxCanvas* canvas = FCanvas;
    vxPaintDesignSelection(canvas, DesignView());

    if (FShowUpdateRects) {
        canvas->ResetClipRect();
        canvas->SetMatrix(IdentityMatrix);
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetColor(UpdateRectColor);
        canvas->SetStrokeThickness(1);
        canvas->Fill()->SetStyle(vxBrushNone);
        for (const TvxRect& r : FUpdateRects) canvas->DrawRect(r, 0, 0, AllCorners, 0.5f, vxCornerRound);
    }
}

// --- the form designer and the selection ----------------------------------------------------------------

int TvxCustomScene::CMDesignHitTest(int X, int Y) {
    if (FChildren.empty()) return 1;
    const float x = static_cast<int16_t>(X), y = static_cast<int16_t>(Y);
    if (FDesignMoving || FGripDragged[vxGripTopLeft] || FGripDragged[vxGripTopRight] ||
        FGripDragged[vxGripBottomLeft] || FGripDragged[vxGripBottomRight])
        return 1;
    if (ObjectByPoint(x, y)) return 1;
    if (FSelected && vxPtInRect({x, y}, FSelected->AbsoluteRect())) return 1;
    return 0;
}

void TvxCustomScene::DesignSelect(TvxObject* AObject) {
    TvxVisualObject* visual = AObject ? AObject->Visual() : nullptr;
    if (!visual || !visual->Scene() || visual->Scene()->GetComponent() != this) return;
    FSelected = visual;
    visual->DesignSelect();
    AddUpdateRect({0, 0, 10000, 10000});
    PaintScene();
}

void TvxCustomScene::SetSelected(TvxVisualObject* Value) {
    if (Value == FSelected) return;
    if (FSelected) FSelected->Repaint();
    FSelected = Value;
    if (FSelected) FSelected->Repaint();
    if (FOnSelectionChange) FOnSelectionChange(this);
    Invalidate();
    PaintScene();
}

} // namespace zf
