/*
 * Ties the drag events of window controls to components that deal in file names. On the receiving
 * side SetTarget hooks closures onto a control; they copy the offered names into FFiles, choose a
 * starting effect and go through the virtual Do methods to the program's handlers. On the sending
 * side Execute starts the drag and runs the main loop until the end callback reports. Both
 * components create their list in AfterConstruction and free it in BeforeDestruction, so Files
 * must not be used outside that span.
 */
#include "platform/lcl/file_drag_drop.h"

#include <gtk/gtk.h>

#include <memory>

#include "platform/lcl/application.h"
#include "platform/lcl/controls.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/screen.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomDropFileTarget)
ZF_IMPLEMENT_CLASS(TxomDragFileSource)

TxomDropFileTarget::TxomDropFileTarget(TComponent* AOwner) : TComponent(AOwner) {}

void TxomDropFileTarget::AfterConstruction() {
    TComponent::AfterConstruction();
    FFiles = Create<TStringList>();
}

void TxomDropFileTarget::BeforeDestruction() {
    // The control is unhooked first, because its closures hold this component and write to FFiles.
    SetTarget(nullptr);
    FreeAndNil(FFiles);
    TComponent::BeforeDestruction();
}

TxomDropEffect TxomDropFileTarget::StartEffect() const {
    if (FDragTypes.Contains(dtCopy)) return deCopy;
    if (FDragTypes.Contains(dtMove)) return deMove;
    if (FDragTypes.Contains(dtLink)) return deLink;
    return deNone;
}

// Takes over the control's OnDragOver and OnDragDrop outright: handlers set there before are
// replaced, and unhooking leaves both empty.
void TxomDropFileTarget::Hook(TWinControl* control, bool on) {
    if (!on) {
        control->OnDragOver = nullptr;
        control->OnDragDrop = nullptr;
        control->SetDropTarget(false);
        return;
    }
    control->SetDropTarget(true);
    control->OnDragOver = [this](TObject*, TObject* source, int x, int y, TDragState state, bool& accept) {
        auto* data = dynamic_cast<TExternalDragData*>(source);
        accept = false;
        // A drag of one of the program's own controls arrives with another source type and stays
        // refused.
        if (!data || !FTarget) return;
        // The list is refilled before any event is raised, so OnEnter and OnLeave handlers can
        // already read Files.
        FFiles->Clear();
        FFiles->AddStrings(data->Files);
        if (state == dsDragLeave) {
            DoLeave();
            return;
        }
        if (state == dsDragEnter) DoEnter();
        TxomDropEffect effect = StartEffect();
        // A drag without files, such as plain text, starts as refused. The handler runs after this
        // and has the last word on the effect.
        if (data->Files.empty()) effect = deNone;
        DoDragOver(KeyboardShiftState(), FTarget->ClientToScreen({x, y}), effect);
        accept = effect != deNone;
    };
    control->OnDragDrop = [this](TObject*, TObject* source, int x, int y) {
        auto* data = dynamic_cast<TExternalDragData*>(source);
        if (!data || !FTarget) return;
        FFiles->Clear();
        FFiles->AddStrings(data->Files);
        TxomDropEffect effect = StartEffect();
        DoDrop(KeyboardShiftState(), FTarget->ClientToScreen({x, y}), effect);
    };
}

void TxomDropFileTarget::SetTarget(TWinControl* Value) {
    if (Value == FTarget) return;
    if (FTarget) {
        // The old control is released before the new one is hooked, so at most one control holds
        // closures to this component.
        Hook(FTarget, false);
        FTarget->RemoveFreeNotification(this);
    }
    FTarget = Value;
    if (FTarget) {
        FTarget->FreeNotification(this);
        Hook(FTarget, true);
    }
}

void TxomDropFileTarget::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The target is being destroyed, so the pointer is just dropped; calling SetTarget here would
    // reach into the dying control.
    if (Operation == opRemove && AComponent == FTarget) FTarget = nullptr;
}

void TxomDropFileTarget::DoDragOver(lcl::TShiftState ShiftState, lcl::TPoint APoint, TxomDropEffect& Effect) {
    if (OnDragOver) OnDragOver(this, ShiftState, APoint, Effect);
}

void TxomDropFileTarget::DoDrop(lcl::TShiftState ShiftState, lcl::TPoint APoint, TxomDropEffect& Effect) {
    if (OnDrop) OnDrop(this, ShiftState, APoint, Effect);
}

void TxomDropFileTarget::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TxomDropFileTarget::DoLeave() {
    if (OnLeave) OnLeave(this);
}

TxomDragFileSource::TxomDragFileSource(TComponent* AOwner) : TComponent(AOwner) {}

void TxomDragFileSource::AfterConstruction() {
    TComponent::AfterConstruction();
    FFiles = Create<TStringList>();
}

void TxomDragFileSource::BeforeDestruction() {
    FreeAndNil(FFiles);
    TComponent::BeforeDestruction();
}

void TxomDragFileSource::DoDrop(TxomDragType DragType, bool& ContinueDrop) {
    if (OnDrop) OnDrop(this, DragType, ContinueDrop);
}

void TxomDragFileSource::DoAfterDrop(TxomDragResult DragResult) {
    if (OnAfterDrop) OnAfterDrop(this, DragResult);
}

TxomDragResult TxomDragFileSource::Execute(TWinControl* Source) {
    if (FFiles->Count() == 0 || !Source) return drUnknown;
    std::vector<std::string> files;
    for (int i = 0; i < FFiles->Count(); ++i) files.push_back(FFiles->Strings(i));
    // Shared with the callback: a drag still running when the application ends may finish after this returns.
    struct TOutcome {
        bool Finished = false, Dropped = false;
    };
    auto outcome = std::make_shared<TOutcome>();
    StartDragFiles(Source, files, [outcome](bool took) {
        outcome->Finished = true;
        outcome->Dropped = took;
    });
    // Each pass blocks until an event arrives and dispatches it, so the program stays responsive
    // during the drag. If the application terminates first, Dropped is still false and the result
    // is drCancel.
    while (!outcome->Finished && !(Application && Application->Terminated()))
        g_main_context_iteration(nullptr, TRUE);
    TxomDragResult result = drCancel;
    if (outcome->Dropped) {
        bool go = true;
        // OnDrop runs after a target has taken the files. Clearing ContinueDrop there changes only
        // the reported result, to drCancel.
        DoDrop(dtCopy, go);
        if (go) result = drDropCopy;
    }
    DoAfterDrop(result);
    return result;
}

namespace {
TxomDragFileSource* SharedSource = nullptr;
}

TxomDragFileSource* DragFileSource() { return SharedSource; }

// A second call keeps the existing source. DragFileSource answers null before the first call, and
// again after DoneDragFileSource.
void InitDragFileSource() {
    if (!SharedSource) SharedSource = Create<TxomDragFileSource>();
}

void DoneDragFileSource() { FreeAndNil(SharedSource); }

} // namespace zf
