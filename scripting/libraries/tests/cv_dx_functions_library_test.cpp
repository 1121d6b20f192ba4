// cvDXfunctions by script: rectangle and point routines against the same C++ calls, var rectangles that come
// back as new wrappers, the colour, style and number texts, the routines that do nothing, and the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dx_vxcore_script_run.h"
#include "helpers/ui/scene_helpers.h"
#include "platform/script/library.h"
#include "scripting/libraries/program_libraries.h"
#include "script_lines.h"
#include "vector/core/bitmap.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

constexpr char kEdges[] = "function Edges(R: TObject): string;\n"
                          "begin Result := FloatToStr(R.Left) + ',' + FloatToStr(R.Top) + ',' + FloatToStr(R.Right) +\n"
                          "  ',' + FloatToStr(R.Bottom); end;\n";

std::vector<std::string> Lines(const std::string& body, const std::string& vars = "") {
    return RunScriptLines(std::string("uses SysUtils, Classes, Variants, cvDXfunctions;\n") + kEdges +
                          (vars.empty() ? "" : "var " + vars + ";\n") + "begin\n" + body + "\nend.");
}

std::string Num(float x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", static_cast<double>(x));
    return buf;
}

std::string Edges(const TvxRect& r) {
    return Num(r.Left) + "," + Num(r.Top) + "," + Num(r.Right) + "," + Num(r.Bottom);
}

TEST(CvDXfunctions, RoundingAndShiftingRectanglesGiveTheKitsResults) {
    const TvxRect r = vxRect(0.25f, 1.75f, 10.5f, 7.25f);
    struct Case {
        std::string call;
        TvxRect expected;
    };
    const std::vector<Case> cases = {
        {"vxMakeRect(R, rrClosest)", vxMakeRect(r, 0)},
        {"vxRoundedRect(R, rrClosest)", vxMakeRect(r, 0)},
        {"vxMakeRect(R, rrOutside)", vxMakeRect(r, 1)},
        {"vxRoundedRect(R, rrOutside)", vxMakeRect(r, 1)},
        {"vxMakeRect(R, rrInside)", vxMakeRect(r, 2)},
        {"vxRoundedRect(R, rrInside)", vxMakeRect(r, 2)},
        {"vxShiftedRect(R, 3, -2)", cvDXfunctions::vxShiftedRect(r, 3, -2)},
        {"vxOffsetedRect(R, 3, -2)", cvDXfunctions::vxShiftedRect(r, 3, -2)},
        {"vxScaledRect(R, 2)", cvDXfunctions::vxScaledRect(r, 2)},
        {"vxFitRectInRect(R, vxRect(0, 0, 5, 5))", cvDXfunctions::vxFitRectInRect(r, vxRect(0, 0, 5, 5))},
        {"vxCenteredRect(R, vxRect(0, 0, 40, 40), True)",
         cvDXfunctions::vxCenteredRect(r, vxRect(0, 0, 40, 40), true)},
    };
    std::string body = "R := vxRect(0.25, 1.75, 10.5, 7.25);\n";
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        body += "WriteLn(Edges(" + c.call + "));\n";
        expected.push_back(Edges(c.expected));
    }
    // No routine touched the script's own rectangle.
    body += "WriteLn(Edges(R));";
    expected.push_back(Edges(r));
    EXPECT_EQ(Lines(body, "R: TObject"), expected);
    // The rounding modes differ on this rectangle, so the table tells them apart.
    EXPECT_NE(Edges(vxMakeRect(r, 1)), Edges(vxMakeRect(r, 2)));
}

TEST(CvDXfunctions, VarRectanglesComeBackAsNewWrappers) {
    TvxRect shifted = vxRect(1, 2, 3, 4);
    vxShiftRect(shifted, 2, 5);
    TvxRect scaled = vxRect(1, 2, 3, 4);
    cvDXfunctions::vxScaleRect(scaled, 1.5);
    auto lines = Lines(R"(
  V := vxRect(1, 2, 3, 4); Old := V;
  vxShiftRect(V, 5, sdBoth);
  WriteLn(Edges(V) + ' ' + Edges(Old) + ' ' + BoolToStr(V = Old, True));
  V := vxRect(1, 2, 3, 4); Old := V;
  vxScaleRect(V, 1.5);
  WriteLn(Edges(V) + ' ' + Edges(Old) + ' ' + BoolToStr(V = Old, True));
  V := vxRect(1, 2, 3, 4);
  vxShiftRect(V, 5, sdHorizontal); WriteLn(Edges(V));)",
                       "V, Old: TObject");
    TvxRect horizontal = vxRect(1, 2, 3, 4);
    vxShiftRect(horizontal, 0, 5);
    EXPECT_EQ(lines, (std::vector<std::string>{Edges(shifted) + " 1,2,3,4 False", Edges(scaled) + " 1,2,3,4 False",
                                               Edges(horizontal)}));
    EXPECT_EQ(Edges(shifted), "6,7,8,9");
    // A value in the var place is refused; the rectangle argument must be a rectangle wrapper.
    EXPECT_NE(ScriptLinesError("uses cvDXfunctions; begin vxShiftRect(vxRect(1, 2, 3, 4), 5, sdBoth); end."),
              "no error");
    EXPECT_NE(ScriptLinesError("uses Classes, cvDXfunctions; var L: TStringList; begin L := TStringList.Create;\n"
                               "vxMakeRect(L, rrClosest); end."),
              "no error");
}

TEST(CvDXfunctions, PointsComparisonsAndTexts) {
    auto lines = RunScriptLines(std::string("uses SysUtils, Variants, dx_vxcore, cvDXfunctions;\n") + kEdges + R"(
var P, S: TObject;
begin
  P := vxShiftedPoint(vxOffsetedPoint(vxPoint(0, 0), 1, 2), 0.5, 0.5);
  WriteLn(FloatToStr(P.X) + ',' + FloatToStr(P.Y));
  WriteLn(BoolToStr(ptInRect(P, vxRect(0, 0, 1.5, 2.5)), True) + ' ' + BoolToStr(ptInRect(P, vxRect(0, 0, 1, 1)), True));
  WriteLn(BoolToStr(vxPointsAreEqual(P, vxPoint(1.5, 2.5)), True) + ' ' +
          BoolToStr(vxIsSameRect(vxRect(1, 2, 3, 4), vxRect(1, 2, 3, 4)), True) + ' ' +
          BoolToStr(vxRectsAreEqual(vxRect(1, 2, 3, 4), vxRect(1, 2, 3, 5)), True));
  WriteLn(vxRectToStr(vxRect(1, 2.25, 3, 4), 2) + '|' + SingleToStr(2.5, 3) + '|' + SingleToStrW(1, 0));
  S := vxRectToSingleRect(vxRect(1, 2, 3, 4.5));
  WriteLn(S.ClassName + ' ' + Edges(S));
  WriteLn(vxColorStr(255, 0, 0, 255) + ' ' + vxColorStr(1, 2, 3, 128));
  WriteLn(IntToStr(vxFontStyle(True, True, True, True)) + IntToStr(vxFontStyle(True, False, True, False)) +
          IntToStr(vxFontStyle(False, True, False, False)) + IntToStr(vxFontStyle(False, False, True, True)) +
          IntToStr(vxFontStyle(False, False, False, True)) + IntToStr(vxFontStyle(False, False, False, False)));
  WriteLn(vxStripTags('<b>bold</b> and <i>plain</i>'));
  WriteLn(BoolToStr(VarIsEmpty(vxClientToScreen(1, 2)), True));
  AnimateDXObject(1, 2); FlipDXObject(1, 2); FlipGuiLayer(nil, nil);
  WriteLn(IntToStr(aniShiftDownEnd) + IntToStr(sdBoth) + IntToStr(rrInside) + IntToStr(fcRight));
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1.5,2.5", "True False", "True True False",
                         vxRectToStr(vxRect(1, 2.25f, 3, 4), 2) + "|" + SingleToStr(2.5f, 3) + "|" + SingleToStrW(1, 0),
                         "TRectSingleWrapper 1,2,3,4.5", "#FFFF0000 " + vxColorStr(1, 2, 3, 128), "312450",
                         vxStripTags("<b>bold</b> and <i>plain</i>"), "True", "9221"}));
    EXPECT_EQ(vxColorStr(1, 2, 3, 128), "#80010203");
    EXPECT_EQ(vxStripTags("<b>bold</b> and <i>plain</i>"), "bold and plain");
}

TEST(CvDXfunctions, FontListsFillTheScriptsList) {
    auto lines = Lines(R"(
  L := TStringList.Create;
  L.Add('kept');
  EnumFontSizes(L); WriteLn(IntToStr(L.Count) + ' ' + L[0] + ' ' + L[L.Count - 1]);
  EnumFontCharSets(L); WriteLn(BoolToStr(L.Count > 1, True) + ' ' + BoolToStr(L.IndexOf('kept') < 0, True));
  EnumFontsForCharset(1, nil); EnumFontSizes(nil);
  L.Free;)",
                       "L: TStringList");
    EXPECT_EQ(lines, (std::vector<std::string>{"16 8 72", "True True"}));
}

// The scene-object routines on a tree the program built, beside a twin tree the same C++ calls changed.
TEST(CvDXfunctions, ChildrenPixelsAndTextFittingAsTheProgramDoesThem) {
    testing_scripts::StartKitForScripts();
    auto tree = [] {
        auto* parent = Create<TvxVisualObject>();
        for (int i = 0; i < 3; ++i) parent->AddObject(Create<TvxRectangle>());
        return Owned<TvxVisualObject>(parent);
    };
    Owned<TvxVisualObject> scripted = tree(), twin = tree();
    auto states = [](TvxVisualObject* parent) {
        std::string s;
        for (int i = 0; i < parent->ChildrenCount(); ++i) {
            auto* child = static_cast<TvxVisualObject*>(parent->Children(i));
            s += std::string(child->Visible() ? "V" : "h") + (child->Enabled() ? "E" : "d");
        }
        return s;
    };
    auto bitmap = MakeOwned<TvxBitmap>(4, 4);
    bitmap->SetPixels(1, 2, 0xFF102030);
    auto font = MakeOwned<TvxFont>();
    const std::string text = "a rather long text that will not fit";

    auto lines = testing_scripts::RunScript(R"(uses SysUtils, dx_vxcore, cvDXfunctions;
begin
  HideAllChildren(P, P.Children[1], nil);
  DisableAllChildren(P, nil, P.Children[2]);
  WriteLn(IntToStr(GetPixelValue(Bmp, vxPoint(1.7, 2.2))) + ' ' + IntToStr(GetPixelValue(Bmp, vxPoint(9, 9))) + ' ' +
          IntToStr(GetPixelValue(nil, vxPoint(1, 2))));
  WriteLn(FitTextToSize(Font, ')" + text + R"(', 60, fcRight));
  WriteLn(FitTextToSize(Font, ')" + text + R"(', 60, fcLeft));
  WriteLn(vxShortCutToText(16449) + ' ' + IntToStr(vxColorStrToVCL('#FF102030')));
  AnimateVXObject(nil, aniShiftLeft, 0.1);
  WriteLn(BoolToStr(vxActiveObject = nil, True));
end.)",
                                            [&](TatPascalScripter& s) {
                                                auto* visual = testing_scripts::BoundClass("dx_vxcore", "tvxvisualobject");
                                                s.AddObject("P", scripted.get(), visual);
                                                s.AddObject("Bmp", bitmap.get(), testing_scripts::BoundClass("dx_vxcore", "tvxbitmap"));
                                                s.AddObject("Font", font.get(), testing_scripts::BoundClass("dx_vxcore", "tvxfont"));
                                            });
    HideAllChildren(twin.get(), twin->Children(1));
    DisableAllChildren(twin.get(), nullptr, twin->Children(2));
    EXPECT_EQ(states(scripted.get()), states(twin.get()));
    EXPECT_EQ(states(twin.get()), "hdVdhE");

    std::string right, left;
    FitTextToSize(font.get(), text, 1, right, 60);
    FitTextToSize(font.get(), text, 0, left, 60);
    EXPECT_NE(right, text);
    EXPECT_NE(right, left);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         std::to_string(static_cast<int32_t>(0xFF102030u)) + " 0 0", right, left,
                         vxShortCutToText(16449) + " " + std::to_string(static_cast<int32_t>(vxColorStrToVCL("#FF102030"))),
                         "True"}));
}

// What each library registers, by name: the routines with their var rectangles, the constants, and the
// frames' classes with their members.
TEST(CvDXfunctions, BothLibrariesRegisterTheirTables) {
    RegisterProgramLibraries();
    const TatLibrary* functions = LoadScripterLibrary("cvDXfunctions");
    ASSERT_NE(functions, nullptr);
    std::vector<std::string> routines, byRef;
    int constants = 0;
    functions->ForEachBinding([&](const script::TBinding& b) {
        if (b.Kind == script::TBindingKind::Routine) {
            routines.push_back(b.Name);
            if (std::find(b.Routine.ByRef.begin(), b.Routine.ByRef.end(), true) != b.Routine.ByRef.end())
                byRef.push_back(b.Name + std::to_string(b.Routine.ByRef.size()));
        }
        constants += b.Kind == script::TBindingKind::Constant;
    });
    std::vector<std::string> expected = {
        "vxActiveObject", "AnimateDXObject", "AnimateVXObject", "FlipDXObject", "FlipGuiLayer", "vxRect",
        "vxIsSameRect", "vxRectsAreEqual", "vxPointsAreEqual", "vxPositionsAreEqual", "vxRectToStr",
        "vxRectToSingleRect", "SingleToStr", "SingleToStrW", "GetPixelValue", "vxShiftRect", "ptInRect",
        "FitTextToSize", "vxFitRectInRect", "vxCenteredRect", "vxMakeRect", "vxRoundedRect", "vxScaledRect",
        "vxScaleRect", "vxShiftedRect", "vxShiftedPoint", "vxOffsetedRect", "vxOffsetedPoint", "vxStripTags",
        "vxFontStyle", "vxClientToScreen", "vxShortCutToText", "vxColorStr", "vxColorStrToVCL",
        "EnumFontsForCharset", "EnumFontSizes", "EnumFontCharSets", "HideAllChildren", "ShowAllChildren",
        "DisableAllChildren", "EnableAllChildren"};
    ASSERT_EQ(expected.size(), 41u);
    std::sort(routines.begin(), routines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(routines, expected);
    std::sort(byRef.begin(), byRef.end());
    // Only the first argument of each is marked.
    EXPECT_EQ(byRef, (std::vector<std::string>{"vxScaleRect1", "vxShiftRect1"}));
    EXPECT_EQ(constants, 18);
    EXPECT_TRUE(functions->Classes().empty());

    const TatLibrary* frames = LoadScripterLibrary("cvDXframes");
    ASSERT_NE(frames, nullptr);
    std::vector<std::string> members;
    for (const auto& cls : frames->Classes()) {
        std::string line = cls->Name() + ":";
        std::vector<std::string> names;
        cls->ForEachOwnMethod([&](const TScriptMethodInfo& m) { names.push_back(m.Name); });
        cls->ForEachOwnProperty([&](const TScriptPropertyInfo& p) { names.push_back(p.Name); });
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) line += " " + n;
        members.push_back(line);
    }
    EXPECT_EQ(members, (std::vector<std::string>{
                           "TvxFrameScene:",
                           "TvxFrameForm: AfterConstruction Background BeforeDestruction Finalize Frame IsEmbedded "
                           "IsModal ModalPanel ModalResultForEscapeKey ModalResultForReturnKey PrepareModal Scene "
                           "ShowModal TagFloat TagObject TagObject2 TagObject3 TagObject4 TagString",
                           "TvxFrameFormFrame: AfterConstruction BeforeDestruction FinalizeForm FrameForm FreeForm Reset"}));
    EXPECT_EQ(RunScriptLines("uses SysUtils, cvDXframes; begin WriteLn(IntToStr(WM_MODAL_STARTED) + ' ' +\n"
                             "IntToStr(WM_MODAL_RESULT)); end."),
              std::vector<std::string>{"1124 1125"});
}

} // namespace
} // namespace zf
