#pragma once
// TvxCustomGrid: a virtual data grid on the scroll box. Columns stand side by side in the scroll content,
// the header comes from the style, rows have one height and only the visible ones have cells; rows are
// selected singly or several at once, and one column is current. Values are fetched through GetValue and
// written through SetValue: TvxGrid raises events for them, TvxStringGrid keeps strings in its columns.

#include <functional>
#include <vector>

#include "vector/controls/grid_columns.h"
#include "vector/controls/scroll_box.h"

namespace zf {

inline constexpr int MaxGridRows = 1 << 20;

class TMyHashedStringList;
class TvxHeader;

using TvxGetValueEvent = std::function<void(TObject* Sender, int Col, int Row, Variant& Value)>;
using TvxSetValueEvent = std::function<void(TObject* Sender, int Col, int Row, const Variant& Value)>;
using TvxEditingDoneEvent = std::function<void(TObject* Sender, int Col, int Row)>;

class TvxCustomGrid : public TvxScrollBox {
    ZF_CLASS(TvxCustomGrid, TvxScrollBox)
public:
    explicit TvxCustomGrid(TComponent* AOwner = nullptr);
    ~TvxCustomGrid() override;
    // The column kinds the designer offers.
    std::string ItemClass() override { return "TvxColumn;TvxCheckColumn;TvxProgressColumn;TvxPopupColumn;TvxImageColumn"; }
    void AddObject(TvxObject* AObject) override;
    void RemoveObject(TvxObject* AObject) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void HScrollChange(TObject* Sender) override;
    void VScrollChange(TObject* Sender) override;
    TvxRect GetContentBounds() override;

    virtual bool CellHasValue(int, int) { return true; }
    virtual void UpdateHeader();
    virtual void EndCellEdit() { SetFocus(); }
    virtual int TopRow();
    virtual void SetSelected(int Value);
    virtual bool IsValidChar(char32_t) { return true; }
    virtual bool CanEditCell() { return !FReadOnly; }
    virtual void ColumnMoved(TObject* Sender, int OldIndex, int NewIndex);
    virtual void ColumnResized(TObject* Sender, float& NewWidth);
    virtual void SetIndexOfColumn(TvxColumn* Column, int NewIndex);
    virtual TvxColumn* ColumnByPoint(float X, float Y);
    virtual int RowByPoint(float X, float Y);
    virtual void GetValue(int Col, int Row, Variant& Value);
    virtual void SelectNone();
    virtual void SelectAll();
    virtual void SetValue(int Col, int Row, const Variant& Value);
    virtual void UpdateColumns();

    TvxColumn* Columns(int I) { return ColumnByIndex(I); }
    int ColumnCount();
    TvxColumn* ColumnByIndex(int I);
    TvxColumn* ColumnForHeaderItem(TvxHeaderItem* Item);
    int IndexOfColumn(TvxColumn* Column) const;
    TvxColumn* FirstVisibleColumn();
    TvxColumn* LastVisibleColumn();
    int ColAtMousePos();
    int RowAtMousePos();
    int VisibleRows();
    int CountSelected() const;
    // The selected rows as decimal texts, in the order they were added; the grid's own list.
    TMyHashedStringList* SelectedList() const { return FSelection; }
    bool IsRowSelected(int Row) const;
    void UpdateColumn(int Col);
    void UpdateCell(int Col, int Row);
    void UpdateSelection();
    // Brings the current row into view.
    void ScrollSelectedIntoView();

    TvxHeader* Header() const { return FHeader; }
    int Selected() const { return FSelected; }
    int ColumnIndex() const { return FColumnIndex; }
    // Limited to the columns there are (0 without any).
    void SetColumnIndex(int Value);
    int RowCount() const { return FRowCount; }
    // More than MaxGridRows rows raise ERangeError before any row is made: a string grid keeps a cell per
    // row and column, and selecting all keeps every row's number.
    void SetRowCount(int Value);
    float RowHeight() const { return FRowHeight; }
    void SetRowHeight(float Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value) { FMultiSelect = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool ShowHeader() const { return FShowHeader; }
    void SetShowHeader(bool Value);
    bool ShowHorzLines() const { return FShowHorzLines; }
    void SetShowHorzLines(bool Value);
    bool ShowVertLines() const { return FShowVertLines; }
    void SetShowVertLines(bool Value);
    bool ShowSelectedCell() const { return FShowSelectedCell; }
    void SetShowSelectedCell(bool Value);
    bool AlternatingRowBackground() const { return FAlternatingRowBackground; }
    void SetAlternatingRowBackground(bool Value);
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    TvxBrush* FontFill() const { return FFontFill; }
    void SetFontFill(TvxBrush* Value);
    TvxFont* HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(TvxFont* Value);
    TvxBrush* HeaderFontFill() const { return FHeaderFontFill; }
    void SetHeaderFontFill(TvxBrush* Value);
    const TvxGetValueEvent& OnGetValue() const { return FOnGetValue; }
    void SetOnGetValue(TvxGetValueEvent Value) { FOnGetValue = std::move(Value); }
    const TvxSetValueEvent& OnSetValue() const { return FOnSetValue; }
    void SetOnSetValue(TvxSetValueEvent Value) { FOnSetValue = std::move(Value); }
    const TvxEditingDoneEvent& OnEditingDone() const { return FOnEditingDone; }
    void SetOnEditingDone(TvxEditingDoneEvent Value) { FOnEditingDone = std::move(Value); }
    const TNotifyEvent& OnAutoSize() const { return FOnAutoSize; }
    void SetOnAutoSize(TNotifyEvent Value) { FOnAutoSize = std::move(Value); }

    // The shown selection: one rectangle per run of selected rows.
    int SelectionRectCount() const;
    TvxVisualObject* SelectionRect(int I) const { return FSelectionClones[I]; }
    TvxVisualObject* FocusPart() const { return FFocus; }

private:
    void AddSelectedRow(int Row);
    void RebuildColumnIndex();
    void PaintRows(TvxCanvas* Canvas);
    void PaintLines(TvxCanvas* Canvas);

    int FRowCount = 100;
    float FRowHeight = 21;
    int FSelected = -1;
    int FColumnIndex = 0;
    bool FMultiSelect = false;
    bool FReadOnly = false;
    bool FShowHeader = true;
    bool FShowHorzLines = true;
    bool FShowVertLines = true;
    bool FShowSelectedCell = true;
    bool FAlternatingRowBackground = false;
    TMyHashedStringList* FSelection = nullptr; // owned: selected rows as decimal texts, in the order added
    std::vector<TvxColumn*> FColumns;          // in column order
    TvxBrush* FAlternatingBrush = nullptr;     // owned
    TvxBrush* FLineBrush = nullptr;            // owned
    TvxFont* FFont = nullptr;                  // owned
    TvxBrush* FFontFill = nullptr;             // owned
    TvxFont* FHeaderFont = nullptr;            // owned
    TvxBrush* FHeaderFontFill = nullptr;       // owned
    TvxHeader* FHeader = nullptr;              // style part
    TvxVisualObject* FSelectionTemplate = nullptr;
    TvxVisualObject* FFocus = nullptr;
    std::vector<TvxVisualObject*> FSelectionClones; // children of the template's parent
    TvxGetValueEvent FOnGetValue;
    TvxSetValueEvent FOnSetValue;
    TvxEditingDoneEvent FOnEditingDone;
    TNotifyEvent FOnAutoSize;
};

class TvxGrid : public TvxCustomGrid {
    ZF_CLASS(TvxGrid, TvxCustomGrid)
public:
    using TvxCustomGrid::TvxCustomGrid;
};

// A column that keeps one string per row of its grid.
class TvxStringColumn : public TvxColumn {
    ZF_CLASS(TvxStringColumn, TvxColumn)
public:
    using TvxColumn::TvxColumn;
    void UpdateColumn() override;
    // The strings follow the grid's row count.
    std::vector<std::string>& Strings();

private:
    std::vector<std::string> FStrings;
};

class TvxStringGrid : public TvxCustomGrid {
    ZF_CLASS(TvxStringGrid, TvxCustomGrid)
public:
    explicit TvxStringGrid(TComponent* AOwner = nullptr);
    std::string ItemClass() override { return "TvxStringColumn"; }
    void GetValue(int Col, int Row, Variant& Value) override;
    void SetValue(int Col, int Row, const Variant& Value) override;
    // Rows outside 0..RowCount - 1 and missing columns read as empty; writes there change nothing.
    std::string Cells(int Col, int Row);
    void SetCells(int Col, int Row, const std::string& Value);
};

} // namespace zf
