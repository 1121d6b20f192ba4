#pragma once
// The layers that put a collage page into the layout viewer: the page layer (texture, margins, header and
// footer, the content frame) at the bottom, and one slot layer per slot, which draws the slot's composed
// picture and lets the user move, resize and turn the slot and pan and zoom the picture inside it. The
// viewer's picture is the page bitmap at Scale pixels per inch; locations are in its pixels.

#include "layout/collage/collage_designer.h"
#include "layout/view/selection_layers.h"

namespace zf {

class TCollagePage;
class TCollageSlot;
class TPopupMenu;

class TcvCollagePageLayer : public TcvHotSpotSelectionLayer {
    ZF_CLASS(TcvCollagePageLayer, TcvHotSpotSelectionLayer)
public:
    explicit TcvCollagePageLayer(TcvImageViewer* Viewer);

    // Not owned.
    TCollagePage* Page() const { return FPage; }
    void SetPage(TCollagePage* Value) { FPage = Value; }
    // Pixels per inch of the page bitmap.
    float Scale() const { return FScale; }
    void SetScale(float Value) { FScale = Value; }

    // The part of the page inside its margins, in control coordinates (picture pixels while rendering).
    TRect ContentRect() const;

    bool RenderInOutput() override { return true; }
    void Paint(TBitmap32* Buffer) override;

private:
    TCollagePage* FPage = nullptr;
    float FScale = 100;
};

class TcvCollageSlotLayer : public TcvMultiSelectLayer {
    ZF_CLASS(TcvCollageSlotLayer, TcvMultiSelectLayer)
public:
    explicit TcvCollageSlotLayer(TcvImageViewer* Viewer);
    ~TcvCollageSlotLayer() override;

    // Not owned.
    TCollageSlot* Slot() const { return FSlot; }
    void SetSlot(TCollageSlot* Value) { FSlot = Value; }
    float Scale() const { return FScale; }
    // Values below 1 are taken as 1.
    void SetScale(float Value) { FScale = Value < 1 ? 1 : Value; }
    TCollageUnit DisplayUnit() const { return FDisplayUnit; }
    void SetDisplayUnit(TCollageUnit Value) { FDisplayUnit = Value; }
    // Not owned; its popup component becomes this layer.
    TPopupMenu* SlotMenu = nullptr;
    // The finished drawing kept between paints (empty: none).
    const TcvBitmap32& Cache() const { return FCache; }
    bool Panning() const { return FPanning; }

    virtual float PicturePixelsPerInch();
    virtual bool OrientationMatches();
    virtual void DrawPicture(TcvBitmap32* Target, TFloatRect& PicRect, TFloatRect& DrawnRect, bool IsPicture);
    virtual void LocationFromSlot();
    // L control pixels as a length in DisplayUnit.
    virtual double LengthToUnits(double L);
    virtual TFloatPoint PictureToInches(TFloatPoint P);
    virtual TFloatPoint ControlToInches(TPoint P);

    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void Paint(TBitmap32* Buffer) override;
    bool DblClick(lcl::TShiftState Shift, int X, int Y) override;
    void SetAngle(double A) override;
    void ActiveLayersChanged() override;
    bool RenderInOutput() override { return true; }
    void DoLocationChanged(const TViewFloatRect& OldLocation) override;
    // Down zooms the picture in, up zooms it out; both are always taken.
    bool WheelUp(lcl::TShiftState Shift, TPoint MousePos) override;
    bool WheelDown(lcl::TShiftState Shift, TPoint MousePos) override;
    void FreeShadeCache() override;

private:
    void Zoom(lcl::TShiftState Shift, bool In);
    void PaintSizeLabels(TcvBitmap32* Target, const TFloatRect& PicRect);

    TCollageSlot* FSlot = nullptr;
    float FScale = 96;
    TcvBitmap32 FCache;
    TFloatRect FCacheRect{0, 0, -1, -1};
    bool FLastActive = false;
    bool FPanning = false;
    int FLastX = 0, FLastY = 0;
    TCollageUnit FDisplayUnit = cuInch;
};

// The next slot zoom after one wheel step (Alt: 1 %, Shift: 10 %, else a step that grows with the zoom),
// kept within 1 % and 4000 % in whole percent.
float NextSlotZoom(float Zoom, bool In, bool Alt, bool Shift);

} // namespace zf
