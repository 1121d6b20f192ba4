// dx_vxcore's drawing values and brushes as scripts use them: storages written by a script and read by the
// kit, margins, positions and the kit's transform, gradients against the kit's own colours, brushes and
// fonts, update counting, and who may free what.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "layers/effects_settings.h"
#include "platform/script/scripter.h"
#include "script_lines.h"
#include "scripting/libraries/dx_vxcore_records.h"
#include "scripting/libraries/program_libraries.h"
#include "testkit/temp_dir.h"
#include "imaging/geometry/transformations.h"
#include "platform/script/library.h"
#include "vector/core/bounds.h"
#include "vector/core/geometry.h"
#include "vector/core/brush.h"
#include "vector/core/gradient.h"
#include "vector/core/spline.h"
#include "vector/core/storage.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

// The script's own helper: a rectangle's four edges.
constexpr char kEdges[] = "function Edges(R: TObject): string;\n"
                          "begin Result := FloatToStr(R.Left) + ',' + FloatToStr(R.Top) + ',' + FloatToStr(R.Right) +\n"
                          "  ',' + FloatToStr(R.Bottom); end;\n";

// Puts a whole program around body: the uses clause, the Edges helper, a var section when vars
// holds declarations, then begin and end. Returns the lines the script wrote.
std::vector<std::string> ValueLines(const std::string& body, const std::string& vars = "") {
    return RunScriptLines(std::string("uses SysUtils, dx_vxcore;\n") + kEdges + (vars.empty() ? "" : "var " + vars + ";\n") +
                          "begin\n" + body + "\nend.");
}

// Wraps body in the same way without Edges, but answers the script's error text. A script that
// ends well answers "no error", which the open cases in the table of failures rely on.
std::string ValueError(const std::string& body, const std::string& vars = "") {
    return ScriptLinesError("uses SysUtils, dx_vxcore;\n" + (vars.empty() ? "" : "var " + vars + ";\n") +
                            "begin\n" + body + "\nend.");
}

TEST(DxVxcoreValues, AStorageAScriptSavesIsWhatTheKitLoads) {
    testkit::TempDir dir;
    const std::string file = dir.File("values.dat");
    // The first storage is destroyed before the second loads, so the values printed can come from
    // nowhere but the file. The 2.5 put into AsInteger shows that the fraction is lost and 2 is
    // kept.
    auto lines = ValueLines(R"(
  S := TvxStorage.Create;
  S.Values['name'].AsString := 'grüße';
  S.Values['count'].AsInteger := 2.5;
  S.Values['ratio'].AsFloat := 0.25;
  S.Values['on'].AsBool := True;
  S.SaveToFile(')" + file + R"(');
  S.Destroy;
  S := TvxStorage.Create;
  S.LoadFromFile(')" + file +
                           R"(');
  WriteLn(S.Values['name'].AsString + ' ' + IntToStr(S.Values['count'].AsInteger) + ' ' +
          FloatToStr(S.Values['ratio'].AsFloat) + ' ' + BoolToStr(S.Values['on'].AsBool, True));
  I := TvxStorageItem.Create; I.AsInteger := 7; WriteLn(IntToStr(I.AsInteger)); I.Destroy;)",
                       "S: TvxStorage; I: TvxStorageItem");
    EXPECT_EQ(lines, (std::vector<std::string>{"grüße 2 0.25 True", "7"}));
    auto storage = MakeOwned<TvxStorage>();
    storage->LoadFromFile(file);
    EXPECT_EQ(storage->Values("name")->AsString(), "grüße");
    EXPECT_EQ(storage->Values("count")->AsInteger(), 2);
    EXPECT_FLOAT_EQ(storage->Values("ratio")->AsFloat(), 0.25f);
    EXPECT_TRUE(storage->Values("on")->AsBool());
}

TEST(DxVxcoreValues, MarginsPositionsAndTheTransformHandOutCopies) {
    // D.Left is set to 50 after D was taken from DefaultValue; the next line still prints 1,2,3,4
    // for the bounds, which holds only if the property hands out a copy. D and T are declared
    // TObject, so their members must be found on the object itself.
    auto lines = ValueLines(R"(
  B := TvxBounds.Create(vxStringToRect('(1,2,3,4)'));
  D := B.DefaultValue; D.Left := 50;
  WriteLn(Edges(B.DefaultValue) + ' ' + Edges(B.Rect) + ' ' + FloatToStr(D.Left));
  B.Rect := vxStringToRect('(1,1,1,1)');
  WriteLn(vxRectSizeToString(B.MarginRect(vxStringToRect('(0,0,10,10)')), 0) + ' ' +
          vxRectSizeToString(B.PaddinRect(vxStringToRect('(0,0,10,10)')), 0) + ' ' + FloatToStr(B.Width) + ' ' +
          BoolToStr(B.MarginEmpty, True));
  P := TvxPosition.Create(vxPoint(3, 4));
  P.Point := vxPoint(5, 6);
  P.DefaultValue := vxPoint(7, 8);
  WriteLn(FloatToStr(P.Vector.X) + ' ' + FloatToStr(P.Vector.Y) + ' ' + FloatToStr(P.DefaultValue.X) + ' ' +
          BoolToStr(P.Empty, True));
  T := TvxTransform.Create;
  WriteLn(T.ClassName + ' ' + FloatToStr(T.Matrix.m11) + ' ' + FloatToStr(T.Matrix.m31));
  T.Destroy;
  T := TvxRadialTransform.Create; WriteLn(T.ClassName); T.Destroy;
  B.Free; P.Free;)",
                       "B: TvxBounds; D: TObject; P: TvxPosition; T: TObject");
    // The kit's own bounds, set to the script's (1,1,1,1), give the expected margin and padding
    // sizes, so the test does not fix their arithmetic. Width is 0 since the left and right edges
    // are both 1.
    auto bounds = MakeOwned<TvxBounds>(TvxRect{});
    bounds->SetRect(TvxRect{1, 1, 1, 1});
    // The position prints 5 6 from Point and 7 from DefaultValue: writing the default last leaves
    // the current point alone. A transform made as TvxTransform names itself TvxRadialTransform
    // and starts with m11 1 and m31 0.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1,2,3,4 1,2,3,4 50",
                         vxRectSizeToString(bounds->MarginRect(TvxRect{0, 0, 10, 10}), 0) + " " +
                             vxRectSizeToString(bounds->PaddinRect(TvxRect{0, 0, 10, 10}), 0) + " 0 False",
                         "5 6 7 False", "TvxRadialTransform 1 0", "TvxRadialTransform"}));
}

TEST(DxVxcoreValues, GradientsMatchTheKitsColours) {
    TvxGradient kit;
    kit.AddPoint("#FFFF0000", 0);
    kit.AddPoint("#800000FF", 1);
    kit.SetAngle(30);
    // Counted rather than taken as 2, because the script needs the true index of the last stop and
    // of the one after it.
    const int stops = kit.Points()->Count();
    // The stop at stops - 1 is recoloured and the angle stays. A point created with G.Points
    // appends itself, so it is found at index stops, the old count. A point created with nil
    // belongs to no collection, so the script frees it.
    auto lines = ValueLines(R"(
  G := TvxGradient.Create;
  G.AddPoint('#FFFF0000', 0);
  G.AddPoint('#800000FF', 1);
  G.Angle := 30;
  WriteLn(IntToStr(G.InterpolateColor(0.5)) + ' ' + IntToStr(G.InterpolateColor(0.25)) + ' ' + Format('%.3f', [G.Angle]));
  S := G.Points.Points[)" + std::to_string(stops - 1) + R"(];
  S.IntColor := vxLime;
  WriteLn(IntToStr(S.IntColor) + ' ' + Format('%.3f', [vxGetGradientAngle(G)]));
  S := TvxGradientPoint.Create(G.Points);
  WriteLn(BoolToStr(G.Points.Points[)" + std::to_string(stops) + R"(] = S, True));
  S := TvxGradientPoint.Create(nil); S.Free;
  G.Destroy;)",
                       "G: TvxGradient; S: TvxGradientPoint");
    std::ostringstream angle;
    angle.precision(3);
    angle << std::fixed << kit.Angle();
    // The script prints colours as signed 32-bit integers, hence the casts: vxLime, 0xFF00FF00, is
    // expected as -16711936.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  std::to_string(static_cast<int32_t>(kit.InterpolateColor(0.5f))) + " " +
                      std::to_string(static_cast<int32_t>(kit.InterpolateColor(0.25f))) + " " + angle.str(),
                  std::to_string(static_cast<int32_t>(0xFF00FF00u)) + " " + angle.str(), "True"}));
    EXPECT_EQ(ValueError("G := TvxGradient.Create; WriteLn(G.Color);", "G: TvxGradient"),
              "Property 'Color' cannot be readed");
    EXPECT_NE(
        ValueError("G := TvxGradient.Create; WriteLn(IntToStr(G.Points.Points[5].IntColor));", "G: TvxGradient")
            .find("out of bounds"),
        std::string::npos);
}

TEST(DxVxcoreValues, BrushesFontsAndUpdateCounting) {
    // Defaults and current values are kept apart: after DefaultStyle becomes vxBrushNone and
    // DefaultColor vxWhite, the second line reads 0 and -1 for them, while Style is still
    // vxBrushSolid and SolidColor still red. Write1 keeps what IsUpdating said between BeginUpdate
    // and EndUpdate.
    auto lines = ValueLines(R"(
  B := TvxBrush.Create(vxBrushSolid, vxRed);
  WriteLn(IntToStr(B.SolidColor) + ' ' + IntToStr(B.DefaultColor) + ' ' + IntToStr(B.DefaultStyle));
  B.DefaultStyle := vxBrushNone; B.DefaultColor := vxWhite;
  WriteLn(IntToStr(B.DefaultStyle) + ' ' + B.Style + ' ' + IntToStr(B.DefaultColor) + ' ' + IntToStr(B.SolidColor));
  B.SolidColor := vxBlue;
  C := TvxBrush.Create(vxBrushNone, 0);
  C.Assign(B);
  WriteLn(IntToStr(C.SolidColor) + ' ' + C.AsString);
  F := TvxFont.Create; F.Assign(TvxFont.Create);
  N := TvxNotifyPersistent.Create;
  N.BeginUpdate; Write1 := N.IsUpdating; N.EndUpdate;
  WriteLn(BoolToStr(Write1, True) + ' ' + BoolToStr(N.IsUpdating, True));
  B.Destroy; C.Destroy; F.Destroy; N.Free;)",
                       "B, C: TvxBrush; F: TvxFont; N: TvxNotifyPersistent; Write1: Boolean");
    // Turned blue by the next line, so despite its name it matches the script's B at the moment C
    // is assigned from it.
    TvxBrush red(vxBrushSolid, 0xFFFF0000u);
    red.SetSolidColor(0xFF0000FFu);
    TvxBrush kit(vxBrushNone, 0);
    kit.Assign(&red);
    // As signed integers red, 0xFFFF0000, is -65536 and blue, 0xFF0000FF, is -16776961. AsString
    // is compared with the kit's own copy, so its text format is not fixed here.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  std::to_string(static_cast<int32_t>(0xFFFF0000u)) + " " +
                      std::to_string(static_cast<int32_t>(0xFFFF0000u)) + " 1",
                                               "0 vxBrushSolid -1 " + std::to_string(static_cast<int32_t>(0xFFFF0000u)),
                  std::to_string(static_cast<int32_t>(0xFF0000FFu)) + " " + kit.AsString(), "True False"}));
}

TEST(DxVxcoreValues, SplinePointsComeBackThroughTheVariables) {
    RegisterProgramLibraries();
    // Declared before the scripter, whose variable getter captures it by reference, so it is
    // destroyed after the scripter.
    auto spline = MakeOwned<TvxSpline>(TvxPolygon{{0, 0}, {10, 5}, {20, 0}});
    float x = 0, y = 0;
    spline->SplineXY(0.5f, x, y);
    TatPascalScripter s;
    s.AddVariable(
        "Spline", [&] { return VarFromObject(spline.get()); }, nullptr);
    std::ostringstream expected;
    expected << x << " " << y;
    // Both variables start at 99, so a call that failed to write one back would show as 99 in the
    // output.
    EXPECT_EQ(RunScriptLines(s, "uses SysUtils, dx_vxcore; var X, Y: Double; S: TvxSpline;\n"
                                "begin X := 99; Y := 99; S := Spline; S.SplineXY(0.5, X, Y);\n"
                                "WriteLn(FloatToStr(X) + ' ' + FloatToStr(Y)); end."),
              std::vector<std::string>{expected.str()});
    // Arguments are counted from 0: 0.5 is argument 0, and the literal 1 standing where X belongs
    // is argument 1, which has nowhere to take the answer.
    EXPECT_EQ(
        ScriptLinesError(
            s, "uses dx_vxcore; var Y: Double; S: TvxSpline; begin S := Spline; S.SplineXY(0.5, 1, Y); end."),
        "Method expects argument 1 as variable reference");
    // The spline reached the script through a program variable, so the script may use it but not
    // free it.
    EXPECT_EQ(ScriptLinesError(s, "uses dx_vxcore; var S: TvxSpline; begin S := Spline; S.Destroy; end."),
              "Cannot free TvxSpline: the program owns it");
}

TEST(DxVxcoreValues, NilFreedAndForeignObjectsAreScriptErrors) {
    // The error is the whole expected text. An empty one means that the script must fail but its
    // message is left open, as for creating TvxCustomTransformation itself.
    struct Case {
        const char* body;
        const char* error;
    } cases[] = {
        {"S := TvxStorage.Create; S.SaveToStream(nil);", "Object expected but nil found"},
        {"S := TvxStorage.Create; S.Destroy; S.SaveToFile('x');",
         "Object reference is not valid (the object was freed)"},
        {"S := TvxStorage.Create; S.Values['a'].Destroy;", "Cannot free TvxStorageItem: the program owns it"},
        {"S := TvxStorage.Create; B := TvxBounds.Create(NullRect); B.Assign(S);",
         "EConvertError: Cannot assign a TvxStorage to a TvxBounds."},
        {"B := TvxBounds.Create(vxPoint(1, 2));", "Object of class TvxPointWrapper is not a TvxRectWrapper"},
        {"P := TvxGradientPoint.Create(TvxStorage.Create);",
         "Object of class TvxStorage is not a TvxGradientPoints"},
        {"N := TvxCustomTransformation.Create;", ""},
    };
    for (const Case& c : cases) {
        std::string error = ValueError(c.body, "S: TvxStorage; B: TvxBounds; P: TvxGradientPoint; N: TObject");
        if (*c.error)
            EXPECT_EQ(error, c.error) << c.body;
        else
            EXPECT_NE(error, "no error") << c.body;
    }
}

// The program's own objects, handed to a script: which writes tell the object's listeners.
TEST(DxVxcoreValues, WritesThroughAccessorsNotifyAndPlainWordsDoNot) {
    RegisterProgramLibraries();
    auto bounds = MakeOwned<TvxBounds>(TvxRect{1, 2, 3, 4});
    auto gradient = MakeOwned<TvxGradient>();
    // Added before the listeners are set, so it does not count as a change.
    gradient->AddPoint("#FF000000", 0);
    int boundsChanges = 0, gradientChanges = 0;
    bounds->SetOnChange([&](TObject*) { ++boundsChanges; });
    gradient->SetOnChanged([&](TObject*) { ++gradientChanges; });
    TatPascalScripter s;
    s.AddVariable("Margins", [&] { return VarFromObject(bounds.get()); }, nullptr);
    s.AddVariable("Fill", [&] { return VarFromObject(gradient.get()); }, nullptr);
    // Three writes, one notification. Rect goes through the writer that tells the listener;
    // DefaultValue and the stop's IntColor are stored without a call. The new values are checked
    // below, so a count of 0 cannot come from a write that never happened.
    RunScriptLines(s, "uses dx_vxcore; var B: TvxBounds; G: TvxGradient;\n"
                      "begin B := Margins; B.Rect := vxStringToRect('(5,6,7,8)'); G := Fill;\n"
                      "B.DefaultValue := vxStringToRect('(0,0,1,1)');\n"
                      "G.Points.Points[0].IntColor := vxRed; end.");
    EXPECT_EQ(bounds->Rect(), (TvxRect{5, 6, 7, 8}));
    EXPECT_EQ(bounds->DefaultValue(), (TvxRect{0, 0, 1, 1}));
    EXPECT_EQ(boundsChanges, 1) << "the stored default is written as it is";
    EXPECT_EQ(gradient->Points()->Points(0)->IntColor(), 0xFFFF0000u);
    EXPECT_EQ(gradientChanges, 0) << "the stop's word is written as it is";
    RunScriptLines(s, "uses dx_vxcore; var G: TvxGradient; begin G := Fill; G.Change; end.");
    EXPECT_EQ(gradientChanges, 1);
}

// A transformation's set-up step run again by a script brings it back to its start; its source
// rectangle goes through the class's own writer.
TEST(DxVxcoreValues, TransformationSetUpRunsAgainHarmlessly) {
    RegisterProgramLibraries();
    auto affine = MakeOwned<TvxAffineTransformation>();
    // Moves the matrix away from the identity first, or the reset checked at the end would prove
    // nothing.
    affine->Translate(10, 20);
    TatPascalScripter s;
    s.AddVariable("Affine", [&] { return VarFromObject(affine.get()); }, nullptr);
    // T is declared as the base class though it holds an affine transformation. SrcRect is set
    // before the two AfterConstruction calls, so the test also shows that the set-up step keeps
    // the rectangle while it resets the matrix.
    auto lines = RunScriptLines(s, std::string("uses SysUtils, dx_vxcore;\n") + kEdges +
                                       "var T: TvxCustomTransformation;\n"
                                       "begin T := Affine; T.SrcRect := vxStringToRect('(0,0,640,480)');\n"
                                       "T.AfterConstruction; T.AfterConstruction; WriteLn(Edges(T.SrcRect)); end.");
    EXPECT_EQ(lines, std::vector<std::string>{"0,0,640,480"});
    EXPECT_EQ(affine->SrcRect(), (TvxRect{0, 0, 640, 480}));
    EXPECT_EQ(affine->Matrix(), IdentityMatrix);
}

// A class another library binds without a Create of its own is made by the brush's, as itself.
TEST(DxVxcoreValues, ABrushDescendantIsMadeByTheBrushConstructor) {
    RegisterProgramLibraries();
    TatPascalScripter s;
    // The class is looked up by its lower-case name. The library hands it out const, while
    // BindClass takes a changeable ancestor, hence the cast.
    auto* brush = const_cast<TatClass*>(LoadScripterLibrary("dx_vxcore")->FindClass("tvxbrush"));
    s.BindClass("TvxOverlaySettings", brush, TvxOverlaySettings::StaticClass());
    auto lines = RunScriptLines(s, "uses SysUtils, dx_vxcore; var O: TvxBrush;\n"
                                   "begin O := TvxOverlaySettings.Create(vxBrushSolid, vxRed);\n"
                                   "WriteLn(O.ClassName + ' ' + IntToStr(O.DefaultStyle) + ' ' + O.Style + ' ' +\n"
                                   "IntToStr(O.SolidColor) + ' ' + IntToStr(O.DefaultColor)); O.Destroy; end.");
    const std::string red = std::to_string(static_cast<int32_t>(0xFFFF0000u));
    // DefaultStyle 1 is vxBrushSolid and both colours are red, -65536, so the arguments reached
    // the brush's constructor.
    EXPECT_EQ(lines, std::vector<std::string>{"TvxOverlaySettings 1 vxBrushSolid " + red + " " + red});
}

} // namespace
} // namespace zf
