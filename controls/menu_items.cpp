/*
 * Keeps the entries of a popup menu and mirrors their changes in the row that shows them. An entry
 * stores each value itself and, while its watched link to a row is alive, hands caption, check
 * mark, enabled and visible state, colour and click handler on to that row. Every entry also
 * carries a list of sub-entries, which makes the whole a tree. The list's search and add methods
 * work on one level of that tree.
 */
#include "controls/menu_items.h"

#include "controls/mac_string_list_box.h"
#include "rtl/string_utils.h"
#include "vector/controls/check_boxes.h"

namespace zf {

ZF_PUBLISHED(TvxMacMenuItem) {
    using C = TvxMacMenuItem;
    c.Property("Caption", &C::Caption, &C::SetCaption).Kind(tkWString);
    c.Property("CheckboxColor", &C::CheckboxColor, &C::SetCheckboxColor);
    c.Property("Checked", &C::Checked, &C::SetChecked).Default(false);
    c.Property("Enabled", &C::Enabled, &C::SetEnabled).Default(true);
    c.Property("IsSubMenu", &C::IsSubMenu, &C::SetIsSubMenu).Default(false);
    c.Property("OnClick", &C::OnClick, &C::SetOnClick);
    c.Property("OnDelete", &C::OnDelete, &C::SetOnDelete);
    c.Property("Visible", &C::Visible, &C::SetVisible).Default(true);
}

ZF_IMPLEMENT_CLASS(TvxMacMenuItems)

TvxMacStringListBoxItem* TvxMacMenuItem::PopupItem() const {
    return FPopupItem.Get();
}

// Only links the row; nothing is copied to it. The setters pass on later changes only, so whoever
// links a row has to fill in the entry's present values.
void TvxMacMenuItem::SetPopupItem(TvxMacStringListBoxItem* Value) {
    FPopupItem = Value;
}

// --- an entry ------------------------------------------------------------------------------------------

TvxMacMenuItem::TvxMacMenuItem(TCollection* Collection) : TXOMObject(Collection) {}

// BeforeDestruction leaves FSubItems null, and deleting null does nothing; the line matters only
// for an entry destroyed without that call.
TvxMacMenuItem::~TvxMacMenuItem() {
    delete FSubItems;
}

// Every entry gets a list, submenu or not, so SubItems() can be used without a null check until
// BeforeDestruction frees it.
void TvxMacMenuItem::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FSubItems = Create<TvxMacMenuItems>();
}

void TvxMacMenuItem::BeforeDestruction() {
    // A row still showing the entry must not run its handler any more.
    if (TvxMacStringListBoxItem* row = FPopupItem.Get()) {
        row->SetOnClick(nullptr);
        row->SetTagObject(nullptr);
        // With the link cleared, setters called during the rest of the teardown no longer reach
        // the row.
        FPopupItem = nullptr;
    }
    TXOMObject::BeforeDestruction();
    FreeAndNil(FSubItems);
}

void TvxMacMenuItem::Assign(TOMObject* Source) {
    auto* from = dynamic_cast<TvxMacMenuItem*>(Source);
    // A source of another type, null or the entry itself is left to the base class, and none of
    // the fields below are touched.
    if (!from || from == this) {
        TXOMObject::Assign(Source);
        return;
    }
    TXOMObject::Assign(Source);
    // Values that a row mirrors go through their setters, so the row linked to this entry so far
    // follows them; the others are copied straight into the fields. FPopupItem is taken over last
    // for that reason, and from then on both entries link to the same row.
    SetCaption(from->FCaption);
    SetCheckboxColor(from->FCheckboxColor);
    SetChecked(from->FChecked);
    SetEnabled(from->FEnabled);
    FIsSubMenu = from->FIsSubMenu;
    SetOnClick(from->FOnClick);
    FOnDelete = from->FOnDelete;
    FPopupMenu = from->FPopupMenu;
    SetVisible(from->FVisible);
    SetSubItems(from->FSubItems);
    FAction = from->FAction;
    FTag = from->FTag;
    FTagObject = from->FTagObject;
    FTagString = from->FTagString;
    FHint = from->FHint;
    FPopupItem = from->FPopupItem;
}

// Fills the entry's own list and never adopts the pointer, so the caller keeps Value. Null, or the
// entry's own list, changes nothing.
void TvxMacMenuItem::SetSubItems(TvxMacMenuItems* Value) {
    if (Value && Value != FSubItems) FSubItems->Assign(Value);
}

// SetChecked, SetEnabled and SetVisible follow the same steps: an equal value returns early
// without touching the row, a new one is stored first and then passed on if a row is linked.
void TvxMacMenuItem::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    if (TvxMacStringListBoxItem* row = FPopupItem.Get()) row->SetText(Value);
}

void TvxMacMenuItem::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    if (TvxMacStringListBoxItem* row = FPopupItem.Get()) row->SetIsChecked(Value);
}

void TvxMacMenuItem::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    if (TvxMacStringListBoxItem* row = FPopupItem.Get()) row->SetEnabled(Value);
}

void TvxMacMenuItem::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    if (TvxMacStringListBoxItem* row = FPopupItem.Get()) row->SetVisible(Value);
}

void TvxMacMenuItem::SetCheckboxColor(const std::string& Value) {
    if (FCheckboxColor == Value) return;
    FCheckboxColor = Value;
    TvxMacStringListBoxItem* row = FPopupItem.Get();
    if (!row) return;
    TvxCheckBox* check = row->CheckBox();
    // The colour goes to the row only if its check box has a "checkmark" resource to paint.
    // Otherwise it just stays in the entry, and the row is not told again when that resource turns
    // up later.
    if (check && check->FindResource("checkmark")) row->SetCheckboxColor(Value);
}

// Handlers are not compared, so every call reaches the row. The row gets a copy of FOnClick
// because Value has been moved from by then.
void TvxMacMenuItem::SetOnClick(TNotifyEvent Value) {
    FOnClick = std::move(Value);
    if (TvxMacStringListBoxItem* row = FPopupItem.Get()) row->SetOnClick(FOnClick);
}

// --- the list ------------------------------------------------------------------------------------------

TvxMacMenuItems::TvxMacMenuItems(TPersistent* Owner, const std::string& Name)
    : TXOMClass(TvxMacMenuItem::StaticClass(), Owner, Name) {}

void TvxMacMenuItems::AfterConstruction() {
    TXOMClass::AfterConstruction();
    FUnique = false;
}

// Looks through this list only and does not descend into SubItems. Searching for "-" finds the
// first separator.
TvxMacMenuItem* TvxMacMenuItems::FindCaption(const std::string& ACaption) {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->Caption(), ACaption)) return Items(i);
    return nullptr;
}

TvxMacMenuItem* TvxMacMenuItems::FindTagString(const std::string& ATagString) {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->TagString(), ATagString)) return Items(i);
    return nullptr;
}

// Entries start with tag 0, so searching for 0 finds the first entry that was never given a tag.
TvxMacMenuItem* TvxMacMenuItems::FindTag(int64_t ATag) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Tag() == ATag) return Items(i);
    return nullptr;
}

// With Unique set, adding "Copy" and then "copy" leaves one entry, still spelled "Copy", with the
// second handler. Without it there are two entries.
TvxMacMenuItem* TvxMacMenuItems::AddItem(const std::string& ACaption, TNotifyEvent AOnClick) {
    if (FUnique)
        if (TvxMacMenuItem* found = FindCaption(ACaption)) {
            found->SetOnClick(AOnClick);
            // All separators share the caption "-", so reusing a match would allow only one in
            // each list; a match here falls through and a new entry is added.
            if (found->Caption() != "-") return found;
        }
    TvxMacMenuItem* item = Add();
    item->SetCaption(ACaption);
    item->SetOnClick(std::move(AOnClick));
    return item;
}

// Marks the entry as a submenu but leaves it empty; the caller fills SubItems() of the result.
// Unique is not consulted, so captions can repeat here.
TvxMacMenuItem* TvxMacMenuItems::AddSubmenu(const std::string& ACaption) {
    TvxMacMenuItem* item = Add();
    item->SetCaption(ACaption);
    item->SetIsSubMenu(true);
    return item;
}

TvxMacMenuItem* TvxMacMenuItems::AddSeparator() {
    TvxMacMenuItem* item = Add();
    item->SetCaption("-");
    return item;
}

} // namespace zf
