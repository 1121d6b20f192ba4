// Thumbnails, previews and exported copies of a picture item, with the picture decoder counted: the EXIF
// thumbnail serves small thumbnails without decoding the picture, giant pictures are halved, transparency
// lands on a checkerboard, missing files give a cross; sizes and qualities checked with identify and exiftool.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_profiles.h"
#include "imaging/formats/icc_settings.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "model/image_collection.h"
#include "model/image_item.h"
#include "model/image_items.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/resize_settings.h"
#include "model/tests/model_fixture.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

// The ".jpg" decoder with a count of the files it decodes and the size of the last one.
struct TDecodes {
    // Counts finished decodes only: it is raised after the base class returns, so a read that
    // throws leaves it unchanged.
    int Files = 0;
    // Taken from the decoded bitmap, not from the file's header, so a reduced decode shows its
    // reduced width.
    int LastWidth = 0;
};
// The decoder is registered as a class, so a test has no instance to ask; the counts therefore sit
// in one object shared by the whole file. A test that loads pictures before the step it measures
// resets it first.
TDecodes Decodes;

class TCountingJPGBitmap : public TvxJPGBitmap {
    ZF_CLASS(TCountingJPGBitmap, TvxJPGBitmap)
public:
    // Only reads by file name are counted. The fixture's own checks decode through a plain
    // TvxJPGBitmap, so looking at a result does not disturb the count.
    void LoadFromFile(const std::string& FileName) override {
        TvxJPGBitmap::LoadFromFile(FileName);
        ++Decodes.Files;
        Decodes.LastWidth = Width();
    }
};
ZF_IMPLEMENT_CLASS(TCountingJPGBitmap)

class ItemThumbTest : public TMetadataModelTest {
protected:
    // Swaps the registered ".jpg" class for the counting one, so that decodes which find their
    // class through vxBitmapFormats are counted. The kit is started first because the model draws
    // pictures through its canvas.
    void SetUp() override {
        TMetadataModelTest::SetUp();
        // Pictures are drawn onto each other through the kit's canvas, as in the program.
        VxKitInit();
        VxKitInitGdiPlus();
        vxBitmapFormats->FindExtension(".jpg")->SetBitmapClass(TCountingJPGBitmap::StaticClass());
        // The counter outlives the fixture object, so each test has to start it from zero.
        Decodes = {};
    }
    // A width x height JPEG, with an EXIF thumbnail of the same aspect (160 wide) when asked.
    std::string Jpeg(const std::string& name, int width, int height, bool exifThumb) {
        // Both sides and the name are the caller's; the gradient gives the picture content that
        // differs from row to row, unlike a flat colour.
        const std::string file = FDir.File(name);
        testkit::MustRunTool("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                             " gradient:navy-orange " + Quoted(file));
        if (exifThumb) {
            const std::string thumb = FDir.File("thumb-of-" + name);
            // A 160x160 geometry is a box to fit into, with the aspect kept: 3000 x 2000 gives 160
            // x 107, and a portrait 400 x 600 gives 107 x 160.
            testkit::MustRunTool("convert " + Quoted(file) + " -resize 160x160 " + Quoted(thumb));
            // With "<=" exiftool takes the tag's value from the named file, and the argument is
            // quoted because a shell would read "<" as a redirection. The Make tag is also the
            // text that the metadata listing test looks for.
            testkit::MustRunTool("exiftool -q -overwrite_original -Make=Test " + Quoted("-ThumbnailImage<=" + thumb) +
                                 " " + Quoted(file));
        }
        return file;
    }
    static std::string Identify(const std::string& file, const std::string& format = "%wx%h") {
        return testkit::MustRunTool("identify -format '" + format + "' " + Quoted(file));
    }
    // Writes a stream to a file so that an outside tool can judge it. The count of 0 passed to
    // CopyFrom stands for the whole stream, not for nothing, which the byte comparison in the
    // first test relies on too.
    std::string SavedStream(TStream* stream, const std::string& name) {
        const std::string file = FDir.File(name);
        auto copy = MakeOwned<TMemoryStream>();
        copy->CopyFrom(stream, 0);
        copy->SaveToFile(file);
        return file;
    }
    // The colour of a pixel of a JPEG stream, as bytes B G R.
    static TvxColor PixelOf(TStream* stream, int x, int y, int* width = nullptr, int* height = nullptr) {
        // A plain decoder built here directly, not looked up in vxBitmapFormats, so this read is
        // not counted.
        auto jpeg = MakeOwned<TvxJPGBitmap>();
        // The same thumbnail stream is read several times by a test, and each decode leaves the
        // position further on.
        stream->SetPosition(0);
        jpeg->LoadFromStream(stream);
        if (width) *width = jpeg->Width();
        if (height) *height = jpeg->Height();
        // Drops the top byte, so results compare as 0xRRGGBB numbers with blue in the lowest byte.
        return jpeg->Pixels(x, y) & 0xFFFFFF;
    }
    // Compares channel by channel, since JPEG shifts colours a little. The default of 14 still
    // keeps the checkerboard's two shades apart: 0xFF and 0xB0 differ by 79.
    static bool Near(TvxColor a, TvxColor b, int tolerance = 14) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
        return true;
    }
};

TEST_F(ItemThumbTest, ExifThumbnailServesSmallThumbnailsAndLargerOnesDecodeReduced) {
    const std::string file = Jpeg("camera.jpg", 3000, 2000, true);
    auto item = MakeOwned<TImageItem>();
    // The limit of 160 is just what the embedded thumbnail's longer side holds, so the file's
    // pixels are not needed and the counter stays at 0.
    ASSERT_TRUE(item->DefineImage(file, true, 160, 85, true, false, false, 0, 0, nullptr));
    EXPECT_EQ(Decodes.Files, 0);
    int w = 0, h = 0;
    PixelOf(item->ThumbStream(), 0, 0, &w, &h);
    EXPECT_EQ(w, 160);
    // 160 * 2000 / 3000 = 106.7, rounded to 107.
    EXPECT_EQ(h, 107);
    // Exactly the embedded thumbnail written again at the thumbnail quality: nothing resized, turned or
    // tinted on the way.
    {
        const std::string embedded = FDir.File("embedded.jpg");
        testkit::MustRunTool("exiftool -b -ThumbnailImage " + Quoted(file) + " > " + Quoted(embedded));
        auto expected = MakeOwned<TvxJPGBitmap>();
        expected->LoadFromFile(embedded);
        // The same quality as the 85 passed to DefineImage. With the same encoder and the same
        // pixels the two streams must match byte for byte, so any extra step on the way would
        // show.
        expected->SetQuality(85);
        auto written = MakeOwned<TMemoryStream>();
        expected->SaveToStream(written.get());
        auto made = MakeOwned<TMemoryStream>();
        made->CopyFrom(item->ThumbStream(), 0);
        // The sizes are settled first, and fatally, because memcmp below reads that many bytes
        // from both buffers.
        ASSERT_EQ(made->Size(), written->Size());
        EXPECT_EQ(std::memcmp(made->Memory(), written->Memory(), size_t(made->Size())), 0);
    }

    // 256 is more than the EXIF thumbnail holds: the picture is decoded, at an eighth (375 wide) not whole.
    ASSERT_TRUE(item->DefineImage(file, true, 256, 85, true, false, false, 0, 0, nullptr));
    EXPECT_EQ(Decodes.Files, 1);
    // 3000 / 8 = 375 still covers the wish of 256, so the smallest reduction is enough.
    EXPECT_EQ(Decodes.LastWidth, 375);
    PixelOf(item->ThumbStream(), 0, 0, &w, &h);
    EXPECT_EQ(w, 256);
    // 256 * 2000 / 3000 = 170.7, rounded to 171; the reduced decode does not distort the aspect.
    EXPECT_EQ(h, 171);
    // The picture was loaded only to make the thumbnail, and the item lets it go afterwards.
    EXPECT_TRUE(item->Graphic()->IsEmpty());

    // The catalog definition alike, with the dimensions from the metadata.
    auto defined = MakeOwned<TImageItem>();
    std::string error;
    // The count stands at 1 from the decode above; without the reset the next check for 0 would
    // fail.
    Decodes = {};
    defined->__ReaderDefineImage(file, true, 160, 0, true, true, false, false, false, nullptr, nullptr, false, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Decodes.Files, 0);
    // Full dimensions although nothing was decoded: they cannot come from the 160 pixel thumbnail.
    EXPECT_EQ(defined->ImageSize(), "3000x2000");
    EXPECT_GT(defined->ThumbStream()->Size(), 0);
    // The similarity code is there as well, 32 characters long, without a decode of the picture.
    EXPECT_EQ(defined->_SimilarityCode().size(), 32u);
    defined->__ReaderDefineImage(file, true, 256, 0, true, true, false, false, false, nullptr, nullptr, false, error);
    EXPECT_EQ(Decodes.Files, 1);
    PixelOf(defined->ThumbStream(), 0, 0, &w, &h);
    EXPECT_EQ(w, 256);
    EXPECT_TRUE(defined->Graphic()->IsEmpty());

    // A picture the item already holds serves without a read, and stays whole.
    defined->Load(false, false, false);
    // Reset after Load, so that only a read made by the definition itself would be counted.
    Decodes = {};
    defined->__ReaderDefineImage("", true, 256, 0, true, true, false, false, false, nullptr, nullptr, false, error);
    EXPECT_EQ(Decodes.Files, 0);
    // The thumbnail must be scaled from a copy: scaling the held picture in place would leave it
    // 256 wide here.
    EXPECT_EQ(defined->Graphic()->Width(), 3000);
    PixelOf(defined->ThumbStream(), 0, 0, &w, &h);
    EXPECT_EQ(w, 256);
}

TEST_F(ItemThumbTest, GiantPictureIsHalvedBeforeItIsScaled) {
    const std::string file = FDir.File("giant.tif");
    // 12000 x 8000 in three bands is 288 million bytes of pixels; being all black, they deflate to
    // a small file.
    testkit::MustRunTool("vips black " + Quoted(file + "[compression=deflate]") + " 12000 8000 --bands 3");
    auto item = MakeOwned<TImageItem>();
    auto preview = MakeOwned<TMemoryStream>();
    std::string error;
    // A preview allowed up to 10000 pixels is never enlarged: it shows the halved 6000 x 4000.
    item->__ReaderDefineImage(file, true, 160, 10000, false, true, false, false, false, preview.get(), nullptr,
                              false, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Identify(SavedStream(preview.get(), "giant-preview.jpg")), "6000x4000");
    // 160 * 4000 / 6000 = 106.7, rounded to 107: halving first does not change the thumbnail's
    // size.
    EXPECT_EQ(Identify(SavedStream(item->ThumbStream(), "giant-thumb.jpg")), "160x107");
    EXPECT_TRUE(item->Graphic()->IsEmpty());
}

TEST_F(ItemThumbTest, TransparentPngLandsOnTheCheckerboard) {
    const std::string file = FDir.File("clear.png");
    testkit::MustRunTool("convert -size 64x64 xc:none " + Quoted(file));
    auto item = MakeOwned<TImageItem>();
    std::string error;
    item->__ReaderDefineImage(file, true, 160, 0, false, true, false, false, false, nullptr, nullptr, false, error);
    ASSERT_EQ(error, "");
    // The three points fit squares of 16 pixels: 4 / 16 = 0 and 20 / 16 = 1, so they lie in
    // squares (0,0), (1,0) and (1,1), and the shade changes with each single step. An all-grey or
    // all-white background would fail one of them.
    EXPECT_TRUE(Near(PixelOf(item->ThumbStream(), 4, 4), 0xB0B0B0));
    EXPECT_TRUE(Near(PixelOf(item->ThumbStream(), 20, 4), 0xFFFFFF));
    EXPECT_TRUE(Near(PixelOf(item->ThumbStream(), 20, 20), 0xB0B0B0));
}

TEST_F(ItemThumbTest, MissingFileGivesACrossThumbnailAndNoPreview) {
    auto item = MakeOwned<TImageItem>();
    auto preview = MakeOwned<TMemoryStream>();
    std::string error;
    item->__ReaderDefineImage(FDir.File("gone.jpg"), true, 160, 800, false, true, true, false, false, preview.get(),
                              nullptr, false, error);
    // The failure comes back as this text, while the thumbnail is still made and the preview
    // stream is left empty, so a caller can tell a missing picture from a small one.
    EXPECT_EQ(error, "missing or medium not loaded");
    EXPECT_EQ(preview->Size(), 0);
    int w = 0, h = 0;
    // White, crossed by red diagonals.
    EXPECT_TRUE(Near(PixelOf(item->ThumbStream(), 140, 100, &w, &h), 0xFFFFFF));
    // Filled in by the pixel check above, whose point (140, 100) lies off both diagonals of a 160
    // x 160 square (x = y and x + y = 160).
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 160);
    // (80, 80) is where the diagonals cross. The wide tolerance of 40 makes the check stricter
    // here, since the pixel must differ from white by more than that in some channel.
    EXPECT_FALSE(Near(PixelOf(item->ThumbStream(), 80, 80), 0xFFFFFF, 40));
    EXPECT_EQ(Decodes.Files, 0);
    // DefineImage has no error text to fill; it tells of the missing file by its result.
    EXPECT_FALSE(item->DefineImage(FDir.File("gone.jpg"), true, 160, 85, false, false, false, 0, 0, nullptr));
}

TEST_F(ItemThumbTest, PreviewAndThumbnailComeFromOneRead) {
    const std::string file = Jpeg("wide.jpg", 2400, 1600, false);
    auto item = MakeOwned<TImageItem>();
    auto preview = MakeOwned<TMemoryStream>();
    ASSERT_TRUE(item->DefineImage(file, true, 200, 85, false, false, false, 800, 90, preview.get()));
    // One decode for two outputs of different size: 2400 x 1600 becomes 800 x 533 for the preview
    // and 200 x 133 for the thumbnail.
    EXPECT_EQ(Decodes.Files, 1);
    EXPECT_EQ(Identify(SavedStream(preview.get(), "preview.jpg")), "800x533");
    EXPECT_EQ(Identify(SavedStream(item->ThumbStream(), "thumb.jpg")), "200x133");
    EXPECT_TRUE(item->Graphic()->IsEmpty());
    // A picture the item holds stays as it was.
    item->Load(false, false, false);
    // Passing the file's name again must not replace or shrink the picture loaded above.
    ASSERT_TRUE(item->DefineImage(file, true, 200, 85, false, false, false, 800, 90, preview.get()));
    EXPECT_EQ(item->Graphic()->Width(), 2400);
}

TEST_F(ItemThumbTest, ThumbnailsShowInTheMonitorColoursWhenTheOptionsAsk) {
    // The program's colour management, as at start-up: it finds the standard profiles.
    InitColorManagement();
    // A guard object, because a failed ASSERT returns from the test at once and would skip a plain
    // call at the end.
    struct TColourEnd {
        ~TColourEnd() { DoneColorManagement(); }
    } colourEnd;
    // Fatal checks, since both paths go into the convert command and into the options below.
    ASSERT_NE(AdobeRGBProfile, "");
    ASSERT_NE(sRGBProfile, "");
    const std::string file = FDir.File("adobe.jpg");
    testkit::MustRunTool("convert -size 64x64 'xc:rgb(100,150,200)' -quality 100 " + Quoted(file));
    // What lcms makes of that colour read as Adobe RGB and shown on an sRGB monitor (ImageMagick's -profile).
    const std::string expected = testkit::MustRunTool(
        "convert -size 1x1 'xc:rgb(100,150,200)' -profile " + Quoted(AdobeRGBProfile) + " -profile " +
        Quoted(sRGBProfile) + " -depth 8 -format '%[fx:int(255*r+.5)] %[fx:int(255*g+.5)] %[fx:int(255*b+.5)]' info:");
    // The %[fx] terms add .5 before int() to round, so the reference is the nearest byte value in
    // each channel.
    int er = 0, eg = 0, eb = 0;
    ASSERT_EQ(std::sscanf(expected.c_str(), "%d %d %d", &er, &eg, &eb), 3) << expected;
    // The limits below accept a summed distance of 9. A pixel within 9 of both colours would need
    // them at most 18 apart, so a distance above 20 means that no pixel can pass as converted and
    // unconverted alike.
    ASSERT_GT(std::abs(er - 100) + std::abs(eg - 150) + std::abs(eb - 200), 20) << "the profiles differ enough";

    auto options = MakeOwned<TOptions>();
    options->ICSMonitorSettings()->SetSourceICSFile(AdobeRGBProfile);
    options->ICSMonitorSettings()->SetTargetICSFile(sRGBProfile);
    // The JPEG was written without a profile, and the reference colour was computed with the Adobe
    // profile as its source.
    options->ICSMonitorSettings()->SetAutoInputProfile(false);
    PublicOptions = options.get();
    // PublicOptions is a bare pointer to an object this test owns. Locals are destroyed in reverse
    // order, so the pointer is cleared before the options go, and colour management ends after
    // both.
    struct TRestore {
        ~TRestore() { PublicOptions = nullptr; }
    } restore;
    // Conversion needs both options: with either one off, the file's own 100, 150, 200 must come
    // through.
    const struct {
        bool Monitor, Thumbs;
        int R, G, B;
    } cases[] = {{true, true, er, eg, eb}, {true, false, 100, 150, 200}, {false, true, 100, 150, 200}};
    for (const auto& c : cases) {
        options->SetUseMonitorICS(c.Monitor);
        options->SetUseThumbICS(c.Thumbs);
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        auto settings = MakeOwned<TResizeSettings>(nullptr);
        settings->SetWidth(32);
        settings->SetHeight(32);
        // Quality 100 keeps the JPEG loss well inside the limit of 9.
        ASSERT_TRUE(item->CreateThumb(settings.get(), nullptr, nullptr, 100, 0, false, false, false, false));
        // The middle of a 32 x 32 thumbnail of a single colour, so scaling cannot change the value
        // that is read.
        const TvxColor pixel = PixelOf(item->ThumbStream(), 16, 16);
        const int r = int((pixel >> 16) & 255), g = int((pixel >> 8) & 255), b = int(pixel & 255);
        EXPECT_LE(std::abs(r - c.R) + std::abs(g - c.G) + std::abs(b - c.B), 9)
            << c.Monitor << c.Thumbs << ": " << r << " " << g << " " << b << " against " << c.R << " " << c.G << " "
            << c.B;
    }
    // The catalog's one read of a picture shows it so when its caller asks for colour management.
    options->SetUseMonitorICS(true);
    options->SetUseThumbICS(true);
    // Both options stay on for the two rounds, so only the argument decides whether the colours
    // are converted.
    for (const bool managed : {true, false}) {
        auto defined = MakeOwned<TImageItem>();
        std::string error;
        defined->__ReaderDefineImage(file, true, 32, 0, false, true, false, false, false, nullptr, nullptr,
                                     managed, error);
        EXPECT_EQ(error, "");
        const TvxColor pixel = PixelOf(defined->ThumbStream(), 16, 16);
        const int r = int((pixel >> 16) & 255), g = int((pixel >> 8) & 255), b = int(pixel & 255);
        const int R = managed ? er : 100, G = managed ? eg : 150, B = managed ? eb : 200;
        EXPECT_LE(std::abs(r - R) + std::abs(g - G) + std::abs(b - B), 9)
            << managed << ": " << r << " " << g << " " << b << " against " << R << " " << G << " " << B;
    }
    // A processed copy takes the colour settings it is given.
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    auto own = MakeOwned<TResizeSettings>(nullptr);
    // At the original size (32, 32) below is the middle of the 64 x 64 picture, and no resize
    // takes part in the colour.
    own->SetKeepOriginalSize(true);
    std::string dimensions;
    // The settings are handed over as the last argument, so the written file itself, not just a
    // thumbnail, must hold the converted colour.
    const std::string copy =
        item->StoreSmallImage(FDir.File("converted"), dimensions, own.get(), nullptr, false, 0, 0, 0, false, false,
                              options.get(), false, nullptr, nullptr, false, false, 1, nullptr, nullptr,
                              options->ICSMonitorSettings());
    ASSERT_NE(copy, "");
    auto written = MakeOwned<TvxJPGBitmap>();
    written->LoadFromFile(copy);
    const TvxColor pixel = written->Pixels(32, 32) & 0xFFFFFF;
    const int r = int((pixel >> 16) & 255), g = int((pixel >> 8) & 255), b = int(pixel & 255);
    EXPECT_LE(std::abs(r - er) + std::abs(g - eg) + std::abs(b - eb), 9) << r << " " << g << " " << b;
}

TEST_F(ItemThumbTest, ResizedJpegClampsItsQualityAndNeedsASize) {
    const std::string file = Jpeg("q.jpg", 300, 200, false);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    item->Load(false, false, false);
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    settings->SetWidth(100);
    settings->SetHeight(100);
    struct Case {
        int quality;
        const char* expected;
    };
    // Quality is held within 50 to 100: 30 is raised to 50, 120 is lowered to 100 and 75 passes
    // through. The size follows the 100 x 100 box, 300 x 200 giving 100 x 67.
    for (const Case& c : {Case{30, "50"}, Case{120, "100"}, Case{75, "75"}}) {
        auto out = MakeOwned<TMemoryStream>();
        item->StoreResizedJpeg(item->Graphic(), settings.get(), out.get(), c.quality, false, false);
        // %Q is the quality ImageMagick works out from the file's quantization tables, so it
        // judges the written data and not the number passed in.
        EXPECT_EQ(Identify(SavedStream(out.get(), "q-out.jpg"), "%Q %wx%h"), std::string(c.expected) + " 100x67");
    }
    auto square = MakeOwned<TMemoryStream>();
    // With the fifth argument set the result fills the whole box, 100 x 100, instead of keeping
    // 3:2.
    item->StoreResizedJpeg(item->Graphic(), settings.get(), square.get(), 80, true, false);
    EXPECT_EQ(Identify(SavedStream(square.get(), "square.jpg")), "100x100");
    settings->SetWidth(0);
    settings->SetHeight(0);
    auto nothing = MakeOwned<TMemoryStream>();
    item->StoreResizedJpeg(item->Graphic(), settings.get(), nothing.get(), 80, false, false);
    // Without a width and height there is no size to aim at: nothing is written and no error is
    // raised, so a caller has to check for an empty stream.
    EXPECT_EQ(nothing->Size(), 0);
    // None of the calls so far has scaled the item's own picture.
    EXPECT_EQ(item->Graphic()->Width(), 300);
    // A picture handed over is written alike and leaves the item without one.
    settings->SetWidth(100);
    settings->SetHeight(100);
    auto kept = MakeOwned<TMemoryStream>();
    item->StoreResizedJpeg(item->Graphic(), settings.get(), kept.get(), 80, false, false);
    auto taken = MakeOwned<TMemoryStream>();
    // The last argument hands the picture over. The bytes must equal those of the keeping call
    // just before, so the two ways differ only in what is left in the item.
    item->StoreResizedJpeg(item->Graphic(), settings.get(), taken.get(), 80, false, false, nullptr, true);
    EXPECT_TRUE(item->Graphic()->IsEmpty());
    ASSERT_EQ(taken->Size(), kept->Size());
    EXPECT_EQ(std::memcmp(taken->Memory(), kept->Memory(), size_t(kept->Size())), 0);
}

TEST_F(ItemThumbTest, ExportCopiesAreNamedAndSized) {
    const std::string png = FDir.File("photo.png");
    testkit::MustRunTool("convert -size 1200x900 gradient:red-blue " + Quoted(png));
    const std::string upper = Jpeg("photo.JPG", 600, 900, false);
    const std::string out = FDir.File("out");
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    // With a width of -1 the longer side comes out at 480 for both shapes: 1200 x 900 scaled by
    // 0.4 is 480 x 360, and 600 x 900 scaled by 8/15 is 320 x 480.
    settings->SetWidth(-1);
    struct Case {
        std::string source;
        std::string expectedName;
        std::string expectedSize;
    };
    // A PNG gets ".jpg" added after its full name, while a name that already ends in a JPEG
    // extension is kept as it is, capitals included.
    for (const Case& c : {Case{png, "photo.png.jpg", "480x360"}, Case{upper, "photo.JPG", "320x480"}}) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(c.source);
        std::string dimensions;
        const std::string written = item->StoreSmallImage(out, dimensions, settings.get(), nullptr, false, 0, 0, 0,
                                                          true, false, nullptr, false, nullptr, nullptr, false,
                                                          false, 0);
        EXPECT_EQ(written, out + "/" + c.expectedName);
        EXPECT_EQ(dimensions, c.expectedSize);
        // The format is read from the content, so the copy of the PNG must really be a JPEG and
        // not just be named like one.
        EXPECT_EQ(Identify(written, "%m %wx%h"), "JPEG " + c.expectedSize);
        EXPECT_TRUE(item->Graphic()->IsEmpty());
    }
}

TEST_F(ItemThumbTest, ExportOverlayIsPlacedAndWatermarkBlended) {
    const std::string file = FDir.File("base.png");
    testkit::MustRunTool("convert -size 200x100 xc:white " + Quoted(file));
    auto overlay = MakeOwned<TvxBitmap32>();
    overlay->SetSize(20, 10);
    // Opaque blue, with the alpha in the top byte.
    overlay->Clear(0xFF0000FFu);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    // With the resize settings disabled the picture stays 200 x 100, so the expected places can be
    // worked out from the sizes alone.
    settings->SetEnabled(false);
    struct Case {
        uint8_t position;
        int x, y; // a pixel inside the overlay
    };
    // The overlay is 20 x 10 with offsets of 5. Position 0 covers x 5 to 24 and y 5 to 14;
    // position 3 starts at 200 - 20 - 5 = 175 and 100 - 10 - 5 = 85; position 4 is centred from
    // (90, 45); position 6 is centred across, at the bottom, from (90, 85).
    for (const Case& c : {Case{0, 6, 6}, Case{3, 188, 88}, Case{4, 100, 50}, Case{6, 100, 88}}) {
        std::string dimensions;
        // Starts as black, so a callback that is not called fails the comparison with blue.
        TvxColor seen = 0;
        item->StoreSmallImage(FDir.File("ov"), dimensions, settings.get(), overlay.get(), false, 5, 5, c.position,
                              false, false, nullptr, false, nullptr,
                              [&](TvxBitmap32* picture) { seen = picture->Pixels(c.x, c.y) & 0xFFFFFF; }, false,
                              false, 0);
        EXPECT_EQ(dimensions, "200x100");
        EXPECT_EQ(seen, 0x0000FFu) << int(c.position);
    }
    std::string dimensions;
    TvxColor blended = 0;
    // The same overlay at the same place as in the first case, now with the watermark argument
    // set; (6, 6) is again inside it.
    item->StoreSmallImage(FDir.File("wm"), dimensions, settings.get(), overlay.get(), true, 5, 5, 0, false, false,
                          nullptr, false, nullptr, [&](TvxBitmap32* picture) { blended = picture->Pixels(6, 6); },
                          false, false, 0);
    // A watermark is blended: neither the overlay's blue nor the white under it.
    EXPECT_NE(blended & 0xFFFFFF, 0x0000FFu);
    EXPECT_NE(blended & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ItemThumbTest, ThumbFileCentresOnItsDecoration) {
    const std::string file = Jpeg("deco.jpg", 400, 200, false);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    settings->SetWidth(100);
    settings->SetHeight(100);
    auto decoration = MakeOwned<TvxBitmap32>();
    decoration->SetSize(160, 120);
    // Pure green does not occur in the navy to orange gradient, so decoration and thumbnail are
    // easy to tell apart.
    decoration->Clear(0xFF00FF00u);
    auto corner = MakeOwned<TvxBitmap32>();
    corner->SetSize(10, 10);
    corner->Clear(0xFFFF0000u);
    std::string dimensions;
    const std::string written = item->StoreThumb(FDir.File("thumbs"), 90, dimensions, settings.get(), decoration.get(),
                                                 false, false, false, 0, corner.get());
    EXPECT_EQ(written, FDir.File("thumbs") + "/deco.jpg");
    // The reported size is that of the decoration, not of the 100 x 50 thumbnail on it.
    EXPECT_EQ(dimensions, "160x120");
    EXPECT_EQ(Identify(written), "160x120");
    auto stream = MakeOwned<TMemoryStream>();
    stream->LoadFromFile(written);
    // The 100 x 50 thumbnail sits at (30, 35); green decoration around it, red corner ending 5 from the edges.
    EXPECT_TRUE(Near(PixelOf(stream.get(), 10, 10), 0x00FF00, 40));
    // (80, 60) is the middle of the decoration and thus of the thumbnail.
    EXPECT_FALSE(Near(PixelOf(stream.get(), 80, 60), 0x00FF00, 40));
    // The 10 x 10 corner covers x 145 to 154 and y 105 to 114, so (150, 110) is inside and (157,
    // 117) is past it. The tolerances are wider here because JPEG smears colour across such sharp
    // edges.
    EXPECT_TRUE(Near(PixelOf(stream.get(), 150, 110), 0xFF0000, 60));
    EXPECT_TRUE(Near(PixelOf(stream.get(), 157, 117), 0x00FF00, 60));
}

TEST_F(ItemThumbTest, ExifThumbnailIsRebuiltInTheStoredOrientation) {
    struct Case {
        int width, height;
        const char* orientation;
        const char* expected;
    };
    // The rebuilt thumbnail is 160 x 120 or 120 x 160, not the picture's 3:2. Orientation 6 asks
    // for a quarter turn on display, so the stored 600 x 400 counts as upright.
    for (const Case& c : {Case{600, 400, "1", "160x120"}, Case{400, 600, "1", "120x160"},
                          Case{600, 400, "6", "120x160"}}) {
        const std::string name = "rebuild-" + std::to_string(c.width) + "-" + c.orientation + ".jpg";
        // The file starts with a thumbnail of 160 x 107 or 107 x 160, so none of the expected
        // sizes can be the old one left in place.
        const std::string file = Jpeg(name, c.width, c.height, true);
        // The "#" makes exiftool take the orientation as its number instead of as descriptive
        // text.
        testkit::MustRunTool(std::string("exiftool -q -overwrite_original -Orientation#=") + c.orientation + " " +
                             Quoted(file));
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        item->UpdateExifThumb(true);
        const std::string thumb = FDir.File("rebuilt.jpg");
        testkit::MustRunTool("exiftool -q -b -ThumbnailImage " + Quoted(file) + " > " + Quoted(thumb));
        EXPECT_EQ(Identify(thumb), c.expected) << c.width << "x" << c.height << " " << c.orientation;
        // Rebuilding needs the picture's pixels, but the item does not keep them.
        EXPECT_TRUE(item->Graphic()->IsEmpty());
    }
}

TEST_F(ItemThumbTest, MetadataListingCarriesTheEmbeddedThumbnail) {
    const std::string file = Jpeg("listed.jpg", 900, 600, true);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    auto lines = MakeOwned<TStringList>();
    auto values = MakeOwned<TStringList>();
    auto thumbnail = MakeOwned<TvxBitmap32Gr>();
    ASSERT_TRUE(item->EnumExif(lines.get(), values.get(), thumbnail.get(), nullptr));
    // The camera make written by Jpeg() has to turn up in the listing.
    EXPECT_NE(lines->Text().find("Test"), std::string::npos) << lines->Text();
    EXPECT_EQ(values->Values("File Name"), "listed.jpg");
    EXPECT_EQ(thumbnail->Width(), 160);
    // The 160 pixel thumbnail came out of the metadata alone, without a decode of the picture.
    EXPECT_EQ(Decodes.Files, 0);
    // A file without metadata lists nothing.
    const std::string bare = Jpeg("bare.jpg", 90, 60, false);
    // An empty value for "all" strips the metadata exiftool can remove, so EnumExif has nothing to
    // list and says so by its result.
    testkit::MustRunTool("exiftool -q -overwrite_original -all= " + Quoted(bare));
    item->SetFileName(bare);
    EXPECT_FALSE(item->EnumExif(lines.get(), values.get(), thumbnail.get(), nullptr));
}

TEST_F(ItemThumbTest, ThumbnailIsOutdatedWhenMissingOrExpired) {
    const std::string file = Jpeg("state.jpg", 300, 200, false);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    // Reads the file's details before the first question, so that the missing thumbnail is the
    // only ground left for an update.
    item->UpdateFileInfo(true);
    uint8_t reason = 0;
    EXPECT_TRUE(item->MustUpdateThumb(reason));
    // Reason 1 stands for a missing thumbnail.
    EXPECT_EQ(reason, 1);
    item->UpdateThumb(nullptr, false);
    EXPECT_GT(item->ThumbStream()->Size(), 0);
    EXPECT_FALSE(item->MustUpdateThumb(reason));
    // The expired mark alone calls for an update, although the thumbnail exists and the file is
    // unchanged.
    item->SetExpired(true);
    EXPECT_TRUE(item->MustUpdateThumb(reason));
    // Asked to use the EXIF thumbnail, the stream ends empty even when the picture had to serve.
    item->UpdateThumb(nullptr, true);
    EXPECT_EQ(item->ThumbStream()->Size(), 0);
}

TEST_F(ItemThumbTest, ChangedFileOrAbsentMediumDecideTheThumbnail) {
    const std::string file = Jpeg("changed.jpg", 300, 200, false);
    auto collection = MakeOwned<TImageCollection>();
    // The collection owns the item, so this is a bare pointer that holds only as long as the
    // collection lives.
    auto* item = static_cast<TImageItem*>(collection->Items()->Add());
    item->SetFileName(file);
    item->UpdateFileInfo(true);
    item->UpdateThumb(nullptr, false);
    uint8_t reason = 0;
    EXPECT_FALSE(item->MustUpdateThumb(reason));
    // A whole hour, so that the change shows even where file times are stored coarsely.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::hours(1));
    EXPECT_TRUE(item->MustUpdateThumb(reason));
    // Reason 2 stands for a file changed since its details were read.
    EXPECT_EQ(reason, 2);
    // A static collection does not follow its files.
    collection->SetIsStatic(true);
    EXPECT_FALSE(item->MustUpdateThumb(reason));
    // On a medium that is not there, only a missing thumbnail counts.
    item->SetMediumName("NotThisDisk");
    EXPECT_FALSE(item->MustUpdateThumb(reason));
    // The reason is written even when the answer is no: it went from 2 back to 1 here. It means
    // something to a caller only together with a true result.
    EXPECT_EQ(reason, 1);
    // With the thumbnail gone the answer turns to yes, even though the medium is still absent.
    item->ClearThumb();
    EXPECT_TRUE(item->MustUpdateThumb(reason));
    EXPECT_EQ(reason, 1);
}

} // namespace
} // namespace zf
