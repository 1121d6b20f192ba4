#include "vector/controls/combo_track.h"

#include "rtl/float_text.h"
#include "vector/controls/buttons.h"
#include "vector/controls/tracks.h"
#include "vector/core/bounds.h"
#include "vector/core/geometry.h"
#include "vector/core/vx_numbers.h"

namespace zf {

ZF_PUBLISHED(TvxComboTrackBar) {
    using T = TvxComboTrackBar;
    c.Property("Min", &T::Min, &T::SetMin).Default(0.0f);
    c.Property("Max", &T::Max, &T::SetMax).Default(100.0f);
    c.Property("Value", &T::Value, &T::SetValue).Default(0.0f);
    c.Property("Frequency", &T::Frequency, &T::SetFrequency).Default(1.0f);
    c.Property("Text", &T::Text, &T::SetText).Kind(tkWString);
}
ZF_IMPLEMENT_CLASS(TvxHudComboTrackBar)

ZF_PUBLISHED(TvxTextBoxClearBtn) {
    using T = TvxTextBoxClearBtn;
    c.Property("Password", &T::Password, &T::SetPassword).Default(false);
    c.Property("Text", &T::Text, &T::SetText).Kind(tkWString);
}

// --- combo track bar --------------------------------------------------------------------------------------

TvxComboTrackBar::TvxComboTrackBar(TComponent* AOwner) : TvxCustomTextBox(AOwner) {
    SetFilterChar("0123456789.,-+");
    TvxCustomTextBox::SetText("0");
    SetWidth(100);
    SetHeight(22);
    SetResource("combotextboxstyle");
    FPopup = Create<TvxPopup>(this);
    FPopup->SetResource("combopopupstyle");
    FPopup->SetPlacementTarget(this);
    FPopup->SetStaysOpen(true);
    FPopup->SetStored(false);
    FPopup->SetParent(this);
    FPopup->SetLocked(true);
    FPopup->SetDesignHide(true);
    FPopup->Margins()->SetRect({5, 2, 5, 2});
    FPopup->SetOnClosePopup([this](TObject*) {
        if (IsFocused() && FShowCaret) ShowCaretProc();
    });
    FTrackBar = Create<TvxTrackBar>(this);
    FTrackBar->SetParent(FPopup);
    FTrackBar->SetStored(false);
    FTrackBar->SetDisableFocusEffect(true);
    FTrackBar->SetAlign(vaVertCenter);
    FTrackBar->SetOnChange([this](TObject* Sender) { TrackBarChange(Sender); });
}

TvxComboTrackBar::~TvxComboTrackBar() {
    FTrackBar = nullptr;
    FPopup = nullptr;
}

float TvxComboTrackBar::Min() const { return FTrackBar->Min(); }
void TvxComboTrackBar::SetMin(float Value) { FTrackBar->SetMin(Value); }
float TvxComboTrackBar::Max() const { return FTrackBar->Max(); }
void TvxComboTrackBar::SetMax(float Value) { FTrackBar->SetMax(Value); }
float TvxComboTrackBar::Value() const { return FTrackBar->Value(); }
void TvxComboTrackBar::SetValue(float Value) { FTrackBar->SetValue(Value); }
float TvxComboTrackBar::Frequency() const { return FTrackBar->Frequency(); }
void TvxComboTrackBar::SetFrequency(float Value) { FTrackBar->SetFrequency(Value); }

void TvxComboTrackBar::TrackBarChange(TObject*) {
    SetText(vxFloatToStr(FTrackBar->Value(), 3));
    SelectAll();
    if (FOnChange) FOnChange(this);
}

void TvxComboTrackBar::ChangeParent(TvxObject* OldParent) {
    TvxCustomTextBox::ChangeParent(OldParent);
    if (FPopup && Parent() && FPopup->Parent() != this) FPopup->SetParent(Parent());
}

void TvxComboTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxCustomTextBox::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && !vxPtInRect({X, Y}, ContentRect())) DropDown();
}

void TvxComboTrackBar::DropDown() {
    if (FPopup->IsOpen()) {
        FPopup->ClosePopup();
        return;
    }
    if (FShowCaret) HideCaret();
    FPopup->SetPlacement(FPlacement);
    FPopup->SetWidth(Width() >= 100 ? Width() : 100);
    FPopup->SetHeight(30);
    FTrackBar->ApplyResource();
    FPopup->SetStaysOpen(true);
    try {
        FPopup->Popup();
        if (FPopup->IsOpen()) FTrackBar->SetFocus();
    } catch (...) {
        FPopup->SetStaysOpen(false);
        throw;
    }
    FPopup->SetStaysOpen(false);
}

void TvxComboTrackBar::KillFocus() {
    TvxCustomTextBox::KillFocus();
    if (FPopup && FPopup->IsOpen()) FPopup->ClosePopup();
}

void TvxComboTrackBar::Change() {
    double v = 0;
    if (TryStrToFloat(Text(), v)) {
        // The track bar limits and snaps; a changed value comes back through TrackBarChange.
        FTrackBar->SetValue(static_cast<float>(v));
        // An unchanged value still shows in the track bar's form.
        if (Text() != vxFloatToStr(FTrackBar->Value(), 3)) StoreText(vxFloatToStr(FTrackBar->Value(), 3));
    } else {
        StoreText(FloatToStr(FTrackBar->Value()));
    }
    Repaint();
    TvxCustomTextBox::Change();
}

TvxHudComboTrackBar::TvxHudComboTrackBar(TComponent* AOwner) : TvxComboTrackBar(AOwner) {
    SetResource("hudcombotextboxstyle");
    FPopup->SetResource("hudcombopopupstyle");
    FTrackBar->SetResource("hudtrackbarstyle");
}

// --- clear button -----------------------------------------------------------------------------------------

void TvxTextBoxClearBtn::ApplyStyle() {
    TvxCustomTextBox::ApplyStyle();
    FClearButton = dynamic_cast<TvxCustomButton*>(FindResource("clearbutton"));
    if (!FClearButton) return;
    FClearButton->SetOnClick([this](TObject*) {
        SetFocus();
        SetText("");
        Change();
    });
}

void TvxTextBoxClearBtn::FreeStyle() {
    FClearButton = nullptr;
    TvxCustomTextBox::FreeStyle();
}

} // namespace zf
