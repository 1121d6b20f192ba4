// Blending and masking with bitmaps and rectangles of different sizes: the source is scaled once through the
// canvas, masks are stretched; whole-bitmap Normal blending draws through the canvas; flattening onto a colour
// and alpha from a region.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/core/tests/value_stream_fixture.h"

namespace zf {
namespace {

using BitmapPtr = Owned<TvxBitmap>;

class BlendScaled : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
};

BitmapPtr FilledBitmap(int w, int h, TvxColor premultiplied) {
    BitmapPtr b = MakeOwned<TvxBitmap>(w, h);
    for (int k = 0; k < w * h; ++k) b->Bits()[k] = premultiplied;
    return b;
}

// An opaque picture whose red grows to the right and green downwards, with a darker square inside.
BitmapPtr Gradient(int w, int h) {
    BitmapPtr b = MakeOwned<TvxBitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TvxColor blue = (x > w / 4 && x < w / 2 && y > h / 4 && y < h / 2) ? 0x20 : 0xC0;
            b->SetPixels(x, y, 0xFF000000u | TvxColor(x * 255 / w) << 16 | TvxColor(y * 255 / h) << 8 | blue);
        }
    return b;
}

// The canvas's own scaled draw of the whole of source into a transparent bitmap of w x h.
BitmapPtr CanvasScaled(TvxBitmap* source, const TvxRect& SrcRect, int w, int h) {
    BitmapPtr scaled = MakeOwned<TvxBitmap>(w, h);
    scaled->Canvas()->DrawBitmap(source, SrcRect, scaled->BoundsRect(), 1.0f, false, 1);
    return scaled;
}

TEST_F(BlendScaled, BlendBitmapScalesTheSourceToTheDestination) {
    struct Case {
        TvxRect Src, Dst;
        TvxBlendMode Mode;
    };
    const Case cases[] = {
        {{0, 0, 100, 100}, {10, 10, 60, 60}, vxBlendMultiply}, // 100 x 100 into 50 x 50
        {{0, 0, 100, 100}, {10, 10, 60, 60}, vxBlendNormal},
        {{20, 30, 40, 40}, {0, 0, 60, 30}, vxBlendScreen},     // a part enlarged
    };
    BitmapPtr source = Gradient(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        BitmapPtr target = FilledBitmap(80, 80, 0xFF808080);
        target->BlendBitmap(source.get(), c.Src, c.Dst, 0.75f, c.Mode);
        const int left = int(c.Dst.Left), top = int(c.Dst.Top);
        BitmapPtr scaled = CanvasScaled(source.get(), c.Src, int(c.Dst.Right) - left, int(c.Dst.Bottom) - top);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool inside = x >= left && x < c.Dst.Right && y >= top && y < c.Dst.Bottom;
                const TvxColor wanted =
                    inside ? BlendColors(c.Mode, 0xFF808080, scaled->Pixels(x - left, y - top), 0.75f) : 0xFF808080;
                ASSERT_EQ(target->Pixels(x, y), wanted) << x << "," << y;
            }
    }
}

// A destination running past the target's edge is cut there: the visible part shows the same picture the
// whole scaled source would, not the whole source squeezed into what is visible.
TEST_F(BlendScaled, ADestinationCutAtTheEdgeIsClippedNotSqueezed) {
    BitmapPtr source = Gradient(100, 100);
    BitmapPtr target = FilledBitmap(80, 80, 0xFF808080);
    target->BlendBitmap(source.get(), {0, 0, 100, 100}, {40, 40, 90, 90}, 1.0f, vxBlendNormal);
    BitmapPtr whole = CanvasScaled(source.get(), {0, 0, 100, 100}, 50, 50);
    auto near = [](TvxColor a, TvxColor b) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 8) return false;
        return true;
    };
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            if (x < 40 || y < 40)
                ASSERT_EQ(target->Pixels(x, y), 0xFF808080u) << x << "," << y;
            else
                ASSERT_TRUE(near(target->Pixels(x, y), whole->Pixels(x - 40, y - 40))) << x << "," << y;
        }
}

TEST_F(BlendScaled, PutBitmapScalesBeforeBlending) {
    BitmapPtr source = Gradient(40, 40);
    source->SetBlendMode(vxBlendDarken);
    source->SetBlendOpacity(0.5f);
    BitmapPtr target = FilledBitmap(30, 30, 0xFFC0C0C0);
    source->PutBitmap(target.get(), {5, 5, 25, 25}, source->BoundsRect(), 1.0f, false);
    BitmapPtr scaled = CanvasScaled(source.get(), source->BoundsRect(), 20, 20);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 5 && x < 25 && y >= 5 && y < 25;
            const TvxColor wanted =
                inside ? BlendColors(vxBlendDarken, 0xFFC0C0C0, scaled->Pixels(x - 5, y - 5), 0.5f) : 0xFFC0C0C0;
            ASSERT_EQ(target->Pixels(x, y), wanted) << x << "," << y;
        }
}

// Over the whole bitmap, Normal is a draw: the source shows over transparent pixels too, without a report.
TEST_F(BlendScaled, WholeBitmapNormalDrawsOverTransparentPixels) {
    BitmapPtr target = MakeOwned<TvxBitmap>(4, 4);
    target->SetPixels(0, 0, 0xFF0000FF);
    BitmapPtr source = FilledBitmap(4, 4, 0x80800000);
    TChangeCount changes;
    target->SetOnChange(changes.Handler());
    target->BlendBitmap(source.get(), source->BoundsRect(), target->BoundsRect(), 1.0f, vxBlendNormal);
    EXPECT_EQ(target->Pixels(3, 3), 0x80800000u);
    EXPECT_EQ(target->Pixels(0, 0), 0xFF80007Fu); // half red over opaque blue
    EXPECT_EQ(changes.Count, 0);
}

// A 10 x 10 mask on a 100 x 100 picture: its left half keeps the picture, its right half clears it.
TEST_F(BlendScaled, MasksOfAnotherSizeAreStretched) {
    BitmapPtr mask = MakeOwned<TvxBitmap>(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) mask->SetPixels(x, y, x < 5 ? 0xFFFF0000 : 0xFF000000);

    BitmapPtr b = FilledBitmap(100, 100, 0xFF336699);
    b->ApplyMask(mask.get());
    EXPECT_EQ(b->Pixels(10, 50), 0xFF336699u);
    EXPECT_EQ(b->Pixels(40, 90), 0xFF336699u);
    EXPECT_EQ(b->Pixels(56, 0), 0u);
    EXPECT_EQ(b->Pixels(90, 50), 0u);

    b = FilledBitmap(100, 100, 0xFF336699);
    b->MaskToAlpha(mask.get());
    EXPECT_EQ(b->Pixels(10, 10) >> 24, 0xFFu);
    EXPECT_EQ(b->Pixels(90, 10) >> 24, 0u);

    b = FilledBitmap(100, 100, 0xFF336699);
    b->CopyAlpha(FilledBitmap(5, 5, 0x40000000).get());
    EXPECT_EQ(b->Pixels(50, 50), 0x40336699u);

    // A source of another size is put onto this size; the mask weighs it in.
    b = FilledBitmap(100, 100, 0xFF000000);
    b->BlendWithMask(FilledBitmap(20, 20, 0xFFFFFFFF).get(), mask.get());
    EXPECT_EQ(b->Pixels(10, 50), 0xFFFFFFFFu);
    EXPECT_EQ(b->Pixels(90, 50), 0xFF000000u);
}

TEST_F(BlendScaled, ReplaceAlphaFlattensOntoTheColour) {
    BitmapPtr b = MakeOwned<TvxBitmap>(3, 1);
    b->SetPixels(0, 0, 0x80800000); // half red
    b->SetPixels(1, 0, 0xFF00FF00);
    b->SetResourceName("kept?");
    TChangeCount changes;
    b->SetOnChange(changes.Handler());
    b->ReplaceAlpha(0xFFFFFFFF);
    const TvxColor halfRedOnWhite = b->Pixels(0, 0);
    EXPECT_EQ(halfRedOnWhite >> 24, 0xFFu);
    EXPECT_EQ((halfRedOnWhite >> 16) & 0xFF, 0xFFu);
    EXPECT_NEAR(int((halfRedOnWhite >> 8) & 0xFF), 127, 1);
    EXPECT_EQ(b->Pixels(1, 0), 0xFF00FF00u);
    EXPECT_EQ(b->Pixels(2, 0), 0xFFFFFFFFu);
    EXPECT_GE(changes.Count, 1);
}

TEST_F(BlendScaled, ClipRegionToAlphaByPointInRegion) {
    cairo_rectangle_int_t rects[2] = {{1, 1, 2, 1}, {0, 3, 1, 1}};
    cairo_region_t* region = cairo_region_create_rectangles(rects, 2);
    BitmapPtr b = FilledBitmap(4, 4, 0xFF102030);
    b->ClipRegionToAlpha(region, 0.5f, 0.0f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool in = (y == 1 && (x == 1 || x == 2)) || (x == 0 && y == 3);
            EXPECT_EQ(b->Pixels(x, y), in ? 0x7F102030u : 0x00102030u) << x << "," << y;
        }
    b->ClipRegionToAlpha(nullptr, 1.0f, 2.0f); // no region: everything outside, clamped to 1
    EXPECT_EQ(b->Pixels(1, 1), 0xFF102030u);
    cairo_region_destroy(region);
}

} // namespace
} // namespace zf
