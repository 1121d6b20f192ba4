// The designer of a vector-scene layer made in design state: the design mode of the 2D scene hosts
// (TvxDesignHost) answered in buffer pixels, and its overlay drawn over the 2D scene.
#include <cmath>

#include "scene3d/layers/object_layer.h"
#include "vector/controls/designers/tab_order_editor.h"
#include "vector/core/canvas.h"
#include "vector/core/matrix.h"
#include "vector/scene/background.h"

namespace zf {

TvxRect TdxCustomObjectLayer::DesignClientRect() {
    return {0, 0, float(BufferWidth()), float(BufferHeight())};
}

void TdxCustomObjectLayer::DesignSelectionChanged() {
    if (OnSelectionChanged) OnSelectionChanged(this);
}

TClass TdxCustomObjectLayer::DesignRootClass() {
    return TvxLayout::StaticClass();
}

bool TdxCustomObjectLayer::DesignMenuPoint(TvxPoint& P) {
    if (FDesignPopupPoint.X <= 0) return false;
    P = {std::trunc(FDesignPopupPoint.X), std::trunc(FDesignPopupPoint.Y)};
    return true;
}

void TdxCustomObjectLayer::DesignEditTabOrder(TvxVisualObject* ASelected) {
    vxShowTabOrderEditor(ASelected);
}

void TdxCustomObjectLayer::UpdateSnapLines(bool Apply) {
    vxFindSnapGuides(DesignView(), Apply);
}

TvxPoint TdxCustomObjectLayer::SnapResizePoint(const TvxPoint& P) {
    return vxSnapPointToGuides(DesignView(), P);
}

void TdxCustomObjectLayer::InvalidateSnapLines() {
    vxInvalidateSnapGuides(DesignView());
}

void TdxCustomObjectLayer::PaintDesignOverlay() {
    TvxCanvas* c = FSceneCanvas;
    if (FDesignSnapGridShow && FDesignSnapGridSize != 0) {
        // The grid itself is not drawn; the settings it would take are.
        c->SetMatrix(IdentityMatrix);
        c->SetStrokeDash(vxDashSolid);
        c->SetStrokeThickness(1);
    }
    c->SetMatrix(IdentityMatrix);
    vxPaintDesignSelection(c, DesignView());
}

} // namespace zf
