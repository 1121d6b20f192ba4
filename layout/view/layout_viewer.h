#pragma once
// TcvImageViewer: the layout viewer. It shows one layout bitmap (Picture) zoomed into its client area, with
// a stack of layers over it, scroll bars on the right and at the bottom, panning and temporary zoom with the
// mouse, the wheel and keys handed to the focused layer, and the merged rendering of picture and layers.
// Without a window (no parent) it works the same headless: Render paints the client area into a bitmap,
// and the window shows exactly that bitmap.
//
// Coordinates: control = client pixels; picture = pixels of Picture. Round goes half to even, Trunc toward 0.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "layout/bitmap/layout_bitmap.h"
#include "layout/bitmap/layout_undo.h"
#include "layout/view/view_layer.h"
#include "platform/lcl/controls.h"

namespace zf {

class TcvHotSpotSelectionLayer;

enum TScaleMode { smNormal, smStretch, smScale, smResize, smOptimal, smOptimalScaled };
enum TZoomResizeQuality { rqSpeed, rqAverage, rqHigh, rqBest };
enum TcvMouseWheelBehavior { mwbInOut, mwbOutIn, mwbEvents, mwbNone };
enum TcvMouseMode { mmStandard, mmDynaClick };
// The grip in the corner between the scroll bars that resizes the form: shown when the viewer fills the
// bottom-right corner of a sizeable form (sgAuto), never, or always.
enum TSizeGripStyle { sgAuto, sgNone, sgAlways };

using TMouseButtonSet = Set<lcl::TMouseButton>;
using TcvAppliedLayerEvent = std::function<void(TObject* Sender, TViewLayer* ALayer)>;
using TcvWheelEvent = std::function<void(TObject* Sender, lcl::TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TcvViewerMouseEvent = std::function<void(TObject* Sender, lcl::TMouseButton Button, lcl::TShiftState Shift,
                                               int X, int Y, TViewLayer* Layer)>;

class TcvImageViewer : public TCustomControl {
    ZF_CLASS(TcvImageViewer, TCustomControl)
public:
    explicit TcvImageViewer(TComponent* AOwner = nullptr);
    ~TcvImageViewer() override;

    // Width of the vertical and height of the horizontal scroll bar.
    static constexpr int ScrollBarSize = 16;

    TcvBitmap32* Picture() const { return FPicture; }
    TcvBitmap32* Bitmap() const { return FPicture; }
    TcvBitmapUndoList* UndoList() const { return FUndoList.get(); }
    TcvHotSpotSelectionLayer* SelectionLayer() const { return FSelectionLayer; }
    const std::array<int, 41>& ZoomTable() const { return FZoomTable; }

    // --- the layer stack (index 0 at the bottom) ---
    int LayerCount() const { return int(FLayers.size()); }
    TViewLayer* Layers(int Index) const { return FLayers.at(size_t(Index)); }
    int IndexOfLayer(const TViewLayer* L) const;
    // Moves L to Index (clamped), without any notification.
    void MoveLayer(TViewLayer* L, int Index);
    TViewLayer* MouseListener() const { return FMouseListener; }
    void SetMouseListener(TViewLayer* L) { FMouseListener = L; }
    // The topmost visible layer with mouse events whose hit test accepts the control point.
    TViewLayer* FindLayerAtPos(int X, int Y);

    // --- published properties ---
    TScaleMode ScaleMode() const { return FScaleMode; }
    void SetScaleMode(TScaleMode Value);
    float Scale() const { return FScale; }
    void SetScale(float Value);
    bool Centered() const { return FCentered; }
    void SetCentered(bool Value);
    TColor32 Color() const { return FColor; }
    void SetColor(TColor32 Value);
    TZoomResizeQuality ResizeQuality() const { return FResizeQuality; }
    void SetResizeQuality(TZoomResizeQuality Value);
    TcvMouseWheelBehavior MouseWheelBehavior() const { return FMouseWheelBehavior; }
    void SetMouseWheelBehavior(TcvMouseWheelBehavior Value) { FMouseWheelBehavior = Value; }
    bool AnimationZoom() const { return FAnimationZoom; }
    void SetAnimationZoom(bool Value) { FAnimationZoom = Value; }
    TcvMouseMode MouseMode() const { return FMouseMode; }
    void SetMouseMode(TcvMouseMode Value) { FMouseMode = Value; }
    bool AllowMultiActiveLayers() const { return FAllowMultiActiveLayers; }
    void SetAllowMultiActiveLayers(bool Value) { FAllowMultiActiveLayers = Value; }
    bool AutoFocus() const { return FAutoFocus; }
    void SetAutoFocus(bool Value) { FAutoFocus = Value; }
    TSizeGripStyle SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(TSizeGripStyle Value);
    bool SizeGripVisible() const;
    TViewLayer* FocusedLayer() const { return FFocusedLayer; }
    const std::vector<TViewLayer*>& ActiveLayers() const { return FActiveLayers; }
    bool Rendering() const { return FRendering; }

    TNotifyEvent OnScaleChange;
    TNotifyEvent OnSelectionVisibility;
    TNotifyEvent OnZoomChanged;
    TNotifyEvent OnScaleModeChanged;
    TMouseEvent OnPanning;
    TNotifyEvent OnUndoListChanged;
    TNotifyEvent OnActiveLayersChanged;
    TcvAppliedLayerEvent OnAppliedLayer;
    TcvWheelEvent OnMouseWheelEventDown;
    TcvWheelEvent OnMouseWheelEventUp;
    // Press and release with the layer that took them (nil when none).
    TcvViewerMouseEvent OnLayerMouseDown;
    TcvViewerMouseEvent OnLayerMouseUp;

    // --- geometry ---
    // The client area without the scroll bars.
    TRect GetViewportRect() const;
    // The rectangle the picture occupies in control coordinates.
    TRect GetBitmapRect() const;
    float GetZoom() const;
    float GetFitZoom() const;
    double GetZoomPercent() const;
    virtual void SetZoomPercent(double X);
    virtual TFloatPoint ControlToBitmapF(TPoint P) const;
    TFloatPoint BitmapToControlF(TFloatPoint P) const;
    TPoint ControlToBitmap(TPoint P) const;
    TPoint BitmapToControl(TPoint P) const;
    TRect GetVisibleRect() const;
    TRect GetVisibleBitmapRect() const;
    // Scrolls so that picture point B comes where A is shown now.
    void ScrollBitmapPoint(TFloatPoint A, TFloatPoint B);
    // Scrolls the view by (Dx, Dy) control pixels, within the scroll range.
    void Scroll(int Dx, int Dy);
    float HorzScrollPosition() const { return FHorzPos; }
    float VertScrollPosition() const { return FVertPos; }
    void SetScrollPositions(float H, float V);
    // The largest horizontal and vertical scroll positions.
    int HorzScrollRange() const;
    int VertScrollRange() const;

    // --- zoom ---
    virtual void ZoomStep(int Direction, TPoint P);
    virtual int ZoomInIncrement();
    virtual int ZoomOutIncrement();
    virtual int SnapZoomPercent(int P);
    virtual void ZoomToFit();
    virtual void ZoomToSelection();
    virtual void ZoomInAtCursor();
    virtual void ZoomOutAtCursor();
    virtual void ZoomInAt(TPoint P);
    virtual void ZoomOutAt(TPoint P);
    virtual void ZoomInAtBitmapPoint(TPoint Q);
    virtual void ZoomOutAtBitmapPoint(TPoint Q);
    virtual void CenterOnPoint(TPoint P);
    virtual void CenterOnBitmapPoint(TPoint Q);
    virtual void ResetMouseState();

    // --- picture ---
    virtual void AssignImage(TPersistent* Source);
    // Takes B (owned from now on); the old picture is freed.
    virtual void SetImage(TcvBitmap32* B);

    // --- layers (focus, active set, caches) ---
    virtual void SetFocusedLayer(TViewLayer* L);
    virtual void DoFocusedLayerExit();
    virtual void DoFocusedLayerEnter();
    virtual void DoActiveLayersChanged();
    virtual void DoAppliedLayer(TViewLayer* L);
    virtual void ActiveLayersChanged();
    virtual int RemoveActiveLayerEx(TViewLayer* L, bool Quiet);
    virtual void LayerChanged(TViewLayer* L);
    virtual void InvalidateLayerCaches();
    // After streaming, every layer draws afresh.
    void Loaded() override;
    virtual void KeepActiveLayer(TViewLayer* L);
    virtual void AddActiveLayer(TViewLayer* L);
    virtual void RemoveActiveLayer(TViewLayer* L);
    virtual bool IsActiveLayer(TViewLayer* L) const;
    virtual void InvalidateCache();
    virtual void FlushBuffer();
    virtual void InsertLayerBelowSelection(TViewLayer* L);
    virtual TViewLayer* LayerAt(TPoint P);
    // Every layer calls it when it goes.
    void LayerRemoved(TViewLayer* L);

    // --- selection ---
    virtual void ShowSelection();
    virtual void HideSelection();
    virtual bool MouseOverSelection();
    virtual TcvBitmap32* CopyArea(const TRect& R, TcvBitmap32* Source = nullptr);
    virtual TcvBitmap32* GetSelectionBitmap(TcvBitmap32* Source = nullptr);
    // G: a layout graphic wrapper or a layout bitmap, stretched over the selection.
    virtual void DrawIntoSelection(TPersistent* G);
    virtual void DrawBitmapIntoSelection(TcvBitmap32* G);

    // --- rendering ---
    virtual TcvBitmap32* GetMergedBitmap();
    virtual void ApplyLayer(TViewLayer* L, TcvBitmap32* Dest);
    // The client area as the window shows it: background, picture, layers, scroll bars.
    void Render(TBitmap32* Dest);

    // Swallow sets (a layer makes the viewer ignore a button's next press or release).
    TMouseButtonSet& PressSwallow() { return FPressSwallow; }
    TMouseButtonSet& ReleaseSwallow() { return FReleaseSwallow; }
    bool Panning() const { return FPanning; }
    void SetPanning(bool Value) { FPanning = Value; }
    float TemporaryZoom() const { return FTempZoom; }
    // The keyboard focus; a viewer without a window counts as focused.
    bool HasViewerFocus() const;
    // Whether the viewer and every layer agree to take the focus.
    bool CanViewerFocus();
    bool Destroying() const { return FDestroying; }
    // Left button held (also for tests without a pointer).
    void SetLeftButtonDown(bool Value) { FLeftDown = Value; }
    bool LeftButtonDown() const { return FLeftDown; }
    // The pointer in client coordinates (a stand-in position for a viewer without a window).
    TPoint CursorClientPos() const;
    void SetHeadlessCursor(TPoint P) { FHeadlessCursor = P; }

    // Input (public for forwarding hosts and tests).
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) override;
    virtual bool DoMouseWheelDown(lcl::TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(lcl::TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelEventDown(lcl::TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelEventUp(lcl::TShiftState Shift, TPoint MousePos);
    virtual void DblClick(lcl::TShiftState Shift, int X, int Y);
    void KeyDown(uint16_t& Key, lcl::TShiftState Shift) override;
    void KeyUp(uint16_t& Key, lcl::TShiftState Shift) override;
    void UTF8KeyPress(std::string& UTF8Key) override;
    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;

protected:
    void Resize() override;
    void PictureChangedArea();
    void ScaleChanged();
    // Paints the picture and every visible layer into Dest with the picture's rectangle R (control space).
    void PaintLayers(TBitmap32* Dest, const TRect& ViewRect);
    void PaintPicture(TBitmap32* Dest, const TRect& R, const TRect& Clip) const;
    // The part of Dest the picture shows within Clip when it is painted at R (empty when it shows none), and
    // whether its paint writes every pixel of that part.
    TRect PictureArea(const TBitmap32& Dest, const TRect& R, const TRect& Clip, bool& Covers) const;
    void ClampScroll();
    // The thumb of a scroll bar (start and length along it); false when there is nothing to scroll.
    bool ThumbOf(bool Vertical, int& Pos, int& Len) const;
    // A left press on a scroll bar (true: taken) and the drag of its thumb.
    bool ScrollBarPress(int X, int Y);
    void ScrollBarDrag(int X, int Y, bool Vertical);
    // A left press on the visible size grip starts a resize of the form (true: taken).
    bool SizeGripPress(int X, int Y);
    void SizeGripDrag(int X, int Y);

private:
    friend class TViewLayer;
    void AttachPicture(TcvBitmap32* B);
    void InvalidateView();

    TcvBitmap32* FPicture = nullptr;
    std::array<int, 41> FZoomTable{};
    TMouseButtonSet FPressSwallow, FReleaseSwallow;
    bool FPanning = false, FRightDown = false, FMiddleDown = false, FPanned = false;
    bool FLeftDown = false;
    TPoint FPanOrigin;
    float FTempZoom = 1.0f;
    TScaleMode FSavedScaleMode = smOptimal;
    float FSavedZoom = 1.0f;
    float FSavedRightScale = 0, FSavedMiddleScale = 0;
    float FSavedHorz = 0, FSavedVert = 0;
    std::unique_ptr<TcvBitmapUndoList, TObjectDeleter> FUndoList;
    TcvHotSpotSelectionLayer* FSelectionLayer = nullptr;
    std::vector<TViewLayer*> FActiveLayers;
    TZoomResizeQuality FResizeQuality = rqSpeed;
    TcvMouseWheelBehavior FMouseWheelBehavior = mwbInOut;
    bool FAnimationZoom = false;
    TViewLayer* FFocusedLayer = nullptr;
    TcvMouseMode FMouseMode = mmDynaClick;
    bool FAllowMultiActiveLayers = false;
    bool FRendering = false;
    bool FDestroying = false;
    bool FAutoFocus = true;
    bool FInPaint = false;
    int FBarDrag = 0; // 1 horizontal, 2 vertical, 3 the size grip
    TSizeGripStyle FSizeGrip = sgNone;
    // A drag of the size grip: where it started on the screen and the form's size then.
    lcl::TPoint FGripOrigin;
    int FGripWidth = 0, FGripHeight = 0;
    int FBarGrab = 0;

    std::vector<TViewLayer*> FLayers;
    TViewLayer* FMouseListener = nullptr;
    TScaleMode FScaleMode = smOptimal;
    float FScale = 1.0f;
    bool FCentered = true;
    TColor32 FColor = clBlack32;
    float FHorzPos = 0, FVertPos = 0;
    TPoint FHeadlessCursor;
    TBitmap32 FBuffer;
};

} // namespace zf
