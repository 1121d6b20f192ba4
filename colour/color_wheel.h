#pragma once
// TvxMacColorWheel: a ring of pie segments, one per hue step, at the saturation and lightness of two small
// track bars beside and below it. A click reports, as "#AARRGGBB" text, the colour whose hue is the direction
// of the pointer seen from the centre, counted the way the segments are drawn (clockwise on the screen), so
// it is the hue under the pointer.

#include "colour/color_map.h"

namespace zf {

class TvxTrackBar;

class TvxMacColorWheel : public TvxLayout {
    ZF_CLASS(TvxMacColorWheel, TvxLayout)
public:
    explicit TvxMacColorWheel(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Loaded() override;
    void ChangeParent(TvxObject* OldParent) override;

    bool AutoHideBars() const { return FAutoHideBars; }
    void SetAutoHideBars(bool Value) { FAutoHideBars = Value; }
    int StepAngle() const { return FStepAngle; }
    // Never below 2; a different value rebuilds the segments.
    void SetStepAngle(int Value);
    float Saturation() const;
    // Stored as a whole bar value (trunc of Value x 100); the bar's change rebuilds and fires OnChanged.
    void SetSaturation(float Value);
    float Luminance() const;
    void SetLuminance(float Value);
    const TvxMacColorEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TvxMacColorEvent Value) { FOnClick = std::move(Value); }
    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent Value) { FOnChanged = std::move(Value); }

    // The centre of the segment layer in the wheel's own coordinates.
    TvxPoint WheelCenter();
    // The colour a click at a point of the segment layer reports: the hue is the angle of the point from the
    // centre, clockwise on the screen from the right (the segments' direction); the centre itself is hue 0.
    TvxColor ColorAtLayerPoint(float X, float Y);

    TvxLayout* SegmentLayer() const { return FSegments; }
    TvxTrackBar* LightnessBar() const { return FLightnessBar; }
    TvxTrackBar* SaturationBar() const { return FSaturationBar; }

    virtual void DoClick(const std::string& AColor);
    virtual void DoChanged();
    // Rebuilds the segments from StepAngle, Saturation and Luminance.
    virtual void RefreshContent();

private:
    void BarChanged();
    void FadeBars(float AOpacity);

    TvxLayout* FSideHolder = nullptr;
    TvxLayout* FBottomHolder = nullptr;
    TvxTrackBar* FLightnessBar = nullptr;
    TvxTrackBar* FSaturationBar = nullptr;
    TvxLayout* FSegments = nullptr;
    bool FAutoHideBars = false;
    int FStepAngle = 30;
    TvxMacColorEvent FOnClick;
    TNotifyEvent FOnChanged;
};

} // namespace zf
