// The rating star and the favourite mark: the looks' fill and outline, hollow stars, the effects that can
// be switched off, and a favourite mark that lets clicks through to the item under it.
#include <gtest/gtest.h>

#include <memory>

#include "controls/mac_text_box.h"
#include "controls/star.h"
#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"

namespace zf {
namespace {

class StarTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
};

TEST_F(StarTest, AStarIsFilledInItsLookUnlessHollow) {
    auto* star = Add<TvxStar>(10, 10, 40, 40);
    star->SetShowGlow(false);
    star->SetShowReflection(false);
    auto shot = std::make_unique<TvxBitmap>(40, 40);
    shot->Clear(0);
    star->PaintTo(shot->Canvas(), {0, 0, 40, 40});
    EXPECT_EQ(shot->Pixels(20, 22), 0xFFFFD200u) << "the yellow centre";
    EXPECT_EQ(shot->Pixels(1, 39) >> 24, 0u) << "outside the points";
    star->SetSolid(false);
    shot->Clear(0);
    star->PaintTo(shot->Canvas(), {0, 0, 40, 40});
    EXPECT_EQ(shot->Pixels(20, 22) >> 24, 0u) << "hollow";
    star->SetStyle(ssBlue);
    EXPECT_EQ(star->Stroke()->SolidColor(), 0xFF1E4E8Cu);
}

TEST_F(StarTest, TheFavouriteMarkIsASmallHollowYellowStarThatLetsClicksThrough) {
    auto* item = Add<TvxMacTextBox>(50, 50, 60, 40);
    int clicks = 0;
    item->SetOnClick([&](TObject*) { ++clicks; });
    auto* mark = Create<TvxFavoritesItem>(item);
    item->AddObject(mark);
    EXPECT_FLOAT_EQ(mark->Width(), 16);
    EXPECT_FLOAT_EQ(mark->Height(), 16);
    EXPECT_FLOAT_EQ(mark->Opacity(), 0.8f);
    EXPECT_EQ(mark->Style(), ssYellow);
    EXPECT_FALSE(mark->Solid());
    EXPECT_FALSE(mark->ShowGlow());
    EXPECT_FALSE(mark->ShowReflection());
    EXPECT_FALSE(mark->HitTest());
    Click(mark);
    EXPECT_EQ(clicks, 1) << "the item under the mark takes the click";
}

} // namespace
} // namespace zf
