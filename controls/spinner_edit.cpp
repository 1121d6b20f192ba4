#include "controls/spinner_edit.h"

#include "controls/up_down.h"
#include "helpers/number_texts.h"
#include "platform/lcl/keys.h"
#include "rtl/float_text.h"
#include "rtl/format_settings.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxSpinnerEdit) {
    using C = TvxSpinnerEdit;
    c.Property("Min", &C::Min, &C::SetMin);
    c.Property("Max", &C::Max, &C::SetMax);
    c.Property("Value", &C::Value, &C::SetValue);
}
ZF_PUBLISHED(TvxPopupTextBox) {
    using C = TvxPopupTextBox;
    c.Property("OnTyping", &C::OnTyping, &C::SetOnTyping);
}

TvxSpinnerEdit::TvxSpinnerEdit(TComponent* AOwner) : TvxTextBox(AOwner) {}

void TvxSpinnerEdit::AfterConstruction() {
    TvxTextBox::AfterConstruction();
    SetTextAlign(vxTextAlignNear);
    FArrows = Create<TvxUpDown>(nullptr);
    FArrows->SetStored(false);
    FArrows->SetLocked(true);
    FArrows->SetSubComponent(true);
    FArrows->SetMin(0);
    FArrows->SetMax(10);
    FArrows->SetAlign(vaRight);
    FArrows->SetOnChange([this](TObject* Sender) { SpinnerChange(Sender); });
    AddObject(FArrows);
}

void TvxSpinnerEdit::BeforeDestruction() {
    // The arrows have no owner: they leave the children before the text box's tear-down frees those.
    if (FArrows) {
        RemoveObject(FArrows);
        FreeAndNil(FArrows);
    }
    TvxTextBox::BeforeDestruction();
}

float TvxSpinnerEdit::Min() const { return FArrows ? FArrows->Min() : 0; }
void TvxSpinnerEdit::SetMin(float Value) {
    if (FArrows) FArrows->SetMin(Value);
}
float TvxSpinnerEdit::Max() const { return FArrows ? FArrows->Max() : 0; }
void TvxSpinnerEdit::SetMax(float Value) {
    if (FArrows) FArrows->SetMax(Value);
}
float TvxSpinnerEdit::Value() const { return FArrows ? FArrows->Value() : 0; }

void TvxSpinnerEdit::SetValue(float Value) {
    if (!FArrows) return;
    FArrows->SetValue(Value);
    SetText(FloatToStr(Value, DefaultFormatSettings()));
}

void TvxSpinnerEdit::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (FArrows && Key == VK_UP) FArrows->Up();
    else if (FArrows && Key == VK_DOWN) FArrows->Down();
    TvxTextBox::KeyDown(Key, KeyChar, Shift);
}

void TvxSpinnerEdit::SpinnerChange(TObject*) {
    if (IsDestroying()) return;
    if (CanFocused()) SetFocus();
    SetText(FloatToStr(FArrows->Value(), DefaultFormatSettings()));
}

void TvxSpinnerEdit::SetText(const std::string& Value) {
    TvxTextBox::SetText(Value);
    double number = 0;
    if (FArrows && IsValidNumberString(Text(), false) && TryStrToFloat(Text(), number, DefaultFormatSettings()))
        FArrows->SetValue(float(number));
}

TvxRectangle* AddFieldFrame(TvxLayout* Box) {
    auto* frame = Create<TvxRectangle>(Box);
    frame->Fill()->SetStyle(vxBrushNone);
    frame->Stroke()->SetStyle(vxBrushSolid);
    frame->SetStrokeThickness(1);
    frame->SetAlign(vaClient);
    frame->SetStored(false);
    frame->SetLocked(true);
    Box->AddObject(frame);
    return frame;
}

TvxSpinnerEdit* AddSpinnerField(TvxLayout* Box, TvxFont* Font, float Width, float Min, float Max, TNotifyEvent OnChange) {
    auto* field = Create<TvxSpinnerEdit>(Box);
    field->SetAlign(vaLeft);
    field->SetWidth(Width);
    field->SetMin(Min);
    field->SetMax(Max);
    field->SetDisableFocusEffect(true);
    field->SetStored(false);
    field->SetLocked(true);
    field->SetFont(Font);
    // On commit, not per keystroke: padding while typing would keep a year from being typed.
    field->SetOnChange(std::move(OnChange));
    Box->AddObject(field);
    return field;
}

TvxPopupTextBox::TvxPopupTextBox(TComponent* AOwner) : TvxPopupBox(AOwner) {}

void TvxPopupTextBox::AfterConstruction() {
    TvxPopupBox::AfterConstruction();
    FEditor = Create<TvxTextBox>(nullptr);
    FEditor->SetAlign(vaLeft);
    FEditor->SetStored(false);
    FEditor->SetSubComponent(true);
    FEditor->SetDisableFocusEffect(true);
    FEditor->SetOnChangeTracking([this](TObject*) {
        if (FOnChange) FOnChange(this);
    });
    AddObject(FEditor);
}

void TvxPopupTextBox::BeforeDestruction() {
    if (FEditor) {
        RemoveObject(FEditor);
        FreeAndNil(FEditor);
    }
    TvxPopupBox::BeforeDestruction();
}

void TvxPopupTextBox::Realign() {
    TvxPopupBox::Realign();
    // The right 16 units stay for the style's drop-down arrow.
    if (FEditor) FEditor->SetWidth(Width() - 16);
}

void TvxPopupTextBox::SetHotDisplay(bool Value) {
    TvxPopupBox::SetHotDisplay(Value);
    if (FEditor) FEditor->SetHotDisplay(Value);
}

void TvxPopupTextBox::SetText(const std::string& Value) {
    if (FItems->Count() > 0) FItemIndex = FItems->IndexOf(Value);
    if (FEditor) FEditor->SetText(Value);
}

std::string TvxPopupTextBox::Text() const { return FEditor ? FEditor->Text() : std::string(); }

const TNotifyEvent& TvxPopupTextBox::OnTyping() const { return FEditor->OnTyping(); }
void TvxPopupTextBox::SetOnTyping(TNotifyEvent Value) { FEditor->SetOnTyping(std::move(Value)); }

} // namespace zf
