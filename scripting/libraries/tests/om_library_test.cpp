// The OM library: scripts create, link, move and filter relational objects, save a model that C++ loads,
// and cannot free or replace what the program owns.
#include <gtest/gtest.h>

#include "framework/om_class.h"
#include "framework/om_service.h"
#include "framework/om_unit.h"
#include "script_lines.h"
#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/program_libraries.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using libtest::ScriptLinesError;
using libtest::RunScriptLines;

// Checks the two GUID forms and that setting Text also sets Name. An object's own GUID is 32
// characters without a brace, while OMService.NewGUID returns the braced form. The digits differ
// from run to run, so the script writes only lengths and fixed positions.
TEST(OMLibrary, ObjectsGetGUIDsTextsAndLinks) {
    auto lines = RunScriptLines(R"(
uses SysUtils, OM;
var L: TOMClass; A, B, C: TOMObject; G: string;
begin
  A := TOMObject.Create(nil);
  G := A.GUID;
  WriteLn(IntToStr(Length(G)) + ' ' + BoolToStr(G[1] <> '{', True));
  A.Text := 'first';
  WriteLn(A.Name + ' ' + A.Text);
  G := OMService.NewGUID;
  WriteLn(IntToStr(Length(G)) + G[1] + G[10] + G[38]);
  WriteLn(BoolToStr(A.Original = A, True));
  A.Free;
end.)");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "32 True");
    EXPECT_EQ(lines[1], "first first");
    // 38 is 32 digits, four dashes and two braces. Character 10 is the dash after the opening
    // brace and eight digits; character 38 is the closing brace.
    EXPECT_EQ(lines[2], "38{-}");
    EXPECT_EQ(lines[3], "True");
}

// Lists made by a C++ model; the script names them through the objects bound on its scripter.
class OMLists : public ::testing::Test {
protected:
    // A holds x, y and z, B holds one separate object assigned from A's y, and D stays empty as
    // the target of the set routines. B's y is not the same object as A's, so the set tests need a
    // match by content, not by address.
    void SetUp() override {
        for (auto* list : {&A, &B, &D}) *list = Create<TOMClass>(TOMObject::StaticClass(), nullptr, "list");
        for (const char* name : {"x", "y", "z"}) A->Add()->SetName(name);
        B->Add()->Assign(A->Items(1));
        // Comes before the loop, which loads the OM library by name to get the class each list is
        // bound as.
        RegisterProgramLibraries();
        for (auto [name, list] : {std::pair{"A", A}, {"B", B}, {"D", D}})
            S.AddObject(name, list, const_cast<TatClass*>(LoadScripterLibrary("OM")->FindClass("tomclass")));
    }
    // The lists are raw pointers, so they are freed by hand. S is a member and is destroyed with
    // the fixture, after TearDown.
    void TearDown() override {
        for (auto* list : {A, B, D}) list->Free();
    }
    // Joins the names in list order with no separator, so one comparison such as "xzy" checks
    // content and order together.
    std::string Names(TOMClass* list) {
        std::string names;
        for (int i = 0; i < list->Count(); ++i) names += list->Items(i)->Name();
        return names;
    }
    TOMClass *A = nullptr, *B = nullptr, *D = nullptr;
    TatPascalScripter S;
};

TEST_F(OMLists, SetOperationsMovesAndFilters) {
    RunScriptLines(S, "uses OM; begin Minus(A, B, D); end.");
    EXPECT_EQ(Names(D), "xz");
    // Minus and Outersection give the same names here, so D is emptied to keep the first result
    // from counting as the second.
    D->Clear();
    RunScriptLines(S, "uses OM; begin OMService.Outersection(A, B, D); end.");
    EXPECT_EQ(Names(D), "xz");
    // D is not cleared this time: y is appended to the xz already there, which gives xzy.
    RunScriptLines(S, "uses OM; begin Intersection(A, B, D); end.");
    EXPECT_EQ(Names(D), "xzy");
    RunScriptLines(S, "uses OM; begin FilterOnName(D, 'y'); end.");
    EXPECT_EQ(Names(D), "y");
    // The stamps of objects made so are 0.0: a time of 0.0 frees them, a negative one keeps them.
    RunScriptLines(S, "uses OM; begin FilterBeforeTime(A, -1); end.");
    EXPECT_EQ(A->Count(), 3);
    RunScriptLines(S, "uses OM; begin FilterBeforeTime(A, OMGetLocalTime); end.");
    EXPECT_EQ(A->Count(), 0);
    // Relies on D still holding its y after A was emptied. A nil target takes an object out of its
    // list, for one object with MoveTo and for a whole list with Move.
    RunScriptLines(S, "uses OM; begin D.Items[0].MoveTo(nil); Move(B, nil); end.");
    EXPECT_EQ(D->Count(), 0);
    EXPECT_EQ(B->Count(), 0);
}

// An object the script made and moved into a program's list is the list's: the end of the script leaves it.
TEST_F(OMLists, AnObjectMovedIntoAProgramListStaysWhenTheScriptEnds) {
    {
        // This scripter lives only in the inner block, so it is gone before A is checked. Kept is
        // never moved and must not show up in A.
        TatPascalScripter s;
        s.AddObject("A", A, const_cast<TatClass*>(LoadScripterLibrary("OM")->FindClass("tomclass")));
        RunScriptLines(s, "uses OM; var O, Kept: TOMObject; begin O := TOMObject.Create(nil); O.Text := 'w'; "
                          "O.MoveTo(A); Kept := TOMObject.Create(nil); Kept.Text := 'gone'; end.");
    }
    ASSERT_EQ(A->Count(), 4);
    EXPECT_EQ(Names(A), "xyzw");
    A->Items(3)->SetName("used");
    EXPECT_EQ(Names(A), "xyzused");
}

// The refused write must also leave the list alone: had it taken effect, y would stand in the
// first place instead of x.
TEST_F(OMLists, ItemsWriteNeedsTheGeneralAssignment) {
    std::string error = ScriptLinesError(S, "uses OM; begin A.Items[0] := A.Items[1]; end.");
    EXPECT_NE(error.find("TOMObject"), std::string::npos) << error;
    EXPECT_EQ(Names(A), "xyz");
}

// A handle the script kept to an object C++ freed since is an error in the script, not a dangling access.
TEST_F(OMLists, ObjectFreedInCppIsAScriptError) {
    // The main body is empty. Keep and Use are called one by one on the same loaded source, so the
    // global Kept lives on between them and C++ can free the object in the middle.
    S.SetSourceCode("uses OM; var Kept: TOMObject; procedure Keep; begin Kept := A.Items[0]; end; "
                    "procedure Use; begin WriteLn(Kept.Name); end; begin end.");
    std::vector<Variant> none;
    S.ExecuteSubroutine("Keep", none);
    A->Items(0)->Free();
    try {
        S.ExecuteSubroutine("Use", none);
        FAIL() << "no error";
    } catch (const EatScripterRuntime& e) {
        EXPECT_EQ(e.ErrorText(), "Object reference is not valid (the object was freed)");
    }
}

TEST_F(OMLists, ProgramObjectsAreNeitherFreedNorReplacedByNil) {
    TOMClass* trash = TrashBin;
    EXPECT_NE(ScriptLinesError(S, "uses OM; begin TrashBin := A; end."), "no error");
    EXPECT_EQ(ScriptLinesError(S, "uses OM; begin OMService := nil; end."), "Object expected but nil found");
    EXPECT_EQ(ScriptLinesError(S, "uses OM; begin OMService := TrashBin; end."), "Object of class TOMClass is not a TOMService");
    EXPECT_EQ(ScriptLinesError(S, "uses OM; begin TrashBin.Destroy; end."), "Cannot free TOMClass: the program owns it");
    EXPECT_EQ(ScriptLinesError(S, "uses OM; begin A.Items[0].AfterConstruction; end."), "AfterConstruction runs when the object is made");
    TOMService* service = OMService;
    for (const char* routine : {"OMFinalization", "OMInitialization"})
        EXPECT_EQ(ScriptLinesError(S, std::string("uses OM; begin ") + routine + "; end."),
                  std::string(routine) + " is run by the program: a script cannot start or end the object model");
    // The refused start and stop routines must not have swapped the service for another one.
    EXPECT_EQ(OMService, service);
    EXPECT_EQ(ScriptLinesError(S, "uses OM; begin WriteLn(TrashBin.Count); end."), "no error");
    EXPECT_EQ(TrashBin, trash);
    EXPECT_EQ(ScriptLinesError(S, "uses OM; begin Clipboard := A; WriteLn(Clipboard.Name); end."), "no error");
}

TEST(OMLibrary, SettingsModelSavedByScriptLoadsInCpp) {
    testkit::TempDir dir;
    std::string file = dir.File("settings.om");
    // The path goes into a Pascal string literal, so it must not contain a single quote.
    RunScriptLines("uses SysUtils, OM; var M: TOMSettings; begin M := TOMSettings.Create('by script'); M.Stage := 2; M.Save('" + file +
              "'); WriteLn(BoolToStr(M.Changed, True)); M.Free; end.");
    Owned<TOMSettings> settings(Create<TOMSettings>());
    settings->Load(file);
    EXPECT_EQ(settings->Description(), "by script");
    // The script wrote the stage as the number 2, which C++ reads back as sDeploy.
    EXPECT_EQ(settings->Stage(), sDeploy);
}

} // namespace
} // namespace zf
