#pragma once
// The undo stack of the layered picture. TvxLayeredImageStack keeps one entry per recorded change, newest
// first: the changed layer's component text (or a rotation's angle), the action, the drawing scale at
// recording and the object concerned. A short merge window folds a burst of like changes (a drag, a slider)
// into one entry. TvxLayerHistory records the changes of a layer list into a stack and steps through them.

#include <functional>
#include <string>
#include <vector>

#include "composer/layers/layer_action.h"
#include "rtl/object.h"

namespace zf {

class TvxLayer;
class TvxLayers;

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

    // True when a new entry was made; false when nothing was recorded or entry 0 took the text.
    bool InsertObject(int Index, const std::string& S, TObject* AObject, TvxLayerAction Action, float Scale);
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
        if (!FMergeClosed) FWindowStart = FClock();
    }

private:
    std::vector<std::string> FStrings;
    std::vector<TObject*> FObjects;
    std::vector<TvxLayerAction> FActions;
    std::vector<float> FScales;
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
// turns never merge; no-change and show-mask actions are never recorded) and undoes and redoes them.
class TvxLayerHistory : public TObject {
    ZF_CLASS(TvxLayerHistory, TObject)
public:
    // Connects itself to the list's add, delete, change and clear events.
    explicit TvxLayerHistory(TvxLayers* ALayers = nullptr);
    ~TvxLayerHistory() override;

    TvxLayeredImageStack* Stack() const { return FStack; }
    TvxLayers* Layers() const { return FLayers; }
    bool AllowUndo() const { return FAllowUndo; }
    void SetAllowUndo(bool value) { FAllowUndo = value; }
    bool IsUndoing() const { return FUndoing; }

    void RecordChange(TvxLayer* ALayer);
    void RecordAction(TObject* AObject, TvxLayerAction AAction, const std::string& AText);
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

private:
    void LayerDeleted(TvxLayer* ALayer);
    // Layers restored by undo and redo take the drawing scale back from the one recorded.
    void RescaleSelection(float ARecordedScale);

    TvxLayers* FLayers;
    TvxLayeredImageStack* FStack;
    bool FAllowUndo = true;
    bool FUndoing = false;
    TvxLayerQueryUndoEvent FOnUndoQuery;
    TvxLayerUndoRedoEvent FOnUndoRedo;
    std::function<void(float)> FOnRotate;
};

} // namespace zf
