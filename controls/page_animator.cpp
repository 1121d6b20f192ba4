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
    Page->AnimateFloat(Horizontal() ? "Position.X" : "Position.Y", At(Page) + Delta, FSpeed, vxAnimationIn,
                       vxInterpolationLinear);
}

void TvxAnimator::Shake(TvxVisualObject* Page, float Sign) const {
    const char* property = Horizontal() ? "Position.X" : "Position.Y";
    const float from = At(Page);
    Page->AnimateFloatWait(property, from + 10 * Sign, 0.05f, vxAnimationIn, vxInterpolationLinear);
    Page->AnimateFloatWait(property, from, 0.05f, vxAnimationIn, vxInterpolationLinear);
}

TvxVisualObject* TvxAnimator::CurrentPage() const {
    for (TvxVisualObject* page : FPages)
        if (At(page) == 0) return page;
    return nullptr;
}

void TvxAnimator::Add(TvxVisualObject* APage) {
    if (!APage) return;
    FPages.push_back(APage);
    if (FPages.size() > 1) Place(APage, Extent(APage));
    APage->SetOnMouseDown([this](TObject* Sender, TMouseButton, TShiftState, float X, float Y) {
        PageMouseDown(Sender, X, Y);
    });
    APage->SetOnMouseMove([this](TObject* Sender, TShiftState, float X, float Y, float, float) {
        PageMouseMove(Sender, X, Y);
    });
    APage->SetOnMouseUp([this](TObject* Sender, TMouseButton, TShiftState, float, float) { PageMouseUp(Sender); });
}

int TvxAnimator::Remove(TvxVisualObject* APage) {
    if (FPages.empty()) return -1;
    const auto found = std::find(FPages.begin(), FPages.end(), APage);
    if (found == FPages.end()) return -1;
    const int index = int(found - FPages.begin());
    FPages.erase(found);
    return index;
}

void TvxAnimator::SetAnimationKind(uint8_t Value) {
    if (FAnimationKind == Value) return;
    FAnimationKind = Value;
    for (size_t i = 1; i < FPages.size(); ++i) Place(FPages[i], Extent(FPages[i]));
}

void TvxAnimator::Next() {
    if (FAnimationKind <= 1) {
        TvxVisualObject* current = CurrentPage();
        if (!current) return;
        const int last = int(FPages.size()) - 1;
        if (FIndex < last) {
            TvxVisualObject* next = FPages[size_t(FIndex + 1)];
            Place(next, Extent(next));
            Slide(current, -Extent(current));
            Slide(next, -Extent(next));
            FIndex = std::min(FIndex + 1, last);
        } else {
            Shake(current, -1);
        }
    }
    if (FIndex >= int(FPages.size()) - 1 && FOnLastReached) FOnLastReached(this);
}

void TvxAnimator::Previous() {
    if (FAnimationKind <= 1) {
        TvxVisualObject* current = CurrentPage();
        if (!current) return;
        if (FIndex > 0) {
            TvxVisualObject* previous = FPages[size_t(FIndex - 1)];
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
    if (std::fabs(drag) <= 40) return;
    if (drag < 0) Next();
    else Previous();
}

} // namespace zf
