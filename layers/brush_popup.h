#pragma once
// TvxLayerBrushPopup: the small dark popup in which the user sets the size, softness and opacity of the mask
// brush and sees its tip. It edits a brush of its own and reports every change; the layered image copies
// that brush into its tools.

#include <string>

#include "layers/mask_brush.h"
#include "vector/controls/popups.h"

namespace zf {

class TvxBrush;
class TvxFont;
class TvxLayout;
class TvxMacListBox;
class TvxNumberBox;
class TvxRectangle;
class TvxTrackBar;

class TvxLayerBrushPopup : public TvxPopup {
    ZF_CLASS(TvxLayerBrushPopup, TvxPopup)
public:
    explicit TvxLayerBrushPopup(TComponent* AOwner = nullptr);
    ~TvxLayerBrushPopup() override;
    void AfterConstruction() override;

    // The modal loop, then the sliders follow the brush.
    int PopupModal() override;
    // Raises OnChange unless the popup is updating.
    virtual void DoChange();
    // The three sliders take the brush's values, without reporting.
    virtual void UpdateControls();

    TvxLayerBrush* Brush() const { return FBrush; }
    bool ShowPresets() const { return FShowPresets; }
    void SetShowPresets(bool Value);
    // The factor the opacity track's value is taken by; only kept here, for the code that reads the track.
    float OpacityScale() const { return FOpacityScale; }
    void SetOpacityScale(float Value) { FOpacityScale = Value; }
    TvxBrush* FontColor() const { return FFontColor; }
    TvxFont* Font() const { return FFont; }
    TvxTrackBar* SizeTrack() const { return FSizeTrack; }
    TvxTrackBar* SoftnessTrack() const { return FSoftnessTrack; }
    TvxTrackBar* OpacityTrack() const { return FOpacityTrack; }
    TvxRectangle* Preview() const { return FPreview; }
    TvxMacListBox* PresetsList() const { return FPresetsList; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    // Called last by the set-up.
    virtual void SetupDone() {}

private:
    void BuildLayout();
    void TrackChanged(TObject* Sender);
    void BrushChanged();
    void FontChanged();
    void PaintPreview(TvxCanvas* Canvas, const TvxRect& ARect);

    TvxRectangle* FBackground = nullptr;
    TvxLayerBrush* FBrush;     // owned
    TvxLayout* FControlsArea = nullptr;
    TvxRectangle* FPreview = nullptr;
    TvxBrush* FFontColor;      // owned
    TvxFont* FFont;            // owned
    TvxLayout* FPreviewArea = nullptr;
    TvxMacListBox* FPresetsList = nullptr;
    TvxRectangle* FPresetsPanel = nullptr;
    bool FShowPresets = false;
    float FOpacityScale = 1;
    TvxLayout* FUpperArea = nullptr;
    TvxTrackBar* FSizeTrack = nullptr;
    TvxTrackBar* FSoftnessTrack = nullptr;
    TvxTrackBar* FOpacityTrack = nullptr;
    TNotifyEvent FOnChange;
};

// The preview's note when the tip is shown smaller than it is: "scale: " and the ratio, or "" at full size.
std::string BrushPreviewScaleText(float Ratio);

} // namespace zf
