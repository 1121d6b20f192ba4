#include "layers/undo_stack.h"

#include <cstring>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "layers/balloon_layer.h"
#include "layers/bitmap_layer.h"
#include "layers/group_layer.h"
#include "layers/layer_base.h"
#include "layers/layer_lists.h"
#include "layers/layer_text.h"
#include "layers/text_layer.h"
#include "layers/vector_layer.h"
#include "rtl/typinfo.h"
#include "vector/core/font.h"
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

bool TvxLayeredImageStack::MergeOpen() {
    // The timer's first tick comes a full window after the entry; every later one keeps the window open
    // only while the button is down.
    if (!FMergeClosed && FClock() - FWindowStart >= kMergeWindowMs) Tick();
    return !FMergeClosed;
}

bool TvxLayeredImageStack::IsSameAction(TObject* AObject, TvxLayerAction Action) {
    return Count() >= 1 && MergeOpen() && !FAlwaysAdd.Contains(Action) && AObject == FObjects[0] &&
           Action == FActions[0];
}

void TvxLayeredImageStack::SetChanges(int i, TvxLayerChange value) {
    if (i >= 0 && i < Count()) FChanges[size_t(i)] = std::move(value);
}

namespace {

bool HasState(const std::vector<TvxLayerState>& States, const std::string& GUID) {
    return std::any_of(States.begin(), States.end(), [&](const TvxLayerState& s) { return s.GUID == GUID; });
}

// A burst keeps each layer's state from before its first change and takes its latest one after.
void MergeChange(TvxLayerChange& Into, TvxLayerChange Later) {
    for (TvxLayerState& s : Later.Before)
        if (!HasState(Into.Before, s.GUID)) Into.Before.push_back(std::move(s));
    for (TvxLayerState& s : Into.After)
        if (!HasState(Later.After, s.GUID)) Later.After.push_back(std::move(s));
    Into.After = std::move(Later.After);
}

} // namespace

bool TvxLayeredImageStack::InsertObject(int Index, const std::string& S, TObject* AObject, TvxLayerAction Action,
                                        float Scale) {
    return InsertChange(Index, S, AObject, Action, Scale, {});
}

bool TvxLayeredImageStack::InsertChange(int Index, const std::string& S, TObject* AObject, TvxLayerAction Action,
                                        float Scale, TvxLayerChange Change) {
    if (S.empty() || FNeverAdd.Contains(Action)) return false;
    if (IsSameAction(AObject, Action)) {
        FStrings[0] = S;
        MergeChange(FChanges[0], std::move(Change));
        return false;
    }
    FMergeClosed = false;
    FWindowStart = FClock();
    if (FLevel > 0)
        for (int n = FLevel; n > 0; --n) Delete(0);
    SetLevel(0);
    Index = std::clamp(Index, 0, Count());
    FStrings.insert(FStrings.begin() + Index, S);
    FObjects.insert(FObjects.begin() + Index, AObject);
    FActions.insert(FActions.begin() + Index, Action);
    FScales.insert(FScales.begin() + Index, Scale);
    FChanges.insert(FChanges.begin() + Index, std::move(Change));
    Trim(false);
    return true;
}

void TvxLayeredImageStack::AddObject(const std::string& S, TObject* AObject, TvxLayerAction Action, float Scale) {
    FStrings.push_back(S);
    FObjects.push_back(AObject);
    FActions.push_back(Action);
    FScales.push_back(Scale);
    FChanges.emplace_back();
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
    FChanges.insert(FChanges.begin() + Index, TvxLayerChange{});
    Trim(false);
}

void TvxLayeredImageStack::Delete(int Index) {
    if (Index < 0 || Index >= Count()) return;
    FStrings.erase(FStrings.begin() + Index);
    FObjects.erase(FObjects.begin() + Index);
    FActions.erase(FActions.begin() + Index);
    FScales.erase(FScales.begin() + Index);
    FChanges.erase(FChanges.begin() + Index);
}

void TvxLayeredImageStack::Clear() {
    FStrings.clear();
    FObjects.clear();
    FActions.clear();
    FScales.clear();
    FChanges.clear();
    SetLevel(-1);
}

void TvxLayeredImageStack::Trim(bool FromFront) {
    if (FSize <= 0) return;
    while (Count() > FSize) Delete(FromFront ? 0 : Count() - 1);
}

void TvxLayeredImageStack::SetLevel(int value) {
    if (FLevel == value) return;
    FLevel = value;
    if (FOnLevelChange) FOnLevelChange(this);
}

// --- the history of a layer list ---

namespace {

// The class named by the first object line of a layer text ("object TvxTextLayer" or "object Name: T...").
std::string ClassOfLayerText(const std::string& AText) {
    const size_t at = AText.find("object ");
    if (at == std::string::npos) return {};
    const size_t end = AText.find_first_of("\r\n", at);
    std::string line = AText.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
    if (const size_t colon = line.find(':'); colon != std::string::npos) line = line.substr(colon + 1);
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(' ') - first + 1);
}

bool SamePicture(const TvxBitmap* A, const TvxBitmap* B) {
    if (!A || !B || A->Width() != B->Width() || A->Height() != B->Height()) return false;
    if (A == B) return true;
    const size_t count = size_t(A->Width()) * size_t(A->Height());
    return count == 0 || (A->Bits() && B->Bits() && std::memcmp(A->Bits(), B->Bits(), count * sizeof(TvxColor)) == 0);
}

// Every stored published value of From goes to To through its setter: the values a text leaves out (its
// defaults) are set as well as those it names.
void CopyPublished(TvxLayer* From, TvxLayer* To, bool PictureApart) {
    for (PPropInfo prop : GetPropList(From->ClassType())) {
        if (prop->Kind == tkMethod || !prop->Writable() || !IsStoredProp(From, prop) || prop->Name == "AutoSize")
            continue;
        if (PictureApart && prop->Name == "Bitmap") continue;
        if (prop->IsOrdinal()) {
            if (prop->GetOrd(From) != prop->GetOrd(To)) prop->SetOrd(To, prop->GetOrd(From));
        } else if (prop->Kind == tkFloat) {
            if (prop->GetFloat(From) != prop->GetFloat(To)) prop->SetFloat(To, prop->GetFloat(From));
        } else if (prop->IsText()) {
            if (prop->GetStr(From) != prop->GetStr(To)) prop->SetStr(To, prop->GetStr(From));
        } else if (prop->Kind == tkClass) {
            if (TObject* value = prop->GetObject(From)) prop->SetObject(To, value);
        }
    }
}

// A layer text leaves out every value equal to its declared default (and empty strings), which a kind's
// constructor may have set otherwise (a text layer's font size, its first text): a fresh layer takes the
// declared values before it reads a text, so that what the text leaves out comes back as it was.
void TakeDeclaredDefaults(TObject* Obj, int Depth) {
    for (PPropInfo prop : GetPropList(Obj->ClassType())) {
        if (prop->Kind == tkMethod || !prop->Writable() || prop->Stored) continue;
        if (prop->IsOrdinal()) {
            if (prop->Default && prop->GetOrd(Obj) != *prop->Default) prop->SetOrd(Obj, *prop->Default);
        } else if (prop->Kind == tkFloat) {
            if (const std::optional<float> def = FloatDefault(prop); def && prop->GetFloat(Obj) != *def)
                prop->SetFloat(Obj, *def);
        } else if (prop->IsText()) {
            if (!prop->GetStr(Obj).empty()) prop->SetStr(Obj, {});
        } else if (prop->Kind == tkClass && Depth == 0) {
            // Fonts; the kit's brushes and positions write what differs from their own defaults.
            if (auto* font = dynamic_cast<TvxFont*>(prop->GetObject(Obj))) TakeDeclaredDefaults(font, Depth + 1);
        }
    }
}

} // namespace

TvxLayerHistory::TvxLayerHistory(TvxLayers* ALayers) : FLayers(ALayers), FStack(Create<TvxLayeredImageStack>()) {
    FStack->SetSize(20);
    FStack->SetAlwaysAdd({vxLayerMask, vxLayerText, vxLayerPath, vxLayerVector, vxLayerPreset,
                          vxLayeredImageRotateLeft, vxLayeredImageRotateRight});
    FStack->SetNeverAdd({vxLayerNone, vxLayerApplyMask});
    if (!FLayers) return;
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
    FLayers->SetOnLayerChange([this](TObject*, TvxLayer* layer) { LayerChanged(layer); });
    FLayers->SetOnClear([this](TObject*) {
        FStack->Clear();
        FKnown.clear();
    });
    TakeAll();
}

TvxLayerHistory::~TvxLayerHistory() {
    if (FLayers) {
        for (auto set : {&TvxLayers::SetOnAddLayer, &TvxLayers::SetOnDeleteLayer, &TvxLayers::SetOnBitmapChange,
                         &TvxLayers::SetOnFontChange, &TvxLayers::SetOnGroupChange, &TvxLayers::SetOnPathChange,
                         &TvxLayers::SetOnVectorChange, &TvxLayers::SetOnPositionChange,
                         &TvxLayers::SetOnLayerFxChange, &TvxLayers::SetOnLayerMaskChange,
                         &TvxLayers::SetOnLayerBrushChange})
            (FLayers->*set)(nullptr);
        FLayers->SetOnLayerChange(nullptr);
        FLayers->SetOnClear(nullptr);
    }
    FreeAndNil(FStack);
}

void TvxLayerHistory::SetAllowUndo(bool value) {
    if (FAllowUndo == value) return;
    FAllowUndo = value;
    // Nothing was noted while it was off.
    if (value) TakeAll();
}

bool TvxLayerHistory::DoUndoQuery(TvxLayerAction AAction) {
    bool canUndo = true;
    if (FOnUndoQuery) FOnUndoQuery(this, AAction, canUndo);
    return canUndo;
}

bool TvxLayerHistory::InStep() const {
    return FStepDepth > 0 || FDragging;
}

TvxLayerState TvxLayerHistory::StateOf(TvxLayer* ALayer) const {
    if (auto* bitmapLayer = dynamic_cast<TvxBitmapLayer*>(ALayer)) {
        // A large picture is encoded into no text: the state holds the picture itself, shared with the
        // layer's last known state while it is the same, so a move records only the small text.
        TvxLayerState state{ALayer->GUID(), bitmapLayer->AsStringWithoutPicture(), ALayer->Index(),
                            FLayers ? FLayers->BitmapScale() : 1};
        TvxBitmap* source = bitmapLayer->SourceBitmap();
        if (source->IsEmpty()) return state;
        const auto it = FKnown.find(ALayer->GUID());
        if (it != FKnown.end() && SamePicture(it->second.Picture.get(), source)) {
            state.Picture = it->second.Picture;
        } else {
            state.Picture.reset(Create<TvxBitmap>(), [](TvxBitmap* b) { b->Free(); });
            state.Picture->Assign(source);
        }
        state.PictureApart = true;
        return state;
    }
    TvxLayerState state{ALayer->GUID(), ALayer->AsString(), ALayer->Index(), FLayers ? FLayers->BitmapScale() : 1};
    if (ALayer->ClassType() == TvxLayer::StaticClass() && !ALayer->Bitmap()->IsEmpty()) {
        state.Picture.reset(Create<TvxBitmap>(), [](TvxBitmap* b) { b->Free(); });
        state.Picture->Assign(ALayer->Bitmap());
        state.PictureRect = ALayer->BitmapRect();
    }
    return state;
}

void TvxLayerHistory::UpdateKnownIndexes() {
    for (int i = 0; i < FLayers->Count(); ++i)
        if (auto it = FKnown.find(FLayers->Items(i)->GUID()); it != FKnown.end()) it->second.Index = i;
}

void TvxLayerHistory::TakeAll() {
    FKnown.clear();
    if (!FLayers || !FAllowUndo) return;
    for (int i = 0; i < FLayers->Count(); ++i) {
        TvxLayer* layer = FLayers->Items(i);
        FKnown[layer->GUID()] = StateOf(layer);
    }
}

void TvxLayerHistory::Observe(TvxLayer* ALayer) {
    if (!FAllowUndo || FUndoing || !FLayers || !ALayer || ALayer->Layers() != FLayers || InStep() ||
        FLayers->EventsMuted())
        return;
    FKnown[ALayer->GUID()] = StateOf(ALayer);
    UpdateKnownIndexes();
}

void TvxLayerHistory::ObserveAll() {
    if (!FUndoing && !InStep()) TakeAll();
}

bool TvxLayerHistory::RecordedOnChange(TvxLayerAction AAction) {
    // These setters report through the plain change event only.
    return AAction == vxLayerOpacity || AAction == vxLayerVisibility || AAction == vxLayerRotateAngle ||
           AAction == vxLayerRotateCenter || AAction == vxLayerSendToBack || AAction == vxLayerBringToFront;
}

void TvxLayerHistory::LayerChanged(TvxLayer* ALayer) {
    if (!ALayer) return;
    if (RecordedOnChange(ALayer->Action())) {
        RecordChange(ALayer);
        // Done: the kind's own report that may follow is no second step.
        ALayer->SetAction(vxLayerNone);
    } else if (ALayer->ClassType() == TvxLayer::StaticClass()) {
        // A plain layer reports nothing else; the kinds report their changes again through their own
        // events, which must still find the state before the change.
        Observe(ALayer);
    }
}

void TvxLayerHistory::RecordChange(TvxLayer* ALayer) {
    // A muted list renders its layers at another scale for a while: nothing of it is a change.
    if (!FAllowUndo || FUndoing || !ALayer || !ALayer->Layers() || !FLayers || InStep() || FLayers->EventsMuted())
        return;
    int selected = 0;
    TvxLayer* first = nullptr;
    for (int i = 0; i < FLayers->Count(); ++i)
        if (TvxLayer* layer = FLayers->Items(i); layer->IsSelected()) {
            ++selected;
            if (!first) first = layer;
        }
    // With several selected, the changed layer names the action when it is one of them, or when it comes
    // or goes (a layer added beside a selection is an addition whatever the selection last did).
    const TvxLayerAction own = ALayer->Action();
    const bool comesOrGoes = own == vxLayerCreate || own == vxLayerDelete || own == vxLayerPaste;
    const TvxLayerAction action = selected > 1 && !ALayer->IsSelected() && !comesOrGoes ? first->Action() : own;
    if (!DoUndoQuery(action)) {
        Observe(ALayer);
        return;
    }
    // The entry holds the layer and, with several selected, every selected layer (in list order).
    std::vector<TvxLayer*> layers;
    for (int i = 0; i < FLayers->Count(); ++i)
        if (TvxLayer* layer = FLayers->Items(i); layer == ALayer || (selected > 1 && layer->IsSelected()))
            layers.push_back(layer);
    const bool deleting = ALayer->Action() == vxLayerDelete;
    const bool adding = action == vxLayerCreate || action == vxLayerPaste;
    TvxLayerChange change;
    std::string text;
    for (TvxLayer* layer : layers) {
        TvxLayerState now = StateOf(layer);
        text += now.Text;
        auto known = FKnown.find(layer->GUID());
        if (layer == ALayer && deleting)
            change.Before.push_back(now);
        else if (known != FKnown.end())
            change.Before.push_back(known->second);
        else if (adding)
            change.Before.push_back({layer->GUID(), {}, -1, now.Scale});
        else
            change.Before.push_back(now);
        if (layer == ALayer && deleting)
            change.After.push_back({layer->GUID(), {}, -1, now.Scale});
        else
            change.After.push_back(std::move(now));
    }
    for (const TvxLayerState& s : change.After)
        if (s.Text.empty())
            FKnown.erase(s.GUID);
        else
            FKnown[s.GUID] = s;
    // A deletion's entry forgets its layer at once: deletions in one burst (a selection) are one step.
    TObject* object = deleting ? nullptr : ALayer;
    FStack->InsertChange(0, text, object, action, FLayers->BitmapScale(), std::move(change));
    UpdateKnownIndexes();
}

void TvxLayerHistory::RecordAction(TObject* AObject, TvxLayerAction AAction, const std::string& AText) {
    if (AObject && FAllowUndo && !FUndoing && DoUndoQuery(AAction))
        FStack->InsertObject(0, AText, AObject, AAction, FLayers ? FLayers->BitmapScale() : 1);
}

std::vector<TvxLayerState> TvxLayerHistory::LayerStates() const {
    std::vector<TvxLayerState> states;
    for (int i = 0; FLayers && i < FLayers->Count(); ++i) states.push_back(StateOf(FLayers->Items(i)));
    return states;
}

void TvxLayerHistory::RecordTurn(TObject* AObject, TvxLayerAction AAction, const std::string& AText,
                                 TvxLayerChange Turn) {
    if (!AObject || !FAllowUndo || FUndoing || !DoUndoQuery(AAction)) return;
    // Two turns in a row are two steps: an entry holds one angle and the picture from before it.
    FStack->CloseMerge();
    FStack->InsertChange(0, AText, AObject, AAction, FLayers ? FLayers->BitmapScale() : 1, std::move(Turn));
}

void TvxLayerHistory::LayerDeleted(TvxLayer* ALayer) {
    RecordChange(ALayer);
    ALayer->SetShowSizeGrip(false);
    for (int i = 0; i < FStack->Count(); ++i)
        if (FStack->Objects(i) == ALayer) FStack->SetObjects(i, nullptr);
}

bool TvxLayerHistory::CanUndo() const {
    return FStack->Level() > -1 && FStack->Count() > FStack->Level();
}

bool TvxLayerHistory::CanRedo() const {
    return FStack->Level() > 0;
}

std::string TvxLayerHistory::UndoAction() const {
    // The oldest entry is a step like any other: while it can be undone, the menu names it.
    if (!CanUndo()) return {};
    return ActionText(FStack->Actions(FStack->Level()));
}

std::string TvxLayerHistory::RedoAction() const {
    if (!CanRedo()) return {};
    return ActionText(FStack->Actions(FStack->Level() - 1));
}

void TvxLayerHistory::RestoreLayer(TvxLayer* ALayer, const TvxLayerState& State) {
    // A fresh layer of the kind reads the text, so the values the text leaves out are the defaults.
    Owned<TvxLayer> fresh(NewLayerOfClass(ALayer->ClassName(), nullptr));
    if (!fresh) return;
    TakeDeclaredDefaults(fresh.get(), 0);
    fresh->FromString(State.Text);
    const bool autoSize = fresh->AutoSize();
    ALayer->BeginUpdate();
    try {
        ALayer->SetAutoSize(false);
        CopyPublished(fresh.get(), ALayer, State.PictureApart);
        auto* bitmapLayer = dynamic_cast<TvxBitmapLayer*>(ALayer);
        if (bitmapLayer && State.PictureApart && !SamePicture(State.Picture.get(), bitmapLayer->SourceBitmap()))
            bitmapLayer->SetLayerBitmap(State.Picture.get());
        if (auto* group = dynamic_cast<TvxGroupLayer*>(ALayer))
            CopySubLayers(static_cast<TvxGroupLayer*>(fresh.get()), group, true);
        ALayer->SetGUID(State.GUID);
    } catch (...) {
        ALayer->EndUpdate();
        throw;
    }
    ALayer->EndUpdate();
    ALayer->SetAutoSize(autoSize);
    if (State.Picture && !State.PictureApart && ALayer->Bitmap()->IsEmpty()) {
        ALayer->Bitmap()->Assign(State.Picture.get());
        ALayer->SetBitmapRect(State.PictureRect);
    }
    ALayer->RebuildMask();
    ALayer->InvalidateBuffers();
    ALayer->Refresh();
    const float scale = FLayers->BitmapScale();
    if (State.Scale > 0 && State.Scale != scale) ALayer->SetScale(ALayer->Scale() * scale / State.Scale);
}

void TvxLayerHistory::ApplyStates(const std::vector<TvxLayerState>& States) {
    FLayers->SelectNone();
    for (const TvxLayerState& s : States)
        if (s.Text.empty())
            if (TvxLayer* layer = FLayers->ItemByGUID(s.GUID)) FLayers->DeleteLayer(layer);
    std::vector<const TvxLayerState*> present;
    for (const TvxLayerState& s : States)
        if (!s.Text.empty()) present.push_back(&s);
    // Lower places first, so that each layer's place is counted among layers already in theirs.
    std::stable_sort(present.begin(), present.end(),
                     [](const TvxLayerState* a, const TvxLayerState* b) { return a->Index < b->Index; });
    std::vector<TvxLayer*> restored;
    for (const TvxLayerState* s : present) {
        TvxLayer* layer = FLayers->ItemByGUID(s->GUID);
        if (!layer) {
            layer = NewLayerOfClass(ClassOfLayerText(s->Text), FLayers->Owner());
            if (!layer) continue;
            layer->SetGUID(s->GUID);
            FLayers->Add(layer);
        }
        RestoreLayer(layer, *s);
        if (s->Index >= 0) layer->SetIndex(s->Index);
        restored.push_back(layer);
    }
    for (TvxLayer* layer : restored) layer->SetShowSizeGrip(true);
}

float TvxLayerHistory::TurnAngle(int i) const {
    const TvxLayerChange& turn = FStack->Changes(i);
    return turn.Angle != 0 ? turn.Angle : float(StrToFloatDef(FStack->Strings(i), 0));
}

void TvxLayerHistory::Undo() {
    TFlagScope undoing(FUndoing, true);
    FDragging = false;
    // What comes after an undo or a redo never merges into an entry from before it.
    FStack->CloseMerge();
    if (!FLayers || FStack->Level() >= FStack->Count()) return;
    const int i = FStack->Level();
    const TvxLayerAction action = FStack->Actions(i);
    FStack->SetLevel(i + 1);
    switch (action) {
    case vxLayeredImageRotateFree:
    case vxLayeredImageRotateLeft:
    case vxLayeredImageRotateRight: {
        const TvxLayerChange& turn = FStack->Changes(i);
        if (turn.Picture && FOnRestorePicture) {
            // The picture and every layer as they were before the turn, exactly; the selection stays.
            std::vector<std::string> selected;
            for (int k = 0; k < FLayers->Count(); ++k)
                if (FLayers->Items(k)->IsSelected()) selected.push_back(FLayers->Items(k)->GUID());
            FOnRestorePicture(turn.Picture.get());
            ApplyStates(turn.Before);
            FLayers->SelectNone();
            for (const std::string& guid : selected)
                if (TvxLayer* layer = FLayers->ItemByGUID(guid)) layer->SetShowSizeGrip(true);
        } else if (FOnRotate) {
            FOnRotate(-TurnAngle(i));
        }
        break;
    }
    default: {
        // Redo gives back what the undo takes away, with any change made since that had no entry.
        TvxLayerChange change = FStack->Changes(i);
        for (TvxLayerState& s : change.After)
            if (TvxLayer* layer = s.Text.empty() ? nullptr : FLayers->ItemByGUID(s.GUID)) s = StateOf(layer);
        FStack->SetChanges(i, change);
        ApplyStates(change.Before);
    }
    }
    TakeAll();
    if (FOnUndoRedo) FOnUndoRedo(this, action, false);
}

void TvxLayerHistory::Redo() {
    TFlagScope undoing(FUndoing, true);
    FDragging = false;
    FStack->CloseMerge();
    if (!FLayers || FStack->Level() <= 0) return;
    const int i = FStack->Level() - 1;
    const TvxLayerAction action = FStack->Actions(i);
    FStack->SetLevel(i);
    switch (action) {
    case vxLayeredImageRotateFree:
    case vxLayeredImageRotateLeft:
    case vxLayeredImageRotateRight:
        // The turn is made again, through its exact angle.
        if (FOnRotate) FOnRotate(TurnAngle(i));
        break;
    default: ApplyStates(FStack->Changes(i).After);
    }
    TakeAll();
    if (FOnUndoRedo) FOnUndoRedo(this, action, true);
}

} // namespace zf
