#include <gtest/gtest.h>

#include <vector>

#include "helpers/string_routines.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

std::vector<std::string> Items(const TStrings& list) {
    return list.ToStringArray();
}

TEST(StringRoutines, WideReplaceAll) {
    struct Case {
        const char* Text;
        const char* Find;
        const char* Replacement;
        const char* Expected;
    } cases[] = {
        {"aXbxc", "x", "-", "a-b-c"},
        {"aXbxc", "", "-", "aXbxc"}, // an empty find is never found
        {"", "x", "-", ""},
        {"xxx", "x", "xx", "xxxxxx"}, // the replacement is not searched again
        {"aaaa", "aa", "b", "bb"},    // left to right, without overlaps
        {"Straße STRASSE", "STRASSE", "s", "Straße s"},
        {"ÄpfelÄ", "ä", "ae", "aepfelae"},
        {"xıx", "I", "-", "x-x"}, // a match longer in bytes than the pattern
        {"abc", "abcd", "-", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WideReplaceAll(c.Text, c.Find, c.Replacement), c.Expected) << c.Text << " / " << c.Find;
}

TEST(StringRoutines, Tokenize) {
    struct Case {
        const char* Text;
        const char* Separator;
        std::vector<std::string> Expected;
    } cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"one\r\ntwo\r\nthree", ";", {"one", "two", "three"}},
        {"aXb", "x", {"a", "b"}},                    // letters match regardless of case
        {",a", ",", {"", "a"}},                      // a leading separator gives an empty first item
        {"abc", ",", {"abc"}},                       // no separator: one item
        {"a\nb\rc\n\rd", ",", {"a", "b", "c", "d"}}, // every line break separates
        {"a\n", ",", {"a", ""}},                     // ... also a trailing one
        {"a\r\nb", "\r\n", {"a", "b"}},              // a separator that is a line break
        {"a;;b", ";;", {"a", "b"}},                  // a separator of several characters
        {"aXbX", "x", {"a", "b"}},                   // the trailing test compares exactly: no empty last item
        {"axbx", "x", {"a", "b", ""}},
        {"a,b", "", {"a,b"}},
        {"ä|Ö|ü", "|", {"ä", "Ö", "ü"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.Add("kept"); // the list is added to, never cleared
        const int count = Tokenize(c.Text, c.Separator, &list);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.Expected.begin(), c.Expected.end());
        EXPECT_EQ(count, static_cast<int>(c.Expected.size())) << c.Text;
        EXPECT_EQ(Items(list), expected) << c.Text;
    }
}

TEST(StringRoutines, TokenizeOfAnEmptyTextAddsNothing) {
    TStringList list;
    EXPECT_EQ(Tokenize("", ",", &list), 0);
    EXPECT_EQ(SplitToStrings("", ",", &list), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(SplitToStrings("1;2", ";", &list), 2);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"1", "2"}));
}

TEST(StringRoutines, RepeatAndPadding) {
    EXPECT_EQ(StringRepeat("ab", 3), "ababab");
    EXPECT_EQ(StringRepeat("ab", 0), "");
    EXPECT_EQ(StringRepeat("ab", -2), "");
    EXPECT_EQ(AnsiStringRepeat("-", 4), "----");

    struct Case {
        const char* Text;
        const char* Pad;
        int Length;
        bool AtEnd;
        const char* Expected;
    } cases[] = {
        {"7", "0", 3, false, "007"}, {"7", "0", 3, true, "700"},   {"1234", "0", 3, false, "1234"},
        {"7", "", 3, false, "  7"},  {"7", "xy", 3, false, "xx7"}, // only the first character pads
        {"ä", "ö", 3, false, "ööä"},                               // counted in characters
        {"", "0", 2, false, "00"},   {"7", "0", -1, false, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddLeadingChars(c.Text, c.Pad, c.Length, c.AtEnd), c.Expected) << c.Text << " " << c.Length;

    EXPECT_EQ(RemoveLeadingChars("000120", "0"), "120");
    EXPECT_EQ(RemoveLeadingChars("120", "0"), "120");
    EXPECT_EQ(RemoveLeadingChars("   x  ", ""), "x  ");
    EXPECT_EQ(RemoveLeadingChars("0000", "0"), "");
    EXPECT_EQ(RemoveLeadingChars("aAb", "A"), "aAb"); // exact comparison
    EXPECT_EQ(RemoveLeadingChars("ääb", "äx"), "b");
}

TEST(StringRoutines, ExtractWord) {
    struct Case {
        const char* Text;
        int N;
        const char* Separator;
        const char* Expected;
    } cases[] =
        {
            {"a b c", -1, " ", "c"},   {"a b c", 4, " ", ""},  {"a b c", 1, " ", "a"},
            {"a b c", -3, " ", "a"},   {"a b c", -4, " ", ""}, {"a b c", 0, " ", ""},
            {"a\r\nb", 2, " ", "b"}, // line breaks become the space first
            {"x--y--z", 2, "--", "y"}, {"aXbxc", 3, "x", "c"},
        };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractWord(c.Text, c.N, c.Separator), c.Expected) << c.Text << " " << c.N;
}

TEST(StringRoutines, InitCaps) {
    struct Case {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"hello WORLD-wide", "Hello World-Wide"},
        {"ab  cd", "Ab  cd"}, // a separator after a separator starts a word itself
        {"c:\\my files/über.txt", "C:\\my Files/Über.Txt"}, // ":\\" is a separator pair
        {"", ""},
        {"ÉCOLE normale", "École Normale"},
        {"-x", "-x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InitCaps(c.Text), c.Expected) << c.Text;
}

TEST(StringRoutines, IndexInStrings) {
    TStringList list;
    list.Add("xab");
    list.Add("abc");
    list.Add("AB");
    EXPECT_EQ(IndexInStrings("AB", &list, true, false), 1);
    EXPECT_EQ(IndexInStrings("AB", &list, false, false), 2);
    EXPECT_EQ(IndexInStrings("ab", &list, false, true), -1);
    EXPECT_EQ(IndexInStrings("ab", &list, true, true), 1);
    EXPECT_EQ(IndexInStrings("abcd", &list, true, false), -1);
    EXPECT_EQ(IndexInStrings("AB", nullptr, true, false), -1);
    TStringList accented;
    accented.Add("é");
    EXPECT_EQ(IndexInStrings("É", &accented, false, false), -1); // ASCII letters only
}

TEST(StringRoutines, ParseVars) {
    TStringList names;
    TStringList values;
    names.Add("%NAME%");
    names.Add("%MISSING%");
    names.Add("%CITY%");
    names.Add("%LATE%");
    values.Add("Ann");
    values.Add("never");
    values.Add("%late%"); // brings in a name that was not in the original text
    EXPECT_EQ(ParseVars("Hi %name%, %Name% of %city%!", &names, &values), "Hi Ann, Ann of %late%!");
    names.Add("%EXTRA%"); // no value of its index: replaced by ""
    EXPECT_EQ(ParseVars("[%extra%]", &names, &values), "[]");
    EXPECT_EQ(ParseVars("%name%", nullptr, &values), "%name%");
    EXPECT_EQ(ParseVars("%name%", &names, nullptr), "%name%");
}

TEST(StringRoutines, FormatToProperCSV) {
    EXPECT_EQ(FormatToProperCSV("a,b,c", ',', '"'), "\"a\",\"b\",\"c\"");
    EXPECT_EQ(FormatToProperCSV("a;b", ';', '\''), "'a';'b'");
    EXPECT_EQ(FormatToProperCSV("", ',', '"'), "\"\"");
    EXPECT_EQ(FormatToProperCSV("one, two", ',', '"'), "\"one\",\" two\"");
}

} // namespace
} // namespace zf
