// uWallSched's editing steps and frames: a frame layer and a frame design applied by script paint exactly
// what the same calls in C++ paint, rectangles are new record wrappers on every read, and the framed
// picture comes back through the script's variable.
#include <gtest/gtest.h>

#include "effects/effect_object.h"
#include "effects/overlays/frame_design.h"
#include "effects/overlays/step_overlays.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/tests/processor_fixture.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "scripting/libraries/tests/model_script_run.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// Applies the same framing twice, once through a script and once through C++, and compares the
// resulting pixels. Both sides start from pictures made by the same command, and the script works
// on objects lent to it by name. Difference returns an empty text when two pictures agree, so a
// mismatch explains itself in the test output. Further tests cover how graphics and rectangles
// travel between a script's variables and the C++ objects.
class UWallSchedEffects : public TProcessorTest {
protected:
    // As the program does at start: steps then hold frame designs and titles.
    void SetUp() override {
        TProcessorTest::SetUp();
        InitEffectOverlays();
    }
    // A loaded picture of distinct colours, so that any shift of the frame shows.
    Owned<TImageItem> Fixture(const std::string& name) {
        // The green rectangle from 8,6 to 20,30 sits off the centre of the 64 by 48 gradient, so a
        // mirrored picture would differ as well.
        return Picture(name, "-size 64x48 gradient:'#FF2000-#0030FF' -fill '#20FF20' -draw 'rectangle 8,6 20,30'");
    }
    // Sets on the C++ side the same two properties that the scripts assign by name, which keeps
    // both recipes alike.
    static void SetUpLayer(TBaseFramer* layer, double size, TColor color) {
        layer->SetFrameSize(size);
        layer->SetFrameColor(color);
    }
};

TEST_F(UWallSchedEffects, AFrameLayerAppliedByScriptPaintsWhatCppPaints) {
    auto source = Fixture("source.png");
    // FrameBitmap paints into the bitmap it is given, so it gets a copy; the source must stay
    // unframed for the C++ run below.
    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->Assign(source->Graphic()->Bitmap());
    // Frame starts with Target at nil and has to leave a new graphic in it. FrameBitmap returns
    // the picture's rectangle as an object here, where the C++ call fills a reference argument.
    auto lines = RunScript(R"(uses uWallSched;
var F: TFramer; Target: TObject; R: TObject;
begin
  F := TFramer.Create(nil);
  F.FrameSize := 10;
  F.FrameColor := $00FF00;
  F.DropShadow := True;
  F.UseAccentFramer := True;
  F.AccentFramer.FrameSize := 4;
  F.AccentFramer.FrameColor := $FF00FF;
  Target := nil;
  F.Frame(Source, Target, 0, fmNormal, 0);
  WriteLn(Target <> nil);
  R := F.FrameBitmap(Bits, fmNormal, 0, F, False);
  WriteLn(R.Left); WriteLn(R.Top); WriteLn(R.Right); WriteLn(R.Bottom);
  F.Free;
end.)",
                           [&](TatPascalScripter& s) {
                               // Source and Bits are lent without a bound class, which is enough
                               // because the script does nothing but pass them on as arguments.
                               s.AddObject("Source", source->Graphic(), nullptr);
                               s.AddObject("Bits", bitmap.get(), nullptr);
                           });
    auto framer = MakeOwned<TFramer>();
    SetUpLayer(framer.get(), 10, 0x00FF00);
    framer->SetDropShadow(true);
    framer->SetUseAccentFramer(true);
    SetUpLayer(framer->AccentFramer(), 4, 0xFF00FF);
    auto expectedBits = MakeOwned<TvxBitmap32>();
    expectedBits->Assign(source->Graphic()->Bitmap());
    TRect picture;
    framer->FrameBitmap(expectedBits.get(), fmNormal, 0, false, picture);
    // Stops the test if lines are missing, because the checks below index into the list.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "TRUE");
    EXPECT_EQ(lines[1], std::to_string(picture.Left));
    EXPECT_EQ(lines[4], std::to_string(picture.Bottom));
    EXPECT_EQ(Difference(Rgb(bitmap.get()), Rgb(expectedBits.get())), "");
    // Without this check the test would also pass if neither side had painted anything.
    EXPECT_NE(Rgb(bitmap.get()), Rgb(source->Graphic()->Bitmap())) << "the bitmap was framed in place";
}

TEST_F(UWallSchedEffects, TheFramedGraphicComesBackInTheScriptsVariable) {
    auto source = Fixture("source.png");
    TvxBitmap32Gr target;
    auto framer = MakeOwned<TFramer>();
    SetUpLayer(framer.get(), 6, 0x0000FF);
    TvxBitmap32Gr expected;
    framer->Frame(source->Graphic(), &expected, fmNormal, 0);
    std::vector<std::string> lines;
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("Source", source->Graphic(), nullptr);
        s.AddObject("Target", &target, nullptr);
        s.AddObject("Layer", framer.get(), BoundClass("uWallSched", "tframer"));
    };
    // T already holds a graphic when Frame is called. T = Target afterwards shows that this
    // graphic was painted into and not replaced by a new one.
    EXPECT_EQ(ScriptError(R"(uses uWallSched;
var T: TObject;
begin
  T := Target;
  Layer.Frame(Source, T, 0, fmNormal, 0);
  WriteLn(T = Target);
end.)",
                          &lines, setUp),
              "no error");
    EXPECT_EQ(lines, std::vector<std::string>{"TRUE"});
    EXPECT_EQ(Difference(Rgb(target.Bitmap()), Rgb(expected.Bitmap())), "");

    // Target is a lent object and not a script variable, so there is nothing to write the result
    // back to and the call must be refused.
    const std::string error = ScriptError("uses uWallSched; begin Layer.Frame(Source, Target, 0, fmNormal, 0); end.",
                                          nullptr, setUp);
    EXPECT_NE(error.find("variable reference"), std::string::npos) << error;
    // The framing method arrives as a plain number, so a value outside the enumeration, here 7,
    // has to be rejected before it is used.
    EXPECT_EQ(ScriptError("uses uWallSched; var T: TObject; begin Layer.Frame(Source, T, 0, 7, 0); end.", nullptr, setUp),
              "Framing method 7 is out of range");
}

TEST_F(UWallSchedEffects, AFrameDesignStepAppliedByScriptPaintsWhatCppPaints) {
    auto byScript = Fixture("a.png");
    // Two layers are added in order, size 10 first and size 3 second, so Framers.Items[1] must be
    // the second one. The finished step is then applied directly to the lent item, whose graphic
    // changes in place.
    auto lines = RunScript(R"(uses uWallSched;
var Steps: TEffectObjects; E: TEffectObject; D: TFrameDesign; L: TFramer;
begin
  Steps := TEffectObjects.Create;
  E := Steps.AddEffect(efFrame);
  WriteLn(Steps.FindEffect(efFrame) = E);
  WriteLn(Steps.ContainsEffect(efCrop));
  D := E.EffectFrameDesign;
  D.FramingStyle := frAdditive;
  L := D.AddFramer;
  L.FrameSize := 10;
  L.FrameColor := $00FF00;
  L := D.AddFramer;
  L.FrameSize := 3;
  L.FrameColor := $0000FF;
  WriteLn(D.Framers.Items[1].FrameSize = 3);
  E.Apply(Item, nil, nil, nil);
  Steps.Free;
end.)",
                           [&](TatPascalScripter& s) { s.AddObject("Item", byScript.get(), BoundClass("uWallSched", "timageitem")); });
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "FALSE", "TRUE"}));

    // The same recipe in C++: framing style, layer order, sizes and colours have to match the
    // script above, or the pixel comparison loses its meaning.
    auto steps = MakeOwned<TEffectObjects>();
    TEffectObject* step = steps->AddEffect(efFrame);
    TFrameDesign* design = EffectFrameDesignOf(step);
    design->SetFramingStyle(frAdditive);
    SetUpLayer(design->AddFramer(), 10, 0x00FF00);
    SetUpLayer(design->AddFramer(), 3, 0x0000FF);
    // Another file name but the same drawing command, so both items start with equal pixels.
    auto byCpp = Fixture("b.png");
    ApplyEffect(step, byCpp.get(), nullptr);
    EXPECT_EQ(byScript->Graphic()->Width(), byCpp->Graphic()->Width());
    // The picture was 64 wide, so a greater width proves that the frame was added at all; two
    // unframed pictures would also agree with each other.
    EXPECT_GT(byCpp->Graphic()->Width(), 64);
    EXPECT_EQ(Difference(Rgb(byScript.get()), Rgb(byCpp.get())), "");
}

TEST_F(UWallSchedEffects, EveryReadOfARectangleIsANewWrapperAndOnlyAWriteChangesTheStep) {
    auto step = MakeOwned<TEffectObject>();
    step->SetEffectRect(TRect(1, 2, 3, 4));
    // A and B both start as 1, 2, 3, 4. Setting A.Left to 10 leaves the step at 1 until A is
    // assigned back; then the step reads 10 while B still reads 1.
    auto lines = RunScript(R"(uses uWallSched;
var A, B, F: TObject;
begin
  A := Step.EffectRect;
  B := Step.EffectRect;
  WriteLn(A <> B);
  WriteLn(B.Right);
  A.Left := 10;
  WriteLn(Step.EffectRectLeft);
  Step.EffectRect := A;
  WriteLn(Step.EffectRectLeft);
  WriteLn(B.Left);
  F := Step.EffectFloatRect;
  F.Bottom := 2.5;
  Step.EffectFloatRect := F;
  Step.Tag := 77;
end.)",
                           [&](TatPascalScripter& s) { s.AddObject("Step", step.get(), BoundClass("uWallSched", "teffectobject")); });
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "3", "1", "10", "1"}));
    // The three sides that the script did not touch must survive the round trip through the
    // wrapper.
    EXPECT_EQ(step->EffectRect(), TRect(10, 2, 3, 4));
    // 2.5 is exact in single precision, so plain equality is enough here.
    EXPECT_EQ(step->EffectFloatRect().Bottom, 2.5f);
    EXPECT_EQ(step->Tag(), 77);
}

} // namespace
} // namespace zf
