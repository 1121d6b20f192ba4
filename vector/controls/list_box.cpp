/*
 * Keeps a scrolling list whose items are the children of the scroll content, so an item's index is
 * its child index. Selection is held twice, as a flag in the items and as the list's current
 * index; SetIsSelected and SetItemIndex call each other to keep the two in step, and their tests
 * for an unchanged value end the exchange. The scroll box asks GetContentBounds for the content
 * size, and that call also sorts and lays out the items. The highlight is not part of the items:
 * UpdateSelection covers the selected ones with copies of a style part and must run after anything
 * that moves, scrolls or selects them. Between BeginUpdate and EndUpdate layout and change events
 * are held back.
 */
#include "vector/controls/list_box.h"

#include <algorithm>
#include <cmath>

#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/panels.h"
#include "vector/controls/published.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {

ZF_PUBLISHED(TvxListBoxItem) {
    using C = TvxListBoxItem;
    c.Property("CheckboxColor", &C::CheckboxColor, &C::SetCheckboxColor);
    c.Property("IsChecked", &C::IsChecked, &C::SetIsChecked).Default(false);
    c.Property("IsSelected", &C::IsSelected, &C::SetIsSelected).Default(false);
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(true);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignNear);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("Resource", &C::Resource, &C::SetResource);
}
ZF_PUBLISHED(TvxListBox) {
    using C = TvxListBox;
    c.Property("AllowDrag", &C::AllowDrag, &C::SetAllowDrag).Default(false);
    c.Property("AlternatingRowBackground", &C::AlternatingRowBackground, &C::SetAlternatingRowBackground)
        .Default(false);
    c.Property("Columns", &C::Columns, &C::SetColumns).Default(1);
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("HideSelection", &C::HideSelection, &C::SetHideSelection).Default(false);
    c.Property("HideSelectionUnfocused", &C::HideSelectionUnfocused, &C::SetHideSelectionUnfocused).Default(true);
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
    c.Property("ItemWidth", &C::ItemWidth, &C::SetItemWidth).Default(0.0f);
    c.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(0.0f);
    c.Property("ListStyle", &C::ListStyle, &C::SetListStyle).Default(vxListVertical);
    c.Property("MultiSelect", &C::MultiSelect, &C::SetMultiSelect).Default(false);
    c.Property("Sorted", &C::Sorted, &C::SetSorted).Default(false);
    c.Property("ShowCheckboxes", &C::ShowCheckboxes, &C::SetShowCheckboxes).Default(false);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("TabOrder", &C::TabOrder, &C::SetTabOrder);
    c.Property("Resource", &C::Resource, &C::SetResource);
    PublishBindingSource(c);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("OnChangeCheck", &C::OnChangeCheck, &C::SetOnChangeCheck);
    c.Property("OnCompare", &C::OnCompare, &C::SetOnCompare);
    c.Property("OnDragChange", &C::OnDragChange, &C::SetOnDragChange);
}
ZF_IMPLEMENT_CLASS(TvxHorzListBox)
ZF_IMPLEMENT_CLASS(TvxHudListBox)
ZF_IMPLEMENT_CLASS(TvxHudHorzListBox)

namespace {
constexpr float SeparatorHeight = 8;
} // namespace

// Both sides are lowered and then compared as UTF-8, so a key of several bytes has to match as a
// whole. Empty text and character 0 match nothing.
bool vxTextStartsWithChar(const std::string& Text, char32_t KeyChar) {
    if (Text.empty() || KeyChar == 0) return false;
    const std::string lowered = AnsiLowerCase(Text);
    const std::string key = AnsiLowerCase(Utf32ToUtf8(std::u32string(1, KeyChar)));
    return lowered.compare(0, key.size(), key) == 0;
}

void vxPaintItemDesignOutline(TvxVisualObject* Item) {
    TvxCanvas* canvas = Item->Canvas();
    if (!canvas) return;
    canvas->SetStrokeDash(vxDashDash);
    canvas->SetStrokeThickness(1);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetSolidColor(0xA0909090);
    const TvxRect r = Item->LocalRect();
    // Half a unit inwards, so the one unit line falls on whole pixels.
    canvas->DrawRect({r.Left + 0.5f, r.Top + 0.5f, r.Right - 0.5f, r.Bottom - 0.5f}, 0, 0, AllCorners,
                     Item->AbsoluteOpacity(), vxCornerRound);
    // The canvas is shared with whatever is painted next, so the dash must not stay set.
    canvas->SetStrokeDash(vxDashSolid);
}

// --- TvxListBoxItem ---------------------------------------------------------------------------------------

TvxListBoxItem::TvxListBoxItem(TComponent* AOwner) : TvxTextControl(AOwner) {
    // A new item waits far outside the view until the list's layout gives it a place.
    FPosition->SetPoint({5000, 5000});
    FTextAlign = vxTextAlignNear;
    SetAutoTranslate(true);
    SetHeight(19);
    SetWidth(19);
    // The mouse passes through the items to the list, which finds the item itself with
    // ItemByPoint.
    SetHitTest(false);
}

// Walks up to the nearest list. Items under a combo box reach the combo first and get the list
// that it holds. An item without such a parent gets null, which the callers here test for.
TvxListBox* TvxListBoxItem::ListBox() const {
    for (TvxObject* p = Parent(); p; p = p->Parent()) {
        if (auto* list = dynamic_cast<TvxListBox*>(p)) return list;
        if (auto* combo = dynamic_cast<TvxComboBox*>(p)) return combo->ListBox();
    }
    return nullptr;
}

// A lone "-" makes a separator unless the style's text part forbids it. Before a style is applied
// there is no text part, and the text alone decides.
bool TvxListBoxItem::IsSeparator() { return Text() == "-" && (!FTextPart || FTextPart->AllowSeparator()); }

// The whole chain is searched for a combo box before the list counts, so an item inside a combo's
// list reports the combo as its parent.
TComponent* TvxListBoxItem::GetParentComponent() const {
    for (TvxObject* p = Parent(); p; p = p->Parent())
        if (auto* combo = dynamic_cast<TvxComboBox*>(p)) return combo;
    if (TvxListBox* list = ListBox()) return list;
    return TvxTextControl::GetParentComponent();
}

void TvxListBoxItem::ShowDesignDropDown() {
    for (TvxObject* p = Parent(); p; p = p->Parent())
        if (auto* combo = dynamic_cast<TvxComboBox*>(p)) {
            // The popup is opened only when it is hidden, so that selecting a second item in it
            // does not click it again.
            if (combo->Popup() && combo->Popup()->DesignHide()) combo->DesignClick();
            return;
        }
}

void TvxListBoxItem::DesignSelect() {
    TvxTextControl::DesignSelect();
    ShowDesignDropDown();
}

void TvxListBoxItem::DesignInsert() {
    TvxTextControl::DesignInsert();
    ShowDesignDropDown();
}

void TvxListBoxItem::DragEnd() {
    TvxTextControl::DragEnd();
    DragLeave();
    // The list must not keep pointing at a drop target once the drag is over.
    if (TvxListBox* list = ListBox()) list->FDropTargetItem = nullptr;
}

bool TvxListBoxItem::EnterChildren(TvxVisualObject* AObject) {
    TvxTextControl::EnterChildren(AObject);
    if (TvxListBox* list = ListBox()) {
        // With MultiSelect, SetItemIndex adds to the selection and does not replace it, so the
        // other items are cleared first.
        if (list->MultiSelect()) list->ClearSelection();
        list->SetItemIndex(list->IndexOfItem(this));
    }
    return true;
}

void TvxListBoxItem::Paint() {
    TvxTextControl::Paint();
    if (SceneDesignTime() && !Locked() && !FInPaintTo) vxPaintItemDesignOutline(this);
}

void TvxListBoxItem::ApplyStyle() {
    TvxTextControl::ApplyStyle();
    // The base may have found the text part already; it is looked up only when still missing.
    if (!FTextPart) FTextPart = dynamic_cast<TvxText*>(FindResource("text"));
    FCheckBox = dynamic_cast<TvxCheckBox*>(FindResource("check"));
    if (FCheckBox) {
        FCheckBox->SetHitTest(false);
        // The state is set before the handler is attached, so applying a style does not look like
        // a click on the box.
        FCheckBox->SetIsChecked(FIsChecked);
        FCheckBox->SetOnChange([this](TObject* Sender) { CheckBoxChange(Sender); });
        TvxListBox* list = ListBox();
        FCheckBox->SetVisible(list && list->ShowCheckboxes() && !IsSeparator());
        // An empty colour leaves the style's own checkmark colour.
        if (!FCheckboxColor.empty()) FCheckBox->SetCheckmarkColor(FCheckboxColor);
    }
}

void TvxListBoxItem::FreeStyle() {
    // Both parts belong to the style that the base is about to free, so the pointers go first.
    FCheckBox = nullptr;
    FTextPart = nullptr;
    TvxTextControl::FreeStyle();
}

void TvxListBoxItem::CheckBoxChange(TObject*) {
    if (!FCheckBox) return;
    // The flag is taken over before the list is told, so an OnChangeCheck handler already reads
    // the new state from the item it receives.
    FIsChecked = FCheckBox->IsChecked();
    TvxListBox* list = ListBox();
    if (!list) return;
    list->SetFocus();
    list->SetItemIndex(list->IndexOfItem(this));
    if (list->OnChangeCheck()) list->OnChangeCheck()(this);
}

void TvxListBoxItem::SetCheckboxColor(const std::string& Value) {
    if (FCheckboxColor == Value) return;
    FCheckboxColor = Value;
    if (FCheckBox) FCheckBox->SetCheckmarkColor(Value);
}

void TvxListBoxItem::SetIsChecked(bool Value) {
    if (FIsChecked == Value) return;
    // The item's own flag holds the state, so it is kept while there is no style, and ApplyStyle
    // passes it to a new check box.
    FIsChecked = Value;
    if (FCheckBox) FCheckBox->SetIsChecked(Value);
}

// Changes the flag and then lets the list follow. In single mode, selecting an item makes it
// current, and deselecting the current one sets the index to -1; with MultiSelect just the
// highlight is renewed.
void TvxListBoxItem::SetIsSelected(bool Value) {
    if (FIsSelected == Value) return;
    // A separator stays unselected. In single mode, making one current through SetItemIndex
    // therefore ends with the index at -1.
    FIsSelected = Value && !IsSeparator();
    TvxListBox* list = ListBox();
    if (!list) return;
    if (!list->MultiSelect()) {
        const int index = list->IndexOfItem(this);
        if (FIsSelected) {
            // SetItemIndex calls back into this setter for the same item, finds the flag already
            // set and goes no deeper.
            list->SetItemIndex(index);
            return;
        }
        if (index == list->ItemIndex()) {
            list->SetItemIndex(-1);
            return;
        }
    }
    list->UpdateSelection();
}

// --- TvxListBox -------------------------------------------------------------------------------------------

TvxListBox::TvxListBox(TComponent* AOwner) : TvxScrollBox(AOwner) {
    SetCanFocused(true);
    SetAutoCapture(true);
    FFill = new TvxBrush(vxBrushSolid, 0xFF404040);
    FFill->SetOnChanged([this](TObject* S) { StyleChanged(S); });
    FStroke = new TvxBrush(vxBrushSolid, 0xFF505050);
    FStroke->SetOnChanged([this](TObject* S) { StyleChanged(S); });
    FAlternatingFill = new TvxBrush(vxBrushSolid, 0x20000000);
    // The items are placed by LayoutVertical and LayoutHorizontal, so the default alignment of the
    // content is turned off.
    FContent->SetDisableDefaultAlign(true);
    SetWidth(100);
    SetHeight(100);
}

TvxListBox::~TvxListBox() {
    delete FFill;
    delete FStroke;
    delete FAlternatingFill;
}

void TvxListBox::BeforeDestruction() {
    // The clones are children of the style; the style goes with the children.
    FSelectionClones.clear();
    FSelectionPart = nullptr;
    // From here on UpdateSelection finds no selection part and returns at once, whatever the base
    // does while the children go.
    FAnchorItem = FDropTargetItem = nullptr;
    TvxScrollBox::BeforeDestruction();
}

void TvxListBox::StyleChanged(TObject*) {
    // The style's background holds copies of the two brushes, so applying the style again is what
    // carries a changed colour to it.
    if (FStyleObject) ApplyStyle();
    Repaint();
}

Variant TvxListBox::GetData() {
    TvxListBoxItem* item = Selected();
    return Variant(item ? item->Text() : std::string());
}

// Data replaces the text of the selected item and does not search for an item with that text; with
// no selection it is dropped.
void TvxListBox::SetData(const Variant& Value) {
    if (TvxListBoxItem* item = Selected()) item->SetText(Value.AsString());
}

void TvxListBox::AddObject(TvxObject* AObject) {
    // Items added to the list itself are passed on to the content, since index, layout and
    // selection look only there. Other objects stay with the scroll box.
    if (FContent && (dynamic_cast<TvxListBoxItem*>(AObject) || dynamic_cast<TvxSelectionItem*>(AObject)))
        FContent->AddObject(AObject);
    else TvxScrollBox::AddObject(AObject);
}

// Counts all children of the content, also those that are no list items, so ItemByIndex can return
// null for an index below Count.
int TvxListBox::Count() { return FContent ? FContent->ChildrenCount() : 0; }

TvxListBoxItem* TvxListBox::ItemByIndex(int Index) {
    if (!FContent || Index < 0 || Index >= FContent->ChildrenCount()) return nullptr;
    return dynamic_cast<TvxListBoxItem*>(FContent->Children(Index));
}

TvxListBoxItem* TvxListBox::Selected() { return ItemByIndex(FItemIndex); }

int TvxListBox::IndexOfItem(TvxObject* Item) {
    // An item nested deeper, or one of another list, has an index that means nothing here and
    // gives -1.
    return Item && FContent && Item->Parent() == FContent ? Item->Index() : -1;
}

TvxListBoxItem* TvxListBox::ItemByPoint(float X, float Y) {
    if (!FContent) return nullptr;
    // The test is made in scene coordinates, so the scroll position is already accounted for. The
    // first hit in child order wins.
    const TvxPoint p = LocalToAbsolute({X, Y});
    for (int i = 0; i < FContent->ChildrenCount(); ++i) {
        auto* item = dynamic_cast<TvxListBoxItem*>(FContent->Children(i));
        if (item && item->AbsolutePointInObject(p.X, p.Y)) return item;
    }
    return nullptr;
}

void TvxListBox::SelectRange(TvxListBoxItem* Item1, TvxListBoxItem* Item2) {
    if (!Item1 || !Item2) return;
    const int lo = std::min(IndexOfItem(Item1), IndexOfItem(Item2));
    const int hi = std::max(IndexOfItem(Item1), IndexOfItem(Item2));
    // The loop runs over the whole list, so items outside the range are deselected. The two items
    // may come in either order, and the same item twice selects just that one.
    for (int i = 0; i < Count(); ++i)
        if (TvxListBoxItem* item = ItemByIndex(i)) item->SetIsSelected(i >= lo && i <= hi);
    if (FMultiSelect) DoChange();
}

void TvxListBox::ClearSelection() {
    // The selected items are gathered first, because deselecting one reports to the list, which
    // can change the current index and run handlers.
    std::vector<TvxListBoxItem*> selected;
    for (int i = 0; i < Count(); ++i)
        if (TvxListBoxItem* item = ItemByIndex(i); item && item->IsSelected()) selected.push_back(item);
    for (TvxListBoxItem* item : selected) item->SetIsSelected(false);
}

void TvxListBox::SelectAll() {
    for (int i = 0; i < Count(); ++i)
        if (TvxListBoxItem* item = ItemByIndex(i)) item->SetIsSelected(true);
}

void TvxListBox::Exchange(TvxListBoxItem* Item1, TvxListBoxItem* Item2) {
    if (!FContent || IndexOfItem(Item1) < 0 || IndexOfItem(Item2) < 0) return;
    // The current index follows its item: with item 1 current, exchanging 1 and 4 makes it 4. It
    // must be worked out before the children swap places.
    if (IndexOfItem(Item1) == FItemIndex) FItemIndex = IndexOfItem(Item2);
    else if (IndexOfItem(Item2) == FItemIndex) FItemIndex = IndexOfItem(Item1);
    FContent->Exchange(Item1, Item2);
}

void TvxListBox::DoChange() {
    // Here the handler receives the list as sender, while SetItemIndex passes the selected item,
    // or null.
    if (FOnChange) FOnChange(this);
}

// Moves the current item, scrolls it into view, selects it and reports the change. An index
// without an item, such as -1, is kept and means no selection.
void TvxListBox::SetItemIndex(int Value) {
    if (FItemIndex == Value) return;
    if (!FMultiSelect)
        if (TvxListBoxItem* old = Selected()) old->SetIsSelected(false);
    FItemIndex = Value;
    TvxListBoxItem* item = Selected();
    TvxScrollBar* v = FVScrollBar;
    TvxScrollBar* h = FHScrollBar;
    // Inside BeginUpdate the items are not laid out yet: their places would scroll the list anywhere.
    if (item && FContent && FStyleContent && !IsUpdating()) {
        const float cy = FContent->Position()->Y(), cx = FContent->Position()->X();
        const float iy = item->Position()->Y(), ix = item->Position()->X();
        TvxBounds* pad = item->Padding();
        if (v) {
            // b is the lower edge of the item as it is now scrolled. With a view of height 100 at
            // 0, content at -40 and an item at 130 of height 19, b is 109, and the bar moves on by
            // 9.
            const float b = iy + cy + pad->Top() + pad->Bottom() + item->Height();
            const float vh = FStyleContent->Height(), vy = FStyleContent->Position()->Y();
            if (vh + vy < b) v->SetValue(v->Value() + b - vy - vh);
            // The content's position is read again and not taken from cy, since the line above may
            // just have scrolled it. An item higher than the view thus ends with its top in sight.
            if (vy > iy + FContent->Position()->Y()) v->SetValue(iy + FContent->Position()->Y() + v->Value() - vy);
        }
        if (h) {
            const float r = ix + cx + pad->Left() + pad->Right() + item->Width();
            const float vw = FStyleContent->Width(), vx = FStyleContent->Position()->X();
            // The same is done sideways with the item's right and left edges.
            if (vw + vx < r) h->SetValue(h->Value() + r - vx - vw);
            if (ix + FContent->Position()->X() < 0) h->SetValue(ix + FContent->Position()->X() + h->Value() - vx);
        }
    }
    // The item is fetched anew, as scrolling may have run other code. With MultiSelect this adds
    // the item to those already selected.
    if ((item = Selected())) item->SetIsSelected(true);
    if (!IsUpdating()) {
        // The binding is brought up to date before the handler runs. Inside BeginUpdate both are
        // left out.
        UpdateBinding();
        if (FOnChange) FOnChange(Selected());
    }
    UpdateSelection();
}

// Collects the rectangles of the selected items in view, sees to it that there is a copy of the
// style's selection part for each, and hides the copies left over.
void TvxListBox::UpdateSelection() {
    if (!FSelectionPart || !FContent) return;
    auto* parent = dynamic_cast<TvxVisualObject*>(FSelectionPart->Parent());
    if (!parent) return;
    std::vector<TvxRect> rects;
    const TvxRect mine = UpdateRect();
    bool previousSelected = false;
    for (int i = 0; i < Count(); ++i) {
        TvxListBoxItem* item = ItemByIndex(i);
        const bool selected = item && item->IsSelected();
        if (selected) {
            TvxRect common;
            // Selected items outside the visible area get no copy, so a long list with everything
            // selected needs few of them.
            if (vxIntersectRect(common, item->UpdateRect(), mine)) {
                const TvxPoint p = parent->AbsoluteToLocal(item->LocalToAbsolute({0, 0}));
                const TvxRect r{p.X, p.Y, p.X + item->Width(), p.Y + item->Height()};
                // Neighbours in a run share one rectangle: with items 2, 3, 4 and 6 selected in
                // one column, two copies are used, one over 2 to 4 and one over 6.
                if (previousSelected && !rects.empty()) rects.back() = vxUnionRect(rects.back(), r);
                else rects.push_back(r);
            }
        }
        previousSelected = selected;
    }
    while (FSelectionClones.size() < rects.size()) {
        auto* clone = dynamic_cast<TvxVisualObject*>(FSelectionPart->Clone(this));
        if (!clone) return;
        // The copy loses the resource name, so that looking up "selection" keeps finding the
        // style's own part.
        clone->SetResourceName("");
        FSelectionClones.push_back(clone);
        parent->AddObject(clone);
        clone->SetStored(false);
    }
    // When the selection is to be hidden without focus, the copies are kept and merely made
    // invisible, ready for the focus to return.
    const bool show = !FHideSelectionUnfocused || IsFocused();
    for (size_t k = 0; k < FSelectionClones.size(); ++k) {
        TvxVisualObject* clone = FSelectionClones[k];
        if (k >= rects.size()) {
            clone->SetVisible(false);
            continue;
        }
        clone->SetVisible(show);
        if (show) {
            const TvxRect& r = rects[k];
            clone->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        }
    }
}

int TvxListBox::CompareItems(TvxObject* Item1, TvxObject* Item2) {
    auto* a = dynamic_cast<TvxListBoxItem*>(Item1);
    auto* b = dynamic_cast<TvxListBoxItem*>(Item2);
    // Children that are no list items count as equal to everything.
    if (!a || !b) return 0;
    if (FOnCompare) return FOnCompare(a, b);
    // Without a handler the texts are compared without regard to case.
    return AnsiCompareText(a->Text(), b->Text());
}

void TvxListBox::SortItems() {
    if (!FSorted || !FContent) return;
    FContent->SortChildren([this](TvxObject* a, TvxObject* b) { return CompareItems(a, b); });
}

// Adds up ItemHeight and not the items' real heights, one row per item: three items and a
// separator at ItemHeight 20 give 68. With ItemHeight 0 only separators count.
float TvxListBox::ContentHeight() {
    float total = 0;
    for (int i = 0; i < Count(); ++i)
        if (TvxListBoxItem* item = ItemByIndex(i)) total += item->IsSeparator() ? SeparatorHeight : FItemHeight;
    return total;
}

TvxRect TvxListBox::GetContentBounds() {
    TvxRect result = LocalRect();
    // Inside an update, or before there is a style, nothing is laid out and the list's own
    // rectangle is the answer.
    if (IsUpdating() || !FStyleContent) return result;
    const TvxRect v = FStyleContent->LocalRect();
    if (FContent) {
        // Sorting comes before the layout, since the places follow from the child order.
        SortItems();
        if (!FMultiSelect)
            if (TvxListBoxItem* item = Selected()) item->SetIsSelected(true);
        if (FListStyle == vxListVertical) LayoutVertical(v, result);
        else LayoutHorizontal(v, result);
    }
    // The highlight is placed from the items' bounds, so it has to follow the layout.
    UpdateSelection();
    return result;
}

float TvxListBox::SeparatorRowHeight() const {
    return SeparatorHeight;
}

// Fills rows from left to right in two passes: the first gives the items of a row a common height,
// the second sets their places from those heights.
void TvxListBox::LayoutVertical(const TvxRect& V, TvxRect& Result) {
    const int n = FContent->ChildrenCount();
    if (FItemWidth != 0) {
        // A fixed item width decides the columns and overwrites FColumns: a view 200 wide with
        // items of 64 gives 3. One column is the least, even when the item is wider than the view.
        FColumns = std::max(1, static_cast<int>(std::trunc((V.Right - V.Left) / FItemWidth)));
        for (int i = 0; i < n; ++i)
            if (TvxVisualObject* child = FContent->Children(i)->Visual())
                child->SetBounds(child->Position()->X(), child->Position()->Y(), FItemWidth,
                                FItemHeight != 0 ? FItemHeight : child->Height());
    } else if (FItemHeight != 0) {
        for (int i = 0; i < n; ++i)
            if (TvxListBoxItem* item = ItemByIndex(i)) item->SetHeight(FItemHeight);
    }
    const int cols = FColumns;
    auto itemAt = [&](int r, int j) -> TvxListBoxItem* {
        const int index = cols * r + j;
        // Cells past the last item are empty; the last row may be short.
        return index < n ? ItemByIndex(index) : nullptr;
    };
    auto paddedHeight = [](TvxListBoxItem* item) {
        return item->Padding()->Top() + item->Height() + item->Padding()->Bottom();
    };
    // Rounds up: 7 items in 3 columns make 6 / 3 + 1 = 3 rows.
    const int rows = n > 0 ? (n - 1) / cols + 1 : 0;
    float total = 0;
    for (int r = 0; r < rows; ++r) {
        float rowHeight = 0;
        for (int j = 0; j < cols; ++j)
            if (TvxListBoxItem* item = itemAt(r, j)) rowHeight = std::max(rowHeight, paddedHeight(item));
        bool lastSeparator = false;
        for (int j = 0; j < cols; ++j)
            if (TvxListBoxItem* item = itemAt(r, j)) {
                lastSeparator = item->IsSeparator();
                // Each item is stretched to the row's height less its own padding, so that items
                // with different padding still fill the row.
                item->SetHeight(lastSeparator ? SeparatorRowHeight()
                                              : rowHeight - item->Padding()->Top() - item->Padding()->Bottom());
            }
        total += lastSeparator ? SeparatorRowHeight() : rowHeight;
    }
    FContent->SetHeight(total);
    // Without a fixed width the columns share the view evenly, 300 in 3 columns giving 100 each.
    const float w = FItemWidth != 0 ? FItemWidth : (V.Right - V.Left) / cols;
    total = 0;
    for (int r = 0; r < rows; ++r) {
        float rowHeight = 0;
        for (int j = 0; j < cols; ++j)
            if (TvxListBoxItem* item = itemAt(r, j)) {
                TvxBounds* pad = item->Padding();
                item->SetBounds(pad->Left() + w * j, pad->Top() + total, w - pad->Left() - pad->Right(),
                                item->Height());
                rowHeight = std::max(rowHeight, paddedHeight(item));
            }
        total += rowHeight;
    }
    // An empty list reports the view itself, so there is nothing to scroll.
    if (total > 0) Result = {V.Left, V.Top, V.Right, V.Top + total};
    else Result = V;
    // With a fixed width the content is as wide as its columns: 3 x 64 = 192 in a view of 200.
    if (FItemWidth != 0) Result.Right = V.Left + FItemWidth * FColumns;
}

// The counterpart of LayoutVertical with the axes exchanged: items run downwards in strips, the
// strips go from left to right, and FColumns is the number of items in one strip.
void TvxListBox::LayoutHorizontal(const TvxRect& V, TvxRect& Result) {
    const int n = FContent->ChildrenCount();
    const float vh = V.Bottom - V.Top;
    if (FItemHeight != 0) {
        FColumns =
            std::max(1, static_cast<int>(std::trunc((vh - Padding()->Top() - Padding()->Bottom()) / FItemHeight)));
        for (int i = 0; i < n; ++i)
            if (TvxVisualObject* child = FContent->Children(i)->Visual())
                child->SetBounds(child->Position()->X(), child->Position()->Y(),
                                FItemWidth != 0 ? FItemWidth : child->Width(), FItemHeight);
    } else if (FItemWidth != 0) {
        for (int i = 0; i < n; ++i)
            if (TvxVisualObject* child = FContent->Children(i)->Visual()) child->SetWidth(FItemWidth);
    }
    const int cols = FColumns;
    auto itemAt = [&](int r, int j) -> TvxListBoxItem* {
        const int index = cols * r + j;
        return index < n ? ItemByIndex(index) : nullptr;
    };
    auto paddedWidth = [](TvxListBoxItem* item) {
        return item->Padding()->Left() + item->Width() + item->Padding()->Right();
    };
    const int strips = n > 0 ? (n - 1) / cols + 1 : 0;
    float total = 0;
    for (int r = 0; r < strips; ++r) {
        float colWidth = 0;
        for (int j = 0; j < cols; ++j)
            if (TvxListBoxItem* item = itemAt(r, j)) colWidth = std::max(colWidth, paddedWidth(item));
        for (int j = 0; j < cols; ++j)
            if (TvxListBoxItem* item = itemAt(r, j))
                item->SetWidth(colWidth - item->Padding()->Left() - item->Padding()->Right());
        total += colWidth;
    }
    // An index past the end falls back to the last child, or to -1 in an empty list. The field is
    // set directly, so no change is reported from inside a layout.
    if (FItemIndex > Count() - 1) FItemIndex = Count() - 1;
    // Without a fixed height a strip divides the view's height evenly among its items.
    const float hc = FItemHeight != 0 ? FItemHeight : vh / cols;
    total = 0;
    for (int r = 0; r < strips; ++r) {
        float colWidth = 0;
        for (int j = 0; j < cols; ++j)
            if (TvxListBoxItem* item = itemAt(r, j)) {
                TvxBounds* pad = item->Padding();
                item->SetBounds(pad->Left() + total, pad->Top() + hc * j, item->Width(),
                                hc - pad->Top() - pad->Bottom());
                colWidth = std::max(colWidth, paddedWidth(item));
            }
        total += colWidth;
    }
    Result = V;
    // The content grows to the right with its strips; an empty list keeps the view's width.
    if (total > 0) Result.Right = V.Left + total;
    if (FItemHeight != 0) Result.Bottom = V.Top + FItemHeight * FColumns;
}

void TvxListBox::PaintAlternatingRows(TObject*, TvxCanvas* Canvas, const TvxRect& ARect) {
    if (!FAlternatingRowBackground || !FContent || !FStyleContent || !Canvas || Count() == 0) return;
    Canvas->Fill()->Assign(FAlternatingFill);
    const float width = FStyleContent->Width();
    for (int r = 1; r <= Count() / FColumns; r += 2) {
        TvxListBoxItem* item = ItemByIndex(std::min(FColumns * r, Count() - 1));
        if (!item) continue;
        // The item's place is taken through scene coordinates into those of the style's content
        // part, so the stripe moves along when the list scrolls.
        const TvxPoint p = FStyleContent->AbsoluteToLocal(item->LocalToAbsolute({0, 0}));
        const TvxRect stripe{p.X, p.Y, p.X + width, p.Y + item->Height()};
        TvxRect common;
        if (vxIntersectRect(common, stripe, ARect))
            Canvas->FillRect(stripe, 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    }
}

void TvxListBox::ApplyStyle() {
    TvxScrollBox::ApplyStyle();
    // Runs before the content part is painted, so the stripes lie under the items.
    if (FStyleContent)
        FStyleContent->SetOnBeforePaint(
            [this](TObject* S, TvxCanvas* C, const TvxRect& R) { PaintAlternatingRows(S, C, R); });
    // The old copies were children of the previous style, so they are forgotten and not freed.
    FSelectionClones.clear();
    TvxObject* selection = FindResource("selection");
    FSelectionPart = selection ? selection->Visual() : nullptr;
    if (FSelectionPart) {
        // The style's own part serves only as a pattern; what is seen are its copies.
        FSelectionPart->SetVisible(false);
        UpdateSelection();
    }
    if (TvxObject* alt = FindResource("AlternatingRowBackground")) {
        // A brush in the style takes the place of the default stripe colour. When the resource is
        // a visual object, it is there to be read and not shown.
        if (auto* brush = dynamic_cast<TvxBrushObject*>(alt)) FAlternatingFill->Assign(brush->Brush());
        if (TvxVisualObject* visual = alt->Visual()) visual->SetVisible(false);
    }
    if (auto* back = dynamic_cast<TvxRectangle*>(FindResource("background"))) {
        back->Fill()->Assign(FFill);
        back->Stroke()->Assign(FStroke);
    }
    if (auto* rect = dynamic_cast<TvxRectangle*>(selection))
        rect->Fill()->SetStyle(FHideSelection ? vxBrushNone : vxBrushSolid);
}

void TvxListBox::FreeStyle() {
    FSelectionPart = nullptr;
    // The copies go with the style, so the pointers are dropped before the base frees it.
    FSelectionClones.clear();
    TvxScrollBox::FreeStyle();
}

void TvxListBox::ContentAddObject(TvxObject* AObject) {
    TvxScrollBox::ContentAddObject(AObject);
    // Outside BeginUpdate each added item lays out the whole list again, so adding many is best
    // done inside an update.
    if (dynamic_cast<TvxListBoxItem*>(AObject) && !IsUpdating()) Realign();
}

void TvxListBox::ContentRemoveObject(TvxObject* AObject) {
    TvxScrollBox::ContentRemoveObject(AObject);
    if (dynamic_cast<TvxListBoxItem*>(AObject) && !IsUpdating()) Realign();
}

// Runs while the item is still a child, because its index is needed below.
void TvxListBox::ContentBeforeRemoveObject(TvxObject* AObject) {
    TvxScrollBox::ContentBeforeRemoveObject(AObject);
    auto* item = dynamic_cast<TvxListBoxItem*>(AObject);
    if (!item) return;
    if (FAnchorItem == item) FAnchorItem = nullptr;
    if (FDropTargetItem == item) FDropTargetItem = nullptr;
    // An item leaving above the current one shifts it up: with index 5, removing item 2 makes it
    // 4. Removing the current item itself keeps the index, which then means the item that
    // followed.
    if (IndexOfItem(item) < FItemIndex) {
        --FItemIndex;
        UpdateSelection();
    }
    // Deselected without the setter: the list's state is not to move while a child leaves.
    item->FIsSelected = false;
}

void TvxListBox::HScrollChange(TObject* Sender) {
    TvxScrollBox::HScrollChange(Sender);
    // The copies are placed from the items' scrolled positions, so scrolling has to place them
    // anew.
    UpdateSelection();
}

void TvxListBox::VScrollChange(TObject* Sender) {
    TvxScrollBox::VScrollChange(Sender);
    UpdateSelection();
}

void TvxListBox::EnterFocus() {
    TvxScrollBox::EnterFocus();
    // Focus matters to the highlight only when it is hidden without focus.
    if (FHideSelectionUnfocused && Selected()) UpdateSelection();
}

void TvxListBox::KillFocus() {
    TvxScrollBox::KillFocus();
    if (FHideSelectionUnfocused && Selected()) UpdateSelection();
}

void TvxListBox::Clear() {
    // Inside the update the removed items do not each cause a layout.
    BeginUpdate();
    try {
        // Set directly and before the items go, so no change is reported and
        // ContentBeforeRemoveObject finds nothing to shift.
        FItemIndex = -1;
        FAnchorItem = FDropTargetItem = nullptr;
        if (FContent) FContent->DeleteChildren();
        FVScrollPos = FHScrollPos = 0;
    } catch (...) {
        // The update must end on this path too, or the list would stay without layout.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Searches from the top each time, not from the current item, so the same key pressed again stays
// on the first match.
int TvxListBox::FindByFirstLetter(char32_t KeyChar) {
    for (int i = 0; i < Count(); ++i) {
        TvxListBoxItem* item = ItemByIndex(i);
        if (item && !item->Text().empty() && vxTextStartsWithChar(item->Text(), KeyChar)) return i;
    }
    return -1;
}

// Moves the current item for key codes 35 .. 40 and returns true for them even when it is at the
// end and nothing moves, so that KeyDown uses the key up. With MultiSelect the old selection is
// cleared first.
bool TvxListBox::MoveByKey(uint16_t Key) {
    if (Key < 35 || Key > 40) return false;
    if (FMultiSelect) ClearSelection();
    const int count = Count();
    switch (Key) {
    // With 10 items in 3 columns this goes to item 7.
    case 35: SetItemIndex(std::max(0, count - FColumns)); break; // fewer items than columns: the first
    case 36: SetItemIndex(0); break;
    case 37:
        if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
        break;
    case 38:
        // Goes back by one row, stopping at the first item: from 1 in 3 columns it goes to 0.
        if (FItemIndex > 0) SetItemIndex(std::max(0, FItemIndex - FColumns));
        break;
    case 39:
        if (FItemIndex < count - 1) SetItemIndex(FItemIndex + 1);
        break;
    case 40:
        // Goes on by one row, stopping at the last item: with 10 items in 3 columns, 8 leads to 9.
        if (FItemIndex < count - 1) SetItemIndex(std::min(count - 1, FItemIndex + FColumns));
        break;
    }
    return true;
}

void TvxListBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxScrollBox::KeyDown(Key, KeyChar, Shift);
    // An empty list leaves the key untouched for others.
    if (Count() == 0) return;
    if (KeyChar != 0) {
        if (const int found = FindByFirstLetter(KeyChar); found >= 0) SetItemIndex(found);
        // The character is used up even when no item starts with it.
        KeyChar = 0;
    }
    if (MoveByKey(Key)) Key = 0;
}

void TvxListBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxScrollBox::MouseDown(Button, Shift, X, Y);
    // With mouse tracking a press may be the start of a scroll, so choosing an item waits for
    // MouseUp.
    if (Button != mbLeft || FMouseTracking) return;
    if (TvxListBoxItem* item = ItemByPoint(X, Y)) {
        if (FMultiSelect) {
            if (Shift.Contains(ssCtrl)) {
                // With Ctrl the one item is turned on or off and the current index stays.
                item->SetIsSelected(!item->IsSelected());
                DoChange();
            } else if (Shift.Contains(ssShift)) {
                // With Shift the range runs from the current item to the one clicked, so it must
                // be selected before the index moves.
                SelectRange(Selected(), item);
                SetItemIndex(IndexOfItem(item));
            } else {
                // A plain click selects the item alone; the range of one clears the rest.
                SelectRange(item, item);
                SetItemIndex(IndexOfItem(item));
            }
            // The place where a drag with the button held starts its range in MouseMove.
            FAnchorItem = item;
        } else if (IndexOfItem(item) != FItemIndex) {
            SetItemIndex(IndexOfItem(item));
        } else if (FAllowDrag && FScene) {
            // Reached when the item pressed is already current: the first press selects, the next
            // one drags. The picture belongs to this method and is freed once the drag call
            // returns or throws.
            TvxBitmap* shot = MakeScreenshot();
            try {
                FScene->BeginDragWithBitmap(Selected(), shot);
            } catch (...) {
                if (shot) shot->Free();
                throw;
            }
            if (shot) shot->Free();
        }
        // The items take no mouse input themselves, so the list raises their click.
        if (item->OnClick()) item->OnClick()(item);
    }
    FMouseSelecting = true;
}

void TvxListBox::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxScrollBox::MouseMove(Shift, X, Y, Dx, Dy);
    if (!Shift.Contains(ssLeft) || !FMouseSelecting) return;
    TvxListBoxItem* item = ItemByPoint(X, Y);
    // Nothing happens until the pointer reaches another item, so small moves within one do not
    // toggle it again and again.
    if (!item || IndexOfItem(item) == FItemIndex) return;
    if (FMultiSelect) {
        if (Shift.Contains(ssCtrl)) item->SetIsSelected(!item->IsSelected());
        else SelectRange(FAnchorItem, item);
    }
    SetItemIndex(IndexOfItem(item));
}

void TvxListBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // Read before the base handles the release, which may reset it.
    const bool scrolled = FLastDelta.X != 0 || FLastDelta.Y != 0;
    TvxScrollBox::MouseUp(Button, Shift, X, Y);
    FAnchorItem = nullptr;
    // In tracking mode a release without scrolling counts as a tap and selects the item; after a
    // scroll the selection stays.
    if (FMouseTracking && !scrolled)
        if (TvxListBoxItem* item = ItemByPoint(X, Y)) SetItemIndex(IndexOfItem(item));
    FMouseSelecting = false;
}

void TvxListBox::DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) {
    Accept = false;
    TvxScrollBox::DragOver(Data, Point, Accept);
    auto* source = dynamic_cast<TvxListBoxItem*>(Data.Source);
    // Only items of this list can be dropped here; for other sources the answer of the base
    // stands.
    if (!source || IndexOfItem(source) < 0) return;
    const TvxPoint local = AbsoluteToLocal(Point);
    TvxListBoxItem* item = ItemByPoint(local.X, local.Y);
    if (item && item == FDropTargetItem) {
        Accept = true;
    } else if (item) {
        // The old target gives up its mark before the new one takes it, so one item at most is
        // marked.
        if (FDropTargetItem) FDropTargetItem->DragLeave();
        FDropTargetItem = item;
        item->DragEnter(Data, Point);
        Accept = true;
    } else {
        Accept = false;
    }
    // The dragged item is the current one, so dropping on it would exchange it with itself.
    if (FDropTargetItem && IndexOfItem(FDropTargetItem) == FItemIndex) Accept = false;
}

void TvxListBox::DragDrop(const TvxDragObject& Data, const TvxPoint& Point) {
    TvxScrollBox::DragDrop(Data, Point);
    if (FDropTargetItem) {
        FDropTargetItem->DragLeave();
        FDropTargetItem = nullptr;
    }
    // Only an item of this list is swapped; other sources were for the OnDragDrop handler alone.
    auto* source = dynamic_cast<TvxListBoxItem*>(Data.Source);
    if (!source || IndexOfItem(source) < 0) return;
    const TvxPoint local = AbsoluteToLocal(Point);
    TvxListBoxItem* item = ItemByPoint(local.X, local.Y);
    if (!item) return;
    // The handler runs before the exchange and still sees the old order.
    if (FOnDragChange) FOnDragChange(source, item, true);
    Exchange(source, item);
}

void TvxListBox::SetAllowDrag(bool Value) {
    if (FAllowDrag == Value) return;
    FAllowDrag = Value;
    if (Value) SetDragDisableHighlight(true);
}

void TvxListBox::SetAlternatingRowBackground(bool Value) {
    if (FAlternatingRowBackground == Value) return;
    FAlternatingRowBackground = Value;
    Repaint();
}

void TvxListBox::SetColumns(int Value) {
    // The layouts divide by the number of columns, so it is at least 1.
    if (Value <= 0) Value = 1;
    if (FColumns == Value) return;
    FColumns = Value;
    Realign();
}

void TvxListBox::SetFill(TvxBrush* Value) { FFill->Assign(Value); }
void TvxListBox::SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }

void TvxListBox::SetItemWidth(float Value) {
    if (FItemWidth == Value) return;
    FItemWidth = Value;
    Realign();
}

void TvxListBox::SetItemHeight(float Value) {
    if (FItemHeight == Value) return;
    FItemHeight = Value;
    Realign();
}

void TvxListBox::SetListStyle(TvxListStyle Value) {
    if (FListStyle == Value) return;
    FListStyle = Value;
    Realign();
}

void TvxListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value) return;
    FMultiSelect = Value;
    // The mode is already off here, so deselecting the current item also sets the index to -1.
    if (!Value) ClearSelection();
}

void TvxListBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    // The sorting itself happens in the layout. Turning it off leaves the items in the order they
    // have.
    Realign();
}

namespace {
void ShowItemCheckBoxes(TvxObject* Parent, bool Show) {
    for (int i = 0; i < Parent->ChildrenCount(); ++i) {
        auto* item = dynamic_cast<TvxListBoxItem*>(Parent->Children(i));
        if (!item) continue;
        // An item without a style has no check box yet; ApplyStyle sets its visibility later by
        // the same rule.
        if (item->CheckBox()) item->CheckBox()->SetVisible(Show && !item->IsSeparator());
        // Items can hold further items, so their children are visited too.
        ShowItemCheckBoxes(item, Show);
    }
}
} // namespace

void TvxListBox::SetShowCheckboxes(bool Value) {
    if (FShowCheckboxes == Value) return;
    FShowCheckboxes = Value;
    if (FContent) ShowItemCheckBoxes(FContent, Value);
}

TvxHorzListBox::TvxHorzListBox(TComponent* AOwner) : TvxListBox(AOwner) {
    SetResource("listboxstyle");
    // The field is set directly, so no layout starts during construction.
    FListStyle = vxListHorizontal;
}

// The base constructor has set the plain list style, which is replaced here.
TvxHudHorzListBox::TvxHudHorzListBox(TComponent* AOwner) : TvxHorzListBox(AOwner) { SetResource("hudlistboxstyle"); }

} // namespace zf
