/*
 * Checks Format, the Pascal-style formatter, and TVarRec, which records the kind of each argument.
 * Most cases are a format string with its arguments: AddCase formats it in C++, spells the same
 * call in Pascal with PascalArg, and ExpectSameAsPascal compares the two. Errors go through Guard,
 * so a refused format is a row like any other. The remaining tests use fixed expectations for
 * error messages, size limits, character counting and the lifetime of argument text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/tests/float_text_reference.h"

namespace zf {

using floattest::ExpectSameAsPascal;
using testkit::Guard;
using testkit::PascalDouble;
using testkit::PascalStr;

namespace {

// The Pascal "array of const" element that carries the same value and kind as `a`.
std::string PascalArg(const TVarRec& a) {
    // Integers are wrapped in an explicit type so that Pascal keeps the kind: a bare 5 would
    // arrive as an Integer even when the C++ argument was an Int64.
    switch (a.Kind()) {
    case vtInteger:
        return "Integer(" + std::to_string(a.VInteger()) + ")";
    case vtInt64:
        return "Int64(" + std::to_string(a.VInt64()) + ")";
    case vtQWord:
        return "QWord(" + std::to_string(a.VQWord()) + ")";
    case vtBoolean:
        return a.VBoolean() ? "True" : "False";
    case vtChar:
        return PascalStr(std::string(1, a.VChar()));
    case vtExtended:
        // Narrowing to double loses nothing for the cases in these tests, since their floating
        // arguments start as doubles. An argument with more precision than that would need another
        // spelling.
        return PascalDouble(static_cast<double>(a.VExtended()));
    case vtCurrency:
        return "C(" + std::to_string(a.VCurrency().Raw()) + ")";
    case vtAnsiString:
        return "S(" + PascalStr(a.VText()) + ")";
    case vtPChar:
        return "PChar(" + PascalStr(a.VText()) + ")";
    case vtPointer:
        return "Pointer(PtrUInt(" + std::to_string(reinterpret_cast<uintptr_t>(a.VPointer())) + "))";
    default:
        // A question mark is no Pascal expression, so a kind without a case above can't pass
        // unnoticed as a real argument.
        return "?";
    }
}

// One call to Format. The arguments are stored as TVarRec, so their kinds are fixed when the case
// is written, and both the Pascal spelling and our own call read the same records.
struct FormatCase {
    std::string fmt;
    std::vector<TVarRec> args;
};

// Adds the case as the Pascal `helper` (Fmt or FmtS) formats it, and as we do.
void AddCase(testkit::TReferenceTable& refs, const FormatCase& c, const char* helper = "Fmt",
             const TFormatSettings& settings = DefaultFormatSettings()) {
    // Joins the arguments with commas. Testing for an empty list works as a first-element check
    // because PascalArg never returns an empty string. Without arguments the Pascal side gets [].
    std::string list;
    for (const TVarRec& a : c.args)
        list += (list.empty() ? "" : ", ") + PascalArg(a);
    refs.Add(std::string(helper) + "(" + PascalStr(c.fmt) + ", [" + list + "])",
             Guard([&] { return Format(c.fmt, std::span<const TVarRec>(c.args), settings); }));
}

} // namespace

TEST(Format, ArgumentKindsFollowTheRuntime) {
    // Small unsigned types become Integer like int does. int64_t and long long are both checked
    // because they can be distinct C++ types, as on 64-bit Linux, where int64_t is long.
    EXPECT_EQ(TVarRec(5).Kind(), vtInteger);
    EXPECT_EQ(TVarRec(uint16_t(5)).Kind(), vtInteger);
    EXPECT_EQ(TVarRec(4000000000u).Kind(), vtInteger); // a Cardinal: its bits as Integer
    // The 32 bits are kept and read as signed: 4000000000 - 4294967296 = -294967296.
    EXPECT_EQ(TVarRec(4000000000u).VInteger(), -294967296);
    EXPECT_EQ(TVarRec(int64_t(5)).Kind(), vtInt64);
    EXPECT_EQ(TVarRec(5LL).Kind(), vtInt64);
    EXPECT_EQ(TVarRec(uint64_t(5)).Kind(), vtQWord);
    EXPECT_EQ(TVarRec(2.5).Kind(), vtExtended);
    EXPECT_EQ(TVarRec(2.5f).Kind(), vtExtended);
    EXPECT_EQ(TVarRec(Currency(2.5)).Kind(), vtCurrency);
    EXPECT_EQ(TVarRec(true).Kind(), vtBoolean);
    EXPECT_EQ(TVarRec('x').Kind(), vtChar);
    // A literal and a std::string give different kinds, although both are text. Other pointers
    // must become vtPointer. C++ also converts a pointer to bool implicitly, so a missing overload
    // could silently turn &local into vtBoolean.
    EXPECT_EQ(TVarRec("x").Kind(), vtPChar);
    EXPECT_EQ(TVarRec(std::string("x")).Kind(), vtAnsiString);
    EXPECT_EQ(TVarRec(std::string_view("x")).Kind(), vtAnsiString);
    int local = 0;
    EXPECT_EQ(TVarRec(&local).Kind(), vtPointer);
    EXPECT_EQ(TVarRec(nullptr).Kind(), vtPointer);
}

TEST(Format, MatchesTheRuntime) {
    const double third = 1.0 / 3;
    // Beyond plain conversions, the cases cover explicit indexes and how counting goes on after
    // them, sizes taken from arguments by a star, arguments of the wrong kind, and too few or too
    // many arguments. A star uses up an argument of its own: "%*d|%-*d|%.*f|%*.*f" takes 2 + 2 + 2
    // + 3 = 9. INT32_MIN as a star width is there because its negation does not fit an Integer.
    const std::vector<FormatCase> cases = {
        {"%d|%5d|%-5d|%.3d|%5.3d", {42, 42, 42, 42, 42}},
        {"%.4d|%.4d|%2.2d|%d", {-7, 12345, 5, int64_t(-9000000000)}},
        {"%d|%u", {uint64_t(18446744073709551615ull), uint64_t(18446744073709551615ull)}},
        {"%u|%u|%.6u", {-1, int64_t(-1), 42}},
        {"%x|%X|%.8x|%x|%x", {255, 255, 255, -1, int64_t(-1)}},
        {"%x|%.20x|%.20x|%4x", {uint64_t(0xABCDEF), 255, int64_t(255), 10}},
        {"%s|%10s|%-10s|%.2s|%.0s", {"abc", "abc", "abc", "abc", "abc"}},
        {"%s|%s|%s", {'c', std::string("text"), std::string_view("view")}},
        {"%f|%.0f|%.1f|%.2f|%.3f", {1.005, 0.5, 0.15, 2.675, -0.0005}},
        {"%f|%.2f|%10.2f|%-10.2f|", {third, 1234567.891, 3.14159, 3.14159}},
        {"%e|%.3e|%.0e|%.20e", {12345.678, 12345.678, 12345.678, 0.1}},
        {"%g|%.3g|%g|%g|%g", {third, 1234.5678, 1e20, 1e-7, 0.0001}},
        {"%n|%.0n|%.3n|%n", {1234567.891, 1234567.891, -1234.5, 0.0}},
        {"%m|%.0m|%m|%m", {1234.5, 1234.5, -1234.5, Currency(12.3456)}},
        {"%f|%e|%g|%n", {Currency(12.3456), Currency(12.3456), Currency(-12.3456), Currency(123456.7)}},
        {"%.1f|%.2e|%.3g", {Currency(0.05), Currency(9.5), Currency(1234.5)}},
        {"%1:s %0:s %s", {"a", "b", "c"}},
        {"%0:s%0:s%s%s", {"x", "y", "z"}},
        {"%:s|%s", {"first", "second"}},
        {"%*d|%-*d|%.*f|%*.*f", {5, 42, 5, 42, 2, third, 8, 3, third}},
        {"%*s|", {-5, "ab"}},
        {"%*d|", {-5, 42}},
        {"%*d|%*u|", {INT32_MIN, 5, -3, 7}},
        {"%-*s|%*s|", {-4, "ab", 0, "cd"}},
        {"%.*s|", {-2, "abc"}},
        {"%.*f|", {-3, 1.5}},
        {"100%%|%%d|%5%|%-5%|", {}},
        {"trailing %", {}},
        {"%d%%", {50}},
        {"%s", {1.5}},
        {"%d", {"x"}},
        {"%d", {1.5}},
        {"%f", {7}},
        {"%d %d", {1}},
        {"%2:d", {1, 2}},
        {"%", {1}},
        {"%5", {1}},
        {"%1:", {1}},
        {"%*d", {"x", 1}},
        {"%*d", {}},
        {"%s", {true}},
        {"%p", {nullptr}},
        {"%10p|", {reinterpret_cast<const void*>(0x1234)}},
        {"%d|%s", {Currency(1.0), "z"}},
        {"%-3d|%-3s|%03d", {7, "a", 7}},
        {"%f|%f|%f",
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}},
        {"%n|%m|%e",
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}},
        {"%f|%.2f|%n", {1e300, 1e17, 1e20}},
        {"%.50f|%.18f", {0.1, 0.1}},
        {"%5.1s|%-8.3s|", {"abcdef", "abcdef"}},
        {"%d %s %f %x", {int64_t(1) << 40, std::string(), 0.0, uint64_t(0)}},
        {"%D %S %F %X %G %E %N %M %U %P", {1, "s", 1.5, 255, 1.5, 1.5, 1.5, 1.5, 3, nullptr}},
        {"%1:*d|", {9, 4, 7}},
        {"%s-%s-%s", {"a", "b"}},
        {"%.3d", {uint64_t(5)}},
        {"%x", {int64_t(0x7FFFFFFFFFFFFFFF)}},
        {"no specifiers", {1, 2}},
        {"", {}},
    };
    testkit::TReferenceTable refs;
    for (const FormatCase& c : cases)
        AddCase(refs, c);
    ExpectSameAsPascal(refs);
}

TEST(Format, SettingsChangeSeparatorsAndCurrency) {
    // The settings differ from the defaults on purpose, and the same fs is used for our calls and
    // for the Pascal setup given to ExpectSameAsPascal. With CurrencyDecimals at 1,
    // Currency(-0.04) rounds to zero under a plain %m, while %.3m brings its own precision.
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    fs.CurrencyString = "EUR";
    fs.CurrencyFormat = 3;
    fs.NegCurrFormat = 8;
    fs.CurrencyDecimals = 1;
    const std::vector<FormatCase> cases = {
        {"%f|%.2f|%n|%e|%g", {1234.5, 1234.5, 1234567.5, 1234.5, 0.5}},
        {"%m|%m|%.3m|%m", {1234.56, -1234.56, 2.0, Currency(-0.04)}},
    };
    testkit::TReferenceTable refs;
    for (const FormatCase& c : cases)
        AddCase(refs, c, "FmtS", fs);
    ExpectSameAsPascal(refs, floattest::PascalNumberSettings(fs));
}

TEST(Format, ErrorsNameTheFormat) {
    // An argument of the wrong kind is reported as an invalid index, and the message quotes the
    // whole format string so that the faulty text can be found.
    try {
        Format("%d items", {"x"});
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument index in format \"%d items\"");
    }
    EXPECT_THROW(Format("%5", {}), EConvertError);
    // Unknown letters and widths beyond Integer are errors here (the runtime prints leftovers).
    EXPECT_THROW(Format("%y", {1}), EConvertError);
    EXPECT_THROW(Format("%99999999999d", {1}), EConvertError);
}

// Format strings come from settings, translations and scripts: hostile sizes and indexes are format errors.
TEST(Format, HostileSizesAndIndexesAreFormatErrors) {
    struct Case {
        const char* fmt;
        std::vector<TVarRec> args;
        const char* message; // the start of the error
    };
    // Sizes are tried both in the format text and through a star. In "%*:g" the star supplies the
    // index, and 2147483647 is the largest Integer, so adding one to it would overflow. In "%1:d
    // %*d" counting goes on after index 1, so the star finds no argument left for its width.
    const std::vector<Case> cases = {
        {"%444444444x", {1}, "Invalid format specifier"},
        {"%.444444444d", {1}, "Invalid format specifier"},
        {"%-2000000s", {"a"}, "Invalid format specifier"},
        {"%*d", {-444444444, 1}, "Invalid format specifier"},
        {"%.*f", {444444444, 1.5}, "Invalid format specifier"},
        {"%*:g", {-3, 1.5}, "Invalid argument index"},
        {"%*:g", {-1, 1.5}, "Missing argument"},
        {"%*:g", {2147483647, 1.5}, "Invalid argument index"},
        {"%0:*d", {2147483647}, "Invalid format specifier"},
        {"%1:d %*d", {5, 6}, "Invalid format specifier"},
    };
    for (const Case& c : cases) {
        try {
            Format(c.fmt, c.args);
            // Reached when no error came. ADD_FAILURE, unlike FAIL, does not leave the test, so
            // the remaining cases still run.
            ADD_FAILURE() << c.fmt;
        } catch (const EConvertError& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test that
            // leaves the rest of the message open.
            EXPECT_EQ(e.Message().rfind(c.message, 0), 0u) << c.fmt << ": " << e.Message();
        }
    }
    // Sizes up to the bound still work.
    EXPECT_EQ(Format("%1000s", {"x"}).size(), 1000u);
    // The star reads the first argument, 1, as the index, so the value printed is the argument at
    // index 1, which is 7.
    EXPECT_EQ(Format("%*:d", {1, 7}), "7");
}

// Width and precision count characters, not bytes, so accented texts line up.
TEST(Format, WidthAndPrecisionCountCodePoints) {
    // The text is three characters in five bytes of UTF-8. Width 5 must add two blanks, where
    // counting bytes would add none. In the precision check below, two characters are three bytes,
    // and a cut by bytes would lose the t.
    EXPECT_EQ(Format("[%5s]", {"\xC3\xA9t\xC3\xA9"}), "[  \xC3\xA9t\xC3\xA9]");
    EXPECT_EQ(Format("[%-4s]", {"\xC3\xA9"}), "[\xC3\xA9   ]");
    EXPECT_EQ(Format("[%.2s]", {"\xC3\xA9t\xC3\xA9"}), "[\xC3\xA9t]");
    TFormatSettings fs;
    fs.CurrencyString = "\xE2\x82\xAC";
    // The currency sign is one character in three bytes, so the amount is five characters long and
    // gets three blanks.
    EXPECT_EQ(Format("[%8m]", {1.5}, fs), "[   1.50\xE2\x82\xAC]");
}

TEST(Format, ArgumentsMayOutliveTheirSources) {
    // The vector outlives both strings, so a TVarRec has to own its text. With a mere pointer or
    // view, Format would read freed memory here. The vector may also move its elements as it
    // grows, and the text must survive that too.
    std::vector<TVarRec> args;
    {
        std::string temporary = "kept";
        args.emplace_back(temporary);
        args.emplace_back(std::string("moved"));
    }
    EXPECT_EQ(Format("%s %s", args), "kept moved");
}

} // namespace zf
