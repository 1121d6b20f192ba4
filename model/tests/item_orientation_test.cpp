// The orientation of a picture item: codes after turns, the code written into the file (read back by
// exiftool), and auto-rotation checked against ImageMagick's -auto-orient.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_collection.h"
#include "model/image_item.h"
#include "model/image_items.h"
#include "model/tests/model_fixture.h"
#include "rtl/memory_stream.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

// Checks orientation on three levels: the arithmetic on the codes, one item with its file, and a
// collection of items. The first test needs no file; the others write a small tagged picture, let
// the model act on it, and have exiftool or ImageMagick judge the outcome.
// UpdateExifRotationOrientation records a turn as a new code, while AutoRotateOnExif turns the
// pixels as the code asks, in memory or in the file. Once the pixels in a file are turned its code
// has to become 1, or the next reader would turn them again.
TEST(ItemOrientation, CodesAfterTurns) {
    struct Case {
        int current;
        float angle;
        bool relative;
        int expected;
    };
    // A relative turn starts from the current code: 6 and 90 give 1, and 450 counts as 90, so 1
    // becomes 8. Codes 0 and 9 lie outside 1 to 8 and count as 1. A relative angle that is no
    // quarter turn keeps the code (7 and 45 stay 7). An absolute turn replaces the rotation but
    // keeps the mirroring: 5 with 0 gives 2, the mirrored upright code, and 2 with 90 gives 7.
    const Case cases[] = {
        {1, 90, true, 8},   {1, -90, true, 6},  {1, 180, true, 3},  {1, 270, true, 6},  {1, -270, true, 8},
        {6, 90, true, 1},   {8, -90, true, 1},  {3, -180, true, 1}, {2, 90, true, 7},   {5, 180, true, 7},
        {1, 450, true, 8},  {7, 45, true, 7},   {4, 12.5f, true, 4}, {0, 90, true, 8},  {9, 0, true, 1},
        {6, 45, false, 1},  {6, 90, false, 8},  {2, 90, false, 7},  {4, -180, false, 4}, {5, 0, false, 2},
        {3, 270, false, 6}, {1, 12.5f, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExifOrientationAfterTurn(c.current, c.angle, c.relative), c.expected)
            << c.current << " " << c.angle << " " << c.relative;
}

class ItemOrientationFileTest : public TMetadataModelTest {
protected:
    // A 6 x 4 picture of four coloured quarters, so that each turn and mirror shows.
    std::string Picture(const std::string& name, const std::string& exiftoolArgs) {
        const std::string file = FDir.File(name);
        // The corners end up lime, blue, yellow and red. As all four differ, each of the eight
        // orientations arranges them in its own way, and a wrong turn cannot pass for the right
        // one.
        testkit::MustRunTool("convert -size 6x4 xc:red -fill lime -draw 'point 0,0' -fill blue "
                             "-draw 'rectangle 3,0 5,1' -fill yellow -draw 'rectangle 0,2 2,3' " +
                             Quoted(file));
        // The arguments go to the shell unquoted, so one string can carry several tags. The "#"
        // after a tag name makes exiftool take the number itself instead of its description.
        if (!exiftoolArgs.empty())
            testkit::MustRunTool("exiftool -q -overwrite_original " + exiftoolArgs + " " + Quoted(file));
        return file;
    }
    static std::string Orientation(const std::string& file, const char* group) {
        // With -n exiftool prints the number, and with three -s only the value and a line end,
        // hence the "6\n" in the tests. The group keeps the EXIF tag apart from an XMP orientation
        // in the same file.
        return testkit::MustRunTool(std::string("exiftool -n -s -s -s -") + group + ":Orientation '" + file + "'");
    }
};

TEST_F(ItemOrientationFileTest, TurnsAreWrittenIntoTheTag) {
    const std::string file = Picture("turn.tif", "-Orientation#=1");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    // The first argument makes the turn relative to the code in the file, so each call builds on
    // the one before: 1 becomes 6, then 1, then 3.
    EXPECT_EQ(item->UpdateExifRotationOrientation(true, false, -90, nullptr), 6);
    EXPECT_EQ(Orientation(file, "IFD0"), "6\n");
    EXPECT_EQ(item->UpdateExifRotationOrientation(true, false, 90, nullptr), 1);
    EXPECT_EQ(Orientation(file, "IFD0"), "1\n");
    // An absolute turn that is no right angle gives the upright code.
    EXPECT_EQ(item->UpdateExifRotationOrientation(true, false, 180, nullptr), 3);
    // The file holds 3 at this point, and a relative 45 would keep it; reading 1 afterwards shows
    // that the absolute turn was really written.
    EXPECT_EQ(item->UpdateExifRotationOrientation(false, false, 45, nullptr), 1);
    EXPECT_EQ(Orientation(file, "IFD0"), "1\n");
}

TEST_F(ItemOrientationFileTest, AutoRotationMatchesImageMagick) {
    for (int code = 1; code <= 8; ++code) {
        const std::string file = Picture("o" + std::to_string(code) + ".tif", "-IFD0:Orientation#=" + std::to_string(code));
        const std::string expected = FDir.File("expected" + std::to_string(code) + ".rgb");
        // The rgb: format is bare bytes, three per pixel, row by row without a header: 72 bytes
        // for 24 pixels. TIFF keeps the colours exactly, so the comparison needs no tolerance.
        testkit::MustRunTool("convert " + Quoted(file) + " -auto-orient -depth 8 rgb:" + Quoted(expected));
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        // The result tells whether the picture was turned. Code 1 asks for no turn, so it returns
        // false and leaves no turned picture to compare.
        EXPECT_EQ(item->AutoRotateOnExif(false, -1, false, true, false), code != 1) << code;
        if (code == 1) continue;
        TvxBitmap32* bitmap = item->Graphic()->Bitmap();
        std::string rgb;
        // Lays the pixels out as ImageMagick's file does: rows from the top, then red, green and
        // blue, with the highest byte of the pixel dropped.
        for (int y = 0; y < bitmap->Height(); ++y)
            for (int x = 0; x < bitmap->Width(); ++x) {
                const uint32_t p = bitmap->Pixels(x, y);
                rgb += char((p >> 16) & 255);
                rgb += char((p >> 8) & 255);
                rgb += char(p & 255);
            }
        EXPECT_EQ(rgb, testkit::ReadFileBytes(expected)) << "orientation " << code;
    }
}

TEST_F(ItemOrientationFileTest, XmpOrientationOverridesExif) {
    // The two codes disagree on purpose: 6 swaps the sides to 4 x 6 and 1 would not, so the size
    // tells which one was followed.
    const std::string file = Picture("both.jpg", "-IFD0:Orientation#=1 -XMP-tiff:Orientation#=6");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    EXPECT_TRUE(item->AutoRotateOnExif(false, -1, false, true, false));
    EXPECT_EQ(item->Graphic()->Width(), 4);
    EXPECT_EQ(item->Graphic()->Height(), 6);
    // Reading EXIF alone, the upright code leaves the picture.
    auto exifOnly = MakeOwned<TImageItem>();
    // A fresh item, so that the false comes from reading EXIF alone and not from the turn already
    // made on the first item.
    exifOnly->SetFileName(file);
    EXPECT_FALSE(exifOnly->AutoRotateOnExif(false, -1, false, true, true));
}

TEST_F(ItemOrientationFileTest, WriteBackTurnsTheFileItselfAndMarksItUpright) {
    // The upright sizes of the 6 x 4 picture (the XMP code wins over the tag, which ImageMagick reads alone).
    struct Case {
        const char* name;
        const char* tags;
        bool keepLoaded;
        const char* size;
    } cases[] = {{"wb.jpg", "-IFD0:Orientation#=6", false, "4x6"},
                 {"wbx.jpg", "-IFD0:Orientation#=1 -XMP-tiff:Orientation#=8", true, "4x6"},
                 {"wb4.tif", "-IFD0:Orientation#=4", false, "6x4"}};
    // Code 4 turns the picture without swapping its sides, so for wb4.tif the size alone proves
    // little; the tag and the second attempt carry the check.
    for (const Case& c : cases) {
        const std::string file = Picture(c.name, c.tags);
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        EXPECT_TRUE(item->AutoRotateOnExif(true, 100, c.keepLoaded, true, false)) << c.name;
        // The turned picture stays in memory only when the third argument asks for it; otherwise
        // the item is empty again after writing.
        EXPECT_EQ(item->Graphic()->IsEmpty(), !c.keepLoaded) << c.name;
        // The file now holds the upright picture and says so: a second turn finds nothing to do.
        EXPECT_EQ(testkit::MustRunTool("identify -format '%wx%h' " + Quoted(file)), c.size) << c.name;
        EXPECT_EQ(Orientation(file, "IFD0"), "1\n") << c.name;
        auto again = MakeOwned<TImageItem>();
        again->SetFileName(file);
        // This reads the XMP code too, so for wbx.jpg it also shows that the old 8 no longer has
        // effect after the write.
        EXPECT_FALSE(again->AutoRotateOnExif(false, -1, false, true, false)) << c.name;
    }
    // A read-only file is not written.
    const std::string locked = Picture("ro.jpg", "-IFD0:Orientation#=6");
    chmod(locked.c_str(), 0444);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(locked);
    EXPECT_FALSE(item->AutoRotateOnExif(true, -1, false, true, false));
    EXPECT_EQ(Orientation(locked, "IFD0"), "6\n");
}

TEST_F(ItemOrientationFileTest, TurningWithThumbnailsTurnsTheExifThumbnailAndTheItemsOwn) {
    // A picture whose EXIF thumbnail is red on the left, blue on the right.
    const std::string thumb = FDir.File("thumb.jpg");
    testkit::MustRunTool("convert -size 16x8 xc:blue -fill red -draw 'rectangle 0,0 7,7' -quality 100 " + Quoted(thumb));
    auto withThumb = [&](const std::string& name) {
        const std::string file = FDir.File(name);
        testkit::MustRunTool("convert -size 40x20 xc:gray -quality 95 " + Quoted(file));
        // "<=" makes exiftool take the tag's value from a file; the single quotes keep the shell
        // from reading "<" as a redirection.
        testkit::MustRunTool("exiftool -q -overwrite_original -IFD0:Orientation#=1 '-ThumbnailImage<=" + thumb + "' " +
                             Quoted(file));
        return file;
    };
    // Size and whether the top-left and bottom-right corners are red (1) or blue (0), of a JPEG file.
    auto look = [&](const std::string& jpeg) {
        // Each comparison prints 1 or 0, so "16x8 10" means 16 by 8, red at the top left and not
        // red at the bottom right. The threshold of 0.5 absorbs JPEG losses.
        return testkit::MustRunTool("convert " + Quoted(jpeg) +
                                    " -format '%wx%h %[fx:p{0,0}.r>0.5]%[fx:p{w-1,h-1}.r>0.5]' info:");
    };
    auto exifThumb = [&](const std::string& file) {
        const std::string out = FDir.File("extracted.jpg");
        testkit::MustRunTool("exiftool -b -ThumbnailImage " + Quoted(file) + " > " + Quoted(out));
        return look(out);
    };
    const std::string file = withThumb("turn.jpg");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    // The second argument asks for the thumbnails to be turned along with the code.
    EXPECT_EQ(item->UpdateExifRotationOrientation(true, true, 90, nullptr), 8);
    EXPECT_EQ(Orientation(file, "IFD0"), "8\n");
    // Turned a quarter clockwise: the red left half is on top now.
    EXPECT_EQ(exifThumb(file), "8x16 10");
    // The item's own thumbnail is turned back upright for code 8.
    ASSERT_GT(item->ThumbStream()->Size(), 0);
    const std::string own = FDir.File("own.jpg");
    item->ThumbStream()->SaveToFile(own);
    // The embedded thumbnail is 8 x 16 with red on top; code 8 turns it a quarter
    // counter-clockwise, which brings red to the left at 16 x 8.
    EXPECT_EQ(look(own), "16x8 10");

    // Without the thumbnails only the code changes.
    const std::string plain = withThumb("plain.jpg");
    auto other = MakeOwned<TImageItem>();
    other->SetFileName(plain);
    EXPECT_EQ(other->UpdateExifRotationOrientation(true, false, 90, nullptr), 8);
    EXPECT_EQ(exifThumb(plain), "16x8 10");
    EXPECT_EQ(other->ThumbStream()->Size(), 0);
}

TEST_F(ItemOrientationFileTest, ACollectionTurnsItsOwnPicturesAndWritesThemBack) {
    auto collection = MakeOwned<TImageCollection>();
    auto add = [](TImageCollection* to, const std::string& file) {
        static_cast<TImageItem*>(to->Items()->Add())->SetFileName(file);
    };
    const std::string turned = Picture("turned.tif", "-IFD0:Orientation#=6");
    const std::string upright = Picture("upright.tif", "-IFD0:Orientation#=1");
    const std::string below = Picture("below.tif", "-IFD0:Orientation#=6");
    add(collection.get(), turned);
    add(collection.get(), upright);
    add(static_cast<TImageCollection*>(collection->SubFolders()->Add()), below);
    // The first argument does not mean the same as the item's: here the files are rewritten
    // although it is false.
    collection->AutoRotateOnExif(false, 90);
    auto size = [](const std::string& file) { return testkit::MustRunTool("identify -format '%wx%h' " + Quoted(file)); };
    EXPECT_EQ(size(turned), "4x6");
    EXPECT_EQ(Orientation(turned, "IFD0"), "1\n");
    EXPECT_EQ(size(upright), "6x4");
    // Sub-collections are not this collection's.
    EXPECT_EQ(size(below), "6x4");
    EXPECT_EQ(Orientation(below, "IFD0"), "6\n");
}

} // namespace
} // namespace zf
