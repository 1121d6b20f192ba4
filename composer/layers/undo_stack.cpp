/*
 * Keeps a newest-first list of text snapshots and moves a level through it to undo and redo
 * changes of a layer list. Layer events reach RecordChange, which turns the layer into text for
 * InsertObject; that either overwrites entry 0 within the merge window or drops the undone entries
 * and inserts a new one. The level counts the entries undone so far and is -1 before the first
 * InsertObject and after Clear, so Undo moves towards higher indices and Redo towards lower ones.
 * FUndoing stays set during both, because restoring a layer raises the events that record changes.
 */
#include "composer/layers/undo_stack.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "composer/layers/layer_base.h"
#include "composer/layers/layer_lists.h"
#include "composer/layers/layer_text.h"
#include "framework/flag_scope.h"
#include "helpers/ui/window_helpers.h"
#include "rtl/float_text.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxLayeredImageStack)
ZF_IMPLEMENT_CLASS(TvxLayerHistory)

// --- the stack ---

TvxLayeredImageStack::TvxLayeredImageStack()
    : FClock([] {
          using namespace std::chrono;
          // A steady clock does not follow changes of the system time, so these cannot stretch or
          // cut the merge window.
          return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
      }),
      FButtonDown([] { return IsMouseButtonDown(0); }) {}

void TvxLayeredImageStack::SetObjects(int i, TObject* value) {
    if (i >= 0 && i < Count()) FObjects[size_t(i)] = value;
}

TvxLayerAction TvxLayeredImageStack::Actions(int i) const {
    return i >= 0 && i < Count() ? FActions[size_t(i)] : vxLayerNone;
}
void TvxLayeredImageStack::SetActions(int i, TvxLayerAction value) {
    if (i >= 0 && i < Count()) FActions[size_t(i)] = value;
}
float TvxLayeredImageStack::Scales(int i) const {
    return i >= 0 && i < Count() ? FScales[size_t(i)] : 0;
}
void TvxLayeredImageStack::SetScales(int i, float value) {
    if (i >= 0 && i < Count()) FScales[size_t(i)] = value;
}

void TvxLayeredImageStack::Tick() {
    FMergeClosed = !FButtonDown();
}

// An entry made at 1000 ms merges until 1800 without a look at the button. From then on each call
// asks Tick, and once the button is found up the window stays closed until a new entry opens it.
bool TvxLayeredImageStack::MergeOpen() {
    // The timer's first tick comes a full window after the entry; every later one keeps the window open
    // only while the button is down.
    if (!FMergeClosed && FClock() - FWindowStart >= kMergeWindowMs) Tick();
    return !FMergeClosed;
}

// Count is tested first because FObjects[0] must exist; the MergeOpen test may close the window as
// a side effect.
bool TvxLayeredImageStack::IsSameAction(TObject* AObject, TvxLayerAction Action) {
    return Count() >= 1 && MergeOpen() && !FAlwaysAdd.Contains(Action) && AObject == FObjects[0] &&
           Action == FActions[0];
}

bool TvxLayeredImageStack::InsertObject(int Index, const std::string& S, TObject* AObject, TvxLayerAction Action,
                                        float Scale) {
    if (S.empty() || FNeverAdd.Contains(Action)) return false;
    if (IsSameAction(AObject, Action)) {
        // Only the text changes, so entry 0 holds the latest state of the burst. FWindowStart
        // keeps its time: merged changes do not prolong the window by themselves.
        FStrings[0] = S;
        return false;
    }
    FMergeClosed = false;
    FWindowStart = FClock();
    // The first FLevel entries are the undone ones, and a new change ends their redo. With five
    // entries at level 2, two go, three stay and the new one joins them.
    if (FLevel > 0)
        for (int n = FLevel; n > 0; --n) Delete(0);
    SetLevel(0);
    // Clamped after the deletions, since Count may have shrunk. Count itself is a valid position
    // and appends.
    Index = std::clamp(Index, 0, Count());
    FStrings.insert(FStrings.begin() + Index, S);
    FObjects.insert(FObjects.begin() + Index, AObject);
    FActions.insert(FActions.begin() + Index, Action);
    FScales.insert(FScales.begin() + Index, Scale);
    Trim(false);
    return true;
}

// Appends at the old end and trims from the front, so the entry just added is kept. Level and
// merge window stay as they are.
void TvxLayeredImageStack::AddObject(const std::string& S, TObject* AObject, TvxLayerAction Action, float Scale) {
    FStrings.push_back(S);
    FObjects.push_back(AObject);
    FActions.push_back(Action);
    FScales.push_back(Scale);
    Trim(true);
}

void TvxLayeredImageStack::Add(const std::string& S) {
    AddObject(S, nullptr, vxLayerNone, 0);
}

void TvxLayeredImageStack::Insert(int Index, const std::string& S) {
    Index = std::clamp(Index, 0, Count());
    FStrings.insert(FStrings.begin() + Index, S);
    FObjects.insert(FObjects.begin() + Index, nullptr);
    FActions.insert(FActions.begin() + Index, vxLayerNone);
    FScales.insert(FScales.begin() + Index, 0.0f);
    Trim(false);
}

// The four vectors share one index per entry, so each insertion or removal has to touch all of
// them. FLevel is not adjusted here; that is the caller's part.
void TvxLayeredImageStack::Delete(int Index) {
    if (Index < 0 || Index >= Count()) return;
    FStrings.erase(FStrings.begin() + Index);
    FObjects.erase(FObjects.begin() + Index);
    FActions.erase(FActions.begin() + Index);
    FScales.erase(FScales.begin() + Index);
}

void TvxLayeredImageStack::Clear() {
    FStrings.clear();
    FObjects.clear();
    FActions.clear();
    FScales.clear();
    SetLevel(-1);
}

void TvxLayeredImageStack::Trim(bool FromFront) {
    // A size of 0 or less, the default until SetSize, means no limit.
    if (FSize <= 0) return;
    while (Count() > FSize) Delete(FromFront ? 0 : Count() - 1);
}

void TvxLayeredImageStack::SetLevel(int value) {
    if (FLevel == value) return;
    FLevel = value;
    if (FOnLevelChange) FOnLevelChange(this);
}

// --- the history of a layer list ---


TvxLayerHistory::TvxLayerHistory(TvxLayers* ALayers) : FLayers(ALayers), FStack(Create<TvxLayeredImageStack>()) {
    FStack->SetSize(20);
    FStack->SetAlwaysAdd({vxLayerMask, vxLayerText, vxLayerPath, vxLayerVector, vxLayerPreset,
                          vxLayeredImageRotateLeft, vxLayeredImageRotateRight});
    FStack->SetNeverAdd({vxLayerNone, vxLayerApplyMask});
    if (!FLayers) return;
    // The handlers capture this, which is why the destructor has to take them off the list again.
    auto record = [this](TObject*, TvxLayer* layer) { RecordChange(layer); };
    FLayers->SetOnAddLayer(record);
    FLayers->SetOnDeleteLayer([this](TObject*, TvxLayer* layer) { LayerDeleted(layer); });
    FLayers->SetOnBitmapChange(record);
    FLayers->SetOnFontChange(record);
    FLayers->SetOnGroupChange(record);
    FLayers->SetOnPathChange(record);
    FLayers->SetOnVectorChange(record);
    FLayers->SetOnPositionChange(record);
    FLayers->SetOnLayerFxChange(record);
    FLayers->SetOnLayerMaskChange(record);
    FLayers->SetOnLayerBrushChange(record);
    FLayers->SetOnClear([this](TObject*) { FStack->Clear(); });
}

TvxLayerHistory::~TvxLayerHistory() {
    if (FLayers) {
        // The list must still be alive here. The clear event is reset apart from the loop because
        // its handler takes no layer and so has another type.
        for (auto set : {&TvxLayers::SetOnAddLayer, &TvxLayers::SetOnDeleteLayer, &TvxLayers::SetOnBitmapChange,
                         &TvxLayers::SetOnFontChange, &TvxLayers::SetOnGroupChange, &TvxLayers::SetOnPathChange,
                         &TvxLayers::SetOnVectorChange, &TvxLayers::SetOnPositionChange,
                         &TvxLayers::SetOnLayerFxChange, &TvxLayers::SetOnLayerMaskChange,
                         &TvxLayers::SetOnLayerBrushChange})
            (FLayers->*set)(nullptr);
        FLayers->SetOnClear(nullptr);
    }
    FreeAndNil(FStack);
}

bool TvxLayerHistory::DoUndoQuery(TvxLayerAction AAction) {
    bool canUndo = true;
    if (FOnUndoQuery) FOnUndoQuery(this, AAction, canUndo);
    return canUndo;
}

void TvxLayerHistory::RecordChange(TvxLayer* ALayer) {
    // Without the FUndoing test, a layer restored by Undo would be recorded as a new change and
    // wipe the redo entries.
    if (!FAllowUndo || FUndoing || !ALayer || !ALayer->Layers() || !DoUndoQuery(ALayer->Action())) return;
    std::vector<TvxLayer*> selected;
    for (int i = 0; i < FLayers->Count(); ++i)
        if (FLayers->Items(i)->IsSelected()) selected.push_back(FLayers->Items(i));
    TvxLayerAction action;
    std::string text;
    // With several layers selected, their texts are joined in list order into one entry under the
    // first one's action; the entry's object is still the layer that raised the event.
    if (selected.size() > 1) {
        action = selected.front()->Action();
        for (TvxLayer* layer : selected) text += layer->AsString();
    } else {
        action = ALayer->Action();
        // A creation keeps the whole layer too, so that its redo brings back the same kind of layer.
        const bool whole = action == vxLayerDelete || action == vxLayerCreate || action == vxLayerPaste;
        text = whole ? ALayer->AsString() : ALayer->AsBaseString();
    }
    FStack->InsertObject(0, text, ALayer, action, FLayers->BitmapScale());
}

void TvxLayerHistory::RecordAction(TObject* AObject, TvxLayerAction AAction, const std::string& AText) {
    if (AObject && DoUndoQuery(AAction))
        FStack->InsertObject(0, AText, AObject, AAction, FLayers ? FLayers->BitmapScale() : 1);
}

void TvxLayerHistory::LayerDeleted(TvxLayer* ALayer) {
    // Recorded first, while the layer can still be written out as text; undoing the deletion
    // rebuilds it from that text.
    RecordChange(ALayer);
    ALayer->SetShowSizeGrip(false);
    // Entries must not keep a pointer to a layer that is going away: Undo casts the stored object.
    // The entry just recorded is cleared too.
    for (int i = 0; i < FStack->Count(); ++i)
        if (FStack->Objects(i) == ALayer) FStack->SetObjects(i, nullptr);
}

bool TvxLayerHistory::CanUndo() const {
    return FStack->Level() > -1 && FStack->Count() > FStack->Level();
}

bool TvxLayerHistory::CanRedo() const {
    return FStack->Level() > 0;
}

// Empty at the oldest entry although CanUndo still holds there: with three entries, level 2 gives
// no text.
std::string TvxLayerHistory::UndoAction() const {
    if (!CanUndo() || FStack->Level() >= FStack->Count() - 1) return {};
    return ActionText(FStack->Actions(FStack->Level()));
}

std::string TvxLayerHistory::RedoAction() const {
    if (!CanRedo()) return {};
    return ActionText(FStack->Actions(FStack->Level() - 1));
}

void TvxLayerHistory::RescaleSelection(float ARecordedScale) {
    const float scale = FLayers->BitmapScale();
    // Entries without a usable scale are left alone, which also avoids a division by zero.
    // Recorded at 0.5 and now drawn at 1, a selected layer gets SetScale(2).
    if (ARecordedScale <= 0 || ARecordedScale == scale) return;
    for (int i = 0; i < FLayers->Count(); ++i)
        if (TvxLayer* layer = FLayers->Items(i); layer->IsSelected()) layer->SetScale(scale / ARecordedScale);
}

// Expects CanUndo to hold. The flag scope lasts to the end of the method, so FOnUndoRedo is also
// called with IsUndoing true.
void TvxLayerHistory::Undo() {
    TFlagScope undoing(FUndoing, true);
    if (!FLayers || FStack->Level() >= FStack->Count()) return;
    const TvxLayerAction action = FStack->Actions(FStack->Level());
    FStack->SetLevel(FStack->Level() + 1);
    // Index of the entry being undone: going from level 0 to 1, old is 0.
    const int old = std::max(0, FStack->Level() - 1);
    switch (action) {
    case vxLayerCreate:
        if (auto* layer = dynamic_cast<TvxLayer*>(FStack->Objects(old))) FLayers->DeleteLayer(layer);
        break;
    case vxLayerPaste: {
        // A paste of several layers is one entry holding all of them: every one goes.
        const std::string& text = FStack->Strings(old);
        // The reference into the stack stays valid during the deletions, because FUndoing keeps
        // them from being recorded.
        for (size_t at = text.find("GUID = "); at != std::string::npos; at = text.find("GUID = ", at + 1))
            if (TvxLayer* layer = FLayers->ItemByGUID(GuidOfLayerText(text.substr(at)))) FLayers->DeleteLayer(layer);
        break;
    }
    case vxLayeredImageRotateFree:
    case vxLayeredImageRotateLeft:
    case vxLayeredImageRotateRight:
        // A recorded 90 turns the picture by -90; text that is no number counts as 0.
        if (FOnRotate) FOnRotate(-float(StrToFloatDef(FStack->Strings(old), 0)));
        break;
    case vxLayerDelete:
        // The deletion's own entry holds the whole layer: it comes back as the kind it was.
        FLayers->ReadFromString(FStack->Strings(old), true);
        break;
    default: {
        // An entry holds the state after its change, so the state before it is in the next older
        // one: undoing entry 0 reads entry 1. At the oldest entry the index is held at Count - 1.
        const int i = std::max(0, std::min(FStack->Level(), FStack->Count() - 1));
        FLayers->ReadFromString(FStack->Strings(i), true);
        RescaleSelection(FStack->Scales(i));
    }
    }
    if (FOnUndoRedo) FOnUndoRedo(this, action, false);
}

void TvxLayerHistory::Redo() {
    TFlagScope undoing(FUndoing, true);
    if (!FLayers || FStack->Level() <= 0) return;
    // The entry at Level - 1 holds the state to bring back: from level 2, entry 1 is applied and
    // the level becomes 1. A deletion is found again by GUID, since LayerDeleted cleared its
    // object pointer.
    const TvxLayerAction action = FStack->Actions(FStack->Level() - 1);
    FStack->SetLevel(std::max(0, FStack->Level() - 1));
    if (action == vxLayerDelete) {
        // Redoing a deletion deletes the layer again.
        if (TvxLayer* layer = FLayers->ItemByGUID(GuidOfLayerText(FStack->Strings(FStack->Level()))))
            FLayers->DeleteLayer(layer);
    } else {
        FLayers->ReadFromString(FStack->Strings(FStack->Level()), true);
    }
    RescaleSelection(FStack->Scales(FStack->Level()));
    if (FOnUndoRedo) FOnUndoRedo(this, action, true);
}

} // namespace zf
