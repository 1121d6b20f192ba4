#pragma once
// TvxGradientEdit edits the stops of a gradient along a bar: a click on a marker selects a stop, dragging
// moves it (keeping the stops ordered), a click on the bar adds one, and a release far below the control
// removes the dragged one. The selected stop's colour is shown in a linked colour picker.

#include "vector/controls/colour_chooser.h"
#include "vector/core/gradient.h"

namespace zf {

class TvxGradientEdit : public TvxControl {
    ZF_CLASS(TvxGradientEdit, TvxControl)
public:
    explicit TvxGradientEdit(TComponent* AOwner = nullptr);
    ~TvxGradientEdit() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void Paint() override;
    // OnChange, then UpdateGradient.
    virtual void DoChanged();
    // Shows the selected stop's colour in the picker.
    void UpdateGradient();

    TvxGradient* Gradient() const { return FGradient; }
    void SetGradient(TvxGradient* Value);
    int CurrentPoint() const { return FCurrentPoint; }
    void SetCurrentPoint(int Value);
    bool CanAddDel() const { return FCanAddDel; }
    void SetCanAddDel(bool Value) { FCanAddDel = Value; }
    TvxColorPicker* ColorPicker() const { return FColorPicker; }
    void SetColorPicker(TvxColorPicker* Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnSelectPoint() const { return FOnSelectPoint; }
    void SetOnSelectPoint(TNotifyEvent Value) { FOnSelectPoint = std::move(Value); }
    // The 10 x 10 marker under the bar; empty for an index outside the stops.
    TvxRect PointRect(int Index);
    bool Removing() const { return FRemoving; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    float OffsetAt(float X) const;

    TvxGradient* FGradient = nullptr; // owned
    int FCurrentPoint = 0;
    bool FCanAddDel = true;
    TvxColorPicker* FColorPicker = nullptr;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnSelectPoint;
    TvxBitmap* FBitmap = nullptr; // owned cache
    bool FMoving = false;
    bool FRemoving = false;
};

} // namespace zf
