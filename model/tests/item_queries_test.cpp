// Small questions about one picture: the same file on the same medium, its type, audio comment, thumbnail
// and IPTC record; and dimension texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/bitmap_graphic.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "model/image_item.h"
#include "model/tests/model_fixture.h"
#include "model/unit_routines.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "testkit/run_tool.h"
#include "testkit/source_path.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Describes an item by name and medium alone, for questions that need no file on disk. The
// comparison and dimension tests work purely on such values, while the fixture's tests use real
// files in a temporary directory. Those mostly ask a question, change the file, its neighbours or
// the thumbnail stream, and ask again, so their steps depend on their order. After exiftool has
// changed a file behind the item's back, CleanExifCache comes before the next metadata question.
Owned<TImageItem> ItemOn(const std::string& file, TMediumType type, const std::string& medium, int32_t serial) {
    auto item = MakeOwned<TImageItem>();
    item->_FileName(file);
    item->SetMediumType(type);
    item->SetMediumName(medium);
    item->SetMediumSerial(serial);
    return item;
}

TEST(ItemQueries, SameFileByNameInAnyCaseOnTheSameMedium) {
    auto a = ItemOn("/p/Holiday/IMG_1.JPG", mtSwapable, "Card", 77);
    struct Case {
        const char* File;
        TMediumType Type;
        const char* Medium;
        int32_t Serial;
        bool Same;
    };
    // Each case that expects false differs from the first item in one field only. The file name
    // ignores case but the medium's name does not: "card" is another medium than "Card".
    for (const Case& c : {Case{"/p/holiday/img_1.jpg", mtSwapable, "Card", 77, true},
                          Case{"/p/Holiday/IMG_1.JPG", mtSwapable, "Card", 78, false},
                          Case{"/p/Holiday/IMG_1.JPG", mtSwapable, "card", 77, false},
                          Case{"/p/Holiday/IMG_1.JPG", mtFixed, "Card", 77, false},
                          Case{"/p/Holiday/IMG_2.JPG", mtSwapable, "Card", 77, false}}) {
        auto b = ItemOn(c.File, c.Type, c.Medium, c.Serial);
        EXPECT_EQ(a->IsSameFileAs(b.get()), c.Same) << c.File << " " << c.Medium << " " << c.Serial;
    }
    EXPECT_FALSE(a->IsSameFileAs(nullptr));
}

TEST(ItemQueries, DimensionTexts) {
    struct Case {
        const char* Text;
        TPoint Size;
    };
    for (const Case& c : {Case{"640x480", {640, 480}}, Case{"640", {0, 0}}, Case{"1024X768", {1024, 768}},
                          Case{"", {0, 0}}}) {
        // Starting from 9, 9 shows that a text without an "x" sets the size to zero instead of
        // leaving it alone.
        TPoint size{9, 9};
        SizeForDimension(c.Text, size);
        EXPECT_EQ(size, c.Size) << c.Text;
    }
    TPoint size;
    // The separator is there but the parts are no numbers, which raises, unlike a missing
    // separator.
    EXPECT_THROW(SizeForDimension("axb", size), Exception);
    // At most ten characters after the "x" count.
    SizeForDimension("1x12345678901", size);
    // The eleventh digit is dropped; 1234567890 still fits a signed 32-bit number, where
    // 12345678901 would not.
    EXPECT_EQ(size, (TPoint{1, 1234567890}));
}

class ItemFileQueries : public TMetadataModelTest {
protected:
    testkit::TempDir Dir;
};

TEST_F(ItemFileQueries, TypeAudioThumbnailAndIPTC) {
    const std::string jpeg = Dir.File("IMG_1.jpg");
    std::filesystem::copy_file(testkit::SourcePath("fuzz/seeds/metadata_jpg/camera.jpg"), jpeg);
    // Removes whatever IPTC the copied seed may carry, so that the first HasIPTC has to be false.
    testkit::MustRunTool("exiftool -q -overwrite_original -IPTC:all= '" + jpeg + "'");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(jpeg);
    EXPECT_FALSE(item->IsNef());
    // The name's extension decides, in either case; no such file exists here.
    EXPECT_TRUE(ItemOn(Dir.File("x.nef"), mtFixed, "", 0)->IsNef());
    EXPECT_TRUE(ItemOn(Dir.File("x.NEF"), mtFixed, "", 0)->IsNef());

    EXPECT_FALSE(item->HasWave());
    // A file of the same base name beside the picture counts as its audio comment. Four bytes are
    // enough, so its content is not checked.
    testkit::WriteFileBytes(Dir.File("IMG_1.WAV"), "RIFF");
    EXPECT_TRUE(item->HasWave());

    EXPECT_FALSE(item->HasThumb());
    // Two bytes are no complete picture: HasThumb does not ask whether the thumbnail can be
    // decoded.
    item->ThumbStream()->Write("\xff\xd8", 2);
    EXPECT_TRUE(item->HasThumb());

    EXPECT_FALSE(item->HasIPTC());
    testkit::MustRunTool("exiftool -q -overwrite_original -IPTC:ObjectName=Harbour '" + jpeg + "'");
    item->CleanExifCache();
    EXPECT_TRUE(item->HasIPTC());
    std::string value = "old";
    item->IPTCValue("ObjectName", value);
    EXPECT_EQ(value, "Harbour");
    // An empty tag name clears the value instead of leaving "Harbour" in it.
    item->IPTCValue("", value);
    EXPECT_EQ(value, "");

    item->SetImageName("Lighthouse");
    // The item's image name goes into ObjectName and replaces the "Harbour" written before.
    EXPECT_TRUE(item->WriteIPTC());
    EXPECT_EQ(testkit::MustRunTool("exiftool -s3 -IPTC:ObjectName '" + jpeg + "'"), "Lighthouse\n");

    // exiftool prints nothing for a missing tag, so the expectation follows what the seed really
    // holds.
    const bool embedded = testkit::MustRunTool("exiftool -s3 -ThumbnailLength '" + jpeg + "'") != "";
    EXPECT_EQ(item->HasExifThumb(false), embedded);
    auto plain = MakeOwned<TImageItem>();
    const std::string png = Dir.File("plain.png");
    testkit::MustRunTool("convert -size 8x8 xc:red '" + png + "'");
    plain->SetFileName(png);
    EXPECT_FALSE(plain->HasExifThumb(false));
    // A .THM file beside the picture counts as well, even when the picture has no thumbnail
    // inside.
    testkit::WriteFileBytes(Dir.File("plain.THM"), "x");
    EXPECT_TRUE(plain->HasExifThumb(false));
}

TEST_F(ItemFileQueries, TheThumbnailGoesIntoAJpegBitmapOrAsACopy) {
    const std::string thumb = Dir.File("thumb.jpg");
    testkit::MustRunTool("convert -size 12x8 xc:'#2040C0' -quality 100 '" + thumb + "'");
    auto item = MakeOwned<TImageItem>();
    // No thumbnail, no graphic: nothing changes.
    auto untouched = MakeOwned<TvxBitmap32Gr>();
    item->EnumThumbnail(untouched.get());
    EXPECT_TRUE(untouched->IsEmpty());
    // A null graphic is accepted here, while the item still has no thumbnail.
    item->EnumThumbnail(nullptr);
    item->ThumbStream()->LoadFromFile(thumb);
    struct Case {
        const char* name;
        TvxBitmap32Class bitmapClass;
    } cases[] = {{"jpeg", TvxJPGBitmap::StaticClass()}, {"plain", TvxBitmap32::StaticClass()}};
    for (const Case& c : cases) {
        Owned<TvxBitmap32Gr> graphic(TvxBitmap32Gr::CreateForClass(c.bitmapClass));
        item->EnumThumbnail(graphic.get());
        ASSERT_EQ(graphic->Width(), 12) << c.name;
        EXPECT_EQ(graphic->Height(), 8) << c.name;
        // The graphic keeps the kind of bitmap it holds.
        EXPECT_EQ(graphic->Bitmap()->ClassType(), c.bitmapClass) << c.name;
        // Blue sits in the lowest byte and red in the third. As 0x20 and 0xC0 lie far apart,
        // swapped channels would fail, while the tolerance of 3 allows for JPEG rounding.
        const uint32_t p = graphic->Bitmap()->Pixels(5, 4);
        EXPECT_NEAR(int(p & 255), 0xC0, 3) << c.name;
        EXPECT_NEAR(int((p >> 16) & 255), 0x20, 3) << c.name;
    }
}

} // namespace
} // namespace zf
