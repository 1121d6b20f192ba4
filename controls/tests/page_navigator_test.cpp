// The page navigator: a new one's markers, buttons and size, the page count that never drops below one,
// clamping of the current page, and the strip that keeps the current marker in the window when there are
// more pages than the window holds (page 1 leftmost, no gap at the right end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/mac_text_box.h"
#include "controls/page_navigator.h"
#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"

namespace zf {
namespace {

// Checks a row of numbered page markers between a Prev and a Next button. The markers sit on a
// strip inside a clip layout, and a change of the current page may slide the strip so that its
// marker stays within the visible window. The current index also decides which buttons are enabled
// and which marker looks selected. Positions are read after realigning the navigator first and
// then the strip.
class PageNavigatorTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxMacPageNavigator* nav = nullptr;
    int changes = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        // Created without bounds, because a test checks the size the navigator gives itself.
        nav = Create<TvxMacPageNavigator>(root);
        root->AddObject(nav);
        nav->Position()->SetPoint({10, 10});
        nav->SetOnChange([this](TObject* Sender) {
            EXPECT_EQ(Sender, nav);
            ++changes;
        });
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (TvxMacTextBox* marker : nav->Markers()) out.push_back(marker->Text());
        return out;
    }
    // The current marker's edges in the clip layout's coordinates.
    std::pair<float, float> CurrentEdges() {
        // Layout may still be pending after a page change, so the outer control and then the strip
        // are aligned before positions are read.
        nav->Realign();
        nav->Strip()->Realign();
        TvxMacTextBox* marker = nav->Markers()[size_t(nav->ItemIndex())];
        // A marker's position counts from the strip, and the strip's from the clip layout: with
        // the strip at -390, a marker at 624 has its left edge at 234.
        const float left = marker->Position()->X() + nav->Strip()->Position()->X();
        return {left, left + marker->Width()};
    }
};

TEST_F(PageNavigatorTest, ANewNavigatorHasTenPagesWithPageOneCurrent) {
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(nav->Pages(), 10);
    EXPECT_EQ(nav->ItemIndex(), 0);
    EXPECT_FALSE(nav->PrevButton()->Enabled());
    EXPECT_TRUE(nav->NextButton()->Enabled());
    EXPECT_EQ(nav->PrevButton()->Text(), "Prev");
    EXPECT_EQ(nav->NextButton()->Text(), "Next");
    // Ten markers at a pitch of 26 make 260; two buttons of 50 and 2 more units make 362.
    EXPECT_FLOAT_EQ(nav->Width(), 362);
    EXPECT_FLOAT_EQ(nav->Height(), 22);
    TvxMacTextBox* first = nav->Markers()[0];
    EXPECT_EQ(first->Fill()->Style(), vxBrushGradient);
    EXPECT_EQ(first->Font()->Style(), vxFontBold);
    EXPECT_EQ(nav->Markers()[1]->Fill()->Style(), vxBrushNone);
    // Page 1 is the leftmost marker, each page one pitch (26) further right.
    nav->Realign();
    nav->Strip()->Realign();
    EXPECT_LT(nav->Markers()[0]->Position()->X(), nav->Markers()[1]->Position()->X());
    EXPECT_FLOAT_EQ(nav->Markers()[3]->Position()->X() - nav->Markers()[2]->Position()->X(), 26);
    EXPECT_FLOAT_EQ(nav->ClipLayout()->Width(), 260);
}

TEST_F(PageNavigatorTest, PagesNeverDropBelowOneAndAlwaysRestartAtTheFirst) {
    nav->SetItemIndex(4);
    // Reset so that the change made by SetItemIndex is not counted with those of SetPages.
    changes = 0;
    nav->SetPages(12);
    EXPECT_EQ(nav->ItemIndex(), 0);
    EXPECT_EQ(changes, 1);
    nav->SetPages(12);
    EXPECT_EQ(changes, 1) << "the same count does nothing";
    // Both counts end as one page, but the request is compared with the current count before it is
    // limited: -3 differs from 1, so it rebuilds and reports again. With the step to 12 that makes
    // three changes.
    for (int pages : {0, -3}) {
        nav->SetPages(pages);
        EXPECT_EQ(nav->Pages(), 1) << pages;
        EXPECT_EQ(Texts(), (std::vector<std::string>{"1"}));
        EXPECT_FALSE(nav->PrevButton()->Enabled());
        EXPECT_FALSE(nav->NextButton()->Enabled());
    }
    EXPECT_EQ(changes, 3) << "0 on one page still rebuilds it";
    nav->SetWindowSize(0);
    EXPECT_FLOAT_EQ(nav->Width(), 50 + 50 + 2);
}

TEST_F(PageNavigatorTest, ItemIndexIsClampedAndButtonsAndMarkersStep) {
    nav->SetItemIndex(99);
    // Ten pages have the indexes 0 to 9, so 99 ends on the last one.
    EXPECT_EQ(nav->ItemIndex(), 9);
    EXPECT_FALSE(nav->NextButton()->Enabled());
    EXPECT_TRUE(nav->PrevButton()->Enabled());
    nav->PrevButton()->Click();
    EXPECT_EQ(nav->ItemIndex(), 8);
    nav->Markers()[2]->Click();
    EXPECT_EQ(nav->ItemIndex(), 2);
    nav->SetItemIndex(-5);
    EXPECT_EQ(nav->ItemIndex(), 0);
    nav->PrevButton()->Click();
    EXPECT_EQ(nav->ItemIndex(), 0) << "a disabled button raises no click";
}

TEST_F(PageNavigatorTest, StepingThroughManyPagesKeepsTheCurrentMarkerInTheWindow) {
    nav->SetPages(25);
    nav->Realign();
    EXPECT_FLOAT_EQ(nav->Width(), 362) << "as wide as ten markers and the buttons";
    const float window = nav->ClipLayout()->Width();
    ASSERT_FLOAT_EQ(window, 260);
    // There are 25 rounds but just 24 steps to make: the last click meets a disabled Next button
    // and the index stays 24.
    for (int page = 0; page < 25; ++page) {
        const auto [left, right] = CurrentEdges();
        EXPECT_GE(left, 0) << "page " << page + 1;
        EXPECT_LE(right, window) << "page " << page + 1;
        const float stripRight = nav->Strip()->Position()->X() + nav->Strip()->Width();
        // The strip may not slide past its own end, or empty space would show beside the last
        // marker.
        EXPECT_GE(stripRight, window) << "no gap at the right, page " << page + 1;
        nav->NextButton()->Click();
    }
    EXPECT_EQ(nav->ItemIndex(), 24);
    // The strip is 25 x 26 = 650 wide and ends flush with the window at 260, which puts its left
    // edge at -390.
    EXPECT_FLOAT_EQ(nav->Strip()->Position()->X(), -25 * 26 + 260);
    // And back down again.
    for (int page = 24; page >= 0; --page) {
        const auto [left, right] = CurrentEdges();
        EXPECT_GE(left, 0) << "page " << page + 1;
        EXPECT_LE(right, window) << "page " << page + 1;
        nav->PrevButton()->Click();
    }
    EXPECT_FLOAT_EQ(nav->Strip()->Position()->X(), 0);
}

TEST_F(PageNavigatorTest, AFontReachesEveryMarkerAndHoveringLightsOnlyEnabledOthers) {
    Owned<TvxBrush> red(Create<TvxBrush>(vxBrushSolid, 0xFFFF0000));
    nav->SetFontFill(red.get());
    for (TvxMacTextBox* marker : nav->Markers()) EXPECT_EQ(marker->FontFill()->SolidColor(), 0xFFFF0000u);
    EXPECT_EQ(nav->PrevButton()->FontFill()->SolidColor(), 0xFFFF0000u);

    // The handlers are called directly, without the pointer, so the handler itself has to check
    // that the button is enabled; on page 1 Prev is not.
    nav->PrevButton()->OnMouseEnter()(nav->PrevButton());
    EXPECT_EQ(nav->PrevButton()->Fill()->Style(), vxBrushNone) << "disabled";
    nav->NextButton()->OnMouseEnter()(nav->NextButton());
    EXPECT_EQ(nav->NextButton()->Stroke()->Style(), vxBrushSolid);
    // The leave comes from marker 4, yet it is the Next button that goes dark: leaving clears the
    // lit item whichever control reports it.
    nav->Markers()[3]->OnMouseLeave()(nav->Markers()[3]);
    EXPECT_EQ(nav->NextButton()->Stroke()->Style(), vxBrushNone);
    nav->Markers()[0]->OnMouseEnter()(nav->Markers()[0]);
    EXPECT_EQ(nav->Markers()[0]->Fill()->Style(), vxBrushGradient) << "the current marker stays";
}

} // namespace
} // namespace zf
