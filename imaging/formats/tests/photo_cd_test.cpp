// The Photo CD reader against files written by ImageMagick, and its layout rules on hand-changed files.

#include <cmath>

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/pcd_bitmap.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using namespace testkit;

class PhotoCD : public ::testing::Test {
protected:
    void SetUp() override {
        // A smooth picture of the Base size, so that the half-resolution chroma loses little.
        MustRun("cd '" + FDir.Path().string() + "' && " + Convert + " -size 768x512 xc: -sparse-color Bilinear "
                "'0,0 rgb(200,40,40) 767,0 rgb(40,180,60) 0,511 rgb(50,60,190) 767,511 rgb(230,230,210)' "
                "-depth 8 src.png && " + Convert + " src.png in.pcd");
        FBytes = ReadFileBytes(FDir.File("in.pcd"));
    }
    TempDir FDir;
    std::string FBytes;
};

// ImageMagick's YCC tables are its own (it writes grey 130 as luma 140 and reads that back as 143, where the
// Photo YCC scale 1.3584 gives 190), so its files serve for the layout: each corner keeps its leading colour.
TEST_F(PhotoCD, ReadsImageMagickFilesInTheirLayout) {
    Owned<TvxPCDBitmap> pcd = LoadBitmapFile<TvxPCDBitmap>(FDir.File("in.pcd"));
    ASSERT_EQ(pcd->Width(), 768);
    ASSERT_EQ(pcd->Height(), 512);
    EXPECT_EQ(pcd->ImageProperties().ColorScheme, csPhotoYCC);
    auto lead = [](TvxColor c) {
        const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
        return r > g && r > b ? 'r' : g > r && g > b ? 'g' : b > r && b > g ? 'b' : '?';
    };
    EXPECT_EQ(lead(pcd->Pixels(2, 2)), 'r');
    EXPECT_EQ(lead(pcd->Pixels(765, 2)), 'g');
    EXPECT_EQ(lead(pcd->Pixels(2, 509)), 'b');
    const TvxColor light = pcd->Pixels(765, 509);
    EXPECT_GT(light & 255, 200u);
    EXPECT_GT((light >> 8) & 255, 200u);
}

// A hand-made file: luma ramps along the rows, neutral chroma except a coloured block, so every pixel's value
// follows from the Photo YCC formula and its place.
TEST_F(PhotoCD, RowPairsAndChromaPlanes) {
    std::string file(96 * 2048 + 768 * 512 * 3 / 2, '\0');
    file.replace(2048, 7, "PCD_IPI");
    size_t at = 96 * 2048;
    for (int pair = 0; pair < 256; ++pair) {
        for (int r = 0; r < 2; ++r)
            for (int x = 0; x < 768; ++x) file[at++] = char(x % 139);
        // Chroma: neutral (156, 137) but in pair 10, columns 40..49 (in chroma pixels), blue pulled up.
        for (int x = 0; x < 384; ++x) file[at++] = char(pair == 10 && x >= 40 && x < 50 ? 200 : 156);
        for (int x = 0; x < 384; ++x) file[at++] = char(137);
    }
    TStringStream s(file);
    Owned<TvxPCDBitmap> pcd = MakeOwned<TvxPCDBitmap>();
    pcd->LoadFromStream(&s);
    ASSERT_EQ(pcd->Width(), 768);
    for (int x : {0, 1, 100, 138, 139, 700}) {
        const uint32_t v = uint32_t(std::min(255L, std::lround(1.3584 * (x % 139))));
        EXPECT_EQ(pcd->Pixels(x, 100), 0xFF000000u | v * 0x010101u) << x;
    }
    // The coloured chroma pixel (45, 10) covers picture pixels (90..91, 20..21): blue above red there.
    const TvxColor c = pcd->Pixels(90, 20);
    EXPECT_GT(int(c & 255), int((c >> 16) & 255) + 50);
    EXPECT_EQ(pcd->Pixels(90, 40) & 0xFFFFFF, pcd->Pixels(90, 100) & 0xFFFFFF);
}

TEST_F(PhotoCD, OrientationAndProperties) {
    Owned<TvxPCDBitmap> upright = MakeOwned<TvxPCDBitmap>();
    TStringStream plain(FBytes);
    upright->LoadFromStream(&plain);
    std::string turned = FBytes;
    turned[3586] = char((uint8_t(turned[3586]) & ~3) | 1);
    TStringStream s(turned);
    Owned<TvxPCDBitmap> pcd = MakeOwned<TvxPCDBitmap>();
    ASSERT_TRUE(pcd->CanLoadStream(&s));
    ASSERT_TRUE(pcd->ReadImageProperties(&s, 3));
    EXPECT_EQ(pcd->ImageProperties().Width, 1024u);
    EXPECT_EQ(pcd->ImageProperties().Height, 1536u);
    EXPECT_EQ(pcd->ImageProperties().Compression, ctPCDHuffmann);
    pcd->LoadFromStream(&s);
    ASSERT_EQ(pcd->Width(), 512);
    ASSERT_EQ(pcd->Height(), 768);
    // Turned by 270 degrees: the stored top-right corner is now the top-left one.
    EXPECT_EQ(pcd->Pixels(0, 0), upright->Pixels(767, 0));
    EXPECT_EQ(pcd->Pixels(511, 767), upright->Pixels(0, 511));
}

TEST_F(PhotoCD, DamagedAndForeignStreams) {
    // Without the signature: nothing loaded and no error.
    TStringStream other(std::string(8000, 'x'));
    Owned<TvxPCDBitmap> pcd = MakeOwned<TvxPCDBitmap>();
    FillSentinel(pcd.get());
    EXPECT_FALSE(pcd->CanLoadStream(&other));
    pcd->LoadFromStream(&other);
    EXPECT_TRUE(HasSentinel(pcd.get()));
    for (int k = 1; k < 16; ++k) {
        TStringStream cut(FBytes.substr(0, FBytes.size() * size_t(k) / 16));
        Owned<TvxPCDBitmap> bitmap = MakeOwned<TvxPCDBitmap>();
        FillSentinel(bitmap.get());
        EXPECT_THROW(bitmap->LoadFromStream(&cut), Exception) << k << "/16";
        EXPECT_TRUE(HasSentinel(bitmap.get())) << k << "/16";
    }
    // Registered by extension.
    InitBitmapFormats();
    InitImageFormats();
    Owned<TvxBitmap32> any(NewVxBitmap(FDir.File("in.pcd")));
    any->LoadFromFile(FDir.File("in.pcd"));
    EXPECT_EQ(any->Width(), 768);
}

TEST(PhotoCDUpsample, SpreadsAPlane) {
    // 2 x 2 -> 4 x 4 in a buffer of stride 4.
    uint8_t b[16] = {10, 20, 0, 0, 30, 41, 0, 0};
    UpsampleDouble(2, 2, 4, b);
    const uint8_t expected[16] = {10, 15, 20, 20, 20, 25, 31, 31, 30, 36, 41, 41, 30, 36, 41, 41};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(b[i], expected[i]) << i;
}

} // namespace
} // namespace zf
