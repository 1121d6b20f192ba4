#pragma once
// TvxImage32Box: the zoomable, scrollable view of one picture. A scroll box whose content is one image
// control sized to the picture times the scale; it fits, zooms through fixed steps about the point under the
// pointer, zooms to 100 % while the left button is held on a reduced picture (the dynamic click), paints a
// background behind the picture and hosts the crop, straighten and marker overlays.

#include "vector/controls/scroll_box.h"
#include "vector/scene/image_object.h"

namespace zf {

class TvxBitmap32;
class TvxBrush;
class TvxCaptionedImage32;
class TvxImage32;
class TvxImage32Area;
class TvxImage32CropLayer;
class TvxImage32MarkerLayer;
class TvxImage32Markers;
class TvxImage32StraightenLayer;
class TvxImage32Viewer;
class TvxRectangle;

enum TvxImage32MouseMode : uint8_t { immStandard, immDynaClick };
ZF_ENUM_NAMES(TvxImage32MouseMode, "immStandard", "immDynaClick")
// A picked colour: alpha, red, green, blue from the high byte down.
using TvxImage32WBEvent = std::function<void(TObject* Sender, uint32_t AColor)>;

class TvxImage32Box : public TvxScrollBox {
    ZF_CLASS(TvxImage32Box, TvxScrollBox)
public:
    explicit TvxImage32Box(TComponent* AOwner = nullptr);
    void BeforeDestruction() override;
    Variant GetData() override;
    // Null: the picture becomes 1 x 1; a persistent object is copied in; anything else is a file to load.
    void SetData(const Variant& Value) override;
    void DoResized() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void Paint() override;
    void PaintChildren() override;
    void Realign() override;
    void ApplyStyle() override;
    void HScrollChange(TObject* Sender) override;
    void VScrollChange(TObject* Sender) override;
    TvxRect GetContentBounds() override;

    // --- the picture and its scale ---
    TvxImage32* Image() const { return FImage; }
    TvxBitmap32* Bitmap() const;
    // Attaches the picture by reference; fits when AutoScale is on.
    void SetBitmap(TvxBitmap32* Value);
    float BitmapScale() const { return FBitmapScale; }
    // Clamped to 0.01 .. 100; does nothing while scaling is not allowed.
    void SetBitmapScale(float Scale);
    // The scale that fits the picture into the view without enlarging it.
    float BestFitScale();
    void FitImage();
    bool Fitted() const { return FFitted; }
    bool AutoScale() const { return FAutoScale; }
    void SetAutoScale(bool Value);
    bool ScalingAllowed() const { return FScalingAllowed; }
    void SetScalingAllowed(bool Value) { FScalingAllowed = Value; }
    // One zoom step up or down about the pointer, as a wheel turn.
    void ZoomIn();
    void ZoomOut();
    bool MouseScaling() const { return FMouseScaling; }
    void SetMouseScaling(bool Value) { FMouseScaling = Value; }
    TvxImage32MouseMode MouseMode() const { return FMouseMode; }
    void SetMouseMode(TvxImage32MouseMode Value) { FMouseMode = Value; }
    TvxImageWrap WrapMode() const;
    void SetWrapMode(TvxImageWrap Value);
    bool ShowSharpened() const;
    void SetShowSharpened(bool Value);
    // The picture point under the pointer, in picture pixels times 100.
    const TvxPoint& ZoomAnchor() const { return FZoomAnchor; }
    // Scrolls so that the zoom anchor lies under P (box coordinates).
    void ScrollToAnchor(const TvxPoint& P);

    // --- background ---
    bool ShowBackground() const { return FShowBackground; }
    void SetShowBackground(bool Value);
    TvxBrush* BackgroundFill() const;
    void SetBackgroundFill(TvxBrush* Value);
    TvxBrush* BackgroundStroke() const;
    void SetBackgroundStroke(TvxBrush* Value);
    float BackgroundStrokeThickness() const;
    void SetBackgroundStrokeThickness(float Value);
    TvxRectangle* Background() const { return FBackground; }

    // --- overlays ---
    // Made on first use with Rect as the starting crop; each call toggles the layer's visibility.
    void ShowCropLayer(const TvxRect& Rect);
    void HideCropLayer();
    void ShowStraightenLayer(float Angle);
    void HideStraightenLayer();
    // Markers, when given, are copied into the layer; a null class stands for the plain marker.
    void ShowMarkerLayer(TvxImage32Markers* Markers, TClass MarkerClass);
    void HideMarkerLayer();
    void FreeOverlays();
    TvxImage32CropLayer* CropLayer() const { return FCropLayer; }
    TvxImage32StraightenLayer* StraightenLayer() const { return FStraightenLayer; }
    TvxImage32MarkerLayer* MarkerLayer() const { return FMarkerLayer; }

    // --- colour picking: the image's, forwarded ---
    // 0 white balance, 1 black point, 2 grey point, 3 white point: the picking cursor follows it.
    uint8_t PickMode() const;
    void SetPickMode(uint8_t Value);
    bool Picking() const;
    // Nothing without a picture. While picking, presses go to the image, which reads a copy of the picture
    // taken when picking began and reports the colour under a release through OnWBPointSelect.
    void SetPicking(bool Value);
    // Where the last pick was, in whole picture pixels.
    TvxPoint PickedPixel() const;
    const TvxImage32WBEvent& OnWBPointSelect() const { return FOnWBPointSelect; }
    void SetOnWBPointSelect(TvxImage32WBEvent Value) { FOnWBPointSelect = std::move(Value); }

    const TNotifyEvent& OnScaleChange() const { return FOnScaleChange; }
    void SetOnScaleChange(TNotifyEvent Value) { FOnScaleChange = std::move(Value); }
    const TNotifyEvent& OnScrollChange() const { return FOnScrollChange; }
    void SetOnScrollChange(TNotifyEvent Value) { FOnScrollChange = std::move(Value); }

    // --- captions and areas ---
    // The image control, which carries the captions and the areas.
    TvxCaptionedImage32* CaptionedImage() const;
    // Clicks place and select captions on the picture; the box shows the image's cursor.
    void SetCaptionMode(bool Value);
    // Sender: the caption selected on the image.
    const TNotifyEvent& OnCaptionSelect() const { return FOnCaptionSelect; }
    void SetOnCaptionSelect(TNotifyEvent Value) { FOnCaptionSelect = std::move(Value); }
    // Sender: the area removed from the image.
    const TNotifyEvent& OnRemoveArea() const { return FOnRemoveArea; }
    void SetOnRemoveArea(TNotifyEvent Value) { FOnRemoveArea = std::move(Value); }
    virtual void DoRemoveArea(TvxImage32Area* Area);

    // Offers a key to the first overlay there is: crop, else marker, else straighten.
    virtual void ForwardKeyToOverlay(uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
    virtual void DoChange();
    virtual void DoScaleChange();
    virtual void DoScrollChange();

    // --- the viewer, gestures and light-table dimming ---
    // The parent when it is a viewer.
    virtual TvxImage32Viewer* Viewer() const;
    void SetEnabled(bool Value) override;
    // Swipes go to the viewer's next and previous picture, a pinch scales the viewer.
    void Gesture(int Kind, const TvxPoint& APoint, float AValue, const TvxPoint& ASecond) override;
    void MouseLeave() override;
    bool PointerOverImage() const { return FOverImage; }

private:
    // Tells the image when the pointer enters or leaves it.
    void TrackImageHover(const TvxPoint& P);

    // "ImageDynaMouse", "ImageDynaMouseRelease" and "ImageMouseWheel" with their values.
    void Broadcast(const std::string& Command, const std::vector<std::pair<std::string, Variant>>& Values);
    void UpdateAnchor(const TvxPoint& BoxPoint);
    // Caption mode and picking take the presses on the picture.
    bool ImageTakesPresses() const;
    void HookCaptionedImage(bool On);
    bool ImageCoversBox();
    bool OpaqueChildArea(TvxVisualObject*& Child, TvxRect& Area) override;

    TvxImage32* FImage = nullptr;            // owned child
    TvxRectangle* FBackground = nullptr;     // owned child
    TvxImage32CropLayer* FCropLayer = nullptr;             // child of the image
    TvxImage32StraightenLayer* FStraightenLayer = nullptr; // child of the image
    TvxImage32MarkerLayer* FMarkerLayer = nullptr;         // child of the image
    float FBitmapScale = 1;
    bool FAutoScale = false;
    bool FShowBackground = false;
    bool FMouseScaling = true;
    TvxImage32MouseMode FMouseMode = immDynaClick;
    bool FFitted = true;
    bool FScalingAllowed = true;
    float FSavedScale = 1;
    bool FSavedFitted = true;
    bool FPressed = false;
    bool FDynaClick = false;
    bool FScaling = false;
    TvxPoint FZoomAnchor{};
    TvxPoint FPressPoint{};
    TNotifyEvent FOnChange, FOnScaleChange, FOnScrollChange;
    bool FOverImage = false;
    TvxImage32WBEvent FOnWBPointSelect;
    TNotifyEvent FOnCaptionSelect, FOnRemoveArea;
};

} // namespace zf
