/*
 * A row of star shapes that shows a number and lets a click change it. FRating is the one source
 * of truth: a star's click goes through StarClick to SetRating, which clamps, stores, redraws the
 * stars through UpdateStars and then fires the event. The look settings are kept in fields as
 * well, so values set before the stars exist are handed to them in AfterConstruction.
 */
#include "catalog/views/rating.h"

#include <algorithm>

namespace zf {

ZF_PUBLISHED(TvxRating) {
    using C = TvxRating;
    c.Property("Rating", &C::Rating, &C::SetRating).Default(0);
    c.Property("ShowGlow", &C::ShowGlow, &C::SetShowGlow).Default(false);
    c.Property("ShowReflection", &C::ShowReflection, &C::SetShowReflection).Default(false);
    c.Property("Style", &C::Style, &C::SetStyle).Default(ssYellow);
    c.Property("OnRatingChanged", &C::OnRatingChanged, &C::SetOnRatingChanged);
}

void TvxRating::AfterConstruction() {
    TvxControl::AfterConstruction();
    for (int i = 0; i < MaxRating; ++i) {
        TvxStar* star = Create<TvxStar>(this);
        star->SetLocked(true);
        star->SetStored(false);
        star->SetShowGlow(FShowGlow);
        star->SetShowReflection(FShowReflection);
        star->SetStyle(FStyle);
        // The loop index is captured by value, so the star at index 0 reports number 1.
        star->SetOnClick([this, i](TObject*) { StarClick(i + 1); });
        AddObject(star);
        FStars[i] = star;
    }
    UpdateStars();
    Realign();
}

void TvxRating::BeforeDestruction() {
    // The handlers capture this and are taken off before the base teardown.
    for (TvxStar* star : FStars)
        if (star) star->SetOnClick(nullptr);
    FOnRatingChanged = nullptr;
    TvxControl::BeforeDestruction();
}

void TvxRating::Realign() {
    TvxControl::Realign();
    if (!FStars[0]) return;
    // Square stars side by side, centred in the control.
    const float size = std::max(0.0f, std::min(Height(), Width() / MaxRating));
    // At 120 by 20 the size is min(20, 24) = 20, so the row starts at x (120 - 100) / 2 = 10.
    const float left = (Width() - size * MaxRating) / 2, top = (Height() - size) / 2;
    for (int i = 0; i < MaxRating; ++i) FStars[i]->SetBounds(left + float(i) * size, top, size, size);
}

void TvxRating::SetRating(int Value) {
    Value = std::clamp(Value, 0, MaxRating);
    // Compared after clamping: 9 on a rating of 5 becomes 5 and fires nothing.
    if (Value == FRating) return;
    FRating = Value;
    UpdateStars();
    DoRatingChanged();
}

void TvxRating::StarClick(int Number) {
    if (!Enabled()) return;
    // With rating 3, a click on star 3 gives 0 and a click on star 2 gives 2.
    SetRating(Number == FRating ? 0 : Number);
}

void TvxRating::UpdateStars() {
    for (int i = 0; i < MaxRating; ++i)
        if (FStars[i]) FStars[i]->SetSolid(i < FRating);
    Repaint();
}

void TvxRating::SetShowGlow(bool Value) {
    FShowGlow = Value;
    for (TvxStar* star : FStars)
        if (star) star->SetShowGlow(Value);
}

void TvxRating::SetShowReflection(bool Value) {
    FShowReflection = Value;
    for (TvxStar* star : FStars)
        if (star) star->SetShowReflection(Value);
}

void TvxRating::SetStyle(TvxStarStyle Value) {
    FStyle = Value;
    for (TvxStar* star : FStars)
        if (star) star->SetStyle(Value);
}

void TvxRating::DoRatingChanged() {
    if (FOnRatingChanged) FOnRatingChanged(this);
}

} // namespace zf
