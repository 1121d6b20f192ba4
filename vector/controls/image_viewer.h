#pragma once
// TvxImageViewer shows one bitmap at an adjustable scale inside a framed scroll box: the scale sizes one
// inner image object in the scroll content, the box does the scrolling, the wheel scales, and BestFit fits
// the picture into the view without enlarging it.

#include "vector/controls/scroll_box.h"

namespace zf {

class TvxBitmap;
class TvxBrush;
class TvxImage;

class TvxImageViewer : public TvxScrollBox {
    ZF_CLASS(TvxImageViewer, TvxScrollBox)
public:
    explicit TvxImageViewer(TComponent* AOwner = nullptr);
    // The second constructor: the inner image is of AImageClass (a TvxImage class; TvxImage when null).
    TvxImageViewer(TComponent* AOwner, TClass AImageClass);
    ~TvxImageViewer() override;

    Variant GetData() override;
    // Null clears the picture to 1 x 1; a bitmap object is copied; other objects do nothing; anything else
    // is a picture file name.
    void SetData(const Variant& Value) override;
    void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    void ApplyStyle() override;
    TvxRect GetContentBounds() override;

    virtual void CreateImageObject();
    virtual void BitmapChanged();
    virtual void BestFit();

    // The visible part of the drawn picture in the viewer's coordinates; false (and an empty rectangle)
    // when none of it is visible.
    bool BitmapRect(TvxRect& R);
    bool InnerBitmapRect(TvxRect& R);

    TvxImage* Image() const { return FImage; }
    bool IsBestFit() const { return FIsBestFit; }
    TvxBitmap* Bitmap() const;
    void SetBitmap(TvxBitmap* Value);
    float BitmapScale() const { return FBitmapScale; }
    void SetBitmapScale(float Value);
    bool MouseScaling() const { return FMouseScaling; }
    void SetMouseScaling(bool Value) { FMouseScaling = Value; }
    bool ShowBackground() const { return FShowBackground; }
    void SetShowBackground(bool Value);
    TvxBrush* BackgroundFill() const { return FBackgroundFill; }
    void SetBackgroundFill(TvxBrush* Value);
    bool DisableInterpolation() const;
    void SetDisableInterpolation(bool Value);

private:
    void BaseCreate();
    bool VisiblePart(const TvxRect& Drawn, TvxRect& R);

    TClass FImageClass = nullptr;
    TvxImage* FImage = nullptr;             // a child, freed with the children
    TvxBrush* FBackgroundFill = nullptr;    // owned
    TvxBrush* FSavedFrameFill = nullptr;    // owned: the style frame's own fill
    float FBitmapScale = 1;
    bool FMouseScaling = true;
    bool FShowBackground = false;
    bool FIsBestFit = false;
};

} // namespace zf
