// Pictures another raw converter edited: which settings the picture object finds, in which order and at
// which level, and a picture whose camera-raw settings desaturate it loading gray.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "effects/raw_edits/raw_edits_unit.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "macros/tests/macro_fixture.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

class RawEditsTest : public TMacroTest {
protected:
    void TearDown() override {
        SetRawEditImporter(nullptr);
        PublicOptions = FSavedOptions;
        TMacroTest::TearDown();
    }
    struct Call {
        TRawEditSource Source;
        std::string File;
        TPIESupportLevel Level;
    };
    // Records what the picture object asks for instead of importing.
    void Record() {
        SetRawEditImporter([this](TImageItem*, TvxBitmap32*, TRawEditSource source, const std::string& file,
                                  TPIESupportLevel level) {
            Calls.push_back({source, file, level});
            return true;
        });
    }
    Owned<TImageItem> Loaded(const std::string& file) {
        auto item = Item(file);
        item->Load(false, false, false);
        return item;
    }
    std::vector<Call> Calls;
    TOptions* FSavedOptions = PublicOptions;
};

TEST_F(RawEditsTest, TheNewestCaptureOneSettingsFolderWinsAndLevelsComeFromTheOptions) {
    const std::string picture = CameraPicture("shots/a.jpg");
    const std::string base = FFiles.File("shots/CaptureOne/");
    for (const char* folder : {"Settings", "Settings80", "settingsOld", "Cache"}) fs::create_directories(base + folder);
    for (const char* file : {"Settings/a.jpg.cos", "Settings80/a.jpg.cos", "Cache/a.jpg.cos"})
        testkit::WriteFileBytes(base + file, "<SL/>");
    testkit::WriteFileBytes(picture + ".dop", "Sidecar = { }");
    auto options = MakeOwned<TOptions>();
    options->SetCRS_PIESupportLevel(pslElementary);
    options->SetDOP_PIESupportLevel(pslOptimistic);
    options->SetCOS_PIESupportLevel(pslElementary);
    PublicOptions = options.get();
    Record();
    auto item = Loaded(picture);
    ASSERT_EQ(Calls.size(), 3u) << "crs, then the sidecar, then Capture One, once each";
    EXPECT_EQ(Calls[0].Source, resCRS);
    EXPECT_EQ(Calls[0].Level, pslElementary);
    EXPECT_EQ(Calls[1].Source, resDOP);
    EXPECT_EQ(Calls[1].File, picture + ".dop");
    EXPECT_EQ(Calls[1].Level, pslOptimistic);
    EXPECT_EQ(Calls[2].Source, resCOS);
    EXPECT_EQ(Calls[2].File, base + "Settings80/a.jpg.cos");

    // "settingsOld" sorts after "Settings80" and counts once it holds the file.
    testkit::WriteFileBytes(base + "settingsOld/a.jpg.cos", "<SL/>");
    Calls.clear();
    EXPECT_TRUE(item->ApplyCOS());
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].File, base + "settingsOld/a.jpg.cos");

    options->SetCRS_PIESupportLevel(pslNone);
    options->SetDOP_PIESupportLevel(pslNone);
    options->SetCOS_PIESupportLevel(pslNone);
    Calls.clear();
    EXPECT_FALSE(item->ApplyRAWEdits());
    EXPECT_TRUE(Calls.empty());
}

TEST_F(RawEditsTest, APictureWithCameraRawSettingsLoadsWithThem) {
    const std::string picture = CameraPicture("edited.jpg", "-XMP-crs:Saturation=-100");
    PublicOptions = nullptr; // every level as full as it goes
    auto plain = Loaded(picture);
    auto isGray = [](TImageItem* item) {
        TvxBitmap32* b = item->Graphic()->Bitmap();
        int coloured = 0;
        for (int y = 0; y < b->Height(); y += 7)
            for (int x = 0; x < b->Width(); x += 7) {
                const uint32_t p = b->Pixels(x, y);
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, bl = p & 255;
                if (std::max({r, g, bl}) - std::min({r, g, bl}) > 8) ++coloured;
            }
        return coloured == 0;
    };
    ASSERT_FALSE(isGray(plain.get())) << "the fixture has colours; no importer, no edits";
    InitRawEditsUnit();
    auto edited = Loaded(picture);
    EXPECT_TRUE(isGray(edited.get()));
    EXPECT_EQ(edited->Graphic()->Width(), plain->Graphic()->Width());
    DoneRawEditsUnit();
}

} // namespace
} // namespace zf
