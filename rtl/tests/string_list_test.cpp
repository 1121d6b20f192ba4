/*
 * Tests TStringList in two ways: against a Free Pascal program that runs the same steps, and
 * against results written out here. In a comparison test, each case drives our list, renders its
 * state as one line of text, and builds Pascal statements that print the same line. TReference
 * gathers these pairs, and ExpectSameAsPascal at the end of the test compares them. Both sides
 * must therefore format alike, so Show and TextOrError have twins in ListHelpers. Tests with
 * literal results cover what a printed line can't carry, such as object ownership, notifications,
 * files and streams, and a few places where our list is meant to differ from the runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "testkit/reference_table.h"
#include "testkit/temp_dir.h"

#include <unistd.h>

namespace zf {
namespace {

// --- comparing with Free Pascal -----------------------------------------------------------------------

using testkit::BoolText;
using testkit::Esc;
using testkit::PascalStr;

// The count comes first so that an empty list ("0:") can't be mistaken for a list holding one
// empty item ("1:[]"). The Pascal Show in ListHelpers must keep exactly this format.
std::string Show(const TStrings& l) {
    std::string r = std::to_string(l.Count()) + ":";
    for (int i = 0; i < l.Count(); ++i)
        r += "[" + Esc(l.Strings(i)) + "]";
    return r;
}

// Turns a raised Exception into text, so that an expected error can be compared like any other
// result. The "E:class:message" form must match ErrorText in ListHelpers. Anything not derived
// from Exception passes through and fails the test.
template <class F> std::string TextOrError(F f) {
    try {
        return f();
    } catch (const Exception& e) {
        return std::string("E:") + e.ClassName() + ":" + e.Message();
    }
}

// Beside testkit::PascalReferenceHelpers (Esc).
const char* ListHelpers = R"(
var L: TStringList; I: Integer;
function Show(l: TStrings): string;
var i: integer;
begin
  Result := IntToStr(l.Count) + ':';
  for i := 0 to l.Count - 1 do Result := Result + '[' + Esc(l[i]) + ']';
end;
function ErrorText(e: Exception): string;
begin
  Result := 'E:' + e.ClassName + ':' + e.Message;
end;
function AddText(l: TStringList; const s: string): string;
begin
  try Result := IntToStr(l.Add(s)); except on e: Exception do Result := ErrorText(e); end;
end;
)";

// Cases whose Pascal statements each write one line about a fresh list L; ONE program runs them all.
class TReference {
public:
    // Each case gets its own L, created before its statements and freed after them, so no setting
    // or item carries over to the next case. Nothing here catches a Pascal exception, so a
    // statement that may raise should go through AddText.
    void Add(const std::string& pascalStatements, std::string ours) {
        FTable.AddLine("  L := TStringList.Create;\n  " + pascalStatements + "\n  L.Free;", std::move(ours),
                       pascalStatements);
    }
    // Call it once, after the last Add. It passes ListHelpers along because the statements call
    // Show, AddText and ErrorText.
    void ExpectSameAsPascal() const { FTable.ExpectSameAsPascal(ListHelpers); }

private:
    testkit::TReferenceTable FTable;
};

// Each statement ends in "; ", so callers can append the next one directly. An empty vector gives
// an empty string, which is still valid between two statements.
std::string PasAdds(const std::vector<std::string>& items) {
    std::string r;
    for (const std::string& s : items)
        r += "L.Add(" + PascalStr(s) + "); ";
    return r;
}

// --- delimited and comma text -------------------------------------------------------------------------

// Delimiter settings, applied alike to our list and to the reference program's L.
struct TDelimiting {
    char delimiter = ',';
    char quote = '"';
    // When false, blanks separate items as well as the delimiter, so "a b c" splits in three. When
    // true, only the delimiter does.
    bool strict = false;

    // Sets the same three properties as Pascal() below. A field added to this struct has to go
    // into both, or the two sides would run under different settings.
    void ApplyTo(TStrings& l) const {
        l.SetDelimiter(delimiter);
        l.SetQuoteChar(quote);
        l.SetStrictDelimiter(strict);
    }
    // std::string(1, c) keeps a '\0' quote character as a string of one character. Built from a C
    // string, it would come out empty.
    std::string Pascal() const {
        return "L.Delimiter := " + PascalStr(std::string(1, delimiter)) +
               "; L.QuoteChar := " + PascalStr(std::string(1, quote)) +
               "; L.StrictDelimiter := " + BoolText(strict) + "; ";
    }
};

// Reads DelimitedText and CommaText under the same settings, so a custom delimiter or quote that
// wrongly reached CommaText would show up as a difference.
TEST(StringListDelimited, ReadingMatchesRuntime) {
    struct Case {
        std::vector<std::string> items;
        TDelimiting settings = {};
        bool alwaysQuote = false;
    };
    // Each item but the last holds something that can matter for quoting: a blank, a quote,
    // nothing at all, either delimiter, a leading blank or a tab.
    const std::vector<std::string> mixed = {"a b",   "c\"d",      "",           "x,y",
                                            " lead", "tab\there", "semi;colon", "ok"};
    // One empty item and no items are separate cases because plain joining would give the same
    // empty text for both. The item with a NUL is built with its length, 6, since a C string would
    // stop after "nul".
    const Case cases[] = {
        {mixed},
        {mixed, {',', '"', true}},
        {mixed, {';'}},
        {mixed, {';', '"', true}},
        {mixed, {',', '\''}},
        {mixed, {',', '\0'}},
        {mixed, {'|', '\'', true}},
        {{""}},
        {{"", ""}},
        {{}},
        {{"it's", "a'b", "plain"}, {',', '\''}},
        {{"\xC3\xA4 \xC3\xB6", "na\xC3\xAFve", "\xE2\x82\xAC"}},
        {{"a", "b c", ""}, {}, true},
        {{std::string("nul\0in", 6), "x"}},
        {{"ctl\x01", "del\x7F"}, {',', '"', true}},
    };
    TReference ref;
    for (const Case& c : cases) {
        TStringList l;
        c.settings.ApplyTo(l);
        l.SetAlwaysQuote(c.alwaysQuote);
        for (const std::string& s : c.items)
            l.Add(s);
        ref.Add(c.settings.Pascal() + "L.AlwaysQuote := " + BoolText(c.alwaysQuote) + "; " +
                    PasAdds(c.items) + "writeln(Esc(L.DelimitedText) + ' | ' + Esc(L.CommaText));",
                Esc(l.DelimitedText()) + " | " + Esc(l.CommaText()));
    }
    ref.ExpectSameAsPascal();
}

// Splits each text twice on the same list, first by the custom settings and then by the comma text
// rules.
TEST(StringListDelimited, WritingMatchesRuntime) {
    struct Case {
        std::string text;
        TDelimiting settings = {};
    };
    // Well-formed texts stand beside broken ones, such as a quote that is never closed or letters
    // right after a closing quote. Those have no obvious reading, so the runtime's answer is taken
    // as the expected one.
    const Case cases[] = {
        {"a,b,c"},
        {"a, b ,c"},
        {"\"a b\",c"},
        {"\"a \"\"quoted\"\" word\",x"},
        {"a b c"},
        {"a b c", {',', '"', true}},
        {",a,"},
        {","},
        {""},
        {"   "},
        {"   ", {',', '"', true}},
        {"\"unterminated"},
        {"\"end\"\""},
        {"\"a\"b,c"},
        {"a,,b"},
        {"a,,b", {',', '"', true}},
        {"x;y;\"z;w\"", {';'}},
        {"'it''s',b", {',', '\''}},
        {"a\tb\r\nc"},
        {" \"lead\" , trail "},
        {" \"lead\" , trail ", {',', '"', true}},
        {"a,\"b\"\"c\",d e", {',', '"', true}},
        {"\"a\"\"\",b", {',', '\0'}},
        {"\xC3\xA4 \xC3\xB6,\xE2\x82\xAC"},
        {"a|b c|\"d|e\"", {'|', '"', true}},
    };
    TReference ref;
    for (const Case& c : cases) {
        TStringList l;
        c.settings.ApplyTo(l);
        l.SetDelimitedText(c.text);
        // Taken before SetCommaText, which replaces the items.
        std::string ours = Show(l);
        l.SetCommaText(c.text);
        ours += " | " + Show(l);
        // The first result is printed with write and the second with writeln, so that both land on
        // the one line a case may produce.
        ref.Add(c.settings.Pascal() + "L.DelimitedText := " + PascalStr(c.text) +
                    "; write(Show(L)); L.CommaText := " + PascalStr(c.text) + "; writeln(' | ' + Show(L));",
                ours);
    }
    ref.ExpectSameAsPascal();
}

TEST(StringListDelimited, AddingKeepsTheItemsThere) {
    TStringList l;
    l.Add("first");
    // Comma text splits at commas whatever Delimiter says. The ';' set afterwards matters only to
    // AddDelimitedText, so the list grows from 1 to 3 to 5 items.
    l.AddCommaText("a,\"b c\"");
    l.SetDelimiter(';');
    l.AddDelimitedText("d;e");
    EXPECT_EQ(Show(l), "5:[first][a][b c][d][e]");
}

// Needs no Pascal reference: whatever quoting the writer picks, the reader must get the same items
// back. The empty item, the padded one and the one ending in a tab would be lost or trimmed if
// they were written bare.
TEST(StringListDelimited, RoundTripsAnyItems) {
    const std::vector<std::string> items = {"a b",   "\"q\"", "",      "x,y",
                                            " pad ", "tab\t", "plain", "\xE2\x82\xAC"};
    for (bool strict : {false, true}) {
        TStringList l;
        l.SetStrictDelimiter(strict);
        l.AddStrings(items);
        TStringList back;
        // Both lists need the same setting, because it decides where the reader splits and so what
        // the writer has to quote.
        back.SetStrictDelimiter(strict);
        back.SetDelimitedText(l.DelimitedText());
        EXPECT_EQ(back.ToStringArray(), items) << "strict " << strict;
        back.SetCommaText(l.CommaText());
        EXPECT_EQ(back.ToStringArray(), items) << "strict " << strict;
    }
}

// --- text -------------------------------------------------------------------------------------------------

TEST(StringListText, SplittingAndJoiningMatchRuntime) {
    struct Case {
        std::string text;
        std::string lineBreak = ""; // "" keeps the platform's
        bool trailing = true;
    };
    // CR, LF and CR LF appear in mixed and repeated orders because only some pairs count as a
    // single break. With "||" as the break, the three bars in "x||y|||z" could be cut in two
    // places, and the runtime settles which one is right.
    const Case cases[] = {
        {"a\nb"},
        {"a\r\nb\r\n"},
        {"a\rb"},
        {"a\n\rb"},
        {"\n"},
        {""},
        {"a\n\n"},
        {"\r\n\r\n"},
        {"a\r\r\nb"},
        {"last line"},
        {"a|b|", "|"},
        {"|a||b", "|"},
        {"a\r\nb\nc", "\r\n"},
        {"x||y|||z", "||"},
        {"a\nb\n", "", false},
        {"a\nb\n\n", "", false},
        {"a|b", "|", false},
    };
    TReference ref;
    for (const Case& c : cases) {
        TStringList l;
        // An empty break in the table means "don't set it". The Pascal side leaves out its
        // assignment in the same case, so both keep their default.
        if (!c.lineBreak.empty()) l.SetLineBreak(c.lineBreak);
        // Set before the text goes in, though it shows only when Text is read back: it decides
        // whether the last line gets a break too.
        l.SetTrailingLineBreak(c.trailing);
        l.SetText(c.text);
        std::string setLineBreak =
            c.lineBreak.empty() ? "" : "L.LineBreak := " + PascalStr(c.lineBreak) + "; ";
        ref.Add(setLineBreak + "L.TrailingLineBreak := " + BoolText(c.trailing) +
                    "; L.Text := " + PascalStr(c.text) + "; writeln(Show(L) + ' | ' + Esc(L.Text));",
                Show(l) + " | " + Esc(l.Text()));
    }
    ref.ExpectSameAsPascal();
}

TEST(StringListText, AddTextAppends) {
    TStringList l;
    l.Add("keep");
    l.AddText("a\r\nb");
    EXPECT_EQ(Show(l), "3:[keep][a][b]");
    // The list stores lines, not the breaks it read. The CR LF passed in comes out as the default
    // LF, and the last line gets a break as well.
    EXPECT_EQ(l.Text(), "keep\na\nb\n");
}

// --- names and values ---------------------------------------------------------------------------------

TEST(StringListValues, NamesAndValuesMatchRuntime) {
    // Covers a repeated name ("a"), no separator ("c"), an empty name, an empty value and a
    // doubled separator. "f:g=h" holds both separators, so its name is "f:g" under '=' but "f"
    // under ':'.
    const std::vector<std::string> items = {"a=1", "B=2", "c", "=empty", "d==x", "e=", "a=dup", "f:g=h"};
    struct Case {
        char separator;
        std::vector<std::string> lookups;
    };
    // "A" and "F" differ from the stored names only in case. Under ':' the lookup "a=1" is a whole
    // item that has no name, since it holds no colon.
    const Case cases[] = {
        {'=', {"a", "b", "c", "", "d", "e", "missing", "A"}},
        {':', {"f", "a=1", "F"}},
    };
    TReference ref;
    for (const Case& c : cases) {
        TStringList l;
        l.SetNameValueSeparator(c.separator);
        l.AddStrings(items);
        std::string ours,
            pas = "L.NameValueSeparator := " + PascalStr(std::string(1, c.separator)) + "; " + PasAdds(items);
        // The names, values and lookups are recorded before the setters below change the list.
        for (int i = 0; i < l.Count(); ++i) {
            ours += "[" + Esc(l.Names(i)) + "|" + Esc(l.ValueFromIndex(i)) + "]";
            pas += "write('[' + Esc(L.Names[" + std::to_string(i) + "]) + '|' + Esc(L.ValueFromIndex[" +
                   std::to_string(i) + "]) + ']'); ";
        }
        for (const std::string& name : c.lookups) {
            ours += " " + Esc(name) + "=" + Esc(l.Values(name)) + "@" + std::to_string(l.IndexOfName(name));
            pas += "write(' ' + Esc(" + PascalStr(name) + ") + '=' + Esc(L.Values[" + PascalStr(name) +
                   "]) + '@' + IntToStr(L.IndexOfName(" + PascalStr(name) + "))); ";
        }
        // Under '=' this changes "B=2" in place. Under ':' that item has no name, so "B" isn't
        // found and a new item is added. Index 2 is "c", which has no separator in either case,
        // and index -1 is no existing item.
        l.SetValues("B", "22");
        l.SetValues("new", "v");
        l.SetValueFromIndex(2, "z");
        l.SetValueFromIndex(-1, "w");
        ours += " " + Show(l);
        pas += "L.Values['B'] := '22'; L.Values['new'] := 'v'; L.ValueFromIndex[2] := 'z'; "
               "L.ValueFromIndex[-1] := 'w'; "
               "writeln(' ' + Show(L));";
        ref.Add(pas, ours);
    }
    ref.ExpectSameAsPascal();
}

TEST(StringListValues, SettingAnEmptyValueDeletesTheItem) {
    // As the original design expects (the Free Pascal runtime keeps "name=" instead).
    TStringList l;
    l.SetText("a=1\nb=2\nc=3\n");
    // "B" finds "b=2" because names match regardless of case.
    l.SetValues("B", "");
    EXPECT_EQ(Show(l), "2:[a=1][c=3]");
    // A name that isn't there, given an empty value, must neither add an item nor remove one.
    l.SetValues("missing", "");
    EXPECT_EQ(l.Count(), 2);
    l.SetValueFromIndex(0, "");
    EXPECT_EQ(Show(l), "1:[c=3]");
    l.AddPair("k", "v");
    EXPECT_EQ(l.Values("k"), "v");
}

// --- sorting and duplicates ---------------------------------------------------------------------------

TEST(StringListSorted, AddingAndFindingMatchRuntime) {
    struct Case {
        TDuplicates duplicates;
        bool caseSensitive;
        std::vector<std::string> adds;
        std::vector<std::string> finds;
        bool useLocale = true;
    };
    // Indexed by the enum value, so the order here must match the order of TDuplicates.
    const char* dupNames[] = {"dupIgnore", "dupAccept", "dupError"};
    // In the first case "B" and the second "a" are ignored, and each Add returns the index of the
    // item already there. The results are 0, 0, 2, 1, 0 and the list ends as a, b, c.
    const Case cases[] = {
        {dupIgnore, false, {"b", "a", "c", "B", "a"}, {"A", "b", "bb", ""}},
        {dupAccept, false, {"b", "a", "B", "b", "A", "c"}, {"b", "a", "z", "0"}},
        {dupError, false, {"x", "y", "X", "z"}, {"y", "w"}},
        {dupIgnore, true, {"b", "B", "a", "A", "b"}, {"a", "B", "c"}},
        {dupAccept, true, {"m", "M", "m", "a", "Z"}, {"m", "M", "n"}},
        {dupError, true, {"q", "Q", "q"}, {"Q"}},
        {dupIgnore, false, {"item10", "item2", "Item1", "", "item1"}, {"ITEM2", "item3"}},
        {dupAccept, false, {"same", "same", "same"}, {"same"}},
        // The ASCII comparison upper-cases, so "[", "^" and "_" sort after the letters.
        {dupIgnore, false, {"b", "_x", "A", "[", "^"}, {"_X", "B"}, false},
        {dupIgnore, true, {"b", "_x", "A", "[", "a"}, {"_x", "B"}, false},
    };
    TReference ref;
    for (const Case& c : cases) {
        TStringList l;
        l.SetSorted(true);
        l.SetDuplicates(c.duplicates);
        l.SetCaseSensitive(c.caseSensitive);
        l.SetUseLocale(c.useLocale);
        std::string ours, pas = "L.Sorted := True; L.Duplicates := " + std::string(dupNames[c.duplicates]) +
                                "; L.CaseSensitive := " + BoolText(c.caseSensitive) +
                                "; L.UseLocale := " + BoolText(c.useLocale) + "; ";
        for (const std::string& s : c.adds) {
            // Records the index or the error text of each Add. A refused duplicate becomes part of
            // the line, and the adds after it still run.
            ours += TextOrError([&] { return std::to_string(l.Add(s)); }) + ",";
            pas += "write(AddText(L, " + PascalStr(s) + ") + ','); ";
        }
        ours += " " + Show(l);
        pas += "write(' ' + Show(L)); ";
        for (const std::string& s : c.finds) {
            // A value that no search returns, so an index that Find leaves unset stands out in the
            // comparison.
            int index = -7;
            // Find sets the index on a miss too, to the place where the text would be inserted:
            // "bb" in a, b, c gives 2. IndexOf gives -1 for the same text, so both are printed.
            bool found = l.Find(s, index);
            ours += " " + Esc(s) + (found ? "+" : "-") + std::to_string(index) + "/" +
                    std::to_string(l.IndexOf(s));
            pas += "write(' ' + Esc(" + PascalStr(s) + ") + BoolToStr(L.Find(" + PascalStr(s) +
                   ", I), '+', '-') + IntToStr(I) + '/' + IntToStr(L.IndexOf(" + PascalStr(s) + "))); ";
        }
        pas += "writeln;";
        ref.Add(pas, ours);
    }
    // Sorting a filled list keeps the duplicates it has; then adding follows Duplicates.
    {
        TStringList l;
        l.AddStrings(std::vector<std::string>{"c", "a", "b", "a"});
        // Sorting gives a, a, b, c with both copies of "a" kept. The Add that follows meets the
        // default Duplicates setting, which this block leaves alone on both sides.
        l.SetSorted(true);
        std::string ours = Show(l) + " " + TextOrError([&] { return std::to_string(l.Add("a")); });
        ref.Add("L.Add('c'); L.Add('a'); L.Add('b'); L.Add('a'); L.Sorted := True; writeln(Show(L) + ' ' + "
                "AddText(L, 'a'));",
                ours);
    }
    // Changing case sensitivity re-sorts a sorted list. (No texts equal but for case here: the runtime's sort
    // is not stable, so their order would be chance.)
    {
        TStringList l;
        l.SetCaseSensitive(true);
        l.SetSorted(true);
        l.AddStrings(std::vector<std::string>{"b", "C", "a", "D"});
        std::string ours = Show(l);
        l.SetCaseSensitive(false);
        // Looking for "c" must now find "C", which needs both the new comparison and a list
        // ordered by it.
        ours += " " + Show(l) + " " + std::to_string(l.IndexOf("c"));
        ref.Add("L.CaseSensitive := True; L.Sorted := True; L.Add('b'); L.Add('C'); L.Add('a'); L.Add('D'); "
                "write(Show(L)); "
                "L.CaseSensitive := False; writeln(' ' + Show(L) + ' ' + IntToStr(L.IndexOf('c')));",
                ours);
    }
    ref.ExpectSameAsPascal();
}

TEST(StringListSorted, ChangesInPlaceAreRefused) {
    TStringList l;
    l.SetSorted(true);
    l.Add("b");
    l.Add("a");
    // Takes any callable and expects EStringListError with this exact message. An exception of
    // another type isn't caught here and fails the test.
    auto expectSortedError = [](auto f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), "Operation not allowed on sorted list");
        }
    };
    expectSortedError([&] { l.Insert(0, "c"); });
    expectSortedError([&] { l.SetStrings(0, "c"); });
    expectSortedError([&] { l.Move(0, 1); });
    // The refused calls must have left both the items and their order untouched.
    EXPECT_EQ(Show(l), "2:[a][b]");
    l.SetDuplicates(dupError);
    // "A" counts as a duplicate of "a" because the list ignores case by default.
    EXPECT_THROW(l.Add("A"), EStringListError);
    TStringList unsorted;
    // Left without a value on purpose: Find has to raise before the index means anything.
    int index;
    try {
        unsorted.Find("x", index);
        ADD_FAILURE() << "Find on an unsorted list";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Cannot use find on unsorted list");
    }
}

TEST(StringListSorted, AnIgnoredDuplicateKeepsTheObjectItHas) {
    TObject first, second;
    TStringList l;
    l.SetSorted(true);
    l.AddObject("k", &first);
    // "K" equals "k" when case is ignored, so the result is the index of the item already there.
    // The second object isn't stored anywhere; a caller who hands over a new object still has to
    // free it.
    EXPECT_EQ(l.AddObject("K", &second), 0);
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Objects(0), &first);
}

TEST(StringListSorted, SortIsStableAndCustomSortUsesTheCompareFunction) {
    TStringList l;
    TObject tags[4];
    l.AddObject("b", &tags[0]);
    l.AddObject("A", &tags[1]);
    l.AddObject("a", &tags[2]);
    l.AddObject("B", &tags[3]);
    l.Sort();
    // "A" was added before "a" and "b" before "B", and equal texts keep that order. The tags
    // therefore end up as 1, 2, 0, 3, which the two object checks below confirm at both ends.
    EXPECT_EQ(Show(l), "4:[A][a][b][B]");
    EXPECT_EQ(l.Objects(0), &tags[1]);
    EXPECT_EQ(l.Objects(3), &tags[3]);
    // Longest first, through indexes into the list as it stood.
    l.SetText("ccc\na\nbb\ndddd\n");
    l.CustomSort([](TStringList* list, int i1, int i2) {
        // A positive result puts i1 after i2: for "a" and "dddd" it is 4 - 1 = 3, so "a" goes
        // later. The sizes are cast before subtracting because an unsigned difference would wrap
        // instead of going negative.
        return static_cast<int>(list->Strings(i2).size()) - static_cast<int>(list->Strings(i1).size());
    });
    EXPECT_EQ(Show(l), "4:[dddd][ccc][bb][a]");
    // A compare function that is no order at all leaves a permutation, never a broken list.
    l.CustomSort([](TStringList*, int, int) { return 1; });
    // Only the contents are checked, so the copy is sorted first. With such a compare function,
    // any order is acceptable.
    std::vector<std::string> items = l.ToStringArray();
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"a", "bb", "ccc", "dddd"}));
}

// --- list operations and errors -----------------------------------------------------------------------

TEST(StringList, IndexErrorsNameTheIndex) {
    TStringList l;
    l.Add("only");
    struct Case {
        const char* what;
        std::function<void()> f;
        const char* message;
    };
    // The list holds one item, so 0 is the only valid index. Exchange must name the bad one of its
    // two indexes, and Insert fails only beyond Count. All the cases share one list, so a failed
    // call that changed it would upset the later ones.
    const Case cases[] = {
        {"Strings", [&] { l.Strings(1); }, "List index (1) out of bounds"},
        {"Objects", [&] { l.Objects(-1); }, "List index (-1) out of bounds"},
        {"Delete", [&] { l.Delete(5); }, "List index (5) out of bounds"},
        {"Insert", [&] { l.Insert(2, "x"); }, "List index (2) out of bounds"},
        {"Exchange", [&] { l.Exchange(0, 1); }, "List index (1) out of bounds"},
        {"SetStrings", [&] { l.SetStrings(3, "x"); }, "List index (3) out of bounds"},
        {"Names", [&] { l.Names(1); }, "List index (1) out of bounds"},
    };
    for (const Case& c : cases) {
        try {
            c.f();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
    }
    EXPECT_EQ(Show(l), "1:[only]");
    l.Insert(1, "end"); // Count itself is a valid insert position
    EXPECT_EQ(Show(l), "2:[only][end]");
}

TEST(StringList, ExchangeMoveAndSearch) {
    TStringList l;
    TObject a, c;
    l.AddObject("a", &a);
    l.Add("b");
    l.AddObject("c", &c);
    l.Add("d");
    // Text and object swap together: a, b, c, d becomes c, b, a, d, and the object of "c" is now
    // at 0.
    l.Exchange(0, 2);
    EXPECT_EQ(Show(l), "4:[c][b][a][d]");
    EXPECT_EQ(l.Objects(0), &c);
    // The target is the item's final index: "c" is taken out, the others close up, and it lands at
    // 3.
    l.Move(0, 3);
    EXPECT_EQ(Show(l), "4:[b][a][d][c]");
    EXPECT_EQ(l.Objects(3), &c);
    EXPECT_EQ(l.IndexOfObject(&a), 1);
    EXPECT_EQ(l.IndexOf("D"), 2);
    // Affects the next search at once: "D" matched "d" at 2 while case was ignored and now finds
    // nothing.
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("D"), -1);
    l.InsertObject(0, "first", &a);
    EXPECT_EQ(l.Objects(0), &a);
    l.SetStrings(0, "renamed");
    EXPECT_EQ(l.Objects(0), &a) << "renaming keeps the object";
}

// An object that counts its own destruction, to check ownership.
class TTracked : public TObject {
    ZF_CLASS(TTracked, TObject)
public:
    explicit TTracked(int* freed) : FFreed(freed) {}
    ~TTracked() override { ++*FFreed; }

private:
    // Points to the test's counter and isn't owned. The counter must outlive every tracked object,
    // since the destructor writes to it.
    int* FFreed;
};
ZF_IMPLEMENT_CLASS(TTracked)

TEST(StringList, OwnedObjectsAreFreedWithTheirItems) {
    // Declared outside the block below, so it is still there when the list's destructor frees its
    // last object.
    int freed = 0;
    {
        TStringList l(true);
        for (const char* s : {"a", "b", "c", "d", "e"})
            l.AddObject(s, new TTracked(&freed));
        l.Delete(0);
        EXPECT_EQ(freed, 1);
        l.Move(0, 2); // moving is not deleting
        l.Exchange(0, 1);
        EXPECT_EQ(freed, 1);
        // Fetched before SetObjects, because afterwards the list no longer refers to this object
        // and nothing else could free it.
        TTracked* replaced = static_cast<TTracked*>(l.Objects(0));
        l.SetObjects(0, new TTracked(&freed)); // the old object is not freed: the caller has it
        EXPECT_EQ(freed, 1);
        replaced->Free();
        EXPECT_EQ(freed, 2);
        // Four items remain at this point, so a capacity of 3 deletes the last one along with its
        // object.
        l.SetCapacity(3); // cuts the list
        EXPECT_EQ(freed, 3);
        EXPECT_EQ(l.Count(), 3);
        l.Clear();
        EXPECT_EQ(freed, 6);
        // Left in the list on purpose. Five first objects, one replacement and this one make the
        // seven counted after the block.
        l.AddObject("x", new TTracked(&freed));
    }
    EXPECT_EQ(freed, 7) << "the destructor frees the rest";
    TStringList notOwning;
    // Lives on the stack, so it may only go into a list that doesn't own its objects; an owning
    // list would delete it.
    TTracked kept(&freed);
    notOwning.AddObject("k", &kept);
    notOwning.Clear();
    EXPECT_EQ(freed, 7);
}

TEST(StringList, NotificationsAreHeldBackDuringUpdates) {
    TStringList l;
    std::vector<std::string> log;
    // Each handler logs the count it sees, which shows the timing: "changing" runs before the list
    // is altered and "change" after it.
    l.SetOnChanging([&](TObject* sender) {
        EXPECT_EQ(sender, &l);
        log.push_back("changing " + std::to_string(l.Count()));
    });
    l.SetOnChange([&](TObject*) { log.push_back("change " + std::to_string(l.Count())); });
    l.Add("a");
    EXPECT_EQ(log, (std::vector<std::string>{"changing 0", "change 1"}));
    log.clear();
    l.SetText("x\ny\nz");
    EXPECT_EQ(log, (std::vector<std::string>{"changing 1", "change 3"})) << "one pair for the whole text";
    log.clear();
    l.BeginUpdate();
    // Updates nest. Only the outermost BeginUpdate reports "changing", and only the EndUpdate that
    // matches it reports "change".
    l.BeginUpdate();
    l.Delete(0);
    l.Add("w");
    l.EndUpdate();
    // One level is still open, so the deletion, the addition and the sort below have logged
    // nothing beyond the first "changing".
    EXPECT_EQ(l.UpdateCount(), 1);
    l.Sort();
    EXPECT_EQ(log, (std::vector<std::string>{"changing 3"}));
    l.EndUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"changing 3", "change 3"}));
    log.clear();
    TStringList empty;
    empty.SetOnChange([&](TObject*) { log.push_back("empty changed"); });
    empty.Clear();
    EXPECT_TRUE(log.empty()) << "clearing an empty list changes nothing";
    // A refused move changes nothing.
    EXPECT_THROW(l.Move(0, 3), EStringListError);
    EXPECT_EQ(Show(l), "3:[w][y][z]");
    // An error inside an update still ends it.
    l.SetSorted(true);
    l.SetDuplicates(dupError);
    // "A" is refused as a duplicate of "a" after "a" and "b" have gone in. Those two stay, the
    // earlier items are gone, and the update count is back at 0.
    EXPECT_THROW(l.SetCommaText("a,b,A"), EStringListError);
    EXPECT_EQ(l.UpdateCount(), 0);
    EXPECT_EQ(Show(l), "2:[a][b]");
}

TEST(StringList, AssignCopiesItemsObjectsAndSettings) {
    TStringList source;
    TObject tag;
    source.SetDelimiter(';');
    source.SetQuoteChar('\'');
    source.SetNameValueSeparator(':');
    source.SetLineBreak("\r\n");
    source.AddObject("k:v", &tag);
    source.Add("x y");
    TStringList copy;
    copy.Add("old");
    // Replaces "old" and takes over the settings too. The checks below rely on that: ';' and the
    // single quote in DelimitedText, ':' in Values, CR LF in Text.
    copy.Assign(&source);
    EXPECT_TRUE(copy.Equals(&source));
    // The pointer is copied, not the object, so both lists now refer to the same tag.
    EXPECT_EQ(copy.Objects(0), &tag);
    EXPECT_EQ(copy.DelimitedText(), "k:v;'x y'");
    EXPECT_EQ(copy.Values("k"), "v");
    EXPECT_EQ(copy.Text(), "k:v\r\nx y\r\n");
    copy.Assign(&copy);
    EXPECT_EQ(copy.Count(), 2) << "assigning a list to itself keeps it";
    // The number of items to add has to be settled before adding starts. A loop that kept reading
    // the growing count would never finish.
    copy.AddStrings(&copy);
    EXPECT_EQ(Show(copy), "4:[k:v][x y][k:v][x y]");
    EXPECT_FALSE(copy.Equals(&source));
    TPersistent other;
    try {
        copy.Assign(&other);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TStringList.");
    }
    // IndexOf ignores case by default, but Equals must not, so "K:V" and "k:v" make the lists
    // differ.
    TStringList differentCase;
    differentCase.AddStrings(std::vector<std::string>{"K:V", "x y"});
    EXPECT_FALSE(differentCase.Equals(&source)) << "Equals compares exactly";
}

// --- files --------------------------------------------------------------------------------------------

TEST(StringListFiles, ReadsUtf8AndUtf16WithTheirByteOrderMarks) {
    // "aé€😀" on two lines, ending CR LF, in each encoding.
    const std::string utf8 = "a\xC3\xA9\r\n\xE2\x82\xAC\xF0\x9F\x98\x80\r\n";
    // The bytes contain NULs, so the length is given: 9 units of 2 bytes make 18. The last
    // character lies above U+FFFF and takes two units, D83D and DE00.
    const std::string utf16le =
        std::string("\xFF\xFE", 2) + std::string("a\0\xE9\0\r\0\n\0\xAC\x20\x3D\xD8\x00\xDE\r\0\n\0", 18);
    const std::string utf16be =
        std::string("\xFE\xFF", 2) + std::string("\0a\0\xE9\0\r\0\n\x20\xAC\xD8\x3D\xDE\x00\0\r\0\n", 18);
    // Esc shows bytes outside plain ASCII as #n, so #195#169 is C3 A9. The list holds UTF-8
    // whatever the file's encoding was, and no byte order mark reaches the first item. A leftover
    // single byte at the end of UTF-16 is dropped.
    const std::string expected = "2:[a#195#169][#226#130#172#240#159#152#128]";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8", utf8},        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8},   {"UTF-16 LE", utf16le},
        {"UTF-16 BE", utf16be}, {"UTF-16 LE, odd last byte", utf16le + "x"},
    };
    testkit::TempDir dir;
    for (const Case& c : cases) {
        testkit::WriteFileBytes(dir.File("in.txt"), c.bytes);
        TStringList l;
        l.LoadFromFile(dir.File("in.txt"));
        EXPECT_EQ(Show(l), expected) << c.name;
    }
}

TEST(StringListFiles, WritesUtf8WithABomOnlyWhenAsked) {
    testkit::TempDir dir;
    TStringList l;
    l.SetText("\xC3\xA4\nb");
    l.SaveToFile(dir.File("plain.txt"));
    // Without WriteBOM, the file starts directly with the text, and the last line still ends in a
    // break.
    EXPECT_EQ(testkit::ReadFileBytes(dir.File("plain.txt")), "\xC3\xA4\nb\n");
    l.SetWriteBOM(true);
    l.SetLineBreak("\r\n");
    l.SetTrailingLineBreak(false);
    l.SaveToFile(dir.File("bom.txt"));
    EXPECT_EQ(testkit::ReadFileBytes(dir.File("bom.txt")), "\xEF\xBB\xBF\xC3\xA4\r\nb");
    TStringList back;
    back.LoadFromFile(dir.File("bom.txt"));
    EXPECT_EQ(Show(back), "2:[#195#164][b]");
    EXPECT_FALSE(back.WriteBOM()) << "loading does not decide how the list is saved";
    TStringList empty;
    empty.SetWriteBOM(true);
    TMemoryStream m;
    empty.SaveToStream(&m);
    // The mark is written even when there are no lines: 3 bytes, EF BB BF.
    EXPECT_EQ(m.Size(), 3);
    EXPECT_THROW(l.LoadFromFile(dir.File("missing.txt")), EFOpenError);
}

TEST(StringListFiles, LoadsFromTheStreamPositionToItsEndEvenWithoutASize) {
    TStringStream s("skip\nline1\nline2");
    // "skip" and its line break take 5 bytes, so loading starts at "line1".
    s.SetPosition(5);
    TStringList l;
    l.LoadFromStream(&s);
    EXPECT_EQ(Show(l), "2:[line1][line2]");

    // A pipe has no size and delivers in pieces; the writer closes it once it has written everything.
    int fds[2];
    // An ASSERT, so that a failed pipe call ends the test before a thread is started on invalid
    // descriptors.
    ASSERT_EQ(pipe(fds), 0);
    std::string big;
    // Comes to 168,890 bytes, more than a pipe usually buffers. The write blocks until someone
    // reads, which is why it needs a thread of its own.
    for (int i = 0; i < 20000; ++i)
        big += "row" + std::to_string(i) + "\n";
    std::thread writer([&] {
        THandleStream out(fds[1]);
        out.WriteBuffer(big.data(), static_cast<int64_t>(big.size()));
        // The reader sees the end of the data only once the write end is closed, so without this
        // LoadFromStream would wait forever.
        close(fds[1]);
    });
    THandleStream pipeStream(fds[0]);
    l.LoadFromStream(&pipeStream);
    // The thread uses big and fds by reference, so it must finish before they go out of scope.
    writer.join();
    close(fds[0]);
    // Loading replaced the two lines from before, so exactly the 20000 rows remain. An ASSERT,
    // because the next line needs index 19999 to exist.
    ASSERT_EQ(l.Count(), 20000);
    EXPECT_EQ(l.Strings(19999), "row19999");
}

} // namespace
} // namespace zf
