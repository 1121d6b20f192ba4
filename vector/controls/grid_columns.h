/*
 * Declares the column base class and its kinds. The base owns the whole exchange with the grid:
 * fetching values, placing cells, opening them for editing and reporting changes. A kind overrides
 * CreateCellControl to supply its control and, where the cell's data is not what should be stored,
 * CellValue. Cells are a reused set that follows the view, so a given cell stands for different
 * rows as the grid scrolls.
 */
#pragma once
// Grid columns: a vertical strip of cell controls, one per visible row, that shows and edits one column of
// the grid's data. The kinds differ in the cell they make: text, check box, progress bar, popup box, image.

#include <vector>

#include "vector/controls/image_control.h"
#include "vector/core/canvas.h"
#include "vector/scene/control.h"

namespace zf {

class TvxCustomGrid;
class TvxFont;
class TvxHeaderItem;
class TvxPath;
class TvxWideStringList;
class TvxWideStrings;

enum TvxColumnSortOrder { csoNone, csoAscending, csoDescending };
ZF_ENUM_NAMES(TvxColumnSortOrder, "csoNone", "csoAscending", "csoDescending")

// The image shown in a grid cell.
class TvxImageCell : public TvxImageControl {
    ZF_CLASS(TvxImageCell, TvxImageControl)
public:
    using TvxImageControl::TvxImageControl;
};

class TvxColumn : public TvxControl {
    ZF_CLASS(TvxColumn, TvxControl)
public:
    explicit TvxColumn(TComponent* AOwner = nullptr);
    ~TvxColumn() override;
    void BeforeDestruction() override;
    void SetVisible(bool Value) override;
    void Realign() override;

    virtual TvxCustomGrid* GetGrid() const;
    // Called by the change handlers that CreateCellControl attaches; a kind that attaches none is
    // display only.
    virtual void CellChanged(TvxVisualObject* Cell, const Variant& Value);
    virtual TvxControl* CreateCellControl();
    // Adds the common setup to what CreateCellControl returns, so a new kind normally overrides
    // only the latter.
    virtual void CreateCell(int Index);
    virtual void DoSortChanged();
    virtual void UpdateColumn();
    // Row is a row of the grid, not an index into FCells.
    virtual void UpdateColumnForRow(int Row);
    virtual void UpdateSelected();

    TvxControl* CellControlByPoint(float X, float Y);
    TvxControl* CellControlByRow(int Row);
    int CellCount() const { return static_cast<int>(FCells.size()); }
    TvxControl* Cell(int I) const { return FCells[I]; }
    void ToggleSortOrder();
    void HideSort();
    void UpdateHeaderItem();

    TvxHeaderItem* HeaderItem() const { return FHeaderItem; }
    // Only stores the pointer; the arrow moves into the new item when UpdateHeaderItem is called.
    void SetHeaderItem(TvxHeaderItem* Value) { FHeaderItem = Value; }
    TvxPath* SortArrow() const { return FArrow; }
    const std::string& Header() const { return FHeader; }
    void SetHeader(const std::string& Value);
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    TvxBrush* FontFill() const { return FFontFill; }
    void SetFontFill(TvxBrush* Value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TvxTextAlign Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool CanSort() const { return FCanSort; }
    void SetCanSort(bool Value);
    TvxColumnSortOrder SortOrder() const { return FSortOrder; }
    void SetSortOrder(TvxColumnSortOrder Value);
    const TNotifyEvent& OnSortChanged() const { return FOnSortChanged; }
    void SetOnSortChanged(TNotifyEvent Value) { FOnSortChanged = std::move(Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The value a cell's change reports; the cell's data by default.
    virtual Variant CellValue(TvxControl* Cell);

    // Entry i shows row TopRow() + i after a refresh.
    std::vector<TvxControl*> FCells; // children
    // Null until a header item is assigned; users of it check first.
    TvxHeaderItem* FHeaderItem = nullptr;
    // Exists only while CanSort is true.
    TvxPath* FArrow = nullptr; // owned
    std::string FHeader;
    TvxFont* FFont = nullptr;     // owned
    TvxBrush* FFontFill = nullptr; // owned
    TvxTextAlign FTextAlign = vxTextAlignNear;
    bool FReadOnly = false;
    bool FCanSort = false;
    TvxColumnSortOrder FSortOrder = csoNone;
    TNotifyEvent FOnSortChanged;
    // Set while the column fills its cells, so their change events are not taken for edits.
    bool FUpdating = false;
    // Set while a cancelled edit is undone, so the old value is not written to the grid as a new
    // one.
    bool FCancelling = false;
    // One value serves the whole column, as it is taken anew whenever a cell gets the focus.
    Variant FSavedValue;

private:
    void CellKeyDown(TvxControl* Cell, uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
};

class TvxCheckColumn : public TvxColumn {
    ZF_CLASS(TvxCheckColumn, TvxColumn)
public:
    using TvxColumn::TvxColumn;
    TvxControl* CreateCellControl() override;
};

// A cell takes the range at the moment it is made, so Min and Max should be set before the column
// gets cells.
class TvxProgressColumn : public TvxColumn {
    ZF_CLASS(TvxProgressColumn, TvxColumn)
public:
    using TvxColumn::TvxColumn;
    TvxControl* CreateCellControl() override;
    float Min() const { return FMin; }
    void SetMin(float Value) { FMin = Value; }
    float Max() const { return FMax; }
    void SetMax(float Value) { FMax = Value; }

private:
    float FMin = 0;
    float FMax = 100;
};

// Cells offer the column's Items, and the grid's data holds the index of the chosen one.
class TvxPopupColumn : public TvxColumn {
    ZF_CLASS(TvxPopupColumn, TvxColumn)
public:
    explicit TvxPopupColumn(TComponent* AOwner = nullptr);
    ~TvxPopupColumn() override;
    TvxControl* CreateCellControl() override;
    TvxWideStrings* Items() const;
    void SetItems(TvxWideStrings* Value);

protected:
    Variant CellValue(TvxControl* Cell) override;

private:
    TvxWideStringList* FItems = nullptr; // owned
};

class TvxImageColumn : public TvxColumn {
    ZF_CLASS(TvxImageColumn, TvxColumn)
public:
    using TvxColumn::TvxColumn;
    TvxControl* CreateCellControl() override;
};

} // namespace zf
