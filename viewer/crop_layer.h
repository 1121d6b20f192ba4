#pragma once
// TvxImage32CropLayer: the crop frame over the picture of an image control. It keeps one crop rectangle in
// picture pixels, dims everything outside it and lets the user move it, resize it by its edges and corners
// (optionally keeping its ratio), select the whole picture with Ctrl+A and confirm it with a double click.

#include "vector/scene/control.h"

namespace zf {

class TvxBitmap32;
class TvxImage32;

// Fired with the confirmed crop rectangle.
using TvxCropExecuteEvent = std::function<void(TObject* Sender, const TvxRect& Rect)>;

class TvxImage32CropLayer : public TvxControl {
    ZF_CLASS(TvxImage32CropLayer, TvxControl)
public:
    explicit TvxImage32CropLayer(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void DblClick() override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void KillFocus() override;

    const TvxRect& CropRect() const { return FCropRect; }
    // Brought inside the picture (see Constrain), stored and repainted.
    void SetCropRect(const TvxRect& Rect);
    // The whole picture, unconstrained.
    void SelectAll();
    // R moved inside the picture; when larger than the picture, scaled to fit with its ratio and centred;
    // every edge finally clamped. Unchanged without a picture.
    TvxRect Constrain(const TvxRect& R) const;

    const TvxRect& DisplayRect() const { return FDisplayRect; }
    float Scale() const { return FScale; }
    bool KeepAspectRatio() const { return FKeepAspectRatio; }
    void SetKeepAspectRatio(bool Value);
    bool ShowGridRule() const { return FShowGridRule; }
    void SetShowGridRule(bool Value) { FShowGridRule = Value; }
    bool Executed() const { return FExecuted; }
    bool Moving() const { return FMoving; }
    bool Resizing() const { return FResizing; }
    int InnerMargin() const { return FInnerMargin; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TvxCropExecuteEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(TvxCropExecuteEvent Value) { FOnExecute = std::move(Value); }

    virtual void DoChange();
    // Marks the layer executed, fires OnExecute and broadcasts "AdjustExecute".
    virtual void Execute();

    // The parent image control, and its picture.
    TvxImage32* ImageControl() const;
    TvxBitmap32* Picture() const;

private:
    enum THandle { hTop, hTopRight, hRight, hBottomRight, hBottom, hBottomLeft, hLeft, hTopLeft, hCount };

    void HitTest(const TvxPoint& P, bool ShiftHeld);
    float PointerScale() const;
    bool RatioKept(bool ShiftHeld) const { return FKeepAspectRatio || ShiftHeld; }

    TvxRect FCropRect{0, 0, 100, 100};
    TvxRect FDisplayRect{};
    float FScale = 0;
    bool FKeepAspectRatio = false;
    bool FShowGridRule = true;
    bool FExecuted = false;
    bool FMoving = false;
    bool FResizing = false;
    int FInnerMargin = 10;
    TvxPoint FDownPoint{};
    TCursor FResizeCursor = 0;
    bool FInside = false;
    bool FNear = false;
    bool FHit[hCount] = {};
    TvxRect FHandles[hCount] = {};
    // The width over height of the last rectangle that had one: kept for rectangles without.
    float FLastRatio = 1;
    TNotifyEvent FOnChange;
    TvxCropExecuteEvent FOnExecute;
};

} // namespace zf
