// The set's scroll box, the selection list, and the list's rows, layout, highlight and look.
#include "controls/mac_list_box.h"

#include <algorithm>
#include <cmath>

#include "rtl/string_utils.h"
#include "vector/controls/panels.h"
#include "vector/controls/published.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/shapes.h"

namespace zf {

// Places a list box's child rows in bands, keeps the current index and the selection in step as
// rows come and go, and draws highlights for the selected rows in view. GetContentBounds is the
// hub: it sorts, marks the current row, sets the bounds of the rows and then has UpdateSelection
// place the highlights. Whether a row is selected is kept in the row itself; the selection list is
// refilled from the rows on request, while changes made to that list are passed back to them. Look
// settings live in fields and owned brushes, which ApplyStyle copies into the parts of the loaded
// style. A raised update counter holds back layout and highlights, so batch changes go between
// BeginUpdate and EndUpdate.
ZF_PUBLISHED(TvxMacScrollBox) {
    using C = TvxMacScrollBox;
    c.Property("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false);
    c.Property("ShowHScrollbar", &C::ShowHScrollbar, &C::SetShowHScrollbar).Default(true);
    c.Property("ShowVScrollbar", &C::ShowVScrollbar, &C::SetShowVScrollbar).Default(true);
    c.Property("OnScrollVisibilityChanged", &C::OnScrollVisibilityChanged, &C::SetOnScrollVisibilityChanged);
}
ZF_IMPLEMENT_CLASS(TvxMacListBoxItems)
ZF_PUBLISHED(TvxMacListBox) {
    using C = TvxMacListBox;
    // The defaults given for the list's own fields repeat their initial values in the header, so
    // the two have to be changed together.
    c.Property("AllowDrag", &C::AllowDrag, &C::SetAllowDrag).Default(false);
    c.Property("AlternatingRowBackground", &C::AlternatingRowBackground, &C::SetAlternatingRowBackground)
        .Default(false);
    c.Property("AutoOpenSubItems", &C::AutoOpenSubItems, &C::SetAutoOpenSubItems).Default(false);
    c.Property("Columns", &C::Columns, &C::SetColumns).Default(1);
    c.Property("Corners", &C::Corners, &C::SetCorners).Default(AllCorners);
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("HideSelectionUnfocused", &C::HideSelectionUnfocused, &C::SetHideSelectionUnfocused).Default(true);
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
    c.Property("ItemWidth", &C::ItemWidth, &C::SetItemWidth).Default(0.0f);
    c.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(0.0f);
    c.Property("ListStyle", &C::ListStyle, &C::SetListStyle).Default(vxListVertical);
    c.Property("MultiSelect", &C::MultiSelect, &C::SetMultiSelect).Default(false);
    c.Property("Radius", &C::Radius, &C::SetRadius).Default(0.0f);
    c.Property("SelectionFill", &C::SelectionFill, &C::SetSelectionFill);
    c.Property("SelectionStroke", &C::SelectionStroke, &C::SetSelectionStroke);
    c.Property("ShowCheckboxes", &C::ShowCheckboxes, &C::SetShowCheckboxes).Default(true);
    c.Property("ShowSelection", &C::ShowSelection, &C::SetShowSelection).Default(true);
    c.Property("Sides", &C::Sides, &C::SetSides).Default(AllSides);
    c.Property("Sorted", &C::Sorted, &C::SetSorted).Default(false);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("StrokeThickness", &C::StrokeThickness, &C::SetStrokeThickness).Default(1.0f);
    c.Property("StrokeCap", &C::StrokeCap, &C::SetStrokeCap).Default(vxCapFlat);
    c.Property("StrokeJoin", &C::StrokeJoin, &C::SetStrokeJoin).Default(vxJoinMiter);
    c.Property("StrokeDash", &C::StrokeDash, &C::SetStrokeDash).Default(vxDashSolid);
    c.Property("Transparent", &C::Transparent, &C::SetTransparent).Default(false);
    c.Property("Resource", &C::Resource, &C::SetResource);
    c.Property("MouseTracking", &C::MouseTracking, &C::SetMouseTracking).Default(false);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("TabOrder", &C::TabOrder, &C::SetTabOrder);
    PublishBindingSource(c);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("OnChangeCheck", &C::OnChangeCheck, &C::SetOnChangeCheck);
    c.Property("OnCompare", &C::OnCompare, &C::SetOnCompare);
    c.Property("OnContentBounds", &C::OnContentBounds, &C::SetOnContentBounds);
    c.Property("OnDragChange", &C::OnDragChange, &C::SetOnDragChange);
    c.Property("OnSelectionChanged", &C::OnSelectionChanged, &C::SetOnSelectionChanged);
}

// --- TvxMacScrollBox --------------------------------------------------------------------------------------

void TvxMacScrollBox::AfterConstruction() {
    TvxScrollBox::AfterConstruction();
    // A value stored in these fields before this call is lost.
    FAutoSize = false;
    FShowHScrollbar = FShowVScrollbar = true;
    FOnScrollVisibilityChanged = nullptr;
}

// The two switches can only hide a bar. Whether a bar is needed stays the decision of the base
// layout, so the hiding has to come after it.
void TvxMacScrollBox::Realign() {
    TvxScrollBox::Realign();
    if (FHScrollBar && FHScrollBar->Visible() && !FShowHScrollbar) FHScrollBar->SetVisible(false);
    if (FVScrollBar && FVScrollBar->Visible() && !FShowVScrollbar) FVScrollBar->SetVisible(false);
}

void TvxMacScrollBox::ContentSizeChanged() {
    TvxScrollBox::ContentSizeChanged();
    // Runs on each content size change, after the base has dealt with it, whether or not a bar
    // came or went.
    if (FOnScrollVisibilityChanged) FOnScrollVisibilityChanged(this);
}

void TvxMacScrollBox::SetShowHScrollbar(bool Value) {
    if (FShowHScrollbar == Value) return;
    FShowHScrollbar = Value;
    Realign();
}

void TvxMacScrollBox::SetShowVScrollbar(bool Value) {
    if (FShowVScrollbar == Value) return;
    FShowVScrollbar = Value;
    Realign();
}

// --- TvxMacListBoxItems -----------------------------------------------------------------------------------

void TvxMacListBoxItems::AfterConstruction() {
    TList::AfterConstruction();
    FOnListChanged = FOnListChanging = nullptr;
}

void TvxMacListBoxItems::BeforeDestruction() {
    // The handlers go first, so nothing done to the list during its teardown can call back into
    // the list box.
    FOnListChanged = FOnListChanging = nullptr;
    TList::BeforeDestruction();
}

TvxMacListBoxItem* TvxMacListBoxItems::Items(int Index) const {
    return As<TvxMacListBoxItem>(static_cast<TObject*>(TList::Items(Index)));
}

void TvxMacListBoxItems::Changed() {
    if (FOnListChanged) FOnListChanged(this);
}

void TvxMacListBoxItems::Changing() {
    if (FOnListChanging) FOnListChanging(this);
}

// Changing sees the old contents and Changed the new ones. With A and B in the selection list,
// adding C deselects A and B, appends C, then selects A, B and C.
template <class F> auto TvxMacListBoxItems::Change(F Work) {
    Changing();
    auto result = Work();
    Changed();
    return result;
}

int TvxMacListBoxItems::Add(TvxMacListBoxItem* Item) {
    return Change([&] { return TList::Add(Item); });
}

int TvxMacListBoxItems::Remove(TvxMacListBoxItem* Item) {
    // The leaving row is deselected by Changing while still in the list, and is no longer there
    // when Changed selects the rest.
    return Change([&] { return TList::Remove(Item); });
}

void TvxMacListBoxItems::Delete(int Index) {
    Change([&] {
        TList::Delete(Index);
        // Change keeps the result of the step in a variable, so the lambda must return some value;
        // a void one would not compile.
        return 0;
    });
}

// Deselects the rows held, since Changed then finds an empty list. Code that wants to empty the
// list without touching the rows calls TList::Clear instead.
void TvxMacListBoxItems::Clear() {
    Change([&] {
        TList::Clear();
        return 0;
    });
}

// --- TvxMacListBox: life and rows -------------------------------------------------------------------------

TvxMacListBox::TvxMacListBox(TComponent* AOwner) : TvxMacScrollBox(AOwner) {
    auto brush = [this](TvxBrushStyle Style, TvxColor Color) {
        auto* b = Create<TvxBrush>(Style, Color);
        // Any later edit of one of these four brushes, even one made directly through its getter,
        // ends in BrushChanged and so reaches the style parts.
        b->SetOnChanged([this](TObject* S) { BrushChanged(S); });
        return b;
    };
    FFill = brush(vxBrushSolid, 0xFF505050);
    FStroke = brush(vxBrushSolid, 0xFF303030);
    FSelectionFill = brush(vxBrushSolid, 0xFF936639);
    FSelectionStroke = brush(vxBrushNone, 0xFFE0E0E0);
    // This brush gets no change handler: ApplyStyle itself assigns to it, and a handler would call
    // ApplyStyle again from inside.
    FStripeBrush = Create<TvxBrush>(vxBrushSolid, 0x20000000);
    FSelectedItems = Create<TvxMacListBoxItems>();
    // From here on a change step on this list selects or deselects real rows; Append and the plain
    // TList calls do not.
    FSelectedItems->SetOnListChanging([this](TObject* S) { SelectionListChanging(S); });
    FSelectedItems->SetOnListChanged([this](TObject* S) { SelectionListChanged(S); });
    SetCanFocused(true);
    SetAutoCapture(true);
    // The rows get explicit bounds from LayoutVertical and LayoutHorizontal, so the content must
    // not align them by itself.
    FContent->SetDisableDefaultAlign(true);
    SetResource("listboxstyle");
    SetWidth(100);
    SetHeight(100);
}

TvxMacListBox::~TvxMacListBox() {
    // Frees the list object alone; the rows it points to are children of the content.
    FreeAndNil(FSelectedItems);
    FreeAndNil(FStripeBrush);
    FreeAndNil(FFill);
    FreeAndNil(FStroke);
    FreeAndNil(FSelectionFill);
    FreeAndNil(FSelectionStroke);
}

void TvxMacListBox::BeforeDestruction() {
    // Handlers and raw pointers are dropped before the base takes the children apart, so calls
    // arriving during that find nothing to use; UpdateSelection, for one, leaves when there is no
    // selection part.
    FOnChange = nullptr;
    FOnChangeCheck = nullptr;
    FOnCompare = nullptr;
    FOnDragChange = nullptr;
    FOnContentBounds = nullptr;
    // The copies and the part belong to the style, which goes with the children.
    FSelectionCopies.clear();
    FSelectionPart = nullptr;
    FAnchor = FDropTarget = nullptr;
    TvxMacScrollBox::BeforeDestruction();
}

// Counts all children of the content, including any that are not rows. Loops over rows therefore
// test the result of RowByIndex for null.
int TvxMacListBox::Count() { return FContent ? FContent->ChildrenCount() : 0; }

TvxVisualObject* TvxMacListBox::ItemByIndex(int Index) {
    if (!FContent || Index < 0 || Index >= FContent->ChildrenCount()) return nullptr;
    return FContent->Children(Index)->Visual();
}

TvxMacListBoxItem* TvxMacListBox::RowByIndex(int Index) {
    // The cast of a null pointer gives null, so the range check in ItemByIndex covers this method
    // too.
    return dynamic_cast<TvxMacListBoxItem*>(ItemByIndex(Index));
}

// Gives -1 for null and for an object that is not a direct child of this list's content, so it
// also serves as the test for belonging to this list.
int TvxMacListBox::IndexOfRow(TvxObject* Item) {
    return Item && FContent && Item->Parent() == FContent ? Item->Index() : -1;
}

TvxMacListBoxItem* TvxMacListBox::Selected() { return RowByIndex(FItemIndex); }

void TvxMacListBox::SetSelected(TvxVisualObject* Value) {
    if (IsDestroying()) return;
    // Null or a row of another list becomes index -1, which means no current row.
    SetItemIndex(IndexOfRow(Value));
}

// The first match in row order wins. Passing null finds the first row that has no tag object.
TvxMacListBoxItem* TvxMacListBox::ItemByTagObject(TObject* Obj) {
    for (int i = 0; i < Count(); ++i)
        if (TvxMacListBoxItem* row = RowByIndex(i); row && row->TagObject() == Obj) return row;
    return nullptr;
}

TvxMacListBoxItem* TvxMacListBox::ItemByPoint(float X, float Y) {
    if (!FContent) return nullptr;
    // Going through absolute coordinates into those of the content takes the scroll offset into
    // account, as row positions are relative to the content.
    const TvxPoint p = FContent->AbsoluteToLocal(LocalToAbsolute({X, Y}));
    for (int i = 0; i < Count(); ++i) {
        TvxMacListBoxItem* row = RowByIndex(i);
        if (!row) continue;
        const float x = row->Position()->X(), y = row->Position()->Y();
        // Both edges count as inside, so a point on a shared edge goes to the earlier row: with
        // rows 20 high at 0 and 20, a Y of 20 hits the first. Padding lies outside the row and
        // hits nothing.
        if (p.X >= x && p.X <= x + row->Width() && p.Y >= y && p.Y <= y + row->Height()) return row;
    }
    return nullptr;
}

TvxMacListBoxItem* TvxMacListBox::ItemAtMousePos() {
    if (!FScene) return nullptr;
    const TvxPoint p = MouseCursorPos();
    return ItemByPoint(p.X, p.Y);
}

int TvxMacListBox::Rows() {
    // A list without a fixed row height has no count of rows that fit.
    if (FItemHeight <= 0) return 0;
    return static_cast<int>(std::ceil(ClientHeight() / FItemHeight));
}

TvxMacListBoxItem* TvxMacListBox::AddItem(const std::string& Text) {
    auto* row = Create<TvxMacListBoxItem>(this);
    // The text is set before the row is added, because adding can lay out the list at once and a
    // sorted list needs the text to place the row.
    row->SetText(Text);
    // With hit testing off, the mouse goes to the list box, which works out the row from the
    // point.
    row->SetHitTest(false);
    AddObject(row);
    return row;
}

void TvxMacListBox::Clear() {
    // While the update lasts, ContentRemoveObject skips its Realign, so the rows leave without a
    // layout for each one. EndUpdate has to run on the failing path too, or the counter would stay
    // raised and the list would never lay out again.
    BeginUpdate();
    try {
        if (FContent) FContent->DeleteChildren();
        FVScrollPos = FHScrollPos = 0;
        FAnchor = nullptr;
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Adds to whatever List already holds, and through Add, so the change handlers of List run for
// each row. EnumSelectedItems appends without them.
void TvxMacListBox::EnumItems(TvxMacListBoxItems* List) {
    for (int i = 0; i < Count(); ++i)
        if (TvxMacListBoxItem* row = RowByIndex(i)) List->Add(row);
}

// List must not be the box's own selection list: the loop would append to the list it is walking
// and never reach the end.
void TvxMacListBox::EnumSelectedItems(TvxMacListBoxItems* List) {
    TvxMacListBoxItems* selected = GetSelectedItems();
    for (int i = 0; i < selected->Count(); ++i) List->Append(selected->Items(i));
}

TvxMacListBoxItems* TvxMacListBox::GetSelectedItems() {
    // The plain Clear matters here: the list's own one would deselect the rows just before the
    // loop asks which are selected. The list returned is shared and in row order, and the next
    // call refills it.
    FSelectedItems->TList::Clear();
    for (int i = 0; i < Count(); ++i)
        if (TvxMacListBoxItem* row = RowByIndex(i); row && row->IsSelected()) FSelectedItems->Append(row);
    return FSelectedItems;
}

void TvxMacListBox::SetSelectedItems(TvxMacListBoxItems* Value) {
    if (IsDestroying()) return;
    // This Clear does run the change steps, so the rows held in the list are deselected first.
    // Null then leaves the list empty.
    FSelectedItems->Clear();
    if (!Value) return;
    // Entries that are not children of this content are passed over.
    for (int i = 0; i < Value->Count(); ++i)
        if (TvxMacListBoxItem* row = Value->Items(i); IndexOfRow(row) >= 0) FSelectedItems->Append(row);
    // The rows handed over are meant to be the selection: select them as the list's own Add would.
    SelectionListChanged(FSelectedItems);
}

int TvxMacListBox::CountSelected() { return GetSelectedItems()->Count(); }

// Stops at the first hit and leaves the selection list as it is, unlike CountSelected, which
// refills it.
bool TvxMacListBox::HasSelected() {
    if (IsDestroying()) return false;
    for (int i = 0; i < Count(); ++i)
        if (TvxMacListBoxItem* row = RowByIndex(i); row && row->IsSelected()) return true;
    return false;
}

void TvxMacListBox::SetAllSelected(TvxMacListBoxItems* List, bool Value) {
    // UpdateSelection returns at once while the counter is raised, so the highlights are placed
    // once in EndUpdate and not for each row.
    BeginUpdate();
    try {
        for (int i = 0; i < List->Count(); ++i) List->Items(i)->SetIsSelected(Value);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TvxMacListBox::SelectionListChanging(TObject*) { SetAllSelected(FSelectedItems, false); }
void TvxMacListBox::SelectionListChanged(TObject*) { SetAllSelected(FSelectedItems, true); }

// The value of the list for data binding is the text of the current row: empty without a current
// row, and in that case SetData does nothing.
Variant TvxMacListBox::GetData() {
    TvxMacListBoxItem* row = Selected();
    return Variant(row ? row->GetText() : std::string());
}

void TvxMacListBox::SetData(const Variant& Value) {
    if (TvxMacListBoxItem* row = Selected()) row->SetText(Value.AsString());
}

// Rows and selection items go into the scrolled content, where Count and the layout look for them;
// other objects, such as parts of the style, take the base's route.
void TvxMacListBox::AddObject(TvxObject* AObject) {
    if (FContent && (dynamic_cast<TvxMacListBoxItem*>(AObject) || dynamic_cast<TvxSelectionItem*>(AObject)))
        FContent->AddObject(AObject);
    else TvxMacScrollBox::AddObject(AObject);
}

void TvxMacListBox::ContentAddObject(TvxObject* AObject) {
    TvxMacScrollBox::ContentAddObject(AObject);
    auto* row = dynamic_cast<TvxMacListBoxItem*>(AObject);
    if (!row) return;
    // The first row to arrive becomes the anchor when there is none, for instance after Clear.
    if (!FAnchor) FAnchor = row;
    if (!IsUpdating()) Realign();
}

// Has to run before the removal, while the row still has its parent and index. With row 3 current,
// removing row 1 makes the index 2. Removing row 3 itself leaves the index, which then points at
// the row that moves up.
void TvxMacListBox::ContentBeforeRemoveObject(TvxObject* AObject) {
    TvxMacScrollBox::ContentBeforeRemoveObject(AObject);
    // A row leaving above the current one moves it up a place; the index follows it.
    if (!IsDestroying() && IndexOfRow(AObject) >= 0 && IndexOfRow(AObject) < FItemIndex) --FItemIndex;
}

void TvxMacListBox::ContentRemoveObject(TvxObject* AObject) {
    TvxMacScrollBox::ContentRemoveObject(AObject);
    if (IsDestroying()) return;
    auto* row = dynamic_cast<TvxMacListBoxItem*>(AObject);
    if (!row) return;
    if (FAnchor == row) FAnchor = nullptr;
    // The list keeps no pointer to a row that has left it.
    if (FDropTarget == row) FDropTarget = nullptr;
    // The plain Remove skips the change steps, which would deselect and reselect all the other
    // listed rows because one leaves.
    FSelectedItems->TList::Remove(row);
    row->SetIsSelected(false);
    if (!IsUpdating()) Realign();
}

void TvxMacListBox::SetEnabled(bool Value) {
    // The rows take the state read back from Enabled after the base call, not the raw argument.
    TvxMacScrollBox::SetEnabled(Value);
    for (int i = 0; i < Count(); ++i)
        if (TvxVisualObject* row = ItemByIndex(i)) row->SetEnabled(Enabled());
}

// --- layout -----------------------------------------------------------------------------------------------

void TvxMacListBox::Realign() {
    // WithLayoutLock raises the same counter, so a layout request caused by moving a highlight
    // copy also ends here.
    if (IsUpdating()) return;
    TvxMacScrollBox::Realign();
}

void TvxMacListBox::EndUpdate() {
    TvxMacScrollBox::EndUpdate();
    // In nested updates the inner calls leave the counter above zero, so just the outermost one
    // refreshes the highlights.
    if (!IsUpdating()) UpdateSelection();
}

// A child that is not a row compares as equal. A set OnCompare replaces the text comparison
// altogether; otherwise the texts are compared without regard to case.
int TvxMacListBox::CompareRows(TvxObject* Item1, TvxObject* Item2) {
    auto* a = dynamic_cast<TvxMacListBoxItem*>(Item1);
    auto* b = dynamic_cast<TvxMacListBoxItem*>(Item2);
    if (!a || !b) return 0;
    if (FOnCompare) return FOnCompare(a, b);
    return AnsiCompareText(a->GetText(), b->GetText());
}

// Asking for the bounds is what performs the layout. The result starts as the area of the style's
// content and is widened or cut to the space the rows take; during an update or without a style
// nothing is moved.
TvxRect TvxMacListBox::GetContentBounds() {
    TvxRect result = LocalRect();
    if (IsUpdating() || !FStyleContent) return result;
    result = FStyleContent->LocalRect();
    if (FContent)
        WithLayoutLock(FContent, [&] {
            // Sorting comes before placing, because the layouts assign cells by child index.
            if (FSorted) {
                // The current row stays current wherever the order puts it; the index alone would hand the
                // place (and in a single-select list a second selection) to whichever row moved there.
                TvxVisualObject* current = ItemByIndex(FItemIndex);
                FContent->SortChildren([this](TvxObject* a, TvxObject* b) { return CompareRows(a, b); });
                if (current) FItemIndex = current->Index();
            }
            // In a single-select list the current row is marked selected at each layout, so the
            // flag agrees with the index after a sort or a removal.
            if (!FMultiSelect)
                if (TvxMacListBoxItem* row = Selected()) row->SetIsSelected(true);
            if (FListStyle == vxListVertical) LayoutVertical(result);
            else LayoutHorizontal(result);
        });
    // The highlights are taken from the row positions, so they follow the placing; the handler
    // comes last and sees the finished layout.
    UpdateSelection();
    if (FOnContentBounds) FOnContentBounds(this);
    return result;
}

namespace {

// The space a row takes in its band, padding included: a row 20 high with padding 2 above and 3
// below takes 25.
float PaddedHeight(TvxVisualObject* Row) { return Row->Padding()->Top() + Row->Height() + Row->Padding()->Bottom(); }
float PaddedWidth(TvxVisualObject* Row) { return Row->Padding()->Left() + Row->Width() + Row->Padding()->Right(); }

} // namespace

// Fills bands from left to right, then downwards. Child i sits in band i / cols at column i %
// cols, so with 3 columns child 7 is in band 2, column 1. A child that is not a row uses up a cell
// but is not placed in it.
void TvxMacListBox::LayoutVertical(TvxRect& R) {
    const int n = FContent->ChildrenCount();
    if (FItemWidth != 0) {
        // A fixed width decides the number of columns and overwrites the Columns property: 250
        // wide with items of 80 gives 3. A list narrower than one item still gets 1, since the
        // count is a divisor below.
        FColumns = std::max(1, static_cast<int>(std::trunc((R.Right - R.Left) / FItemWidth)));
        // With a fixed width all visual children are sized; with a fixed height alone, just the
        // rows that have AutoSize on.
        for (int i = 0; i < n; ++i)
            if (TvxVisualObject* child = ItemByIndex(i))
                child->SetBounds(child->Position()->X(), child->Position()->Y(), FItemWidth,
                                 FItemHeight != 0 ? FItemHeight : child->Height());
    } else if (FItemHeight != 0) {
        for (int i = 0; i < n; ++i)
            if (TvxMacListBoxItem* row = RowByIndex(i); row && row->AutoSize())
                row->SetBounds(row->Position()->X(), row->Position()->Y(), row->Width(), FItemHeight);
    }
    const int cols = FColumns;
    // Rounds up: 7 children in 3 columns make 6 / 3 + 1 = 3 bands. The test for zero is needed
    // because -1 / 3 is 0 in integer division, which would give an empty list one band.
    const int bands = n > 0 ? (n - 1) / cols + 1 : 0;
    // The tallest row, with padding, sets the height of the band; the second bound stops the last
    // band at the final child.
    auto bandHeight = [&](int b) {
        float h = 0;
        for (int j = 0; j < cols && cols * b + j < n; ++j)
            if (TvxMacListBoxItem* row = RowByIndex(cols * b + j)) h = std::max(h, PaddedHeight(row));
        return h;
    };
    float total = 0;
    for (int b = 0; b < bands; ++b) {
        const float h = bandHeight(b);
        // AutoSize rows are stretched to their band: rows taking 20 and 30 both end up taking 30.
        // The band height stays the same, so it can be worked out again while placing.
        for (int j = 0; j < cols && cols * b + j < n; ++j)
            if (TvxMacListBoxItem* row = RowByIndex(cols * b + j); row && row->AutoSize())
                row->SetHeight(h - row->Padding()->Top() - row->Padding()->Bottom());
        total += h;
    }
    FContent->SetHeight(total);
    // Without a fixed width the columns share the view evenly, 300 over 3 columns giving 100 each.
    const float w = FItemWidth != 0 ? FItemWidth : (R.Right - R.Left) / cols;
    float y = 0;
    for (int b = 0; b < bands; ++b) {
        for (int j = 0; j < cols && cols * b + j < n; ++j)
            if (TvxMacListBoxItem* row = RowByIndex(cols * b + j)) {
                TvxBounds* pad = row->Padding();
                // Padding is taken out of the cell: in column 1 of width 100, padding of 4 on both
                // sides puts the row at 104 with a width of 92.
                row->SetBounds(j * w + pad->Left(), y + pad->Top(), w - pad->Left() - pad->Right(), row->Height());
            }
        y += bandHeight(b);
    }
    // With no height to report, as in an empty list, the bounds keep the height of the view.
    if (y > 0) R.Bottom = R.Top + y;
    if (FItemWidth != 0) R.Right = R.Left + cols * FItemWidth;
}

// The mirror of LayoutVertical: here cols is the number of rows stacked in a band, and the bands
// run to the right. With 5 to a band, child 7 is in band 1, third from the top.
void TvxMacListBox::LayoutHorizontal(TvxRect& R) {
    const int n = FContent->ChildrenCount();
    if (FItemHeight != 0) {
        // The list's own padding is taken off first: 110 high with 5 above and below leaves 100,
        // room for 5 rows of 20. As in the vertical case the result replaces the Columns property.
        const float room = R.Bottom - R.Top - Padding()->Top() - Padding()->Bottom();
        FColumns = std::max(1, static_cast<int>(std::trunc(room / FItemHeight)));
        for (int i = 0; i < n; ++i)
            if (TvxVisualObject* child = ItemByIndex(i))
                child->SetBounds(child->Position()->X(), child->Position()->Y(),
                                 FItemWidth != 0 ? FItemWidth : child->Width(), FItemHeight);
    } else if (FItemWidth != 0) {
        for (int i = 0; i < n; ++i)
            if (TvxVisualObject* child = ItemByIndex(i)) child->SetWidth(FItemWidth);
    }
    const int cols = FColumns;
    const int bands = n > 0 ? (n - 1) / cols + 1 : 0;
    auto bandWidth = [&](int b) {
        float w = 0;
        for (int j = 0; j < cols && cols * b + j < n; ++j)
            if (TvxMacListBoxItem* row = RowByIndex(cols * b + j)) w = std::max(w, PaddedWidth(row));
        return w;
    };
    for (int b = 0; b < bands; ++b) {
        const float w = bandWidth(b);
        // Rows are widened to their band whether or not AutoSize is on, unlike the heights in
        // LayoutVertical.
        for (int j = 0; j < cols && cols * b + j < n; ++j)
            if (TvxMacListBoxItem* row = RowByIndex(cols * b + j))
                row->SetWidth(w - row->Padding()->Left() - row->Padding()->Right());
    }
    // Pulls the index back after rows have gone from the end; an empty list gives -1, no current
    // row.
    if (FItemIndex > Count() - 1) FItemIndex = Count() - 1;
    const float h = FItemHeight != 0 ? FItemHeight : (R.Bottom - R.Top) / cols;
    float x = 0;
    for (int b = 0; b < bands; ++b) {
        for (int j = 0; j < cols && cols * b + j < n; ++j)
            if (TvxMacListBoxItem* row = RowByIndex(cols * b + j)) {
                TvxBounds* pad = row->Padding();
                row->SetBounds(pad->Left() + x, j * h + pad->Top(), row->Width(), h - pad->Top() - pad->Bottom());
            }
        x += bandWidth(b);
    }
    if (x > 0) R.Right = R.Left + x;
    // A fixed height makes the bounds exactly as high as the stacked rows; otherwise they keep the
    // height of the view, which the rows share.
    if (FItemHeight != 0) R.Bottom = R.Top + cols * FItemHeight;
}

// --- highlight and look -----------------------------------------------------------------------------------

void TvxMacListBox::UpdateSelection() {
    if (IsDestroying() || IsUpdating() || FSuppressHighlight || !FSelectionPart) return;
    bool shown = FShowSelection;
    // The copies are siblings of the selection part, so their bounds have to be in the coordinates
    // of its parent.
    auto* parent = dynamic_cast<TvxVisualObject*>(FSelectionPart->Parent());
    std::vector<TvxRect> rects;
    const TvxRect mine = UpdateRect();
    // The rows themselves, not a rebuilt selection list: this runs inside that list's change steps too.
    for (int i = 0; i < Count(); ++i) {
        TvxMacListBoxItem* row = RowByIndex(i);
        TvxRect common;
        // Selected rows outside the visible part of the list get no highlight, so the number of
        // copies follows what is in view and not the size of the selection. That is why scrolling
        // has to come back here.
        if (!row || !row->IsSelected() || !vxIntersectRect(common, row->UpdateRect(), mine)) continue;
        TvxPoint p = row->LocalToAbsolute({0, 0});
        if (parent) p = parent->AbsoluteToLocal(p);
        rects.push_back({p.X, p.Y, p.X + row->Width(), p.Y + row->Height()});
    }
    // Copies are made on demand and kept for reuse. After 5 highlights and then 2, the copies 2 to
    // 4 are merely hidden and can be shown again later.
    while (FSelectionCopies.size() < rects.size()) {
        auto* copy = dynamic_cast<TvxRectangle*>(FSelectionPart->Clone(this));
        if (!copy) return;
        copy->SetResourceName("");
        FSelectionCopies.push_back(copy);
        // As a child of the style the copy is freed along with it, so this list holds the pointers
        // but never deletes them.
        if (FSelectionPart->Parent()) FSelectionPart->Parent()->AddObject(copy);
        copy->Fill()->Assign(FSelectionFill);
        copy->Stroke()->Assign(FSelectionStroke);
        copy->SetStored(false);
    }
    for (size_t k = rects.size(); k < FSelectionCopies.size(); ++k) FSelectionCopies[k]->SetVisible(false);
    // Changes the local flag alone, so the highlight returns with the focus while ShowSelection
    // keeps its setting.
    if (FHideSelectionUnfocused && !IsFocused()) shown = false;
    for (size_t k = 0; k < rects.size(); ++k) {
        TvxVisualObject* copy = FSelectionCopies[k];
        copy->SetVisible(shown);
        if (!shown) continue;
        const TvxRect& r = rects[k];
        // The raised counter makes Realign return, so moving a copy cannot start a layout that
        // would end in this method again.
        WithLayoutLock(this, [&] { copy->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); });
    }
}

void TvxMacListBox::PaintAlternatingRows(TObject*, TvxCanvas* Canvas, const TvxRect& ARect) {
    if (!FContent || !FStyleContent || !FAlternatingRowBackground || !Canvas || Count() == 0) return;
    Canvas->Fill()->Assign(FStripeBrush);
    for (int b = 1; b <= Count() / FColumns; b += 2) {
        TvxVisualObject* row = ItemByIndex(std::min(FColumns * b, Count() - 1));
        if (!row) continue;
        // The stripe is drawn in the content's coordinates and takes the width of the style's
        // content, so one rectangle runs behind all the columns.
        const TvxPoint p = FContent->AbsoluteToLocal(row->LocalToAbsolute({0, 0}));
        const TvxRect stripe{p.X, p.Y, p.X + FStyleContent->Width(), p.Y + row->Height()};
        TvxRect common;
        // Stripes that do not touch the area being painted are skipped.
        if (vxIntersectRect(common, stripe, ARect))
            Canvas->FillRect(stripe, 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    }
}

// Copies the stored look into the named parts of the style. A style may lack any of them, so each
// is looked up and checked on its own. It can run again on the same style after a setting changes.
void TvxMacListBox::ApplyStyle() {
    TvxMacScrollBox::ApplyStyle();
    // Painting before the content's own paint puts the stripes underneath the rows.
    if (TvxObject* content = FindResource("content"); content && content->Visual())
        content->Visual()->SetOnBeforePaint(
            [this](TObject* S, TvxCanvas* C, const TvxRect& R) { PaintAlternatingRows(S, C, R); });
    if (auto* back = dynamic_cast<TvxRectangle*>(FindResource("background"))) {
        back->SetCorners(FCorners);
        back->Fill()->Assign(FFill);
        back->SetSides(FSides);
        back->Stroke()->Assign(FStroke);
        back->SetStrokeThickness(FStrokeThickness);
        back->SetStrokeCap(FStrokeCap);
        back->SetStrokeJoin(FStrokeJoin);
        back->SetStrokeDash(FStrokeDash);
        back->SetxRadius(FRadius);
        back->SetyRadius(FRadius);
        // Has to follow the Assign above, which would bring the fill style back. Just the part's
        // brush is emptied; the list's Fill keeps its colour for when Transparent is switched off.
        if (FTransparent) back->Fill()->SetStyle(vxBrushNone);
    }
    if (auto* selection = dynamic_cast<TvxRectangle*>(FindResource("selection"))) {
        // A different part means another style has been loaded. The old copies belonged to the
        // former one, so the pointers are forgotten and not freed.
        if (selection != FSelectionPart) FSelectionCopies.clear();
        FSelectionPart = selection;
        // The part is a pattern to clone from and is not shown itself.
        FSelectionPart->SetVisible(false);
        // UpdateSelection gives the brushes to new copies only, so those already there are
        // refreshed here.
        for (TvxVisualObject* copy : FSelectionCopies)
            if (auto* rect = dynamic_cast<TvxRectangle*>(copy)) {
                rect->Fill()->Assign(FSelectionFill);
                rect->Stroke()->Assign(FSelectionStroke);
            }
        UpdateSelection();
    }
    if (TvxObject* stripes = FindResource("AlternatingRowBackground")) {
        // A brush supplied by the style replaces the stripe colour set in the constructor.
        if (auto* brush = dynamic_cast<TvxBrushObject*>(stripes)) FStripeBrush->Assign(brush->Brush());
        if (TvxVisualObject* visual = stripes->Visual()) visual->SetVisible(false);
    }
}

void TvxMacListBox::FreeStyle() {
    TvxMacScrollBox::FreeStyle();
    // The copies went with the style tree, so the pointers are just dropped; UpdateSelection does
    // nothing until ApplyStyle finds a new part.
    FSelectionPart = nullptr;
    FSelectionCopies.clear();
}

void TvxMacListBox::BrushChanged(TObject*) {
    ApplyStyle();
    Repaint();
}

void TvxMacListBox::HScrollChange(TObject* Sender) {
    // The highlights are not children of the scrolled content and do not move with it. The base
    // moves the rows first, then the highlights are placed over them again.
    TvxMacScrollBox::HScrollChange(Sender);
    UpdateSelection();
}

void TvxMacListBox::VScrollChange(TObject* Sender) {
    TvxMacScrollBox::VScrollChange(Sender);
    UpdateSelection();
}

void TvxMacListBox::EnterFocus() {
    // UpdateSelection asks IsFocused, so the base has to handle the change of focus first.
    TvxMacScrollBox::EnterFocus();
    if (FHideSelectionUnfocused && HasSelected()) UpdateSelection();
}

void TvxMacListBox::KillFocus() {
    TvxMacScrollBox::KillFocus();
    if (FHideSelectionUnfocused && HasSelected()) UpdateSelection();
}

// --- setters ----------------------------------------------------------------------------------------------

void TvxMacListBox::SetAllowDrag(bool Value) {
    if (FAllowDrag == Value) return;
    FAllowDrag = Value;
    if (Value) SetDragDisableHighlight(true);
}

void TvxMacListBox::SetAlternatingRowBackground(bool Value) {
    if (FAlternatingRowBackground == Value) return;
    FAlternatingRowBackground = Value;
    // Stripes are painted and take no space, so no layout is needed.
    Repaint();
}

void TvxMacListBox::SetColumns(int Value) {
    // The column count is a divisor in both layouts and in the stripe loop, so 0 or a negative
    // number becomes 1. With a fixed ItemWidth in a vertical list, or a fixed ItemHeight in a
    // horizontal one, the next layout works out its own count and replaces this value.
    Value = std::max(1, Value);
    if (FColumns == Value) return;
    FColumns = Value;
    Realign();
}

void TvxMacListBox::SetItemHeight(float Value) {
    if (FItemHeight == Value) return;
    // Zero stands for no fixed height: the rows then go by their own height or share the view,
    // depending on the list style.
    FItemHeight = Value;
    Realign();
}

void TvxMacListBox::SetItemWidth(float Value) {
    if (FItemWidth == Value) return;
    FItemWidth = Value;
    Realign();
}

void TvxMacListBox::SetListStyle(TvxListStyle Value) {
    if (FListStyle == Value) return;
    FListStyle = Value;
    Realign();
}

void TvxMacListBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    // Sorting takes place inside the layout. Switching it off leaves the rows in the order they
    // have; the former order is not kept.
    Realign();
}

namespace {

// Field refers to a member of List. It must be stored before ApplyStyle, which reads the member to
// set up the background part.
template <class T> void StoreAndRestyle(TvxMacListBox* List, T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    List->ApplyStyle();
    List->Repaint();
}

} // namespace

void TvxMacListBox::SetCorners(TvxCorners Value) { StoreAndRestyle(this, FCorners, Value); }
void TvxMacListBox::SetSides(TvxSides Value) { StoreAndRestyle(this, FSides, Value); }
void TvxMacListBox::SetRadius(float Value) { StoreAndRestyle(this, FRadius, Value); }
void TvxMacListBox::SetStrokeThickness(float Value) { StoreAndRestyle(this, FStrokeThickness, Value); }
void TvxMacListBox::SetStrokeCap(TvxStrokeCap Value) { StoreAndRestyle(this, FStrokeCap, Value); }
void TvxMacListBox::SetStrokeJoin(TvxStrokeJoin Value) { StoreAndRestyle(this, FStrokeJoin, Value); }
void TvxMacListBox::SetStrokeDash(TvxStrokeDash Value) { StoreAndRestyle(this, FStrokeDash, Value); }

// The brush setters fill the existing brush and do not swap the pointer, so its change handler
// stays attached and brings about the restyling.
void TvxMacListBox::SetFill(TvxBrush* Value) { FFill->Assign(Value); }
void TvxMacListBox::SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }
void TvxMacListBox::SetSelectionFill(TvxBrush* Value) { FSelectionFill->Assign(Value); }
void TvxMacListBox::SetSelectionStroke(TvxBrush* Value) { FSelectionStroke->Assign(Value); }

void TvxMacListBox::SetShowSelection(bool Value) {
    if (FShowSelection == Value) return;
    FShowSelection = Value;
    // ApplyStyle ends with UpdateSelection when the style has a selection part, which shows or
    // hides the copies.
    ApplyStyle();
}

void TvxMacListBox::SetShowCheckboxes(bool Value) {
    if (FShowCheckboxes == Value) return;
    FShowCheckboxes = Value;
    // Whether a check box is seen depends on this switch and on the row's own ShowCheck, so each
    // row works out its state again.
    for (int i = 0; i < Count(); ++i)
        if (TvxMacListBoxItem* row = RowByIndex(i)) row->UpdateCheck();
}

void TvxMacListBox::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    for (int i = 0; i < Count(); ++i)
        if (TvxMacListBoxItem* row = RowByIndex(i)) row->SetTransparent(Value);
}

} // namespace zf
