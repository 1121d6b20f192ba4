#pragma once
// TvxMacPopupButton: the set's drop-down chooser. A kit popup button that shows the chosen text and opens a
// popup menu of its own under itself. The entries come from its string list Items, from a platform popup
// menu given as PopupMenu, and from entries callers add to MenuItems; choosing one sets the text. With
// Editable set, the text can also be typed into an inline box.

#include "controls/popup_menu.h"
#include "vector/controls/buttons.h"

namespace zf {

class TvxTextBox;
class TvxWideStringList;
class TvxWideStrings;

class TvxMacPopupButton : public TvxPopupButton {
    ZF_CLASS(TvxMacPopupButton, TvxPopupButton)
public:
    explicit TvxMacPopupButton(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Click() override;
    void EnterFocus() override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void UpdateHotDisplay(bool Hot, bool Animated) override;
    void SetText(const std::string& Value) override;
    void FontChanged() override;
    void FontFillChanged() override;

    // Frees the sub popups and the rows of the root menu; its entries stay.
    virtual void ResetMenu();
    virtual void DoItemClick(TObject* Sender);
    virtual void DoPopup(TObject* Sender);
    virtual void DoInitPopup(TObject* Sender);
    virtual void DoChanged();
    virtual void DoEdited();
    virtual void OpenPopup();
    virtual void ClosePopup();

    TMacPopupButtonCloseBehavior CloseBehavior() const { return FCloseBehavior; }
    void SetCloseBehavior(TMacPopupButtonCloseBehavior Value);
    bool DynamicContent() const { return FDynamicContent; }
    void SetDynamicContent(bool Value);
    bool Editable() const { return FEditable; }
    void SetEditable(bool Value);
    TvxWideStringList* Items() const { return FItems; }
    void SetItems(TvxWideStrings* Value);
    // The position of Text among Items, -1 when absent. Writing clamps to -1..Count-1; -1 keeps the text.
    int ItemIndex() const;
    void SetItemIndex(int Value);
    TvxMacPopupMenu* Root() const { return FRoot; }
    TvxTextBox* EditBox() const { return FEditBox; }
    TvxMacMenuItems* MenuItems() const;
    bool IsOpen() const;

    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent Value) { FOnChanged = std::move(Value); }
    const TNotifyEvent& OnEdited() const { return FOnEdited; }
    void SetOnEdited(TNotifyEvent Value) { FOnEdited = std::move(Value); }
    const TNotifyEvent& OnInitPopup() const { return FOnInitPopup; }
    void SetOnInitPopup(TNotifyEvent Value) { FOnInitPopup = std::move(Value); }
    const TNotifyEvent& OnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(TNotifyEvent Value) { FOnItemClick = std::move(Value); }
    const TNotifyEvent& OnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent Value) { FOnPopup = std::move(Value); }

private:
    void InitPopupMenu(TObject* Sender);
    void ItemChosen(TvxMacMenuItem* AMenuItem);
    void ItemsChanged();
    void EditChanged();
    void EditLeft();

    TMacPopupButtonCloseBehavior FCloseBehavior = cbCloseAllPopups;
    bool FDynamicContent = false;
    bool FEditable = false;
    TvxWideStringList* FItems = nullptr; // owned
    TvxMacPopupMenu* FRoot = nullptr;    // owned
    TvxTextBox* FEditBox = nullptr;      // owned
    TNotifyEvent FOnChanged;
    TNotifyEvent FOnEdited;
    TNotifyEvent FOnInitPopup;
    TNotifyEvent FOnItemClick;
    TNotifyEvent FOnPopup;
};

} // namespace zf
