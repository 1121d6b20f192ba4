#include <gtest/gtest.h>

#include "imaging/bitmap32.h"
#include "layout/graphics/drop_shadow.h"
#include "vector/core/bitmap.h"

namespace zf {
namespace {

constexpr uint32_t kPicture = 0xFF00FF00, kShadow = 0xFF3C3C3C, kWhite = 0xFFFFFFFF;

Owned<TvxBitmap> Green(int w, int h) {
    auto b = MakeOwned<TvxBitmap>(w, h);
    b->Clear(kPicture);
    return b;
}

int RedOf(uint32_t c) {
    return int((c >> 16) & 0xFF);
}

TEST(DropShadow, TheDefaultBandFadesOverTheRightAndBottomTenPixels) {
    auto b = Green(60, 40);
    TcvDropShadow shadow;
    shadow.Execute(b.get());
    EXPECT_EQ(b->Width(), 60);
    for (int y : {0, 15, 29}) {
        EXPECT_EQ(b->Pixels(50, y), kShadow) << y;
        EXPECT_EQ(b->Pixels(59, y), kWhite) << y;
        for (int x = 51; x < 60; ++x) EXPECT_GT(RedOf(b->Pixels(x, y)), RedOf(b->Pixels(x - 1, y))) << x;
        EXPECT_EQ(b->Pixels(49, y), kPicture);
    }
    // The bottom band falls from the top down, both ends mitred.
    EXPECT_EQ(b->Pixels(30, 30), kShadow);
    EXPECT_GT(RedOf(b->Pixels(30, 39)), 220);
    EXPECT_EQ(b->Pixels(50, 30), kShadow);  // the right end's opaque corner
    EXPECT_GT(RedOf(b->Pixels(59, 39)), 220);
    EXPECT_EQ(b->Pixels(9, 30), kShadow);   // the left end's opaque corner
    EXPECT_GT(RedOf(b->Pixels(0, 30)), 200);
    EXPECT_EQ(b->Pixels(30, 29), kPicture);
}

TEST(DropShadow, CenterShadowsAllFourSidesSymmetrically) {
    auto b = Green(60, 40);
    TcvDropShadow shadow;
    shadow.Direction = wdCenter;
    shadow.Execute(b.get());
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b->Pixels(x, 20), b->Pixels(59 - x, 20)) << x;
    // The top and bottom bands both fade outwards.
    EXPECT_GT(RedOf(b->Pixels(30, 0)), RedOf(b->Pixels(30, 5)));
    EXPECT_GT(RedOf(b->Pixels(30, 39)), RedOf(b->Pixels(30, 34)));
    EXPECT_EQ(b->Pixels(30, 20), kPicture);
}

TEST(DropShadow, InnerStripsAreNeverBlurredAndOpenEndsStayPlain) {
    auto inner = Green(60, 40), blurredInner = Green(60, 40), open = Green(60, 40);
    TcvDropShadow shadow;
    shadow.Position = spInner;
    shadow.Execute(inner.get());
    shadow.BlurFactor = 5;
    shadow.Execute(blurredInner.get());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(inner->Pixels(x, y), blurredInner->Pixels(x, y));
    shadow.BlurFactor = 0;
    shadow.EndStyle = sesOpen;
    shadow.Execute(open.get());
    // The bottom band's left end (mitred only when closed) is a plain ramp; its right end is always mitred.
    EXPECT_EQ(open->Pixels(0, 30), kShadow);
    EXPECT_NE(inner->Pixels(0, 30), kShadow);
    EXPECT_EQ(open->Pixels(59, 39), inner->Pixels(59, 39));
}

TEST(DropShadow, RoundedEndsStayInsideTheirSquare) {
    auto b = Green(60, 40);
    TcvDropShadow shadow;
    shadow.Style = ssRounded;
    shadow.YSize = 6;
    shadow.Execute(b.get());
    EXPECT_EQ(b->Pixels(30, 33), kPicture);
    EXPECT_EQ(b->Pixels(50, 34), kShadow);
    EXPECT_GT(RedOf(b->Pixels(59, 39)), 200);
}

TEST(DropShadow, AngleShadowEnlargesOrStaysInsideThePicture) {
    auto b = MakeOwned<TvxBitmap>(100, 100);
    b->Clear(0);
    b->ClearRect({25, 25, 75, 75}, 0xFFFF0000);
    TcvDropShadow shadow;
    shadow.XSize = 10;
    shadow.YSize = 4;
    shadow.ShadowColor = 0;
    auto target = MakeOwned<TvxBitmap>();
    shadow.DrawAngleShadow(b.get(), 45, true, target.get());
    ASSERT_EQ(target->Width(), 118);
    ASSERT_EQ(target->Height(), 118);
    EXPECT_EQ(target->Pixels(4 + 30, 4 + 30), 0xFFFF0000u);
    // 7 pixels right and down of the block's far corner, the shadow lies under nothing.
    EXPECT_GT(target->Pixels(4 + 74 + 6, 4 + 74 + 6) >> 24, 100u);
    EXPECT_EQ(target->Pixels(4 + 20, 4 + 20) >> 24, 0u);
    EXPECT_EQ(b->Width(), 100); // the picture itself untouched with a target
    // Without a target and outside: the picture keeps its size, the shadow shows where it is transparent.
    shadow.DrawAngleShadow(b.get(), 225, false);
    EXPECT_EQ(b->Width(), 100);
    EXPECT_GT(b->Pixels(22, 22) >> 24, 100u);
    EXPECT_EQ(b->Pixels(30, 30), 0xFFFF0000u);
}

} // namespace
} // namespace zf
