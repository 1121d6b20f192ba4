#pragma once
// Value controls drawn as objects: TvxAngleButton is a round dial whose value is the direction from its
// centre to the pointer; TvxColorButton is a push button showing a colour in its style's "fill" part.

#include "vector/controls/buttons.h"

namespace zf {

class TvxBounds;
class TvxShape;

class TvxAngleButton : public TvxControl {
    ZF_CLASS(TvxAngleButton, TvxControl)
public:
    explicit TvxAngleButton(TComponent* AOwner = nullptr);
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void ApplyStyle() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

    float Value() const { return FValue; }
    // Snapped to Frequency; no range.
    void SetValue(float X);
    float Frequency() const { return FFrequency; }
    void SetFrequency(float Value) { FFrequency = Value; }
    bool Tracking() const { return FTracking; }
    void SetTracking(bool Value) { FTracking = Value; }
    bool ShowValue() const { return FShowValue; }
    void SetShowValue(bool Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    // The value rounded to a whole number with a degree sign.
    std::string ValueText() const;

private:
    void UpdateTexts();
    bool FPressing = false;
    TNotifyEvent FOnChange;
    float FOldValue = 0;
    float FValue = 0;
    float FFrequency = 0;
    bool FTracking = true;
    bool FShowValue = false;
};

class TvxHudAngleButton : public TvxAngleButton {
    ZF_CLASS(TvxHudAngleButton, TvxAngleButton)
public:
    using TvxAngleButton::TvxAngleButton;
};

using TvxOpenColorDialogEvent = std::function<void(TObject* Sender, bool& Handled)>;

class TvxColorButton : public TvxCustomButton {
    ZF_CLASS(TvxColorButton, TvxCustomButton)
public:
    explicit TvxColorButton(TComponent* AOwner = nullptr);
    ~TvxColorButton() override;
    void Click() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    // Fires OnOpenColorDialog; answers whether the handler took the choice over.
    virtual bool DoOpenColorDialog();

    const std::string& Color() const { return FColor; }
    // Every write outside loading fires OnChange, even of the same colour.
    void SetColor(const std::string& Value);
    float Radius() const { return FRadius; }
    void SetRadius(float Value);
    TvxBounds* RectPadding() const { return FRectPadding; }
    void SetRectPadding(TvxBounds* Value);
    bool UseStandardDialog() const { return FUseStandardDialog; }
    void SetUseStandardDialog(bool Value) { FUseStandardDialog = Value; }
    const TvxOpenColorDialogEvent& OnOpenColorDialog() const { return FOnOpenColorDialog; }
    void SetOnOpenColorDialog(TvxOpenColorDialogEvent Value) { FOnOpenColorDialog = std::move(Value); }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    TvxShape* FillPart() const { return FFillPart; }

private:
    TvxShape* FFillPart = nullptr;
    std::string FColor = "#FF000000";
    TvxOpenColorDialogEvent FOnOpenColorDialog;
    float FRadius = 0;
    TvxBounds* FRectPadding = nullptr; // owned
    bool FUseStandardDialog = true;
    TNotifyEvent FOnChange;
};

} // namespace zf
