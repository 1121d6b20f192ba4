// The value modifiers of a macro.

#include <gtest/gtest.h>

#include "xmp/params/macro_values.h"

using namespace zf;

namespace {

// Passes no method, so the built-in modifiers run. The chain goes in through Parameters, where an
// expansion leaves the parameter text of an occurrence.
std::string Apply(const std::string& chain, const std::string& text) {
    auto macro = MakeOwned<TMacroValue>();
    macro->SetParameters(chain);
    return macro->ApplyModifiers(1, text);
}

} // namespace

TEST(MacroModifiers, Table) {
    struct Case {
        std::string chain;
        std::string text;
        std::string expected;
    };
    // Positions count from 1: MID=2,3 takes "bcd" from "abcdef". A number that does not parse,
    // such as x or 2.5, leaves the text alone, and so does a pad width above MaxModifierWidth. The
    // rows with 64-bit extremes guard the position arithmetic against overflow. The last row shows
    // the modifiers running left to right: "holiday", "holi", "HOLI", "ILOH".
    const Case cases[] = {
        {"LEFT=3,ELLIPSIS", "Holiday", "Hol..."},
        {"LEFT=3,ELLIPSIS", "Hol", "Hol"},
        {"left=3", "Holiday", "Hol"},
        {"LEFT=x", "Holiday", "Holiday"},
        {"LEFT=2.5", "Holiday", "Holiday"},
        {"RIGHT=3", "Holiday", "day"},
        {"RIGHT=3,ellipsis", "Holiday", "...day"},
        {"RIGHT=30", "Holiday", "Holiday"},
        {"MID=2,3", "abcdef", "bcd"},
        {"MID=2,3,ELLIPSIS", "abcdef", "...bcd..."},
        {"DELETE=2,3", "abcdef", "aef"},
        {"DELETE=2,9223372036854775807", "abcdef", "a"},
        {"DELETE=-9223372036854775808,2", "abcdef", "abcdef"},
        {"MID=9223372036854775807,9223372036854775807,ELLIPSIS", "abcdef", ""},
        {"MID=-9223372036854775808,9223372036854775807", "abcdef", "abcdef"},
        {"MID=2,-9223372036854775808,ELLIPSIS", "abcdef", "......"},
        {"MID=3,9223372036854775807,ELLIPSIS", "abcdef", "cdef"},
        {"PADD=5,0", "42", "00042"},
        {"PADD=5,0,right", "42", "42000"},
        {"PADD=5,", "42", "   42"},
        {"PADD=1,0", "42", "42"},
        {"PADD=99999999999,0", "42", "42"},
        {"PATHDELIMITER=Y", "C:\\a", "C:\\a\\"},
        {"PATHDELIMITER=N", "C:\\a\\", "C:\\a"},
        {"UPPERCASE=No", "abc", "abc"},
        {"UPPERCASE=yes", "abc", "ABC"},
        {"UPPERCASE", "abc", "abc"},
        {"LOWERCASE=Y", "ÄBC", "äbc"},
        {"INITCAPS=Y", "new york", "New York"},
        {"REVERSE=Y", "abç", "çba"},
        {"TRIM=Y", "  a b \t", "a b"},
        {"ENCODE=Q,URL", "it's a/b", "it''s%20a%2Fb"},
        {"DECODE=URL,Q", "it''s%20a%2Fb", "it's a/b"},
        {"ENCODE=H", "<b>", "&lt;b&gt;"},
        {"ENCODE=UTF8", "é", "Ã©"},
        {"DECODE=UTF8", "Ã©", "é"},
        {"REPLACE=a,b", "Banana", "Bbnbnb"},
        {"REPLACE=a,b,FirstOnly", "Banana", "Bbnana"},
        {"REPLACE=A,b,CaseSensitive", "Banana", "Banana"},
        {"REPLACE=,b", "Banana", "Banana"},
        {"EMPTY=none", "", "none"},
        {"EMPTY=none", "value", "value"},
        {"EMPTY=a%20b", "  ", "a b"},
        {"WRAP=3", "abcdefg", "abc\r\ndef\r\ng"},
        {"WRAP=3", "abcdef\n\nxy", "abc\r\ndef\r\n\r\nxy"},
        {"WRAP=0", "ab", "a\r\nb"},
        {"TRUNC=4", "abcdefg", "abcd..."},
        {"TRUNC=4,left", "abcdefg", "...defg"},
        {"TRUNC=10", "abcdefg", "abcdefg"},
        {"WORD=2", "one two three", "two"},
        {"WORD=1,right", "one two three", "three"},
        {"WORD=-2", "one\r\ntwo three", "two"},
        {"WORD=2,x,-", "a-b-c", "b"},
        {"WORD=9", "one two", ""},
        {"WORD=0", "one two", "one two"},
        {"DATEFORMAT=yyyy", "2013-06-20T10:20:30", "2013"},
        {"DATEFORMAT=yyyy", "2013:06:20 10:20:30", "2013"},
        {"DATEFORMAT=yyyy-mm-dd", "not a date", "not a date"},
        {"FORMAT=.2f", "3.14159", "3.14"},
        {"FORMAT=%.2f", "3.14159", "3.14"},
        {"FORMAT=.2f", "pi", "pi"},
        {"NOSUCH=1", "abc", "abc"},
        {"LEFT=4;UPPERCASE=Y;REVERSE=Y", "holiday", "ILOH"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the message names
    // the failing chain.
    for (const Case& c : cases) EXPECT_EQ(Apply(c.chain, c.text), c.expected) << c.chain << " on " << c.text;
}

// Malformed or oversized patterns must not throw. What they return is not compared, apart from a
// length check on the FORMAT=% patterns other than %d.
TEST(MacroModifiers, HostileFormatPatternsLeaveTheValue) {
    const char* chains[] = {
        "FORMAT=%999999999d",  "FORMAT=%*.*f",       "FORMAT=%s%s%s%s",   "FORMAT=%-2147483648.2f",
        "FORMAT=%",            "FORMAT=%1000001.2f", "DATEFORMAT=\"",     "DATEFORMAT='unbalanced",
        "DATEFORMAT=[[[[",     "DATEFORMAT=",        "FORMAT=",           "FORMAT=%d",
    };
    for (const char* chain : chains) {
        std::string out;
        EXPECT_NO_THROW(out = Apply(chain, "2013-06-20")) << chain;
        // The rfind at position 0 is a starts-with test. A width such as 999999999 taken literally
        // would give close to a gigabyte, so a bound of 1000 bytes shows that it was not honoured.
        if (std::string(chain).rfind("FORMAT=%", 0) == 0 && std::string(chain) != "FORMAT=%d") {
            EXPECT_LT(out.size(), 1000u) << chain;
        }
    }
    std::string longPattern(100000, 'y');
    EXPECT_NO_THROW(Apply("DATEFORMAT=" + longPattern, "2013-06-20"));
}

// The chain splits at ";" into three calls. Names are trimmed and upper-cased while arguments keep
// their blanks, so the first call gets SHOUT with " a " and " b". An item without "=" arrives with
// an empty name and no arguments, "x=" with one empty argument.
TEST(MacroModifiers, ACallerMethodReplacesTheBuiltIns) {
    auto macro = MakeOwned<TMacroValue>();
    macro->SetParameters(" shout = a , b;none;x=");
    std::vector<std::string> seen;
    std::string out = macro->ApplyModifiers(1, "v", [&](TMacroValue* sender, const Variant&, const std::string& text,
                                                        const std::string& name, const std::vector<std::string>& args) {
        EXPECT_EQ(sender, macro.get());
        std::string joined;
        // The brackets keep blanks visible and tell one empty argument, "X[]", from none at all.
        for (const std::string& a : args) joined += "[" + a + "]";
        seen.push_back(name + joined);
        return text + "!";
    });
    // Three marks show that each call works on the text the one before returned.
    EXPECT_EQ(out, "v!!!");
    EXPECT_EQ(seen, (std::vector<std::string>{"SHOUT[ a ][ b]", "", "X[]"}));
}
