// The scene interface of the window host: each operation maps onto the scene's own member; the getters
// have no side effects.

#include "rtl/numbers.h"
#include "vector/scene/scene_host.h"

namespace zf {

void TvxCustomScene::InsertObject(TvxObject* AObject) {
    AddObject(AObject);
}

TvxObject* TvxCustomScene::GetActiveControl() {
    return FActiveControl.Get();
}

bool TvxCustomScene::GetDisableUpdate() {
    return FDisableUpdate;
}

// No repaint follows: the caller repaints once it has finished its changes.
void TvxCustomScene::SetDisableUpdate(bool Value) {
    FDisableUpdate = Value;
}

bool TvxCustomScene::GetDesignTime() {
    return FDesignTime;
}

TvxCanvas* TvxCustomScene::GetCanvas() {
    return FCanvas;
}

TvxObject* TvxCustomScene::GetRoot() {
    return Root();
}

TComponent* TvxCustomScene::GetOwnerComponent() {
    return Owner();
}

TComponent* TvxCustomScene::GetComponent() {
    return this;
}

TvxResources* TvxCustomScene::GetStyle() {
    return FStyle;
}

bool TvxCustomScene::GetTransparency() {
    return FTransparency;
}

TvxObject* TvxCustomScene::GetSelected() {
    return FSelected.Get();
}

TvxObject* TvxCustomScene::GetDesignPlaceTarget() {
    return FDesignPlaceTarget;
}

int TvxCustomScene::GetUpdateRectsCount() {
    return static_cast<int>(FUpdateRects.size());
}

TvxRect TvxCustomScene::GetUpdateRect(int Index) {
    return FUpdateRects.at(static_cast<size_t>(Index));
}

TvxObject* TvxCustomScene::GetCaptured() {
    return FCaptured;
}

TvxObject* TvxCustomScene::GetFocused() {
    return FFocused;
}

void TvxCustomScene::SetDesignDblClicked(TvxObject* Value) {
    FDesignDblClicked = Value;
}

TvxPoint TvxCustomScene::GetMousePos() {
    return FMousePos;
}

TvxPoint TvxCustomScene::LocalToScreen(const TvxPoint& P) {
    const TvxPoint whole{static_cast<float>(Trunc(P.X)), static_cast<float>(Trunc(P.Y))};
    return FWindow ? FWindow->SceneToScreen(whole) : whole;
}

TvxPoint TvxCustomScene::ScreenToLocal(const TvxPoint& P) {
    const TvxPoint whole{static_cast<float>(Trunc(P.X)), static_cast<float>(Trunc(P.Y))};
    return FWindow ? FWindow->ScreenToScene(whole) : whole;
}

bool TvxCustomScene::GetAnimatedCaret() {
    return FAnimatedCaret;
}

bool TvxCustomScene::GetAllowClosePopupsClick() {
    return FAllowClosePopupsClick;
}

// The window host does nothing here: a text box entered by the focus then selects its whole text.
void TvxCustomScene::TextControlEntered(TvxObject*) {}

void TvxCustomScene::TextControlLeft(TvxObject*) {}

} // namespace zf
