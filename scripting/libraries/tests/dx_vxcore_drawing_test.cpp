// dx_vxcore's bitmap, path data and canvas as scripts use them: what a script draws equals the same calls
// from C++ pixel for pixel, files it saves are what `identify` says, and bad objects, records, pixels and
// handles end the script with an error instead of reaching the kit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "scripting/libraries/tests/dx_vxcore_script_run.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/path_data.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::PaintedPixels;
using testing_scripts::RunScript;
using testing_scripts::SamePixels;
using testing_scripts::ScriptError;

// Starts the kit for the suite and offers a way to hand C++ bitmaps to a script, so that a test
// can inspect the pixels after the script has ended.
class DxVxcoreDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_scripts::StartKitForScripts(); }

    // Binds the bitmaps as B1, B2, ... for the script.
    static testing_scripts::TScriptSetUp WithBitmaps(std::vector<TvxBitmap*> bitmaps) {
        // The vector is captured by value because the function runs later, inside the script run,
        // when the parameter is gone. The pointers in it aren't owned: the test has to keep the
        // bitmaps alive until the run is over.
        return [bitmaps](TatPascalScripter& s) {
            for (size_t i = 0; i < bitmaps.size(); ++i)
                s.AddObject("B" + std::to_string(i + 1), bitmaps[i], BoundClass("dx_vxcore", "tvxbitmap"));
        };
    }
};

TEST_F(DxVxcoreDrawing, BitmapFilledAndSavedByScriptIsAPngOfItsSizeAndColour) {
    testkit::TempDir dir;
    const std::string file = dir.File("t.png");
    // The file is saved before pixel 3,4 is set to 0, so the picture on disk keeps the grey there
    // while the bitmap in memory changes. The path comes in as a script constant, which avoids
    // quoting it inside the source.
    auto lines = RunScript(R"(uses dx_vxcore;
var B: TvxBitmap;
begin
  B := TvxBitmap.Create(10, 20, True);
  WriteLn(B.Width); WriteLn(B.Height);
  B.FillColor(-8355712, False);
  B.SaveToFile(FileName, '');
  WriteLn(B.Pixels[3, 4]);
  B.Pixels[3, 4] := 0;
  WriteLn(B.Pixels[3, 4]);
  B.Free;
end.)",
                           [&](TatPascalScripter& s) { s.AddConstant("FileName", file); });
    // $FF808080: opaque grey; the word reads back signed.
    ASSERT_EQ(lines, (std::vector<std::string>{"10", "20", "-8355712", "0"}));
    // An independent tool reads the file, so an error shared by the kit's own writer and reader
    // would still show.
    EXPECT_EQ(testkit::MustRunTool("identify -format '%m %w %h' '" + file + "'"), "PNG 10 20");
    EXPECT_EQ(testkit::MustRunTool("identify -format '%[pixel:p{3,4}]' '" + file + "'"), "srgba(128,128,128,1)");
    auto loaded = MakeOwned<TvxBitmap>();
    loaded->LoadFromFile(file);
    // Pixels gives an unsigned word in C++. The cast to a signed 32-bit integer turns 0xFF808080
    // into -8355712, the number the script sees.
    EXPECT_EQ(static_cast<int32_t>(loaded->Pixels(3, 4)), -8355712);
}

TEST_F(DxVxcoreDrawing, BitmapsGiveNewRectanglesAndIgnoreTheForeignImageLoaders) {
    // Changing R1.Right to 99 must not show in R2, which still reads 0 0 10 20. The two image
    // loaders are called after the fill with -1, and the last pixel at 9,19 is still -1
    // afterwards, so they neither cleared the bitmap nor raised an error, not even for nil.
    auto lines = RunScript(R"(uses SysUtils, dx_vxcore;
var A, B: TvxBitmap; R1, R2: Variant;
begin
  A := TvxBitmap.Create(10, 20, True); B := TvxBitmap.Create(10, 20, False);
  if (A.Width = B.Width) and (A.Height = B.Height) then WriteLn('same size');
  R1 := A.BoundsRect; R2 := A.BoundsRect;
  if R1 <> R2 then WriteLn('two wrappers');
  R1.Right := 99;
  WriteLn(FloatToStr(R2.Left) + ' ' + FloatToStr(R2.Top) + ' ' + FloatToStr(R2.Right) + ' ' + FloatToStr(R2.Bottom));
  A.FillColor(-1, False);
  A.LoadFromIntfImage(B, 7);
  A.LoadFromFPImageBitmap(nil);
  WriteLn(A.Pixels[9, 19]);
  A.Free; B.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"same size", "two wrappers", "0 0 10 20", "-1"}));
}

TEST_F(DxVxcoreDrawing, ScriptDrawingEqualsTheSameCallsFromCpp) {
    auto byScript = MakeOwned<TvxBitmap>(64, 48);
    auto byCpp = MakeOwned<TvxBitmap>(64, 48);
    // Both bitmaps get the same brush from C++, so that the script's part is just the drawing and
    // a difference in pixels points to the drawing calls.
    for (TvxBitmap* b : {byScript.get(), byCpp.get()}) {
        b->Canvas()->Fill()->SetStyle(vxBrushSolid);
        b->Canvas()->Fill()->SetSolidColor(0xFF2060A0);
    }
    // The rectangles are made by reading BoundsRect and overwriting its fields, which is possible
    // because each read gives a separate record. Drawing stands between BeginScene and EndScene,
    // as in the C++ half below, and the path is freed once the scene has ended.
    RunScript(R"(uses dx_vxcore;
var C: TvxCanvas; P: TvxPathData; R, T: Variant;
begin
  C := B1.Canvas;
  C.BeginScene;
  R := B1.BoundsRect;
  R.Left := 2; R.Top := 2; R.Right := 30; R.Bottom := 20;
  C.FillRect(R, 4, 4, [0, 3], 1, vxCornerRound);
  P := TvxPathData.Create;
  P.MoveTo(vxPoint(40, 4)); P.LineTo(vxPoint(60, 4)); P.LineTo(vxPoint(50, 20)); P.ClosePath;
  C.FillPath(P, P.GetBounds, 1);
  T := B1.BoundsRect;
  T.Left := 2; T.Top := 24; T.Right := 62; T.Bottom := 46;
  C.FillText(T, T, 'Ab', False, 1, vxTextAlignNear, vxTextAlignCenter);
  C.EndScene;
  P.Free;
end.)",
              WithBitmaps({byScript.get()}));

    TvxCanvas* c = byCpp->Canvas();
    c->BeginScene();
    // The script wrote this corner set as the ordinals [0, 3].
    c->FillRect({2, 2, 30, 20}, 4, 4, TvxCorners{vxCornerTopLeft, vxCornerBottomRight}, 1, vxCornerRound);
    TvxPathData path;
    path.MoveTo({40, 4});
    path.LineTo({60, 4});
    path.LineTo({50, 20});
    path.ClosePath();
    c->FillPath(&path, path.GetBounds(), 1);
    c->FillText({2, 24, 62, 46}, {2, 24, 62, 46}, "Ab", false, 1, vxTextAlignNear, vxTextAlignCenter);
    c->EndScene();

    // Two blank bitmaps would also be equal, so these lower limits first prove that something was
    // painted. The rectangle covers 28 by 18, or 504 pixels, and rounding removes a few; the
    // triangle covers 20 * 16 / 2 = 160. The text has a low limit because its coverage depends on
    // the font.
    EXPECT_GT(PaintedPixels(byCpp.get(), 2, 2, 30, 20), 400) << "the rectangle";
    EXPECT_GT(PaintedPixels(byCpp.get(), 40, 4, 60, 20), 100) << "the triangle";
    EXPECT_GT(PaintedPixels(byCpp.get(), 2, 24, 62, 46), 20) << "the text";
    EXPECT_TRUE(SamePixels(byScript.get(), byCpp.get()));
}

TEST_F(DxVxcoreDrawing, CornerSetsAsMaskOrOrdinalsShapeTheSameCorners) {
    TvxPathData reference;
    // The C++ path with four rounded corners gives the expected data string, so the test doesn't
    // depend on how an arc is written out.
    reference.AddRectangle({0, 0, 20, 10}, 2, 2, AllCorners, vxCornerRound);
    // A set argument may be a number whose bit n stands for ordinal n, or a list of ordinals. 15
    // is 1 + 2 + 4 + 8, the same as [0, 1, 2, 3]. The third path with [0, 3] shows that the set is
    // really used: if it were ignored, the three data strings would be equal.
    auto lines = RunScript(R"(uses SysUtils, dx_vxcore;
var P1, P2, P3: TvxPathData; R: Variant;
begin
  P1 := TvxPathData.Create; P2 := TvxPathData.Create; P3 := TvxPathData.Create;
  P1.AddRectangle(vxStringToRect('(0,0,20,10)'), 2, 2, 15, 0);
  P2.AddRectangle(vxStringToRect('(0,0,20,10)'), 2, 2, [0, 1, 2, 3], 0);
  P3.AddRectangle(vxStringToRect('(0,0,20,10)'), 2, 2, [0, 3], 0);
  WriteLn(P1.Data); WriteLn(P2.Data);
  if P3.Data <> P1.Data then WriteLn('two corners differ');
  R := P1.GetBounds;
  WriteLn(FloatToStr(R.Right));
  P1.Free; P2.Free; P3.Free;
end.)");
    // The comparison line is written only when the shapes differ, so a wrong result gives three
    // lines, and the accesses by index below need four.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], reference.Data());
    EXPECT_EQ(lines[1], reference.Data());
    EXPECT_EQ(lines[2], "two corners differ");
    EXPECT_EQ(lines[3], "20");
}

TEST_F(DxVxcoreDrawing, PathPointsAndResultsAreNewWrappers) {
    // LastPoint of an empty path answers 0,0 instead of failing. B was read before A.Left became
    // 100 and still says 1, the smaller X of the two points, so changing a returned record touches
    // neither the path nor another record.
    auto lines = RunScript(R"(uses SysUtils, dx_vxcore;
var P: TvxPathData; A, B: Variant;
begin
  P := TvxPathData.Create;
  A := P.LastPoint;
  WriteLn(FloatToStr(A.X)); WriteLn(FloatToStr(A.Y));
  P.MoveTo(vxPoint(1, 2)); P.LineTo(vxPoint(7, 9)); P.ClosePath;
  A := P.GetBounds; B := P.GetBounds;
  if A <> B then WriteLn('two wrappers');
  A.Left := 100;
  WriteLn(FloatToStr(B.Left));
  WriteLn(P.Data);
  P.Free;
end.)");
    TvxPathData reference;
    reference.MoveTo({1, 2});
    reference.LineTo({7, 9});
    reference.ClosePath();
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "0", "two wrappers", "1", reference.Data()}));
}

TEST_F(DxVxcoreDrawing, ColourPanesAsMaskOrOrdinalsKeepRedAndAlpha) {
    auto viaMask = MakeOwned<TvxBitmap>(4, 3);
    auto viaOrdinals = MakeOwned<TvxBitmap>(4, 3);
    auto byCpp = MakeOwned<TvxBitmap>(4, 3);
    // The four channels start with different non-zero values: alpha C0, red 40, green 60, blue 80.
    // A channel that is dropped or mixed up therefore shows in the pixels.
    for (TvxBitmap* b : {viaMask.get(), viaOrdinals.get(), byCpp.get()}) b->Clear(0xC0406080);
    // The script's 9 is 1 + 8, bits 0 and 3, which are the ordinals of red and alpha; the second
    // script call lists them as [0, 3].
    byCpp->ExtractColorPanes(TvxColorChannels{vxChannelRed, vxChannelAlpha});
    RunScript("uses dx_vxcore; begin B1.ExtractColorPanes(9); B2.ExtractColorPanes([0, 3]); end.",
              WithBitmaps({viaMask.get(), viaOrdinals.get()}));
    EXPECT_TRUE(SamePixels(viaMask.get(), byCpp.get()));
    EXPECT_TRUE(SamePixels(viaOrdinals.get(), byCpp.get()));
    // Checks the C++ result itself, since the two comparisons above would also hold if no channel
    // had been removed anywhere.
    EXPECT_EQ(byCpp->Pixels(0, 0) & 0x0000FFFFu, 0u) << "green and blue gone";
}

TEST_F(DxVxcoreDrawing, MeasureTextWritesANewRectangleIntoTheVariable) {
    auto bitmap = MakeOwned<TvxBitmap>(200, 50);
    TvxRect expected{0, 0, 200, 50};
    bitmap->Canvas()->MeasureText(expected, {0, 0, 200, 50}, "Wide text", false, vxTextAlignNear, vxTextAlignNear);
    // The text has to be narrower than the 200 it started from, otherwise a rectangle left
    // unchanged couldn't be told from a measured one.
    ASSERT_LT(expected.Right, 200);
    std::vector<std::string> lines;
    // Old and R first refer to the same record. MeasureText puts a new record into R, so Old.Right
    // stays 200. The last call passes a property where a variable is needed, which ends the script
    // after its three lines have been written.
    std::string error = ScriptError(R"(uses System, SysUtils, dx_vxcore;
var R, Old: Variant;
begin
  R := B1.BoundsRect; Old := R;
  B1.Canvas.MeasureText(R, B1.BoundsRect, 'Wide text', False, vxTextAlignNear, vxTextAlignNear);
  if R <> Old then WriteLn('new wrapper');
  WriteLn(FloatToStr(Old.Right));
  WriteLn(Round(R.Right * 100));
  B1.Canvas.MeasureText(B1.BoundsRect, B1.BoundsRect, 'Wide text', False, 1, 1);
end.)",
                                    &lines, WithBitmaps({bitmap.get()}));
    // Pascal's Round takes halves to the even neighbour, and nearbyint does the same in the
    // default rounding mode, so 12.5 gives 12 on both sides. The float is widened to double before
    // multiplying, so the product isn't rounded to float first.
    EXPECT_EQ(lines, (std::vector<std::string>{"new wrapper", "200", std::to_string(static_cast<long>(std::nearbyint(double(expected.Right) * 100)))}));
    EXPECT_NE(error.find("Method expects argument 0 as variable reference"), std::string::npos) << error;
}

// Each script ends with an error naming what was wrong; none reaches the kit with a bad object.
TEST_F(DxVxcoreDrawing, BadObjectsRecordsPixelsAndHandlesAreScriptErrors) {
    struct Case {
        const char* Body;
        const char* Error;
    };
    // The rows cover freed, nil and wrongly typed objects, pixels outside the picture, foreign
    // handles and sizes that are too large: 100000 by 100000 is 10^10 pixels, more than 32 bits
    // can count.
    const Case cases[] = {
        {"X := TvxBitmap.Create(2, 2, False); X.Free; X.Clear(0);", "freed"},
        {"B1.Canvas.FillPath(nil, B1.BoundsRect, 1);", "nil"},
        {"B1.Canvas.FillPath(B1, B1.BoundsRect, 1);", "is not a TvxPathData"},
        {"B1.DrawBitmap(nil, B1.BoundsRect, B1.BoundsRect, 1, False);", "nil"},
        {"B1.Canvas.DrawLine(B1.BoundsRect, vxPoint(1, 1), 1);", ""},
        {"B1.Canvas.FillRect(nil, 0, 0, 15, 1, 0);", ""},
        {"WriteLn(B1.Pixels[10, 0]);", "outside"},
        {"B1.Pixels[0, -1] := 0;", "outside"},
        {"B1.Canvas.Destroy;", "Cannot free TvxCanvasGdiPlus: the program owns it"},
        {"B1.ClipRegionToAlpha(12345, 1, 0);", "Invalid region handle"},
        {"B1.Canvas.Handle := 4096;", "Invalid device context handle"},
        {"X := TvxCanvas.Create(100, 100);", "Abstract method called"},
        {"X := TvxBitmap.Create(100000, 100000, False);", "too large"},
        {"B1.Canvas.ResizeBuffer(100000, 100000);", "too large"},
        // Numbers beyond what a picture takes: no endless sums, no angle cast to an integer it does not fit.
        {"B1.Blur(1000000000, nil);", "A blur radius is at most 65536"},
        {"B1.Rotate(1e300, 0);", "finite number"},
    };
    // One bitmap serves the whole table, so a row that damaged it would disturb the rows after it.
    auto bitmap = MakeOwned<TvxBitmap>(10, 10);
    for (const Case& c : cases) {
        std::string source = std::string("uses dx_vxcore; var X: TObject; begin ") + c.Body + " end.";
        std::string error = ScriptError(source, nullptr, WithBitmaps({bitmap.get()}));
        // Demands that there was an error at all; the next check then looks at what it says.
        EXPECT_NE(error, "no error") << c.Body;
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Body << ": " << error;
    }
    // The refused resize and the refused Destroy left the program's bitmap alive and at its old
    // size.
    EXPECT_EQ(bitmap->Width(), 10);
}

// Unlike the controls, bitmaps, paths and canvases are not bound to the main thread: the whole
// cycle of creating, drawing and freeing runs on a worker.
TEST_F(DxVxcoreDrawing, DrawingClassesWorkFromAnyThread) {
    std::string error;
    std::thread worker([&] {
        error = ScriptError(R"(uses dx_vxcore;
var B: TvxBitmap; P: TvxPathData;
begin
  B := TvxBitmap.Create(8, 8, False);
  P := TvxPathData.Create;
  P.AddEllipse(B.BoundsRect);
  B.Canvas.FillPath(P, B.BoundsRect, 1);
  P.Free; B.Free;
end.)");
    });
    // The error text is written by the worker and may be read only after this join.
    worker.join();
    EXPECT_EQ(error, "no error");
}

} // namespace
} // namespace zf
