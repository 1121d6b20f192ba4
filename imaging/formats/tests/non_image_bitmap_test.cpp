// Pictures of files without a decoder: the camera's companion thumbnail, the desktop's thumbnail cache
// (placed where GIO looks for it), the file's embedded preview, and the small picture naming the type.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/movie_bitmap.h"
#include "imaging/formats/non_image_bitmap.h"
#include "metadata/tif_unit.h"
#include "rtl/memory_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

std::string Quote(const std::string& path) { return "'" + path + "'"; }

class NonImageBitmap : public ::testing::Test {
protected:
    // Runs once before the first test of this suite, while SetUp runs before each one.
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
    void SetUp() override {
        InitTifUnit();
        const char* cache = std::getenv("XDG_CACHE_HOME");
        // The value is copied before setenv below, which may invalidate the pointer from getenv.
        // The flag beside it tells an unset variable from an empty one, so TearDown can restore
        // either.
        FOldCache = cache ? cache : "";
        FHadCache = cache != nullptr;
        // Sends the cache into the temporary folder, so the tests neither read nor overwrite the
        // user's own thumbnails.
        setenv("XDG_CACHE_HOME", FDir.File("cache").c_str(), 1);
    }
    void TearDown() override {
        if (FHadCache) setenv("XDG_CACHE_HOME", FOldCache.c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
        // A source set by a test may refer to local variables of that test, so it must not stay
        // installed after it.
        SetNonImageThumbOptionsSource(nullptr);
        DoneTifUnit();
    }

    // A cache thumbnail of the file that names the file's time (another one when stale).
    std::string CacheThumbnail(const std::string& file, int width, int height, bool stale = false) {
        // The longer side picks the cache folder: 128 x 96 goes to normal, 256 x 192 to large.
        const std::string thumbnail =
            TShellThumbnailer::CacheFileName(file, std::max(width, height) <= 128 ? "normal" : "large");
        std::filesystem::create_directories(std::filesystem::path(thumbnail).parent_path());
        struct stat info {};
        // The file must already exist, because its modification time goes into the thumbnail
        // below. A stale thumbnail names a time 10 seconds later.
        stat(file.c_str(), &info);
        // ImageMagick reads "%" in a property as an escape.
        std::string uri;
        // Doubling each percent sign keeps the address intact: %20 is passed as %%20 and stored as
        // %20 again.
        for (char c : TShellThumbnailer::FileUri(file)) uri += c == '%' ? std::string("%%") : std::string(1, c);
        testkit::MustRunTool("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                             " xc:blue -set Thumb::URI " + Quote(uri) + " -set Thumb::MTime " +
                             std::to_string(info.st_mtime + (stale ? 10 : 0)) + " png:" + Quote(thumbnail));
        // GIO finds it there and judges it as we do.
        const std::string check = testkit::MustRunTool("gio info -a 'thumbnail::*' " + Quote(file));
        // GIO naming the same path confirms that the address, the file name derived from it and
        // the size folder all agree with the desktop's rules.
        EXPECT_NE(check.find("thumbnail::path: " + thumbnail + "\n"), std::string::npos) << check;
        EXPECT_NE(check.find(stale ? "is-valid: FALSE" : "is-valid: TRUE"), std::string::npos) << check;
        return thumbnail;
    }

    testkit::TempDir FDir;
    std::string FOldCache;
    bool FHadCache = false;
};

TEST_F(NonImageBitmap, TheCompanionThumbnailWinsOverTheDesktopsOne) {
    const std::string movie = FDir.File("clip.mov");
    // The content is no movie, so any picture must come from a companion or the cache; their
    // widths, 64 and 128, tell them apart.
    testkit::WriteFileBytes(movie, "not a movie");
    CacheThumbnail(movie, 128, 96);
    testkit::MustRunTool("convert -size 64x48 xc:red jpg:" + Quote(FDir.File("clip.THM")));
    auto bitmap = MakeOwned<TvxNONBitmap>();
    bitmap->LoadFromFile(movie);
    EXPECT_EQ(bitmap->Width(), 64);
    EXPECT_EQ(bitmap->Height(), 48);

    // A damaged companion gives way to the next source.
    testkit::WriteFileBytes(FDir.File("clip.THM"), "broken");
    bitmap->LoadFromFile(movie);
    EXPECT_EQ(bitmap->Width(), 128);
}

TEST_F(NonImageBitmap, TheDesktopThumbnailCountsOnlyWhileCurrent) {
    // A name that needs escaping in the address the cache is keyed by.
    const std::string file = FDir.File("Urlaub ä;1.pdf");
    testkit::WriteFileBytes(file, "%PDF-1.4");
    CacheThumbnail(file, 256, 192);
    auto bitmap = MakeOwned<TvxNONBitmap>();
    // 256 x 192 is halved to fit into 128, which gives 128 x 96 with the proportions kept.
    bitmap->SetThumbnailSize(128);
    bitmap->LoadFromFile(file);
    EXPECT_EQ(bitmap->Width(), 128) << "fitted into the size asked for";
    EXPECT_EQ(bitmap->Height(), 96);
    // With the native size asked for, the cached picture is taken as it is and the limit of 128
    // set above no longer applies.
    bitmap->SetShellNativeSize(true);
    bitmap->LoadFromFile(file);
    EXPECT_EQ(bitmap->Width(), 256);

    // Writes over the same cache file, so no current thumbnail remains and the 32 x 32 type
    // picture is expected.
    CacheThumbnail(file, 256, 192, true);
    bitmap->LoadFromFile(file);
    EXPECT_EQ(bitmap->Width(), 32) << "a stale thumbnail is not taken";
}

TEST_F(NonImageBitmap, WithoutAnyThumbnailASmallPictureNamesTheType) {
    const std::string file = FDir.File("clip.mov");
    testkit::WriteFileBytes(file, "nothing to see");
    auto bitmap = MakeOwned<TvxNONBitmap>();
    bitmap->LoadFromFile(file);
    ASSERT_EQ(bitmap->Width(), 32);
    ASSERT_EQ(bitmap->Height(), 32);
    int drawn = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) drawn += bitmap->Pixels(x, y) != 0;
    EXPECT_GT(drawn, 0) << "the text is drawn";

    TMemoryStream saved;
    bitmap->SaveToStream(&saved);
    ASSERT_GE(saved.Size(), 2);
    const auto* bytes = static_cast<const uint8_t*>(saved.Memory());
    // FF D8 is the start marker of a JPEG, so the drawn picture is saved in that format.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
}

TEST_F(NonImageBitmap, AnEmbeddedPreviewStandsInForAMissingCacheThumbnail) {
    const std::string thumb = FDir.File("thumb.jpg"), file = FDir.File("clip.mts");
    // Builds a white 640 x 480 JPEG with a green 160 x 120 thumbnail inside. The work is done
    // under a .jpg name, from which convert takes the output format, and the file is renamed last.
    // A width of 160 then proves that the embedded preview was used, not the full picture.
    testkit::MustRunTool("convert -size 160x120 xc:green " + Quote(thumb) + " && convert -size 640x480 xc:white " +
                         Quote(file + ".jpg") + " && exiftool -q -overwrite_original '-ThumbnailImage<=" + thumb + "' " +
                         Quote(file + ".jpg") + " && mv " + Quote(file + ".jpg") + " " + Quote(file));
    auto bitmap = MakeOwned<TvxNONBitmap>();
    bitmap->LoadFromFile(file);
    EXPECT_EQ(bitmap->Width(), 160);
    EXPECT_EQ(bitmap->Height(), 120);
}

TEST_F(NonImageBitmap, TheSizeAskedForComesFromTheOptions) {
    // With no source installed, -1 yields 320. A positive size, as in the next line, is returned
    // unchanged.
    EXPECT_EQ(NonImageThumbnailSize(-1), 320);
    EXPECT_EQ(NonImageThumbnailSize(200), 200);
    TNonImageThumbOptions options{150, true, 1024};
    // The lambda captures options by reference, so the changes below take effect without
    // installing the source again.
    SetNonImageThumbOptionsSource([&](TNonImageThumbOptions& o) {
        o = options;
        return true;
    });
    EXPECT_EQ(NonImageThumbnailSize(0), 1024);
    options.UseMediumSizeCache = false;
    EXPECT_EQ(NonImageThumbnailSize(0), 150);
    // With the flag on, the larger of the two sizes is expected: 1024 over 150 before, 400 over
    // 256 here. With it off, the first one counts.
    options = {400, true, 256};
    EXPECT_EQ(NonImageThumbnailSize(-1), 400);
    EXPECT_EQ(NonImageThumbnailSize(64), 64);
}

TEST_F(NonImageBitmap, TheThumbnailerNeedsATargetAndAFile) {
    const std::string file = FDir.File("doc.pdf");
    testkit::WriteFileBytes(file, "%PDF-1.4");
    // A valid thumbnail is in place, so the first refusal below can only be due to the null
    // target.
    CacheThumbnail(file, 128, 128);
    EXPECT_FALSE(TShellThumbnailer::GetThumbnail(file, 128, false, nullptr, 128));
    auto bitmap = MakeOwned<TvxBitmap32>();
    EXPECT_FALSE(TShellThumbnailer::GetThumbnail(FDir.File("missing.pdf"), 128, false, bitmap.get(), 128));
    EXPECT_TRUE(bitmap->IsEmpty());
    auto jpeg = MakeOwned<TvxJPGBitmap>();
    EXPECT_TRUE(TShellThumbnailer::GetThumbnail(file, 128, false, jpeg.get(), 128));
    EXPECT_EQ(jpeg->Width(), 128);
}

TEST_F(NonImageBitmap, MoviesWithoutAThumbnailGetTheFallbackPicture) {
    const std::string avi = FDir.File("clip.avi"), mov = FDir.File("plain.mov");
    // Neither movie is given a cover picture, so at first only the 32 x 32 fallback is left for
    // both.
    testkit::MustRunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:duration=1:rate=5 " + Quote(avi) +
                         " && ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:duration=1:rate=5 -c:v mpeg4 " +
                         Quote(mov) + " 2>&1");
    auto aviBitmap = MakeOwned<TvxAVIBitmap>();
    aviBitmap->LoadFromFile(avi);
    EXPECT_EQ(aviBitmap->Width(), 32);
    // The same bitmap now has to pick up the cached thumbnail, which ranks before the fallback.
    CacheThumbnail(avi, 128, 72);
    aviBitmap->LoadFromFile(avi);
    EXPECT_EQ(aviBitmap->Width(), 128);

    auto movBitmap = MakeOwned<TvxMOVBitmap>();
    movBitmap->LoadFromFile(mov);
    EXPECT_EQ(movBitmap->Width(), 32);
    // Read from a bare stream the movie stays without a picture.
    auto bare = MakeOwned<TvxMOVBitmap>();
    // A stream carries no file name, so there is no companion or cache entry to look up and no
    // type to name.
    TMemoryStream stream;
    stream.LoadFromFile(mov);
    bare->LoadFromStream(&stream);
    EXPECT_EQ(bare->Width(), 0);
}

} // namespace
} // namespace zf
