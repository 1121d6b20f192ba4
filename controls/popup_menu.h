#pragma once
// TvxMacStringPopup: the set's drop-down list of texts, a kit popup holding one dark string list box and
// sizing itself to its rows. TvxMacPopupMenu: the menu built on it from a tree of menu items, with cascading
// sub popups, click events, three ways of closing after a choice, filling from a platform popup menu, and at
// most one root menu open in the whole program (MacPopupMenus).

#include <string>
#include <vector>

#include "controls/menu_items.h"
#include "vector/controls/popups.h"
#include "vector/core/canvas.h"
#include "vector/core/types.h"

namespace zf {

class TBrush;
class TMenuItem;
class TPopupMenu;
class TvxBrush;
class TvxFont;
class TvxMacMenuItem;
class TvxMacMenuItems;
class TvxMacStringListBox;
class TvxMacStringListBoxItem;

enum TMacPopupButtonCloseBehavior { cbNone, cbClosePopup, cbCloseAllPopups };
ZF_ENUM_NAMES(TMacPopupButtonCloseBehavior, "cbNone", "cbClosePopup", "cbCloseAllPopups")

using TvxMacMenuClickItemEvent = std::function<void(TObject* Sender, TvxMacMenuItem* AMenuItem)>;
using TvxMacMenuClickSubItemEvent = std::function<void(TObject* Sender, TvxMacMenuItem* AMenuItem, bool& AHandled)>;
using TNotifyEvent2 = std::function<void(TObject* Sender, TObject* Sender2)>;

// The entry takes the platform item's caption, states, action and click handler, and the item as TagObject.
void ReadMenuEntry(TvxMacMenuItem* Entry, TMenuItem* Source);

class TvxMacStringPopup : public TvxPopup {
    ZF_CLASS(TvxMacStringPopup, TvxPopup)
public:
    explicit TvxMacStringPopup(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void EndUpdate() override;
    int PopupModal() override;
    void Popup() override;

    // Sizes the popup to its rows while AutoSize is set.
    virtual void RecalcSize();
    // Every row back to the rest colour, OnOpen, and the size again.
    virtual void PreparePopup();
    virtual void DoItemClick(TObject* Sender);
    virtual void Clear();

    // A row with that text ("html:" in front paints it as markup; "-" makes a separator).
    TvxMacStringListBoxItem* Add(const std::string& AText, bool AChecked = false, const std::string& AHint = "");
    TvxMacStringListBoxItem* AddSeparator();
    TvxMacStringListBoxItem* Items(int Index);
    int Count();
    TvxMacStringListBox* Menu() const { return FMenu; }

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TvxTextAlign Value);
    float ExtraWidth() const { return FExtraWidth; }
    void SetExtraWidth(float Value) { FExtraWidth = Value; }
    const TvxPoint& ContentSize() const { return FContentSize; }
    // The inner list box's own settings.
    bool AlternatingRowBackground() const;
    void SetAlternatingRowBackground(bool Value);
    int Columns() const;
    void SetColumns(int Value);
    TvxBrush* Fill() const;
    void SetFill(TvxBrush* Value);
    TvxBrush* Stroke() const;
    void SetStroke(TvxBrush* Value);
    TvxFont* Font() const;
    void SetFont(TvxFont* Value);
    bool HideSelection() const;
    void SetHideSelection(bool Value);
    float ItemHeight() const;
    void SetItemHeight(float Value);
    bool MouseTracking() const;
    void SetMouseTracking(bool Value);
    bool MultiSelect() const;
    void SetMultiSelect(bool Value);
    bool ShowCheckboxes() const;
    void SetShowCheckboxes(bool Value);
    bool Sorted() const;
    void SetSorted(bool Value);

    const TNotifyEvent& OnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(TNotifyEvent Value) { FOnItemClick = std::move(Value); }
    const TNotifyEvent& OnOpen() const { return FOnOpen; }
    void SetOnOpen(TNotifyEvent Value) { FOnOpen = std::move(Value); }

protected:
    // The height of the primary screen; 0 (no limit) without a display.
    virtual int ScreenHeight();
    // Styles the list and its rows now, so that they can be measured and laid out.
    void ApplyListStyles();

    bool FAutoSize = true;
    TNotifyEvent FOnItemClick;
    TNotifyEvent FOnOpen;
    TvxTextAlign FTextAlign = vxTextAlignNear;
    float FExtraWidth = 5;
    TvxPoint FContentSize{};
    TvxMacStringListBox* FMenu = nullptr; // owned
};

class TvxMacPopupMenu : public TvxMacStringPopup {
    ZF_CLASS(TvxMacPopupMenu, TvxMacStringPopup)
public:
    explicit TvxMacPopupMenu(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Popup() override;
    void ClosePopup() override;

    virtual void DoDestroyNotify();
    virtual void DoClickItem(TObject* Sender, TvxMacMenuItem* AMenuItem);
    virtual bool DoClickSubItem(TObject* Sender, TvxMacMenuItem* AMenuItem);
    virtual void DoInitPopup(TObject* Sender);
    virtual void DoPopupItemCreated(TObject* Sender);
    virtual void DoSubPopupOpened(TObject* Sender, TObject* Sender2);
    virtual void DoSubPopupClosed(TObject* Sender, TObject* Sender2);
    // Places APopup against AParent (a scene object), makes it a menu that stays open and adds it there.
    virtual void SetupPopup(TvxMacPopupMenu* APopup, TComponent* AParent);
    virtual TvxMacStringListBoxItem* CreatePopupItem(TvxMacPopupMenu* Target, TvxMacMenuItem* AMenuItem);
    // The rows of Target (nullptr: this menu) made anew from its menu items.
    virtual void FillPopup(TvxMacPopupMenu* Target = nullptr);
    virtual TvxMacPopupMenu* CreateSubPopup(TvxMacStringListBoxItem* AItem);
    virtual void CloseSubPopups();
    // Frees the sub popups and the rows; the menu items stay.
    virtual void Reset();
    virtual void ReadFromMenuItem(TMenuItem* AMenuItem);
    virtual void ReadFromPopupMenu(TPopupMenu* APopupMenu);
    virtual void EnumItems(std::vector<TvxMacMenuItem*>& AList, bool ARecursive);

    TMacPopupButtonCloseBehavior CloseBehavior() const { return FCloseBehavior; }
    void SetCloseBehavior(TMacPopupButtonCloseBehavior Value) { FCloseBehavior = Value; }
    bool DynamicContent() const { return FDynamicContent; }
    void SetDynamicContent(bool Value) { FDynamicContent = Value; }
    TvxMacMenuItems* MenuItems() const { return FMenuItems; }
    void SetMenuItems(TvxMacMenuItems* Value);
    TvxMacMenuItem* ParentMenuItem() const { return FParentMenuItem; }
    TvxMacPopupMenu* ParentMenu() const { return FParentMenu; }
    const std::vector<TvxMacPopupMenu*>& SubPopups() const { return FSubPopups; }
    TClass SubPopupClass() const { return FSubPopupClass; }
    void SetSubPopupClass(TClass Value) { FSubPopupClass = Value; }
    TPopupMenu* DeleteMenu() const { return FDeleteMenu; }

    const TvxMacMenuClickSubItemEvent& OnClickSubItem() const { return FOnClickSubItem; }
    void SetOnClickSubItem(TvxMacMenuClickSubItemEvent Value) { FOnClickSubItem = std::move(Value); }
    const TNotifyEvent& OnPopupItemCreated() const { return FOnPopupItemCreated; }
    void SetOnPopupItemCreated(TNotifyEvent Value) { FOnPopupItemCreated = std::move(Value); }
    const TNotifyEvent2& OnSubPopupClosed() const { return FOnSubPopupClosed; }
    void SetOnSubPopupClosed(TNotifyEvent2 Value) { FOnSubPopupClosed = std::move(Value); }
    const TNotifyEvent2& OnSubPopupOpened() const { return FOnSubPopupOpened; }
    void SetOnSubPopupOpened(TNotifyEvent2 Value) { FOnSubPopupOpened = std::move(Value); }
    const TvxMacMenuClickItemEvent& OnClickItem() const { return FOnClickItem; }
    void SetOnClickItem(TvxMacMenuClickItemEvent Value) { FOnClickItem = std::move(Value); }
    const TNotifyEvent& OnDestroyNotify() const { return FOnDestroyNotify; }
    void SetOnDestroyNotify(TNotifyEvent Value) { FOnDestroyNotify = std::move(Value); }
    const TNotifyEvent& OnInitPopup() const { return FOnInitPopup; }
    void SetOnInitPopup(TNotifyEvent Value) { FOnInitPopup = std::move(Value); }

private:
    void MenuItemClick(TObject* Sender);
    void SubMenuItemClick(TObject* Sender);
    void DeleteCommand();
    // Moves an opened sub popup to the parent's left when it would cover the parent.
    void AvoidParent();

    TMacPopupButtonCloseBehavior FCloseBehavior = cbCloseAllPopups;
    bool FDynamicContent = false;
    TvxMacMenuItems* FMenuItems = nullptr; // owned
    TvxMacMenuClickSubItemEvent FOnClickSubItem;
    TNotifyEvent FOnPopupItemCreated;
    TNotifyEvent2 FOnSubPopupClosed;
    TNotifyEvent2 FOnSubPopupOpened;
    TvxMacMenuItem* FParentMenuItem = nullptr;
    TvxMacMenuClickItemEvent FOnClickItem;
    TNotifyEvent FOnDestroyNotify;
    TNotifyEvent FOnInitPopup;
    std::vector<TvxMacPopupMenu*> FSubPopups;
    TClass FSubPopupClass = nullptr;
    TPopupMenu* FDeleteMenu = nullptr; // owned
    TvxMacPopupMenu* FParentMenu = nullptr;
    bool FTearingDown = false;
};

} // namespace zf
