/*
 * Checks the bitmap transforms through their public properties and Apply, then the base class's
 * progress and look-up table. Two helpers make the source pictures: a flat fill, or one with a
 * distinct value per pixel so that a turn can be followed. Most transforms replace or rewrite the
 * bitmap they get, so a case that needs the original builds a second copy. Where integer rounding
 * decides a value, the expected number includes that loss.
 */
#include <gtest/gtest.h>

#include "layout/bitmap/layout_bitmap.h"
#include "layout/bitmap/transforms.h"

namespace zf {
namespace {

Owned<TcvBitmap32> Picture(int w, int h, TColor32 fill) {
    auto b = MakeOwned<TcvBitmap32>();
    b->SetSize(w, h);
    b->Clear(fill);
    return b;
}

// A picture whose every pixel is different, to follow pixels through a turn.
Owned<TcvBitmap32> Numbered(int w, int h) {
    auto b = Picture(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixel(x, y, 0xFF000000u | uint32_t(y * w + x));
    return b;
}

TEST(RotateTransform, FreeTurnsEnlargeToTheRoundedCornerBounds) {
    struct {
        double angle;
        int w, h;
    } cases[] = {{45, 106, 105}, {30, 111, 93}, {360, 100, 50}};
    for (auto c : cases) {
        auto b = Picture(100, 50, clWhite32);
        TcvRotateTransform t;
        t.SetAngle(c.angle);
        t.Apply(b.get());
        EXPECT_EQ(b->Width(), c.w) << c.angle;
        EXPECT_EQ(b->Height(), c.h) << c.angle;
    }
}

TEST(RotateTransform, QuarterTurnsAreExactAndAnglesAreNormalised) {
    auto source = Numbered(4, 3);
    auto b = Numbered(4, 3);
    TcvRotateTransform t;
    t.SetAngle(450);
    t.Apply(b.get());
    // Apply writes the reduced angle back into the property: 450 - 360 = 90.
    EXPECT_EQ(t.Angle(), 90);
    ASSERT_EQ(b->Width(), 3);
    ASSERT_EQ(b->Height(), 4);
    // A clockwise quarter turn sends (x, y) to (height - 1 - y, x), here with height 3.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(b->Pixel(3 - 1 - y, x), source->Pixel(x, y));
    t.SetAngle(-90);
    t.Apply(b.get());
    EXPECT_EQ(t.Angle(), 270);
    // The second turn acts on the result of the first, and 90 + 270 is a full circle, so the
    // source must come back unchanged.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(b->Bits()[i], source->Bits()[i]);
}

TEST(RotateTransform, TheBackgroundFillsTheNewCorners) {
    auto b = Picture(40, 40, 0xFF0000FF);
    TcvRotateTransform t;
    t.SetAngle(45);
    t.SetBackgroundColor(0x0000FF); // red in the low byte
    t.SetBackgroundAlpha(0);
    t.Apply(b.get());
    // The graphics colour keeps red in its low byte while the bitmap has it in bits 16 to 23, so
    // 0x0000FF shows up as 0x00FF0000 with alpha 0.
    EXPECT_EQ(b->Pixel(0, 0), 0x00FF0000u);
    EXPECT_EQ(b->Pixel(b->Width() / 2, b->Height() / 2), 0xFF0000FFu);
    t.SetSmooth(false);
    t.SetAngle(10);
    t.Apply(b.get());
    EXPECT_EQ(b->Pixel(b->Width() / 2, b->Height() / 2), 0xFF0000FFu);
}

TEST(GaussianBlur, OneWhitePixelBecomesASoftBlock) {
    auto b = Picture(7, 7, 0);
    b->SetPixel(3, 3, clWhite32);
    TcvGaussianBlurTransform blur;
    blur.SetRadius(1);
    blur.SetFixedRadius(true);
    blur.Apply(b.get());
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool inside = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1;
            // The row pass leaves alpha 255 / 3 = 85 and the column pass 85 / 3 = 28, which is
            // 0x1C. White survives because colours are weighted by alpha.
            EXPECT_EQ(b->Pixel(x, y), inside ? 0x1CFFFFFFu : 0u) << x << "," << y;
        }
}

TEST(GaussianBlur, ColoursComeBackThroughIntegerPremultiplication) {
    // After the first pass the pixel's alpha is 85, and 85 x 100 div 255 loses a third.
    auto b = Picture(5, 5, 0);
    b->SetPixel(2, 2, Color32(100, 100, 100));
    BoxBlur(b.get(), 1);
    // In the column pass 85 x 100 / 255 gives 33, and 255 x 33 / 85 gives 99. Alpha is 85 / 3 =
    // 28.
    EXPECT_EQ(b->Pixel(1, 3), Color32(99, 99, 99, 28));
    auto flat = Picture(5, 5, Color32(100, 100, 100));
    BoxBlur(flat.get(), 2);
    EXPECT_EQ(flat->Pixel(2, 2), Color32(100, 100, 100));
    auto clear = Picture(5, 5, 0x00FFFFFF);
    BoxBlur(clear.get(), 1);
    // Where the window holds no alpha at all the result is 0, so the hidden white is dropped.
    EXPECT_EQ(clear->Pixel(2, 2), 0u);
}

TEST(GaussianBlur, ARadiusOfTwoOnA1280PicturePassesFour) {
    auto a = Picture(1280, 960, 0);
    // Scatters opaque pixels with varied colours, one in 977, so that a wrong radius or a shifted
    // column would show.
    for (int i = 0; i < 1280 * 960; i += 977) a->Bits()[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    auto b = MakeOwned<TcvBitmap32>();
    b->Assign(a.get());
    TcvGaussianBlurTransform blur;
    EXPECT_EQ(blur.Radius(), 2.0);
    blur.Apply(a.get());
    // The longer side sets the scale: 1280 / 640 x 2 = 4.
    BoxBlur(b.get(), 4);
    for (int i = 0; i < 1280 * 960; ++i) ASSERT_EQ(a->Bits()[i], b->Bits()[i]) << i;
    blur.SetRadius(0);
    EXPECT_EQ(blur.Radius(), 1.28);
}

TEST(ResizeTransform, StretchesWithEachFilterAndSkipsTheSameSize) {
    using enum TcvInterpolationFilter;
    for (auto f : {ifBox, ifHermite, ifCosine, ifBSpline, ifLanczos3, ifMitchell, ifLinear, ifDraft}) {
        auto b = Picture(64, 48, 0xFF336699);
        TcvResizeTransform t;
        t.SetInterpolated(true);
        t.SetFilter(f);
        // One axis shrinks from 64 to 25 and the other grows from 48 to 97, so both directions are
        // covered for each filter.
        t.SetWidth(25);
        t.SetHeight(97);
        t.Apply(b.get());
        ASSERT_EQ(b->Width(), 25);
        ASSERT_EQ(b->Height(), 97);
        // A flat colour stays flat whatever the kernel.
        for (int i = 0; i < 25 * 97; ++i) ASSERT_EQ(b->Bits()[i], 0xFF336699u) << GetEnumName(f) << " " << i;
    }
    auto b = Picture(300, 200, clWhite32);
    // Serves as a marker: with an equal size Apply returns before it touches the bitmap, so the 5
    // must survive.
    b->SetResamplerKind(5);
    TcvResizeTransform same;
    same.SetWidth(300);
    same.SetHeight(200);
    same.Apply(b.get());
    EXPECT_EQ(b->ResamplerKind(), 5);
}

TEST(ResizeTransform, TransparentPixelsLendNoColour) {
    auto b = Picture(2, 1, 0x00FF0000);
    b->SetPixel(1, 0, 0xFF0000FF);
    TcvResizeTransform t;
    t.SetInterpolated(true);
    t.SetFilter(TcvInterpolationFilter::ifLinear);
    t.SetWidth(8);
    t.SetHeight(1);
    t.Apply(b.get());
    for (int x = 0; x < 8; ++x) {
        if (AlphaComponent(b->Pixel(x, 0)) > 0) {
            // The red neighbour has alpha 0, so any red in a visible pixel would mean that colours
            // were mixed without regard to alpha.
            EXPECT_EQ(b->Pixel(x, 0) & 0xFFFFFF, 0x0000FFu) << x;
        }
    }
}

TEST(DrawBitmapTransform, CentresStretchesAndTilesInsideTheArea) {
    auto pic = Picture(2, 2, 0xFFFF0000);
    pic->SetDrawMode(dmOpaque);
    auto dest = Picture(10, 10, 0);
    TcvDrawBitmapTransform t;
    t.SetGraphicBmp(pic.get());
    t.Apply(dest.get()); // all -1: the whole destination
    // The 2 x 2 picture starts at 10 / 2 - 2 / 2 = 4 and covers 4 and 5 on both axes.
    EXPECT_EQ(dest->Pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(dest->Pixel(3, 4), 0u);
    EXPECT_EQ(dest->ClipRect(), dest->BoundsRect());

    dest->Clear(0);
    t.SetDrawStyle(dsStretched);
    t.SetAreaLeft(2);
    t.SetAreaTop(2);
    t.SetAreaRight(6);
    t.SetAreaBottom(8);
    t.Apply(dest.get());
    // Stretching sets the kind on the picture itself, and it stays set after Apply.
    EXPECT_EQ(pic->ResamplerKind(), 2);
    EXPECT_EQ(dest->Pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(dest->Pixel(5, 7), 0xFFFF0000u);
    // Right and bottom are exclusive: the area ends at column 5 and row 7.
    EXPECT_EQ(dest->Pixel(6, 7), 0u);
    EXPECT_EQ(dest->Pixel(5, 8), 0u);

    dest->Clear(0);
    t.SetDrawStyle(dsTiled);
    t.Apply(dest.get());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(dest->Pixel(x, y), (x >= 2 && x < 6 && y >= 2 && y < 8) ? 0xFFFF0000u : 0u) << x << "," << y;

    // An empty picture tiles nothing and returns.
    auto empty = MakeOwned<TcvBitmap32>();
    t.SetGraphicBmp(empty.get());
    dest->Clear(0);
    t.Apply(dest.get());
    EXPECT_EQ(dest->Pixel(3, 3), 0u);
}

TEST(DrawBitmapTransform, FullOpacityKeepsThePicturesOwnBlendMode) {
    auto pic = Picture(1, 1, Color32(128, 128, 128));
    auto dest = Picture(1, 1, Color32(200, 200, 200));
    TcvDrawBitmapTransform t;
    t.SetGraphicBmp(pic.get());
    t.SetBlendMode(bmMultiply);
    t.Apply(dest.get());
    EXPECT_EQ(pic->BlendMode(), bmNormal);
    // Opacity is still 255, so the multiply mode is not handed to the picture and its grey simply
    // replaces the 200.
    EXPECT_EQ(dest->Pixel(0, 0), Color32(128, 128, 128));
    t.SetOpacity(254);
    dest->Clear(Color32(200, 200, 200));
    t.Apply(dest.get());
    EXPECT_EQ(pic->BlendMode(), bmMultiply);
    // Multiplying gives about 200 x 128 / 255 = 100, clearly below the 128 of a plain copy.
    EXPECT_LT(RedComponent(dest->Pixel(0, 0)), 128);
}

TEST(Transform, ProgressAndLookUpTable) {
    TcvTransform t;
    std::vector<int> seen;
    t.OnProgress = [&](TObject*, int p) { seen.push_back(p); };
    EXPECT_EQ(t.DoProgress(&t, 5, -1, 10, 0), 50);
    EXPECT_EQ(t.DoProgress(&t, 5, 50, 10, 0), 50);
    EXPECT_EQ(t.DoProgress(&t, 20, -1, 10, 0), 100);
    EXPECT_EQ(t.DoProgress(&t, 3, -1, 0, 0), 0);
    // The second call passed 50 as the last percentage and raised nothing. The position 20 was
    // clamped to 100, and the empty range gave 0.
    EXPECT_EQ(seen, (std::vector<int>{50, 100, 0}));

    std::array<double, 256> invert{};
    for (int i = 0; i < 256; ++i) invert[size_t(i)] = (255 - i) / 255.0;
    auto src = Picture(3, 2, Color32(10, 20, 30, 40));
    auto dst = MakeOwned<TcvBitmap32>();
    t.ApplyLUT(dst.get(), src.get(), true, 0, invert);
    EXPECT_EQ(dst->Pixel(2, 1), Color32(245, 235, 225, 40));
    t.ApplyLUT(dst.get(), src.get(), false, 100, invert);
    // Saturation doubles the distance from the middle 235: 255, 235, 215; made opaque.
    EXPECT_EQ(dst->Pixel(2, 1), Color32(255, 235, 215));
    EXPECT_EQ(seen.back(), 100);
}

} // namespace
} // namespace zf
