/*
 * Lays out the header above the grid's columns and turns mouse work on it into column changes.
 * Each item carries a splitter at its right edge: dragging it goes through ResizeTo and the
 * header's OnResizeItem, a double click through the grid's OnAutoSize. Dropping one item on
 * another moves both the item and its column. TvxHeader::Realign then sets the items side by side
 * and gives the rest of the width to a filler item that is kept last.
 */
#include "vector/controls/grid_header.h"

#include "platform/lcl/cursors.h"
#include "vector/controls/grid.h"
#include "vector/controls/grid_columns.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/scene_interface.h"

namespace zf {

ZF_PUBLISHED(TvxHeaderItem) {
    using C = TvxHeaderItem;
    // These defaults match what the item's constructor sets and have to change together with it.
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(false);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignNear);
    c.Property("DragMode", &C::DragMode, &C::SetDragMode).Default(vxDragAutomatic);
}
ZF_PUBLISHED(TvxHeader) {
    using C = TvxHeader;
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("StrokeThickness", &C::StrokeThickness, &C::SetStrokeThickness).Default(1.0f);
    c.Property("StrokeDash", &C::StrokeDash, &C::SetStrokeDash).Default(vxDashSolid);
    c.Property("Radius", &C::Radius, &C::SetRadius).Default(0.0f);
    c.Property("Sides", &C::Sides, &C::SetSides).Default(AllSides);
    c.Property("ClipChildren", &C::ClipChildren, &C::SetClipChildren).Default(true);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused);
    c.Property("OnRealignItem", &C::OnRealignItem, &C::SetOnRealignItem);
    c.Property("OnResizeItem", &C::OnResizeItem, &C::SetOnResizeItem);
}

// --- TvxHeaderItem ----------------------------------------------------------------------------------------

TvxHeaderItem::TvxHeaderItem(TComponent* AOwner) : TvxCornerButton(AOwner) {
    SetCanFocused(false);
    SetTextAlign(vxTextAlignNear);
    SetDragMode(vxDragAutomatic);
    FSplitter = Create<TvxVisualObject>(this);
    AddObject(FSplitter);
    FSplitter->SetWidth(5);
    FSplitter->SetAlign(vaRight);
    // The negative padding lets the grip reach past the item's right edge, so it can be caught
    // from both sides of the border.
    FSplitter->Padding()->SetRight(-2);
    FSplitter->SetLocked(true);
    FSplitter->SetStored(false);
    FSplitter->SetHitTest(true);
    FSplitter->SetCursor(lcl::crHSplit);
    FSplitter->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, float, float) {
        FResizing = true;
        // The grip is only 5 wide; capturing the mouse keeps the moves coming when the pointer
        // runs ahead of it.
        FSplitter->Capture();
    });
    FSplitter->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, float, float) {
        FResizing = false;
        FSplitter->ReleaseCapture();
    });
    FSplitter->SetOnMouseMove([this](TObject*, TShiftState, float X, float Y, float, float) {
        // Moves without a pressed button also arrive here and must not resize anything.
        if (!FResizing) return;
        // The point is converted from the splitter to the item, whose left edge is 0, so its X is
        // directly the new width.
        ResizeTo(AbsoluteToLocal(FSplitter->LocalToAbsolute({X, Y})).X);
    });
    FSplitter->SetOnDblClick([this](TObject*) { SplitterDblClick(); });
}

TvxHeader* TvxHeaderItem::Header() const { return dynamic_cast<TvxHeader*>(Parent()); }

TvxCustomGrid* TvxHeaderItem::Grid() const {
    // The search starts at the header, so an item outside a header has no grid.
    for (TvxObject* p = Header(); p; p = p->Parent())
        if (auto* grid = dynamic_cast<TvxCustomGrid*>(p)) return grid;
    return nullptr;
}

TvxColumn* TvxHeaderItem::Column() const {
    TvxCustomGrid* grid = Grid();
    return grid ? grid->ColumnForHeaderItem(const_cast<TvxHeaderItem*>(this)) : nullptr;
}

// Negative positions count as width 0. The handler gets the width by reference before it is
// applied and can change it, for instance to impose a minimum; the header is then realigned so
// that the following items move along.
void TvxHeaderItem::ResizeTo(float X) {
    float width = X < 0 ? 0 : X;
    TvxHeader* header = Header();
    if (header && header->OnResizeItem()) header->OnResizeItem()(this, width);
    SetWidth(width);
    if (header) header->Realign();
}

void TvxHeaderItem::SplitterDblClick() {
    TvxColumn* column = Column();
    if (!column) return;
    TvxCustomGrid* grid = Grid();
    // The handler receives the column as its sender and may set the column's width, which the item
    // then copies. Without a handler the item just returns to the column's present width.
    if (grid && grid->OnAutoSize()) grid->OnAutoSize()(column);
    SetWidth(column->Width());
    if (TvxHeader* header = Header()) header->Realign();
}

void TvxHeaderItem::DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) {
    TvxCornerButton::DragOver(Data, Point, Accept);
    auto* dragged = dynamic_cast<TvxHeaderItem*>(Data.Source);
    TvxColumn* column = Column();
    // Replaces the base class's answer: only items of the same header may be dropped, and not onto
    // an item whose column is locked.
    Accept = dragged && dragged->Parent() == Parent() && !(column && column->Locked());
}

void TvxHeaderItem::DragDrop(const TvxDragObject& Data, const TvxPoint& Point) {
    TvxCornerButton::DragDrop(Data, Point);
    auto* dragged = dynamic_cast<TvxHeaderItem*>(Data.Source);
    if (!dragged) return;
    // The header item moves first; the column follows below only if both items have columns in the
    // same grid.
    dragged->SetIndex(Index());
    TvxColumn* draggedColumn = dragged->Column();
    TvxColumn* column = Column();
    TvxCustomGrid* grid = Grid();
    if (!draggedColumn || !column || !grid || dragged->Grid() != grid) return;
    TvxHeader* header = Header();
    const bool told = header && header->OnRealignItem();
    // Both indexes are read before the move, which changes them. Dragging the first of three
    // columns onto the third reports 0 and 2.
    const int oldIndex = told ? grid->IndexOfColumn(draggedColumn) : 0;
    const int newIndex = grid->IndexOfColumn(column);
    grid->SetIndexOfColumn(draggedColumn, newIndex);
    if (told) header->OnRealignItem()(dragged, oldIndex, newIndex);
}

// --- TvxHeader --------------------------------------------------------------------------------------------

TvxHeader::TvxHeader(TComponent* AOwner) : TvxControl(AOwner) {
    FFill = Create<TvxBrush>(vxBrushSolid, 0xA0909090);
    FStroke = Create<TvxBrush>(vxBrushSolid, 0xA0909090);
    SetClipChildren(true);
    // The filler takes up the space right of the last column. It belongs to no column, hence the
    // manual drag mode that keeps it from being dragged like the others.
    FFiller = Create<TvxHeaderItem>(this);
    AddObject(FFiller);
    FFiller->SetWidth(50);
    FFiller->SetDragMode(vxDragManual);
    FFiller->SetLocked(true);
    FFiller->SetStored(false);
}

TvxHeader::~TvxHeader() {
    FreeAndNil(FFill);
    FreeAndNil(FStroke);
}

TvxObject* TvxHeader::Items(int Index) const {
    // Counts all children, not only header items, so the result can be another kind of object; an
    // index out of range gives null.
    return Index >= 0 && Index < ChildrenCount() ? Children(Index) : nullptr;
}

int TvxHeader::ItemCount() const {
    int count = 0;
    for (int i = 0; i < ChildrenCount(); ++i)
        if (dynamic_cast<TvxHeaderItem*>(Children(i))) ++count;
    return count;
}

void TvxHeader::SetFill(TvxBrush* Value) { FFill->Assign(Value); }
void TvxHeader::SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }

void TvxHeader::SetStrokeThickness(float Value) {
    if (FStrokeThickness == Value) return;
    FStrokeThickness = Value;
    Repaint();
}

void TvxHeader::SetStrokeDash(TvxStrokeDash Value) {
    if (FStrokeDash == Value) return;
    FStrokeDash = Value;
    Repaint();
}

void TvxHeader::SetRadius(float Value) {
    if (FRadius == Value) return;
    FRadius = Value;
    // Radius and sides are copied to the items in Realign, so a repaint alone would not show the
    // change.
    Realign();
}

void TvxHeader::SetSides(TvxSides Value) {
    if (FSides == Value) return;
    FSides = Value;
    Realign();
}

void TvxHeader::Realign() {
    TvxControl::Realign();
    if (IsDestroying() || !IsAlignEnabled() || ChildrenCount() == 0) return;
    // Moving and resizing the items below would otherwise start this layout again from within. The
    // count must be lowered on every way out, or the header would stop aligning.
    ++FDisableAlign;
    try {
        // The filler has to come last, because its width is whatever the other items leave over.
        if (FFiller) FFiller->SetIndex(ChildrenCount() - 1);
        // FOffset shifts the whole row of items. With offset -30, no margins, widths 100 and 80
        // and a header 400 wide, the items start at -30 and 70, and the filler at 150 gets 250.
        TvxRect r{FOffset + Margins()->Left(), Margins()->Top(), Width() - Margins()->Right(),
                  Height() - Margins()->Bottom()};
        for (int i = 0; i < ChildrenCount(); ++i) {
            auto* item = dynamic_cast<TvxHeaderItem*>(Children(i));
            if (!item) continue;
            // A hidden item takes no room, so the next one moves into its place.
            if (item->Visible()) {
                item->SetBounds(r.Left, r.Top, item->Width(), Height());
                if (item != FFiller) r.Left += item->Width();
            }
            item->SetxRadius(FRadius);
            item->SetyRadius(FRadius);
            // With all sides on, every item but the last leaves out its right side and the next
            // one draws its left, so each border is drawn once.
            TvxSides sides = FSides;
            if (i == 0) {
                item->SetCorners({vxCornerTopLeft});
                sides.Exclude(vxSideRight);
            } else if (item == FFiller) {
                item->SetCorners({vxCornerTopRight});
                sides.Include(vxSideLeft);
            } else {
                item->SetCorners({});
                sides.Exclude(vxSideRight);
                sides.Include(vxSideLeft);
            }
            item->SetSides(sides);
        }
        // When the columns are wider than the header the remainder is negative, and the filler
        // shrinks to 0.
        if (FFiller) FFiller->SetWidth(r.Right - r.Left < 0 ? 0 : r.Right - r.Left);
    } catch (...) {
        --FDisableAlign;
        throw;
    }
    --FDisableAlign;
}

// X and Y are in the header's coordinates. The filler is an item too and can be the result, so a
// caller after a column must allow for an item without one.
TvxHeaderItem* TvxHeader::ItemByPoint(float X, float Y) {
    if (Y > Height()) return nullptr;
    const TvxPoint p = LocalToAbsolute({X, Y});
    const int count = ItemCount();
    for (int i = 0; i < count && i < ChildrenCount(); ++i) {
        auto* item = dynamic_cast<TvxHeaderItem*>(Children(i));
        if (item && item->Visible() && item->AbsolutePointInObject(p.X, p.Y)) return item;
    }
    return nullptr;
}

void TvxHeader::Paint() {
    TvxControl::Paint();
    // The frame is drawn only at design time.
    if (!FScene || !FScene->GetDesignTime() || Locked() || FInPaintTo) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const TvxRect r = LocalRect();
    canvas->Stroke()->Assign(FStroke);
    canvas->SetStrokeThickness(FStrokeThickness);
    canvas->SetStrokeDash(FStrokeDash);
    // Moving the edges in by half a unit puts a line of thickness 1 on whole pixels instead of
    // across two.
    canvas->DrawRect({r.Left + 0.5f, r.Top + 0.5f, r.Right - 0.5f, r.Bottom - 0.5f}, 0, 0, AllCorners,
                     AbsoluteOpacity(), vxCornerRound);
}

} // namespace zf
