// The picture marks with real clicks through a test scene: the rating's stars, the bookmark, the colour
// label chip's look and the sliding label chooser.
#include <gtest/gtest.h>

#include <memory>

#include "catalog/views/bookmark.h"
#include "catalog/views/color_label_item.h"
#include "catalog/views/mark_controls.h"
#include "catalog/views/rating.h"
#include "catalog/views/slide_rect.h"
#include "vector/controls/text_box.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/brush.h"

namespace zf {
namespace {

// Puts controls into the fixture's scene, drives them with clicks, setters and a clock moved by
// hand, and reads the result back from the control or from painted pixels. Events are counted or
// recorded by lambdas that hold references to the test's locals, so their number is checked as
// well as the final state. Animated controls need Advance between an action and its outcome; 400
// is enough for their fades. Steps within a test build on the state the last one left.
class MarksTest : public testing::ControlsTest {
protected:
    // Runs once for the suite, before its first test, so what the two calls set up is shared by
    // the tests.
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
};

TEST_F(MarksTest, RatingStarsSetClampAndClearTheRating) {
    auto* rating = Add<TvxRating>(0, 0, 200, 26);
    int changes = 0;
    rating->SetOnRatingChanged([&](TObject*) { ++changes; });
    struct Case {
        int Star;     // clicked star, 1-based
        int Expected; // rating afterwards
    };
    // The cases run in this order on one control. Star 5 clicked while the rating is 5 clears it
    // to 0, so the third case depends on the second.
    for (const Case& c : {Case{3, 3}, Case{5, 5}, Case{5, 0}, Case{1, 1}}) {
        Click(rating->Star(c.Star - 1));
        EXPECT_EQ(rating->Rating(), c.Expected) << "star " << c.Star;
        // A rating of 3 makes the stars with index 0, 1 and 2 solid and leaves 3 and 4 not solid.
        for (int i = 0; i < TvxRating::MaxRating; ++i) EXPECT_EQ(rating->Star(i)->Solid(), i < c.Expected);
    }
    EXPECT_EQ(changes, 4);
    // The last click left 1, so 9 clamps to 5 and is a change, and -2 clamps to 0 and is another:
    // 4 clicks and 2 setter calls make the 6 below.
    rating->SetRating(9);
    EXPECT_EQ(rating->Rating(), 5);
    rating->SetRating(-2);
    EXPECT_EQ(rating->Rating(), 0);
    rating->SetRating(0);
    EXPECT_EQ(changes, 6) << "setting the same rating again fires nothing";
    // The stars sit side by side, square, centred.
    EXPECT_FLOAT_EQ(rating->Star(0)->Width(), 26);
    // Five stars of 26 take 130 of the 200 pixels, so 35 are left over on either side.
    EXPECT_FLOAT_EQ(rating->Star(0)->Position()->X(), (200 - 5 * 26) / 2.0f);
    rating->SetEnabled(false);
    Click(rating->Star(2));
    EXPECT_EQ(rating->Rating(), 0) << "a disabled rating does not change";
}

TEST_F(MarksTest, RatingForwardsItsLookToEveryStar) {
    auto* rating = Add<TvxRating>(0, 0, 100, 20);
    rating->SetStyle(ssBlue);
    rating->SetShowGlow(true);
    for (int i = 0; i < TvxRating::MaxRating; ++i) {
        EXPECT_EQ(rating->Star(i)->Style(), ssBlue);
        EXPECT_TRUE(rating->Star(i)->ShowGlow());
        EXPECT_FALSE(rating->Star(i)->ShowReflection());
    }
}

TEST_F(MarksTest, BookmarkClickTogglesTheMarkBeforeItsEvent) {
    auto* bookmark = Add<TvxBookmark>(10, 10, 30, 30);
    std::vector<bool> seen;
    // Reading the mark inside the handler is what shows the order: an event sent before the toggle
    // would record false, then true.
    bookmark->SetOnClick([&](TObject*) { seen.push_back(bookmark->IsBookmarked()); });
    Click(bookmark);
    Click(bookmark);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    bookmark->SetIsBookmarked(true);
    // The top byte of the colour is its alpha; 0xFF is fully opaque.
    EXPECT_EQ(bookmark->Fill()->SolidColor() >> 24, 0xFFu) << "filled while bookmarked";
}

TEST_F(MarksTest, ColorLabelChipIsFilledWithItsLabelAndCrossedWhenAsked) {
    testing::TShotScene shot(40, 40);
    auto* chip = shot.Add<TvxColorLabelItem>(4, 4, 32, 32);
    chip->SetColorLabel(clcGreen);
    shot.Shot.Clear(0xFFFFFFFF);
    shot.Paint();
    EXPECT_EQ(shot.Shot.Pixels(20, 20), 0xFF5CB85Cu);
    chip->SetColorLabel(clcNone);
    chip->SetShowCross(true);
    shot.Shot.Clear(0xFFFFFFFF);
    shot.Paint();
    // The low byte is blue, near 0 for black; the chip covers 4 to 36 in both directions, so its
    // middle is 20.
    EXPECT_LT(shot.Shot.Pixels(20, 20) & 0xFF, 0x10u) << "the black cross meets in the middle";
    EXPECT_GT(shot.Shot.Pixels(20, 13) & 0xFF, 0x28u) << "hollow beside the cross: the root's grey shows";
    // Equal green and blue bytes mean no tint between them; the green label would give B8 against
    // 5C.
    EXPECT_EQ(shot.Shot.Pixels(20, 13) >> 8 & 0xFF, shot.Shot.Pixels(20, 13) & 0xFF) << "no label colour";
    EXPECT_STREQ(ColorLabelFill(TvxColorLabelColor(99)), "#00000000");
}

TEST_F(MarksTest, SlideColorLabelChoosesByChipAndSlidesInAndOut) {
    auto* chooser = Add<TvxSlideColorLabel>(0, 0, 200, 39);
    chooser->SetVisible(false);
    std::vector<TvxColorLabelColor> chosen;
    chooser->SetOnColorChanged([&](TObject*) { chosen.push_back(chooser->ColorLabel()); });
    chooser->ShowSlide(true);
    EXPECT_TRUE(chooser->Visible());
    // The fade starts from 0 and the clock has not moved yet.
    EXPECT_FLOAT_EQ(chooser->Opacity(), 0);
    Advance(400);
    EXPECT_FLOAT_EQ(chooser->Opacity(), 1);
    Click(chooser->Chip(clcBlue));
    Click(chooser->Chip(clcNone));
    EXPECT_EQ(chosen, (std::vector<TvxColorLabelColor>{clcBlue, clcNone}));
    EXPECT_TRUE(chooser->Chip(clcNone)->ShowCross());
    chooser->HideSlide(true);
    EXPECT_TRUE(chooser->Visible()) << "hidden only once the fade has run";
    Advance(400);
    EXPECT_FALSE(chooser->Visible());
    chooser->SetTransparent(true);
    // The chooser faded out above, so full opacity without an Advance comes from the unanimated
    // path.
    chooser->ShowSlide(false);
    EXPECT_FLOAT_EQ(chooser->Opacity(), 1);
}

TEST_F(MarksTest, BookmarkControlTogglesByClickAndTellsOfEveryChange) {
    auto* control = Add<TvxBookmarkControl>(10, 10, 20, 40);
    int changes = 0;
    control->SetOnChange([&](TObject*) { ++changes; });
    Click(control->Bookmark());
    EXPECT_TRUE(control->IsBookmarked());
    control->SetIsBookmarked(false);
    // The second call repeats the value and must stay silent; the click made the first change, the
    // call above the second.
    control->SetIsBookmarked(false);
    EXPECT_EQ(changes, 2) << "a click and one real change";
    EXPECT_FLOAT_EQ(control->Bookmark()->Height(), 40);
    EXPECT_FLOAT_EQ(control->Bookmark()->Width(), 20);
}

TEST_F(MarksTest, ColorLabelControlOpensItsChooserWhereItIsToldAndTakesTheChoice) {
    auto* host = Add<TvxRectangle>(100, 100, 250, 120);
    auto* control = Add<TvxColorLabelControl>(10, 10, 24, 24);
    std::vector<TvxColorLabelColor> seen;
    control->SetOnChange([&](TObject*) { seen.push_back(control->ColorLabel()); });
    // The chooser is made on the first click, so there is none to ask for before it.
    EXPECT_EQ(control->Picker(), nullptr);
    control->SetColorPickerParent(host);
    Click(control);
    ASSERT_NE(control->Picker(), nullptr);
    EXPECT_EQ(control->Picker()->Parent(), host) << "the chooser opens in the picker parent";
    Advance(400);
    EXPECT_TRUE(control->Picker()->Visible());
    Click(control->Picker()->Chip(clcPurple));
    EXPECT_EQ(control->ColorLabel(), clcPurple);
    Advance(400);
    EXPECT_FALSE(control->Picker()->Visible()) << "a choice closes the chooser";
    // The chooser made earlier is kept and moved, here back to the scene's root.
    control->SetColorPickerParent(nullptr);
    EXPECT_EQ(control->Picker()->Parent(), root) << "without a picker parent, the control's parent";
    control->SetColorLabel(clcNone);
    EXPECT_EQ(seen, (std::vector<TvxColorLabelColor>{clcPurple, clcNone}));
    EXPECT_TRUE(control->Picker()->Chip(clcNone)->ShowCross());
    // A picker parent freed first is forgotten, and the chooser it held with it.
    control->SetColorPickerParent(host);
    EXPECT_EQ(control->Picker()->Parent(), host);
    // Taken off the scene before being freed; the chooser is a child of host and goes with it, so
    // the control must drop both pointers.
    root->RemoveObject(host);
    host->Free();
    EXPECT_EQ(control->ColorPickerParent(), nullptr);
    EXPECT_EQ(control->Picker(), nullptr);
    Click(control);
    ASSERT_NE(control->Picker(), nullptr);
    EXPECT_EQ(control->Picker()->Parent(), root);
}

TEST_F(MarksTest, SlidePanelsAnimateAndLayOutWhatTheyCarry) {
    auto* rating = Add<TvxSlideRating>(0, 0, 120, 30);
    rating->SetVisible(false);
    rating->Show();
    EXPECT_TRUE(rating->Animating());
    Advance(400);
    EXPECT_FALSE(rating->Animating());
    EXPECT_TRUE(rating->Visible());
    rating->Hide();
    EXPECT_TRUE(rating->Animating());
    Advance(400);
    EXPECT_FALSE(rating->Visible());
    ASSERT_NE(rating->Rating(), nullptr);
    EXPECT_FLOAT_EQ(rating->Rating()->Width(), 112);

    auto* edit = Add<TvxSlideEdit>(0, 40, 200, 40);
    ASSERT_NE(edit->Edit(), nullptr);
    EXPECT_FLOAT_EQ(edit->Edit()->Width(), 188);
    EXPECT_EQ(edit->Edit()->Parent(), edit);

    auto* chooser = Add<TvxSlideColorLabel>(0, 90, 300, 39);
    // Positions are left edges, so the first chip's width is taken off to leave the bare gap.
    const float quarter = chooser->Chip(1)->Position()->X() - chooser->Chip(0)->Position()->X() - chooser->Chip(0)->Width();
    EXPECT_FLOAT_EQ(quarter, chooser->Chip(0)->Width() / 4) << "a quarter chip apart by default";
    chooser->SetSpacing(10);
    EXPECT_FLOAT_EQ(chooser->Chip(1)->Position()->X() - chooser->Chip(0)->Position()->X() - chooser->Chip(0)->Width(), 10);
}

} // namespace
} // namespace zf
