// The header, the grid's columns and the grid: item layout with the filler, resizing and moving items, the
// cells a column keeps for the visible rows, editing with Escape, sorting, the row count and selection, the
// keys, the current column kept within the columns, and the string grid's cells.
#include <gtest/gtest.h>

#include "framework/hashed_string_list.h"
#include "vector/controls/grid.h"
#include "vector/controls/grid_header.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_box.h"
#include "vector/core/positions.h"
#include "vector/scene/path_object.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Builds headers without a grid around them, so the tests measure the header's own layout apart
// from any column.
class HeaderTest : public ControlsTest {
protected:
    // Leaves the header unaligned. A test that reads positions afterwards calls Realign first or
    // goes through ResizeTo, which lays the header out itself.
    TvxHeaderItem* AddItem(TvxHeader* header, float Width) {
        auto* item = Create<TvxHeaderItem>(header);
        header->AddObject(item);
        item->SetWidth(Width);
        return item;
    }
};

// Positions are running sums of the visible widths: 0, then 100, then 100 + 80 = 180 for the
// filler, which takes the remaining 300 - 180 = 120.
TEST_F(HeaderTest, ItemsFromLeftToRightAndTheFillerTakesTheRest) {
    auto* header = Add<TvxHeader>(0, 0, 300, 20);
    TvxHeaderItem* a = AddItem(header, 100);
    TvxHeaderItem* b = AddItem(header, 80);
    header->Realign();
    EXPECT_EQ(header->Items(header->ChildrenCount() - 1), header->Filler()) << "the filler goes last";
    // The filler counts as an item, so two added items make three.
    EXPECT_EQ(header->ItemCount(), 3);
    EXPECT_FLOAT_EQ(a->Position()->X(), 0);
    EXPECT_FLOAT_EQ(b->Position()->X(), 100);
    EXPECT_FLOAT_EQ(header->Filler()->Position()->X(), 180);
    EXPECT_FLOAT_EQ(header->Filler()->Width(), 120);
    EXPECT_EQ(a->Corners(), TvxCorners{vxCornerTopLeft});
    EXPECT_TRUE(b->Sides().Contains(vxSideLeft));
    EXPECT_FALSE(b->Sides().Contains(vxSideRight));
    EXPECT_EQ(header->Filler()->Corners(), TvxCorners{vxCornerTopRight});
    a->SetVisible(false);
    header->Realign();
    EXPECT_FLOAT_EQ(b->Position()->X(), 0) << "a hidden item takes no room";
    // Only b is visible now, and it is 400 wide in a 300 wide header. The rest would be -100, so
    // the filler stops at 0.
    b->SetWidth(400);
    header->Realign();
    EXPECT_FLOAT_EQ(header->Filler()->Width(), 0) << "never negative";
    // The x of 10 falls into b because b moved to 0 when a was hidden. The y of 25 lies past the
    // header's height of 20.
    EXPECT_EQ(header->ItemByPoint(10, 5), b);
    EXPECT_EQ(header->ItemByPoint(10, 25), nullptr) << "below the header";
}

TEST_F(HeaderTest, ResizingThroughTheSplitter) {
    auto* header = Add<TvxHeader>(0, 0, 300, 20);
    TvxHeaderItem* a = AddItem(header, 100);
    float asked = -1;
    // The handler gets the requested width by reference and only records it, so the widths checked
    // below come from the control itself.
    header->SetOnResizeItem([&](TObject* Sender, float& W) {
        EXPECT_EQ(Sender, a);
        asked = W;
    });
    a->ResizeTo(140);
    EXPECT_FLOAT_EQ(asked, 140);
    EXPECT_FLOAT_EQ(a->Width(), 140);
    // No Realign is called here: ResizeTo has already moved the filler behind the new width.
    EXPECT_FLOAT_EQ(header->Filler()->Position()->X(), 140);
    a->ResizeTo(-30);
    EXPECT_FLOAT_EQ(a->Width(), 0) << "at least 0";
    EXPECT_EQ(a->Splitter()->Cursor(), -14);
    EXPECT_FLOAT_EQ(a->Splitter()->Width(), 5);
}

// A drop moves the item instead of swapping two. The order a, b, c becomes c, a, b, where a swap
// of c and a would have given c, b, a.
TEST_F(HeaderTest, DropMovesAnItem) {
    auto* header = Add<TvxHeader>(0, 0, 300, 20);
    TvxHeaderItem* a = AddItem(header, 50);
    TvxHeaderItem* b = AddItem(header, 60);
    TvxHeaderItem* c = AddItem(header, 70);
    TvxDragObject drag;
    drag.Source = c;
    bool accept = false;
    a->DragOver(drag, {1, 1}, accept);
    EXPECT_TRUE(accept);
    a->DragDrop(drag, {1, 1});
    EXPECT_EQ(c->Index(), 0);
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(b->Index(), 2);
    auto* other = Add<TvxHeader>(0, 40, 300, 20);
    drag.Source = AddItem(other, 30);
    // accept is still true from the first DragOver, so a false here proves that DragOver writes
    // its answer instead of leaving the old one.
    a->DragOver(drag, {1, 1}, accept);
    EXPECT_FALSE(accept) << "only items of the same header";
}

class GridTest : public ControlsTest {
protected:
    TvxStringGrid* grid = nullptr;
    // Plain pointers that the fixture does not free. A test that frees a column must also drop its
    // entry here.
    std::vector<TvxStringColumn*> columns;

    // Realign, UpdateColumns and UpdateHeader are called by hand so that cells and header items
    // can be read at once, without a paint. New columns are appended to the vector without
    // clearing it, so a second call in one test would leave the earlier grid's columns at the
    // front.
    void MakeGrid(int Columns = 3, float W = 300, float H = 200) {
        grid = Add<TvxStringGrid>(10, 10, W, H);
        grid->SetAnimated(false);
        for (int i = 0; i < Columns; ++i) {
            auto* column = Create<TvxStringColumn>(grid);
            grid->AddObject(column);
            column->SetHeader("C" + std::to_string(i));
            columns.push_back(column);
        }
        grid->Realign();
        grid->UpdateColumns();
        grid->UpdateHeader();
    }
    // K is a copy and the character is 0, so a test sees what the key did to the grid but not
    // whether the key was consumed.
    void Key(uint16_t K, TShiftState Shift = {}) {
        char32_t ch = 0;
        grid->KeyDown(K, ch, Shift);
    }
};

TEST_F(GridTest, StyleGivesHeaderItemsPerColumn) {
    MakeGrid(3);
    ASSERT_NE(grid->Header(), nullptr);
    EXPECT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->Header()->ItemCount(), 4) << "one per column and the filler";
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(columns[i]->HeaderItem(), nullptr);
        EXPECT_EQ(columns[i]->HeaderItem()->Text(), "C" + std::to_string(i));
        EXPECT_EQ(columns[i]->HeaderItem()->Column(), columns[i]);
        EXPECT_FALSE(columns[i]->HeaderItem()->HitTest());
        EXPECT_EQ(grid->IndexOfColumn(columns[i]), i);
    }
    EXPECT_FLOAT_EQ(columns[1]->Position()->X() - columns[0]->Position()->X(), 100) << "side by side";
    columns[1]->SetHeader("Name");
    EXPECT_EQ(columns[1]->HeaderItem()->Text(), "Name");
    // The request goes from the header item to its column, which stops at 10. A header item
    // without a column goes down to 0, as the splitter test shows, so this limit belongs to the
    // column.
    columns[1]->HeaderItem()->ResizeTo(4);
    EXPECT_FLOAT_EQ(columns[1]->Width(), 10) << "a column keeps at least 10";
    // Freeing the column takes its header item along, leaving two column items and the filler,
    // three in all.
    columns[2]->Free();
    EXPECT_EQ(grid->ColumnCount(), 2);
    EXPECT_EQ(grid->Header()->ItemCount(), 3) << "its header item went with it";
    // The last entry points to the freed column, so it is removed before anything can use it.
    columns.pop_back();
}

// The designer creates the kinds a container names; each one becomes a column of the grid.
TEST_F(GridTest, DesignTimeItemKindsBecomeColumns) {
    auto* g = Add<TvxGrid>(10, 10, 300, 200);
    int expected = 0;
    for (const std::string kind : {"TvxColumn", "TvxCheckColumn", "TvxProgressColumn", "TvxPopupColumn", "TvxImageColumn"}) {
        SCOPED_TRACE(kind);
        // The semicolons around both strings make the search match a whole entry, also the first
        // and the last, and not a piece of a longer class name.
        EXPECT_NE((";" + g->ItemClass() + ";").find(";" + kind + ";"), std::string::npos);
        // Starts false for every kind, so a true can only come from this call.
        bool ok = false;
        TvxObject* made = g->ItemClassCreate(kind, g, ok);
        ASSERT_TRUE(ok);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassName(), kind);
        g->AddObject(made);
        EXPECT_EQ(g->ColumnCount(), ++expected);
    }
    // A string grid without columns. Its ItemClass is a single name, so it can be handed to
    // ItemClassCreate as it is, unlike the list of the plain grid.
    MakeGrid(0);
    EXPECT_EQ(grid->ItemClass(), "TvxStringColumn");
    bool ok = false;
    TvxObject* column = grid->ItemClassCreate(grid->ItemClass(), grid, ok);
    ASSERT_NE(column, nullptr);
    grid->AddObject(column);
    EXPECT_EQ(grid->ColumnCount(), 1);
    ASSERT_NE(grid->Header(), nullptr);
    EXPECT_EQ(grid->Header()->ItemClass(), "TvxHeaderItem");
    TvxObject* item = grid->Header()->ItemClassCreate(grid->Header()->ItemClass(), grid, ok);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ClassName(), "TvxHeaderItem");
    // The item was not added to the header, so the test frees it itself.
    item->Free();
}

// The grid is built by hand, 300 high, so that at least 10 rows fit while only 3 exist. The number
// of cells is then set by the rows and not by the height.
TEST_F(GridTest, CellsFollowTheVisibleRows) {
    grid = Add<TvxStringGrid>(10, 10, 300, 300);
    grid->SetRowCount(3);
    auto* column = Create<TvxStringColumn>(grid);
    grid->AddObject(column);
    columns.push_back(column);
    grid->UpdateColumns();
    EXPECT_GE(grid->VisibleRows(), 10);
    EXPECT_EQ(columns[0]->CellCount(), 3) << "no more cells than rows";
    // With fewer rows the spare cells are hidden and not removed: cells 1 and 2 can still be
    // fetched after the count drops to 1.
    grid->SetRowCount(1);
    EXPECT_TRUE(columns[0]->Cell(0)->Visible());
    EXPECT_FALSE(columns[0]->Cell(1)->Visible());
    EXPECT_FALSE(columns[0]->Cell(2)->Visible());
    // The requested 3 is raised to 5.
    grid->SetRowHeight(3);
    EXPECT_FLOAT_EQ(grid->RowHeight(), 5);
}

// Follows one selection through changing row counts: 7 of 10 rows becomes 2 of 3, then -1 without
// rows, then 0 once there are rows again. The old position is not restored.
TEST_F(GridTest, RowCountKeepsTheSelectionInside) {
    MakeGrid(2);
    grid->SetRowCount(10);
    grid->SetSelected(7);
    EXPECT_EQ(grid->Selected(), 7);
    grid->SetRowCount(3);
    EXPECT_EQ(grid->Selected(), 2);
    // The selection has moved as a whole. Had row 7 stayed in the list of selected rows beside row
    // 2, the count would be 2.
    EXPECT_EQ(grid->CountSelected(), 1);
    EXPECT_TRUE(grid->IsRowSelected(2));
    grid->SetRowCount(0);
    EXPECT_EQ(grid->Selected(), -1);
    EXPECT_EQ(grid->SelectionRectCount(), 0) << "nothing drawn without rows";
    grid->SetRowCount(50);
    EXPECT_EQ(grid->Selected(), 0);
    grid->SetSelected(200);
    EXPECT_EQ(grid->Selected(), 49) << "clamped";
}

TEST_F(GridTest, KeysMoveRowsAndColumnsWithinRange) {
    MakeGrid(3);
    grid->SetRowCount(100);
    grid->SetSelected(0);
    // The page size depends on how many rows fit the styled grid, so it is asked from the grid and
    // not written as a number.
    const int page = std::min(grid->RowCount(), grid->VisibleRows());
    Key(34);
    EXPECT_EQ(grid->Selected(), page);
    Key(40);
    EXPECT_EQ(grid->Selected(), page + 1);
    // Up takes page + 1 back to page, and Page Up then takes off a whole page, which ends at row
    // 0.
    Key(38);
    Key(33);
    EXPECT_EQ(grid->Selected(), 0);
    Key(35);
    EXPECT_EQ(grid->ColumnIndex(), 2) << "End goes to the last column";
    Key(39);
    EXPECT_EQ(grid->ColumnIndex(), 2) << "Right beyond the last column stays on it";
    // Ctrl turns End from a column move into a row move, to the last of 100 rows, index 99.
    Key(35, {ssCtrl});
    EXPECT_EQ(grid->Selected(), 99);
    Key(36);
    EXPECT_EQ(grid->ColumnIndex(), 0);
    Key(37);
    EXPECT_EQ(grid->ColumnIndex(), 0) << "Left before the first column stays on it";
    grid->SetColumnIndex(99);
    EXPECT_EQ(grid->ColumnIndex(), 2);
    grid->SetColumnIndex(-5);
    EXPECT_EQ(grid->ColumnIndex(), 0);
    grid->SetMultiSelect(true);
    // Ctrl+A works as a toggle once MultiSelect is on: the first press selects all 100 rows, the
    // second clears them.
    Key(65, {ssCtrl});
    EXPECT_EQ(grid->CountSelected(), 100);
    // The grid's own list holds the selected rows as texts.
    ASSERT_EQ(grid->SelectedList()->Count(), 100);
    EXPECT_EQ(grid->SelectedList()->Strings(99), "99");
    Key(65, {ssCtrl});
    EXPECT_EQ(grid->CountSelected(), 0);
}

// Adjacent selected rows share one rectangle, so 20 selected rows give a single one that is 20 row
// heights tall. The number of rectangles tells the number of runs, not of rows.
TEST_F(GridTest, SelectionIsDrawnPerRunOfRows) {
    MakeGrid(2);
    grid->SetRowCount(20);
    grid->SetSelected(3);
    EXPECT_EQ(grid->SelectionRectCount(), 1);
    ASSERT_NE(grid->FocusPart(), nullptr);
    EXPECT_TRUE(grid->FocusPart()->Visible());
    grid->SetMultiSelect(true);
    grid->SelectAll();
    EXPECT_EQ(grid->SelectionRectCount(), 1) << "one run";
    EXPECT_NEAR(grid->SelectionRect(0)->Height(), 20 * grid->RowHeight(), 0.01);
    grid->SelectNone();
    EXPECT_EQ(grid->SelectionRectCount(), 0);
}

TEST_F(GridTest, StringCellsOutsideTheRowsAreEmptyAndUnwritable) {
    MakeGrid(2);
    grid->SetRowCount(5);
    grid->SetCells(0, 2, "abc");
    EXPECT_EQ(grid->Cells(0, 2), "abc");
    // Brings the stored text into the control that shows row 2, so the next check reads the
    // control and not just the storage.
    grid->UpdateCell(0, 2);
    EXPECT_EQ(dynamic_cast<TvxTextCell*>(columns[0]->CellControlByRow(2))->Text(), "abc") << "shown in its cell";
    // With 5 rows the valid indexes are 0 to 4. The three values stand for below the range, the
    // first index past it and far beyond.
    for (int row : {-1, 5, 1000}) {
        grid->SetCells(0, row, "x");
        EXPECT_EQ(grid->Cells(0, row), "") << row;
    }
    EXPECT_EQ(columns[0]->Strings().size(), 5u) << "a write outside grows nothing";
    EXPECT_EQ(grid->Cells(7, 0), "") << "no such column";
    // The stored texts are compared after UpdateColumns, by which time the column has cut them
    // from 5 to 2.
    grid->SetRowCount(2);
    grid->UpdateColumns();
    EXPECT_EQ(columns[0]->Strings().size(), 2u) << "cut with the row count";
}

TEST_F(GridTest, EditingACellWritesItsValue) {
    MakeGrid(2);
    grid->SetRowCount(5);
    grid->SetCells(1, 0, "old");
    grid->UpdateColumns();
    // Starts at -1, which is no cell's index, so the 1 and 0 checked below can only come from the
    // event.
    int col = -1, row = -1;
    grid->SetOnEditingDone([&](TObject*, int C, int R) { col = C, row = R; });
    auto* cell = dynamic_cast<TvxTextCell*>(columns[1]->CellControlByRow(0));
    ASSERT_NE(cell, nullptr);
    cell->SetText("new");
    // SetText followed by Change stands in for typing. Change is the step that carries the text to
    // the grid and raises OnEditingDone.
    cell->Change();
    EXPECT_EQ(grid->Cells(1, 0), "new");
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 0);

    // Escape puts back what the cell held when it took the focus, without writing.
    col = -1;
    // The focus handler is called by hand because no real focus change takes place. It has to run
    // before the text changes, since it marks the moment whose text, "new", Escape returns to.
    cell->OnEnterFocus()(cell);
    cell->SetText("typed");
    // Key 27 is Escape. The typed text was set without Change, so the grid still holds "new", and
    // col staying at -1 shows that Escape reports no edit either.
    uint16_t key = 27;
    char32_t ch = 0;
    cell->KeyDown(key, ch, {});
    EXPECT_EQ(cell->Text(), "new");
    EXPECT_EQ(grid->Cells(1, 0), "new");
    EXPECT_EQ(col, -1);
}

// The current cell is where the selected row 1 and the current column 1 meet. Row 1 of column 0 is
// in the selected row too, yet it takes no clicks.
TEST_F(GridTest, ReadOnlyCellsNeverTakeTheFocus) {
    MakeGrid(2);
    grid->SetRowCount(5);
    grid->SetSelected(1);
    grid->SetColumnIndex(1);
    TvxControl* current = columns[1]->CellControlByRow(1);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->HitTest()) << "only the current cell can be clicked into";
    EXPECT_FALSE(columns[0]->CellControlByRow(1)->HitTest());
    bool can = true;
    columns[1]->SetReadOnly(true);
    current->OnCanFocused()(current, can);
    EXPECT_FALSE(can);
    // The column's flag is taken back before the grid's is set, so the second refusal has only one
    // possible cause: either flag is enough on its own.
    columns[1]->SetReadOnly(false);
    grid->SetReadOnly(true);
    can = true;
    current->OnCanFocused()(current, can);
    EXPECT_FALSE(can);
}

// The arrow exists only while CanSort is on: SetCanSort(true) creates it and SetCanSort(false)
// removes it again.
TEST_F(GridTest, SortArrow) {
    MakeGrid(1);
    TvxColumn* column = columns[0];
    int changes = 0;
    column->SetOnSortChanged([&](TObject*) { ++changes; });
    column->ToggleSortOrder();
    EXPECT_EQ(column->SortOrder(), csoNone) << "nothing without CanSort";
    column->SetCanSort(true);
    ASSERT_NE(column->SortArrow(), nullptr);
    // Puts the arrow onto the column's header item, which the parent check below depends on.
    grid->UpdateHeader();
    EXPECT_EQ(column->SortArrow()->Parent(), column->HeaderItem());
    column->SetSortOrder(csoDescending);
    EXPECT_FLOAT_EQ(column->SortArrow()->RotateAngle(), 180);
    EXPECT_TRUE(column->SortArrow()->Visible());
    // One report in all, from SetSortOrder. The toggle refused earlier and SetCanSort raised none.
    EXPECT_EQ(changes, 1);
    column->ToggleSortOrder();
    EXPECT_EQ(column->SortOrder(), csoAscending);
    column->SetCanSort(false);
    EXPECT_EQ(column->SortArrow(), nullptr);
}

// This grid asks handlers for its values: the cell at row 3, column 0 shows "r3c0". An edit goes
// out the same way, and the handler joins row 3 and text "z" to "3z".
TEST_F(GridTest, EventGridAsksForValues) {
    auto* g = Add<TvxGrid>(10, 10, 300, 200);
    auto* column = Create<TvxColumn>(g);
    g->AddObject(column);
    g->SetRowCount(4);
    g->SetOnGetValue([](TObject*, int C, int R, Variant& V) { V = Variant("r" + std::to_string(R) + "c" + std::to_string(C)); });
    std::string written;
    g->SetOnSetValue([&](TObject*, int, int R, const Variant& V) { written = std::to_string(R) + V.AsString(); });
    // Both handlers are in place before the columns are updated, so the cells fill themselves
    // through OnGetValue.
    g->Realign();
    g->UpdateColumns();
    auto* cell = dynamic_cast<TvxTextCell*>(column->CellControlByRow(3));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Text(), "r3c0");
    cell->SetText("z");
    cell->Change();
    EXPECT_EQ(written, "3z");
}

} // namespace
} // namespace zf
