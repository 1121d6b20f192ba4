/*
 * Builds a drop-down list of text rows and, on top of it, a cascading menu driven by a tree of
 * menu entries. Opening a menu lets a handler supply entries, remakes the rows from them, closes
 * other root menus, then measures and shows the list. A click leads from the row to its entry's
 * action or handler, after which one popup or the whole chain closes. A sub popup is made when its
 * row is clicked, hangs on that row and stays in FSubPopups until it is freed. Open root menus are
 * tracked in the global MacPopupMenus, which may be null.
 */
#include "controls/popup_menu.h"

#include <algorithm>

#include "controls/delayed_click.h"
#include "controls/mac_string_list_box.h"
#include "controls/unit_services.h"
#include "framework/translation.h"
#include "platform/lcl/actions.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/screen.h"
#include "rtl/string_utils.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/path_object.h"

namespace zf {

// The two Default values repeat the initial values of FAutoSize and FTextAlign; change them
// together.
ZF_PUBLISHED(TvxMacStringPopup) {
    using C = TvxMacStringPopup;
    c.Property("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignNear);
    c.Property("AlternatingRowBackground", &C::AlternatingRowBackground, &C::SetAlternatingRowBackground);
    c.Property("Columns", &C::Columns, &C::SetColumns);
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("HideSelection", &C::HideSelection, &C::SetHideSelection);
    c.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight);
    c.Property("MouseTracking", &C::MouseTracking, &C::SetMouseTracking);
    c.Property("MultiSelect", &C::MultiSelect, &C::SetMultiSelect);
    c.Property("ShowCheckboxes", &C::ShowCheckboxes, &C::SetShowCheckboxes);
    c.Property("Sorted", &C::Sorted, &C::SetSorted);
}

ZF_PUBLISHED(TvxMacPopupMenu) {
    using C = TvxMacPopupMenu;
    c.Property("CloseBehavior", &C::CloseBehavior, &C::SetCloseBehavior).Default(cbCloseAllPopups);
    c.Property("DynamicContent", &C::DynamicContent, &C::SetDynamicContent).Default(false);
    c.Property("MenuItems", &C::MenuItems, &C::SetMenuItems);
}

namespace {

constexpr const char* RowColor = "#CCCCCCCC";
constexpr const char* HoverColor = "#FF936639";
// A triangle pointing down in a unit square; CreatePopupItem turns it by -90 degrees so that it
// points right, towards the sub menu.
constexpr const char* ArrowPath = "M 0.0,0.0 L 0.5,1 L 1,0.0 L 0.0,0.0 Z";

// The popup whose list shows the row.
TvxMacPopupMenu* PopupOfRow(TvxMacStringListBoxItem* Row) {
    TvxListBox* list = Row->ListBox();
    return list ? dynamic_cast<TvxMacPopupMenu*>(list->Owner()) : nullptr;
}

void RemoveMenu(std::vector<TvxMacPopupMenu*>& List, TvxMacPopupMenu* Menu) {
    List.erase(std::remove(List.begin(), List.end(), Menu), List.end());
}

void LeaveOpenMenus(TvxMacPopupMenu* Menu) {
    if (MacPopupMenus)
        MacPopupMenus->erase(std::remove(MacPopupMenus->begin(), MacPopupMenus->end(), Menu), MacPopupMenus->end());
}

// Copies depth first: each child is appended to Target, then its own children go into that entry's
// SubItems. Nothing is cleared here, so the caller empties Target when it wants a fresh tree.
void ReadMenuLevel(TvxMacMenuItems* Target, TMenuItem* Source) {
    for (int i = 0; i < Source->Count(); ++i) {
        TMenuItem* child = Source->Items(i);
        TvxMacMenuItem* item = Target->Add();
        ReadMenuEntry(item, child);
        if (child->Count() > 0) ReadMenuLevel(item->SubItems(), child);
    }
}

} // namespace

void ReadMenuEntry(TvxMacMenuItem* Entry, TMenuItem* Source) {
    Entry->SetCaption(Source->Caption());
    Entry->SetIsSubMenu(Source->Count() > 0);
    Entry->SetEnabled(Source->Enabled());
    Entry->SetChecked(Source->Checked());
    Entry->SetVisible(Source->Visible());
    Entry->SetAction(Source->Action());
    // A source without a handler leaves the entry's present OnClick alone.
    if (Source->OnClick) Entry->SetOnClick(Source->OnClick);
    // MenuItemClick passes the entry, not the platform item, as Sender; TagObject is the way back
    // from it to the platform item.
    Entry->SetTagObject(Source);
}

// --- string popup --------------------------------------------------------------------------------------

TvxMacStringPopup::TvxMacStringPopup(TComponent* AOwner) : TvxPopup(AOwner) {}

// The inner list exists only from here until BeforeDestruction. The property forwards further down
// use FMenu without a test, so they may be called only in between.
void TvxMacStringPopup::AfterConstruction() {
    TvxPopup::AfterConstruction();
    FMenu = Create<TvxMacStringListBox>(this);
    AddObject(FMenu);
    FMenu->SetLocked(true);
    FMenu->SetStored(false);
    FMenu->SetSubComponent(true);
    FMenu->SetDisableFocusEffect(true);
    FMenu->SetListStyle(vxListVertical);
    FMenu->SetAlign(vaClient);
    FMenu->SetHideSelection(true);
}

void TvxMacStringPopup::BeforeDestruction() {
    // The handlers go first, so that nothing fired while the list is torn down reaches the
    // caller's code.
    FOnItemClick = nullptr;
    FOnOpen = nullptr;
    if (FMenu) {
        RemoveObject(FMenu);
        FreeAndNil(FMenu);
    }
    TvxPopup::BeforeDestruction();
}

// Rows are usually added between BeginUpdate and EndUpdate; measuring here fits the popup to the
// finished set.
void TvxMacStringPopup::EndUpdate() {
    TvxPopup::EndUpdate();
    RecalcSize();
}

// The prefix is matched in any case and cut off: "HTML:<b>A</b>" becomes "<b>A</b>" painted as
// markup. The separator test looks at the text after the cut. A separator returns early, so it
// gets no hint, check state or click handler, and its height is 12 whatever ItemHeight says.
TvxMacStringListBoxItem* TvxMacStringPopup::Add(const std::string& AText, bool AChecked, const std::string& AHint) {
    auto* item = Create<TvxMacStringListBoxItem>(FMenu);
    std::string text = AText;
    if (text.size() >= 5 && SameText(std::string_view(text).substr(0, 5), "html:")) {
        text.erase(0, 5);
        item->SetPaintType(vxHTML);
    }
    item->SetAutoTranslate(AutoTranslate());
    FMenu->AddObject(item);
    item->SetStored(false);
    item->SetLocked(true);
    item->SetText(text);
    if (text == "-") {
        item->SetHitTest(false);
        item->SetResource("listboxitemstyle");
        item->SetHeight(12);
        return item;
    }
    item->SetHeight(FMenu->ItemHeight());
    // Font, height and alignment are set on the row as it is created, which is why SetTextAlign
    // later has to walk the existing rows.
    item->SetFont(FMenu->Font());
    item->SetTextAlign(FTextAlign);
    item->SetHint(AHint);
    item->SetShowHint(!AHint.empty());
    item->SetCleanChecks(true);
    item->SetIsChecked(AChecked);
    // CreatePopupItem replaces this handler on enabled menu rows and on sub menu rows; other rows
    // report through DoItemClick.
    item->SetOnClick([this](TObject* Sender) {
        if (!IsDestroying() && dynamic_cast<TvxMacStringListBoxItem*>(Sender)) DoItemClick(Sender);
    });
    item->SetOnItemMouseEnter([](TObject* Sender) {
        static_cast<TvxMacStringListBoxItem*>(Sender)->FontFill()->SetColor(HoverColor);
    });
    item->SetOnItemMouseLeave([](TObject* Sender) {
        static_cast<TvxMacStringListBoxItem*>(Sender)->FontFill()->SetColor(RowColor);
    });
    item->FontFill()->SetColor(RowColor);
    item->SetHitTest(true);
    return item;
}

TvxMacStringListBoxItem* TvxMacStringPopup::AddSeparator() {
    return Add("-", false, "");
}

TvxMacStringListBoxItem* TvxMacStringPopup::Items(int Index) {
    return FMenu ? FMenu->Items(Index) : nullptr;
}

int TvxMacStringPopup::Count() {
    return FMenu ? FMenu->Count() : 0;
}

void TvxMacStringPopup::Clear() {
    if (FMenu) FMenu->Clear();
}

void TvxMacStringPopup::DoItemClick(TObject* Sender) {
    if (FOnItemClick) FOnItemClick(Sender);
}

int TvxMacStringPopup::ScreenHeight() {
    return DisplayMonitorCount() > 0 ? DisplayMonitorBounds(0).Height() : 0;
}

// FExtraWidth counts only towards the minimum width and is not added to the text. With FExtraWidth
// 10 the minimum is 60; a widest text of 100 gives 100 + 12 = 112, or 142 with checkboxes. Three
// rows of 20 give a height of 4 + 60 = 64.
void TvxMacStringPopup::RecalcSize() {
    if (!FAutoSize || !FMenu) return;
    float height = 4;
    float width = 50 + FExtraWidth;
    for (int i = 0; i < FMenu->Count(); ++i) {
        TvxMacStringListBoxItem* item = FMenu->Items(i);
        if (!item) continue;
        width = std::max(width, vxTextWidth(item->Text(), FMenu->Font(), item->PaintType()));
        height += item->Height();
    }
    // ContentSize keeps the full height before the screen limit, and the width without the margin
    // and checkbox space added below.
    FContentSize = {width, height};
    if (const int screen = ScreenHeight(); screen > 0) {
        // With a screen 1000 high and the form's top at 200, the list may be at most 900 - 200 =
        // 700 high. Before the form exists its top counts as 0.
        const float limit = 0.9f * static_cast<float>(screen) - (FPopupForm ? static_cast<float>(FPopupForm->Top()) : 0);
        height = std::min(height, limit);
    }
    SetHeight(height);
    SetWidth(width + 12 + (ShowCheckboxes() ? 30 : 0));
}

// Resetting the colours matters for a row that was still in its hover colour when the list last
// closed. The size is taken again after OnOpen because that handler may add or change rows.
void TvxMacStringPopup::PreparePopup() {
    for (int i = 0; i < Count(); ++i)
        if (TvxMacStringListBoxItem* item = Items(i)) item->FontFill()->SetColor(RowColor);
    if (FOnOpen) FOnOpen(this);
    if (FAutoSize) RecalcSize();
}

void TvxMacStringPopup::ApplyListStyles() {
    if (!FMenu) return;
    FMenu->ApplyResource();
    for (int i = 0; i < FMenu->Count(); ++i)
        if (TvxListBoxItem* item = FMenu->ItemByIndex(i)) item->ApplyResource();
}

void TvxMacStringPopup::Popup() {
    // The list is laid out as it opens, before its first paint would style it.
    ApplyListStyles();
    Realign();
    RecalcSize();
    PreparePopup();
    TvxPopup::Popup();
}

// TvxMacPopupMenu overrides Popup but not this method, so a menu shown modally displays the rows
// it already has, without FillPopup or OnInitPopup.
int TvxMacStringPopup::PopupModal() {
    ApplyListStyles();
    RecalcSize();
    PreparePopup();
    return TvxPopup::PopupModal();
}

void TvxMacStringPopup::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    RecalcSize();
}

void TvxMacStringPopup::SetTextAlign(TvxTextAlign Value) {
    if (FTextAlign == Value) return;
    FTextAlign = Value;
    for (int i = 0; i < Count(); ++i)
        if (TvxMacStringListBoxItem* item = Items(i)) item->SetTextAlign(Value);
}

bool TvxMacStringPopup::AlternatingRowBackground() const { return FMenu->AlternatingRowBackground(); }
void TvxMacStringPopup::SetAlternatingRowBackground(bool Value) { FMenu->SetAlternatingRowBackground(Value); }
int TvxMacStringPopup::Columns() const { return FMenu->Columns(); }
void TvxMacStringPopup::SetColumns(int Value) { FMenu->SetColumns(Value); }
TvxBrush* TvxMacStringPopup::Fill() const { return FMenu->Fill(); }
void TvxMacStringPopup::SetFill(TvxBrush* Value) { FMenu->SetFill(Value); }
TvxBrush* TvxMacStringPopup::Stroke() const { return FMenu->Stroke(); }
void TvxMacStringPopup::SetStroke(TvxBrush* Value) { FMenu->SetStroke(Value); }
TvxFont* TvxMacStringPopup::Font() const { return FMenu->Font(); }
void TvxMacStringPopup::SetFont(TvxFont* Value) { FMenu->SetFont(Value); }
bool TvxMacStringPopup::HideSelection() const { return FMenu->HideSelection(); }
void TvxMacStringPopup::SetHideSelection(bool Value) { FMenu->SetHideSelection(Value); }
float TvxMacStringPopup::ItemHeight() const { return FMenu->ItemHeight(); }
void TvxMacStringPopup::SetItemHeight(float Value) {
    if (FMenu->ItemHeight() != Value) FMenu->SetItemHeight(Value);
}
bool TvxMacStringPopup::MouseTracking() const { return FMenu->MouseTracking(); }
void TvxMacStringPopup::SetMouseTracking(bool Value) { FMenu->SetMouseTracking(Value); }
bool TvxMacStringPopup::MultiSelect() const { return FMenu->MultiSelect(); }
void TvxMacStringPopup::SetMultiSelect(bool Value) { FMenu->SetMultiSelect(Value); }
// Answers false when there is no list, unlike the forwards around it.
bool TvxMacStringPopup::ShowCheckboxes() const { return FMenu && FMenu->ShowCheckboxes(); }
void TvxMacStringPopup::SetShowCheckboxes(bool Value) {
    FMenu->SetShowCheckboxes(Value);
    ApplyStyle();
}
bool TvxMacStringPopup::Sorted() const { return FMenu->Sorted(); }
void TvxMacStringPopup::SetSorted(bool Value) { FMenu->SetSorted(Value); }

// --- popup menu ----------------------------------------------------------------------------------------

TvxMacPopupMenu::TvxMacPopupMenu(TComponent* AOwner) : TvxMacStringPopup(AOwner) {}

// The base call comes first because SetShowCheckboxes needs the inner list. SetupPopup runs last
// and adds the menu to its owner when that is a scene object; for a sub popup the owner is the row
// that opens it.
void TvxMacPopupMenu::AfterConstruction() {
    TvxMacStringPopup::AfterConstruction();
    FMenuItems = Create<TvxMacMenuItems>();
    // One delete menu serves all rows of this popup; DeleteCommand finds the row through
    // PopupComponent.
    FDeleteMenu = Create<TPopupMenu>(this);
    auto* remove = Create<TTagMenuItem>(FDeleteMenu);
    remove->SetCaption(TranslateText("Delete"));
    remove->OnClick = [this](TObject*) { DeleteCommand(); };
    FDeleteMenu->Items()->Add(remove);
    FExtraWidth = 10;
    FCloseBehavior = cbCloseAllPopups;
    FDynamicContent = false;
    SetShowCheckboxes(true);
    SetupPopup(this, Owner());
}

// FTearingDown is set before anything else, so a ClosePopup during destruction neither climbs to
// the parent nor walks the sub popups. ClosePopup still reads FMenuItems, so they are freed only
// after the base class has finished.
void TvxMacPopupMenu::BeforeDestruction() {
    FTearingDown = true;
    TvxMacStringPopup::BeforeDestruction();
    DoDestroyNotify();
    // Works on a copy, because each sub popup removes itself from FSubPopups while it is being
    // freed.
    const std::vector<TvxMacPopupMenu*> subs = FSubPopups;
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) (*it)->Free();
    FSubPopups.clear();
    FreeAndNil(FMenuItems);
    LeaveOpenMenus(this);
    FreeAndNil(FDeleteMenu);
    if (FParentMenu) RemoveMenu(FParentMenu->FSubPopups, this);
}

// Takes over the contents through Assign and keeps its own collection object; the caller still
// owns Value. Null and the menu's own collection are ignored.
void TvxMacPopupMenu::SetMenuItems(TvxMacMenuItems* Value) {
    if (Value && Value != FMenuItems) FMenuItems->Assign(Value);
}

void TvxMacPopupMenu::DoDestroyNotify() {
    if (FOnDestroyNotify) FOnDestroyNotify(this);
}
void TvxMacPopupMenu::DoClickItem(TObject* Sender, TvxMacMenuItem* AMenuItem) {
    if (FOnClickItem) FOnClickItem(Sender, AMenuItem);
}
// A handler that sets handled to true stops SubMenuItemClick before it closes the open sub popups
// or opens a new one.
bool TvxMacPopupMenu::DoClickSubItem(TObject* Sender, TvxMacMenuItem* AMenuItem) {
    bool handled = false;
    if (FOnClickSubItem) FOnClickSubItem(Sender, AMenuItem, handled);
    return handled;
}
void TvxMacPopupMenu::DoInitPopup(TObject* Sender) {
    if (FOnInitPopup) FOnInitPopup(Sender);
}
void TvxMacPopupMenu::DoPopupItemCreated(TObject* Sender) {
    if (FOnPopupItemCreated) FOnPopupItemCreated(Sender);
}
// Sender is the parent menu and Sender2 the sub popup, here and in DoSubPopupClosed.
void TvxMacPopupMenu::DoSubPopupOpened(TObject* Sender, TObject* Sender2) {
    if (FOnSubPopupOpened) FOnSubPopupOpened(Sender, Sender2);
}
void TvxMacPopupMenu::DoSubPopupClosed(TObject* Sender, TObject* Sender2) {
    if (FOnSubPopupClosed) FOnSubPopupClosed(Sender, Sender2);
}

void TvxMacPopupMenu::SetupPopup(TvxMacPopupMenu* APopup, TComponent* AParent) {
    APopup->SetCanClipped(false);
    APopup->SetLocked(false);
    APopup->SetStored(false);
    APopup->SetOpacity(0.9f);
    APopup->SetMultiSelect(false);
    APopup->SetPlacement(vxPlacementBottom);
    if (auto* target = dynamic_cast<TvxVisualObject*>(AParent)) APopup->SetPlacementTarget(target);
    APopup->SetAutoSize(true);
    APopup->SetStaysOpen(true);
    APopup->SetCloseAllPopupsOnDeactivate(false);
    // Reached by rows that keep the click handler from Add; MenuItemClick then ignores those with
    // no entry or a disabled one.
    APopup->SetOnItemClick([this](TObject* Sender) { MenuItemClick(Sender); });
    if (auto* parent = dynamic_cast<TvxObject*>(AParent)) parent->AddObject(APopup);
}

void TvxMacPopupMenu::Popup() {
    // A menu with entries asks OnInitPopup again only when DynamicContent is set; an empty one
    // asks at every opening. The handler gets the menu as Sender, so for a sub popup it can read
    // ParentMenuItem to decide what to add.
    if (FMenuItems->Count() == 0 || FDynamicContent) DoInitPopup(this);
    FillPopup(this);
    // Still empty after the handler: nothing opens, and other root menus stay as they are.
    if (FMenuItems->Count() == 0) return;
    if (!FParentMenu && MacPopupMenus) {
        // A copy again, since ClosePopup takes each menu out of MacPopupMenus. Sub popups skip
        // this block, otherwise opening one would close its own root.
        const std::vector<TObject*> open = *MacPopupMenus;
        for (TObject* other : open)
            if (other != this)
                if (auto* menu = dynamic_cast<TvxMacPopupMenu*>(other)) menu->ClosePopup();
        if (std::find(MacPopupMenus->begin(), MacPopupMenus->end(), this) == MacPopupMenus->end())
            MacPopupMenus->push_back(this);
    }
    TvxMacStringPopup::Popup();
    if (FParentMenu) {
        DoSubPopupOpened(FParentMenu, this);
        AvoidParent();
    }
}

// An overlap of up to 10 is tolerated. A parent form at 300 with width 200 and a popup at 320 with
// width 150 overlap by 150, so the popup moves to 300 - 150 + 5 = 155 and its right edge at 305
// covers just 5 of the parent.
void TvxMacPopupMenu::AvoidParent() {
    if (!IsOpen()) return;
    if (FPopupForm && FParentMenu->PopupForm()) {
        TCustomForm* parent = FParentMenu->PopupForm();
        const int left = std::max(FPopupForm->Left(), parent->Left());
        const int right = std::min(FPopupForm->Left() + FPopupForm->Width(), parent->Left() + parent->Width());
        if (right - left > 10)
            FPopupForm->SetBounds(parent->Left() - FPopupForm->Width() + 5, FPopupForm->Top(), FPopupForm->Width(),
                                  FPopupForm->Height());
        return;
    }
    const TvxRect a = FParentMenu->AbsoluteRect();
    const TvxRect b = AbsoluteRect();
    if (std::min(a.Right, b.Right) - std::max(a.Left, b.Left) <= 10) return;
    // Without forms the same target is worked out in absolute coordinates and applied as a shift,
    // because Position may be relative to another object. With the numbers above the shift is 155
    // - 320 = -165.
    Position()->SetX(Position()->X() + (a.Left - (b.Right - b.Left) + 5) - b.Left);
}

void TvxMacPopupMenu::FillPopup(TvxMacPopupMenu* Target) {
    TvxMacPopupMenu* target = Target ? Target : this;
    target->BeginUpdate();
    try {
        target->Reset();
        for (int i = 0; i < target->MenuItems()->Count(); ++i) CreatePopupItem(target, target->MenuItems()->Items(i));
    } catch (...) {
        // EndUpdate must match BeginUpdate even when a row fails, or the popup would stay in its
        // updating state.
        target->EndUpdate();
        throw;
    }
    target->EndUpdate();
}

// Entry and row point at each other from here on; ClosePopup clears the entry's side. Rows are
// added to Target, but the click handlers installed here belong to this menu.
TvxMacStringListBoxItem* TvxMacPopupMenu::CreatePopupItem(TvxMacPopupMenu* Target, TvxMacMenuItem* AMenuItem) {
    TvxMacStringListBoxItem* item = Target->Add(AMenuItem->Caption(), false, "");
    item->SetEnabled(AMenuItem->Enabled());
    item->SetMenuItem(AMenuItem);
    AMenuItem->SetPopupItem(item);
    item->SetTag(static_cast<int64_t>(reinterpret_cast<intptr_t>(Target)));
    item->SetTagString(AMenuItem->TagString());
    if (!AMenuItem->CheckboxColor().empty()) item->SetCheckboxColor(AMenuItem->CheckboxColor());
    item->SetIsChecked(AMenuItem->Checked());
    item->SetPopupMenu(AMenuItem->PopupMenu());
    if (AMenuItem->IsSubMenu()) {
        auto* arrow = Create<TvxPath>(item);
        arrow->Data()->SetData(ArrowPath);
        arrow->Scale()->SetPoint({0.45f, 0.45f});
        arrow->SetRotateAngle(-90);
        arrow->Stroke()->SetStyle(vxBrushNone);
        arrow->SetAlign(vaRight);
        arrow->Padding()->SetTop(7);
        arrow->SetCanFocused(false);
        arrow->SetStored(false);
        arrow->SetTagObject(item);
        // The arrow covers part of the row, so it needs its own handler to open the same sub menu.
        arrow->SetOnClick([this, item](TObject*) { SubMenuItemClick(item); });
        arrow->SetWidth(item->Height());
        item->AddObject(arrow);
        // Widens the minimum to make room for the arrow: a row height of 20 gives 30, so
        // RecalcSize starts from 80.
        Target->SetExtraWidth(arrow->Width() + 10);
        item->SetOnClick([this](TObject* Sender) { SubMenuItemClick(Sender); });
    } else if (!SameText(AMenuItem->Caption(), "-") && AMenuItem->Enabled()) {
        item->SetOnClick([this](TObject* Sender) { MenuItemClick(Sender); });
        // OnDelete takes precedence over the entry's own PopupMenu, set above.
        if (AMenuItem->OnDelete()) item->SetPopupMenu(FDeleteMenu);
    }
    DoPopupItemCreated(item);
    return item;
}

// OnClickItem fires first, then either the action's OnExecute or, failing that, the entry's
// OnClick, never both. The row is used again afterwards to find its popup, so these handlers must
// not free it. With cbNone the menu itself stays open and only its sub popups close.
void TvxMacPopupMenu::MenuItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TvxMacStringListBoxItem*>(Sender);
    // A row added with Add carries no menu entry: there is nothing to run or close.
    TvxMacMenuItem* entry = item ? item->MenuItem() : nullptr;
    if (!entry || !entry->Enabled()) return;
    DoClickItem(item, entry);
    TBasicAction* action = entry->Action();
    if (action && action->OnExecute()) action->OnExecute()(entry);
    else if (entry->OnClick()) entry->OnClick()(entry);
    if (FCloseBehavior == cbNone) CloseSubPopups();
    else if (TvxMacPopupMenu* shower = PopupOfRow(item)) shower->ClosePopup();
}

void TvxMacPopupMenu::SubMenuItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TvxMacStringListBoxItem*>(Sender);
    TvxMacMenuItem* entry = item ? item->MenuItem() : nullptr;
    if (!entry || !entry->Enabled()) return;
    if (DoClickSubItem(item, entry)) return;
    CloseSubPopups();
    if (TvxMacPopupMenu* sub = CreateSubPopup(item)) sub->Popup();
}

// A sub popup inherits the events and settings, but not FSubPopupClass: a third level falls back
// on the class of the second, which is the same one.
TvxMacPopupMenu* TvxMacPopupMenu::CreateSubPopup(TvxMacStringListBoxItem* AItem) {
    TvxMacMenuItem* entry = AItem ? AItem->MenuItem() : nullptr;
    if (!entry) return nullptr;
    TClass cls = FSubPopupClass ? FSubPopupClass : ClassType();
    auto* sub = dynamic_cast<TvxMacPopupMenu*>(CreateInstance(cls, AItem));
    if (!sub) return nullptr;
    sub->FOnPopupItemCreated = FOnPopupItemCreated;
    sub->FOnSubPopupOpened = FOnSubPopupOpened;
    sub->FOnSubPopupClosed = FOnSubPopupClosed;
    sub->FDynamicContent = FDynamicContent;
    sub->FCloseBehavior = FCloseBehavior;
    sub->FOnClickItem = FOnClickItem;
    sub->FOnClickSubItem = FOnClickSubItem;
    sub->FOnInitPopup = FOnInitPopup;
    sub->SetOnPopup(OnPopup());
    sub->FParentMenuItem = entry;
    TvxMacPopupMenu* shower = PopupOfRow(AItem);
    if (!shower) shower = this;
    // Takes the sub popup out of the list when it is freed; a stale pointer there would be used by
    // CloseSubPopups and Reset.
    sub->FOnDestroyNotify = [shower, sub](TObject*) { RemoveMenu(shower->FSubPopups, sub); };
    shower->FSubPopups.push_back(sub);
    sub->SetPlacement(vxPlacementRight);
    sub->FParentMenu = this;
    sub->SetTagObject(AItem);
    // Closing detaches the sub popup from the row without freeing it; the next click on the row
    // creates another.
    sub->SetOnClosePopup([this, AItem, sub](TObject*) {
        AItem->SetOnClick([this](TObject* Sender) { SubMenuItemClick(Sender); });
        if (sub->Parent() == AItem) AItem->RemoveObject(sub);
    });
    sub->FMenuItems->Assign(entry->SubItems());
    return sub;
}

// Under cbCloseAllPopups a choice in the deepest popup climbs to the root, which has no parent and
// so closes everything below it. Popups on the way are then closed a second time, and wasOpen,
// read before the base call, keeps OnSubPopupClosed from firing for one already closed. Under
// cbClosePopup only this popup and its sub popups close.
void TvxMacPopupMenu::ClosePopup() {
    for (int i = 0; i < FMenuItems->Count(); ++i) FMenuItems->Items(i)->SetPopupItem(nullptr);
    const bool wasOpen = IsOpen();
    TvxMacStringPopup::ClosePopup();
    if (FParentMenu && wasOpen) DoSubPopupClosed(FParentMenu, this);
    LeaveOpenMenus(this);
    if (FTearingDown) return;
    if (FCloseBehavior == cbCloseAllPopups && FParentMenu) FParentMenu->ClosePopup();
    else CloseSubPopups();
}

void TvxMacPopupMenu::CloseSubPopups() {
    const std::vector<TvxMacPopupMenu*> subs = FSubPopups;
    for (TvxMacPopupMenu* sub : subs) {
        const TMacPopupButtonCloseBehavior saved = sub->FCloseBehavior;
        // With cbCloseAllPopups left in place the sub popup would call back into this menu's
        // ClosePopup, and the two would call each other without end.
        sub->FCloseBehavior = cbNone;
        try {
            sub->ClosePopup();
        } catch (...) {
            sub->FCloseBehavior = saved;
            throw;
        }
        sub->FCloseBehavior = saved;
    }
}

// Sub popups go before the rows, because each was created with a row as its owner and refers to
// it.
void TvxMacPopupMenu::Reset() {
    const std::vector<TvxMacPopupMenu*> subs = FSubPopups;
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) (*it)->Free();
    FSubPopups.clear();
    Clear();
}

// Null just empties the menu, so the next Popup asks OnInitPopup for entries.
void TvxMacPopupMenu::ReadFromMenuItem(TMenuItem* AMenuItem) {
    FMenuItems->Clear();
    if (AMenuItem) ReadMenuLevel(FMenuItems, AMenuItem);
}

void TvxMacPopupMenu::ReadFromPopupMenu(TPopupMenu* APopupMenu) {
    ReadFromMenuItem(APopupMenu ? APopupMenu->Items() : nullptr);
}

// The recursion follows sub popups that exist, not SubItems, so entries of a sub menu that has not
// been opened since the last Reset are left out.
void TvxMacPopupMenu::EnumItems(std::vector<TvxMacMenuItem*>& AList, bool ARecursive) {
    for (int i = 0; i < FMenuItems->Count(); ++i) AList.push_back(FMenuItems->Items(i));
    if (ARecursive)
        for (TvxMacPopupMenu* sub : FSubPopups) sub->EnumItems(AList, true);
}

void TvxMacPopupMenu::DeleteCommand() {
    auto* item = dynamic_cast<TvxMacStringListBoxItem*>(FDeleteMenu->PopupComponent());
    TvxMacMenuItem* entry = item ? item->MenuItem() : nullptr;
    if (entry && entry->OnDelete()) entry->OnDelete()(entry);
}

} // namespace zf
