// The white-balance badge: hint, icon size and outline per setting, values past the table, and what it
// draws.
#include <gtest/gtest.h>

#include <string>

#include "colour/white_balance.h"
#include "vector/core/path_data.h"
#include "vector/scene/path_object.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

// Puts a new badge on a small off-screen canvas for each test. The paint kit is started once for
// the whole suite, before the first badge is made.
class WhiteBalanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    void SetUp() override {
        badge = Create<TvxMacWhiteBalance>();
        scene.AddObject(badge);
    }
    void TearDown() override {
        // The badge leaves the scene before it is freed, so the scene is not left with a pointer
        // to a dead object.
        scene.RemoveObject(badge);
        badge->Free();
    }
    // Declared before the scene, which is given its address: members are built in this order and
    // destroyed in reverse.
    TvxBitmap canvas{100, 50};
    testing::TTestScene scene{&canvas};
    TvxMacWhiteBalance* badge = nullptr;
};

TEST_F(WhiteBalanceTest, EachSettingHasItsHintAndIcon) {
    EXPECT_EQ(badge->Width(), 25);
    EXPECT_EQ(badge->Height(), 16);
    EXPECT_EQ(badge->WhiteBalance(), wbAuto);
    EXPECT_EQ(badge->GetHint(), "Auto White Balance");
    EXPECT_TRUE(badge->ShowHint());
    const std::string autoPath = badge->Icon()->Data()->Data();
    EXPECT_FALSE(autoPath.empty());
    struct Case {
        TvxWhiteBalance value;
        std::string hint;
        float width, height;
    };
    // The value 12 lies past the named settings and must give the same result as wbCustom. wbAuto
    // has to stay last, because the check after the loop compares the last outline with the first
    // one.
    const Case cases[] = {
        {wbDaylight, "Daylight", 13, 13},
        {wbShade, "Shade", 18, 11},
        {wbCloudy, "Cloudy, twilight, sunset", 16, 10},
        {wbTungsten, "Tungsten light", 14, 12},
        {wbFluorescent, "White fluorescent light", 13, 12},
        {wbFlash, "White Balance: Flash", 7, 11},
        {wbKelvin, "White Balance in degrees Kelvin", 11, 11},
        {wbCustom, "Custom White Balance", 21, 10},
        {static_cast<TvxWhiteBalance>(12), "Custom White Balance", 21, 10},
        {wbAuto, "Auto White Balance", 18, 11},
    };
    std::string previous = autoPath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        badge->SetWhiteBalance(c.value);
        EXPECT_EQ(badge->GetHint(), c.hint);
        EXPECT_EQ(badge->Icon()->Width(), c.width);
        EXPECT_EQ(badge->Icon()->Height(), c.height);
        const TvxRect bounds = badge->Icon()->Data()->GetBounds();
        EXPECT_GT(bounds.Right - bounds.Left, 0);
        EXPECT_GT(bounds.Bottom - bounds.Top, 0);
        previous = badge->Icon()->Data()->Data();
    }
    EXPECT_EQ(previous, autoPath) << "back to the AWB icon";
}

TEST_F(WhiteBalanceTest, SameValueChangesNothing) {
    badge->SetWhiteBalance(wbFlash);
    // A second write of the same value does not lay the icon out again.
    badge->Icon()->SetWidth(99);
    badge->SetWhiteBalance(wbFlash);
    EXPECT_EQ(badge->Icon()->Width(), 99);
    badge->SetWhiteBalance(wbKelvin);
    EXPECT_EQ(badge->Icon()->Width(), 11);
}

TEST_F(WhiteBalanceTest, DrawsTheIconInBlackInsideTheOutline) {
    badge->SetBounds(10, 10, 25, 16);
    testing::PaintScene(scene);
    int dark = 0;
    // Counts pixels of more than half alpha in a 13 by 10 area within the badge, which covers x 10
    // to 34 and y 10 to 25. More than 20 of the 130 must be covered.
    for (int y = 13; y < 23; ++y)
        for (int x = 16; x < 29; ++x)
            if ((scene.Bitmap->Pixels(x, y) >> 24) > 128) ++dark;
    EXPECT_GT(dark, 20) << "the AWB letters";
    EXPECT_EQ(scene.Bitmap->Pixels(2, 2), 0u) << "nothing outside the badge";
}

} // namespace
} // namespace zf
