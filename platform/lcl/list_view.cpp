/*
 * Keeps a list of owned items and one selected row, paints them with Cairo and turns clicks, keys
 * and the wheel into selection, check marks and scrolling. The selection is a single index in the
 * view; items and input handlers change it through SetItemIndex, which scrolls, repaints and
 * reports. The list tells the view about insertions after they happen and about removals before,
 * so that the index keeps to its item. Painting, hit testing and ItemRect share one geometry: a
 * row's top is the header height plus its distance from the top row times the row height.
 */
#include "platform/lcl/list_view.h"

#include <algorithm>

#include "platform/lcl/comctrls_shared.h"
#include "platform/lcl/keys.h"

namespace zf {

namespace {
// Paint and MouseDown both use these, so the box drawn from x 4 up to 16 is also the area that
// toggles it.
constexpr int BoxSize = 12;
constexpr int TextIndent = 4;

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TListColumn) {
    c.Property("Caption", &TListColumn::Caption, &TListColumn::SetCaption);
    c.Property("Width", &TListColumn::Width, &TListColumn::SetWidth);
}

void TListColumn::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Changed(false);
}

void TListColumn::SetWidth(int Value) {
    Value = std::max(Value, 0);
    if (FWidth == Value) return;
    FWidth = Value;
    Changed(false);
}

ZF_IMPLEMENT_CLASS(TListColumns)

TListColumns::TListColumns(TListView* Owner) : TOwnedCollection(Owner, TListColumn::StaticClass()), FView(Owner) {}

// Repaints the whole view whichever column changed, since a new width moves the columns to its
// right.
void TListColumns::Update(TCollectionItem*) {
    if (FView) FView->Invalidate();
}

// ---------------------------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TListItem) {
    c.Property("Caption", &TListItem::Caption, &TListItem::SetCaption);
    c.Property("Checked", &TListItem::Checked, &TListItem::SetChecked);
    c.Property("Selected", &TListItem::Selected, &TListItem::SetSelected);
    c.Property("Index", &TListItem::Index);
}

TListItem::TListItem(TListItems* Owner) : FOwner(Owner), FSubItems(Create<TStringList>()) {
    // Callers edit the strings directly through SubItems(), so this hook is what makes such an
    // edit repaint. The view is looked up at that moment, and an item without one changes quietly.
    FSubItems->SetOnChange([this](TObject*) {
        if (TListView* view = ListView()) view->Invalidate();
    });
}

void TListItem::BeforeDestruction() {
    FreeAndNil(FSubItems);
    TPersistent::BeforeDestruction();
}

TListView* TListItem::ListView() const {
    return FOwner ? FOwner->Owner() : nullptr;
}

void TListItem::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    if (TListView* view = ListView()) view->Invalidate();
}

int TListItem::Index() const {
    return FOwner ? FOwner->IndexOf(this) : -1;
}

bool TListItem::Selected() const {
    TListView* view = ListView();
    return view && view->Selected() == this;
}

void TListItem::SetSelected(bool Value) {
    TListView* view = ListView();
    if (!view) return;
    if (Value)
        view->SetSelected(this);
    else if (view->Selected() == this)
        view->SetSelected(nullptr);
}

void TListItem::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    if (TListView* view = ListView()) {
        view->Invalidate();
        // The new state is already stored when the handler runs. Changes made by the program fire
        // this too, but setting the same value fires nothing.
        if (view->OnItemChecked) view->OnItemChecked(view, this);
    }
}

void TListItem::Delete() {
    if (FOwner)
        FOwner->Delete(Index());
    else
        Free();
}

ZF_PUBLISHED(TListItems) {
    c.Property("Count", &TListItems::Count);
}

void TListItems::BeforeDestruction() {
    // The view goes away with its items: nothing to tell it.
    for (TListItem* item : FItems)
        item->Free();
    FItems.clear();
    TPersistent::BeforeDestruction();
}

TListItem* TListItems::Item(int Index) const {
    CheckListIndex(Index, Count());
    return FItems[static_cast<size_t>(Index)];
}

TListItem* TListItems::Insert(int Index) {
    if (Index != Count()) CheckListIndex(Index, Count());
    auto* item = Create<TListItem>(this);
    FItems.insert(FItems.begin() + Index, item);
    if (FOwner) FOwner->ItemInserted(Index);
    return item;
}

void TListItems::Delete(int Index) {
    CheckListIndex(Index, Count());
    TListItem* item = FItems[static_cast<size_t>(Index)];
    if (FOwner) FOwner->ItemRemoved(Index); // while the item is still there for OnSelectItem
    FItems.erase(FItems.begin() + Index);
    item->Free();
    if (FOwner) {
        FOwner->SetTopIndex(FOwner->TopIndex()); // fewer rows may now fill the view from higher up
        FOwner->Invalidate();
    }
}

void TListItems::Clear() {
    // From the end, so no remaining item shifts; going through Delete also reports the loss of the
    // selection.
    while (!FItems.empty())
        Delete(Count() - 1);
}

int TListItems::IndexOf(const TListItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// ---------------------------------------------------------------------------------------------------------
// TListView
// ---------------------------------------------------------------------------------------------------------

ZF_PUBLISHED(TListView) {
    c.Property("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle);
    c.Property("Checkboxes", &TListView::Checkboxes, &TListView::SetCheckboxes);
    c.Property("ShowColumnHeaders", &TListView::ShowColumnHeaders, &TListView::SetShowColumnHeaders);
    c.Property("ItemIndex", &TListView::ItemIndex, &TListView::SetItemIndex);
}

TListView::TListView(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(Create<TListItems>(this)), FColumns(Create<TListColumns>(this)) {
    SetTabStop(true);
    SetBounds(0, 0, 250, 150);
}

void TListView::BeforeDestruction() {
    FreeAndNil(FItems);
    FreeAndNil(FColumns);
    TCustomControl::BeforeDestruction();
}

void TListView::SetViewStyle(TViewStyle Value) {
    if (FViewStyle == Value) return;
    FViewStyle = Value;
    Invalidate();
}

void TListView::SetCheckboxes(bool Value) {
    if (FCheckboxes == Value) return;
    FCheckboxes = Value;
    Invalidate();
}

void TListView::SetShowColumnHeaders(bool Value) {
    if (FShowColumnHeaders == Value) return;
    FShowColumnHeaders = Value;
    Invalidate();
}

TListItem* TListView::Selected() const {
    return FItemIndex >= 0 && FItemIndex < FItems->Count() ? FItems->Item(FItemIndex) : nullptr;
}

void TListView::SetSelected(TListItem* Value) {
    // An index from another list would pick an unrelated row here.
    if (Value && Value->Owner() != FItems) throw EInvalidOperation("The item belongs to another list view");
    SetItemIndex(Value ? Value->Index() : -1);
}

void TListView::SetItemIndex(int Value) {
    if (Value < -1 || Value >= FItems->Count() || Value == FItemIndex) return;
    TListItem* old = Selected();
    FItemIndex = Value;
    if (Value >= 0) ScrollIntoView(Value);
    Invalidate();
    if (OnSelectItem) {
        if (old) OnSelectItem(this, old, false);
        // Looked up after the first event, whose handler may have changed the selection.
        if (TListItem* now = Selected()) OnSelectItem(this, now, true);
    }
}

void TListView::SetTopIndex(int Value) {
    // The last allowed top row still fills the view: 20 items with 6 visible rows allow 0 to 14.
    // With fewer items than rows the limit is 0.
    Value = std::clamp(Value, 0, std::max(FItems->Count() - VisibleRowCount(), 0));
    if (FTopIndex == Value) return;
    FTopIndex = Value;
    Invalidate();
}

void TListView::ItemInserted(int Index) {
    // Inserting at or above the selected row pushes it down: selection 3 with an insertion at 3
    // becomes 4. With no selection, -1 is below any valid index and stays.
    if (FItemIndex >= Index) ++FItemIndex;
    Invalidate();
}

// Must run before the item leaves the list, because Selected() still has to find it. The index is
// cleared before the event, so a handler sees no selection, and no neighbour takes over. A removal
// higher up lowers the index: selection 5 becomes 4 when row 2 goes.
void TListView::ItemRemoved(int Index) {
    if (FItemIndex == Index) {
        TListItem* gone = Selected();
        FItemIndex = -1;
        if (OnSelectItem) OnSelectItem(this, gone, false);
    } else if (FItemIndex > Index) {
        --FItemIndex;
    }
}

int TListView::HeaderHeight() const {
    return FViewStyle == vsReport && FShowColumnHeaders ? RowHeight() : 0;
}

int TListView::VisibleRowCount() const {
    // Counts whole rows: a client height of 150 with a 20 pixel header gives 130 / 20 = 6. The
    // minimum of 1 matters to ScrollIntoView, which with 0 would scroll one past the wanted row.
    return std::max((ClientHeight() - HeaderHeight()) / RowHeight(), 1);
}

// Moves as little as needed: with top 0 and 6 visible rows, index 8 gives top 3, so rows 3 to 8
// show.
void TListView::ScrollIntoView(int Index) {
    if (Index < FTopIndex)
        SetTopIndex(Index);
    else if (Index >= FTopIndex + VisibleRowCount())
        SetTopIndex(Index - VisibleRowCount() + 1);
}

lcl::TRect TListView::ItemRect(const TListItem* Item) const {
    int index = FItems->IndexOf(Item);
    if (index < 0) return {};
    // Not clipped to the client area, so a row scrolled away gets coordinates outside the visible
    // rows. Index 5 with top 2 and a 20 pixel header starts at 20 + 3 * 20 = 80.
    int top = HeaderHeight() + (index - FTopIndex) * RowHeight();
    return {0, top, ClientWidth(), top + RowHeight()};
}

TListItem* TListView::GetItemAt(int X, int Y) const {
    // Y is checked before dividing, as integer division rounds toward zero and would count points
    // just above the first row as inside it.
    if (X < 0 || X >= ClientWidth() || Y < HeaderHeight()) return nullptr;
    int index = FTopIndex + (Y - HeaderHeight()) / RowHeight();
    return index < FItems->Count() ? FItems->Item(index) : nullptr;
}

void TListView::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    int w = ClientWidth(), h = ClientHeight(), rh = RowHeight();
    paint::Fill(cr, 0, 0, w, h, 1.0);
    bool report = FViewStyle == vsReport;
    // Column edges: in the list styles one column across the whole width.
    std::vector<std::pair<int, int>> columns;
    // Both branches leave at least one entry in columns, which the columns[0] below relies on.
    if (report && FColumns->Count() > 0) {
        int x = 0;
        for (int i = 0; i < FColumns->Count(); ++i) {
            columns.emplace_back(x, FColumns->Items(i)->Width());
            x += FColumns->Items(i)->Width();
        }
    } else {
        columns.emplace_back(0, w);
    }
    if (HeaderHeight() > 0) {
        for (int i = 0; i < FColumns->Count(); ++i) {
            auto [x, cw] = columns[static_cast<size_t>(i)];
            paint::Fill(cr, x, 0, cw, rh, 0.9);
            paint::Frame(cr, x, 0, cw, rh, 0.6);
            cairo_save(cr);
            cairo_rectangle(cr, x, 0, cw, rh);
            cairo_clip(cr);
            paint::Text(cr, FColumns->Items(i)->Caption(), x + TextIndent, rh / 2.0);
            cairo_restore(cr);
        }
    }
    // Runs while a row's top is inside the view, so a row cut off at the bottom is drawn too,
    // although VisibleRowCount doesn't count it.
    for (int index = FTopIndex, y = HeaderHeight(); index < FItems->Count() && y < h; ++index, y += rh) {
        TListItem* item = FItems->Item(index);
        if (index == FItemIndex) {
            cairo_set_source_rgb(cr, 0.75, 0.85, 1.0);
            cairo_rectangle(cr, 0, y, report ? w : std::min(w, columns[0].second), rh);
            cairo_fill(cr);
        }
        for (size_t col = 0; col < columns.size(); ++col) {
            auto [x, cw] = columns[col];
            int textX = x + TextIndent;
            if (col == 0 && FCheckboxes) {
                double by = y + (rh - BoxSize) / 2.0;
                paint::Fill(cr, textX, by, BoxSize, BoxSize, 1.0);
                paint::Frame(cr, textX, by, BoxSize, BoxSize, 0.3);
                if (item->Checked()) {
                    cairo_set_line_width(cr, 2);
                    cairo_move_to(cr, textX + 2.5, by + 6);
                    cairo_line_to(cr, textX + 5, by + 9);
                    cairo_line_to(cr, textX + 9.5, by + 3);
                    cairo_stroke(cr);
                }
                textX += BoxSize + TextIndent;
            }
            // Column 0 shows the caption and column n shows sub-item n - 1; a row with too few
            // sub-items leaves the rest blank.
            std::string text;
            if (col == 0)
                text = item->Caption();
            else if (static_cast<int>(col) - 1 < item->SubItems()->Count())
                text = item->SubItems()->Strings(static_cast<int>(col) - 1);
            cairo_save(cr);
            cairo_rectangle(cr, x, y, cw, rh);
            cairo_clip(cr);
            paint::Text(cr, text, textX, y + rh / 2.0);
            cairo_restore(cr);
        }
    }
    paint::Frame(cr, 0, 0, w, h, 0.55);
    TCustomControl::Paint(cr, Rect);
}

void TListView::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!Enabled()) return;
    if (CanFocus()) SetFocus();
    if (Button != lcl::mbLeft) return;
    TListItem* item = GetItemAt(X, Y);
    if (!item) return;
    // The first press of the pair has already taken the single-click path below, so the second
    // neither selects nor toggles.
    if (Shift.Contains(lcl::ssDouble)) {
        if (OnDblClick) OnDblClick(this);
        return;
    }
    SetSelected(item);
    if (FCheckboxes && X >= TextIndent && X < TextIndent + BoxSize) item->SetChecked(!item->Checked());
    if (OnClick) OnClick(this);
}

void TListView::KeyDown(uint16_t& Key, lcl::TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    int count = FItems->Count();
    if (count == 0) return;
    switch (Key) {
    // Without a selection (-1) both Up and Down pick row 0.
    case VK_UP: SetItemIndex(std::max(FItemIndex - 1, 0)); break;
    case VK_DOWN: SetItemIndex(std::min(FItemIndex + 1, count - 1)); break;
    case VK_HOME: SetItemIndex(0); break;
    case VK_END: SetItemIndex(count - 1); break;
    case VK_SPACE:
        if (!FCheckboxes || !Selected()) return;
        Selected()->SetChecked(!Selected()->Checked());
        break;
    default: return;
    }
    // Marks the key as used, even when the selection was already at the end and didn't move.
    Key = 0;
}

bool TListView::DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) {
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // A positive delta scrolls up: 120 takes the top row from 10 to 7, and -240 takes it from 10
    // to 16. SetTopIndex stops at both ends.
    SetTopIndex(FTopIndex - WheelDelta / 120 * 3);
    return true;
}

} // namespace zf
