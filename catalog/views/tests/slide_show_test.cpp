// The slide show and the time box driven as a user drives them: the show's clock, clicks and keys; the
// time fields typed into and stepped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalog/views/slide_show.h"
#include "catalog/views/time_text_box.h"
#include "controls/small_shapes.h"
#include "controls/spinner_edit.h"
#include "platform/lcl/keys.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/positions.h"

namespace zf {
namespace {

// Runs a slide show on a hand-moved clock and records what it asks for. MakeShow sets the handler
// that appends to loads and answers from slides; the tests then advance the clock, click or send
// keys and compare loads with the show's index, active image and positions. Clock steps are
// milliseconds, so the 2 second idle time is 2000 and the 0.4 second change is over after 400. The
// time box tests reuse the kit start and Key, and write to the fields through Type.
class SlideShowTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    // One request of the show: the index as it asked for it, before the handler wrapped it, and
    // the image to fill.
    struct TLoad {
        int Idx;
        TvxImage* Image;
    };
    std::vector<TLoad> loads;
    // The show's images are 300 x 200; the handler wraps the index into 0..Slides-1 (none: ends the show).
    int slides = 5;
    TvxSlideShow* MakeShow(TvxSlideAnimation animation) {
        auto* show = Add<TvxSlideShow>(0, 0, 300, 200);
        show->SetAnimation(animation);
        show->SetIdleTime(2);
        show->SetSlideSpeed(0.4f);
        show->SetOnLoadNextSlide([this](TObject*, int& idx, TvxImage* image) {
            // Recorded before idx is overwritten, so a test can see a request for 5 while the show
            // ends up at 0.
            loads.push_back({idx, image});
            // With 5 slides, 5 gives 0 and -1 gives (-1 + 5) % 5 = 4; the inner sum is needed
            // because % keeps the sign of a negative index. With no slides the division is skipped
            // and -1 is the answer.
            idx = slides > 0 ? (idx % slides + slides) % slides : -1;
        });
        return show;
    }
    void Key(TvxVisualObject* o, uint16_t key) {
        char32_t ch = 0;
        o->KeyDown(key, ch, {});
    }
};

TEST_F(SlideShowTest, TheShowLoadsEachSlideIntoTheHiddenImageAndTakesTurns) {
    TvxSlideShow* show = MakeShow(slaFade);
    show->Start(3);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].Idx, 3);
    EXPECT_EQ(loads[0].Image, show->Slide1());
    EXPECT_EQ(show->ActiveSlide(), show->Slide1());
    EXPECT_EQ(show->SlideIndex(), 3);

    Advance(1990);
    EXPECT_EQ(loads.size(), 1u) << "the idle time has not passed";
    Advance(10);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].Idx, 4);
    EXPECT_EQ(loads[1].Image, show->Slide2());
    EXPECT_EQ(show->ActiveSlide(), show->Slide2());
    EXPECT_TRUE(show->Slide1()->Visible()) << "the old slide stays while the new one fades in";
    Advance(200);
    EXPECT_NEAR(show->Slide2()->Opacity(), 0.5f, 0.1f);
    Advance(300);
    EXPECT_FALSE(show->Changing());
    EXPECT_FALSE(show->Slide1()->Visible());
    EXPECT_FLOAT_EQ(show->Slide2()->Opacity(), 1);

    // The handler wraps 5 to 0, and the images keep taking turns.
    Advance(2000);
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[2].Idx, 5);
    EXPECT_EQ(show->SlideIndex(), 0);
    EXPECT_EQ(loads[2].Image, show->Slide1());

    // No slide to show ends the show where it is.
    Advance(1000);
    // Set between two requests: the handler reads slides at the time of the call, so the next
    // request gets -1.
    slides = 0;
    Advance(1500);
    EXPECT_FALSE(show->Running());
    EXPECT_EQ(show->SlideIndex(), 0);
    EXPECT_EQ(show->ActiveSlide(), show->Slide1());
    const size_t asked = loads.size();
    Advance(5000);
    EXPECT_EQ(loads.size(), asked);
}

TEST_F(SlideShowTest, PauseHoldsTheShowAndIndexOnlyStoresTheNumber) {
    TvxSlideShow* show = MakeShow(slaNone);
    show->Start(0);
    show->SetPaused(true);
    EXPECT_TRUE(show->Paused());
    Advance(10000);
    EXPECT_EQ(loads.size(), 1u);
    show->SetSlideIndex(3);
    EXPECT_EQ(show->SlideIndex(), 3);
    EXPECT_EQ(loads.size(), 1u) << "storing the index shows nothing";
    show->SetPaused(false);
    EXPECT_FALSE(show->Paused());
    Advance(2000);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].Idx, 4) << "the next change counts from the stored index";
    // Without a visible transition the swap waits for the slide's timing number.
    EXPECT_TRUE(show->Changing());
    EXPECT_LT(show->Slide2()->DummyFloat(), 1);
    Advance(450);
    EXPECT_FALSE(show->Changing());
    EXPECT_FLOAT_EQ(show->Slide2()->DummyFloat(), 1);
    // Pausing a show that is not running does nothing.
    show->Stop();
    show->Pause();
    EXPECT_FALSE(show->Paused());
}

TEST_F(SlideShowTest, ShiftsComeInFromTheirSideAndGoingBackReversesThem) {
    struct TCase {
        TvxSlideAnimation Animation;
        bool Back;
        // Half of the 300 by 200 area: 150 sideways or 100 up or down, positive when the slide
        // comes from the right or from below.
        float ComingX, ComingY; // half way through the change
    };
    const std::vector<TCase> cases = {
        {slaShiftLeft, false, 150, 0},   {slaShiftRight, false, -150, 0}, {slaShiftTop, false, 0, 100},
        {slaShiftBottom, false, 0, -100}, {slaShiftLeft, true, -150, 0},
    };
    for (const TCase& c : cases) {
        loads.clear();
        TvxSlideShow* show = MakeShow(c.Animation);
        show->Start(1);
        if (c.Back) show->PreviousSlide();
        else show->NextSlide();
        EXPECT_EQ(show->SlideIndex(), c.Back ? 0 : 2);
        Advance(200);
        TvxImage* coming = show->ActiveSlide();
        TvxImage* leaving = coming == show->Slide1() ? show->Slide2() : show->Slide1();
        EXPECT_NEAR(coming->Position()->X(), c.ComingX, 20) << c.Animation << c.Back;
        EXPECT_NEAR(coming->Position()->Y(), c.ComingY, 20) << c.Animation << c.Back;
        // The leaving image is one width ahead of the coming one: with 150 it is at 150 - 300 =
        // -150, with -150 at 150. Shifts up or down leave X at 0, and its Y is not checked.
        EXPECT_NEAR(leaving->Position()->X(), c.ComingX == 0 ? 0 : c.ComingX - std::copysign(300.0f, c.ComingX), 20);
        Advance(300);
        EXPECT_FLOAT_EQ(coming->Position()->X(), 0);
        EXPECT_FLOAT_EQ(coming->Position()->Y(), 0);
        EXPECT_FALSE(leaving->Visible());
        // Every case adds a show, so this one is stopped to keep its requests out of the next
        // case's loads.
        show->Stop();
    }
}

TEST_F(SlideShowTest, ClicksAndKeysStepAndPause) {
    TvxSlideShow* show = MakeShow(slaFade);
    show->Start(2);
    Click(show);
    EXPECT_EQ(show->SlideIndex(), 3);
    Key(show, VK_LEFT);
    EXPECT_EQ(show->SlideIndex(), 2);
    // No time passes between the two keys, so the second arrives while the first change runs; both
    // count, 2 to 4.
    Key(show, VK_RIGHT);
    Key(show, VK_RIGHT);
    EXPECT_EQ(show->SlideIndex(), 4) << "a change in progress is finished by the next";
    Key(show, VK_SPACE);
    EXPECT_TRUE(show->Paused());
    Key(show, VK_SPACE);
    EXPECT_FALSE(show->Paused());
    // A click restarts the idle time.
    Advance(1500);
    Click(show);
    // Counted after the click, whose own request is thereby left out. 3000 pass in all, more than
    // the idle time, but 1500 since the click.
    const size_t asked = loads.size();
    Advance(1500);
    EXPECT_EQ(loads.size(), asked);
}

class TimeTextBoxTest : public SlideShowTest {
protected:
    // Puts the text in first, then calls Change, on which the box takes the field's text over and
    // rewrites it.
    static void Type(TvxSpinnerEdit* field, const std::string& text) {
        field->SetText(text);
        field->Change();
    }
    // A time as a fraction of a day: At(9, 5, 0) is 32700 / 86400, about 0.378.
    static double At(int h, int m, int s) { return (h * 3600 + m * 60 + s) / 86400.0; }
};

TEST_F(TimeTextBoxTest, FieldsMakeTheTimeOfDay) {
    auto* box = Add<TvxTimeTextBox>(10, 10, 110, 22);
    int changes = 0;
    box->SetOnChange([&](TObject*) { ++changes; });
    EXPECT_EQ(box->HourField()->Text(), "00");
    struct TCase {
        double Value;
        const char *H, *M, *S;
    };
    // Only the time of day counts, to the nearest second; before 1899 too.
    for (const TCase& c : {TCase{45000.75, "18", "00", "00"}, TCase{-1.25, "06", "00", "00"},
                           TCase{At(23, 59, 59) + 0.4 / 86400, "23", "59", "59"}, TCase{At(23, 59, 59) + 0.6 / 86400, "00", "00", "00"}}) {
        // -1.25 reads as 06:00, the size of the fraction counting and not its sign. 0.4 of a
        // second past 23:59:59 rounds back to it, 0.6 rounds up to midnight and wraps to 00:00:00.
        box->SetTime(c.Value);
        EXPECT_EQ(box->HourField()->Text(), c.H) << c.Value;
        EXPECT_EQ(box->MinuteField()->Text(), c.M) << c.Value;
        EXPECT_EQ(box->SecondField()->Text(), c.S) << c.Value;
    }
    EXPECT_EQ(changes, 0);

    box->SetTime(At(9, 5, 0));
    Type(box->MinuteField(), "7");
    EXPECT_EQ(box->MinuteField()->Text(), "07");
    EXPECT_DOUBLE_EQ(box->Time(), At(9, 7, 0));
    Type(box->HourField(), "75");
    EXPECT_EQ(box->HourField()->Text(), "23");
    Type(box->SecondField(), "x");
    EXPECT_EQ(box->SecondField()->Text(), "00") << "no number keeps the part";
    EXPECT_DOUBLE_EQ(box->Time(), At(23, 7, 0));
    // Three entries, three events: the last one is reported though the time stayed the same.
    EXPECT_EQ(changes, 3);

    // Up and Down step a field; Enter commits the step.
    box->SecondField()->SetFocus();
    Key(box->SecondField(), VK_UP);
    Key(box->SecondField(), VK_UP);
    Key(box->SecondField(), VK_RETURN);
    EXPECT_DOUBLE_EQ(box->Time(), At(23, 7, 2));
    EXPECT_EQ(box->SecondField()->Text(), "02");
    box->MinuteField()->SetFocus();
    Key(box->MinuteField(), VK_DOWN);
    Key(box->MinuteField(), VK_RETURN);
    EXPECT_DOUBLE_EQ(box->Time(), At(23, 6, 2));
    EXPECT_GE(changes, 5) << "each commit reports (leaving a field commits it again)";
    // The box outlives this body: taking it off the scene later commits the focused field once more.
    box->SetOnChange(nullptr);
}

} // namespace
} // namespace zf
