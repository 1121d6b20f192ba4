// cvdxGraphics by script: kernels, resamplers and transformation samplers give what the same objects give
// in C++; geometric transformations redraw a bitmap; the unit's routines and constants.
#include <gtest/gtest.h>

#include <cstdio>

#include "imaging/adjust/transform.h"
#include "imaging/bitmap32.h"
#include "imaging/geometry/resamplers.h"
#include "imaging/geometry/transformations.h"
#include "model/tests/model_fixture.h"
#include "scripting/libraries/tests/model_script_run.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// Checks that samplers, kernels and transformations driven by a script give what the same C++
// objects give. Source supplies the test picture; PointsLoop writes the script's sampling calls
// and Expected makes the same calls in C++, both from the one table kPoints, so the resulting
// lines can be compared as text. Sampling has a fixed order that both sides keep: PrepareSampling,
// the samples, FinalizeSampling. Other tests break that order or free the objects a sampler
// depends on, and expect a script error.
class CvdxGraphicsSampling : public TModelTest {
protected:
    // 9 x 6 pixels, each of its own colour, some half transparent.
    static Owned<TvxBitmap32> Source() {
        auto b = MakeOwned<TvxBitmap32>();
        b->SetSize(9, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x) {
                // Pixels whose x + y is a multiple of 3 get alpha 128, so opaque and half
                // transparent ones mix within any sampled neighbourhood.
                const uint32_t a = (x + y) % 3 ? 255 : 128;
                // Colours are scaled by alpha before packing. The largest values are 8 * 28 = 224,
                // 5 * 40 = 200 and 6 * 30 = 180, so no channel runs into its neighbour. At (2, 1)
                // alpha is 128 and the channels 56, 40, 60 become 28, 20, 30, which packs to
                // 0x801C141E.
                b->SetPixels(x, y, a << 24 | (x * 28 * a / 255) << 16 | (y * 40 * a / 255) << 8 | ((x * y) % 7 * 30 * a / 255));
            }
        return b;
    }
    testing_scripts::TScriptSetUp WithSource(TvxBitmap32* b) {
        // The closure keeps the bare pointer, so the bitmap must live until the script has ended.
        return [b](TatPascalScripter& s) { s.AddObject("Source", b, BoundClass("cvdxGraphics", "tvxbitmap32")); };
    }
    // The points the tests sample at, inside, on and beyond the edges.
    static constexpr float kPoints[][2] = {{0, 0}, {3.25f, 2.5f}, {7.9f, 0.1f}, {4.5f, 5.75f}, {-0.5f, 3}, {8.6f, 5.4f}, {12, 2}};
    static std::string PointsLoop(const std::string& sampler) {
        std::string loop;
        // std::to_string writes six decimals with a point, so -0.5 goes into the script as
        // -0.500000.
        for (const auto& p : kPoints)
            loop += "  WriteLn(IntToStr(" + sampler + ".GetSampleFloat(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")));\n";
        return loop;
    }
    static std::vector<std::string> Expected(TvxCustomSampler* sampler) {
        std::vector<std::string> lines;
        // The weights exist between these two calls, so the samples are taken inside the pair, as
        // the scripts do.
        sampler->PrepareSampling();
        // The script's IntToStr prints a colour as a signed 32-bit number, hence the cast:
        // 0xFFFFFFFF must read -1 and not 4294967295.
        for (const auto& p : kPoints) lines.push_back(std::to_string(int32_t(sampler->GetSampleFloat(p[0], p[1]))));
        sampler->FinalizeSampling();
        return lines;
    }
};

TEST_F(CvdxGraphicsSampling, KernelsAreMadeOfTheClassNamedAndFilterAsInCpp) {
    // K and W are declared with base classes, so ClassName and Filter show that the object made is
    // of the class named. DoChanged is called while Observer is nil and must get by without one.
    auto lines = RunScript(R"(uses SysUtils, cvdxGraphics;
var K: TvxCustomKernel; W: TvxWindowedSincKernel;
begin
  K := TvxBoxKernel.Create;
  WriteLn(K.ClassName + ' ' + FloatToStr(K.GetWidth) + ' ' + FloatToStr(K.Filter(0.25)) + ' ' + FloatToStr(K.Filter(0.75)));
  W := TvxLanczosKernel.Create;
  WriteLn(W.ClassName + ' ' + FloatToStr(W.GetWidth) + ' ' + BoolToStr(W.Observer = nil, True));
  W.SetWidth(40);
  WriteLn(FloatToStr(W.GetWidth) + ' ' + FloatToStr(W.WidthReciprocal) + ' ' + IntToStr(cMaxKernelWidth));
  W.DoChanged;
  K.Free; W.Free;
end.)");
    // The box lets 0.25 through with weight 1 and stops 0.75. A width of 40 is cut to
    // cMaxKernelWidth, 16, and the reciprocal follows the cut value: 1 / 16 = 0.0625.
    EXPECT_EQ(lines, (std::vector<std::string>{"TvxBoxKernel 1 1 0", "TvxLanczosKernel 3 True", "16 0.0625 16"}));
}

TEST_F(CvdxGraphicsSampling, AKernelResamplerSamplesAsInCppAndKeepsACopyOfItsKernel) {
    auto source = Source();
    // The script frees its kernel after handing it over: the resampler must hold its own.
    auto lines = RunScript(R"(uses SysUtils, cvdxGraphics;
var R: TvxKernelResampler; L: TvxLanczosKernel; A, B: TObject;
begin
  R := TvxKernelResampler.Create;
  L := TvxLanczosKernel.Create;
  L.SetWidth(2);
  R.Kernel := L;
  WriteLn(BoolToStr(R.Kernel <> L, True) + ' ' + R.Kernel.ClassName + ' ' + FloatToStr(R.Width));
  L.Free;
  R.KernelMode := vxKernelDynamic;
  R.Bitmap := Source;
  R.PrepareSampling;
)" + PointsLoop("R") + R"(  R.FinalizeSampling;
  A := R.GetSampleBounds; B := R.GetSampleBounds;
  WriteLn(FloatToStr(A.Right) + 'x' + FloatToStr(A.Bottom) + ' ' + BoolToStr(A <> B, True) + ' ' + FloatToStr(B.Right));
  R.Destroy;
end.)",
                           WithSource(source.get()));
    auto resampler = MakeOwned<TvxKernelResampler>(source.get());
    // Held by no Owned, as it goes to SetKernel below; nothing in this test frees it afterwards.
    auto* kernel = Create<TvxLanczosKernel>();
    kernel->SetWidth(2);
    // Width, kernel and mode are set in the script's order, and all before Expected prepares the
    // sampling.
    resampler->SetKernel(kernel);
    resampler->SetKernelMode(vxKernelDynamic);
    std::vector<std::string> expected{"True TvxLanczosKernel 2"};
    for (const std::string& line : Expected(resampler.get())) expected.push_back(line);
    // The bounds are those of the 9 x 6 source. Each GetSampleBounds call gives the script an
    // object of its own, so A and B differ while their values agree.
    expected.push_back("9x6 True 9");
    EXPECT_EQ(lines, expected);
}

// Samplers used in ways they cannot answer end the script: no endless recursion, no read beyond the weights.
TEST_F(CvdxGraphicsSampling, SamplersWithoutSamplesOrWeightsAreScriptErrors) {
    auto source = Source();
    const std::string noSamples = "The sampler TvxCustomSampler reads no samples of its own";
    const std::string noWeights = "The kernel resampler has no weights for its kernel: call PrepareSampling first";
    // Two cases ask the base sampler, which has no samples to give. The others lose their weights
    // after PrepareSampling: by FinalizeSampling, by a new TableSize or by a new kernel class.
    // Error refers to the strings above, so these have to outlive the table.
    const struct {
        const char* Body;
        const std::string& Error;
    } cases[] = {
        {"S := TvxCustomSampler.Create; S.GetSampleInt(1, 1);", noSamples},
        {"S := TvxCustomSampler.Create; S.GetSampleFloat(1.5, 1);", noSamples},
        {"R.PrepareSampling; R.FinalizeSampling; R.GetSampleFloat(2, 2);", noWeights},
        {"R.KernelMode := vxKernelLinear; R.PrepareSampling; R.FinalizeSampling; R.GetSampleFloat(2.5, 2);", noWeights},
        {"R.PrepareSampling; R.TableSize := 64; R.GetSampleFloat(2.5, 2);", noWeights},
        {"R.PrepareSampling; R.KernelClassName := 'TvxLanczosKernel'; R.GetSampleFloat(2.5, 2);", noWeights},
    };
    // The frame makes the resampler and gives it a bitmap for every case, so a failure in the R
    // cases is down to the weights and not to a missing picture.
    for (const auto& c : cases)
        EXPECT_EQ(ScriptError(std::string("uses cvdxGraphics;\nvar S: TvxCustomSampler; R: TvxKernelResampler;\n"
                                          "begin R := TvxKernelResampler.Create; R.Bitmap := Source;\n") +
                                  c.Body + "\nend.",
                              nullptr, WithSource(source.get())),
                  c.Error)
            << c.Body;
    // Prepared again after the change, the resampler samples.
    auto lines = RunScript(R"(uses SysUtils, cvdxGraphics;
var R: TvxKernelResampler;
begin
  R := TvxKernelResampler.Create; R.Bitmap := Source;
  R.PrepareSampling; R.KernelClassName := 'TvxLanczosKernel'; R.PrepareSampling;
  WriteLn(IntToStr(R.GetSampleFloat(0, 0))); R.FinalizeSampling; R.Destroy;
end.)",
                           WithSource(source.get()));
    // A Lanczos kernel is 1 at distance 0 and 0 at other whole distances, so a sample on a pixel
    // returns that pixel. Here it is 0x80000000, alpha 128 with no colour, printed as -2147483648.
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(int32_t(source->Pixels(0, 0)))}));
}

TEST_F(CvdxGraphicsSampling, ATransformationSamplerAndARedrawnBitmapMatchCpp) {
    auto source = Source();
    auto redrawn = MakeOwned<TvxBitmap32>();
    // The picture's rectangle is the kit's setting of the transformation, set here.
    auto scripted = MakeOwned<TvxAffineTransformation>();
    scripted->SetSrcRect(TvxRect{0, 0, 9, 6});
    // Skew comes before Translate here and in the C++ half; affine steps do not commute, so the
    // order has to stay the same on both sides. B is passed to ApplyTransformationTo as a
    // variable, since the routine writes the bitmap back into it.
    auto lines = RunScript(R"(uses SysUtils, PublicTypes, cvdxGraphics;
var R: TvxLinearResampler; T: TvxAffineTransformation; S: TvxTransformationSampler; P: TvxPerspectiveTransformation;
  B: TvxBitmap32; Box: TObject;
begin
  R := TvxLinearResampler.Create;
  R.Bitmap := Source;
  T := Affine;
  T.Skew(0.25, 0);
  T.Translate(1.5, -2);
  S := TvxTransformationSampler.Create(R, T);
  S.PrepareSampling;
)" + PointsLoop("S") + R"(  S.FinalizeSampling;
  Box := T.GetTransformedBounds(RectSingle(0, 0, 9, 6));
  WriteLn(FloatToStr(Box.Left) + ' ' + FloatToStr(Box.Top) + ' ' + FloatToStr(Box.Right) + ' ' + FloatToStr(Box.Bottom));
  B := TvxBitmap32.Create;
  B.Assign(Source);
  ApplyTransformationTo(B, T);
  Redrawn.Assign(B);
  P := TvxPerspectiveTransformation.Create;
  P.P2 := PointSingle(4, 5);
  WriteLn(FloatToStr(P.P2.X) + ',' + FloatToStr(P.P2.Y) + ' ' + BoolToStr(P.HasTransformedBounds, True));
  S.Free; R.Destroy; B.Free; P.Free;
end.)",
                           [&](TatPascalScripter& s) {
                               // WithSource returns a function, called at once on this scripter to
                               // add its binding to the two below.
                               WithSource(source.get())(s);
                               s.AddObject("Affine", scripted.get(), BoundClass("cvdxGraphics", "tvxaffinetransformation"));
                               s.AddObject("Redrawn", redrawn.get(), BoundClass("cvdxGraphics", "tvxbitmap32"));
                           });
    auto resampler = MakeOwned<TvxLinearResampler>(source.get());
    auto affine = MakeOwned<TvxAffineTransformation>();
    affine->Skew(0.25f, 0);
    affine->Translate(1.5f, -2);
    // Declared after the resampler and the transformation it refers to, so it is destroyed before
    // them.
    TvxTransformationSampler sampler(resampler.get(), affine.get());
    std::vector<std::string> expected = Expected(&sampler);
    const TvxRect box = affine->GetTransformedBounds(TvxRect{0, 0, 9, 6});
    char text[96];
    // Six significant digits suffice, because bounds made from a skew of 0.25 and shifts of 1.5
    // and -2 are short decimals that FloatToStr prints alike.
    std::snprintf(text, sizeof text, "%g %g %g %g", box.Left, box.Top, box.Right, box.Bottom);
    expected.push_back(text);
    // The perspective line does not depend on the affine objects: it reads back the corner that
    // the script set to (4, 5).
    expected.push_back("4,5 True");
    EXPECT_EQ(lines, expected);

    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->Assign(source.get());
    // The same rectangle the script's transformation was given, set before the redraw that uses
    // it.
    affine->SetSrcRect(TvxRect{0, 0, 9, 6});
    ApplyTransformationTo(bitmap.get(), affine.get());
    // Asserted, not merely expected, because the pixel loop below reads both bitmaps with one set
    // of bounds.
    ASSERT_EQ(redrawn->Width(), bitmap->Width());
    ASSERT_EQ(redrawn->Height(), bitmap->Height());
    // The skew widens the picture, so a width still at 9 would mean that Redrawn is a plain copy
    // of Source.
    EXPECT_NE(redrawn->Width(), 9);
    for (int y = 0; y < bitmap->Height(); ++y)
        for (int x = 0; x < bitmap->Width(); ++x) ASSERT_EQ(redrawn->Pixels(x, y), bitmap->Pixels(x, y)) << x << "," << y;
}

// A transformation sampler watches the sampler and transformation it was made with: once the script
// frees either, sampling says which is missing instead of reading it.
TEST_F(CvdxGraphicsSampling, ATransformationSamplerMissesWhatTheScriptFreed) {
    auto source = Source();
    // One round frees the transformation and the other the sampler, so each loss must be noticed
    // by itself with its own message.
    const struct {
        const char* Freed;
        const char* Error;
    } cases[] = {{"T.Free;", "Transformation is nil"}, {"R.Destroy;", "Sampler is nil"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Freed);
        std::vector<std::string> lines;
        // The first sample is taken with both objects alive, which shows that the sampler worked
        // before one of them went. Both calls ask for the same point, so the freeing is the one
        // thing that changed.
        const std::string error = ScriptError(std::string(R"(uses SysUtils, cvdxGraphics;
var R: TvxLinearResampler; T: TvxAffineTransformation; S: TvxTransformationSampler;
begin
  R := TvxLinearResampler.Create;
  R.Bitmap := Source;
  T := TvxAffineTransformation.Create;
  S := TvxTransformationSampler.Create(R, T);
  S.PrepareSampling;
  WriteLn(IntToStr(S.GetSampleInt(1, 1)) <> '');
  )") + c.Freed + R"(
  WriteLn(IntToStr(S.GetSampleInt(1, 1)));
end.)",
                                              &lines, WithSource(source.get()));
        // Searched for within the message and not compared whole, so text around it does not
        // matter.
        EXPECT_NE(error.find(c.Error), std::string::npos) << error;
        // One line means that the second sample stopped the script before its WriteLn could print.
        // A bare boolean prints as TRUE, unlike the True of BoolToStr.
        EXPECT_EQ(lines, std::vector<std::string>{"TRUE"});
    }
}

TEST_F(CvdxGraphicsSampling, ApplyTransformationToWritesItsBitmapBack) {
    std::vector<std::string> lines;
    // nil does nothing and still comes back into the variable; a value where the variable belongs fails at
    // the write-back, after the routine has run.
    EXPECT_EQ(ScriptError(R"(uses SysUtils, cvdxGraphics;
var B: TvxBitmap32; T: TvxTwirlTransformation;
begin
  B := nil;
  T := TvxTwirlTransformation.Create;
  ApplyTransformationTo(B, T);
  ApplyTransformationTo(B, nil);
  WriteLn(BoolToStr(B = nil, True));
  T.Free;
end.)",
                          &lines),
              "no error");
    // Printed after both calls, one with a nil bitmap and one with a nil transformation too.
    EXPECT_EQ(lines, (std::vector<std::string>{"True"}));
    EXPECT_EQ(ScriptError("uses cvdxGraphics; begin ApplyTransformationTo(nil, nil); end."),
              "Method expects argument 0 as variable reference");
    // A transformation is an object, so it passes as an argument, but it has no size to take; the
    // message names its class.
    EXPECT_EQ(ScriptError("uses cvdxGraphics; var M: TvxIntegerMap; begin M := TvxIntegerMap.Create;"
                          " M.SetSizeFrom(TvxAffineTransformation.Create); end."),
              "Can't set size from 'TvxAffineTransformation'");
}

TEST_F(CvdxGraphicsSampling, UnitRoutinesAndConstants) {
    // The second colour sum shows the rule for each channel: F0 + 20 stops at FF, 10 + 30 gives
    // 40, 20 + 40 gives 60, and the alphas 40 and 80 are averaged to 60. SmartAssign copies what
    // its last argument selects: with 0 the angle stays 0, and with 1 shl 4 it becomes 33 while
    // Smooth keeps its own True.
    auto lines = RunScript(R"(uses SysUtils, cvdxGraphics;
var A, B: TvxRotateTransform;
begin
  WriteLn(IntToHex(vxColorAdd($FF808080, $FF808080), 8) + ' ' + IntToHex(vxColorAdd($40F01020, $80203040), 8));
  WriteLn(IntToHex(vxColorGray($FF306090, gctNone), 8) + ' ' + IntToStr(vxColorAdd($FF808080, $FF808080)));
  WriteLn(IntToHex(vxGrayFilterColor($FF306090, gctNone), 8));
  A := TvxRotateTransform.Create; B := TvxRotateTransform.Create;
  A.Angle := 33; A.Smooth := False;
  SmartAssign(A, B, 0);
  WriteLn(FloatToStr(B.Angle) + ' ' + BoolToStr(B.Smooth, True));
  SmartAssign(A, B, 1 shl 4);
  WriteLn(FloatToStr(B.Angle) + ' ' + BoolToStr(B.Smooth, True));
  WriteLn(FloatToStr(cCentimetersPerInch) + ' ' + IntToStr(vxKernelLinear) + ' ' + IntToStr(gfLight) + ' ' +
    IntToStr(vxPixelTransparentEdge) + ' ' + IntToStr(vxGridGrid) + ' ' + IntToStr(ifTrueColor));
  WriteLn(vxDefaultResampler.ClassName);
  A.Free; B.Free;
end.)");
    // Eight digits with leading zeros and capitals, to match the script's IntToHex(..., 8).
    auto hex = [](TvxColor c) {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", c);
        return std::string(text);
    };
    // Worked out by hand as (0x30 + 0x60 + 0x90) / 3 = 0x60, so the C++ routine is checked by
    // itself and not just against the script.
    EXPECT_EQ(vxColorGray(0xFF306090u, gctNone), 0xFF606060u) << "the mean of red, green and blue";
    // The grey filter colour comes from the C++ routine, the other values are written out. The -1
    // is 0xFFFFFFFF printed as a signed number.
    EXPECT_EQ(lines, (std::vector<std::string>{"FFFFFFFF 60FF4060", "FF606060 -1",
                                               hex(vxGrayFilterColor(0xFF306090u, gctNone)), "0 True", "33 True",
                                               "2.54 2 7 3 3 5", "TvxLinearResampler"}));
}

} // namespace
} // namespace zf
