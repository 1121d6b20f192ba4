/*
 * A panel that fades in and out, and three panels built on it that carry colour chips, a rating or
 * a text box. ShowSlide and HideSlide start an opacity animation, and DoAnimationFinish completes
 * a hide by making the panel invisible; FSliding tells it that a hide is pending. The derived
 * panels create their children in AfterConstruction, place them in Realign and detach the handlers
 * before teardown.
 */
#include "catalog/views/slide_rect.h"

#include <algorithm>

#include "catalog/views/rating.h"
#include "vector/controls/text_box.h"
#include "vector/core/brush.h"
#include "vector/scene/animations.h"

namespace zf {

ZF_PUBLISHED(TvxSlideRect) {
    c.Property("Transparent", &TvxSlideRect::Transparent, &TvxSlideRect::SetTransparent).Default(false);
}

ZF_PUBLISHED(TvxSlideColorLabel) {
    c.Property("OnColorChanged", &TvxSlideColorLabel::OnColorChanged, &TvxSlideColorLabel::SetOnColorChanged);
}
ZF_PUBLISHED(TvxSlideRating) {}
ZF_PUBLISHED(TvxSlideEdit) {}

namespace {
constexpr float SlideDuration = 0.2f;
} // namespace

void TvxSlideRect::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    SetxRadius(4);
    SetyRadius(4);
    Fill()->SetColor("#E0202020");
    Stroke()->SetColor("#FF333333");
}

void TvxSlideRect::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Repaint();
}

void TvxSlideRect::Paint() {
    if (!FTransparent) TvxRectangle::Paint();
}

void TvxSlideRect::ShowSlide(bool Animated) {
    // Clearing FSliding calls off a pending hide, so DoAnimationFinish cannot hide the panel that
    // is being shown.
    FSliding = false;
    KillAnimation("Opacity");
    const bool wasVisible = Visible();
    SetVisible(true);
    BringToFront();
    FAnimating = Animated;
    if (Animated) {
        // Only a hidden panel starts from 0. One caught at 0.4 during its fade-out goes on from
        // 0.4, without a jump.
        if (!wasVisible) SetOpacity(0);
        AnimateFloat("Opacity", 1, SlideDuration);
    } else {
        SetOpacity(1);
    }
}

void TvxSlideRect::HideSlide(bool Animated) {
    KillAnimation("Opacity");
    // A panel that is already hidden has nothing to fade, so it takes the immediate way too.
    if (!Animated || !Visible()) {
        FSliding = false;
        FAnimating = false;
        SetOpacity(0);
        SetVisible(false);
        return;
    }
    // Set before the animation starts, because DoAnimationFinish hides the panel only while
    // FSliding is true.
    FSliding = true;
    FAnimating = true;
    AnimateFloat("Opacity", 0, SlideDuration);
}

void TvxSlideRect::DoAnimationFinish(TvxObject* Animation) {
    TvxRectangle::DoAnimationFinish(Animation);
    FAnimating = false;
    // The opacity test keeps the panel visible when an animation finishes before the fade-out has
    // reached 0.
    if (FSliding && Opacity() <= 0) {
        FSliding = false;
        SetVisible(false);
    }
}

// --- the colour label strip ---------------------------------------------------------------------------------

void TvxSlideColorLabel::AfterConstruction() {
    TvxSlideRect::AfterConstruction();
    for (int i = 0; i < ChipCount; ++i) {
        auto* chip = Create<TvxColorLabelItem>(this);
        chip->SetLocked(true);
        chip->SetStored(false);
        // The chip's index is the label's enum value. The click handler captures the label by
        // value, so it does not depend on the loop variable.
        const auto label = TvxColorLabelColor(i);
        chip->SetColorLabel(label);
        chip->SetShowCross(label == clcNone);
        chip->SetOnClick([this, label](TObject*) { ChipClick(label); });
        AddObject(chip);
        FChips[i] = chip;
    }
    Realign();
}

void TvxSlideColorLabel::BeforeDestruction() {
    for (TvxColorLabelItem* chip : FChips)
        if (chip) chip->SetOnClick(nullptr);
    FOnColorChanged = nullptr;
    TvxSlideRect::BeforeDestruction();
}

void TvxSlideColorLabel::Realign() {
    TvxSlideRect::Realign();
    // A layout pass before the chips are made has nothing to place.
    if (!FChips[0]) return;
    // Square chips in one row with a gap of a quarter chip, starting at the left.
    const float size = std::max(0.0f, std::min(Height() * 2 / 3, Width() / (ChipCount * 1.25f)));
    // When the height decides, a strip 36 high gets chips of 24 with a gap of 6, at y 6 and x 6,
    // 36, 66 and so on. The factor 1.25 in the width limit is one chip plus its quarter gap.
    const float gap = FSpacing < 0 ? size / 4 : FSpacing, top = (Height() - size) / 2;
    for (int i = 0; i < ChipCount; ++i) FChips[i]->SetBounds(gap + float(i) * (size + gap), top, size, size);
}

void TvxSlideColorLabel::SetSpacing(float Value) {
    FSpacing = Value;
    Realign();
}

// Fires for the current label as well. An owner that closes the strip in OnColorChanged relies on
// this.
void TvxSlideColorLabel::ChipClick(TvxColorLabelColor Value) {
    if (!Enabled()) return;
    FColorLabel = Value;
    if (FOnColorChanged) FOnColorChanged(this);
}

// --- the rating and the text on a slide ----------------------------------------------------------------------

void TvxSlideRating::AfterConstruction() {
    TvxSlideRect::AfterConstruction();
    FRating = Create<TvxRating>(this);
    FRating->SetLocked(true);
    FRating->SetStored(false);
    AddObject(FRating);
    Realign();
}

void TvxSlideRating::BeforeDestruction() {
    // This class sets no handler on the rating; one set through Rating() is dropped here, so it is
    // not called during teardown.
    if (FRating) FRating->SetOnRatingChanged(nullptr);
    TvxSlideRect::BeforeDestruction();
}

void TvxSlideRating::Realign() {
    TvxSlideRect::Realign();
    // A margin of 4 on each side; a panel narrower than 8 gives width 0, not a negative one.
    if (FRating) FRating->SetBounds(4, 4, std::max(0.0f, Width() - 8), std::max(0.0f, Height() - 8));
}

void TvxSlideEdit::AfterConstruction() {
    TvxSlideRect::AfterConstruction();
    FEdit = Create<TvxTextBox>(this);
    FEdit->SetLocked(true);
    FEdit->SetStored(false);
    AddObject(FEdit);
    Realign();
}

void TvxSlideEdit::BeforeDestruction() {
    if (FEdit) FEdit->SetOnChange(nullptr);
    TvxSlideRect::BeforeDestruction();
}

void TvxSlideEdit::Realign() {
    TvxSlideRect::Realign();
    // The box keeps a height of 22 and is centred: in a panel 36 high it starts at y 7. In a panel
    // lower than 22 it starts at 0.
    if (FEdit) FEdit->SetBounds(6, std::max(0.0f, (Height() - 22) / 2), std::max(0.0f, Width() - 12), 22);
}

} // namespace zf
