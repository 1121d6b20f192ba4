#include "vector/controls/compound.h"

#include <cmath>

#include "rtl/format.h"
#include "vector/controls/dials.h"
#include "vector/controls/image_control.h"
#include "vector/controls/memo.h"
#include "vector/controls/number_box.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/core/bounds.h"

namespace zf {

namespace {
template <class C, class P> void PublishPart(TClassBuilder<C>& c, const char* Name, P* (C::*Getter)() const) {
    c.Property(Name, [Getter](const C& o) -> TComponent* { return (o.*Getter)(); });
}
} // namespace

ZF_PUBLISHED(TvxCompoundControl) {
    using C = TvxCompoundControl;
    PublishPart(c, "TextLabel", &C::TextLabel);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}
ZF_PUBLISHED(TvxCompoundTrackBar) {
    using C = TvxCompoundTrackBar;
    PublishPart(c, "TrackBar", &C::TrackBar);
    PublishPart(c, "ValueLabel", &C::ValueLabel);
    c.Property("Value", &C::Value, &C::SetValue);
    c.Property("DecimalDigits", &C::DecimalDigits, &C::SetDecimalDigits).Default(2);
    c.Property("Suffix", &C::Suffix, &C::SetSuffix).Kind(tkWString);
}
ZF_PUBLISHED(TvxCompoundAngleBar) {
    using C = TvxCompoundAngleBar;
    PublishPart(c, "AngleButton", &C::AngleButton);
    PublishPart(c, "ValueLabel", &C::ValueLabel);
    c.Property("Value", &C::Value, &C::SetValue);
}
ZF_PUBLISHED(TvxCompoundTextBox) {
    using C = TvxCompoundTextBox;
    PublishPart(c, "TextBox", &C::TextBox);
    c.Property("Value", &C::Value, &C::SetValue).Kind(tkWString);
}
ZF_PUBLISHED(TvxCompoundMemo) {
    using C = TvxCompoundMemo;
    PublishPart(c, "Memo", &C::Memo);
    c.Property("Value", &C::Value, &C::SetValue).Kind(tkWString);
}
ZF_PUBLISHED(TvxCompoundNumberBox) {
    using C = TvxCompoundNumberBox;
    PublishPart(c, "NumberBox", &C::NumberBox);
    c.Property("Value", &C::Value, &C::SetValue);
}
ZF_PUBLISHED(TvxCompoundPopupBox) {
    using C = TvxCompoundPopupBox;
    PublishPart(c, "PopupBox", &C::PopupBox);
    c.Property("Value", &C::Value, &C::SetValue);
}
ZF_PUBLISHED(TvxCompoundColorButton) {
    using C = TvxCompoundColorButton;
    PublishPart(c, "ColorButton", &C::ColorButton);
    c.Property("Value", &C::Value, &C::SetValue);
}
ZF_PUBLISHED(TvxCompoundImage) {
    using C = TvxCompoundImage;
    PublishPart(c, "Image", &C::Image);
}

// --- the shared parts ---------------------------------------------------------------------------------------

TvxCompoundControl::TvxCompoundControl(TComponent* AOwner) : TvxControl(AOwner) {
    SetWidth(200);
    FTextLabel = MakePart<TvxLabel>(this, "TextLabel");
    FTextLabel->SetText("Caption");
    FTextLabel->SetAlign(vaLeft);
    FTextLabel->SetWidth(70);
    FTextLabel->SetTextAlign(vxTextAlignFar);
    FTextLabel->SetLabelWordWrap(false);
    FTextLabel->Padding()->SetRight(5);
}

template <class T> T* TvxCompoundControl::MakePart(TvxObject* Parent, const char* Name) {
    T* part = Create<T>(this);
    if (Name) part->SetName(Name);
    Parent->AddObject(part);
    part->SetLocked(true);
    part->SetStored(false);
    part->SetSubComponent(true);
    return part;
}

template <class T> T* TvxCompoundControl::MakeCentredPart(const char* Name) {
    T* part = MakePart<T>(MakeContainer(vaClient), Name);
    part->SetAlign(vaVertCenter);
    part->SetOnChange([this](TObject* S) { Changed(S); });
    return part;
}

TvxValueLabel* TvxCompoundControl::MakeValueLabel() {
    auto* label = MakePart<TvxValueLabel>(MakeContainer(vaRight), "ValueLabel");
    label->SetText("0");
    label->SetAlign(vaVertCenter);
    label->Padding()->SetLeft(5);
    return label;
}

TvxControl* TvxCompoundControl::MakeContainer(TvxAlign Align) {
    auto* box = MakePart<TvxControl>(this);
    box->SetAlign(Align);
    return box;
}

// --- track bar and angle bar ----------------------------------------------------------------------------

TvxCompoundTrackBar::TvxCompoundTrackBar(TComponent* AOwner) : TvxCompoundControl(AOwner) {
    SetHeight(20);
    FValueLabel = MakeValueLabel();
    FTrackBar = MakePart<TvxTrackBar>(MakeContainer(vaClient), "TrackBar");
    FTrackBar->SetAlign(vaVertCenter);
    FTrackBar->SetOnChange([this](TObject* S) {
        RenewText();
        Changed(S);
    });
    FTrackBar->SetOnTracking([this](TObject*) { RenewText(); });
}

float TvxCompoundTrackBar::Value() const { return FTrackBar->Value(); }

void TvxCompoundTrackBar::SetValue(float Value) {
    FTrackBar->SetValue(Value);
    RenewText();
}

void TvxCompoundTrackBar::SetDecimalDigits(int Value) {
    if (FDecimalDigits == Value) return;
    FDecimalDigits = Value;
    RenewText();
}

void TvxCompoundTrackBar::SetSuffix(const std::string& Value) {
    if (FSuffix == Value) return;
    FSuffix = Value;
    RenewText();
}

void TvxCompoundTrackBar::RenewText() {
    const float frequency = FTrackBar->Frequency();
    std::string text;
    if (frequency == 0 || frequency != std::trunc(frequency))
        text = Format("%." + std::to_string(FDecimalDigits) + "f", {static_cast<double>(FTrackBar->Value())});
    else text = std::to_string(static_cast<int64_t>(std::trunc(FTrackBar->Value())));
    FValueLabel->SetText(text + FSuffix);
}

TvxCompoundAngleBar::TvxCompoundAngleBar(TComponent* AOwner) : TvxCompoundControl(AOwner) {
    SetHeight(20);
    FValueLabel = MakeValueLabel();
    FAngleButton = MakePart<TvxAngleButton>(MakeContainer(vaClient), "AngleBar");
    FAngleButton->SetAlign(vaFit);
    FAngleButton->SetOnChange([this](TObject* S) {
        Changed(S);
        RenewText();
    });
}

float TvxCompoundAngleBar::Value() const { return FAngleButton->Value(); }

void TvxCompoundAngleBar::SetValue(float Value) {
    FAngleButton->SetValue(Value);
    RenewText();
}

void TvxCompoundAngleBar::RenewText() {
    FValueLabel->SetText(std::to_string(static_cast<int64_t>(std::trunc(FAngleButton->Value()))) + "\u00B0");
}

// --- text box, memo, number box, popup box, colour button, image ------------------------------------------------

TvxCompoundTextBox::TvxCompoundTextBox(TComponent* AOwner) : TvxCompoundControl(AOwner) {
    SetHeight(21);
    FTextBox = MakeCentredPart<TvxTextBox>("TextBox");
}

std::string TvxCompoundTextBox::Value() const { return FTextBox->Text(); }
void TvxCompoundTextBox::SetValue(const std::string& Value) { FTextBox->SetText(Value); }

TvxCompoundMemo::TvxCompoundMemo(TComponent* AOwner) : TvxCompoundControl(AOwner) {
    SetHeight(60);
    FMemo = MakePart<TvxMemo>(this, "Memo");
    FMemo->SetAlign(vaClient);
    FMemo->SetOnChange([this](TObject* S) { Changed(S); });
}

std::string TvxCompoundMemo::Value() const { return FMemo->Text(); }
void TvxCompoundMemo::SetValue(const std::string& Value) { FMemo->SetText(Value); }

TvxCompoundNumberBox::TvxCompoundNumberBox(TComponent* AOwner) : TvxCompoundControl(AOwner) {
    SetHeight(21);
    FNumberBox = MakeCentredPart<TvxNumberBox>("NumberBox");
}

float TvxCompoundNumberBox::Value() const { return FNumberBox->Value(); }
void TvxCompoundNumberBox::SetValue(float Value) { FNumberBox->SetValue(Value); }

TvxCompoundPopupBox::TvxCompoundPopupBox(TComponent* AOwner) : TvxCompoundControl(AOwner) {
    SetHeight(21);
    FPopupBox = MakeCentredPart<TvxPopupBox>("PopupBox");
}

int TvxCompoundPopupBox::Value() const { return FPopupBox->ItemIndex(); }
void TvxCompoundPopupBox::SetValue(int Value) { FPopupBox->SetItemIndex(Value); }

TvxCompoundColorButton::TvxCompoundColorButton(TComponent* AOwner) : TvxCompoundControl(AOwner) {
    SetHeight(21);
    TvxControl* box = MakeContainer(vaLeft);
    box->SetWidth(60);
    FColorButton = MakePart<TvxColorButton>(box, "ColorButton");
    FColorButton->SetAlign(vaVertCenter);
    FColorButton->SetOnChange([this](TObject* S) { Changed(S); });
}

std::string TvxCompoundColorButton::Value() const { return FColorButton->Color(); }
void TvxCompoundColorButton::SetValue(const std::string& Value) { FColorButton->SetColor(Value); }

TvxCompoundImage::TvxCompoundImage(TComponent* AOwner) : TvxCompoundControl(AOwner) {
    SetHeight(60);
    FImage = MakePart<TvxImageControl>(this, "Image");
    FImage->SetAlign(vaClient);
}

} // namespace zf
