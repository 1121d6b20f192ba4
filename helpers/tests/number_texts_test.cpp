#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "helpers/number_texts.h"
#include "rtl/exceptions.h"
#include "testkit/reference_table.h"

namespace zf {
namespace {

using testkit::PascalDouble;

// Sets the locale's separators for one test and puts the old ones back.
class TLocaleSeparators {
public:
    TLocaleSeparators(char decimal, char thousand) : FSaved(DefaultFormatSettings()) {
        DefaultFormatSettings().DecimalSeparator = decimal;
        DefaultFormatSettings().ThousandSeparator = thousand;
    }
    ~TLocaleSeparators() { DefaultFormatSettings() = FSaved; }

private:
    TFormatSettings FSaved;
};

TEST(NumberTexts, IifAndNvl) {
    EXPECT_EQ(Nvl(Null(), 5).AsInteger(), 5);
    EXPECT_EQ(Nvl(Unassigned(), 5).AsInteger(), 5);
    EXPECT_EQ(Nvl(0, 5).AsInteger(), 0);
    const Variant emptyText = Nvl("", 5);
    EXPECT_TRUE(VarIsStr(emptyText));
    EXPECT_EQ(emptyText.AsString(), "");
    EXPECT_TRUE(VarIsNull(Nvl(Null(), Null())));

    const Variant chosen = iif(false, 1, "x");
    EXPECT_TRUE(VarIsStr(chosen));
    EXPECT_EQ(chosen.AsString(), "x");
    EXPECT_EQ(iif(true, 1, "x").AsInteger(), 1);
    EXPECT_EQ(Val(2.5).AsDouble(), 2.5);
}

TEST(NumberTexts, IntegerTexts) {
    EXPECT_EQ(IntToWideStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToWideString(42), "42");
    EXPECT_EQ(IntToAnsiStr(0), "0");
    EXPECT_EQ(Int64ToWideStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(QWordToWideStr(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(WideStrToInt("-17"), -17);
    EXPECT_EQ(AnsiStrToInt("+8"), 8);
    try {
        WideStrToInt("12a");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"12a\" is an invalid integer");
    }
    EXPECT_THROW(AnsiStrToInt("2147483648"), EConvertError);
}

TEST(NumberTexts, IsValidNumberString) {
    struct Case {
        const char* Text;
        bool IsHex;
        const char* Separator;
        bool Expected;
    } cases[] = {
        {"12.5", false, ".", true},      {"-12.5", false, ".", true},  {"12.", false, ".", false},
        {".5", false, ".", false},       {"1-2", false, ".", false},   {"--1", false, ".", false},
        {"-", false, ".", false},        {"1.2.3", false, ".", false}, {"   ", false, ".", false},
        {"", false, ".", false},         {"1,000", false, ".", false}, {"-.5", false, ".", true},
        {" \t42\r\n", false, ".", true}, {"1e5", false, ".", false},   {"+1", false, ".", false},
        {"١٢", false, ".", false}, // digits of other scripts are no digits
        {"1aF", true, ".", true},        {"-1A", true, ".", false},    {"1.5", true, ".", false},
        {"FFFF", true, "", true},        {"g", true, ".", false},      {"12,5", false, ",", true},
        {"1::5", false, "::", true}, // a longer separator splits too
        {"::5", false, "::", true},  // ... and is not caught first or last: an empty part passes
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidNumberString(c.Text, c.IsHex, c.Separator), c.Expected)
            << "'" << c.Text << "' hex=" << c.IsHex << " sep=" << c.Separator;
}

TEST(NumberTexts, IsValidNumberStringTakesTheLocaleSeparatorByDefault) {
    TLocaleSeparators german(',', '.');
    EXPECT_TRUE(IsValidNumberString("12,5", false));
    EXPECT_FALSE(IsValidNumberString("12.5", false));
    EXPECT_TRUE(IsValidNumberString("12.5", false, "."));
}

TEST(NumberTexts, FloatToISOFloatStringMatchesTheRuntimesPicture) {
    const double values[] = {0.5,
                             -1234.5,
                             1.0 / 3,
                             0.0,
                             -0.0,
                             1e-10,
                             -1e-10,
                             5e-10,
                             1e15,
                             -2.25,
                             1e20,
                             123456789.125,
                             0.1 + 0.2,
                             999999999.9999999999,
                             7.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    testkit::TReferenceTable table;
    table.AddSetup("FS := DefaultFormatSettings; FS.DecimalSeparator := '.'; FS.ThousandSeparator := ',';");
    for (double v : values)
        table.Add("FormatFloat('+#0.#########;-#0.#########', " + PascalDouble(v) + ", FS)",
                  FloatToISOFloatString(v));
    table.ExpectSameAsPascal("var FS: TFormatSettings;");

    EXPECT_EQ(FloatToISOFloatString(0.5), "+0.5");
    EXPECT_EQ(FloatToISOFloatString(-1234.5), "-1234.5");
    EXPECT_EQ(FloatToISOFloatString(1.0 / 3), "+0.333333333");
    EXPECT_EQ(FloatToISOFloatString(0), "+0");
}

TEST(NumberTexts, ISOTextsIgnoreTheLocale) {
    TLocaleSeparators german(',', '.');
    EXPECT_EQ(FloatToISOFloatString(-1234.5), "-1234.5");
    EXPECT_EQ(ISOFloatStringToFloat("+1234.5"), 1234.5);
    EXPECT_EQ(FormatFloatW("#,##0.00", 1234.5), "1.234,50"); // the shown form follows the locale
    EXPECT_EQ(ISOFormatSettings().DecimalSeparator, '.');
}

TEST(NumberTexts, ISOFloatStringToFloat) {
    struct Case {
        const char* Text;
        double Expected;
    } cases[] = {
        {"+1.5", 1.5},
        {"-0.25", -0.25},
        {"1/4", 0.25},
        {"1/250", 0.004},
        {"-1/4", -0.25},
        {"7", 7},
        {"+0", 0},
        {"1.5E3", 1500},
        {"1/3", 0.333333333333333},
        {"4294967295/1", 4294967295.0}, // the unsigned 32-bit terms of stored rationals
        {"-+2", -2},                    // one sign is taken off, the runtime reads the rest
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ISOFloatStringToFloat(c.Text), c.Expected) << c.Text;
    try {
        ISOFloatStringToFloat("abc");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"abc\" is an invalid float");
    }
    for (const char* bad : {"", "+", "1,5", "/4", "1/x"})
        EXPECT_THROW(ISOFloatStringToFloat(bad), EConvertError) << bad;
    EXPECT_THROW(ISOFloatStringToFloat("1/0"), EZeroDivide);
}

TEST(NumberTexts, ISOFormatSettingsAreFixed) {
    const TFormatSettings& s = ISOFormatSettings();
    EXPECT_EQ(s.ThousandSeparator, ',');
    EXPECT_EQ(s.DateSeparator, '/');
    EXPECT_EQ(s.TimeSeparator, ':');
    EXPECT_EQ(s.ListSeparator, ',');
    EXPECT_EQ(s.CurrencyString, "$");
    EXPECT_EQ(s.CurrencyDecimals, 2);
    EXPECT_EQ(s.ShortDateFormat, "d/m/y");
    EXPECT_EQ(s.ShortTimeFormat, "hh:nn");
    EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(s.LongMonthNames[0], "January");
    EXPECT_EQ(s.ShortDayNames[1], "Mon");
    EXPECT_EQ(&s, &ISOFormatSettings());
}

} // namespace
} // namespace zf
