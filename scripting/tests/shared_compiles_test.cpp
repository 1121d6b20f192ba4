// Scripters of the program running one text: it compiles once, and what each caller hands in (objects,
// variables, library files from its own folders) stays that scripter's.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/element_tree.h"
#include "framework/script_objects/custom_scripting.h"
#include "platform/script/compiled_script.h"
#include "platform/script/script_errors.h"
#include "scripting/script_trust.h"
#include "scripting/tests/test_settings.h"
#include "scripting/xom_scripter.h"
#include "testkit/temp_dir.h"

namespace zf {

namespace {

class SharedCompiles : public ::testing::Test {
protected:
    // The tests below expect CompiledScriptCount() to be exactly 1 at their end. What is compiled
    // outlives a scripter, so texts compiled by an earlier test would be counted too if they were
    // not dropped here first.
    void SetUp() override { script::ForgetCompiledScripts(); }
};

std::string CompileErrorOf(TxomScripter& s) {
    try {
        s.Execute();
    } catch (const EScriptCompileError& e) {
        return std::to_string(e.Line()) + ": " + e.ErrorText();
    }
    return "ran";
}

} // namespace

TEST_F(SharedCompiles, EachScripterReachesTheObjectsItsCallerHandedIn) {
    const std::string text = R"(var Runs: Integer;
procedure Initialize; begin Runs := Runs + 100; end;
begin
  Runs := Runs + 1;
  Result := Item.Name + ':' + IntToStr(Runs);
end.)";
    Owned<TcvElement> a = MakeOwned<TcvElement>(), b = MakeOwned<TcvElement>();
    a->SetName("a.jpg");
    b->SetName("b.jpg");
    Owned<TCustomScriptObjects> forA = MakeOwned<TCustomScriptObjects>(), forB = MakeOwned<TCustomScriptObjects>();
    forA->AddCustomObject("Item", a.get());
    forB->AddCustomObject("Item", b.get());
    Owned<TxomScripter> first = MakeOwned<TxomScripter>(), second = MakeOwned<TxomScripter>();
    first->SetCustomObjects(forA.get());
    second->SetCustomObjects(forB.get());
    first->SetSourceCode(text);
    second->SetSourceCode(text);
    // Initialize adds 100 and the main block 1, so the first run gives 101. The second run of the
    // same scripter goes on from there to 202: Runs keeps its value between runs. The other
    // scripter starts at 101 again, so it shares the compiled text but not the variables.
    EXPECT_EQ(VarToStr(first->Execute()), "a.jpg:101");
    EXPECT_EQ(VarToStr(first->Execute()), "a.jpg:202");
    EXPECT_EQ(VarToStr(second->Execute()), "b.jpg:101");
    EXPECT_EQ(script::CompiledScriptCount(), 1u);

    // One that was handed no "Item" does not reach another's, and says so every time.
    for (int round = 0; round < 2; ++round) {
        Owned<TxomScripter> bare = MakeOwned<TxomScripter>();
        bare->SetSourceCode(text);
        EXPECT_EQ(CompileErrorOf(*bare), "5: Unknown identifier: 'Item'") << round;
    }
}

TEST_F(SharedCompiles, LibraryFilesAreFoundInEachScriptersOwnFolders) {
    testkit::TempDir one, two;
    testing_scripting::TTestSettings settings;
    SetScriptTrustQuestion([](const std::string&) { return true; });
    std::ofstream(one.Path() / "Greeting.pas") << "function Greet: string; begin Result := 'one'; end; begin end.";
    std::ofstream(two.Path() / "Greeting.pas") << "function Greet: string; begin Result := 'two'; end; begin end.";
    const std::string text = "uses Greeting;\nbegin Result := Greet; end.";
    // A new scripter per call and the same text each time, so the folders are all that differs
    // between the runs.
    auto run = [&](const std::vector<std::string>& folders) {
        Owned<TxomScripter> s = MakeOwned<TxomScripter>();
        s->SetLibraryPaths(folders);
        s->SetSourceCode(text);
        return VarToStr(s->Execute());
    };
    EXPECT_EQ(run({one.Path().string()}), "one");
    EXPECT_EQ(run({two.Path().string()}), "two");
    // Going back to the first folder shows that what was compiled for the second one did not
    // replace it: a library remembered by its name alone could answer "two" here.
    EXPECT_EQ(run({one.Path().string()}), "one");

    // The same text has run three times by now, yet a scripter without folders must not reach a
    // library that others found.
    Owned<TxomScripter> none = MakeOwned<TxomScripter>();
    none->SetLibraryPaths({});
    none->SetSourceCode(text);
    EXPECT_EQ(CompileErrorOf(*none), "1: Library 'Greeting' not found");
    SetScriptTrustQuestion(nullptr);
}

// The copy session's pattern on several threads at once: a scripter per file, its variables an element of
// its own, the handler compiled once.
TEST_F(SharedCompiles, ThreadsRunTheSameHandlerEachWithItsOwnVariables) {
    const std::string text = R"(var Count, i: Integer;
begin
  Count := 0;
  for i := 1 to Length(FileName) do
    if FileName[i] = '_' then Count := Count + 1;
  Target := ChangeFileExt(ExtractFileName(FileName), '') + '-' + IntToStr(Count);
end.)";
    constexpr int kThreads = 4, kFiles = 25;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; n < kFiles; ++n) {
                // The number of underscores is n % 4, which the script has to count. For t = 1 and
                // n = 6 the stem is "T1__6", FileName is "/card/T1__6.JPG" and Target must become
                // "T1__6-2". A Count or FileName mixed up between threads would give another text.
                std::string stem = "T" + std::to_string(t) + std::string(static_cast<size_t>(n % 4), '_') + std::to_string(n);
                Owned<TcvElement> vars = MakeOwned<TcvElement>();
                vars->AddProp("FileName", "/card/" + stem + ".JPG");
                vars->AddProp("Target", "");
                Owned<TxomScripter> s = MakeOwned<TxomScripter>();
                s->SetScriptVariables(vars.get());
                s->SetSourceCode(text);
                s->Execute();
                if (VarToStr(vars->GetProp("Target")) != stem + "-" + std::to_string(n % 4)) ++wrong;
            }
        });
    for (auto& t : threads) t.join();
    // The threads only count mismatches in the atomic. The check comes after the joins, when no
    // thread can change it any more, and the 100 scripters must have left one compiled script.
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(script::CompiledScriptCount(), 1u);
}

} // namespace zf
