// Saving a picture with its source's metadata: the JPEG byte budget leaves room for the metadata, and the
// metadata reach the file written (checked with exiftool and ImageMagick's quality estimate).

#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/bitmap_graphic.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/picture_metadata.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

std::string InQuotes(const std::string& path) { return "'" + path + "'"; }

class PictureMetadata : public ::testing::Test {
protected:
    void SetUp() override {
        InitTifUnit();
        FSource = FDir.File("source.jpg");
        testkit::MustRunTool("convert -size 900x700 plasma:fractal -quality 98 " + InQuotes(FSource) +
                             " && exiftool -q -overwrite_original -Artist=Source -Make=Canon " + InQuotes(FSource));
        FGraphic = MakeOwned<TvxJPGBitmapGr>();
        FGraphic->Bitmap()->LoadFromFile(FSource);
        FTif = MakeOwned<TTif>();
        FTif->SetFileName(FSource);
        FTif->Load(false, false);
    }
    void TearDown() override { DoneTifUnit(); }

    // A tag of the given size in the EXIF directory.
    void AddBlock(int number, int64_t size) {
        TTifTag* tag = FTif->ExifIFD()->Tags()->Add();
        tag->SetOwnerIFD(FTif->ExifIFD());
        tag->SetTagNumber(number);
        tag->SetDataFormat(tdfUndefined);
        tag->SetValue(Variant(std::string(static_cast<size_t>(size), 'm')));
    }
    int Quality(const std::string& path) {
        return StrToIntDef(Trim(testkit::RunTool("identify -format %Q " + InQuotes(path))), -1);
    }

    testkit::TempDir FDir;
    std::string FSource;
    Owned<TvxJPGBitmapGr> FGraphic;
    Owned<TTif> FTif;
};

TEST_F(PictureMetadata, TheBudgetHoldsPictureAndMetadata) {
    AddBlock(59000, 30000);
    const std::string out = FDir.File("out.jpg");
    ASSERT_TRUE(WriteGraphicFile(FTif.get(), FGraphic.get(), out, 100000, 300, true));
    EXPECT_LE(std::filesystem::file_size(out), 100000u);
    EXPECT_EQ(FTif->ExifIFD()->FindTag(59000), nullptr) << "the oversized tag went";
    EXPECT_EQ(Trim(testkit::RunTool("exiftool -s3 -Artist " + InQuotes(out))), "Source");
    EXPECT_EQ(Trim(testkit::RunTool("exiftool -s3 -n -XResolution -ResolutionUnit -ExifImageWidth " + InQuotes(out))),
              "300\n2\n900");
    EXPECT_GT(Quality(out), 20);
    EXPECT_EQ(testkit::RunTool("jpegtran -copy none " + InQuotes(out) + " >/dev/null 2>&1; echo $?"), "0\n");
}

// Without a budget the JPEG gets its metadata before it is written: the file equals the picture written
// first and given the metadata after, and it carries the resolution and size asked for.
TEST_F(PictureMetadata, AJpegWithoutBudgetIsThePictureWithItsMetadataInserted) {
    const std::string out = FDir.File("out.jpg"), reference = FDir.File("reference.jpg");
    ASSERT_TRUE(WriteGraphicFile(FTif.get(), FGraphic.get(), out, 0, 0, false));
    FGraphic->SaveToFile(reference);
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(FSource);
    tif->Load(false, false);
    tif->WriteToFile(reference);
    EXPECT_EQ(testkit::ReadFileBytes(out), testkit::ReadFileBytes(reference));

    const std::string sized = FDir.File("sized.jpg");
    ASSERT_TRUE(WriteGraphicFile(FTif.get(), FGraphic.get(), sized, 0, 240, true));
    EXPECT_EQ(Trim(testkit::RunTool("exiftool -s3 -n -Artist -XResolution -ExifImageWidth " + InQuotes(sized))),
              "Source\n240\n900");
    EXPECT_EQ(Trim(testkit::RunTool("exiv2 -g Exif.Image.Artist -Pv " + InQuotes(sized))), "Source");
}

TEST_F(PictureMetadata, MetadataBeyondTheBudgetGiveTheLowestQuality) {
    for (int i = 0; i < 4; ++i) AddBlock(50000 + i, 1500);
    const std::string out = FDir.File("tight.jpg");
    ASSERT_TRUE(JPGSaveMaxSize(FGraphic.get(), out, 3000, FTif.get()));
    EXPECT_LE(Quality(out), 20);

    ASSERT_TRUE(JPGSaveMaxSize(FGraphic.get(), FDir.File("shot.Png"), 0x7FFFFFFF, nullptr));
    EXPECT_TRUE(std::filesystem::exists(FDir.File("shot.Jpg")));
    EXPECT_GE(Quality(FDir.File("shot.Jpg")), 99);
}

} // namespace
} // namespace zf
