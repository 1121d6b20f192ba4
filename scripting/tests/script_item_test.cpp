/*
 * Checks how script items and the scripter behind them run Pascal source, from the parameters
 * handed in to the objects a script can reach. The first group turns parameter text into child
 * elements and runs items built from a source string, watching through the prepare hook how often
 * a scripter is made or reused. A compile-only check is tested next for the line it reports. The
 * rest drives the scripter directly and compares the objects the script sees with those the caller
 * gets, on the main thread and on a worker.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/element_tree.h"
#include "framework/progress.h"
#include "platform/lcl/dialogs.h"
#include "platform/script/script_errors.h"
#include "rtl/main_queue.h"
#include "scripting/cv_scripter.h"
#include "scripting/script_check.h"
#include "scripting/script_item.h"
#include "scripting/script_params.h"

namespace zf {

namespace {

// name=value for each child, in order.
std::string Children(TcvElement* e) {
    std::string out;
    for (int i = 0; i < e->Count(); ++i) {
        TcvElement* c = e->Elements()->Items(i);
        // The "=" leaves the text non-empty after the first child, so the separator test holds
        // even for a child with no name and no value.
        out += (out.empty() ? "" : ";") + c->Name() + "=" + VarToStr(c->Value());
    }
    return out;
}

Owned<TScriptItem> Item(const std::string& source, bool persistent = false) {
    Owned<TScriptItem> item(TScriptItem::CreateScript(nullptr, TxomScripter::StaticClass()));
    item->SourceCode()->SetText(source);
    item->SetPersistent(persistent);
    return item;
}

} // namespace

// A line without a name is numbered: 5 and 6 after Width=10 become Param1 and Param2. A name
// already taken gets a number added, so the second A becomes A1. Names are trimmed but values keep
// their blanks, and "=x" counts as nameless.
TEST(PassScriptParams, NamesValuesAndNumbering) {
    struct {
        const char* Text;
        const char* Children;
    } cases[] = {
        {"Width=10\n5\n6", "Width=10;Param1=5;Param2=6"},
        {"A=1\nA=2", "A=1;A1=2"},
        {" Size = 3 \n=x\nplain text", "Size= 3 ;Param1=x;Param2=plain text"},
        {"Mask=%Name%.jpg", "Mask=%Name%.jpg"}, // no picture: left as written
        {"", ""},
    };
    for (const auto& c : cases) {
        Owned<TcvElement> e = MakeOwned<TcvElement>();
        PassScriptParams(c.Text, e.get(), nullptr);
        EXPECT_EQ(Children(e.get()), c.Children) << c.Text;
    }
}

// The prepare hook runs once per run and hangs a destroy hook on that run's scripter, so equal
// counts show that each one was freed.
TEST(ScriptItem, ANonPersistentItemMakesAndFreesAScripterEveryRun) {
    Owned<TScriptItem> item = Item("begin Result := ScriptItem <> nil; end.");
    int made = 0, freed = 0;
    item->OnPrepareScripter = [&](TxomScripter* s) {
        ++made;
        s->OnDestroy = [&](TObject*) { ++freed; };
    };
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(item->RunScript(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(made, 1000);
    EXPECT_EQ(freed, 1000);
    EXPECT_EQ(item->Scripter(), nullptr);
}

// With Step staying 1, N goes 1, 2, 3 over the three runs, so only the third gives False. Had the
// second run taken Step = 10, N would be 11 and that run would already fail.
TEST(ScriptItem, APersistentItemKeepsItsGlobalsAndBindsOnlyWhenTheSourceChanges) {
    Owned<TScriptItem> item = Item("var N: Integer; begin N := N + Step; Result := N < 3; end.", true);
    Owned<TcvElement> first = MakeOwned<TcvElement>();
    first->AddProp("Step", 1);
    Owned<TcvElement> second = MakeOwned<TcvElement>();
    second->AddProp("Step", 10);
    std::vector<TxomScripter*> seen;
    item->OnPrepareScripter = [&](TxomScripter* s) { seen.push_back(s); };
    EXPECT_TRUE(item->RunScript(nullptr, nullptr, nullptr, first.get()));
    EXPECT_TRUE(item->RunScript(nullptr, nullptr, nullptr, second.get())); // the first constants stay
    EXPECT_FALSE(item->RunScript(nullptr, nullptr, nullptr, second.get()));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], seen[2]);

    // New source binds the constants afresh, so Step is now 10, yet the scripter object is the
    // same one.
    item->SourceCode()->SetText("begin Result := Step = 10; end.");
    EXPECT_TRUE(item->RunScript(nullptr, nullptr, nullptr, second.get()));
    EXPECT_EQ(item->Scripter(), seen[0]);
}

// Only a Boolean False makes the run report false: a result of 0 and an empty script both count as
// success.
TEST(ScriptItem, ResultsAndErrors) {
    EXPECT_FALSE(Item("begin Result := False; end.")->RunScript(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(Item("begin Result := 0; end.")->RunScript(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(Item("")->RunScript(nullptr, nullptr, nullptr, nullptr));

    Owned<TScriptItem> broken = Item("begin\n  Result := ;\nend.");
    try {
        broken->RunScript(nullptr, nullptr, nullptr, nullptr);
        ADD_FAILURE() << "compiled";
    } catch (const EScriptCompileError& e) {
        // Lines count from 1, and the incomplete assignment stands on the second.
        EXPECT_EQ(e.Line(), 2);
    }
    EXPECT_EQ(broken->Scripter(), nullptr);
}

TEST(ScriptCheck, ReportsTheLineOfTheFirstErrorAndKnowsTheBuiltIns) {
    EXPECT_NO_THROW(CheckScriptCompiles("begin PushToStack('n', Input); Input := WideFormat('%s', VarArrayOf([1])); end."));
    try {
        CheckScriptCompiles("begin\n  Input := 1;\n  Input := Nope(2);\nend.");
        ADD_FAILURE() << "compiled";
    } catch (const EScriptCompileError& e) {
        EXPECT_EQ(e.Line(), 3);
    }
}

TEST(CvScripter, DialogsOnlyOnTheMainThreadAndAProgressItemAlways) {
    Owned<TcvScripter> main = MakeOwned<TcvScripter>();
    EXPECT_NE(main->SaveDialog(), nullptr);
    EXPECT_NE(main->OpenDialog(), nullptr);
    main->SetSourceCode("begin Result := (Progress <> nil) and (SaveDialog <> nil); end.");
    EXPECT_TRUE(main->Execute().AsBoolean());

    // The main thread keeps serving its queue until this is set; going straight to the join could
    // hang if the worker waited for main-thread work.
    std::atomic<bool> done = false;
    // Starts true so that the check fails unless the worker really stored false. This and the
    // result are plain variables, read only after the join.
    bool dialogs = true;
    Variant result;
    std::thread worker([&] {
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        dialogs = s->SaveDialog() || s->OpenDialog();
        s->SetSourceCode("begin Result := (Progress <> nil) and (SaveDialog = nil) and (OpenDialog = nil); end.");
        result = s->Execute();
        // Freed before the flag is set, so the main thread is still serving its queue while the
        // scripter is destroyed.
        s.reset();
        done = true;
    });
    while (!done) CheckSynchronize(10);
    worker.join();
    EXPECT_FALSE(dialogs);
    EXPECT_TRUE(result.AsBoolean());
}

TEST(CvScripter, ScriptAndCallerReachTheSameItemsWhicheverAsksFirst) {
    // The script asks first: the caller then gets the objects the script saw.
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    // Returning the three objects in an array lets the caller compare identities, not just that
    // each exists.
    s->SetSourceCode("begin Result := VarArrayOf([Progress, SaveDialog, OpenDialog]); end.");
    Variant seen = s->Execute();
    EXPECT_EQ(VarToObject(seen[0]), s->Progress());
    EXPECT_EQ(VarToObject(seen[1]), s->SaveDialog());
    EXPECT_EQ(VarToObject(seen[2]), s->OpenDialog());
    EXPECT_NE(s->Progress(), nullptr);

    // The caller asks first, and the item's members resolve as the script compiles.
    Owned<TcvScripter> t = MakeOwned<TcvScripter>();
    TxomProgress* progress = t->Progress();
    t->SetSourceCode("begin Progress.Max := 7; Result := Progress; end.");
    EXPECT_EQ(VarToObject(t->Execute()), progress);
    EXPECT_EQ(progress->Max(), 7);
}

// A routine written with its library's name is that library's, whatever another library in scope has of
// that name; a plain name is the later library's of the default set.
TEST(CvScripter, ALibrarysNameChoosesItsOwnRoutine) {
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    std::vector<std::string> lines;
    s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    // The two libraries' routines differ in shape, which shows which one ran: OMPublic.ExtractWord
    // takes the text first, StrUtils.ExtractWord the word number, and StrUtils.RemoveLeadingChars
    // changes T in place instead of returning the text. The plain calls at the end use the
    // OMPublic forms.
    s->SetSourceCode(R"(var T: string;
begin
  WriteLn(OMPublic.ExtractWord('alpha beta gamma', 2, ' '));
  WriteLn(OMPublic.RemoveLeadingChars('xxab', 'x'));
  WriteLn(StrUtils.ExtractWord(3, 'alpha beta gamma', [' ']));
  T := 'xxab';
  StrUtils.RemoveLeadingChars(T, ['x']);
  WriteLn(T);
  WriteLn(ExtractWord('alpha beta gamma', 2, ' '));
  WriteLn(RemoveLeadingChars('yyab', 'y'));
end.)");
    s->Execute();
    EXPECT_EQ(lines, (std::vector<std::string>{"beta", "ab", "gamma", "ab", "beta", "ab"}));
}

TEST(CvScripter, EachCompileReachesTheScriptersOwnItemsWhateverTheCallerBoundSince) {
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    s->SetSourceCode("begin Progress.Max := 3; Result := Progress; end.");
    EXPECT_EQ(VarToObject(s->Execute()), s->Progress());
    // A new text with nothing bound since, and again after the caller put something else under the name.
    s->SetSourceCode("begin Progress.Max := Progress.Max + 1; Result := Progress; end.");
    EXPECT_EQ(VarToObject(s->Execute()), s->Progress());
    Owned<TxomProgress> other = MakeOwned<TxomProgress>();
    const int otherMax = other->Max();
    s->BindGlobalObject("Progress", other.get());
    s->SetSourceCode("begin Progress.Max := Progress.Max + 10; Result := Progress; end.");
    EXPECT_EQ(VarToObject(s->Execute()), s->Progress());
    // 3 from the first script, plus 1, plus 10: the last script also reached the scripter's own
    // item, not the one bound over its name.
    EXPECT_EQ(s->Progress()->Max(), 14);
    EXPECT_EQ(other->Max(), otherMax);
    // A cancelled item is live again for the next compile.
    s->Progress()->SetCancel(true);
    s->SetSourceCode("begin Result := Progress.Cancel; end.");
    EXPECT_FALSE(s->Execute().AsBoolean());
}

} // namespace zf
