#pragma once
// The undo stack of the layered picture. TvxLayeredImageStack keeps one entry per recorded change, newest
// first: the changed layers' component text after the change (or a rotation's angle), the action, the
// drawing scale at recording, the object concerned, and the full state of each layer of the entry before
// and after the change. A short merge window folds a burst of like changes (a drag, a slider) into one
// entry. TvxLayerHistory records the changes of a layer list into a stack and steps through them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "layers/layer_action.h"
#include "rtl/object.h"
#include "vector/core/types.h"

namespace zf {

class TvxBitmap;
class TvxLayer;
class TvxLayers;

// One layer on one side of a change: its full component text (empty: the layer is not there), its place in
// the list and the drawing scale the text was taken at.
struct TvxLayerState {
    std::string GUID;
    std::string Text;
    int Index = -1;
    float Scale = 1;
    // A plain layer's picture and its place, which its text does not hold; or, with PictureApart, a picture
    // layer's source picture, kept out of its text and shared between states while it is unchanged.
    std::shared_ptr<TvxBitmap> Picture{};
    TvxRect PictureRect{};
    bool PictureApart = false;
};

// The layers an entry changes, as they were before the change and as they were after it.
struct TvxLayerChange {
    std::vector<TvxLayerState> Before, After;
    // A turn of the whole picture: its exact angle (the entry's text holds it as a whole number), and for
    // a free turn the picture before it. Undoing a free turn puts that picture back, since turning back
    // through the angle would grow the picture again and blur it.
    float Angle = 0;
    std::shared_ptr<TvxBitmap> Picture;
};

class TvxLayeredImageStack : public TObject {
    ZF_CLASS(TvxLayeredImageStack, TObject)
public:
    // The merge window lasts this long after a new entry, and on while the primary mouse button is down.
    static constexpr double kMergeWindowMs = 800;

    TvxLayeredImageStack();

    int Count() const { return int(FStrings.size()); }
    const std::string& Strings(int i) const { return FStrings.at(size_t(i)); }
    TObject* Objects(int i) const { return i >= 0 && i < Count() ? FObjects[size_t(i)] : nullptr; }
    void SetObjects(int i, TObject* value);
    // 0 outside 0..Count-1; writing outside does nothing.
    TvxLayerAction Actions(int i) const;
    void SetActions(int i, TvxLayerAction value);
    float Scales(int i) const;
    void SetScales(int i, float value);

    // The layer states of entry i; empty for an entry made without them (a rotation).
    const TvxLayerChange& Changes(int i) const { return FChanges.at(size_t(i)); }
    void SetChanges(int i, TvxLayerChange value);

    // True when a new entry was made; false when nothing was recorded or entry 0 took the text.
    bool InsertObject(int Index, const std::string& S, TObject* AObject, TvxLayerAction Action, float Scale);
    // InsertObject with the layer states; merged into entry 0, the entry keeps the first state before the
    // burst of each layer and takes the latest after it.
    bool InsertChange(int Index, const std::string& S, TObject* AObject, TvxLayerAction Action, float Scale,
                      TvxLayerChange Change);
    bool IsSameAction(TObject* AObject, TvxLayerAction Action);
    void AddObject(const std::string& S, TObject* AObject, TvxLayerAction Action, float Scale);
    void Add(const std::string& S);
    void Insert(int Index, const std::string& S);
    void Delete(int Index);
    void Clear();
    void Trim(bool FromFront);

    int Level() const { return FLevel; }
    void SetLevel(int value);
    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }
    TvxLayerActions AlwaysAdd() const { return FAlwaysAdd; }
    void SetAlwaysAdd(TvxLayerActions value) { FAlwaysAdd = value; }
    TvxLayerActions NeverAdd() const { return FNeverAdd; }
    void SetNeverAdd(TvxLayerActions value) { FNeverAdd = value; }
    const TNotifyEvent& OnLevelChange() const { return FOnLevelChange; }
    void SetOnLevelChange(TNotifyEvent v) { FOnLevelChange = std::move(v); }

    // The merge window's clock (milliseconds) and the primary button's state; tests put in their own.
    void SetClock(std::function<double()> AClock) { FClock = std::move(AClock); }
    void SetButtonDown(std::function<bool()> AButtonDown) { FButtonDown = std::move(AButtonDown); }
    // The timer's tick: the window stays open exactly while the button is down.
    void Tick();
    bool MergeOpen();
    // A new press of the button: what follows is a step of its own, whatever came just before.
    void CloseMerge() { FMergeClosed = true; }
    // The release that ends a drag belongs to the drag: an open window is held open for its last change.
    void HoldMerge() {
        if (MergeOpen()) FWindowStart = FClock();
    }

private:
    std::vector<std::string> FStrings;
    std::vector<TObject*> FObjects;
    std::vector<TvxLayerAction> FActions;
    std::vector<float> FScales;
    std::vector<TvxLayerChange> FChanges;
    bool FMergeClosed = true;
    double FWindowStart = 0;
    int FLevel = -1;
    int FSize = 0;
    TvxLayerActions FAlwaysAdd;
    TvxLayerActions FNeverAdd{vxLayerNone};
    TNotifyEvent FOnLevelChange;
    std::function<double()> FClock;
    std::function<bool()> FButtonDown;
};

using TvxLayerQueryUndoEvent = std::function<void(TObject* Sender, TvxLayerAction AAction, bool& CanUndo)>;
using TvxLayerUndoRedoEvent = std::function<void(TObject* Sender, TvxLayerAction AAction, bool IsRedo)>;

// Records the changes of a layer list into its stack (size 20; text, path, vector, preset, mask and quarter
// turns never merge; no-change and show-mask actions are never recorded) and undoes and redoes them. It
// keeps each layer's last known full text (taken when the layer is added, recorded, read back or changed
// without a record of its own), so that every entry knows the state its layers had before it.
class TvxLayerHistory : public TObject {
    ZF_CLASS(TvxLayerHistory, TObject)
public:
    // Connects itself to the list's add, delete, change and clear events.
    explicit TvxLayerHistory(TvxLayers* ALayers = nullptr);
    ~TvxLayerHistory() override;

    TvxLayeredImageStack* Stack() const { return FStack; }
    TvxLayers* Layers() const { return FLayers; }
    bool AllowUndo() const { return FAllowUndo; }
    // Switched on again, the history takes the layers as they are now.
    void SetAllowUndo(bool value);
    bool IsUndoing() const { return FUndoing; }

    void RecordChange(TvxLayer* ALayer);
    // The route of a layer's plain change report: opacity, visibility, turns and order are recorded; any
    // other change is only taken note of.
    void LayerChanged(TvxLayer* ALayer);
    static bool RecordedOnChange(TvxLayerAction AAction);
    // Takes the layer's present state as the one its next recorded change starts from.
    void Observe(TvxLayer* ALayer);
    // The same for every layer, after changes that are no step of their own (a turn of the whole picture,
    // a new drawn size).
    void ObserveAll();
    // A press of the primary button opens a step that its release ends: until then the layers' changes
    // wait for the release, which records the step once.
    void BeginDrag() { FDragging = true; }
    void EndDrag() { FDragging = false; }
    // A step made in code around changes of several layers (a nudge moving a selection): nothing is
    // recorded or noted until it ends.
    void BeginStep() { ++FStepDepth; }
    void EndStep() {
        if (FStepDepth > 0) --FStepDepth;
    }
    bool InStep() const;
    void RecordAction(TObject* AObject, TvxLayerAction AAction, const std::string& AText);
    // The state of every layer as it is now: what a turn of the whole picture starts from.
    std::vector<TvxLayerState> LayerStates() const;
    // Records a turn of the whole picture as a step of its own (RecordAction's rules), with its exact
    // angle, the layers before it and, for a free turn, the picture before it.
    void RecordTurn(TObject* AObject, TvxLayerAction AAction, const std::string& AText, TvxLayerChange Turn);
    bool CanUndo() const;
    bool CanRedo() const;
    std::string UndoAction() const;
    std::string RedoAction() const;
    void Undo();
    void Redo();
    // CanUndo := true, then OnUndoQuery.
    bool DoUndoQuery(TvxLayerAction AAction);

    const TvxLayerQueryUndoEvent& OnUndoQuery() const { return FOnUndoQuery; }
    void SetOnUndoQuery(TvxLayerQueryUndoEvent v) { FOnUndoQuery = std::move(v); }
    const TvxLayerUndoRedoEvent& OnUndoRedo() const { return FOnUndoRedo; }
    void SetOnUndoRedo(TvxLayerUndoRedoEvent v) { FOnUndoRedo = std::move(v); }
    // Turns the whole picture (and its layers) by the angle; the picture's owner sets it. Undoing a
    // recorded rotation turns back through it.
    const std::function<void(float Angle)>& OnRotate() const { return FOnRotate; }
    void SetOnRotate(std::function<void(float Angle)> v) { FOnRotate = std::move(v); }
    // Puts back the whole picture as it was before a free turn (the layers are restored by the history);
    // the picture's owner sets it. Without it, undoing a free turn turns back through its angle.
    const std::function<void(TvxBitmap* Picture)>& OnRestorePicture() const { return FOnRestorePicture; }
    void SetOnRestorePicture(std::function<void(TvxBitmap* Picture)> v) { FOnRestorePicture = std::move(v); }

private:
    void LayerDeleted(TvxLayer* ALayer);
    TvxLayerState StateOf(TvxLayer* ALayer) const;
    // Known states keep the layers' present places.
    void UpdateKnownIndexes();
    // Brings the layers of the states to them: absent ones are deleted, the others restored in place or
    // made anew under their GUID, at their place; they become the selection.
    void ApplyStates(const std::vector<TvxLayerState>& States);
    void RestoreLayer(TvxLayer* ALayer, const TvxLayerState& State);
    // The angle of the turn entry i: its exact angle, or the whole number of its text.
    float TurnAngle(int i) const;
    void TakeAll();

    TvxLayers* FLayers;
    std::map<std::string, TvxLayerState> FKnown;
    int FStepDepth = 0;
    bool FDragging = false;
    TvxLayeredImageStack* FStack;
    bool FAllowUndo = true;
    bool FUndoing = false;
    TvxLayerQueryUndoEvent FOnUndoQuery;
    TvxLayerUndoRedoEvent FOnUndoRedo;
    std::function<void(float)> FOnRotate;
    std::function<void(TvxBitmap*)> FOnRestorePicture;
};

} // namespace zf
