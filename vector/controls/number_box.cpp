/*
 * Keeps a number and the text of an edit box in step. SetValue goes from number to text, limiting
 * and formatting it, while SetText goes from typed text to number and leaves the text alone.
 * Change closes an entry: it reads the text once more, limits the number and writes it back
 * formatted. Arrow keys and mouse drags add an increment through SetValue and set FNeedChange
 * before they call a Change. During a drag, PaintChildren draws a bar that shows the axis and
 * direction.
 */
#include "vector/controls/number_box.h"

#include <algorithm>
#include <cmath>

#include "platform/lcl/clipboard.h"
#include "platform/lcl/keys.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/format_settings.h"
#include "rtl/numbers.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_text_routines.h"

namespace zf {

ZF_PUBLISHED(TvxNumberBox) {
    using T = TvxNumberBox;
    c.Property("AllowMouseScroll", &T::AllowMouseScroll, &T::SetAllowMouseScroll).Default(true);
    c.Property("Value", &T::Value, &T::SetValue).Default(0.0f);
    c.Property("Min", &T::Min, &T::SetMin).Default(0.0f);
    c.Property("Max", &T::Max, &T::SetMax).Default(10.0f);
    // -1 means no padding: FormatBoxNumber then prints the plain integer.
    c.Property("ValuePaddingLength", &T::ValuePaddingLength, &T::SetValuePaddingLength).Default(-1);
    c.Property("ValueType", &T::ValueType, &T::SetValueType).Default(vxValueInteger);
    c.Property("HorzIncrement", &T::HorzIncrement, &T::SetHorzIncrement).Default(1.0f);
    c.Property("VertIncrement", &T::VertIncrement, &T::SetVertIncrement).Default(5.0f);
    c.Property("DecimalDigits", &T::DecimalDigits, &T::SetDecimalDigits).Default(2);
    c.Property("ShowCaret", &T::ShowCaret, &T::SetShowCaret).Default(true);
    c.Property("FontFill", &T::FontFill, &T::SetFontFill);
}
ZF_IMPLEMENT_CLASS(TvxHudNumberBox)

bool ReadBoxNumber(const std::string& S, float& Value) {
    // Value is written only on success, so callers may pass in a default and keep it.
    if (!vxIsNumeric(S)) return false;
    const std::string sep(1, DefaultFormatSettings().DecimalSeparator);
    double v = 0;
    // The local decimal separator becomes a point because the parser gets invariant settings: with
    // a comma as separator, "3,5" is read as 3.5.
    if (!TryStrToFloat(WideStringReplace(S, sep, ".", vxReplaceAll), v, TFormatSettings::Invariant())) return false;
    Value = static_cast<float>(v);
    return true;
}

std::string FormatBoxNumber(float Value, TvxValueType AType, int Digits, int PaddingLength) {
    // Decimals appear only for a float box with a fraction: with two digits 2.5 gives "2.50", but
    // 3 gives "3". An integer box cuts the fraction, so 2.7 gives "2".
    if (Frac(Value) != 0 && AType == vxValueFloat)
        return Format("%." + std::to_string(Digits) + "f", {static_cast<double>(Value)});
    const int64_t whole = Trunc(Value);
    if (PaddingLength == -1) return std::to_string(whole);
    // The precision pads with zeros: 5 with a length of 3 gives "005".
    return Format("%." + std::to_string(PaddingLength) + "d", {whole});
}

TvxNumberBox::TvxNumberBox(TComponent* AOwner) : TvxCustomTextBox(AOwner) {
    SetFilterChar("0123456789.,-+");
    // Written directly because SetValue(0) may return without touching the text when the value is
    // already 0.
    TvxCustomTextBox::SetText("0");
    SetValue(0);
}

void TvxNumberBox::SetValue(float X) {
    const bool decorated = (FValueType == vxValueInteger && FValuePaddingLength != -1) ||
                           (FValueType == vxValueFloat && FDecimalDigits != 0);
    // An equal value is still formatted when padding or decimals apply, since the text can differ
    // from its formatted form: "5" typed into a box padded to 3 has to become "005".
    if (X == FValue && !decorated) return;
    // Equal limits mean no limits. Otherwise std::clamp requires Min to be no greater than Max.
    FValue = FMin == FMax ? X : std::clamp(X, FMin, FMax);
    FormatValue();
    SetSelLength(0);
    Repaint();
}

// Goes past this class's SetText, which would read the rounded text back into FValue: 2.346 shown
// as "2.35" would become 2.35.
void TvxNumberBox::FormatValue() {
    StoreText(FormatBoxNumber(FValue, FValueType, FDecimalDigits, FValuePaddingLength));
}

void TvxNumberBox::SetDecimalDigits(int Value) {
    FDecimalDigits = Value;
    FormatValue();
    Repaint();
}

void TvxNumberBox::SetText(const std::string& Value) {
    // The text stays as typed: "3" on the way to "36" is below Min but no mistake yet. The value follows
    // while the number lies within Min..Max; Enter or leaving the box limits it (Change).
    const float old = FValue;
    float parsed = FValue;
    // With limits 10 to 50, typing "36" leaves the value alone at "3" and sets it at "36". Text
    // that is no number leaves it alone too.
    if (ReadBoxNumber(Value, parsed) && (FMin == FMax || (parsed >= FMin && parsed <= FMax))) FValue = parsed;
    TvxCustomTextBox::SetText(Value);
    // A typed digit that changes the value reports it at once.
    if (FValue != old && FOnChange) FOnChange(this);
}

// When the text is no number, FValue stays and FormatValue puts its text back in place of the
// entry.
void TvxNumberBox::Change() {
    float v = 0;
    if (ReadBoxNumber(Text(), v)) {
        const float was = FValue;
        // With limits 0 to 50, typing "72" left the value at 7 from the first digit. Here it
        // becomes 50, and so does the text.
        FValue = std::clamp(v, FMin, FMax);
        // The typed text gave no value while it lay outside the limits: the limited one is new.
        if (FValue != was) FNeedChange = true;
    }
    FormatValue();
    Repaint();
    TvxCustomTextBox::Change();
}

Variant TvxNumberBox::GetData() { return Variant(FValue); }

void TvxNumberBox::SetData(const Variant& Value) {
    // A variant that holds an event sets the OnChange handler instead of the value.
    if (VarIsEvent(Value)) SetOnChange(VariantToEvent(Value));
    else SetValue(static_cast<float>(Value.AsDouble()));
}

void TvxNumberBox::Step(float Delta) {
    SetValue(FValue + Delta);
    SelectAll();
    // Set before Change, which reads the value back from the text that SetValue has just
    // formatted.
    FNeedChange = true;
    if (FOnChangeTracking) FOnChangeTracking(this);
    Change();
}

void TvxNumberBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    // An exact match: Ctrl together with Shift or Alt does not count.
    const bool ctrl = Shift == TShiftState{ssCtrl};
    switch (Key) {
    case VK_UP: Step(FHorzIncrement); break;
    case VK_DOWN: Step(-FHorzIncrement); break;
    case 'C':
        if (ctrl) CopyToClipboard();
        break;
    case 'X':
        if (ctrl) CutToClipboard();
        break;
    case 'V':
        if (ctrl && FCanEdit && !FReadOnly) {
            float v = 0;
            // A paste replaces the whole value instead of inserting at the caret, and a clipboard
            // text that is no number changes nothing.
            if (ReadBoxNumber(Clipboard()->AsText(), v)) {
                SetValue(v);
                if (FOnChangeTracking) FOnChangeTracking(this);
            }
        }
        break;
    default: TvxCustomTextBox::KeyDown(Key, KeyChar, Shift); return;
    }
    // Marks the key as handled. The default branch returns earlier and leaves that to the base
    // class.
    Key = 0;
}

void TvxNumberBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxCustomTextBox::MouseDown(Button, Shift, X, Y);
    if (!FAllowMouseScroll) return;
    // The press that focuses the box never drags.
    if (Button == mbLeft && FDragArmed) {
        FDragging = true;
        FDragLastPoint = {X, Y};
        FDragVertical = false;
        FDragDelta = 0;
    }
    // Set after the test, so a press that finds it false only arms the next one.
    FDragArmed = true;
}

void TvxNumberBox::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxCustomTextBox::MouseMove(Shift, X, Y, Dx, Dy);
    if (!FAllowMouseScroll || !FDragging) return;
    float value = FValue;
    // Each move adds one increment whatever its distance, and the longer axis chooses which. From
    // (50, 20) to (52, 14) the vertical one wins, and as y grows downwards, moving up adds
    // FVertIncrement.
    if (std::abs(Y - FDragLastPoint.Y) > std::abs(X - FDragLastPoint.X)) {
        value += Y < FDragLastPoint.Y ? FVertIncrement : -FVertIncrement;
        FDragVertical = true;
        FDragDelta = Y - FDragLastPoint.Y;
    } else {
        value += X > FDragLastPoint.X ? FHorzIncrement : -FHorzIncrement;
        FDragVertical = false;
        FDragDelta = X - FDragLastPoint.X;
    }
    SetValue(value);
    FNeedChange = true;
    FDragLastPoint = {X, Y};
    TvxCustomTextBox::Change();
}

void TvxNumberBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxCustomTextBox::MouseUp(Button, Shift, X, Y);
    if (!FDragging) return;
    // Cleared before Repaint so that the bar disappears.
    FDragging = false;
    Change();
    Repaint();
}

void TvxNumberBox::PaintChildren() {
    FDragPainting = FDragging;
    TvxCustomTextBox::PaintChildren();
    FDragPainting = false;
    if (!FDragging) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    // Painting the children can leave another matrix on the canvas, and the bar is drawn in the
    // box's own coordinates.
    canvas->SetMatrix(AbsoluteMatrix());
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(0xAA505050);
    const float opacity = AbsoluteOpacity();
    TvxRect r = LocalRect();
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    if (FDragVertical) canvas->FillRect({r.Right - 5, r.Top, r.Right, r.Bottom}, 0, 0, AllCorners, opacity, vxCornerRound);
    else canvas->FillRect({r.Left, r.Bottom - 5, r.Right, r.Bottom}, 0, 0, AllCorners, opacity, vxCornerRound);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    canvas->Fill()->SetSolidColor(0xAA202020);
    if (FDragVertical) {
        const float mid = (r.Top + r.Bottom) / 2;
        // Only the sign of FDragDelta matters. The mark runs from the middle towards the movement,
        // 10 long in a box 21 high, and min and max keep its edges in order.
        const float end = FDragDelta > 0 ? mid + Height() / 2.1f : mid - Height() / 2.1f;
        if (FDragDelta != 0)
            canvas->FillRect({r.Right - 4, std::min(mid, end), r.Right, std::max(mid, end)}, 0, 0, AllCorners, opacity,
                             vxCornerRound);
    } else {
        const float mid = (r.Left + r.Right) / 2;
        const float end = FDragDelta > 0 ? mid + Width() / 2.1f : mid - Width() / 2.1f;
        if (FDragDelta != 0)
            canvas->FillRect({std::min(mid, end), r.Bottom - 4, std::max(mid, end), r.Bottom}, 0, 0, AllCorners,
                             opacity, vxCornerRound);
    }
}

} // namespace zf
