/*
 * Two controls that wrap a catalog shape and report its changes: a bookmark ribbon, and a colour
 * chip with a chooser that opens on a click. The value lives in the shape, not in a field of the
 * control, so before AfterConstruction has made the shape the getters answer with a default and
 * the setters do nothing. For the chip, control runs from Click through PlacePicker to ShowSlide,
 * and the chosen colour comes back through PickerChanged into SetColorLabel, which fires OnChange.
 */
#include "catalog/views/mark_controls.h"

#include <algorithm>

namespace zf {

ZF_PUBLISHED(TvxBookmarkControl) {
    using C = TvxBookmarkControl;
    c.Property("IsBookmarked", &C::IsBookmarked, &C::SetIsBookmarked).Default(false);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}

ZF_PUBLISHED(TvxColorLabelControl) {
    using C = TvxColorLabelControl;
    c.Property("ColorLabel", &C::ColorLabel, &C::SetColorLabel).Default(clcNone);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}

// --- the bookmark ------------------------------------------------------------------------------------------------

void TvxBookmarkControl::AfterConstruction() {
    TvxControl::AfterConstruction();
    FBookmark = Create<TvxBookmark>(this);
    FBookmark->SetLocked(true);
    FBookmark->SetStored(false);
    // The handler passes the ribbon's click on as OnChange and sets no state here; changes made
    // from code fire the event in SetIsBookmarked instead.
    FBookmark->SetOnClick([this](TObject*) {
        if (FOnChange) FOnChange(this);
    });
    AddObject(FBookmark);
    Realign();
}

void TvxBookmarkControl::BeforeDestruction() {
    // The click handler captures this, so it is taken off before the base teardown starts.
    if (FBookmark) FBookmark->SetOnClick(nullptr);
    FOnChange = nullptr;
    TvxControl::BeforeDestruction();
}

void TvxBookmarkControl::Realign() {
    TvxControl::Realign();
    if (!FBookmark) return;
    // The ribbon is twice as high as wide, centred.
    const float h = std::max(0.0f, std::min(Height(), Width() * 2));
    // In a control 40 wide and 60 high, h is min(60, 80) = 60, so the ribbon is 30 wide and sits
    // at x 5, y 0.
    FBookmark->SetBounds((Width() - h / 2) / 2, (Height() - h) / 2, h / 2, h);
}

void TvxBookmarkControl::SetIsBookmarked(bool Value) {
    // An unchanged value returns before the event, so a handler that writes the same value back
    // does not loop.
    if (!FBookmark || Value == FBookmark->IsBookmarked()) return;
    FBookmark->SetIsBookmarked(Value);
    if (FOnChange) FOnChange(this);
}

// --- the colour label ------------------------------------------------------------------------------------------

void TvxColorLabelControl::AfterConstruction() {
    TvxControl::AfterConstruction();
    FChip = Create<TvxColorLabelItem>(this);
    FChip->SetLocked(true);
    FChip->SetStored(false);
    // The chip takes no hits itself, so a click on it reaches this control's Click.
    FChip->SetHitTest(false);
    FChip->SetShowCross(true);
    AddObject(FChip);
    Realign();
}

void TvxColorLabelControl::BeforeDestruction() {
    // The chooser may hang in a parent outside this control, so it is detached there and then
    // freed. Its handler goes first because it captures this.
    if (FPicker) {
        FPicker->SetOnColorChanged(nullptr);
        if (auto* parent = FPicker->Parent()) parent->RemoveObject(FPicker);
        FPicker->Free();
        FPicker = nullptr;
    }
    // Nil takes back the free notification held with the picker parent. FPicker is nil by now, so
    // nothing is placed again.
    SetColorPickerParent(nullptr);
    FOnChange = nullptr;
    TvxControl::BeforeDestruction();
}

void TvxColorLabelControl::Realign() {
    TvxControl::Realign();
    if (!FChip) return;
    // A 30 by 20 control gives a chip of side 16 at (7, 2); below 4 the side stays at 0 instead of
    // going negative.
    const float side = std::max(0.0f, std::min(Width(), Height()) - 4);
    FChip->SetBounds((Width() - side) / 2, (Height() - side) / 2, side, side);
}

void TvxColorLabelControl::SetColorLabel(TvxColorLabelColor Value) {
    // Values past clcGray are dropped without an event.
    if (!FChip || Value == FChip->ColorLabel() || Value > clcGray) return;
    FChip->SetColorLabel(Value);
    FChip->SetShowCross(Value == clcNone);
    if (FOnChange) FOnChange(this);
}

void TvxColorLabelControl::Notification(TComponent* AComponent, TOperation Operation) {
    TvxControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A picker parent frees its children with it, the chooser among them.
    if (AComponent == FPicker) FPicker = nullptr;
    // The picker parent is not owned. With the pointer cleared, PlacePicker falls back to the
    // control's own parent.
    if (AComponent == FColorPickerParent) FColorPickerParent = nullptr;
}

void TvxColorLabelControl::SetColorPickerParent(TvxVisualObject* Value) {
    if (Value == FColorPickerParent) return;
    if (FColorPickerParent) FColorPickerParent->RemoveFreeNotification(this);
    FColorPickerParent = Value;
    if (Value) Value->FreeNotification(this);
    // A chooser that already has a parent moves at once, hidden or not.
    if (FPicker && FPicker->Parent()) PlacePicker();
}

// Needs FPicker to exist. The host is ColorPickerParent, else the control's parent, else the
// control itself.
void TvxColorLabelControl::PlacePicker() {
    TvxObject* host = FColorPickerParent ? FColorPickerParent : Parent();
    if (!host) host = this;
    if (FPicker->Parent() != host) {
        if (auto* old = FPicker->Parent()) old->RemoveObject(FPicker);
        host->AddObject(FPicker);
    }
    // Below the control, in the host's coordinates.
    auto* visualHost = dynamic_cast<TvxVisualObject*>(host);
    const TvxPoint below = LocalToAbsolute({0, Height()});
    const TvxPoint at = visualHost ? visualHost->AbsoluteToLocal(below) : below;
    FPicker->SetBounds(at.X, at.Y, 200, 36);
}

void TvxColorLabelControl::Click() {
    TvxControl::Click();
    if (!Enabled()) return;
    if (!FPicker) {
        FPicker = Create<TvxSlideColorLabel>(this);
        FPicker->SetStored(false);
        FPicker->SetVisible(false);
        FPicker->SetOnColorChanged([this](TObject*) { PickerChanged(); });
        FPicker->FreeNotification(this);
    }
    PlacePicker();
    // A chooser in the middle of its fade-out counts as closed, so a click then brings it back.
    if (FPicker->Visible() && !FPicker->Sliding()) FPicker->HideSlide(true);
    else FPicker->ShowSlide(true);
}

// Choosing the current label again fires no OnChange, but still closes the chooser.
void TvxColorLabelControl::PickerChanged() {
    SetColorLabel(FPicker->ColorLabel());
    FPicker->HideSlide(true);
}

} // namespace zf
