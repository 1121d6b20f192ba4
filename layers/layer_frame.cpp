// The layer's selection frame on the control: made on the first selection, moved with the layer, and the
// way the user moves, sizes, nudges and deletes the layer.
#include <algorithm>

#include "layers/layer_base.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/undo_stack.h"
#include "vector/controls/popups.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/scene/selection.h"

namespace zf {

// The image is found through the list that holds the layer, so a layer in no list, or in a list
// whose owner is not a layered image, gives null. Callers test for that.
TvxLayeredImage* TvxLayer::Image() const {
    return FLayers ? dynamic_cast<TvxLayeredImage*>(FLayers->Owner()) : nullptr;
}

void TvxLayer::SetPopupMenu(TComponent* value) {
    if (FPopupMenu == value) return;
    FPopupMenu = value;
    // Registering here is what lets Notification clear the pointer when the menu is destroyed
    // before the layer.
    if (value) value->FreeNotification(this);
    if (FSelectionFrame) FSelectionFrame->SetPopupMenu(value);
}

void TvxLayer::SetPopup(TvxPopup* value) {
    if (FPopup == value) return;
    if (FPopup) FPopup->RemoveFreeNotification(this);
    FPopup = value;
    if (value) value->FreeNotification(this);
    if (FSelectionFrame) FSelectionFrame->SetPopup(value);
}

void TvxLayer::SetTagObject(TObject* value) {
    // The old tag keeps its registration when it is also the popup menu or the popup, because
    // those pointers still need to be cleared when it is destroyed.
    if (auto* old = dynamic_cast<TComponent*>(TagObject()); old && old != value && old != FPopupMenu &&
                                                                   old != static_cast<TComponent*>(FPopup))
        old->RemoveFreeNotification(this);
    TvxObject::SetTagObject(value);
    if (auto* component = dynamic_cast<TComponent*>(value); component && component != this)
        component->FreeNotification(this);
}

bool TvxLayer::IsTracking() const {
    return FTracking || (FSelectionFrame && FSelectionFrame->IsMouseDown());
}

// Drops each pointer to a component that is going away. The fields are cleared directly and the
// tag through the base setter, since the layer's own setters would call back into an object that
// is being destroyed. One component may fill several roles, so the tests are separate and not
// chained.
void TvxLayer::Notification(TComponent* AComponent, TOperation Operation) {
    TvxObject::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == TagObject()) TvxObject::SetTagObject(nullptr);
    if (Operation == opRemove && AComponent == FPopupMenu) {
        FPopupMenu = nullptr;
        if (FSelectionFrame) FSelectionFrame->SetPopupMenu(nullptr);
    }
    if (Operation == opRemove && FPopup && AComponent == static_cast<TComponent*>(FPopup)) {
        FPopup = nullptr;
        if (FSelectionFrame) FSelectionFrame->SetPopup(nullptr);
    }
}

void TvxLayer::SetFocus() {
    if (FSelectionFrame) FSelectionFrame->SetFocus();
}

// Shows the frame, making it on the first call and reusing it later, as HideFrame merely hides it.
// Without an image there is nothing to put it on, and the call does nothing.
void TvxLayer::ShowFrame() {
    TvxLayeredImage* image = Image();
    if (!image) return;
    if (!FSelectionFrame) {
        FSelectionFrame = Create<TvxSelection>(static_cast<TComponent*>(image));
        FSelectionFrame->SetParent(image);
        FSelectionFrame->SetLocked(true);
        FSelectionFrame->SetStored(false);
        FSelectionFrame->SetCanFocused(true);
        FSelectionFrame->SetHitTest(image->HitTest());
        FSelectionFrame->SetParentBounds(false);
        FSelectionFrame->SetPopupMenu(FPopupMenu);
        FSelectionFrame->SetPopup(FPopup);
        FSelectionFrame->Stroke()->SetColor("#CCCCCCCC");
        FSelectionFrame->SetStrokeDash(vxDashSolid);
        FSelectionFrame->SetOnKeyDown(
            [this](TObject*, uint16_t& key, char32_t&, TShiftState shift) { FrameKeyDown(key, shift); });
        FSelectionFrame->SetOnTrack([this](TObject*) { FrameTracked(); });
        // A press closes the open merge so that its drag does not join the step before it.
        // FFrameAction restarts at vxLayerNone and is raised by FrameTracked as the drag goes on.
        FSelectionFrame->SetOnMouseDown([this](TObject*, TMouseButton Button, TShiftState, float, float) {
            if (TvxLayeredImage* image = Image()) {
                image->UndoStack()->CloseMerge();
                if (Button == mbLeft && image->History()) image->History()->BeginDrag();
            }
            FFrameAction = vxLayerNone;
            DoClick();
        });
        FSelectionFrame->SetOnClick([this](TObject*) { DoClick(); });
        FSelectionFrame->SetOnDblClick([this](TObject*) { DoDblClick(); });
        FSelectionFrame->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, float, float) {
            // A press that moved or sized the layer is one step; a plain click is none.
            FAction = FFrameAction;
            // The result of the press has been copied to FAction, so the field can be reset. After
            // a plain click FAction is vxLayerNone, and HoldMerge is skipped.
            FFrameAction = vxLayerNone;
            if (TvxLayeredImage* image = Image(); image && image->History()) image->History()->EndDrag();
            if (TvxLayeredImage* image = Image(); image && FAction != vxLayerNone) image->UndoStack()->HoldMerge();
            DoPositionChange();
        });
    }
    PlaceFrame();
    // Showing a frame that is already up must not enter the layer in the selection twice.
    if (image->Selection()->IndexOf(this) < 0) image->Selection()->Add(this);
    if (auto* layers = dynamic_cast<TvxLayers*>(FLayers); layers && layers->DeleteButton()) {
        TvxVisualObject* button = layers->DeleteButton();
        // The list has a single delete button, which moves to the frame shown last. With several
        // layers selected, the others have none.
        button->SetParent(FSelectionFrame);
        button->SetVisible(FSelectionFrame->HitTest());
        button->BringToFront();
    }
    FSelectionFrame->SetRotateAngle(FRotateAngle);
    FSelectionFrame->SetVisible(true);
    FSelectionFrame->BringToFront();
    FSelectionFrame->SetFocus();
}

// Takes the delete button off only if it sits on this frame, as another layer's frame may have
// claimed it since.
void TvxLayer::HideFrame() {
    TvxLayeredImage* image = Image();
    if (auto* layers = dynamic_cast<TvxLayers*>(FLayers); layers && layers->DeleteButton() && FSelectionFrame &&
                                                            layers->DeleteButton()->Parent() == FSelectionFrame)
        layers->DeleteButton()->SetParent(nullptr);
    if (FSelectionFrame) FSelectionFrame->SetVisible(false);
    if (image) image->Selection()->Remove(this);
}

void TvxLayer::PlaceFrame() {
    // The layer's own rectangle, which the frame turns with the layer about the same centre: framing the
    // turned bounds instead would make a turned layer as big as its bounds on the next move.
    TvxRect r = OwnRect();
    // The layer's position is relative to the list's origin, the frame's to the control: a layer
    // at 10 with the origin at 100 gets its frame at 110. FrameTracked subtracts the origin again,
    // so both must change together.
    if (FLayers) vxOffsetRect(r, FLayers->Origin().X, FLayers->Origin().Y);
    FSelectionFrame->SetBounds(r.Left, r.Top, vxRectWidth(r), vxRectHeight(r));
    FSelectionFrame->RotateCenter()->SetPoint(FRotateCenter->Point());
}

void TvxLayer::MoveFrame() {
    // While FTracking is set the layer is copying the frame's bounds, and placing the frame from a
    // half-copied layer would disturb the drag.
    if (!FSelectionFrame || !FSelectionFrame->Visible() || FTracking) return;
    PlaceFrame();
}

void TvxLayer::DropFrame() {
    if (!FSelectionFrame) return;
    TvxSelection* frame = FSelectionFrame;
    // The field is cleared first, so that code reached during the rest of the tear-down finds no
    // frame.
    FSelectionFrame = nullptr;
    if (auto* layers = dynamic_cast<TvxLayers*>(FLayers);
        layers && layers->DeleteButton() && layers->DeleteButton()->Parent() == frame)
        layers->DeleteButton()->SetParent(nullptr);
    // The handlers capture the layer. A frame handed to ReleaseLater can outlive it, so none of
    // them may remain set.
    frame->SetOnTrack(nullptr);
    frame->SetOnClick(nullptr);
    frame->SetOnDblClick(nullptr);
    frame->SetOnKeyDown(nullptr);
    frame->SetOnMouseDown(nullptr);
    frame->SetOnMouseUp(nullptr);
    frame->SetVisible(false);
    if (TvxLayeredImage* image = Image())
        image->ReleaseLater(frame);
    else
        frame->Free();
}

// Copies the frame's bounds to the layer, for both a mouse drag and a nudge from FrameKeyDown. The
// differences are taken before anything is written, because afterwards the old bounds are gone.
void TvxLayer::FrameTracked() {
    if (!FSelectionFrame) return;
    TvxPoint origin{};
    if (FLayers) origin = FLayers->Origin();
    const TvxPoint frame{FSelectionFrame->Position()->X(), FSelectionFrame->Position()->Y()};
    // Differences are old minus new: with the origin at 0, a layer at 10 whose frame now stands at
    // 15 gives -5.
    const float DX = origin.X + FPosition->X() - frame.X;
    const float DY = origin.Y + FPosition->Y() - frame.Y;
    const float DW = FWidth - FSelectionFrame->Width();
    const float DH = FHeight - FSelectionFrame->Height();
    // One change of bounds: a drag step that keeps the size shifts the picture instead of rendering it.
    TBoundsChange change(this, {frame.X - origin.X, frame.Y - origin.Y, frame.X - origin.X + FSelectionFrame->Width(),
                                frame.Y - origin.Y + FSelectionFrame->Height()});
    BeginUpdate();
    FTracking = true;
    try {
        FPosition->SetPoint({frame.X - origin.X, frame.Y - origin.Y});
        SetWidth(FSelectionFrame->Width());
        SetHeight(FSelectionFrame->Height());
        // With no move the position receives the point it already had, so the change is announced
        // here by hand.
        if (DX == 0 && DY == 0) PositionChanged();
    } catch (...) {
        FTracking = false;
        EndUpdate();
        throw;
    }
    FTracking = false;
    // The release records the frame's work under this action: a stale one (a creation) would undo as a deletion.
    FAction = DW != 0 || DH != 0 ? vxLayerSize : vxLayerPosition;
    // Once a press has sized the layer it counts as sizing to the end, even if a later step of the
    // same drag only moves it.
    if (FFrameAction != vxLayerSize) FFrameAction = FAction;
    EndUpdate();
    DoTrack(DX, DY, DW, DH);
}

// Moves the frame first and lets FrameTracked carry the layer along, so a nudge takes the same
// path as a drag. The step is 6 with Shift and 1 without.
void TvxLayer::FrameKeyDown(uint16_t& Key, TShiftState Shift) {
    if (!FSelectionFrame || !FSelectionFrame->Visible()) return;
    const float step = Shift.Contains(ssShift) ? 6 : 1;
    TvxPosition* p = FSelectionFrame->Position();
    TvxLayeredImage* image = Image();
    const float controlWidth = image ? image->Width() : 0;
    const float controlHeight = image ? image->Height() : 0;
    switch (Key) {
    case 8:
    case 46:
        if (auto* layers = dynamic_cast<TvxLayers*>(FLayers)) {
            // The action and the key are written before DeleteSelection, which can free this very
            // layer; nothing after that call may touch a member.
            FAction = vxLayerDelete;
            Key = 0;
            layers->DeleteSelection();
        }
        return;
    // The frame stops once it is its own width past the left edge: 50 wide at -45, a step of 6
    // would give -51 and is held at -50.
    case 37: p->SetX(std::max(p->X() - step, -FWidth)); break;
    case 38: p->SetY(std::max(p->Y() - step, -FHeight)); break;
    case 39: p->SetX(std::min(p->X() + step, FWidth + controlWidth)); break;
    case 40: p->SetY(std::min(p->Y() + step, controlHeight)); break;
    default: return;
    }
    // Only the codes handled above are zeroed; any other key leaves through the default case
    // unchanged.
    Key = 0;
    // A nudge is a step at once (the selection moves with the layer); a run of them merges as a drag.
    TvxLayerHistory* history = image ? image->History() : nullptr;
    // BeginStep is matched by EndStep on both ways out, or a throwing FrameTracked would leave the
    // step open.
    if (history) history->BeginStep();
    try {
        FrameTracked();
    } catch (...) {
        if (history) history->EndStep();
        throw;
    }
    if (!history) return;
    history->EndStep();
    image->UndoStack()->HoldMerge();
    FAction = vxLayerPosition;
    DoPositionChange();
}

} // namespace zf
