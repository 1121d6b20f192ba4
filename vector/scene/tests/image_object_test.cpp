// The image object: each wrap mode and the nine-part frame drawn through the real canvas and compared with
// reviewed reference pictures (read back with Cairo), the bitmap rectangle and scale, the pre-scaled copy,
// and the events.
#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testkit/reference_png.h"
#include "vector/core/bitmap.h"
#include "vector/scene/image_object.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using testing::TTestScene;

// Compares the bitmap with tests/data/<name>.png within a tolerance per channel.
::testing::AssertionResult MatchesReference(const TvxBitmap& bitmap, const std::string& name,
                                            int tolerance = 3) {
    // A row is taken to be exactly four bytes per pixel, with no padding at its end.
    return testkit::MatchesReferencePng(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Width() * 4,
                                        std::string(ZF_TEST_DATA) + "/" + name + ".png", tolerance);
}

// 48 x 24: a 4-pixel grey frame around four blocks, red and green above, blue and yellow below.
Owned<TvxBitmap> Picture() {
    auto picture = MakeOwned<TvxBitmap>(48, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x) {
            // The four blocks meet at x = 24 and y = 12.
            TvxColor c = y < 12 ? (x < 24 ? 0xFFFF0000 : 0xFF00FF00) : (x < 24 ? 0xFF0000FF : 0xFFFFFF00);
            // The grey frame is laid over the blocks afterwards and takes columns 0 to 3 and 44 to
            // 47 and rows 0 to 3 and 20 to 23, which leaves 20 x 8 pixels of each colour.
            if (x < 4 || y < 4 || x >= 44 || y >= 20) c = 0xFF606060;
            picture->SetPixels(x, y, c);
        }
    return picture;
}

class ImageObjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }

    // The order of these members matters. The scene is given the target's pointer and so has to
    // come after it, and the image is destroyed first, while the scene it was added to still
    // exists.
    Owned<TvxBitmap> target = MakeOwned<TvxBitmap>(40, 40);
    TTestScene scene{target.get()};
    Owned<TvxImage> image = MakeOwned<TvxImage>();

    void SetUp() override {
        image->SetBounds(0, 0, 40, 40);
        scene.AddObject(image.get());
        // The picture is freed when this method returns, but the tests draw it later, so the image
        // must have taken its own copy in SetBitmap.
        auto picture = Picture();
        image->SetBitmap(picture.get());
    }

    void PaintAll() { testing::PaintScene(scene); }
};

TEST_F(ImageObjectTest, EachWrapModeMatchesItsReviewedPicture) {
    struct Case {
        const char* name;
        TvxImageWrap mode;
        // Fit and stretch are painted both ways, each against its own reference picture, because
        // scaling through the copy and scaling directly need not give the same pixels.
        bool doubleBuffered;
    } cases[] = {
        {"image_original", vxImageOriginal, true},       {"image_fit", vxImageFit, true},
        {"image_fit_direct", vxImageFit, false},         {"image_stretch", vxImageStretch, true},
        {"image_stretch_direct", vxImageStretch, false}, {"image_tile", vxImageTile, true},
    };
    // One image object goes through all the cases in turn, so a scaled copy kept from one mode
    // must not show up in the next.
    for (const Case& c : cases) {
        image->SetWrapMode(c.mode);
        image->SetDoubleBuffered(c.doubleBuffered);
        PaintAll();
        EXPECT_TRUE(MatchesReference(*target, c.name));
    }
}

TEST_F(ImageObjectTest, NinePartFrameKeepsItsCornersAndMatchesItsReviewedPicture) {
    // Margins of 4 cut the picture into nine parts. The corners stay 4 x 4, and the 40 x 16 centre
    // is stretched to 32 x 32 to fill the 40 x 40 bounds.
    image->BitmapMargins()->SetRect({4, 4, 4, 4});
    PaintAll();
    EXPECT_TRUE(MatchesReference(*target, "image_nine_part"));
    // Each part sets the bitmap rectangle as it is drawn, so after painting it holds the bottom
    // right corner and not the whole picture.
    EXPECT_EQ(image->BitmapRect(), (TvxRect{36, 36, 40, 40})) << "the last part drawn";
    // 4 x 4 grey corners, the stretched centre quarters.
    EXPECT_EQ(testkit::ArgbText(target->Pixels(3, 3)), testkit::ArgbText(0xFF606060));
    EXPECT_EQ(testkit::ArgbText(target->Pixels(36, 36)), testkit::ArgbText(0xFF606060));
    // The centre spans 4 to 36 and its blocks meet at 20, so (5, 5) is red and (34, 34) is yellow.
    EXPECT_EQ(testkit::ArgbText(target->Pixels(5, 5)), testkit::ArgbText(0xFFFF0000));
    EXPECT_EQ(testkit::ArgbText(target->Pixels(34, 34)), testkit::ArgbText(0xFFFFFF00));
}

TEST_F(ImageObjectTest, SmallStretchGoesThroughThePrescaledCopy) {
    image->SetBounds(0, 0, 20, 10);
    image->SetWrapMode(vxImageStretch);
    PaintAll();
    ASSERT_NE(image->PrescaledBitmap(), nullptr);
    EXPECT_EQ(image->PrescaledBitmap()->Width(), 20);
    EXPECT_EQ(image->PrescaledBitmap()->Height(), 10);
    // Pixel centres map back by 48 / 20 = 2.4 on both axes. (5, 4) comes from about (13.2, 10.8)
    // in the red block, and (15, 6) from about (37.2, 15.6) in the yellow one.
    EXPECT_EQ(testkit::ArgbText(target->Pixels(5, 4)), testkit::ArgbText(0xFFFF0000));
    EXPECT_EQ(testkit::ArgbText(target->Pixels(15, 6)), testkit::ArgbText(0xFFFFFF00));
    EXPECT_EQ(target->Pixels(25, 5), 0u);
}

TEST_F(ImageObjectTest, StretchDrawsOnlyTheVisiblePartOfThePicture) {
    auto clip = MakeOwned<TvxVisualObject>();
    clip->SetBounds(0, 0, 20, 40);
    clip->SetClipChildren(true);
    scene.RemoveObject(image.get());
    scene.AddObject(clip.get());
    image->SetParent(clip.get());
    image->SetWrapMode(vxImageStretch);
    PaintAll();
    EXPECT_EQ(image->ViewportRect(), (TvxRect{0, 0, 20, 40}));
    // The clip shows 20 of the image's 40 columns, so the source is 48 * 20 / 40 = 24 columns
    // wide, with all 24 rows.
    EXPECT_EQ(image->ViewportSource(), (TvxRect{0, 0, 24, 24})) << "the left half of the picture";
    EXPECT_EQ(image->ViewportDestination(), (TvxRect{0, 0, 20, 40}));
    EXPECT_EQ(testkit::ArgbText(target->Pixels(10, 10)), testkit::ArgbText(0xFFFF0000));
    EXPECT_EQ(target->Pixels(30, 10), 0u);
    // The clip is destroyed at the end of the test while the fixture still owns the image, so the
    // image has to leave it first.
    image->SetParent(nullptr);
}

// A picture stretched well below half its size and shown only in part resamples just that part, and the part
// looks exactly as it does in the whole picture drawn at that size.
TEST_F(ImageObjectTest, ReducedStretchResamplesOnlyThePartOnView) {
    auto detailed = MakeOwned<TvxBitmap>(480, 240);
    // The three channels follow different patterns that change from pixel to pixel, so a part
    // taken from a slightly wrong place cannot pass for the right one.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 480; ++x)
            detailed->SetPixels(x, y, 0xFF000000u | uint32_t((x * 37 + y * 11) & 255) << 16 |
                                          uint32_t((x * y) & 255) << 8 | uint32_t((x ^ (y * 3)) & 255));
    // The whole picture is drawn at a third of its size in a scene of its own, and the clipped
    // parts are later compared with this result.
    auto whole = MakeOwned<TvxBitmap>(160, 80);
    TTestScene wholeScene{whole.get()};
    auto reference = MakeOwned<TvxImage>();
    reference->SetWrapMode(vxImageStretch);
    reference->SetBounds(0, 0, 160, 80);
    wholeScene.AddObject(reference.get());
    reference->SetBitmap(detailed.get());
    testing::PaintScene(wholeScene);
    ASSERT_EQ(reference->PrescaledBitmap()->Width(), 160);

    auto clip = MakeOwned<TvxVisualObject>();
    clip->SetBounds(0, 0, 40, 40);
    clip->SetClipChildren(true);
    scene.RemoveObject(image.get());
    scene.AddObject(clip.get());
    image->SetParent(clip.get());
    image->SetWrapMode(vxImageStretch);
    image->SetBitmap(detailed.get());
    struct Case {
        float x, y;
    } offsets[] = {{-37, -21}, {-120, -40}, {-38, -22}};
    // The part on view is 40 x 40 in each case, so its size cannot reveal an outdated copy; the
    // copy must be refilled because the part moved. The last offset is one pixel from the first on
    // each axis, and the second shows the bottom right corner.
    for (const Case& c : offsets) {
        image->SetBounds(c.x, c.y, 160, 80);
        PaintAll();
        ASSERT_EQ(image->PrescaledBitmap()->Width(), 40) << "only the part on view";
        ASSERT_EQ(image->PrescaledBitmap()->Height(), 40);
        // Differences are added up so that a failure gives one message per offset instead of up to
        // 1600. At offset (-37, -21) the target's (0, 0) is compared with (37, 21) of the whole
        // picture, with no tolerance.
        int differing = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                differing += target->Pixels(x, y) != whole->Pixels(x - int(c.x), y - int(c.y));
        EXPECT_EQ(differing, 0) << "at " << c.x << ", " << c.y;
    }
    image->SetParent(nullptr);
}

TEST_F(ImageObjectTest, FitLandsCentredWithItsScale) {
    auto wide = MakeOwned<TvxBitmap>(400, 200);
    image->SetBounds(0, 0, 100, 100);
    image->SetBitmap(wide.get());
    // The smaller of 100 / 400 and 100 / 200 is 0.25, which gives 100 x 50 with (100 - 50) / 2 =
    // 25 above. The rectangle is right before anything has been painted, and no wrap mode was set,
    // so fit is the default.
    EXPECT_EQ(image->BitmapRect(), (TvxRect{0, 25, 100, 75}));
    EXPECT_FLOAT_EQ(image->BitmapScale(), 0.25f);
    EXPECT_EQ(image->InnerBitmapRect(), (TvxRect{0, 25, 99, 74}));
}

TEST_F(ImageObjectTest, PrescaledCopyIsRefilledOnlyWhenSizeOrBitmapChange) {
    PaintAll();
    TvxBitmap* copy = image->PrescaledBitmap();
    ASSERT_NE(copy, nullptr);
    // Fitting 48 x 24 into 40 x 40 scales by 40 / 48, so the copy is 40 x 20.
    EXPECT_EQ(copy->Width(), 40);
    EXPECT_EQ(copy->Height(), 20);
    // A mark that only a refill wipes out.
    copy->SetPixels(0, 0, 0xFF000000);
    PaintAll();
    EXPECT_EQ(testkit::ArgbText(copy->Pixels(0, 0)), testkit::ArgbText(0xFF000000)) << "same size: drawn from the copy as it is";

    // The new width gives a scale of 30 / 48 = 0.625 and a height of 24 * 0.625 = 15. The copy is
    // resized in place, which is why the pointer taken earlier is still used.
    image->SetWidth(30);
    PaintAll();
    EXPECT_EQ(copy->Width(), 30);
    EXPECT_EQ(copy->Height(), 15);
    copy->SetPixels(0, 0, 0xFF000000);
    // The new picture has the same size and the same pixels as the old one, so the refill must
    // come from the assignment itself and not from a comparison of sizes.
    auto picture = Picture();
    image->SetBitmap(picture.get());
    PaintAll();
    EXPECT_EQ(testkit::ArgbText(copy->Pixels(0, 0)), testkit::ArgbText(0xFF606060)) << "a changed bitmap refills the copy";
}

TEST_F(ImageObjectTest, EmptyBitmapDrawsNothingAndFiresNoEvents) {
    auto empty = MakeOwned<TvxBitmap>(0, 0);
    image->SetBitmap(empty.get());
    // The counter and handlers are attached after the empty bitmap is set, so the count covers
    // painting alone.
    int events = 0;
    image->SetOnViewportPainted([&](TObject*) { ++events; });
    image->SetOnBitmapRectChanged([&](TObject*) { ++events; });
    PaintAll();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(target->Pixels(20, 20), 0u);
}

TEST(ImageObjectDesignTest, DesignFrameIsDrawnOnlyAtDesignTimeForUnlockedImages) {
    TTestScene scene(60, 60);
    auto image = MakeOwned<TvxImage>();
    image->SetBounds(0, 0, 40, 30);
    scene.AddObject(image.get());
    // Paints once into an emptied call list and returns how many rectangles were outlined. The
    // outline sits half a pixel inside the 40 x 30 bounds, from 0.5 to 39.5 and 0.5 to 29.5, so a
    // line one pixel wide falls on whole pixels.
    auto frames = [&] {
        scene.Recording()->Calls.clear();
        scene.PaintRoots();
        int n = 0;
        for (const auto& call : scene.Recording()->Calls)
            if (call.Name == "DrawRect") {
                EXPECT_EQ(call.Rect, (TvxRect{0.5f, 0.5f, 39.5f, 29.5f}));
                ++n;
            }
        return n;
    };
    EXPECT_EQ(frames(), 0);
    scene.DesignTime = true;
    EXPECT_EQ(frames(), 1) << "an empty image still shows its frame";
    // The canvas is shared with whatever is drawn next, so the frame must not leave its dash
    // pattern behind.
    EXPECT_EQ(scene.Canvas()->StrokeDash(), vxDashSolid) << "the dash is reset";
    image->SetLocked(true);
    EXPECT_EQ(frames(), 0);
    scene.RemoveObject(image.get());
}

TEST_F(ImageObjectTest, EventsReportWhereThePictureLanded) {
    int painted = 0, rectChanged = 0;
    image->SetOnViewportPainted([&](TObject* sender) {
        EXPECT_EQ(sender, image.get());
        ++painted;
    });
    image->SetOnBitmapRectChanged([&](TObject*) { ++rectChanged; });
    image->SetWrapMode(vxImageOriginal);
    PaintAll();
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(rectChanged, 1);
    // At its original size the picture is wider than the 40-pixel image, and the rectangle reports
    // the full 48 without cutting it to the bounds.
    EXPECT_EQ(image->BitmapRect(), (TvxRect{0, 0, 48, 24}));
    // The second paint separates the two events: one reports each painting, the other a changed
    // place.
    PaintAll();
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(rectChanged, 1) << "same place: no change reported";
}

TEST_F(ImageObjectTest, OpacityAndBufferSettings) {
    // A value above 1 is cut to 1 when it is set.
    image->SetBitmapOpacity(1.5f);
    EXPECT_EQ(image->BitmapOpacity(), 1.0f);
    image->SetBitmapOpacity(0.5f);
    image->SetWrapMode(vxImageStretch);
    PaintAll();
    // Half opacity gives 0.5 * 255 = 127.5 for an opaque pixel; the tolerance of 2 allows for
    // rounding in the canvas.
    EXPECT_NEAR(static_cast<int>(target->Pixels(20, 10) >> 24), 128, 2);

    // Buffering makes a copy at the bitmap's own width of 48, apart from the scaled copy, and
    // switching it off frees that copy at once.
    image->SetIsBuffered(true);
    ASSERT_NE(image->CopyBitmap(), nullptr);
    EXPECT_EQ(image->CopyBitmap()->Width(), 48);
    image->SetIsBuffered(false);
    EXPECT_EQ(image->CopyBitmap(), nullptr);
}

TEST_F(ImageObjectTest, DataReadsTheBitmapAndTakesAPictureFile) {
    // The variant carries a pointer to the image's own bitmap and not a copy, so it is valid only
    // as long as that bitmap.
    Variant data = image->GetData();
    EXPECT_EQ(VariantToObject(data), image->Bitmap());

    // A picture file written by Cairo, read by name.
    const std::string file = (std::filesystem::temp_directory_path() / "zf_image_object_data.png").string();
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 7, 5);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        ASSERT_EQ(cairo_surface_write_to_png(s, file.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);
    }
    // A string is taken as a file name. The file is removed straight afterwards, so it must be
    // read completely within this call.
    image->SetData(Variant(file));
    std::filesystem::remove(file);
    EXPECT_EQ(image->Bitmap()->Width(), 7);
    EXPECT_EQ(testkit::ArgbText(image->Bitmap()->Pixels(3, 3)), testkit::ArgbText(0xFF336699));

    auto other = MakeOwned<TvxBitmap>(2, 3);
    // An object in the variant takes the other path: its bitmap replaces the one loaded from the
    // file, and the width goes from 7 to 2.
    image->SetData(ObjectToVariant(other.get()));
    EXPECT_EQ(image->Bitmap()->Width(), 2);
}

} // namespace
} // namespace zf
