// The set's list: the current row, single and multiple selection with an anchor, keys with type-ahead,
// mouse selection and tracking, and swapping rows by drag and drop.
#include <algorithm>

#include "controls/mac_list_box.h"
#include "platform/lcl/keys.h"
#include "vector/core/bitmap.h"
#include "vector/core/scene_interface.h"

namespace zf {

void TvxMacListBox::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxMacListBox::DoSelectionChanged() {
    if (FOnSelectionChanged) FOnSelectionChanged(this);
}

void TvxMacListBox::SetItemIndex(int Value) {
    if (FItemIndex == Value) return;
    if (!FMultiSelect)
        if (TvxMacListBoxItem* old = Selected()) old->SetIsSelected(false);
    FItemIndex = Value;
    TvxVisualObject* row = ItemByIndex(Value);
    // A row that refuses selection puts the index back to -1 from inside SetIsSelected.
    WithLayoutLock(this, [&] {
        if (row) ScrollIntoView(row);
        if (auto* item = dynamic_cast<TvxMacListBoxItem*>(row); item && Value >= 0) item->SetIsSelected(true);
    });
    if (!IsUpdating()) {
        UpdateBinding();
        DoChange();
    }
    UpdateSelection();
}

void TvxMacListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value) return;
    FMultiSelect = Value;
    if (!Value) ClearSelection();
}

void TvxMacListBox::SelectRange(TvxMacListBoxItem* Item1, TvxMacListBoxItem* Item2, bool ClearOthers) {
    if (!Item1 || !Item2 || IndexOfRow(Item1) < 0 || IndexOfRow(Item2) < 0) return;
    const int lo = std::min(Item1->Index(), Item2->Index());
    const int hi = std::max(Item1->Index(), Item2->Index());
    if (ClearOthers) {
        Owned<TvxMacListBoxItems> selected = MakeOwned<TvxMacListBoxItems>();
        EnumSelectedItems(selected.get());
        for (int i = 0; i < selected->Count(); ++i)
            if (TvxMacListBoxItem* row = selected->Items(i); row->Index() < lo || row->Index() > hi)
                row->SetIsSelected(false);
    }
    for (int i = lo; i <= hi; ++i)
        if (TvxMacListBoxItem* row = RowByIndex(i)) row->SetIsSelected(true);
}

void TvxMacListBox::ClearSelection() {
    Owned<TvxMacListBoxItems> selected = MakeOwned<TvxMacListBoxItems>();
    EnumSelectedItems(selected.get());
    FSuppressHighlight = true;
    try {
        for (int i = selected->Count() - 1; i >= 0; --i)
            if (TvxMacListBoxItem* row = selected->Items(i); row->IsSelected()) row->SetIsSelected(false);
    } catch (...) {
        FSuppressHighlight = false;
        throw;
    }
    FSuppressHighlight = false;
    FAnchor = nullptr;
    UpdateSelection();
}

void TvxMacListBox::SelectAll() {
    SetMultiSelect(true);
    Owned<TvxMacListBoxItems> rows = MakeOwned<TvxMacListBoxItems>();
    EnumItems(rows.get());
    FSuppressHighlight = true;
    try {
        for (int i = 0; i < rows->Count(); ++i) rows->Items(i)->SetIsSelected(true);
    } catch (...) {
        FSuppressHighlight = false;
        throw;
    }
    FSuppressHighlight = false;
    if (rows->Count() > 0) FAnchor = RowByIndex(0);
    UpdateSelection();
}

void TvxMacListBox::SelectInvert() {
    BeginUpdate();
    try {
        SetMultiSelect(true);
        Owned<TvxMacListBoxItems> rows = MakeOwned<TvxMacListBoxItems>();
        EnumItems(rows.get());
        TvxMacListBoxItem* first = nullptr;
        for (int i = 0; i < rows->Count(); ++i) {
            TvxMacListBoxItem* row = rows->Items(i);
            row->SetIsSelected(!row->IsSelected());
            if (!first && row->IsSelected()) first = row;
        }
        FAnchor = first;
        if (first) ScrollIntoView(first);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TvxMacListBox::Exchange(TvxMacListBoxItem* Item1, TvxMacListBoxItem* Item2) {
    const int i1 = IndexOfRow(Item1), i2 = IndexOfRow(Item2);
    if (i1 < 0 || i2 < 0) return;
    if (i1 == FItemIndex) FItemIndex = i2;
    else if (i2 == FItemIndex) FItemIndex = i1;
    FContent->Exchange(Item1, Item2);
}

// --- keyboard ---------------------------------------------------------------------------------------------

bool TvxMacListBox::MoveByKey(uint16_t Key) {
    const int count = Count();
    switch (Key) {
    case VK_HOME: SetItemIndex(0); return true;
    case VK_END: SetItemIndex(count - FColumns); return true;
    case VK_UP:
        if (FItemIndex <= 0) return false;
        SetItemIndex(FItemIndex - FColumns);
        if (FItemIndex < 0) SetItemIndex(0);
        return true;
    case VK_DOWN:
        if (FItemIndex < count - 1) {
            SetItemIndex(FItemIndex + FColumns);
            if (FItemIndex > count - 1) SetItemIndex(count - 1);
        }
        return true;
    case VK_LEFT:
        if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
        return true;
    case VK_RIGHT:
        if (FItemIndex < count - 1) SetItemIndex(FItemIndex + 1);
        return true;
    default: return false;
    }
}

void TvxMacListBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxMacScrollBox::KeyDown(Key, KeyChar, Shift);
    if (Count() == 0) return;
    if (KeyChar != 0) {
        for (int i = 0; i < Count(); ++i)
            if (TvxMacListBoxItem* row = RowByIndex(i); row && vxTextStartsWithChar(row->GetText(), KeyChar)) {
                SetItemIndex(i);
                break;
            }
        KeyChar = 0;
    }
    if (Shift.Empty() && MoveByKey(Key)) Key = 0;
}

// --- mouse ------------------------------------------------------------------------------------------------

void TvxMacListBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxMacScrollBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || FMouseTracking) return;
    if (TvxMacListBoxItem* row = ItemByPoint(X, Y)) {
        if (FMultiSelect) {
            if (Shift.Contains(ssCtrl)) {
                row->SetIsSelected(!row->IsSelected());
            } else {
                SelectRange(Shift.Contains(ssShift) ? Selected() : row, row, true);
                SetItemIndex(row->Index());
            }
            FAnchor = row;
            DoSelectionChanged();
        } else if (row->Index() != FItemIndex) {
            SetItemIndex(row->Index());
            DoSelectionChanged();
        } else if (FAllowDrag && FScene) {
            Owned<TvxBitmap> shot(MakeScreenshot());
            FScene->BeginDragWithBitmap(Selected(), shot.get());
        }
        if (row->OnClick()) row->OnClick()(row);
    }
    FPressed = true;
}

void TvxMacListBox::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxMacScrollBox::MouseMove(Shift, X, Y, Dx, Dy);
    TvxMacListBoxItem* row = ItemByPoint(X, Y);
    if (FMouseTracking || (Shift.Contains(ssLeft) && FPressed)) {
        if (row && row == Selected()) return;
        if (row) {
            if (FMultiSelect) {
                if (Shift.Contains(ssCtrl)) row->SetIsSelected(!row->IsSelected());
                else SelectRange(FAnchor, row, true);
            }
            SetItemIndex(row->Index());
        }
    }
    if (row) row->MouseMove(Shift, X, Y, Dx, Dy);
    if (FMouseTracking && CanFocused()) SetFocus();
}

void TvxMacListBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // The scroll box forgets the movement of a flick once it has started it.
    const bool flick = FLastDelta.X != 0 || FLastDelta.Y != 0;
    TvxMacScrollBox::MouseUp(Button, Shift, X, Y);
    FAnchor = nullptr;
    if (FMouseTracking && !flick)
        if (TvxMacListBoxItem* row = ItemByPoint(X, Y)) SetItemIndex(row->Index());
    FPressed = false;
}

// --- drag and drop ----------------------------------------------------------------------------------------

void TvxMacListBox::DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) {
    TvxMacScrollBox::DragOver(Data, Point, Accept);
    if (!Accept) return;
    TvxMacListBoxItem* row = ItemByPoint(Point.X, Point.Y);
    if (row != FDropTarget) {
        if (FDropTarget) FDropTarget->DragLeave();
        FDropTarget = row;
        if (row) row->DragEnter(Data, row->AbsoluteToLocal(LocalToAbsolute(Point)));
    }
    Accept = row != nullptr && FDropTarget != Selected();
}

void TvxMacListBox::DragDrop(const TvxDragObject& Data, const TvxPoint& Point) {
    TvxMacScrollBox::DragDrop(Data, Point);
    if (FDropTarget) {
        FDropTarget->DragLeave();
        FDropTarget = nullptr;
    }
    TvxMacListBoxItem* row = ItemByPoint(Point.X, Point.Y);
    // Only a row of this list can change places; files or another list's rows are for OnDragDrop alone.
    auto* source = dynamic_cast<TvxMacListBoxItem*>(Data.Source);
    if (!row || IndexOfRow(source) < 0) return;
    if (FOnDragChange) FOnDragChange(source, row, true);
    Exchange(source, row);
}

} // namespace zf
