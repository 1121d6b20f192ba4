#pragma once
// The lists of layers. TvxBaseLayers owns its layers in paint order (index 0 is painted first, the last
// index lies on top) and knows how the picture is drawn (scale, origin, the rectangle in view); TvxLayers
// makes each kind of layer, routes the layers' events to its own, deletes layers and restores them from
// component text; TvxObjectList is a non-owning list of objects (selections, balloon presets).

#include <functional>
#include <string>
#include <vector>

#include "layers/layer_base.h"
#include "rtl/object.h"
#include "rtl/object_link.h"

namespace zf {

class TvxBitmapLayer;
class TvxGroupLayer;
class TvxPathLayer;
class TvxTextLayer;
class TvxVisualObject;
class TvxVectorLayer;

using TvxLayerEvent = std::function<void(TObject* Sender, TvxLayer* Layer)>;

class TvxBaseLayers : public TObject {
    ZF_CLASS(TvxBaseLayers, TObject)
public:
    using TCreateArg = TComponent*;
    explicit TvxBaseLayers(TComponent* AOwner = nullptr);
    ~TvxBaseLayers() override;

    TComponent* Owner() const { return FOwner; }
    int Count() const { return int(FItems.size()); }
    // nullptr outside 0..Count-1.
    virtual TvxLayer* Items(int i) const;
    virtual void SetItems(int i, TvxLayer* value);
    int IndexOf(TvxLayer* ALayer) const;
    // Moves the layer at From to To (both inside the list).
    void Move(int From, int To);
    // Takes the layer out without freeing it; nothing for one not in the list.
    void Extract(TvxLayer* ALayer);
    // Takes the layer at i out and frees it.
    virtual void Delete(int i);
    virtual void Clear();

    int MaxLayers() const { return FMaxLayers; }
    void SetMaxLayers(int value);
    virtual void EnforceMaxLayers();
    virtual void DoLayerChange(TvxLayer* ALayer);
    virtual void Repaint();
    virtual void Refresh();
    virtual void InvalidateBuffers();
    // A plain layer, added.
    virtual TvxLayer* AddLayer();
    virtual void Add(TvxLayer* ALayer);
    TvxLayer* ItemByGUID(const std::string& AText) const;

    // How the picture the layers lie on is drawn: drawn width over picture width, the drawn picture's
    // origin, and the rectangle in view (empty: everything is in view). A paint-disabled list renders no
    // layer content.
    float BitmapScale() const { return FBitmapScale; }
    void SetBitmapScale(float value) { FBitmapScale = value; }
    TvxPoint Origin() const { return FOrigin; }
    void SetOrigin(const TvxPoint& value) { FOrigin = value; }
    const TvxRect& ViewRect() const { return FViewRect; }
    void SetViewRect(const TvxRect& value) { FViewRect = value; }
    // The longest side of the picture the layers lie on, in its own pixels; 0 when not known.
    int PictureSize() const { return FPictureSize; }
    void SetPictureSize(int value) { FPictureSize = value; }
    bool DisablePaint() const { return FDisablePaint; }
    void SetDisablePaint(bool value) { FDisablePaint = value; }
    // The area that needs painting again, collected until the painter takes it.
    void InvalidateRect(const TvxRect& ARect);
    TvxRect TakeInvalidRect();

    const TvxLayerEvent& OnLayerChange() const { return FOnLayerChange; }
    void SetOnLayerChange(TvxLayerEvent value) { FOnLayerChange = std::move(value); }

protected:
    std::vector<TvxLayer*> FItems;

private:
    TComponent* FOwner;
    int FMaxLayers = 0;
    float FBitmapScale = 1;
    TvxPoint FOrigin;
    TvxRect FViewRect;
    TvxRect FInvalidRect;
    bool FDisablePaint = false;
    int FPictureSize = 0;
    TvxLayerEvent FOnLayerChange;
};

class TvxLayers : public TvxBaseLayers {
    ZF_CLASS(TvxLayers, TvxBaseLayers)
public:
    explicit TvxLayers(TComponent* AOwner = nullptr);
    ~TvxLayers() override;

    void Add(TvxLayer* ALayer) override;
    void Clear() override;
    virtual void DoBitmapChange(TvxLayer* ALayer);
    virtual void DoFontChange(TvxLayer* ALayer);
    virtual void DoGroupChange(TvxLayer* ALayer);
    virtual void DoPathChange(TvxLayer* ALayer);
    virtual void DoVectorChange(TvxLayer* ALayer);
    virtual void DoPositionChange(TvxLayer* ALayer);
    virtual void DoLayerBrushChange(TvxLayer* ALayer);
    virtual void DoLayerFxChange(TvxLayer* ALayer);
    virtual void DoLayerMaskChange(TvxLayer* ALayer);
    virtual void DoLayerTrack(TvxLayer* ALayer, float DX, float DY, float DW, float DH);
    virtual void BeginUpdate();
    virtual void EndUpdate();
    // With a bitmap: a copy of it, placed at (0, 0) in its size. Without one, on a control: a transparent
    // picture over the whole drawn picture.
    virtual TvxBitmapLayer* AddBitmapLayer(TvxBitmap* ABitmap);
    virtual TvxGroupLayer* AddGroupLayer(const std::string& AName);
    virtual TvxTextLayer* AddTextLayer(const std::string& AText);
    virtual TvxPathLayer* AddPathLayer(const std::string& APathText);
    // A vector layer drawing the SVG document text.
    virtual TvxVectorLayer* AddVectorLayer(const std::string& ASvgText);
    virtual void DeleteLayer(TvxLayer* ALayer);
    // Restores layers from concatenated layer texts; see layer_lists.cpp. A text that cannot be read
    // raises, and the layers it added before the failure are deleted again.
    virtual void ReadFromString(const std::string& AText, bool ByGUID);
    // Deletes every selected layer, the last first.
    void DeleteSelection();
    void SelectAll();
    void SelectNone();
    // While muted the list reports nothing of its layers (a render that rescales them for a while).
    // The small delete button that rides on the selected layer's frame (the control makes and owns it).
    TvxVisualObject* DeleteButton() const { return FDeleteButton; }
    void SetDeleteButton(TvxVisualObject* value) { FDeleteButton = value; }
    bool EventsMuted() const { return FEventsMuted; }
    void SetEventsMuted(bool value) { FEventsMuted = value; }

    const TvxLayerEvent& OnAddLayer() const { return FOnAddLayer; }
    void SetOnAddLayer(TvxLayerEvent v) { FOnAddLayer = std::move(v); }
    const TvxLayerEvent& OnBitmapChange() const { return FOnBitmapChange; }
    void SetOnBitmapChange(TvxLayerEvent v) { FOnBitmapChange = std::move(v); }
    const TvxLayerEvent& OnDeleteLayer() const { return FOnDeleteLayer; }
    void SetOnDeleteLayer(TvxLayerEvent v) { FOnDeleteLayer = std::move(v); }
    const TvxLayerEvent& OnFontChange() const { return FOnFontChange; }
    void SetOnFontChange(TvxLayerEvent v) { FOnFontChange = std::move(v); }
    const TvxLayerEvent& OnGroupChange() const { return FOnGroupChange; }
    void SetOnGroupChange(TvxLayerEvent v) { FOnGroupChange = std::move(v); }
    const TvxLayerEvent& OnLayerFxChange() const { return FOnLayerFxChange; }
    void SetOnLayerFxChange(TvxLayerEvent v) { FOnLayerFxChange = std::move(v); }
    const TvxLayerEvent& OnLayerMaskChange() const { return FOnLayerMaskChange; }
    void SetOnLayerMaskChange(TvxLayerEvent v) { FOnLayerMaskChange = std::move(v); }
    const TvxLayerEvent& OnLayerBrushChange() const { return FOnLayerBrushChange; }
    void SetOnLayerBrushChange(TvxLayerEvent v) { FOnLayerBrushChange = std::move(v); }
    const std::function<void(TObject*, TvxLayer*, float, float, float, float)>& OnLayerTrack() const {
        return FOnLayerTrack;
    }
    void SetOnLayerTrack(std::function<void(TObject*, TvxLayer*, float, float, float, float)> v) {
        FOnLayerTrack = std::move(v);
    }
    const TvxLayerEvent& OnPathChange() const { return FOnPathChange; }
    void SetOnPathChange(TvxLayerEvent v) { FOnPathChange = std::move(v); }
    const TvxLayerEvent& OnPositionChange() const { return FOnPositionChange; }
    void SetOnPositionChange(TvxLayerEvent v) { FOnPositionChange = std::move(v); }
    const TvxLayerEvent& OnVectorChange() const { return FOnVectorChange; }
    void SetOnVectorChange(TvxLayerEvent v) { FOnVectorChange = std::move(v); }
    // Fired when Clear empties the list (the undo stack of the list's layers is emptied with it).
    const TNotifyEvent& OnClear() const { return FOnClear; }
    void SetOnClear(TNotifyEvent v) { FOnClear = std::move(v); }

private:
    void Fire(const TvxLayerEvent& e, TvxLayer* ALayer) const {
        if (e && !FEventsMuted) e(ALayer, ALayer);
    }

    // Hidden and taken off its frame.
    void PutAwayDeleteButton();
    // ReadFromString's blocks, one by one; Added collects the layers made.
    void ReadBlocks(const std::string& AText, bool ByGUID, std::vector<TvxLayer*>& Added);

    bool FEventsMuted = false;
    TvxVisualObject* FDeleteButton = nullptr;
    TvxLayerEvent FOnAddLayer, FOnBitmapChange, FOnDeleteLayer, FOnFontChange, FOnGroupChange,
        FOnLayerFxChange, FOnLayerMaskChange, FOnLayerBrushChange, FOnPathChange, FOnPositionChange,
        FOnVectorChange;
    std::function<void(TObject*, TvxLayer*, float, float, float, float)> FOnLayerTrack;
    TNotifyEvent FOnClear;
};

// A non-owning list of objects whose changes are reported. It watches them: one freed since reads nil.
class TvxObjectList : public TObject {
    ZF_CLASS(TvxObjectList, TObject)
public:
    int Count() const { return int(FItems.size()); }
    // nullptr outside 0..Count-1.
    TObject* Items(int i) const;
    // Replaces the object at i when i is inside.
    void SetItems(int i, TObject* value);
    virtual int IndexOf(TObject* Obj) const;
    // The former position, or -1 when the object is not listed.
    virtual int Remove(TObject* Obj);
    virtual int Add(TObject* Obj);
    virtual void Clear();
    virtual void Delete(int Index);
    virtual void Insert(int Index, TObject* Obj);
    // The component text of every listed layer, in list order.
    std::string AsString() const;
    // Empties the list; objects are never made from text.
    void FromString(const std::string& AText);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent v) { FOnChange = std::move(v); }

private:
    void Changed();

    std::vector<TObjectLink<TObject>> FItems;
    TNotifyEvent FOnChange;
};

} // namespace zf
