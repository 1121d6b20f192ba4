/*
 * Checks warps and distortions against values worked out from their formulas. ReverseWarp and
 * ForwardWarp change u and v in place, in units where the source rectangle spans -1 to 1 around
 * its centre, while ReverseTransform takes and returns points in picture coordinates. The reverse
 * direction tells where a destination point reads its colour. Point tests therefore set a source
 * rectangle first, and the last test sends whole bitmaps through ApplyTransformation.
 */
#include "imaging/geometry/warps.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "vector/core/bitmap.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

class Warps : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the kit is ready before a bitmap or
    // transformation is created.
    static void SetUpTestSuite() { VxKitInit(); }
};

// The default rectangle puts the centre at (50, 25) with half sizes 50 and 25, the numbers the
// expectations below build on.
template <class T> Owned<T> Prepared(TvxRect r = TvxRect{0, 0, 100, 50}) {
    Owned<T> t = MakeOwned<T>();
    t->SetSrcRect(r);
    t->PrepareTransform();
    return t;
}

TEST_F(Warps, CylindricalWarp) {
    Owned<TvxCylindricalVWarpTransformation> w = MakeOwned<TvxCylindricalVWarpTransformation>();
    float u = 0, v = 0.4f;
    w->ReverseWarp(u, v);
    EXPECT_FLOAT_EQ(u, 0);
    EXPECT_FLOAT_EQ(v, 0.4f);
    u = 0.5f, v = 0.4f;
    // v is divided by cos(0.5 * pi / 2), so 0.4 becomes about 0.566. With u = 0, as above, the
    // cosine is 1 and v stays.
    w->ReverseWarp(u, v);
    EXPECT_NEAR(u, 0.02f, 1e-6);
    EXPECT_NEAR(v, 0.4f / std::cos(std::numbers::pi / 4), 1e-6);
    w->SetParam(0);
    EXPECT_EQ(w->Param(), 1);
    w->SetParam(250);
    EXPECT_EQ(w->Param(), 100);
    float a = 0.3f, b = 0.3f;
    // This warp has only the reverse direction; asking for the forward one throws instead of
    // returning the point unchanged.
    EXPECT_THROW(w->ForwardWarp(a, b), EAbstractError);
}

TEST_F(Warps, RadialWarpsKeepTheCentre) {
    std::vector<Owned<TvxCustomWarpTransformation>> warps;
    warps.emplace_back(MakeOwned<TvxWideLensWarpTransformation>());
    warps.emplace_back(MakeOwned<TvxPowerWarpTransformation>());
    warps.emplace_back(MakeOwned<TvxSqrRadialWarpTransformation>());
    warps.emplace_back(MakeOwned<TvxSinRadialWarpTransformation>());
    warps.emplace_back(MakeOwned<TvxInvSinRadialWarpTransformation>());
    warps.emplace_back(MakeOwned<TvxModestLensWarpTransformation>());
    for (auto& w : warps) {
        w->SetSrcRect(TvxRect{0, 0, 100, 50});
        // The centre is radius 0, where a formula dividing by the radius could yield NaN;
        // EXPECT_NEAR fails on NaN too.
        TvxPoint c = w->ReverseTransform(TvxPoint{50, 25});
        EXPECT_NEAR(c.X, 50, 1e-4) << w->ClassName();
        EXPECT_NEAR(c.Y, 25, 1e-4) << w->ClassName();
    }
}

TEST_F(Warps, CartesianAndRadialDirections) {
    TvxSquareWarpTransformation square;
    float u = -0.25f, v = 0.25f;
    // Forward takes the square root of the magnitude and keeps the sign: -0.25 gives -0.5, and
    // squaring brings it back.
    square.ForwardWarp(u, v);
    EXPECT_FLOAT_EQ(u, -0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    square.ReverseWarp(u, v);
    EXPECT_FLOAT_EQ(u, -0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);

    // Each warp with both directions returns its starting point, within single precision.
    std::vector<Owned<TvxCustomWarpTransformation>> pairs;
    pairs.emplace_back(MakeOwned<TvxSinWarpTransformation>());
    pairs.emplace_back(MakeOwned<TvxInvSinCartesianWarpTransformation>());
    pairs.emplace_back(MakeOwned<TvxSqrRadialWarpTransformation>());
    pairs.emplace_back(MakeOwned<TvxSinRadialWarpTransformation>());
    pairs.emplace_back(MakeOwned<TvxInvSinRadialWarpTransformation>());
    pairs.emplace_back(MakeOwned<TvxPowerWarpTransformation>());
    for (auto& w : pairs)
        for (auto [u0, v0] : {std::pair{0.3f, -0.2f}, std::pair{-0.6f, 0.1f}, std::pair{0.05f, 0.5f}}) {
            float a = u0, b = v0;
            w->ReverseWarp(a, b);
            w->ForwardWarp(a, b);
            EXPECT_NEAR(a, u0, 1e-5) << w->ClassName();
            EXPECT_NEAR(b, v0, 1e-5) << w->ClassName();
        }

    // The modest lens sends points it cannot map to the top-left corner.
    TvxModestLensWarpTransformation modest;
    modest.SetParam(0);
    float x = 2.5f, y = 0; // c = 2, so u / c reaches beyond 1
    // 2.5 / 2 = 1.25 is out of range, so both coordinates become -1, including y, which started at
    // 0.
    modest.ReverseWarp(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST_F(Warps, WideLensPreparesAgainForANewParam) {
    Owned<TvxWideLensWarpTransformation> w = Prepared<TvxWideLensWarpTransformation>();
    TvxPoint before = w->ReverseTransform(TvxPoint{80, 25});
    // x = 80 is u = (80 - 50) / 50 = 0.6, so the result is about 104.4, outside the picture:
    // reverse results aren't clamped to the source.
    EXPECT_NEAR(before.X, 50 + 50 * 0.3f * std::sinh(0.6f / 0.3f), 1e-3);
    // The parameter is a divisor inside sinh, so a value this close to zero is not taken over and
    // 0.3 remains.
    w->SetParam(0.0000001f);
    EXPECT_FLOAT_EQ(w->Param(), 0.3f);
    w->SetParam(1);
    EXPECT_FALSE(w->TransformValid());
    // No explicit PrepareTransform here: the reverse call must notice the invalid state itself. A
    // stale 0.3 would give 104.4 instead of about 81.8.
    TvxPoint after = w->ReverseTransform(TvxPoint{80, 25});
    EXPECT_NEAR(after.X, 50 + 50 * std::sinh(0.6f), 1e-3);
}

TEST_F(Warps, Distortions) {
    // Fish eye: 0 still bends (factor 0.1); points at or beyond MinR stay.
    Owned<TvxFishEyeTransformation> fish = Prepared<TvxFishEyeTransformation>();
    fish->SetFishEye(0);
    TvxPoint p = fish->ReverseTransform(TvxPoint{60, 25});
    // Xr = 10 * 0.5 = 5, MinR = 25: f = asin(5 / 25) * (25 * 2 / pi) / 5 * 0.1.
    const double f = std::asin(0.2) * (25 * 2 / std::numbers::pi) / 5 * 0.1;
    // f is about 0.064, so the point lands near 50.32.
    EXPECT_NEAR(p.X, 50 + 5 * f, 1e-4);
    EXPECT_EQ(fish->ReverseTransform(TvxPoint{50, 0}), (TvxPoint{50, 0}));
    fish->SetFishEye(500);
    EXPECT_EQ(fish->FishEye(), 100);

    Owned<TvxTwirlTransformation> twirl = Prepared<TvxTwirlTransformation>();
    // Half pi as single precision rounds it, because the bounds are compared exactly. m is about
    // 78.54, which puts the left edge near -28.54.
    const float m = 50 * 1.5707963705062866f;
    EXPECT_EQ(twirl->GetTransformedBounds(TvxRect{0, 0, 100, 50}), (TvxRect{50 - m, 25 - m, 50 + m, 25 + m}));
    TvxPoint centre = twirl->ReverseTransform(TvxPoint{50, 25});
    EXPECT_NEAR(centre.X, 50, 1e-4);

    Owned<TvxDisturbanceTransformation> noise = Prepared<TvxDisturbanceTransformation>();
    EXPECT_EQ(noise->GetTransformedBounds(TvxRect{0, 0, 10, 10}), (TvxRect{-1, -1, 11, 11}));
    for (int i = 0; i < 50; ++i) {
        // The same point is asked repeatedly so that the limit of 25 / 8 = 3.125 per axis holds
        // over many calls, not just one.
        TvxPoint q = noise->ReverseTransform(TvxPoint{5, 5});
        EXPECT_LE(std::fabs(q.X - 5), 25.0f / 8);
        EXPECT_LE(std::fabs(q.Y - 5), 25.0f / 8);
    }
    Owned<TvxBloatTransformation> bloat = Prepared<TvxBloatTransformation>();
    // At the picture's edges the sines vanish: nothing moves there.
    EXPECT_EQ(bloat->ReverseTransform(TvxPoint{0, 20}), (TvxPoint{0, 20}));
}

TEST_F(Warps, AppliedWarpsKeepThePictureSize) {
    std::vector<Owned<TvxTransformation>> all;
    all.emplace_back(MakeOwned<TvxCylindricalHWarpTransformation>());
    all.emplace_back(MakeOwned<TvxWideLensWarpTransformation>());
    all.emplace_back(MakeOwned<TvxModestLensWarpTransformation>());
    all.emplace_back(MakeOwned<TvxSinWarpTransformation>());
    all.emplace_back(MakeOwned<TvxFishEyeTransformation>());
    all.emplace_back(MakeOwned<TvxBloatTransformation>());
    for (auto& t : all) {
        Owned<TvxBitmap> b = MakeOwned<TvxBitmap>(30, 20);
        // With a single colour, resampling inside the picture cannot change a pixel, so the centre
        // check doesn't depend on how far each warp moves it.
        b->Clear(0xFF336699u);
        b->ApplyTransformation(t.get());
        EXPECT_EQ(b->Width(), 30) << t->ClassName();
        EXPECT_EQ(b->Height(), 20) << t->ClassName();
        // The centre pixel still shows the picture.
        EXPECT_EQ(b->Pixels(15, 10), 0xFF336699u) << t->ClassName();
    }
    // A zero-size source rectangle divides by nothing harmful: an empty picture.
    Owned<TvxBitmap> empty = MakeOwned<TvxBitmap>(0, 5);
    Owned<TvxSinWarpTransformation> sine = MakeOwned<TvxSinWarpTransformation>();
    empty->ApplyTransformation(sine.get());
    EXPECT_TRUE(empty->IsEmpty());
}

} // namespace
} // namespace zf
