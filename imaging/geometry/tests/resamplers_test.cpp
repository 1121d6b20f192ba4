#include "imaging/geometry/resamplers.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"
#include "vector/core/color_tables.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

class Resamplers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VxKitInit(); }
};

uint8_t Ch(TvxColor c, int shift) {
    return uint8_t(c >> shift);
}

// An opaque chart with smooth ramps, hard edges and a fine checker block, made to show kernel differences.
// Its levels stay within 30..225, so that no overshoot of a kernel with negative lobes reaches 0 or 255.
Owned<TvxBitmap> Chart(int w, int h) {
    Owned<TvxBitmap> b = MakeOwned<TvxBitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t r = 30 + uint32_t(x * 195 / (w - 1)), g = 30 + uint32_t(y * 195 / (h - 1));
            uint32_t bl = ((x / 7 + y / 5) & 1) ? 200 : 50;
            if (x > w / 2 && y > h / 2) r = g = ((x + y) & 1) ? 215 : 40;
            b->SetPixels(x, y, 0xFF000000u | r << 16 | g << 8 | bl);
        }
    return b;
}

TEST_F(Resamplers, KernelValuesAndSetters) {
    TvxBoxKernel box;
    EXPECT_EQ(box.Filter(0.5f), 1);
    EXPECT_EQ(box.Filter(-0.5f), 1);
    EXPECT_EQ(box.Filter(0.5001f), 0);
    TvxLinearKernel linear;
    EXPECT_EQ(linear.Filter(-1), 0);
    EXPECT_EQ(linear.Filter(1), 0);
    EXPECT_FLOAT_EQ(linear.Filter(0.25f), 0.75f);

    Owned<TvxLanczosKernel> lanczos = MakeOwned<TvxLanczosKernel>();
    lanczos->SetWidth(20);
    EXPECT_EQ(lanczos->Width(), 16);
    EXPECT_EQ(lanczos->GetWidth(), 16);
    Owned<TvxAlbrechtKernel> albrecht = MakeOwned<TvxAlbrechtKernel>();
    EXPECT_EQ(albrecht->Terms(), 7);
    albrecht->SetTerms(1);
    EXPECT_EQ(albrecht->Terms(), 2);
    albrecht->SetTerms(12);
    EXPECT_EQ(albrecht->Terms(), 11);
    // Each coefficient row sums to 1, so the window is 1 at the centre.
    for (int terms = 2; terms <= 11; ++terms) {
        albrecht->SetTerms(terms);
        EXPECT_NEAR(albrecht->Window(0), 1, 1e-6) << terms;
    }
    Owned<TvxGaussianKernel> gauss = MakeOwned<TvxGaussianKernel>();
    gauss->SetSigma(0);
    EXPECT_FLOAT_EQ(gauss->Sigma(), 1.33f);
    gauss->SetSigma(2);
    EXPECT_FLOAT_EQ(gauss->Sigma(), 2);
    EXPECT_FLOAT_EQ(gauss->SigmaReciprocalLn2(), float(-std::log(2.0) / 2));
    Owned<TvxSinshKernel> sinsh = MakeOwned<TvxSinshKernel>();
    sinsh->SetCoeff(0);
    EXPECT_FLOAT_EQ(sinsh->Coeff(), 0.5f);

    // A setter tells the observer only of a real change.
    TvxNotifyPersistent observer;
    int changes = 0;
    observer.SetOnChanged([&](TObject*) { ++changes; });
    lanczos->Observer = &observer;
    lanczos->SetWidth(4);
    lanczos->SetWidth(4);
    EXPECT_EQ(changes, 1);
}

TEST_F(Resamplers, InterpolatingKernelsPassThroughTheirSamples) {
    // Kernels that interpolate are 1 at 0 and 0 at the other whole positions; the smoothing ones are not.
    for (TClass cls : TvxKernelResampler::KernelClasses()) {
        Owned<TvxCustomKernel> k(static_cast<TvxCustomKernel*>(CreateInstance(cls)));
        const std::string name = cls->ClassName;
        if (name == "TvxSplineKernel" || name == "TvxMitchellKernel" || name == "TvxSinshKernel") continue;
        EXPECT_NEAR(k->Filter(0), 1, 1e-6) << name;
        for (int x = 1; x <= 3; ++x) {
            EXPECT_NEAR(k->Filter(float(x)), 0, 1e-6) << name << " at " << x;
            EXPECT_NEAR(k->Filter(float(-x)), 0, 1e-6) << name << " at " << -x;
        }
    }
    EXPECT_NEAR(TvxSplineKernel().Filter(0), 2.0 / 3, 1e-6);
    EXPECT_NEAR(TvxMitchellKernel().Filter(0), 16.0 / 18, 1e-6);
}

TEST_F(Resamplers, EveryWeightRowSumsTo256) {
    for (TClass cls : TvxKernelResampler::KernelClasses()) {
        for (int32_t tableSize : {2, 7, 32, 100}) {
            Owned<TvxKernelResampler> r = MakeOwned<TvxKernelResampler>();
            r->SetKernelClassName(cls->ClassName);
            r->SetTableSize(tableSize);
            r->PrepareSampling();
            TvxIntegerMap* table = r->WeightTable();
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->Height(), tableSize + 1);
            EXPECT_EQ(table->Width(), 2 * int(std::ceil(r->Kernel()->GetWidth())) + 1);
            for (int row = 0; row < table->Height(); ++row) {
                int sum = 0;
                for (int k = 0; k < table->Width(); ++k) sum += table->Value(k, row);
                EXPECT_EQ(sum, 256) << cls->ClassName << " size " << tableSize << " row " << row;
            }
            r->FinalizeSampling();
            EXPECT_EQ(r->WeightTable(), nullptr);
        }
    }
}

TEST_F(Resamplers, KernelResamplerSettings) {
    Owned<TvxKernelResampler> r = MakeOwned<TvxKernelResampler>();
    EXPECT_EQ(r->KernelClassName(), "TvxBoxKernel");
    r->SetTableSize(1);
    EXPECT_EQ(r->TableSize(), 2);
    r->SetKernelClassName("TvxLanczosKernel");
    EXPECT_EQ(r->KernelClassName(), "TvxLanczosKernel");
    TvxCustomKernel* lanczos = r->Kernel();
    for (const char* ignored : {"TvxWindowedSincKernel", "tvxlanczoskernel", "TvxCustomKernel", "TStringList"}) {
        r->SetKernelClassName(ignored);
        EXPECT_EQ(r->Kernel(), lanczos) << ignored;
    }
    r->SetKernel(nullptr);
    EXPECT_EQ(r->Kernel(), lanczos);

    // Assigning copies the kernel class and its settings.
    static_cast<TvxLanczosKernel*>(lanczos)->SetWidth(5);
    r->SetKernelMode(vxKernelLinear);
    Owned<TvxKernelResampler> copy = MakeOwned<TvxKernelResampler>();
    copy->Assign(r.get());
    ASSERT_EQ(copy->KernelClassName(), "TvxLanczosKernel");
    EXPECT_EQ(static_cast<TvxLanczosKernel*>(copy->Kernel())->Width(), 5);
    EXPECT_EQ(copy->KernelMode(), vxKernelLinear);
}

TEST_F(Resamplers, Maps) {
    Owned<TvxIntegerMap> map = MakeOwned<TvxIntegerMap>();
    int resized = 0, changed = 0;
    map->OnResize = [&](TObject*) { ++resized; };
    map->SetOnChanged([&](TObject*) { ++changed; });
    EXPECT_TRUE(map->SetSize(-5, 3));
    EXPECT_EQ(map->Width(), 0);
    EXPECT_EQ(map->Height(), 3);
    EXPECT_TRUE(map->Empty());
    EXPECT_EQ(resized, 0);
    EXPECT_FALSE(map->SetSize(-5, 3));
    EXPECT_TRUE(map->SetSize(3, 2));
    EXPECT_EQ(resized, 1);
    map->Clear(7);
    map->SetValue(2, 1, -4);
    EXPECT_EQ(map->Value(0, 0), 7);
    EXPECT_EQ(*map->ValueAddress(2, 1), -4);
    EXPECT_EQ(map->ValueAddress(0, 1) - map->ValueAddress(0, 0), 3);

    Owned<TvxIntegerMap> other = MakeOwned<TvxIntegerMap>();
    EXPECT_TRUE(other->SetSizeFrom(map.get()));
    EXPECT_EQ(other->Width(), 3);
    EXPECT_TRUE(other->SetSizeFrom(nullptr));
    EXPECT_TRUE(other->Empty());
    Owned<TStringList> list = MakeOwned<TStringList>();
    try {
        other->SetSizeFrom(list.get());
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Can't set size from 'TStringList'");
    }
}

TEST_F(Resamplers, KernelSamplingAtTheEdgesAndThroughTransparency) {
    Owned<TvxBitmap> red = MakeOwned<TvxBitmap>(1, 1);
    red->SetPixels(0, 0, 0xFFFF0000u);
    Owned<TvxKernelResampler> r = MakeOwned<TvxKernelResampler>(red.get());
    r->PrepareSampling();
    EXPECT_EQ(r->GetSampleFloat(0.5f, 0.5f), 0xFFFF0000u);
    EXPECT_EQ(r->GetSampleFloat(5, 5), 0u);
    EXPECT_EQ(r->GetSampleInt(0, 0), 0xFFFF0000u);
    r->FinalizeSampling();

    // Opaque red beside transparent: halfway keeps red and halves only alpha (premultiplied: colour = alpha).
    Owned<TvxBitmap> pair = MakeOwned<TvxBitmap>(2, 1);
    pair->SetPixels(0, 0, 0xFFFF0000u);
    Owned<TvxKernelResampler> lin = MakeOwned<TvxKernelResampler>(pair.get());
    for (TvxKernelMode mode : {vxKernelDynamic, vxKernelNearest, vxKernelLinear}) {
        for (const char* kernel : {"TvxLinearKernel", "TvxLanczosKernel", "TvxMitchellKernel"}) {
            lin->SetKernelClassName(kernel);
            lin->SetKernelMode(mode);
            lin->PrepareSampling();
            TvxColor c = lin->GetSampleFloat(0.5f, 0);
            lin->FinalizeSampling();
            EXPECT_GT(Ch(c, 24), 0) << kernel;
            EXPECT_LT(Ch(c, 24), 255) << kernel;
            EXPECT_EQ(Ch(c, 16), Ch(c, 24)) << kernel << " mode " << mode;
            EXPECT_EQ(Ch(c, 8), 0) << kernel;
            EXPECT_EQ(Ch(c, 0), 0) << kernel;
        }
    }

    // A half-transparent picture keeps its premultiplied pixels: nothing is weighted by alpha twice.
    Owned<TvxBitmap> half = MakeOwned<TvxBitmap>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) half->SetPixels(x, y, 0x80406020u);
    Owned<TvxKernelResampler> k = MakeOwned<TvxKernelResampler>(half.get());
    k->SetKernelClassName("TvxCubicKernel");
    k->PrepareSampling();
    EXPECT_EQ(k->GetSampleFloat(1.3f, 2.0f), 0x80406020u);
    k->FinalizeSampling();

    // A kernel wider than the weight arrays is read only as far as they reach.
    Owned<TvxBitmap> chart = Chart(40, 40);
    Owned<TvxKernelResampler> wide = MakeOwned<TvxKernelResampler>(chart.get());
    wide->SetKernelClassName("TvxSinshKernel");
    static_cast<TvxSinshKernel*>(wide->Kernel())->SetWidth(1000);
    for (TvxKernelMode mode : {vxKernelDynamic, vxKernelNearest, vxKernelLinear}) {
        wide->SetKernelMode(mode);
        wide->PrepareSampling();
        EXPECT_EQ(wide->WeightTable() ? wide->WeightTable()->Width() : 33, 33);
        EXPECT_NE(wide->GetSampleFloat(20.5f, 20.5f), 0u);
        wide->FinalizeSampling();
    }
    // Far outside, at positions no integer holds, the sample is transparent.
    wide->PrepareSampling();
    EXPECT_EQ(wide->GetSampleFloat(3e9f, -3e9f), 0u);
    EXPECT_EQ(wide->GetSampleFloat(NAN, 1), 0u);
    wide->FinalizeSampling();
}

TEST_F(Resamplers, NearestAndLinearReaders) {
    Owned<TvxBitmap> chart = Chart(6, 4);
    Owned<TvxNearestResampler> nearest = MakeOwned<TvxNearestResampler>(chart.get());
    nearest->SetPixelAccessMode(vxPixelTransparentEdge);
    nearest->PrepareSampling();
    EXPECT_EQ(nearest->GetSampleInt(-3, 2), chart->Pixels(0, 2) & 0x00FFFFFFu);
    EXPECT_EQ(nearest->GetSampleInt(2, 3), chart->Pixels(2, 3));
    EXPECT_EQ(nearest->GetSampleFloat(2.5f, 1.5f), chart->Pixels(2, 2)); // halves to even
    nearest->SetPixelAccessMode(vxPixelSafe);
    nearest->PrepareSampling();
    EXPECT_EQ(nearest->GetSampleInt(-1, 2), 0u);
    EXPECT_EQ(nearest->GetSampleInt(6, 0), 0u);
    EXPECT_EQ(nearest->GetSampleFloat(1e10f, 0), 0u);
    EXPECT_EQ(nearest->GetSampleBounds(), (TvxRect{0, 0, 6, 4}));
    nearest->SetPixelAccessMode(vxPixelTransparentEdge);
    EXPECT_EQ(nearest->GetSampleBounds(), (TvxRect{-1, -1, 7, 5}));
    nearest->SetPixelAccessMode(vxPixelWrap);
    EXPECT_FALSE(nearest->HasBounds());

    Owned<TvxLinearResampler> linear = MakeOwned<TvxLinearResampler>(chart.get());
    linear->PrepareSampling();
    EXPECT_EQ(linear->GetSampleInt(5, 2), chart->Pixels(5, 2));
    EXPECT_EQ(linear->GetSampleInt(3, 3), chart->Pixels(3, 3));
    EXPECT_EQ(linear->GetSampleInt(6, 2), 0u);
    EXPECT_EQ(linear->GetSampleInt(2, 1), chart->Pixels(2, 1));
    EXPECT_EQ(linear->GetSampleFloat(-0.01f, 0), 0u);
    // Between two pixels the mix lies between them, channel by channel.
    TvxColor a = chart->Pixels(1, 1), b = chart->Pixels(2, 1), m = linear->GetSampleFloat(1.5f, 1);
    for (int shift : {0, 8, 16, 24}) {
        EXPECT_GE(Ch(m, shift), std::min(Ch(a, shift), Ch(b, shift))) << shift;
        EXPECT_LE(Ch(m, shift), std::max(Ch(a, shift), Ch(b, shift))) << shift;
    }
    EXPECT_NE(vxDefaultResampler(), nullptr);
    EXPECT_EQ(vxDefaultResampler(), vxDefaultResampler());
}

TEST_F(Resamplers, LinearReaderModes) {
    Owned<TvxBitmap> chart = Chart(6, 4);
    Owned<TvxLinearResampler> linear = MakeOwned<TvxLinearResampler>(chart.get());
    auto px = [&](int x, int y) { return chart->Pixels(x, y); };
    auto clear = [&](int x, int y) { return chart->Pixels(x, y) & 0x00FFFFFFu; };
    const TvxColor red = 0xFFFF0000u;
    struct Case {
        TvxPixelAccessMode mode;
        float x, y;
        TvxColor want;
    } cases[] = {
        // Inside, the unsafe reader is the safe one; outside it shows red rather than reading past the pixels.
        {vxPixelUnsafe, 2, 1, px(2, 1)},
        {vxPixelUnsafe, 5, 3, px(5, 3)},
        {vxPixelUnsafe, 1.5f, 1, vxMixColor(px(1, 1), px(2, 1), vxGammaTable()[127])},
        {vxPixelUnsafe, 6, 0, red},
        {vxPixelUnsafe, -0.01f, 2, red},
        {vxPixelUnsafe, 0, 5, red},
        {vxPixelUnsafe, 0, 1e9f, 0},
        // The transparent edge repeats the edge colour with alpha 0 outside and fades over one pixel.
        {vxPixelTransparentEdge, 2, 1, px(2, 1)},
        {vxPixelTransparentEdge, 5, 3, px(5, 3)},
        {vxPixelTransparentEdge, -1, 2, clear(0, 2)},
        {vxPixelTransparentEdge, -3, 2, clear(0, 2)},
        {vxPixelTransparentEdge, 6, 3, clear(5, 3)},
        {vxPixelTransparentEdge, 9, -4, clear(5, 0)},
        {vxPixelTransparentEdge, 5.5f, 1, vxMixColor(px(5, 1), clear(5, 1), vxGammaTable()[127])},
        {vxPixelTransparentEdge, 2, -0.5f, vxMixColor(clear(2, 0), px(2, 0), vxGammaTable()[127])},
        {vxPixelTransparentEdge, 3e9f, NAN, 0},
        {vxPixelWrap, 2, 1, 0},
    };
    for (const Case& c : cases) {
        linear->SetPixelAccessMode(c.mode);
        linear->PrepareSampling();
        EXPECT_EQ(linear->GetSampleFloat(c.x, c.y), c.want) << c.mode << " " << c.x << "," << c.y;
    }
    // Half a pixel beyond the edge, alpha is about half while the colour stays the edge colour.
    linear->SetPixelAccessMode(vxPixelTransparentEdge);
    linear->PrepareSampling();
    TvxColor half = linear->GetSampleFloat(-0.5f, 1);
    EXPECT_NEAR(Ch(half, 24), 128, 40);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(Ch(half, shift), Ch(px(0, 1), shift), 1) << shift;
}

TEST_F(Resamplers, MappingTables) {
    Owned<TvxLanczosKernel> lanczos = MakeOwned<TvxLanczosKernel>();
    TvxMappingTable one = vxBuildMappingTable(0, 10, 0, 10, 4, 5, lanczos.get());
    ASSERT_EQ(one.size(), 10u);
    for (const auto& list : one) {
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Pos, 4);
        EXPECT_EQ(list[0].Weight, 256);
    }
    EXPECT_TRUE(vxBuildMappingTable(0, 10, 0, 10, 3, 3, lanczos.get()).empty());
    for (TClass cls : TvxKernelResampler::KernelClasses()) {
        Owned<TvxCustomKernel> k(static_cast<TvxCustomKernel*>(CreateInstance(cls)));
        struct Case {
            int dst;
            float srcLo, srcHi;
        } cases[] = {{50, 0, 100}, {200, 0, 100}, {7, 3, 90}, {100, 0, 100}, {3, 0, 1000}};
        for (const Case& c : cases) {
            TvxMappingTable t = vxBuildMappingTable(0, c.dst, 0, c.dst, c.srcLo, c.srcHi, k.get());
            ASSERT_EQ(t.size(), size_t(c.dst));
            for (const auto& list : t) {
                int sum = 0;
                for (const auto& e : list) {
                    sum += e.Weight;
                    EXPECT_GE(e.Pos, int(c.srcLo));
                    EXPECT_LT(e.Pos, int(c.srcHi));
                }
                EXPECT_EQ(sum, 256) << cls->ClassName << " " << c.dst;
            }
        }
    }
}

TEST_F(Resamplers, WholePictureStretches) {
    Owned<TvxBitmap> src = MakeOwned<TvxBitmap>(2, 2);
    src->SetPixels(0, 0, 0xFF000000u);
    src->SetPixels(1, 0, 0xFFFFFFFFu);
    src->SetPixels(0, 1, 0xFF0000FFu);
    src->SetPixels(1, 1, 0xFFFF0000u);
    Owned<TvxLinearResampler> linear = MakeOwned<TvxLinearResampler>();
    Owned<TvxBitmap> big = MakeOwned<TvxBitmap>(4, 4);
    linear->Resample(big.get(), big->BoundsRect(), big->BoundsRect(), src.get(), src->BoundsRect(), vxDrawOpaque, {});
    // Enlarging both ways mixes neighbours: column 1 lies a quarter from pixel 0 (weight 192 of 256 -> 255).
    EXPECT_EQ(big->Pixels(0, 0), 0xFF000000u);
    EXPECT_EQ(big->Pixels(3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(big->Pixels(1, 0), vxMixColor(0xFF000000u, 0xFFFFFFFFu, 192));
    EXPECT_EQ(big->Pixels(3, 3), 0xFFFF0000u);
    // Reducing goes through the kernel stretch with the linear kernel.
    Owned<TvxBitmap> chart = Chart(4, 4), small = MakeOwned<TvxBitmap>(2, 2), viaKernel = MakeOwned<TvxBitmap>(2, 2);
    linear->Resample(small.get(), small->BoundsRect(), small->BoundsRect(), chart.get(), chart->BoundsRect(),
                     vxDrawOpaque, {});
    TvxLinearKernel kernel;
    linear->ResampleWithKernel(viaKernel.get(), viaKernel->BoundsRect(), viaKernel->BoundsRect(), chart.get(),
                               chart->BoundsRect(), &kernel, vxDrawOpaque, {});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(small->Bits()[i], viaKernel->Bits()[i]) << i;

    // The nearest stretch refuses a source rectangle beyond the source, and doubles pixels when enlarging.
    Owned<TvxNearestResampler> nearest = MakeOwned<TvxNearestResampler>();
    try {
        nearest->Resample(big.get(), big->BoundsRect(), big->BoundsRect(), src.get(), TvxRect{0, 0, 3, 2},
                          vxDrawOpaque, {});
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid SrcRect");
    }
    nearest->Resample(big.get(), big->BoundsRect(), big->BoundsRect(), src.get(), src->BoundsRect(), vxDrawOpaque, {});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(big->Pixels(x, y), src->Pixels(x / 2, y / 2)) << x << "," << y;
    // Only the clip is drawn; a transparent sample is skipped in the transparent mode.
    Owned<TvxBitmap> clipped = MakeOwned<TvxBitmap>(4, 4);
    clipped->Clear(0xFF00FF00u);
    nearest->Resample(clipped.get(), clipped->BoundsRect(), TvxRect{0, 0, 2, 4}, src.get(), src->BoundsRect(),
                      vxDrawOpaque, {});
    EXPECT_EQ(clipped->Pixels(1, 3), 0xFF0000FFu);
    EXPECT_EQ(clipped->Pixels(2, 0), 0xFF00FF00u);
    Owned<TvxBitmap> holes = MakeOwned<TvxBitmap>(2, 2);
    holes->SetPixels(1, 1, 0xFF123456u);
    nearest->Resample(clipped.get(), clipped->BoundsRect(), clipped->BoundsRect(), holes.get(), holes->BoundsRect(),
                      vxDrawTransparent, {});
    EXPECT_EQ(clipped->Pixels(0, 0), 0xFF000000u);
    EXPECT_EQ(clipped->Pixels(3, 3), 0xFF123456u);
    EXPECT_EQ(clipped->Pixels(3, 0), 0xFF00FF00u);

    // The kernel stretch cuts a source rectangle reaching beyond the source instead of reading outside it.
    Owned<TvxBitmap> out = MakeOwned<TvxBitmap>(8, 8);
    TvxLanczosKernel lanczos;
    linear->ResampleWithKernel(out.get(), out->BoundsRect(), out->BoundsRect(), chart.get(), TvxRect{-4, -4, 8, 8},
                               &lanczos, vxDrawOpaque, {});
    EXPECT_EQ(out->Pixels(0, 0), 0u);
    EXPECT_NE(out->Pixels(5, 5), 0u);
}

// Our kernel stretch beside ImageMagick's -filter of the same kernel, reducing and enlarging a chart. The
// weights here are whole 1/256 steps, ImageMagick's are exact, so single levels may differ. Its Hermite is
// another curve than the tension-and-bias kernel here, and its box leaves out a position at exactly half a
// box from the centre where this one takes both ends: the box is compared only when enlarging (no ties).
// The Blackman, Hann and Hamming sincs reach 4 there by default and 3 here, so ImageMagick is told 3 lobes.
// Its Gaussian is a plain bell of support 2 (here a sinc under a Gaussian window of width 3) and its cosine is
// a cosine-windowed sinc (here a raised cosine of support 1): those two are other filters.
TEST_F(Resamplers, KernelStretchAgreesWithImageMagick) {
    int status = 0;
    testkit::RunTool("convert -version >/dev/null 2>&1", &status);
    if (status != 0) GTEST_SKIP() << "ImageMagick is not installed";
    testkit::TempDir dir;
    const int w = 97, h = 61;
    Owned<TvxBitmap> chart = Chart(w, h);
    std::string raw;
    for (int i = 0; i < w * h; ++i) {
        TvxColor c = chart->Bits()[i];
        raw += char(Ch(c, 16));
        raw += char(Ch(c, 8));
        raw += char(Ch(c, 0));
    }
    testkit::WriteFileBytes(dir.File("chart.rgb"), raw);
    struct Case {
        const char* imFilter;
        const char* kernel;
        const char* imOptions = "";
    } kernels[] = {{"Box", "TvxBoxKernel"},
                   {"Triangle", "TvxLinearKernel"},
                   {"Spline", "TvxSplineKernel"},
                   {"Mitchell", "TvxMitchellKernel"},
                   {"Catrom", "TvxCubicKernel"},
                   {"Lanczos", "TvxLanczosKernel"},
                   {"Blackman", "TvxBlackmanKernel", " -define filter:lobes=3"},
                   {"Hann", "TvxHannKernel", " -define filter:lobes=3"},
                   {"Hamming", "TvxHammingKernel", " -define filter:lobes=3"}};
    struct Size {
        int w, h;
    } sizes[] = {{48, 30}, {160, 101}};
    for (const Case& c : kernels) {
        for (const Size& s : sizes) {
            if (std::string(c.imFilter) == "Box" && s.w < w) continue;
            const std::string out = dir.File("out.rgb");
            testkit::MustRunTool("convert -size " + std::to_string(w) + "x" + std::to_string(h) + " -depth 8 rgb:" +
                                 dir.File("chart.rgb") + c.imOptions + " -filter " + c.imFilter + " -resize " +
                                 std::to_string(s.w) + "x" + std::to_string(s.h) + "! -depth 8 rgb:" + out);
            const std::string theirs = testkit::ReadFileBytes(out);
            ASSERT_EQ(theirs.size(), size_t(s.w * s.h * 3));
            Owned<TvxKernelResampler> r = MakeOwned<TvxKernelResampler>();
            r->SetKernelClassName(c.kernel);
            Owned<TvxBitmap> ours = MakeOwned<TvxBitmap>(s.w, s.h);
            r->ResampleWithKernel(ours.get(), ours->BoundsRect(), ours->BoundsRect(), chart.get(),
                                  chart->BoundsRect(), r->Kernel(), vxDrawOpaque, {});
            // The edges differ by design: ImageMagick drops the weights of positions outside the picture,
            // this stretch repeats the edge pixels; only pixels whose footprint lies inside are compared.
            const double sx = double(s.w) / w, sy = double(s.h) / h, kw = r->Kernel()->GetWidth();
            const double reachX = (sx < 1 ? kw / sx : kw) + 1, reachY = (sy < 1 ? kw / sy : kw) + 1;
            int worst = 0, compared = 0;
            double total = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    const double cx = (x + 0.5) / sx - 0.5, cy = (y + 0.5) / sy - 0.5;
                    if (cx < reachX || cy < reachY || cx > w - 1 - reachX || cy > h - 1 - reachY) continue;
                    const int i = y * s.w + x;
                    ++compared;
                    for (int k = 0; k < 3; ++k) {
                        int d = std::abs(int(Ch(ours->Bits()[i], 16 - 8 * k)) - int(uint8_t(theirs[size_t(i * 3 + k)])));
                        worst = std::max(worst, d);
                        total += d;
                    }
                }
            ASSERT_GT(compared, s.w * s.h / 3);
            const double mean = total / (compared * 3);
            EXPECT_LE(worst, 3) << c.imFilter << " to " << s.w;
            EXPECT_LT(mean, 0.5) << c.imFilter << " to " << s.w;
        }
    }
}

} // namespace
} // namespace zf
