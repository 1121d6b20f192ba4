// The effects: the room each asks for, the limits of their settings, and what their processing does to an
// object's image; and the bitmap's own drop shadow.
#include <gtest/gtest.h>

#include "vector/core/bitmap.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

class BitmapEffectsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because the bitmaps and effects below need the
    // paint kit started.
    static void SetUpTestSuite() { testing::StartPaintKit(); }
};

TEST_F(BitmapEffectsTest, RoomAroundTheObject) {
    const TvxRect r{0, 0, 100, 40};
    struct Case {
        const char* what;
        Owned<TvxEffect> effect;
        // The margin the effect reports, compared by its X alone. The rectangle beside it is
        // worked out from the object's 100 x 40: a glow of 13 gives -13 to 113 across and -13 to
        // 53 down.
        float offset;
        TvxRect rect;
    };
    // Made outside the table because it needs settings. Without softness it asks for no margin,
    // and direction 0 with distance 10 just moves the rectangle 10 to the right.
    auto shadow = MakeOwned<TvxShadowEffect>();
    shadow->SetSoftness(0);
    shadow->SetDirection(0);
    shadow->SetDistance(10);
    Case cases[] = {
        {"glow 0.4", Owned<TvxEffect>(MakeOwned<TvxGlowEffect>().release()), 13, {-13, -13, 113, 53}},
        {"shadow without softness", Owned<TvxEffect>(shadow.release()), 0, {10, 0, 110, 40}},
        {"blur 0.3", Owned<TvxEffect>(MakeOwned<TvxBlurEffect>().release()), 6, {-6, -6, 106, 46}},
        {"inner glow", Owned<TvxEffect>(MakeOwned<TvxInnerGlowEffect>().release()), 8, {-8, -8, 108, 48}},
        {"bevel", Owned<TvxEffect>(MakeOwned<TvxBevelEffect>().release()), 5, {-5, -5, 105, 45}},
        {"reflection below", Owned<TvxEffect>(MakeOwned<TvxReflectionEffect>().release()), 2, {-2, 38, 102, 82}},
    };
    for (Case& c : cases) {
        EXPECT_FLOAT_EQ(c.effect->GetOffset().X, c.offset) << c.what;
        // The reflection is the case that does not surround the object. Its strip is as high as
        // the object and lies below it, from 40 to 80, and a margin of 2 makes that 38 to 82.
        const TvxRect got = c.effect->GetRect(r);
        EXPECT_NEAR(got.Left, c.rect.Left, 1e-4) << c.what;
        EXPECT_NEAR(got.Top, c.rect.Top, 1e-4) << c.what;
        EXPECT_NEAR(got.Right, c.rect.Right, 1e-4) << c.what;
        EXPECT_NEAR(got.Bottom, c.rect.Bottom, 1e-4) << c.what;
    }
}

TEST_F(BitmapEffectsTest, SettingsAreLimitedNotRefused) {
    auto shadow = MakeOwned<TvxShadowEffect>();
    shadow->SetSoftness(5);
    EXPECT_FLOAT_EQ(shadow->Softness(), 3);
    shadow->SetOpacity(-1);
    EXPECT_FLOAT_EQ(shadow->Opacity(), 0);
    // Kept as it is: a negative distance is allowed, unlike a negative opacity, which becomes 0.
    shadow->SetDistance(-10);
    EXPECT_FLOAT_EQ(shadow->Distance(), -10);
    auto reflection = MakeOwned<TvxReflectionEffect>();
    reflection->SetLength(0);
    EXPECT_FLOAT_EQ(reflection->Length(), 0.1f);
    auto glow = MakeOwned<TvxGlowEffect>();
    EXPECT_EQ(glow->GlowColor(), "#FFFFD700");
    glow->SetGlowColor("#FF0000FF");
    EXPECT_EQ(glow->GlowColor(), "#FF0000FF");
}

TEST_F(BitmapEffectsTest, ShortReflectionClearsEveryRow) {
    auto reflection = MakeOwned<TvxReflectionEffect>();
    // A tenth of five rows is half a row, so no row of the reflection is left to show. The bitmap
    // starts out white, so any row that processing skips would stand out.
    reflection->SetLength(0.1f);
    auto b = MakeOwned<TvxBitmap>(3, 5);
    b->Clear(0xFFFFFFFF);
    reflection->ProcessEffect(nullptr, b.get(), 1);
    for (int y = 0; y < 5; ++y) EXPECT_EQ(b->Pixels(1, y), 0u) << y;

    reflection->SetLength(1);
    reflection->SetOpacity(1);
    auto c = MakeOwned<TvxBitmap>(1, 5);
    for (int y = 0; y < 5; ++y) c->SetPixels(0, y, 0xFF000000u | TvxColor(y));
    reflection->ProcessEffect(nullptr, c.get(), 1);
    EXPECT_EQ(c->Pixels(0, 0) >> 24, 255u) << "full opacity next to the object";
    // The fade runs from 255 in the first row to 0 in the last. The middle one of five rows is
    // halfway, 127.5, cut to 127.
    EXPECT_EQ(c->Pixels(0, 2) >> 24, 127u);
    EXPECT_EQ(c->Pixels(0, 4), 0u);
}

TEST_F(BitmapEffectsTest, QuietSettingsLeaveTheImage) {
    auto b = MakeOwned<TvxBitmap>(9, 9);
    b->SetPixels(4, 4, 0xFFFFFFFF);
    auto blur = MakeOwned<TvxBlurEffect>();
    blur->SetSoftness(0);
    blur->ProcessEffect(nullptr, b.get(), 1);
    // Works on the same bitmap as the blur, so the two checks at the end cover both effects: the
    // white pixel is unchanged and nothing has spread to its neighbour.
    auto bevel = MakeOwned<TvxBevelEffect>();
    bevel->SetSize(0);
    bevel->ProcessEffect(nullptr, b.get(), 1);
    EXPECT_EQ(b->Pixels(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(b->Pixels(3, 4), 0u);
}

TEST_F(BitmapEffectsTest, GlowSurroundsTheObjectButNotItsInside) {
    auto b = MakeOwned<TvxBitmap>(60, 60);
    // The square covers 20 to 40 both ways, so the point at 30,30 lies in its middle and the one
    // at 17,30 three pixels outside its left edge.
    b->ClearRect({20, 20, 40, 40}, 0xFFFFFFFF);
    auto glow = MakeOwned<TvxGlowEffect>();
    glow->ProcessEffect(nullptr, b.get(), 1);
    EXPECT_EQ(b->Pixels(30, 30) >> 24, 0u) << "knocked out where the object is opaque";
    EXPECT_GT(b->Pixels(17, 30) >> 24, 0u) << "glows just outside";
}

TEST_F(BitmapEffectsTest, BitmapShadowAnswersWhereToDrawIt) {
    auto b = MakeOwned<TvxBitmap>(40, 20);
    b->ClearRect({5, 5, 15, 15}, 0xFFFF0000);
    // Turns the bitmap itself into the shadow: the red is gone afterwards. A caller that still
    // needs the picture has to keep a copy. The distance of 10 comes back as an X of -10.
    const TvxPoint at = b->Shadow(1, 0, 10, 0, 0xFF000000);
    EXPECT_FLOAT_EQ(at.X, -10);
    EXPECT_FLOAT_EQ(at.Y, 0);
    EXPECT_EQ(b->Pixels(10, 10) & 0x00FFFFFF, 0u) << "a black silhouette";
    // The points at 3 and 17 lie about equally far outside the shape, which covers 5 to 15. Blur
    // alone would colour both, so the empty one shows the knock-out.
    EXPECT_EQ(b->Pixels(3, 10) >> 24, 0u) << "knocked out where the shape lies 10 further right";
    EXPECT_GT(b->Pixels(17, 10) >> 24, 0u) << "blurred beyond the shape";
}

TEST_F(BitmapEffectsTest, ShadowOfAnObjectPaintsUnderIt) {
    auto bitmap = MakeOwned<TvxBitmap>(80, 60);
    testing::TTestScene painted(bitmap.get());
    auto* box = Create<testing::TBox>(0xFFFFFFFF);
    box->SetBounds(10, 10, 40, 30);
    // An effect is attached by making it a child of the object it belongs to.
    auto* shadow = Create<TvxShadowEffect>();
    shadow->SetDistance(8);
    shadow->SetOpacity(1);
    shadow->SetParent(box);
    auto* root = Create<testing::TBox>(0);
    root->SetBounds(0, 0, 80, 60);
    box->SetParent(root); // effects are drawn by the parent's painting of its children
    painted.AddObject(root);
    testing::PaintScene(painted);
    EXPECT_TRUE(box->HasEffects());
    EXPECT_EQ(bitmap->Pixels(30, 25), 0xFFFFFFFFu) << "the object over its shadow";
    // The box ends at 50,40, so this point lies outside it and can get colour from the shadow
    // alone.
    const TvxColor under = bitmap->Pixels(53, 43);
    EXPECT_GT(under >> 24, 0u) << "the shadow falls to the lower right";
    EXPECT_EQ(bitmap->Pixels(2, 2), 0u);
    // Taken out of the scene before it is freed, since the scene lives on to the end of the test.
    // Freeing the root also frees the box and its shadow.
    painted.RemoveObject(root);
    root->Free();
}

} // namespace
} // namespace zf
