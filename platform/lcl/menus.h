#pragma once
// Menus: a tree of menu items (caption, checked, enabled, visible, click handler; a caption "-" is a
// separator line) and a popup menu that shows its items as a GtkMenu at a screen point.
//
// The GtkMenu is made anew from the items at every Popup, so handlers and states set just before (in
// OnPopup, say) are what the user sees. Popup returns at once; the chosen item's OnClick runs from the loop.
//
// While PopupMenuAnswer() is set, Popup calls it (after OnPopup) instead of showing anything: it plays the
// user, usually by calling Click on an item, for programs without a person in front of them.

#include <functional>
#include <string>
#include <vector>

#include "platform/lcl/actions.h"
#include "rtl/component.h"

typedef struct _GtkWidget GtkWidget;

namespace zf {

class TPopupMenu;
struct TPopupMenuGlue;

class TMenuItem : public TComponent {
    ZF_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner = nullptr);
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value) { FChecked = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    // A separator line (caption "-").
    bool IsLine() const { return FCaption == "-"; }
    TNotifyEvent OnClick;
    // Runs the linked action when there is one, else OnClick; nothing while disabled.
    virtual void Click();
    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* Value);

    // Sub-items: the item takes the given ones over (frees them with itself); an item under another parent
    // leaves it first.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TMenuItem* Parent() const { return FParent; }
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    // Takes the item out without freeing it.
    void Remove(TMenuItem* Item);
    int IndexOf(const TMenuItem* Item) const;
    // Frees every sub-item.
    void Clear();
    // The first sub-item with this Tag, nullptr when none.
    TMenuItem* FindByTag(int64_t Tag) const;

    // The GTK item made for the menu shown now, nullptr while none is shown.
    GtkWidget* Handle() const { return FHandle; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TPopupMenu;
    TBasicAction* FAction = nullptr;
    std::string FCaption;
    std::string FHint;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems; // owned
    GtkWidget* FHandle = nullptr;
};

class TPopupMenu : public TComponent {
    ZF_CLASS(TPopupMenu, TComponent)
public:
    explicit TPopupMenu(TComponent* AOwner = nullptr);
    ~TPopupMenu() override;

    // The root item, whose sub-items are the menu's entries.
    TMenuItem* Items() const { return FItems; }
    // The component the menu was opened for (set by whoever opens it).
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    // Where the last Popup put the menu (screen pixels).
    int PopupPointX() const { return FPopupX; }
    int PopupPointY() const { return FPopupY; }

    // OnPopup, then the menu at the screen point (X, Y); an empty menu (no visible item) shows nothing.
    virtual void Popup(int X, int Y);
    // Takes the shown menu down.
    void Close();
    // Whether the GtkMenu is on the screen.
    bool Showing() const;
    // The GtkMenu shown now, nullptr while none.
    GtkWidget* Handle() const { return FHandle; }

    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend struct TPopupMenuGlue;
    void Show(int X, int Y);
    void Forget();
    TMenuItem* FItems = nullptr; // owned
    TComponent* FPopupComponent = nullptr;
    int FPopupX = 0, FPopupY = 0;
    GtkWidget* FHandle = nullptr;
};

// A new entry with this caption and click handler, added at the end of AParent's entries.
TMenuItem* NewMenuItem(TMenuItem* AParent, const std::string& ACaption, TNotifyEvent AOnClick = nullptr);

// Plays the user of every Popup while set (see above).
std::function<void(TPopupMenu& Menu, int X, int Y)>& PopupMenuAnswer();

} // namespace zf
