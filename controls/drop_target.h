#pragma once
// TvxMacDropTarget: files dragged in from other programs onto a scene object. Placed as a child of a visual
// object, it makes that object's area a drop area: it binds a window file drop target to the control that shows
// its scene, turns the drag's screen points into the parent's local points, and raises its own events with the
// parent as sender. It draws nothing.

#include <functional>
#include <string>
#include <vector>

#include "platform/lcl/file_drag_drop.h"
#include "vector/scene/object.h"

namespace zf {

using TvxMacDropTargetEvent = std::function<void(TObject* Sender, TvxPoint APoint, TxomDropEffect& Effect)>;
using TvxMacDropEvent =
    std::function<void(TObject* Sender, const std::vector<std::string>& AFiles, TvxPoint APoint, TxomDropEffect Effect)>;

// The window that shows a scene whose component is neither a window control nor a scene host: kits whose
// objects host scenes (the 3D kit) install their answer at their start; none leaves such targets unbound.
std::function<TWinControl*(TComponent* SceneComponent)>& MacDropTargetHostWindow();

class TvxMacDropTarget : public TvxObject {
    ZF_CLASS(TvxMacDropTarget, TvxObject)
public:
    explicit TvxMacDropTarget(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void SetNewScene(IvxScene* AScene) override;

    const TvxMacDropTargetEvent& OnDragOver() const { return FOnDragOver; }
    void SetOnDragOver(TvxMacDropTargetEvent Value) { FOnDragOver = std::move(Value); }
    const TvxMacDropEvent& OnDragDrop() const { return FOnDragDrop; }
    void SetOnDragDrop(TvxMacDropEvent Value) { FOnDragDrop = std::move(Value); }
    bool AcceptDropOnChildren() const { return FAcceptDropOnChildren; }
    void SetAcceptDropOnChildren(bool Value) { FAcceptDropOnChildren = Value; }
    // The visual object that received the last drag event.
    TvxVisualObject* TargetObject() const { return FTargetObject; }
    // The window-level drop target, bound to the control that shows the scene.
    TxomDropFileTarget* DropFileTarget() const { return FDropTarget; }

    // Whether a point in Target's local coordinates lies in the drop area.
    virtual bool AcceptsDrop(TvxVisualObject* Target, const TvxPoint& APoint);
    // The window drop target's handlers; APoint is in screen pixels.
    virtual void HandleDrop(TObject* Sender, lcl::TShiftState ShiftState, lcl::TPoint APoint, TxomDropEffect& Effect);
    virtual void HandleDragOver(TObject* Sender, lcl::TShiftState ShiftState, lcl::TPoint APoint,
                                TxomDropEffect& Effect);
    virtual void DoDragOver(const TvxPoint& APoint, TxomDropEffect& Effect);
    virtual void DoDragDrop(const std::vector<std::string>& AFiles, const TvxPoint& APoint, TxomDropEffect Effect);

private:
    // The parent when it can take drops now (visual, enabled, visible, hit-testable), else nullptr.
    TvxVisualObject* ReadyParent() const;
    // A screen point in the parent's local coordinates.
    TvxPoint LocalPoint(TvxVisualObject* Parent, lcl::TPoint Screen) const;

    TxomDropFileTarget* FDropTarget = nullptr; // owned
    TvxVisualObject* FTargetObject = nullptr;
    bool FAcceptDropOnChildren = true;
    TvxMacDropTargetEvent FOnDragOver;
    TvxMacDropEvent FOnDragDrop;
};

} // namespace zf
