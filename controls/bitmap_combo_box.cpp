/*
 * Runs a combo box whose pictures are painted by the owner's handlers. A left click leads to
 * DropDown, which sizes the popup, has FillList rebuild the rows from the item texts, and opens
 * it. The rows call back into RowPaint for drawing and RowClick for choosing; RowClick passes the
 * index to SetItemIndex, which repaints the face and raises OnChange, and then closes the popup.
 * The closed face is drawn separately by PaintFace, which ApplyStyle hooks to the style's content
 * part. Both drawings use the same item index, font and bitmap size.
 */
#include "controls/bitmap_combo_box.h"

#include <algorithm>

#include "controls/mac_list_box.h"
#include "vector/controls/popups.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_registry.h"

namespace zf {

// Each default equals the field's initialiser in the class; change the two together.
ZF_PUBLISHED(TvxComboBitmapBox) {
    using C = TvxComboBitmapBox;
    c.Property("BitmapSize", &C::BitmapSize, &C::SetBitmapSize).Default(32);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("FontColor", &C::FontColor, &C::SetFontColor);
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
    c.Property("Items", &C::Items, &C::SetItems);
    c.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(30);
    c.Property("OnHoverChange", &C::OnHoverChange, &C::SetOnHoverChange);
    c.Property("OnPopupClose", &C::OnPopupClose, &C::SetOnPopupClose);
    c.Property("ShowHover", &C::ShowHover, &C::SetShowHover).Default(true);
    c.Property("ShowText", &C::ShowText, &C::SetShowText).Default(true);
    c.Property("ShowThumb", &C::ShowThumb, &C::SetShowThumb).Default(true);
    c.Property("VisibleItems", &C::VisibleItems, &C::SetVisibleItems).Default(5);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("OnPaintItem", &C::OnPaintItem, &C::SetOnPaintItem);
    c.Property("OnPaintThumb", &C::OnPaintThumb, &C::SetOnPaintThumb);
}

TvxComboBitmapBox::TvxComboBitmapBox(TComponent* AOwner) : TvxControl(AOwner) {
    FFont = Create<TvxFont>();
    // SetFont only calls Assign, so the repaint after a font change comes from this handler.
    FFont->SetOnChanged([this](TObject*) { Repaint(); });
    FItems = Create<TvxWideStringList>();
    FThumb = new TvxBitmap(0, 0);
    FPopup = Create<TvxPopup>(this);
    FPopup->SetResource("combopopupstyle");
    FPopup->SetPlacementTarget(this);
    FPopup->SetStaysOpen(true);
    FPopup->SetStored(false);
    FPopup->SetLocked(true);
    FPopup->SetDesignHide(true);
    FPopup->SetWidth(240);
    FPopup->SetHeight(160);
    FPopup->Margins()->SetRect({2, 2, 2, 2});
    FPopup->SetOnClosePopup([this](TObject*) { PopupClosed(); });
    AddObject(FPopup);
    FListBox = Create<TvxMacListBox>(this);
    FListBox->SetStored(false);
    FListBox->SetLocked(true);
    FListBox->SetDesignHide(true);
    FListBox->SetItemHeight(30);
    FListBox->SetAlign(vaClient);
    // The list takes no mouse hits itself; FillList turns them on for the rows. RowPaint draws the
    // selection in place of the transparent fill set below.
    FListBox->SetHitTest(false);
    FListBox->SetTransparent(true);
    FListBox->SelectionFill()->SetColor("#00000000");
    FPopup->AddObject(FListBox);
    SetWidth(60);
    SetHeight(22);
    SetCanFocused(true);
    SetAutoCapture(true);
    SetClosePopupsOnClick(false);
    SetResource("comboboxstyle");
}

TvxComboBitmapBox::~TvxComboBitmapBox() = default;

void TvxComboBitmapBox::BeforeDestruction() {
    // Out of the child lists before the base tear-down frees what it still holds.
    if (FPopup && FPopup->IsOpen()) FPopup->ClosePopup();
    // The handler is removed only after the close above, so that close can still reach
    // OnPopupClose. The list box is freed before the popup that holds it, and KillFocus checks for
    // the FPopup nulled here.
    if (FPopup) FPopup->SetOnClosePopup(nullptr);
    if (FListBox && FListBox->Parent()) FListBox->Parent()->RemoveObject(FListBox);
    FreeAndNil(FListBox);
    if (FPopup && FPopup->Parent()) FPopup->Parent()->RemoveObject(FPopup);
    FreeAndNil(FPopup);
    FreeAndNil(FFont);
    delete FThumb;
    FThumb = nullptr;
    FreeAndNil(FItems);
    TvxControl::BeforeDestruction();
}

Variant TvxComboBitmapBox::GetData() { return Null(); }

void TvxComboBitmapBox::SetData(const Variant& Value) {
    // Only a variant holding an event has an effect: it becomes the OnChange handler.
    if (VarIsEvent(Value)) SetOnChange(VariantToEvent(Value));
}

void TvxComboBitmapBox::SetFont(TvxFont* Value) { FFont->Assign(Value); }

void TvxComboBitmapBox::SetFontColor(const std::string& Value) {
    if (FFontColor == Value) return;
    FFontColor = Value;
    Repaint();
}

void TvxComboBitmapBox::SetItems(TvxWideStringList* Value) { FItems->Assign(Value); }

void TvxComboBitmapBox::SetItemIndex(int Value) {
    // Any negative index becomes -1, meaning no entry. There is no upper check, so PaintFace
    // compares the index with the list before it reads a text.
    if (Value < 0) Value = -1;
    if (FItemIndex == Value) return;
    FItemIndex = Value;
    Repaint();
    DoChange();
}

void TvxComboBitmapBox::SetBitmapSize(int Value) {
    if (FBitmapSize == Value) return;
    FBitmapSize = Value;
    FThumb->SetSize(Value, std::max(0, int(Height()) - 8));
    Repaint();
}

// (2, 2, 34, 28) with the defaults. FillList derives the text's left padding from it and RowPaint
// hands it to OnPaintItem, so an override moves text and picture area together.
TvxRect TvxComboBitmapBox::ThumbRect() { return {2, 2, float(FBitmapSize) + 2, float(FItemHeight) - 2}; }

void TvxComboBitmapBox::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxComboBitmapBox::DoPopupClose() {
    if (FOnPopupClose) FOnPopupClose(this);
}

void TvxComboBitmapBox::DropDown() {
    if (FPopup->IsOpen()) {
        FPopup->ClosePopup();
        return;
    }
    // Twelve entries of height 30 with five visible give 5 * 30 + 8 = 158; three entries give 98.
    // The rows are rebuilt at each opening, so changes made to the items while closed show up now.
    FPopup->SetHeight(float(std::min(FItems->Count(), FVisibleItems) * FItemHeight + 8));
    FListBox->SetItemHeight(float(FItemHeight));
    FillList();
    if (TvxMacListBoxItem* selected = FListBox->Selected()) FListBox->ScrollIntoView(selected);
    FPopup->SetStaysOpen(true);
    try {
        FPopup->Popup();
    } catch (...) {
        // A failed opening must not leave the flag set, so it is cleared here as on the normal
        // path.
        FPopup->SetStaysOpen(false);
        throw;
    }
    FPopup->SetStaysOpen(false);
    if (FPopup->IsOpen()) FListBox->SetFocus();
}

void TvxComboBitmapBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (FIsOpen) FPopup->ClosePopup();
    else DropDown();
    FIsOpen = !FIsOpen;
}

void TvxComboBitmapBox::EnterFocus() {
    TvxControl::EnterFocus();
    FIsOpen = false;
}

void TvxComboBitmapBox::KillFocus() {
    TvxControl::KillFocus();
    if (FPopup && FPopup->IsOpen()) FPopup->ClosePopup();
}

void TvxComboBitmapBox::PopupClosed() {
    FIsOpen = FPopup->IsOpen();
    DoPopupClose();
}

void TvxComboBitmapBox::FillList() {
    FListBox->BeginUpdate();
    try {
        FListBox->Clear();
        const float padding = ThumbRect().Right + 6;
        for (int i = 0; i < FItems->Count(); ++i) {
            TvxMacListBoxItem* row = FListBox->AddItem(FItems->Strings(i));
            if (!FShowText) row->SetItemStyle(lisCustom);
            row->Font()->Assign(FFont);
            row->SetTextAlign(vxTextAlignNear);
            row->SetVertTextAlign(vxTextAlignCenter);
            row->TextPadding()->SetLeft(padding);
            row->SetHitTest(true);
            row->SetIsSelected(i == FItemIndex);
            row->SetOnPaint([this](TObject* Sender, TvxCanvas* Canvas, const TvxRect& R) { RowPaint(Sender, Canvas, R); });
            row->SetOnClick([this](TObject* Sender) { RowClick(Sender); });
            // The hover tint in RowPaint depends on IsMouseOver, so entering and leaving both
            // repaint the list; only entering calls OnHoverChange.
            row->SetOnMouseEnter([this](TObject* Sender) {
                if (FOnHoverChange) FOnHoverChange(Sender);
                FListBox->Repaint();
            });
            row->SetOnMouseLeave([this](TObject*) { FListBox->Repaint(); });
        }
    } catch (...) {
        // Balances BeginUpdate before the exception travels on.
        FListBox->EndUpdate();
        throw;
    }
    FListBox->EndUpdate();
}

// The index is found by comparing row pointers. OnChange runs before the popup is told to close;
// picking the current entry again closes it without OnChange, because SetItemIndex returns early.
void TvxComboBitmapBox::RowClick(TObject* Sender) {
    auto* row = dynamic_cast<TvxMacListBoxItem*>(Sender);
    if (!row) return;
    for (int i = 0; i < FListBox->Count(); ++i)
        if (FListBox->RowByIndex(i) == row) SetItemIndex(i);
    FPopup->ClosePopup();
}

void TvxComboBitmapBox::RowPaint(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect) {
    auto* row = dynamic_cast<TvxMacListBoxItem*>(Sender);
    if (!row || !Canvas) return;
    row->FontFill()->SetColor(row->IsSelected() ? "#CCFF9000" : FFontColor);
    if (FOnPaintItem) FOnPaintItem(row, Canvas, ThumbRect());
    // Every row but the last gets a two-tone separator. In a row from 0 to 30 the light line lies
    // at 29.5 and the dark one at 28.5, the halves centring one-unit lines on whole units.
    if (FListBox->Count() > 0 && FListBox->RowByIndex(FListBox->Count() - 1) != row) {
        Canvas->SetStrokeThickness(1);
        Canvas->Stroke()->SetStyle(vxBrushSolid);
        const float opacity = row->AbsoluteOpacity();
        Canvas->Stroke()->SetColor("#0FFFFFFF");
        Canvas->DrawLine({ARect.Left + 0.5f, ARect.Bottom - 0.5f}, {ARect.Right - 0.5f, ARect.Bottom - 0.5f}, opacity);
        Canvas->Stroke()->SetColor("#FF000000");
        Canvas->DrawLine({ARect.Left + 0.5f, ARect.Bottom - 1.5f}, {ARect.Right - 0.5f, ARect.Bottom - 1.5f}, opacity);
    }
    // The tints come after OnPaintItem and so lie over the owner's picture; a selected row under
    // the mouse gets both. The band ends one unit early to leave the light separator line
    // untinted.
    const TvxRect band{ARect.Left, ARect.Top, ARect.Right, ARect.Bottom - 1};
    Canvas->Fill()->SetStyle(vxBrushSolid);
    if (row->IsSelected()) {
        Canvas->Fill()->SetColor("#1FFFFFFF");
        Canvas->FillRect(band, 0, 0, AllCorners, 1, vxCornerRound);
    }
    if (FShowHover && row->IsMouseOver()) {
        Canvas->Fill()->SetColor("#0FFFFFFF");
        Canvas->FillRect(band, 0, 0, AllCorners, 1, vxCornerRound);
    }
}

void TvxComboBitmapBox::ApplyStyle() {
    TvxControl::ApplyStyle();
    // A style without a "content" part, or with another type under that name, leaves the face
    // undrawn.
    if (auto* content = dynamic_cast<TvxContent*>(FindResource("content")))
        content->SetOnPaint([this](TObject*, TvxCanvas* Canvas, const TvxRect& R) { PaintFace(Canvas, R); });
}

void TvxComboBitmapBox::PaintFace(TvxCanvas* Canvas, const TvxRect& ARect) {
    if (!Canvas) return;
    const TvxRect r{ARect.Left + 2.5f, ARect.Top + 2.5f, ARect.Right - 2.5f, ARect.Bottom - 2.5f};
    // Without a thumb the picture has no width and the text moves left: in a face starting at 0
    // with 32-unit pictures, the text begins at 34.5 + 7.5 = 42 with the thumb and at 2.5 + 7.5 =
    // 10 without.
    const TvxRect picture{r.Left, r.Top, FShowThumb ? r.Left + float(FBitmapSize) : r.Left, r.Bottom};
    if (FShowThumb) {
        // Grey squares of 5 go over white wherever i + j is odd. The loops overshoot on purpose (a
        // width of 32 gives i up to 7, ending at 42.5) and the clip cuts the rest. Restoring the
        // canvas lifts the clip before the picture is drawn.
        const int state = Canvas->SaveCanvas();
        Canvas->IntersectClipRect(picture);
        Canvas->Fill()->SetStyle(vxBrushSolid);
        Canvas->Fill()->SetColor("#FFFFFFFF");
        Canvas->FillRect(picture, 0, 0, AllCorners, 1, vxCornerRound);
        Canvas->Fill()->SetColor("#FFD3D3D3");
        const float w = picture.Right - picture.Left, h = picture.Bottom - picture.Top;
        for (int i = 0; i <= int(w / 5) + 1; ++i)
            for (int j = 0; j <= int(h / 5) + 1; ++j)
                if ((i + j) % 2 == 1)
                    Canvas->FillRect({2.5f + float(i) * 5, 2.5f + float(j) * 5, 2.5f + float(i + 1) * 5,
                                      2.5f + float(j + 1) * 5},
                                     0, 0, AllCorners, 1, vxCornerRound);
        Canvas->RestoreCanvas(state);
        // The bitmap is cleared only when a handler will refill it; otherwise whatever was drawn
        // through Thumb() stays.
        if (FOnPaintThumb) {
            FThumb->Clear(0);
            FOnPaintThumb(this, FThumb->Canvas(), {0, 0, float(FThumb->Width()), float(FThumb->Height())});
        }
        if (FItemIndex < FItems->Count()) {
            const TvxRect inner{picture.Left + 0.5f, picture.Top + 0.5f, picture.Right - 0.5f, picture.Bottom - 0.5f};
            Canvas->DrawBitmap(FThumb, {0, 0, float(FThumb->Width()), float(FThumb->Height())}, inner, 1, false, 0);
            Canvas->Stroke()->SetStyle(vxBrushSolid);
            Canvas->Stroke()->SetColor("#FF000000");
            Canvas->DrawRect(inner, 0, 0, AllCorners, 1, vxCornerRound);
        }
    }
    if (FShowText && FItemIndex >= 0 && FItemIndex < FItems->Count()) {
        const TvxRect text{picture.Right + 7.5f, ARect.Top, (ARect.Right - ARect.Left) - 2.5f, ARect.Bottom};
        const std::string& caption = FItems->Strings(FItemIndex);
        Canvas->Font()->Assign(FFont);
        Canvas->Fill()->SetStyle(vxBrushSolid);
        Canvas->Fill()->SetColor("#FF000000");
        // The black copy one unit higher must go first, so that the coloured text lies on top and
        // keeps a dark upper edge.
        const TvxRect above{text.Left, text.Top - 1, text.Right, text.Bottom - 1};
        Canvas->FillText(above, above, caption, false, 1, vxTextAlignNear, vxTextAlignCenter);
        Canvas->Fill()->SetColor(FFontColor);
        Canvas->FillText(text, text, caption, false, 1, vxTextAlignNear, vxTextAlignCenter);
    }
}

} // namespace zf
