#pragma once
// Menus built in code: a tree of TMenuItem (caption, enabled and checked states, an action or OnClick) under a
// TPopupMenu, which pops up at a screen point as a GTK menu. A caption of "-" is a separator.

#include <string>
#include <vector>

#include "platform/lcl/actions.h"
#include "rtl/component.h"

namespace zf {

class TMenuItem : public TComponent {
    ZF_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner = nullptr);
    ~TMenuItem() override;
    void BeforeDestruction() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value) { FChecked = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool IsLine() const { return FCaption == "-"; }

    // The sub-items, owned; an item added elsewhere before leaves that parent.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    void Add(TMenuItem* Item);
    void Remove(TMenuItem* Item);
    void Clear();
    TMenuItem* Parent() const { return FParent; }

    // Runs the linked action when there is one, else OnClick; nothing while disabled.
    virtual void Click();
    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* Value);
    TNotifyEvent OnClick;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::string FCaption;
    bool FEnabled = true;
    bool FChecked = false;
    bool FVisible = true;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TBasicAction* FAction = nullptr;
};

class TPopupMenu : public TComponent {
    ZF_CLASS(TPopupMenu, TComponent)
public:
    explicit TPopupMenu(TComponent* AOwner = nullptr);
    ~TPopupMenu() override;
    void BeforeDestruction() override;

    // The root item, whose sub-items are the menu's entries; owned.
    TMenuItem* Items() const { return FItems; }
    // Shows the entries at the screen point (X, Y) and returns; a chosen entry's Click runs from the main loop.
    virtual void Popup(int X, int Y);
    // Closes the menu when it is shown.
    void Close();
    TNotifyEvent OnPopup;

private:
    TMenuItem* FItems = nullptr;
    void* FMenu = nullptr; // GtkWidget* of the shown menu
};

} // namespace zf
