#include "controls/selection_token_editor.h"

#include <algorithm>

#include "platform/lcl/keys.h"

namespace zf {

ZF_PUBLISHED(TvxArraySelectionEditor) {
    using C = TvxArraySelectionEditor;
    c.Property("AllowDelete", &C::AllowDelete, &C::SetAllowDelete).Default(true);
    c.Property("AllowEdit", &C::AllowEdit, &C::SetAllowEdit).Default(true);
    c.Property("AllowInsert", &C::AllowInsert, &C::SetAllowInsert).Default(true);
    c.Property("AllowMoves", &C::AllowMoves, &C::SetAllowMoves).Default(true);
    c.Property("AllowMultiSelect", &C::AllowMultiSelect, &C::SetAllowMultiSelect).Default(true);
    c.Property("OnItemEdit", &C::OnItemEdit, &C::SetOnItemEdit);
    c.Property("OnSelectionChanged", &C::OnSelectionChanged, &C::SetOnSelectionChanged);
    c.Property("OnItemMoved", &C::OnItemMoved, &C::SetOnItemMoved);
}

namespace {

bool IsLineFeed(TvxArrayEditorItem* T) {
    return T->Data() && T->Data()->ItemKind() == aikLineFeed;
}

// The modifier keys alone; a mouse state also carries its buttons.
TShiftState Modifiers(TShiftState Shift) {
    TShiftState keys;
    for (TShiftStateItem k : {ssShift, ssAlt, ssCtrl})
        if (Shift.Contains(k)) keys.Include(k);
    return keys;
}

bool Only(TShiftState Shift, TShiftStateItem Key) {
    return Modifiers(Shift) == TShiftState{Key};
}

} // namespace

TvxArraySelectionEditor::TvxArraySelectionEditor(TComponent* AOwner) : TvxArrayEditor(AOwner) {}

void TvxArraySelectionEditor::AfterConstruction() {
    TvxArrayEditor::AfterConstruction();
}

void TvxArraySelectionEditor::SetSelected(TvxArrayEditorItem* Value) {
    if (FSelected == Value) return;
    FSelected = Value;
    DoSelectionChanged();
}

void TvxArraySelectionEditor::SetAllowInsert(bool Value) {
    if (FAllowInsert == Value) return;
    FAllowInsert = Value;
    if (!Value) SetShowAddButton(false);
}

void TvxArraySelectionEditor::DoSelectionChanged() {
    Raise(FOnSelectionChanged, this);
}

void TvxArraySelectionEditor::DoItemMoved(TvxArrayEditorItem* Item) {
    Raise(FOnItemMoved, Item);
}

void TvxArraySelectionEditor::DoItemEdit(TvxArrayEditorItem* Item) {
    if (!FOnItemEdit) return;
    FOnItemEdit(Item);
    Item->UpdateContent();
}

TvxArrayEditorItem* TvxArraySelectionEditor::InsertItem() {
    return DoCanAddItem() ? AddNewItem() : nullptr;
}

// --- walking the tokens -------------------------------------------------------------------------------------------

int TvxArraySelectionEditor::IndexOfItem(TvxArrayEditorItem* Item) const {
    return Edits()->IndexOf(Item);
}

void TvxArraySelectionEditor::EnumWithKinds(TList* List, Set<TcvArrayObjectItemKind> Kinds) {
    if (!List) return;
    for (int i = 0; i < Edits()->Count(); ++i) {
        TvxArrayEditorItem* T = Edits()->Items(i);
        if (T->Data() && Kinds.Contains(T->Data()->ItemKind())) List->Add(T);
    }
}

TvxArrayEditorItem* TvxArraySelectionEditor::FirstItem() {
    const int n = Edits()->Count();
    for (int i = 0; i < n; ++i)
        if (!IsLineFeed(Edits()->Items(i))) return Edits()->Items(i);
    return n > 0 ? Edits()->Items(n - 1) : nullptr;
}

TvxArrayEditorItem* TvxArraySelectionEditor::LastItem() {
    const int n = Edits()->Count();
    for (int i = n - 1; i >= 0; --i)
        if (!IsLineFeed(Edits()->Items(i))) return Edits()->Items(i);
    return n > 0 ? Edits()->Items(0) : nullptr;
}

TvxArrayEditorItem* TvxArraySelectionEditor::NextItem(TvxArrayEditorItem* Item, int Count) {
    int p = IndexOfItem(Item);
    if (p < 0) return nullptr;
    if (Count < 1) Count = 1;
    const int last = Edits()->Count() - 1;
    TvxArrayEditorItem* result = nullptr;
    int steps = 0;
    while (p < last && steps < Count) {
        ++p;
        result = Edits()->Items(p);
        if (!IsLineFeed(result) || steps < Count - 1) ++steps;
    }
    return result;
}

TvxArrayEditorItem* TvxArraySelectionEditor::PreviousItem(TvxArrayEditorItem* Item, int) {
    const int p = IndexOfItem(Item);
    if (p <= 0) return nullptr;
    for (int i = p - 1; i >= 0; --i)
        if (!IsLineFeed(Edits()->Items(i))) return Edits()->Items(i);
    return p <= 2 ? Edits()->Items(0) : FirstItem();
}

std::vector<TvxArrayEditorItem*> TvxArraySelectionEditor::OnItems() {
    TList list;
    EnumWithState(aisOn, &list);
    std::vector<TvxArrayEditorItem*> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(static_cast<TvxArrayEditorItem*>(list.Items(i)));
    return items;
}

// --- mouse --------------------------------------------------------------------------------------------------------

void TvxArraySelectionEditor::DoItemStateChanged(TvxArrayEditorItem* Item) {
    TvxArrayEditor::DoItemStateChanged(Item);
    if (Item->ItemState() == aisOn && !FSelected)
        SetSelected(Item);
    else if (Item->ItemState() == aisOff && FSelected == Item)
        SetSelected(nullptr);
}

void TvxArraySelectionEditor::DoItemClick(TvxArrayEditorItem* Item) {
    const bool multi = FAllowMultiSelect && Only(ClickShift(), ssCtrl);
    if (Item->ItemState() == aisOn && multi) {
        Item->SetItemState(aisOff);
    } else {
        if (!multi) ChangeAllItemStates(aisOff);
        Item->SetItemState(aisOn);
    }
    TvxArrayEditor::DoItemClick(Item);
}

void TvxArraySelectionEditor::DoItemRightClick(TvxArrayEditorItem* Item) {
    if (Item->ItemState() != aisOn) {
        ChangeAllItemStates(aisOff);
        Item->SetItemState(aisOn);
    }
    SetSelected(Item);
    TvxArrayEditor::DoItemRightClick(Item);
}

void TvxArraySelectionEditor::DoItemDblClick(TvxArrayEditorItem* Item) {
    if (Item->ItemState() == aisOff) {
        ChangeAllItemStates(aisOff);
        Item->SetItemState(aisOn);
    }
    if (FAllowEdit) DoItemEdit(Item);
    TvxArrayEditor::DoItemDblClick(Item);
}

void TvxArraySelectionEditor::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    if (FAllowMultiSelect) ChangeAllItemStates(aisOff);
    TvxArrayEditor::MouseUp(Button, Shift, X, Y);
}

// --- keys ---------------------------------------------------------------------------------------------------------

void TvxArraySelectionEditor::MoveOnItems(int Step) {
    const std::vector<TvxArrayEditorItem*> on = OnItems();
    if (on.empty()) return;
    const int count = Items()->Count();
    auto index = [](TvxArrayEditorItem* T) { return T->Data() ? T->Data()->Index() : -1; };
    const bool room = Step < 0 ? index(on.front()) > 0 : index(on.back()) < count - 1;
    if (room) {
        auto move = [&](TvxArrayEditorItem* T) {
            if (!T->Data()) return;
            T->Data()->SetIndex(std::clamp(index(T) + Step, 0, count - 1));
            DoItemMoved(T);
        };
        if (Step < 0)
            std::for_each(on.begin(), on.end(), move);
        else
            std::for_each(on.rbegin(), on.rend(), move);
    }
    RefreshContent();
}

void TvxArraySelectionEditor::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    const bool none = Modifiers(Shift) == TShiftState{};
    if (Key == VK_RETURN && FAllowEdit) {
        if (FSelected) DoItemEdit(FSelected);
    } else if (FAllowDelete && (Key == VK_DELETE || (Key == VK_BACK && Only(Shift, ssCtrl)))) {
        for (TvxArrayEditorItem* T : OnItems()) DoItemDelete(T);
    } else if (Key == VK_INSERT && FAllowInsert) {
        InsertItem();
    } else if (FAllowMultiSelect && Key == 'A' && Only(Shift, ssCtrl)) {
        ChangeAllItemStates(aisOn);
    } else if (FAllowMoves && Key == VK_LEFT && Only(Shift, ssCtrl)) {
        MoveOnItems(-1);
    } else if (FAllowMoves && Key == VK_RIGHT && Only(Shift, ssCtrl)) {
        MoveOnItems(+1);
    } else if (FAllowMultiSelect && Key == VK_LEFT && Only(Shift, ssShift)) {
        const std::vector<TvxArrayEditorItem*> on = OnItems();
        if (!on.empty())
            if (TvxArrayEditorItem* T = PreviousItem(on.front(), 1)) T->SetItemState(aisOn);
    } else if (FAllowMultiSelect && Key == VK_RIGHT && Only(Shift, ssShift)) {
        const std::vector<TvxArrayEditorItem*> on = OnItems();
        if (!on.empty())
            if (TvxArrayEditorItem* T = NextItem(on.back(), 1)) T->SetItemState(aisOn);
    } else if ((Key == VK_LEFT || Key == VK_RIGHT) && none) {
        SetClickShift({});
        if (!FSelected) {
            // Nothing selected: the first token, and the key goes no further.
            if (TvxArrayEditorItem* T = FirstItem()) DoItemClick(T);
            return;
        }
        TvxArrayEditorItem* T = Key == VK_LEFT ? PreviousItem(FSelected, 1) : NextItem(FSelected, 1);
        if (T) DoItemClick(T);
    }
    TvxArrayEditor::KeyUp(Key, KeyChar, Shift);
}

// --- adding, deleting, rebuilding ---------------------------------------------------------------------------------

void TvxArraySelectionEditor::AddButtonClick(TObject* Sender) {
    FInsertOffset = 0;
    if (FSelected && FSelected->Data() && FSelected->Data()->Index() < Items()->Count() - 1 &&
        Only(ClickShift(), ssCtrl))
        FInsertOffset = 1;
    TvxArrayEditor::AddButtonClick(Sender);
}

TvxArrayEditorItem* TvxArraySelectionEditor::AddNewItem() {
    TvxArrayEditorItem* T = TvxArrayEditor::AddNewItem();
    if (!T) return nullptr;
    TcvArrayObject* D = T->Data();
    if (FSelected && FSelected->Data()) {
        D->SetIndex(FSelected->Data()->Index() + FInsertOffset);
        DoItemMoved(T);
    } else if (FActiveItem && FActiveItem->Data()) {
        D->SetIndex(FActiveItem->Data()->Index());
    }
    RefreshContent();
    ChangeAllItemStates(aisOff);
    TvxArrayEditorItem* result = FindItemForArrayObject(D);
    if (result) result->SetItemState(aisOn);
    FActiveItem = result;
    return result;
}

void TvxArraySelectionEditor::DoItemDelete(TvxArrayEditorItem* Item) {
    int p = -1;
    if (FSelected == Item) SetSelected(nullptr);
    const std::vector<TvxArrayEditorItem*> on = OnItems();
    if (!on.empty()) p = IndexOfItem(on.front());
    TvxArrayEditor::DoItemDelete(Item);
    const int n = Edits()->Count();
    if (p >= 0 && n > 0) Edits()->Items(std::min(p, n - 1))->SetItemState(aisOn);
}

void TvxArraySelectionEditor::ClearContent() {
    SetSelected(nullptr);
    FActiveItem = nullptr;
    TvxArrayEditor::ClearContent();
}

void TvxArraySelectionEditor::RefreshContent() {
    TcvArrayObject* selected = FSelected ? FSelected->Data() : nullptr;
    TvxArrayEditor::RefreshContent();
    if (TvxArrayEditorItem* T = FindItemForArrayObject(selected)) SetSelected(T);
}

} // namespace zf
