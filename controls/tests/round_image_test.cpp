// The round image: rounded corners over the picture, the inset a round-join stroke gives the picture, no
// rounding at radius 0, and an empty picture that paints nothing, not even the outline.
#include <gtest/gtest.h>

#include <memory>

#include "controls/round_image.h"
#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"

namespace zf {
namespace {

class RoundImageTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxRoundImage* image = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        image = Create<TvxRoundImage>(root);
        root->AddObject(image);
        image->SetBounds(0, 0, 40, 40);
        image->SetWrapMode(vxImageStretch);
        TvxBitmap red(40, 40);
        red.Clear(0xFFFF0000);
        image->SetBitmap(&red);
    }
    std::unique_ptr<TvxBitmap> Shot() {
        auto shot = std::make_unique<TvxBitmap>(40, 40);
        shot->Clear(0);
        image->PaintTo(shot->Canvas(), {0, 0, 40, 40});
        return shot;
    }
};

TEST_F(RoundImageTest, ThePictureFillsARoundedRectangle) {
    auto shot = Shot();
    EXPECT_EQ(shot->Pixels(20, 20), 0xFFFF0000u);
    EXPECT_EQ(shot->Pixels(0, 20), 0xFFFF0000u) << "the straight edge reaches the border";
    EXPECT_EQ(shot->Pixels(0, 0) >> 24, 0u) << "the corner is cut";
    image->SetxRadius(0);
    EXPECT_EQ(Shot()->Pixels(0, 0), 0xFFFF0000u) << "radius 0: the plain image";
}

TEST_F(RoundImageTest, ARoundJoinStrokeOfTwoInsetsThePictureByTwo) {
    image->Stroke()->SetStyle(vxBrushSolid);
    image->Stroke()->SetColor("#FF0000FF");
    image->SetStrokeThickness(2);
    image->SetStrokeJoin(vxJoinRound);
    auto shot = Shot();
    // Across the middle row: blue outline over the outer two pixels, red picture from pixel 2 on.
    EXPECT_EQ(shot->Pixels(0, 20), 0xFF0000FFu);
    EXPECT_EQ(shot->Pixels(1, 20), 0xFF0000FFu);
    EXPECT_EQ(shot->Pixels(2, 20), 0xFFFF0000u);
    EXPECT_EQ(shot->Pixels(37, 20), 0xFFFF0000u);
    EXPECT_EQ(shot->Pixels(39, 20), 0xFF0000FFu);
    EXPECT_EQ(shot->Pixels(20, 1), 0xFF0000FFu);
    EXPECT_EQ(shot->Pixels(20, 2), 0xFFFF0000u);
}

TEST_F(RoundImageTest, AnEmptyPicturePaintsNothingNotEvenTheOutline) {
    TvxBitmap empty;
    image->SetBitmap(&empty);
    image->Stroke()->SetStyle(vxBrushSolid);
    auto shot = Shot();
    for (int i = 0; i < 40 * 40; ++i) ASSERT_EQ(shot->Bits()[i], 0u) << i;
}

} // namespace
} // namespace zf
