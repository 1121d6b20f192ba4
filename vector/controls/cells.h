#pragma once
// Small pieces built on the controls: TvxCheckCell, the check box a grid uses as a cell (only the mark
// shows), and TvxTimeButton, a flip-clock number that counts up in its upper half and down in its lower half,
// wrapping, and repeats while held.

#include "vector/controls/check_boxes.h"
#include "vector/core/font.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxTimer;

class TvxCheckCell : public TvxCheckBox {
    ZF_CLASS(TvxCheckCell, TvxCheckBox)
public:
    explicit TvxCheckCell(TComponent* AOwner = nullptr);
    void ApplyStyle() override;
};

class TvxTimeButton : public TvxRectangle {
    ZF_CLASS(TvxTimeButton, TvxRectangle)
public:
    explicit TvxTimeButton(TComponent* AOwner = nullptr);
    ~TvxTimeButton() override;
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void Paint() override;
    virtual void DoChange();

    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    int MaxVal() const { return FMaxVal; }
    void SetMaxVal(int Value);
    int MinVal() const { return FMinVal; }
    void SetMinVal(int Value);
    int Value() const { return FValue; }
    void SetValue(int Value);
    bool RepeatClick() const { return FRepeatClick; }
    void SetRepeatClick(bool Value) { FRepeatClick = Value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    // The two digits it shows.
    std::string ValueText() const;

private:
    TvxFont* FFont = nullptr; // owned
    bool FOverUpper = false;
    bool FOverLower = false;
    int FMaxVal = 59;
    int FMinVal = 0;
    int FValue = 0;
    TvxTimer* FRepeatTimer = nullptr; // owned
    bool FRepeatClick = true;
    TNotifyEvent FOnChange;
};

} // namespace zf
