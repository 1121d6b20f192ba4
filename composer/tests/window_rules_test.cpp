// The window's rules as tables: the save buttons' sizes, the window size for a work area, the caption, the
// blend items both ways, layer quarter turns, and the recent files with their captions and settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composer/window_rules.h"
#include "helpers/settings_access.h"
#include "helpers/tests/settings_test_store.h"
#include "rtl/variant.h"

namespace zf {
namespace {

struct TSaveCase {
    int W, H;
    TPixelSize Large, Normal, Small;
};

TEST(SaveButtons, SizesForTheFourButtons) {
    const TSaveCase cases[] = {
        {4000, 3000, {1920, 1440}, {1200, 900}, {640, 480}},
        {1600, 1200, {}, {1200, 900}, {640, 480}},
        {600, 400, {}, {}, {}},
        {3000, 4000, {1440, 1920}, {900, 1200}, {480, 640}},
        {1920, 1080, {}, {1200, 675}, {640, 360}},
        {1000, 333, {}, {}, {640, 213}},
        {1080, 1920, {}, {675, 1200}, {360, 640}},
    };
    for (const TSaveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        EXPECT_EQ(FitLongestSide(c.W, c.H, 1920), c.Large);
        EXPECT_EQ(FitLongestSide(c.W, c.H, 1200), c.Normal);
        EXPECT_EQ(FitLongestSide(c.W, c.H, 640), c.Small);
    }
}

TEST(SaveButtons, TheRenderSizeIsTheCaptionSize) {
    // Every size a button names is the size the output gets; a square picture keeps square.
    for (int w : {4000, 3001, 2999, 1921, 7777})
        for (int h : {3000, 1999, 4001, 333, 7777})
            for (int l : {1920, 1200, 640}) {
                const TPixelSize caption = FitLongestSide(w, h, l);
                if (caption.Width == 0) continue;
                EXPECT_EQ(ScaledToLongest(w, h, l), caption) << w << "x" << h << " at " << l;
            }
    EXPECT_EQ(ScaledToLongest(500, 500, 960), (TPixelSize{960, 960}));
    // Sharing enlarges a small picture to 960.
    EXPECT_EQ(ScaledToLongest(600, 400, 960), (TPixelSize{960, 640}));
    // A huge picture does not overflow.
    EXPECT_EQ(ScaledToLongest(60000, 45000, 1920), (TPixelSize{1920, 1440}));
    EXPECT_EQ(ScaledToLongest(0, 10, 640), (TPixelSize{}));
}

TEST(WindowSize, ForWorkAreas) {
    struct {
        int W, H;
        TPixelSize Size;
    } cases[] = {
        {1920, 1080, {1422, 800}}, {900, 700, {720, 560}}, {1080, 1920, {800, 1422}},
        {700, 900, {560, 720}},    {800, 800, {640, 640}}, {3840, 2160, {1422, 800}},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowSizeForWorkArea(c.W, c.H), c.Size) << c.W << "x" << c.H;
}

TEST(Caption, ProductAndFileName) {
    EXPECT_EQ(MainCaption("Zuffalo", ""), "Zuffalo");
    EXPECT_EQ(MainCaption("Zuffalo", "/home/ann/Pictures/pic.jpg"), "Zuffalo (pic.jpg)");
    EXPECT_EQ(MainCaption("Zuffalo", "pic.jpg"), "Zuffalo (pic.jpg)");
}

TEST(BlendItems, BothWays) {
    const std::vector<std::string>& items = BlendItems();
    ASSERT_EQ(items.size(), 20u);
    struct {
        int Item;
        TvxBlendMode Mode;
    } table[] = {
        {0, vxBlendNormal},       {2, vxBlendDarken},      {3, vxBlendMultiply},     {4, vxBlendColorBurn},
        {5, vxBlendLinearBurn},   {7, vxBlendLighten},     {8, vxBlendScreen},       {9, vxBlendColorDodge},
        {10, vxBlendLinearDodge}, {12, vxBlendOverlay},    {13, vxBlendSoftLight},   {14, vxBlendHardLight},
        {16, vxBlendDifference},  {17, vxBlendExclusion},  {18, vxBlendAddition},    {19, vxBlendSubtract},
    };
    for (const auto& row : table) {
        EXPECT_EQ(BlendModeForItem(row.Item), row.Mode) << items[size_t(row.Item)];
        EXPECT_EQ(BlendItemForMode(row.Mode), row.Item) << items[size_t(row.Item)];
    }
    EXPECT_EQ(items[17], "Exclusion");
    // Separators and unknown items are Normal; modes the list does not offer show Normal.
    for (int i : {1, 6, 11, 15, -1, 20}) EXPECT_EQ(BlendModeForItem(i), vxBlendNormal) << i;
    EXPECT_EQ(BlendItemForMode(vxBlendAverage), 0);
    EXPECT_EQ(BlendItemForMode(vxBlendColor), 0);
    // A layer stored with Divide (what "Exclusion" once gave) still shows "Exclusion".
    EXPECT_EQ(BlendItemForMode(vxBlendDivide), 17);
}

TEST(LayerAngles, QuarterTurnsStayInRange) {
    EXPECT_EQ(LayerAngleLeft(180), 90);
    EXPECT_EQ(LayerAngleLeft(-90), -180);
    EXPECT_EQ(LayerAngleLeft(-100), 170);
    EXPECT_EQ(LayerAngleRight(-180), -90);
    EXPECT_EQ(LayerAngleRight(90), 180);
    EXPECT_EQ(LayerAngleRight(100), -170);
    EXPECT_EQ(TrackAngle(200), -160);
    EXPECT_EQ(TrackAngle(-200), 160);
    EXPECT_EQ(TrackAngle(540), 180);
    EXPECT_EQ(TrackAngle(45), 45);
}

class RecentFilesTest : public settings_test::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        InstallStore();
        EnsureSettingsStore();
    }
};

TEST_F(RecentFilesTest, ReopenMovesToTopAndTheEleventhPushesOut) {
    TRecentFiles recent;
    for (int i = 1; i <= 3; ++i) recent.Add("/p/" + std::to_string(i) + ".jpg");
    recent.Add("/p/1.jpg");
    EXPECT_EQ(recent.Items(), (std::vector<std::string>{"/p/1.jpg", "/p/3.jpg", "/p/2.jpg"}));
    // Case matters: another letter case is another file.
    recent.Add("/p/1.JPG");
    EXPECT_EQ(recent.Count(), 4);
    for (int i = 4; i <= 11; ++i) recent.Add("/p/" + std::to_string(i) + ".jpg");
    ASSERT_EQ(recent.Count(), 10);
    EXPECT_EQ(recent.Items().front(), "/p/11.jpg");
    // 11 to 4, then the two spellings of 1; the oldest, 3 and 2, fell out.
    EXPECT_EQ(recent.Items()[8], "/p/1.JPG");
    EXPECT_EQ(recent.Items().back(), "/p/1.jpg");
}

TEST_F(RecentFilesTest, CaptionsDoubleTheAmpersand) {
    TRecentFiles recent;
    recent.Add("/pictures/a&b.jpg");
    recent.Add("/pictures/plain.jpg");
    EXPECT_EQ(recent.Caption(0), "&1. /pictures/plain.jpg");
    EXPECT_EQ(recent.Caption(1), "&2. /pictures/a&&b.jpg");
}

TEST_F(RecentFilesTest, WrittenNewestHighestAndReadBackInOrder) {
    TRecentFiles recent;
    for (const char* name : {"/a.jpg", "/b.jpg", "/c.jpg"}) recent.Add(name);
    WriteToRegistry("MRUList", "0", "/stale.jpg");
    recent.Store("MRUList");
    EXPECT_EQ(ReadFromRegistry("MRUList", "3", "").AsString(), "/c.jpg");
    EXPECT_EQ(ReadFromRegistry("MRUList", "2", "").AsString(), "/b.jpg");
    EXPECT_EQ(ReadFromRegistry("MRUList", "1", "").AsString(), "/a.jpg");
    EXPECT_FALSE(RegistryKeyExists("MRUList", "0"));
    EXPECT_FALSE(RegistryKeyExists("MRUList", "4"));

    TRecentFiles again;
    again.Load("MRUList", "/b.jpg");
    // The open file is not listed; the rest keep their order.
    EXPECT_EQ(again.Items(), (std::vector<std::string>{"/c.jpg", "/a.jpg"}));
}

TEST_F(RecentFilesTest, TenFilesSurviveARestartWholeAndInOrder) {
    TRecentFiles recent;
    for (int i = 1; i <= 10; ++i) recent.Add("/p/" + std::to_string(i) + ".jpg");
    recent.Store("MRUList");
    TRecentFiles again;
    again.Load("MRUList", "");
    EXPECT_EQ(again.Items(), recent.Items());
}

} // namespace
} // namespace zf
