#pragma once
// TvxLoupe: a movable magnifying glass over the image viewer. Its own picture is a magnifier (a round lens
// with a handle); inside the lens it shows the part of the viewer's picture under the lens centre, enlarged
// by ZoomScale, with zoom-in, zoom-out and close buttons drawn on the glass. Dragged with the mouse, zoomed
// with the buttons or the wheel; a double click picks the zoom that shows the picture's real pixels.

#include "vector/scene/image_object.h"

namespace zf {

class TvxImage32Viewer;
class TvxLabel;
class TvxPathData;

class TvxLoupe : public TvxImage {
    ZF_CLASS(TvxLoupe, TvxImage)
public:
    static constexpr int MinZoom = 100, MaxZoom = 10000;
    using TvxImage::TvxImage;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void SetEnabled(bool Value) override;
    void SetOpacity(float Value) override;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    void MouseLeave() override;
    void Paint() override;

    TvxBitmap* ViewBitmap() const { return FViewBitmap; }
    // Copies Value into the loupe's own view bitmap.
    void SetViewBitmap(TvxBitmap* Value);
    uint32_t GlassColor() const { return FGlassColor; }
    void SetGlassColor(uint32_t Value);
    bool ShowCenter() const { return FShowCenter; }
    void SetShowCenter(bool Value);
    bool ShowGlassFX() const { return FShowGlassFX; }
    void SetShowGlassFX(bool Value);
    bool ShowCoordinates() const { return FShowCoordinates; }
    void SetShowCoordinates(bool Value);
    int ZoomScale() const { return FZoomScale; }
    // Clamped to MinZoom .. MaxZoom; a change shows the zoom message and repaints.
    void SetZoomScale(int Value);

    void Show();
    void Hide();
    TvxImage32Viewer* Viewer() const;
    // The screen factor: the width of the viewer's monitor over 2560 (1 without a display).
    float ScreenFactor() const;
    // The parts, in loupe coordinates, at the current screen factor.
    TvxRect ZoomInRect() const;
    TvxRect ZoomOutRect() const;
    TvxRect CloseRect() const;
    TvxRect LensRect() const;
    // The lens's picture: the view bitmap's pixels under the lens (SourceRect) drawn into DestRect of the lens
    // buffer; false when the lens shows nothing of the picture.
    bool LensSource(TvxRect& SourceRect, TvxRect& DestRect);
    TvxLabel* ZoomMessage() const { return FMessage; }

    virtual void PaintLens();
    virtual void DoChange();
    virtual void DoClose();
    virtual void ZoomIn();
    virtual void ZoomOut();
    virtual void FitZoomToScale();

    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    void SetOnClose(TNotifyEvent Value) { FOnClose = std::move(Value); }
    void SetOnZoomIn(TNotifyEvent Value) { FOnZoomIn = std::move(Value); }
    void SetOnZoomOut(TNotifyEvent Value) { FOnZoomOut = std::move(Value); }

private:
    void ShowZoomMessage();
    TvxRect Scaled(float L, float T, float R, float B) const;

    TvxBitmap* FViewBitmap = nullptr; // owned
    TvxBitmap* FLensBuffer = nullptr; // owned
    TvxBitmap* FGlassFX = nullptr;    // owned
    TvxPathData* FPlus = nullptr;     // owned button outlines
    TvxPathData* FMinus = nullptr;
    TvxPathData* FCross = nullptr;
    TvxLabel* FMessage = nullptr;
    uint32_t FGlassColor = 0;
    bool FShowCenter = true;
    bool FShowGlassFX = false;
    bool FShowCoordinates = false;
    int FZoomScale = 200;
    bool FOverIn = false, FOverOut = false, FOverClose = false;
    bool FDragging = false;
    TvxPoint FPressPoint{}, FPressPosition{};
    TNotifyEvent FOnChange, FOnClose, FOnZoomIn, FOnZoomOut;
};

} // namespace zf
