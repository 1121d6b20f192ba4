/*
 * Keeps a number and its text in step on top of a text box. SetText takes readable input into
 * FValue as it stands, while SetValue and Change bring the number within FMin and FMax and rewrite
 * the text. Button clicks run ButtonStep, which ends in the commit by Change; the arrow keys call
 * SetValue and then FOnChange themselves. The buttons belong to the style, so their pointers hold
 * only from ApplyStyle to FreeStyle.
 */
#include "vector/controls/spin_box.h"

#include <algorithm>

#include "platform/lcl/keys.h"
#include "rtl/float_text.h"
#include "rtl/numbers.h"
#include "vector/controls/buttons.h"
#include "vector/scene/kit_registry.h"

namespace zf {

ZF_PUBLISHED(TvxSpinBox) {
    using T = TvxSpinBox;
    c.Property("Value", &T::Value, &T::SetValue).Default(0.0f);
    c.Property("Min", &T::Min, &T::SetMin).Default(0.0f);
    c.Property("Max", &T::Max, &T::SetMax).Default(10.0f);
    c.Property("ValueType", &T::ValueType, &T::SetValueType).Default(vxValueInteger);
    c.Property("Increment", &T::Increment, &T::SetIncrement).Default(1.0f);
    c.Property("DecimalDigits", &T::DecimalDigits, &T::SetDecimalDigits).Default(2);
    c.Property("TextAlign", &T::TextAlign, &T::SetTextAlign).Default(vxTextAlignCenter);
    c.Property("ShowCaret", &T::ShowCaret, &T::SetShowCaret).Default(true);
}
ZF_IMPLEMENT_CLASS(TvxHudSpinBox)

TvxSpinBox::TvxSpinBox(TComponent* AOwner) : TvxCustomTextBox(AOwner) {
    SetTextAlign(vxTextAlignCenter);
    SetFilterChar("0123456789.,-+");
    // FValue already starts at 0, so SetValue(0) returns at once and the first text has to be set
    // here.
    TvxCustomTextBox::SetText("0");
    SetValue(0);
}

// The limits come after the comparison: with FMax 10, a call with 15 stores 10 and shows that.
// FOnChange is not called here, so KeyDown does it itself.
void TvxSpinBox::SetValue(float X) {
    if (X == FValue) return;
    FValue = X;
    if (FValue > FMax) FValue = FMax;
    else if (FValue < FMin) FValue = FMin;
    StoreText(FormatBoxNumber(FValue, FValueType, FDecimalDigits));
    SetSelLength(0);
    Repaint();
}

void TvxSpinBox::SetValueType(TvxValueType Value) {
    if (Value == FValueType) return;
    FValueType = Value;
    // An integer box cannot use a fractional step: 0.5 becomes 1, while 2 stays.
    if (Value == vxValueInteger && Frac(FIncrement) != 0) FIncrement = 1;
}

void TvxSpinBox::SetText(const std::string& Value) {
    const float old = FValue;
    float parsed = 0;
    // Not limited while typing: the commit limits.
    if (ReadBoxNumber(Value, parsed)) FValue = parsed;
    TvxCustomTextBox::SetText(Value);
    if (FValue != old && FOnChange) FOnChange(this);
}

void TvxSpinBox::Change() {
    double v = 0;
    // Unreadable text leaves FValue alone, and the text is then rewritten from it. std::clamp
    // needs FMin not above FMax.
    if (TryStrToFloat(Text(), v)) FValue = std::clamp(static_cast<float>(v), FMin, FMax);
    // The commit shows a fraction in the general form (1.5, not 1.50).
    if (Frac(FValue) != 0 && FValueType == vxValueFloat)
        StoreText(FloatToStrF(static_cast<double>(FValue), ffGeneral, 15, 0));
    else
        StoreText(std::to_string(Trunc(FValue)));
    Repaint();
    TvxCustomTextBox::Change();
}

Variant TvxSpinBox::GetData() { return Variant(FValue); }

void TvxSpinBox::SetData(const Variant& Value) {
    if (VarIsEvent(Value)) SetOnChange(VariantToEvent(Value));
    else SetValue(static_cast<float>(Value.AsDouble()));
}

void TvxSpinBox::ButtonStep(float Delta) {
    SetFocus();
    // Change reads the number back from the text, so SetValue has to store the text first.
    SetValue(FValue + Delta);
    FNeedChange = true;
    Change();
}

void TvxSpinBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (Key != VK_UP && Key != VK_DOWN) {
        TvxCustomTextBox::KeyDown(Key, KeyChar, Shift);
        return;
    }
    SetValue(FValue + (Key == VK_UP ? FIncrement : -FIncrement));
    // Reported at every press, also at the limits.
    if (FOnChange) FOnChange(this);
    // Zero marks the key as handled.
    Key = 0;
}

void TvxSpinBox::ApplyStyle() {
    TvxCustomTextBox::ApplyStyle();
    if (FMinusButton && FPlusButton) return;
    if (auto* minus = dynamic_cast<TvxCustomButton*>(FindResource("minusbutton"))) {
        FMinusButton = minus;
        // The handler reads FIncrement at each click, so a later SetIncrement needs no new hook.
        minus->SetOnClick([this](TObject*) { ButtonStep(-FIncrement); });
    }
    if (auto* plus = dynamic_cast<TvxCustomButton*>(FindResource("plusbutton"))) {
        FPlusButton = plus;
        plus->SetOnClick([this](TObject*) { ButtonStep(FIncrement); });
    }
    if (FHotDisplay) HotButtons(true);
}

void TvxSpinBox::FreeStyle() {
    TvxCustomTextBox::FreeStyle();
    FMinusButton = nullptr;
    FPlusButton = nullptr;
}

void TvxSpinBox::HotButtons(bool Animated) {
    // The target opacity stays at half or more: FHotOpacity 0 gives 0.5, and 1 gives 1.
    const float opacity = std::max(FHotOpacity, 0.5f);
    for (TvxCustomButton* b : {FMinusButton, FPlusButton}) {
        if (!b) continue;
        if (Animated) b->AnimateFloat("Opacity", opacity, 0.2f);
        else b->SetOpacity(opacity);
    }
}

void TvxSpinBox::UpdateHotDisplay(bool Hot, bool Animated) {
    TvxCustomTextBox::UpdateHotDisplay(Hot, Animated);
    HotButtons(Animated);
}

} // namespace zf
