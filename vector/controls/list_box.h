#pragma once
// TvxListBox keeps TvxListBoxItem children in its scroll content and lays them out itself: one column, a
// grid of columns or a horizontal strip. It has a current item (ItemIndex), an optional multiple selection
// drawn as copies of the style's "selection" part, check boxes, separators ("-"), alternating rows,
// sorting, first-letter search and drag-and-drop reordering of its own items.

#include <functional>
#include <string>
#include <vector>

#include "vector/controls/scroll_box.h"
#include "vector/controls/text_control.h"

namespace zf {

class TvxBrush;
class TvxCheckBox;
class TvxListBox;
class TvxListBoxItem;
class TvxText;

enum TvxListStyle { vxListVertical, vxListHorizontal };
ZF_ENUM_NAMES(TvxListStyle, "vxListVertical", "vxListHorizontal")

using TOnCompareListBoxItemEvent = std::function<int(TvxListBoxItem* Item1, TvxListBoxItem* Item2)>;
using TOnListBoxDragChange = std::function<void(TvxListBoxItem* SourceItem, TvxListBoxItem* DestItem, bool Allow)>;

class TvxListBoxItem : public TvxTextControl {
    ZF_CLASS(TvxListBoxItem, TvxTextControl)
public:
    explicit TvxListBoxItem(TComponent* AOwner = nullptr);
    TComponent* GetParentComponent() const override;
    void DesignSelect() override;
    void DesignInsert() override;
    void DragEnd() override;
    bool EnterChildren(TvxVisualObject* AObject) override;
    void Paint() override;
    void ApplyStyle() override;
    void FreeStyle() override;

    // The first list box among the parents, or the list box of the first combo box.
    TvxListBox* ListBox() const;
    bool IsSeparator();
    TvxCheckBox* CheckBox() const { return FCheckBox; }
    TvxText* TextPart() const { return FTextPart; }
    const std::string& CheckboxColor() const { return FCheckboxColor; }
    void SetCheckboxColor(const std::string& Value);
    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool Value);
    bool IsSelected() const { return FIsSelected; }
    void SetIsSelected(bool Value);

protected:
    friend class TvxListBox;
    void CheckBoxChange(TObject* Sender);
    // Opens a combo box's drop-down the designer keeps hidden.
    void ShowDesignDropDown();

    TvxCheckBox* FCheckBox = nullptr; // part of the applied style
    TvxText* FTextPart = nullptr;     // part of the applied style
    std::string FCheckboxColor = "#FFFFA500";
    bool FIsChecked = false;
    bool FIsSelected = false;
};

class TvxListBox : public TvxScrollBox {
    ZF_CLASS(TvxListBox, TvxScrollBox)
public:
    explicit TvxListBox(TComponent* AOwner = nullptr);
    ~TvxListBox() override;
    void BeforeDestruction() override;
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    std::string ItemClass() override { return "TvxListBoxItem"; }
    void AddObject(TvxObject* AObject) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) override;
    void DragDrop(const TvxDragObject& Data, const TvxPoint& Point) override;
    void EnterFocus() override;
    void KillFocus() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void ContentAddObject(TvxObject* AObject) override;
    void ContentRemoveObject(TvxObject* AObject) override;
    void ContentBeforeRemoveObject(TvxObject* AObject) override;
    void HScrollChange(TObject* Sender) override;
    void VScrollChange(TObject* Sender) override;
    TvxRect GetContentBounds() override;

    virtual void SortItems();
    virtual void SetItemIndex(int Value);
    virtual void DoChange();
    virtual void Clear();
    virtual float ContentHeight();

    int Count();
    TvxListBoxItem* ItemByIndex(int Index);
    TvxListBoxItem* Items(int Index) { return ItemByIndex(Index); }
    TvxListBoxItem* Selected();
    // X, Y in the list box's coordinates.
    TvxListBoxItem* ItemByPoint(float X, float Y);
    void SelectRange(TvxListBoxItem* Item1, TvxListBoxItem* Item2);
    void ClearSelection();
    void SelectAll();
    using TvxScrollBox::Exchange;
    void Exchange(TvxListBoxItem* Item1, TvxListBoxItem* Item2);
    void UpdateSelection();
    const std::vector<TvxVisualObject*>& SelectionClones() const { return FSelectionClones; }
    TvxVisualObject* SelectionPart() const { return FSelectionPart; }
    TvxBrush* AlternatingFill() const { return FAlternatingFill; }

    int ItemIndex() const { return FItemIndex; }
    // Stores the index without selecting, scrolling or telling anyone (the owners' rebuilds).
    void StoreItemIndex(int Value) { FItemIndex = Value; }
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value);
    bool AlternatingRowBackground() const { return FAlternatingRowBackground; }
    void SetAlternatingRowBackground(bool Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    bool HideSelectionUnfocused() const { return FHideSelectionUnfocused; }
    void SetHideSelectionUnfocused(bool Value) { FHideSelectionUnfocused = Value; }
    float ItemWidth() const { return FItemWidth; }
    void SetItemWidth(float Value);
    float ItemHeight() const { return FItemHeight; }
    void SetItemHeight(float Value);
    TvxListStyle ListStyle() const { return FListStyle; }
    void SetListStyle(TvxListStyle Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool ShowCheckboxes() const { return FShowCheckboxes; }
    void SetShowCheckboxes(bool Value);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnChangeCheck() const { return FOnChangeCheck; }
    void SetOnChangeCheck(TNotifyEvent Value) { FOnChangeCheck = std::move(Value); }
    const TOnCompareListBoxItemEvent& OnCompare() const { return FOnCompare; }
    void SetOnCompare(TOnCompareListBoxItemEvent Value) { FOnCompare = std::move(Value); }
    const TOnListBoxDragChange& OnDragChange() const { return FOnDragChange; }
    void SetOnDragChange(TOnListBoxDragChange Value) { FOnDragChange = std::move(Value); }

protected:
    friend class TvxListBoxItem;
    int CompareItems(TvxObject* Item1, TvxObject* Item2);
    // The item layout of the vertical list; derived lists may wrap it.
    virtual void LayoutVertical(const TvxRect& V, TvxRect& Result);
    // The height of a separator row (text "-") in the vertical layout.
    virtual float SeparatorRowHeight() const;
    void LayoutHorizontal(const TvxRect& V, TvxRect& Result);
    void PaintAlternatingRows(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect);
    // The item's index in the content.
    int IndexOfItem(TvxObject* Item);
    // Moves the current item for a navigation key; false for other keys.
    bool MoveByKey(uint16_t Key);
    // First-letter search; the index found or -1.
    int FindByFirstLetter(char32_t KeyChar);
    void StyleChanged(TObject* Sender);

    TvxBrush* FFill = nullptr;            // owned
    TvxBrush* FStroke = nullptr;          // owned
    TvxBrush* FAlternatingFill = nullptr; // owned
    TvxVisualObject* FSelectionPart = nullptr;
    std::vector<TvxVisualObject*> FSelectionClones; // owned by the list box, children of the part's parent
    TvxListBoxItem* FAnchorItem = nullptr;
    TvxListBoxItem* FDropTargetItem = nullptr;
    bool FMouseSelecting = false;
    int FItemIndex = -1;
    bool FAllowDrag = false;
    bool FAlternatingRowBackground = false;
    int FColumns = 1;
    bool FHideSelection = false;
    bool FHideSelectionUnfocused = true;
    float FItemWidth = 0;
    float FItemHeight = 0;
    TvxListStyle FListStyle = vxListVertical;
    bool FMultiSelect = false;
    bool FSorted = false;
    bool FShowCheckboxes = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChangeCheck;
    TOnCompareListBoxItemEvent FOnCompare;
    TOnListBoxDragChange FOnDragChange;
};

class TvxHorzListBox : public TvxListBox {
    ZF_CLASS(TvxHorzListBox, TvxListBox)
public:
    explicit TvxHorzListBox(TComponent* AOwner = nullptr);
};

class TvxHudListBox : public TvxListBox {
    ZF_CLASS(TvxHudListBox, TvxListBox)
public:
    using TvxListBox::TvxListBox;
};

class TvxHudHorzListBox : public TvxHorzListBox {
    ZF_CLASS(TvxHudHorzListBox, TvxHorzListBox)
public:
    explicit TvxHudHorzListBox(TComponent* AOwner = nullptr);
};

// Whether Text begins with the character, both lower-cased (the lists' first-letter search).
bool vxTextStartsWithChar(const std::string& Text, char32_t KeyChar);
// The dashed outline that keeps an unstyled item visible in the designer.
void vxPaintItemDesignOutline(TvxVisualObject* Item);

} // namespace zf
