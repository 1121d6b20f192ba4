/*
 * Fills a grid column with cell controls and carries edits back to the grid. UpdateColumn makes
 * cells for the visible rows and has UpdateColumnForRow fetch each value from the grid into its
 * cell; UpdateSelected then opens the cells where a selected row meets the current column. An edit
 * runs the other way, from a cell's change event through CellChanged to the grid's SetValue.
 * FUpdating and FCancelling block that way back while the code itself sets cell data. The sort
 * arrow belongs to the column but is shown inside its header item.
 */
#include "vector/controls/grid_columns.h"

#include <cmath>

#include "vector/controls/cells.h"
#include "vector/controls/grid.h"
#include "vector/controls/grid_header.h"
#include "vector/controls/indicators.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/text_box.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/path_object.h"

namespace zf {

// The defaults given here equal the values a new column starts with, so a change to one calls for
// the same change to the other.
ZF_PUBLISHED(TvxColumn) {
    using C = TvxColumn;
    c.Property("Header", &C::Header, &C::SetHeader).Kind(tkWString);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("FontFill", &C::FontFill, &C::SetFontFill);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignNear);
    c.Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
    c.Property("CanSort", &C::CanSort, &C::SetCanSort).Default(false);
    c.Property("SortOrder", &C::SortOrder, &C::SetSortOrder).Default(csoNone);
    c.Property("OnSortChanged", &C::OnSortChanged, &C::SetOnSortChanged);
}
ZF_IMPLEMENT_CLASS(TvxCheckColumn)
ZF_PUBLISHED(TvxProgressColumn) {
    using C = TvxProgressColumn;
    c.Property("Min", &C::Min, &C::SetMin).Default(0.0f);
    c.Property("Max", &C::Max, &C::SetMax).Default(100.0f);
}
ZF_PUBLISHED(TvxPopupColumn) {
    using C = TvxPopupColumn;
    c.Property("Items", &C::Items, &C::SetItems);
}
ZF_IMPLEMENT_CLASS(TvxImageColumn)
ZF_IMPLEMENT_CLASS(TvxImageCell)

namespace {
// The row and column a cell stands for, kept on the cell: its tag holds the row, the column is its parent.
int CellRow(TvxVisualObject* Cell) { return static_cast<int>(Cell->TagFloat()); }
} // namespace

TvxColumn::TvxColumn(TComponent* AOwner) : TvxControl(AOwner) {
    FFont = Create<TvxFont>();
    // A change to the font or its brush refreshes the whole column; while the column has no grid,
    // UpdateColumn returns at once.
    FFont->SetOnChanged([this](TObject*) { UpdateColumn(); });
    FFontFill = Create<TvxBrush>(vxBrushSolid, 0xFFA0A0A0);
    FFontFill->SetOnChanged([this](TObject*) { UpdateColumn(); });
    SetWidth(100);
    // The column itself takes neither mouse hits nor focus. Only cells that UpdateSelected opens
    // do.
    SetHitTest(false);
    SetCanFocused(false);
    SetAutoTranslate(true);
}

TvxColumn::~TvxColumn() {
    FreeAndNil(FArrow);
    FreeAndNil(FFont);
    FreeAndNil(FFontFill);
}

void TvxColumn::BeforeDestruction() {
    // Done before the destructors run, so the grid is still handed a complete column.
    if (TvxCustomGrid* grid = GetGrid()) grid->RemoveObject(this);
    TvxControl::BeforeDestruction();
}

void TvxColumn::Notification(TComponent* AComponent, TOperation Operation) {
    TvxControl::Notification(AComponent, Operation);
    // The arrow may be destroyed elsewhere. Clearing the pointer keeps HideSort, SetSortOrder and
    // the destructor from touching a dead object.
    if (Operation == opRemove && AComponent == FArrow) FArrow = nullptr;
}

TvxCustomGrid* TvxColumn::GetGrid() const {
    // The grid need not be the direct parent, as columns stand in the scroll content, so the whole
    // chain is climbed. The result is null while the column is in no grid, and callers have to
    // check for that.
    for (TvxObject* p = Parent(); p; p = p->Parent())
        if (auto* grid = dynamic_cast<TvxCustomGrid*>(p)) return grid;
    return nullptr;
}

void TvxColumn::SetHeader(const std::string& Value) {
    if (FHeader == Value) return;
    FHeader = Value;
    if (FHeaderItem) FHeaderItem->SetText(Value);
}

void TvxColumn::SetFont(TvxFont* Value) { FFont->Assign(Value); }
void TvxColumn::SetFontFill(TvxBrush* Value) { FFontFill->Assign(Value); }

void TvxColumn::SetTextAlign(TvxTextAlign Value) {
    if (FTextAlign == Value) return;
    FTextAlign = Value;
    if (FHeaderItem) FHeaderItem->SetTextAlign(Value);
    UpdateColumn();
}

void TvxColumn::SetVisible(bool Value) {
    TvxControl::SetVisible(Value);
    if (FHeaderItem) FHeaderItem->SetVisible(Visible());
    Realign();
}

void TvxColumn::Realign() {
    TvxControl::Realign();
    if (FHeaderItem) FHeaderItem->SetVisible(Visible());
}

// --- cells --------------------------------------------------------------------------------------------------

TvxControl* TvxColumn::CreateCellControl() {
    auto* cell = Create<TvxTextCell>(this);
    cell->SetTextAlign(FTextAlign);
    cell->SetOnChange([this, cell](TObject*) { CellChanged(cell, CellValue(cell)); });
    return cell;
}

Variant TvxColumn::CellValue(TvxControl* Cell) { return Cell->GetData(); }

// The slot at Index must already exist in FCells; UpdateColumn resizes the list first. A new cell
// starts hidden and closed to the mouse: UpdateColumnForRow shows it and UpdateSelected opens it.
void TvxColumn::CreateCell(int Index) {
    TvxControl* cell = CreateCellControl();
    FCells[Index] = cell;
    AddObject(cell);
    cell->SetHitTest(false);
    cell->SetVisible(false);
    cell->SetLocked(true);
    cell->SetStored(false);
    // Both read-only flags are looked up each time the cell is asked, so changing them needs no
    // pass over the cells.
    cell->SetOnCanFocused([this](TObject*, bool& Can) {
        TvxCustomGrid* grid = GetGrid();
        Can = grid && grid->CanEditCell() && !FReadOnly;
    });
    cell->SetOnEnterFocus([this, cell](TObject*) {
        if (TvxCustomGrid* grid = GetGrid()) grid->SetColumnIndex(this->Index());
        // Kept so that key 27 can put back what the cell held when editing began.
        FSavedValue = cell->GetData();
    });
    cell->SetOnKeyDown([this, cell](TObject*, uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
        CellKeyDown(cell, Key, KeyChar, Shift);
    });
    if (auto* text = dynamic_cast<TvxTextCell*>(cell)) {
        text->SetTextAlign(FTextAlign);
        if (FHeaderItem) FHeaderItem->SetTextAlign(FTextAlign);
    }
}

// Keys handled here are set to 0 at the end so that nothing acts on them again; the others leave
// by the default branch with Key unchanged.
void TvxColumn::CellKeyDown(TvxControl* Cell, uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxCustomGrid* grid = GetGrid();
    if (!grid) return;
    // A refused character is wiped and the key itself is not examined.
    if (KeyChar != 0 && !grid->IsValidChar(KeyChar)) {
        KeyChar = 0;
        return;
    }
    switch (Key) {
    case 13:
        grid->SetFocus();
        break;
    case 27:
        // Putting the old value back fires the cell's change event; the flag makes CellChanged
        // ignore it, so cancelling writes nothing to the grid. It is lowered on an exception too,
        // or later edits would be lost.
        FCancelling = true;
        try {
            Cell->SetData(FSavedValue);
        } catch (...) {
            FCancelling = false;
            throw;
        }
        FCancelling = false;
        grid->EndCellEdit();
        break;
    case 38:
    case 40:
        // The grid takes the focus first and then the same key, as if it had been pressed there.
        grid->SetFocus();
        grid->KeyDown(Key, KeyChar, Shift);
        break;
    default: return;
    }
    Key = 0;
}

// Writes an edit to the grid before telling OnEditingDone, so the handler already finds the new
// value passed on. Changes made by the column's own refresh or by a cancel stop at the flags.
void TvxColumn::CellChanged(TvxVisualObject* Cell, const Variant& Value) {
    TvxCustomGrid* grid = GetGrid();
    if (!grid || FUpdating || FCancelling) return;
    const int column = grid->IndexOfColumn(this);
    // The row comes from the cell's tag, not from its place in FCells. A float holds whole numbers
    // exactly up to 16777216, well above MaxGridRows (1048576), so no row number is rounded.
    const int row = CellRow(Cell);
    grid->SetValue(column, row, Value);
    if (grid->OnEditingDone()) grid->OnEditingDone()(grid, column, row);
}

// Refreshes the cells for the rows in view. With 100 rows, 10 of them visible and a top row of 5,
// cells 0 to 9 show rows 5 to 14. FUpdating stays set throughout, since filling a cell may fire
// its change event.
void TvxColumn::UpdateColumn() {
    TvxCustomGrid* grid = GetGrid();
    if (!grid) return;
    FUpdating = true;
    try {
        const int top = grid->TopRow();
        const int n = std::min(grid->RowCount(), grid->VisibleRows());
        // Cells are reused while scrolling and only added, never removed: growing from 10 visible
        // rows to 12 makes just cells 10 and 11.
        if (CellCount() < n) {
            const int from = CellCount();
            FCells.resize(n, nullptr);
            for (int i = from; i < n; ++i) CreateCell(i);
        }
        for (int i = 0; i < n && top + i < grid->RowCount(); ++i) UpdateColumnForRow(top + i);
        for (int i = std::max(grid->RowCount(), 0); i < CellCount(); ++i) FCells[i]->SetVisible(false);
        UpdateSelected();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TvxColumn::UpdateColumnForRow(int Row) {
    TvxCustomGrid* grid = GetGrid();
    if (!grid) return;
    const int column = grid->IndexOfColumn(this);
    Variant value;
    if (grid->CellHasValue(column, Row)) grid->GetValue(column, Row, value);
    // Cells are numbered from the top row: with top row 5 and height 21, row 8 goes to cell 3 at a
    // vertical position of 63. Rows without a cell are left out.
    const int i = Row - grid->TopRow();
    if (i < 0 || i >= CellCount()) return;
    // The former state is restored instead of false, because UpdateColumn calls this row by row
    // and needs the flag to stay set until its last cell.
    const bool updating = FUpdating;
    FUpdating = true;
    try {
        TvxControl* cell = FCells[i];
        cell->SetVisible(Visible());
        cell->SetBounds(0, i * grid->RowHeight(), Width(), grid->RowHeight());
        cell->SetTagFloat(static_cast<float>(Row));
        cell->SetData(value);
    } catch (...) {
        FUpdating = updating;
        throw;
    }
    FUpdating = updating;
}

// Opens a cell to mouse and focus only if its row is selected and this is the current column. In a
// read-only grid or column the cells are left as they are, and OnCanFocused refuses them the
// focus.
void TvxColumn::UpdateSelected() {
    TvxCustomGrid* grid = GetGrid();
    if (!grid || grid->ReadOnly() || FReadOnly) return;
    for (int i = 0; i < CellCount(); ++i) {
        TvxControl* cell = FCells[i];
        if (!cell->Visible()) continue;
        const bool current = grid->IsRowSelected(grid->TopRow() + i) && Index() == grid->ColumnIndex();
        // The grid takes the focus before the cell is closed, so keyboard input does not stay with
        // a cell that is no longer current.
        if (!current && cell->IsFocused()) grid->SetFocus();
        cell->SetCanFocused(current);
        cell->SetHitTest(current);
    }
}

// X and Y are in the grid's coordinates; they are made absolute once and tested against each
// visible cell.
TvxControl* TvxColumn::CellControlByPoint(float X, float Y) {
    TvxCustomGrid* grid = GetGrid();
    if (!grid) return nullptr;
    const TvxPoint p = grid->LocalToAbsolute({X, Y});
    for (TvxControl* cell : FCells)
        if (cell->Visible() && cell->AbsolutePointInObject(p.X, p.Y)) return cell;
    return nullptr;
}

// Goes by the row kept in the tag, so a row that is not shown gives null.
TvxControl* TvxColumn::CellControlByRow(int Row) {
    for (TvxControl* cell : FCells)
        if (cell->Visible() && CellRow(cell) == Row) return cell;
    return nullptr;
}

// --- sorting ------------------------------------------------------------------------------------------------

void TvxColumn::ToggleSortOrder() {
    if (!FCanSort) return;
    // None goes to ascending, ascending to descending and descending back to ascending; toggling
    // never returns to none.
    SetSortOrder(FSortOrder == csoAscending ? csoDescending : csoAscending);
}

void TvxColumn::HideSort() {
    // Only the arrow disappears; SortOrder keeps its value.
    if (FArrow) FArrow->SetVisible(false);
}

void TvxColumn::SetCanSort(bool Value) {
    if (FCanSort == Value) return;
    FCanSort = Value;
    if (!Value) {
        FreeAndNil(FArrow);
        return;
    }
    FArrow = Create<TvxPath>(nullptr);
    // The arrow has no owner, so this request is what makes Notification hear of its destruction.
    FArrow->FreeNotification(this);
    FArrow->SetSubComponent(true);
    FArrow->SetLocked(true);
    FArrow->SetStored(false);
    FArrow->SetAlign(vaRight);
    FArrow->SetWidth(12);
    FArrow->SetHitTest(false);
    FArrow->SetVisible(FSortOrder != csoNone);
    // A triangle 70 wide and 60 high with its tip at the smaller y, so it points up at angle 0
    // (ascending) and down at 180 (descending).
    FArrow->Data()->SetData("M 350.989,336.575 L 280.989,336.575 L 315.989,276.575 L 350.989,336.575 Z");
    FArrow->Stroke()->SetStyle(vxBrushSolid);
    FArrow->Stroke()->SetSolidColor(0xFF2F2F2F);
    TvxBrush* fill = FArrow->Fill();
    fill->SetStyle(vxBrushGradient);
    fill->Gradient()->Points()->Clear();
    fill->Gradient()->Points()->AddPoint("#FF4F4F4F", 0);
    fill->Gradient()->Points()->AddPoint("#FF6F6F6F", 1);
    fill->Gradient()->StartPosition()->SetPoint({0, 0.5f});
    fill->Gradient()->StopPosition()->SetPoint({1, 0.5f});
    UpdateHeaderItem();
}

void TvxColumn::SetSortOrder(TvxColumnSortOrder Value) {
    if (FSortOrder == Value) return;
    FSortOrder = Value;
    // The order is stored even when sorting is off, but then no arrow is turned and no event is
    // raised.
    if (!FCanSort || !FArrow) return;
    if (Value == csoAscending) FArrow->SetRotateAngle(0);
    else if (Value == csoDescending) FArrow->SetRotateAngle(180);
    FArrow->SetVisible(Value != csoNone);
    DoSortChanged();
}

void TvxColumn::DoSortChanged() {
    if (FOnSortChanged) FOnSortChanged(this);
}

// Does nothing until both the header item and the arrow exist, so it has to be called again once a
// header item is assigned. An arrow still sitting in another parent is taken out of it first.
void TvxColumn::UpdateHeaderItem() {
    if (!FHeaderItem || !FArrow) return;
    if (FArrow->Parent() != FHeaderItem) {
        if (FArrow->Parent()) FArrow->Parent()->RemoveObject(FArrow);
        FHeaderItem->AddObject(FArrow);
    }
    // Centres the arrow in a square: an item 20 high gives (20 - 12) / 2 = 4 above and below,
    // leaving 12 for an arrow 12 wide.
    const float edge = (FHeaderItem->Height() - FArrow->Width()) / 2;
    FArrow->Padding()->SetRect({0, edge, 2, edge});
    FArrow->BringToFront();
}

// --- the other kinds ------------------------------------------------------------------------------------------

TvxControl* TvxCheckColumn::CreateCellControl() {
    auto* cell = Create<TvxCheckCell>(this);
    cell->SetOnChange([this, cell](TObject*) { CellChanged(cell, CellValue(cell)); });
    return cell;
}

// No change handler is attached, so progress cells only display and never write to the grid.
TvxControl* TvxProgressColumn::CreateCellControl() {
    auto* cell = Create<TvxProgressCell>(this);
    cell->SetMin(FMin);
    cell->SetMax(FMax);
    return cell;
}

TvxPopupColumn::TvxPopupColumn(TComponent* AOwner) : TvxColumn(AOwner) { FItems = new TvxWideStringList(); }

TvxPopupColumn::~TvxPopupColumn() {
    delete FItems;
    FItems = nullptr;
}

// Defined here because the header only declares both list classes, and converting the pointer
// needs their full definitions.
TvxWideStrings* TvxPopupColumn::Items() const { return FItems; }
void TvxPopupColumn::SetItems(TvxWideStrings* Value) { FItems->Assign(Value); }

TvxControl* TvxPopupColumn::CreateCellControl() {
    auto* cell = Create<TvxPopupCell>(this);
    cell->SetItems(FItems);
    cell->SetTextAlign(FTextAlign);
    cell->SetOnChange([this, cell](TObject*) { CellChanged(cell, CellValue(cell)); });
    return cell;
}

// A popup cell reports the index of the chosen item, so the grid's SetValue receives a number and
// not the item's text.
Variant TvxPopupColumn::CellValue(TvxControl* Cell) {
    auto* popup = dynamic_cast<TvxPopupCell*>(Cell);
    return popup ? Variant(popup->ItemIndex()) : Variant();
}

TvxControl* TvxImageColumn::CreateCellControl() {
    auto* cell = Create<TvxImageCell>(this);
    // The cell only shows its picture: with the dialog off and no change handler, nothing is
    // written back.
    cell->SetEnableOpenDialog(false);
    cell->SetDisableInterpolation(true);
    return cell;
}

} // namespace zf
