#pragma once
// TPageControl: a row of tabs over pages (TTabSheet), of which the active one is shown below the tabs.
// A sheet joins the control when it becomes its child (SetPageControl or SetParent) and leaves it when
// freed or moved elsewhere; the pages are the sheets among the children, in the order they joined. A
// click on a tab (or Ctrl+Tab, Ctrl+Shift+Tab) activates its page, asking OnChanging first and telling
// OnChange after; setting ActivePage from the program tells neither.

#include <functional>
#include <string>

#include "platform/lcl/controls.h"
#include "platform/lcl/lcl_types.h"

namespace zf {

class TPageControl;

// A page: a windowed container for the controls it shows.
class TTabSheet : public TWinControl {
    ZF_CLASS(TTabSheet, TWinControl)
public:
    explicit TTabSheet(TComponent* AOwner = nullptr);
    void BeforeDestruction() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TPageControl* PageControl() const;
    void SetPageControl(TPageControl* Value);
    // Among the control's pages, -1 outside one.
    int PageIndex() const;
    // False hides the page's tab (and the page).
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    // Among the visible tabs, -1 when its tab is hidden.
    int TabIndex() const;

    void SetParent(TWinControl* AParent) override;

private:
    std::string FCaption;
    bool FTabVisible = true;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TCustomControl {
    ZF_CLASS(TPageControl, TCustomControl)
public:
    explicit TPageControl(TComponent* AOwner = nullptr);

    int PageCount() const;
    // EListError for an index out of range.
    TTabSheet* Pages(int Index) const;
    // nullptr when there are no pages (or the program chose none); setting a sheet of another control is refused (EInvalidOperation).
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* Value);
    int ActivePageIndex() const;
    void SetActivePageIndex(int Value);
    // Activates the next (or previous) page with a visible tab, wrapping around; asks OnChanging and tells
    // OnChange like a click.
    void SelectNextPage(bool GoForward);
    // The tab at a client point: its index among the visible tabs, -1 where there is none.
    int IndexOfTabAt(int X, int Y) const;
    // The rectangle of a visible tab (index among the visible tabs), in client pixels.
    lcl::TRect TabRect(int TabIndex) const;
    int TabHeight() const { return 24; }
    // Where the pages lie, in client pixels.
    lcl::TRect PageRect() const;

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, lcl::TShiftState Shift) override;

protected:
    void BoundsChanged() override;

private:
    friend class TTabSheet;
    // The pages or their tabs changed: place them, show the active one only.
    void PagesChanged();
    // A user's change of page: asked, then told.
    void ChangePage(TTabSheet* Page);
    TTabSheet* VisibleTab(int TabIndex) const;
    TTabSheet* FActivePage = nullptr;
    bool FNoneChosen = false; // the program set ActivePage to nullptr
};

} // namespace zf
