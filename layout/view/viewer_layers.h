#pragma once
// The layer families the layout viewer talks to: the free-drawing custom layer (and its buffered form), the
// positioned layer with a float location, the bitmap layer, and the rubber band: a movable, resizable frame
// with handles, a rotation handle, a turned outline and snapping of its edges to other frames and to the
// picture's edges.

#include <array>
#include <string>

#include "layout/bitmap/layout_bitmap.h"
#include "layout/view/view_layer.h"
#include "rtl/point_rect.h"

namespace zf {

class TcvCustomLayer : public TViewLayer {
    ZF_CLASS(TcvCustomLayer, TViewLayer)
public:
    explicit TcvCustomLayer(TcvImageViewer* Viewer);
    ~TcvCustomLayer() override;

    bool AlwaysOnTop() const { return FAlwaysOnTop; }
    virtual void SetAlwaysOnTop(bool V);
    TNotifyEvent OnChanged;

    virtual void PictureChanged(const TRect& Area) { (void)Area; }
    virtual bool WheelUp(lcl::TShiftState Shift, TPoint MousePos);
    virtual bool WheelDown(lcl::TShiftState Shift, TPoint MousePos);
    virtual void KeyDown(uint16_t& Key, lcl::TShiftState Shift) { (void)Key, (void)Shift; }
    virtual void KeyUp(uint16_t& Key, lcl::TShiftState Shift) { (void)Key, (void)Shift; }
    virtual void KeyPress(std::string& Key) { (void)Key; }
    virtual bool CanViewerFocus() { return true; }
    virtual void Changed();
    virtual void ActiveLayersChanged() {}
    virtual void FocusEnter() {}
    virtual void FocusExit() {}
    virtual bool RenderInOutput() { return true; }
    virtual bool DblClick(lcl::TShiftState Shift, int X, int Y);
    virtual void Show() { SetVisible(true); }
    virtual void Hide() { SetVisible(false); }

    void SetIndex(int Value) override;
    void SetLayerOptions(uint32_t Value) override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;

protected:
    bool DoHitTest(int X, int Y) override;

private:
    bool FIndexGuard = false;
    bool FAlwaysOnTop = false;
};

class TcvBufferedCustomLayer : public TcvCustomLayer {
    ZF_CLASS(TcvBufferedCustomLayer, TcvCustomLayer)
public:
    explicit TcvBufferedCustomLayer(TcvImageViewer* Viewer);

    bool Buffered() const { return FBuffered; }
    void SetBuffered(bool Value) { FBuffered = Value; }
    // 0: the viewer's bitmap rectangle; 1: its viewport.
    int ReferenceKind() const { return FReferenceKind; }
    void SetReferenceKind(int Value) { FReferenceKind = Value; }
    bool HasCache() const { return FCacheRect.Left != -1; }

    virtual void InvalidateBuffer();
    void Paint(TBitmap32* Buffer) override;

protected:
    // Descendants draw here.
    virtual void DoPaint(TBitmap32* Buffer) { (void)Buffer; }

private:
    bool FBuffered = true;
    TRect FCacheRect{-1, -1, -1, -1};
    TBitmap32 FCache;
    int FReferenceKind = 0;
};

class TcvPositionedLayer : public TViewLayer {
    ZF_CLASS(TcvPositionedLayer, TViewLayer)
public:
    explicit TcvPositionedLayer(TcvImageViewer* Viewer);
    ~TcvPositionedLayer() override;

    const TViewFloatRect& Location() const { return FLocation; }
    virtual void SetLocation(const TViewFloatRect& Value);
    bool Scaled() const { return FScaled; }
    void SetScaled(bool Value) { FScaled = Value; }
    // The location in control coordinates.
    virtual TViewFloatRect GetAdjustedLocation();
    TNotifyEvent OnChanged;

    virtual void PictureChanged(const TRect& Area) { (void)Area; }
    virtual void ActiveLayersChanged() {}
    virtual void Changed();
    virtual bool RenderInOutput() { return true; }
    virtual bool CanViewerFocus() { return true; }
    virtual void Show() { SetVisible(true); }
    virtual void Hide() { SetVisible(false); }

    void SetIndex(int Value) override;
    void SetLayerOptions(uint32_t Value) override;

protected:
    // Picture to control coordinates when Scaled and shown by a viewer.
    TViewFloatRect MapToControl(const TViewFloatRect& R) const;
    TViewFloatRect MapFromControl(const TViewFloatRect& R) const;

    TViewFloatRect FLocation;
    bool FScaled = false;
};

// A bitmap shown at the layer's location, drawn through the bitmap's own blender (its blend mode and opacity).
class TcvBitmapLayer : public TcvPositionedLayer {
    ZF_CLASS(TcvBitmapLayer, TcvPositionedLayer)
public:
    explicit TcvBitmapLayer(TcvImageViewer* Viewer);
    TcvBitmap32* Bitmap() { return &FBitmap; }
    void Paint(TBitmap32* Buffer) override;

private:
    TcvBitmap32 FBitmap;
};

enum TRBHandle { rhCenter, rhSides, rhCorners, rhFrame };
using TRBHandles = Set<TRBHandle>;
enum TRBDragState {
    dsNone, dsMove, dsSizeL, dsSizeT, dsSizeR, dsSizeB, dsSizeTL, dsSizeTR, dsSizeBL, dsSizeBR
};

class TcvRubberBandLayer;
using TRubberBandResizingEvent = std::function<void(TObject* Sender, const TViewFloatRect& OldLocation,
                                                    TViewFloatRect& NewLocation, TRBDragState DragState,
                                                    lcl::TShiftState Shift)>;

// The float corners of R turned by A degrees about R's centre into Polygon (exactly 4 points); answers their
// bounds.
TViewFloatRect RotateFloatRect(const TViewFloatRect& R, TFloatPoint* Polygon, int LastPoint, double A);

class TcvRubberBandLayer : public TcvPositionedLayer {
    ZF_CLASS(TcvRubberBandLayer, TcvPositionedLayer)
public:
    explicit TcvRubberBandLayer(TcvImageViewer* Viewer);
    ~TcvRubberBandLayer() override;

    // --- the frame (the platform part) ---
    TRBHandles Handles() const { return FHandles; }
    void SetHandles(TRBHandles Value);
    int HandleSize() const { return FHandleSize; }
    void SetHandleSize(int Value) { FHandleSize = Value; }
    TColor32 HandleFill() const { return FHandleFill; }
    void SetHandleFill(TColor32 Value) { FHandleFill = Value; }
    TColor32 HandleFrame() const { return FHandleFrame; }
    void SetHandleFrame(TColor32 Value) { FHandleFrame = Value; }
    float MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
    // Colours of the stippled frame, repeated along it.
    std::vector<TColor32> FrameStipple;
    TRBDragState DragState() const { return FDragState; }
    void SetDragState(TRBDragState Value) { FDragState = Value; }
    bool IsDragging() const { return FIsDragging; }
    void SetDragging(bool Value) { FIsDragging = Value; }
    const TViewFloatRect& OldLocation() const { return FOldLocation; }
    void SetOldLocation(const TViewFloatRect& Value) { FOldLocation = Value; }
    TRubberBandResizingEvent OnResizing;
    TNotifyEvent OnUserChange;

    // --- this layer's own ---
    bool SnapToLayers() const { return FSnapToLayers; }
    void SetSnapToLayers(bool Value) { FSnapToLayers = Value; }
    double Angle() const { return FAngle; }
    // Turns the outline (not the location) by A degrees about the location's centre.
    void SetOutlineAngle(double A);
    bool Focused() const { return FFocused; }
    const std::vector<TFixedPoint>& Outline() const { return FOutline; }
    const std::array<TFloatPoint, 4>& Corners() const { return FCorners; }
    const TViewFloatRect& RotatedBounds() const { return FRotatedBounds; }
    bool Rotating() const { return FRotating; }
    double HandleAngle() const { return FHandleAngle; }
    bool RotationHandle() const { return FRotationHandle; }
    void SetRotationHandle(bool Value) { FRotationHandle = Value; }
    int RotationHandleDistance() const { return FRotationHandleDistance; }
    void SetRotationHandleDistance(int Value) { FRotationHandleDistance = Value; }
    const TRect& RotationHandleRect() const { return FHandleRect; }
    TNotifyEvent OnFocusEnter;
    TNotifyEvent OnFocusExit;

    virtual bool DblClick(lcl::TShiftState Shift, int X, int Y);
    virtual std::vector<TFixedPoint> GetOutline();
    virtual bool CanViewerFocus() override { return true; }
    virtual void FocusEnter();
    virtual void FocusExit();
    virtual double AngleFromPoint(TPoint P);
    virtual void SetAngle(double A);
    void ActiveLayersChanged() override {}
    bool RenderInOutput() override { return false; }
    virtual TViewFloatRect LocationToControl(const TViewFloatRect& R);
    virtual TViewFloatRect ControlToLocation(const TViewFloatRect& R);
    TRect LocationRect() const;
    TRect ControlRect();
    int LocationWidth() const;
    int LocationHeight() const;
    void SetControlLocation(const TViewFloatRect& R);
    // The rotation centre (control) used by AngleFromPoint.
    void SetRotationCenter(TPoint P) { FRotationCenter = P; }

    void SetLocation(const TViewFloatRect& Value) override;
    TViewFloatRect GetAdjustedLocation() override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void Paint(TBitmap32* Buffer) override;

    // The drag state a press at the control point would start.
    TRBDragState GetDragState(int X, int Y);

protected:
    bool DoHitTest(int X, int Y) override;
    // Offered every location a drag proposes, before it is taken.
    virtual void DoResizing(const TViewFloatRect& OldLocation, TViewFloatRect& NewLocation, TRBDragState DragState,
                            lcl::TShiftState Shift);
    void SnapEdges(const TViewFloatRect& OldLocation, TViewFloatRect& N);
    // Frame and handles (the platform's drawing).
    void PaintFrame(TBitmap32* Buffer);
    void PaintRotationHandle(TBitmap32* Buffer);

private:
    TRBHandles FHandles;
    int FHandleSize = 3;
    TColor32 FHandleFill = clWhite32;
    TColor32 FHandleFrame = clBlack32;
    TRBDragState FDragState = dsNone;
    bool FIsDragging = false;
    TViewFloatRect FOldLocation;
    TFloatPoint FPressPoint;

    bool FSnapToLayers = false;
    double FAngle = 0;
    bool FFocused = false;
    std::vector<TFixedPoint> FOutline;
    TViewFloatRect FRotatedBounds;
    std::array<TFloatPoint, 4> FCorners{};
    TRect FHandleRect{0, 0, -1, -1};
    bool FRotating = false;
    TPoint FRotationCenter;
    double FHandleAngle = 0;
    bool FRotationHandle = false;
    int FRotationHandleDistance = 30;
};

} // namespace zf
