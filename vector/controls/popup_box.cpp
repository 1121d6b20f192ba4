/*
 * Shows one entry of a string list as the button's text and lets the user pick another from a menu
 * that is rebuilt at each opening. Menu clicks, the arrow keys and indexes given to SetData go
 * through SetItemIndex, which has SetText settle index and caption and then calls FOnChange.
 * SetText itself does not call FOnChange. FItemIndex is -1 while nothing is chosen, and a text
 * that is not in the list shows as empty.
 */
#include "vector/controls/popup_box.h"

#include <cmath>

#include "platform/lcl/menus.h"
#include "vector/controls/published.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/kit_registry.h"

namespace zf {

ZF_PUBLISHED(TvxPopupBox) {
    using C = TvxPopupBox;
    // Items stands ahead of ItemIndex and Text because both resolve against the list; with an
    // empty list they end at -1 and an empty caption.
    c.Property("Items", &C::Items, &C::SetItems);
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
    c.Property("AllowSelectingTheSame", &C::AllowSelectingTheSame, &C::SetAllowSelectingTheSame).Default(false);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("OnPopup", &C::OnPopup, &C::SetOnPopup);
    c.Property("Text", &C::Text, [](C& o, const std::string& v) { o.SetText(v); }).Kind(tkWString);
    PublishBindingSource(c);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("TabOrder", &C::TabOrder, &C::SetTabOrder);
}
ZF_IMPLEMENT_CLASS(TvxHudPopupBox)
ZF_IMPLEMENT_CLASS(TvxPopupCell)

TvxPopupBox::TvxPopupBox(TComponent* AOwner) : TvxCustomButton(AOwner) {
    SetCanFocused(true);
    SetHeight(21);
    FMenu = Create<TPopupMenu>(nullptr);
    FItems = new TvxWideStringList();
    // Editing the list only repaints; index and caption stay until the next SetText or
    // SetItemIndex.
    FItems->SetOnChange([this](TObject*) { Repaint(); });
}

TvxPopupBox::~TvxPopupBox() {
    FreeAndNil(FMenu);
    delete FItems;
    FItems = nullptr;
}

TvxWideStrings* TvxPopupBox::Items() const { return FItems; }
void TvxPopupBox::SetItems(TvxWideStrings* Value) { FItems->Assign(Value); }

Variant TvxPopupBox::GetData() { return Variant(Text()); }

// Null clears the choice, an event becomes the OnChange handler, a number is an index and a string
// is looked up. With "Red" and "Blue" in the list, "Blue" selects index 1. Other types are
// ignored.
void TvxPopupBox::SetData(const Variant& Value) {
    const TVarType type = Value.VType() & varTypeMask;
    if (type == varNull) {
        SetItemIndex(-1);
    } else if (VarIsEvent(Value)) {
        FOnChange = VariantToEvent(Value);
    } else if (type == varSmallint || type == varInteger || type == varShortInt || type == varByte ||
               type == varWord || type == varLongWord || type == varInt64 || type == varQWord || type == varSingle ||
               type == varDouble || type == varCurrency || type == varBoolean) {
        SetItemIndex(Value.AsInteger());
    } else if (type == varString || type == varUString || type == varOleStr) {
        const std::string text = Value.AsString();
        const int index = FItems->IndexOf(text);
        if (index >= 0) SetItemIndex(index);
        else SetText(text);
    }
}

void TvxPopupBox::SetText(const std::string& Value) {
    std::string shown = Value;
    if (FItems->Count() == 0) {
        FItemIndex = -1;
        shown.clear();
    } else {
        FItemIndex = FItems->IndexOf(Value);
        if (FItemIndex < 0) shown.clear();
    }
    TvxCustomButton::SetText(shown);
}

void TvxPopupBox::SetItemIndex(int Value) {
    // With FAllowSelectingTheSame a repeated choice runs through and calls FOnChange again.
    if (Value == FItemIndex && !FAllowSelectingTheSame) return;
    FItemIndex = Value;
    if (FItemIndex < 0 || FItems->Count() == 0) {
        SetText("");
        FItemIndex = -1;
    } else {
        // SetText derives FItemIndex again from the text, so among duplicate entries IndexOf
        // decides which index stays.
        SetText(FItems->Strings(FItemIndex));
    }
    if (FOnChange) FOnChange(this);
}

void TvxPopupBox::Click() {
    TvxCustomButton::Click();
    Popup();
}

// The leading "_" makes the first character the access key: "a_b" becomes "_a__b". A lone "-"
// passes unchanged as the separator.
std::string TvxPopupBox::MenuCaption(const std::string& Entry) {
    if (Entry == "-") return Entry;
    // The platform menu marks the access key with "_"; a "_" of the text itself is doubled.
    std::string caption = "_";
    for (char ch : Entry) {
        caption += ch;
        if (ch == '_') caption += '_';
    }
    return caption;
}

void TvxPopupBox::Popup() {
    // Runs before the menu is built, so a handler can still fill or change Items.
    if (FOnPopup) FOnPopup(this);
    FMenu->Items()->Clear();
    for (int i = 0; i < FItems->Count(); ++i) {
        auto* item = Create<TMenuItem>(nullptr);
        item->SetCaption(MenuCaption(FItems->Strings(i)));
        item->SetChecked(i == FItemIndex);
        // Each entry, separators included, gets one menu item in list order, so the item's
        // position in the menu is its index in FItems.
        item->OnClick = [this, item](TObject*) { SetItemIndex(FMenu->Items()->IndexOf(item)); };
        FMenu->Items()->Add(item);
    }
    if (!FScene) return;
    // Raises the menu by 10 per entry from the button's middle, which roughly centres it: height
    // 21 with 3 entries gives 10.5 - 30 = -19.5, cut to -19.
    const float y = std::trunc(Height() / 2 - 10.0f * static_cast<float>(FItems->Count()));
    const TvxPoint screen = FScene->LocalToScreen(LocalToAbsolute({0, y}));
    FMenu->Popup(static_cast<int>(std::nearbyint(screen.X)), static_cast<int>(std::nearbyint(screen.Y)));
}

void TvxPopupBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (!Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
        // "-" is a separator for the keys too: they neither move onto it nor jump over it.
        if (Key == 38 && FItemIndex > 0 && FItems->Count() > 0 && FItems->Strings(FItemIndex - 1) != "-")
            SetItemIndex(FItemIndex - 1);
        else if (Key == 40 && FItemIndex < FItems->Count() - 1 && FItems->Strings(FItemIndex + 1) != "-")
            SetItemIndex(FItemIndex + 1);
    }
    TvxCustomButton::KeyDown(Key, KeyChar, Shift);
}

// Takes the handler away while the value is set, so filling the cell does not report a change; it
// is put back on an exception too.
void TvxPopupCell::SetData(const Variant& Value) {
    TNotifyEvent saved = std::move(FOnChange);
    // Moving from the handler need not leave it empty, so it is cleared explicitly.
    FOnChange = nullptr;
    try {
        TvxPopupBox::SetData(Value);
    } catch (...) {
        FOnChange = std::move(saved);
        throw;
    }
    // An event text given as the value has set a new handler, which stays.
    if (!FOnChange) FOnChange = std::move(saved);
}

} // namespace zf
