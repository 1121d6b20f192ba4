/*
 * Declares a tree control as two classes that depend on each other. An item carries its own flags
 * and answers questions about its children, while the view carries the state that spans items: the
 * list of reachable items, the selection, the drop target and the modifier keys of the current
 * input. Questions about one item go to the item, and anything that needs the visible order goes
 * through the view's numbering. That numbering is stored, not worked out on each read, so a change
 * to the tree or to an expanded state has to be followed by a renumbering before indexes and
 * counts are used.
 */
#pragma once
// TvxTreeView: a scroll box whose scroll content holds the top-level TvxTreeViewItems; every item holds its
// child items as scene children, so the object tree is the tree. The view numbers the items reachable
// through expanded ancestors (their GlobalIndex) and uses that order for keys, ranges and the selection
// drawing; items expand by their style's expander button, carry check boxes, sort at the top level and
// move by drag and drop.

#include <functional>
#include <string>
#include <vector>

#include "vector/controls/scroll_box.h"
#include "vector/controls/text_control.h"

namespace zf {

// Pointers and references are all this header needs of these classes, so declarations are enough.
// The item and the view also name each other, so one of them has to be declared ahead in any case.
class TvxCheckBox;
class TvxCustomButton;
class TvxTreeView;
class TvxTreeViewItem;

using TvxCanSelectEvent = std::function<void(TObject* Sender, bool& ACanSelect)>;
using TOnCompareTreeViewItemEvent = std::function<int(TvxTreeViewItem* Item1, TvxTreeViewItem* Item2)>;
using TOnTreeViewDragChange =
    std::function<void(TvxTreeViewItem* SourceItem, TvxTreeViewItem* DestItem, bool Allow)>;

// Holds the state of one node. A new item starts collapsed, unchecked, unselected and selectable,
// with its expand button allowed.
class TvxTreeViewItem : public TvxTextControl {
    ZF_CLASS(TvxTreeViewItem, TvxTextControl)
public:
    explicit TvxTreeViewItem(TComponent* AOwner = nullptr);
    void SetIndex(int NewIndex) override;
    // Reports the run-time class name, so a descendant of the item names itself here without
    // another override.
    std::string ItemClass() override { return ClassName(); }
    void AddObject(TvxObject* AObject) override;
    void RemoveObject(TvxObject* AObject) override;
    void DesignClick() override;
    void DragEnd() override;
    bool EnterChildren(TvxVisualObject* AObject) override;
    void Paint() override;
    void Realign() override;
    void ApplyStyle() override;
    void FreeStyle() override;

    virtual void SetIsExpanded(bool Value);
    virtual void SetIsSelected(bool Value);
    // The answer travels in the reference: the caller sets it first and an override changes it.
    // The expand and collapse checks below return their answer instead.
    virtual void DoCanSelect(bool& ACanSelect);
    virtual bool DoCanExpand();
    virtual bool DoCanCollapse();
    virtual void DoExpandedChanged();

    // Item children only.
    int Count();
    TvxTreeViewItem* ItemByIndex(int Index);
    TvxTreeViewItem* Items(int Index) { return ItemByIndex(Index); }
    // X, Y in the item's coordinates.
    TvxTreeViewItem* ItemByPoint(float X, float Y);
    TvxTreeViewItem* PrevSiblingFor(TvxTreeViewItem* Item);
    TvxTreeViewItem* NextSiblingFor(TvxTreeViewItem* Item);
    TvxTreeViewItem* PrevSibling();
    TvxTreeViewItem* NextSibling();
    TvxTreeViewItem* ParentItem() const;
    TvxTreeView* TreeView() const;
    int Level() const;
    // Whether this item is Item or one of its ancestors.
    bool Contains(TvxTreeViewItem* Item) const;
    void BeginDrag();
    void StopDrag();

    // Be ready for null here and in CheckBox(): both pointers start as null and exist only as
    // parts of an applied style.
    TvxCustomButton* Button() const { return FButton; }
    TvxCheckBox* CheckBox() const { return FCheckBox; }
    bool IsExpanded() const { return FIsExpanded; }
    int GlobalIndex() const { return FGlobalIndex; }
    // Writes the number alone and does not touch the view's FReachable, so the two agree only when
    // the caller updates both.
    void SetGlobalIndex(int Value) { FGlobalIndex = Value; }
    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool Value);
    bool IsSelected() const { return FIsSelected; }
    // Enabled and the stored value, then OnCanSelect may change the answer.
    bool CanSelect();
    bool StoredCanSelect() const { return FCanSelect; }
    // Stores the flag and nothing more: an item that is already selected stays selected when this
    // is set to false.
    void SetCanSelect(bool Value) { FCanSelect = Value; }
    bool ShowExpandButton() const { return FShowExpandButton; }
    void SetShowExpandButton(bool Value);
    // The collapse, expand and select events share one signature, in which the handler answers by
    // writing to the bool reference. An unset handler is an empty std::function, and calling that
    // throws, so test it first.
    const TvxCanSelectEvent& OnCanCollapse() const { return FOnCanCollapse; }
    void SetOnCanCollapse(TvxCanSelectEvent Value) { FOnCanCollapse = std::move(Value); }
    const TvxCanSelectEvent& OnCanExpand() const { return FOnCanExpand; }
    void SetOnCanExpand(TvxCanSelectEvent Value) { FOnCanExpand = std::move(Value); }
    const TvxCanSelectEvent& OnCanSelect() const { return FOnCanSelect; }
    void SetOnCanSelect(TvxCanSelectEvent Value) { FOnCanSelect = std::move(Value); }
    const TNotifyEvent& OnExpandedChanged() const { return FOnExpandedChanged; }
    void SetOnExpandedChanged(TNotifyEvent Value) { FOnExpandedChanged = std::move(Value); }

protected:
    // Lets the view write fields such as FIsSelected directly, which bypasses the virtual setters
    // and whatever an override adds to them.
    friend class TvxTreeView;
    void UpdateButtonVisibility();
    void ButtonStyleApplied();

    TvxCustomButton* FButton = nullptr; // part of the applied style
    TvxCheckBox* FCheckBox = nullptr;   // part of the applied style
    // While this is false the children are not reachable from the view. Two top-level items, one
    // of them with three children, count as 2 reachable items while collapsed and as 5 once that
    // parent is expanded.
    bool FIsExpanded = false;
    int FGlobalIndex = 0;
    bool FIsChecked = false;
    bool FIsSelected = false;
    bool FCanSelect = true;
    bool FShowExpandButton = true;
    TvxCanSelectEvent FOnCanCollapse;
    TvxCanSelectEvent FOnCanExpand;
    TvxCanSelectEvent FOnCanSelect;
    TNotifyEvent FOnExpandedChanged;
};

// Owns the state shared between items. Its pointers to items are plain ones, so every item that
// leaves the tree has to be dropped from them before it can be destroyed.
class TvxTreeView : public TvxScrollBox {
    ZF_CLASS(TvxTreeView, TvxScrollBox)
public:
    explicit TvxTreeView(TComponent* AOwner = nullptr);
    void BeforeDestruction() override;
    // A fixed name, unlike the item's version: a descendant of the view that works with its own
    // item class has to override this.
    std::string ItemClass() override { return "TvxTreeViewItem"; }
    void AddObject(TvxObject* AObject) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) override;
    void DragDrop(const TvxDragObject& Data, const TvxPoint& Point) override;
    void EnterFocus() override;
    void KillFocus() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void ContentAddObject(TvxObject* AObject) override;
    void ContentRemoveObject(TvxObject* AObject) override;
    void HScrollChange(TObject* Sender) override;
    void VScrollChange(TObject* Sender) override;
    TvxRect GetContentBounds() override;

    virtual void UpdateSelection();
    // Does nothing here, like ItemAddedToSelection below. Both are hooks for descendants, so an
    // override has no inherited work to call.
    virtual void ItemSelectionChanged(TvxTreeViewItem*) {}
    virtual TvxTreeViewItem* GetSelected();
    virtual void SetSelected(TvxTreeViewItem* Item);
    virtual void DoChange();
    virtual void ItemAddedToSelection(TvxTreeViewItem*) {}
    virtual void Clear();
    virtual void SelectNone();
    virtual TvxTreeViewItem* PreviousItem(TvxTreeViewItem* Item);
    virtual TvxTreeViewItem* NextItem(TvxTreeViewItem* Item);
    virtual TvxTreeViewItem* FirstItem();
    virtual TvxTreeViewItem* LastItem();

    int Count();
    TvxTreeViewItem* ItemByIndex(int Index);
    TvxTreeViewItem* Items(int Index) { return ItemByIndex(Index); }
    TvxTreeViewItem* ItemByGlobalIndex(int Index);
    // X, Y in the tree view's coordinates.
    TvxTreeViewItem* ItemByPoint(float X, float Y);
    void SelectRange(TvxTreeViewItem* Item1, TvxTreeViewItem* Item2);
    void ExpandAll();
    void CollapseAll();
    TvxRect ItemContentRect(TvxTreeViewItem* Item);
    void UpdateGlobalIndexes();
    // The size of the stored list, so it is only as current as the last update of FReachable.
    // CountExpanded and CountSelected read stored state in the same way.
    int GlobalCount() const { return static_cast<int>(FReachable.size()); }
    int CountExpanded() const { return FCountExpanded; }
    int CountSelected() const { return static_cast<int>(FSelection.size()); }
    // Goes through the virtual GetSelected, so a descendant that overrides that method changes
    // this answer too.
    TvxTreeViewItem* Selected() { return GetSelected(); }
    // Refers to the live vector, not a copy. A loop over it must not trigger anything that adds or
    // removes clones, as that can invalidate its iterators.
    const std::vector<TvxVisualObject*>& SelectionClones() const { return FSelectionClones; }
    // The modifier keys the selection reads: those of the input being handled, none otherwise.
    TShiftState SelectionShift() const { return FInputShift; }

    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value);
    float ItemHeight() const { return FItemHeight; }
    void SetItemHeight(float Value);
    float ItemWidth() const { return FItemWidth; }
    void SetItemWidth(float Value);
    bool AutoItemWidth() const { return FAutoItemWidth; }
    void SetAutoItemWidth(bool Value);
    bool HideSelectionUnfocused() const { return FHideSelectionUnfocused; }
    void SetHideSelectionUnfocused(bool Value) { FHideSelectionUnfocused = Value; }
    bool MultiSelect() const { return FMultiSelect; }
    // Only stores the flag. Items already in FSelection stay there when it is turned off.
    void SetMultiSelect(bool Value) { FMultiSelect = Value; }
    bool ShowCheckboxes() const { return FShowCheckboxes; }
    void SetShowCheckboxes(bool Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnChangeCheck() const { return FOnChangeCheck; }
    void SetOnChangeCheck(TNotifyEvent Value) { FOnChangeCheck = std::move(Value); }
    const TOnCompareTreeViewItemEvent& OnCompare() const { return FOnCompare; }
    // Stores the handler without sorting again, so a view that is already sorted keeps its present
    // order until the next sort.
    void SetOnCompare(TOnCompareTreeViewItemEvent Value) { FOnCompare = std::move(Value); }
    const TOnTreeViewDragChange& OnDragChange() const { return FOnDragChange; }
    // The handler gets Allow by value, so it can react to the state of a drag but cannot change it
    // through that parameter.
    void SetOnDragChange(TOnTreeViewDragChange Value) { FOnDragChange = std::move(Value); }

protected:
    friend class TvxTreeViewItem;
    void SortItems();
    // X, Y and Right are passed by reference, so the position and the widest extent can carry over
    // from one item to the next. V is read only.
    void PlaceItem(TvxTreeViewItem* Item, const TvxRect& V, float& X, float& Y, float& Right);
    // Forgets every reference into the leaving subtree.
    void ItemLeaving(TvxTreeViewItem* Item);
    void ItemsChanged();
    bool IsListed(TvxTreeViewItem* Item) const;
    void Unlist(TvxTreeViewItem* Item);
    void SetDropTarget(TvxTreeViewItem* Item);
    void ScrollToItem(TvxTreeViewItem* Item);
    void WithInputShift(TShiftState Shift, const std::function<void()>& Work);

    // This vector and the two below hold plain pointers: clearing one frees no object, and a
    // pointer left behind dangles once its object is destroyed.
    std::vector<TvxTreeViewItem*> FReachable;
    std::vector<TvxTreeViewItem*> FSelection;
    TvxTreeViewItem* FLastSelected = nullptr;
    TvxTreeViewItem* FFirstSelected = nullptr;
    TvxVisualObject* FSelectionPart = nullptr;
    std::vector<TvxVisualObject*> FSelectionClones;
    TvxTreeViewItem* FDropTargetItem = nullptr;
    TShiftState FInputShift;
    bool FMouseDown = false;
    int FCountExpanded = 0;
    bool FAllowDrag = false;
    float FItemHeight = 0;
    float FItemWidth = 0;
    bool FAutoItemWidth = true;
    bool FHideSelectionUnfocused = true;
    bool FMultiSelect = false;
    bool FShowCheckboxes = false;
    bool FSorted = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChangeCheck;
    TOnCompareTreeViewItemEvent FOnCompare;
    TOnTreeViewDragChange FOnDragChange;
};

} // namespace zf
