#include "vector/controls/combo_text_box.h"

#include <algorithm>

#include "platform/lcl/cursors.h"
#include "vector/controls/align_guard.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/published.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/path_data.h"
#include "vector/scene/background.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/path_object.h"

namespace zf {

ZF_PUBLISHED(TvxComboTextBox) {
    using C = TvxComboTextBox;
    c.Property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8);
    c.Property("Items", &C::Items, &C::SetItems);
    c.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(19.0f);
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
    c.Property("ListBoxResource", &C::ListBoxResource, &C::SetListBoxResource);
    c.Property("OnBeforeDropDown", &C::OnBeforeDropDown, &C::SetOnBeforeDropDown);
}
ZF_IMPLEMENT_CLASS(TvxHudComboTextBox)

TvxComboTextBox::TvxComboTextBox(TComponent* AOwner) : TvxCustomTextBox(AOwner) {
    SetCursor(lcl::crDefault);
    FItems = new TvxWideStringList();
    FItems->SetOnChange([this](TObject*) { DoItemsChanged(); });
    FPopup = Create<TvxPopup>(this);
    FPopup->SetPlacementTarget(this);
    FPopup->SetStaysOpen(true);
    FPopup->SetStored(false);
    TvxCustomTextBox::AddObject(FPopup);
    FPopup->SetLocked(true);
    FPopup->SetDesignHide(true);
    FPopup->SetOnClosePopup([this](TObject*) {
        if (IsFocused() && ShowCaret()) ShowCaretProc();
    });
    FListBox = Create<TvxComboListBox>(this);
    FPopup->AddObject(FListBox);
    FListBox->SetComboControl(this);
    FListBox->SetItemHeight(19);
    FListBox->SetStored(false);
    FListBox->SetAlign(vaClient);
    FListBox->SetShowCheckboxes(false);
    FListBox->StoreItemIndex(-1);
    // OnChange comes on focus loss only while no OnTyping handler is set: a choice is not an edit to commit.
    SetOnTyping([](TObject*) {});
}

TvxComboTextBox::~TvxComboTextBox() {
    delete FItems;
    FItems = nullptr;
}

TvxWideStrings* TvxComboTextBox::Items() const { return FItems; }
void TvxComboTextBox::SetItems(TvxWideStrings* Value) { FItems->Assign(Value); }

int TvxComboTextBox::Count() const { return FListBox ? FListBox->Count() : 0; }
int TvxComboTextBox::ItemIndex() const { return FListBox ? FListBox->ItemIndex() : -1; }

std::string TvxComboTextBox::ListBoxResource() const { return FListBox ? FListBox->Resource() : std::string(); }
void TvxComboTextBox::SetListBoxResource(const std::string& Value) {
    if (FListBox) FListBox->SetResource(Value);
}

void TvxComboTextBox::SetItemHeight(float Value) {
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    if (FListBox) FListBox->SetItemHeight(Value);
}

void TvxComboTextBox::DoBeforeDropDown() {
    if (FOnBeforeDropDown) FOnBeforeDropDown(this);
}

void TvxComboTextBox::DoItemsChanged() {
    if (!IsUpdating()) RebuildList();
}

void TvxComboTextBox::BeginUpdate() {
    if (FItems) FUpdateItemCount = FItems->Count();
    TvxCustomTextBox::BeginUpdate();
}

void TvxComboTextBox::EndUpdate() {
    TvxCustomTextBox::EndUpdate();
    if (!IsUpdating() && FItems && FItems->Count() != FUpdateItemCount) RebuildList();
}

void TvxComboTextBox::RebuildList() {
    if (IsDestroying() || !FItems || !FListBox) return;
    BeginUpdate();
    const int index = FListBox->ItemIndex();
    try {
        FListBox->StoreItemIndex(-1);
        vxFillListFromStrings(FListBox, FItems, this, FItemHeight);
    } catch (...) {
        FUpdateItemCount = FItems->Count();
        EndUpdate();
        throw;
    }
    // The rebuild itself is no change of the strings for EndUpdate.
    FUpdateItemCount = FItems->Count();
    EndUpdate();
    FListBox->StoreItemIndex(std::min(index, FListBox->Count() - 1));
}

void TvxComboTextBox::SetItemIndex(int Value) {
    if (IsUpdating() && FItems->Count() != FUpdateItemCount) {
        RebuildList();
        FUpdateItemCount = FItems->Count();
    }
    FListBox->SetItemIndex(Value);
    const int index = FListBox->ItemIndex();
    TvxListBoxItem* item = FListBox->Selected();
    SetText(index >= 0 && index < FItems->Count() && item ? item->Text() : std::string());
    SetNeedChange(false);
    SelectAll();
    UpdateBinding();
    if (!IsLoading() && OnChange()) OnChange()(this);
    UpdateEffects();
    Repaint();
}

void TvxComboTextBox::DropDown() {
    if (FPopup->IsOpen()) {
        FPopup->SetIsOpen(false);
        SetClosePopupsOnClick(!FPopup->IsOpen());
        return;
    }
    if (ShowCaret()) HideCaret();
    DoBeforeDropDown();
    FPopup->SetPlacement(FPlacement);
    float widest = 0;
    for (int i = 0; i < FItems->Count(); ++i)
        widest = std::max(widest, vxTextWidth(FItems->Strings(i), Font(), vxNormal));
    FPopup->SetWidth(std::max(Width(), 10 + widest));
    FPopup->SetHeight(FListBox->ItemHeight() > 0 ? FListBox->ContentHeight() + 4
                                                 : std::min(FDropDownCount, FListBox->Count()) * (Height() - 4));
    FListBox->UpdateResource();
    FPopup->SetStaysOpen(true);
    try {
        FPopup->SetIsOpen(true);
        FListBox->SetFocus();
        FListBox->UpdateSelection();
    } catch (...) {
        FPopup->SetStaysOpen(false);
        throw;
    }
    FPopup->SetStaysOpen(false);
    SetClosePopupsOnClick(!FPopup->IsOpen());
}

void TvxComboTextBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxCustomTextBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const TvxRect r = ContentRect();
    if (CanEdit() && X >= r.Left && X <= r.Right && Y >= r.Top && Y <= r.Bottom) return;
    DropDown();
}

void TvxComboTextBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxCustomTextBox::KeyDown(Key, KeyChar, Shift);
    const int count = Count();
    if (count == 0) return;
    if (ReadOnly() && KeyChar != 0) {
        for (int i = 0; i < count; ++i)
            if (TvxListBoxItem* item = FListBox->ItemByIndex(i); item && vxTextStartsWithChar(item->Text(), KeyChar)) {
                SetItemIndex(i);
                break;
            }
        KeyChar = 0;
    }
    if (Key == 38) {
        if (ItemIndex() > 0) SetItemIndex(ItemIndex() - 1);
        Key = 0;
    } else if (Key == 40) {
        if (ItemIndex() < count - 1) SetItemIndex(std::min(count - 1, ItemIndex() + 1));
        Key = 0;
    }
}

void TvxComboTextBox::KillFocus() {
    TvxCustomTextBox::KillFocus();
    if (FPopup && FPopup->IsOpen()) FPopup->SetIsOpen(false);
}

void TvxComboTextBox::Realign() {
    TvxCustomTextBox::Realign();
    if (!IsAlignEnabled() || !FPopup) return;
    WithOwnAlignDisabled(FDisableAlign, [this] {
        FPopup->SetWidth(Width());
        FListBox->SetWidth(Width());
    });
}

float TvxComboTextBox::ArrowOpacity() { return std::max(FHotOpacity, 0.5f); }

void TvxComboTextBox::ApplyStyle() {
    TvxCustomTextBox::ApplyStyle();
    if (!FArrowPart)
        if (auto* root = dynamic_cast<TvxLayout*>(FStyleObject))
            for (int i = 0; i < root->ChildrenCount(); ++i)
                if (auto* layout = dynamic_cast<TvxLayout*>(root->Children(i)))
                    for (int j = 0; j < layout->ChildrenCount(); ++j)
                        if (auto* path = dynamic_cast<TvxPath*>(layout->Children(j))) FArrowPart = path;
    if (FArrowPart && !CanEdit()) {
        FArrowPart->SetWidth(8);
        FArrowPart->SetHeight(6);
        FArrowPart->Data()->SetData("M -560,131.200 L 1040,131.200 L 240,931.200 L -560,131.200 Z");
    }
    if (HotDisplay()) UpdateHotDisplay(false, true);
    else if (FArrowPart) FArrowPart->SetOpacity(ArrowOpacity());
}

void TvxComboTextBox::FreeStyle() {
    FArrowPart = nullptr;
    TvxCustomTextBox::FreeStyle();
}

void TvxComboTextBox::UpdateHotDisplay(bool Hot, bool Animated) {
    TvxCustomTextBox::UpdateHotDisplay(Hot, Animated);
    if (!FArrowPart) return;
    if (Animated) FArrowPart->AnimateFloat("Opacity", ArrowOpacity(), 0.2f);
    else FArrowPart->SetOpacity(ArrowOpacity());
}

TvxHudComboTextBox::TvxHudComboTextBox(TComponent* AOwner) : TvxComboTextBox(AOwner) {
    SetResource("hudcombotextboxstyle");
    FListBox->SetResource("hudcombolistboxstyle");
}

void TvxHudComboTextBox::ApplyStyle() {
    TvxComboTextBox::ApplyStyle();
    if (FArrowPart) FArrowPart->SetOpacity(AbsoluteOpacity());
    FHotOpacity = AbsoluteOpacity();
}

} // namespace zf
