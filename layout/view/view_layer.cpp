/*
 * Ties a layer to its viewer: the constructor adds it to the viewer's list, the destructor removes
 * every pointer the viewer holds to it, and changes ask the viewer to repaint. The mouse and paint
 * methods are defaults for descendants to override. A layer without a viewer is allowed, and the
 * methods check for that.
 */
#include "layout/view/view_layer.h"

#include <algorithm>

#include "layout/view/layout_viewer.h"
#include "rtl/numbers.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TViewLayer)

TRect RoundRect(const TViewFloatRect& R) {
    // Each edge is rounded by itself, so the size can change: 0.4 to 1.6 becomes 0 to 2.
    return {int(Round(R.Left)), int(Round(R.Top)), int(Round(R.Right)), int(Round(R.Bottom))};
}

TViewLayer::TViewLayer(TcvImageViewer* Viewer) : FViewer(Viewer) {
    // Appended at the end, which is the top of the stack.
    if (FViewer) FViewer->FLayers.push_back(this);
}

TViewLayer::~TViewLayer() {
    if (!FViewer) return;
    auto& layers = FViewer->FLayers;
    layers.erase(std::remove(layers.begin(), layers.end(), this), layers.end());
    // A pointer left here would send later mouse or key input to a destroyed layer.
    if (FViewer->FMouseListener == this) FViewer->FMouseListener = nullptr;
    if (FViewer->FFocusedLayer == this) FViewer->FFocusedLayer = nullptr;
    auto& active = FViewer->FActiveLayers;
    active.erase(std::remove(active.begin(), active.end(), this), active.end());
}

int TViewLayer::Index() const { return FViewer ? FViewer->IndexOfLayer(this) : -1; }

void TViewLayer::SetIndex(int Value) {
    if (!FViewer) return;
    FViewer->MoveLayer(this, Value);
    Update();
}

void TViewLayer::BringToFront() {
    if (FViewer) SetIndex(FViewer->LayerCount() - 1);
}

void TViewLayer::SetLayerOptions(uint32_t Value) {
    if (Value == FLayerOptions) return;
    FLayerOptions = Value;
    // Works with the new options: setting LOB_NO_UPDATE causes no repaint, clearing it does.
    Update();
}

bool TViewLayer::HitTest(int X, int Y) {
    bool passed = DoHitTest(X, Y);
    if (OnHitTest) OnHitTest(this, X, Y, passed);
    return passed;
}

bool TViewLayer::DoHitTest(int, int) { return true; }

void TViewLayer::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TViewLayer::MouseMove(lcl::TShiftState, int, int) {}

void TViewLayer::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TViewLayer::Paint(TBitmap32*) {}
void TViewLayer::PaintOverlay(TBitmap32*) {}

void TViewLayer::Update() {
    if (FViewer && !(FLayerOptions & LOB_NO_UPDATE)) FViewer->Invalidate();
}

} // namespace zf
