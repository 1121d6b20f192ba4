// The picture item's photo date, dimensions and EXIF writes on files made by ImageMagick and exiftool,
// read back by exiftool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "helpers/files/file_times.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/tests/model_fixture.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

// Checks what a picture item reads from and writes to the metadata of real files, made by convert
// and tagged by exiftool. The early tests follow the photo date through its fallbacks and its
// cache; the middle ones write comments and dates or strip metadata, and let exiftool read the
// result. The last two ask which file an item takes its EXIF from when a raw file has a thumbnail
// or JPEG beside it. One of them switches a global setting that has to be put back at the end.
class ItemExifTest : public TMetadataModelTest {
protected:
    // A small JPEG with the tags that exiftool arguments give it.
    Owned<TImageItem> Picture(const std::string& name, const std::string& exiftoolArgs,
                              const char* size = "64x48") {
        const std::string file = FDir.File(name);
        testkit::MustRunTool(std::string("convert -size ") + size + " xc:gray " + Quoted(file));
        // Without arguments exiftool is not run at all, which leaves a file with no EXIF dates for
        // the last fallback.
        if (!exiftoolArgs.empty())
            testkit::MustRunTool("exiftool -q -overwrite_original " + exiftoolArgs + " " + Quoted(file));
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        return item;
    }
};

TEST_F(ItemExifTest, PhotoDateFallsBackInOrder) {
    // The # makes exiftool store the value as given, without its usual date conversion. The three
    // dates are all different, so the result shows which was taken: the zero date is passed over
    // and CreateDate wins over ModifyDate.
    auto zeroYear =
        Picture("zero.jpg", "'-DateTimeOriginal#=0000:00:00 00:00:00' '-ExifIFD:CreateDate=2019:03:04 "
                            "05:06:07' '-ModifyDate=2001:01:01 01:01:01'");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", zeroYear->GetPhotoDate()), "2019-03-04 05:06:07");

    auto shortYear = Picture("short.jpg", "'-DateTimeOriginal#=12:05:06 07:08:09'");
    // A year of two digits is read as one of this century, so 12:05:06 becomes 2012-05-06.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", shortYear->GetPhotoDate()), "2012-05-06 07:08:09");

    auto undated = Picture("undated.jpg", "");
    const TDateTime stamp = FileStampGMT(undated->FileName(), 0);
    // Guards the comparison below: a stamp of 0 would mean that the file time could not be read.
    ASSERT_GT(stamp, 0);
    EXPECT_DOUBLE_EQ(undated->GetPhotoDate(), stamp);
}

// Updating the file information takes the file's date again at once, also when the file's metadata was
// rewritten in between; without the reset the cached date stays.
TEST_F(ItemExifTest, FileInformationReadsThePhotoDateAgain) {
    auto item = Picture("redated.jpg", "'-DateTimeOriginal=2015:06:07 08:09:10'");
    item->UpdateFileInfo(false);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", item->CleanExifPhotoDate()), "2015-06-07 08:09:10");
    // Changes the file behind the item's back, so the cached date of 2015 and the date of 2016 on
    // disk now differ.
    testkit::MustRunTool("exiftool -q -overwrite_original '-DateTimeOriginal=2016:01:02 03:04:05' " +
                         Quoted(item->FileName()));
    // With false the item refreshes without dropping its cached date, so 2015 is still the
    // expected answer; only the call with true below brings 2016.
    item->_UpdateFileInfo(false, false);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", item->CleanExifPhotoDate()), "2015-06-07 08:09:10");
    item->UpdateFileInfo(true);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", item->CleanExifPhotoDate()), "2016-01-02 03:04:05");
}

TEST_F(ItemExifTest, DimensionsComeFromTheFrameHeader) {
    auto item = Picture("large.jpg", "-Make=Maker", "3000x2000");
    EXPECT_EQ(item->ImageDimensions(), "3000x2000");
    std::string make;
    item->ExifValue("Make", make);
    EXPECT_EQ(make, "Maker");
}

TEST_F(ItemExifTest, TheCommentKeeps255Characters) {
    auto item = Picture("comment.jpg", "-Make=Maker");
    std::string comment;
    // The repeating alphabet makes a shifted or wrongly cut text visible. Of the 300 characters
    // the first 255 remain, the last of them being 'u', as 254 % 26 is 20.
    for (int i = 0; i < 300; ++i)
        comment += static_cast<char>('a' + i % 26);
    ASSERT_TRUE(item->WriteExifComment(comment));
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -UserComment " + Quoted(item->FileName())),
              comment.substr(0, 255) + "\n");
}

TEST_F(ItemExifTest, DatesAreWrittenOnlyWhereTheFileTakesThem) {
    auto item = Picture("dated.jpg", "-Make=Maker");
    const TDateTime date = EncodeDateTime(2018, 7, 8, 9, 10, 11, 0);
    // The 7 selects all three EXIF dates, and the XMP date is written along with them. The 2.0 is
    // the zone offset in hours and shows up only in XMP, as +02:00; the EXIF dates carry no zone
    // here.
    ASSERT_TRUE(item->WriteExifDateTime(7, false, date, 2.0, nullptr));
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -ModifyDate -DateTimeOriginal -ExifIFD:CreateDate "
                                   "-XMP-exif:DateTimeOriginal " +
                                   Quoted(item->FileName())),
              "2018:07:08 09:10:11\n2018:07:08 09:10:11\n2018:07:08 09:10:11\n2018:07:08 09:10:11+02:00\n");
    // The same item has to answer with the new date at once, without being told to refresh.
    EXPECT_DOUBLE_EQ(item->GetPhotoDate(), date);

    // A read-only file is not written, and the answer says so.
    auto locked = Picture("locked.jpg", "-Make=Maker");
    std::filesystem::permissions(locked->FileName(), std::filesystem::perms(0444));
    const std::string before = testkit::ReadFileBytes(locked->FileName());
    // The whole file is compared byte for byte, so even a partial write before the refusal would
    // be noticed.
    EXPECT_FALSE(locked->WriteExifDateTime(7, false, date, -99.0, nullptr));
    EXPECT_EQ(testkit::ReadFileBytes(locked->FileName()), before);
    EXPECT_FALSE(locked->WriteExifComment("no"));
    // A selection of 0 names no date to write and is answered with false, although this file is
    // writable.
    EXPECT_FALSE(item->WriteExifDateTime(0, false, date, -99.0, nullptr));
}

TEST_F(ItemExifTest, RemovingMetadataClearsEverySection) {
    // Puts one or more tags into each of EXIF, IPTC, XMP and GPS, so a section that survives the
    // removal prints a line and breaks the empty result.
    auto item = Picture("full.jpg", "-Make=Maker -IPTC:Keywords=sun -XMP-dc:Title=Sea -GPSLatitude=10 "
                                    "-GPSLatitudeRef=N");
    EXPECT_TRUE(item->HasExif());
    EXPECT_TRUE(item->RemoveExifAndIPTC());
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Make -IPTC:Keywords -XMP-dc:Title -GPSLatitude " +
                                   Quoted(item->FileName())),
              "");
}

TEST_F(ItemExifTest, ARawFileSpeaksThroughItsThumbnailCompanion) {
    const std::string raw = FDir.File("IMG_1.CR2");
    std::ofstream(raw, std::ios::binary) << "not a camera file";
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(raw);
    // Nothing lies beside this raw file, so it stays its own source even though its content cannot
    // be read.
    EXPECT_EQ(item->ExifFileName(), raw);

    const std::string thumb = FDir.File("IMG_2.THM");
    // The jpg: prefix fixes the format, as the extension .THM does not tell convert to write a
    // JPEG.
    testkit::MustRunTool("convert -size 64x48 xc:gray jpg:" + Quoted(thumb));
    testkit::MustRunTool("exiftool -q -overwrite_original '-DateTimeOriginal=2016:02:03 04:05:06' " +
                         Quoted(thumb));
    const std::string second = FDir.File("IMG_2.CR2");
    std::ofstream(second, std::ios::binary) << "not a camera file";
    auto companion = MakeOwned<TImageItem>();
    companion->SetFileName(second);
    EXPECT_EQ(companion->ExifFileName(), thumb);
    // The date can only come from the thumbnail file, because the raw file holds nothing but plain
    // text.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", companion->GetPhotoDate()), "2016-02-03 04:05:06");
}

TEST_F(ItemExifTest, AnUnreadableRawSpeaksThroughItsJpegTwinOnlyWhenSwitchedOn) {
    const std::string raw = FDir.File("IMG_3.CR2");
    std::ofstream(raw, std::ios::binary) << "no directory a reader finds";
    const std::string twin = FDir.File("IMG_3.JPG");
    testkit::MustRunTool("convert -size 64x48 xc:gray jpg:" + Quoted(twin));
    // A raw file with directories of its own keeps them even with the switch on.
    const std::string readable = FDir.File("IMG_4.CR2");
    // A TIFF under a raw name gives a file whose directories can be read. Its JPEG twin is there
    // as well, so the twin is passed over by choice and not for want of one.
    testkit::MustRunTool("convert -size 8x8 xc:gray tif:" + Quoted(readable));
    testkit::MustRunTool("convert -size 64x48 xc:gray jpg:" + Quoted(FDir.File("IMG_4.JPG")));
    const struct {
        bool Switch;
        std::string File, Expected;
    } cases[] = {{false, raw, raw}, {true, raw, twin}, {true, readable, readable}};
    for (const auto& c : cases) {
        // The switch is global, so it is set before each item is made and asked.
        HackedCanonPSSupport = c.Switch;
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(c.File);
        EXPECT_EQ(item->ExifFileName(), c.Expected) << c.Switch << " " << c.File;
    }
    // Put back to off, as later tests in the same process would otherwise see JPEG twins used.
    HackedCanonPSSupport = false;
}

} // namespace
} // namespace zf
