/*
 * Joins a window-level file drop target to the parent of a scene object. When the scene changes,
 * the target is bound anew to the window control found for it. Drag events come in as screen
 * points, are checked against the parent's state and area, and go out through the object's own
 * events with the parent as sender. Hovering and dropping each run these checks themselves, so a
 * drop does not rely on the last hover.
 */
#include "controls/drop_target.h"

#include "platform/lcl/controls.h"
#include "rtl/string_list.h"
#include "vector/core/geometry.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/scene_host.h"

namespace zf {

ZF_PUBLISHED(TvxMacDropTarget) {
    using C = TvxMacDropTarget;
    c.Property("OnDragOver", &C::OnDragOver, &C::SetOnDragOver);
    c.Property("OnDragDrop", &C::OnDragDrop, &C::SetOnDragDrop);
    c.Property("AcceptDropOnChildren", &C::AcceptDropOnChildren, &C::SetAcceptDropOnChildren).Default(true);
}

TvxMacDropTarget::TvxMacDropTarget(TComponent* AOwner) : TvxObject(AOwner) {}

void TvxMacDropTarget::AfterConstruction() {
    TvxObject::AfterConstruction();
    FDropTarget = Create<TxomDropFileTarget>(nullptr);
    FDropTarget->OnDrop = [this](TObject* Sender, lcl::TShiftState Shift, lcl::TPoint P, TxomDropEffect& Effect) {
        HandleDrop(Sender, Shift, P, Effect);
    };
    FDropTarget->OnDragOver = [this](TObject* Sender, lcl::TShiftState Shift, lcl::TPoint P, TxomDropEffect& Effect) {
        HandleDragOver(Sender, Shift, P, Effect);
    };
}

void TvxMacDropTarget::BeforeDestruction() {
    // The base goes first while FDropTarget is still valid; nulling it afterwards makes a later
    // SetNewScene skip the binding.
    TvxObject::BeforeDestruction();
    if (FDropTarget) FDropTarget->Free();
    FDropTarget = nullptr;
}

std::function<TWinControl*(TComponent*)>& MacDropTargetHostWindow() {
    // A local static is built on the first call, so a kit can install its resolver during start-up
    // whatever the initialisation order. Until then it is empty and tests false.
    static std::function<TWinControl*(TComponent*)> resolver;
    return resolver;
}

void TvxMacDropTarget::SetNewScene(IvxScene* AScene) {
    // Unbinding comes first, so without a new scene or a window control the target stays unbound
    // instead of serving the old window.
    if (FDropTarget) FDropTarget->SetTarget(nullptr);
    FTargetObject = nullptr;
    TvxObject::SetNewScene(AScene);
    if (!FDropTarget || !Scene()) return;
    // The window control that shows the scene takes the drops: the scene's own component when it is one, else
    // the window a scene host shows itself in; a scene hosted otherwise leaves the target unbound.
    TComponent* host = Scene()->GetComponent();
    auto* control = dynamic_cast<TWinControl*>(host);
    if (!control)
        if (auto* sceneHost = dynamic_cast<TvxCustomScene*>(host)) control = sceneHost->WindowControl();
    if (!control && host && MacDropTargetHostWindow()) control = MacDropTargetHostWindow()(host);
    if (control) FDropTarget->SetTarget(control);
}

TvxVisualObject* TvxMacDropTarget::ReadyParent() const {
    TvxObject* parent = Parent();
    if (!parent || !parent->IsVisual()) return nullptr;
    TvxVisualObject* visual = parent->Visual();
    return visual->Enabled() && visual->Visible() && visual->HitTest() ? visual : nullptr;
}

TvxPoint TvxMacDropTarget::LocalPoint(TvxVisualObject* Parent, lcl::TPoint Screen) const {
    const TvxPoint screen{static_cast<float>(Screen.X), static_cast<float>(Screen.Y)};
    // Two steps, screen to scene and scene to parent; with no scene the screen point enters the
    // second step as it is.
    return Parent->AbsoluteToLocal(Scene() ? Scene()->ScreenToLocal(screen) : screen);
}

// Say Target is 200 by 100 with an unscaled 50 by 20 child at (10, 10). With FAcceptDropOnChildren
// off, (20, 15) is (10, 5) inside the child and is refused, while (100, 50) is accepted. Only
// direct children are tested, and hidden, disabled or non-hit-testable ones do not block.
bool TvxMacDropTarget::AcceptsDrop(TvxVisualObject* Target, const TvxPoint& APoint) {
    if (!Target) return false;
    if (!FAcceptDropOnChildren) {
        for (int i = 0; i < Target->ChildrenCount(); ++i) {
            TvxObject* child = Target->Children(i);
            if (!child->IsVisual()) continue;
            TvxVisualObject* visual = child->Visual();
            if (!visual->Visible() || !visual->Enabled() || !visual->HitTest()) continue;
            const TvxPoint inChild = visual->AbsoluteToLocal(Target->LocalToAbsolute(APoint));
            if (vxPtInRect(inChild, {0, 0, visual->Width(), visual->Height()})) return false;
        }
    }
    return vxPtInRect(APoint, {0, 0, Target->Width(), Target->Height()});
}

void TvxMacDropTarget::HandleDragOver(TObject*, lcl::TShiftState, lcl::TPoint APoint, TxomDropEffect& Effect) {
    // Set first so that each early return refuses the drag.
    Effect = deNone;
    TvxVisualObject* parent = ReadyParent();
    if (!parent) return;
    FTargetObject = parent;
    const TvxPoint local = LocalPoint(parent, APoint);
    if (!AcceptsDrop(parent, local)) return;
    // Copy stands when there is no OnDragOver handler; a handler gets Effect by reference and can
    // change it.
    Effect = deCopy;
    DoDragOver(local, Effect);
}

void TvxMacDropTarget::HandleDrop(TObject*, lcl::TShiftState, lcl::TPoint APoint, TxomDropEffect& Effect) {
    TvxVisualObject* parent = ReadyParent();
    if (!parent) return;
    FTargetObject = parent;
    const TvxPoint local = LocalPoint(parent, APoint);
    if (!AcceptsDrop(parent, local)) return;
    // The names are copied out of the drop target's list. DoDragDrop takes Effect by value, so its
    // handler cannot change the caller's effect.
    std::vector<std::string> files;
    for (int i = 0; i < FDropTarget->Files()->Count(); ++i) files.push_back(FDropTarget->Files()->Strings(i));
    DoDragDrop(files, local, Effect);
}

void TvxMacDropTarget::DoDragOver(const TvxPoint& APoint, TxomDropEffect& Effect) {
    if (FOnDragOver) FOnDragOver(FTargetObject, APoint, Effect);
}

void TvxMacDropTarget::DoDragDrop(const std::vector<std::string>& AFiles, const TvxPoint& APoint,
                                  TxomDropEffect Effect) {
    if (FOnDragDrop) FOnDragDrop(FTargetObject, AFiles, APoint, Effect);
}

} // namespace zf
