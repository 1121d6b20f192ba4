/*
 * Checks the fixed-point Currency type: conversion from and to double, arithmetic, range checks,
 * formatting and parsing. The larger tests collect rows in a reference table, each pairing a
 * Pascal expression with the text our code gives, and compare the whole table at the end. Smaller
 * tests use fixed numbers, mainly for exceptions, custom separators and results that differ from
 * the runtime on purpose. Raw values count ten-thousandths, so 1.25 is held as 12500.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/currency.h"
#include "rtl/exceptions.h"
#include "rtl/tests/float_text_reference.h"

namespace zf {

using floattest::ExpectSameAsPascal;
using testkit::PascalDouble;
using testkit::PascalStr;

namespace {

// Passes the raw integer, so 1.25 becomes "C(12500)" and no decimal literal can be rounded on the
// way into the Pascal program.
std::string PascalCurr(Currency c) {
    return "C(" + std::to_string(c.Raw()) + ")";
}

// Covers zero, both signs, the smallest steps, both ends of the range and values that round or
// carry when cut: 49999 is 4.9999 and becomes 5.00 at two decimals.
const Currency kCurrencies[] = {
    Currency::FromRaw(0),
    Currency::FromRaw(1),
    Currency::FromRaw(-1),
    Currency::FromRaw(5000),
    Currency::FromRaw(-5000),
    Currency::FromRaw(125000),
    Currency::FromRaw(99449),
    Currency::FromRaw(123456789),
    Currency::FromRaw(-123456789),
    Currency::FromRaw(10000),
    Currency::FromRaw(15),
    Currency::FromRaw(-15),
    Currency::FromRaw(1234567890123456),
    Currency::FromRaw(1234567890123456789),
    MaxCurrency,
    MinCurrency,
    Currency::FromRaw(-10000000),
    Currency::FromRaw(5),
    Currency::FromRaw(49999),
    Currency::FromRaw(12355),
    Currency::FromRaw(25),
};

} // namespace

TEST(Currency, FromDoubleRoundsAsTheRuntime) {
    // Many of these lie at or next to half a unit: 0.00005 is half of the smallest step, and
    // 1.23455 falls between raw 12345 and 12346. Both signs are present because rounding could
    // treat them differently.
    const double values[] = {0.00005,
                             0.00015,
                             0.00025,
                             -0.00005,
                             -0.00015,
                             -0.00025,
                             1.23455,
                             2.5e-5,
                             0.12345678,
                             1e14,
                             -7.77775,
                             0.1,
                             0.7,
                             1.005,
                             -1.005,
                             123456.78905,
                             9.99995,
                             922337203685477.0,
                             -922337203685477.0,
                             0.3 * 3};
    testkit::TReferenceTable cases;
    // The third argument assigns the double to Cu first; the row then reads the stored 64-bit
    // integer through a pointer, so raw values are compared and no formatting is involved.
    for (double v : values)
        cases.Add("IntToStr(PInt64(@Cu)^)", std::to_string(Currency(v).Raw()),
                  "Cu := " + PascalDouble(v) + ";");
    // And back: large values divide in Extended first (a division in double would round twice).
    for (int64_t raw :
         {int64_t(15000), int64_t(-1), int64_t(1152921504606846977), int64_t(-4611686018427387905),
          int64_t(915533473134040693), int64_t(-1680490732736907042), INT64_MAX, INT64_MIN})
        cases.Add("DoubleBits(CurrToDouble(" + std::to_string(raw) + "))",
                  testkit::DoubleBits(Currency::FromRaw(raw).ToDouble()));
    ExpectSameAsPascal(cases);
    EXPECT_EQ(Currency(1.5).ToDouble(), 1.5);
    // NaN has no Currency value; the constructor turns it into MinCurrency instead of throwing.
    EXPECT_EQ(Currency(std::numeric_limits<double>::quiet_NaN()), MinCurrency);
}

TEST(Currency, ArithmeticAndOrder) {
    // Raw values are 12500 and 1, which gives 12501 and 12499 below.
    Currency a(1.25), b(0.0001);
    EXPECT_EQ((a + b).Raw(), 12501);
    EXPECT_EQ((a - b).Raw(), 12499);
    EXPECT_EQ((-a).Raw(), -12500);
    a += b;
    EXPECT_EQ(a, Currency::FromRaw(12501));
    // 12501 - 20000 = -7499, so the subtraction crosses zero.
    a -= Currency(2.0);
    EXPECT_EQ(a.Raw(), -7499);
    EXPECT_LT(a, b);
    EXPECT_GT(MaxCurrency, Currency(1e10));
    EXPECT_EQ((MaxCurrency + Currency::FromRaw(1)), MinCurrency); // int64 wrap, as the runtime
}

TEST(Currency, FloatToCurrChecksTheRange) {
    EXPECT_EQ(FloatToCurr(2.5).Raw(), 25000);
    Currency c;
    EXPECT_FALSE(TryFloatToCurr(1e16, c));
    // Doubles of this size are 0.125 apart, so .625 is the very next one after .5. The largest
    // Currency, 922337203685477.5807, lies between the two.
    EXPECT_FALSE(TryFloatToCurr(922337203685477.625, c)); // just above the largest Currency
    EXPECT_TRUE(TryFloatToCurr(922337203685477.5, c));
    // Unlike the constructor, the checked conversion refuses NaN.
    EXPECT_FALSE(TryFloatToCurr(std::numeric_limits<double>::quiet_NaN(), c));
    try {
        FloatToCurr(1e20);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid currency: \"1E20\"");
    }
}

TEST(Currency, TextsMatchTheRuntime) {
    testkit::TReferenceTable cases;
    for (Currency c : kCurrencies) {
        // Each value adds 29 rows: two plain texts, 15 for CurrToStrF, 5 general, 3 picture and 4
        // exponent ones.
        std::string pc = PascalCurr(c);
        cases.Add("CurrToStr(" + pc + ")", CurrToStr(c));
        cases.Add("FloatToStr(" + pc + ")", FloatToStr(c));
        // Includes a negative digit count, and 6, which is more than the four decimals a Currency
        // holds.
        for (int d : {-1, 0, 2, 4, 6})
            for (auto [format, name] :
                 {std::pair{ffFixed, "ffFixed"}, {ffNumber, "ffNumber"}, {ffCurrency, "ffCurrency"}})
                cases.Add("CurrToStrF(" + pc + ", " + name + ", " + std::to_string(d) + ")",
                          CurrToStrF(c, format, d));
        for (int p : {-1, 2, 5, 12, 19})
            cases.Add("FloatToStrF(" + pc + ", ffGeneral, " + std::to_string(p) + ", 0)",
                      FloatToStrF(c, ffGeneral, p, 0));
        for (const char* picture : {"#,##0.00", "0.####", "0.00E+00"})
            cases.Add("FormatCurr(" + PascalStr(picture) + ", " + pc + ")", FormatCurr(picture, c));
        for (int p : {-1, 3, 8, 17})
            cases.Add("FloatToStrF(" + pc + ", ffExponent, " + std::to_string(p) + ", 3)",
                      FloatToStrF(c, ffExponent, p, 3));
    }
    ExpectSameAsPascal(cases);
}

// The runtime's Str for Currency writes "10.0E+01" for 9.9999 cut to two digits (and
// FloatToStr(999999999999.9999) ten times too large); we give the correctly carried value instead.
TEST(Currency, CarryIntoANewDigitKeepsTheValue) {
    // 9.9999 at two digits rounds to 10, so the carry must raise the exponent and not widen the
    // mantissa.
    EXPECT_EQ(FloatToStrF(Currency::FromRaw(99999), ffExponent, 2, 0), "1.0E+1");
    // Here the carry runs through sixteen nines and adds a digit before the decimal point.
    EXPECT_EQ(FloatToStr(Currency::FromRaw(9999999999999999)), "1000000000000");
}

TEST(Currency, ParsingMatchesTheRuntime) {
    // Besides malformed texts the list holds ties at the fifth decimal, digits far beyond the
    // precision, and both sides of the limits: 922337203685477.5807 is the largest value, and
    // .5808 is one step past it.
    const char* texts[] = {
        "0",
        "1",
        "-1",
        "1.5",
        "1.23456",
        "1.23455",
        "-1.23455",
        "0.00005",
        "0.000045",
        "0.0000449",
        "1e3",
        "1.5e-2",
        "1.23456e2",
        "1e",
        "1e+",
        ".",
        "5.",
        ".5",
        "",
        " 7 ",
        "\t8",
        "1,5",
        "abc",
        "1.2.3",
        "922337203685477.5807",
        "922337203685477.5808",
        "-922337203685477.5808",
        "1e15",
        "1e14",
        "0.123456789012345678901234567890",
        "12345678901234.56789012345",
        "Inf",
        "NaN",
        "+2",
        "--2",
        "1e-5",
        "9.99995",
        "1 000",
        "0x10",
        "1.5E+1",
        "-0",
        "1e-",
        "0.00015",
        "0.00025",
        "0.00035",
        "1.00005",
        "0.00005000000000000000001",
        "123456789012.34565",
        "99999999999999999999",
        "922337203685477.58075",
        "-922337203685477.58085",
        "1e-99999",
        "-.5",
    };
    testkit::TReferenceTable cases;
    for (const char* t : texts) {
        Currency c;
        bool ok = TryStrToCurr(t, c);
        // The value is written only on success, so what a failed parse leaves in c is not
        // compared.
        cases.Add("TryC(" + PascalStr(t) + ")", ok ? "T " + std::to_string(c.Raw()) : "F");
    }
    ExpectSameAsPascal(cases);
    EXPECT_EQ(StrToCurrDef("x", Currency(3.0)), Currency(3.0));
    try {
        StrToCurr("1.2.3");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"1.2.3\" is an invalid float");
    }
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    EXPECT_EQ(StrToCurr("12,5", fs).Raw(), 125000);
    Currency c;
    // The thousand separator is not accepted on input, even where it stands in the right place.
    EXPECT_FALSE(TryStrToCurr("1.000,5", c, fs));
    // The decimal separator comes from the settings on output as well: raw -12345 is -1.2345.
    EXPECT_EQ(CurrToStr(Currency::FromRaw(-12345), fs), "-1,2345");
}

} // namespace zf
