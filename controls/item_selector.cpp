/*
 * Shows a string list as a column of selectable entries. FItems holds the texts and data objects,
 * FSelectorItems the visual entries, and the two are matched by each entry's TagObject;
 * RefreshContent rebuilds the second from the first. A click travels from label to entry to
 * ItemClick, a key through KeyDown to StepSelection, MoveSelected or DeleteItem. FSelected is the
 * main selection, but each entry keeps its own Selected flag, so with multiple selection more
 * entries can be marked than FSelected tells.
 */
#include "controls/item_selector.h"

#include "framework/om_object.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "vector/controls/tracks.h"
#include "vector/controls/text_control.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/callout_rectangle.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxMacItemSelectorItem) {
    using C = TvxMacItemSelectorItem;
    c.Property("ArrowPosition", &C::ArrowPosition, &C::SetArrowPosition).Default(sapRight);
    c.Property("Selected", &C::Selected, &C::SetSelected).Default(false);
    c.Property("Text", &C::Text, &C::SetText);
}

ZF_PUBLISHED(TvxMacItemSelector) {
    using C = TvxMacItemSelector;
    c.Property("AllowDelete", &C::AllowDelete, &C::SetAllowDelete).Default(false);
    c.Property("AllowMove", &C::AllowMove, &C::SetAllowMove).Default(false);
    c.Property("ArrowPosition", &C::ArrowPosition, &C::SetArrowPosition).Default(sapRight);
    c.Property("AllowMultiSelect", &C::AllowMultiSelect, &C::SetAllowMultiSelect).Default(false);
    c.Property("Items", &C::Items, &C::SetItems);
    c.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(35.0f);
    c.Property("Spacing", &C::Spacing, &C::SetSpacing).Default(1.0f);
    c.Property("OnChanged", &C::OnChanged, &C::SetOnChanged);
    c.Property("OnItemDelete", &C::OnItemDelete, &C::SetOnItemDelete);
    c.Property("OnItemMoved", &C::OnItemMoved, &C::SetOnItemMoved);
}

ZF_IMPLEMENT_CLASS(TvxMacItemSelectorItems)

namespace {

// Runs Work between BeginUpdate and EndUpdate of Object.
template <class F> void Updating(TvxVisualObject* Object, F Work) {
    Object->BeginUpdate();
    // EndUpdate has to run on a throw too, or the object would stay in its update state.
    try {
        Work();
    } catch (...) {
        Object->EndUpdate();
        throw;
    }
    Object->EndUpdate();
}

} // namespace

// --- an entry ---------------------------------------------------------------------------------------------

void TvxMacItemSelectorItem::AfterConstruction() {
    TvxLayout::AfterConstruction();
    FArrowPosition = sapRight;
    SetHeight(35);
    // Has no owner: it moves from shape to shape, and BeforeDestruction frees it.
    FLabel = Create<TvxLabel>(nullptr);
    FLabel->SetStored(false);
    FLabel->SetAlign(vaClient);
    FLabel->Margins()->SetRect({5, 0, 0, 0});
    // The label fills the shape and takes the clicks itself, so they must be passed on to the
    // entry.
    FLabel->SetHitTest(true);
    FLabel->SetOnClick([this](TObject* Sender) { LabelClick(Sender); });
    FLabel->Font()->SetSize(13);
    FLabel->Font()->SetStyle(vxFontRegular);
    FLabel->SetTextAlign(vxTextAlignNear);
    FLabel->SetVertTextAlign(vxTextAlignCenter);
    FLabel->SetText("");
    UpdateBackground();
    SetCanFocused(false);
}

void TvxMacItemSelectorItem::BeforeDestruction() {
    // Out of the child list first: the base tear-down frees the children it still holds.
    if (FShape && FLabel && FLabel->Parent() == FShape) FShape->RemoveObject(FLabel);
    if (FShape && FShape->Parent() == this) RemoveObject(FShape);
    TvxLayout::BeforeDestruction();
    FreeAndNil(FLabel);
    FreeAndNil(FShape);
}

void TvxMacItemSelectorItem::Realign() {
    TvxLayout::Realign();
    // Ties the callout's width to the entry's height: 35 with margins of 2 above and below gives
    // 31. The cast skips the plain rectangle of an unselected entry.
    if (auto* callout = dynamic_cast<TvxCalloutRectangle*>(FShape))
        callout->SetCalloutWidth(Height() - callout->Margins()->Top() - callout->Margins()->Bottom());
}

void TvxMacItemSelectorItem::LabelClick(TObject*) {
    // The entry goes out as Sender, since ItemClick ignores a Sender that isn't an entry.
    if (OnClick()) OnClick()(this);
}

std::string TvxMacItemSelectorItem::Text() const { return FLabel->GetText(); }
void TvxMacItemSelectorItem::SetText(const std::string& Value) { FLabel->SetText(Value); }

// Changes only this entry's flag and look; FSelected and OnChanged are left to the selector.
void TvxMacItemSelectorItem::SetSelected(bool Value) {
    if (FSelected == Value) return;
    FSelected = Value;
    FLabel->Font()->SetSize(Value ? 15 : 13);
    FLabel->Font()->SetStyle(Value ? vxFontBold : vxFontRegular);
    UpdateBackground();
}

void TvxMacItemSelectorItem::SetArrowPosition(TvxMacItemArrowPosition Value) {
    if (FArrowPosition == Value) return;
    FArrowPosition = Value;
    // Rebuilt after the field is set, because the new shape reads it to choose the callout's side.
    UpdateBackground();
    if (Value == sapLeft) {
        FLabel->SetTextAlign(vxTextAlignFar);
        FLabel->Margins()->SetRect({0, 0, 5, 0});
    } else {
        FLabel->SetTextAlign(vxTextAlignNear);
        FLabel->Margins()->SetRect({5, 0, 0, 0});
    }
}

void TvxMacItemSelectorItem::UpdateBackground() {
    Updating(this, [this] {
        if (FShape) {
            // The label must leave the old shape before that is freed, or it would go with it and
            // the AddObject below would use a dead pointer.
            if (FLabel->Parent() == FShape) FShape->RemoveObject(FLabel);
            FLabel->SetParent(nullptr);
            if (FShape->Parent() == this) RemoveObject(FShape);
            FreeAndNil(FShape);
        }
        if (FSelected) {
            auto* callout = Create<TvxCalloutRectangle>(nullptr);
            callout->SetAlign(vaClient);
            callout->Fill()->SetColor("#FF505050");
            callout->Stroke()->SetStyle(vxBrushNone);
            callout->SetCalloutWidth(Height() - callout->Margins()->Top() - callout->Margins()->Bottom());
            callout->SetCalloutLength(Height() / 3);
            if (FArrowPosition == sapLeft) {
                callout->SetCalloutPosition(vxCalloutLeft);
                callout->Margins()->SetRect({0, 2, 6, 2});
            } else {
                callout->SetCalloutPosition(vxCalloutRight);
                callout->Margins()->SetRect({6, 2, 0, 2});
            }
            callout->SetCalloutOffset(0);
            auto* shadow = Create<TvxShadowEffect>(callout);
            shadow->SetDistance(10);
            shadow->SetDirection(90);
            shadow->SetSoftness(0.3f);
            shadow->SetOpacity(0.8f);
            shadow->SetShadowColor("#FF000000");
            callout->AddObject(shadow);
            FShape = callout;
        } else {
            // Owned by the entry so that it goes with it, but freed by hand at every swap.
            FShape = Create<TvxRectangle>(this);
            FShape->SetAlign(vaClient);
            FShape->Margins()->SetRect({0, 0, 15, 0});
            FShape->Fill()->SetColor("#CC202020");
            FShape->Stroke()->SetStyle(vxBrushNone);
        }
        FShape->SetStored(false);
        FShape->AddObject(FLabel);
        AddObject(FShape);
    });
}

// --- the entries ------------------------------------------------------------------------------------------

TvxMacItemSelectorItem* TvxMacItemSelectorItems::FindItem(const std::string& GUID) const {
    // Entries whose data is missing or isn't a TOMObject are passed over; the first match wins,
    // and nullptr means none.
    for (int i = 0; i < Count(); ++i)
        if (auto* data = dynamic_cast<TOMObject*>(Items(i)->TagObject()); data && data->GUID() == GUID)
            return Items(i);
    return nullptr;
}

// --- the selector -----------------------------------------------------------------------------------------

void TvxMacItemSelector::AfterConstruction() {
    TvxMacScrollBox::AfterConstruction();
    FAllowDelete = false;
    FAllowMove = false;
    FArrowPosition = sapRight;
    FAllowMultiSelect = false;
    FItems = Create<TvxWideStringList>();
    FItemHeight = 35;
    FSelectorItems = Create<TvxMacItemSelectorItems>();
    FSelected = nullptr;
    FSpacing = 1;
    SetCanFocused(true);
    SetDisableFocusEffect(true);
}

void TvxMacItemSelector::BeforeDestruction() {
    // The base tear-down frees the entries, so the pointer is dropped first.
    FSelected = nullptr;
    TvxMacScrollBox::BeforeDestruction();
    FreeAndNil(FItems);
    FreeAndNil(FSelectorItems);
}

// Only the list is copied here; rebuilding the entries is the work of RefreshContent.
void TvxMacItemSelector::SetItems(TvxWideStringList* Value) { FItems->Assign(Value); }

void TvxMacItemSelector::SetItemHeight(float Value) {
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    for (int i = 0; i < FSelectorItems->Count(); ++i) FSelectorItems->Items(i)->SetHeight(Value);
}

void TvxMacItemSelector::SetSpacing(float Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    Realign();
}

void TvxMacItemSelector::SetArrowPosition(TvxMacItemArrowPosition Value) {
    if (FArrowPosition == Value) return;
    FArrowPosition = Value;
    for (int i = 0; i < FSelectorItems->Count(); ++i) FSelectorItems->Items(i)->SetArrowPosition(Value);
}

TShiftState TvxMacItemSelector::CurrentShiftState() {
    // Mouse buttons are left out, so ItemClick can compare for exactly Ctrl.
    const lcl::TShiftState held = KeyboardShiftState();
    TShiftState shift;
    if (held.Contains(lcl::ssShift)) shift.Include(ssShift);
    if (held.Contains(lcl::ssCtrl)) shift.Include(ssCtrl);
    if (held.Contains(lcl::ssAlt)) shift.Include(ssAlt);
    return shift;
}

void TvxMacItemSelector::DoChanged() {
    if (FOnChanged) FOnChanged(this);
}

void TvxMacItemSelector::DoItemMoved(TvxMacItemSelectorItem* Item) {
    if (FOnItemMoved) FOnItemMoved(Item);
}

void TvxMacItemSelector::EnumSelected(TList* List) {
    if (!List) return;
    // List order is kept, so the first and last found are the topmost and lowest; StepSelection
    // relies on this.
    for (int i = 0; i < FSelectorItems->Count(); ++i)
        if (FSelectorItems->Items(i)->Selected()) List->Add(FSelectorItems->Items(i));
}

void TvxMacItemSelector::SetSelected(TvxMacItemSelectorItem* Value) {
    if (FSelected == Value) return;
    // All marked entries are cleared, not just the old FSelected, since Ctrl and Shift can mark
    // more. OnChanged comes last, when the flags and FSelected are settled.
    TList selected;
    EnumSelected(&selected);
    for (int i = 0; i < selected.Count(); ++i) static_cast<TvxMacItemSelectorItem*>(selected.Items(i))->SetSelected(false);
    FSelected = Value;
    if (FSelected) {
        FSelected->SetSelected(true);
        ScrollIntoView(FSelected);
    }
    DoChanged();
}

TvxMacItemSelectorItem* TvxMacItemSelector::CreateItem(const std::string& Text, TObject* Obj) {
    TvxMacItemSelectorItem* item = nullptr;
    Updating(this, [&] {
        item = Create<TvxMacItemSelectorItem>(this);
        item->SetStored(false);
        item->SetArrowPosition(FArrowPosition);
        item->SetHeight(FItemHeight);
        item->SetText(Text);
        item->SetTagObject(Obj);
        item->SetOnClick([this](TObject* Sender) { ItemClick(Sender); });
        // A provisional place below the list, 4 * 35 = 140 for three items; Realign sets the real
        // one.
        item->Position()->SetY(float(FItems->Count() + 1) * FItemHeight);
        FSelectorItems->Add(item);
        AddObject(item);
    });
    return item;
}

void TvxMacItemSelector::ClearContent() {
    Updating(this, [this] {
        // Clears FSelected before its entry is freed, and fires OnChanged if something was
        // selected. FItems is left as it is.
        SetSelected(nullptr);
        for (int i = FSelectorItems->Count() - 1; i >= 0; --i) {
            TvxMacItemSelectorItem* item = FSelectorItems->Items(i);
            if (item->Parent()) item->Parent()->RemoveObject(item);
            item->Free();
        }
        FSelectorItems->Clear();
    });
}

void TvxMacItemSelector::Clear() {
    ClearContent();
    FItems->Clear();
}

void TvxMacItemSelector::RefreshContent() {
    Updating(this, [this] {
        // The data object is kept because the entries are about to be freed; its index in FItems
        // finds the new entry, the lists having just been matched one for one. OnChanged then
        // fires twice, for the clearing and for the new selection. Other marked entries aren't
        // restored.
        TObject* remembered = FSelected ? FSelected->TagObject() : nullptr;
        ClearContent();
        for (int i = 0; i < FItems->Count(); ++i) CreateItem(FItems->Strings(i), FItems->Objects(i));
        if (remembered) {
            const int index = FItems->IndexOfObject(remembered);
            if (index >= 0 && index < FSelectorItems->Count()) SetSelected(FSelectorItems->Items(index));
        }
    });
    Realign();
}

void TvxMacItemSelector::ItemClick(TObject* Sender) {
    auto* entry = dynamic_cast<TvxMacItemSelectorItem*>(Sender);
    if (!entry) return;
    if (!IsFocused() && CanFocused()) SetFocus();
    // Exactly Ctrl: with Shift or Alt held as well, the click selects like a plain one.
    if (FAllowMultiSelect && CurrentShiftState() == TShiftState{ssCtrl}) {
        if (!FSelected) {
            SetSelected(entry);
        } else if (entry == FSelected) {
            // FSelected is written directly, as SetSelected would unmark the other entries. With
            // the second, fourth and fifth marked and the second as FSelected, Ctrl-clicking the
            // second leaves two marked and makes the fourth FSelected.
            FSelected = nullptr;
            entry->SetSelected(false);
            TList selected;
            EnumSelected(&selected);
            if (selected.Count() > 0) {
                FSelected = static_cast<TvxMacItemSelectorItem*>(selected.Items(0));
                DoChanged();
            }
        } else {
            // Marks or unmarks a further entry; FSelected stays where it is.
            entry->SetSelected(!entry->Selected());
        }
        return;
    }
    SetSelected(entry);
}

void TvxMacItemSelector::DeleteItem(TvxMacItemSelectorItem* Item) {
    if (!Item) return;
    // An entry whose data object isn't in FItems is left alone; the handler can also refuse by
    // setting canClose to false.
    const int i = FItems->IndexOfObject(Item->TagObject());
    if (i < 0) return;
    bool canClose = true;
    if (FOnItemDelete) FOnItemDelete(Item, canClose);
    if (!canClose) return;
    // Unmarks everything while Item is still alive, so FSelected can't be left pointing at it.
    // Both lists then lose the entry, which keeps their indexes in step.
    SetSelected(nullptr);
    FItems->Delete(i);
    FSelectorItems->Remove(Item);
    if (Item->Parent()) Item->Parent()->RemoveObject(Item);
    Item->Free();
    Realign();
}

void TvxMacItemSelector::Realign() {
    float y = FSpacing + Padding()->Top();
    // The list is made after the base's AfterConstruction, so a Realign before that finds it null.
    if (FSelectorItems) {
        const bool barShown = FVScrollBar && FVScrollBar->Visible();
        for (int i = 0; i < FSelectorItems->Count(); ++i) {
            TvxMacItemSelectorItem* item = FSelectorItems->Items(i);
            item->Position()->SetX(FSpacing + Padding()->Left());
            item->Position()->SetY(y);
            item->SetWidth(Width() - Padding()->Right() - FSpacing - (barShown ? FVScrollBar->Width() : 0));
            // With spacing 1, no top padding and heights of 35, the entries start at 1, 37 and 73.
            y += item->Height() + FSpacing;
        }
    }
    // The base runs once the entries are placed; the scroll bar changes follow it, so it can't
    // undo them in this pass.
    TvxMacScrollBox::Realign();
    if (FHScrollBar) FHScrollBar->SetVisible(false);
    if (FArrowPosition == sapRight && FVScrollBar) FVScrollBar->SetAlign(vaLeft);
}

void TvxMacItemSelector::MoveSelected(int Step) {
    if (!FSelected) return;
    const int i = FItems->IndexOfObject(FSelected->TagObject());
    if (i < 0 || i + Step < 0 || i + Step >= FItems->Count()) return;
    FItems->Exchange(i, i + Step);
    // The handler gets the entry before RefreshContent frees it; FItems already has the new order
    // by then.
    DoItemMoved(FSelected);
    RefreshContent();
}

void TvxMacItemSelector::StepSelection(bool Down, TShiftState Shift) {
    TvxMacItemSelectorItem* anchor = FSelected;
    if (FAllowMultiSelect) {
        TList selected;
        EnumSelected(&selected);
        // Down starts from the lowest marked entry and Up from the topmost: with indexes 2 and 4
        // marked, Down goes to 5 and Up to 1.
        anchor = selected.Count() == 0
                     ? nullptr
                     : static_cast<TvxMacItemSelectorItem*>(selected.Items(Down ? selected.Count() - 1 : 0));
    }
    if (!anchor) return;
    const int at = FSelectorItems->IndexOf(anchor);
    const int next = Down ? at + 1 : at - 1;
    if (at < 0 || next < 0 || next >= FSelectorItems->Count()) return;
    // Shift alone marks the neighbour as well, without moving FSelected or firing OnChanged.
    if (FAllowMultiSelect && Shift == TShiftState{ssShift}) FSelectorItems->Items(next)->SetSelected(true);
    else SetSelected(FSelectorItems->Items(next));
}

void TvxMacItemSelector::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    const TShiftState ctrl{ssCtrl};
    if (FAllowDelete && Key == VK_DELETE) {
        // The marked entries are collected first because DeleteItem clears all marks; each one
        // still gets its own OnItemDelete question.
        TList selected;
        EnumSelected(&selected);
        for (int i = 0; i < selected.Count(); ++i) DeleteItem(static_cast<TvxMacItemSelectorItem*>(selected.Items(i)));
    } else if (FAllowMove && Key == VK_UP && Shift == ctrl) {
        MoveSelected(-1);
    } else if (FAllowMove && Key == VK_DOWN && Shift == ctrl) {
        MoveSelected(1);
    } else if (Key == VK_UP) {
        StepSelection(false, Shift);
    } else if (Key == VK_DOWN) {
        StepSelection(true, Shift);
    }
    TvxMacScrollBox::KeyDown(Key, KeyChar, Shift);
}

} // namespace zf
