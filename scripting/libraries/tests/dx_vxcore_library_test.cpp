// dx_vxcore's frame and library scope: value conventions at the script boundary, records as wrapper
// objects, the kit's routines against the same C++ calls, variables, constants (the named colours against
// an independent CSS table) and the library's tallies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/script/library.h"
#include "script_lines.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/dx_vxcore_records.h"
#include "scripting/libraries/program_libraries.h"
#include "testkit/run_tool.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/core/easing.h"
#include "vector/core/geometry.h"
#include "vector/core/matrix.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/control.h"
#include "vector/scene/kit_popups.h"
#include "vector/scene/kit_registry.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

// Wraps the body in a program that uses dx_vxcore and returns its written lines. Pass vars without
// the closing semicolon, or leave it empty for no var section.
std::vector<std::string> ScopeLines(const std::string& body, const std::string& vars = "") {
    return RunScriptLines("uses SysUtils, Variants, dx_vxcore;\n" +
                          (vars.empty() ? "" : "var " + vars + ";\n") + "begin\n" + body + "\nend.");
}

// Runs the same program as ScopeLines but returns the error text, or "no error" when the script
// runs through. Tests compare with that exact string.
std::string ScopeError(const std::string& body, const std::string& vars = "") {
    return ScriptLinesError("uses SysUtils, Variants, dx_vxcore;\n" +
                            (vars.empty() ? "" : "var " + vars + ";\n") + "begin\n" + body + "\nend.");
}

// Six decimals, to match Format('%.6f') in the scripts. Expected values have to be formatted the
// same way because the comparison is between strings.
std::string Fixed6(double x) {
    std::ostringstream s;
    s.precision(6);
    s << std::fixed << x;
    return s.str();
}

// The four-decimal counterpart of Fixed6, for scripts that write with Format('%.4f').
std::string Fixed(double x) {
    std::ostringstream s;
    s.precision(4);
    s << std::fixed << x;
    return s.str();
}

TEST(DxVxcoreConventions, IntegerSetAndColourArgumentsConvertAsTheEngineDoes) {
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The string '1,5' is read
    // with a decimal comma and also rounds to 2. The unset Variant E counts as 0, and the set [0,
    // 3] becomes its bit mask, 1 + 8 = 9.
    struct Case {
        const char* argument;
        const char* expected;
    } cases[] = {{"2.5", "2"}, {"3.5", "4"},    {"'1,5'", "2"}, {"True", "1"},
                 {"E", "0"},   {"[0, 3]", "9"}, {"9", "9"}};
    for (const Case& c : cases) {
        // ComposeCaretPos takes two Integers and hands them back in its record.
        auto lines = ScopeLines(std::string("WriteLn(IntToStr(ComposeCaretPos(") + c.argument + ", 0).Line));",
                           "E: Variant");
        EXPECT_EQ(lines, std::vector<std::string>{c.expected}) << c.argument;
    }
    // A colour with its top bit set comes back as the signed number with the same bits, and goes in again.
    EXPECT_EQ(ScopeLines("WriteLn(IntToStr(vxAlphaColor(4278190080, 255)));\n"
                    "WriteLn(IntToStr(vxAlphaColor(-16777216, 128)));"),
              (std::vector<std::string>{
                  "-16777216", std::to_string(static_cast<int32_t>(vxAlphaColor(0xFF000000u, 128)))}));
}

TEST(DxVxcoreConventions, ArgumentCountsAndVariableReferencesAreEnforced) {
    // The rectangle is a function's result and not a variable, so the moved rectangle would have
    // nowhere to go. Argument positions in this message count from zero.
    EXPECT_EQ(ScopeError("vxOffsetRect(vxStringToRect('(1,2,3,4)'), 1, 1);"),
              "Method expects argument 0 as variable reference");
    std::string fewer = ScopeError("WriteLn(FloatToStr(vxInterpolateBack(1, 0, 10, 2, 1.7)));");
    EXPECT_NE(
        fewer.find("Not enough actual parameters for method 'vxInterpolateBack'. Expected 6 parameters"),
        std::string::npos)
        << fewer;
    std::string more = ScopeError("WriteLn(FloatToStr(vxRectWidth(NullRect, 1)));");
    EXPECT_NE(more.find("Too many parameters for method 'vxRectWidth'. Expected 1 parameters"),
              std::string::npos)
        << more;
}

TEST(DxVxcoreRecords, RoutinesGiveAndTakeRecordWrappers) {
    // Setting R.Left to 10 must reach the record inside the wrapper, which makes the width 30 - 10
    // = 20. vxOffsetRect then moves the script's own R by (5, 6) and leaves it a TvxRectWrapper.
    auto lines = ScopeLines(R"(
  P := vxPoint(1.5, 2);
  WriteLn(FloatToStr(P.X) + ' ' + FloatToStr(P.Y) + ' ' + P.ClassName);
  R := vxStringToRect('(1,2,30,40)');
  R.Left := 10;
  WriteLn(FloatToStr(vxRectWidth(R)));
  vxOffsetRect(R, 5, 6);
  WriteLn(vxRectSizeToString(R, 0) + ' ' + R.ClassName);
  C := vxRectCenter(R, vxStringToRect('(0,0,100,100)'));
  WriteLn(FloatToStr(C.Left) + ' ' + FloatToStr(R.Left));
  WriteLn(BoolToStr(vxPtInRect(vxPoint(20, 20), R), True) + ' ' + BoolToStr(vxPtInRect(P, R), True));)",
                       "P, R, C: TObject");
    // Repeats the script's steps on plain records, starting from the rectangle as it stands after
    // R.Left := 10.
    TvxRect r{10, 2, 30, 40};
    vxOffsetRect(r, 5, 6);
    // vxRectCenter gets a copy, so r keeps the offset rectangle for the size line. The script goes
    // on using R after the call, so the left edge and the point tests below are taken from
    // centred, the value that was passed in.
    TvxRect centred = r;
    TvxRect centre = vxRectCenter(centred, TvxRect{0, 0, 100, 100});
    std::ostringstream centreLine;
    centreLine << centre.Left << " " << centred.Left;
    const std::string inside = std::string(vxPtInRect(TvxPoint{20, 20}, centred) ? "True" : "False") + " " +
                               (vxPtInRect(TvxPoint{1.5f, 2}, centred) ? "True" : "False");
    EXPECT_EQ(lines, (std::vector<std::string>{"1.5 2 TvxPointWrapper", "20",
                                               vxRectSizeToString(r, 0) + " TvxRectWrapper", centreLine.str(),
                                               inside}));
}

TEST(DxVxcoreRecords, VarArgumentsWriteBackAndRecordsAreFreshCopies) {
    // Both reads of IdentityMatrix must give separate objects: after I1.m11 := 5, I2 and a third
    // read still show 1. The other calls change their arguments: M is inverted in place, T loses
    // the token taken from it, and K moves along the text.
    auto lines = ScopeLines(R"(
  vxRGBtoHSL(C, H, S, L);
  WriteLn(Format('%.4f %.4f %.4f', [H, S, L]));
  I1 := IdentityMatrix; I2 := IdentityMatrix;
  I1.m11 := 5;
  WriteLn(BoolToStr(I1 = I2, True) + ' ' + FloatToStr(I2.m11) + ' ' + FloatToStr(IdentityMatrix.m11));
  M := vxCreateRotationMatrix(0.5);
  vxInvertMatrix(M);
  WriteLn(Format('%.4f %.4f', [M.m12, M.m21]));
  T := 'alpha,beta';
  WriteLn(vxGetToken(T, ',', '') + '|' + T);
  K := 1;
  WriteLn(vxWideGetToken(K, 'one two', ' ', '') + '|' + IntToStr(K));)",
                       "C: Integer; H, S, L: Double; I1, I2, M: TObject; T: string; K: Integer");
    // Nothing in the script sets C: the colour 0 (transparent black).
    float h = -1, s = -1, l = -1;
    vxRGBtoHSL(0, h, s, l);
    TvxMatrix m = vxCreateRotationMatrix(0.5f);
    vxInvertMatrix(m);
    std::string t = "alpha,beta";
    // Taken in its own statement because the call shortens t, and the expected line needs both the
    // token and what remains of t.
    std::string token = vxGetToken(t, ",", "");
    int k = 1;
    std::string wide = vxWideGetToken(k, "one two", " ", "");
    EXPECT_EQ(lines, (std::vector<std::string>{Fixed(h) + " " + Fixed(s) + " " + Fixed(l), "False 1 1",
                                               Fixed(m.m12) + " " + Fixed(m.m21), token + "|" + t,
                                               wide + "|" + std::to_string(k)}));
}

TEST(DxVxcoreRecords, HslOfAColourComesBackThroughTheVariables) {
    // Its top bit is set, so the script receives it as the signed number -13408564. Red, green and
    // blue all differ, so channels read in the wrong order would change the result.
    const uint32_t colour = 0xFF3366CCu;
    float h, s, l;
    vxRGBtoHSL(colour, h, s, l);
    EXPECT_EQ(ScopeLines("vxRGBtoHSL(" + std::to_string(static_cast<int32_t>(colour)) +
                        ", H, S, L); WriteLn(Format('%.4f %.4f %.4f', [H, S, L]));",
                    "H, S, L: Double"),
              std::vector<std::string>{Fixed(h) + " " + Fixed(s) + " " + Fixed(l)});
}

// Covers four ways a record argument can fail: nil, a wrapper of another record, a wrapper already
// freed, and a caret position. Each must end in a script error with its exact text, raised before
// any rectangle is read.
TEST(DxVxcoreRecords, BadRecordArgumentsAreScriptErrors) {
    struct Case {
        const char* call;
        const char* error;
    } cases[] = {
        {"WriteLn(FloatToStr(vxRectWidth(nil)));", "Object expected but nil found"},
        {"WriteLn(FloatToStr(vxRectWidth(vxPoint(1, 2))));",
         "Object of class TvxPointWrapper is not a TvxRectWrapper"},
        {"P := vxPoint(1, 2); P.Free; WriteLn(FloatToStr(vxRectWidth(P)));",
         "Object reference is not valid (the object was freed)"},
        {"WriteLn(FloatToStr(vxRectWidth(ComposeCaretPos(1, 2))));",
         "Object of class TCaretPositionWrapper is not a TvxRectWrapper"},
    };
    // P is declared for all the cases, though only the freed-object one uses it.
    for (const Case& c : cases)
        EXPECT_EQ(ScopeError(c.call, "P: TObject"), c.error) << c.call;
}

// Each case pairs a script expression with the same calculation made directly in C++, so a swapped
// or dropped argument in a binding shows as a different result. Only the colour component case has
// a fixed answer: red is the first argument of vxColor and alpha the fourth.
TEST(DxVxcoreRoutines, ResultsMatchTheKitsOwnCalls) {
    const TvxRect bar{0, 0, 10, 2};
    struct Case {
        std::string script;
        std::string expected;
    } cases[] = {
        {"Format('%.6f', [vxInterpolateBack(1, 0, 10, 2, 1.70158, vxAnimationInOut)])",
         Fixed6(vxInterpolateBack(1, 0, 10, 2, 1.70158, vxAnimationInOut))},
        {"Format('%.6f', [vxInterpolateElastic(0.3, 0, 10, 1, 0, 0, vxAnimationOut)])",
         Fixed6(vxInterpolateElastic(0.3, 0, 10, 1, 0, 0, vxAnimationOut))},
        {"Format('%.6f', [vxMatrixDeterminant(vxCreateRotationMatrix(0.3))])",
         Fixed6(vxMatrixDeterminant(vxCreateRotationMatrix(0.3f)))},
        {"Format('%.6f', [vxNormalizeAngle(-30)])", Fixed6(vxNormalizeAngle(-30))},
        // The script gives the angle before the centre: turned upright, the bar covers (5, 4).
        {"BoolToStr(vxPtInRotatedRect(vxPoint(5, 4), vxStringToRect('(0,0,10,2)'), 90, vxPoint(5, 1)), True)",
         vxPtInRotatedRect(TvxPoint{5, 4}, bar, TvxPoint{5, 1}, 90) ? "True" : "False"},
        {"vxColorToStr(-16777216) + ' ' + vxColorToName(vxStrToColor('red'))",
         vxColorToStr(0xFF000000u) + " " + vxColorToName(vxStrToColor("red"))},
        {"IntToStr(vxRedComponent(vxColor(1, 2, 3, 4))) + ' ' + IntToStr(vxAlphaComponent(vxColor(1, 2, 3, "
         "4)))",
         "1 4"},
        {"vxRectSizeToString(vxFitRectInRect(vxStringToRect('(0,0,40,20)'), vxStringToRect('(0,0,10,10)')), "
         "2)",
         [] {
             // In C++ the fitted rectangle comes back through the third parameter, while the
             // script gets it as the function's result. The lambda bridges the two forms.
             TvxRect fitted;
             vxFitRectInRect(TvxRect{0, 0, 40, 20}, TvxRect{0, 0, 10, 10}, fitted);
             return vxRectSizeToString(fitted, 2);
         }()},
    };
    std::string body;
    std::vector<std::string> expected;
    // The expressions run as one program with one WriteLn each, so line i belongs to case i. An
    // expression that wrote a line break would shift the ones after it.
    for (const Case& c : cases) {
        body += "  WriteLn(" + c.script + ");\n";
        expected.push_back(c.expected);
    }
    auto lines = ScopeLines(body);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << cases[i].script;
}

TEST(DxVxcoreRoutines, PlaceholdersGiveEmptyValuesAndComponentLibraryRecordsAreNotConverted) {
    // The three functions answer Empty whatever they are given, here 5, nil or no argument at all.
    // LoadLangFromStrings writes nothing; it only has to accept nil and run to the end.
    EXPECT_EQ(ScopeLines("WriteLn(BoolToStr(VarIsEmpty(vxRectToRect(5)), True) + "
                    "BoolToStr(VarIsEmpty(vxPointFromPoint(nil)), True)"
                    " + BoolToStr(VarIsEmpty(CollectLangStrings), True)); LoadLangFromStrings(nil);"),
              std::vector<std::string>{"TrueTrueTrue"});
}

TEST(DxVxcoreScope, VariablesReadTheKitAndReadOnlyOnesRefuseAssignment) {
    // The corner and side sets come out as bit masks, 15 being four flags together.
    // gWinPaintExtended is the kit's own variable and outlives the script, so its old value is put
    // back for later tests.
    auto lines = ScopeLines(R"(
  WriteLn(Format('%.6f %.6f %.3f', [cPI, cPIdiv180, c180divPI]));
  WriteLn(IntToStr(AllCorners) + ' ' + IntToStr(AllSides) + ' ' + IntToStr(cRGBPanes) + ' ' + IntToStr(cRGBAPanes));
  WriteLn(FloatToStr(ClosePolygon.X) + ' ' + FloatToStr(NullRect.Right) + ' ' + FloatToStr(ZeroMatrix.m33));
  Old := gWinPaintExtended;
  gWinPaintExtended := not Old;
  WriteLn(BoolToStr(gWinPaintExtended = not Old, True));
  gWinPaintExtended := Old;)",
                       "Old: Boolean");
    EXPECT_EQ(lines,
              (std::vector<std::string>{"3.141593 0.017453 57.296", "15 15 7 15", "65535 0 0", "True"}));
    // Any error will do here, since the message may differ between a constant, a matrix and an
    // object variable. The check only rules out an assignment that went through.
    for (const char* name : {"cPI", "IdentityMatrix", "AllCorners", "aniThread", "vxStyleDesigner"}) {
        std::string error = ScopeError(std::string(name) + " := 1;");
        EXPECT_NE(error, "no error") << name;
    }
}

// The kit's lists reach a script as copies it may free; its style and brush editor are the kit's and
// cannot be replaced; the screen rectangle keeps what a script writes.
TEST(DxVxcoreScope, KitListsAreCopiesAndItsObjectsStayTheKits) {
    // This test keeps its own scripter because it runs several sources on it: the long script
    // first, then the refused assignments.
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    std::vector<std::string> lines;
    s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    // L <> ObjectList shows that a second read makes another list, which is why L and P are freed
    // by the script. Changing R touches only a copy until ScreenRect := R stores it, and Old
    // restores the kit's rectangle at the end.
    s->SetSourceCode(R"(uses SysUtils, Classes, dx_vxcore;
var L: TStringList; P: TList; R, Old: TObject;
begin
  L := ObjectList;
  WriteLn(IntToStr(L.Count));
  if L.Count > 0 then WriteLn(L.Strings[0]) else WriteLn('-');
  WriteLn(BoolToStr(L <> ObjectList, True));
  L.Free;
  P := OpenPopupList;
  WriteLn(IntToStr(P.Count));
  P.Free;
  WriteLn(BoolToStr(DefaultStyles = nil, True) + ' ' + BoolToStr(vxDesign = nil, True));
  Old := ScreenRect;
  R := ScreenRect;
  R.Right := 640; R.Bottom := 480;
  ScreenRect := R;
  WriteLn(FloatToStr(ScreenRect.Right) + ' ' + FloatToStr(ScreenRect.Bottom));
  ScreenRect := Old;
end.)");
    s->Execute();
    // Read after the script freed its copies, so the kit's own lists must still be whole for the
    // expected counts and first name to match.
    const auto& classes = VXObjectClasses();
    const std::string first =
        classes.empty() ? "-" : classes.front().first + "=" + classes.front().second->ClassName;
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(classes.size()), first, "True",
                                               std::to_string(OpenPopups() ? OpenPopups()->size() : 0),
                                               std::string(BuiltinStyle() ? "False" : "True") + " True", "640 480"}));
    // SetSourceCode stands outside EXPECT_THROW, so the refusal has to come from Execute. An
    // exception while the source is being set would fail the test.
    for (const char* name : {"vxDesign", "ObjectList", "DefaultStyles", "OpenPopupList"}) {
        s->SetSourceCode(std::string("uses dx_vxcore; begin ") + name + " := nil; end.");
        EXPECT_THROW(s->Execute(), Exception) << name;
    }
}

TEST(DxVxcoreScope, EnumerationAndSizeConstants) {
    // Constants keep their unsigned value: vxBlack prints as 4278190080, whereas a routine
    // returning the same colour gives -16777216. The vc constants hold the same colours as text
    // with alpha first, so 1073741823 goes with #3FFFFFFF.
    auto lines = ScopeLines(R"(
  WriteLn(IntToStr(vxTextAlignFar) + ' ' + IntToStr(vxBlendBurnShadows) + ' ' + IntToStr(vaFitRight) + ' ' + IntToStr(hmComposite));
  WriteLn(IntToStr(vxBlack) + ' ' + vcBlack + ' ' + IntToStr(vxWhite) + ' ' + IntToStr(InvalidCanvasState));
  WriteLn(IntToStr(vxTransparentWhite) + ' ' + vcTransparentWhite + ' ' + HotEmptyTextColor);
  WriteLn(IntToStr(vxMonday) + ' ' + IntToStr(vxLocaleDefault) + ' ' + IntToStr(atInsert) + ' ' + IntToStr(ioUnDoPairedWithPriv));
  WriteLn(Format('%.10f %.1f', [CurveKappa, cDefaultHotOpacityOn]));)");
    EXPECT_EQ(lines,
              (std::vector<std::string>{"2 28 23 7", "4278190080 #FF000000 4294967295 4294967295",
                                        "1073741823 #3FFFFFFF #99999999", "0 7 1 3", "0.5522847498 0.5"}));
}

// Debian's python3-webcolors, not our own table, says what each CSS keyword is.
TEST(DxVxcoreScope, EveryKeywordColourConstantIsTheCssColour) {
    int status = 0;
    // Prints one "name #rrggbb" row for each keyword. Error output is dropped so that it can't be
    // read as table rows; a missing module shows only in the exit status, and the test is then
    // skipped.
    std::string table = testkit::RunTool("/usr/bin/python3 -c \"import webcolors\nfor n, v in "
                                         "sorted(webcolors.CSS3_NAMES_TO_HEX.items()): print(n, v)\" "
                                         "2>/dev/null",
                                         &status);
    if (status != 0) GTEST_SKIP() << "python3-webcolors is not installed for /usr/bin/python3";
    std::istringstream rows(table);
    std::string name, hex, body;
    std::vector<std::string> expected;
    while (rows >> name >> hex) {
        // The constant's name is the keyword with its first letter raised, so red gives vxRed and
        // vcRed. Pascal ignores case in names, so the inner capitals of a longer name need not be
        // known.
        std::string constant = name;
        constant[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(constant[0])));
        body += "  WriteLn('" + name + " ' + IntToStr(vx" + constant + ") + ' ' + vc" + constant + ");\n";
        // The table has no alpha, so full opacity is added: red, #ff0000, becomes 0xFFFF0000,
        // written as 4294901760, and the text #FFFF0000.
        uint32_t value = 0xFF000000u | static_cast<uint32_t>(std::stoul(hex.substr(1), nullptr, 16));
        std::string text = "#FF" + hex.substr(1);
        for (char& ch : text)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        expected.push_back(name + " " + std::to_string(value) + " " + text);
    }
    // Without this an empty or shortened table would pass after checking little or nothing.
    ASSERT_EQ(expected.size(), 147u);
    auto lines = ScopeLines(body);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]);
}

// Counts of what a library binds. The two Marks fields count methods and routines with at least
// one by-reference argument, and Bare counts classes that bind no members of their own.
struct TTally {
    int Classes = 0, Methods = 0, Properties = 0, Events = 0, MethodMarks = 0, Bare = 0;
    int Routines = 0, RoutineMarks = 0, Variables = 0, Constants = 0;
};

// A method with several by-reference arguments still counts once, so the mark totals are numbers
// of methods and not of arguments.
bool HasByRef(const TScriptMethodInfo& m) {
    for (bool b : m.ByRef)
        if (b) return true;
    return false;
}

// The first `classes` classes of the library (all with -1), and its scope.
TTally TallyOf(const char* library, int classes = -1) {
    // The libraries have to be registered before one can be looked up by name. A name that isn't
    // found gives an all-zero tally, which then fails the count checks.
    RegisterProgramLibraries();
    const TatLibrary* lib = LoadScripterLibrary(library);
    TTally t;
    if (!lib) return t;
    for (const auto& cls : lib->Classes()) {
        // Tested before counting, so exactly `classes` classes are taken. The count starts at 0
        // and never equals -1, so the default goes through the whole list.
        if (t.Classes == classes) break;
        ++t.Classes;
        int own = 0;
        // Only a class's own members are visited; inherited ones would otherwise be counted again
        // in each descendant.
        cls->ForEachOwnMethod([&](const TScriptMethodInfo& m) {
            ++t.Methods;
            ++own;
            if (HasByRef(m)) ++t.MethodMarks;
        });
        cls->ForEachOwnProperty([&](const TScriptPropertyInfo& p) {
            // A property with an event setter is counted as an event. Both kinds raise own, so a
            // class that binds nothing but events is not bare.
            ++(p.EventSetter ? t.Events : t.Properties);
            ++own;
        });
        if (own == 0) ++t.Bare;
    }
    // The class limit does not apply here: routines, variables and constants are always counted
    // for the whole library.
    lib->ForEachBinding([&](const script::TBinding& b) {
        switch (b.Kind) {
        case script::TBindingKind::Routine:
            ++t.Routines;
            if (HasByRef(b.Routine)) ++t.RoutineMarks;
            break;
        case script::TBindingKind::Variable: ++t.Variables; break;
        case script::TBindingKind::Constant: ++t.Constants; break;
        default: break;
        }
    });
    return t;
}

TEST(DxVxcoreScope, PopupAndSceneRoutinesRefuseOtherThreads) {
    std::string error;
    // The worker stores the error and the main thread compares it after join, so the string is
    // never shared while it is being written.
    std::thread worker([&] { error = ScopeError("if HasOpenPopups then WriteLn('open');"); });
    worker.join();
    EXPECT_EQ(error, "Controls can only be used from the main thread");
    // The same script passes on the main thread, so the refusal above comes from the thread and
    // not from the script. Whether a popup is open makes no difference to the result.
    EXPECT_EQ(ScopeError("if HasOpenPopups then WriteLn('open');"), "no error");
}

// The library loads on demand: a scripter sees it only where a script names it, in any letter case.
TEST(DxVxcoreScope, TheLibraryIsLoadedByNameOnly) {
    // The upper-case name and its place ahead of SysUtils must make no difference. The second
    // script leaves the library out, so the same constant is unknown to it.
    EXPECT_EQ(RunScriptLines("uses DX_VXCORE, SysUtils; begin WriteLn(IntToStr(vxTextAlignFar)); end."),
              std::vector<std::string>{"2"});
    EXPECT_NE(ScriptLinesError("uses SysUtils; begin WriteLn(IntToStr(vxTextAlignFar)); end."), "no error");
}

// The colour record and the drag object, as the editor's members hand them over and take them back.
TEST(DxVxcoreRecords, ColourRecordsAndDragObjectsCarryTheirFields) {
    RegisterProgramLibraries();
    TatPascalScripter s;
    // The colour 0x80112233 has four different bytes: A is 128, R 17, G 34 and B 51. The high word
    // is then 128 * 256 + 17 = 32785 and the low word 34 * 256 + 51 = 8755.
    s.BindMethod("ColorRec", 0, true, [](TatVirtualMachine& vm) { vm.SetResult(vx_records::ColorRecToScript(0x80112233u)); });
    auto source = MakeOwned<TObject>();
    // The plain pointer is kept to check identity later: Drop must hand back this same object. The
    // owner stays in the test, so the pointer is valid for the whole run.
    TObject* raw = source.get();
    s.BindMethod("Drag", 0, true, [raw](TatVirtualMachine& vm) {
        TvxDragObject d;
        d.Source = raw;
        d.Files = {"/tmp/a.png"};
        d.Data = "payload";
        vm.SetResult(vx_records::DragObjectToScript(d));
    });
    // Drop copies the script's object into this record, so it has to be declared before the
    // binding and outlive the run.
    TvxDragObject back;
    s.BindMethod("Drop", 1, false, [&](TatVirtualMachine& vm) { back = vx_records::DragObjectFromScript(vm.ArgValue(0)); });
    // After C.Color := 0 the red field still reads 17: the fields are separate values filled when
    // the record is made, not views of Color. D.Data is changed before Drop, so the returned
    // record must carry the script's value.
    auto lines = RunScriptLines(s, R"(uses SysUtils, dx_vxcore; var C, D: TObject;
begin
  C := ColorRec;
  WriteLn(Format('%d %d %d %d %d %d %d', [C.Color, C.HiWord, C.LoWord, C.B, C.G, C.R, C.A]));
  C.Color := 0; WriteLn(IntToStr(C.R));
  D := Drag; D.Data := 'changed'; Drop(D);
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(static_cast<int32_t>(0x80112233u)) + " " +
                                                   std::to_string(34 * 256 + 51) + " " + std::to_string(128 * 256 + 17) +
                                                   " 51 34 17 128",
                                               "17"}));
    EXPECT_EQ(back.Source, raw);
    EXPECT_EQ(VarToStr(back.Data), "changed");
    // Source and Data make the trip back from the script, but the file that Drag put in does not:
    // DragObjectFromScript returns an empty list.
    EXPECT_TRUE(back.Files.empty());
}

// The library's own counts against the kit's lists: a forgotten or doubled table line shows here.
TEST(DxVxcoreScope, TalliesMatchTheKitsLists) {
    TTally wide = TallyOf("dx_widestr");
    EXPECT_EQ(wide.Classes, 1);
    EXPECT_EQ(wide.Methods, 22);
    EXPECT_EQ(wide.Properties, 0);
    EXPECT_EQ(wide.Constants, 11);

    // The drawing values come first (nine classes, TvxTransform bound a second time under the kit's own
    // name), then the brushes, fonts and bases (eight).
    const std::vector<std::string> first = {"TvxStorageItem", "TvxStorage", "TvxSpline", "TvxBounds", "TvxPosition",
                                            "TvxTransform", "TvxRadialTransform", "TvxGradientPoint",
                                            "TvxGradientPoints", "TvxGradient", "TvxVisual", "TvxBrushResource",
                                            "TvxBrushBitmap", "TvxBrush", "TvxFont", "TvxNotifyPersistent",
                                            "TvxCustomTransformation", "TvxFilter"};
    const TatLibrary* lib = LoadScripterLibrary("dx_vxcore");
    ASSERT_GE(lib->Classes().size(), first.size());
    // The order matters as well as the names, because the tally below takes the first 18 classes
    // by position. A class bound ahead of these would shift other members into the sums.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(lib->Classes()[i]->Name(), first[i]);
    // The limit covers only classes and their members. The routine, variable and constant figures
    // below are therefore totals for the whole library and change whenever one is added anywhere
    // in it.
    TTally kit = TallyOf("dx_vxcore", static_cast<int>(first.size()));
    // In each sum the first number belongs to the ten drawing value classes and the second to the
    // eight after them, so 54 methods and 22 properties in all.
    EXPECT_EQ(kit.Methods, 34 + 20);
    EXPECT_EQ(kit.Properties, 17 + 5);
    EXPECT_EQ(kit.MethodMarks, 1); // SplineXY
    EXPECT_EQ(kit.Routines, 160);
    // Fifteen routines write back an argument: the record and matrix routines, vxRGBtoHSL and the token
    // readers.
    EXPECT_EQ(kit.RoutineMarks, 15);
    EXPECT_EQ(kit.Variables, 39);
    EXPECT_EQ(kit.Constants, 543);
}

// The whole library against the kit's own count of its classes and their members (267 classes, 1 029
// methods, 21 marks, 53 classes with no members of their own; its class lists add up to 271 properties). Here
// the kit's transform is bound under its own name beside TvxRadialTransform, which then has no members of its
// own (one class more, one bare class more); the timer's and the hot spot's BeforeDestruction are registered
// (refused when called, as every such member), and the scene's Parent is added so a script can place a scene
// on a form.
TEST(DxVxcoreScope, TheWholeLibraryMatchesTheKitsCounts) {
    TTally kit = TallyOf("dx_vxcore");
    const TatLibrary* lib = LoadScripterLibrary("dx_vxcore");
    // The first and last names pin both ends of the class list, which equal totals alone would not
    // do if classes changed places.
    EXPECT_EQ(lib->Classes().front()->Name(), "TvxStorageItem");
    EXPECT_EQ(lib->Classes().back()->Name(), "TvxMitchelInterpolation");
    // The left number is the kit's own count and the right one what this library adds. When a
    // binding is added on purpose, raise the right-hand term so that the kit's figure stays
    // readable.
    EXPECT_EQ(kit.Classes, 267 + 1);
    EXPECT_EQ(kit.Methods, 1029 + 2);
    EXPECT_EQ(kit.Properties, 271 + 1);
    EXPECT_EQ(kit.MethodMarks, 21);
    EXPECT_EQ(kit.Bare, 53 + 1);
}

} // namespace
} // namespace zf
