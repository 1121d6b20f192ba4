// The macro table, the expansion of texts and blocks, and the text functions around macros.

#include <gtest/gtest.h>

#include <map>

#include "rtl/string_list.h"
#include "xmp/params/macro_values.h"

using namespace zf;

namespace {

// A table whose providers give fixed values and count their calls.
struct TTable {
    Owned<TMacroValues> Values = MakeOwned<TMacroValues>();
    // Keyed by the name the provider receives. An entry appears with the first call, so count() of
    // 0 proves that a provider never ran.
    std::map<std::string, int> Calls;
    std::vector<std::string> Parameters;

    void Add(const std::string& name, const std::string& value) {
        // The provider captures the table's address, so a table must stay where it is while its
        // macros are in use; the value is captured as a copy.
        Values->AddMacro(name, [this, value](TMacroValue*, const Variant&, const std::string& macroName,
                                             const std::string& parameters, std::string& text) {
            ++Calls[macroName];
            Parameters.push_back(parameters);
            text = value;
        });
    }
    // The value defaults to 1 because a null value leaves the text unexpanded.
    std::string Expand(const std::string& text, const std::string& prefix = "", const Variant& value = 1) {
        std::string result;
        Values->ParseText(value, text, prefix, nullptr, nullptr, result);
        return result;
    }
};

} // namespace

TEST(MacroTable, AddFindDeleteAndIndex) {
    TTable t;
    t.Add("%File", "f");
    TMacroValue* m = t.Values->FindMacro("%FILE");
    ASSERT_NE(m, nullptr);
    // Without a sort value of its own the macro gets 5, the length of "%File", and its logical
    // name is the macro name; registering again overwrites both.
    EXPECT_EQ(m->_SortValue(), 5);
    EXPECT_EQ(m->LogicalName(), "%File");
    EXPECT_EQ(t.Values->AddMacro("%file", nullptr, "Caption", 9), m); // registering again replaces
    EXPECT_EQ(m->LogicalName(), "Caption");
    EXPECT_EQ(m->_SortValue(), 9);
    // The look-up above has built the index, so a macro registered now has to get into it or the
    // next search would miss it.
    t.Add("%Later", "l"); // added while the index exists
    EXPECT_NE(t.Values->FindMacro("%later"), nullptr);
    t.Values->EndIndex();
    EXPECT_NE(t.Values->FindMacro("%later"), nullptr); // rebuilt on demand
    EXPECT_TRUE(t.Values->DeleteMacro("%LATER"));
    EXPECT_FALSE(t.Values->DeleteMacro("%Later"));
    EXPECT_EQ(t.Values->FindMacro("%Later"), nullptr);
    // The answer depends on the table: the same token counts when it is registered and does not in
    // an empty table.
    EXPECT_TRUE(t.Values->MustParse("x %FILE y"));
    EXPECT_FALSE(t.Values->MustParse("plain"));
    EXPECT_FALSE(MakeOwned<TMacroValues>()->MustParse("%File"));
}

TEST(MacroExpand, LongerNamesWinAndUnknownTokensStay) {
    TTable t;
    t.Add("%File", "F");
    t.Add("%FileName", "Sunset");
    // "%File" is the beginning of "%FileName"; replaced first, it would turn the text into
    // "FName.jpg".
    EXPECT_EQ(t.Expand("%FileName.jpg"), "Sunset.jpg");
    EXPECT_EQ(t.Calls["%FileName"], 1);
    // count() is used because the [] operator would create the entry it is meant to find absent.
    EXPECT_EQ(t.Calls.count("%File"), 0u);

    EXPECT_EQ(t.Expand("%File %FileName"), "F Sunset");
    EXPECT_EQ(t.Calls["%File"], 1);
    EXPECT_EQ(t.Expand("%filename and %Unknown 100% #tag"), "Sunset and %Unknown 100% #tag");
}

TEST(MacroExpand, ParametersAndModifiers) {
    TTable t;
    t.Add("%FileName", "Holiday");
    EXPECT_EQ(t.Expand("%FileName{LEFT=3}"), "Hol");
    EXPECT_EQ(t.Parameters.back(), "LEFT=3");
    t.Parameters.clear();
    // Three different parameter texts, LEFT=3, RIGHT=3 and the empty one, need three provider
    // calls; each value then gets its own modifier.
    EXPECT_EQ(t.Expand("%FileName{LEFT=3}-%FileName{RIGHT=3}-%FileName"), "Hol-day-Holiday");
    EXPECT_EQ(t.Parameters.size(), 3u); // once for each distinct parameter text
    EXPECT_EQ(t.Expand("%FileName{LEFT=3} %FileName{LEFT=3}"), "Hol Hol");
    // Without a closing brace there is no parameter text, so only the name is replaced and the
    // brace stays as plain text.
    EXPECT_EQ(t.Expand("%FileName{unclosed"), "Holiday{unclosed");
}

TEST(MacroExpand, MacrosInsideParametersAreExpandedFirst) {
    TTable t;
    t.Add("%Name", "Holiday");
    t.Add("%Count", "2");
    t.Parameters.clear();
    // The inner macro gives LEFT=2 first, and only then is "Holiday" cut to its first two letters.
    EXPECT_EQ(t.Expand("%Name{LEFT=%Count}"), "Ho");
    // back() is the parameter text of %Name because its provider runs after the one of %Count.
    EXPECT_EQ(t.Parameters.back(), "LEFT=2"); // the provider sees the expanded parameter text
}

TEST(MacroExpand, NullValuePrefixHooksAndDeleteBlocks) {
    TTable t;
    t.Add("%importdate:year", "2013");
    t.Add("%other", "x");
    EXPECT_EQ(t.Expand("%other", "", Null()), "%other");
    // The prefix limits the expansion to macros whose names begin with it, regardless of case, so
    // %other stays.
    EXPECT_EQ(t.Expand("%importdate:year %other", "%IMPORTDATE:"), "2013 %other");

    std::string result;
    // The first hook is called with an empty name, the second with the macro's name and value;
    // what the second leaves in text goes into the result, so "x" becomes "[%other:x]".
    t.Values->ParseText(
        1, "a %other b", "",
        [](TObject*, const std::string& name, std::string& text) {
            EXPECT_EQ(name, "");
            text += " %importdate:year"; // found, but Result is what gets replaced
        },
        [](TObject*, const std::string& name, std::string& text) { text = "[" + name + ":" + text + "]"; }, result);
    EXPECT_EQ(result, "a [%other:x] b");

    t.Add("%Empty", "");
    // The spaces on both sides of the removed block remain, which makes two in a row, and the
    // result ends with a line break.
    std::string expected = "keep  this\n";
    EXPECT_EQ(t.Expand("keep <_delete>%Empty gone</_delete> this"), expected);
}

TEST(MacroExpand, HostilePatternsStayBounded) {
    TTable t;
    t.Add("%A", "abc");
    std::string nested;
    // Each level opens another parameter text inside the last, so following all 10000 by recursion
    // could exhaust the stack. Just a non-empty result is required.
    for (int i = 0; i < 10000; ++i) nested += "%A{";
    nested += "LEFT=1";
    nested += std::string(10000, '}');
    std::string out = t.Expand(nested); // deep nesting is cut off, not followed
    EXPECT_FALSE(out.empty());

    std::string chain = "%A{";
    // The first pair of modifiers turns "abc" into "ABC" and then "AB"; the other 9999 pairs
    // change nothing but must still be worked through in reasonable time.
    for (int i = 0; i < 10000; ++i) chain += "UPPERCASE=Y;LEFT=2;";
    chain += "}";
    EXPECT_EQ(t.Expand(chain), "AB");

    std::string growing = "%A{";
    // Each step turns every "a" into a thousand, so the text would have about a thousand
    // characters after one step, a million after two and a billion after three. The size limit
    // must stop this with an exception before memory runs out.
    for (int i = 0; i < 40; ++i) growing += "REPLACE=a," + std::string(1000, 'a') + ";";
    growing += "}";
    EXPECT_THROW(t.Expand(growing), EMacroError);

    // A "%" followed by 200000 letters names no macro, yet the real one at its end must still be
    // found and replaced.
    std::string noSpaces(200000, 'x');
    noSpaces = "%" + noSpaces + "%A";
    EXPECT_EQ(t.Expand(noSpaces), noSpaces.substr(0, noSpaces.size() - 2) + "abc");

    std::string braces;
    for (int i = 0; i < 20000; ++i) braces += "%A{";
    // Each "%A{" of three bytes becomes "abc{" of four. Looking for the missing brace up to the
    // end of the text for each macro would take quadratic time.
    EXPECT_EQ(t.Expand(braces).size(), braces.size() / 3 * 4); // no "}" anywhere: every {...} stays text
}

TEST(MacroBlocks, ParseBlocksReplacesEachBlockOnce) {
    auto parser = MakeOwned<TMacroParser>();
    std::string result;
    // The handler puts the start marker into its own output, which shows that replaced text is not
    // searched again.
    auto handler = [](TObject*, const std::string& name, std::string& text) { text = "<" + name + "%code>"; };
    parser->ParseBlocks("a %CODEone%/code b %codetwo%/code", "%code", "%/code", handler, result);
    EXPECT_EQ(result, "a <one%code> b <two%code>");
    parser->ParseBlocks("a %code%/code b %codex%/code", "%code", "%/code", handler, result);
    EXPECT_EQ(result, "a %code%/code b %codex%/code"); // an empty name ends the search
    parser->ParseBlocks("nothing here", "%code", "%/code", handler, result);
    EXPECT_EQ(result, "nothing here");
    // An exception in the handler does not leave ParseBlocks: its message takes the place of the
    // block and the rest of the text is kept.
    parser->ParseBlocks("x %codebad%/code y", "%code", "%/code",
                        [](TObject*, const std::string&, std::string&) { throw Exception("failed"); }, result);
    EXPECT_EQ(result, "x failed y");

    int before = 0, after = 0;
    parser->SetOnBeforeParse([&](TObject* sender, const std::string& name, std::string&) {
        EXPECT_EQ(sender, parser.get());
        EXPECT_EQ(name, "%code");
        ++before;
    });
    parser->SetOnAfterValue([&](TObject*, const std::string&, std::string& text) { text += "!"; ++after; });
    // With no handler the block's value is empty, so the result is just what the second hook
    // appends. The single "!" together with the sum of 2 means that each hook ran once.
    parser->ParseBlocks("%codeq%/code", "%code", "%/code", nullptr, result);
    EXPECT_EQ(result, "!");
    EXPECT_EQ(before + after, 2);
    // Modifiers are applied in order: LEFT=3 leaves "Hol", then ELLIPSIS appends the dots.
    EXPECT_EQ(VarToStr(parser->ApplyModifiers(1, "Holiday", "LEFT=3,ELLIPSIS")), "Hol...");
}

TEST(MacroTextFunctions, Table) {
    EXPECT_FALSE(MustParseString("IMG_0001.jpg"));
    EXPECT_TRUE(MustParseString("#SYSTEM:Date"));
    // A lone "%" is enough, so true means that a text may hold macros, not that it does.
    EXPECT_TRUE(MustParseString("100%"));
    EXPECT_EQ(WidthFromDim("640x480"), "640");
    EXPECT_EQ(HeightFromDim("640X480"), "480");
    // Without an "x" there is no dimension, so even the width comes back empty and not as 640.
    EXPECT_EQ(WidthFromDim("640"), "");
    EXPECT_EQ(HeightFromDim("640"), "");
    // The digits are joined across everything between them, so signs, points and number borders
    // are lost: 1, 22, 3 and 5 give 12235.
    EXPECT_EQ(ExtractNumbers("a1b22-3.5"), "12235");

    TStringList tokens;
    EXPECT_TRUE(ExtractMacrosFromText("x %Name.jpg %a%b #c d % %", &tokens));
    // A token runs to the space, so ".jpg" stays part of the first one; of "%a%b" only "%a" is
    // listed.
    EXPECT_EQ(tokens.CommaText(), "%Name.jpg,%a,#c,\"% \""); // the ending "%" starts nothing
    TStringList none;
    EXPECT_FALSE(ExtractMacrosFromText("no tokens %", &none));
    EXPECT_EQ(none.Count(), 0);
}

TEST(MacroBlocks, ManyBlocksStayLinear) {
    auto parser = MakeOwned<TMacroParser>();
    std::string text;
    for (int i = 0; i < 50000; ++i) text += "%codex%/code ";
    std::string result;
    parser->ParseBlocks(text, "%code", "%/code", [](TObject*, const std::string&, std::string& t) { t = "y"; }, result);
    // Each block becomes "y" and keeps the space behind it, so 50000 blocks give 100000 bytes.
    // Starting again at the front after each block would take quadratic time.
    EXPECT_EQ(result.size(), 100000u);
}

TEST(MacroTable, RegisteringAgainForgetsTheOldEntries) {
    TTable t;
    t.Add("%File", "f");
    // This look-up builds the index, so the checks below also prove that the index is emptied
    // along with the entries.
    ASSERT_NE(t.Values->FindMacro("%file"), nullptr);
    TMacroHandler handler;
    handler.Initialize(t.Values.get());
    EXPECT_EQ(t.Values->Count(), 0);
    EXPECT_EQ(t.Values->FindMacro("%file"), nullptr);
    t.Add("%File", "g");
    EXPECT_EQ(t.Expand("%File"), "g");
}

TEST(MacroExpand, InsertHookSeesFinishedValues) {
    TTable t;
    t.Add("%A", "abc");
    // The value of %B looks like a macro itself but must reach the result as it is, without
    // another expansion.
    t.Add("%B", "%A");
    std::vector<std::string> seen;
    std::string result;
    t.Values->ParseText(
        1, "%A{LEFT=2} %B", "", nullptr, nullptr, result,
        [&seen](TObject*, const std::string& name, std::string& text) {
            seen.push_back(name + "=" + text);
            text = "<" + text + ">";
        });
    EXPECT_EQ(result, "<ab> <%A>");
    // The hook sees "ab", the value after LEFT=2, and is called for %B first although %A comes
    // first in the text, so hooks must not rely on text order.
    EXPECT_EQ(seen, (std::vector<std::string>{"%B=%A", "%A=ab"}));
}
