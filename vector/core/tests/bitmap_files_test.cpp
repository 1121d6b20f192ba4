// The kit bitmap's files through the kit's codec (checked with pngcheck, djpeg and convert), its thumbnails,
// and the drawing operations that go through its canvas: paths, thumbnails, parts of a canvas, transformations
// and drawing onto a platform drawing context.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rtl/exceptions.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/core/tests/value_stream_fixture.h"

namespace zf {
namespace {

using testkit::TempDir;

class BitmapFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }

    // A picture with four opaque quadrants: red, green / blue, white.
    static Owned<TvxBitmap> Quadrants(int width, int height) {
        auto b = MakeOwned<TvxBitmap>(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool right = x >= width / 2, bottom = y >= height / 2;
                b->SetPixels(x, y, bottom ? (right ? 0xFFFFFFFF : 0xFF0000FF) : (right ? 0xFF00FF00 : 0xFFFF0000));
            }
        return b;
    }

    // Bytes of the picture as convert reads it, three per pixel.
    static std::string Rgb(const std::string& file) {
        return testkit::MustRunTool("convert '" + file + "' -depth 8 rgb:- 2>/dev/null");
    }

    TempDir dir;
};

// The pixel of a quadrant picture's quadrant, with a tolerance for JPEG's losses.
void ExpectNear(TvxColor got, TvxColor wanted, int tolerance, const std::string& where) {
    for (int shift = 0; shift <= 24; shift += 8)
        EXPECT_NEAR(int((got >> shift) & 0xFF), int((wanted >> shift) & 0xFF), tolerance) << where;
}

TEST_F(BitmapFiles, SavedFilesAreReadByOtherToolsAndLoadBack) {
    struct Case {
        const char* name;
        const char* check; // a tool that must accept the file
        int tolerance;
    };
    const Case cases[] = {{"q.png", "pngcheck -q", 0}, {"q.jpg", "djpeg -ppm", 24}, {"q.JPEG", "djpeg -ppm", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = Quadrants(64, 48);
        const std::string file = dir.File(c.name);
        source->SaveToFile(file, "quality=95");
        testkit::MustRunTool(std::string(c.check) + " '" + file + "' > /dev/null");
        // Another reader sees the quadrants where they are: red top-left, white bottom-right.
        const std::string rgb = Rgb(file);
        ASSERT_EQ(rgb.size(), size_t(64 * 48 * 3));
        EXPECT_NEAR(uint8_t(rgb[(5 * 64 + 5) * 3]), 255, c.tolerance);
        EXPECT_NEAR(uint8_t(rgb[(5 * 64 + 5) * 3 + 2]), 0, c.tolerance);
        EXPECT_NEAR(uint8_t(rgb[(40 * 64 + 60) * 3 + 1]), 255, c.tolerance);

        auto loaded = MakeOwned<TvxBitmap>();
        TChangeCount changes, loads;
        loaded->SetOnChange(changes.Handler());
        loaded->SetOnLoaded(loads.Handler());
        loaded->LoadFromFile(file);
        ASSERT_EQ(loaded->Width(), 64);
        ASSERT_EQ(loaded->Height(), 48);
        EXPECT_GE(changes.Count, 1);
        EXPECT_EQ(loads.Count, 1);
        const int points[][2] = {{5, 5}, {60, 5}, {5, 40}, {60, 40}};
        for (const auto& p : points)
            ExpectNear(loaded->Pixels(p[0], p[1]), source->Pixels(p[0], p[1]), c.tolerance,
                       std::to_string(p[0]) + "," + std::to_string(p[1]));
    }
}

TEST_F(BitmapFiles, PngKeepsHalfTransparentPixelsExactly) {
    auto source = MakeOwned<TvxBitmap>(3, 1);
    source->SetPixels(0, 0, 0x80800000);
    source->SetPixels(1, 0, 0x40102030);
    const std::string file = dir.File("alpha.png");
    source->SaveToFile(file);
    EXPECT_NE(testkit::MustRunTool("pngcheck -v '" + file + "'").find("RGB+alpha"), std::string::npos);
    auto loaded = MakeOwned<TvxBitmap>();
    loaded->LoadFromFile(file);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(loaded->Pixels(x, 0), source->Pixels(x, 0)) << x;
}

TEST_F(BitmapFiles, LoadingTurnsByTheGivenAngle) {
    auto source = Quadrants(40, 20);
    const std::string file = dir.File("turn.png");
    source->SaveToFile(file);
    auto loaded = MakeOwned<TvxBitmap>();
    loaded->LoadFromFile(file, 90);
    ASSERT_EQ(loaded->Width(), 20);
    ASSERT_EQ(loaded->Height(), 40);
    EXPECT_EQ(loaded->Pixels(15, 5), 0xFFFF0000u); // top-left red went to the top-right
}

TEST_F(BitmapFiles, MissingFilesAndOtherDataLeaveTheBitmapAlone) {
    const std::string text = dir.File("notes.png");
    testkit::WriteFileBytes(text, "no picture here");
    for (const std::string& file : {dir.File("missing.png"), text}) {
        SCOPED_TRACE(file);
        auto b = MakeOwned<TvxBitmap>(2, 2);
        b->Clear(0xFF123456);
        TChangeCount changes, loads;
        b->SetOnChange(changes.Handler());
        b->SetOnLoaded(loads.Handler());
        b->LoadFromFile(file);
        EXPECT_EQ(b->Width(), 2);
        EXPECT_EQ(b->Pixels(1, 1), 0xFF123456u);
        EXPECT_EQ(changes.Count, 0);
        EXPECT_EQ(loads.Count, 0);
    }
    auto b = MakeOwned<TvxBitmap>(1, 1);
    b->SaveToFile(dir.File("picture.xyz")); // no format for that extension: nothing written
    EXPECT_FALSE(std::filesystem::exists(dir.File("picture.xyz")));
}

// A 4000 x 3000 camera-sized JPEG: the thumbnail fits the box asked for, keeps the proportions and shows
// the picture (its left half red, its right half blue), from the scaled data or the file's own thumbnail.
TEST_F(BitmapFiles, ThumbnailOfALargeJpegFitsTheBox) {
    const std::string file = dir.File("camera.jpg");
    testkit::MustRunTool("convert -size 4000x3000 xc:blue -fill red -draw 'rectangle 0,0 1999,2999' -quality 85 '" +
                         file + "'");
    testkit::MustRunTool("djpeg -ppm '" + file + "' > /dev/null");
    for (bool embedded : {false, true}) {
        SCOPED_TRACE(embedded);
        auto thumb = MakeOwned<TvxBitmap>();
        TChangeCount loads;
        thumb->SetOnLoaded(loads.Handler());
        thumb->LoadThumbnailFromFile(file, 200, 200, embedded);
        EXPECT_EQ(loads.Count, 1);
        ASSERT_LE(thumb->Width(), 200);
        ASSERT_LE(thumb->Height(), 200);
        EXPECT_EQ(thumb->Width(), 200);
        EXPECT_EQ(thumb->Height(), 150);
        ExpectNear(thumb->Pixels(20, 75), 0xFFFF0000, 24, "left");
        ExpectNear(thumb->Pixels(180, 75), 0xFF0000FF, 24, "right");
    }
    // A box larger than the picture does not enlarge it.
    const std::string small = dir.File("small.png");
    Quadrants(30, 20)->SaveToFile(small);
    auto thumb = MakeOwned<TvxBitmap>();
    thumb->LoadThumbnailFromFile(small, 300, 300, false);
    EXPECT_EQ(thumb->Width(), 30);
    EXPECT_EQ(thumb->Height(), 20);
}

TEST_F(BitmapFiles, CreateThumbnailDrawsThePictureSmall) {
    auto source = Quadrants(100, 60);
    Owned<TvxBitmap> thumb(source->CreateThumbnail(50, 30));
    ASSERT_EQ(thumb->Width(), 50);
    ASSERT_EQ(thumb->Height(), 30);
    const int points[][2] = {{5, 5}, {45, 5}, {5, 25}, {45, 25}};
    for (const auto& p : points)
        EXPECT_EQ(thumb->Pixels(p[0], p[1]), source->Pixels(p[0] * 2, p[1] * 2)) << p[0] << "," << p[1];
}

TEST_F(BitmapFiles, DrawPathFillsThePathFittedIntoTheBitmap) {
    auto b = MakeOwned<TvxBitmap>(40, 20);
    b->Canvas()->Fill()->SetSolidColor(0xFFFF0000);
    TChangeCount changes;
    b->SetOnChange(changes.Handler());
    // A 10 x 10 square grows to 20 x 20 and sits in the middle: x 10..30.
    b->DrawPath("M 0,0 L 10,0 L 10,10 L 0,10 Z");
    EXPECT_EQ(b->Pixels(20, 10), 0xFFFF0000u);
    EXPECT_EQ(b->Pixels(11, 1), 0xFFFF0000u);
    EXPECT_EQ(b->Pixels(5, 10), 0u);
    EXPECT_EQ(b->Pixels(35, 10), 0u);
    EXPECT_EQ(changes.Count, 0);
}

// Pixel (x, y) of the canvas buffer holds 0xFF000000 + 100 * y + x.
Owned<TvxCanvas> NumberedCanvas(int width, int height) {
    Owned<TvxCanvas> canvas(DefaultCanvasClass->Create(width, height));
    auto* bits = static_cast<TvxColor*>(canvas->BufferBits());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bits[y * width + x] = 0xFF000000u + TvxColor(100 * y + x);
    return canvas;
}

TEST_F(BitmapFiles, FromCanvasCopiesTheRectangle) {
    auto canvas = NumberedCanvas(10, 8);
    struct Case {
        TvxRect rect;
        int width, height;
        int firstX, firstY;
    };
    const Case cases[] = {{{2, 3, 6, 8}, 4, 5, 2, 3}, {{0, 0, 10, 8}, 10, 8, 0, 0}, {{7, 0, 10, 2}, 3, 2, 7, 0}};
    for (const Case& c : cases) {
        auto b = MakeOwned<TvxBitmap>();
        b->FromCanvas(canvas.get(), c.rect);
        ASSERT_EQ(b->Width(), c.width);
        ASSERT_EQ(b->Height(), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(b->Pixels(x, y), 0xFF000000u + TvxColor(100 * (y + c.firstY) + x + c.firstX)) << x << "," << y;
    }
    // Assigning a canvas takes all of it; an empty rectangle takes nothing.
    auto whole = MakeOwned<TvxBitmap>(1, 1);
    whole->Assign(canvas.get());
    EXPECT_EQ(whole->Width(), 10);
    EXPECT_EQ(whole->Pixels(9, 7), 0xFF000000u + 709);
    whole->FromCanvas(canvas.get(), {3, 3, 3, 6});
    EXPECT_EQ(whole->Width(), 10);
}

TEST_F(BitmapFiles, FromCanvasStopsAtTheEndOfTheBuffer) {
    auto canvas = NumberedCanvas(4, 4);
    auto b = MakeOwned<TvxBitmap>();
    b->FromCanvas(canvas.get(), {2, 2, 6, 6}); // reaches past the buffer's right and bottom edges
    EXPECT_EQ(b->Width(), 4);
    EXPECT_EQ(b->Pixels(0, 0), 0xFF000000u + 202);
    EXPECT_EQ(b->Pixels(3, 3), 0u); // never read beyond the buffer
}

// Shaped as the geometric transformations are: records what it was given.
struct TRecordingTransformation {
    TvxRect Src{};
    int Changes = 0;
    void SetSrcRect(const TvxRect& value) {
        Src = value;
        ++Changes;
    }
    void ApplyToBitmap(TvxBitmap* ABitmap) { ABitmap->Clear(0xFF00FF00); }
};

TEST_F(BitmapFiles, ApplyTransformationRunsOnTheWholeBitmap) {
    auto b = MakeOwned<TvxBitmap>(7, 3);
    TRecordingTransformation t;
    b->ApplyTransformation(&t);
    EXPECT_EQ(t.Src, (TvxRect{0, 0, 7, 3}));
    EXPECT_EQ(t.Changes, 1);
    EXPECT_EQ(b->Pixels(6, 2), 0xFF00FF00u);
    b->ApplyTransformation(static_cast<TRecordingTransformation*>(nullptr));
}

// The bitmap onto a Cairo drawing context: placed at the destination's corner, stretched to its size, faded by
// the opacity; source positions outside the bitmap stay transparent.
TEST_F(BitmapFiles, DrawToCanvasPlacesAndStretches) {
    auto b = Quadrants(20, 20);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(surface);
    b->DrawToCanvas(cr, {10, 10, 50, 50}, 1.0f, {0, 0, 20, 20});
    b->DrawToCanvas(cr, {60, 0, 80, 20}, 0.5f, {0, 0, 20, 20});
    b->DrawToCanvas(cr, {60, 60, 90, 90}, 1.0f, {-5, -5, 25, 25}); // a ring of transparency around the picture
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto at = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x]; };
    EXPECT_EQ(at(5, 5), 0u);
    EXPECT_EQ(at(12, 12), 0xFFFF0000u);
    EXPECT_EQ(at(47, 12), 0xFF00FF00u);
    EXPECT_EQ(at(12, 47), 0xFF0000FFu);
    EXPECT_EQ(at(47, 47), 0xFFFFFFFFu);
    EXPECT_EQ(at(52, 52), 0u);
    ExpectNear(at(62, 2), 0x80800000u, 1, "faded red");
    EXPECT_EQ(at(61, 61), 0u);
    EXPECT_EQ(at(68, 68), 0xFFFF0000u);
    EXPECT_EQ(at(88, 88), 0u);
    cairo_surface_destroy(surface);
}

} // namespace
} // namespace zf
