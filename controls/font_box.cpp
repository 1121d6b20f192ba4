/*
 * Lets the user pick a font family from a button that opens a popup of family names. DropDown
 * reads the families from fontconfig when FItems has fewer than two entries, then rebuilds the
 * popup rows from FLastUsed and FItems. A clicked row, a key step and SetData with a number all
 * end in SetItemIndex, which sets the caption, remembers the family in FLastUsed and fires
 * OnChange. The index counts entries of FItems, not popup rows, and -1 stands for no choice.
 */
#include "controls/font_box.h"

#include <fontconfig/fontconfig.h>

#include <set>

#include "controls/mac_string_list_box.h"
#include "controls/popup_menu.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/screen.h"
#include "rtl/variant.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bounds.h"
#include "vector/core/font.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/markup_text.h"

namespace zf {

ZF_PUBLISHED(TvxFontBox) {
    using C = TvxFontBox;
    // The default matches the -1 that FItemIndex starts with, so change the two together.
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("OnPopup", &C::OnPopup, &C::SetOnPopup);
}

// Collects the names in a std::set, which drops duplicates and sorts by byte, so capitals come
// before small letters. The result is empty when FcInit fails.
std::vector<std::string> InstalledFontFamilies(char32_t Sample) {
    std::set<std::string> names;
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        if (Sample) {
            FcCharSet* set = FcCharSetCreate();
            FcCharSetAddChar(set, Sample);
            FcPatternAddCharSet(pattern, FC_CHARSET, set);
            // The pattern holds its own reference to the character set, so the local one can go at
            // once.
            FcCharSetDestroy(set);
        }
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
            // A font may carry several family names (its family and a style-specific one): each is a family.
            for (int i = 0; i < fonts->nfont; ++i) {
                FcChar8* family = nullptr;
                // The returned pointer belongs to the font set, so each name is copied into the
                // set before FcFontSetDestroy.
                for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
                    if (family && family[0] != '@') names.insert(reinterpret_cast<const char*>(family));
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    return {names.begin(), names.end()};
}

TvxFontBox::TvxFontBox(TComponent* AOwner) : TvxCustomButton(AOwner) {}

void TvxFontBox::AfterConstruction() {
    TvxCustomButton::AfterConstruction();
    FItems = Create<TvxWideStringList>();
    FItems->SetOnChange([this](TObject*) { Changed(); });
    FLastUsed = Create<TvxWideStringList>();
    FLastUsed->SetOnChange([this](TObject*) { Changed(); });
    FPopup = Create<TvxMacStringPopup>(this);
    FPopup->SetPlacementTarget(this);
    FPopup->SetStaysOpen(false);
    FPopup->SetStored(false);
    AddObject(FPopup);
    FPopup->SetLocked(true);
    FPopup->SetDesignHide(true);
    FPopup->SetShowCheckboxes(true);
    SetCanFocused(true);
    SetHeight(21);
    SetTextAlign(vxTextAlignNear);
    SetResource("popupboxstyle");
    // The caption starts as the button's own font family while FItemIndex stays -1: a caption does
    // not imply a selected item.
    TvxCustomButton::SetText(Font()->Family());
}

void TvxFontBox::BeforeDestruction() {
    if (FPopup) {
        RemoveObject(FPopup);
        FreeAndNil(FPopup);
    }
    FreeAndNil(FLastUsed);
    FreeAndNil(FItems);
    TvxCustomButton::BeforeDestruction();
}

void TvxFontBox::Changed() {
    Repaint();
}

void TvxFontBox::SetItems(TvxWideStrings* Value) {
    FItems->Assign(Value);
}

// A negative Value, or any new Value while FItems is empty, ends as -1 with an empty caption, and
// OnChange still fires. From index 4, for example, -3 is stored as -1.
void TvxFontBox::SetItemIndex(int Value) {
    if (FItemIndex == Value) return;
    FItemIndex = Value;
    if (Value < 0 || FItems->GetCount() == 0) {
        TvxCustomButton::SetText("");
        FItemIndex = -1;
    } else {
        const std::string text = FItems->Strings(Value);
        TvxCustomButton::SetText(text);
        // An index past the end reads as no family: nothing to remember.
        if (!text.empty() && FLastUsed->IndexOf(text) < 0) FLastUsed->Add(text);
    }
    if (FOnChange) FOnChange(this);
}

// With no items loaded the text is shown as given and OnChange stays silent, so a family can be
// displayed before the list is first filled. Otherwise the family must be in FItems.
void TvxFontBox::SetText(const std::string& Value) {
    if (!FItems || FItems->GetCount() == 0) {
        FItemIndex = -1;
        TvxCustomButton::SetText(Value);
        return;
    }
    const int index = FItems->IndexOf(Value);
    SetItemIndex(index);
    // SetItemIndex returns early when the index is already -1, which would leave a caption set
    // while the list was empty; this clears it.
    if (index < 0) TvxCustomButton::SetText("");
}

Variant TvxFontBox::GetData() {
    return Variant(Text());
}

void TvxFontBox::SetData(const Variant& Value) {
    if (VarIsNull(Value)) SetItemIndex(-1);
    else if (VarIsEvent(Value))
        SetOnChange(VariantToEvent(Value));
    else if (VarIsNumeric(Value) || VarIsBool(Value)) SetItemIndex(Value.AsInteger());
    else if (const std::string text = Value.AsString(); FItems->IndexOf(text) >= 0) SetItemIndex(FItems->IndexOf(text));
    else SetText(text);
}

void TvxFontBox::Click() {
    TvxCustomButton::Click();
    if (FPopup->IsOpen()) FPopup->ClosePopup();
    else DropDown();
}

void TvxFontBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (Shift.Empty() && (Key == 38 || Key == 40)) {
        // From -1, key 40 gives 0 and selects the first item, while key 38 gives -2 and is
        // refused.
        const int next = FItemIndex + (Key == 38 ? -1 : 1);
        if (next >= 0 && next < FItems->GetCount() && FItems->Strings(next) != "-") SetItemIndex(next);
    }
    TvxCustomButton::KeyDown(Key, KeyChar, Shift);
}

void TvxFontBox::FillFontList() {
    FItems->BeginUpdate();
    try {
        FItems->Clear();
        Owned<TvxFont> scratch(Create<TvxFont>());
        for (const std::string& name : InstalledFontFamilies()) {
            // Leaves out names that begin with a dot and those that measure 10000 or more when
            // drawn in their own font.
            if (name.empty() || name[0] == '.') continue;
            scratch->SetFamily(name);
            if (vxTextWidth(name, scratch.get(), vxNormal) >= 10000) continue;
            FItems->Add(name);
        }
    } catch (...) {
        FItems->EndUpdate();
        throw;
    }
    FItems->EndUpdate();
}

void TvxFontBox::AddFamily(const std::string& Name) {
    TvxMacStringListBoxItem* row = FPopup->Add(Name, Name == Text(), Name);
    row->Font()->SetFamily(Name);
    row->Font()->SetSize(15);
    row->Padding()->SetRect({0, 2, 10, 2});
    row->SetHitTest(true);
    row->SetOnClick([this](TObject* Sender) { FontChosen(static_cast<TvxMacStringListBoxItem*>(Sender)); });
}

// Finds the family by the row's text, because recent families and the separator shift the rows:
// after two recent ones, the first entry of FItems is the fourth row.
void TvxFontBox::FontChosen(TvxMacStringListBoxItem* Row) {
    SetItemIndex(FItems->IndexOf(Row->Text()));
    FPopup->ClosePopup();
}

void TvxFontBox::DropDown() {
    // The handler runs before the count is tested, so it can supply the families itself. Two or
    // more entries prevent the fontconfig scan; a single one is replaced by it.
    if (FOnPopup) FOnPopup(this);
    const TCursor saved = ScreenCursor();
    SetScreenCursor(lcl::crHourGlass);
    FPopup->BeginUpdate();
    try {
        if (FItems->GetCount() <= 1) FillFontList();
        FPopup->Clear();
        for (int i = 0; i < FLastUsed->GetCount(); ++i) AddFamily(FLastUsed->Strings(i));
        if (FLastUsed->GetCount() > 0) FPopup->AddSeparator();
        for (int i = 0; i < FItems->GetCount(); ++i) AddFamily(FItems->Strings(i));
    } catch (...) {
        FPopup->EndUpdate();
        SetScreenCursor(saved);
        throw;
    }
    FPopup->EndUpdate();
    SetScreenCursor(saved);
    FPopup->Popup();
}

} // namespace zf
