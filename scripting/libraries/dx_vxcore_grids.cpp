// dx_vxcore: the grid family (header and its items, the cell controls, the columns, the grid and the string
// grid), on the main thread only. A cell is addressed column first, row second. Header items, columns and
// string-grid cells are reached only where they exist: another index is a script error, not an empty value.

#include <string>

#include "framework/hashed_string_list.h"
#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/cells.h"
#include "vector/controls/grid.h"
#include "vector/controls/grid_columns.h"
#include "vector/controls/grid_header.h"
#include "vector/controls/image_control.h"
#include "vector/controls/indicators.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/text_box.h"
#include "vector/scene/path_object.h"

namespace zf::dx_vxcore_grids {

using namespace dx_vxcore;
using V = TvxVisualObject;
using G = TvxCustomGrid;

// Binds the grid family for scripts: header, columns, cells, the general grid and the string grid.
// Indexed access follows one path: the index is converted to an integer, CheckIndex compares it
// with the current count, and only then is the control asked for the item. RegisterVxGrids binds
// the classes from ancestor to descendant and passes each new class to the function that adds its
// members. Members not wrapped in MainThreadOnly here are events, whose binding makes the same
// check itself, and the mouse members, which are wrapped where they are bound.
void CheckIndex(const char* what, int i, int count) {
    // Valid indexes run from 0 to count - 1. With a count of 3, index 2 passes, while 3 and -1
    // raise an error such as "Column index out of bounds (3)". With a count of 0 every index
    // fails.
    if (i < 0 || i >= count) RaiseScriptError(std::string(what) + " index out of bounds (" + std::to_string(i) + ")");
}

void BindHeader(TatClass* c) {
    using H = TvxHeader;
    MainThreadOnly(Method<&H::Paint>(c, "Paint"));
    MainThreadOnly(Method<&H::Realign>(c, "Realign"));
    MainThreadOnly(Method<&H::ItemByPoint>(c, "ItemByPoint"));
    MainThreadOnly(Method<&H::ItemClass>(c, "ItemClass"));
    MainThreadOnly(Method<&H::ItemCount>(c, "ItemCount"));
    MainThreadOnly(c->BindIndexedProperty(
        "Items", 1,
        [](TObject* o, const Variant* ix) {
            auto* self = static_cast<H*>(o);
            int i = ValueAsInteger(ix[0]);
            // The count is read again on each access, so an index that was valid earlier fails
            // once the header has fewer items. The check must come before Items(i) so that the
            // header is only asked for an item it has.
            CheckIndex("Header item", i, self->ItemCount());
            return VarFromObject(self->Items(i));
        },
        nullptr));
}

void BindColumn(TatClass* c) {
    using K = TvxColumn;
    bindlib::BindTearDown(c);
    MainThreadOnly(Method<&K::Realign>(c, "Realign"));
    MainThreadOnly(Method<&K::CellControlByPoint>(c, "CellControlByPoint"));
    MainThreadOnly(Method<&K::CellControlByRow>(c, "CellControlByRow"));
    // The cast picks the form of UpdateColumn that takes no arguments; the bare member name could
    // not be resolved among overloads.
    MainThreadOnly(Method<static_cast<void (K::*)()>(&K::UpdateColumn)>(c, "UpdateColumn"));
    MainThreadOnly(Method<&K::UpdateColumnForRow>(c, "UpdateColumnForRow"));
    MainThreadOnly(Method<&K::UpdateSelected>(c, "UpdateSelected"));
    MainThreadOnly(Method<&K::UpdateHeaderItem>(c, "UpdateHeaderItem"));
    MainThreadOnly(Method<&K::ToggleSortOrder>(c, "ToggleSortOrder"));
    MainThreadOnly(Method<&K::HideSort>(c, "HideSort"));
    // Scripts know the kit's SortArrow as SortPath. It has no setter, so they can use the object
    // but not replace it.
    MainThreadOnly(Property<&K::SortArrow>(c, "SortPath"));
    MainThreadOnly(Property<&K::HeaderItem>(c, "HeaderItem"));
}

void BindGrid(TatClass* c) {
    MainThreadOnly(Method<&G::ItemClass>(c, "ItemClass"));
    BindMouseMembers(c);
    MainThreadOnly(Method<&G::ColumnByIndex>(c, "ColumnByIndex"));
    MainThreadOnly(Method<&G::ColumnForHeaderItem>(c, "ColumnForHeaderItem"));
    MainThreadOnly(Method<&G::IndexOfColumn>(c, "IndexOfColumn"));
    // A nil column is refused before the grid is called; NotNil does the same for AddObject and
    // RemoveObject below.
    MainThreadOnly(Method(c, "SetIndexOfColumn", NotNil<&G::SetIndexOfColumn>()));
    MainThreadOnly(Method<&G::FirstVisibleColumn>(c, "FirstVisibleColumn"));
    MainThreadOnly(Method<&G::LastVisibleColumn>(c, "LastVisibleColumn"));
    MainThreadOnly(Method<&G::ColumnByPoint>(c, "ColumnByPoint"));
    MainThreadOnly(Method<&G::ColAtMousePos>(c, "ColAtMousePos"));
    MainThreadOnly(Method<&G::RowAtMousePos>(c, "RowAtMousePos"));
    MainThreadOnly(Method<&G::RowByPoint>(c, "RowByPoint"));
    // The grid's value for the cell as it is: on a plain grid what OnGetValue gives, else null.
    MainThreadOnly(Method(c, "GetValue", [](G* self, int col, int row) {
        // The kit hands the value back through its third argument, and the lambda turns that into
        // a function result. Starting from Null() settles what the script receives when nothing
        // writes to the variable.
        Variant value = Null();
        self->GetValue(col, row, value);
        return value;
    }));
    MainThreadOnly(Method<&G::SelectNone>(c, "SelectNone"));
    MainThreadOnly(Method<&G::SelectAll>(c, "SelectAll"));
    MainThreadOnly(Method<&G::SetValue>(c, "SetValue"));
    MainThreadOnly(Method(c, "AddObject", NotNil<&G::AddObject>()));
    MainThreadOnly(Method(c, "RemoveObject", NotNil<&G::RemoveObject>()));
    // The script method takes no arguments and always works on the selection, whatever its shorter
    // name suggests.
    MainThreadOnly(Method(c, "ScrollIntoView", [](G* self) { self->ScrollSelectedIntoView(); }));
    MainThreadOnly(Method<&G::UpdateColumn>(c, "UpdateColumn"));
    MainThreadOnly(Method<&G::UpdateCell>(c, "UpdateCell"));
    MainThreadOnly(Property<&G::TopRow>(c, "TopRow"));
    MainThreadOnly(Property<&G::VisibleRows>(c, "VisibleRows"));
    MainThreadOnly(Property<&G::ColumnCount>(c, "ColumnCount"));
    MainThreadOnly(Property<&G::ColumnIndex, &G::SetColumnIndex>(c, "ColumnIndex"));
    MainThreadOnly(c->BindIndexedProperty(
        "Columns", 1,
        [](TObject* o, const Variant* ix) {
            auto* self = static_cast<G*>(o);
            int i = ValueAsInteger(ix[0]);
            // With four columns, indexes 0 to 3 reach Columns(i); index 4 stops here with an error
            // that names the column.
            CheckIndex("Column", i, self->ColumnCount());
            return VarFromObject(self->Columns(i));
        },
        nullptr));
    MainThreadOnly(Property<&G::RowCount, &G::SetRowCount>(c, "RowCount"));
    MainThreadOnly(Property<&G::Selected, &G::SetSelected>(c, "Selected"));
    MainThreadOnly(Property<&G::SelectedList>(c, "SelectedList"));
    MainThreadOnly(Property<&G::CountSelected>(c, "CountSelected"));
    BindVxEvent<&G::SetOnGetValue>(c, "OnGetValue");
    BindVxEvent<&G::SetOnSetValue>(c, "OnSetValue");
}

// The cell at column ix[0], row ix[1], which must be one of the grid's.
TvxStringGrid* CellGrid(TObject* o, const Variant* ix, int& col, int& row) {
    auto* self = static_cast<TvxStringGrid*>(o);
    col = ValueAsInteger(ix[0]);
    row = ValueAsInteger(ix[1]);
    // Both indexes are converted before either is checked, and the column is checked first. When
    // both are out of range the error therefore names the column.
    CheckIndex("Column", col, self->ColumnCount());
    CheckIndex("Row", row, self->RowCount());
    return self;
}

void BindStringGrid(TatClass* c) {
    MainThreadOnly(Method<&TvxStringGrid::ItemClass>(c, "ItemClass"));
    // Two indexes are declared, so ix holds the column at 0 and the row at 1. Reading and writing
    // both go through CellGrid and so refuse the same cells.
    MainThreadOnly(c->BindIndexedProperty(
        "Cells", 2,
        [](TObject* o, const Variant* ix) {
            // Left without a value on purpose: CellGrid assigns both through its reference
            // parameters before it checks them.
            int col, row;
            TvxStringGrid* self = CellGrid(o, ix, col, row);
            return Variant(self->Cells(col, row));
        },
        [](TObject* o, const Variant* ix, const Variant& v) {
            int col, row;
            TvxStringGrid* self = CellGrid(o, ix, col, row);
            // Whatever the script assigns is stored as text.
            self->SetCells(col, row, v.AsString());
        }));
}

} // namespace zf::dx_vxcore_grids

namespace zf {

void RegisterVxGrids(TatLibrary& lib) {
    using namespace dx_vxcore;
    using V = TvxVisualObject;
    namespace g = dx_vxcore_grids;
    // The final false leaves out a Destroy of its own. Ancestors are named in lower case, the form
    // in which KitClass looks them up.
    TatClass* item = SceneClass(lib, TvxHeaderItem::StaticClass(), "tvxcornerbutton", false);
    MainThreadOnly(Method<&V::BeginAutoDrag>(item, "BeginAutoDrag"));
    MainThreadOnly(Method<&TvxHeaderItem::Column>(item, "Column"));
    MainThreadOnly(Method<&TvxHeaderItem::IsResizing>(item, "IsResizing"));
    g::BindHeader(SceneClass(lib, TvxHeader::StaticClass(), "tvxcontrol"));
    // The cell classes get neither a constructor nor members here; what scripts can do with them
    // comes from the ancestors named.
    KitClass(lib, TvxTextCell::StaticClass(), "tvxtextbox");
    KitClass(lib, TvxCheckCell::StaticClass(), "tvxcheckbox");
    KitClass(lib, TvxProgressCell::StaticClass(), "tvxprogressbar");
    KitClass(lib, TvxPopupCell::StaticClass(), "tvxpopupbox");
    KitClass(lib, TvxImageCell::StaticClass(), "tvximagecontrol");
    // TvxColumn has to be bound before the column classes below, which look up "tvxcolumn" at the
    // moment they are bound.
    g::BindColumn(SceneClass(lib, TvxColumn::StaticClass(), "tvxcontrol"));
    SceneClass(lib, TvxCheckColumn::StaticClass(), "tvxcolumn", false);
    SceneClass(lib, TvxProgressColumn::StaticClass(), "tvxcolumn", false);
    SceneClass(lib, TvxPopupColumn::StaticClass(), "tvxcolumn");
    // SceneClass returns the class it has just bound, so the single extra member can be attached
    // in the same statement.
    MainThreadOnly(Method<&V::Paint>(SceneClass(lib, TvxImageColumn::StaticClass(), "tvxcolumn", false), "Paint"));
    // The general grid carries the shared members and must precede TvxGrid and TvxStringGrid,
    // which name it as their ancestor.
    g::BindGrid(SceneClass(lib, TvxCustomGrid::StaticClass(), "tvxscrollbox"));
    // Nothing is added to TvxGrid: its members are those bound on the general grid.
    KitClass(lib, TvxGrid::StaticClass(), "tvxcustomgrid");
    SceneClass(lib, TvxStringColumn::StaticClass(), "tvxcolumn");
    g::BindStringGrid(SceneClass(lib, TvxStringGrid::StaticClass(), "tvxcustomgrid"));
}

} // namespace zf
