/*
 * Shows a button whose caption is the entry picked from a drop-down menu, or text typed into an
 * edit box laid over it. AfterConstruction creates the item list and the root menu and wires their
 * events. InitPopupMenu then fills a menu level from the attached PopupMenu and the item list, and
 * ItemChosen writes the picked caption back as the text. That text is the state shared by menu,
 * list and edit box, and SetText keeps them in step. At design time there is no root menu, so
 * methods test FRoot before using it.
 */
#include "controls/popup_button.h"

#include <algorithm>

#include "controls/delayed_click.h"
#include "platform/lcl/menus.h"
#include "vector/controls/text_box.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"

namespace zf {

ZF_PUBLISHED(TvxMacPopupButton) {
    using C = TvxMacPopupButton;
    c.Property("CloseBehavior", &C::CloseBehavior, &C::SetCloseBehavior).Default(cbCloseAllPopups);
    c.Property("DynamicContent", &C::DynamicContent, &C::SetDynamicContent).Default(false);
    c.Property("Editable", &C::Editable, &C::SetEditable).Default(false);
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex);
}

TvxMacPopupButton::TvxMacPopupButton(TComponent* AOwner) : TvxPopupButton(AOwner) {}

void TvxMacPopupButton::AfterConstruction() {
    TvxPopupButton::AfterConstruction();
    FItems = Create<TvxWideStringList>();
    FItems->SetOnChange([this](TObject*) { ItemsChanged(); });
    SetTextAlign(vxTextAlignNear);
    // The item list above also exists at design time, but the menu does not. The setters keep
    // their values in fields, and the lines below hand those to the menu once it exists.
    if (ComponentState().Contains(csDesigning)) return;
    FRoot = Create<TvxMacPopupMenu>(this);
    FRoot->SetDynamicContent(FDynamicContent);
    FRoot->SetCloseBehavior(FCloseBehavior);
    FRoot->SetStaysOpen(false);
    FRoot->SetStored(false);
    FRoot->SetOnClickItem([this](TObject*, TvxMacMenuItem* AMenuItem) { ItemChosen(AMenuItem); });
    FRoot->SetOnInitPopup([this](TObject* Sender) { InitPopupMenu(Sender); });
    // Listeners get the menu that opened, or the root menu when the sender is of another type.
    FRoot->TvxPopup::SetOnPopup([this](TObject* Sender) { DoPopup(dynamic_cast<TvxMacPopupMenu*>(Sender) ? Sender : FRoot); });
    FRoot->SetOnClosePopup([this](TObject*) { UpdateHotDisplay(IsMouseOver(), true); });
}

void TvxMacPopupButton::BeforeDestruction() {
    // The root menu and the edit box are children: they go before the kit frees the children.
    ResetMenu();
    if (FRoot) {
        if (FRoot->Parent()) FRoot->Parent()->RemoveObject(FRoot);
        FreeAndNil(FRoot);
    }
    if (FEditBox) {
        RemoveObject(FEditBox);
        FreeAndNil(FEditBox);
    }
    if (FItems) {
        // The handler goes first, so that no change notice reaches ItemsChanged while the list is
        // being freed.
        FItems->SetOnChange(nullptr);
        FreeAndNil(FItems);
    }
    TvxPopupButton::BeforeDestruction();
}

void TvxMacPopupButton::ResetMenu() {
    if (FRoot) FRoot->Reset();
}

void TvxMacPopupButton::DoItemClick(TObject* Sender) {
    if (FOnItemClick) FOnItemClick(Sender);
}
void TvxMacPopupButton::DoPopup(TObject* Sender) {
    if (FOnPopup) FOnPopup(Sender);
}
void TvxMacPopupButton::DoInitPopup(TObject* Sender) {
    if (FOnInitPopup) FOnInitPopup(Sender);
}
void TvxMacPopupButton::DoChanged() {
    if (FOnChanged) FOnChanged(this);
}
void TvxMacPopupButton::DoEdited() {
    if (FOnEdited) FOnEdited(this);
}

TvxMacMenuItems* TvxMacPopupButton::MenuItems() const {
    return FRoot ? FRoot->MenuItems() : nullptr;
}

bool TvxMacPopupButton::IsOpen() const {
    return FRoot && FRoot->IsOpen();
}

void TvxMacPopupButton::OpenPopup() {
    if (FRoot && !FRoot->IsOpen()) FRoot->Popup();
}

void TvxMacPopupButton::ClosePopup() {
    if (FRoot && FRoot->IsOpen()) FRoot->ClosePopup();
}

void TvxMacPopupButton::SetCloseBehavior(TMacPopupButtonCloseBehavior Value) {
    FCloseBehavior = Value;
    if (FRoot) FRoot->SetCloseBehavior(Value);
}

void TvxMacPopupButton::SetDynamicContent(bool Value) {
    FDynamicContent = Value;
    if (FRoot) FRoot->SetDynamicContent(Value);
}

void TvxMacPopupButton::SetItems(TvxWideStrings* Value) {
    FItems->Assign(Value);
}

int TvxMacPopupButton::ItemIndex() const {
    // The index is not stored but looked up from the text. Typed text that matches no item gives
    // -1, and items with equal captions cannot be told apart.
    return FItems ? FItems->IndexOf(Text()) : -1;
}

void TvxMacPopupButton::SetItemIndex(int Value) {
    if (!FItems) return;
    // With three items, 7 becomes 2 and -5 becomes -1. An empty list turns any value into -1,
    // which leaves the text as it is.
    Value = std::max(std::min(Value, FItems->GetCount() - 1), -1);
    if (Value != -1) SetText(FItems->Strings(Value));
}

void TvxMacPopupButton::Click() {
    // A click inside the visible edit box belongs to typing and must not toggle the menu.
    if (FEditBox && FEditBox->Visible() && FEditBox->IsMouseOver()) return;
    if (!FRoot) return;
    ResetMenu();
    if (FRoot->IsOpen()) {
        FRoot->ClosePopup();
        if (FindResource("background") && !IsMouseOver()) UpdateHotDisplay(false, true);
        SetClosePopupsOnClick(true);
    } else {
        // While the menu is open, a press on the button leaves the closing to this click.
        SetClosePopupsOnClick(false);
        FRoot->Popup();
    }
}

void TvxMacPopupButton::InitPopupMenu(TObject* Sender) {
    auto* menu = dynamic_cast<TvxMacPopupMenu*>(Sender);
    if (!menu) return;
    TvxMacMenuItems* entries = menu->MenuItems();
    // Each call rebuilds the level from nothing, so repeated openings do not pile up entries.
    entries->Clear();
    TMenuItem* source = nullptr;
    if (menu->ParentMenuItem()) {
        // A submenu finds its source through the TagObject of its parent entry. If that is not a
        // TMenuItem, the level gets no source entries.
        source = dynamic_cast<TMenuItem*>(menu->ParentMenuItem()->TagObject());
    } else if (auto* popupMenu = dynamic_cast<TPopupMenu*>(PopupMenu())) {
        // The attached menu's own handler runs before its items are read, so changes it makes show
        // up in this opening.
        if (popupMenu->OnPopup) popupMenu->OnPopup(popupMenu);
        source = popupMenu->Items();
    }
    if (source)
        for (int i = 0; i < source->Count(); ++i) {
            TMenuItem* child = source->Items(i);
            TvxMacMenuItem* entry = entries->Add();
            ReadMenuEntry(entry, child);
            entry->SetTag(child->Tag());
            entry->SetHint(child->Hint());
            if (auto* tagged = dynamic_cast<TTagMenuItem*>(child)) entry->SetTagString(tagged->TagString());
        }
    // The strings go into the root level only, after the PopupMenu entries. Tag holds the index in
    // the list, not the menu position: after two menu entries, the first string is third but has
    // Tag 0.
    if (menu == FRoot)
        for (int i = 0; i < FItems->GetCount(); ++i) {
            TvxMacMenuItem* entry = entries->AddItem(FItems->Strings(i), nullptr);
            entry->SetTagObject(FItems->Objects(i));
            entry->SetTag(i);
        }
    // Raised last, so the handler sees the filled level and can still alter it.
    DoInitPopup(menu);
}

void TvxMacPopupButton::ItemChosen(TvxMacMenuItem* AMenuItem) {
    // The text is set first, so the click handler already reads the new value; a changed event
    // also comes before the click event.
    SetText(AMenuItem->Caption());
    DoItemClick(AMenuItem);
}

void TvxMacPopupButton::ItemsChanged() {
    if (!FDynamicContent || !FRoot) return;
    ResetMenu();
    FRoot->MenuItems()->Clear();
    if (!FRoot->IsOpen()) return;
    // An open menu is refilled in place: entries first, then the popup built from them, then its
    // size.
    InitPopupMenu(FRoot);
    FRoot->FillPopup();
    FRoot->RecalcSize();
}

void TvxMacPopupButton::SetText(const std::string& Value) {
    if (ComponentState().Contains(csLoading)) {
        TvxPopupButton::SetText(Value);
        return;
    }
    // Compared before the base call, which replaces the old text.
    const bool differs = Value != Text();
    TvxPopupButton::SetText(Value);
    if (FEditBox) {
        // Detached while the box is written, or the assignment would come back through EditChanged
        // and be reported as an edit. Both the normal and the exception path attach it again.
        FEditBox->SetOnChange(nullptr);
        try {
            FEditBox->SetText(Value);
            if (FEditBox->Visible()) {
                FEditBox->SelectAll();
                FEditBox->SetFocus();
            }
        } catch (...) {
            FEditBox->SetOnChange([this](TObject*) { EditChanged(); });
            throw;
        }
        FEditBox->SetOnChange([this](TObject*) { EditChanged(); });
    }
    if (differs) DoChanged();
}

void TvxMacPopupButton::EditChanged() {
    SetText(FEditBox->Text());
    DoEdited();
}

void TvxMacPopupButton::EditLeft() {
    // Hidden before the refresh, because UpdateHotDisplay counts a visible box as hot.
    FEditBox->SetVisible(false);
    UpdateHotDisplay(IsMouseOver(), true);
}

void TvxMacPopupButton::SetEditable(bool Value) {
    if (FEditable == Value) return;
    FEditable = Value;
    if (FEditBox) {
        RemoveObject(FEditBox);
        FreeAndNil(FEditBox);
    }
    if (!Value) return;
    FEditBox = Create<TvxTextBox>(this);
    FEditBox->SetAlign(vaClient);
    FEditBox->SetText(Text());
    FEditBox->SetStored(false);
    FEditBox->SetSubComponent(true);
    FEditBox->SetLocked(true);
    FEditBox->SetFont(Font());
    FEditBox->SetFontFill(FontFill());
    // Attached after the initial text is set, so that filling the new box does not count as an
    // edit.
    FEditBox->SetOnChange([this](TObject*) { EditChanged(); });
    FEditBox->SetOnKillFocus([this](TObject*) { EditLeft(); });
    // Without focus the box starts hidden, and EnterFocus shows it later.
    FEditBox->SetVisible(IsFocused());
    FEditBox->Padding()->SetRight(16);
    AddObject(FEditBox);
    FEditBox->BringToFront();
}

void TvxMacPopupButton::EnterFocus() {
    TvxPopupButton::EnterFocus();
    if (!FEditBox) return;
    FEditBox->SetVisible(true);
    FEditBox->SetFocus();
}

void TvxMacPopupButton::UpdateHotDisplay(bool Hot, bool Animated) {
    // The button stays hot while its menu is open or its edit box is shown, even when the caller
    // passes false.
    TvxPopupButton::UpdateHotDisplay(Hot || IsOpen() || (FEditBox && FEditBox->Visible()), Animated);
}

void TvxMacPopupButton::BeginUpdate() {
    TvxPopupButton::BeginUpdate();
    if (FRoot) FRoot->BeginUpdate();
}

void TvxMacPopupButton::EndUpdate() {
    // Ends in the reverse order of BeginUpdate, so the menu's update stays nested inside the
    // button's.
    if (FRoot) FRoot->EndUpdate();
    TvxPopupButton::EndUpdate();
}

void TvxMacPopupButton::FontChanged() {
    TvxPopupButton::FontChanged();
    // The box received its font on creation, so later changes have to be passed on.
    if (FEditBox) FEditBox->SetFont(Font());
}

void TvxMacPopupButton::FontFillChanged() {
    TvxPopupButton::FontFillChanged();
    if (FEditBox) FEditBox->SetFontFill(FontFill());
}

} // namespace zf
