// cvdxGraphics's adjustments by script: objects of the class named, the override of the object's class
// applied, areas as rectangles, and settings objects the adjustments own copied rather than replaced.
#include <gtest/gtest.h>

#include "imaging/adjust/convolution.h"
#include "imaging/bitmap32.h"
#include "model/tests/model_fixture.h"
#include "scripting/libraries/tests/model_script_run.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

using CvdxGraphicsTransforms = TModelTest;

// Drives the library's picture adjustments from scripts and checks which class runs, how areas and
// level lists read back, and who owns what. Pictures are C++ bitmaps bound by name, so their
// pixels can be checked once the script has ended; everything else is reported through WriteLn.
// Two ownership rules are told apart: settings objects inside an adjustment are copied on
// assignment, while the bitmaps of a mask blend are merely referred to and drop out when freed.
TEST_F(CvdxGraphicsTransforms, ClassesAreTheOnesNamedAndApplyRunsTheirOwnOverride) {
    auto picture = MakeOwned<TvxBitmap32>();
    picture->SetSize(12, 9);
    // A one-pixel checkerboard of black and white has an edge at every pixel, so a blur that runs
    // at all must change it.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) picture->SetPixels(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    auto blurred = MakeOwned<TvxBitmap32>();
    // G is declared as the base class, so Radius, FixedRadius and Apply have to be found on the
    // object it holds. The blur works on Blurred, a copy, and Picture stays as the reference for
    // the final check.
    auto lines = RunScript(R"(uses SysUtils, cvdxGraphics;
var E: TvxConvolutionTransform; G: TvxTransform;
begin
  E := TvxEmbossTransform.Create;
  WriteLn(E.ClassName);
  E.Free;
  G := TvxGaussianBlurTransform.Create;
  G.Radius := 2;
  G.FixedRadius := True;
  WriteLn(G.ClassName);
  Blurred.Assign(Picture);
  G.Apply(Blurred);
  G.Free;
end.)",
                           [&](TatPascalScripter& s) {
                               s.AddObject("Picture", picture.get(), BoundClass("cvdxGraphics", "tvxbitmap32"));
                               s.AddObject("Blurred", blurred.get(), BoundClass("cvdxGraphics", "tvxbitmap32"));
                           });
    EXPECT_EQ(lines, (std::vector<std::string>{"TvxEmbossTransform", "TvxGaussianBlurTransform"}));
    auto expected = MakeOwned<TvxBitmap32>();
    // Starts from the same untouched picture, so the C++ blur with equal settings must give equal
    // pixels.
    expected->Assign(picture.get());
    auto blur = MakeOwned<TvxGaussianBlurTransform>();
    blur->SetRadius(2);
    blur->SetFixedRadius(true);
    blur->Apply(expected.get());
    ASSERT_EQ(blurred->Width(), 12);
    // Set as soon as one pixel differs from the input; without it, two blurs that did nothing
    // would pass as equal.
    bool changed = false;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            ASSERT_EQ(blurred->Pixels(x, y), expected->Pixels(x, y)) << x << "," << y;
            changed |= blurred->Pixels(x, y) != picture->Pixels(x, y);
        }
    EXPECT_TRUE(changed);
}

TEST_F(CvdxGraphicsTransforms, AreasAndLevelLists) {
    // Adding a colour that is already listed changes its entry instead of making a second one:
    // after 20 and then -5 for alcGreen, Count is 1, V.Level is -5 and both calls return the same
    // object.
    auto lines = RunScript(R"(uses SysUtils, PublicTypes, cvdxGraphics;
var C: TvxCropTransform; A, B: TObject; Levels: TvxAutoLevelsTransform; L: TAutoLevelColorValues; V: TAutoLevelColorValue;
begin
  C := TvxCropTransform.Create;
  C.Area := RectSingle(0.25, 0.5, 0.75, 1);
  WriteLn(FloatToStr(C.AreaLeft) + ' ' + FloatToStr(C.AreaTop) + ' ' + FloatToStr(C.AreaRight) + ' ' + FloatToStr(C.AreaBottom));
  A := C.Area; B := C.Area;
  WriteLn(BoolToStr(A <> B, True) + ' ' + FloatToStr(B.Right));
  Levels := TvxAutoLevelsTransform.Create;
  L := Levels.ColorLevels;
  WriteLn(BoolToStr(L.FindColor(alcGreen) = nil, True) + ' ' + BoolToStr(L.Empty, True));
  V := L.AddColor(alcGreen, 20);
  WriteLn(BoolToStr(L.AddColor(alcGreen, -5) = V, True) + ' ' + IntToStr(L.Count) + ' ' + IntToStr(V.Level) + ' ' +
    BoolToStr(L.Empty, True) + ' ' + BoolToStr(L.Items[0] = V, True));
  C.Free; Levels.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"0.25 0.5 0.75 1", "True 0.75", "True True", "True 1 -5 False True"}));
    // C is a valid object but no rectangle, so the class is checked on assignment.
    EXPECT_EQ(ScriptError("uses cvdxGraphics; var C: TvxCropTransform; begin C := TvxCropTransform.Create; C.Area := C; end."),
              "Object of class TvxCropTransform is not a TvxRectWrapper");
}

TEST_F(CvdxGraphicsTransforms, OwnedSettingsTakeACopy) {
    // Freeing the script's own objects afterwards must leave the adjustments' settings whole: under
    // AddressSanitizer a settings object taken over instead of copied shows as a use after free.
    auto lines = RunScript(R"(uses SysUtils, cvdxGraphics;
var D, Source: TvxDuotoneTransform; L: TAutoLevelColorValues; M: TvxChannelMixerTransform; W: TvxWhiteBalanceTransform;
  Other: TvxWhiteBalanceTransform;
begin
  D := TvxDuotoneTransform.Create;
  Source := TvxDuotoneTransform.Create;
  L := Source.ColorLevels;
  L.AddColor(alcBlue, 30);
  D.ColorLevels := L;
  WriteLn(BoolToStr(D.ColorLevels <> L, True) + ' ' + IntToStr(D.ColorLevels.FindColor(alcBlue).Level));
  Source.Free;
  WriteLn(IntToStr(D.ColorLevels.FindColor(alcBlue).Level));
  M := TvxChannelMixerTransform.Create;
  M.Mixer.RedChannel := M.Mixer.GreenChannel;
  W := TvxWhiteBalanceTransform.Create;
  Other := TvxWhiteBalanceTransform.Create;
  W.Curves := Other.Curves;
  WriteLn(BoolToStr(W.Curves <> Other.Curves, True));
  Other.Free;
  W.Free; M.Free; D.Free;
end.)");
    // The second 30 is read after Source and its list are gone, so it comes from D's own copy.
    EXPECT_EQ(lines, (std::vector<std::string>{"True 30", "30", "True"}));
}

// The mask and the second picture of a mask blend stay the script's: freed, the blend has none and leaves
// the picture as it was.
TEST_F(CvdxGraphicsTransforms, AMaskBlendForgetsTheBitmapsTheScriptFreed) {
    auto picture = MakeOwned<TvxBitmap32>();
    picture->SetSize(4, 4);
    // One opaque colour throughout, so a single pixel can stand for the whole picture at the end.
    picture->Clear(0xFF336699);
    // Both bitmaps are freed while the blend still refers to them, and before Apply. The blend
    // must already read nil for the two, so that Apply has nothing to blend.
    auto lines = RunScript(R"(uses SysUtils, cvdxGraphics;
var T: TvxMaskBlendTransform; M, B: TvxBitmap32;
begin
  T := TvxMaskBlendTransform.Create;
  M := TvxBitmap32.Create;
  B := TvxBitmap32.Create;
  T.Mask := M; T.BlendBitmap := B;
  M.Free; B.Free;
  WriteLn(BoolToStr((T.Mask = nil) and (T.BlendBitmap = nil), True));
  T.Apply(Picture);
  T.Free;
end.)",
                           [&](TatPascalScripter& s) { s.AddObject("Picture", picture.get(), BoundClass("cvdxGraphics", "tvxbitmap32")); });
    EXPECT_EQ(lines, std::vector<std::string>{"True"});
    EXPECT_EQ(picture->Pixels(2, 2), TvxColor(0xFF336699));
}

} // namespace
} // namespace zf
