#pragma once
// TvxMacItemSelector: a column of captions in a scroll box, the side column of a panel. Each entry stands
// for a data object of the selector's string list; the selected entry becomes a lighter bar with an arrow
// pointing at the content side. Entries can be moved with Ctrl+Up and Ctrl+Down and deleted with Delete.

#include "controls/mac_list_box.h"
#include "platform/lcl/forms.h"
#include "rtl/lists.h"
#include "vector/scene/background.h"

namespace zf {

class TvxLabel;
class TvxRectangle;
class TvxWideStringList;

enum TvxMacItemArrowPosition { sapRight, sapLeft };
ZF_ENUM_NAMES(TvxMacItemArrowPosition, "sapRight", "sapLeft")

class TvxMacItemSelectorItem : public TvxLayout {
    ZF_CLASS(TvxMacItemSelectorItem, TvxLayout)
public:
    using TvxLayout::TvxLayout;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;

    virtual void LabelClick(TObject* Sender);
    // Swaps the background shape: a call-out with a shadow while selected, a plain dark bar otherwise.
    virtual void UpdateBackground();

    TvxMacItemArrowPosition ArrowPosition() const { return FArrowPosition; }
    void SetArrowPosition(TvxMacItemArrowPosition Value);
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value);
    std::string Text() const;
    void SetText(const std::string& Value);
    TvxLabel* Label() const { return FLabel; }
    TvxRectangle* Shape() const { return FShape; }

private:
    TvxMacItemArrowPosition FArrowPosition = sapRight;
    TvxRectangle* FShape = nullptr; // owned
    TvxLabel* FLabel = nullptr;     // owned
    bool FSelected = false;
};

// The entries in order; owns nothing.
class TvxMacItemSelectorItems : public TList {
    ZF_CLASS(TvxMacItemSelectorItems, TList)
public:
    TvxMacItemSelectorItem* Items(int Index) const {
        return static_cast<TvxMacItemSelectorItem*>(TList::Items(Index));
    }
    // The first entry whose data object is a data object with this GUID; nullptr when none.
    TvxMacItemSelectorItem* FindItem(const std::string& GUID) const;
};

class TvxMacItemSelector : public TvxMacScrollBox {
    ZF_CLASS(TvxMacItemSelector, TvxMacScrollBox)
public:
    using TvxMacScrollBox::TvxMacScrollBox;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void Realign() override;

    virtual void ItemClick(TObject* Sender);
    virtual void DoChanged();
    virtual void DoItemMoved(TvxMacItemSelectorItem* Item);
    virtual void DeleteItem(TvxMacItemSelectorItem* Item);
    // Rebuilds the entries from Items; the selection follows its data object.
    virtual void RefreshContent();
    // Frees the entries only.
    virtual void ClearContent();
    // Frees the entries and empties Items.
    virtual void Clear();
    // A new entry at the end; Items is not touched.
    virtual TvxMacItemSelectorItem* CreateItem(const std::string& Text, TObject* Obj);
    virtual void EnumSelected(TList* List);

    bool AllowDelete() const { return FAllowDelete; }
    void SetAllowDelete(bool Value) { FAllowDelete = Value; }
    bool AllowMove() const { return FAllowMove; }
    void SetAllowMove(bool Value) { FAllowMove = Value; }
    bool AllowMultiSelect() const { return FAllowMultiSelect; }
    void SetAllowMultiSelect(bool Value) { FAllowMultiSelect = Value; }
    TvxMacItemArrowPosition ArrowPosition() const { return FArrowPosition; }
    void SetArrowPosition(TvxMacItemArrowPosition Value);
    TvxWideStringList* Items() const { return FItems; }
    void SetItems(TvxWideStringList* Value);
    float ItemHeight() const { return FItemHeight; }
    void SetItemHeight(float Value);
    float Spacing() const { return FSpacing; }
    void SetSpacing(float Value);
    TvxMacItemSelectorItems* SelectorItems() const { return FSelectorItems; }
    TvxMacItemSelectorItem* Selected() const { return FSelected; }
    void SetSelected(TvxMacItemSelectorItem* Value);

    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent Value) { FOnChanged = std::move(Value); }
    const TCloseQueryEvent& OnItemDelete() const { return FOnItemDelete; }
    void SetOnItemDelete(TCloseQueryEvent Value) { FOnItemDelete = std::move(Value); }
    const TNotifyEvent& OnItemMoved() const { return FOnItemMoved; }
    void SetOnItemMoved(TNotifyEvent Value) { FOnItemMoved = std::move(Value); }

protected:
    // The modifiers held at a click (the keyboard's now); tests replace it.
    virtual TShiftState CurrentShiftState();

private:
    void MoveSelected(int Step);
    void StepSelection(bool Down, TShiftState Shift);

    bool FAllowDelete = false;
    bool FAllowMove = false;
    TvxMacItemArrowPosition FArrowPosition = sapRight;
    bool FAllowMultiSelect = false;
    TvxWideStringList* FItems = nullptr; // owned
    float FItemHeight = 35;
    TvxMacItemSelectorItems* FSelectorItems = nullptr; // owned
    TNotifyEvent FOnChanged;
    TCloseQueryEvent FOnItemDelete;
    TNotifyEvent FOnItemMoved;
    TvxMacItemSelectorItem* FSelected = nullptr;
    float FSpacing = 1;
};

} // namespace zf
