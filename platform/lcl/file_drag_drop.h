#pragma once
// File drag and drop for the program's windows: TxomDropFileTarget takes files dropped on a window control
// from other programs, TxomDragFileSource drags a list of files out of the program. Both keep the file
// names in a string list and raise the program's own events. DragFileSource is the one shared source.

#include <functional>

#include "platform/lcl/lcl_types.h"
#include "rtl/component.h"
#include "rtl/set.h"

namespace zf {

class TStringList;
class TWinControl;

enum TxomDragType { dtCopy, dtMove, dtLink };
ZF_ENUM_NAMES(TxomDragType, "dtCopy", "dtMove", "dtLink")
using TxomDragTypes = Set<TxomDragType>;
enum TxomDropEffect { deNone, deCopy, deMove, deLink, deScroll };
enum TxomDragResult { drDropCopy, drDropMove, drDropLink, drCancel, drOutMemory, drAsync, drUnknown };

// APoint is in screen pixels; the handler may change Effect (deNone refuses).
using TxomDropTargetEvent =
    std::function<void(TObject* Sender, lcl::TShiftState ShiftState, lcl::TPoint APoint, TxomDropEffect& Effect)>;
using TxomDropSourceEvent = std::function<void(TObject* Sender, TxomDragType DragType, bool& ContinueDrop)>;
using TxomAfterDropSourceEvent = std::function<void(TObject* Sender, TxomDragResult DragResult)>;

class TxomDropFileTarget : public TComponent {
    ZF_CLASS(TxomDropFileTarget, TComponent)
public:
    explicit TxomDropFileTarget(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TxomDragTypes DragTypes() const { return FDragTypes; }
    void SetDragTypes(TxomDragTypes Value) { FDragTypes = Value; }
    // The control that takes drops; its drag events are the component's while it is the target.
    TWinControl* Target() const { return FTarget; }
    void SetTarget(TWinControl* Value);
    // The names of the files being dragged over or dropped.
    TStringList* Files() const { return FFiles; }

    TxomDropTargetEvent OnDragOver;
    TxomDropTargetEvent OnDrop;
    TNotifyEvent OnEnter;
    TNotifyEvent OnLeave;

    virtual void DoDragOver(lcl::TShiftState ShiftState, lcl::TPoint APoint, TxomDropEffect& Effect);
    virtual void DoDrop(lcl::TShiftState ShiftState, lcl::TPoint APoint, TxomDropEffect& Effect);
    virtual void DoEnter();
    virtual void DoLeave();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Hook(TWinControl* control, bool on);
    // The effect a drag starts with: the first allowed of copy, move and link.
    TxomDropEffect StartEffect() const;
    TStringList* FFiles = nullptr;
    TxomDragTypes FDragTypes{dtCopy, dtMove};
    TWinControl* FTarget = nullptr;
};

class TxomDragFileSource : public TComponent {
    ZF_CLASS(TxomDragFileSource, TComponent)
public:
    explicit TxomDragFileSource(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TxomDragTypes DragTypes() const { return FDragTypes; }
    void SetDragTypes(TxomDragTypes Value) { FDragTypes = Value; }
    TStringList* Files() const { return FFiles; }

    TxomDropSourceEvent OnDrop;
    TxomAfterDropSourceEvent OnAfterDrop;

    virtual void DoDrop(TxomDragType DragType, bool& ContinueDrop);
    virtual void DoAfterDrop(TxomDragResult DragResult);
    // Drags Files from Source, which must be receiving a mouse press or a move with a button held, and
    // waits until the drag ends: drDropCopy when a target took the files, drCancel when not, drUnknown at once
    // without files or without Source.
    virtual TxomDragResult Execute(TWinControl* Source);

private:
    TStringList* FFiles = nullptr;
    TxomDragTypes FDragTypes{dtCopy, dtLink};
};

TxomDragFileSource* DragFileSource();
void InitDragFileSource();
void DoneDragFileSource();

} // namespace zf
