// uEffectProcessor by script: steps on a loaded picture with undo, saved and compared with the processor
// called from C++; the fixed arguments the script does not pass; the colour routines.
#include <gtest/gtest.h>

#include <fstream>

#include "effects/batch/batch_processor.h"
#include "effects/processor/processor_unit.h"
#include "effects/processor/tests/processor_fixture.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "scripting/script_trust.h"
#include "scripting/script_value_stack.h"
#include "scripting/scripting_unit.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// Runs Pascal script text against the effect processor and checks what comes back, mostly along
// two paths: the lines the script writes are compared with literal text, and the pixels it leaves
// are compared with the same steps called from C++ or made by ImageMagick. Pictures and files live
// in the fixture's folder, and a script reaches them by a quoted path or as an object bound from
// C++. The effect processor unit is up for the length of each test; the last test also brings up
// the scripting unit and shares its value stack with the scripts.
class UEffectProcessorLibrary : public TProcessorTest {
protected:
    void SetUp() override {
        TProcessorTest::SetUp();
        InitEffectProcessorUnit();
    }
    // Reverses SetUp: the unit goes down while the base fixture still stands.
    void TearDown() override {
        DoneEffectProcessorUnit();
        TProcessorTest::TearDown();
    }
    // Used both for Pascal string literals and for shell arguments. Nothing inside is escaped, so
    // the text must not hold an apostrophe.
    static std::string Quote(const std::string& s) { return "'" + s + "'"; }
    // The decoded pixels of a picture file as ImageMagick reads them.
    static std::string Decoded(const std::string& file) {
        // Hashing raw RGBA bytes leaves out compression and metadata, so two files saved by
        // different routes can match. The hash reads standard input, which keeps the file name out
        // of the result.
        return testkit::MustRunTool("convert " + Quote(file) + " -depth 8 rgba:- | md5sum");
    }
};

TEST_F(UEffectProcessorLibrary, AnUndoneStepLeavesTheSameSavedPictureAsTheSteps) {
    // A narrow range of levels, which the levels step widens, and a corner that shows the turn.
    const std::string drawing = "-size 9x6 gradient:'#405060-#A09080' -fill '#602020' -draw 'point 0,0' -depth 8";
    auto source = Picture("source.png", drawing, false);
    const std::string scripted = FDir.File("scripted.png");
    auto lines = RunScript(R"(uses SysUtils, uWallSched, uEffectProcessor, cvdxGraphics;
var P: TEffectProcessor; Item: TImageItem;
begin
  Item := TImageItem.Create(nil);
  Item.FileName := )" + Quote(source->FileName()) + R"(;
  Item.Load(False, False, False);
  P := TEffectProcessor.Create(nil, True);
  P.EffectRotate(Item, 90, False, 0, False);
  P.EffectAutoLevels(Item, 40, nil);
  WriteLn(IntToStr(P.UndoLevel) + ' ' + BoolToStr(P.CanRedo, True));
  P.EffectUndo(Item, -1);
  WriteLn(IntToStr(P.UndoLevel) + ' ' + BoolToStr(P.CanRedo, True));
  Item.Graphic.SaveToFile()" + Quote(scripted) + R"();
  P.Free;
  Item.Free;
end.)");
    // The undo level is the index of the last step in effect: two steps give 1, and taking one
    // back gives 0 and makes redo possible. With nothing recorded it is -1, as the dynamic range
    // test shows.
    EXPECT_EQ(lines, (std::vector<std::string>{"1 False", "0 True"}));

    // The processor from C++: the turn alone.
    auto item = Picture("source.png", drawing);
    auto processor = MakeOwned<TEffectProcessor>(nullptr, true);
    // The argument order differs from the script's: here the flag comes before the angle, while
    // the script passes 90 first and then False.
    processor->EffectRotate(item.get(), false, 90, 0, false);
    const std::string expected = FDir.File("expected.png");
    item->Graphic()->SaveToFile(expected);
    EXPECT_EQ(Decoded(scripted), Decoded(expected));
    // And that turn is ImageMagick's; the levels step alone would have changed the picture.
    EXPECT_EQ(Difference(Rgb(item.get()), Expected(source->FileName(), "-rotate 90")), "");
    processor->EffectAutoLevels(item.get(), 40, nullptr);
    EXPECT_NE(Difference(Rgb(item.get()), Expected(source->FileName(), "-rotate 90")), "");
}

TEST_F(UEffectProcessorLibrary, ADynamicRangeWithoutItsDarkOrLightPictureIsAScriptError) {
    auto source = Picture("source.png", "-size 9x6 gradient:'#405060-#A09080' -depth 8", false);
    for (const char* arguments : {"Item, nil, Item", "Item, Item, nil"}) {
        std::vector<std::string> lines;
        // The script writes the undo level in its finally block, so the line comes out even though
        // the call before it raised. ScriptError gives back the message and fills lines with the
        // output written up to then.
        EXPECT_EQ(ScriptError(R"(uses SysUtils, uWallSched, uEffectProcessor;
var P: TEffectProcessor; Item: TImageItem;
begin
  Item := TImageItem.Create(nil);
  Item.FileName := )" + Quote(source->FileName()) + R"(;
  Item.Load(False, False, False);
  P := TEffectProcessor.Create(nil, True);
  try
    P.EffectDynamicRange()" + arguments + R"(, 200, 5, False);
  finally
    WriteLn(IntToStr(P.UndoLevel));
    P.Free;
    Item.Free;
  end;
end.)",
                              &lines),
                  "The dynamic range needs a dark and a light picture besides the picture")
            << arguments;
        EXPECT_EQ(lines, std::vector<std::string>{"-1"}) << "nothing was recorded for undo";
    }
}

TEST_F(UEffectProcessorLibrary, FixedArgumentsReachTheMembers) {
    // The script passes temperature and tint; the white point is the processor's 5504.
    auto scriptedItem = Picture("w.png", Corners(8, 8));
    // A second picture with the same content, so that the C++ call starts from pixels the script
    // has not touched.
    auto expectedItem = Picture("w.png", Corners(8, 8));
    auto scriptedOut = MakeOwned<TvxBitmap32>();
    auto lines = RunScript(R"(uses SysUtils, uWallSched, uEffectProcessor, cvdxGraphics;
var P: TEffectProcessor; R1, R2: TObject;
begin
  P := TEffectProcessor.Create(nil, True);
  P.EffectWhiteBalance(Item, 3200, 15);
  P.EffectCrop(Item, 7);
  P.EffectRedEye(1, 2, 3);
  WriteLn(IntToStr(P.UndoLevel));
  Balanced.Assign(Item.Graphic.Bitmap);
  R1 := P.EffectCanvasSize(Item, 20, 10, 0, $FFFFFF, False, False, False);
  R2 := P.EffectCanvasSize(Item, 20, 10, 0, $FFFFFF, False, False, False);
  WriteLn(IntToStr(R1.Left) + ',' + IntToStr(R1.Top) + ',' + IntToStr(R1.Right) + ',' + IntToStr(R1.Bottom) + ' ' +
    BoolToStr(R1 <> R2, True));
  R1 := P.RatioRect(Item.Graphic, 1, 1, False);
  WriteLn(IntToStr(R1.Left) + ',' + IntToStr(R1.Top) + ',' + IntToStr(R1.Right) + ',' + IntToStr(R1.Bottom));
  P.Free;
  P := TEffectProcessor.Create(Item, True);
  WriteLn(BoolToStr(P.Model = nil, True));
  P.Free;
end.)",
                           [&](TatPascalScripter& s) {
                               // The script uses these objects under the given names but must not
                               // free them, as the C++ owners still read them after the run.
                               s.AddObject("Item", scriptedItem.get(), testing_scripts::BoundClass("uWallSched", "timageitem"));
                               s.AddObject("Balanced", scriptedOut.get(), testing_scripts::BoundClass("cvdxGraphics", "tvxbitmap32"));
                           });
    // Level 0 means that only the white balance was recorded, not the crop or red eye calls. An
    // 8x8 picture centred on 20x10 starts at (20-8)/2 = 6 and (10-8)/2 = 1 and ends at 14,9. R1 is
    // printed after the second canvas call, so it also shows that a later result does not
    // overwrite an earlier one. The largest 1:1 rectangle in 20x10 is 10 wide, from (20-10)/2 = 5
    // to 15. The final True shows that a processor created with Item still has a nil Model.
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "6,1,14,9 True", "5,0,15,10", "True"}));
    auto processor = MakeOwned<TEffectProcessor>(nullptr, true);
    processor->EffectWhiteBalance(expectedItem.get(), 3200, 15, 5504);
    EXPECT_EQ(Difference(Rgb(scriptedOut.get()), Rgb(expectedItem.get())), "");
    // Guards the check above, which two unchanged pictures would pass as well.
    EXPECT_NE(Difference(Rgb(scriptedOut.get()), Expected(expectedItem->FileName(), "")), "")
        << "the balance changed the picture";
}

TEST_F(UEffectProcessorLibrary, ScriptRoutinesHandleTheProcessorsEvents) {
    auto item = Picture("e.png", Corners(8, 8));
    auto lines = RunScript(R"(uses SysUtils, uWallSched, uEffectProcessor;
var P: TEffectProcessor; Steps, Reports: Integer; Last: Double;
procedure AfterEffect(Sender: TObject); begin Steps := Steps + 1; end;
procedure Progress(Sender: TObject; Percent: Double);
begin
  Reports := Reports + 1;
  if Percent > Last then Last := Percent;
end;
begin
  Steps := 0; Reports := 0; Last := -1;
  P := TEffectProcessor.Create(nil, True);
  P.OnAfterEffect := @AfterEffect;
  P.OnProgress := @Progress;
  P.EffectNegative(Item);
  P.EffectBrightness(Item, 10);
  WriteLn(IntToStr(Steps) + ' ' + BoolToStr(Reports > 2, True) + ' ' + FloatToStr(Last));
  P.OnAfterEffect := nil;
  P.EffectNegative(Item);
  WriteLn(IntToStr(Steps) + ' ' + IntToStr(P.UndoLevel));
  P.Free;
end.)",
                           [&](TatPascalScripter& s) {
                               s.AddObject("Item", item.get(), testing_scripts::BoundClass("uWallSched", "timageitem"));
                           });
    // Last keeps the highest percentage seen, starting from -1, so 100 proves that progress
    // reached the end. The third effect runs with its handler set to nil: Steps stays at 2 while
    // the undo level still rises to 2.
    EXPECT_EQ(lines, (std::vector<std::string>{"2 True 100", "2 2"}));
}

TEST_F(UEffectProcessorLibrary, ABatchIsMadeSavedAndLoadedByScript) {
    const std::string file = FDir.File("night-run.cvabatch");
    auto lines = RunScript(R"(uses SysUtils, Classes, uEffectProcessor;
var B, C: TBatchEffectProcessor;
begin
  B := TBatchEffectProcessor.Create(nil);
  WriteLn(B.Caption);
  B.Canceled := True;
  WriteLn(BoolToStr(B.Canceled, True) + ' ' + BoolToStr(B.EffectProcessor <> nil, True) + ' ' + IntToStr(B.Files.Count) +
    ' ' + IntToStr(B.ProgressPosition));
  B.Save(')" + file + R"(', False);
  C := TBatchEffectProcessor.Create(nil);
  C.Load(')" + file + R"(', False);
  WriteLn(C.Caption);
  B.Destroy;
  C.Free;
end.)");
    auto batch = MakeOwned<TBatchEffectProcessor>();
    // The first caption is compared with that of a fresh C++ batch instead of a fixed text. The
    // loaded batch is called after its file, without folder and extension.
    EXPECT_EQ(lines, (std::vector<std::string>{batch->Caption(), "True True 0 0", "night-run"}));
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(UEffectProcessorLibrary, ColourRoutinesAndErrors) {
    std::vector<std::string> lines;
    EXPECT_EQ(ScriptError(R"(uses SysUtils, uEffectProcessor;
var R, G, B: Integer; P: TEffectProcessor;
begin
  WriteLn(IntToStr(BuildColorFromRGB(300, 128, -1)));
  BreakColorUpIntoRGB(1193046, R, G, B);
  WriteLn(IntToStr(R) + ' ' + IntToStr(G) + ' ' + IntToStr(B));
  WriteLn(UndoFileExtension + ' ' + IntToStr(vcLabel));
  WriteLn(BoolToStr(ResizeSettings <> nil, True));
  P := TEffectProcessor.Create(nil, False);
  try
    P.EffectNegative(nil);
  finally
    P.Free;
  end;
end.)",
                          &lines),
              "Object expected but nil found");
    // Red is the lowest byte. Both 300 and -1 end as 255: the first does not wrap to 44 and the
    // second does not become 0. In the other direction 1193046 is hex 123456, which splits into 86
    // (56), 52 (34) and 18 (12).
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(255 + 128 * 256 + 255 * 65536), "86 52 18",
                                               ".cvatemp.tif 1", "True"}));
    // The literal 2 stands where G belongs. It is the third argument, but the message counts from
    // zero.
    EXPECT_EQ(ScriptError("uses SysUtils, uEffectProcessor; var R, G, B: Integer; begin BreakColorUpIntoRGB(1, R, 2, B); end."),
              "Method expects argument 2 as variable reference");
}

// A script runs a script file on a picture as an edit's script step does: the file sees a marked copy as
// Selected, its errors stop the script that ran it, and a file that runs itself ends in an error.
TEST_F(UEffectProcessorLibrary, CommandScriptRunsAFileOnACopyOfThePicture) {
    InitScriptingUnit();
    // Answers yes to every question, so no run waits for a user. The setting outlives this test
    // unless it is reset, hence the nullptr at the end.
    SetScriptTrustQuestion([](const std::string&) { return true; });
    // Drops values left by earlier scripts, so that 'seen' can only come from the run below.
    ScriptStack()->ClearAll();
    auto item = Picture("holiday.png", "-size 4x3 xc:red");
    item->SetImageName("Holiday");
    auto run = [&](const std::string& fileText) {
        const std::string file = FDir.File("step.pas");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the script opens it. Every run overwrites the same step.pas.
        std::ofstream(file, std::ios::binary) << fileText;
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        s->BindGlobalObject("Item", item.get());
        s->SetSourceCode("uses uWallSched, uEffectProcessor;\nvar P: TEffectProcessor;\nbegin\n"
                         "  P := TEffectProcessor.Create(nil, True);\n"
                         "  try P.CommandScript(Item, " + Quote(file) + ", 'Step'); finally P.Free; end;\nend.");
        s->Execute();
    };

    run("begin\n"
        "  PushToStack('seen', IntToStr(Selected.Count) + ' ' + Selected.Items[0].ImageName + ' ' +\n"
        "    BoolToStr(Selected.Items[0].Marked, True));\n"
        "  Selected.Items[0].ImageName := 'Renamed';\n"
        "end.\n");
    // The stack carries the result out of the inner file: one selected picture, its name, and its
    // mark.
    EXPECT_EQ(VarToStr(ScriptStack()->Pull("seen")), "1 Holiday True");
    EXPECT_EQ(item->GetImageName(), "Holiday") << "the file worked on a copy";

    struct TCase {
        std::string FileText;
        const char* Error;
    };
    // The second case works because run() writes the text to the very path that the text names, so
    // step.pas starts itself again until the nesting limit raises the error.
    const TCase failing[] = {
        {"begin raise Exception.Create('no good'); end.\n", "no good"},
        {"uses uWallSched, uEffectProcessor;\nvar P: TEffectProcessor;\nbegin\n"
         "  P := TEffectProcessor.Create(nil, True);\n"
         "  try P.CommandScript(Selected.Items[0], '" + FDir.File("step.pas") + "', ''); finally P.Free; end;\nend.\n",
         "run one inside another too deep"},
    };
    for (const TCase& c : failing) {
        try {
            run(c.FileText);
            ADD_FAILURE() << c.FileText << " ran through";
        } catch (const Exception& e) {
            // Looks for the text anywhere in the message, so wording added around it on the way
            // out through the outer script does not matter.
            EXPECT_NE(e.Message().find(c.Error), std::string::npos) << e.Message();
        }
    }
    EXPECT_EQ(item->GetImageName(), "Holiday");
    SetScriptTrustQuestion(nullptr);
    DoneScriptingUnit();
}

} // namespace
} // namespace zf
