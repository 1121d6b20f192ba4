/*
 * Runs script texts and script files through TxomScripter and checks what a caller can see of
 * them: the lines written, values on the script stack, variables written back and the exceptions
 * that come out. The fixture gives its tests a new scripter whose WriteLn output is collected in
 * Lines, and empties the script stack around each of them, since that stack is shared by all
 * scripters. Tests that run script files install a question that stands for the user's answer,
 * keep the answers in settings of their own through TTestSettings, and take the question away
 * again at the end. The last two tests need no scripter: they call the library file lookup and the
 * stack directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/element_tree.h"
#include "framework/log.h"
#include "framework/script_objects/custom_scripting.h"
#include "helpers/settings_access.h"
#include "platform/script/script_errors.h"
#include "rtl/exceptions.h"
#include "rtl/main_queue.h"
#include "scripting/script_file_libraries.h"
#include "scripting/script_params.h"
#include "scripting/script_trust.h"
#include "scripting/script_value_stack.h"
#include "scripting/tests/test_settings.h"
#include "scripting/xom_scripter.h"
#include "testkit/temp_dir.h"

namespace zf {

namespace {

class XomScripter : public ::testing::Test {
protected:
    void SetUp() override {
        // The stack is not part of the scripter, so a new scripter alone would still see values
        // that an earlier test pushed.
        ScriptStack()->ClearAll();
        S = MakeOwned<TxomScripter>();
        S->OnWriteLn = [this](const std::string& line) { Lines.push_back(line); };
    }
    void TearDown() override { ScriptStack()->ClearAll(); }

    Owned<TxomScripter> S;
    std::vector<std::string> Lines;
};

// Binary mode writes the text byte for byte. The stream closes on return, so the whole text is in
// the file before a script is run from it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace

TEST_F(XomScripter, InitializeAndFinalizeRunOnceAroundEachExecution) {
    S->SetSourceCode(R"(
procedure Initialize; begin WriteLn('init'); end;
procedure Finalize; begin WriteLn('fin'); end;
begin WriteLn('main'); end.)");
    S->Execute();
    S->Execute();
    EXPECT_EQ(Lines, (std::vector<std::string>{"init", "main", "fin", "init", "main", "fin"}));
    // Finalize ends the initialised state, which is why the second Execute ran Initialize again.
    // The failing runs in the next test show the other side of this.
    EXPECT_FALSE(S->Initialized());
    EXPECT_TRUE(S->Finalized());
}

TEST_F(XomScripter, AFailingMainBlockSkipsFinalizeAndLeavesWithTheScriptsError) {
    // The value under 'fail' picks the outcome: 1 raises the script's own exception, 2 makes the
    // engine fail inside WideFormat, 0 lets the block run through. With 2 on the stack the first
    // comparison reads the value and the second still finds it, so PopFromStack leaves it in
    // place.
    S->SetSourceCode(R"(
procedure Initialize; begin WriteLn('init'); end;
procedure Finalize; begin WriteLn('fin'); end;
begin
  WriteLn('main');
  if PopFromStack('fail') = 1 then raise EConvertError.Create('bad value');
  if PopFromStack('fail') = 2 then
    WideFormat('%d', 5);
end.)");
    ScriptStack()->Push("fail", 1);
    // The inner handler checks the message and throws on, so that EXPECT_THROW can check the type
    // as well: the script's EConvertError must arrive as that C++ class and not wrapped in a
    // general script error.
    EXPECT_THROW(
        {
            try {
                S->Execute();
            } catch (const EConvertError& e) {
                EXPECT_STREQ(e.what(), "bad value");
                throw;
            }
        },
        EConvertError);
    EXPECT_EQ(Lines, (std::vector<std::string>{"init", "main"}));
    // Finalize did not run, so the scripter still counts as initialised. The two runs that follow
    // therefore start without Initialize.
    EXPECT_TRUE(S->Initialized());

    // An error the engine finds keeps its position.
    ScriptStack()->Push("fail", 2);
    try {
        S->Execute();
        ADD_FAILURE() << "no error";
    } catch (const EatScripterRuntime& e) {
        EXPECT_EQ(e.Line(), 8);
        EXPECT_EQ(e.ErrorText(), "Format function expects second argument as a variant vector");
    }
    // The run after a failure does not initialise again.
    ScriptStack()->Push("fail", 0);
    Lines.clear();
    // "fin" is back because this run succeeded, while "init" is absent because the failed runs
    // left the scripter initialised.
    S->Execute();
    EXPECT_EQ(Lines, (std::vector<std::string>{"main", "fin"}));
}

TEST_F(XomScripter, CallerObjectsVariablesConstantsAndMethodsAreReachedByName) {
    Owned<TcvElement> item = MakeOwned<TcvElement>();
    item->SetName("Holiday.jpg");
    Owned<TCustomScriptObjects> objects = MakeOwned<TCustomScriptObjects>();
    objects->AddCustomObject("Item", item.get());
    Owned<TcvElement> vars = MakeOwned<TcvElement>();
    vars->AddProp("Width", 10);
    vars->AddProp("Title", "old");
    Owned<TcvElement> consts = MakeOwned<TcvElement>();
    consts->AddProp("Factor", 3);
    Owned<TCustomScriptMethods> methods = MakeOwned<TCustomScriptMethods>();
    auto* twice = static_cast<TCustomScriptMethod*>(methods->Add());
    twice->SetMethodName("Twice");
    twice->SetParameterCount(1);
    twice->SetResultDataKind(ctkInteger);
    twice->MethodHandler = [](const std::vector<Variant>& args) {
        // The handler is handed ten arguments although one parameter is declared, so a handler
        // cannot tell from the size how many the script passed. The script's argument is the
        // first.
        EXPECT_EQ(args.size(), 10u);
        return Variant(args[0].AsInteger() * 2);
    };

    S->SetCustomObjects(objects.get());
    S->SetScriptVariables(vars.get());
    S->SetScriptConstants(consts.get());
    S->SetCustomMethods(methods.get());
    // Width starts at 10, Twice makes it 20 and Factor 60. Title is built after that and reads
    // Width back as 60, so an assignment to a caller's variable shows at once within the same run.
    S->SetSourceCode(R"(
begin
  WriteLn(ClassNameOf(Item));
  Width := Twice(Width) * Factor;
  Title := 'new ' + IntToStr(Width);
  WriteLn(iif(ScriptObjectExists('Item') and ScriptVariableExists('Width') and not ScriptConstantExists('Nope'), 'yes', 'no'));
end.)");
    S->Execute();
    EXPECT_EQ(Lines, (std::vector<std::string>{"TcvElement", "yes"}));
    // Read from the caller's own element: the script's assignments went into the object handed in,
    // not into a copy inside the scripter.
    EXPECT_EQ(vars->GetProp("Width").AsInteger(), 60);
    EXPECT_EQ(VarToStr(vars->GetProp("Title")), "new 60");
}

TEST_F(XomScripter, ScriptVariablesFromNameValueTextServeAsNumbersAndTexts) {
    Owned<TcvElement> vars = MakeOwned<TcvElement>();
    // The last line has no name and is reached as Param1, although it is the third line. Count is
    // then 3 * 2 + 7 = 13, so "3" and "7" serve as numbers, while "Summer 2024" stays a text that
    // '!' can be added to.
    PassScriptParams("Count=3\nLabel=Summer 2024\n7", vars.get(), nullptr);
    S->SetScriptVariables(vars.get());
    S->SetSourceCode("begin Count := Count * 2 + Param1; Label := Label + '!'; end.");
    S->Execute();
    EXPECT_EQ(vars->GetProp("Count").AsInteger(), 13);
    EXPECT_EQ(VarToStr(vars->GetProp("Label")), "Summer 2024!");
}

TEST_F(XomScripter, RunScriptFileMissingIsAnErrorTheCallerSees) {
    testkit::TempDir dir;
    EXPECT_THROW(S->RunScriptFile((dir.Path() / "missing.pas").string(), nullptr), EFOpenError);
    // The same failure one level deeper: the inner call's EFOpenError has to pass through the
    // running script with its type kept, so the caller handles both cases alike.
    S->SetSourceCode("begin RunScriptFile('" + (dir.Path() / "missing.pas").string() + "', nil); end.");
    EXPECT_THROW(S->Execute(), EFOpenError);
}

TEST_F(XomScripter, RunScriptFileRunsOnTheMainThreadFromAnyThread) {
    testkit::TempDir dir;
    auto file = dir.Path() / "job.pas";
    // The file reports through the script stack, which the test can read once the run is over. It
    // also checks that ScriptData exists as a named object and not merely as an identifier that
    // compiles.
    WriteFile(file, "begin PushToStack('ran', ClassNameOf(ScriptData) + ' ' + ClassNameOf(ScriptParams) + ' ' +\n"
                    "  iif(ScriptObjectExists('ScriptData'), 'bound', 'missing')); end.\n");
    testing_scripting::TTestSettings settings;
    int asked = 0;
    // Allows the file whenever it is asked and counts the questions. The counter must still be 1
    // after both runs.
    SetScriptTrustQuestion([&](const std::string&) { return ++asked > 0; });
    Owned<TcvElement> params = MakeOwned<TcvElement>();
    params->AddProp("Size", 42);
    S->RunScriptFile(file.string(), params.get());
    // Pull takes the value away, so the same check after the worker's run cannot be met by what
    // this first run left behind.
    EXPECT_EQ(VarToStr(ScriptStack()->Pull("ran")), "TcvElement TcvElement bound");

    // From a worker thread: the run waits for the main thread.
    std::atomic<bool> done = false;
    // The worker's run needs the main thread, so this thread has to keep serving its queue until
    // done is set. Joining straight away would leave both threads waiting for each other. The call
    // passes no parameters, and the text expected afterwards shows that ScriptParams is an element
    // all the same.
    std::thread worker([&] {
        Owned<TxomScripter> own = MakeOwned<TxomScripter>();
        own->RunScriptFile(file.string(), nullptr);
        done = true;
    });
    while (!done) CheckSynchronize(10);
    worker.join();
    EXPECT_EQ(VarToStr(ScriptStack()->Pull("ran")), "TcvElement TcvElement bound");
    EXPECT_EQ(asked, 1); // the file's content was allowed once
    // The question refers to locals of this test, so it must not stay installed after they are
    // gone.
    SetScriptTrustQuestion(nullptr);
}

// A file that fails in any way fails its caller, from C++ and from a script, and the log says where.
TEST_F(XomScripter, RunScriptFileTellsTheCallerAndTheLogWhyTheFileDidNotRun) {
    testkit::TempDir dir, logs;
    testing_scripting::TTestSettings settings;
    // A log that is already open is closed before the folder changes, so that the next use of the
    // log opens a file in this test's folder.
    DonePublicLog();
    SetPublicLogFolder(logs.Path().string() + "/");
    SetScriptTrustQuestion([](const std::string& name) { return name.find("refused") == std::string::npos; });
    const struct {
        const char* Name;
        const char* Text;
        const char* Failure;
    } files[] = {
        {"broken.pas", "begin\n  WriteLn(1;\nend.\n", "\", line 2: "},
        {"raising.pas", "begin\n  PushToStack('x', 1);\n  raise Exception.Create('stopped here');\nend.\n",
         "\": stopped here"},
        {"failing.pas", "var L: TStringList;\nbegin\n  L := nil;\n  L.Add('x');\nend.\n", "\", line 4: "},
        {"refused.pas", "begin PushToStack('refused', 1); end.\n", "was not allowed"},
    };
    for (const auto& f : files) {
        const std::string file = (dir.Path() / f.Name).string();
        WriteFile(file, f.Text);
        try {
            S->RunScriptFile(file, nullptr);
            ADD_FAILURE() << f.Name << " ran without an error";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(file), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(f.Failure), std::string::npos) << e.Message();
        }
        // The same file once more, now started by a script: the failure must not be swallowed by
        // the inner run but fail the outer script too.
        S->SetSourceCode("begin RunScriptFile('" + file + "', nil); end.");
        EXPECT_THROW(S->Execute(), Exception) << f.Name;
    }
    // A name that was not pushed reads as 0, so this shows that the refused file did not run at
    // all, neither from C++ nor from the script.
    EXPECT_EQ(ScriptStack()->Peek("refused").AsInteger(), 0);
    const std::string log = testkit::ReadFileBytes(PublicLog()->FileName());
    for (const auto& f : files) EXPECT_NE(log.find((dir.Path() / f.Name).string()), std::string::npos) << log;
    EXPECT_NE(log.find("broken.pas\", line 2: "), std::string::npos) << log;
    SetScriptTrustQuestion(nullptr);
    // Closes the log before its folder goes out of scope, and leaves later tests to open one anew.
    DonePublicLog();
}

TEST_F(XomScripter, AScriptFileRunsOnlyOnceTheUserAllowedItsContent) {
    testkit::TempDir dir;
    auto file = dir.Path() / "fetched.pas";
    testing_scripting::TTestSettings settings;
    std::vector<std::string> asked;
    bool answer = false;
    SetScriptTrustQuestion([&](const std::string& name) {
        asked.push_back(name);
        return answer;
    });
    WriteFile(file, "begin PushToStack('fetched', 1); end.\n");
    Variant result;
    EXPECT_THROW(RunScriptFileWith(file.string(), TxomScripter::StaticClass(), nullptr, result), EScriptNotTrusted);
    EXPECT_EQ(ScriptStack()->Peek("fetched").AsInteger(), 0);
    answer = true;
    RunScriptFileWith(file.string(), TxomScripter::StaticClass(), nullptr, result);
    RunScriptFileWith(file.string(), TxomScripter::StaticClass(), nullptr, result);
    // Two questions for three runs: the refusal was not remembered, so the second run asked again,
    // and the consent was, so the third did not.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(ScriptStack()->Peek("fetched").AsInteger(), 1);
    // Changed content is asked about again.
    WriteFile(file, "begin PushToStack('fetched', 2); end.\n");
    answer = false;
    EXPECT_THROW(RunScriptFileWith(file.string(), TxomScripter::StaticClass(), nullptr, result), EScriptNotTrusted);
    // The third question is for the changed text under the same path, so consent belongs to the
    // content and not to the file's name. The value on the stack is still 1, since the new text
    // has not run.
    EXPECT_EQ(asked, (std::vector<std::string>(3, file.string())));
    EXPECT_EQ(ScriptStack()->Peek("fetched").AsInteger(), 1);
    SetScriptTrustQuestion(nullptr);
}

TEST_F(XomScripter, UsesFindsScriptLibraryFilesByNameAndKeepsTheirVarParameters) {
    testkit::TempDir dir;
    testing_scripting::TTestSettings settings;
    std::vector<std::string> asked;
    bool answer = false;
    SetScriptTrustQuestion([&](const std::string& name) {
        asked.push_back(name);
        return answer;
    });
    WriteFile(dir.Path() / "Helpers.pas", R"(
function Greet(const Who: string): string; begin Result := 'Hello ' + Who; end;
procedure Bump(var N: Integer); begin N := N + 1; end;
begin end.)");
    S->SetLibraryPaths({dir.Path().string()});
    S->SetSourceCode("uses Helpers; var N: Integer; begin N := 1; Bump(N); WriteLn(Greet('you') + IntToStr(N)); end.");
    // A library file from the user's folder runs only once the user allowed it.
    EXPECT_THROW(S->Execute(), EScriptNotTrusted);
    EXPECT_EQ(asked, std::vector<std::string>{(dir.Path() / "Helpers.pas").string()});
    // The refusal of the library also stops the program that uses it: its main block has written
    // nothing.
    EXPECT_TRUE(Lines.empty());
    answer = true;
    S->Execute();
    // The same scripter and text succeed once the library is allowed, so the refusal did not
    // stick. N goes in as 1 and comes back as 2 because Bump takes it by reference; a parameter
    // passed by value would end in "you1".
    EXPECT_EQ(Lines, (std::vector<std::string>{"Hello you2"}));
    SetScriptTrustQuestion(nullptr);

    // The file name keeps its letter case: "helpers" is another file.
    Owned<TxomScripter> other = MakeOwned<TxomScripter>();
    other->SetLibraryPaths({dir.Path().string()});
    other->SetSourceCode("uses helpers; begin end.");
    try {
        other->Execute();
        ADD_FAILURE() << "found";
    } catch (const EScriptCompileError& e) {
        EXPECT_EQ(e.ErrorText(), "Library 'helpers' not found");
    }
}

TEST_F(XomScripter, LibraryFilesThatUseEachOtherStopAtTheDepthLimit) {
    testkit::TempDir dir;
    testing_scripting::TTestSettings settings;
    // Both files are allowed, so that a refusal cannot end the run before the libraries have been
    // followed into each other.
    SetScriptTrustQuestion([](const std::string&) { return true; });
    WriteFile(dir.Path() / "LoopA.pas", "uses LoopB; procedure A; begin end; begin end.");
    WriteFile(dir.Path() / "LoopB.pas", "uses LoopA; procedure B; begin end; begin end.");
    S->SetLibraryPaths({dir.Path().string()});
    S->SetSourceCode("uses LoopA; begin end.");
    // LoopA needs LoopB, which needs LoopA again. The nesting has to end as a compile error the
    // caller can catch, not by using up the call stack.
    EXPECT_THROW(S->Execute(), EScriptCompileError);
    SetScriptTrustQuestion(nullptr);
}

TEST(ScriptLibraryFile, NamesAreLookedUpAsWrittenNeverFolded) {
    testkit::TempDir dir;
    WriteFile(dir.Path() / "Tools.pas", "begin end.");
    WriteFile(dir.Path() / "Extra.psc", "begin end.");
    WriteFile(dir.Path() / "Named.pas", "begin end.");
    // The first folder does not exist. The lookup has to pass over it and go on to the next one
    // instead of failing.
    const std::vector<std::string> folders{(dir.Path() / "none").string(), dir.Path().string()};
    EXPECT_EQ(FindScriptLibraryFile(folders, "Tools"), dir.Path().string() + "/Tools.pas");
    EXPECT_EQ(FindScriptLibraryFile(folders, "Extra"), dir.Path().string() + "/Extra.psc");
    // The letter case of an extension that is written out does not matter, and the path returned
    // has the file's real extension. The name before it must match exactly, which is why "tools"
    // below finds nothing.
    EXPECT_EQ(FindScriptLibraryFile(folders, "Named.PAS"), dir.Path().string() + "/Named.pas");
    EXPECT_EQ(FindScriptLibraryFile(folders, "tools"), "");
    EXPECT_EQ(FindScriptLibraryFile(folders, "../Tools"), "");
}

TEST(ScriptStackTest, NamesIgnoreCaseAndPullRemoves) {
    TcvScriptStack* stack = ScriptStack();
    // This test does not use the fixture, so it empties the shared stack itself before counting
    // entries.
    stack->ClearAll();
    EXPECT_EQ(stack->Peek("never").AsInteger(), 0);
    EXPECT_EQ(stack->Pull("never").AsInteger(), 0);
    EXPECT_FALSE(stack->Remove("never"));
    stack->Push("Name", "a");
    stack->Push("NAME", "b");
    // The second Push replaced the value instead of adding an entry, because both spellings mean
    // the same name. Peek then leaves the entry where it is and Pull removes it, which takes the
    // count from 1 to 0.
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_EQ(VarToStr(stack->Peek("name")), "b");
    EXPECT_EQ(VarToStr(stack->Pull("nAmE")), "b");
    EXPECT_EQ(stack->Count(), 0);
}

} // namespace zf
