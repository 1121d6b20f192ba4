#pragma once
// TvxSlideRect: a panel that slides into view and out of it (a fade of its opacity), optionally without a
// background of its own (Transparent). TvxSlideColorLabel is the strip of colour label chips on it: a
// click on a chip chooses that label and fires OnColorChanged.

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
    void DoAnimationFinish(TvxObject* Animation) override;

private:
    bool FTransparent = false;
    bool FSliding = false; // a fade-out runs; its end hides the panel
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

    const TNotifyEvent& OnColorChanged() const { return FOnColorChanged; }
    void SetOnColorChanged(TNotifyEvent Value) { FOnColorChanged = std::move(Value); }

private:
    void ChipClick(TvxColorLabelColor Value);

    TvxColorLabelItem* FChips[ChipCount] = {}; // owned children
    TvxColorLabelColor FColorLabel = clcNone;
    TNotifyEvent FOnColorChanged;
};

} // namespace zf
