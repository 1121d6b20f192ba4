#pragma once
// The tree of entries behind every popup menu of the set: TvxMacMenuItems is a list of TvxMacMenuItem,
// each with a caption ("-" makes a separator), check and enabled states, handlers, tags and sub-entries.
// The tree lives apart from the menus; while a menu shows an entry, the entry knows its row (PopupItem)
// and passes its changes on to it at once.

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/component.h"
#include "rtl/object_link.h"

namespace zf {

class TBasicAction;
class TvxMacMenuItems;
class TvxMacStringListBoxItem;

class TvxMacMenuItem : public TXOMObject {
    ZF_CLASS(TvxMacMenuItem, TXOMObject)
public:
    explicit TvxMacMenuItem(TCollection* Collection = nullptr);
    ~TvxMacMenuItem() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TXOMObject::Assign;
    // The published values, the sub-entries, and Action, Tag, TagObject, TagString, Hint and PopupItem.
    void Assign(TOMObject* Source) override;

    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* Value) { FAction = Value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    const std::string& CheckboxColor() const { return FCheckboxColor; }
    void SetCheckboxColor(const std::string& Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool IsSubMenu() const { return FIsSubMenu; }
    void SetIsSubMenu(bool Value) { FIsSubMenu = Value; }
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent Value);
    const TNotifyEvent& OnDelete() const { return FOnDelete; }
    void SetOnDelete(TNotifyEvent Value) { FOnDelete = std::move(Value); }
    // The row showing the entry, watched: nil once the row goes.
    TvxMacStringListBoxItem* PopupItem() const;
    void SetPopupItem(TvxMacStringListBoxItem* Value);
    // A platform menu shown as the row's context menu; not owned, watched: nil once whoever gave it frees it.
    TComponent* PopupMenu() const { return FPopupMenu.Get(); }
    void SetPopupMenu(TComponent* Value) { FPopupMenu = Value; }
    TvxMacMenuItems* SubItems() const { return FSubItems; }
    void SetSubItems(TvxMacMenuItems* Value);
    int64_t Tag() const { return FTag; }
    void SetTag(int64_t Value) { FTag = Value; }
    // Watched: nil once whoever gave it frees it.
    TObject* TagObject() const { return FTagObject.Get(); }
    void SetTagObject(TObject* Value) { FTagObject = Value; }
    const std::string& TagString() const { return FTagString; }
    void SetTagString(const std::string& Value) { FTagString = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

private:
    TBasicAction* FAction = nullptr;
    std::string FCaption;
    std::string FCheckboxColor;
    bool FChecked = false;
    bool FEnabled = true;
    std::string FHint;
    bool FIsSubMenu = false;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDelete;
    TObjectLink<TvxMacStringListBoxItem> FPopupItem;
    TObjectLink<TComponent> FPopupMenu;
    TvxMacMenuItems* FSubItems = nullptr; // owned
    int64_t FTag = 0;
    TObjectLink<TObject> FTagObject;
    std::string FTagString;
    bool FVisible = true;
};

class TvxMacMenuItems : public TXOMClass {
    ZF_CLASS(TvxMacMenuItems, TXOMClass)
public:
    explicit TvxMacMenuItems(TPersistent* Owner = nullptr, const std::string& Name = "");
    void AfterConstruction() override;

    TvxMacMenuItem* Items(int Index) const override { return static_cast<TvxMacMenuItem*>(TXOMClass::Items(Index)); }
    TvxMacMenuItem* Add() override { return static_cast<TvxMacMenuItem*>(TXOMClass::Add()); }

    // The first entry whose caption (or TagString) equals the text ignoring case; nullptr when none.
    virtual TvxMacMenuItem* FindCaption(const std::string& ACaption);
    virtual TvxMacMenuItem* FindTagString(const std::string& ATagString);
    virtual TvxMacMenuItem* FindTag(int64_t ATag);
    // With Unique, an entry of that caption is reused (its handler replaced) unless it is a separator.
    virtual TvxMacMenuItem* AddItem(const std::string& ACaption, TNotifyEvent AOnClick);
    virtual TvxMacMenuItem* AddSubmenu(const std::string& ACaption);
    virtual TvxMacMenuItem* AddSeparator();

    bool Unique() const { return FUnique; }
    void SetUnique(bool Value) { FUnique = Value; }

private:
    bool FUnique = false;
};

} // namespace zf
