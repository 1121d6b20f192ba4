/*
 * Draws a status bar and a tool bar with cairo and places the tool bar's buttons. Panel positions
 * are not stored; PanelRect adds up the widths at every paint, so a changed panel just needs the
 * bar repainted. Tool buttons are child controls of their bar, and a button that changes parent,
 * visibility or style asks the bar to run LayoutButtons, which sets the bounds of every visible
 * button from left to right. Button counts and indexes are worked out from the child list at each
 * call.
 */
#include "platform/lcl/bars.h"

#include <algorithm>

#include "platform/lcl/comctrls_shared.h"

namespace zf {

// ---------------------------------------------------------------------------------------------------------
// TStatusBar
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TStatusPanel) {
    c.Property("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
    c.Property("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth);
}

void TStatusPanel::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    Changed(false);
}

void TStatusPanel::SetWidth(int Value) {
    Value = std::max(Value, 0);
    if (FWidth == Value) return;
    FWidth = Value;
    Changed(false);
}

ZF_IMPLEMENT_CLASS(TStatusPanels)

TStatusPanels::TStatusPanels(TStatusBar* Owner) : TOwnedCollection(Owner, TStatusPanel::StaticClass()), FBar(Owner) {}

// The item is ignored: a new width moves every panel to its right, so the whole bar is repainted.
void TStatusPanels::Update(TCollectionItem*) {
    if (FBar) FBar->Invalidate();
}

ZF_PUBLISHED(TStatusBar) {
    c.Property("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel);
    c.Property("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), FPanels(Create<TStatusPanels>(this)) {
    SetBounds(0, 0, 200, 23);
    SetAlign(alBottom);
}

void TStatusBar::BeforeDestruction() {
    FreeAndNil(FPanels);
    TCustomControl::BeforeDestruction();
}

void TStatusBar::SetSimplePanel(bool Value) {
    if (FSimplePanel == Value) return;
    FSimplePanel = Value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& Value) {
    if (FSimpleText == Value) return;
    FSimpleText = Value;
    Invalidate();
}

// The last panel ignores its own width and runs to the edge: widths 50, 80 and 50 in a client
// width of 200 give 0 to 50, 50 to 130 and 130 to 200. If the earlier widths already pass the
// edge, max makes it empty instead of negative. Simple mode and a bad index give an empty
// rectangle.
lcl::TRect TStatusBar::PanelRect(int Index) const {
    if (FSimplePanel || Index < 0 || Index >= FPanels->Count()) return {};
    int x = 0;
    for (int i = 0; i < Index; ++i)
        x += FPanels->Items(i)->Width();
    int right = Index == FPanels->Count() - 1 ? std::max(ClientWidth(), x) : x + FPanels->Items(Index)->Width();
    return {x, 0, right, ClientHeight()};
}

void TStatusBar::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    int w = ClientWidth(), h = ClientHeight();
    paint::Fill(cr, 0, 0, w, h, 0.92);
    if (FSimplePanel) {
        paint::Text(cr, FSimpleText, 4, h / 2.0);
    } else {
        for (int i = 0; i < FPanels->Count(); ++i) {
            lcl::TRect r = PanelRect(i);
            paint::Frame(cr, r.Left, r.Top + 1, r.Width() - 1, r.Height() - 1, 0.65);
            // A cairo clip can only shrink until it is restored; without the save and restore, the
            // next panel's text would be clipped away.
            cairo_save(cr);
            cairo_rectangle(cr, r.Left, r.Top, r.Width() - 2, r.Height());
            cairo_clip(cr);
            paint::Text(cr, FPanels->Items(i)->Text(), r.Left + 4, h / 2.0);
            cairo_restore(cr);
        }
    }
    TCustomControl::Paint(cr, Rect);
}

// ---------------------------------------------------------------------------------------------------------
// TToolButton
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TToolButton) {
    c.Property("Caption", &TToolButton::Caption, &TToolButton::SetCaption);
    c.Property("Style", &TToolButton::Style, &TToolButton::SetStyle);
    c.Property("Down", &TToolButton::Down, &TToolButton::SetDown);
    c.Property("Index", &TToolButton::Index);
}

TToolButton::TToolButton(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 23, 22);
}

void TToolButton::BeforeDestruction() {
    // Looked up before the base teardown, since ToolBar() relies on Parent().
    TToolBar* bar = ToolBar();
    TCustomControl::BeforeDestruction();
    if (bar) bar->LayoutButtons();
}

void TToolButton::SetParent(TWinControl* AParent) {
    TToolBar* before = ToolBar();
    TCustomControl::SetParent(AParent);
    if (before && before != AParent) before->LayoutButtons();
    if (TToolBar* now = ToolBar()) now->LayoutButtons();
}

void TToolButton::SetVisible(bool Value) {
    TCustomControl::SetVisible(Value);
    if (TToolBar* bar = ToolBar()) bar->LayoutButtons();
}

TToolBar* TToolButton::ToolBar() const {
    return dynamic_cast<TToolBar*>(Parent());
}

// Counts tool buttons only, hidden ones included: after a label and one button, the next button
// has Index 1.
int TToolButton::Index() const {
    TToolBar* bar = ToolBar();
    if (!bar) return -1;
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (bar->Buttons(i) == this) return i;
    return -1;
}

void TToolButton::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Invalidate();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    // SetDown refuses any style but tbsCheck, so a Down left over here could not be cleared later.
    if (FStyle != tbsCheck) FDown = false;
    if (TToolBar* bar = ToolBar()) bar->LayoutButtons();
    Invalidate();
}

void TToolButton::SetDown(bool Value) {
    if (FDown == Value || FStyle != tbsCheck) return;
    FDown = Value;
    Invalidate();
}

void TToolButton::Click() {
    if (IsSeparator() || !Enabled()) return;
    // Toggled before OnClick, so the handler reads the new Down.
    if (FStyle == tbsCheck) SetDown(!FDown);
    if (OnClick) OnClick(this);
}

void TToolButton::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    int w = ClientWidth(), h = ClientHeight();
    paint::Fill(cr, 0, 0, w, h, 0.9);
    if (IsSeparator()) {
        // The half pixel puts the line on a single pixel column when the width is odd: at width 7
        // it covers x from 3 to 4.
        if (FStyle == tbsDivider) paint::Fill(cr, w / 2.0 - 0.5, 2, 1, h - 4, 0.6);
    } else {
        bool sunk = FPressed || FDown;
        if (sunk) paint::Fill(cr, 0, 0, w, h, 0.78);
        paint::Frame(cr, 0, 0, w, h, sunk ? 0.35 : 0.7);
        paint::Text(cr, FCaption, w / 2.0, h / 2.0, true);
    }
    TCustomControl::Paint(cr, Rect);
}

void TToolButton::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != lcl::mbLeft || !Enabled() || IsSeparator()) return;
    FPressed = true;
    Invalidate();
}

void TToolButton::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != lcl::mbLeft || !FPressed) return;
    FPressed = false;
    Invalidate();
    // Releasing outside cancels the click. FPressed is cleared first, so the button is already up
    // while OnClick runs, however long that takes.
    if (X >= 0 && Y >= 0 && X < Width() && Y < Height()) Click();
}

// ---------------------------------------------------------------------------------------------------------
// TToolBar
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TToolBar) {
    c.Property("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth);
    c.Property("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight);
    c.Property("ButtonCount", &TToolBar::ButtonCount);
}

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 150, 26);
    SetAlign(alTop);
}

int TToolBar::ButtonCount() const {
    int count = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i))) ++count;
    return count;
}

TToolButton* TToolBar::Buttons(int Index) const {
    int at = 0;
    // The counter advances only when the cast succeeds, so other children use up no index. A
    // negative Index skips the loop; ListIndexError must not return, as there is no button to
    // answer.
    for (int i = 0; Index >= 0 && i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && at++ == Index) return b;
    ListIndexError(Index);
}

void TToolBar::SetButtonWidth(int Value) {
    Value = std::max(Value, 1);
    if (FButtonWidth == Value) return;
    FButtonWidth = Value;
    LayoutButtons();
}

void TToolBar::SetButtonHeight(int Value) {
    Value = std::max(Value, 1);
    if (FButtonHeight == Value) return;
    FButtonHeight = Value;
    LayoutButtons();
}

// With a button width of 23, a button, a separator and a button land at x 2, 25 and 32, as a
// separator takes a third (7). Hidden buttons take no room, and nothing wraps at the right edge.
void TToolBar::LayoutButtons() {
    // Buttons 22 high in a bar 26 high start at 2; buttons taller than the bar start at 0.
    int x = 2, top = std::max((Height() - FButtonHeight) / 2, 0);
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* b = Buttons(i);
        if (!b->Visible()) continue;
        bool separator = b->Style() == tbsSeparator || b->Style() == tbsDivider;
        int w = separator ? std::max(FButtonWidth / 3, 2) : FButtonWidth;
        b->SetBounds(x, top, w, FButtonHeight);
        x += w;
    }
    Invalidate();
}

void TToolBar::Resize() {
    TCustomControl::Resize();
    // The buttons' top depends on the bar's height, so a resize must place them again.
    LayoutButtons();
}

void TToolBar::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    paint::Fill(cr, 0, 0, ClientWidth(), ClientHeight(), 0.9);
    TCustomControl::Paint(cr, Rect);
}

} // namespace zf
