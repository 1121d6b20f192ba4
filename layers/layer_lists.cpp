/*
 * Keeps an ordered list of layers, relays their events to the list's own handlers, and makes
 * layers from bitmaps, text, path data, SVG or saved layer text. A layer enters through Add, which
 * links it to the list and hooks its callbacks, and leaves through Extract, which undoes its ties
 * to selection and list before Delete frees it. The one delete button wanders between the layers'
 * frames and has to be taken off before a frame goes. Reading saved text parses each block into a
 * temporary layer, then assigns that to a new layer or to one matched by GUID. A separate object
 * list holds links to objects of any kind and reports its changes through one callback.
 */
#include "layers/layer_lists.h"

#include <algorithm>

#include "layers/balloon_layer.h"
#include "layers/bitmap_layer.h"
#include "layers/group_layer.h"
#include "layers/layer_text.h"
#include "layers/layered_image.h"
#include "layers/text_layer.h"
#include "layers/vector_layer.h"
#include "vector/core/geometry.h"
#include "vector/scene/image_object.h"
#include "vector/scene/object.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxBaseLayers)
ZF_IMPLEMENT_CLASS(TvxLayers)
ZF_IMPLEMENT_CLASS(TvxObjectList)

// --- TvxBaseLayers ---

TvxBaseLayers::TvxBaseLayers(TComponent* AOwner) : FOwner(AOwner) {}

TvxBaseLayers::~TvxBaseLayers() {
    TvxBaseLayers::Clear();
}

// An index out of range gives null and does not throw; Delete and DeleteLayer build on that.
TvxLayer* TvxBaseLayers::Items(int i) const {
    return i >= 0 && i < Count() ? FItems[size_t(i)] : nullptr;
}

void TvxBaseLayers::SetItems(int i, TvxLayer* value) {
    if (i >= 0 && i < Count() && value) FItems[size_t(i)] = value;
}

int TvxBaseLayers::IndexOf(TvxLayer* ALayer) const {
    auto it = std::find(FItems.begin(), FItems.end(), ALayer);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// To is the index the layer has afterwards, counted with the layer already taken out. Moving 0 to
// 2 in A, B, C, D leaves B, C, D and then B, C, A, D.
void TvxBaseLayers::Move(int From, int To) {
    if (From < 0 || From >= Count() || To < 0 || To >= Count() || From == To) return;
    TvxLayer* layer = FItems[size_t(From)];
    FItems.erase(FItems.begin() + From);
    FItems.insert(FItems.begin() + To, layer);
}

// Takes a layer out without freeing it; the caller then has to free or keep it. A layer that is
// not in the list is left alone.
void TvxBaseLayers::Extract(TvxLayer* ALayer) {
    const int i = IndexOf(ALayer);
    if (i < 0) return;
    // However a layer leaves the list (a deletion, the list kept to its most layers, its own end), it
    // leaves the control's selection, which would otherwise keep a freed layer, and its frame gives back
    // the list's delete button, which would otherwise be freed with the frame.
    ALayer->SetShowSizeGrip(false);
    // This has to come before SetLayers(nullptr), since Image() finds the control through the
    // list.
    if (TvxLayeredImage* image = ALayer->Image(); image && image->Selection()) image->Selection()->Remove(ALayer);
    FItems.erase(FItems.begin() + i);
    ALayer->SetLayers(nullptr);
}

void TvxBaseLayers::Delete(int i) {
    TvxLayer* layer = Items(i);
    if (!layer) return;
    // Extracting before freeing means the list and the selection no longer hold the pointer when
    // the layer dies.
    Extract(layer);
    layer->Free();
}

void TvxBaseLayers::Clear() {
    while (!FItems.empty()) Delete(Count() - 1);
}

void TvxBaseLayers::SetMaxLayers(int value) {
    if (FMaxLayers == value) return;
    FMaxLayers = value;
    EnforceMaxLayers();
}

// A limit below 1 means no limit. Otherwise layers go from the end: with a limit of 3 and five
// layers, index 4 goes and then index 3.
void TvxBaseLayers::EnforceMaxLayers() {
    if (FMaxLayers < 1) return;
    while (Count() > FMaxLayers) Delete(Count() - 1);
}

void TvxBaseLayers::DoLayerChange(TvxLayer* ALayer) {
    if (FOnLayerChange) FOnLayerChange(this, ALayer);
}

void TvxBaseLayers::Repaint() {
    // The loop runs over a copy, so a layer that changes the list while repainting does not break
    // the iteration. Refresh, InvalidateBuffers and EndUpdate do the same.
    for (TvxLayer* layer : std::vector<TvxLayer*>(FItems)) layer->Repaint();
}
void TvxBaseLayers::Refresh() {
    for (TvxLayer* layer : std::vector<TvxLayer*>(FItems)) layer->Refresh();
}
void TvxBaseLayers::InvalidateBuffers() {
    for (TvxLayer* layer : std::vector<TvxLayer*>(FItems)) layer->InvalidateBuffers();
}

TvxLayer* TvxBaseLayers::AddLayer() {
    auto* layer = Create<TvxLayer>(FOwner);
    Add(layer);
    return layer;
}

void TvxBaseLayers::Add(TvxLayer* ALayer) {
    if (!ALayer) return;
    ALayer->SetLayers(this);
    ALayer->SetOnChange([this](TObject* sender) { DoLayerChange(static_cast<TvxLayer*>(sender)); });
    FItems.push_back(ALayer);
}

TvxLayer* TvxBaseLayers::ItemByGUID(const std::string& AText) const {
    for (TvxLayer* layer : FItems)
        if (layer->GUID() == AText) return layer;
    return nullptr;
}

void TvxBaseLayers::InvalidateRect(const TvxRect& ARect) {
    if (vxRectIsEmpty(ARect)) return;
    // Grows one rectangle that covers all reported areas: 0,0,10,10 and then 20,5,30,15 give
    // 0,0,30,15. The first area replaces the empty one, as a union with it could stretch the
    // result to the origin.
    FInvalidRect = vxRectIsEmpty(FInvalidRect) ? ARect : vxUnionRect(FInvalidRect, ARect);
}

// Hands over the collected area and empties it, so each change is collected by one caller only.
TvxRect TvxBaseLayers::TakeInvalidRect() {
    TvxRect r = FInvalidRect;
    FInvalidRect = {};
    return r;
}

// --- TvxLayers ---

TvxLayers::TvxLayers(TComponent* AOwner) : TvxBaseLayers(AOwner) {}

TvxLayers::~TvxLayers() {
    // Tear-down frees the layers without reporting them.
    FOnClear = nullptr;
    // Clearing here, and not just in the base destructor, frees the layers while this class's
    // members still exist for their callbacks. The qualified call passes by TvxLayers::Clear and
    // its selection work.
    TvxBaseLayers::Clear();
}

void TvxLayers::Add(TvxLayer* ALayer) {
    TvxBaseLayers::Add(ALayer);
    // The base Add ignores null as well, so nothing has been stored when this returns.
    if (!ALayer) return;
    ALayer->SetOnPositionChange([this](TObject* s) { DoPositionChange(static_cast<TvxLayer*>(s)); });
    ALayer->SetOnFxChange([this](TObject* s) { DoLayerFxChange(static_cast<TvxLayer*>(s)); });
    ALayer->SetOnBrushChange([this](TObject* s) { DoLayerBrushChange(static_cast<TvxLayer*>(s)); });
    ALayer->SetOnMaskChange([this](TObject* s) { DoLayerMaskChange(static_cast<TvxLayer*>(s)); });
    ALayer->SetOnTrack([this](TObject* s, float dx, float dy, float dw, float dh) {
        DoLayerTrack(static_cast<TvxLayer*>(s), dx, dy, dw, dh);
    });
    if (auto* bitmap = dynamic_cast<TvxBitmapLayer*>(ALayer))
        bitmap->SetOnBitmapChange([this](TObject* s) { DoBitmapChange(static_cast<TvxLayer*>(s)); });
    else if (auto* text = dynamic_cast<TvxTextLayer*>(ALayer))
        text->SetOnFontChange([this](TObject* s) { DoFontChange(static_cast<TvxLayer*>(s)); });
    else if (auto* path = dynamic_cast<TvxPathLayer*>(ALayer))
        path->SetOnPathChange([this](TObject* s) { DoPathChange(static_cast<TvxLayer*>(s)); });
    else if (auto* vector = dynamic_cast<TvxVectorLayer*>(ALayer))
        vector->SetOnVectorChange([this](TObject* s) { DoVectorChange(static_cast<TvxLayer*>(s)); });
    else if (auto* group = dynamic_cast<TvxGroupLayer*>(ALayer))
        group->SetOnGroupChange([this](TObject* s) { DoGroupChange(static_cast<TvxLayer*>(s)); });
    // The action is set before the event fires, so that a handler can see the layer is being
    // created.
    ALayer->SetAction(vxLayerCreate);
    Fire(FOnAddLayer, ALayer);
    ALayer->Refresh();
    InvalidateRect(ALayer->BitmapRect());
}

// Detaches the button without freeing it. It would otherwise be freed along with the frame it sits
// on.
void TvxLayers::PutAwayDeleteButton() {
    if (!FDeleteButton) return;
    FDeleteButton->SetVisible(false);
    FDeleteButton->SetParent(nullptr);
}

void TvxLayers::Clear() {
    SelectNone();
    PutAwayDeleteButton();
    // The handler runs while the layers are still in the list, already deselected.
    if (FOnClear) FOnClear(this);
    TvxBaseLayers::Clear();
}

void TvxLayers::DoBitmapChange(TvxLayer* ALayer) {
    Fire(FOnBitmapChange, ALayer);
}
void TvxLayers::DoFontChange(TvxLayer* ALayer) {
    Fire(FOnFontChange, ALayer);
}
void TvxLayers::DoGroupChange(TvxLayer* ALayer) {
    Fire(FOnGroupChange, ALayer);
}
void TvxLayers::DoPathChange(TvxLayer* ALayer) {
    Fire(FOnPathChange, ALayer);
}
void TvxLayers::DoVectorChange(TvxLayer* ALayer) {
    Fire(FOnVectorChange, ALayer);
}
void TvxLayers::DoPositionChange(TvxLayer* ALayer) {
    Fire(FOnPositionChange, ALayer);
}
void TvxLayers::DoLayerBrushChange(TvxLayer* ALayer) {
    Fire(FOnLayerBrushChange, ALayer);
}
void TvxLayers::DoLayerFxChange(TvxLayer* ALayer) {
    Fire(FOnLayerFxChange, ALayer);
}
void TvxLayers::DoLayerMaskChange(TvxLayer* ALayer) {
    Fire(FOnLayerMaskChange, ALayer);
}
void TvxLayers::DoLayerTrack(TvxLayer* ALayer, float DX, float DY, float DW, float DH) {
    // This event carries four numbers more than Fire passes on, so the mute flag is tested here.
    // The layer goes in twice, as sender and as layer.
    if (FOnLayerTrack && !FEventsMuted) FOnLayerTrack(ALayer, ALayer, DX, DY, DW, DH);
}

void TvxLayers::BeginUpdate() {
    for (TvxLayer* layer : FItems) layer->BeginUpdate();
}
void TvxLayers::EndUpdate() {
    for (TvxLayer* layer : std::vector<TvxLayer*>(FItems)) layer->EndUpdate();
}

// The bitmap and bounds are set before Add, so that the add event already sees a filled layer. The
// other makers keep the same order.
TvxBitmapLayer* TvxLayers::AddBitmapLayer(TvxBitmap* ABitmap) {
    auto* layer = Create<TvxBitmapLayer>(Owner());
    if (ABitmap) {
        layer->SourceBitmap()->Assign(ABitmap);
        layer->SetBounds(0, 0, float(ABitmap->Width()), float(ABitmap->Height()));
    } else if (auto* image = dynamic_cast<TvxImage*>(Owner())) {
        // A layer to paint on: transparent, over the whole drawn picture.
        const TvxRect drawn = image->TvxImage::BitmapRect();
        const int w = int(vxRectWidth(drawn)), h = int(vxRectHeight(drawn));
        // When nothing is drawn the layer is still added, but with no bitmap size or bounds set
        // here. Fractions are cut off above, so a width of 0.8 counts as nothing.
        if (w > 0 && h > 0) {
            layer->SourceBitmap()->SetSize(w, h);
            layer->SourceBitmap()->Clear(0);
            layer->SetBounds(0, 0, float(w), float(h));
        }
    }
    Add(layer);
    return layer;
}

TvxGroupLayer* TvxLayers::AddGroupLayer(const std::string& AName) {
    auto* layer = Create<TvxGroupLayer>(Owner());
    layer->SetGroupName(AName);
    layer->SetBounds(0, 0, 100, 50);
    Add(layer);
    return layer;
}

TvxTextLayer* TvxLayers::AddTextLayer(const std::string& AText) {
    auto* layer = Create<TvxTextLayer>(Owner());
    layer->SetText(AText);
    Add(layer);
    return layer;
}

TvxPathLayer* TvxLayers::AddPathLayer(const std::string& APathText) {
    auto* layer = Create<TvxPathLayer>(Owner());
    layer->Path()->SetData(APathText);
    Add(layer);
    return layer;
}

TvxVectorLayer* TvxLayers::AddVectorLayer(const std::string& ASvgText) {
    auto* layer = Create<TvxVectorLayer>(Owner());
    // Add hooks this handler too, but only after the SVG is loaded; set here, it is in place
    // during the load.
    layer->SetOnVectorChange([this](TObject* s) { DoVectorChange(static_cast<TvxLayer*>(s)); });
    Owned<TvxSvgStrings> lines = MakeOwned<TvxSvgStrings>();
    lines->SetText(ASvgText);
    try {
        layer->SetSVG(lines.get());
    } catch (...) {
        // The layer is not in the list yet, so a text that fails to load has to free it here.
        layer->Free();
        throw;
    }
    Add(layer);
    InvalidateRect(layer->BitmapRect());
    return layer;
}

void TvxLayers::DeleteLayer(TvxLayer* ALayer) {
    // Looking the pointer up first makes a second deletion of the same layer harmless, as the
    // pointer is compared and not followed.
    if (!ALayer || IndexOf(ALayer) < 0) return;
    ALayer->SetAction(vxLayerDelete);
    try {
        Fire(FOnDeleteLayer, ALayer);
        PutAwayDeleteButton();
        // The index is looked up again because the delete handler may have changed the list. If it
        // took the layer out, Delete gets -1 and does nothing.
        Delete(IndexOf(ALayer));
    } catch (...) {
        PutAwayDeleteButton();
        throw;
    }
    PutAwayDeleteButton();
}

void TvxLayers::DeleteSelection() {
    // Going from the end keeps the lower indexes valid after each deletion, and Items gives null
    // if a handler removed further layers.
    for (int i = Count() - 1; i >= 0; --i)
        if (TvxLayer* layer = Items(i); layer && layer->IsSelected()) DeleteLayer(layer);
}

void TvxLayers::SelectAll() {
    for (TvxLayer* layer : FItems) layer->SetShowSizeGrip(true);
}

void TvxLayers::SelectNone() {
    if (FDeleteButton) FDeleteButton->SetVisible(false);
    for (TvxLayer* layer : FItems) layer->SetShowSizeGrip(false);
}

namespace {

using TLayerFactory = TvxLayer* (*)(TComponent*);

// Each instance is a plain function with the same signature, which lets the table below hold them
// all as one pointer type.
template <class T> TvxLayer* MakeLayer(TComponent* owner) {
    return Create<T>(owner);
}

// The kinds a layer text may restore, by the class its object line names. Path layers are not restored
// from text; a group is (its sub-layers' lines follow it in its block).
TLayerFactory FactoryOfClass(const std::string& AClass) {
    static const struct {
        const char* FClass;
        TLayerFactory FMake;
    } kKinds[] = {{"TvxLayer", MakeLayer<TvxLayer>},
                  {"TvxBitmapLayer", MakeLayer<TvxBitmapLayer>},
                  {"TvxTextLayer", MakeLayer<TvxTextLayer>},
                  {"TvxVectorLayer", MakeLayer<TvxVectorLayer>},
                  {"TvxBalloonLayer", MakeLayer<TvxBalloonLayer>},
                  {"TvxGroupLayer", MakeLayer<TvxGroupLayer>}};
    for (const auto& kind : kKinds)
        if (AClass == kind.FClass) return kind.FMake;
    return nullptr;
}

} // namespace

void TvxLayers::ReadFromString(const std::string& AText, bool ByGUID) {
    // A text over the limit is ignored as a whole, before the selection is touched.
    if (AText.size() > kMaxLayerTextSize) return;
    // Each layer read gets its frame shown, so clearing the selection first leaves just those
    // layers selected.
    SelectNone();
    // A text that fails part-way adds nothing: the layers it added before the failure go again.
    std::vector<TvxLayer*> added;
    try {
        ReadBlocks(AText, ByGUID, added);
    } catch (...) {
        // The list of added layers holds only those made by this read. One matched by GUID was
        // there before and is not deleted.
        for (auto it = added.rbegin(); it != added.rend(); ++it) DeleteLayer(*it);
        throw;
    }
}

// Cuts the text at its top-level object lines and reads one layer from each piece. With object
// lines at 0 and 120, the first block is characters 0 to 119 and the second runs to the end.
void TvxLayers::ReadBlocks(const std::string& AText, bool ByGUID, std::vector<TvxLayer*>& Added) {
    // One block per top-level object, written unnamed ("object TClass") or named ("object Name: TClass");
    // objects nested in a block stay in it (the reader passes over them).
    size_t p = NextObjectLine(AText, 0);
    int64_t pixels = 0;
    while (p != std::string::npos) {
        const size_t next = NextObjectLine(AText, p + 1);
        const std::string block = AText.substr(p, next == std::string::npos ? std::string::npos : next - p);
        // The position moves on before any test, so that a skipped block cannot be read again
        // without end.
        p = next;
        TLayerFactory make = FactoryOfClass(ObjectLineClass(block, 0));
        std::string guid = GuidOfLayerText(block);
        // A block of an unknown class or without a GUID is passed over and does not stop the read.
        if (!make || guid.empty()) continue;
        // Parsing into an ownerless temporary keeps the list untouched until the block has been
        // read and its pixels counted; if either throws, Owned frees it.
        Owned<TvxLayer> temp(make(nullptr));
        temp->FromString(block);
        // Every block is bounded on its own; together they may render no more than one text may.
        AddLayerTextPixels(pixels, CheckLayerTextPixels(temp.get()));
        TvxLayer* target = ByGUID ? ItemByGUID(guid) : nullptr;
        if (!target) {
            target = make(Owner());
            // Without matching by GUID, a new layer keeps the identity it was made with, so
            // reading the same text twice does not give two layers one GUID.
            if (!ByGUID) guid = target->GUID();
            Add(target);
            Added.push_back(target);
        }
        // Automatic sizing is off while the contents are copied and goes to the target last, once
        // its other values are in place.
        const bool autoSize = temp->AutoSize();
        temp->SetAutoSize(false);
        target->Assign(temp.get());
        if (auto* group = dynamic_cast<TvxGroupLayer*>(target)) {
            group->SetGroupName(static_cast<TvxGroupLayer*>(temp.get())->GroupName());
            CopySubLayers(static_cast<TvxGroupLayer*>(temp.get()), group, ByGUID);
        }
        if (!temp->Name().empty() && target->Name() != temp->Name()) GiveTextName(target, temp->Name());
        // Set after Assign, so the GUID chosen above is the one that stays.
        target->SetGUID(guid);
        target->SetShowSizeGrip(true);
        target->SetAutoSize(autoSize);
    }
}

// --- TvxObjectList ---

TObject* TvxObjectList::Items(int i) const {
    return i >= 0 && i < Count() ? FItems[size_t(i)].Get() : nullptr;
}

void TvxObjectList::SetItems(int i, TObject* value) {
    if (i < 0 || i >= Count()) return;
    FItems[size_t(i)] = value;
    Changed();
}

int TvxObjectList::IndexOf(TObject* Obj) const {
    // Null is never found, even if the list has an empty entry.
    if (!Obj) return -1;
    auto it = std::find_if(FItems.begin(), FItems.end(), [Obj](const TObjectLink<TObject>& item) { return item.Get() == Obj; });
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// Returns the index the object had, or -1 if it was not in the list. Only the first match goes; a
// repeated object needs another call.
int TvxObjectList::Remove(TObject* Obj) {
    const int i = IndexOf(Obj);
    if (i >= 0) Delete(i);
    return i;
}

// Takes null and repeated objects as they come, and returns the index of the new entry.
int TvxObjectList::Add(TObject* Obj) {
    FItems.push_back(Obj);
    Changed();
    return Count() - 1;
}

void TvxObjectList::Clear() {
    FItems.clear();
    Changed();
}

void TvxObjectList::Delete(int Index) {
    if (Index < 0 || Index >= Count()) return;
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TvxObjectList::Insert(int Index, TObject* Obj) {
    // An index outside the list is moved to the nearest end: in a list of four, -3 inserts at 0
    // and 99 appends at 4.
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, Obj);
    Changed();
}

std::string TvxObjectList::AsString() const {
    std::string text;
    for (const TObjectLink<TObject>& item : FItems)
        if (auto* layer = dynamic_cast<TvxLayer*>(item.Get())) text += layer->AsString();
    return text;
}

void TvxObjectList::FromString(const std::string&) {
    Clear();
}

void TvxObjectList::Changed() {
    if (FOnChange) FOnChange(this);
}

} // namespace zf
