#pragma once
// TvxSlideRect: a panel that slides into view and out of it (a fade of its opacity), optionally without a
// background of its own (Transparent). TvxSlideColorLabel is the strip of colour label chips on it: a
// click on a chip chooses that label and fires OnColorChanged. TvxSlideRating carries a rating and
// TvxSlideEdit a text box.

#include "catalog/views/color_label_item.h"

namespace zf {

class TvxSlideRect : public TvxRectangle {
    ZF_CLASS(TvxSlideRect, TvxRectangle)
public:
    using TvxRectangle::TvxRectangle;
    void AfterConstruction() override;
    void Paint() override;

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // Visible and fades in to full opacity (at once when not Animated).
    virtual void ShowSlide(bool Animated);
    // Fades out to 0 and hides (at once when not Animated).
    virtual void HideSlide(bool Animated);
    bool Sliding() const { return FSliding; }
    // Animated ShowSlide and HideSlide.
    void Show() { ShowSlide(true); }
    void Hide() { HideSlide(true); }
    // A fade in or out runs.
    bool Animating() const { return FAnimating; }
    void DoAnimationFinish(TvxObject* Animation) override;

private:
    bool FTransparent = false;
    bool FSliding = false; // a fade-out runs; its end hides the panel
    bool FAnimating = false;
};

class TvxSlideColorLabel : public TvxSlideRect {
    ZF_CLASS(TvxSlideColorLabel, TvxSlideRect)
public:
    // The chips: every label from clcNone (crossed out) to clcOrange.
    static constexpr int ChipCount = int(clcOrange) + 1;
    using TvxSlideRect::TvxSlideRect;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;

    TvxColorLabelColor ColorLabel() const { return FColorLabel; }
    TvxColorLabelItem* Chip(int Index) const { return FChips[Index]; }
    // The gap between the chips; below 0, a quarter of a chip.
    float Spacing() const { return FSpacing; }
    void SetSpacing(float Value);

    const TNotifyEvent& OnColorChanged() const { return FOnColorChanged; }
    void SetOnColorChanged(TNotifyEvent Value) { FOnColorChanged = std::move(Value); }

private:
    void ChipClick(TvxColorLabelColor Value);

    TvxColorLabelItem* FChips[ChipCount] = {}; // owned children
    TvxColorLabelColor FColorLabel = clcNone;
    float FSpacing = -1;
    TNotifyEvent FOnColorChanged;
};

class TvxRating;
class TvxTextBox;

class TvxSlideRating : public TvxSlideRect {
    ZF_CLASS(TvxSlideRating, TvxSlideRect)
public:
    using TvxSlideRect::TvxSlideRect;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;
    TvxRating* Rating() const { return FRating; }

private:
    TvxRating* FRating = nullptr; // owned child
};

class TvxSlideEdit : public TvxSlideRect {
    ZF_CLASS(TvxSlideEdit, TvxSlideRect)
public:
    using TvxSlideRect::TvxSlideRect;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;
    TvxTextBox* Edit() const { return FEdit; }

private:
    TvxTextBox* FEdit = nullptr; // owned child
};

} // namespace zf
