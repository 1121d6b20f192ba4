/*
 * Draws the small parts a catalog row is made of: the counter bubble, the thumbnail and the
 * placeholder; the rating only gets its style here. The counter's setters change a field, refresh
 * the colour or width it affects and ask for a repaint, and Paint then works from the stored state
 * alone. Setters given the present value return at once, so neither a repaint nor the active event
 * follows.
 */
#include "catalog/views/catalog_item_marks.h"

#include <algorithm>
#include <string>

#include "rtl/exceptions.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"

namespace zf {

ZF_PUBLISHED(TvxCounterItem) {
    using C = TvxCounterItem;
    c.Property("OnActiveChanged", &C::OnActiveChanged, &C::SetOnActiveChanged);
}
ZF_IMPLEMENT_CLASS(TvxCounterItems)
ZF_PUBLISHED(TvxThumbItem) {}
ZF_PUBLISHED(TvxPlaceHolderItem) {}
ZF_PUBLISHED(TvxRatingItem) {}

namespace {
// Bubble colours by operation, and the active and half-active looks.
constexpr const char* kOperationFill[] = {"#FF3C8CDC", "#FF5CB85C", "#FFF5A623", "#FFE0393E"};
// Also the least width, which makes the bubble of a one-digit count a circle.
constexpr float kBubbleHeight = 16;
} // namespace

// --- the counter ----------------------------------------------------------------------------------------------

TvxCounterItem::TvxCounterItem(TComponent* AOwner) : TvxRoundRect(AOwner), FFont(Create<TvxFont>()) {
    FFont->SetSize(10);
}

TvxCounterItem::~TvxCounterItem() { FFont->Free(); }

void TvxCounterItem::AfterConstruction() {
    TvxRoundRect::AfterConstruction();
    Stroke()->SetStyle(vxBrushNone);
    Fill()->SetStyle(vxBrushSolid);
    SetBounds(0, 0, kBubbleHeight, kBubbleHeight);
    UpdateLook();
}

void TvxCounterItem::BeforeDestruction() {
    // Dropped first, so that nothing done during destruction can call the handler.
    FOnActiveChanged = nullptr;
    TvxRoundRect::BeforeDestruction();
}

void TvxCounterItem::UpdateLook() {
    // Active wins over half-active, and only the active look depends on the operation. FOperation
    // indexes the colour table directly, so the table needs an entry for each operation up to
    // opNOT. FUpdates rises here and in SetCount.
    ++FUpdates;
    if (FActive)
        Fill()->SetColor(kOperationFill[FOperation]);
    else
        Fill()->SetColor(FSemiActive ? "#FF707070" : "#FF505050");
    Repaint();
}

void TvxCounterItem::SetActive(bool Value) {
    if (Value == FActive) return;
    FActive = Value;
    UpdateLook();
    // Called last, so the handler finds the new state and colour in place.
    if (FOnActiveChanged) FOnActiveChanged(this);
}

void TvxCounterItem::SetSemiActive(bool Value) {
    if (Value == FSemiActive) return;
    FSemiActive = Value;
    UpdateLook();
}

void TvxCounterItem::SetCount(int Value) {
    if (Value == FCount) return;
    FCount = Value;
    ++FUpdates;
    // Room for the digits and the round ends, never narrower than it is high.
    const float digits = float(std::to_string(Value).size());
    // One digit needs 14.5 and is widened to 16; two digits give 21, three give 27.5. The owning
    // row moves the bubble to its right edge at its next realign.
    SetWidth(std::max(kBubbleHeight, digits * 6.5f + 8));
    SetHeight(kBubbleHeight);
    Repaint();
}

void TvxCounterItem::SetOperation(TvxCounterOperation Value) {
    // Values above opNOT are ignored, which keeps the index used in UpdateLook within the known
    // operations.
    if (Value == FOperation || Value > opNOT) return;
    FOperation = Value;
    UpdateLook();
}

void TvxCounterItem::SetHierarchical(bool Value) {
    if (Value == FHierarchical) return;
    FHierarchical = Value;
    Repaint();
}

void TvxCounterItem::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Repaint();
}

void TvxCounterItem::Click() {
    // The state flips before the base handles the click, so whatever the base then calls already
    // sees the new one. A counter without FAllowActiveStates passes the click on unchanged.
    if (FAllowActiveStates && Enabled()) SetActive(!FActive);
    TvxRoundRect::Click();
}

void TvxCounterItem::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const TvxRect r = LocalRect();
    // Half the height as radius gives round ends: 8 for a bubble 16 high.
    const float radius = r.Bottom / 2;
    if (!FTransparent) {
        canvas->Fill()->Assign(Fill());
        canvas->FillRect(r, radius, radius, AllCorners, AbsoluteOpacity(), vxCornerRound);
    }
    canvas->Font()->Assign(FFont);
    // The canvas fill still holds the bubble's colour at this point and has to be set anew for the
    // text. Only an inactive, transparent counter gets the grey text; the others are white.
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetColor(FActive || !FTransparent ? "#FFFFFFFF" : "#FFB0B0B0");
    // A hierarchical count includes the sub items': it is marked with a trailing plus.
    const std::string text = std::to_string(FCount) + (FHierarchical ? "+" : "");
    canvas->FillText(r, r, text, false, AbsoluteOpacity(), vxTextAlignCenter, vxTextAlignCenter);
}

TvxCounterItem* TvxCounterItems::Items(int Index) const { return As<TvxCounterItem>(static_cast<TObject*>(TList::Items(Index))); }

// --- the thumbnail ---------------------------------------------------------------------------------------------

void TvxThumbItem::AfterConstruction() {
    TvxImageControl::AfterConstruction();
    // The thumbnail takes no mouse input itself, which leaves clicks on it to the row beneath.
    SetHitTest(false);
    SetEnableOpenDialog(false);
}

void TvxThumbItem::Paint() {
    TvxImageControl::Paint();
    TvxCanvas* canvas = Canvas();
    // Nothing is drawn here when there is an image part. The empty check also keeps the divisions
    // below from meeting a zero width or height.
    if (ImagePart() || !canvas || Bitmap()->IsEmpty()) return;
    // Fitted into the control, centred, never enlarged.
    const float bw = float(Bitmap()->Width()), bh = float(Bitmap()->Height());
    // A bitmap of 200 by 100 in a control of 20 by 20 gets scale 0.1 and is drawn 20 by 10, from 5
    // to 15 down. One of 10 by 10 keeps scale 1 and sits at 5 to 15 both ways.
    const float scale = std::min({1.0f, Width() / bw, Height() / bh});
    const float w = bw * scale, h = bh * scale;
    const TvxRect target{(Width() - w) / 2, (Height() - h) / 2, (Width() + w) / 2, (Height() + h) / 2};
    canvas->DrawBitmap(Bitmap(), {0, 0, bw, bh}, target, AbsoluteOpacity(), false, 0);
}

// --- the placeholder --------------------------------------------------------------------------------------------

TvxPlaceHolderItem::TvxPlaceHolderItem(TComponent* AOwner) : TvxControl(AOwner), FBitmap(Create<TvxBitmap>()) {}

TvxPlaceHolderItem::~TvxPlaceHolderItem() { FBitmap->Free(); }

void TvxPlaceHolderItem::AfterConstruction() {
    TvxControl::AfterConstruction();
    SetHitTest(false);
}

void TvxPlaceHolderItem::BeforeDestruction() {
    FPlaceHolder = nullptr;
    TvxControl::BeforeDestruction();
}

void TvxPlaceHolderItem::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TvxPlaceHolderItem*>(Source);
    if (!s) {
        TvxControl::Assign(Source);
        return;
    }
    FGUID = s->FGUID;
    // The reference is taken over as it is, while the bitmap's content is assigned into this
    // item's own FBitmap, because each item frees its bitmap in its destructor.
    FPlaceHolder = s->FPlaceHolder;
    FBitmap->Assign(s->FBitmap);
    Repaint();
}

void TvxPlaceHolderItem::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const TvxRect r = LocalRect();
    // The picture is stretched over the whole control, without keeping its proportions as the
    // thumbnail does. The frame is drawn after it, and also when there is no picture.
    if (!FBitmap->IsEmpty()) {
        canvas->DrawBitmap(FBitmap, {0, 0, float(FBitmap->Width()), float(FBitmap->Height())}, r, AbsoluteOpacity(),
                           false, 0);
    }
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#FFD0D0D0");
    canvas->SetStrokeThickness(1);
    canvas->DrawRect(r, 2, 2, AllCorners, AbsoluteOpacity(), vxCornerRound);
}

// --- the rating ------------------------------------------------------------------------------------------------

void TvxRatingItem::AfterConstruction() {
    TvxRating::AfterConstruction();
    SetStyle(ssSilver);
}

} // namespace zf
