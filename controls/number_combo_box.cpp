/*
 * Keeps a number and a list of preset rows in step in both directions. A change in FItems rebuilds
 * the rows through DoItemsChanged; picking a row in the open popup reaches ListChanged, which
 * parses the row's text and calls SetValue. SetValue in turn looks for the row that spells the new
 * number and marks it, whatever the source of the number. The list box lives inside the popup, and
 * both are built in AfterConstruction, so methods that the base class may call earlier or later
 * test these pointers first.
 */
#include "controls/number_combo_box.h"

#include <algorithm>
#include <cmath>

#include "controls/unit_services.h"
#include "framework/translation.h"
#include "platform/lcl/cursors.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/controls/buttons.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/popups.h"
#include "vector/controls/wide_strings.h"
#include "vector/scene/background.h"
#include "vector/scene/path_object.h"

namespace zf {

ZF_PUBLISHED(TvxNumberComboBox) {
    using C = TvxNumberComboBox;
    c.Property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8);
    c.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight);
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
    c.Property("ListBoxResource", &C::ListBoxResource, &C::SetListBoxResource);
    c.Property("ShowUOMinCombo", &C::ShowUOMinCombo, &C::SetShowUOMinCombo).Default(true);
    c.Property("UnitOfMeasure", &C::UnitOfMeasure, &C::SetUnitOfMeasure).Kind(tkWString);
    c.Property("OnBeforeDropDown", &C::OnBeforeDropDown, &C::SetOnBeforeDropDown);
    c.Property("OnInvalidValue", &C::OnInvalidValue, &C::SetOnInvalidValue);
}

namespace {

// A whole number written plainly (an optional sign and digits).
bool ReadWholeNumber(const std::string& Text, int64_t& Value) {
    const std::string t = Trim(Text);
    // At most 18 characters are accepted, which always fits in 64 bits, so the conversion below
    // cannot overflow.
    if (t.empty() || t.size() > 18) return false;
    size_t at = t[0] == '-' || t[0] == '+' ? 1 : 0;
    // A sign alone is refused here; std::stoll would throw on it. "42", "-7" and "+5" pass, while
    // "3.5" fails at the point. Value is left untouched on failure.
    if (at == t.size()) return false;
    for (size_t i = at; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    Value = std::stoll(t);
    return true;
}

} // namespace

TvxNumberComboBox::TvxNumberComboBox(TComponent* AOwner) : TvxNumberBox(AOwner) {}

void TvxNumberComboBox::AfterConstruction() {
    TvxNumberBox::AfterConstruction();
    SetCursor(lcl::crDefault);
    FDropDownCount = 8;
    FItemHeight = 19;
    FShowUOMinCombo = true;
    SetSuffixText("");
    FItems = Create<TvxWideStringList>();
    // Any later edit of the string list, including Assign in SetItems, reaches the rows through
    // this handler.
    FItems->SetOnChange([this](TObject*) { DoItemsChanged(); });
    FPopup = Create<TvxPopup>(this);
    FPopup->SetPlacementTarget(this);
    FPopup->SetStaysOpen(true);
    FPopup->SetStored(false);
    FPopup->SetLocked(true);
    FPopup->SetDesignHide(true);
    AddObject(FPopup);
    // DropDown hides the caret when it opens the list; this brings it back once the list closes,
    // provided the box still has the focus.
    FPopup->SetOnClosePopup([this](TObject*) {
        if (ShowCaret() && IsFocused()) ShowCaretProc();
    });
    FListBox = Create<TvxComboListBox>(this);
    FListBox->SetAlign(vaClient);
    FListBox->SetItemHeight(FItemHeight);
    FListBox->SetStored(false);
    FListBox->SetShowCheckboxes(false);
    FListBox->StoreItemIndex(-1);
    FListBox->SetComboControl(this);
    FPopup->AddObject(FListBox);
    FListBox->SetOnChange([this](TObject*) { ListChanged(); });
    // Focus loss must not commit typed text: the box commits on focus loss only without a typing handler.
    SetOnTyping([this](TObject*) { (void)Text(); });
}

void TvxNumberComboBox::BeforeDestruction() {
    if (FItems) {
        // The handler is detached first, so that freeing the strings cannot start a rebuild of the
        // rows.
        FItems->SetOnChange(nullptr);
        FreeAndNil(FItems);
    }
    if (FPopup) {
        FPopup->ClosePopup();
        FPopup->SetOnClosePopup(nullptr);
    }
    if (FListBox) {
        FListBox->SetOnChange(nullptr);
        // The list box is a child of the popup and goes while its parent still exists.
        FreeAndNil(FListBox);
    }
    FreeAndNil(FPopup);
    // The arrow belongs to the applied style, so it is forgotten here and not freed.
    FArrow = nullptr;
    TvxNumberBox::BeforeDestruction();
}

void TvxNumberComboBox::DoBeforeDropDown() {
    if (FOnBeforeDropDown) FOnBeforeDropDown(this);
}

void TvxNumberComboBox::DoItemsChanged() {
    if (IsDestroying() || !FListBox) return;
    BeginUpdate();
    const int remembered = FListBox->ItemIndex();
    // No row is selected during the rebuild, so the old index cannot refer to a row that has gone.
    FListBox->StoreItemIndex(-1);
    try {
        vxFillListFromStrings(FListBox, FItems, this, FItemHeight);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // Restores the selection, limited to the last row: index 4 with three rows left becomes 2, and
    // an empty list gives -1. This sets the list box alone, so the text in the box stays as it is.
    FListBox->SetItemIndex(std::min(remembered, FListBox->Count() - 1));
}

int TvxNumberComboBox::Count() {
    return FListBox ? FListBox->Count() : 0;
}

int TvxNumberComboBox::ItemIndex() const {
    return FListBox ? FListBox->ItemIndex() : -1;
}

void TvxNumberComboBox::SetItemIndex(int Value) {
    if (!FListBox) return;
    FListBox->SetItemIndex(Value);
    // An index outside the items, such as -1, goes no further than the list box: the text stays
    // and OnChange is not raised.
    if (Value < 0 || Value >= FItems->GetCount()) return;
    SetText(FItems->Strings(Value));
    SetNeedChange(false);
    SelectAll();
    UpdateBinding();
    if (FOnChange) FOnChange(this);
    UpdateEffects();
    Repaint();
}

void TvxNumberComboBox::SetItems(TvxWideStrings* Value) {
    FItems->Assign(Value);
}

void TvxNumberComboBox::SetItemHeight(float Value) {
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    if (FListBox) FListBox->SetItemHeight(Value);
}

std::string TvxNumberComboBox::ListBoxResource() const {
    return FListBox ? FListBox->Resource() : std::string();
}

void TvxNumberComboBox::SetListBoxResource(const std::string& Value) {
    if (FListBox) FListBox->SetResource(Value);
}

void TvxNumberComboBox::DropDown() {
    if (FPopup->IsOpen()) {
        FPopup->ClosePopup();
        return;
    }
    if (ShowCaret()) HideCaret();
    // Runs before the height is measured, so a handler may still change Items and the popup will
    // fit the new rows.
    DoBeforeDropDown();
    FPopup->SetPlacement(vxPlacementBottom);
    FPopup->SetWidth(Width());
    float height = 0;
    if (FListBox->ItemHeight() > 0) {
        for (int i = 0; i < FListBox->Count(); ++i) {
            TvxListBoxItem* item = FListBox->ItemByIndex(i);
            // A row with the text "-" is a separator and takes 8 pixels. With a row height of 19,
            // four normal rows and one separator give 4 * 19 + 8 + 4 = 88.
            height += item && item->Text() == "-" ? 8 : FListBox->ItemHeight();
        }
        height += 4;
    } else {
        // Without a fixed row height, rows are estimated from the box itself: 12 rows, a
        // DropDownCount of 8 and a box height of 22 give 8 * 18 = 144.
        height = static_cast<float>(std::min(FDropDownCount, FListBox->Count())) * (Height() - 4);
    }
    FPopup->SetHeight(height);
    FListBox->ApplyResource();
    FListBox->ApplyStyle();
    FPopup->SetStaysOpen(true);
    FPopup->Popup();
    FListBox->SetFocus();
    FListBox->UpdateSelection();
}

void TvxNumberComboBox::ListChanged() {
    // Selection changes made by code while the list is closed, as in DoItemsChanged, must not
    // overwrite the number.
    if (!FPopup->IsOpen()) return;
    TvxListBoxItem* item = FListBox->Selected();
    if (!item) return;
    int64_t whole = 0;
    if (ReadWholeNumber(item->Text(), whole)) {
        SetValue(static_cast<float>(whole));
        if (FOnChange) FOnChange(this);
        return;
    }
    bool shown = false;
    if (FOnInvalidValue) {
        // A handler that throws counts as not having told the user, so the general message below
        // is shown instead.
        try {
            FOnInvalidValue(this);
            shown = true;
        } catch (...) {
        }
    }
    if (!shown && vxShowInformation()) vxShowInformation()(TranslateText("No valid value"));
}

void TvxNumberComboBox::ApplyUnit() {
    // The switch affects the box alone; the rows carry the unit either way. It is set there as a
    // suffix and not written into the text, because ListChanged has to read that text as a plain
    // number.
    SetSuffixText(FShowUOMinCombo ? FUnitOfMeasure : std::string());
    if (FListBox)
        for (int i = 0; i < FListBox->Count(); ++i)
            if (TvxListBoxItem* item = FListBox->ItemByIndex(i); item && item->Text() != "-")
                item->SetTextSuffix(FUnitOfMeasure);
    Repaint();
}

void TvxNumberComboBox::SetUnitOfMeasure(const std::string& Value) {
    FUnitOfMeasure = Value;
    ApplyUnit();
}

void TvxNumberComboBox::SetShowUOMinCombo(bool Value) {
    if (FShowUOMinCombo == Value) return;
    FShowUOMinCombo = Value;
    ApplyUnit();
}

void TvxNumberComboBox::SetValue(float X) {
    TvxNumberBox::SetValue(X);
    if (!FListBox || FListBox->Count() == 0) return;
    // The value is read back because the base class may have adjusted it. The fraction is dropped
    // for the comparison, so 12.7 marks the row "12".
    const std::string wanted = std::to_string(static_cast<int64_t>(std::trunc(Value())));
    int found = -1;
    for (int i = 0; i < FListBox->Count() && found < 0; ++i)
        if (TvxListBoxItem* item = FListBox->ItemByIndex(i); item && item->Text() == wanted) found = i;
    // No matching row gives -1. SetItemIndex is avoided here because it would replace the text and
    // raise OnChange.
    FListBox->StoreItemIndex(found);
    FListBox->UpdateSelection();
}

void TvxNumberComboBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxNumberBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const TvxRect r = ContentRect();
    // A press outside the content area, where the arrow and frame are, toggles the list; the edges
    // still count as content.
    if (X < r.Left || X > r.Right || Y < r.Top || Y > r.Bottom) DropDown();
}

void TvxNumberComboBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxNumberBox::KeyDown(Key, KeyChar, Shift);
    // Typing selects a row only in a read-only box; otherwise the character is left to normal
    // editing.
    if (!FListBox || FListBox->Count() == 0 || !ReadOnly() || KeyChar == 0) return;
    const std::string typed = AnsiUpperCase(Utf8Encode(KeyChar));
    for (int i = 0; i < FListBox->Count(); ++i) {
        TvxListBoxItem* item = FListBox->ItemByIndex(i);
        if (!item || item->Text().empty()) continue;
        // Compares the first character of each row without regard to case. The search starts at
        // the top each time, so the first match wins.
        if (AnsiUpperCase(Utf8Encode(Utf8Decode(item->Text(), 0).CodePoint)) == typed) {
            FListBox->SetItemIndex(i);
            break;
        }
    }
    // The character is used up even when no row matched.
    KeyChar = 0;
}

void TvxNumberComboBox::KillFocus() {
    TvxNumberBox::KillFocus();
    // The popup is set to stay open, so losing the focus has to close it explicitly.
    if (FPopup && FPopup->IsOpen()) FPopup->ClosePopup();
}

void TvxNumberComboBox::Realign() {
    TvxNumberBox::Realign();
    if (!FPopup) return;
    // Alignment is held off so that the width changes do not set off another pass in the middle of
    // this one.
    DisableAlign();
    FPopup->SetWidth(Width());
    if (FListBox) FListBox->SetWidth(Width());
    EnableAlign();
}

void TvxNumberComboBox::ApplyStyle() {
    TvxNumberBox::ApplyStyle();
    if (!FArrow) FArrow = vxNestedLayoutPath(this);
    if (FArrow && HotDisplay()) UpdateHotDisplay(false, true);
}

void TvxNumberComboBox::UpdateHotDisplay(bool Hot, bool Animated) {
    TvxNumberBox::UpdateHotDisplay(Hot, Animated);
    if (!FArrow) return;
    // The arrow stays at least half visible: a hot opacity of 0 gives 0.5, while 0.8 is used as it
    // is.
    const float target = std::max(FHotOpacity, 0.5f);
    if (Animated) FArrow->AnimateFloat("Opacity", target, 0.2f);
    else FArrow->SetOpacity(target);
}

} // namespace zf
