#pragma once
// TvxNumberBox edits one number as text: it keeps Value between Min and Max, shows it as an integer
// (optionally zero-padded) or with fixed decimals, steps it with the arrow keys and with mouse drags over
// the box (from the second press on), and draws a small indicator of the drag's direction while dragging.

#include "vector/controls/text_box.h"

namespace zf {

enum TvxValueType { vxValueInteger, vxValueFloat };
ZF_ENUM_NAMES(TvxValueType, "vxValueInteger", "vxValueFloat")

// Number texts the numeric boxes share. A text with the locale's decimal separator (or ".") read as a
// number; false when it is none.
bool ReadBoxNumber(const std::string& S, float& Value);
// Value with Digits decimals when it has a fraction and AType is vxValueFloat, else its integer part
// (zero-padded to PaddingLength digits unless that is -1).
std::string FormatBoxNumber(float Value, TvxValueType AType, int Digits, int PaddingLength = -1);

class TvxNumberBox : public TvxCustomTextBox {
    ZF_CLASS(TvxNumberBox, TvxCustomTextBox)
public:
    explicit TvxNumberBox(TComponent* AOwner = nullptr);

    virtual void SetValue(float X);
    // Writes the text from Value without events.
    virtual void FormatValue();
    void SetText(const std::string& Value) override;
    void Change() override;
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void PaintChildren() override;

    float Value() const { return FValue; }
    // Keeps X as the value: no limits, no text, no events.
    void StoreValue(float X) { FValue = X; }
    float Min() const { return FMin; }
    void SetMin(float Value) { FMin = Value; }
    float Max() const { return FMax; }
    void SetMax(float Value) { FMax = Value; }
    bool AllowMouseScroll() const { return FAllowMouseScroll; }
    void SetAllowMouseScroll(bool Value) { FAllowMouseScroll = Value; }
    int ValuePaddingLength() const { return FValuePaddingLength; }
    void SetValuePaddingLength(int Value) { FValuePaddingLength = Value; }
    TvxValueType ValueType() const { return FValueType; }
    void SetValueType(TvxValueType Value) { FValueType = Value; }
    float HorzIncrement() const { return FHorzIncrement; }
    void SetHorzIncrement(float Value) { FHorzIncrement = Value; }
    float VertIncrement() const { return FVertIncrement; }
    void SetVertIncrement(float Value) { FVertIncrement = Value; }
    int DecimalDigits() const { return FDecimalDigits; }
    void SetDecimalDigits(int Value);
    bool Dragging() const { return FDragging; }

protected:
    // Up and Down: a step, everything selected, a pending change committed at once.
    void Step(float Delta);

    bool FAllowMouseScroll = true;
    float FValue = 0;
    float FMin = 0;
    float FMax = 10;
    int FValuePaddingLength = -1;
    TvxValueType FValueType = vxValueInteger;
    float FHorzIncrement = 1;
    float FVertIncrement = 5;
    int FDecimalDigits = 2;
    bool FDragArmed = false;
    bool FDragging = false;
    TvxPoint FDragLastPoint{};
    bool FDragVertical = false;
    float FDragDelta = 0;
};

class TvxHudNumberBox : public TvxNumberBox {
    ZF_CLASS(TvxHudNumberBox, TvxNumberBox)
public:
    using TvxNumberBox::TvxNumberBox;
};

} // namespace zf
