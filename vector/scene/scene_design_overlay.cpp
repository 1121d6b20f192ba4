// What a scene draws on top of its objects for the editor (selection frame, grips, snap-guide lines and the
// place-into label through design_editing.h, the outlines of the pending rectangles), the grid and guide
// snapping of positions, the form designer's hit test and the selection operations.

#include <algorithm>
#include <cmath>

#include "framework/filer.h"
#include "rtl/numbers.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/scene/background.h"
#include "vector/scene/design_editing.h"
#include "vector/scene/scene_host.h"

namespace zf {

namespace {

constexpr const char* UpdateRectColor = "#9000FF00";

} // namespace

// --- the design host ------------------------------------------------------------------------------------

TvxRect TvxCustomScene::DesignClientRect() {
    return {0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight)};
}

void TvxCustomScene::DesignSelectionChanged() {
    if (FOnSelectionChange) FOnSelectionChange(this);
}

TClass TvxCustomScene::DesignRootClass() {
    return TvxBackground::StaticClass();
}

// P is written only when the result is true. A popup point with X below 1 counts as no point, and
// a scene whose owner is not a window control has none to offer.
bool TvxCustomScene::DesignMenuPoint(TvxPoint& P) {
    if (!dynamic_cast<TWinControl*>(Owner()) || FDesignPopupPoint.X < 1) return false;
    P = ScreenToLocal(FDesignPopupPoint);
    return true;
}

void TvxCustomScene::DesignEditTabOrder(TvxVisualObject* ASelected) {
    if (auto& edit = VxSceneHostHooks().EditTabOrder) edit(ASelected);
}

// The final true on each property marks it as always having data, so all three are written even at
// their default values.
void TvxCustomScene::DefineProperties(TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    // Outside design mode the grid is never shown, whatever was stored.
    Filer->DefineProperty(
        "DesignSnapGridShow", [this](TReader* r) { FDesignSnapGridShow = r->ReadBoolean() && FDesignTime; },
        [this](TWriter* w) { w->WriteBoolean(FDesignSnapGridShow); }, true);
    Filer->DefineProperty(
        "DesignSnapToGrid", [this](TReader* r) { FDesignSnapToGrid = r->ReadBoolean(); },
        [this](TWriter* w) { w->WriteBoolean(FDesignSnapToGrid); }, true);
    Filer->DefineProperty(
        "DesignSnapToLines", [this](TReader* r) { FDesignSnapToLines = r->ReadBoolean(); },
        [this](TWriter* w) { w->WriteBoolean(FDesignSnapToLines); }, true);
}

void TvxCustomScene::SetDesignSnapGridShow(bool Value) {
    if (Value == FDesignSnapGridShow) return;
    FDesignSnapGridShow = Value;
    // One rectangle over the whole scene replaces the pending ones, since the grid covers
    // everything: an 800 x 600 scene is left with just 0, 0, 800, 600.
    FUpdateRects.clear();
    AddUpdateRect(DesignClientRect());
}

void TvxCustomScene::SetDesignSnapGridSize(float Value) {
    if (Value == FDesignSnapGridSize) return;
    // Keeps the grid step positive, so 0 or a negative value becomes 0.01.
    FDesignSnapGridSize = std::max(Value, 0.01f);
    if (FDesignSnapGridShow) Invalidate();
}

// --- snapping --------------------------------------------------------------------------------------------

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
        // The pending rectangles are in scene coordinates, so any clip or object matrix left by
        // earlier painting has to go before they are outlined.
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
    // The coordinates are 16-bit values carried in an int, so the cast restores the sign of points
    // left of or above the scene: 65531 becomes -5.
    const float x = static_cast<int16_t>(X), y = static_cast<int16_t>(Y);
    // While an object is moved or sized the pointer may leave it, so the scene keeps claiming the
    // mouse (result 1) until the drag is over.
    if (FDesignMoving || FGripDragged[vxGripTopLeft] || FGripDragged[vxGripTopRight] ||
        FGripDragged[vxGripBottomLeft] || FGripDragged[vxGripBottomRight])
        return 1;
    if (ObjectByPoint(x, y)) return 1;
    // The selected object's whole rectangle counts as a hit, even where ObjectByPoint finds
    // nothing.
    if (FSelected.Get() && vxPtInRect({x, y}, FSelected.Get()->AbsoluteRect())) return 1;
    return 0;
}

void TvxCustomScene::DesignSelect(TvxObject* AObject) {
    TvxVisualObject* visual = AObject ? AObject->Visual() : nullptr;
    // Only a visual object that belongs to this very scene can be selected; null or an object of
    // another scene changes nothing.
    if (!visual || !visual->Scene() || visual->Scene()->GetComponent() != this) return;
    FSelected = visual;
    visual->DesignSelect();
    AddUpdateRect({0, 0, 10000, 10000});
    PaintScene();
}

void TvxCustomScene::SetSelected(TvxVisualObject* Value) {
    if (Value == FSelected.Get()) return;
    // The old selection is repainted before it is replaced and the new one after, so the frame
    // disappears from one and appears on the other. The event comes after the change, so a handler
    // already reads the new selection. Null clears the selection.
    if (FSelected.Get()) FSelected.Get()->Repaint();
    FSelected = Value;
    if (FSelected.Get()) FSelected.Get()->Repaint();
    if (FOnSelectionChange) FOnSelectionChange(this);
    Invalidate();
    PaintScene();
}

} // namespace zf
