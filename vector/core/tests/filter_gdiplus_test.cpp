// The GDI+ picture codec, checked against pictures made by ImageMagick's convert and against djpeg, pngcheck
// and convert reading what the codec writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"
#include "vector/core/filter_gdiplus.h"
#include "vector/core/gdip_binding.h"

namespace zf {
namespace {

using testkit::TempDir;

// Straight RGBA bytes of a picture file as convert reads it.
std::vector<uint8_t> DecodeRgba(const std::string& file) {
    // The rgba: output has no header: four bytes per pixel, row by row, so the size of the result
    // also proves the picture's dimensions. Error output is discarded to keep it away from the
    // pixel bytes.
    std::string raw = testkit::MustRunTool("convert '" + file + "' -depth 8 rgba:- 2>/dev/null");
    return {raw.begin(), raw.end()};
}

// The length is passed explicitly because encoded pictures contain zero bytes, at which a plain C
// string would end.
std::string Bytes(TMemoryStream& stream) {
    return {static_cast<const char*>(stream.Memory()), size_t(stream.Size())};
}

// Gives a test its own temporary directory and codec, plus helpers that let convert make the input
// pictures, so loading is checked against files the codec did not write itself.
class FilterGdiPlus : public ::testing::Test {
protected:
    // Runs after the members are constructed and before the test body, so filter already exists
    // when GDI+ is initialised.
    void SetUp() override { InitGdiPlus(); }

    // A 400 x 300 blue picture with a red block at its top-left corner (x 0..99, y 0..49).
    std::string MarkedPicture() {
        // The rectangle's corners are inclusive, so 0,0 to 99,49 covers 100 x 50 pixels.
        std::string file = dir.File("marked.png");
        testkit::MustRunTool("convert -size 400x300 xc:blue -fill red -draw 'rectangle 0,0 99,49' '" + file +
                             "'");
        return file;
    }
    // Writing the same name again within a test replaces the earlier picture, which the thumbnail
    // test relies on.
    std::string PlainPicture(int width, int height, const std::string& name) {
        std::string file = dir.File(name);
        testkit::MustRunTool("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                             " xc:'#336699' '" + file + "'");
        return file;
    }

    TempDir dir;
    TvxFilterGdiPlus filter;
};

// Colour words hold alpha in the top byte, then red, green and blue.
constexpr TvxColor OpaqueRed = 0xFFFF0000;
constexpr TvxColor OpaqueBlue = 0xFF0000FF;

TEST_F(FilterGdiPlus, QuarterTurnsTurnThePixelsClockwise) {
    const std::string file = MarkedPicture();
    struct Case {
        float rotate;
        int width, height;
        int redX, redY;   // a pixel of the turned red block
        int blueX, blueY; // a pixel that was blue
    };
    // Turning by 90 moves pixel (x, y) of the 400 x 300 picture to (299 - y, x), so the red corner
    // (0, 0) lands at (299, 0). Angles outside 0 to 359 have to fold back: -90 acts as 270, 450 as
    // 90 and -180 as 180.
    const Case cases[] = {
        {0, 400, 300, 0, 0, 399, 299},    {90, 300, 400, 299, 0, 0, 0},    {180, 400, 300, 399, 299, 0, 0},
        {270, 300, 400, 0, 399, 299, 0},  {-90, 300, 400, 0, 399, 299, 0}, {450, 300, 400, 299, 0, 0, 0},
        {-180, 400, 300, 399, 299, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotate);
        TvxBitmap bitmap;
        ASSERT_TRUE(filter.LoadFromFile(file, c.rotate, bitmap));
        // The size is asserted first because the pixel positions below are valid only for the
        // expected dimensions.
        ASSERT_EQ(bitmap.Width(), c.width);
        ASSERT_EQ(bitmap.Height(), c.height);
        EXPECT_EQ(bitmap.Pixels(c.redX, c.redY), OpaqueRed);
        EXPECT_EQ(bitmap.Pixels(c.blueX, c.blueY), OpaqueBlue);
    }
}

TEST_F(FilterGdiPlus, QuarterTurnsOfAJpeg) {
    // cjpeg's JPEG of the marked picture: the turned copy is read from the file a second time.
    const std::string jpeg = dir.File("marked.jpg");
    int status = 0;
    // The shell reports the status of the last command in a pipe, so this status is cjpeg's.
    testkit::RunTool("convert '" + MarkedPicture() + "' ppm:- | cjpeg -quality 95 > '" + jpeg + "'", &status);
    ASSERT_EQ(status, 0);
    TvxBitmap bitmap;
    ASSERT_TRUE(filter.LoadFromFile(jpeg, 90, bitmap));
    ASSERT_EQ(bitmap.Width(), 300);
    ASSERT_EQ(bitmap.Height(), 400);
    // After the turn the red block covers x 250..299 and y 0..99, so (290, 10) is well inside it
    // and (10, 10) far away. JPEG is lossy, hence limits on the channels instead of exact colours.
    const TvxColor red = bitmap.Pixels(290, 10);
    const TvxColor blue = bitmap.Pixels(10, 10);
    EXPECT_GT((red >> 16) & 0xFF, 240u);
    EXPECT_LT(red & 0xFF, 16u);
    EXPECT_GT(blue & 0xFF, 240u);
    EXPECT_LT((blue >> 16) & 0xFF, 16u);
}

TEST_F(FilterGdiPlus, OtherAnglesDrawIntoTheRotatedBounds) {
    const std::string file = MarkedPicture();
    TvxBitmap bitmap;
    ASSERT_TRUE(filter.LoadFromFile(file, 45, bitmap));
    // The bounds of the turned picture are (400 + 300) * cos 45 = 494.97 in both directions, and
    // the fraction is dropped.
    EXPECT_EQ(bitmap.Width(), 494);
    EXPECT_EQ(bitmap.Height(), 494);
    // The centre is picture, the corners lie outside the turned picture and stay transparent.
    EXPECT_EQ(bitmap.Pixels(247, 247), OpaqueBlue);
    EXPECT_EQ(bitmap.Pixels(0, 0), 0u);
    EXPECT_EQ(bitmap.Pixels(493, 493), 0u);
}

TEST_F(FilterGdiPlus, LoadingReplacesAnEarlierPictureOfTheSameSize) {
    const std::string file = MarkedPicture();
    // The bitmap already has the size the load will produce, so a change of size cannot be what
    // clears it. A corner left green would show that the new picture was drawn over the old one.
    TvxBitmap bitmap(494, 494);
    bitmap.Clear(0xFF00FF00);
    ASSERT_TRUE(filter.LoadFromFile(file, 45, bitmap));
    EXPECT_EQ(bitmap.Pixels(0, 0), 0u);
}

TEST_F(FilterGdiPlus, ThumbnailsFitWithoutEnlarging) {
    struct Case {
        int width, height;
        float fitWidth, fitHeight;
        int wantWidth, wantHeight;
    };
    // The smaller of the two ratios decides, and it is capped at 1. For 300 x 400 in 150 x 150 it
    // is 150 / 400 = 0.375, giving 112.5 x 150, with the width cut to 112.
    const Case cases[] = {
        {100, 50, 200, 200, 100, 50},
        {400, 300, 100, 100, 100, 75},
        {300, 400, 150, 150, 112, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string file = PlainPicture(c.width, c.height, "plain.png");
        // Size and colour have to come out the same whether or not an embedded thumbnail is asked
        // for.
        for (bool embedded : {false, true}) {
            SCOPED_TRACE(embedded);
            TvxBitmap bitmap;
            ASSERT_TRUE(filter.LoadThumbnailFromFile(file, c.fitWidth, c.fitHeight, embedded, bitmap));
            EXPECT_EQ(bitmap.Width(), c.wantWidth);
            EXPECT_EQ(bitmap.Height(), c.wantHeight);
            // The source is one flat colour, so scaling must not change the pixel in the middle.
            EXPECT_EQ(bitmap.Pixels(c.wantWidth / 2, c.wantHeight / 2), 0xFF336699u);
        }
    }
}

TEST_F(FilterGdiPlus, SizeOfPicturesAndOfOtherFiles) {
    const std::string picture = PlainPicture(120, 80, "size.png");
    EXPECT_EQ(filter.GetImageSize(picture), (TvxPoint{120, 80}));

    // The content decides, not the extension: a text file named .png gives size 0 x 0 and false
    // from both loaders.
    const std::string text = dir.File("text.png");
    testkit::WriteFileBytes(text, "no picture at all");
    EXPECT_EQ(filter.GetImageSize(text), (TvxPoint{0, 0}));
    TvxBitmap bitmap(3, 2);
    EXPECT_FALSE(filter.LoadFromFile(text, 0, bitmap));
    EXPECT_FALSE(filter.LoadThumbnailFromFile(text, 10, 10, false, bitmap));
    // A failed load must leave the caller's bitmap as it was, here still 3 x 2.
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);

    // A file that cannot be opened is reported by an exception, unlike one that opens but holds no
    // picture.
    EXPECT_THROW(filter.GetImageSize(dir.File("missing.png")), EFOpenError);
    EXPECT_THROW(filter.LoadFromFile(dir.File("missing.png"), 0, bitmap), EFOpenError);
}

TEST_F(FilterGdiPlus, JpegWithQualityDecodesWithDjpeg) {
    TvxBitmap bitmap(64, 48);
    bitmap.Clear(0xFF3366CC);
    const std::string file = dir.File("q85.jpg");
    {
        // The inner block destroys the stream, which closes the file before djpeg opens it.
        auto stream = MakeOwned<TFileStream>(file, fmCreate);
        filter.SaveToStream(stream.get(), bitmap, "jpeg", "quality=85");
    }
    int status = 0;
    // Error output is merged in so that a failure message shows what djpeg complained about.
    const std::string ppm = testkit::RunTool("djpeg -pnm '" + file + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << ppm;
    ASSERT_EQ(ppm.rfind("P6\n64 48\n255\n", 0), 0u) << ppm.substr(0, 40);
    // A flat colour survives the compression closely.
    const size_t first = ppm.size() - 64 * 48 * 3;
    // char may be signed, and without the cast 0xCC would compare as a negative number.
    EXPECT_NEAR(uint8_t(ppm[first]), 0x33, 3);
    EXPECT_NEAR(uint8_t(ppm[first + 1]), 0x66, 3);
    EXPECT_NEAR(uint8_t(ppm[first + 2]), 0xCC, 3);
}

TEST_F(FilterGdiPlus, QualityParameterReachesTheEncoder) {
    // Noise compresses very differently at low and high quality.
    TvxBitmap bitmap(64, 64);
    uint32_t seed = 1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Unsigned arithmetic wraps at 32 bits, so this generator is well defined and yields
            // the same noise on every run.
            seed = seed * 1103515245 + 12345;
            // The shift leaves 24 bits for the colour, and the alpha byte is forced to opaque.
            bitmap.SetPixels(x, y, 0xFF000000 | (seed >> 8));
        }
    auto low = MakeOwned<TMemoryStream>();
    auto high = MakeOwned<TMemoryStream>();
    auto ignored = MakeOwned<TMemoryStream>();
    filter.SaveToStream(low.get(), bitmap, "jpg", "quality=10");
    filter.SaveToStream(high.get(), bitmap, "jpg", "quality=95");
    // An unknown parameter in front must be skipped without hiding the quality that follows, so
    // the bytes have to equal those of plain quality=10.
    filter.SaveToStream(ignored.get(), bitmap, "jpg", "size=3 quality=10");
    EXPECT_GT(high->Size(), 2 * low->Size());
    EXPECT_EQ(Bytes(*ignored), Bytes(*low));
}

TEST_F(FilterGdiPlus, FormatNamesChooseTheEncoder) {
    TvxBitmap bitmap(8, 8);
    bitmap.Clear(0xFF808080);
    struct Case {
        const char* format;
        std::string magic;
    };
    // Names match in either case, and an unknown or empty name falls back to PNG. The expected
    // prefixes stop before a zero byte, because a std::string built from a literal ends there;
    // this is why the TIFF mark is just "II*".
    const Case cases[] = {
        {"JPG", "\xFF\xD8\xFF"}, {"jpeg", "\xFF\xD8\xFF"}, {"png", "\x89PNG"},
        {"webp", "\x89PNG"},     {"", "\x89PNG"},          {"BMP", "BM"},
        {"tiff", "II*"},         {"gif", "GIF8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        auto stream = MakeOwned<TMemoryStream>();
        filter.SaveToStream(stream.get(), bitmap, c.format, "");
        EXPECT_EQ(Bytes(*stream).substr(0, c.magic.size()), c.magic);
    }
}

TEST_F(FilterGdiPlus, FileExtensionsChooseTheEncoder) {
    TvxBitmap bitmap(8, 8);
    bitmap.Clear(0xFF808080);
    filter.SaveToFile(dir.File("a.JPEG"), bitmap, "");
    filter.SaveToFile(dir.File("b.Png"), bitmap, "");
    // Saving by file name has no PNG fallback: an unknown extension must not even create the file.
    filter.SaveToFile(dir.File("c.xyz"), bitmap, "");
    EXPECT_EQ(testkit::ReadFileBytes(dir.File("a.JPEG")).substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(testkit::ReadFileBytes(dir.File("b.Png")).substr(0, 4), "\x89PNG");
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.xyz")));
}

TEST_F(FilterGdiPlus, PngKeepsStraightColourOfHalfTransparentPixels) {
    TvxBitmap bitmap(3, 1);
    // Premultiplied red is 255 * 128 / 255 = 128, or 0x80. The file has to hold the straight value
    // 255 again.
    bitmap.SetPixels(0, 0, 0x80800000); // red at alpha 128, premultiplied
    bitmap.SetPixels(1, 0, 0xFF00FF00);
    bitmap.SetPixels(2, 0, 0);
    const std::string file = dir.File("alpha.png");
    filter.SaveToFile(file, bitmap, "");
    const std::string report = testkit::MustRunTool("pngcheck '" + file + "' 2>&1");
    const std::vector<uint8_t> rgba = DecodeRgba(file);
    ASSERT_EQ(rgba.size(), 12u);
    // The colour of the fully transparent third pixel is left open; just its alpha is checked
    // below.
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 8),
              (std::vector<uint8_t>{255, 0, 0, 128, 0, 255, 0, 255}));
    EXPECT_EQ(rgba[11], 0);

    // Read back, the premultiplied words are the ones saved.
    auto stream = MakeOwned<TFileStream>(file, fmOpenRead);
    TvxBitmap back;
    ASSERT_TRUE(filter.LoadFromStream(stream.get(), back));
    ASSERT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Pixels(0, 0), 0x80800000u);
    EXPECT_EQ(back.Pixels(1, 0), 0xFF00FF00u);
    EXPECT_EQ(back.Pixels(2, 0), 0u);
}

TEST_F(FilterGdiPlus, StreamsThatHoldNoPictureLeaveTheBitmapAlone) {
    // Four bytes that match no picture format: the load has to return false and keep both the size
    // and the pixels of the bitmap.
    auto stream = MakeOwned<TBytesStream>(TBytes{'n', 'o', 'p', 'e'});
    TvxBitmap bitmap(2, 2);
    bitmap.Clear(0xFF112233);
    EXPECT_FALSE(filter.LoadFromStream(stream.get(), bitmap));
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Pixels(1, 1), 0xFF112233u);
}

TEST_F(FilterGdiPlus, EncodersAreFoundByExactMimeType) {
    CLSID png{};
    CLSID jpeg{};
    // The result is the encoder's index, so 0 is a valid find and -1 means none.
    EXPECT_GE(TvxFilterGdiPlus::GetEncoderClsid("image/png", png), 0);
    EXPECT_GE(TvxFilterGdiPlus::GetEncoderClsid("image/jpeg", jpeg), 0);
    EXPECT_FALSE(png == jpeg);
    CLSID none{};
    // The comparison is case-sensitive, unlike the format names and file extensions above, so
    // callers must pass the lower-case type.
    EXPECT_EQ(TvxFilterGdiPlus::GetEncoderClsid("image/PNG", none), -1);
    EXPECT_EQ(TvxFilterGdiPlus::GetEncoderClsid("image/webp", none), -1);
}

TEST_F(FilterGdiPlus, CallsOnSeparateBitmapsRunAtTheSameTime) {
    // The image list loads on a worker thread while the main thread loads and saves.
    const std::string file = MarkedPicture();
    // A thread has its own codec, bitmap and stream and shares just the file path, which is read
    // and not changed. Results go to separate array slots, so no lock is needed.
    auto work = [&file](std::string& jpeg, TvxColor& corner) {
        TvxFilterGdiPlus codec;
        for (int round = 0; round < 4; ++round) {
            TvxBitmap bitmap;
            codec.LoadThumbnailFromFile(file, 100, 100, false, bitmap);
            // The picture shrinks to 100 x 75 and its red block to about 25 x 12, so (10, 5) lies
            // inside the block.
            corner = bitmap.Pixels(10, 5);
            auto stream = MakeOwned<TMemoryStream>();
            codec.SaveToStream(stream.get(), bitmap, "jpg", "quality=80");
            jpeg = Bytes(*stream);
        }
    };
    std::string jpegs[4];
    TvxColor corners[4] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(work, std::ref(jpegs[i]), std::ref(corners[i]));
    // The threads write into arrays on this stack, so they must be joined before the results are
    // read and before the arrays go away.
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i], OpaqueRed);
        EXPECT_FALSE(jpegs[i].empty());
        // Equal input and quality must give identical bytes, which would reveal state leaking
        // between simultaneous calls.
        EXPECT_EQ(jpegs[i], jpegs[0]);
    }
}

TEST_F(FilterGdiPlus, MadeFromItsClassLikeEveryKitCodec) {
    // The instance comes back as a plain TObject. made owns it, and codec is just a typed view
    // that is valid as long as made lives.
    Owned<TObject> made(CreateInstance(TvxFilterGdiPlus::StaticClass()));
    auto* codec = dynamic_cast<TvxFilter*>(made.get());
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->GetImageSize(PlainPicture(7, 5, "tiny.png")), (TvxPoint{7, 5}));
}

TEST(FilterGdiPlusParts, FileTypesAndMimeTypes) {
    TvxFilterGdiPlus filter;
    EXPECT_EQ(filter.GetFileTypes(), "*.bmp;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.gif;*.ico");
    EXPECT_EQ(vxMimeTypeOfFileName("/a/b.TIF"), "image/tiff");
    // The dot belongs to a directory, so the file name b has no extension and no type.
    EXPECT_EQ(vxMimeTypeOfFileName("/a.jpg/b"), "");
    EXPECT_EQ(vxMimeTypeOfFormat("GIF"), "image/gif");
}

TEST(FilterGdiPlusParts, EncoderParametersKeepOnlyQuality) {
    struct Case {
        std::string params;
        std::vector<int32_t> values;
    };
    // Names are matched without regard to case, repeated values are kept in order, and a name
    // without a value adds nothing.
    const Case cases[] = {
        {"quality=85", {85}},
        {"size=3 quality=50", {50}},
        {"QUALITY=70  Quality=20", {70, 20}},
        {"quality", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        TvxEncoderParams params(c.params);
        const EncoderParameters* block = params.Parameters();
        ASSERT_EQ(int(block->Count), int(c.values.size()));
        for (size_t i = 0; i < c.values.size(); ++i) {
            const EncoderParameter& p = block->Parameter[i];
            EXPECT_TRUE(p.Guid == EncoderQuality);
            EXPECT_EQ(p.NumberOfValues, 1u);
            EXPECT_EQ(p.Type, uint32_t(EncoderParameterValueTypeLong));
            // A Long value is 32 bits wide in GDI+, so it is read as int32_t and not as the
            // platform's long.
            EXPECT_EQ(*static_cast<const int32_t*>(p.Value), c.values[i]);
        }
    }
    std::string many;
    for (int i = 1; i <= 13; ++i)
        many += "quality=" + std::to_string(i) + " ";
    // Entries beyond the fixed capacity are dropped without an error.
    EXPECT_EQ(TvxEncoderParams(many).Count(), TvxEncoderParams::MaxEncoderParameters);
    // A value that is not a number is an error, in contrast to a missing one.
    EXPECT_THROW(TvxEncoderParams("quality=high"), EConvertError);
}

// A stream whose every operation fails.
class TBrokenStream : public TStream {
public:
    int64_t Read(void*, int64_t) override { throw EReadError("broken"); }
    int64_t Write(const void*, int64_t) override { throw EWriteError("broken"); }
    int64_t Seek(int64_t, TSeekOrigin) override { throw EStreamError("broken"); }
    int64_t Size() override { throw EStreamError("broken"); }
};

TEST(FilterGdiPlusParts, StreamAdapterStatuses) {
    auto memory = MakeOwned<TBytesStream>(TBytes{1, 2, 3, 4, 5});
    // Without soOwned the adapter only borrows the stream, and memory still frees it.
    TMyStreamAdapter adapter(memory.get());
    uint8_t buffer[8] = {};
    // Starts at a value no call here should return, so the checks prove that the count is written.
    uint32_t done = 99;
    EXPECT_EQ(adapter.Read(nullptr, 1, &done), STG_E_INVALIDPOINTER);
    EXPECT_EQ(adapter.Read(buffer, 3, &done), S_OK);
    EXPECT_EQ(done, 3u);
    // Two of the five bytes remain. The short read still delivers them and counts them, so callers
    // must look at done and not just at the status.
    EXPECT_EQ(adapter.Read(buffer, 8, &done), S_FALSE); // short read
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(buffer[0], 4);

    uint64_t pos = 0;
    // Origin 2 counts from the end: 5 - 2 = 3. Origins 0 to 2 exist, so 3 is refused below.
    EXPECT_EQ(adapter.Seek(-2, 2, &pos), S_OK);
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(adapter.Seek(0, 3, &pos), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(adapter.Write(nullptr, 1, &done), STG_E_INVALIDPOINTER);
    EXPECT_EQ(adapter.Write("xyz", 3, &done), S_OK);
    EXPECT_EQ(done, 3u);
    uint64_t size = 0;
    EXPECT_EQ(adapter.Size(&size), S_OK);
    // The refused seek and the null write left the position at 3, so three bytes written there
    // extend the stream from 5 to 6.
    EXPECT_EQ(size, 6u);

    TBrokenStream broken;
    TMyStreamAdapter failing(&broken);
    // Exceptions of the wrapped stream must not leave the adapter; they become status codes. A
    // failing read gives S_FALSE, the same status as a short read.
    EXPECT_EQ(failing.Read(buffer, 1, &done), S_FALSE);
    EXPECT_EQ(failing.Write(buffer, 1, &done), STG_E_CANTSAVE);
    EXPECT_EQ(failing.Seek(0, 0, &pos), STG_E_INVALIDPOINTER);
    EXPECT_EQ(failing.Size(&size), E_UNEXPECTED);
}

TEST(FilterGdiPlusParts, OwnedStreamIsFreedWithTheAdapter) {
    bool freed = false;
    // Records its own destruction. The flag is held by reference, since the object itself is gone
    // by the time the test looks.
    class TWatched : public TMemoryStream {
    public:
        explicit TWatched(bool& flag) : FFlag(flag) {}
        ~TWatched() override { FFlag = true; }
        bool& FFlag;
    };
    { TMyStreamAdapter adapter(new TWatched(freed), soOwned); }
    EXPECT_TRUE(freed);
}

} // namespace
} // namespace zf
