#pragma once
// TvxRating: a row of five stars that shows and sets a picture's rating (0 to 5). A click on a star sets the
// rating to that star's number; a click on the star of the current rating clears it.

#include "controls/star.h"
#include "vector/scene/control.h"

namespace zf {

class TvxRating : public TvxControl {
    ZF_CLASS(TvxRating, TvxControl)
public:
    static constexpr int MaxRating = 5;
    using TvxControl::TvxControl;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;

    int Rating() const { return FRating; }
    // Clamped to 0 .. MaxRating; a change fires OnRatingChanged.
    void SetRating(int Value);
    bool ShowGlow() const { return FShowGlow; }
    void SetShowGlow(bool Value);
    bool ShowReflection() const { return FShowReflection; }
    void SetShowReflection(bool Value);
    TvxStarStyle Style() const { return FStyle; }
    void SetStyle(TvxStarStyle Value);
    TvxStar* Star(int Index) const { return FStars[Index]; }

    const TNotifyEvent& OnRatingChanged() const { return FOnRatingChanged; }
    void SetOnRatingChanged(TNotifyEvent Value) { FOnRatingChanged = std::move(Value); }

protected:
    virtual void DoRatingChanged();

private:
    void StarClick(int Number);
    // Solid up to the rating, hollow after it.
    void UpdateStars();

    TvxStar* FStars[MaxRating] = {}; // owned children
    int FRating = 0;
    bool FShowGlow = false;
    bool FShowReflection = false;
    TvxStarStyle FStyle = ssYellow;
    TNotifyEvent FOnRatingChanged;
};

} // namespace zf
