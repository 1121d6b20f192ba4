/*
 * Shows one page at coordinate 0 of the chosen axis and moves between pages by sliding two of them
 * together. Next and Previous park the neighbour beside the current page, start both slides and
 * update FIndex at once, without waiting for the movement. The mouse hooks set by Add record a
 * drag, and PageMouseUp turns it into one of those two calls. The pages belong to others and may
 * be freed at any time, so each operation works on a fresh list of the survivors from Pages.
 */
#include "controls/page_animator.h"

#include <algorithm>
#include <cmath>

#include "vector/core/positions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxAnimator)

TvxAnimator::~TvxAnimator() {
    FOnFirstReached = nullptr;
    FOnLastReached = nullptr;
}

float TvxAnimator::At(TvxVisualObject* Page) const {
    return Horizontal() ? Page->Position()->X() : Page->Position()->Y();
}

float TvxAnimator::Extent(TvxVisualObject* Page) const { return Horizontal() ? Page->Width() : Page->Height(); }

void TvxAnimator::Place(TvxVisualObject* Page, float Value) const {
    if (Horizontal()) Page->Position()->SetX(Value);
    else Page->Position()->SetY(Value);
}

void TvxAnimator::Slide(TvxVisualObject* Page, float Delta) const {
    // The target is relative to where the page stands now, so a page must be placed before it is
    // slid.
    Page->AnimateFloat(Horizontal() ? "Position.X" : "Position.Y", At(Page) + Delta, FSpeed, vxAnimationIn,
                       vxInterpolationLinear);
}

void TvxAnimator::Shake(TvxVisualObject* Page, float Sign) const {
    const char* property = Horizontal() ? "Position.X" : "Position.Y";
    // Read before the first nudge, so the page returns exactly to its start. Each step waits for
    // its end; with Sign -1 a page at 0 goes to -10 and back.
    const float from = At(Page);
    Page->AnimateFloatWait(property, from + 10 * Sign, 0.05f, vxAnimationIn, vxInterpolationLinear);
    Page->AnimateFloatWait(property, from, 0.05f, vxAnimationIn, vxInterpolationLinear);
}

std::vector<TvxVisualObject*> TvxAnimator::Pages() const {
    std::vector<TvxVisualObject*> pages;
    for (const TObjectLink<TvxVisualObject>& link : FPages)
        if (TvxVisualObject* page = link.Get()) pages.push_back(page);
    return pages;
}

TvxVisualObject* TvxAnimator::CurrentPage() const {
    for (TvxVisualObject* page : Pages())
        if (At(page) == 0) return page;
    return nullptr;
}

void TvxAnimator::Add(TvxVisualObject* APage) {
    if (!APage) return;
    FPages.push_back(APage);
    // The first page is not moved, so the caller has to have it at 0 for CurrentPage to find it.
    if (Pages().size() > 1) Place(APage, Extent(APage));
    // The page may outlive the animator: its hooks find the animator gone and do nothing.
    TObjectLink<TvxAnimator> self(this);
    APage->SetOnMouseDown([self](TObject* Sender, TMouseButton, TShiftState, float X, float Y) {
        if (TvxAnimator* a = self.Get()) a->PageMouseDown(Sender, X, Y);
    });
    APage->SetOnMouseMove([self](TObject* Sender, TShiftState, float X, float Y, float, float) {
        if (TvxAnimator* a = self.Get()) a->PageMouseMove(Sender, X, Y);
    });
    APage->SetOnMouseUp([self](TObject* Sender, TMouseButton, TShiftState, float, float) {
        if (TvxAnimator* a = self.Get()) a->PageMouseUp(Sender);
    });
}

int TvxAnimator::Remove(TvxVisualObject* APage) {
    // Freed pages are dropped first, so the returned place counts living pages only.
    std::erase_if(FPages, [](const TObjectLink<TvxVisualObject>& link) { return !link.Get(); });
    if (!APage || FPages.empty()) return -1;
    const auto found = std::find_if(FPages.begin(), FPages.end(),
                                    [APage](const TObjectLink<TvxVisualObject>& l) { return l.Get() == APage; });
    if (found == FPages.end()) return -1;
    const int index = int(found - FPages.begin());
    FPages.erase(found);
    return index;
}

void TvxAnimator::SetAnimationKind(uint8_t Value) {
    if (FAnimationKind == Value) return;
    FAnimationKind = Value;
    const std::vector<TvxVisualObject*> pages = Pages();
    // Parks the pages after the first along the new axis, so change the kind while the first page
    // is in view.
    for (size_t i = 1; i < pages.size(); ++i) Place(pages[i], Extent(pages[i]));
}

void TvxAnimator::Next() {
    const std::vector<TvxVisualObject*> pages = Pages();
    // Kinds above 1 do not move anything here; they just get the end report below.
    if (FAnimationKind <= 1) {
        TvxVisualObject* current = CurrentPage();
        if (!current) return;
        const int last = int(pages.size()) - 1;
        if (FIndex < last) {
            TvxVisualObject* next = pages[size_t(FIndex + 1)];
            // With pages 400 wide, the next page starts at 400 and ends at 0 while the current one
            // goes from 0 to -400.
            Place(next, Extent(next));
            Slide(current, -Extent(current));
            Slide(next, -Extent(next));
            FIndex = std::min(FIndex + 1, last);
        } else {
            Shake(current, -1);
        }
    }
    // Raised on arrival at the last page, while the slide may still be running, and again for each
    // further call made there.
    if (FIndex >= int(pages.size()) - 1 && FOnLastReached) FOnLastReached(this);
}

void TvxAnimator::Previous() {
    const std::vector<TvxVisualObject*> pages = Pages();
    if (FAnimationKind <= 1) {
        TvxVisualObject* current = CurrentPage();
        if (!current) return;
        // The upper bound keeps FIndex - 1 inside the list after pages have been freed.
        if (FIndex > 0 && size_t(FIndex) <= pages.size()) {
            TvxVisualObject* previous = pages[size_t(FIndex - 1)];
            Place(previous, -Extent(previous));
            Slide(current, Extent(current));
            Slide(previous, Extent(previous));
            FIndex = std::max(FIndex - 1, 0);
        } else {
            Shake(current, 1);
        }
    }
    if (FIndex <= 0 && FOnFirstReached) FOnFirstReached(this);
}

void TvxAnimator::PageMouseDown(TObject*, float X, float Y) {
    if (!FActive) return;
    FTracking = true;
    FDownX = X;
    FDownY = Y;
    // Cleared so that a click without movement counts as a drag of zero.
    FDx = FDy = 0;
}

void TvxAnimator::PageMouseMove(TObject* Sender, float X, float Y) {
    if (!FActive || !FTracking || !dynamic_cast<TvxVisualObject*>(Sender)) return;
    FDx = X - FDownX;
    FDy = Y - FDownY;
}

void TvxAnimator::PageMouseUp(TObject* Sender) {
    if (!FActive) return;
    auto* page = dynamic_cast<TvxVisualObject*>(Sender);
    if (!page || page != CurrentPage()) return;
    FTracking = false;
    FDownX = FDownY = 0;
    const float drag = Horizontal() ? FDx : FDy;
    // Exactly 40 is still no swipe. A horizontal drag of -41 calls Next and one of 41 calls
    // Previous.
    if (std::fabs(drag) <= 40) return;
    if (drag < 0) Next();
    else Previous();
}

} // namespace zf
