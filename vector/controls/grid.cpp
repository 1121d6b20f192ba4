/*
 * Implements a scrolling grid whose columns are child objects of the scroll box content and whose
 * rows exist as numbers, with cells for the rows in view. FColumns mirrors the column children in
 * order, and FSelection holds the selected row numbers as text. Input ends in SetSelected and
 * SetColumnIndex, which clamp, scroll and then redraw the selection through UpdateSelection.
 * Scrolling moves the columns in whole-row steps, so the same cells are refilled for other rows.
 * Header items, selection rectangles and the focus frame come from the style, so their pointers
 * are valid between ApplyStyle and FreeStyle. The string grid replaces the value events with text
 * kept in its columns.
 */
#include "vector/controls/grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/hashed_string_list.h"
#include "platform/lcl/screen.h"
#include "rtl/exceptions.h"
#include "vector/controls/grid_header.h"
#include "vector/controls/panels.h"
#include "vector/controls/published.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/scene/resource_objects.h"

namespace zf {

namespace {
// A template, so the accessors are taken from the class being registered and the same list can
// serve more than one grid class.
template <class C> void PublishGrid(TClassBuilder<C>& c) {
    c.Property("RowHeight", &C::RowHeight, &C::SetRowHeight).Default(21.0f);
    c.Property("MultiSelect", &C::MultiSelect, &C::SetMultiSelect).Default(false);
    c.Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
    c.Property("ShowHeader", &C::ShowHeader, &C::SetShowHeader).Default(true);
    c.Property("ShowHorzLines", &C::ShowHorzLines, &C::SetShowHorzLines).Default(true);
    c.Property("ShowVertLines", &C::ShowVertLines, &C::SetShowVertLines).Default(true);
    c.Property("ShowSelectedCell", &C::ShowSelectedCell, &C::SetShowSelectedCell).Default(true);
    c.Property("AlternatingRowBackground", &C::AlternatingRowBackground, &C::SetAlternatingRowBackground)
        .Default(false);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("FontFill", &C::FontFill, &C::SetFontFill);
    c.Property("HeaderFont", &C::HeaderFont, &C::SetHeaderFont);
    c.Property("HeaderFontFill", &C::HeaderFontFill, &C::SetHeaderFontFill);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("TabOrder", &C::TabOrder, &C::SetTabOrder);
    c.Property("OnEditingDone", &C::OnEditingDone, &C::SetOnEditingDone);
    c.Property("OnAutoSize", &C::OnAutoSize, &C::SetOnAutoSize);
}
} // namespace

// The base class registers the shared list as it stands; RowCount is left to the concrete grids
// below.
ZF_PUBLISHED(TvxCustomGrid) { PublishGrid(c); }
ZF_PUBLISHED(TvxGrid) {
    using C = TvxGrid;
    c.Property("RowCount", &C::RowCount, &C::SetRowCount).Default(100);
    c.Property("OnGetValue", &C::OnGetValue, &C::SetOnGetValue);
    c.Property("OnSetValue", &C::OnSetValue, &C::SetOnSetValue);
}
ZF_PUBLISHED(TvxStringColumn) {}
// There are no value events here, because GetValue and SetValue of the string grid work on the
// text stored in its columns.
ZF_PUBLISHED(TvxStringGrid) {
    using C = TvxStringGrid;
    c.Property("RowCount", &C::RowCount, &C::SetRowCount).Default(100);
}

// --- construction -----------------------------------------------------------------------------------------

TvxCustomGrid::TvxCustomGrid(TComponent* AOwner) : TvxScrollBox(AOwner) {
    // Rows are kept as decimal text, so row 12 is the entry "12". Code that needs numbers converts
    // them back with std::stoi.
    FSelection = new TMyHashedStringList(1024, hfTextIndex | hfNameIndex, true);
    FAlternatingBrush = Create<TvxBrush>(vxBrushSolid, 0x20000000);
    FLineBrush = Create<TvxBrush>(vxBrushSolid, 0xFF202020);
    FFont = Create<TvxFont>();
    // Changes made directly to the font object also reach the cells this way, not just changes
    // made through SetFont. The two header objects below refresh the header instead.
    FFont->SetOnChanged([this](TObject*) { UpdateColumns(); });
    FFontFill = Create<TvxBrush>(vxBrushSolid, 0xFFA0A0A0);
    FFontFill->SetOnChanged([this](TObject*) { UpdateColumns(); });
    FHeaderFont = Create<TvxFont>();
    FHeaderFont->SetOnChanged([this](TObject*) { UpdateHeader(); });
    FHeaderFontFill = Create<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    FHeaderFontFill->SetOnChanged([this](TObject*) { UpdateHeader(); });
    SetCanFocused(true);
    SetAutoCapture(true);
    SetWidth(100);
    SetHeight(100);
}

TvxCustomGrid::~TvxCustomGrid() {
    // The vector holds plain pointers, so clearing it frees no clone; it just drops the references
    // before the rest is torn down.
    FSelectionClones.clear();
    FreeAndNil(FAlternatingBrush);
    FreeAndNil(FLineBrush);
    FreeAndNil(FFont);
    FreeAndNil(FFontFill);
    FreeAndNil(FHeaderFont);
    FreeAndNil(FHeaderFontFill);
    delete FSelection;
    FSelection = nullptr;
}

// --- columns ------------------------------------------------------------------------------------------------

void TvxCustomGrid::AddObject(TvxObject* AObject) {
    auto* column = dynamic_cast<TvxColumn*>(AObject);
    if ((column || dynamic_cast<TvxSelectionItem*>(AObject)) && FContent) {
        FContent->AddObject(AObject);
        if (column) {
            // Appending matches the child order that FColumns has to mirror. During a batch update
            // the layout is left to whoever ends the batch.
            FColumns.push_back(column);
            if (!IsUpdating()) Realign();
        }
        return;
    }
    TvxScrollBox::AddObject(AObject);
}

// Takes a column out of the index first, so that nothing called during the removal can still reach
// it through FColumns.
void TvxCustomGrid::RemoveObject(TvxObject* AObject) {
    if (auto* column = dynamic_cast<TvxColumn*>(AObject)) {
        std::erase(FColumns, column);
        if (TvxHeaderItem* item = column->HeaderItem()) {
            // The link is cut before the item is freed, otherwise the column would keep a pointer
            // to a deleted header item.
            column->SetHeaderItem(nullptr);
            if (!IsDestroying()) item->Free();
        }
        if (FContent && column->Parent() == FContent) FContent->RemoveObject(column);
        // Covers a column that was added before the content existed and therefore still has the
        // grid as its parent.
        if (column->Parent() == this) TvxScrollBox::RemoveObject(column);
        return;
    }
    TvxScrollBox::RemoveObject(AObject);
}

// Counts the children instead of using FColumns, so the result does not depend on the index being
// up to date.
int TvxCustomGrid::ColumnCount() {
    int count = 0;
    for (int i = 0; FContent && i < FContent->ChildrenCount(); ++i)
        if (dynamic_cast<TvxColumn*>(FContent->Children(i))) ++count;
    return count;
}

TvxColumn* TvxCustomGrid::ColumnByIndex(int I) {
    if (I >= 0 && I < static_cast<int>(FColumns.size())) return FColumns[I];
    int n = 0;
    for (int i = 0; FContent && i < FContent->ChildrenCount(); ++i)
        if (auto* column = dynamic_cast<TvxColumn*>(FContent->Children(i)); column && n++ == I) return column;
    return nullptr;
}

int TvxCustomGrid::IndexOfColumn(TvxColumn* Column) const {
    const auto at = std::find(FColumns.begin(), FColumns.end(), Column);
    return at == FColumns.end() ? -1 : static_cast<int>(at - FColumns.begin());
}

TvxColumn* TvxCustomGrid::ColumnForHeaderItem(TvxHeaderItem* Item) {
    for (TvxColumn* column : FColumns)
        if (column->HeaderItem() == Item) return column;
    return nullptr;
}

// Must run after the child order changes, since FColumns is a copy of that order and is not
// updated by SetIndex.
void TvxCustomGrid::RebuildColumnIndex() {
    FColumns.clear();
    for (int i = 0; FContent && i < FContent->ChildrenCount(); ++i)
        if (auto* column = dynamic_cast<TvxColumn*>(FContent->Children(i))) FColumns.push_back(column);
}

void TvxCustomGrid::SetIndexOfColumn(TvxColumn* Column, int NewIndex) {
    TvxColumn* target = ColumnByIndex(NewIndex);
    if (target && target != Column) {
        // NewIndex counts columns, whereas the content may also hold selection items. Taking the
        // target's own Index translates from one numbering to the other.
        Column->SetIndex(target->Index());
        RebuildColumnIndex();
    }
    Realign();
    UpdateHeader();
    UpdateColumns();
}

// A column cut off at the left does not count. With columns 80 wide and a scroll value of 50,
// column 0 starts at 0 and is skipped, and column 1 at 80 is returned.
TvxColumn* TvxCustomGrid::FirstVisibleColumn() {
    const float left = FHScrollBar ? FHScrollBar->Value() : 0;
    for (TvxColumn* column : FColumns)
        if (column->Position()->X() >= left) return column;
    return nullptr;
}

// Walks right from the first visible column until one reaches the right edge, so the result may be
// partly cut off. With columns 80 wide, a client width of 200 and a scroll value of 50, the edge
// is at 250; column 2 ends at 240, so column 3 is returned. If no column reaches the edge, the
// last one is returned.
TvxColumn* TvxCustomGrid::LastVisibleColumn() {
    const float left = FHScrollBar ? FHScrollBar->Value() : 0;
    TvxColumn* first = FirstVisibleColumn();
    auto at = std::find(FColumns.begin(), FColumns.end(), first);
    TvxColumn* last = nullptr;
    for (; at != FColumns.end(); ++at) {
        last = *at;
        if (last->Position()->X() + last->Width() >= ClientWidth() + left) break;
    }
    return last;
}

// Goes through absolute coordinates because the columns sit in the scrolled content, not directly
// in the grid. The intersection test rules out columns that are scrolled out of the grid's own
// area.
TvxColumn* TvxCustomGrid::ColumnByPoint(float X, float Y) {
    const TvxPoint p = LocalToAbsolute({X, Y});
    const TvxRect mine = UpdateRect();
    for (TvxColumn* column : FColumns)
        if (column->Visible() && vxRectIntersects(mine, column->UpdateRect()) &&
            column->AbsolutePointInObject(p.X, p.Y))
            return column;
    return nullptr;
}

int TvxCustomGrid::ColAtMousePos() {
    const TvxPoint p = SceneMouseCursorPos();
    const TvxRect mine = UpdateRect();
    for (TvxColumn* column : FColumns)
        if (column->Visible() && vxRectIntersects(mine, column->UpdateRect()) &&
            column->AbsolutePointInObject(p.X, p.Y))
            return column->Index();
    return -1;
}

// Converting to content coordinates takes the scroll position into account, so the result is a row
// of the whole grid: 50 / 21 gives row 2. It is not limited to the row count; a point below the
// last row gives a larger number, which SetSelected clamps.
int TvxCustomGrid::RowByPoint(float X, float Y) {
    if (!FContent) return -1;
    const TvxPoint p = FContent->AbsoluteToLocal(LocalToAbsolute({X, Y}));
    return static_cast<int>(std::trunc(p.Y / FRowHeight));
}

// Unlike RowByPoint, this returns -1 when the mouse is outside the content.
int TvxCustomGrid::RowAtMousePos() {
    if (!FContent) return -1;
    const TvxPoint p = FContent->MouseCursorPos();
    if (p.X < 0 || p.Y < 0 || p.X > FContent->Width() || p.Y > FContent->Height()) return -1;
    return static_cast<int>(std::trunc(p.Y / FRowHeight));
}

// --- rows -------------------------------------------------------------------------------------------------------

int TvxCustomGrid::TopRow() {
    return FVScrollBar ? static_cast<int>(std::trunc(FVScrollBar->Value() / FRowHeight)) : 0;
}

// The extra 2 allows for a row cut off at the top and another at the bottom. A client height of
// 100 with rows 21 high gives 4 + 2 = 6.
int TvxCustomGrid::VisibleRows() { return static_cast<int>(std::trunc(ClientHeight() / FRowHeight)) + 2; }

int TvxCustomGrid::CountSelected() const { return FSelection->Count(); }

bool TvxCustomGrid::IsRowSelected(int Row) const { return FSelection->IndexOf(std::to_string(Row)) >= 0; }

// Keeps each row in the list once. KeyDown relies on this when it compares CountSelected with the
// row count.
void TvxCustomGrid::AddSelectedRow(int Row) {
    const std::string key = std::to_string(Row);
    if (FSelection->IndexOf(key) < 0) FSelection->Add(key);
}

void TvxCustomGrid::SetRowCount(int Value) {
    if (FRowCount == Value) return;
    // Thrown before any field changes, so a refused value leaves the grid as it was.
    if (Value > MaxGridRows)
        throw ERangeError("A grid holds at most " + std::to_string(MaxGridRows) + " rows, not " + std::to_string(Value));
    // The old selection is dropped because it may name rows that no longer exist. The current row
    // is then pulled into range and selected again: shrinking from 100 to 10 rows with row 50
    // current leaves row 9, and an empty grid has -1.
    FSelection->Clear();
    FRowCount = Value;
    if (FRowCount <= 0) FSelected = -1;
    else if (FSelected < 0) FSelected = 0;
    else if (FSelected >= FRowCount) FSelected = FRowCount - 1;
    UpdateColumns();
    if (FSelected != -1) AddSelectedRow(FSelected);
    Realign();
    UpdateSelection();
}

void TvxCustomGrid::SetRowHeight(float Value) {
    // The lower limit also keeps the height above zero, which matters because TopRow, VisibleRows
    // and RowByPoint divide by it.
    const float height = Value < 5 ? 5 : Value;
    if (FRowHeight == height) return;
    FRowHeight = height;
    Realign();
    // Cell positions are relative to their column, which itself sits at the top row, so cell i
    // starts at i times the height.
    for (TvxColumn* column : FColumns)
        for (int i = 0; i < column->CellCount(); ++i)
            column->Cell(i)->SetBounds(0, i * FRowHeight, column->Width(), FRowHeight);
}

// Moves the current row and updates the set of selected rows according to the modifier keys held.
// Asking for the row that is already current returns at once and leaves the set untouched.
void TvxCustomGrid::SetSelected(int Value) {
    if (Value == FSelected) return;
    // With 100 rows, 150 becomes 99 and -5 becomes 0. The empty grid is handled apart because
    // std::clamp needs a lower bound that is not above the upper one.
    auto clamped = [this](int V) { return FRowCount <= 0 ? -1 : std::clamp(V, 0, FRowCount - 1); };
    // While loading, just the number is stored; selection, scrolling and drawing are left out.
    if (IsLoading()) {
        FSelected = clamped(Value);
        return;
    }
    const TShiftState shift = TShiftState::FromBits(KeyboardShiftState().ToBits());
    // These are exact comparisons: Ctrl and Shift held together count as neither and start a new
    // selection.
    const bool ctrl = shift == TShiftState{ssCtrl}, onlyShift = shift == TShiftState{ssShift};
    if (!FMultiSelect || (!ctrl && !onlyShift)) SelectNone();
    FSelected = clamped(Value);
    if (FSelected < 0) return;
    if (FMultiSelect && onlyShift && FSelection->Count() > 0) {
        // The range starts at the last entry in the list and runs in either direction, both ends
        // included. From 7 to 4 the step is -1 and rows 7, 6, 5 and 4 are added; rows already
        // selected stay.
        const int from = std::stoi(FSelection->Strings(FSelection->Count() - 1));
        const int step = FSelected >= from ? 1 : -1;
        for (int row = from; row != FSelected + step; row += step) AddSelectedRow(row);
    } else {
        AddSelectedRow(FSelected);
    }
    ScrollSelectedIntoView();
    UpdateSelection();
}

// Rows can be added without a duplicate check because the list has just been cleared. The current
// row does not change.
void TvxCustomGrid::SelectAll() {
    FSelection->Clear();
    for (int row = 0; row < FRowCount; ++row) FSelection->Add(std::to_string(row));
    UpdateSelection();
}

// Clears the set but leaves FSelected alone, so the keyboard can carry on from the same row.
void TvxCustomGrid::SelectNone() {
    FSelection->Clear();
    UpdateSelection();
}

void TvxCustomGrid::ScrollSelectedIntoView() {
    // The scroll bar comes with the style, so the style is applied first if that has not happened
    // yet.
    if (!FVScrollBar) ApplyResource();
    if (!FVScrollBar || FSelected < 0) return;
    const float at = FSelected * FRowHeight;
    // The top row may be partly hidden, so a selected row at or above it is aligned with the top
    // edge.
    if (TopRow() >= FSelected) FVScrollBar->SetValue(at);
    // Scrolls just far enough to show the whole row at the bottom. Row 10 at 210, with rows 21
    // high and a client height of 100, gives 210 - 100 + 21 = 131, so the view ends at 231 where
    // the row ends.
    if (at > ClientHeight() + FVScrollBar->Value() - FRowHeight)
        FVScrollBar->SetValue(at - ClientHeight() + FRowHeight);
}

void TvxCustomGrid::SetColumnIndex(int Value) {
    const int count = static_cast<int>(FColumns.size());
    // Callers may pass -1 or one past the end; the arrow keys rely on this clamping.
    const int index = count == 0 ? 0 : std::clamp(Value, 0, count - 1);
    if (FColumnIndex == index) return;
    FColumnIndex = index;
    UpdateSelection();
    TvxColumn* column = Columns(FColumnIndex);
    if (!column || !FHScrollBar) return;
    const float x = column->Position()->X();
    if (x < FHScrollBar->Value()) FHScrollBar->SetValue(x);
    // The right edge is tested after the left one, against the value just set. A column at 240
    // that is 80 wide, in a client width of 200, scrolls to 120. A column wider than the client
    // area ends up aligned at its right edge.
    if (x + column->Width() > ClientWidth() + FHScrollBar->Value())
        FHScrollBar->SetValue(x + column->Width() - ClientWidth());
}

// --- values -----------------------------------------------------------------------------------------------------

void TvxCustomGrid::GetValue(int Col, int Row, Variant& Value) {
    // Starts from Null, so a cell has a defined value when there is no handler or the handler
    // assigns nothing.
    Value = Null();
    if (FOnGetValue) FOnGetValue(this, Col, Row, Value);
}

void TvxCustomGrid::SetValue(int Col, int Row, const Variant& Value) {
    if (FOnSetValue) FOnSetValue(this, Col, Row, Value);
}

void TvxCustomGrid::UpdateColumn(int Col) {
    TvxColumn* column = Columns(Col);
    if (!column) return;
    BeginUpdate();
    try {
        column->UpdateColumn();
        column->UpdateSelected();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TvxCustomGrid::UpdateCell(int Col, int Row) {
    if (TvxColumn* column = ColumnByIndex(Col)) column->UpdateColumnForRow(Row);
}

void TvxCustomGrid::UpdateColumns() {
    for (TvxColumn* column : FColumns) {
        // Columns follow the scroll position in whole rows, so cell i lies on row TopRow + i. With
        // a scroll value of 50 and rows 21 high, the column sits at 42.
        column->Position()->SetY(TopRow() * FRowHeight);
        column->UpdateColumn();
    }
}

// --- style and layout ---------------------------------------------------------------------------------------

void TvxCustomGrid::ApplyStyle() {
    TvxScrollBox::ApplyStyle();
    if (FStyleContent) {
        FStyleContent->SetOnBeforePaint([this](TObject*, TvxCanvas* C, const TvxRect&) { PaintRows(C); });
        FStyleContent->SetOnPaint([this](TObject*, TvxCanvas* C, const TvxRect&) { PaintLines(C); });
    }
    FHeader = dynamic_cast<TvxHeader*>(FindResource("header"));
    if (FHeader) {
        FHeader->SetHitTest(false);
        FHeader->SetVisible(FShowHeader);
        FHeader->SetOnRealignItem([this](TObject* S, int O, int N) { ColumnMoved(S, O, N); });
        FHeader->SetOnResizeItem([this](TObject* S, float& W) { ColumnResized(S, W); });
    }
    FSelectionTemplate = dynamic_cast<TvxVisualObject*>(FindResource("selection"));
    // The template itself stays hidden; UpdateSelection shows clones of it instead.
    if (FSelectionTemplate) FSelectionTemplate->SetVisible(false);
    FFocus = dynamic_cast<TvxVisualObject*>(FindResource("focus"));
    if (FFocus) FFocus->SetVisible(false);
    if (auto* b = dynamic_cast<TvxBrushObject*>(FindResource("AlternatingRowBackground")))
        FAlternatingBrush->Assign(b->Brush());
    if (auto* b = dynamic_cast<TvxBrushObject*>(FindResource("LineFill"))) FLineBrush->Assign(b->Brush());
    // The refreshes come last because they use the header, selection and focus objects looked up
    // above.
    UpdateColumns();
    UpdateHeader();
    UpdateSelection();
}

void TvxCustomGrid::FreeStyle() {
    TvxScrollBox::FreeStyle();
    // The pointers refer to objects of the style being released and must not outlive it. Until
    // ApplyStyle runs again, UpdateHeader and UpdateSelection return early on null.
    FSelectionTemplate = nullptr;
    FFocus = nullptr;
    FHeader = nullptr;
    FSelectionClones.clear();
}

// Besides measuring the content, this places the visible columns side by side. Columns 80 and 120
// wide with 10 rows 21 high give 200 by 210, enlarged if necessary to fill the style's content
// area.
TvxRect TvxCustomGrid::GetContentBounds() {
    if (IsUpdating() || !FStyleContent) return LocalRect();
    TvxRect r = FStyleContent->LocalRect();
    if (!FColumns.empty()) {
        // Setting column bounds could ask for a new layout; while updating, a nested call returns
        // at the first line instead of recursing.
        BeginUpdate();
        try {
            float x = r.Left;
            for (TvxColumn* column : FColumns) {
                if (!column->Visible()) continue;
                column->SetBounds(x, TopRow() * FRowHeight, column->Width(), ClientHeight());
                x += column->Width();
            }
            r.Right = x;
            r.Bottom = r.Top + FRowCount * FRowHeight;
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
    }
    r.Right = std::max(r.Right, r.Left + FStyleContent->Width());
    r.Bottom = std::max(r.Bottom, r.Top + FStyleContent->Height());
    return r;
}

// The base class runs first; the columns then take their new top row, and the selection rectangles
// are placed again.
void TvxCustomGrid::VScrollChange(TObject* Sender) {
    TvxScrollBox::VScrollChange(Sender);
    UpdateColumns();
    UpdateSelection();
}

// The selection rectangles and the header do not scroll with the content, so both are moved here.
void TvxCustomGrid::HScrollChange(TObject* Sender) {
    TvxScrollBox::HScrollChange(Sender);
    UpdateSelection();
    UpdateHeader();
}

// Matches the header items one to one with FColumns, creating or freeing items as needed, then
// copies text, width, alignment and font from the columns.
void TvxCustomGrid::UpdateHeader() {
    if (!FHeader) return;
    FHeader->SetOffset(FHScrollBar ? -FHScrollBar->Value() : 0);
    TvxHeaderItem* filler = FHeader->Filler();
    // The filler is a header item too and would be counted as a column's item. Taking it out and
    // adding it again at the end also keeps it behind newly created items.
    if (filler) FHeader->RemoveObject(filler);
    auto putBack = [&] {
        if (filler) FHeader->AddObject(filler);
    };
    try {
        std::vector<TvxHeaderItem*> items;
        for (int i = 0; i < FHeader->ChildrenCount(); ++i)
            if (auto* item = dynamic_cast<TvxHeaderItem*>(FHeader->Children(i))) items.push_back(item);
        while (items.size() < FColumns.size()) {
            auto* item = Create<TvxHeaderItem>(this);
            FHeader->AddObject(item);
            item->SetStored(false);
            item->SetHitTest(false);
            items.push_back(item);
        }
        while (items.size() > FColumns.size()) {
            TvxHeaderItem* surplus = items.back();
            items.pop_back();
            // Columns that still point at the surplus item are unlinked before it is freed.
            for (TvxColumn* column : FColumns)
                if (column->HeaderItem() == surplus) column->SetHeaderItem(nullptr);
            FHeader->RemoveObject(surplus);
            surplus->Free();
        }
        for (size_t i = 0; i < FColumns.size(); ++i) {
            TvxColumn* column = FColumns[i];
            TvxHeaderItem* item = items[i];
            column->SetHeaderItem(item);
            item->FColumn = column;
            item->SetText(column->Header());
            item->SetWidth(column->Width());
            item->SetTextAlign(column->TextAlign());
            item->Font()->Assign(FHeaderFont);
            item->FontFill()->Assign(FHeaderFontFill);
            column->UpdateHeaderItem();
        }
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
    FHeader->Realign();
}

void TvxCustomGrid::ColumnMoved(TObject*, int OldIndex, int NewIndex) {
    TvxColumn* column = Columns(OldIndex);
    if (column && column->Index() == FColumnIndex) SetColumnIndex(NewIndex);
}

void TvxCustomGrid::ColumnResized(TObject* Sender, float& NewWidth) {
    // The limit is written back through the reference, so the header receives the same width as
    // the column: dragging to 4 gives 10 in both.
    if (NewWidth < 10) NewWidth = 10;
    auto* item = dynamic_cast<TvxHeaderItem*>(Sender);
    if (TvxColumn* column = item ? Columns(item->Index()) : nullptr) column->SetWidth(NewWidth);
    UpdateColumns();
    UpdateHeader();
    UpdateSelection();
}

// --- selection display and painting ---------------------------------------------------------------------

int TvxCustomGrid::SelectionRectCount() const {
    int shown = 0;
    for (TvxVisualObject* clone : FSelectionClones)
        if (clone->Visible()) ++shown;
    return shown;
}

// Draws the selected rows as few rectangles, one for each run of adjacent rows, reusing hidden
// clones of the template. It then places the focus frame and lets the columns update their own
// selected state.
void TvxCustomGrid::UpdateSelection() {
    if (!FSelectionTemplate || FColumns.empty() || !FContent) return;
    auto* parent = FSelectionTemplate->Parent();
    if (FRowCount <= 0 || !parent) {
        for (TvxVisualObject* clone : FSelectionClones) clone->SetVisible(false);
        if (FFocus) FFocus->SetVisible(false);
        return;
    }
    std::vector<int> rows;
    for (int i = 0; i < FSelection->Count(); ++i) rows.push_back(std::stoi(FSelection->Strings(i)));
    // Merging needs numeric order. The list is in the order its entries were added, and as text
    // "10" would sort before "9".
    std::sort(rows.begin(), rows.end());
    auto* parentVisual = parent->Visual();
    const float width = std::max(ClientWidth(), FContent->Width());
    std::vector<TvxRect> rects;
    int previous = -2;
    for (int row : rows) {
        // Rows are measured in the content, while the clones live in the template's parent, so
        // positions are converted through absolute coordinates.
        TvxPoint at = FContent->LocalToAbsolute({0, row * FRowHeight});
        if (parentVisual) at = parentVisual->AbsoluteToLocal(at);
        const TvxRect r{at.X, at.Y, at.X + width, at.Y + FRowHeight};
        // Rows 3, 4, 5 and 8 give two rectangles, one three rows high and one a single row high.
        if (row == previous + 1 && !rects.empty()) rects.back() = vxUnionRect(rects.back(), r);
        else rects.push_back(r);
        previous = row;
    }
    // Clones are created on demand and kept; going from three runs to one hides two of them in the
    // loop below.
    while (FSelectionClones.size() < rects.size()) {
        auto* clone = dynamic_cast<TvxVisualObject*>(FSelectionTemplate->Clone(this));
        if (!clone) return;
        clone->SetResourceName("");
        parent->AddObject(clone);
        // The clones are rebuilt from the template whenever they are needed, so they are marked as
        // not stored.
        clone->SetStored(false);
        FSelectionClones.push_back(clone);
    }
    for (size_t i = 0; i < FSelectionClones.size(); ++i) {
        TvxVisualObject* clone = FSelectionClones[i];
        clone->SetVisible(i < rects.size());
        if (i < rects.size())
            clone->SetBounds(rects[i].Left, rects[i].Top, rects[i].Right - rects[i].Left,
                             rects[i].Bottom - rects[i].Top);
    }
    if (FFocus) {
        TvxColumn* column = Columns(FColumnIndex);
        FFocus->SetVisible(FShowSelectedCell && column && !rects.empty());
        if (FFocus->Visible()) {
            FFocus->BringToFront();
            TvxPoint left = FContent->LocalToAbsolute({column->Position()->X(), 0});
            if (parentVisual) left = parentVisual->AbsoluteToLocal(left);
            const TvxRect& last = rects.back();
            TvxBounds* pad = FFocus->Padding();
            // The frame's padding serves as an inset: 2 on each side of a column 80 wide leaves
            // 76.
            FFocus->SetBounds(left.X + pad->Left(), last.Top + pad->Top(),
                              column->Width() - pad->Left() - pad->Right(),
                              last.Bottom - last.Top - pad->Top() - pad->Bottom());
        }
    }
    for (TvxColumn* column : FColumns) column->UpdateSelected();
}

void TvxCustomGrid::PaintRows(TvxCanvas* Canvas) {
    if (!FAlternatingRowBackground || !FContent || !FStyleContent || !Canvas) return;
    const int n = std::min(FRowCount, VisibleRows());
    Canvas->Fill()->Assign(FAlternatingBrush);
    for (int i = 0; i < n; ++i) {
        const int row = TopRow() + i;
        // Uses the row number in the whole grid rather than the position on screen, so a row keeps
        // its shade while scrolling.
        if (row % 2 == 0) continue;
        const TvxPoint at = FStyleContent->AbsoluteToLocal(FContent->LocalToAbsolute({0, row * FRowHeight}));
        Canvas->FillRect({at.X, at.Y, at.X + FContent->Width(), at.Y + FRowHeight}, 0, 0, AllCorners,
                         AbsoluteOpacity(), vxCornerRound);
    }
}

void TvxCustomGrid::PaintLines(TvxCanvas* Canvas) {
    if ((!FShowHorzLines && !FShowVertLines) || !FContent || !FStyleContent || !Canvas) return;
    const int state = Canvas->SaveCanvas();
    // Lines span the full content width, which can exceed the visible area, so drawing is clipped
    // until RestoreCanvas.
    Canvas->IntersectClipRect(FStyleContent->LocalRect());
    Canvas->Stroke()->Assign(FLineBrush);
    Canvas->SetStrokeThickness(1);
    const int n = std::min(FRowCount, VisibleRows());
    if (FShowHorzLines)
        for (int i = 0; i <= n; ++i) {
            const TvxPoint at =
                FStyleContent->AbsoluteToLocal(FContent->LocalToAbsolute({0, (TopRow() + i) * FRowHeight}));
            // The half-unit shift centres a line of thickness 1 between whole coordinates, so at
            // whole positions and normal scale it fills one pixel row.
            Canvas->DrawLine({at.X, at.Y - 0.5f}, {at.X + FContent->Width(), at.Y - 0.5f}, AbsoluteOpacity());
        }
    if (FShowVertLines)
        for (TvxColumn* column : FColumns) {
            if (!column->Visible()) continue;
            const TvxPoint top = FStyleContent->AbsoluteToLocal(
                column->LocalToAbsolute({column->Width(), 0}));
            Canvas->DrawLine({top.X + 0.5f, top.Y}, {top.X + 0.5f, top.Y + n * FRowHeight}, AbsoluteOpacity());
        }
    Canvas->RestoreCanvas(state);
}

// --- input --------------------------------------------------------------------------------------------------------

void TvxCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxScrollBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    SetSelected(RowByPoint(X, Y));
    if (TvxColumn* column = ColumnByPoint(X, Y)) SetColumnIndex(column->Index());
}

// With the button held, the current cell follows the pointer. SetSelected clamps the row, so
// dragging below the last row keeps the last one selected.
void TvxCustomGrid::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxScrollBox::MouseMove(Shift, X, Y, Dx, Dy);
    if (!IsMouseDown()) return;
    SetSelected(RowByPoint(X, Y));
    if (TvxColumn* column = ColumnByPoint(X, Y)) SetColumnIndex(column->Index());
}

void TvxCustomGrid::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxScrollBox::KeyDown(Key, KeyChar, Shift);
    if (FRowCount <= 0) return;
    TvxColumn* current = Columns(FColumnIndex);
    // A typed character goes to the current cell's control, which is focused and then handed the
    // same key so that the first character is not lost.
    if (KeyChar != 0 && Key == 0) {
        if (!FReadOnly && current && !current->ReadOnly())
            if (TvxControl* cell = current->CellControlByRow(FSelected)) {
                cell->SetFocus();
                cell->KeyDown(Key, KeyChar, Shift);
            }
        return;
    }
    const int page = std::min(FRowCount, VisibleRows());
    const int last = static_cast<int>(FColumns.size()) - 1;
    // Falls back to the current column when no visible column was found.
    auto columnOf = [this](TvxColumn* C) { return C ? IndexOfColumn(C) : FColumnIndex; };
    switch (Key) {
    case 33:
        // Pages by the number of rows in view: with a page of 6, row 20 moves to 14. Moves beyond
        // either end are clamped by SetSelected.
        if (FSelected > 0) SetSelected(FSelected - page);
        break;
    case 34:
        if (FSelected < FRowCount - 1) SetSelected(FSelected + page);
        break;
    case 35:
        // Without a visible cell selection the column has no meaning to the user, so the key moves
        // between rows even without Ctrl.
        if (Shift.Contains(ssCtrl) || !FShowSelectedCell) SetSelected(FRowCount - 1);
        else SetColumnIndex(last);
        break;
    case 36:
        if (Shift.Contains(ssCtrl) || !FShowSelectedCell) SetSelected(0);
        else SetColumnIndex(0);
        break;
    case 37:
        // When the selected cell is not shown, the step starts from the visible edge instead of
        // the current column, so the key acts as horizontal scrolling. The opposite key does the
        // same from the last visible column.
        SetColumnIndex(FShowSelectedCell ? FColumnIndex - 1 : columnOf(FirstVisibleColumn()) - 1);
        break;
    case 38:
        SetSelected(FSelected - 1);
        break;
    case 39:
        SetColumnIndex(FShowSelectedCell ? FColumnIndex + 1 : columnOf(LastVisibleColumn()) + 1);
        break;
    case 40:
        SetSelected(FSelected + 1);
        break;
    case 65:
        // Returns with Key unchanged, so the key is not marked as handled.
        if (!Shift.Contains(ssCtrl) || !FMultiSelect) return;
        // A second press with all rows selected clears the selection.
        if (CountSelected() == FRowCount) SelectNone();
        else SelectAll();
        break;
    case 113:
        if (current)
            if (TvxControl* cell = current->CellControlByRow(FSelected)) cell->SetFocus();
        break;
    default: return;
    }
    // Tells the caller that the key was used. Keys that fall into the default branch return before
    // this and stay available.
    Key = 0;
}

// --- setters ------------------------------------------------------------------------------------------------

void TvxCustomGrid::SetShowHeader(bool Value) {
    if (FShowHeader == Value) return;
    FShowHeader = Value;
    if (FHeader) FHeader->SetVisible(Value);
}

void TvxCustomGrid::SetShowHorzLines(bool Value) {
    if (FShowHorzLines == Value) return;
    FShowHorzLines = Value;
    Repaint();
}

void TvxCustomGrid::SetShowVertLines(bool Value) {
    if (FShowVertLines == Value) return;
    FShowVertLines = Value;
    Repaint();
}

void TvxCustomGrid::SetShowSelectedCell(bool Value) {
    if (FShowSelectedCell == Value) return;
    FShowSelectedCell = Value;
    UpdateSelection();
}

void TvxCustomGrid::SetAlternatingRowBackground(bool Value) {
    if (FAlternatingRowBackground == Value) return;
    FAlternatingRowBackground = Value;
    Repaint();
}

// These four setters copy into the grid's own objects and never keep the caller's pointer.
// Refreshing is left to the change handlers set in the constructor.
void TvxCustomGrid::SetFont(TvxFont* Value) { FFont->Assign(Value); }
void TvxCustomGrid::SetFontFill(TvxBrush* Value) { FFontFill->Assign(Value); }
void TvxCustomGrid::SetHeaderFont(TvxFont* Value) { FHeaderFont->Assign(Value); }
void TvxCustomGrid::SetHeaderFontFill(TvxBrush* Value) { FHeaderFontFill->Assign(Value); }

// --- the string grid ------------------------------------------------------------------------------------------

std::vector<std::string>& TvxStringColumn::Strings() {
    if (TvxCustomGrid* grid = GetGrid())
        if (static_cast<int>(FStrings.size()) != std::max(grid->RowCount(), 0))
            FStrings.resize(std::max(grid->RowCount(), 0));
    return FStrings;
}

void TvxStringColumn::UpdateColumn() {
    // Called for its side effect: the storage must match the row count before the base class
    // refreshes the cells.
    Strings();
    TvxColumn::UpdateColumn();
}

TvxStringGrid::TvxStringGrid(TComponent* AOwner) : TvxCustomGrid(AOwner) { SetResource("gridstyle"); }

// Gives Null for a column of another type or a row out of range, so callers can tell a missing
// cell from one with empty text.
void TvxStringGrid::GetValue(int Col, int Row, Variant& Value) {
    Value = Null();
    auto* column = dynamic_cast<TvxStringColumn*>(Columns(Col));
    if (!column) return;
    std::vector<std::string>& strings = column->Strings();
    if (Row >= 0 && Row < static_cast<int>(strings.size())) Value = Variant(strings[Row]);
}

// Writes outside the grid are ignored. This changes just the stored text; UpdateCell refreshes the
// display.
void TvxStringGrid::SetValue(int Col, int Row, const Variant& Value) {
    auto* column = dynamic_cast<TvxStringColumn*>(Columns(Col));
    if (!column) return;
    std::vector<std::string>& strings = column->Strings();
    if (Row >= 0 && Row < static_cast<int>(strings.size())) strings[Row] = VarIsNull(Value) ? "" : VarToStr(Value);
}

// Turns the Null of a missing cell into an empty string, so here the two cases can no longer be
// told apart.
std::string TvxStringGrid::Cells(int Col, int Row) {
    Variant value;
    GetValue(Col, Row, value);
    return VarIsNull(value) ? std::string() : VarToStr(value);
}

void TvxStringGrid::SetCells(int Col, int Row, const std::string& Value) { SetValue(Col, Row, Variant(Value)); }

} // namespace zf
