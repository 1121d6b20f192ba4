#pragma once
// The bars along a form's edges: TStatusBar (at the bottom: one simple text, or panels side by side, the
// last one taking the rest of the width) and TToolBar (at the top: its TToolButton children laid out from
// the left, ButtonWidth each, a separator ButtonWidth / 3).

#include <string>

#include "platform/lcl/controls.h"
#include "platform/lcl/lcl_types.h"
#include "rtl/collection.h"

namespace zf {

class TStatusBar;

class TStatusPanel : public TCollectionItem {
    ZF_CLASS(TStatusPanel, TCollectionItem)
public:
    explicit TStatusPanel(TCollection* collection = nullptr) : TCollectionItem(collection) {}
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    std::string DisplayName() const override { return FText; }

private:
    std::string FText;
    int FWidth = 50;
};

class TStatusPanels : public TOwnedCollection {
    ZF_CLASS(TStatusPanels, TOwnedCollection)
public:
    explicit TStatusPanels(TStatusBar* Owner);
    TStatusPanel* Add() override { return static_cast<TStatusPanel*>(TOwnedCollection::Add()); }
    TStatusPanel* Items(int Index) const { return static_cast<TStatusPanel*>(TOwnedCollection::Items(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TStatusBar* FBar;
};

class TStatusBar : public TCustomControl {
    ZF_CLASS(TStatusBar, TCustomControl)
public:
    explicit TStatusBar(TComponent* AOwner = nullptr);
    void BeforeDestruction() override;

    TStatusPanels* Panels() const { return FPanels; }
    // SimplePanel shows SimpleText across the whole bar instead of the panels.
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& Value);
    // The rectangle a panel takes, in client pixels (empty in simple mode).
    lcl::TRect PanelRect(int Index) const;

    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;

private:
    TStatusPanels* FPanels;
    bool FSimplePanel = false;
    std::string FSimpleText;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
ZF_ENUM_NAMES(TToolButtonStyle, "tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider")

class TToolBar;

// A button of a tool bar. tbsCheck buttons stay Down after a click until the next one; tbsSeparator and
// tbsDivider take no clicks; tbsDropDown acts as a plain button here.
class TToolButton : public TCustomControl {
    ZF_CLASS(TToolButton, TCustomControl)
public:
    explicit TToolButton(TComponent* AOwner = nullptr);
    void BeforeDestruction() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    TToolBar* ToolBar() const;
    // Among the bar's buttons, -1 outside a bar.
    int Index() const;

    // A click as the mouse makes it: toggles a check button, then fires OnClick.
    void Click();
    void SetParent(TWinControl* AParent) override;
    void SetVisible(bool Value) override;

    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;

private:
    bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }
    std::string FCaption;
    TToolButtonStyle FStyle = tbsButton;
    bool FDown = false;
    bool FPressed = false;
};

class TToolBar : public TCustomControl {
    ZF_CLASS(TToolBar, TCustomControl)
public:
    explicit TToolBar(TComponent* AOwner = nullptr);

    int ButtonCount() const;
    // EListError for an index out of range.
    TToolButton* Buttons(int Index) const;
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int Value);

    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;

protected:
    void Resize() override;

private:
    friend class TToolButton;
    // Places the buttons from the left, in the order they joined.
    void LayoutButtons();
    int FButtonWidth = 23;
    int FButtonHeight = 22;
};

} // namespace zf
