// The set's list rendered off-screen matches its reviewed picture; spot pixels name what the picture must
// show whatever the reference says.
#include <gtest/gtest.h>

#include "controls/tests/list_gallery.h"
#include "controls/unit_services.h"
#include "testkit/reference_png.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf {
namespace {

class ListGalleryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    Owned<TvxBitmap> shot = MakeOwned<TvxBitmap>(320, 240);
    testing::TTestScene scene{shot.get()};
    testing::TListGallery g;
    void SetUp() override {
        SetTimerClock([] { return uint64_t(1'000'000); });
        g = testing::MakeListGallery(scene);
        testing::PaintScene(scene);
    }
    void TearDown() override {
        scene.RemoveObject(g.Root);
        g.Root->Free();
        FreeAniThread();
        SetTimerClock(nullptr);
    }
    TvxColor At(TvxVisualObject* o, float X, float Y) {
        const TvxPoint p = o->LocalToAbsolute({X, Y});
        return shot->Pixels(int(p.X), int(p.Y)) & 0xFFFFFF;
    }
    static int Red(TvxColor c) { return (c >> 16) & 255; }
    static int Blue(TvxColor c) { return c & 255; }
};

TEST_F(ListGalleryTest, MatchesItsReviewedPicture) {
    EXPECT_TRUE(testkit::MatchesReferencePng(shot->Bits(), 320, 240, 320 * 4,
                                             std::string(ZF_TEST_DATA) + "/list_gallery.png", 8));
}

TEST_F(ListGalleryTest, SpotPixels) {
    TvxMacListBox* list = g.List;
    // The current row lies under the orange-brown highlight; its neighbours do not.
    const TvxColor current = At(list->RowByIndex(1), 150, 2);
    EXPECT_GT(Red(current), Blue(current) + 60);
    const TvxColor plain = At(list->RowByIndex(0), 150, 2);
    EXPECT_NEAR(Red(plain), Blue(plain), 6);
    // Stripes darken every second band: row 3 is darker than row 2 at the same spot.
    EXPECT_LT(Red(At(list->RowByIndex(3), 150, 11)), Red(At(list->RowByIndex(2), 150, 11)));
    // The divider's dark line runs through its middle.
    TvxMacListBoxItem* divider = list->RowByIndex(4);
    EXPECT_LT(Red(At(divider, 60, divider->Height() / 2 + 0.3f)), Red(At(divider, 60, 2)));
    // The sub-item arrow darkens the right end of its row.
    TvxMacListBoxItem* sub = list->RowByIndex(5);
    EXPECT_LT(Red(At(sub, sub->Width() - 10, sub->Height() / 2)), Red(At(sub, sub->Width() - 30, sub->Height() / 2)));
    // The arrow row: its left tip shows the list's fill, its body the darker face.
    TvxMacListBoxItem* arrow = g.Buttons->RowByIndex(0);
    EXPECT_GT(Red(At(arrow, 2, 3)), Red(At(arrow, arrow->Width() - 10, arrow->Height() / 2)) + 20);
}

} // namespace
} // namespace zf
