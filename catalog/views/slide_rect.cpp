#include "catalog/views/slide_rect.h"

#include <algorithm>

#include "vector/core/brush.h"
#include "vector/scene/animations.h"

namespace zf {

ZF_PUBLISHED(TvxSlideRect) {
    c.Property("Transparent", &TvxSlideRect::Transparent, &TvxSlideRect::SetTransparent).Default(false);
}

ZF_PUBLISHED(TvxSlideColorLabel) {
    c.Property("OnColorChanged", &TvxSlideColorLabel::OnColorChanged, &TvxSlideColorLabel::SetOnColorChanged);
}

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
    FSliding = false;
    KillAnimation("Opacity");
    const bool wasVisible = Visible();
    SetVisible(true);
    BringToFront();
    if (Animated) {
        if (!wasVisible) SetOpacity(0);
        AnimateFloat("Opacity", 1, SlideDuration);
    } else {
        SetOpacity(1);
    }
}

void TvxSlideRect::HideSlide(bool Animated) {
    KillAnimation("Opacity");
    if (!Animated || !Visible()) {
        FSliding = false;
        SetOpacity(0);
        SetVisible(false);
        return;
    }
    FSliding = true;
    AnimateFloat("Opacity", 0, SlideDuration);
}

void TvxSlideRect::DoAnimationFinish(TvxObject* Animation) {
    TvxRectangle::DoAnimationFinish(Animation);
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
    if (!FChips[0]) return;
    // Square chips in one row with a gap of a quarter chip, starting at the left.
    const float size = std::max(0.0f, std::min(Height() * 2 / 3, Width() / (ChipCount * 1.25f)));
    const float gap = size / 4, top = (Height() - size) / 2;
    for (int i = 0; i < ChipCount; ++i) FChips[i]->SetBounds(gap + float(i) * (size + gap), top, size, size);
}

void TvxSlideColorLabel::ChipClick(TvxColorLabelColor Value) {
    if (!Enabled()) return;
    FColorLabel = Value;
    if (FOnColorChanged) FOnColorChanged(this);
}

} // namespace zf
