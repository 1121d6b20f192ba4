#pragma once
// The set's list: TvxMacListBox lays TvxMacListBoxItem rows out in columns (or, horizontally, in columns
// filled from the top), draws one highlight per selected row, stripes every second row, sorts, shows check
// boxes and moves the current row by mouse, keyboard and type-ahead; a press on the current row may drag it
// onto another to swap the two. TvxMacScrollBox is the set's scroll box; TvxMacListBoxItems the selection
// list, whose changes select and deselect the rows it holds.
//
// One family, three files: mac_list_box_item.cpp (the row), mac_list_box.cpp (the scroll box, the
// selection list, the list's layout and look) and mac_list_box_input.cpp (current row, selection, keys,
// mouse and drag).

#include <functional>
#include <string>
#include <vector>

#include "rtl/lists.h"
#include "vector/controls/list_box.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/text_control.h"

namespace zf {

class TvxBounds;
class TvxBrush;
class TvxCheckBox;
class TvxComboBox;
class TvxMacComboTextBox;
class TvxMacListBox;
class TvxMacMemo;
class TvxMacNumberBox;
class TvxMacRoundTextClear;
class TvxMacSpinBox;
class TvxPosition;
class TvxRectangle;
class TvxText;
class TvxTextBox;
class TvxWideStrings;

enum TvxMacListBoxItemStyle {
    lisText, lisCheck, lisInput, lisSimpleInput, lisMemo, lisCombo, lisNumberBox, lisSpin, lisSearch,
    lisArrowLeft, lisArrowRight, lisRoundBox, lisDivider, lisCustom
};
ZF_ENUM_NAMES(TvxMacListBoxItemStyle, "lisText", "lisCheck", "lisInput", "lisSimpleInput", "lisMemo", "lisCombo",
              "lisNumberBox", "lisSpin", "lisSearch", "lisArrowLeft", "lisArrowRight", "lisRoundBox", "lisDivider",
              "lisCustom")

class TvxMacListBoxItem : public TvxTextControl {
    ZF_CLASS(TvxMacListBoxItem, TvxTextControl)
public:
    explicit TvxMacListBoxItem(TComponent* AOwner = nullptr);
    ~TvxMacListBoxItem() override;
    void BeforeDestruction() override;
    TComponent* GetParentComponent() const override;
    void ChangeParent(TvxObject* OldParent) override;
    void SetPopupMenu(TComponent* Value) override;
    void DoResized() override;
    void SetEnabled(bool Value) override;
    void DesignSelect() override;
    void DesignInsert() override;
    void Click() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void ContextMenu(const TvxPoint& ScreenPoint, bool AFlag) override;
    void DragEnd() override;
    bool EnterChildren(TvxVisualObject* AObject) override;
    void Paint() override;
    void ChildrenAlignChanged(TObject* Sender) override;
    void Realign() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void SetWordWrap(bool Value) override;
    std::string GetText() const override;
    void SetText(const std::string& Value) override;
    void FontChanged() override;
    void FontFillChanged() override;
    void SetHotDisplay(bool Value) override;

    virtual void DoChange();
    virtual void DoCheckChanged();
    virtual void OpenSubMenu();
    virtual void CloseSubMenu();
    virtual void SetShowSearch(bool Value) { FShowSearch = Value; }
    virtual void SetIsChecked(bool Value);
    virtual void SetIsSelected(bool Value);
    // The check box part for a check row, the inline editor for the six editor kinds, else nullptr.
    virtual TvxVisualObject* GetEditor();
    virtual void UpdateCheck();
    virtual void DoSelectedChanged();
    virtual TvxMacListBoxItem* PrevSibling();
    virtual TvxMacListBoxItem* NextSibling();

    // The nearest list box among the parents; nullptr past a kit combo box. Cached while found.
    TvxMacListBox* ListBox() const;
    // The nearest kit combo box among the parents.
    TvxComboBox* ComboBox() const;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    bool CanEdit() const { return FCanEdit; }
    void SetCanEdit(bool Value);
    bool HideEditOnExit() const { return FHideEditOnExit; }
    void SetHideEditOnExit(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    bool FontShadow() const { return FFontShadow; }
    void SetFontShadow(bool Value);
    TvxPosition* FontShadowPos() const { return FFontShadowPos; }
    void SetFontShadowPos(TvxPosition* Value);
    bool IsChecked() const { return FIsChecked; }
    bool IsSelected() const { return FIsSelected; }
    // The flag alone: the list's selection and the row's look stay as they are.
    void SetIsSelectedFlag(bool Value) { FIsSelected = Value; }
    TvxMacListBoxItemStyle ItemStyle() const { return FItemStyle; }
    void SetItemStyle(TvxMacListBoxItemStyle Value);
    bool ShowHover() const { return FShowHover; }
    void SetShowHover(bool Value) { FShowHover = Value; }
    const std::string& TextEmpty() const { return FTextEmpty; }
    void SetTextEmpty(const std::string& Value);
    TvxTextAlign TextVAlign() const { return FTextVAlign; }
    void SetTextVAlign(TvxTextAlign Value);
    TvxBounds* TextPadding() const { return FTextPadding; }
    void SetTextPadding(TvxBounds* Value);
    float TextWidth() const { return FTextWidth; }
    void SetTextWidth(float Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // --- the inline editor's value (mac_list_box_editors.cpp); defaults while no such editor exists ---
    // The text of the text field, plain text box, combo editor and memo (the last that exists wins).
    std::string InputText() const;
    void SetInputText(const std::string& Value);
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    // The number or spin editor's range and value for those styles; -1 otherwise.
    float MinVal() const;
    void SetMinVal(float Value);
    float MaxVal() const;
    void SetMaxVal(float Value);
    float Value() const;
    void SetValue(float Value);
    // The memo's lines or the combo editor's entries for those styles; nullptr otherwise.
    TvxWideStrings* Items() const;
    void SetItems(TvxWideStrings* Value);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    TvxMacRoundTextClear* InputEditor() const { return FInput; }
    TvxTextBox* SimpleInputEditor() const { return FSimpleInput; }
    TvxMacMemo* MemoEditor() const { return FMemo; }
    TvxMacComboTextBox* ComboEditor() const { return FCombo; }
    TvxMacNumberBox* NumberEditor() const { return FNumber; }
    TvxMacSpinBox* SpinEditor() const { return FSpin; }

    bool ShowCheck() const { return FShowCheck; }
    void SetShowCheck(bool Value);
    bool ShowInput() const { return FShowInput; }
    // Switching a show flag on makes its editor, off frees it (and forgets OnChange).
    void SetShowInput(bool Value);
    bool ShowSimpleInput() const { return FShowSimpleInput; }
    void SetShowSimpleInput(bool Value);
    bool ShowCombo() const { return FShowCombo; }
    void SetShowCombo(bool Value);
    bool ShowMemo() const { return FShowMemo; }
    void SetShowMemo(bool Value);
    bool ShowNumber() const { return FShowNumber; }
    void SetShowNumber(bool Value);
    bool ShowSpin() const { return FShowSpin; }
    void SetShowSpin(bool Value);
    bool ShowSearch() const { return FShowSearch; }
    bool HasSubItems() const { return FHasSubItems; }
    void SetHasSubItems(bool Value) { FHasSubItems = Value; }
    // The mouse is over the item.
    bool Hot() const { return FHot; }
    TvxCheckBox* Checkbox() const { return FCheckBox; }
    TvxText* TextPart() const { return FTextPart; }
    TvxRectangle* BackgroundPart() const { return FBackground; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnCheckChanged() const { return FOnCheckChanged; }
    void SetOnCheckChanged(TNotifyEvent Value) { FOnCheckChanged = std::move(Value); }
    const TNotifyEvent& OnSelectedChanged() const { return FOnSelectedChanged; }
    void SetOnSelectedChanged(TNotifyEvent Value) { FOnSelectedChanged = std::move(Value); }
    const TNotifyEvent& OnSubMenuOpen() const { return FOnSubMenuOpen; }
    void SetOnSubMenuOpen(TNotifyEvent Value) { FOnSubMenuOpen = std::move(Value); }
    const TNotifyEvent& OnSubMenuClose() const { return FOnSubMenuClose; }
    void SetOnSubMenuClose(TNotifyEvent Value) { FOnSubMenuClose = std::move(Value); }

protected:
    friend class TvxMacListBox;
    void CheckBoxChange(TObject* Sender);
    // ShowCheck, and the list box's ShowCheckboxes when there is one.
    bool CheckShown();
    // The background and the state brush of arrow and round-box rows.
    void PaintButtonFace(TvxCanvas* Canvas, float Opacity);
    void PaintCaptionShadow(TvxCanvas* Canvas, float Opacity);
    // The inline editors (mac_list_box_editors.cpp).
    // Stores a show flag; on makes the editor with Make, off frees Editor and forgets OnChange.
    template <class E, class M> void ShowEditor(bool& Flag, E*& Editor, bool Value, M Make);
    // Owner, parent, lock, alignment and the half width every editor starts with.
    void AdoptEditor(TvxControl* Editor);
    // The events every editor forwards to the item.
    void WireEditor(TvxVisualObject* Editor, bool ReportsOpacity);
    void EditorChange(TObject* Sender);
    void EditorOpacityChange(TObject* Sender, float AOpacity);
    void LayoutEditors();
    // FontFill into the text editors' font fills (and the number and spin boxes' with NumberEditors).
    void PushFontFill(bool NumberEditors);
    void FreeEditors();

    bool FAutoSize = true;
    bool FCanEdit = true;
    bool FFontShadow = false;
    TvxPosition* FFontShadowPos = nullptr; // owned
    bool FHot = false;
    TvxCheckBox* FCheckBox = nullptr; // part of the applied style
    TvxMacRoundTextClear* FInput = nullptr; // owned, as the editors below
    TvxTextBox* FSimpleInput = nullptr;
    TvxMacMemo* FMemo = nullptr;
    TvxMacComboTextBox* FCombo = nullptr;
    TvxMacNumberBox* FNumber = nullptr;
    TvxMacSpinBox* FSpin = nullptr;
    bool FShowCombo = false;
    bool FShowHover = false;
    bool FShowMemo = false;
    bool FShowNumber = false;
    bool FShowSpin = false;
    bool FIsChecked = false;
    bool FIsSelected = false;
    bool FShowCheck = false;
    bool FShowInput = false;
    bool FShowSimpleInput = false;
    bool FHasSubItems = false;
    TvxMacListBoxItemStyle FItemStyle = lisText;
    bool FHideEditOnExit = false;
    bool FHideSelection = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnSubMenuOpen;
    TNotifyEvent FOnSubMenuClose;
    bool FShowSearch = false;
    std::string FTextEmpty;
    TvxBounds* FTextPadding = nullptr; // owned
    TvxTextAlign FTextVAlign = vxTextAlignCenter;
    float FTextWidth = -1;
    bool FTransparent = true;
    std::string FSavedFontFillColor;
    TvxText* FTextPart = nullptr;        // part of the applied style
    TvxRectangle* FBackground = nullptr; // part of the applied style
    mutable TvxMacListBox* FListBox = nullptr;
    TNotifyEvent FOnCheckChanged;
    TNotifyEvent FOnSelectedChanged;
    bool FApplyingStyle = false;
};

class TvxMacScrollBox : public TvxScrollBox {
    ZF_CLASS(TvxMacScrollBox, TvxScrollBox)
public:
    using TvxScrollBox::TvxScrollBox;
    void AfterConstruction() override;
    void Realign() override;
    void ContentSizeChanged() override;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    bool ShowHScrollbar() const { return FShowHScrollbar; }
    void SetShowHScrollbar(bool Value);
    bool ShowVScrollbar() const { return FShowVScrollbar; }
    void SetShowVScrollbar(bool Value);
    const TNotifyEvent& OnScrollVisibilityChanged() const { return FOnScrollVisibilityChanged; }
    void SetOnScrollVisibilityChanged(TNotifyEvent Value) { FOnScrollVisibilityChanged = std::move(Value); }

protected:
    bool FAutoSize = false;
    TNotifyEvent FOnScrollVisibilityChanged;
    bool FShowHScrollbar = true;
    bool FShowVScrollbar = true;
};

// A list of rows that are not owned. Add, Remove, Delete and Clear run Changing before and Changed after.
class TvxMacListBoxItems : public TList {
    ZF_CLASS(TvxMacListBoxItems, TList)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // Raises EInvalidCast when the pointer there is no row.
    TvxMacListBoxItem* Items(int Index) const;
    void SetItems(int Index, TvxMacListBoxItem* Value) { TList::SetItems(Index, Value); }
    virtual void Changed();
    virtual void Changing();
    int Add(TvxMacListBoxItem* Item);
    int Remove(TvxMacListBoxItem* Item);
    void Delete(int Index);
    void Clear();
    // TList's own append: no change steps.
    int Append(TvxMacListBoxItem* Item) { return TList::Add(Item); }

    const TNotifyEvent& OnListChanged() const { return FOnListChanged; }
    void SetOnListChanged(TNotifyEvent Value) { FOnListChanged = std::move(Value); }
    const TNotifyEvent& OnListChanging() const { return FOnListChanging; }
    void SetOnListChanging(TNotifyEvent Value) { FOnListChanging = std::move(Value); }

private:
    template <class F> auto Change(F Work);
    TNotifyEvent FOnListChanged;
    TNotifyEvent FOnListChanging;
};

using TOnCompareMacListBoxItemEvent = std::function<int(TvxMacListBoxItem* Item1, TvxMacListBoxItem* Item2)>;
using TOnMacListBoxDragChange =
    std::function<void(TvxMacListBoxItem* SourceItem, TvxMacListBoxItem* DestItem, bool Allow)>;

class TvxMacListBox : public TvxMacScrollBox {
    ZF_CLASS(TvxMacListBox, TvxMacScrollBox)
public:
    explicit TvxMacListBox(TComponent* AOwner = nullptr);
    ~TvxMacListBox() override;
    void BeforeDestruction() override;
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    std::string ItemClass() override { return "TvxMacListBoxItem"; }
    void AddObject(TvxObject* AObject) override;
    void SetEnabled(bool Value) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) override;
    void DragDrop(const TvxDragObject& Data, const TvxPoint& Point) override;
    void EnterFocus() override;
    void KillFocus() override;
    void EndUpdate() override;
    void Realign() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void ContentAddObject(TvxObject* AObject) override;
    void ContentBeforeRemoveObject(TvxObject* AObject) override;
    void ContentRemoveObject(TvxObject* AObject) override;
    void HScrollChange(TObject* Sender) override;
    void VScrollChange(TObject* Sender) override;
    // The row layout.
    TvxRect GetContentBounds() override;

    virtual TvxMacListBoxItems* GetSelectedItems();
    virtual void SetColumns(int Value);
    virtual void SetItemHeight(float Value);
    virtual void SetItemWidth(float Value);
    virtual void SetItemIndex(int Value);
    virtual void SetMultiSelect(bool Value);
    virtual void DoChange();
    virtual void DoSelectionChanged();
    virtual TvxMacListBoxItem* ItemAtMousePos();
    virtual TvxMacListBoxItem* AddItem(const std::string& Text);
    virtual void Clear();
    virtual void EnumItems(TvxMacListBoxItems* List);
    virtual void EnumSelectedItems(TvxMacListBoxItems* List);
    virtual void SelectAll();
    virtual void SelectNone() { ClearSelection(); }
    virtual void SelectInvert();
    virtual void ClearSelection();
    using TvxMacScrollBox::Exchange;
    virtual void Exchange(TvxMacListBoxItem* Item1, TvxMacListBoxItem* Item2);

    // --- rows ---
    int Count();
    // The content child there (a row or not); nullptr outside 0 .. Count - 1.
    TvxVisualObject* ItemByIndex(int Index);
    TvxVisualObject* Items(int Index) { return ItemByIndex(Index); }
    // The row there; nullptr outside the range or for a child that is no row.
    TvxMacListBoxItem* RowByIndex(int Index);
    TvxMacListBoxItem* Selected();
    void SetSelected(TvxVisualObject* Value);
    TvxMacListBoxItem* ItemByTagObject(TObject* Obj);
    // X, Y in the list box's coordinates.
    TvxMacListBoxItem* ItemByPoint(float X, float Y);
    int Rows();
    TvxMacListBoxItems* SelectedItems() { return GetSelectedItems(); }
    // The rows are copied in without their change steps (see the .cpp).
    void SetSelectedItems(TvxMacListBoxItems* Value);
    int CountSelected();
    bool HasSelected();
    TvxRectangle* SelectionRect() const { return FSelectionPart; }
    void SelectRange(TvxMacListBoxItem* Item1, TvxMacListBoxItem* Item2, bool ClearOthers);
    void UpdateSelection();
    const std::vector<TvxVisualObject*>& SelectionCopies() const { return FSelectionCopies; }
    TvxMacListBoxItem* Anchor() const { return FAnchor; }
    TvxMacListBoxItem* DropTarget() const { return FDropTarget; }
    // The layout lock: the update counter of this object alone.
    bool LayoutLocked() const { return IsUpdating(); }

    // --- properties ---
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value);
    bool AlternatingRowBackground() const { return FAlternatingRowBackground; }
    void SetAlternatingRowBackground(bool Value);
    bool AutoOpenSubItems() const { return FAutoOpenSubItems; }
    void SetAutoOpenSubItems(bool Value) { FAutoOpenSubItems = Value; }
    int Columns() const { return FColumns; }
    TvxCorners Corners() const { return FCorners; }
    void SetCorners(TvxCorners Value);
    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    bool HideSelectionUnfocused() const { return FHideSelectionUnfocused; }
    void SetHideSelectionUnfocused(bool Value) { FHideSelectionUnfocused = Value; }
    int ItemIndex() const { return FItemIndex; }
    float ItemWidth() const { return FItemWidth; }
    float ItemHeight() const { return FItemHeight; }
    TvxListStyle ListStyle() const { return FListStyle; }
    void SetListStyle(TvxListStyle Value);
    bool MultiSelect() const { return FMultiSelect; }
    float Radius() const { return FRadius; }
    void SetRadius(float Value);
    TvxBrush* SelectionFill() const { return FSelectionFill; }
    void SetSelectionFill(TvxBrush* Value);
    TvxBrush* SelectionStroke() const { return FSelectionStroke; }
    void SetSelectionStroke(TvxBrush* Value);
    bool ShowCheckboxes() const { return FShowCheckboxes; }
    void SetShowCheckboxes(bool Value);
    bool ShowSelection() const { return FShowSelection; }
    void SetShowSelection(bool Value);
    TvxSides Sides() const { return FSides; }
    void SetSides(TvxSides Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value);
    TvxStrokeCap StrokeCap() const { return FStrokeCap; }
    void SetStrokeCap(TvxStrokeCap Value);
    TvxStrokeJoin StrokeJoin() const { return FStrokeJoin; }
    void SetStrokeJoin(TvxStrokeJoin Value);
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    void SetStrokeDash(TvxStrokeDash Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TvxBrush* StripeBrush() const { return FStripeBrush; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnChangeCheck() const { return FOnChangeCheck; }
    void SetOnChangeCheck(TNotifyEvent Value) { FOnChangeCheck = std::move(Value); }
    const TOnCompareMacListBoxItemEvent& OnCompare() const { return FOnCompare; }
    void SetOnCompare(TOnCompareMacListBoxItemEvent Value) { FOnCompare = std::move(Value); }
    const TNotifyEvent& OnContentBounds() const { return FOnContentBounds; }
    void SetOnContentBounds(TNotifyEvent Value) { FOnContentBounds = std::move(Value); }
    const TOnMacListBoxDragChange& OnDragChange() const { return FOnDragChange; }
    void SetOnDragChange(TOnMacListBoxDragChange Value) { FOnDragChange = std::move(Value); }
    const TNotifyEvent& OnSelectionChanged() const { return FOnSelectionChanged; }
    void SetOnSelectionChanged(TNotifyEvent Value) { FOnSelectionChanged = std::move(Value); }

protected:
    friend class TvxMacListBoxItem;
    void BrushChanged(TObject* Sender);
    void SelectionListChanging(TObject* Sender);
    void SelectionListChanged(TObject* Sender);
    void SetAllSelected(TvxMacListBoxItems* List, bool Value);
    int CompareRows(TvxObject* Item1, TvxObject* Item2);
    void LayoutVertical(TvxRect& R);
    void LayoutHorizontal(TvxRect& R);
    void PaintAlternatingRows(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect);
    int IndexOfRow(TvxObject* Item);
    // Moves the current row for a navigation key; false for other keys and for Up on the first row.
    bool MoveByKey(uint16_t Key);
    // Runs Work with the object's own update counter raised, its children's left alone.
    template <class F> static void WithLayoutLock(TvxVisualObject* Object, F Work);

    TvxCorners FCorners = AllCorners;
    bool FAutoOpenSubItems = false;
    bool FPressed = false;
    bool FHideSelectionUnfocused = true;
    TNotifyEvent FOnSelectionChanged;
    TvxBrush* FSelectionFill = nullptr;   // owned
    TvxBrush* FSelectionStroke = nullptr; // owned
    bool FShowCheckboxes = true;
    bool FShowSelection = true;
    TvxSides FSides = AllSides;
    bool FSorted = false;
    bool FAlternatingRowBackground = false;
    bool FAllowDrag = false;
    bool FSuppressHighlight = false;
    TvxMacListBoxItem* FDropTarget = nullptr;
    TvxBrush* FFill = nullptr; // owned
    float FRadius = 0;
    TvxBrush* FStroke = nullptr; // owned
    float FStrokeThickness = 1;
    bool FMultiSelect = false;
    TvxStrokeCap FStrokeCap = vxCapFlat;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    bool FTransparent = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChangeCheck;
    TOnCompareMacListBoxItemEvent FOnCompare;
    TOnMacListBoxDragChange FOnDragChange;
    TNotifyEvent FOnContentBounds;
    TvxMacListBoxItems* FSelectedItems = nullptr; // owned
    int FColumns = 1;
    float FItemWidth = 0;
    float FItemHeight = 0;
    TvxListStyle FListStyle = vxListVertical;
    TvxMacListBoxItem* FAnchor = nullptr;
    TvxRectangle* FSelectionPart = nullptr;           // part of the applied style
    std::vector<TvxVisualObject*> FSelectionCopies; // children of the style; freed with it
    TvxBrush* FStripeBrush = nullptr;               // owned
    int FItemIndex = -1;
};

template <class F> void TvxMacListBox::WithLayoutLock(TvxVisualObject* Object, F Work) {
    // BeginUpdate would lock the children too; the layout wants the one object held still.
    int32_t& counter = Object->*(&TvxMacListBox::FUpdating);
    ++counter;
    try {
        Work();
    } catch (...) {
        --counter;
        throw;
    }
    --counter;
}

} // namespace zf
