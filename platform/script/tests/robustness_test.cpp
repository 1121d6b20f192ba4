// Scripts are untrusted text: the compiler either accepts them or raises EScriptCompileError, never anything
// else, however deep, long or broken the text is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "rtl/object.h"

namespace zf {
namespace {

// Feeds the compiler deep, long, malformed and randomly damaged text and checks that it either
// compiles or raises EScriptCompileError. TryCompile turns each attempt into a word, which the
// table test compares with a fixed outcome and the mutation test merely counts. Both tests keep
// one scripter for all their sources, so a rejected text must leave it ready for the next. The
// scripts are compiled but not run.
std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Compiles; gives "ok" or "error", and fails the test on any other outcome.
std::string TryCompile(TatPascalScripter& s, const std::string& source) {
    s.SetSourceCode(source);
    try {
        s.Compile();
        return "ok";
    } catch (const EScriptCompileError&) {
        return "error";
    } catch (const std::exception& e) {
        // The source is cut to 200 characters because some cases are a million long.
        ADD_FAILURE() << "unexpected " << e.what() << " for: " << source.substr(0, 200);
        return "other";
    }
}

TEST(Robustness, DeepAndLongTextIsRejectedOrCompiledWithoutCrashing) {
    struct Case {
        // A std::string, since rows are built with Repeat and one holds a zero byte.
        std::string Source;
        const char* Outcome;
    };
    // Nesting is limited but plain length is not: 200 brackets compile and 100000 do not, while a
    // literal of a million characters does. #1114112 is one past the last Unicode code point. The
    // row with \0 passes its length, 14, because a plain literal would end at the zero byte and
    // lose the x.
    const Case cases[] = {
        {"Result := " + Repeat("(", 100000) + "1" + Repeat(")", 100000) + ";", "error"},
        {"Result := " + Repeat("(", 200) + "1" + Repeat(")", 200) + ";", "ok"},
        {"Result := 1" + Repeat(" + 1", 100000) + ";", "error"},
        {"Result := 1" + Repeat(" + 1", 500) + ";", "ok"},
        {Repeat("begin ", 100000) + Repeat("end;", 100000), "error"},
        {Repeat("if True then ", 50000) + "Result := 1;", "error"},
        {"Result := " + Repeat("-", 100000) + "1;", "error"},
        {"Result := " + Repeat("not ", 100000) + "True;", "error"},
        {"var a: Variant; begin Result := a" + Repeat("[1]", 100000) + "; end.", "error"},
        {Repeat("x", 1000000) + " := 1;", "error"},
        {"Result := '" + Repeat("a", 1000000) + "';", "ok"},
        {"Result := " + Repeat("#65", 100000) + ";", "ok"},
        {"Result := 99999999999999999999999999;", "ok"},
        {"Result := $FFFFFFFFFFFFFFFFF;", "error"},
        {"Result := #1114112;", "error"},
        {"var a: array[0..2147483647] of Integer;", "error"},
        {"var a: array[-5..-9] of Integer;", "error"},
        {std::string("Result := 1;\0x", 14), "error"},
        {"\xEF\xBB\xBF" "Result := 1;", "ok"},
        {"Result := '\xC3';", "ok"},
        {"", "ok"},
        {";;;;", "ok"},
        {"begin end.", "ok"},
        {"begin end", "ok"},
        {"end.", "error"},
        {"procedure", "error"},
        {"function F: Integer; begin Result := F; end; Result := F;", "ok"},
    };
    TatPascalScripter s;
    for (const Case& c : cases)
        EXPECT_EQ(TryCompile(s, c.Source), c.Outcome) << c.Source.substr(0, 120);
}

// A small mutation fuzzer over the fuzz corpus, so every test run tries some thousands of broken scripts.
TEST(Robustness, MutatedScriptsOnlyEverFailToCompile) {
    std::vector<std::string> corpus;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZF_TEST_DATA).parent_path().parent_path() / "fuzz" / "corpus")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        corpus.push_back(text.str());
    }
    // An empty corpus would make the remainder by corpus.size() below a division by zero, so the
    // test stops here.
    ASSERT_FALSE(corpus.empty());
    // Mostly tokens that open, close or separate something, so that one insertion unbalances the
    // text; \xFF can't occur in valid UTF-8.
    const char* const pieces[] = {"begin", "end", ";", ":=", "(", ")", "[", "]", "'", "{", "}", "(*", "*)", "//",
                                  "#", "$", "..", ".", ",", ":", "var ", "try ", "except ", "finally ", "on E: ",
                                  "case ", " of ", "with ", "do ", "raise", "Exit(", "Result", "procedure ", "function ",
                                  "forward;", "Inc(", "High(", "Integer(", "ImageItem.", "\xC3\xA9", "\xFF"};
    std::mt19937 rng(20261214);
    TatPascalScripter s;
    // Host names are bound so that text such as "ImageItem." can resolve and compiling goes on
    // past the name. Their bodies do nothing, as nothing is run.
    TObject item;
    TatClass* cls = s.BindClass("TItem");
    cls->BindMethod("CopyFile", 5, true, [](TatVirtualMachine&) {});
    s.AddObject("ImageItem", &item, cls);
    s.AddConstant("hrHandled", 2);
    s.AddVariable("HandlerResult", [] { return Variant(0); }, [](const Variant&) {});
    s.AddConstant("TargetFile", "x");
    s.AddConstant("hrDoDefault", 1);
    int compiled = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = corpus[rng() % corpus.size()];
        int edits = 1 + static_cast<int>(rng() % 4);
        // Erasing can empty the text, and the remainder by text.size() needs at least one byte.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = rng() % text.size();
            switch (rng() % 4) {
            case 0: text.erase(at, 1 + rng() % 8); break;
            case 1: text.insert(at, pieces[rng() % (sizeof pieces / sizeof *pieces)]); break;
            case 2: text[at] = static_cast<char>(rng() % 256); break;
            default: {
                // substr makes a copy first, so the insertion does not read from the text it is
                // changing.
                size_t from = rng() % text.size();
                text.insert(at, text.substr(from, rng() % 40));
            }
            }
        }
        if (TryCompile(s, text) == "ok") ++compiled;
    }
    // Guards against a setup in which everything is rejected early and the deeper stages go
    // untried.
    EXPECT_GT(compiled, 0) << "some mutations still compile";
}

} // namespace
} // namespace zf
