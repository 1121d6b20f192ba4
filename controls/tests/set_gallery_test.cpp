// The set's gallery rendered off-screen matches its reviewed picture; spot pixels name what the picture
// must show whatever the reference says.
#include <gtest/gtest.h>

#include "controls/tests/set_gallery.h"
#include "controls/unit_services.h"
#include "testkit/reference_png.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf {
namespace {

class SetGalleryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    Owned<TvxBitmap> shot = MakeOwned<TvxBitmap>(480, 320);
    testing::TTestScene scene{shot.get()};
    testing::TSetGallery g;
    void SetUp() override {
        SetTimerClock([] { return uint64_t(1'000'000); });
        g = testing::MakeSetGallery(scene);
        testing::PaintScene(scene);
    }
    void TearDown() override {
        scene.RemoveObject(g.Root);
        g.Root->Free();
        FreeAniThread();
        SetTimerClock(nullptr);
    }
    static int Red(TvxColor c) { return (c >> 16) & 255; }
    static int Blue(TvxColor c) { return c & 255; }
};

TEST_F(SetGalleryTest, MatchesItsReviewedPicture) {
    EXPECT_TRUE(testkit::MatchesReferencePng(shot->Bits(), 480, 320, 480 * 4,
                                             std::string(ZF_TEST_DATA) + "/set_gallery.png", 8));
}

TEST_F(SetGalleryTest, SpotPixels) {
    // Round buttons: near the top of each body the first gradient stop of its state shows. Silver normal is
    // lighter than silver pressed, black hovered lighter than black normal; blue is bluish.
    auto top = [&](int state, int scheme) { return shot->Pixels(10 + scheme * 116 + 53, 10 + state * 40 + 4); };
    EXPECT_GT(Red(top(0, 0)), Red(top(2, 0)) + 10);
    EXPECT_GT(Red(top(1, 1)), Red(top(0, 1)));
    EXPECT_GT(Blue(top(0, 3)), Red(top(0, 3)));
    // The tool bar: a light highlight line under its top edge over the dark body, the pressed glyph blue, the
    // others grey.
    EXPECT_GT(Red(shot->Pixels(240, 131)), Red(shot->Pixels(240, 150)) + 10);
    const TvxRect pressed = g.Tools[1]->AbsoluteRect();
    const TvxRect normal = g.Tools[0]->AbsoluteRect();
    auto glyphPixel = [&](const TvxRect& r) {
        return shot->Pixels(int((r.Left + r.Right) / 2), int(r.Top + 18));
    };
    EXPECT_GT(Blue(glyphPixel(pressed)), Red(glyphPixel(pressed)) + 40);
    EXPECT_NEAR(Blue(glyphPixel(normal)), Red(glyphPixel(normal)), 4);
    // The call-out: its dark fill inside, the background outside its rounded corner.
    EXPECT_EQ(shot->Pixels(150, 250) & 0xFFFFFF, 0x303030u);
    EXPECT_EQ(shot->Pixels(21, 213) & 0xFFFFFF, 0x3A3A3Au);
}

} // namespace
} // namespace zf
