/*
 * Provides the rows and the list of a menu-like list box. A row whose text is "-" acts as a
 * separator: it is painted as a thin line, and the list makes it lower than the other rows. Parts
 * of the visual style are looked up again in ApplyStyle and forgotten in FreeStyle, so pointers to
 * them hold only between those two calls. A row reaches its menu item through a handle, and clears
 * the item's reference to itself when it is destroyed.
 */
#include "controls/mac_string_list_box.h"

#include "controls/menu_items.h"
#include "platform/lcl/lcl_types.h"
#include "vector/controls/check_boxes.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {

ZF_PUBLISHED(TvxMacStringListBoxItem) {
    using C = TvxMacStringListBoxItem;
    c.Property("CleanChecks", &C::CleanChecks, &C::SetCleanChecks).Default(true);
}

ZF_PUBLISHED(TvxMacStringListBox) {
    using C = TvxMacStringListBox;
    c.Property("Font", &C::Font, &C::SetFont);
}

namespace {

bool IsSeparatorText(TvxObject* Object) {
    auto* item = dynamic_cast<TvxTextControl*>(Object);
    return item && item->Text() == "-";
}

void SetBrushStyles(TvxShape* Shape, TvxBrushStyle Style) {
    Shape->Fill()->SetStyle(Style);
    Shape->Stroke()->SetStyle(Style);
}

} // namespace

// --- the row -------------------------------------------------------------------------------------------

TvxMacStringListBoxItem::TvxMacStringListBoxItem(TComponent* AOwner) : TvxListBoxItem(AOwner) {}

// The handle is resolved on each call, so callers must be ready for null.
TvxMacMenuItem* TvxMacStringListBoxItem::MenuItem() const {
    return FMenuItemHandle ? dynamic_cast<TvxMacMenuItem*>(LiveObjectOfHandle(FMenuItemHandle)) : nullptr;
}

void TvxMacStringListBoxItem::SetMenuItem(TvxMacMenuItem* Value) {
    FMenuItemHandle = ObjectHandle(Value);
    SetTagObject(Value);
}

void TvxMacStringListBoxItem::BeforeDestruction() {
    SetOnClick(nullptr);
    // The item's reference is cleared only if it still names this row; another row may have taken
    // its place.
    if (TvxMacMenuItem* item = MenuItem(); item && item->PopupItem() == this) item->SetPopupItem(nullptr);
    TvxListBoxItem::BeforeDestruction();
}

void TvxMacStringListBoxItem::MouseEnter() {
    if (FOnItemMouseEnter) FOnItemMouseEnter(this);
    TvxListBoxItem::MouseEnter();
}

void TvxMacStringListBoxItem::MouseLeave() {
    if (FOnItemMouseLeave) FOnItemMouseLeave(this);
    TvxListBoxItem::MouseLeave();
}

void TvxMacStringListBoxItem::CleanCheckBackground() {
    if (FCheckBackground) SetBrushStyles(FCheckBackground, FCleanChecks ? vxBrushNone : vxBrushSolid);
}

void TvxMacStringListBoxItem::SetCleanChecks(bool Value) {
    if (FCleanChecks == Value) return;
    FCleanChecks = Value;
    CleanCheckBackground();
}

void TvxMacStringListBoxItem::ApplyStyle() {
    TvxListBoxItem::ApplyStyle();
    // The pointer may refer to a part of the previous style, so it is dropped before the new
    // lookup.
    FCheckBackground = nullptr;
    if (FCheckBox) {
        // The check box needs its own style loaded now, or the search for "background" below would
        // have nothing to search.
        FCheckBox->ApplyResource();
        FCheckBox->SetHitTest(false);
        FCheckBackground = dynamic_cast<TvxRectangle*>(FCheckBox->FindResource("background"));
        if (FCleanChecks && FCheckBackground) SetBrushStyles(FCheckBackground, vxBrushNone);
    }
    if (Text() == "-") {
        if (FTextPart) FTextPart->Fill()->SetStyle(vxBrushNone);
        // A separator hides its check box through the opacity, so the part itself stays in place.
        if (FCheckBox) FCheckBox->SetOpacity(0);
    }
}

void TvxMacStringListBoxItem::FontFillChanged() {
    TvxListBoxItem::FontFillChanged();
    // A separator shows its line, never its "-".
    if (Text() == "-" && FTextPart) FTextPart->Fill()->SetStyle(vxBrushNone);
}

void TvxMacStringListBoxItem::FreeStyle() {
    // Cleared before the base class frees the style; a later SetCleanChecks then finds null
    // instead of a destroyed part.
    FCheckBackground = nullptr;
    TvxListBoxItem::FreeStyle();
}

void TvxMacStringListBoxItem::Paint() {
    if (IsDestroying()) return;
    if (Text() != "-") {
        TvxListBoxItem::Paint();
        return;
    }
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetColor("#FFCCCCCC");
    // The line is half a unit thick and starts at mid-height: a row 10 high is filled from 5 to
    // 5.5.
    const float middle = Height() / 2;
    canvas->FillRect({0, middle, Width(), middle + 0.5f}, 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
}

// --- the list ------------------------------------------------------------------------------------------

TvxMacStringListBox::TvxMacStringListBox(TComponent* AOwner) : TvxListBox(AOwner) {}

void TvxMacStringListBox::AfterConstruction() {
    TvxListBox::AfterConstruction();
    FFont = new TvxFont();
    FFont->SetSize(12);
    FFill->SetStyle(vxBrushSolid);
    FFill->SetColor("#FF000000");
    // Written to the field directly, so no style is applied during construction.
    FHideSelection = true;
    SetItemHeight(21);
}

void TvxMacStringListBox::BeforeDestruction() {
    // The base teardown comes first, so the font is still there while it runs.
    TvxListBox::BeforeDestruction();
    FreeAndNil(FFont);
}

void TvxMacStringListBox::SetFont(TvxFont* Value) {
    FFont->Assign(Value);
}

void TvxMacStringListBox::SetFill(TvxBrush* Value) {
    FFill->Assign(Value);
    // Assigning the brush does not restyle the list by itself here, so the style is applied and
    // the list repainted explicitly.
    ApplyStyle();
    Repaint();
}

void TvxMacStringListBox::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    ApplyStyle();
}

void TvxMacStringListBox::ApplyStyle() {
    TvxListBox::ApplyStyle();
    if (auto* selection = dynamic_cast<TvxShape*>(FindResource("selection")))
        selection->Fill()->SetStyle(FHideSelection ? vxBrushNone : vxBrushSolid);
}

void TvxMacStringListBox::Realign() {
    TvxListBox::Realign();
    if (!FContent) return;
    // Runs after the base layout, so the height of 10 replaces the regular row height for
    // separators.
    for (int i = 0; i < FContent->ChildrenCount(); ++i)
        if (IsSeparatorText(FContent->Children(i))) FContent->Children(i)->Visual()->SetHeight(10);
}

void TvxMacStringListBox::LayoutVertical(const TvxRect& V, TvxRect& Result) {
    // A counter and not a flag, so it nests with an update already in progress. It is lowered on
    // the exception path too, or the list would stay in the updating state.
    ++FUpdating;
    try {
        TvxListBox::LayoutVertical(V, Result);
    } catch (...) {
        --FUpdating;
        throw;
    }
    --FUpdating;
}

} // namespace zf
