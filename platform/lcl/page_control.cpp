/*
 * Draws a row of tabs and keeps one child sheet visible below it. There is no separate page list:
 * positions are counted afresh from the child controls, page indexes over all sheets and tab
 * indexes over those with a visible tab. When a sheet comes, goes, or shows or hides its tab, or
 * the program sets the active page, PagesChanged settles which page is active, places the sheets
 * and repaints. Clicks and keys go through ChangePage, which asks OnChanging, calls SetActivePage
 * and then tells OnChange.
 */
#include "platform/lcl/page_control.h"

#include <algorithm>

#include "platform/lcl/comctrls_shared.h"
#include "platform/lcl/keys.h"

namespace zf {

namespace {
// Pixels left free on each side of a tab's caption.
constexpr int TabPadding = 10;
} // namespace

// ---------------------------------------------------------------------------------------------------------
// TTabSheet
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TTabSheet) {
    c.Property("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption);
    c.Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible);
    // This and TabIndex have no setter, since both are counted from the control's children.
    c.Property("PageIndex", &TTabSheet::PageIndex);
    c.Property("TabIndex", &TTabSheet::TabIndex);
}

// A sheet starts hidden; PagesChanged shows it once it is the active page.
TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    SetVisible(false);
}

// The page control is looked up before the base call, so telling it afterwards doesn't depend on
// the sheet still having its parent.
void TTabSheet::BeforeDestruction() {
    TPageControl* pc = PageControl();
    TWinControl::BeforeDestruction();
    if (pc) pc->PagesChanged();
}

// Both the control left behind and the one joined must settle their pages. When the parent stays
// the same, only the second call runs.
void TTabSheet::SetParent(TWinControl* AParent) {
    TPageControl* before = PageControl();
    TWinControl::SetParent(AParent);
    if (before && before != AParent) before->PagesChanged();
    if (TPageControl* now = PageControl()) now->PagesChanged();
}

void TTabSheet::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    // A repaint is enough: tab widths are measured at each use, and the pages don't move because
    // the tab height is fixed.
    if (TPageControl* pc = PageControl()) pc->Invalidate();
}

// Gives nullptr both without a parent and when the parent is some other kind of control.
TPageControl* TTabSheet::PageControl() const {
    return dynamic_cast<TPageControl*>(Parent());
}

void TTabSheet::SetPageControl(TPageControl* Value) {
    SetParent(Value);
}

int TTabSheet::PageIndex() const {
    TPageControl* pc = PageControl();
    if (!pc) return -1;
    for (int i = 0; i < pc->PageCount(); ++i)
        if (pc->Pages(i) == this) return i;
    return -1;
}

void TTabSheet::SetTabVisible(bool Value) {
    if (FTabVisible == Value) return;
    FTabVisible = Value;
    if (TPageControl* pc = PageControl()) pc->PagesChanged();
}

// Counts the visible tabs before this one. With pages A, B and C where B's tab is hidden, C has
// PageIndex 2 but TabIndex 1.
int TTabSheet::TabIndex() const {
    TPageControl* pc = PageControl();
    if (!pc || !FTabVisible) return -1;
    int index = 0;
    for (int i = 0; i < pc->PageCount(); ++i) {
        if (pc->Pages(i) == this) return index;
        if (pc->Pages(i)->TabVisible()) ++index;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------------------
// TPageControl
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TPageControl) {
    c.Property("ActivePageIndex", &TPageControl::ActivePageIndex, &TPageControl::SetActivePageIndex);
    c.Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
    c.Property("PageCount", &TPageControl::PageCount);
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

int TPageControl::PageCount() const {
    int count = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TTabSheet*>(Controls(i))) ++count;
    return count;
}

// The counter advances only on sheets, so other child controls don't shift the index. A negative
// Index skips the loop and ends in the same error as one too large.
TTabSheet* TPageControl::Pages(int Index) const {
    int at = 0;
    for (int i = 0; Index >= 0 && i < ControlCount(); ++i)
        if (auto* sheet = dynamic_cast<TTabSheet*>(Controls(i)); sheet && at++ == Index) return sheet;
    ListIndexError(Index);
}

// FActivePage is only compared with the children and not dereferenced, because it may point to a
// sheet that has been freed.
TTabSheet* TPageControl::ActivePage() const {
    // The active page may have left (freed or moved): then none is.
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i) == FActivePage) return FActivePage;
    return nullptr;
}

// FNoneChosen tells a deliberate nullptr from a page that merely went away; without it
// PagesChanged would pick the first tab at once. A sheet whose tab is hidden is accepted here, but
// PagesChanged then replaces it with the first visible tab's page.
void TPageControl::SetActivePage(TTabSheet* Value) {
    if (Value && Value->Parent() != this) throw EInvalidOperation("The page belongs to another page control");
    FActivePage = Value;
    FNoneChosen = !Value;
    PagesChanged();
}

int TPageControl::ActivePageIndex() const {
    TTabSheet* page = ActivePage();
    return page ? page->PageIndex() : -1;
}

// An index out of range chooses no page rather than throwing, unlike Pages.
void TPageControl::SetActivePageIndex(int Value) {
    if (Value < 0 || Value >= PageCount()) {
        SetActivePage(nullptr);
        return;
    }
    SetActivePage(Pages(Value));
}

// Returns nullptr past the last visible tab, which is what ends the tab loops in the methods
// below.
TTabSheet* TPageControl::VisibleTab(int TabIndex) const {
    for (int i = 0, tab = 0; i < PageCount(); ++i) {
        TTabSheet* page = Pages(i);
        if (!page->TabVisible()) continue;
        if (tab++ == TabIndex) return page;
    }
    return nullptr;
}

void TPageControl::PagesChanged() {
    TTabSheet* active = ActivePage();
    // The active page left or hid its tab, or pages came while none was chosen: the first tab's page.
    if ((active && !active->TabVisible()) || (!active && (FActivePage || !FNoneChosen))) active = VisibleTab(0);
    // Replaces a pointer to a departed sheet. If all tabs are hidden this becomes nullptr while
    // FNoneChosen stays false, so the next tab to appear is activated.
    FActivePage = active;
    lcl::TRect r = PageRect();
    for (int i = 0; i < PageCount(); ++i) {
        TTabSheet* page = Pages(i);
        page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        page->SetVisible(page == active);
    }
    Invalidate();
}

// A resize only moves the pages; which one is active doesn't change.
void TPageControl::BoundsChanged() {
    TCustomControl::BoundsChanged();
    lcl::TRect r = PageRect();
    for (int i = 0; i < PageCount(); ++i)
        Pages(i)->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

lcl::TRect TPageControl::PageRect() const {
    // Leaves one pixel for the frame at the left, right and bottom. The default size of 289 by 193
    // gives {1, 24, 288, 192}; the max calls keep width and height from going negative in a tiny
    // control.
    return {1, TabHeight(), std::max(Width() - 1, 1), std::max(Height() - 1, TabHeight())};
}

lcl::TRect TPageControl::TabRect(int TabIndex) const {
    // Tab widths follow their captions at the painting font's size: measured on a scratch surface.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    // Tabs follow one another from x 2. Captions 30 and 40 pixels wide give tabs from 2 to 52 and
    // from 52 to 112.
    int x = 2;
    lcl::TRect found{};
    for (int tab = 0; TTabSheet* page = VisibleTab(tab); ++tab) {
        int w = static_cast<int>(paint::TextWidth(cr, page->Caption())) + 2 * TabPadding;
        if (tab == TabIndex) {
            found = {x, 2, x + w, TabHeight()};
            break;
        }
        x += w;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return found;
}

// Right and bottom edges are exclusive, so a point on the border of two tabs belongs to the right
// one.
int TPageControl::IndexOfTabAt(int X, int Y) const {
    for (int tab = 0; VisibleTab(tab); ++tab) {
        lcl::TRect r = TabRect(tab);
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return tab;
    }
    return -1;
}

// Choosing the page that is already active runs neither event. The answer starts as true, so a
// handler must clear it to stop the change.
void TPageControl::ChangePage(TTabSheet* Page) {
    if (!Page || Page == ActivePage()) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    SetActivePage(Page);
    if (OnChange) OnChange(this);
}

void TPageControl::SelectNextPage(bool GoForward) {
    int tabs = 0;
    while (VisibleTab(tabs))
        ++tabs;
    if (tabs == 0) return;
    TTabSheet* active = ActivePage();
    int current = active ? active->TabIndex() : -1;
    // Adding tabs - 1 steps back without going negative: with 3 tabs, going back from 0 gives (0 +
    // 2) % 3 = 2. With no active page either direction starts at tab 0.
    int next = current < 0 ? 0 : (current + (GoForward ? 1 : tabs - 1)) % tabs;
    ChangePage(VisibleTab(next));
}

void TPageControl::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    int w = ClientWidth(), h = ClientHeight(), th = TabHeight();
    paint::Fill(cr, 0, 0, w, h, 0.93);
    // The frame comes before the tabs, which are painted over its top edge.
    paint::Frame(cr, 0, th - 1, w, h - th + 1, 0.55);
    TTabSheet* active = ActivePage();
    for (int tab = 0; TTabSheet* page = VisibleTab(tab); ++tab) {
        lcl::TRect r = TabRect(tab);
        bool on = page == active;
        // The active tab reaches 2 pixels higher than the others, up to the control's top edge.
        int top = on ? r.Top - 2 : r.Top;
        paint::Fill(cr, r.Left, top, r.Width(), r.Bottom - top, on ? 0.97 : 0.85);
        cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
        cairo_set_line_width(cr, 1);
        // Only the left, top and right sides are drawn, leaving the tab open towards the page. The
        // half pixels centre the 1-pixel line on whole pixels, which keeps it sharp.
        cairo_move_to(cr, r.Left + 0.5, r.Bottom);
        cairo_line_to(cr, r.Left + 0.5, top + 0.5);
        cairo_line_to(cr, r.Right - 0.5, top + 0.5);
        cairo_line_to(cr, r.Right - 0.5, r.Bottom);
        cairo_stroke(cr);
        paint::Text(cr, page->Caption(), (r.Left + r.Right) / 2.0, (top + r.Bottom) / 2.0, true);
    }
    TCustomControl::Paint(cr, Rect);
}

void TPageControl::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != lcl::mbLeft || !Enabled()) return;
    int tab = IndexOfTabAt(X, Y);
    if (tab < 0) return;
    // Focus is taken even when the clicked tab is already active, so Ctrl+Tab works from there.
    if (CanFocus()) SetFocus();
    ChangePage(VisibleTab(tab));
}

// The base class handles the key first; if it changes Key, no page is switched here.
void TPageControl::KeyDown(uint16_t& Key, lcl::TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key != VK_TAB || !Shift.Contains(lcl::ssCtrl)) return;
    SelectNextPage(!Shift.Contains(lcl::ssShift));
    // Key is passed by reference, and zero marks it as used.
    Key = 0;
}

} // namespace zf
