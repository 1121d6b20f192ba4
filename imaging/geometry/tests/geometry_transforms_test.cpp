/*
 * Tests the rotate, crop, resize and draw-bitmap transforms, and the angle normalisation, through
 * their public setters. Most cases build a small picture, set up a transform, call Apply, which
 * changes the picture in place, and then check its size or single pixels. Crop and turn results
 * can be traced back to their source because a chart pixel holds its own coordinates as colour.
 * Transform objects are reused within a test, so a setting stays in force until it is set again,
 * and the order of the steps matters.
 */
#include "imaging/geometry/geometry_transforms.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/exceptions.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/color.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

class GeometryTransforms : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the tests share one started kit and its
    // GDI+ part.
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
    // A picture whose pixel (x, y) encodes its own position.
    static Owned<TvxBitmap> Chart(int w, int h) {
        Owned<TvxBitmap> b = MakeOwned<TvxBitmap>(w, h);
        // Red holds x and green holds y, so reading a pixel back is exact only up to 255. At x =
        // 256 the extra bit falls into the alpha byte, which is already full, and red starts again
        // at 0.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b->SetPixels(x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8);
        return b;
    }
};

TEST_F(GeometryTransforms, AngleNormalisation) {
    // A negative remainder is lifted by 360: -450 leaves -90, giving 270. Whole turns keep their
    // sign's end of the range: 720 gives 360, but -360 gives 0.
    struct Case {
        float in, out;
    } cases[] = {{-450, 270}, {720, 360}, {-360, 0}, {-90, 270}, {90, 90}, {0, 0}, {360, 360}, {1e30f, std::fmod(1e30f, 360.0f)},
                 {-1e30f, std::fmod(-1e30f, 360.0f) + 360}, {725, 5}, {-725, 355}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(NormalizeRotateAngle(c.in), c.out) << c.in;
    // Infinity and NaN have no remainder by 360, so they must raise instead of yielding an angle.
    EXPECT_THROW(NormalizeRotateAngle(std::numeric_limits<float>::infinity()), ERangeError);
    EXPECT_THROW(NormalizeRotateAngle(std::nanf("")), ERangeError);
}

TEST_F(GeometryTransforms, Rotate) {
    Owned<TvxRotateTransform> rotate = MakeOwned<TvxRotateTransform>();
    Owned<TvxBitmap> b = Chart(4, 2);
    // Whole turns must leave the 4 x 2 picture as it is; a quarter turn would show here as a width
    // of 2.
    for (float angle : {720.0f, -360.0f, 0.0f}) {
        rotate->SetAngle(angle);
        rotate->Apply(b.get());
        EXPECT_EQ(b->Width(), 4) << angle;
    }
    // -450 is the same as 270, a quarter turn, so the sides swap from 4 x 2 to 2 x 4.
    rotate->SetAngle(-450);
    rotate->Apply(b.get());
    EXPECT_EQ(b->Width(), 2);
    EXPECT_EQ(b->Height(), 4);
    // A huge angle ends (and turns by its remainder).
    rotate->SetAngle(3.0e38f);
    // Near 3e38 neighbouring floats lie far more than 360 apart, so taking off 360 again and again
    // would never change the value.
    rotate->Apply(b.get());
    EXPECT_FALSE(b->IsEmpty());
}

TEST_F(GeometryTransforms, Crop) {
    Owned<TvxCropTransform> crop = MakeOwned<TvxCropTransform>();
    // Both edge pixels belong to the crop: 0.25 to 0.75 of 100 runs from 25 to 75, which is 51
    // pixels, and an area without extent still gives 1. A firstX of -1 leaves out the colour
    // check.
    struct Case {
        TvxRect area;
        int w, h;
        int firstX, firstY;
    } cases[] = {
        {{0.25f, 0.25f, 0.75f, 0.75f}, 51, 51, 25, 25},
        {{0.25f, 0.25f, 0.25f, 0.25f}, 1, 1, -1, -1},
        {{0, 0, 0, 0}, 1, 1, 0, 0},
        {{0.1f, 0, 0.5f, 0.5f}, 41, 51, 10, 0},
    };
    for (const Case& c : cases) {
        Owned<TvxBitmap> b = Chart(100, 100);
        crop->SetArea(c.area);
        crop->Apply(b.get());
        ASSERT_EQ(b->Width(), c.w);
        ASSERT_EQ(b->Height(), c.h);
        if (c.firstX < 0) continue;
        TvxColor first = b->Pixels(0, 0);
        EXPECT_NEAR(int(vxRedComponent(first)), c.firstX, 1);
        EXPECT_NEAR(int(vxGreenComponent(first)), c.firstY, 1);
    }
    // AreaRight 0.7 of 300 pixels ends at 210, not 209.
    Owned<TvxBitmap> wide = Chart(255, 10);
    wide->SetSize(300, 10);
    // As a float 0.7 is slightly too small, and its exact product with 300 is about 209.999996,
    // which plain truncation would turn into 209. With both ends counted, 0 to 210 makes 211.
    crop->SetArea({0, 0, 0.7f, 0.5f});
    crop->Apply(wide.get());
    EXPECT_EQ(wide->Width(), 211);
    // A region whose right edge lies left of its left edge gives an empty picture.
    Owned<TvxBitmap> b = Chart(100, 100);
    crop->SetArea({0.6f, 0.1f, 0.2f, 0.5f});
    crop->Apply(b.get());
    EXPECT_TRUE(b->IsEmpty());

    // At an angle of -90 (270) the crop of the whole area keeps the turned picture's size.
    Owned<TvxBitmap> turned = Chart(40, 20);
    crop->SetArea({0, 0, 1, 1});
    crop->SetCropAngle(-90);
    crop->Apply(turned.get());
    EXPECT_NEAR(turned->Width(), 21, 1);
    EXPECT_NEAR(turned->Height(), 41, 1);
    // A quarter of the picture at 90 degrees: the turned quarter, from the turned picture's matching corner.
    Owned<TvxBitmap> quarter = Chart(40, 20);
    crop->SetArea({0, 0, 0.5f, 0.5f});
    crop->SetCropAngle(90);
    crop->Apply(quarter.get());
    EXPECT_NEAR(quarter->Width(), 11, 1);
    EXPECT_NEAR(quarter->Height(), 21, 1);
    // A clockwise quarter turn brings the source's (0, 0) to the top right, so the pixel one step
    // in from that corner must have both coordinates near 1.
    EXPECT_NEAR(int(vxRedComponent(quarter->Pixels(quarter->Width() - 2, 1))), 1, 2);
    EXPECT_NEAR(int(vxGreenComponent(quarter->Pixels(quarter->Width() - 2, 1))), 1, 2);
}

// A crop of ±1e6 from a picture's camera-raw settings, a .dop, a .cos or a recipe: refused with the reason
// before anything is allocated, the picture untouched (also when the crop is turned).
TEST_F(GeometryTransforms, CropFarBeyondThePictureIsRefused) {
    Owned<TvxCropTransform> crop = MakeOwned<TvxCropTransform>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In turn: too large on all sides, in width only, in height beyond any 32-bit integer, and a
    // side that is not a number.
    const TvxRect areas[] = {{-1e6f, -1e6f, 1e6f, 1e6f}, {0, 0, 1e6f, 1}, {0, 0, 1, 3e9f}, {0, 0, nan, 1}};
    for (float angle : {0.0f, 30.0f}) {
        for (const TvxRect& area : areas) {
            // Turned, a side that is no number drops out of the box of the turned corners.
            if (angle != 0 && std::isnan(area.Right)) continue;
            SCOPED_TRACE(std::to_string(angle) + ": " + std::to_string(area.Right));
            Owned<TvxBitmap> b = Chart(100, 80);
            // The last pixel, together with the size, shows that the refused crop left the picture
            // alone.
            const TvxColor corner = b->Pixels(99, 79);
            crop->SetArea(area);
            crop->SetCropAngle(angle);
            EXPECT_THROW(crop->Apply(b.get()), EPictureTooLarge);
            EXPECT_EQ(b->Width(), 100);
            EXPECT_EQ(b->Height(), 80);
            EXPECT_EQ(b->Pixels(99, 79), corner);
        }
    }
}

TEST_F(GeometryTransforms, Resize) {
    Owned<TvxResizeTransform> resize = MakeOwned<TvxResizeTransform>();
    Owned<TvxBitmap> b = Chart(300, 200);
    TvxColor before = b->Pixels(123, 45);
    resize->SetInterpolated(false);
    resize->SetFilter(ifLanczos3);
    // No target size has been set yet, so Apply must keep the pixels even though a filter is
    // chosen.
    resize->Apply(b.get());
    EXPECT_EQ(b->Pixels(123, 45), before);
    // 300 x 200 to 30 x 10 changes the proportions, so both sides must be taken as given.
    resize->SetWidth(30);
    resize->SetHeight(10);
    resize->Apply(b.get());
    EXPECT_EQ(b->Width(), 30);
    EXPECT_EQ(b->Height(), 10);
}

TEST_F(GeometryTransforms, DrawBitmap) {
    Owned<TvxBitmap> graphic = MakeOwned<TvxBitmap>(10, 10);
    graphic->Clear(0xFFFF0000);
    Owned<TvxDrawBitmapTransform> draw = MakeOwned<TvxDrawBitmapTransform>();
    Owned<TvxBitmap> dest = MakeOwned<TvxBitmap>(100, 50);
    dest->Clear(0xFF000000);
    draw->Apply(dest.get());
    EXPECT_EQ(dest->Pixels(50, 25), 0xFF000000u) << "no graphic, nothing drawn";
    draw->SetGraphicBmp(graphic.get());
    draw->Apply(dest.get());
    // The default style centres the graphic at its own size: (100 - 10) / 2 = 45 and (50 - 10) / 2
    // = 20, so it covers 45..54 by 20..29. The next checks take its two opposite corners and the
    // pixels just outside.
    EXPECT_EQ(dest->Pixels(45, 20), 0xFFFF0000u);
    EXPECT_EQ(dest->Pixels(54, 29), 0xFFFF0000u);
    EXPECT_EQ(dest->Pixels(44, 20), 0xFF000000u);
    EXPECT_EQ(dest->Pixels(55, 30), 0xFF000000u);

    dest->Clear(0xFF000000);
    draw->SetDrawStyle(dsStretched);
    draw->SetArea({0, 0, 20, 20});
    draw->Apply(dest.get());
    // Unstretched, the 10 x 10 graphic could not cover both this pixel and the area's origin.
    EXPECT_EQ(dest->Pixels(18, 18), 0xFFFF0000u);
    EXPECT_EQ(dest->Pixels(25, 5), 0xFF000000u);

    // Without this clear the stretched copy would still cover (0, 0), and the tiled check there
    // would prove nothing.
    dest->Clear(0xFF000000);
    draw->SetDrawStyle(dsTiled);
    // With -1 on all four sides the tiles must reach from the first pixel to the last.
    draw->SetArea({-1, -1, -1, -1});
    draw->Apply(dest.get());
    EXPECT_EQ(dest->Pixels(99, 49), 0xFFFF0000u);
    EXPECT_EQ(dest->Pixels(0, 0), 0xFFFF0000u);
    Owned<TvxBitmap> empty = MakeOwned<TvxBitmap>();
    draw->SetGraphicBmp(empty.get());
    // Nothing is compared afterwards: the step passes when tiling with a 0 x 0 graphic returns
    // without an exception.
    draw->Apply(dest.get());
}

} // namespace
} // namespace zf
