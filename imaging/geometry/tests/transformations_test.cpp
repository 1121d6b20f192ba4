#include "imaging/geometry/transformations.h"

#include <cmath>

#include <gtest/gtest.h>

#include "vector/core/bitmap.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

class Transformations : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VxKitInit(); }
    // Pixel (x, y) encodes its own position.
    static Owned<TvxBitmap> Chart(int w, int h) {
        Owned<TvxBitmap> b = MakeOwned<TvxBitmap>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b->SetPixels(x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 7);
        return b;
    }
};

// Counts the sample calls and answers with the position it was asked for.
class TRecordingSampler : public TvxCustomSampler {
public:
    TvxColor GetSampleInt(int32_t X, int32_t Y) override {
        ++IntCalls;
        return 0xFF000000u | uint32_t(X & 255) << 16 | uint32_t(Y & 255) << 8;
    }
    TvxColor GetSampleFloat(float X, float Y) override {
        LastX = X;
        LastY = Y;
        return 0;
    }
    int IntCalls = 0;
    float LastX = NAN, LastY = NAN;
};

TvxPoint Reverse(TvxTransformation& t, float x, float y) {
    return t.ReverseTransform(TvxPoint{x, y});
}

TEST_F(Transformations, AffineMappingsActInCallOrder) {
    Owned<TvxAffineTransformation> t = MakeOwned<TvxAffineTransformation>();
    EXPECT_EQ(t->Transform(TvxPoint{12.5f, -3}), (TvxPoint{12.5f, -3}));
    t->Skew(0.5f, 0);
    EXPECT_EQ(t->Transform(TvxPoint{0, 10}), (TvxPoint{5, 10}));
    t->Translate(0, 10);
    EXPECT_EQ(t->Transform(TvxPoint{0, 0}), (TvxPoint{0, 10}));
    t->Clear();
    t->Translate(0, 10);
    t->Skew(0.5f, 0);
    EXPECT_EQ(t->Transform(TvxPoint{0, 0}), (TvxPoint{5, 10}));
    // The reverse undoes the forward, also after a change made once the transformation was prepared.
    EXPECT_EQ(Reverse(*t, 5, 10), (TvxPoint{0, 0}));
    t->Translate(3, 0);
    EXPECT_EQ(Reverse(*t, 8, 10), (TvxPoint{0, 0}));
    EXPECT_EQ(t->ReverseTransform(TPoint{8, 10}), (TPoint{0, 0}));
}

TEST_F(Transformations, TranslatedPictureKeepsItsSizeAndMovesInside) {
    Owned<TvxAffineTransformation> t = MakeOwned<TvxAffineTransformation>();
    t->Translate(10, 5);
    EXPECT_EQ(t->GetTransformedBounds(TvxRect{0, 0, 100, 50}), (TvxRect{10, 5, 110, 55}));
    Owned<TvxBitmap> b = Chart(100, 50);
    b->SetBlendOpacity(0.5f);
    b->ApplyTransformation(t.get());
    ASSERT_EQ(b->Width(), 100);
    ASSERT_EQ(b->Height(), 50);
    EXPECT_EQ(b->Pixels(9, 20), 0u);
    EXPECT_EQ(b->Pixels(30, 4), 0u);
    Owned<TvxBitmap> src = Chart(100, 50);
    for (int y = 5; y < 50; y += 7)
        for (int x = 10; x < 100; x += 9) EXPECT_EQ(b->Pixels(x, y), src->Pixels(x - 10, y - 5)) << x << "," << y;
    // The picture's own blend settings survive its transformation.
    EXPECT_FLOAT_EQ(b->BlendOpacity(), 0.5f);
}

TEST_F(Transformations, PerspectiveCornersAndIdentity) {
    Owned<TvxPerspectiveTransformation> p = MakeOwned<TvxPerspectiveTransformation>();
    p->SetSrcRect(TvxRect{0, 0, 40, 30});
    // A quadrilateral that is no parallelogram: SrcRect's corners land exactly on it, and back.
    const TvxPoint quad[4] = {{3, 2}, {37, 6}, {31, 29}, {5, 24}};
    p->SetP0(quad[0]);
    p->SetP1(quad[1]);
    p->SetP2(quad[2]);
    p->SetP3(quad[3]);
    const TvxPoint corners[4] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    for (int i = 0; i < 4; ++i) {
        TvxPoint f = p->Transform(corners[i]);
        EXPECT_NEAR(f.X, quad[i].X, 1e-4) << i;
        EXPECT_NEAR(f.Y, quad[i].Y, 1e-4) << i;
        TvxPoint r = p->ReverseTransform(quad[i]);
        EXPECT_NEAR(r.X, corners[i].X, 1e-3) << i;
        EXPECT_NEAR(r.Y, corners[i].Y, 1e-3) << i;
    }
    EXPECT_EQ(p->GetTransformedBounds(TvxRect{}), (TvxRect{3, 2, 37, 29}));

    // Corners at SrcRect give the picture back, pixel for pixel.
    Owned<TvxBitmap> b = Chart(40, 30), original = Chart(40, 30);
    p->SetP0({0, 0});
    p->SetP1({40, 0});
    p->SetP2({40, 30});
    p->SetP3({0, 30});
    b->ApplyTransformation(p.get());
    ASSERT_EQ(b->Width(), 40);
    ASSERT_EQ(b->Height(), 30);
    for (int i = 0; i < 40 * 30; ++i) ASSERT_EQ(b->Bits()[i], original->Bits()[i]) << i;

    // P1, P2, P3 on one line (and no parallelogram): an all-zero matrix.
    const TvxPoint skewed[4] = {{5, 7}, {10, 0}, {20, 0}, {30, 0}};
    EXPECT_EQ(TvxPerspectiveTransformation::UnitSquareMatrix(skewed), (TvxMatrix{0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Applying such a matrix ends in a picture of the corners' bounds, without a fault.
    p->SetP0(skewed[0]);
    p->SetP1(skewed[1]);
    p->SetP2(skewed[2]);
    p->SetP3(skewed[3]);
    Owned<TvxBitmap> c = Chart(40, 30);
    c->ApplyTransformation(p.get());
    EXPECT_EQ(c->Width(), 25);
}

TEST_F(Transformations, SamplersAndErrors) {
    Owned<TvxTransformation> base = MakeOwned<TvxTransformation>();
    try {
        Reverse(*base, 1, 1);
        ADD_FAILURE() << "no exception";
    } catch (const ETransformationNotImplemented& e) {
        EXPECT_EQ(e.Message(), "Reverse transformation is not implemented in TvxTransformation.");
    }
    try {
        base->Transform(TPoint{1, 1});
        ADD_FAILURE() << "no exception";
    } catch (const ETransformationNotImplemented& e) {
        EXPECT_EQ(e.Message(), "Forward transformation is not implemented in TvxTransformation.");
    }

    Owned<TvxAffineTransformation> identity = MakeOwned<TvxAffineTransformation>();
    TRecordingSampler recorder;
    Owned<TvxTransformationSampler> s = MakeOwned<TvxTransformationSampler>(&recorder, identity.get());
    s->PrepareSampling();
    s->GetSampleFloat(3, 4);
    EXPECT_FLOAT_EQ(recorder.LastX, 3);
    EXPECT_FLOAT_EQ(recorder.LastY, 4);
    EXPECT_FALSE(s->HasBounds());
    s->FinalizeSampling();

    Owned<TvxTransformationSampler> empty = MakeOwned<TvxTransformationSampler>(nullptr, identity.get());
    for (auto call : {+[](TvxTransformationSampler* x) { x->PrepareSampling(); },
                      +[](TvxTransformationSampler* x) { x->FinalizeSampling(); },
                      +[](TvxTransformationSampler* x) { x->HasBounds(); },
                      +[](TvxTransformationSampler* x) { x->GetSampleBounds(); }}) {
        try {
            call(empty.get());
            ADD_FAILURE() << "no exception";
        } catch (const ESamplerException& e) {
            EXPECT_EQ(e.Message(), "Sampler is nil");
        }
    }
}

// A sampler or transformation freed by its owner reads nil where it was given, and is never reached.
TEST_F(Transformations, FreedSamplersAndTransformationsAreForgotten) {
    auto* recorder = new TRecordingSampler;
    auto* shift = Create<TvxAffineTransformation>();
    shift->Translate(2, 0);
    Owned<TvxTransformationSampler> s = MakeOwned<TvxTransformationSampler>(recorder, shift);
    Owned<TvxRegularRasterizer> regular = MakeOwned<TvxRegularRasterizer>();
    regular->SetSampler(s.get());
    s->PrepareSampling();
    s->GetSampleFloat(3, 4);
    EXPECT_FLOAT_EQ(recorder->LastX, 1);
    // The samples read what the operation took; a caller that frees a source between its calls takes
    // them again (as the script bindings do before each call).
    shift->Free();
    EXPECT_EQ(s->Transformation(), nullptr);
    s->RetakeSources();
    EXPECT_THROW(s->GetSampleFloat(3, 4), ESamplerException);
    recorder->Free();
    EXPECT_EQ(s->Sampler(), nullptr);
    s->RetakeSources();
    EXPECT_THROW(s->GetSampleInt(0, 0), ESamplerException);
    s.reset();
    EXPECT_EQ(regular->Sampler(), nullptr);
    Owned<TvxBitmap> dst = MakeOwned<TvxBitmap>(3, 2);
    regular->Rasterize(dst.get(), dst->BoundsRect());
    EXPECT_EQ(dst->Pixels(0, 0), 0u);
}

TEST_F(Transformations, Rasterizers) {
    Owned<TvxBitmap> dst = MakeOwned<TvxBitmap>(5, 3);
    TRecordingSampler recorder;
    Owned<TvxRegularRasterizer> regular = MakeOwned<TvxRegularRasterizer>();
    regular->Rasterize(dst.get(), dst->BoundsRect()); // no sampler: nothing
    EXPECT_EQ(dst->Pixels(0, 0), 0u);
    regular->SetSampler(&recorder);
    regular->Rasterize(dst.get(), dst->BoundsRect());
    EXPECT_EQ(recorder.IntCalls, 15);
    Owned<TvxBitmap> expected = MakeOwned<TvxBitmap>(5, 3);
    expected->Assign(dst.get());

    Owned<TvxProgressiveRasterizer> progressive = MakeOwned<TvxProgressiveRasterizer>();
    progressive->SetSampler(&recorder);
    progressive->SetSteps(0);
    recorder.IntCalls = 0;
    dst->Clear(0);
    progressive->Rasterize(dst.get(), dst->BoundsRect());
    EXPECT_EQ(recorder.IntCalls, 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(dst->Bits()[i], expected->Bits()[i]) << i;

    // Steps 1: a first pass of 2 x 2 blocks (6 samples on 5 x 3), then every other pixel gets its own.
    progressive->SetSteps(1);
    recorder.IntCalls = 0;
    dst->Clear(0);
    progressive->Rasterize(dst.get(), dst->BoundsRect());
    EXPECT_GE(recorder.IntCalls, 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(dst->Bits()[i], expected->Bits()[i]) << i;

    // Blocks wider than the picture and steps out of range stay inside and still end exact.
    for (int steps : {-3, 3, 40}) {
        progressive->SetSteps(steps);
        EXPECT_GE(progressive->Steps(), 0);
        EXPECT_LE(progressive->Steps(), 30);
        Owned<TvxBitmap> thin = MakeOwned<TvxBitmap>(3, 7);
        progressive->Rasterize(thin.get(), thin->BoundsRect());
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(thin->Pixels(x, y), 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8) << steps;
    }
    // Only the part of the destination rectangle inside the bitmap is drawn.
    Owned<TvxBitmap> part = MakeOwned<TvxBitmap>(4, 4);
    regular->Rasterize(part.get(), TvxRect{2, 1, 10, 3});
    EXPECT_EQ(part->Pixels(1, 1), 0u);
    EXPECT_EQ(part->Pixels(3, 2), 0xFF030200u);
    EXPECT_EQ(part->Pixels(3, 3), 0u);
    // Combine information: transparent drawing leaves pixels whose sample is the transparent colour.
    TvxCombineInfo info;
    info.DrawMode = vxDrawTransparent;
    info.TransparentColor = 0xFF000000u;
    part->Clear(0xFF112233u);
    regular->Rasterize(part.get(), part->BoundsRect(), info);
    EXPECT_EQ(part->Pixels(0, 0), 0xFF112233u);
    EXPECT_EQ(part->Pixels(1, 0), 0xFF010000u);
}

TEST_F(Transformations, HugeTransformedBoundsAreRefused) {
    Owned<TvxPerspectiveTransformation> p = MakeOwned<TvxPerspectiveTransformation>();
    p->SetP1({1e7f, 0});
    p->SetP2({1e7f, 1e7f});
    p->SetP3({0, 1e7f});
    Owned<TvxBitmap> b = Chart(4, 4);
    EXPECT_THROW(b->ApplyTransformation(p.get()), Exception);
    EXPECT_EQ(b->Width(), 4);
    // A transformation of an empty source rectangle gives an empty picture.
    Owned<TvxAffineTransformation> a = MakeOwned<TvxAffineTransformation>();
    ApplyTransformationTo(b.get(), a.get());
    EXPECT_TRUE(b->IsEmpty());
    ApplyTransformationTo(nullptr, a.get());
    ApplyTransformationTo(b.get(), nullptr);
}

} // namespace
} // namespace zf
