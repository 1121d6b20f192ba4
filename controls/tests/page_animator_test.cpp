// The page animator on a clock the test moves: pages waiting outside the view, swipes that must pass 40
// pixels, Next at the end that shakes and reports the last page, the vertical kind and the kinds that
// move nothing.
#include <gtest/gtest.h>

#include "controls/page_animator.h"
#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/positions.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

class PageAnimatorTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    Owned<TvxAnimator> animator{Create<TvxAnimator>()};
    TvxRectangle* pages[3] = {};
    int lasts = 0, firsts = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        for (TvxRectangle*& page : pages) {
            page = Add<TvxRectangle>(0, 0, 100, 80);
            animator->Add(page);
        }
        animator->SetOnLastReached([this](TObject* Sender) {
            EXPECT_EQ(Sender, animator.get());
            ++lasts;
        });
        animator->SetOnFirstReached([this](TObject*) { ++firsts; });
    }
    void Swipe(TvxVisualObject* Page, float Dx, float Dy = 0) {
        Page->OnMouseDown()(Page, mbLeft, {ssLeft}, 50, 40);
        Page->OnMouseMove()(Page, {ssLeft}, 50 + Dx, 40 + Dy, Dx, Dy);
        Page->OnMouseUp()(Page, mbLeft, {}, 50 + Dx, 40 + Dy);
        Advance(600);
    }
    float X(int i) { return pages[i]->Position()->X(); }
};

TEST_F(PageAnimatorTest, PagesWaitOutsideAndASwipeMustPassFortyPixels) {
    EXPECT_FLOAT_EQ(X(0), 0);
    EXPECT_FLOAT_EQ(X(1), 100);
    EXPECT_FLOAT_EQ(X(2), 100);
    EXPECT_EQ(animator->CurrentPage(), pages[0]);
    Swipe(pages[0], -40);
    EXPECT_EQ(animator->Index(), 0);
    EXPECT_FLOAT_EQ(X(0), 0);
    Swipe(pages[0], -41);
    EXPECT_EQ(animator->Index(), 1);
    EXPECT_FLOAT_EQ(X(0), -100);
    EXPECT_FLOAT_EQ(X(1), 0);
    EXPECT_EQ(animator->CurrentPage(), pages[1]);
    // A swipe to the right goes back and reports the first page.
    Swipe(pages[1], 41);
    EXPECT_EQ(animator->Index(), 0);
    EXPECT_FLOAT_EQ(X(0), 0);
    EXPECT_FLOAT_EQ(X(1), 100);
    EXPECT_EQ(firsts, 1);
}

TEST_F(PageAnimatorTest, AReleaseOnAnotherPageIsIgnoredAndKeepsTracking) {
    pages[0]->OnMouseDown()(pages[0], mbLeft, {ssLeft}, 50, 40);
    pages[0]->OnMouseMove()(pages[0], {ssLeft}, 0, 40, -50, 0);
    pages[2]->OnMouseUp()(pages[2], mbLeft, {}, 0, 40);
    EXPECT_TRUE(animator->Tracking());
    EXPECT_EQ(animator->Index(), 0);
    animator->SetActive(false);
    Swipe(pages[0], -60);
    EXPECT_EQ(animator->Index(), 0) << "inactive";
}

TEST_F(PageAnimatorTest, NextOnTheLastPageShakesAndReportsIt) {
    animator->Next();
    Advance(600);
    animator->Next();
    Advance(600);
    ASSERT_EQ(animator->Index(), 2);
    EXPECT_EQ(lasts, 1);
    // The shake waits for its animations: let the clock run on by itself meanwhile.
    SetTimerClock([this] { return now += 5; });
    animator->Next();
    EXPECT_EQ(animator->Index(), 2);
    EXPECT_EQ(lasts, 2);
    EXPECT_FLOAT_EQ(X(2), 0) << "back in place after the shake";
}

TEST_F(PageAnimatorTest, TheVerticalKindStacksThePagesAndKindsTwoAndThreeMoveNothing) {
    animator->SetAnimationKind(1);
    EXPECT_FLOAT_EQ(pages[1]->Position()->Y(), 80);
    EXPECT_FLOAT_EQ(pages[0]->Position()->Y(), 0);
    animator->Next();
    Advance(600);
    EXPECT_FLOAT_EQ(pages[0]->Position()->Y(), -80);
    EXPECT_FLOAT_EQ(pages[1]->Position()->Y(), 0);
    animator->SetAnimationKind(3);
    animator->Next();
    Advance(600);
    EXPECT_EQ(animator->Index(), 1);
    EXPECT_EQ(animator->Remove(pages[2]), 2);
    EXPECT_EQ(animator->Remove(pages[2]), -1);
}

} // namespace
} // namespace zf
