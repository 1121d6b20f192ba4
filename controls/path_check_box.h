#pragma once
// Two small controls. TvxMacPathCheckBox is a check box whose mark is a vector path: one shape while checked,
// another while unchecked. TvxMacFrameButton is a picture in a rounded frame with pressed, hover and disabled
// looks, an optional inner shadow, and a hook through which the owner paints over the picture.

#include <functional>
#include <string>

#include "vector/controls/check_boxes.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxBitmap;
class TvxBounds;
class TvxBrush;
class TvxCanvas;
class TvxPathData;
class TvxPosition;

class TvxMacPathCheckBox : public TvxCheckBox {
    ZF_CLASS(TvxMacPathCheckBox, TvxCheckBox)
public:
    explicit TvxMacPathCheckBox(TComponent* AOwner = nullptr);
    ~TvxMacPathCheckBox() override;
    void AfterConstruction() override;
    void ApplyStyle() override;
    void SetIsChecked(bool Value) override;

    virtual void DoChange();

    TvxPathData* PathChecked() const { return FPathChecked; }
    void SetPathChecked(TvxPathData* Value);
    TvxPathData* PathUnchecked() const { return FPathUnchecked; }
    void SetPathUnchecked(TvxPathData* Value);
    const std::string& CheckColor() const { return FCheckColor; }
    void SetCheckColor(const std::string& Value);

private:
    TvxPathData* FPathChecked = nullptr;   // owned
    TvxPathData* FPathUnchecked = nullptr; // owned
    std::string FCheckColor = "#FFFFFFFF";
};

using TvxMacFramePaintEvent = std::function<void(TObject* Sender, TvxCanvas* ACanvas, const TvxRect& ARect)>;

class TvxMacFrameButton : public TvxRectangle {
    ZF_CLASS(TvxMacFrameButton, TvxRectangle)
public:
    explicit TvxMacFrameButton(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    float AbsoluteOpacity() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void Paint() override;

    virtual void DoPaintBitmap(TvxCanvas* ACanvas, const TvxRect& ARect);
    virtual void ApplyPressedFill(TvxCanvas* ACanvas);
    virtual void ApplyShadowFill(TvxCanvas* ACanvas);

    TvxBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TvxBitmap* Value);
    TvxBounds* BitmapMargins() const { return FBitmapMargins; }
    void SetBitmapMargins(TvxBounds* Value);
    TvxPosition* FrameSize() const { return FFrameSize; }
    // Each coordinate is kept at 0 or more.
    void SetFrameSize(const TvxPoint& Value);
    TvxBrush* FrameFill() const { return FFrameFill; }
    void SetFrameFill(TvxBrush* Value);
    bool IsPressed() const { return FIsPressed; }
    // Only a button that stays pressed takes it.
    void SetIsPressed(bool Value);
    bool ShowHover() const { return FShowHover; }
    void SetShowHover(bool Value) { FShowHover = Value; }
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value);
    bool StaysPressed() const { return FStaysPressed; }
    void SetStaysPressed(bool Value) { FStaysPressed = Value; }
    const TvxMacFramePaintEvent& OnPaintBitmap() const { return FOnPaintBitmap; }
    void SetOnPaintBitmap(TvxMacFramePaintEvent Value) { FOnPaintBitmap = std::move(Value); }

private:
    void RunPressedTriggers();

    TvxBitmap* FBitmap = nullptr;       // owned
    TvxBounds* FBitmapMargins = nullptr; // owned
    TvxPosition* FFrameSize = nullptr;   // owned
    TvxBrush* FFrameFill = nullptr;      // owned
    bool FIsPressed = false;
    bool FShowHover = true;
    bool FShowShadow = false;
    bool FStaysPressed = false;
    bool FPressedByMouse = false;
    TvxMacFramePaintEvent FOnPaintBitmap;
};

} // namespace zf
