#pragma once
// TvxMacColorDial: a colour wheel with a rotary knob over it. The knob's angle turns counter-clockwise on the
// screen and the wheel's hues clockwise, so a knob at angle a points at hue 360 - a: that is the hue it
// names. Clicking the wheel turns the knob to the clicked hue.

#include <string>

#include "colour/color_wheel.h"

namespace zf {

class TvxAngleButton;

class TvxMacColorDial : public TvxLayout {
    ZF_CLASS(TvxMacColorDial, TvxLayout)
public:
    explicit TvxMacColorDial(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void DoResized() override;

    bool AutoHideBars() const;
    void SetAutoHideBars(bool Value);
    int StepAngle() const;
    // Sets the knob's snapping step, then the wheel's (which keeps it at least 2).
    void SetStepAngle(int Value);
    float Saturation() const;
    void SetSaturation(float Value);
    float Luminance() const;
    void SetLuminance(float Value);
    // "#AARRGGBB" of the knob's hue at the wheel's saturation and lightness.
    std::string Color() const;
    // Takes only the hue ("RRGGBB" reads as opaque); turns the knob without firing OnChange.
    void SetColor(const std::string& Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TvxMacColorEvent& OnColorClick() const { return FOnColorClick; }
    void SetOnColorClick(TvxMacColorEvent Value) { FOnColorClick = std::move(Value); }

    TvxMacColorWheel* Wheel() const { return FWheel; }
    TvxAngleButton* Knob() const { return FKnob; }

    virtual void DoChange();
    virtual void DoColorClick(const std::string& AColor);
    virtual void RefreshContent();

private:
    TvxMacColorWheel* FWheel = nullptr;
    TvxAngleButton* FKnob = nullptr;
    TNotifyEvent FOnChange;
    TvxMacColorEvent FOnColorClick;
};

} // namespace zf
