// 3D bitmaps through the 2D kit's picture codec: the binary picture property (JPEG when opaque, PNG with any
// alpha, checked by identify and pngcheck), stream round trips, files with sizes and thumbnails.
#include <gtest/gtest.h>

#include "rtl/memory_stream.h"
#include "scene3d/gl/gl_canvas.h"
#include "scene3d/gl/picture_filter.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

// Runs each test with both kits started. The default classes are globals, so the fixture saves and
// resets them to keep one test's choice from reaching the next.
class DxPictureFilter : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the kits start, because starting them may replace both values.
        FSavedCanvas = DefaultCanvasClass;
        FSavedFilter = DefaultFilterClass;
        VxKitInit();
        VxKitInitGdiPlus();
        dxStartGLCanvas();
    }
    void TearDown() override {
        DefaultCanvasClass = FSavedCanvas;
        DefaultFilterClass = FSavedFilter;
        // The 3D defaults are cleared, not restored: SetUp keeps no earlier value of them.
        dxDefaultCanvasClass = nullptr;
        dxDefaultFilterClass = nullptr;
    }
    // The bitmap's picture property written to a file of the folder.
    std::string SaveProperty(TdxBitmap& ABitmap, const std::string& AName) {
        // The names passed in have no extension, so identify has to judge the format by the file's
        // content.
        TMemoryStream stream;
        ABitmap.SaveBmpToStream(&stream);
        const std::string path = FDir.File(AName);
        stream.SaveToFile(path);
        return path;
    }
    // Gives every pixel its own opaque colour at the sizes used here: pixel 1 becomes 0xFF001EEF,
    // and 47 * 7919 still fits in 24 bits. Swapped or shifted pixels therefore show up.
    static void Fill(TdxBitmap& ABitmap) {
        for (int i = 0; i < ABitmap.Width() * ABitmap.Height(); ++i)
            ABitmap.Bits()[i] = 0xFF000000u | uint32_t(i * 7919u & 0xFFFFFF);
    }

    testkit::TempDir FDir;
    TvxCanvasClass FSavedCanvas = nullptr;
    TClass FSavedFilter = nullptr;
};

TEST_F(DxPictureFilter, OpaqueBitmapsWriteJpegAndTranslucentOnesPng) {
    TdxBitmap bitmap(8, 6);
    Fill(bitmap);
    const std::string jpeg = SaveProperty(bitmap, "opaque");
    EXPECT_EQ(testkit::MustRunTool("identify -format %m " + jpeg), "JPEG");
    // Pixel 13 is column 5 of row 1. Its alpha is one step below opaque, so a single barely
    // translucent pixel must be enough to choose PNG.
    bitmap.Bits()[13] = 0xFE102030u;
    const std::string png = SaveProperty(bitmap, "translucent");
    EXPECT_EQ(testkit::MustRunTool("identify -format %m " + png), "PNG");
    int status = -1;
    testkit::RunTool("pngcheck -q " + png + " 2>&1", &status);
    EXPECT_EQ(status, 0);
}

TEST_F(DxPictureFilter, StreamRoundTripKeepsEveryPixelAndResizes) {
    TdxBitmap bitmap(5, 3);
    Fill(bitmap);
    bitmap.Bits()[0] = 0x80402010u; // premultiplied, half transparent
    bitmap.Bits()[1] = 0u;
    TMemoryStream stream;
    bitmap.SaveBmpToStream(&stream);
    // Writing left the position at the end of the stream; reading has to start from the front.
    stream.SetPosition(0);
    // Starts larger than the stored picture, so the load must shrink it. The new size and the new
    // pixels together may report only one change.
    TdxBitmap back(40, 40);
    int changes = 0;
    back.SetOnChange([&](TObject*) { ++changes; });
    back.LoadBmpFromStream(&stream);
    ASSERT_EQ(back.Width(), 5);
    ASSERT_EQ(back.Height(), 3);
    EXPECT_EQ(changes, 1);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(back.Bits()[i], bitmap.Bits()[i]) << i;
}

TEST_F(DxPictureFilter, FilesGiveTheirSizeAndThumbnails) {
    TdxFilterGdiPlus filter;
    EXPECT_EQ(filter.GetFileTypes(), "*.bmp;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.gif");
    const std::string file = FDir.File("picture.png");
    testkit::MustRunTool("convert -size 64x48 xc:'#3366CC' " + file + " 2>&1");
    const TdxPoint size = filter.GetImageSize(file);
    EXPECT_EQ(size.X, 64);
    EXPECT_EQ(size.Y, 48);
    EXPECT_EQ(size.Z, 0);
    TdxBitmap bitmap(2, 2);
    EXPECT_FALSE(filter.LoadFromFile(file, 0, bitmap));
    ASSERT_EQ(bitmap.Width(), 64);
    // The last pixel of the last row is right only if width, height and row order all survived the
    // copy.
    EXPECT_EQ(bitmap.Bits()[64 * 47 + 63], 0xFF3366CCu);
    filter.LoadThumbnailFromFile(file, 16, 16, false, bitmap);
    // 64 x 48 fits into 16 x 16 at a quarter of its size, which keeps the proportions and gives 16
    // x 12.
    EXPECT_EQ(bitmap.Width(), 16);
    EXPECT_EQ(bitmap.Height(), 12);
    // Written back as a file and read by a tool of its own.
    filter.SaveToFile(FDir.File("out.png"), bitmap, "");
    EXPECT_EQ(testkit::MustRunTool("identify -format %wx%h " + FDir.File("out.png")), "16x12");
}

} // namespace
} // namespace zf
