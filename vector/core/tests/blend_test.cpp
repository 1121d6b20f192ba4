// Blending bitmaps into each other, silhouette fills and the alpha and channel operations.

#include <gtest/gtest.h>

#include <vector>

#include "vector/core/bitmap.h"
#include "vector/core/tests/value_stream_fixture.h"

namespace zf {
namespace {

using BitmapPtr = Owned<TvxBitmap>;

// Four different bytes, in a colour that none of the sources blended over it use, so both a stray
// write and a swapped channel show up in a comparison.
constexpr TvxColor Sentinel = 0xFF0A0B0C;

// Fills through Bits() as one run of w * h pixels, which relies on the rows lying end to end. The
// colour is stored as given, so a translucent one must already be multiplied by its alpha: half
// red is 0x80800000, not 0x80FF0000.
BitmapPtr Filled(int w, int h, TvxColor premultiplied) {
    BitmapPtr b = MakeOwned<TvxBitmap>(w, h);
    for (int k = 0; k < w * h; ++k) b->Bits()[k] = premultiplied;
    return b;
}

// Every pixel of b is inside's value within [left, right) x [top, bottom) and the sentinel elsewhere.
void ExpectOnlyRect(TvxBitmap* b, int left, int top, int right, int bottom, TvxColor inside) {
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) {
            // Right and bottom are exclusive, so an empty rectangle such as 0,0,0,0 matches no
            // pixel: the whole bitmap must then hold the sentinel and the value of inside is not
            // compared.
            const bool in = x >= left && x < right && y >= top && y < bottom;
            EXPECT_EQ(b->Pixels(x, y), in ? inside : Sentinel) << "pixel " << x << "," << y;
        }
}

TEST(BlendBitmap, WritesOnlyInsideItsRectangle) {
    struct TCase {
        TvxRect Src, Dst;
        int Left, Top, Right, Bottom; // the pixels that must change
    };
    // In the rows that write something, source and destination have equal sizes, so nothing is
    // scaled and clipping alone decides the result. In the second row 6..10 is cut to 6..8 by the
    // 8 x 8 destination.
    const TCase cases[] = {
        {{1, 1, 4, 4}, {2, 3, 5, 6}, 2, 3, 5, 6},     // inside both bitmaps: not a row or column more
        {{0, 0, 4, 4}, {6, 6, 10, 10}, 6, 6, 8, 8},   // destination clipped at the right and bottom
        {{5, 5, 8, 8}, {0, 0, 3, 3}, 0, 0, 3, 3},     // source at the source's last row and column
        {{0, 0, 3, 3}, {-1, -1, 2, 2}, 0, 0, 2, 2},   // destination clipped at the left and top
        {{0, 0, 2, 5}, {4, 1, 6, 6}, 4, 1, 6, 6},     // tall and narrow
        {{0, 0, 3, 3}, {8, 8, 12, 12}, 0, 0, 0, 0},   // outside the destination: nothing
    };
    BitmapPtr source = Filled(8, 8, 0xFFFFFFFF);
    for (const TCase& c : cases) {
        // A new destination for each case, or pixels written for an earlier row would be taken for
        // stray writes.
        BitmapPtr dest = Filled(8, 8, Sentinel);
        dest->BlendBitmap(source.get(), c.Src, c.Dst, 1.0f, vxBlendNormal);
        ExpectOnlyRect(dest.get(), c.Left, c.Top, c.Right, c.Bottom, 0xFFFFFFFF);
    }
}

TEST(BlendBitmap, TakesSourcePixelsFromSourceRectangle) {
    BitmapPtr source = MakeOwned<TvxBitmap>(4, 4);
    // Each pixel's low byte is its own index, y * 4 + x. The source rectangle starts at (2, 1), so
    // the first pixel taken is 1 * 4 + 2 = 6, and its second row starts at 2 * 4 + 2 = 10.
    for (int k = 0; k < 16; ++k) source->Bits()[k] = 0xFF000000u | uint32_t(k);
    BitmapPtr dest = Filled(4, 4, Sentinel);
    dest->BlendBitmap(source.get(), {2, 1, 4, 3}, {0, 0, 2, 2}, 1.0f, vxBlendNormal);
    EXPECT_EQ(dest->Pixels(0, 0), 0xFF000006u);
    EXPECT_EQ(dest->Pixels(1, 0), 0xFF000007u);
    EXPECT_EQ(dest->Pixels(0, 1), 0xFF00000Au);
    EXPECT_EQ(dest->Pixels(1, 1), 0xFF00000Bu);
    // The pixels just right of and just below the 2 x 2 destination.
    EXPECT_EQ(dest->Pixels(2, 0), Sentinel);
    EXPECT_EQ(dest->Pixels(0, 2), Sentinel);
}

TEST(BlendBitmap, WholeBitmapNotifiesForModesOtherThanNormal) {
    BitmapPtr source = Filled(3, 2, 0xFF808080);
    BitmapPtr dest = Filled(3, 2, 0xFFFFFFFF);
    TChangeCount changes;
    dest->SetOnChange(changes.Handler());
    dest->BlendBitmap(source.get(), source->BoundsRect(), dest->BoundsRect(), 1.0f, vxBlendNormal);
    EXPECT_EQ(changes.Count, 0);
    EXPECT_EQ(dest->Pixels(2, 1), 0xFF808080u);
    // The Normal blend above has left dest at 0x80 grey, so both factors of the product are 128.
    // Against the white it started with, the result would be 0x80 instead of 0x40.
    dest->BlendBitmap(source.get(), source->BoundsRect(), dest->BoundsRect(), 1.0f, vxBlendMultiply);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(dest->Pixels(0, 0), 0xFF404040u); // 128 * 128 / 255 = 64.25
}

TEST(BlendBitmap, AlphaOnlyChannelsChangeOnlyAlpha) {
    BitmapPtr source = Filled(2, 2, 0xFF102030);
    BitmapPtr dest = Filled(2, 2, 0xFF405060);
    // Clear limited to the alpha channel takes alpha to 0 but leaves the colour bytes unscaled, so
    // colour may end up larger than alpha.
    dest->BlendBitmap(source.get(), source->BoundsRect(), dest->BoundsRect(), 1.0f, vxBlendClear,
                      TvxColorChannels{vxChannelAlpha});
    EXPECT_EQ(dest->Pixels(1, 1), 0x00405060u);
    // The same through a rectangle that covers only part of the bitmap; the corner outside it
    // keeps its alpha.
    dest = Filled(4, 4, 0xFF405060);
    dest->BlendBitmap(source.get(), {0, 0, 2, 2}, {1, 1, 3, 3}, 1.0f, vxBlendClear, TvxColorChannels{vxChannelAlpha});
    EXPECT_EQ(dest->Pixels(1, 1), 0x00405060u);
    EXPECT_EQ(dest->Pixels(0, 0), 0xFF405060u);
}

TEST(BlendBitmap, NilEmptyAndEmptyRectanglesDoNothing) {
    BitmapPtr dest = Filled(2, 2, Sentinel);
    BitmapPtr empty = MakeOwned<TvxBitmap>();
    BitmapPtr source = Filled(2, 2, 0xFFFFFFFF);
    dest->BlendBitmap(nullptr, {0, 0, 2, 2}, {0, 0, 2, 2}, 1.0f, vxBlendNormal);
    dest->BlendBitmap(empty.get(), {0, 0, 2, 2}, {0, 0, 2, 2}, 1.0f, vxBlendNormal);
    // A source of zero width, then a destination of zero area. The other arguments are usable, so
    // the empty rectangle is what stops the blend.
    dest->BlendBitmap(source.get(), {0, 0, 0, 2}, {0, 0, 2, 2}, 1.0f, vxBlendNormal);
    dest->BlendBitmap(source.get(), {0, 0, 2, 2}, {1, 1, 1, 1}, 1.0f, vxBlendNormal);
    ExpectOnlyRect(dest.get(), 0, 0, 0, 0, 0);
}

TEST(PutBitmap, UsesOwnModeAndBothOpacitiesAndSparesTransparentPixels) {
    BitmapPtr target = MakeOwned<TvxBitmap>(2, 1);
    // Pixel 0 stays fully transparent and pixel 1 is white, so one call shows both the spared and
    // the blended case.
    target->SetPixels(1, 0, 0xFFFFFFFF);
    BitmapPtr layer = Filled(2, 1, 0xFF808080);
    layer->SetBlendMode(vxBlendMultiply);
    layer->SetBlendOpacity(0.5f);
    // The layer's own 0.5 counts although the call passes 1.0. The opacity first pulls the grey
    // towards white, to 191, and multiplying that by white leaves it at 0xBF.
    layer->PutWholeBitmap(target.get(), false, 1.0f);
    EXPECT_EQ(target->Pixels(0, 0), 0u);
    EXPECT_EQ(target->Pixels(1, 0), 0xFFBFBFBFu); // s' = Trunc (128 * 0.5 + 255 * 0.5) = 191
    BitmapPtr wide = Filled(3, 1, Sentinel);
    BitmapPtr one = Filled(1, 1, 0xFFFFFFFF);
    one->SetBlendMode(vxBlendNormal);
    // Offset 1 puts the single pixel in the middle column, so a write on either side would show.
    one->PutBitmapOffset(wide.get(), false, 1, 0, 1.0f);
    EXPECT_EQ(wide->Pixels(0, 0), Sentinel);
    EXPECT_EQ(wide->Pixels(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(wide->Pixels(2, 0), Sentinel);
}

TEST(FillColor, SilhouetteUnderExistingAlpha) {
    // The flag matters for the fully transparent pixel only: true leaves it at 0, false fills it
    // opaque. A pixel with some alpha keeps that alpha and takes the colour scaled by it, 255 *
    // 128 / 255 = 0x80 for pixel 0.
    for (bool keep : {true, false}) {
        BitmapPtr b = MakeOwned<TvxBitmap>(3, 1);
        b->SetPixels(0, 0, 0x80102030);
        b->SetPixels(1, 0, 0xFF102030);
        TChangeCount changes;
        b->SetOnChange(changes.Handler());
        b->FillColor(0xFFFF0000, keep);
        EXPECT_EQ(b->Pixels(0, 0), 0x80800000u);
        EXPECT_EQ(b->Pixels(1, 0), 0xFFFF0000u);
        EXPECT_EQ(b->Pixels(2, 0), keep ? 0u : 0xFFFF0000u);
        EXPECT_EQ(changes.Count, 1);
    }
    BitmapPtr b = Filled(4, 4, Sentinel);
    // Fractional edges are cut down, 1.7 to 1 and 3.9 to 3, and the right one is exclusive.
    // Rounding to nearest would give 2 and 4, missing column 1 and filling column 3.
    b->FillColorRect({1.7f, 1, 3.9f, 2}, 0xFF00FF00, true); // columns 1..2 of row 1
    EXPECT_EQ(b->Pixels(1, 1), 0xFF00FF00u);
    EXPECT_EQ(b->Pixels(2, 1), 0xFF00FF00u);
    EXPECT_EQ(b->Pixels(3, 1), Sentinel);
    EXPECT_EQ(b->Pixels(1, 2), Sentinel);
}

TEST(AlphaOperations, ShiftAlpha) {
    BitmapPtr b = MakeOwned<TvxBitmap>(3, 1);
    b->SetPixels(0, 0, 0xFF336699);
    b->SetPixels(1, 0, 0x64000000);
    // Alpha becomes 255 - 128 = 127 and the colour follows with fractions dropped: 0x66 is 102,
    // 102 * 127 / 255 = 50.8, stored as 0x32. Pixel 1 has alpha 100, which would go to -28 and
    // stops at 0.
    b->ShiftAlpha(-0.5f); // Round (-127.5) = -128
    EXPECT_EQ(b->Pixels(0, 0), 0x7F19324Cu);
    EXPECT_EQ(b->Pixels(1, 0), 0u);
    EXPECT_EQ(b->Pixels(2, 0), 0u);
    // The sum stops at 255. The pixel has no colour left to bring back, so it comes out black.
    b->ShiftAlpha(2);
    EXPECT_EQ(b->Pixels(2, 0), 0xFF000000u);
}

// Un-premultiplying and premultiplying again must give the pixel back: a shift by nothing changes nothing,
// and inverting a half-transparent grey twice gives it back.
TEST(AlphaOperations, ShiftAndInvertKeepTheColourOfHalfTransparentPixels) {
    // Rounding matters most where a colour sits just below its alpha. 127 at alpha 128 has to
    // become straight 254, since 254 * 128 / 255 = 127.5 drops back to 127, while 253 would come
    // back as 126.
    const TvxColor pixels[] = {0x80808080, 0x807F7F7F, 0x01010101, 0xFE102030, 0x40400010, 0xC0BFBF00};
    BitmapPtr b = MakeOwned<TvxBitmap>(int(std::size(pixels)), 1);
    for (int x = 0; x < int(std::size(pixels)); ++x) b->SetPixels(x, 0, pixels[x]);
    // Repeated so that an error of one in each pass would add up.
    for (int round = 0; round < 3; ++round) b->ShiftAlpha(0);
    for (int x = 0; x < int(std::size(pixels)); ++x) EXPECT_EQ(b->Pixels(x, 0), pixels[x]) << x;
    b->InvertAlpha();
    EXPECT_EQ(b->Pixels(0, 0), 0x7F7F7F7Fu); // straight 255 grey at alpha 127
    b->InvertAlpha();
    EXPECT_EQ(b->Pixels(0, 0), 0x80808080u);
    b->SetPixels(0, 0, 0x807F7F7F);
    b->ShiftAlpha(0.5f); // alpha 128 + 128 = 255: the straight colour 254 shows
    EXPECT_EQ(b->Pixels(0, 0), 0xFFFEFEFEu);
}

TEST(AlphaOperations, ResetInvertRemoveAndRect) {
    BitmapPtr b = MakeOwned<TvxBitmap>(2, 1);
    b->SetPixels(0, 0, 0xFF336699);
    // Alpha 255 turns to 0 and the premultiplied colour goes with it; the untouched transparent
    // pixel turns opaque black.
    b->InvertAlpha();
    EXPECT_EQ(b->Pixels(0, 0), 0u);
    EXPECT_EQ(b->Pixels(1, 0), 0xFF000000u);
    b->SetPixels(0, 0, 0x80800000);
    b->RemoveAlpha(); // the straight colour of 128 at alpha 128 is 255, not the 254 of a float division
    EXPECT_EQ(b->Pixels(0, 0), 0xFFFF0000u);
    // ResetAlpha overwrites the alpha byte alone: 0.5 * 255 = 127.5 is cut to 0x7F, and red stays
    // at 0xFF instead of being scaled down.
    b->ResetAlpha(0.5f);
    EXPECT_EQ(b->Pixels(0, 0), 0x7FFF0000u);
    // An alpha above 1 is held at 1.
    b->ResetAlpha(7);
    EXPECT_EQ(b->Pixels(1, 0), 0xFF000000u);

    BitmapPtr r = Filled(4, 4, 0xFF102030);
    // Outside the rectangle 0.25 * 255 = 63.75 is cut to 0x3F; the colour bytes stay as they are
    // on both sides.
    r->RectToAlpha({1, 1, 2, 2}, 1.0f, 0.25f); // edges inclusive
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Closed on all four sides, so ExpectOnlyRect with its exclusive right and bottom does
            // not fit here.
            const bool in = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(r->Pixels(x, y), in ? 0xFF102030u : 0x3F102030u) << x << "," << y;
        }
}

TEST(AlphaOperations, Masks) {
    BitmapPtr mask = MakeOwned<TvxBitmap>(3, 1);
    // A mask pixel weighs by its red times its alpha: alpha 0x80 with full red and alpha 0xFF with
    // red 0x80 both come to 128.
    mask->SetPixels(0, 0, 0x80FF0000);
    mask->SetPixels(1, 0, 0xFF800000);
    BitmapPtr b = Filled(3, 1, 0xFF336699);
    b->MaskToAlpha(mask.get());
    EXPECT_EQ(b->Pixels(0, 0), 0x80336699u);
    EXPECT_EQ(b->Pixels(1, 0), 0x80336699u);
    EXPECT_EQ(b->Pixels(2, 0), 0xFF336699u); // mask alpha 0: kept

    b = Filled(3, 1, 0xFF336699);
    mask->SetPixels(2, 0, 0xFF000000); // weight 0 clears
    // ApplyMask scales the colour along with the alpha, where MaskToAlpha sets alpha alone: 0x99
    // is 153, 153 * 128 / 255 = 76.8, stored as 0x4C.
    b->ApplyMask(mask.get());
    EXPECT_EQ(b->Pixels(1, 0), 0x8019334Cu);
    EXPECT_EQ(b->Pixels(2, 0), 0u);

    b = Filled(3, 1, 0xFF336699);
    b->CopyAlpha(mask.get());
    EXPECT_EQ(b->Pixels(0, 0), 0x80336699u);

    BitmapPtr own = Filled(1, 1, 0xFF000000);
    BitmapPtr other = Filled(1, 1, 0xFFFFFFFF);
    BitmapPtr half = Filled(1, 1, 0xFF800000);
    // White weighed in at 128 over black gives 255 * 128 / 255 = 128 in each colour.
    own->BlendWithMask(other.get(), half.get());
    EXPECT_EQ(own->Pixels(0, 0), 0xFF808080u);

    // Nil or empty masks change nothing and report nothing; so does a source of another size for the panes.
    BitmapPtr small = Filled(1, 1, 0xFF000000);
    BitmapPtr empty = MakeOwned<TvxBitmap>();
    BitmapPtr target = Filled(2, 2, 0xFF336699);
    TChangeCount changes;
    target->SetOnChange(changes.Handler());
    target->MaskToAlpha(empty.get());
    target->MaskToAlpha(nullptr);
    target->CopyAlpha(empty.get());
    target->ApplyMask(nullptr);
    // First the mask is empty, then the source is nil; either one alone is enough to stop the
    // blend.
    target->BlendWithMask(small.get(), empty.get());
    target->BlendWithMask(nullptr, small.get());
    // 1 x 1 against 2 x 2: the panes need a source of equal size.
    target->CopyColorPanes(small.get(), vxAllChannels);
    EXPECT_EQ(changes.Count, 0);
    EXPECT_EQ(target->Pixels(1, 1), 0xFF336699u);
}

TEST(AlphaOperations, SaveAndKnockOutMask) {
    BitmapPtr b = Filled(2, 1, 0xFF336699);
    b->SetPixels(0, 0, 0x80800000);
    // One alpha byte for each pixel, in pixel order, without the colour.
    const std::vector<uint8_t> mask = b->SaveAlphaMask();
    EXPECT_EQ(mask, (std::vector<uint8_t>{0x80, 0xFF}));
    BitmapPtr shadow = Filled(2, 1, 0xFF336699);
    // The offset moves the mask to the right, so pixel x reads byte x - 1. A byte of 255 clears
    // the pixel, and a position outside the mask leaves it alone.
    shadow->KnockOutAlphaMask({255, 0}, 1, 0); // pixel 1 looks at mask byte 0; pixel 0 at none
    EXPECT_EQ(shadow->Pixels(0, 0), 0xFF336699u);
    EXPECT_EQ(shadow->Pixels(1, 0), 0u);
}

TEST(ChannelOperations, ExtractAndCopyPanes) {
    BitmapPtr b = Filled(1, 1, 0xFF112233);
    b->ExtractColorPanes({vxChannelRed, vxChannelAlpha});
    EXPECT_EQ(b->Pixels(0, 0), 0xFF110000u);
    b = Filled(1, 1, 0xFF112233);
    // Pane 0 is red here, so 0x11 is written over green and blue.
    b->CopyColorPane(0, {vxChannelGreen, vxChannelBlue});
    EXPECT_EQ(b->Pixels(0, 0), 0xFF111111u);
    // An index that names no pane sets the chosen channel to 0.
    b->CopyColorPane(7, {vxChannelRed});
    EXPECT_EQ(b->Pixels(0, 0), 0xFF001111u);
    BitmapPtr other = Filled(1, 1, 0x80AABBCC);
    // Red 0x00 and green 0x11 remain from the steps above, and the colour is not rescaled to the
    // new alpha.
    b->CopyColorPanes(other.get(), {vxChannelBlue, vxChannelAlpha});
    EXPECT_EQ(b->Pixels(0, 0), 0x800011CCu);
}

} // namespace
} // namespace zf
