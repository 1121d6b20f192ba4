#pragma once
// TvxSpinBox is a text box for a number with a minus button on its left and a plus button on its right,
// both taken from its style; buttons and the Up and Down keys step Value by Increment within [Min, Max].

#include "vector/controls/number_box.h"

namespace zf {

class TvxCustomButton;

class TvxSpinBox : public TvxCustomTextBox {
    ZF_CLASS(TvxSpinBox, TvxCustomTextBox)
public:
    explicit TvxSpinBox(TComponent* AOwner = nullptr);

    void SetValue(float X);
    void SetText(const std::string& Value) override;
    void Change() override;
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void UpdateHotDisplay(bool Hot, bool Animated) override;

    float Value() const { return FValue; }
    float Min() const { return FMin; }
    void SetMin(float Value) { FMin = Value; }
    float Max() const { return FMax; }
    void SetMax(float Value) { FMax = Value; }
    TvxValueType ValueType() const { return FValueType; }
    void SetValueType(TvxValueType Value);
    float Increment() const { return FIncrement; }
    void SetIncrement(float Value) { FIncrement = Value; }
    int DecimalDigits() const { return FDecimalDigits; }
    void SetDecimalDigits(int Value) { FDecimalDigits = Value; }
    TvxCustomButton* MinusButton() const { return FMinusButton; }
    TvxCustomButton* PlusButton() const { return FPlusButton; }

protected:
    // A button's step: focus, the new value, a pending change committed.
    void ButtonStep(float Delta);
    void HotButtons(bool Animated);

    float FValue = 0;
    float FMin = 0;
    float FMax = 10;
    TvxValueType FValueType = vxValueInteger;
    float FIncrement = 1;
    int FDecimalDigits = 2;
    TvxCustomButton* FMinusButton = nullptr; // part of the applied style
    TvxCustomButton* FPlusButton = nullptr;  // part of the applied style
};

class TvxHudSpinBox : public TvxSpinBox {
    ZF_CLASS(TvxHudSpinBox, TvxSpinBox)
public:
    using TvxSpinBox::TvxSpinBox;
};

} // namespace zf
