#pragma once
// TListView: rows of items, each a caption with sub-item texts. In vsReport the columns (Columns) head the
// rows and each sub-item fills the next column; the other styles show the captions in one column. A click
// (or the Up, Down, Home and End keys) selects one item; Checkboxes adds a box before each caption that a
// click on it or Space toggles. The wheel scrolls by three rows.

#include <functional>
#include <string>
#include <vector>

#include "platform/lcl/controls.h"
#include "platform/lcl/lcl_types.h"
#include "rtl/collection.h"
#include "rtl/string_list.h"

namespace zf {

class TListView;
class TListItems;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
ZF_ENUM_NAMES(TViewStyle, "vsIcon", "vsSmallIcon", "vsList", "vsReport")

class TListColumn : public TCollectionItem {
    ZF_CLASS(TListColumn, TCollectionItem)
public:
    explicit TListColumn(TCollection* collection = nullptr) : TCollectionItem(collection) {}
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    std::string DisplayName() const override { return FCaption; }

private:
    std::string FCaption;
    int FWidth = 50;
};

class TListColumns : public TOwnedCollection {
    ZF_CLASS(TListColumns, TOwnedCollection)
public:
    explicit TListColumns(TListView* Owner);
    TListColumn* Add() override { return static_cast<TListColumn*>(TOwnedCollection::Add()); }
    TListColumn* Items(int Index) const { return static_cast<TListColumn*>(TOwnedCollection::Items(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TListView* FView;
};

class TListItem : public TPersistent {
    ZF_CLASS(TListItem, TPersistent)
public:
    explicit TListItem(TListItems* Owner = nullptr);
    void BeforeDestruction() override;

    TListItems* Owner() const { return FOwner; }
    TListView* ListView() const;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // The texts of the columns after the first; a change repaints the view.
    TStrings* SubItems() const { return FSubItems; }
    int Index() const;
    bool Selected() const;
    void SetSelected(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    // A number the program keeps with the item.
    int64_t Data() const { return FData; }
    void SetData(int64_t Value) { FData = Value; }
    // Removes the item from its list and frees it.
    void Delete();

private:
    TListItems* FOwner;
    std::string FCaption;
    TStringList* FSubItems;
    bool FChecked = false;
    int64_t FData = 0;
};

// The items of a list view, which owns them.
class TListItems : public TPersistent {
    ZF_CLASS(TListItems, TPersistent)
public:
    explicit TListItems(TListView* Owner = nullptr) : FOwner(Owner) {}
    void BeforeDestruction() override;

    TListView* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError for an index out of range.
    TListItem* Item(int Index) const;
    TListItem* Add() { return Insert(Count()); }
    // Index may be Count (at the end).
    TListItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int IndexOf(const TListItem* Item) const;

private:
    friend class TListItem;
    TListView* FOwner;
    std::vector<TListItem*> FItems;
};

using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVCheckedItemEvent = std::function<void(TObject* Sender, TListItem* Item)>;

class TListView : public TCustomControl {
    ZF_CLASS(TListView, TCustomControl)
public:
    explicit TListView(TComponent* AOwner = nullptr);
    void BeforeDestruction() override;

    TListItems* Items() const { return FItems; }
    TListColumns* Columns() const { return FColumns; }
    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle Value);
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool Value);
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);

    // The selected item, nullptr when none; setting one of this view's items (or nullptr) selects it.
    TListItem* Selected() const;
    void SetSelected(TListItem* Value);
    int ItemIndex() const { return FItemIndex; }
    // -1 selects none; an index out of range is ignored.
    void SetItemIndex(int Value);
    // The first row shown.
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);

    // The item at a client point, nullptr where there is none.
    TListItem* GetItemAt(int X, int Y) const;
    // The client rectangle of an item's row (of the first column in the list styles).
    lcl::TRect ItemRect(const TListItem* Item) const;
    int RowHeight() const { return 20; }
    // Rows that fit below the header.
    int VisibleRowCount() const;

    // Fired once for the item that lost the selection (Selected False), then for the one that took it.
    TLVSelectItemEvent OnSelectItem;
    TLVCheckedItemEvent OnItemChecked;

    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, lcl::TShiftState Shift) override;
    bool DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) override;

private:
    friend class TListItems;
    friend class TListItem;
    // The items moved: the selection follows its item, or goes when the item went.
    void ItemInserted(int Index);
    void ItemRemoved(int Index);
    void ScrollIntoView(int Index);
    int HeaderHeight() const;
    TListItems* FItems;
    TListColumns* FColumns;
    TViewStyle FViewStyle = vsIcon;
    bool FCheckboxes = false;
    bool FShowColumnHeaders = true;
    int FItemIndex = -1;
    int FTopIndex = 0;
};

} // namespace zf
