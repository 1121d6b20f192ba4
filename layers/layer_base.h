#pragma once
// TvxLayer: the base of every layer of the composed picture. A layer keeps a rectangle in picture
// coordinates (position, size, rotation about a relative centre, skew), an opacity and a blend mode, the
// rendered picture of its content, a paint mask and its effect set. Every change marks the layer with a
// TvxLayerAction and fires change events that the layer list routes on; the layer's component text
// (AsString, AsBaseString, FromString) is the form in which layers travel to the clipboard and into undo.

#include <functional>
#include <string>

#include "layers/layer_action.h"
#include "rtl/object.h"
#include "vector/core/bitmap.h"
#include "vector/core/positions.h"
#include "vector/core/types.h"
#include "vector/scene/object.h"

namespace zf {

class TvxBaseLayers;
class TvxGroupLayer;
class TvxLayeredImage;
class TvxLayerBrushItems;
class TvxLayerFX;
class TvxLayerTransform;
class TvxPopup;
class TvxSelection;
class TvxPathData;

using TvxLayerTrackEvent = std::function<void(TObject* Sender, float DX, float DY, float DW, float DH)>;

// How the content of a text or bitmap layer fills the layer.
enum TvxLayerPaintMode { vxPaintModeOriginal, vxPaintModeFit, vxPaintModeStretch };
ZF_ENUM_NAMES(TvxLayerPaintMode, "vxPaintModeOriginal", "vxPaintModeFit", "vxPaintModeStretch")

// The outline a layer kind offers its effect set for the overlay and the stroke.
struct TvxLayerFxShape {
    TvxPathData* Path = nullptr; // nullptr: the layer has no outline, the effects use its picture
    TvxRect Rect;
    bool IsText = false; // a text outline is stroked at opacity 1, other outlines at the stroke's opacity
};

// What a layer shows at its own scale, kept while the layer is rendered at another scale for a while.
struct TvxLayerPicture {
    Owned<TvxBitmap> Bitmap, FxBitmap, Cache;
    TvxRect Rect, FxRect, FxMargins;
    std::string Stamp;
    bool Stale = true;
};

class TvxLayer : public TvxObject {
    ZF_CLASS(TvxLayer, TvxObject)
public:
    explicit TvxLayer(TComponent* AOwner = nullptr);
    ~TvxLayer() override;

    // --- virtual operations ---
    virtual void InvalidateBuffers();
    TvxBaseLayers* Layers() const { return FLayers; }
    // The part of the layer inside the list's view rectangle, in the coordinates of the layer's picture.
    virtual TvxRect VisibleRect();
    // BoundsRect moved by the origin of the drawn picture.
    virtual TvxRect ControlBoundsRect();
    virtual void AutoSizeChanged() {}
    virtual void DoChange();
    virtual void DoClick();
    virtual void DoDblClick();
    virtual void DoFxChange();
    virtual void DoMaskChange();
    virtual void DoPositionChange();
    virtual void DoBrushChange();
    virtual void DoTrack(float DX, float DY, float DW, float DH);
    virtual void DoScaleChange();
    virtual void DoSelect();
    // Reads published values from component text of a layer; see layer_text.cpp.
    virtual void FromString(const std::string& AText);
    // Draws the kind's content into Bitmap.
    virtual void RenderContent() {}
    virtual void RebuildMask();
    virtual void SetBlendMode(TvxBlendMode value);
    virtual void SetBoundsRect(const TvxRect& R);
    virtual void SetHeight(float value);
    virtual void SetOpacity(float value);
    virtual void SetSkew(TvxPosition* value);
    virtual void SetRotateAngle(float value);
    virtual void SetScale(float value);
    virtual void SetWidth(float value);
    virtual void BaseAssign(TPersistent* Source);
    virtual std::string AsString();
    virtual std::string AsBaseString();
    virtual bool PointInObject(float X, float Y);
    virtual void BeginUpdate();
    virtual void EndUpdate();
    // Ends an update without the change and the render EndUpdate makes: for a read that failed.
    void CancelUpdate() {
        if (FUpdateCount > 0) --FUpdateCount;
    }
    virtual void ClearMask(TvxColor Fill);
    virtual void CreateMask(TvxColor Fill);
    virtual void Refresh();
    virtual void Repaint();
    // Focuses the selection frame when there is one.
    virtual void SetFocus();
    void Assign(TPersistent* Source) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The outline the effects paint; none for a plain layer.
    virtual TvxLayerFxShape FxShape() { return {}; }
    // The rectangle whose rounded edges the kind gives BitmapRect (before margins of its own); empty for
    // a kind whose picture does not follow its position alone, which is rendered again on every move.
    virtual TvxRect PicturePlace() const { return {}; }

    // --- values ---
    TvxLayerAction Action() const { return FAction; }
    void SetAction(TvxLayerAction value) { FAction = value; }
    bool ApplyMask() const { return FApplyMask; }
    void SetApplyMask(bool value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TvxBlendMode BlendMode() const { return FBlendMode; }
    bool CanDelete() const { return FCanDelete; }
    void SetCanDelete(bool value) { FCanDelete = value; }
    bool CanRotate() const { return FCanRotate; }
    void SetCanRotate(bool value) { FCanRotate = value; }
    bool CanSelect() const { return FCanSelect; }
    void SetCanSelect(bool value) { FCanSelect = value; }
    const std::string& GUID() const { return FGUID; }
    void SetGUID(const std::string& value) { FGUID = value; }
    float Height() const { return FHeight; }
    float Width() const { return FWidth; }
    TvxLayerFX* LayerFX() const { return FLayerFX; }
    void SetLayerFX(TvxLayerFX* value);
    TvxBitmap* Mask() const { return FMask; }
    TvxColor MaskFill() const { return FMaskFill; }
    // The fill as the layer text stores it: a signed 32-bit ARGB value, -1 (opaque white) left out.
    int32_t StoredMaskFill() const { return static_cast<int32_t>(FMaskFill); }
    void SetStoredMaskFill(int32_t value) { FMaskFill = static_cast<TvxColor>(value); }
    float Opacity() const { return FOpacity; }
    TvxPosition* Position() const { return FPosition; }
    void SetPosition(TvxPosition* value);
    float RotateAngle() const { return FRotateAngle; }
    TvxPosition* RotateCenter() const { return FRotateCenter; }
    void SetRotateCenter(TvxPosition* value);
    float Scale() const { return FScale; }
    bool ShowSizeGrip() const { return FShowSizeGrip; }
    // Selection: the value is kept only for a layer that can be selected.
    void SetShowSizeGrip(bool value);
    TvxPosition* Skew() const { return FSkew; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    TvxBitmap* Bitmap() const { return FBitmap; }
    const TvxRect& BitmapRect() const { return FBitmapRect; }
    void SetBitmapRect(const TvxRect& value) { FBitmapRect = value; }
    TvxBitmap* StrokeBitmap() const { return FStrokeBitmap; }
    // The recorded brush strokes, oldest first; they make the stroke bitmap and the mask (RebuildMask).
    TvxLayerBrushItems* BrushItems() const { return FBrushItems; }
    void SetBrushItems(TvxLayerBrushItems* value);
    TvxBitmap* CacheBitmap() const { return FCacheBitmap; }
    const std::string& ChangeStamp() const { return FChangeStamp; }
    void SetChangeStamp(const std::string& value) { FChangeStamp = value; }
    bool IsReading() const { return FReading; }

    // --- non-virtual members ---
    // The control of the owner list; nullptr without one.
    TvxLayeredImage* Image() const;
    // The menu the layer's selection frame offers; forgotten when it is freed.
    TComponent* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent* value);
    // The kit popup a right click on the layer opens (through its selection frame); forgotten when freed.
    TvxPopup* Popup() const { return FPopup; }
    void SetPopup(TvxPopup* value);
    // The kit's free tag; a component given here is forgotten when it is freed.
    void SetTagObject(TObject* value);
    // Shown on the control while the layer is selected; made on the first selection.
    TvxSelection* SelectionFrame() const { return FSelectionFrame; }
    // Position in the owner list; -1 without one.
    int Index() const;
    void SetIndex(int value) override;
    TvxGroupLayer* GroupLayer() const;
    bool IsGroup() const;
    bool IsSelected() const { return FShowSizeGrip; }
    // The layer takes values from its frame, or the frame's mouse button is down.
    bool IsTracking() const;
    // A transform of the layer's picture runs; the layer is then painted from the transform's bitmap.
    bool IsTransforming() const;
    TvxLayerTransform* LayerTransform() const { return FTransform; }
    // Starts a transform of the layer's picture (kind 0 with a frame); on a control only for a single
    // selected layer.
    void Transform(int Mode);
    bool IsUpdating() const { return FUpdateCount > 0; }
    // The layer has effects to paint: a switch that counts is on and the effect set is enabled.
    bool HasFX() const;
    bool HasMask() const;
    void SetBounds(float X, float Y, float W, float H);
    TvxRect BoundsRect() const;
    TvxRect BoundsRectUnrotated() const;
    // The layer's own rectangle (Position, Width, Height) unturned, times AScale: kinds render their picture
    // for it and the painter turns the picture once about the rotation centre.
    TvxRect OwnRect(float AScale = 1) const;
    // P (picture coordinates) lies on the picture as it is painted: BitmapRect turned about the centre.
    bool PictureHolds(const TvxPoint& P) const;
    TvxMatrix Matrix() const;
    void SendToBack();
    void SendBackward();
    void BringToFront();
    void BringForward();
    // The rotation centre in the coordinates of the drawn picture.
    TvxPoint RotateCenterPoint() const;
    // The drawing scale of the list (drawn width over picture width); 1 without a list.
    float DrawScale() const;
    // The list renders its layers (it has no paint switched off).
    bool CanRender() const;
    // Draws the rotation-centre marker into the layer's own picture.
    void PaintRotateCenter();
    // How many times the layer's content was rendered.
    int64_t RenderCount() const { return FRenderCount; }
    // Rendering at another scale for a while (a save): KeepPicture copies what the layer shows; after
    // FreezePicture nothing is rendered (its bounds can go back without a render); RestorePicture gives the
    // copy back, unreported, and lets the layer render again.
    void KeepPicture(TvxLayerPicture& Into) const;
    void FreezePicture() { FPictureFrozen = true; }
    void RestorePicture(TvxLayerPicture& From);

    // --- events ---
    const TNotifyEvent& OnBrushChange() const { return FOnBrushChange; }
    void SetOnBrushChange(TNotifyEvent v) { FOnBrushChange = std::move(v); }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent v) { FOnChange = std::move(v); }
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent v) { FOnClick = std::move(v); }
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent v) { FOnDblClick = std::move(v); }
    const TNotifyEvent& OnFxChange() const { return FOnFxChange; }
    void SetOnFxChange(TNotifyEvent v) { FOnFxChange = std::move(v); }
    const TNotifyEvent& OnMaskChange() const { return FOnMaskChange; }
    void SetOnMaskChange(TNotifyEvent v) { FOnMaskChange = std::move(v); }
    const TNotifyEvent& OnPositionChange() const { return FOnPositionChange; }
    void SetOnPositionChange(TNotifyEvent v) { FOnPositionChange = std::move(v); }
    const TNotifyEvent& OnScaleChange() const { return FOnScaleChange; }
    void SetOnScaleChange(TNotifyEvent v) { FOnScaleChange = std::move(v); }
    const TNotifyEvent& OnSelect() const { return FOnSelect; }
    void SetOnSelect(TNotifyEvent v) { FOnSelect = std::move(v); }
    const TvxLayerTrackEvent& OnTrack() const { return FOnTrack; }
    void SetOnTrack(TvxLayerTrackEvent v) { FOnTrack = std::move(v); }

protected:
    friend class TvxBaseLayers;
    // One change of the bounds. Its first Refresh does the work: a layer that only moved shifts its
    // picture's rectangles to the new place instead of rendering again; later Refreshes of the same change
    // see nothing new and do nothing. Kinds whose bounds setter refreshes on its own open one around it.
    class TBoundsChange {
    public:
        TBoundsChange(TvxLayer* ALayer, const TvxRect& R);
        ~TBoundsChange();
        TBoundsChange(const TBoundsChange&) = delete;
        TBoundsChange& operator=(const TBoundsChange&) = delete;

    private:
        friend class TvxLayer;
        TvxLayer* FLayer;
        TBoundsChange* FOuter;
        TvxRect FTarget;
        TvxRect FPlaceBefore; // PicturePlace before the change; empty when the picture must be rendered
        bool FDone = false;
    };

    // Runs f with the reading flag set, restoring it afterwards; for kinds that read more than the base.
    void ReadComponentText(const std::string& AText);
    void SetLayers(TvxBaseLayers* value) { FLayers = value; }
    void PositionChanged();
    void BitmapChanged();
    // A shown frame follows the layer's rectangle (in control coordinates).
    void MoveFrame();

    TvxLayerAction FAction = vxLayerCreate;
    bool FAutoSize = true;
    int FUpdateCount = 0;
    bool FReading = false;
    bool FTracking = false;
    bool FRendering = false; // the picture changes because the kind renders it, which is no change of its own
    bool FPictureFrozen = false; // Refresh renders nothing

private:
    void MaskChanged();
    // The selection frame's routes: moved or sized by the user, and its keys.
    void FrameTracked();
    void FrameKeyDown(uint16_t& Key, TShiftState Shift);
    void ShowFrame();
    void HideFrame();
    // The frame on the layer's own rectangle in control coordinates, turning about the layer's centre.
    void PlaceFrame();
    // The frame is freed by the control later: the layer may go inside one of the frame's own handlers.
    void DropFrame();
    // BitmapRect and the effect bitmap's rectangle follow the picture's place from Before to now.
    void ShiftPicture(const TvxRect& Before);
    void BrushItemsChanged(TObject* Sender);

    bool FApplyMask = false;
    TvxBlendMode FBlendMode = vxBlendNormal;
    TvxBitmap* FStrokeBitmap = nullptr;
    TvxLayerBrushItems* FBrushItems = nullptr;
    bool FCanDelete = true;
    bool FCanRotate = true;
    bool FCanSelect = true;
    std::string FGUID;
    float FHeight = 0;
    TvxLayerFX* FLayerFX = nullptr;
    TvxBitmap* FMask = nullptr;
    TvxColor FMaskFill = 0xFFFFFFFF;
    float FOpacity = 1;
    TvxPosition* FPosition = nullptr;
    float FRotateAngle = 0;
    TvxPosition* FRotateCenter = nullptr;
    float FScale = 1;
    bool FShowSizeGrip = false;
    TvxPosition* FSkew = nullptr;
    int32_t FTag = 0;
    bool FVisible = true;
    float FWidth = 0;
    TvxBaseLayers* FLayers = nullptr;
    TvxBitmap* FCacheBitmap = nullptr;
    std::string FChangeStamp;
    TvxBitmap* FBitmap = nullptr;
    TvxRect FBitmapRect;
    TvxSelection* FSelectionFrame = nullptr;
    TvxLayerAction FFrameAction = vxLayerNone; // what the frame did to the layer since its button went down
    TvxLayerTransform* FTransform = nullptr; // owned
    TComponent* FPopupMenu = nullptr;
    TvxPopup* FPopup = nullptr;
    TBoundsChange* FBoundsChange = nullptr; // the innermost change of bounds under way
    bool FPictureStale = true;              // the last Refresh left the picture out (not in view)
    int64_t FRenderCount = 0;

    TNotifyEvent FOnBrushChange, FOnChange, FOnClick, FOnDblClick, FOnFxChange, FOnMaskChange,
        FOnPositionChange, FOnScaleChange, FOnSelect;
    TvxLayerTrackEvent FOnTrack;
};

} // namespace zf
