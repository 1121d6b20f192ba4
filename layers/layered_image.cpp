/*
 * Joins a picture control with a list of layers, their undo history, a selection, tools, a brush
 * popup and a feedback label. Changes reported by the list come through handlers set in
 * AfterConstruction, which record them, invalidate the area they touch and pass them to the
 * control's own events. FIsUndoing is the shared switch that keeps changes made by undo, redo and
 * resizing out of the history. Painting goes from the base picture through the layers in list
 * order to the rubber band or the running brush stroke. BeforeDestruction takes the parts down in
 * a fixed order, handlers first.
 */
#include "layers/layered_image.h"

#include <algorithm>

#include "controls/mac_path.h"
#include "controls/mac_text_box.h"
#include "framework/flag_scope.h"
#include "framework/translation.h"
#include "layers/brush_popup.h"
#include "layers/layer_lists.h"
#include "layers/layer_paint.h"
#include "rtl/format.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/selection.h"

namespace zf {

namespace {

// A square outline holding a cross.
constexpr const char* kDeleteButtonPath =
    "M -432.500,-246.300 L 968.750,-248.800 L 967.500,1169.950 L -432.500,1171.200 L -432.500,-246.300 Z M "
    "870.000,1059.950 L 867.500,-148.800 L -332.500,-146.300 L -331.250,1061.200 L 870.000,1059.950 Z M "
    "266.250,367.450 L 656.250,-26.300 L 746.250,66.200 L 358.750,453.700 L 752.500,848.700 L 658.750,941.200 L "
    "263.750,547.450 L -127.500,942.450 L -218.750,848.700 L 172.500,456.200 L -217.500,67.450 L -125.000,-26.300 L "
    "266.250,367.450 Z";

} // namespace

ZF_PUBLISHED(TvxLayeredImage) {
    using C = TvxLayeredImage;
    c.Property("AllowUndo", &C::AllowUndo, &C::SetAllowUndo).Default(true);
    c.Property("AutoSelect", &C::AutoSelect, &C::SetAutoSelect).Default(false);
    c.Property("MultiSelect", &C::MultiSelect, &C::SetMultiSelect).Default(false);
    c.Property("Selection", &C::Selection);
    c.Property("ShowFeedback", &C::ShowFeedback, &C::SetShowFeedback).Default(true);
    c.Property("ShowLayers", &C::ShowLayers, &C::SetShowLayers).Default(true);
}

TvxLayeredImage::TvxLayeredImage(TComponent* AOwner) : TvxImage(AOwner) {}
// Nothing is left to free here: BeforeDestruction has already released the parts and cleared their
// pointers.
TvxLayeredImage::~TvxLayeredImage() = default;

// The order of creation matters: the history is built on the list, and the delete button is handed
// to the list, so the list comes first.
void TvxLayeredImage::AfterConstruction() {
    TvxImage::AfterConstruction();
    SetCanFocused(true);
    SetIsBuffered(false);

    FLayers = Create<TvxLayers>(static_cast<TComponent*>(this));
    // The history connects itself to the list first; the control's routes then take over the events that
    // do more than record.
    FHistory = Create<TvxLayerHistory>(FLayers);
    // While undoing, a layer that comes back is part of the step itself and must not be recorded
    // as a new one.
    FLayers->SetOnAddLayer([this](TObject*, TvxLayer* layer) {
        if (!FIsUndoing) FHistory->RecordChange(layer);
    });
    FLayers->SetOnDeleteLayer([this](TObject*, TvxLayer* layer) { LayerDeleted(layer); });
    // One handler serves nine events. The loop below works only while all nine setters share one
    // signature.
    auto change = [this](TObject*, TvxLayer* layer) { DoChangeLayer(layer); };
    for (auto set : {&TvxLayers::SetOnBitmapChange, &TvxLayers::SetOnFontChange, &TvxLayers::SetOnGroupChange,
                     &TvxLayers::SetOnPathChange, &TvxLayers::SetOnVectorChange, &TvxLayers::SetOnPositionChange,
                     &TvxLayers::SetOnLayerFxChange, &TvxLayers::SetOnLayerMaskChange,
                     &TvxLayers::SetOnLayerBrushChange})
        (FLayers->*set)(change);
    // Opacity, visibility, turns and order report through the plain change event alone.
    FLayers->SetOnLayerChange([this](TObject*, TvxLayer* layer) {
        // The action is reset after recording, so that the layer's next plain change is not taken
        // for the same action again. During an undo this branch still repaints and raises the
        // event, because DoChangeLayer itself skips only the recording.
        if (layer && TvxLayerHistory::RecordedOnChange(layer->Action())) {
            DoChangeLayer(layer);
            layer->SetAction(vxLayerNone);
        } else if (!FIsUndoing) {
            FHistory->LayerChanged(layer);
        }
    });
    FLayers->SetOnLayerTrack(
        [this](TObject*, TvxLayer* layer, float dx, float dy, float dw, float dh) { LayerTracked(layer, dx, dy, dw, dh); });
    FHistory->SetOnUndoQuery([this](TObject*, TvxLayerAction action, bool& canUndo) { canUndo = DoUndoQuery(action); });
    FHistory->SetOnUndoRedo([this](TObject*, TvxLayerAction action, bool isRedo) {
        if (FOnUndoRedo) FOnUndoRedo(this, action, isRedo);
    });
    FHistory->SetOnRotate([this](float angle) { Rotate(angle); });
    FHistory->SetOnRestorePicture([this](TvxBitmap* picture) { RestorePicture(picture); });
    MakeDeleteButton();

    FSelection = Create<TvxObjectList>();
    FSelection->SetOnChange([this](TObject*) { SelectionChanged(); });

    FTools = Create<TvxLayeredImageTools>();
    FTools->SetImage(this);
    FTools->SetOnExecute([this](TObject*) { ToolExecuted(); });
    FTools->SetOnSelectTool([this](TObject*) { ToolSelected(); });

    FBrushPopup = Create<TvxLayerBrushPopup>(static_cast<TComponent*>(this));
    FBrushPopup->SetParent(this);
    FBrushPopup->SetStaysOpen(true);
    FBrushPopup->SetStored(false);
    FBrushPopup->SetLocked(true);
    FBrushPopup->SetDesignHide(true);
    FBrushPopup->SetPlacementTarget(this);
    FBrushPopup->SetShowPresets(false);
    FBrushPopup->SetOnChange([this](TObject*) {
        // Changes reported while the popup is updating are dropped; the others are copied to the
        // tools' brush first, so a handler of the brush event already finds the new brush there.
        if (FBrushPopup->IsUpdating()) return;
        FTools->Brush()->Assign(FBrushPopup->Brush());
        DoBrushChange();
    });

    // The setter returns early on an equal value, so the label is made here only while the field
    // still holds false.
    SetShowFeedback(true);
}

void TvxLayeredImage::BeforeDestruction() {
    // From here on DoSelectionChange stays silent, so the owner's handler is not called on a
    // half-dismantled control.
    FDestroying = true;
    // Taken off its parent, so that freeing that parent's children does not take the button along;
    // it is freed through its own pointer below.
    if (FDeleteButton) FDeleteButton->SetParent(nullptr);
    // The layers, their frames, the label, the popup and the delete button go before the kit's tear-down:
    // it frees the children (the frames among them), and what is left to the owner list is freed when this
    // object is no longer a scene object. The list reports deletions while it empties: nothing listens.
    if (FLayers) {
        FLayers->SetDeleteButton(nullptr);
        FLayers->SetOnDeleteLayer(nullptr);
        FLayers->SetOnAddLayer(nullptr);
    }
    if (FSelection) FSelection->SetOnChange(nullptr);
    // The history goes before the list it was built on and connected to.
    FreeAndNil(FHistory);
    FreeAndNil(FLayers);
    FreeAndNil(FSelection);
    FreeAndNil(FTools);
    // Objects queued since the last paint would otherwise never be freed.
    for (TvxObject* o : FReleased) o->Free();
    FReleased.clear();
    FreeAndNil(FDeleteButton);
    FreeAndNil(FBrushPopup);
    FreeAndNil(FFeedbackLabel);
    TvxImage::BeforeDestruction();
}

void TvxLayeredImage::MakeDeleteButton() {
    auto* button = Create<TvxMacPath>(static_cast<TComponent*>(this));
    button->SetStored(false);
    button->SetEnabled(true);
    button->SetOpacity(0.7f);
    button->SetHitTest(true);
    button->SetVisible(false);
    button->SetCursor(crHandPoint);
    button->Stroke()->SetStyle(vxBrushNone);
    button->Fill()->SetColor("#FFFFFFFF");
    button->SetSizeWithoutChange(12, 12);
    // With a height of 12, this puts the button directly above the top edge of its parent.
    button->Position()->SetY(-12);
    button->Data()->SetData(kDeleteButtonPath);
    button->SetOnClick([this](TObject*) { FLayers->DeleteSelection(); });
    button->SetOnMouseEnter([button](TObject*) { button->AnimateFloat("Opacity", 1, 0.2f); });
    button->SetOnMouseLeave([button](TObject*) { button->AnimateFloat("Opacity", 0.7f, 0.2f); });
    // The handler belongs to the button it captures, so the pointer is good for as long as the
    // handler can run.
    button->SetOnPaint([button](TObject*, TvxCanvas* canvas, const TvxRect& r) {
        // A faint shadow under the button.
        canvas->Fill()->SetColor("#1F000000");
        // The shift is one unit right and down: {0, 0, 12, 12} becomes {1, 1, 13, 13}.
        canvas->FillPath(button->Data(), vxOffsetRectRect(r, 1, 1), button->AbsoluteOpacity());
    });
    FDeleteButton = button;
    FLayers->SetDeleteButton(button);
}

// Takes over an object that cannot be freed at once, such as a frame inside its own key handler.
// The next Paint or BeforeDestruction frees it, so the caller must not free it and must not queue
// it twice.
void TvxLayeredImage::ReleaseLater(TvxObject* AObject) {
    if (AObject) FReleased.push_back(AObject);
}

// --- routes ---

void TvxLayeredImage::DoChangeLayer(TvxLayer* Layer) {
    // A null layer is accepted: the change is still recorded and reported, and only the
    // invalidation is left out.
    if (!FIsUndoing) FHistory->RecordChange(Layer);
    if (Layer) {
        TvxRect area;
        if (Layer->RotateAngle() != 0) {
            const TvxPoint c = Layer->RotateCenterPoint();
            // The longer side in every direction covers a layer turned about its middle at any
            // angle, as half its diagonal is at most about 0.71 of that side. A 100 by 40 layer
            // around (200, 100) gives {100, 0, 300, 200}, and {95, -5, 305, 205} after the
            // inflation.
            const float reach = std::max(Layer->Width(), Layer->Height());
            area = {c.X - reach, c.Y - reach, c.X + reach, c.Y + reach};
        } else {
            area = Layer->ControlBoundsRect();
        }
        InvalidateRect(vxInflatedRect(area, 5, 5));
    }
    if (FOnChangeLayer) FOnChangeLayer(Layer);
}

// The deletion is recorded first, before the layer leaves the selection. Then each undo stack
// entry that points to the layer is set to null, so that none refers to it after it is gone, and
// the owner's event comes last.
void TvxLayeredImage::LayerDeleted(TvxLayer* Layer) {
    if (!FIsUndoing) FHistory->RecordChange(Layer);
    Layer->SetShowSizeGrip(false);
    FSelection->Remove(Layer);
    TvxLayeredImageStack* stack = UndoStack();
    for (int i = 0; i < stack->Count(); ++i)
        if (stack->Objects(i) == Layer) stack->SetObjects(i, nullptr);
    DoDeleteLayer(Layer);
}

void TvxLayeredImage::SelectionChanged() {
    const int count = FSelection->Count();
    // Only the number of selected objects is compared, so a change that leaves it the same raises
    // no event.
    if (count == FLastSelectionCount) return;
    try {
        DoSelectionChange();
    } catch (...) {
        // The count is stored even when the handler throws; otherwise the same change would be
        // reported again next time.
        FLastSelectionCount = count;
        throw;
    }
    FLastSelectionCount = count;
}

// Layer positions count from the top left corner of the drawn picture, so the list needs that
// corner whenever the picture's rectangle moves.
void TvxLayeredImage::SyncLayersView() {
    if (!FLayers) return;
    const TvxRect& r = TvxImage::BitmapRect();
    FLayers->SetOrigin({r.Left, r.Top});
}

// --- virtual operations ---

void TvxLayeredImage::DoBrushChange() {
    if (FOnBrushChange) FOnBrushChange(this);
}

void TvxLayeredImage::DoDeleteLayer(TvxLayer* Layer) {
    if (FOnDeleteLayer) FOnDeleteLayer(Layer);
}

void TvxLayeredImage::DoPaintLayer(TvxCanvas* Canvas, TvxLayer* Layer) {
    if (FOnPaintLayer && Canvas && Layer) FOnPaintLayer(this, Canvas, Layer);
}

void TvxLayeredImage::DoSelectLayer(TvxLayer* Layer) {
    // Selecting a layer is not reported while a tool is at work on a selection.
    if (FOnSelectLayer && !IsTooling()) FOnSelectLayer(Layer);
}

void TvxLayeredImage::DoSelectTool() {
    if (FOnSelectTool) FOnSelectTool(this);
}

void TvxLayeredImage::DoToolExecute() {
    if (FOnToolExecute) FOnToolExecute(this, FTools->Selected(), FTools->Trace());
}

void TvxLayeredImage::DoTrackLayer(TvxLayer* Layer, float DX, float DY, float DW, float DH) {
    if (FOnTrackLayer) FOnTrackLayer(Layer, DX, DY, DW, DH);
}

void TvxLayeredImage::DoSelectionChange() {
    if (FOnSelectionChange && !FDestroying) FOnSelectionChange(this);
}

bool TvxLayeredImage::DoUndoQuery(TvxLayerAction AAction) {
    // Without a handler every action may be undone.
    bool canUndo = true;
    if (FOnUndoQuery) FOnUndoQuery(this, AAction, canUndo);
    return canUndo;
}

// --- undo ---

TvxLayeredImageStack* TvxLayeredImage::UndoStack() const {
    return FHistory ? FHistory->Stack() : nullptr;
}

void TvxLayeredImage::SetAllowUndo(bool Value) {
    FAllowUndo = Value;
    if (FHistory) FHistory->SetAllowUndo(Value);
}

bool TvxLayeredImage::CanUndo() const {
    return FHistory && FHistory->CanUndo();
}
bool TvxLayeredImage::CanRedo() const {
    return FHistory && FHistory->CanRedo();
}
std::string TvxLayeredImage::UndoAction() const {
    return FHistory ? FHistory->UndoAction() : std::string();
}
std::string TvxLayeredImage::RedoAction() const {
    return FHistory ? FHistory->RedoAction() : std::string();
}

void TvxLayeredImage::Undo() {
    // The flag holds for the whole call, so the changes the history makes come back through the
    // list's handlers without being recorded.
    TFlagScope undoing(FIsUndoing, true);
    if (!FHistory->CanUndo()) return;
    // The step is named over the picture as it goes.
    Feedback(Format(TranslateText("Undo %s"), {FHistory->UndoAction()}));
    FHistory->Undo();
    Repaint();
}

void TvxLayeredImage::Redo() {
    TFlagScope undoing(FIsUndoing, true);
    if (!FHistory->CanRedo()) return;
    // The name is read before the step runs, because afterwards RedoAction would speak of the
    // following step.
    const std::string action = FHistory->RedoAction();
    FHistory->Redo();
    Feedback(Format(TranslateText("Redo %s"), {action}));
    Repaint();
}

// --- state ---

bool TvxLayeredImage::IsBrushing() const {
    const TvxLayeredImageTool t = FTools ? FTools->Selected() : vxToolNone;
    return t == vxToolBrush || t == vxToolDodge || t == vxToolBurn;
}

bool TvxLayeredImage::IsMasking() const {
    const TvxLayeredImageTool t = FTools ? FTools->Selected() : vxToolNone;
    return t == vxToolErase || t == vxToolMask;
}

// True only with both a tool and at least one selected object; Paint relies on this when it takes
// the first selected item.
bool TvxLayeredImage::IsTooling() const {
    return FTools && FTools->Selected() != vxToolNone && FSelection && FSelection->Count() > 0;
}

bool TvxLayeredImage::IsUndoing() const {
    // The control's own flag is also set while layers follow a resize, when the history itself is
    // not undoing.
    return FIsUndoing || (FHistory && FHistory->IsUndoing());
}

// --- feedback ---

void TvxLayeredImage::SetShowFeedback(bool Value) {
    if (FShowFeedback == Value) return;
    FShowFeedback = Value;
    // The label is rebuilt each time feedback is switched on, so its settings always start from
    // those below.
    FreeAndNil(FFeedbackLabel);
    if (!Value) return;
    FFeedbackLabel = Create<TvxMacTextBox>(static_cast<TComponent*>(this));
    FFeedbackLabel->SetParent(this);
    FFeedbackLabel->SetStored(false);
    FFeedbackLabel->SetLocked(true);
    FFeedbackLabel->SetHitTest(false);
    FFeedbackLabel->Font()->SetSize(9);
    FFeedbackLabel->Fill()->SetColor("#E5151515");
    FFeedbackLabel->FontFill()->SetColor("#CCCCCCCC");
    FFeedbackLabel->SetShowShadow(true);
    FFeedbackLabel->Stroke()->SetColor("#0FFFFFFF");
    // The label exists but cannot be seen until Feedback raises its opacity.
    FFeedbackLabel->SetOpacity(0);
    FFeedbackLabel->SetSizeWithoutChange(150, 20);
    FFeedbackLabel->SetxRadius(10);
    FFeedbackLabel->SetyRadius(10);
}

void TvxLayeredImage::Feedback(const std::string& Text, float X, float Y, float Delay) {
    if (!FShowFeedback || !FFeedbackLabel) return;
    float w, h;
    // A coordinate of -1 centres the label on that axis and selects the large form. In a 400 by
    // 300 control, a text 76 wide makes a label 100 wide, at X 150 and Y 135.
    if (X == -1 || Y == -1) {
        // The size has to be set before the text is measured with this font.
        FFeedbackLabel->Font()->SetSize(15);
        h = 30;
        w = vxTextWidth(Text, FFeedbackLabel->Font(), vxNormal) + 24;
        if (X == -1) X = Width() / 2 - w / 2;
        if (Y == -1) Y = Height() / 2 - h / 2;
    } else {
        FFeedbackLabel->Font()->SetSize(9);
        h = 20;
        w = vxTextWidth(Text, FFeedbackLabel->Font(), vxNormal) + 16;
        // The right edge is limited first and 0 applied last, so a label wider than the control
        // starts at its left edge.
        X = std::max(0.0f, std::min(X, Width() + Padding()->Right() - w));
        Y = std::max(0.0f, std::min(Y, Height() - 20));
    }
    // A fade still running from the previous message would go on lowering the opacity of the new
    // one.
    FFeedbackLabel->KillAnimation("Opacity");
    FFeedbackLabel->SetText(Text);
    FFeedbackLabel->SetBounds(X, Y, w, h);
    FFeedbackLabel->SetOpacity(1);
    FFeedbackLabel->SetVisible(true);
    FFeedbackLabel->BringToFront();
    // With a delay of 0 or less the text stays until a later call replaces it.
    if (Delay > 0) FFeedbackLabel->AnimateFloatDelay("Opacity", 0, 0.3f, Delay);
}

// --- kit operations ---

void TvxLayeredImage::SetShowLayers(bool Value) {
    if (FShowLayers == Value) return;
    FShowLayers = Value;
    Repaint();
}

void TvxLayeredImage::SetHitTest(bool Value) {
    TvxImage::SetHitTest(Value);
    // The setter may run before the selection exists. Otherwise the frames of the selected layers
    // follow the control, so that they take the mouse only when it does.
    if (!FSelection) return;
    for (int i = 0; i < FSelection->Count(); ++i)
        if (auto* layer = dynamic_cast<TvxLayer*>(FSelection->Items(i)))
            if (TvxVisualObject* frame = layer->SelectionFrame()) frame->SetHitTest(Value);
}

TvxRect TvxLayeredImage::UpdateRect() {
    return TvxImage::UpdateRect();
}

void TvxLayeredImage::RecalcUpdateRect() {
    // Kept as a copy, since the base call may replace the rectangle.
    const TvxRect old = TvxImage::UpdateRect();
    TvxImage::RecalcUpdateRect();
    const TvxRect now = TvxImage::UpdateRect();
    // A zero side would be divided by below, so the label then stays where it is.
    if (now == old || vxRectWidth(old) == 0 || vxRectHeight(old) == 0) return;
    if (FFeedbackLabel && FFeedbackLabel->Visible()) {
        TvxPosition* p = FFeedbackLabel->Position();
        // The label keeps its relative place: at X 100 in a width of 400, it moves to 150 when the
        // width becomes 600.
        p->SetPoint({p->X() * vxRectWidth(now) / vxRectWidth(old), p->Y() * vxRectHeight(now) / vxRectHeight(old)});
    }
}

void TvxLayeredImage::Repaint() {
    TvxImage::Repaint();
    // Set after the base call, so the whole control stands as the last area whatever that call
    // stored.
    FLastInvalidRect = {0, 0, Width(), Height()};
    if (FLayers) FLayers->SetViewRect({});
}

void TvxLayeredImage::InvalidateRect(const TvxRect& R) {
    FLastInvalidRect = R;
    TvxImage::InvalidateRect(R);
}

bool TvxLayeredImage::PointInObject(float X, float Y) {
    // The padding counts as part of the control: a width of 400 with 10 on both sides takes X from
    // -10 to 410.
    const TvxRect r{-Padding()->Left(), -Padding()->Top(), Width() + Padding()->Right(),
                    Height() + Padding()->Bottom()};
    return vxPtInRect({X, Y}, r);
}

void TvxLayeredImage::ContextMenu(const TvxPoint& ScreenPoint, bool AFlag) {
    // With a brush, dodge or burn tool the brush popup takes the place of the usual menu. It is
    // loaded from the tools' brush before it opens, and edits return through its change handler.
    if (!IsBrushing()) {
        TvxImage::ContextMenu(ScreenPoint, AFlag);
        return;
    }
    FBrushPopup->Position()->SetPoint({0, 0});
    FBrushPopup->SetStaysOpen(false);
    FBrushPopup->Brush()->Assign(FTools->Brush());
    FBrushPopup->UpdateControls();
    FBrushPopup->Popup();
}

void TvxLayeredImage::DoBitmapRectChanged(const TvxRect& OldRect, const TvxRect& NewRect) {
    TvxImage::DoBitmapRectChanged(OldRect, NewRect);
    // Done before the early return, so the origin is right even without layers or while the
    // picture is being turned.
    SyncLayersView();
    if (!FLayers || FLayers->Count() == 0 || FTurningPicture) return;
    // A width going from 200 to 300 gives 1.5, which takes a layer with AutoSize from scale 2 to
    // 3. An old width of 0 gives 0, and then no layer is scaled.
    const float ratio = vxRectWidth(OldRect) == 0 ? 0 : vxRectWidth(NewRect) / vxRectWidth(OldRect);
    // Following the drawn size is no change of the user's: nothing of it is recorded.
    TFlagScope undoing(FIsUndoing, true);
    for (int i = 0; i < FLayers->Count(); ++i) {
        TvxLayer* layer = FLayers->Items(i);
        if (layer->AutoSize() && ratio > 0 && layer->Scale() != ratio) layer->SetScale(layer->Scale() * ratio);
        layer->Refresh();
        layer->Repaint();
    }
    // Called after the loop, when every layer already has its new size.
    if (FHistory) FHistory->ObserveAll();
}

// --- painting ---

void TvxLayeredImage::Paint() {
    for (TvxObject* o : FReleased) o->Free();
    FReleased.clear();
    TvxImage::Paint();
    if (!FShowLayers) return;
    TvxCanvas* sceneCanvas = Canvas();
    if (!sceneCanvas) return;
    TvxCanvas* canvas = sceneCanvas;
    // When buffered, the layers are drawn into a copy of the picture in the picture's own
    // coordinates, and the finished copy is put on the scene below.
    const bool buffered = IsBuffered() && CopyBitmap();
    if (buffered) {
        CopyBitmap()->Assign(TvxImage::Bitmap());
        canvas = CopyBitmap()->Canvas();
    }
    // Without a base picture no layers are drawn.
    if (!TvxImage::Bitmap()->IsEmpty() && FLayers && FLayers->Count() > 0) {
        TvxRect r;
        for (int i = 0; i < FLayers->Count(); ++i) PaintLayer(FLayers->Items(i), canvas, r, true);
    }
    const float opacity = AbsoluteOpacity();
    if (FRubberBanding) {
        canvas->Fill()->SetColor("#FF298ADD");
        canvas->Stroke()->SetColor("#FF298ADD");
        canvas->SetStrokeThickness(1);
        canvas->FillRect(FRubberRect, 0, 0, AllCorners, 0.1f * opacity, vxCornerRound);
        // Pulling the outline in by half its thickness keeps it within the filled area: {10, 10,
        // 50, 40} becomes {10.5, 10.5, 49.5, 39.5}.
        canvas->DrawRect(vxInflatedRect(FRubberRect, -0.5f, -0.5f), 0, 0, AllCorners, 0.4f * opacity, vxCornerRound);
    } else if (IsTooling()) {
        TvxLayerBrushTrace* trace = FTools->Trace();
        auto* layer = dynamic_cast<TvxLayer*>(FSelection->Items(0));
        if (trace && layer && trace->Bitmap() && !trace->Bitmap()->IsEmpty()) {
            TvxBitmap* stroke = trace->Bitmap();
            // Other blend modes combine the stroke with the pixels beneath it, which needs the
            // canvas's bitmap; a canvas without one gets the plain drawing.
            if (layer->BlendMode() == vxBlendNormal || layer->BlendMode() == vxBlendNone || !canvas->Bitmap())
                canvas->DrawBitmap(stroke, stroke->BoundsRect(), trace->UpdateRect()->Rect(), opacity * layer->Opacity(),
                                   true, 1);
            else
                canvas->Bitmap()->BlendBitmap(stroke, stroke->BoundsRect(), vxTruncRect(trace->UpdateRect()->Rect(), false),
                                              opacity * layer->Opacity(), layer->BlendMode());
        }
    }
    if (buffered) sceneCanvas->DrawBitmap(CopyBitmap(), CopyBitmap()->BoundsRect(), TvxImage::BitmapRect(), 1, true, 1);
    // The tool cursor goes on the scene itself after the buffered copy, which would otherwise
    // cover it. While the mouse is down it is drawn only for dodge and burn.
    if (IsTooling() && IsMouseOver()) {
        const TvxLayeredImageTool t = FTools->Selected();
        if (IsMouseDown() && t != vxToolDodge && t != vxToolBurn)
            SetCursor(0);
        else
            PaintToolCursor(sceneCanvas);
    }
}

void TvxLayeredImage::PaintLayer(TvxLayer* Layer, TvxCanvas* Canvas, TvxRect& R, bool HighSpeed) {
    // Cleared first, so the caller gets an empty rectangle for a layer that is skipped.
    R = {};
    if (!Layer || !Canvas || vxRectIsEmpty(Layer->VisibleRect()) || !Layer->Visible() || Layer->Opacity() == 0)
        return;
    // The control's own canvas needs the picture's corner as origin, while the copy bitmap starts
    // at the picture itself and gets none. The owner's paint event is raised only for the
    // control's canvas.
    const bool own = Canvas == TvxVisualObject::Canvas();
    float opacity = AbsoluteOpacity();
    // While brushing, layers outside the selection are dimmed like the base picture: 0.8 with a
    // bitmap opacity of 0.5 gives 0.4.
    if (!Layer->IsSelected() && IsBrushing()) opacity *= BitmapOpacity();
    if (!Canvas->BeginScene()) return;
    try {
        const TvxRect& br = TvxImage::BitmapRect();
        const TvxPoint origin{br.Left, br.Top};
        R = PaintLayerOnCanvas(Layer, Canvas, opacity, HighSpeed, own ? &origin : nullptr);
        if (own) DoPaintLayer(Canvas, Layer);
    } catch (...) {
        // A layer or the owner's handler may throw; the scene begun above must still be ended, or
        // the calls would no longer pair up.
        Canvas->EndScene();
        throw;
    }
    Canvas->EndScene();
}

} // namespace zf
