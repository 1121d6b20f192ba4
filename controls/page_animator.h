#pragma once
// TvxAnimator: turns visual objects into pages with one in view. The others wait just outside along one
// axis; Next and Previous slide the neighbour in (or shake the page at either end), and a drag of more than
// 40 pixels along the axis swipes between pages.

#include <vector>

#include "rtl/object_link.h"
#include "rtl/persistent.h"
#include "vector/scene/object.h"

namespace zf {

class TvxAnimator : public TPersistent {
    ZF_CLASS(TvxAnimator, TPersistent)
public:
    TvxAnimator() = default;
    ~TvxAnimator() override;

    void Add(TvxVisualObject* APage);
    // The page's former place; -1 when absent or there are no pages. Its event hooks stay.
    int Remove(TvxVisualObject* APage);
    void Clear() { FPages.clear(); }
    void Next();
    void Previous();

    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }
    float Speed() const { return FSpeed; }
    void SetSpeed(float Value) { FSpeed = Value; }
    int Index() const { return FIndex; }
    uint8_t AnimationKind() const { return FAnimationKind; }
    void SetAnimationKind(uint8_t Value);
    // The pages not freed since they were added.
    int Count() const { return int(Pages().size()); }
    bool Tracking() const { return FTracking; }
    const TNotifyEvent& OnFirstReached() const { return FOnFirstReached; }
    void SetOnFirstReached(TNotifyEvent Value) { FOnFirstReached = std::move(Value); }
    const TNotifyEvent& OnLastReached() const { return FOnLastReached; }
    void SetOnLastReached(TNotifyEvent Value) { FOnLastReached = std::move(Value); }

    // The first page at 0 on the axis; nullptr when none is.
    TvxVisualObject* CurrentPage() const;

private:
    // The pages still there, in order: a page is its owner's, who may free it.
    std::vector<TvxVisualObject*> Pages() const;
    bool Horizontal() const { return FAnimationKind == 0 || FAnimationKind == 2; }
    // The page's place on the axis and its extent along it.
    float At(TvxVisualObject* Page) const;
    float Extent(TvxVisualObject* Page) const;
    void Place(TvxVisualObject* Page, float Value) const;
    // Slides the page along the axis by Delta over Speed seconds.
    void Slide(TvxVisualObject* Page, float Delta) const;
    // Nudges the page 10 pixels along the axis (Sign -1 or +1) and back, 0.05 s each way.
    void Shake(TvxVisualObject* Page, float Sign) const;
    void PageMouseDown(TObject* Sender, float X, float Y);
    void PageMouseMove(TObject* Sender, float X, float Y);
    void PageMouseUp(TObject* Sender);

    bool FActive = true;
    bool FTracking = false;
    float FDownX = 0, FDownY = 0, FDx = 0, FDy = 0;
    float FSpeed = 0.5f;
    std::vector<TObjectLink<TvxVisualObject>> FPages; // watched, not owned
    int FIndex = 0;
    uint8_t FAnimationKind = 0;
    TNotifyEvent FOnFirstReached;
    TNotifyEvent FOnLastReached;
};

} // namespace zf
