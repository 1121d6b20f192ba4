// Compiled scripts shared between scripters: one compile per text and scope, and nothing of one scripter's
// run reaching another's.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/script/compiled_script.h"
#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "rtl/object.h"

namespace zf {
namespace {

class TNamed : public TObject {
    ZF_CLASS(TNamed, TObject)
public:
    std::string Name;
};
ZF_IMPLEMENT_CLASS(TNamed)

// Another class with a Name, its text elsewhere in the object: a member found for one class and used on the
// other reads the wrong place.
class TTagged : public TObject {
    ZF_CLASS(TTagged, TObject)
public:
    int64_t Padding[6] = {};
    std::string Text;
};
ZF_IMPLEMENT_CLASS(TTagged)

// A library with a class of named objects, shared by every scripter as the program's libraries are.
const char* const kNamedLibrary = "SharedScriptsNamed";

TatClass& NamedClass() {
    static const TatLibrary* lib = [] {
        RegisterBindingLibrary(kNamedLibrary, [](TatLibrary& l) {
            TatClass* c = l.BindClass("TNamed", nullptr, TNamed::StaticClass());
            c->BindProperty("Name", [](TObject* o) { return Variant(static_cast<TNamed*>(o)->Name); },
                            [](TObject* o, const Variant& v) { static_cast<TNamed*>(o)->Name = v.AsString(); });
            TatClass* t = l.BindClass("TTagged", nullptr, TTagged::StaticClass());
            t->BindProperty("Name", [](TObject* o) { return Variant(static_cast<TTagged*>(o)->Text); },
                            [](TObject* o, const Variant& v) { static_cast<TTagged*>(o)->Text = v.AsString(); });
        });
        return LoadScripterLibrary(kNamedLibrary);
    }();
    return *const_cast<TatClass*>(lib->FindClass("tnamed"));
}

class SharedScripts : public ::testing::Test {
protected:
    void SetUp() override { script::ForgetCompiledScripts(); }
};

const char* const kCounter = "uses SysUtils;\nvar n: Integer;\nbegin\n  n := n + 1;\n  Result := Tag + IntToStr(n);\nend.";

TEST_F(SharedScripts, OneTextCompilesOnceAndEachScripterKeepsItsOwnGlobals) {
    TatPascalScripter a, b;
    a.AddConstant("Tag", "a");
    b.AddConstant("Tag", "a");
    a.SetSourceCode(kCounter);
    b.SetSourceCode(kCounter);
    EXPECT_EQ(a.Execute().AsString(), "a1");
    EXPECT_EQ(a.Execute().AsString(), "a2");
    EXPECT_EQ(b.Execute().AsString(), "a1");
    EXPECT_EQ(a.Execute().AsString(), "a3");
    EXPECT_EQ(script::CompiledScriptCount(), 1u);

    // An edited text compiles anew; the old one is still the other's.
    b.SetSourceCode(std::string(kCounter) + "\n");
    EXPECT_EQ(b.Execute().AsString(), "a1");
    EXPECT_EQ(script::CompiledScriptCount(), 2u);
    b.SetSourceCode("begin Result := Tag + '!'; end.");
    EXPECT_EQ(b.Execute().AsString(), "a!");
    EXPECT_EQ(a.Execute().AsString(), "a4");
}

TEST_F(SharedScripts, NamesTheCallerBindsDecideWhatCompilesAndWhatItReaches) {
    const std::string text = "uses SysUtils; begin Item.Name := Item.Name + '+'; Result := Item.Name + IntToStr(Limit); end.";
    TNamed first, second;
    first.Name = "first";
    second.Name = "second";
    TatPascalScripter a, b, c;
    a.AddObject("Item", &first, &NamedClass());
    a.AddConstant("Limit", 1);
    b.AddObject("Item", &second, &NamedClass());
    b.AddConstant("Limit", 1);
    for (TatPascalScripter* s : {&a, &b, &c}) s->SetSourceCode(text);
    EXPECT_EQ(a.Execute().AsString(), "first+1");
    EXPECT_EQ(b.Execute().AsString(), "second+1");
    EXPECT_EQ(first.Name, "first+");
    EXPECT_EQ(second.Name, "second+");
    EXPECT_EQ(script::CompiledScriptCount(), 1u);

    // A scripter that did not bind the object does not see the others'.
    EXPECT_THROW(c.Compile(), EScriptCompileError);

    // The same names with another shape: a constant is folded into the code, so its value counts.
    c.AddObject("Item", &first, &NamedClass());
    c.AddConstant("Limit", 7);
    EXPECT_EQ(c.Execute().AsString(), "first++7");
    // Rebinding the object keeps the compiled form and takes effect at once.
    a.AddObject("Item", &second, &NamedClass());
    EXPECT_EQ(a.Execute().AsString(), "second++1");
}

TEST_F(SharedScripts, BoundRoutinesAndVariablesAreEachScriptersOwn) {
    const std::string text = "begin Total := Total + Twice(Total); end.";
    struct THost {
        TatPascalScripter S;
        int Total = 0;
        int Factor;
        explicit THost(int factor, bool writable = true) : Factor(factor) {
            S.BindMethod("Twice", 1, true, [this](TatVirtualMachine& vm) { vm.SetResult(vm.ArgValue(0).AsInteger() * Factor); });
            std::function<void(const Variant&)> setter;
            if (writable) setter = [this](const Variant& v) { Total = v.AsInteger(); };
            S.AddVariable("Total", [this] { return Variant(Total); }, setter);
        }
    };
    THost a(2), b(3), readOnly(2, false);
    a.Total = 1;
    b.Total = 1;
    a.S.SetSourceCode(text);
    b.S.SetSourceCode(text);
    a.S.Execute();
    b.S.Execute();
    EXPECT_EQ(a.Total, 3);
    EXPECT_EQ(b.Total, 4);
    EXPECT_EQ(script::CompiledScriptCount(), 1u);

    // A variable the host gives no setter for cannot be written, whatever another scripter bound.
    readOnly.S.SetSourceCode(text);
    try {
        readOnly.S.Compile();
        FAIL() << "compiled";
    } catch (const EScriptCompileError& e) {
        EXPECT_EQ(e.ErrorText(), "Property 'Total' cannot be written");
    }
}

TEST_F(SharedScripts, ACompileErrorIsReportedEveryTimeWithItsLine) {
    const std::string text = "var x: Integer;\nbegin\n  x := 1;\n  x := Undeclared + 1;\nend.";
    for (int round = 0; round < 3; ++round) {
        TatPascalScripter s;
        s.SetSourceCode(text);
        try {
            s.Execute();
            FAIL() << "ran, round " << round;
        } catch (const EScriptCompileError& e) {
            EXPECT_EQ(e.Line(), 4) << round;
            EXPECT_NE(e.ErrorText().find("Undeclared"), std::string::npos) << e.ErrorText();
        }
        EXPECT_FALSE(s.Compiled());
    }
    EXPECT_EQ(script::CompiledScriptCount(), 0u);
}

TEST_F(SharedScripts, AUsesClauseIsAskedOfEveryScripter) {
    const std::string text = "uses HostOnly;\nbegin Result := 1; end.";
    TatPascalScripter yes, no;
    yes.OnUseLibrary = [](const std::string& name, bool) { return name == "HostOnly"; };
    yes.SetSourceCode(text);
    no.SetSourceCode(text);
    EXPECT_EQ(yes.Execute().AsInteger(), 1);
    try {
        no.Execute();
        FAIL() << "ran";
    } catch (const EScriptCompileError& e) {
        EXPECT_EQ(e.ErrorText(), "Library 'HostOnly' not found");
        EXPECT_EQ(e.Line(), 1);
    }
}

// A scripter per file compiles what the one before it did: a text of the same length that differs in one
// place, or the same text with names of another shape, must compile anew and not run the last one's code.
TEST_F(SharedScripts, ATextLikeTheLastOneCompilesAnew) {
    const std::string base = "begin Result := 'abc' + Tag; end.";
    struct TCase {
        std::string Text;
        Variant Tag;
        std::string Expected;
    };
    const std::vector<TCase> cases = {
        {base, "1", "abc1"},
        {"begin Result := 'abd' + Tag; end.", "1", "abd1"}, // one byte in the middle
        {"begin Result := 'abd' + Tag; ond.", "1", ""},     // one byte near the end: not a program
        {"begin Result := 'abd' + Tag; end.", "2", "abd2"}, // the constant is folded into the code
        {base, "1", "abc1"},                                // the first again, after others
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        for (int twice = 0; twice < 2; ++twice) {
            TatPascalScripter s;
            s.AddConstant("Tag", cases[i].Tag);
            s.SetSourceCode(cases[i].Text);
            if (cases[i].Expected.empty()) {
                EXPECT_THROW(s.Execute(), EScriptCompileError) << i;
                continue;
            }
            EXPECT_EQ(s.Execute().AsString(), cases[i].Expected) << i;
        }
    }
    EXPECT_EQ(script::CompiledScriptCount(), 3u);

    // Another kind under the last one's name: a variable it cannot write is a compile error, not a write into
    // the last one's constant.
    TatPascalScripter v;
    v.AddVariable("Tag", [] { return Variant("v"); }, nullptr);
    v.SetSourceCode("begin Tag := 'x'; end.");
    TatPascalScripter c;
    c.AddVariable("Tag", [] { return Variant("c"); }, [](const Variant&) {});
    c.SetSourceCode("begin Tag := 'x'; end.");
    c.Execute();
    EXPECT_THROW(v.Execute(), EScriptCompileError);
}

TEST_F(SharedScripts, TheCacheKeepsABoundedNumber) {
    for (size_t i = 0; i < script::kMaxCompiledScripts + 20; ++i) {
        TatPascalScripter s;
        s.SetSourceCode("begin Result := " + std::to_string(i) + "; end.");
        ASSERT_EQ(s.Execute().AsInteger(), static_cast<int>(i));
    }
    EXPECT_EQ(script::CompiledScriptCount(), script::kMaxCompiledScripts);
    // The one used last is still there.
    TatPascalScripter again;
    again.SetSourceCode("begin Result := " + std::to_string(script::kMaxCompiledScripts + 19) + "; end.");
    again.Execute();
    EXPECT_EQ(script::CompiledScriptCount(), script::kMaxCompiledScripts);
}

// Threads run one compiled script at once, each through scripters of its own: the globals, the bound
// variables and the objects reached as the script runs stay each thread's. Half the threads hand in objects
// of another class, so the members the script looks up as it runs differ between them.
TEST_F(SharedScripts, ThreadsRunOneCompiledScriptAtOnce) {
    const std::string text =
        "uses SysUtils;\n"
        "var i, n: Integer; o: TObject;\n"
        "begin\n"
        "  o := Found;\n"
        "  for i := 1 to 200 do begin n := n + 1; o.Name := Prefix + IntToStr(n); end;\n"
        "  Result := o.Name;\n"
        "end.";
    constexpr int kThreads = 4, kRuns = 40;
    NamedClass();
    std::atomic<int> wrong{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            TNamed named;
            TTagged tagged;
            TObject* mine = t % 2 ? static_cast<TObject*>(&tagged) : &named;
            const std::string prefix = "t" + std::to_string(t) + ":";
            for (int run = 0; run < kRuns; ++run) {
                TatPascalScripter s;
                s.AddLibrary(kNamedLibrary);
                s.AddVariable("Found", [mine] { return VarFromObject(mine); }, nullptr);
                s.AddVariable("Prefix", [&prefix] { return Variant(prefix); }, nullptr);
                s.SetSourceCode(text);
                std::string result = s.Execute().AsString();
                std::string held = t % 2 ? tagged.Text : named.Name;
                if (result != prefix + "200" || held != result) ++wrong;
            }
        });
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(script::CompiledScriptCount(), 1u);
}

} // namespace
} // namespace zf
