#pragma once
// TvxArrayEditor: a scroll box showing the objects of a TcvArrayClass as tokens that flow left to right and
// wrap into rows, with an optional add button in front and explicit line breaks. It owns the data and the
// token controls, rebuilds the tokens from the data on request, and turns every click, delete, drop-down
// and drag on a token into an event of its own with the token as sender.

#include <functional>
#include <string>

#include "controls/mac_list_box.h"
#include "controls/token_item.h"
#include "rtl/lists.h"

namespace zf {

class TvxMacPath;
class TvxPosition;

enum TvxArrayEditorWrapMode { awmAuto, awmWrapped };
ZF_ENUM_NAMES(TvxArrayEditorWrapMode, "awmAuto", "awmWrapped")

using TvxArrayCanEvent = std::function<void(TObject* Sender, bool& CanContinue)>;
using TvxItemDeleteEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// The token controls in token order; owns nothing.
class TvxArrayEditorItems : public TList {
    ZF_CLASS(TvxArrayEditorItems, TList)
public:
    TvxArrayEditorItem* Items(int Index) const { return static_cast<TvxArrayEditorItem*>(TList::Items(Index)); }
};

class TvxArrayEditor : public TvxMacScrollBox {
    ZF_CLASS(TvxArrayEditor, TvxMacScrollBox)
public:
    explicit TvxArrayEditor(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Click() override;
    void Paint() override;
    void Realign() override;

    virtual void ArrangeItems();
    virtual TvxArrayEditorItem* CreateItem(TcvArrayObject* Obj);
    virtual void AddButtonClick(TObject* Sender);
    virtual TcvArrayObject* NewArrayObject();
    virtual void DoItemClick(TvxArrayEditorItem* Item);
    virtual void DoItemRightClick(TvxArrayEditorItem* Item);
    virtual void DoItemMiddleClick(TvxArrayEditorItem* Item);
    virtual void DoItemDblClick(TvxArrayEditorItem* Item);
    virtual void DoItemPathClick(TvxArrayEditorItem* Item);
    // Asks OnItemDelete; when allowed the token goes with its data object.
    virtual void DoItemDelete(TvxArrayEditorItem* Item);
    virtual void DoItemDropDown(TvxArrayEditorItem* Item);
    virtual void DoItemStateChanged(TvxArrayEditorItem* Item);
    virtual void DoItemAdded(TvxArrayEditorItem* Item);
    virtual bool DoCanAddItem();
    virtual TvxArrayEditorItem* AddNewItem();
    // Frees the tokens; the data stays.
    virtual void ClearContent();
    // Frees the tokens and the data.
    virtual void Clear();
    virtual void RefreshContent();
    virtual void UpdateContent();
    virtual TvxArrayEditorItem* FindItemForArrayObject(TcvArrayObject* Obj);
    // Detaches the token and frees its data object; the caller frees the token.
    virtual void RemoveItem(TvxArrayEditorItem* Item);
    virtual void ChangeAllItemStates(TcvArrayObjectItemState State);
    virtual int EnumWithState(TcvArrayObjectItemState State, TList* List);
    // The captions of all objects as comma text.
    std::string CommaText() const;

    TvxArrayEditorItem* ActiveItem() const { return FActiveItem; }
    void SetActiveItem(TvxArrayEditorItem* Value) { FActiveItem = Value; }
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value);
    bool AutoSizeItems() const { return FAutoSizeItems; }
    void SetAutoSizeItems(bool Value);
    TcvArrayClass* Items() const { return FItems; }
    TvxArrayEditorItems* Edits() const { return FEdits; }
    float ItemWidth() const { return FItemWidth; }
    void SetItemWidth(float Value) { FItemWidth = Value; }
    bool ShowAddButton() const { return FShowAddButton; }
    void SetShowAddButton(bool Value);
    bool ShowDeleteButtonForItems() const { return FShowDeleteButtonForItems; }
    void SetShowDeleteButtonForItems(bool Value);
    bool ShowFrame() const { return FShowFrame; }
    void SetShowFrame(bool Value) { FShowFrame = Value; }
    TvxPosition* Spacing() const { return FSpacing; }
    void SetSpacing(TvxPosition* Value);
    TvxArrayEditorWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TvxArrayEditorWrapMode Value);
    TvxMacPath* AddButton() const { return FAddButton; }
    // The modifiers of the last press on a token, read by the click that follows it.
    TShiftState ClickShift() const { return FClickShift; }
    void SetClickShift(TShiftState Value) { FClickShift = Value; }

    const TvxArrayCanEvent& OnCanAddItem() const { return FOnCanAddItem; }
    void SetOnCanAddItem(TvxArrayCanEvent Value) { FOnCanAddItem = std::move(Value); }
    const TNotifyEvent& OnItemAdded() const { return FOnItemAdded; }
    void SetOnItemAdded(TNotifyEvent Value) { FOnItemAdded = std::move(Value); }
    const TNotifyEvent& OnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(TNotifyEvent Value) { FOnItemClick = std::move(Value); }
    const TNotifyEvent& OnItemDblClick() const { return FOnItemDblClick; }
    void SetOnItemDblClick(TNotifyEvent Value) { FOnItemDblClick = std::move(Value); }
    const TvxItemDeleteEvent& OnItemDelete() const { return FOnItemDelete; }
    void SetOnItemDelete(TvxItemDeleteEvent Value) { FOnItemDelete = std::move(Value); }
    const TvxDragDropEvent& OnItemDragDrop() const { return FOnItemDragDrop; }
    void SetOnItemDragDrop(TvxDragDropEvent Value) { FOnItemDragDrop = std::move(Value); }
    const TNotifyEvent& OnItemDragEnd() const { return FOnItemDragEnd; }
    void SetOnItemDragEnd(TNotifyEvent Value) { FOnItemDragEnd = std::move(Value); }
    const TvxDragEnterEvent& OnItemDragEnter() const { return FOnItemDragEnter; }
    void SetOnItemDragEnter(TvxDragEnterEvent Value) { FOnItemDragEnter = std::move(Value); }
    const TNotifyEvent& OnItemDragLeave() const { return FOnItemDragLeave; }
    void SetOnItemDragLeave(TNotifyEvent Value) { FOnItemDragLeave = std::move(Value); }
    const TvxDragOverEvent& OnItemDragOver() const { return FOnItemDragOver; }
    void SetOnItemDragOver(TvxDragOverEvent Value) { FOnItemDragOver = std::move(Value); }
    const TNotifyEvent& OnItemDropDown() const { return FOnItemDropDown; }
    void SetOnItemDropDown(TNotifyEvent Value) { FOnItemDropDown = std::move(Value); }
    const TNotifyEvent& OnItemMiddleClick() const { return FOnItemMiddleClick; }
    void SetOnItemMiddleClick(TNotifyEvent Value) { FOnItemMiddleClick = std::move(Value); }
    const TNotifyEvent& OnItemPathClick() const { return FOnItemPathClick; }
    void SetOnItemPathClick(TNotifyEvent Value) { FOnItemPathClick = std::move(Value); }
    const TNotifyEvent& OnItemRightClick() const { return FOnItemRightClick; }
    void SetOnItemRightClick(TNotifyEvent Value) { FOnItemRightClick = std::move(Value); }
    const TNotifyEvent& OnItemStateChanged() const { return FOnItemStateChanged; }
    void SetOnItemStateChanged(TNotifyEvent Value) { FOnItemStateChanged = std::move(Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    static void Raise(const TNotifyEvent& Event, TObject* Sender) {
        if (Event) Event(Sender);
    }

    TvxArrayEditorItem* FActiveItem = nullptr;

private:
    bool FAllowDrag = false;
    bool FAutoSizeItems = true;
    TcvArrayClass* FItems = nullptr;       // owned
    TvxArrayEditorItems* FEdits = nullptr; // owned
    float FItemWidth = -1;
    TvxArrayCanEvent FOnCanAddItem;
    TNotifyEvent FOnItemAdded, FOnItemClick, FOnItemDblClick;
    TvxItemDeleteEvent FOnItemDelete;
    TvxDragDropEvent FOnItemDragDrop;
    TNotifyEvent FOnItemDragEnd;
    TvxDragEnterEvent FOnItemDragEnter;
    TNotifyEvent FOnItemDragLeave;
    TvxDragOverEvent FOnItemDragOver;
    TNotifyEvent FOnItemDropDown, FOnItemMiddleClick, FOnItemPathClick, FOnItemRightClick, FOnItemStateChanged;
    TvxMacPath* FAddButton = nullptr; // owned
    bool FShowAddButton = true;
    bool FShowDeleteButtonForItems = true;
    bool FShowFrame = true;
    TvxPosition* FSpacing = nullptr; // owned
    TvxArrayEditorWrapMode FWrapMode = awmAuto;
    bool FDestroying = false;
    TShiftState FClickShift;
};

} // namespace zf
