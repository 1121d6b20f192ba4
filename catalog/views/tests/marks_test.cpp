// The picture marks with real clicks through a test scene: the rating's stars, the bookmark, the colour
// label chip's look and the sliding label chooser.
#include <gtest/gtest.h>

#include <memory>

#include "catalog/views/bookmark.h"
#include "catalog/views/color_label_item.h"
#include "catalog/views/rating.h"
#include "catalog/views/slide_rect.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/brush.h"

namespace zf {
namespace {

class MarksTest : public testing::ControlsTest {
protected:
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
    for (const Case& c : {Case{3, 3}, Case{5, 5}, Case{5, 0}, Case{1, 1}}) {
        Click(rating->Star(c.Star - 1));
        EXPECT_EQ(rating->Rating(), c.Expected) << "star " << c.Star;
        for (int i = 0; i < TvxRating::MaxRating; ++i) EXPECT_EQ(rating->Star(i)->Solid(), i < c.Expected);
    }
    EXPECT_EQ(changes, 4);
    rating->SetRating(9);
    EXPECT_EQ(rating->Rating(), 5);
    rating->SetRating(-2);
    EXPECT_EQ(rating->Rating(), 0);
    rating->SetRating(0);
    EXPECT_EQ(changes, 6) << "setting the same rating again fires nothing";
    // The stars sit side by side, square, centred.
    EXPECT_FLOAT_EQ(rating->Star(0)->Width(), 26);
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
    bookmark->SetOnClick([&](TObject*) { seen.push_back(bookmark->IsBookmarked()); });
    Click(bookmark);
    Click(bookmark);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    bookmark->SetIsBookmarked(true);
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
    EXPECT_LT(shot.Shot.Pixels(20, 20) & 0xFF, 0x10u) << "the black cross meets in the middle";
    EXPECT_GT(shot.Shot.Pixels(20, 13) & 0xFF, 0x28u) << "hollow beside the cross: the root's grey shows";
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
    chooser->ShowSlide(false);
    EXPECT_FLOAT_EQ(chooser->Opacity(), 1);
}

} // namespace
} // namespace zf
