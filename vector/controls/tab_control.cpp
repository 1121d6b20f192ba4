/*
 * Shows a row of tabs and the page of the selected one. TvxTabControl::Realign numbers the visible
 * tabs, lays them out, shows or hides their pages and then lets each tab place its own page.
 * Clicks, design selection and visibility changes all end in SetItemIndex, which moves the
 * selected state and reports the change. Indexes count visible tabs only, so hiding one renumbers
 * those behind it.
 */
#include "vector/controls/tab_control.h"

#include <algorithm>

#include "vector/controls/align_guard.h"
#include "vector/core/bounds.h"
#include "vector/core/canvas.h"
#include "vector/core/positions.h"
#include "vector/scene/background.h"
#include "vector/scene/designer.h"

namespace zf {

ZF_PUBLISHED(TvxTabItem) {
    using C = TvxTabItem;
    c.Property("Index", &C::TabIndex, &C::SetTabIndex);
    c.Property("Layout", [](const C& o) -> TComponent* { return o.Layout(); },
               [](C& o, TComponent* v) { o.SetLayout(As<TvxVisualObject>(v)); });
    // Has no setter: the selection is changed through the tab control, and Select passes this name
    // to the triggers.
    c.Property("IsSelected", &C::IsSelected);
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(true);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignCenter);
    c.Property("VertTextAlign", &C::VertTextAlign, &C::SetVertTextAlign).Default(vxTextAlignCenter);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("Resource", &C::Resource, &C::SetResource);
}
ZF_PUBLISHED(TvxTabControl) {
    using C = TvxTabControl;
    c.Property("Resource", &C::Resource, &C::SetResource);
    c.Property("FullSize", &C::FullSize, &C::SetFullSize).Default(false);
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
    // With 0 the tallest visible tab, padding included, sets the height of the row.
    c.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(0.0f);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}
ZF_IMPLEMENT_CLASS(TvxHudTabItem)
ZF_IMPLEMENT_CLASS(TvxHudTabControl)


// --- TvxTabItem -------------------------------------------------------------------------------------------

TvxTabItem::TvxTabItem(TComponent* AOwner) : TvxTextControl(AOwner) {
    SetAutoTranslate(true);
    SetHeight(20);
    SetWidth(80);
    SetHitTest(true);
}

// Null while the tab has no parent or sits in something other than a tab control, so callers have
// to test it.
TvxTabControl* TvxTabItem::TabControl() const { return dynamic_cast<TvxTabControl*>(Parent()); }

void TvxTabItem::Notification(TComponent* AComponent, TOperation Operation) {
    TvxTextControl::Notification(AComponent, Operation);
    // The page can be freed independently of the tab. SetLayout asks for this notice, without
    // which FLayout would dangle.
    if (Operation == opRemove && AComponent == FLayout) FLayout = nullptr;
}

void TvxTabItem::SetLayout(TvxVisualObject* Value) {
    if (FLayout == Value) return;
    if (FLayout) FLayout->RemoveFreeNotification(this);
    FLayout = Value;
    if (FLayout) FLayout->FreeNotification(this);
}

// Changes the state and look of this tab alone; FItemIndex and the pages are left to SetItemIndex.
void TvxTabItem::Select(bool Value) {
    if (FIsSelected == Value) return;
    FIsSelected = Value;
    StartTriggerAnimation(this, "IsSelected");
    ApplyTriggerEffect(this, "IsSelected");
}

void TvxTabItem::SetTabIndex(int Value) {
    if (FTabIndex == Value) return;
    TvxObject::SetIndex(Value);
    Realign();
}

void TvxTabItem::SetVisible(bool Value) {
    TvxTabControl* c = TabControl();
    if (!c) {
        TvxTextControl::SetVisible(Value);
        return;
    }
    if (Value == Visible()) return;
    // Looked up before the visibility changes, because the same index may mean another tab
    // afterwards.
    TvxTabItem* old = c->TabByIndex(c->ItemIndex());
    TvxTextControl::SetVisible(Value);
    if (Value || !FIsSelected) {
        c->Realign();
        if (old) {
            // The selected tab stays selected under its new number. With A, B and C shown and C
            // selected, hiding A moves C from 2 to 1. The -1 keeps SetItemIndex from returning
            // early when the number is unchanged.
            c->FItemIndex = -1;
            c->SetItemIndex(old->FTabIndex);
        }
        return;
    }
    // Once hidden, this tab can no longer be found by TabByIndex, so it is deselected here.
    Select(false);
    c->FItemIndex = -1;
    // The next tab inherits the number: hiding B of A, B and C selects C at 1. Hiding C, the last,
    // selects B at 1 instead, and with no tab left the result is -1.
    if (c->VisibleTabCount() > FTabIndex) c->SetItemIndex(FTabIndex);
    else c->SetItemIndex(c->VisibleTabCount() - 1);
}

void TvxTabItem::DesignSelect() {
    TvxTextControl::DesignSelect();
    if (TvxTabControl* c = TabControl()) c->SetItemIndex(FTabIndex);
}

void TvxTabItem::DesignInsert() {
    TvxTextControl::DesignInsert();
    if (FLayout) return;
    auto* page = Create<TvxLayout>(Owner());
    // The page becomes a sibling of the tab, not its child, so it can fill the area below the row.
    if (Parent()) Parent()->AddObject(page);
    if (TvxDesigner* designer = VxDesigner()) page->SetName(designer->UniqueName(Owner(), page->ClassName()));
    SetLayout(page);
}

void TvxTabItem::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxTextControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft)
        if (TvxTabControl* c = TabControl()) c->SetItemIndex(FTabIndex);
}

void TvxTabItem::Realign() {
    TvxTextControl::Realign();
    if (!IsAlignEnabled() || IsUpdating()) return;
    TvxTabControl* c = TabControl();
    if (!FLayout || !c) return;
    // Placing the page could call for another alignment of this tab, which is held off until all
    // four values are set.
    WithOwnAlignDisabled(FDisableAlign, [&] {
        TvxBounds* pad = FLayout->Padding();
        TvxBounds* m = c->Margins();
        FLayout->Position()->SetX(pad->Left() + m->Left());
        FLayout->Position()->SetY(Height() + m->Top() + pad->Top());
        FLayout->SetWidth(c->Width() - m->Left() - m->Right() - pad->Left() - pad->Right());
        // In a control of 200 by 200 without margins, a tab 20 high and a page padding of 5 put
        // the page at 5, 25 with a size of 190 by 170.
        FLayout->SetHeight(c->Height() - Height() - m->Top() - m->Bottom() - pad->Top() - pad->Bottom());
    });
}

void TvxTabItem::ApplyStyle() {
    TvxTextControl::ApplyStyle();
    TvxTabControl* c = TabControl();
    // SetItemIndex selects nothing when no tab has that number yet, so a tab added later picks up
    // its state here.
    Select(c && c->ItemIndex() == FTabIndex);
}

// --- TvxTabControl ----------------------------------------------------------------------------------------

TvxTabControl::TvxTabControl(TComponent* AOwner) : TvxControl(AOwner) {
    SetAutoCapture(true);
    SetWidth(200);
    SetHeight(200);
}

// Counts visible tabs in the order of FTabs, the same way Realign numbers them: with A hidden,
// index 0 is B. Returns null for a negative index or one past the last visible tab.
TvxTabItem* TvxTabControl::TabByIndex(int Index) {
    if (ChildrenCount() == 0 || Index < 0) return nullptr;
    int n = 0;
    for (TvxTabItem* tab : FTabs)
        if (tab->Visible() && n++ == Index) return tab;
    return nullptr;
}

int TvxTabControl::VisibleTabCount() {
    if (ChildrenCount() == 0) return 0;
    return static_cast<int>(std::count_if(FTabs.begin(), FTabs.end(), [](TvxTabItem* t) { return t->Visible(); }));
}

void TvxTabControl::SetItem(TvxTabItem* Tab) {
    if (Tab) SetItemIndex(Tab->FTabIndex);
}

void TvxTabControl::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxTabControl::SetItemIndex(int Value) {
    if (FItemIndex == Value) return;
    // The old tab is deselected first, while FItemIndex still points to it. Realign then swaps the
    // pages, and an index without a tab leaves none selected and hides every page of a visible
    // tab.
    if (TvxTabItem* old = TabByIndex(FItemIndex)) old->Select(false);
    FItemIndex = Value;
    Realign();
    if (TvxTabItem* now = TabByIndex(Value)) now->Select(true);
    if (!IsUpdating()) DoChange();
}

void TvxTabControl::SetItemHeight(float Value) {
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    Realign();
}

void TvxTabControl::SetFullSize(bool Value) {
    if (FFullSize == Value) return;
    FFullSize = Value;
    Realign();
}

void TvxTabControl::AddObject(TvxObject* AObject) {
    TvxControl::AddObject(AObject);
    if (auto* tab = dynamic_cast<TvxTabItem*>(AObject)) {
        // Adding a tab again must not list it twice, or it would be counted and laid out twice.
        if (std::find(FTabs.begin(), FTabs.end(), tab) == FTabs.end()) FTabs.push_back(tab);
        Realign();
    }
}

void TvxTabControl::RemoveObject(TvxObject* AObject) {
    // Leaves the list before the base removes the child, so an alignment during the removal no
    // longer meets this tab.
    if (auto* tab = dynamic_cast<TvxTabItem*>(AObject))
        FTabs.erase(std::remove(FTabs.begin(), FTabs.end(), tab), FTabs.end());
    TvxControl::RemoveObject(AObject);
}

void TvxTabControl::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    Realign();
}

// Draws the selected tab last so that it lies over its page and the other tabs. The base pass runs
// with its opacity at 0, and the tab is then painted directly.
void TvxTabControl::PaintChildren() {
    TvxTabItem* tab = TabByIndex(FItemIndex);
    TvxCanvas* canvas = Canvas();
    if (!tab || !tab->Visible() || !canvas) {
        TvxControl::PaintChildren();
        return;
    }
    const float opacity = tab->Opacity();
    tab->SetOpacity(0);
    try {
        TvxControl::PaintChildren();
    } catch (...) {
        // The opacity is put back on failure as well, or the tab would stay invisible.
        tab->SetOpacity(opacity);
        throw;
    }
    tab->SetOpacity(opacity);
    // The direct calls bypass the base's painting of children, so the tab's matrix has to be set
    // by hand.
    canvas->SetMatrix(tab->AbsoluteMatrix());
    tab->BeforePaint();
    tab->Paint();
    tab->PaintChildren();
}

void TvxTabControl::Realign() {
    TvxControl::Realign();
    if (!IsAlignEnabled()) return;
    WithOwnAlignDisabled(FDisableAlign, [&] {
        float h = 0;
        int n = 0;
        if (ChildrenCount() > 0)
            for (TvxTabItem* tab : FTabs)
                if (tab->Visible()) {
                    // Hidden tabs keep their last number, which TvxTabItem::SetVisible uses to
                    // choose the next selection.
                    tab->FTabIndex = n++;
                    h = std::max(h, tab->Padding()->Top() + tab->Height() + tab->Padding()->Bottom());
                }
        if (n == 0) h = 0;
        else if (FItemHeight > 0) h = FItemHeight;
        if (TvxVisualObject* style = FStyleObject ? FStyleObject->Visual() : nullptr) {
            TvxBounds* pad = style->Padding();
            style->SetAlign(vaNone);
            style->Position()->SetPoint({pad->Left(), h + pad->Top()});
            style->SetWidth(Width() - pad->Left() - pad->Right());
            style->SetHeight(Height() - h - pad->Top() - pad->Bottom());
            // Comes before the loop over the tabs, where the shown page is brought in front of
            // this style object.
            style->BringToFront();
        }
        float w = Width();
        if (FBackground) w -= FBackground->Margins()->Left() + FBackground->Margins()->Right();
        // Full size shares the width equally: 200 for four tabs gives 50 each.
        if (FFullSize && n > 0) w /= static_cast<float>(n);
        float x = 0;
        // Works on a copy, so a change of FTabs by a call in the loop cannot break the iteration.
        for (TvxTabItem* tab : std::vector<TvxTabItem*>(FTabs)) {
            if (!tab->Visible()) continue;
            tab->SetAlign(vaNone);
            if (TvxVisualObject* page = tab->Layout()) {
                const bool shown = FItemIndex == tab->FTabIndex;
                page->SetAlign(vaNone);
                page->SetVisible(shown);
                page->SetDesignHide(!shown);
                page->SetClipChildren(true);
                if (shown) page->BringToFront();
            }
            TvxBounds* pad = tab->Padding();
            tab->SetBounds(x + pad->Left(), pad->Top(), FFullSize ? w : tab->Width(), h - pad->Top() - pad->Bottom());
            // Reads the width after SetBounds, so it also fits full size. Tabs 80 wide with right
            // padding 2 start at 0, 82 and 164.
            x += pad->Left() + tab->Width() + pad->Right();
            // The tab places its page by its own height, so this has to follow SetBounds.
            tab->Realign();
        }
    });
}

void TvxTabControl::ApplyStyle() {
    TvxControl::ApplyStyle();
    TvxObject* back = FindResource("background");
    // The background is optional in a style; Realign takes its margins off the tab row only when
    // it is there.
    FBackground = back ? back->Visual() : nullptr;
    Realign();
}

void TvxTabControl::FreeStyle() {
    TvxControl::FreeStyle();
    // The background goes with the style, and Realign must not read its margins after that.
    FBackground = nullptr;
}

} // namespace zf
