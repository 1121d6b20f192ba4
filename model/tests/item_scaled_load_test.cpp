// Loading a picture item at the size its caller wishes: a JPEG decodes at the DCT reduction that still covers
// the wish (sizes checked against djpeg -scale on the same file), a RAW file converts at half size only where
// half still meets the wish, and a JPEG that does not decode leaves a crossed stand-in that is never exported
// or saved as the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/tests/raw_fixtures.h"
#include "model/image_item.h"
#include "model/resize_settings.h"
#include "model/tests/model_fixture.h"
#include "model/unit_routines.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

class ItemScaledLoadTest : public TMetadataModelTest {
protected:
    // The error picture draws on the kit's canvas.
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
    static void TearDownTestSuite() { VxKitDoneGdiPlus(); }
    Owned<TImageItem> Item(const std::string& file) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        return item;
    }
    static std::string SizeOf(TvxBitmap32Gr* graphic) {
        return std::to_string(graphic->Width()) + "x" + std::to_string(graphic->Height());
    }
    // The first bytes of a real JPEG: its header ends before the frame is described.
    std::string TruncatedJpeg(const std::string& name) {
        const std::string whole = FDir.File("whole_" + name);
        testkit::MustRunTool("convert -size 320x240 plasma:fractal -seed 3 -quality 90 " + Quoted(whole));
        const std::string file = FDir.File(name);
        testkit::WriteFileBytes(file, testkit::ReadFileBytes(whole).substr(0, 30));
        return file;
    }
    // A StoreSmallImage at the picture's own size into folder.
    static std::string ExportWhole(TImageItem* item, const std::string& folder) {
        auto settings = MakeOwned<TResizeSettings>(nullptr);
        settings->SetKeepOriginalSize(true);
        std::string dimensions;
        return item->StoreSmallImage(folder, dimensions, settings.get(), nullptr, false, 0, 0, 0, false, false,
                                     nullptr, false, nullptr, nullptr, false, false, 0);
    }
};

TEST_F(ItemScaledLoadTest, AJpegDecodesAtTheReductionThatCoversTheWish) {
    // Sides that divide by 8: the library's scaled output has no partial last column or row to leave out.
    const std::string file = FDir.File("wide.jpg");
    testkit::MustRunTool("convert -size 640x408 plasma:fractal -seed 7 -quality 92 " + Quoted(file));
    struct TCase {
        bool Scaled, Fast;
        int MaxSize;
        int Denominator;  // djpeg's -scale 1/N for the same wish
    };
    const TCase cases[] = {
        {false, false, -1, 1},         // no wish: full size
        {true, false, -1, 1},          // reduced welcome, but no size named
        {false, true, 999999999, 1},   // the full-size export's wish
        {false, false, 321, 1},        // half of 640 falls short of 321
        {false, true, 320, 2},         // half still reaches it
        {true, true, 200, 2},
        {false, false, 160, 4},        // a quarter just reaches it
        {false, false, 81, 4},
        {true, false, 80, 8},          // an eighth reaches it
        {false, true, 1, 8},           // never smaller than an eighth
    };
    for (const TCase& c : cases) {
        auto item = Item(file);
        std::string error;
        item->_Load(c.Scaled, c.Fast, true, c.MaxSize, false, error);
        const std::string expected = testkit::MustRunTool("djpeg -scale 1/" + std::to_string(c.Denominator) +
                                                          " -pnm " + Quoted(file) + " | identify -format '%wx%h' -");
        EXPECT_EQ(error, "") << c.MaxSize;
        EXPECT_EQ(SizeOf(item->Graphic()), expected)
            << "scaled " << c.Scaled << ", fast " << c.Fast << ", max size " << c.MaxSize;
        EXPECT_TRUE(item->PictureLoaded());
    }
}

TEST_F(ItemScaledLoadTest, AJpegThatDoesNotDecodeLeavesTheCrossedStandIn) {
    const std::string file = TruncatedJpeg("cut.jpg");
    // The scaled path raises nothing: it tells why, as "message (number)", on a 160 x 160 cross.
    auto item = Item(file);
    std::string error;
    ASSERT_NO_THROW(item->_Load(true, true, true, 160, false, error));
    EXPECT_TRUE(std::regex_match(error, std::regex(".+ \\(-?[0-9]+\\)"))) << error;
    EXPECT_EQ(item->PlaceholderText(), error);
    EXPECT_FALSE(item->PictureLoaded());
    TvxBitmap32* shown = item->Graphic()->Bitmap();
    ASSERT_EQ(SizeOf(item->Graphic()), "160x160");
    // Red diagonals on white, drawn as the error picture draws them for that text.
    auto reddish = [](uint32_t c) { return ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0xE0; };
    for (auto [x, y] : {std::pair{80, 80}, {120, 120}, {40, 120}, {120, 40}})
        EXPECT_TRUE(reddish(shown->Pixels(x, y))) << x << "," << y;
    for (auto [x, y] : {std::pair{80, 150}, {150, 80}, {5, 80}})
        EXPECT_EQ(shown->Pixels(x, y), 0xFFFFFFFFu) << x << "," << y;
    auto cross = MakeOwned<TvxBitmap32>();
    CrossImage(cross.get(), 160, 160, error);
    int differing = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) differing += shown->Pixels(x, y) != cross->Pixels(x, y);
    EXPECT_EQ(differing, 0);
    // Unloading forgets the stand-in.
    item->Unload();
    EXPECT_EQ(item->PlaceholderText(), "");
    EXPECT_TRUE(item->Graphic()->IsEmpty());

    // The full decode shows the 100 x 100 cross of the general reader, also a stand-in.
    item->_Load(false, false, true, -1, false, error);
    EXPECT_NE(error, "");
    EXPECT_EQ(SizeOf(item->Graphic()), "100x100");
    EXPECT_EQ(item->PlaceholderText(), error);
}

TEST_F(ItemScaledLoadTest, AStandInIsNeitherExportedNorSavedOverTheFile) {
    const std::string file = TruncatedJpeg("cut.jpg");
    const std::string before = testkit::ReadFileBytes(file);
    const std::string out = FDir.File("out");
    std::filesystem::create_directories(out);
    const std::string kept = out + "/cut.jpg";
    testkit::WriteFileBytes(kept, "an earlier export");

    // Loaded for the export, and loaded before (as a viewer leaves it): no copy either way.
    auto item = Item(file);
    EXPECT_EQ(ExportWhole(item.get(), out), "");
    std::string error;
    item->_Load(true, true, true, 160, false, error);
    ASSERT_NE(item->PlaceholderText(), "");
    EXPECT_EQ(ExportWhole(item.get(), out), "");
    EXPECT_EQ(testkit::ReadFileBytes(kept), "an earlier export");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 1);

    // Saving, with the stand-in shown or loaded for the save, leaves the file as it was.
    EXPECT_FALSE(item->Save(90, 0, "", true, true, false, 7));
    item->Unload();
    EXPECT_FALSE(item->Save(90, 0, "", true, true, false, 7));
    EXPECT_EQ(testkit::ReadFileBytes(file), before);
    // Nor is it written anywhere as the picture.
    item->_Load(true, true, true, 160, false, error);
    EXPECT_THROW(item->SaveGraphic(item->Graphic(), file, out + "/other.png", false, false, 90, 0, 0, false, 7,
                                   false, nullptr, true, false),
                 Exception);
    EXPECT_FALSE(item->ConvertTo(out + "/other.tif", false, "", 90, 0, false, false, 7));
    EXPECT_FALSE(std::filesystem::exists(out + "/other.png"));
    EXPECT_FALSE(std::filesystem::exists(out + "/other.tif"));
}

// A Bayer DNG as cameras write it (a 250 x 190 thumbnail first, the RAW data in a sub-directory), which
// the RAW decoder converts: half size where half the RAW still meets the wish, every pixel for a full-size
// or large one; a fast load takes a preview that covers the wish.
TEST_F(ItemScaledLoadTest, ARawFileConvertsAtHalfSizeOnlyWhereHalfMeetsTheWish) {
    std::filesystem::create_directories(FDir.File("tmp"));
    testkit::TEnvScope tmp("TMPDIR", FDir.File("tmp"));
    const std::string dng = FDir.File("bayer.dng");
    rawtest::WriteBytes(dng, rawtest::MakeCfaDng(1000, 760, 250, 190));
    struct TCase {
        bool Scaled, Fast;
        int MaxSize;
        const char* Size;
    };
    const TCase cases[] = {
        {false, false, -1, "1000x760"},        // the whole conversion
        {true, false, -1, "500x380"},          // a reduced picture welcome
        {false, true, -1, "250x190"},          // a fast load without a size: any preview
        {false, true, 160, "250x190"},         // the preview covers a small wish
        {false, true, 300, "500x380"},         // it does not: the half-size conversion
        {false, true, 500, "500x380"},         // half the longer side still reaches the wish
        {false, true, 501, "1000x760"},        // half does not
        {true, true, 800, "1000x760"},
        {false, true, 999999999, "1000x760"},  // the full-size export
    };
    for (const TCase& c : cases) {
        auto item = Item(dng);
        std::string error;
        item->_Load(c.Scaled, c.Fast, false, c.MaxSize, false, error);
        EXPECT_EQ(SizeOf(item->Graphic()), c.Size)
            << "scaled " << c.Scaled << ", fast " << c.Fast << ", max size " << c.MaxSize << ": " << error;
        EXPECT_TRUE(item->PictureLoaded());
    }
    // The full-size export writes every pixel of the RAW.
    const std::string out = FDir.File("out");
    auto item = Item(dng);
    const std::string written = ExportWhole(item.get(), out);
    ASSERT_NE(written, "");
    EXPECT_EQ(testkit::MustRunTool("identify -format '%wx%h' " + Quoted(written)), "1000x760");
}

} // namespace
} // namespace zf
