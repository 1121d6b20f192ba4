#pragma once
// TvxArraySelectionEditor: the token editor as a list edited with keyboard and mouse. Tokens are selected
// by their on state, one is the current Selected one; new tokens go next to the selection, selected tokens
// are deleted with Delete, moved with Ctrl and the arrow keys, and edited with Enter or a double click.

#include "controls/token_editor.h"

namespace zf {

class TvxArraySelectionEditor : public TvxArrayEditor {
    ZF_CLASS(TvxArraySelectionEditor, TvxArrayEditor)
public:
    explicit TvxArraySelectionEditor(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void AddButtonClick(TObject* Sender) override;
    void DoItemClick(TvxArrayEditorItem* Item) override;
    void DoItemRightClick(TvxArrayEditorItem* Item) override;
    void DoItemDblClick(TvxArrayEditorItem* Item) override;
    void DoItemDelete(TvxArrayEditorItem* Item) override;
    void DoItemStateChanged(TvxArrayEditorItem* Item) override;
    TvxArrayEditorItem* AddNewItem() override;
    void ClearContent() override;
    void RefreshContent() override;

    virtual void EnumWithKinds(TList* List, Set<TcvArrayObjectItemKind> Kinds);
    virtual TvxArrayEditorItem* FirstItem();
    virtual TvxArrayEditorItem* LastItem();
    virtual TvxArrayEditorItem* PreviousItem(TvxArrayEditorItem* Item, int Count);
    virtual TvxArrayEditorItem* NextItem(TvxArrayEditorItem* Item, int Count);
    virtual void DoItemMoved(TvxArrayEditorItem* Item);
    virtual void DoItemEdit(TvxArrayEditorItem* Item);
    virtual void DoSelectionChanged();
    virtual TvxArrayEditorItem* InsertItem();

    bool AllowDelete() const { return FAllowDelete; }
    void SetAllowDelete(bool Value) { FAllowDelete = Value; }
    bool AllowEdit() const { return FAllowEdit; }
    void SetAllowEdit(bool Value) { FAllowEdit = Value; }
    bool AllowInsert() const { return FAllowInsert; }
    void SetAllowInsert(bool Value);
    bool AllowMoves() const { return FAllowMoves; }
    void SetAllowMoves(bool Value) { FAllowMoves = Value; }
    bool AllowMultiSelect() const { return FAllowMultiSelect; }
    void SetAllowMultiSelect(bool Value) { FAllowMultiSelect = Value; }
    TvxArrayEditorItem* Selected() const { return FSelected; }
    void SetSelected(TvxArrayEditorItem* Value);

    const TNotifyEvent& OnItemEdit() const { return FOnItemEdit; }
    void SetOnItemEdit(TNotifyEvent Value) { FOnItemEdit = std::move(Value); }
    const TNotifyEvent& OnSelectionChanged() const { return FOnSelectionChanged; }
    void SetOnSelectionChanged(TNotifyEvent Value) { FOnSelectionChanged = std::move(Value); }
    const TNotifyEvent& OnItemMoved() const { return FOnItemMoved; }
    void SetOnItemMoved(TNotifyEvent Value) { FOnItemMoved = std::move(Value); }

private:
    std::vector<TvxArrayEditorItem*> OnItems();
    // Moves the data objects of the on tokens one place (Step -1 or +1) and rebuilds.
    void MoveOnItems(int Step);
    int IndexOfItem(TvxArrayEditorItem* Item) const;

    int FInsertOffset = 0;
    bool FAllowDelete = true;
    bool FAllowEdit = true;
    bool FAllowInsert = true;
    TNotifyEvent FOnItemEdit;
    TNotifyEvent FOnSelectionChanged;
    TvxArrayEditorItem* FSelected = nullptr;
    bool FAllowMoves = true;
    bool FAllowMultiSelect = true;
    TNotifyEvent FOnItemMoved;
};

} // namespace zf
