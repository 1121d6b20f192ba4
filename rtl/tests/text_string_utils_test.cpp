/*
 * Exercises the text routines in two ways. The first two tests gather cases, each a Pascal
 * expression plus the text our routine gives for the same input, and hand the table to Free Pascal
 * in their last statement; the remaining tests state the expected values directly. Inputs are
 * written once in C++ and turned into Pascal literals by PascalStr, so both sides work on the same
 * bytes. The Pascal functions in Helpers must print results in the form the C++ side builds. The
 * direct tests cover code point positions, simple case mapping, ill-formed UTF-8 and a line break
 * rule that differs from the runtime's.
 */
#include <gtest/gtest.h>

#include "rtl/string_utils.h"
#include "testkit/reference_table.h"

namespace zf {
namespace {

using testkit::BoolText;
using testkit::PascalStr;

// Reduces a comparison result to its sign, so that -1 on one side and -32 on the other count as
// equal. The three texts must stay the same as those of Sign3 below.
std::string SignText(int v) { return v < 0 ? "-" : v > 0 ? "+" : "0"; }

// Pascal counterparts of the C++ formatting. Extract and Replace exist because the routines they
// wrap also change a variable, which a single expression cannot show: each joins the result and
// the changed value with '|', as the C++ side does. B asks BoolToStr for words, giving True or
// False.
const char* Helpers = R"(
function Sign3(v: Int64): string;
begin
  if v < 0 then Result := '-' else if v > 0 then Result := '+' else Result := '0';
end;
function B(v: Boolean): string;
begin
  Result := BoolToStr(v, True);
end;
function Extract(const s: string; quote: Char): string;
var p: PChar;
begin
  p := PChar(s);
  Result := AnsiExtractQuotedStr(p, quote);
  Result := Result + '|' + StrPas(p);
end;
function Replace(const s, a, b: string; flags: TReplaceFlags): string;
var n: Integer;
begin
  Result := StringReplace(s, a, b, flags, n);
  Result := Result + '|' + IntToStr(n);
end;
)";

// The ASCII routines compared with the runtime's. (With ASCII text, code points and bytes coincide.)
TEST(TextStringUtils, AsciiRoutinesAsFreePascal) {
    // Cases pile up here until the last statement of the test, which does the comparing; a case
    // added after that statement would not be checked. The string names the Pascal units the
    // expressions draw on.
    testkit::TReferenceTable table("SysUtils, StrUtils, Math");
    // "_" (95) and "[" (91) lie between the upper-case letters (65 to 90) and the lower-case ones
    // (97 to 122). Against "a" their order therefore shows which way the routine folds: "_" sorts
    // after 'A' (65) but before 'a' (97).
    const std::pair<std::string, std::string> comparisons[] = {
        {"abc", "ABC"}, {"abc", "abd"}, {"abc", "ab"}, {"", ""}, {"", "a"}, {"a", "B"}, {"B", "a"}, {"_", "a"},
        {"[", "a"}, {"Z", "z"}, {"a\xC3\xA4", "A\xC3\x84"}, {"\xC3\xA4", "a"}, {"a1", "A2"}, {"abc", "abcd"},
    };
    for (const auto& [a, b] : comparisons) {
        std::string args = "(" + PascalStr(a) + ", " + PascalStr(b) + ")";
        // The number itself is compared here, so its size has to agree with the runtime too;
        // CompareStr below is held to the sign only.
        table.Add("IntToStr(CompareText" + args + ")", std::to_string(CompareText(a, b)));
        table.Add("Sign3(CompareStr" + args + ")", SignText(CompareStr(a, b)));
        table.Add("B(SameText" + args + ")", BoolText(SameText(a, b)));
        table.Add("B(SameStr" + args + ")", BoolText(SameStr(a, b)));
    }
    // UpperCase changes ASCII letters only, so the bytes of ä and Ä have to come out as they went
    // in.
    for (const std::string s : {"abc", "MiXeD 123 \xC3\xA4\xC3\x84", ""}) {
        table.Add("UpperCase(" + PascalStr(s) + ")", UpperCase(s));
        table.Add("LowerCase(" + PascalStr(s) + ")", LowerCase(s));
    }
    // The explicit length of 11 keeps the leading NUL, at which a plain literal would end. Pascal
    // trims characters up to the space (32), so \x7F stops the cut from the right, and the bytes
    // C2 A0 of a no-break space stay.
    const std::string blanks[] = {"  ab c  ", std::string("\0\x01\t\r\n x \x1F\x7F ", 11), "\t\t", "", "x",
                                  "\xC2\xA0x\xC2\xA0"};
    for (const std::string& s : blanks) {
        table.Add("Trim(" + PascalStr(s) + ")", Trim(s));
        table.Add("TrimLeft(" + PascalStr(s) + ")", TrimLeft(s));
        table.Add("TrimRight(" + PascalStr(s) + ")", TrimRight(s));
    }
    // Quote characters inside the text are doubled: it's becomes 'it''s', and with the double
    // quote a"b becomes "a""b".
    for (const std::string s : {"", "it's", "''", "a\"b", "plain"}) {
        table.Add("QuotedStr(" + PascalStr(s) + ")", QuotedStr(s));
        table.Add("AnsiQuotedStr(" + PascalStr(s) + ", '\"')", AnsiQuotedStr(s, '"'));
    }
    // The last entry needs its length of 7 to hold the NUL between a and b. The others vary where
    // the closing quote stands, whether it is missing and whether a doubled quote sits at an edge.
    const std::string quoted[] = {"'it''s' rest", "'abc'", "'unterminated", "no quotes", "''", "'''x'", "'a''",
                                  "", "'", "'a'''", "\"dq\" x", std::string("'a\0b' c", 7)};
    for (const std::string& s : quoted) {
        std::string_view src = s;
        // Extraction moves src past what it read, so it has to be a statement of its own: within
        // one expression the rest might be taken before the move. For 'it''s' rest the two parts
        // are "it's" and " rest".
        std::string extracted = AnsiExtractQuotedStr(src, '\'');
        // StrPas on the Pascal side stops at the first #0, so our rest is cut there as well.
        // Without a NUL, find gives npos and substr keeps everything.
        table.Add("Extract(" + PascalStr(s) + ", '''')", extracted + "|" + std::string(src.substr(0, src.find('\0'))));
        table.Add("AnsiDequotedStr(" + PascalStr(s) + ", '''')", AnsiDequotedStr(s, '\''));
    }
    // flags and pascalFlags state the same set twice, once for each side; if they differ, two
    // different calls are compared.
    struct Replacement { std::string s, a, b; TReplaceFlags flags; const char* pascalFlags; };
    // The "aaaa" case shows that matches do not overlap and that inserted text is not searched
    // again: two matches of "aa" leave "aa" with a count of 2.
    const Replacement replacements[] = {
        {"aXbxcX", "x", "-", {}, "[]"},
        {"aXbxcX", "x", "-", {rfReplaceAll}, "[rfReplaceAll]"},
        {"aXbxcX", "x", "-", {rfIgnoreCase}, "[rfIgnoreCase]"},
        {"aXbxcX", "x", "--", {rfReplaceAll, rfIgnoreCase}, "[rfReplaceAll, rfIgnoreCase]"},
        {"aaaa", "aa", "a", {rfReplaceAll}, "[rfReplaceAll]"},
        {"abc", "", "x", {rfReplaceAll}, "[rfReplaceAll]"},
        {"abc", "abc", "", {}, "[]"},
        {"abc", "d", "x", {rfReplaceAll}, "[rfReplaceAll]"},
        {"", "a", "x", {rfReplaceAll}, "[rfReplaceAll]"},
        {"Hello hello HELLO", "hello", "bye", {rfReplaceAll, rfIgnoreCase}, "[rfReplaceAll, rfIgnoreCase]"},
    };
    for (const Replacement& r : replacements) {
        // No real count is negative, so a call that never sets it shows up as -1. The call stands
        // apart from table.Add so that count is read after it is set.
        int count = -1;
        std::string result = StringReplace(r.s, r.a, r.b, r.flags, count);
        table.Add("Replace(" + PascalStr(r.s) + ", " + PascalStr(r.a) + ", " + PascalStr(r.b) + ", " + r.pascalFlags +
                      ")",
                  result + "|" + std::to_string(count));
    }
    const std::string text = "abcabc";
    // The text has six characters, so offset 0 lies before it and 7 behind it. For "bc" offset 2
    // finds 2 and offset 4 finds 5: results count from the start of the text, not from the offset.
    // "abcabcd" is longer than the text.
    for (const std::string sub : {"a", "bc", "c", "x", "", "abcabcd"})
        for (size_t offset : {0, 1, 2, 4, 6, 7}) {
            std::string args = "(" + PascalStr(sub) + ", " + PascalStr(text) + ", " + std::to_string(offset) + ")";
            table.Add("IntToStr(Pos" + args + ")", std::to_string(Pos(sub, text, offset)));
            table.Add("IntToStr(PosEx" + args + ")", std::to_string(PosEx(sub, text, offset)));
        }
    // Covers indexes before, inside and behind the text with negative, zero and oversized counts;
    // index 6 with count 100 gives just "c".
    for (int64_t index : {-2, 0, 1, 3, 6, 7})
        for (int64_t count : {-1, 0, 2, 100}) {
            std::string args = "(" + PascalStr(text) + ", " + std::to_string(index) + ", " + std::to_string(count) + ")";
            table.Add("Copy" + args, Copy(text, index, count));
            table.Add("MidStr" + args, MidStr(text, index, count));
        }
    // A count of 100 is cut to the six characters by LeftStr and RightStr, but taken literally by
    // StringOfChar and DupeString.
    for (int64_t count : {-1, 0, 2, 6, 100}) {
        table.Add("LeftStr(" + PascalStr(text) + ", " + std::to_string(count) + ")", LeftStr(text, count));
        table.Add("RightStr(" + PascalStr(text) + ", " + std::to_string(count) + ")", RightStr(text, count));
        table.Add("StringOfChar('*', " + std::to_string(count) + ")", StringOfChar('*', count));
        table.Add("DupeString('ab', " + std::to_string(count) + ")", DupeString("ab", count));
    }
    const std::pair<std::string, std::string> affixes[] = {
        {"ab", "abc"}, {"AB", "abc"}, {"bc", "abc"}, {"BC", "abc"}, {"", "abc"}, {"", ""}, {"abcd", "abc"},
        {"b", "abc"}, {"B", "abc"}, {"x", ""},
    };
    for (const auto& [sub, s] : affixes) {
        // The Starts and Ends routines take the part first and the text second, the Contains
        // routines the other way round, hence two argument lists.
        std::string subThenText = "(" + PascalStr(sub) + ", " + PascalStr(s) + ")";
        std::string textThenSub = "(" + PascalStr(s) + ", " + PascalStr(sub) + ")";
        table.Add("B(StartsStr" + subThenText + ")", BoolText(StartsStr(sub, s)));
        table.Add("B(EndsStr" + subThenText + ")", BoolText(EndsStr(sub, s)));
        table.Add("B(StartsText" + subThenText + ")", BoolText(StartsText(sub, s)));
        table.Add("B(EndsText" + subThenText + ")", BoolText(EndsText(sub, s)));
        table.Add("B(ContainsStr" + textThenSub + ")", BoolText(ContainsStr(s, sub)));
        table.Add("B(ContainsText" + textThenSub + ")", BoolText(ContainsText(s, sub)));
    }
    // The path has 14 characters, so indexes 0 and 15 fall just outside it. Its last slash is at
    // 9, its last dot at 13, and index 5 is the backslash.
    for (const std::string delims : {"/\\", ".", "", "xyz"}) {
        const std::string path = "/usr\\lib/a.b.c";
        table.Add("IntToStr(LastDelimiter(" + PascalStr(delims) + ", " + PascalStr(path) + "))",
                  std::to_string(LastDelimiter(delims, path)));
        for (int64_t index : {0, 1, 2, 5, 14, 15})
            table.Add("B(IsDelimiter(" + PascalStr(delims) + ", " + PascalStr(path) + ", " + std::to_string(index) + "))",
                      BoolText(IsDelimiter(delims, path, index)));
    }
    // "x\r" and "\n\r" hold a CR but no CR LF, so they are checked for tlbsCRLF only; "\r\r\n\n\r"
    // holds both and goes through all three calls.
    for (const std::string s : {"a\r\nb\rc\nd", "\r\r\n\n\r", "none", "", "x\r", "\n\r"}) {
        table.Add("AdjustLineBreaks(" + PascalStr(s) + ", tlbsCRLF)", AdjustLineBreaks(s, tlbsCRLF));
        // The runtime leaves lone CRs alone when the text has no CR LF (see LoneCrBecomesLf).
        if (s.find("\r\n") == std::string::npos && s.find('\r') != std::string::npos) continue;
        table.Add("AdjustLineBreaks(" + PascalStr(s) + ", tlbsLF)", AdjustLineBreaks(s, tlbsLF));
        // Without a style the platform's default applies, on both sides.
        table.Add("AdjustLineBreaks(" + PascalStr(s) + ")", AdjustLineBreaks(s));
    }
    table.ExpectSameAsPascal(Helpers);
}

// Unicode case mapping compared with the runtime using its C-library string manager in a UTF-8 locale, where
// AnsiUpperCase and AnsiLowerCase map each character by itself (simple case mapping).
TEST(TextStringUtils, UnicodeCaseAsFreePascalWithTheCLibraryManager) {
    // cwstring installs the C library's string manager in the Pascal program; without it the
    // runtime would not map letters outside ASCII.
    testkit::TReferenceTable table("cwstring, SysUtils, Math");
    // Some literals are split, as in "\xC3\x9F" "e", because a \x escape takes in every hex digit
    // that follows and would swallow the e.
    const std::string texts[] = {
        "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F",             // äöüß: ß has no single upper-case letter
        "Stra\xC3\x9F" "e \xC3\x86\xC3\x98\xC3\x85",      // Straße ÆØÅ
        "\xC4\xB1i\xC4\xB0I",                           // ıiİI
        "\xCE\xA3\xCF\x83\xCF\x82",                     // Σσς
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", // Привет
        "\xC7\x85\xE1\xBA\x9E\xE2\x84\xAA\xC5\xBF",     // ǅ ẞ Kelvin sign, long s
        "\xF0\x90\x90\xA8\xF0\x90\x90\x80",             // Deseret letters beyond the BMP
        "plain ASCII 123",
    };
    for (const std::string& s : texts) {
        // U marks the Pascal string as UTF-8; the manager needs that to decode the bytes as
        // characters.
        table.Add("AnsiUpperCase(U(" + PascalStr(s) + "))", AnsiUpperCase(s));
        table.Add("AnsiLowerCase(U(" + PascalStr(s) + "))", AnsiLowerCase(s));
    }
    // clang-format off
    const std::pair<std::string, std::string> pairs[] = {
        {"\xC3\xA4" "b", "\xC3\x84" "B"}, {"\xCF\x83", "\xCE\xA3"}, {"a", "B"}, {"\xC3\xA4", "b"}, {"abc", "ABD"},
        {"Stra\xC3\x9F" "e", "STRASSE"}, {"Integer", "iNTEGER"}, {"Item 10", "ITEM 9"}, {"ab", "ABC"},
        {"x\xC3\xA4", "X\xC3\x84"}, {"x\xC3\xA4", "XB"},
        // Longer than a word of eight bytes: equal runs, case and non-ASCII bytes past the first word.
        {"line 12345", "line 12346"}, {"abcdefgh", "abcdefgh"}, {"same eight", "same eighty"},
        {"a long plain prefix \xC3\xA4", "A LONG PLAIN PREFIX \xC3\x84"}, {"12345678\xC3\xA4x", "12345678\xC3\x84y"},
        {"12345678abcdefgH", "12345678abcdefgi"}, {"1234567\xC3\xA4", "1234567\xC3\xA5"},
    };
    // clang-format on
    for (const auto& [a, b] : pairs) {
        std::string args = "(U(" + PascalStr(a) + "), U(" + PascalStr(b) + "))";
        // Signs only, as the size of the result is up to the library. Digits compare as
        // characters: ignoring case, "Item 10" comes before "ITEM 9" because '1' is less than '9'.
        table.Add("Sign3(AnsiCompareText" + args + ")", SignText(AnsiCompareText(a, b)));
        table.Add("Sign3(AnsiCompareStr" + args + ")", SignText(AnsiCompareStr(a, b)));
        table.Add("B(AnsiSameText" + args + ")", BoolText(AnsiSameText(a, b)));
    }
    // The False passed to SetCodePage changes only the string's code page label and leaves its
    // bytes alone. setlocale is declared here for the prelude below, which runs before the cases.
    const char* declarations = R"(
function setlocale(category: Longint; locale: PChar): PChar; cdecl; external 'c';
function U(const s: RawByteString): string;
begin
  Result := s;
  SetCodePage(RawByteString(Result), CP_UTF8, False);
end;
)";
    // The locale is set inside the program so that it does not depend on the environment of the tests.
    table.ExpectSameAsPascal(std::string(Helpers) + declarations,
                             "setlocale(6, 'C.UTF-8'); DefaultSystemCodePage := CP_UTF8;");
}

// Fixed values that need no locale. Each character maps to exactly one other or to itself, so ß
// keeps its form and SS goes to ss, not to ß.
TEST(TextStringUtils, AnsiCaseIsSimpleMapping) {
    EXPECT_EQ(UpperCase("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"), "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F") << "ASCII only";
    EXPECT_EQ(AnsiUpperCase("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"), "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F");
    EXPECT_EQ(AnsiLowerCase("\xC3\x84\xC3\x96\xC3\x9C" "SS"), "\xC3\xA4\xC3\xB6\xC3\xBC" "ss");
    // Two bytes (C4 B1) become one, so a result cannot be sized or written in place on the
    // assumption that lengths agree.
    EXPECT_EQ(AnsiUpperCase("\xC4\xB1"), "I") << "dotless i changes length in bytes";
    EXPECT_EQ(UnicodeUpper(U'\u00FF'), U'\u0178');
    EXPECT_EQ(UnicodeLower(U'\U00010400'), U'\U00010428');
    // Ill-formed bytes pass through untouched.
    EXPECT_EQ(AnsiUpperCase("a\xFF" "b\xC3"), "A\xFF" "B\xC3");
}

TEST(TextStringUtils, CaseInsensitiveMatchingWorksOnCodePoints) {
    // Case mapping may change a character's byte length; matches still cover whole characters of the text.
    int count = 0;
    // "IX" is two bytes, but each stretch it matches, ı followed by x or X, is three. The
    // replacement has to cut by the length found in the text, not by that of the pattern.
    EXPECT_EQ(StringReplace("\xC4\xB1x \xC4\xB1X", "IX", "-", {rfReplaceAll, rfIgnoreCase}, count), "- -");
    EXPECT_EQ(count, 2);
    // Without rfReplaceAll only the first match goes, so the second word keeps its form.
    EXPECT_EQ(StringReplace("\xC3\x84rger \xC3\xA4rger", "\xC3\xA4RGER", "x", {rfIgnoreCase}), "x \xC3\xA4rger");
    // Both small sigmas, σ and ς, share the capital Σ, so all three characters match it.
    EXPECT_EQ(StringReplace("\xCF\x83\xCF\x82\xCE\xA3", "\xCE\xA3", "s", {rfReplaceAll, rfIgnoreCase}), "sss");
    EXPECT_EQ(StringReplace("Stra\xC3\x9F" "e", "SS", "x", {rfReplaceAll, rfIgnoreCase}), "Stra\xC3\x9F" "e")
        << "simple mapping: ß is not SS";
    // Upper-casing leaves the Kelvin sign as it is, and lower-casing leaves the long s below as it
    // is. Passing both needs a comparison that folds in both directions.
    EXPECT_TRUE(AnsiSameText("\xE2\x84\xAA", "k")) << "Kelvin sign";
    EXPECT_TRUE(AnsiSameText("ok\xE2\x84\xAA", "OKK")) << "Kelvin sign after plain ASCII";
    EXPECT_TRUE(AnsiSameText("Stra\xC5\xBF", "STRAS")) << "long s after plain ASCII";
    // Plain ASCII orders as it does after a character that needs decoding.
    for (const auto& [a, b] :
         {std::pair<const char*, const char*>{"a_", "aB"}, {"A[", "a{"}, {"z", "Z0"}, {"@", "`"}})
        EXPECT_EQ(AnsiCompareText(a, b),
                  AnsiCompareText(std::string("\xC3\xA4") + a, std::string("\xC3\xA4") + b))
            << a << " " << b;
    EXPECT_TRUE(StartsText("\xC3\x84", "\xC3\xA4pfel"));
    EXPECT_TRUE(EndsText("\xC3\x9C", "m\xC3\xBC"));
    EXPECT_TRUE(ContainsText("Gr\xC3\x96\xC3\x9F" "E", "\xC3\xB6\xC3\x9F"));
    EXPECT_FALSE(ContainsText("abc", ""));
    // After folding, ä and Ö order as their letters do. The raw second bytes, A4 and 96, would
    // give the opposite order.
    EXPECT_LT(AnsiCompareText("\xC3\xA4", "\xC3\x96"), 0);
    EXPECT_FALSE(SameText("\xC3\xA4", "\xC3\x84")) << "SameText folds ASCII only";
}

// Ill-formed bytes match only the same bytes, while the letters beside them still fold.
TEST(TextStringUtils, IllFormedBytesAreComparedAsThemselves) {
    // Every ill-formed sequence decodes as U+FFFD; different bad bytes must still differ.
    EXPECT_FALSE(AnsiSameText("\xFF", "\xFE"));
    // EF BF BD is a genuine, well-formed U+FFFD, which must not match a bad byte that merely
    // decodes to it.
    EXPECT_FALSE(AnsiSameText("\xFF", "\xEF\xBF\xBD"));
    EXPECT_FALSE(AnsiSameStr("\xE2\x82", "\xE2\x83"));
    EXPECT_TRUE(AnsiSameText("a\xFF", "A\xFF"));
    // Only inequality is asked for; which of the two sorts first is left open.
    EXPECT_NE(AnsiCompareText("\xE2\x82", "\xE2\x83"), 0);
    EXPECT_EQ(StringReplace("\xFF\xFE", "\xFE", "x", {rfReplaceAll, rfIgnoreCase}), "\xFFx");
    EXPECT_FALSE(ContainsText("\xE2\x82" "a", "\xE2\x83"));
    EXPECT_TRUE(ContainsText("\xE2\x82" "a", "\xE2\x82" "A"));
}

TEST(TextStringUtils, PositionsCountCodePoints) {
    // Four code points in seven bytes (2 + 1 + 3 + 1), so a byte position given by mistake shows:
    // the last b is code point 4 but byte 7.
    const std::string s = "\xC3\xA4" "b\xE2\x82\xAC" "b"; // äb€b
    EXPECT_EQ(Pos("b", s), 2u);
    EXPECT_EQ(Pos('b', s, 3), 4u);
    EXPECT_EQ(PosEx("b", s, 3), 4u);
    EXPECT_EQ(Copy(s, 2, 2), "b\xE2\x82\xAC");
    EXPECT_EQ(Copy(s, 3), "\xE2\x82\xAC" "b");
    EXPECT_EQ(LeftStr(s, 1), "\xC3\xA4");
    EXPECT_EQ(RightStr(s, 2), "\xE2\x82\xAC" "b");
    EXPECT_EQ(MidStr(s, 3, 1), "\xE2\x82\xAC");
    EXPECT_EQ(LastDelimiter("\xE2\x82\xAC" "x", s), 3u);
    EXPECT_TRUE(IsDelimiter("\xC3\xA4", s, 1));
    // Index 5 is one past the last code point and gives False instead of an error.
    EXPECT_FALSE(IsDelimiter("\xC3\xA4", s, 5));
    EXPECT_EQ(StringOfChar(U'\u20AC', 3), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
    // The count is 1 - 3 = -2. Read as unsigned it would be huge and return the rest of the text
    // instead of nothing.
    int i = 3, j = 1;
    EXPECT_EQ(Copy(s, i, j - i), "") << "a negative count, as Pascal arithmetic gives it";
}

TEST(TextStringUtils, ExtractQuotedStrAdvancesTheSource) {
    std::string_view src = "'a''b','c'";
    // Six characters are used up, both outer quotes and the doubled one included, which leaves the
    // comma at the front.
    EXPECT_EQ(AnsiExtractQuotedStr(src, '\''), "a'b");
    EXPECT_EQ(src, ",'c'");
    // The caller has to step over the separator. Text that does not begin with the quote comes
    // back whole without moving the source, so a loop that only extracts would never get on.
    src.remove_prefix(1);
    EXPECT_EQ(AnsiExtractQuotedStr(src, '\''), "c");
    EXPECT_EQ(src, "");
    std::string_view unquoted = "abc";
    EXPECT_EQ(AnsiExtractQuotedStr(unquoted, '\''), "abc");
    EXPECT_EQ(unquoted, "abc") << "unquoted text leaves the source where it was";
}

// CR LF counts as one break and gives a single CR, not two.
TEST(TextStringUtils, AdjustLineBreaksToCr) {
    EXPECT_EQ(AdjustLineBreaks("a\r\nb\nc\rd", tlbsCR), "a\rb\rc\rd");
}

TEST(TextStringUtils, LoneCrBecomesLf) {
    // The runtime converts a lone CR only when the same text also holds a CR LF; it always should.
    EXPECT_EQ(AdjustLineBreaks("x\r"), "x\n");
    // LF followed by CR is two breaks, unlike CR LF, so two LFs come out.
    EXPECT_EQ(AdjustLineBreaks("\n\r"), "\n\n");
    EXPECT_EQ(AdjustLineBreaks("a\rb\r\n"), "a\nb\n");
}

} // namespace
} // namespace zf
