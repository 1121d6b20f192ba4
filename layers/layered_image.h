#pragma once
// TvxLayeredImage: the picture editor control of the composer. An image control that shows one picture
// and, over it, an ordered list of layers that the user selects, moves, sizes, rotates, masks and brushes.
// It owns the layer list, the selection, the undo history, the tool state, the brush popup and a transient
// feedback label; it paints the layers over the picture, renders picture and layers into a bitmap, turns
// the whole picture, and moves layers through the clipboard.
//
// layered_image.cpp: set-up, routes, painting; layered_image_commands.cpp: the commands (adding, hit test,
// rotation, saving, flattening, clipboard, rescaling); layered_image_input.cpp: mouse, keyboard and tools.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "layers/brush_tools.h"
#include "layers/layer_action.h"
#include "layers/layer_base.h"
#include "layers/undo_stack.h"
#include "vector/scene/image_object.h"

namespace zf {

class TvxBitmapLayer;
class TvxCanvas;
class TvxGroupLayer;
class TvxLayerBrushPopup;
class TvxLayerBrushTrace;
class TvxLayers;
class TvxMacTextBox;
class TvxObjectList;
class TvxPathLayer;
class TvxTextLayer;
class TvxVectorLayer;

using TvxLayerPaintEvent = std::function<void(TObject* Sender, TvxCanvas* Canvas, TvxLayer* Layer)>;
using TvxLayeredImageToolEvent =
    std::function<void(TObject* Sender, TvxLayeredImageTool AAction, TvxLayerBrushTrace* ATrace)>;

// The name of the clipboard format that carries layers.
inline constexpr const char* kLayeredImageClipboardFormat = "TvxLayeredImage";

class TvxLayeredImage : public TvxImage, public IvxLayeredImageTarget {
    ZF_CLASS(TvxLayeredImage, TvxImage)
public:
    explicit TvxLayeredImage(TComponent* AOwner = nullptr);
    ~TvxLayeredImage() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // --- virtual operations ---
    virtual void DoBrushChange();
    virtual void DoChangeLayer(TvxLayer* Layer);
    virtual void DoDeleteLayer(TvxLayer* Layer);
    virtual void DoPaintLayer(TvxCanvas* Canvas, TvxLayer* Layer);
    virtual void SelectInRubberBand();
    virtual void DoSelectLayer(TvxLayer* Layer);
    virtual void DoSelectTool();
    virtual void DoToolExecute();
    virtual void DoTrackLayer(TvxLayer* Layer, float DX, float DY, float DW, float DH);
    virtual void DoSelectionChange();
    virtual void PaintToolCursor(TvxCanvas* Canvas);
    // Renders one layer onto Canvas; R receives the painted rectangle (empty when nothing was painted).
    virtual void PaintLayer(TvxLayer* Layer, TvxCanvas* Canvas, TvxRect& R, bool HighSpeed);
    virtual bool DoUndoQuery(TvxLayerAction AAction);
    // Turns the picture and every layer by Angle degrees about the centre of the drawn picture.
    virtual void Rotate(float Angle);
    // Undoing a free turn: the picture becomes a copy of APicture, without moving or rescaling the layers
    // (the history puts them back) and without recording anything.
    void RestorePicture(TvxBitmap* APicture);
    virtual void CutToClipboard();
    virtual void CopyToClipboard();
    virtual void PasteFromClipboard();
    virtual void Clear();
    // X or Y of -1 centres the label on that axis; a Delay of -1 keeps it up.
    virtual void Feedback(const std::string& Text, float X = -1, float Y = -1, float Delay = 1.0f);
    virtual void FlattenImage();
    virtual void Redo();
    virtual void Undo();

    // --- kit operations ---
    void SetHitTest(bool Value) override;
    TvxRect UpdateRect() override;
    void RecalcUpdateRect() override;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void MouseLeave() override;
    void ContextMenu(const TvxPoint& ScreenPoint, bool AFlag) override;
    void Paint() override;
    bool PointInObject(float X, float Y) override;
    void Repaint() override;
    void InvalidateRect(const TvxRect& R) override;
    void DoBitmapRectChanged(const TvxRect& OldRect, const TvxRect& NewRect) override;
    // IvxLayeredImageTarget: where the picture is drawn.
    TvxRect BitmapRect() override { return TvxImage::BitmapRect(); }

    // --- undo ---
    // The translated display text of an action, as the undo menu items and feedback show it.
    static std::string ActionText(TvxLayerAction AAction) { return zf::ActionText(AAction); }
    bool CanUndo() const;
    bool CanRedo() const;
    std::string UndoAction() const;
    std::string RedoAction() const;

    // --- commands ---
    TvxTextLayer* AddText(const std::string& Text);
    TvxGroupLayer* AddGroup(const std::string& Name);
    TvxPathLayer* AddPath(const std::string& PathText);
    TvxVectorLayer* AddVector(const std::string& SvgText);
    TvxBitmapLayer* AddBitmap(TvxBitmap* ABitmap);
    TvxBitmapLayer* AddBitmapFile(const std::string& FileName);
    void DeleteLayer(TvxLayer* Layer);
    // X, Y in control coordinates; of overlapping layers the lowest one is found.
    TvxLayer* LayerAtPoint(float X, float Y);
    void ScaleLayers(float Factor);
    // Picture and layers into ABitmap (a copy of the picture when empty, else stretched over it).
    void SaveToBitmap(TvxBitmap* ABitmap, float AScale);

    // --- state ---
    bool IsBrushing() const;
    bool IsMasking() const;
    bool IsTooling() const;
    bool IsUndoing() const;

    // --- published ---
    bool AllowUndo() const { return FAllowUndo; }
    void SetAllowUndo(bool Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value) { FMultiSelect = Value; }
    TvxObjectList* Selection() const { return FSelection; }
    bool ShowFeedback() const { return FShowFeedback; }
    void SetShowFeedback(bool Value);
    bool ShowLayers() const { return FShowLayers; }
    void SetShowLayers(bool Value);

    // --- public ---
    TvxLayers* Layers() const { return FLayers; }
    TvxLayeredImageTools* Tools() const { return FTools; }
    TvxLayerBrushPopup* BrushPopup() const { return FBrushPopup; }
    float MaskOpacity() const { return FMaskOpacity; }
    void SetMaskOpacity(float Value) { FMaskOpacity = Value; }
    TvxLayerHistory* History() const { return FHistory; }
    TvxLayeredImageStack* UndoStack() const;
    TvxMacTextBox* FeedbackLabel() const { return FFeedbackLabel; }
    TvxVisualObject* DeleteButton() const { return FDeleteButton; }
    // Frees the object at the next paint (or with the control): it may be running one of its own handlers.
    void ReleaseLater(TvxObject* AObject);

    // --- events ---
    const TNotifyEvent& OnBrushChange() const { return FOnBrushChange; }
    void SetOnBrushChange(TNotifyEvent v) { FOnBrushChange = std::move(v); }
    const TNotifyEvent& OnChangeLayer() const { return FOnChangeLayer; }
    void SetOnChangeLayer(TNotifyEvent v) { FOnChangeLayer = std::move(v); }
    const TNotifyEvent& OnDeleteLayer() const { return FOnDeleteLayer; }
    void SetOnDeleteLayer(TNotifyEvent v) { FOnDeleteLayer = std::move(v); }
    const TvxLayerPaintEvent& OnPaintLayer() const { return FOnPaintLayer; }
    void SetOnPaintLayer(TvxLayerPaintEvent v) { FOnPaintLayer = std::move(v); }
    const TNotifyEvent& OnSelectLayer() const { return FOnSelectLayer; }
    void SetOnSelectLayer(TNotifyEvent v) { FOnSelectLayer = std::move(v); }
    const TNotifyEvent& OnSelectTool() const { return FOnSelectTool; }
    void SetOnSelectTool(TNotifyEvent v) { FOnSelectTool = std::move(v); }
    const TNotifyEvent& OnSelectionChange() const { return FOnSelectionChange; }
    void SetOnSelectionChange(TNotifyEvent v) { FOnSelectionChange = std::move(v); }
    const TvxLayeredImageToolEvent& OnToolExecute() const { return FOnToolExecute; }
    void SetOnToolExecute(TvxLayeredImageToolEvent v) { FOnToolExecute = std::move(v); }
    const TvxLayerTrackEvent& OnTrackLayer() const { return FOnTrackLayer; }
    void SetOnTrackLayer(TvxLayerTrackEvent v) { FOnTrackLayer = std::move(v); }
    const TvxLayerQueryUndoEvent& OnUndoQuery() const { return FOnUndoQuery; }
    void SetOnUndoQuery(TvxLayerQueryUndoEvent v) { FOnUndoQuery = std::move(v); }
    const TvxLayerUndoRedoEvent& OnUndoRedo() const { return FOnUndoRedo; }
    void SetOnUndoRedo(TvxLayerUndoRedoEvent v) { FOnUndoRedo = std::move(v); }

protected:
    // Routes of the layer list and the selection (layered_image.cpp).
    void LayerDeleted(TvxLayer* Layer);
    void SelectionChanged();
    // Keeps the list's drawing scale, origin and view rectangle in step with where the picture is drawn.
    void SyncLayersView();
    // The small button that deletes the selected layers from their frame.
    void MakeDeleteButton();
    // Applies the tools' finished stroke to the selected layers (layered_image_input.cpp).
    void ToolExecuted();
    // The tools' selected tool changed (layered_image_input.cpp).
    void ToolSelected();
    // A layer's frame was moved or sized (layered_image_input.cpp).
    void LayerTracked(TvxLayer* Layer, float DX, float DY, float DW, float DH);

    // Interaction state (layered_image_input.cpp).
    bool FRubberBanding = false;
    TvxPoint FRubberStart;
    TvxRect FRubberRect;
    bool FRotateZone = false;
    bool FRotating = false;
    TvxPoint FRotateStart;
    TvxRect FToolRect;
    // Each selected layer's angle when the rotation drag started.
    std::vector<std::pair<TvxLayer*, float>> FRotateStartAngles;
    TvxRect FLastInvalidRect;
    bool FIsUndoing = false;
    bool FDestroying = false;
    bool FTurningPicture = false; // Rotate places the layers itself
    int FLastSelectionCount = 0;

private:
    bool FAllowUndo = true;
    bool FAutoSelect = false;
    bool FMultiSelect = false;
    bool FShowFeedback = false;
    bool FShowLayers = true;
    float FMaskOpacity = 0.25f;
    TvxObjectList* FSelection = nullptr;         // owned
    TvxLayers* FLayers = nullptr;                // owned
    TvxLayerHistory* FHistory = nullptr;         // owned, holds the undo stack
    TvxLayeredImageTools* FTools = nullptr;      // owned
    TvxLayerBrushPopup* FBrushPopup = nullptr;   // owned (a child)
    TvxMacTextBox* FFeedbackLabel = nullptr;     // owned (a child)
    TvxVisualObject* FDeleteButton = nullptr;   // owned; parented to the selected layer's frame
    std::vector<TvxObject*> FReleased;           // owned, freed at the next paint

    TNotifyEvent FOnBrushChange, FOnChangeLayer, FOnDeleteLayer, FOnSelectLayer, FOnSelectTool,
        FOnSelectionChange;
    TvxLayerPaintEvent FOnPaintLayer;
    TvxLayeredImageToolEvent FOnToolExecute;
    TvxLayerTrackEvent FOnTrackLayer;
    TvxLayerQueryUndoEvent FOnUndoQuery;
    TvxLayerUndoRedoEvent FOnUndoRedo;
};

// The undo text and action of a rotation of the whole picture: the angle as a whole number truncated
// towards zero, and a quarter turn left or right, or a free turn.
std::string RotationUndoText(float Angle);
TvxLayerAction RotationUndoAction(float Angle);

} // namespace zf
