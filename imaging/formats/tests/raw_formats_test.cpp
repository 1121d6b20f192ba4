// Camera RAW files: the quick preview loader's routes, the RAW plug-in's preview searches, its settings and
// its conversion through the decoder.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "imaging/auto_level_colors.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/raw_bitmap.h"
#include "imaging/formats/raw_quick_load.h"
#include "imaging/formats/tests/raw_fixtures.h"
#include "metadata/tif_unit.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using rawtest::Bytes;

std::string Q(const std::string& path) { return "'" + path + "'"; }

// Keeps the TIFF unit open for the length of one test and gives it a folder for its files. gtest
// builds a new fixture object for each test, so names such as photo.nef do not meet between tests.
class RawFiles : public ::testing::Test {
protected:
    void SetUp() override { InitTifUnit(); }
    void TearDown() override {
        // Several tests clear this global to switch the decoder off; without the reset, later ones
        // would run without it.
        RawConverterPath = "libraw";
        DoneTifUnit();
    }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = FDir.File(name);
        rawtest::WriteBytes(path, bytes);
        return path;
    }
    testkit::TempDir FDir;
};

// --- the quick preview loader ------------------------------------------------------------------------------

TEST_F(RawFiles, ADngOpensThroughItsLargestPreview) {
    const Bytes small = rawtest::MakeJpeg(FDir, 256, 171), large = rawtest::MakeJpeg(FDir, 1024, 683);
    const std::string dng = Write("photo.dng", rawtest::MakeDng("Canon", {{small, {256, 171}}, {large, {1024, 683}}}));
    // exiftool reads the fixture as a DNG with the large preview.
    const std::string seen = testkit::MustRunTool("exiftool -s -s -s -DNGVersion -Make -PreviewImageLength " + Q(dng));
    EXPECT_NE(seen.find("1.4.0.0"), std::string::npos) << seen;

    auto bitmap = MakeOwned<TvxRAWBitmap>();
    bitmap->LoadFromFile(dng);
    EXPECT_TRUE(bitmap->IsPreview());
    EXPECT_EQ(bitmap->Width(), 1024);
    EXPECT_EQ(bitmap->Height(), 683);
    EXPECT_EQ(bitmap->PreviewSize(), -1) << "a DNG keeps no preview size";

    // Stream only: the embedded bytes, unchanged.
    TQuickLoader loader;
    // No bitmap is given, so the JPEG has to reach the stream without being decoded and encoded
    // again; a recompressed picture would not match byte for byte.
    TMemoryStream stream;
    ASSERT_TRUE(loader.LoadPreview(dng, nullptr, &stream));
    EXPECT_EQ(rawtest::Bytes(static_cast<const uint8_t*>(stream.Memory()),
                             static_cast<const uint8_t*>(stream.Memory()) + stream.Size()),
              large);
}

TEST_F(RawFiles, ADngPreviewIsChosenByTheRequiredSize) {
    const Bytes small = rawtest::MakeJpeg(FDir, 256, 171), large = rawtest::MakeJpeg(FDir, 1024, 683);
    const std::string dng = Write("photo.dng", rawtest::MakeDng("Canon", {{small, {256, 171}}, {large, {1024, 683}}}));
    struct Case {
        int required;
        bool result;
        int width;
    };
    // 2000: none is large enough; three sub-directories in Intel order pick the third, the large preview,
    // which is smaller than asked: false, but the bitmap holds it.
    const Case cases[] = {{500, true, 1024}, {200, true, 256}, {1024, true, 1024}, {2000, false, 1024}};
    // 256 is enough for 200, so the small preview wins although a larger one exists; 500 needs the
    // large one; 1024 is met exactly, so the limit is inclusive. A new loader for each case keeps
    // PreviewFound from carrying over.
    for (const Case& c : cases) {
        TQuickLoader loader;
        loader.SetRequiredSize(c.required);
        auto bitmap = MakeOwned<TvxJPGBitmap>();
        EXPECT_EQ(loader.LoadPreview(dng, bitmap.get(), nullptr), c.result) << c.required;
        EXPECT_TRUE(loader.PreviewFound()) << c.required;
        EXPECT_EQ(bitmap->Width(), c.width) << c.required;
    }
}

TEST_F(RawFiles, NokiaDngsAreNotReadAndForeignExtensionsReturnAtOnce) {
    const Bytes large = rawtest::MakeJpeg(FDir, 640, 480);
    // The structure is that of the DNGs above that do open, so the make accounts for the refusal.
    const std::string dng = Write("nokia.dng", rawtest::MakeDng("NOKIA", {{large, {640, 480}}}));
    TQuickLoader loader;
    auto bitmap = MakeOwned<TvxJPGBitmap>();
    EXPECT_FALSE(loader.LoadPreview(dng, bitmap.get(), nullptr));
    EXPECT_FALSE(loader.PreviewFound());
    EXPECT_NE(bitmap->Width(), 640);

    const std::string other = Write("photo.jpg", large);
    EXPECT_FALSE(loader.LoadPreview(other, bitmap.get(), nullptr));
    EXPECT_EQ(loader.FileName(), other);
    EXPECT_FALSE(loader.LoadPreview(dng, nullptr, nullptr)) << "nothing to fill";
}

// A NEF: the previews as JPEG data (tags 513/514) of the first directory's sub-directories.
Bytes MakeNef(const std::vector<std::pair<Bytes, std::pair<int, int>>>& previews) {
    using namespace rawtest;
    // Pieces are written from the inside out, since each directory needs the offset of what it
    // points at: a JPEG, then its directory, then the first directory with the list of
    // sub-directories, and last the header.
    TiffWriter w;
    std::vector<uint32_t> subs;
    for (const auto& [jpeg, size] : previews) {
        const uint32_t at = w.Blob(jpeg);
        subs.push_back(w.Dir({Longs(254, {1}), Longs(256, {uint32_t(size.first)}), Longs(257, {uint32_t(size.second)}),
                              Shorts(259, {6}), Longs(513, {at}), Longs(514, {uint32_t(jpeg.size())})}));
    }
    const uint32_t first = w.Dir({Longs(254, {1}), Ascii(271, "NIKON CORPORATION"), Ascii(272, "NIKON D800"),
                                  Longs(330, subs)});
    return w.Finish(first);
}

TEST_F(RawFiles, ANefGivesItsLargestSubDirectoryJpeg) {
    const Bytes small = rawtest::MakeJpeg(FDir, 160, 120), large = rawtest::MakeJpeg(FDir, 1620, 1080);
    const std::string nef = Write("photo.nef", MakeNef({{small, {160, 120}}, {large, {1620, 1080}}}));
    TQuickLoader loader;
    auto bitmap = MakeOwned<TvxJPGBitmap>();
    EXPECT_TRUE(loader.LoadPreview(nef, bitmap.get(), nullptr));
    EXPECT_TRUE(loader.PreviewFound());
    EXPECT_EQ(bitmap->Width(), 1620);

    // The return value tells whether the wanted size was reached, PreviewFound whether there was a
    // preview at all; here they differ.
    loader.SetRequiredSize(2000);
    EXPECT_FALSE(loader.LoadPreview(nef, bitmap.get(), nullptr));
    EXPECT_TRUE(loader.PreviewFound());
    EXPECT_EQ(bitmap->Width(), 1620);
}

TEST_F(RawFiles, CompanionFilesStandInForCr2AndMrwPreviews) {
    const Bytes thumb = rawtest::MakeJpeg(FDir, 160, 120), picture = rawtest::MakeJpeg(FDir, 640, 480);
    // Bytes of one value hold neither a TIFF header nor a JPEG, so a preview can only come from a
    // neighbour with the same base name.
    const std::string cr2 = Write("photo.cr2", Bytes(4096, 0x55));
    Write("photo.jpg", picture);
    TQuickLoader loader;
    auto bitmap = MakeOwned<TvxJPGBitmap>();
    EXPECT_TRUE(loader.LoadPreview(cr2, bitmap.get(), nullptr));
    EXPECT_EQ(bitmap->Width(), 640);

    const std::string mrw = Write("photo.mrw", Bytes(4096, 0x55));
    Write("photo.thm", thumb);
    // Both photo.thm and photo.jpg now lie beside the file. The 160 pixel thumbnail is enough for
    // 100, so it is taken; for 500 it is too small and the 640 pixel picture steps in.
    loader.SetRequiredSize(100);
    EXPECT_TRUE(loader.LoadPreview(mrw, bitmap.get(), nullptr));
    EXPECT_EQ(bitmap->Width(), 160);
    EXPECT_TRUE(loader.PreviewFound());
    loader.SetRequiredSize(500);
    TMemoryStream stream;
    EXPECT_TRUE(loader.LoadPreview(mrw, bitmap.get(), &stream));
    EXPECT_EQ(bitmap->Width(), 640);
    EXPECT_EQ(stream.Size(), int64_t(picture.size()));
}

// --- the RAW plug-in -------------------------------------------------------------------------------------------

TEST_F(RawFiles, TheRawExtensionsAreRegisteredWithTheirTitles) {
    // The format list is global and may exist already from another test in the same run.
    if (!vxBitmapFormats) InitBitmapFormats();
    RegisterRAWFormats();
    struct Case {
        const char* file;
        const char* title;
    };
    const Case cases[] = {{"a.NEF", "NEF - Nikon RAW Format"},
                          {"a.dng", "DNG - Abobe Digital Negative"},
                          {"a.3fr", "3FR - Hasselblad 3FR"},
                          {"a.mos", "MOS - Leaf RAW Format"},
                          {"a.x3f", "X3F - Sigma RAW Format"}};
    for (const Case& c : cases) {
        TvxBitmapFormat* format = vxBitmapFormats->FormatForFileName(c.file);
        ASSERT_NE(format, nullptr) << c.file;
        EXPECT_EQ(format->Title(), c.title);
        EXPECT_EQ(format->BitmapClass()->ClassName, std::string("TvxRAWBitmap"));
        EXPECT_EQ(format->ID(), 0);
    }
}

TEST_F(RawFiles, StreamsAreJpegInAndOut) {
    const Bytes jpeg = rawtest::MakeJpeg(FDir, 64, 48);
    auto bitmap = MakeOwned<TvxRAWBitmap>();
    // The size of 3 x 3 serves as a marker. Data too short for the two-byte JPEG start mark, or
    // starting with other bytes, must leave it as it is and raise nothing.
    bitmap->SetSize(3, 3);
    for (const Bytes& data : {Bytes{0xFF}, Bytes{'P', '6', ' ', '1'}}) {
        TMemoryStream stream;
        stream.WriteBuffer(data.data(), int64_t(data.size()));
        stream.SetPosition(0);
        bitmap->LoadFromStream(&stream);
        EXPECT_EQ(bitmap->Width(), 3);
    }
    TMemoryStream stream;
    stream.WriteBuffer(jpeg.data(), int64_t(jpeg.size()));
    stream.SetPosition(0);
    bitmap->LoadFromStream(&stream);
    EXPECT_EQ(bitmap->Width(), 64);
    TMemoryStream saved;
    bitmap->SaveToStream(&saved);
    ASSERT_GE(saved.Size(), 2);
    EXPECT_EQ(static_cast<const uint8_t*>(saved.Memory())[0], 0xFF);
    EXPECT_EQ(static_cast<const uint8_t*>(saved.Memory())[1], 0xD8);
}

// Bytes that are no TIFF structure with a JPEG inside, padded.
Bytes WithJpegInside(const Bytes& jpeg, size_t total) {
    // The leading filler is no TIFF header, so the picture has to be found by scanning the bytes.
    // A total below the present size, such as 0, adds no padding and cuts nothing off.
    Bytes file(4096, 0x33);
    file.insert(file.end(), jpeg.begin(), jpeg.end());
    if (file.size() < total) file.resize(total, 0x44);
    return file;
}

TEST_F(RawFiles, EmbeddedJpegSearchesKeepTheirPixelLimits) {
    // Without a decoder a failed search leaves the bitmap empty, which is what the expected width
    // of 0 stands for below.
    RawConverterPath.clear();
    struct Case {
        int width, height;
        bool found;
    };
    // The NEF search wants 716,800 pixels; what it refuses, the generic search takes from 172,800 on.
    const Case cases[] = {{1024, 700, true}, {1000, 700, true}, {600, 400, true}, {400, 300, false}};
    // 1024 x 700 is exactly 716,800, so the first limit is inclusive. 1000 x 700 is 700,000 and
    // 600 x 400 is 240,000: both miss it and are taken by the generic search. 400 x 300 is 120,000
    // and falls below both limits.
    for (const Case& c : cases) {
        const std::string nef = Write("photo.nef", WithJpegInside(rawtest::MakeJpeg(FDir, c.width, c.height), 0));
        auto bitmap = MakeOwned<TvxRAWBitmap>();
        bitmap->LoadFromFile(nef);
        // The flag stays false although the picture is an embedded JPEG, because it came from the
        // byte search and not from the quick loader.
        EXPECT_FALSE(bitmap->IsPreview());
        EXPECT_EQ(bitmap->Width(), c.found ? c.width : 0) << c.width << "x" << c.height;
        EXPECT_EQ(bitmap->PreviewSize(), 480) << "set after the failed quick preview";
    }
}

TEST_F(RawFiles, ACanonG3CrwIsNotSearched) {
    RawConverterPath.clear();
    const Bytes jpeg = rawtest::MakeJpeg(FDir, 640, 480);
    // The two files differ in the model name alone and hold the same JPEG, so the G5 proves that
    // the picture could have been found in the G3 file too.
    for (const char* model : {"Canon PowerShot G3", "Canon PowerShot G5"}) {
        // The CRW tail: make and model at their places in the heap's last stretch, A and B at the end.
        Bytes file = WithJpegInside(jpeg, 0);
        // With S as the size before the block, A is S - 26. The make is placed at S + 498, which
        // is A + 524, and the model at S + 504, which is A + 530, so these numbers have to change
        // together.
        const uint32_t a = static_cast<uint32_t>(file.size()) - 26;
        Bytes block(800, 0);
        // The explicit length keeps the closing zero; the six bytes end just where the model
        // begins, 498 + 6 = 504. The model needs no zero of its own, as the block is filled with
        // zeros.
        const std::string vendor("Canon\0", 6);
        std::copy(vendor.begin(), vendor.end(), block.begin() + 498);
        std::copy(model, model + strlen(model), block.begin() + 504);
        file.insert(file.end(), block.begin(), block.end());
        // A and B, which is A + 800, are the last eight bytes of the file, four little-endian
        // bytes each, so nothing may be appended after them.
        Bytes tail = rawtest::LE(a, 4), b = rawtest::LE(a + 800, 4);
        file.insert(file.end(), tail.begin(), tail.end());
        file.insert(file.end(), b.begin(), b.end());
        const std::string crw = Write("photo.crw", file);
        auto bitmap = MakeOwned<TvxRAWBitmap>();
        // Set beforehand to see it change: the G3 load turns the request off and loads nothing,
        // the G5 load keeps it.
        bitmap->SetThumbnail(true);
        const bool g3 = std::string(model).find("G3") != std::string::npos;
        bitmap->LoadFromFile(crw);
        EXPECT_EQ(bitmap->Thumbnail(), !g3) << model;
        EXPECT_EQ(bitmap->Width(), g3 ? 0 : 640) << model;
    }
}

TEST_F(RawFiles, WithoutADecoderAThumbnailRequestFailsLoudlyAndAConversionQuietly) {
    RawConverterPath.clear();
    // 1,100,000 bytes is over the 1 MB (1,048,576) needed for a conversion, and the filler holds
    // no JPEG, so the load gets as far as the missing decoder.
    const std::string nef = Write("photo.nef", Bytes(1100000, 0x21));
    auto bitmap = MakeOwned<TvxRAWBitmap>();
    bitmap->SetThumbnail(true);
    try {
        bitmap->LoadFromFile(nef);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Can not locate the DCRAW converter. Please re-install this software.");
    }
    auto quiet = MakeOwned<TvxRAWBitmap>();
    // Without quick load and without a thumbnail request the same missing decoder raises nothing;
    // the caller can tell only from the empty bitmap. A missing file ends the same way.
    quiet->SetQuickLoad(false);
    EXPECT_NO_THROW(quiet->LoadFromFile(nef));
    EXPECT_TRUE(quiet->IsEmpty());
    quiet->LoadFromFile(FDir.File("missing.nef"));
    EXPECT_TRUE(quiet->IsEmpty());
}

TEST_F(RawFiles, TheDecodersErrorCodeReachesTheCaller) {
    const std::string nef = Write("photo.nef", Bytes(1100000, 0x21));
    auto bitmap = MakeOwned<TvxRAWBitmap>();
    bitmap->SetQuickLoad(false);
    try {
        bitmap->LoadFromFile(nef);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // The decoder finds no camera format in the bytes.
        EXPECT_EQ(e.Message(), "Error while converting RAW file. (2)");
    }
    // Small files are never converted.
    const std::string small = Write("small.nef", Bytes(1000, 0x21));
    // The same filler raised an error above, so silence here means that the decoder was not
    // started.
    EXPECT_NO_THROW(bitmap->LoadFromFile(small));
}

TEST_F(RawFiles, SettingsHaveTheirDefaultsAndTravelAsText) {
    auto model = MakeOwned<TRawSettingsModel>();
    TRawSettings* settings = model->Settings();
    EXPECT_TRUE(settings->AutoWB());
    EXPECT_FLOAT_EQ(settings->Gamma(), 0.7f);
    EXPECT_EQ(settings->ColorBleedingValue(), 30);
    EXPECT_EQ(settings->ColorBleedingColor(), -1);
    EXPECT_TRUE(settings->AhdInterpolation());
    ASSERT_EQ(settings->ColorBalance()->Count(), 3);
    EXPECT_EQ(settings->ColorBalance()->Items(2)->Color(), alcBlue);
    EXPECT_EQ(settings->LevelsColors()->Count(), 0);

    settings->SetHalfSize(true);
    settings->SetGamma(0.45f);
    // Green is in the list already: adding it again replaces its level, and the count is still 3
    // after the trip through text.
    settings->ColorBalance()->AddColor(alcGreen, 12);
    const std::string text = model->AsString();
    auto back = MakeOwned<TRawSettingsModel>();
    back->FromString(text);
    EXPECT_TRUE(back->Settings()->HalfSize());
    EXPECT_FLOAT_EQ(back->Settings()->Gamma(), 0.45f);
    EXPECT_EQ(back->Settings()->ColorBalance()->LevelOf(alcGreen), 12);
    EXPECT_EQ(back->Settings()->ColorBalance()->Count(), 3);
}

} // namespace
} // namespace zf

namespace zf {
namespace {

// A linear (demosaiced) DNG of 8-bit RGB, large enough to be converted (over 1 MB), no preview.
Bytes MakeLinearDng(int width, int height) {
    using namespace rawtest;
    Bytes pixels(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
            // For a width of 700, x = 10 gives 3 and x = 690 gives 251, the two columns the
            // conversion test compares. The product comes before the division; the other order
            // would give 0 throughout.
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = 96;
        }
    TiffWriter w;
    const uint32_t at = w.Blob(pixels);
    const uint32_t first = w.Dir(
        {Longs(254, {0}), Longs(256, {uint32_t(width)}), Longs(257, {uint32_t(height)}), Shorts(258, {8, 8, 8}),
         Shorts(259, {1}), Shorts(262, {34892}), Ascii(271, "Zuffalo"), Ascii(272, "Linear"), Longs(273, {at}),
         Shorts(277, {3}), Longs(278, {uint32_t(height)}), Longs(279, {uint32_t(pixels.size())}),
         ByteValues(50706, {1, 4, 0, 0}), Ascii(50708, "Zuffalo Linear"),
         SRationals(50721, {{1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}}),
         {50728, 5, 3, [] {
              // Three unsigned fractions 1/1, built by hand as the fixtures only have a helper for
              // signed ones. Each takes eight bytes, numerator and denominator, and the count of 3
              // is in fractions, not bytes.
              Bytes b;
              for (int i = 0; i < 3; ++i) {
                  Bytes one = LE(1, 4);
                  b.insert(b.end(), one.begin(), one.end());
                  b.insert(b.end(), one.begin(), one.end());
              }
              return b;
          }()},
         Shorts(50778, {21})});
    return w.Finish(first);
}

TEST_F(RawFiles, TheDecoderConvertsTheRawData) {
    // 700 x 600 x 3 is 1,260,000 bytes, enough to pass the 1 MB limit; a smaller picture would be
    // skipped without an error.
    const std::string dng = Write("linear.dng", MakeLinearDng(700, 600));
    auto bitmap = MakeOwned<TvxRAWBitmap>();
    bitmap->SetQuickLoad(false);
    bitmap->LoadFromFile(dng);
    EXPECT_FALSE(bitmap->IsPreview());
    EXPECT_EQ(bitmap->Width(), 700);
    EXPECT_EQ(bitmap->Height(), 600);
    // Red rises from left to right: the picture is the file's, not a placeholder.
    EXPECT_LT((bitmap->Pixels(10, 300) >> 16) & 0xFF, (bitmap->Pixels(690, 300) >> 16) & 0xFF);
}

TEST_F(RawFiles, TheConversionSizeFollowsTheSettingsFileAndTheLoadWishes) {
    // A temporary folder of the test's own, so files other programs leave in the shared one do not count.
    std::filesystem::create_directories(FDir.File("tmp"));
    testkit::TEnvScope tmp("TMPDIR", FDir.File("tmp"));
    // 800 x 700 samples of two bytes are 1,120,000 bytes, just over the conversion limit. No
    // thumbnail size is given, so there is no preview.
    const std::string dng = Write("bayer.dng", rawtest::MakeCfaDng(800, 700));
    auto bitmap = MakeOwned<TvxRAWBitmap>();
    bitmap->SetQuickLoad(false);
    bitmap->LoadFromFile(dng);
    EXPECT_EQ(bitmap->Width(), 800);
    EXPECT_EQ(bitmap->Height(), 700);

    auto model = MakeOwned<TRawSettingsModel>();
    model->Settings()->SetHalfSize(true);
    // The settings file is found by the picture's base name in the same folder. The same bitmap is
    // loaded again, so the file must be looked up at each load.
    model->Save(FDir.File("bayer.CVRAW"));
    bitmap->LoadFromFile(dng);
    EXPECT_EQ(bitmap->Width(), 400);
    EXPECT_EQ(bitmap->Height(), 350);

    testkit::WriteFileBytes(FDir.File("bayer.CVRAW"), "damaged settings");
    bitmap->LoadFromFile(dng);
    EXPECT_EQ(bitmap->Width(), 800) << "a damaged settings file falls back to the stored settings";

    auto half = MakeOwned<TvxRAWBitmap>();
    half->SetQuickLoad(false);
    // The damaged settings file still lies there and gave the full size above, so the halved width
    // comes from the bitmap's own flag.
    half->SetHalfSize(true);
    half->LoadFromFile(dng);
    EXPECT_EQ(half->Width(), 400);
    // No temporary picture is left behind.
    EXPECT_EQ(std::filesystem::temp_directory_path(), std::filesystem::path(FDir.File("tmp")));
    // The check before this loop matters: were the temporary folder another one, the loop would
    // look through an unused folder and pass without proof.
    for (const auto& entry : std::filesystem::directory_iterator(FDir.File("tmp")))
        EXPECT_NE(entry.path().extension(), ".ppm") << entry.path();
}

} // namespace
} // namespace zf
