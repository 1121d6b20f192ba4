/*
 * Mirrors a list of strings as list box items. RebuildItems throws the items away and makes new
 * ones, keeping the selected index and the scroll position, while a font change is copied into the
 * existing items. Rebuilds are held back during an update and made up for in EndUpdate, and
 * FRebuilding stops them from nesting. GetData and SetData work on the selected string, not on its
 * item.
 */
#include "vector/controls/string_list_box.h"

#include "vector/controls/published.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/font.h"

namespace zf {

ZF_PUBLISHED(TvxStringListBox) {
    using C = TvxStringListBox;
    c.Property("Items", &C::Items, &C::SetItems);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignCenter);
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(true);
    c.Property("OnItemPaint", &C::OnItemPaint, &C::SetOnItemPaint);
}
ZF_IMPLEMENT_CLASS(TvxHudStringListBox)

TvxStringListBox::TvxStringListBox(TComponent* AOwner) : TvxListBox(AOwner) {
    FFont = new TvxFont();
    FFont->SetOnChanged([this](TObject*) { FontChanged(); });
    SetAutoTranslate(true);
    FItems = new TvxWideStringList();
    FItems->SetOnChange([this](TObject*) { RebuildItems(); });
    SetItemHeight(19);
    SetResource("listboxstyle");
}

TvxStringListBox::~TvxStringListBox() {
    delete FItems;
    // With FItems null, RebuildItems and SortItems do nothing from here on.
    FItems = nullptr;
    delete FFont;
    FFont = nullptr;
}

TvxWideStrings* TvxStringListBox::Items() const { return FItems; }

// The list object stays and takes over the contents, so its change handler remains attached.
void TvxStringListBox::SetItems(TvxWideStrings* Value) { FItems->Assign(Value); }
void TvxStringListBox::SetFont(TvxFont* Value) { FFont->Assign(Value); }

void TvxStringListBox::SetTextAlign(TvxTextAlign Value) {
    if (FTextAlign == Value) return;
    FTextAlign = Value;
    if (!IsLoading()) RebuildItems();
}

void TvxStringListBox::FontChanged() {
    for (int i = 0; i < Count(); ++i)
        if (TvxListBoxItem* item = ItemByIndex(i)) item->Font()->Assign(FFont);
}

void TvxStringListBox::RebuildItems() {
    if (IsUpdating() || IsDestroying() || !FItems || FRebuilding) return;
    FRebuilding = true;
    BeginUpdate();
    try {
        // Saved before Clear and later written straight to the fields, so no setter reacts to the
        // values being put back.
        const float vpos = FVScrollPos, hpos = FHScrollPos;
        const int index = FItemIndex;
        Clear();
        for (int i = 0; i < FItems->Count(); ++i) {
            auto* item = Create<TvxListBoxItem>(this);
            item->SetAutoTranslate(AutoTranslate());
            AddObject(item);
            item->SetIndex(i);
            item->SetHeight(FItemHeight);
            // The strings are what is kept; the items can be made from them again.
            item->SetStored(false);
            item->SetLocked(true);
            item->SetText(FItems->Strings(i));
            item->Font()->Assign(FFont);
            item->SetResource(FItemStyle);
            item->SetTextAlign(FTextAlign);
            // Looks up FOnItemPaint at each paint, so a new handler works without a rebuild.
            item->SetOnPaint([this](TObject* Sender, TvxCanvas* Canvas, const TvxRect& R) {
                if (FOnItemPaint) FOnItemPaint(Sender, Canvas, R);
            });
        }
        FItemIndex = index;
        FVScrollPos = vpos;
        FHScrollPos = hpos;
    } catch (...) {
        FRebuilding = false;
        // The base version is named on purpose: FRebuilding is already cleared, so the override
        // would start another rebuild while the exception is on its way.
        TvxListBox::EndUpdate();
        throw;
    }
    // FRebuilding stays set until this returns, so nothing it triggers can start a second rebuild.
    TvxListBox::EndUpdate();
    FRebuilding = false;
}

void TvxStringListBox::EndUpdate() {
    TvxListBox::EndUpdate();
    // In nested updates only the outermost end rebuilds.
    if (!IsUpdating() && !FRebuilding) RebuildItems();
}

void TvxStringListBox::SortItems() {
    if (Sorted() && FItems) FItems->Sort();
}

Variant TvxStringListBox::GetData() {
    return Variant(FItemIndex >= 0 && FItemIndex < FItems->Count() ? FItems->Strings(FItemIndex) : std::string());
}

void TvxStringListBox::SetData(const Variant& Value) {
    // Without a valid selection the value is ignored.
    if (FItemIndex >= 0 && FItemIndex < FItems->Count()) FItems->SetStrings(FItemIndex, Value.AsString());
}

TvxHudStringListBox::TvxHudStringListBox(TComponent* AOwner) : TvxStringListBox(AOwner) {
    SetResource("hudlistboxstyle");
    // Only stores the name for later rebuilds, which is enough as the list is still empty.
    SetItemStyle("hudlistboxitemstyle");
}

} // namespace zf
