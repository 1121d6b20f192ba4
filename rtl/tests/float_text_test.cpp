/*
 * Checks how floating-point values become text and back, mostly by comparing with a Pascal
 * runtime. A typical test builds a TReferenceTable in which each row pairs a Pascal expression
 * with the text our function gave for the same value, then hands the table to ExpectSameAsPascal.
 * Values usually cross to Pascal as exact bits or through PascalDouble, so a mismatch points at
 * the conversion and not at the argument. Settings tests change the C++ settings and the Pascal FS
 * in step, which makes the order of rows matter. A few tests use fixed expected strings instead
 * and need no table.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "rtl/exceptions.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/tests/float_text_reference.h"

namespace zf {

using floattest::ExpectSameAsPascal;
using testkit::Guard;
using testkit::PascalDouble;
using testkit::PascalStr;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values that stress digit choice: short and long decimals, ties after 15 and 17 digits, powers of ten at
// the switch to exponent form, denormals, and the extremes.
std::vector<double> InterestingDoubles() {
    // Some literals are not held exactly, which is the point: near 123456789012345678.0
    // neighbouring doubles lie 16 apart, and 1e23 has no exact double. 5e-324 is the smallest
    // denormal, and 1.0000000000000002 and 0.9999999999999999 are the neighbours of 1 on either
    // side.
    std::vector<double> v = {0.0,
                             -0.0,
                             0.1,
                             -0.1,
                             0.2,
                             0.3,
                             1.0 / 3,
                             2.0 / 3,
                             1e15,
                             1e16,
                             1e17,
                             123456789012345678.0,
                             1e-5,
                             1e-6,
                             1.5e-5,
                             5e-324,
                             2.5e-10,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.15,
                             0.25,
                             0.35,
                             2.675,
                             1.005,
                             1234.5,
                             99999.995,
                             999999999999999.9,
                             9999999999999998.0,
                             0.000123456,
                             123456.789,
                             1e100,
                             1.7976931348623157e308,
                             2.2250738585072014e-308,
                             4.35,
                             0.045,
                             1e21,
                             1e22,
                             12345678.9,
                             0.1 + 0.2,
                             100,
                             1000000,
                             3.14159265358979,
                             -1e-300,
                             7e-7,
                             1.0000000000000002,
                             0.9999999999999999,
                             14999999999999.998,
                             1e-7,
                             8.5,
                             9.5,
                             0.05,
                             -0.005,
                             1.45,
                             1.55,
                             5.55,
                             10.0 / 3,
                             1e14 / 3,
                             2e-5 / 3,
                             65.5,
                             1e23,
                             5e-5};
    // Exact ties at the 18th digit, where the runtime's 96-bit product decides the direction.
    for (uint64_t bits : {0x400244F400000000ull, 0x3FD4AAD000000000ull, 0x3FF8F8E800000000ull,
                          0x3FD85B5000000000ull, 0x3FE44E9800000000ull, 0x3FA2634000000000ull,
                          0x3F0E600000000000ull, 0x4008039400000000ull, 0x3EA1200000000000ull})
        v.push_back(std::bit_cast<double>(bits));
    // The fixed seed repeats the same engine output in each run. The standard does not fix how the
    // distributions turn that output into numbers, so another standard library may give other
    // values. That does no harm, because the expected text is computed from the same value and is
    // not stored here.
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<int> exponent(-12, 24);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 120; ++i) {
        // Magnitudes run from 1e-12 to just under 1e25, so both plain and exponent notation occur.
        // Every third value is negated, 40 of the 120.
        double x = mantissa(random) * std::pow(10.0, exponent(random));
        v.push_back(i % 3 == 0 ? -x : x);
    }
    // Decimal texts that end in 5 at various places, read as the nearest double.
    std::uniform_int_distribution<long long> digits(1, 99999999);
    for (int i = 0; i < 60; ++i) {
        // Appending a 5 to a random integer and shifting the decimal point by 1 to 9 places gives
        // near-ties for rounding. With 123 drawn at i = 1 this is 1235 / 100 = 12.35. The
        // numerator is at most 999999995, which a double holds exactly.
        double x = (static_cast<double>(digits(random)) * 10 + 5) / std::pow(10.0, 1 + i % 9);
        v.push_back(x);
    }
    return v;
}

// `rest` is joined straight after the value, so it must bring its own leading comma: ", ffFixed,
// 15, 2" gives FloatToStrF(value, ffFixed, 15, 2). The closing parenthesis is added here.
std::string Pascal(const std::string& call, double v, const std::string& rest = "") {
    return call + "(" + PascalDouble(v) + rest + ")";
}

// Same joining as Pascal(), but the value goes over as the hex digits of its bits inside X($...).
// Use it for rows whose C++ side passes a long double, so that both sides work on the same type.
std::string PascalX(const std::string& call, double v, const std::string& rest = "") {
    return call + "(X($" + testkit::DoubleHex(v) + ")" + rest + ")";
}

} // namespace

// Expected texts are written out, so this test still tells something when no Pascal reference is
// at hand. The cases mark the limits of plain notation: 123456789012345 keeps its 15 digits, while
// 1e15 needs a sixteenth and turns into 1E15. Negative zero loses its sign, and positive infinity
// carries a plus.
TEST(FloatText, FloatToStrPicksTheRuntimesDigits) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {1e15, "1E15"},
        {1e16, "1E16"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1e-5, "0.00001"},
        {5e-324, "4.94065645841247E-324"},
        {2.5e-10, "2.5E-10"},
        {-0.0, "0"},
        {100, "100"},
        {123456789012345.0, "123456789012345"},
        {kInf, "+Inf"},
        {-kInf, "-Inf"},
        {kNaN, "Nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
    // The argument's type matters as well as its value. An int must resolve to a single overload
    // to compile at all, a long double third still shows 15 digits, and a float shows 10.
    EXPECT_EQ(FloatToStr(42), "42");
    EXPECT_EQ(FloatToStr(1.0L / 3), "0.333333333333333");
    EXPECT_EQ(FloatToStr(0.1f), "0.1000000015");
}

// Every format of FloatToStrF, Double and Extended, over a few hundred values.
TEST(FloatText, FloatToStrFMatchesTheRuntime) {
    testkit::TReferenceTable cases;
    for (double v : InterestingDoubles()) {
        // Widening a double is exact, so both variants get the same number and only the type
        // differs. Rows built with Pascal() must be paired with v, and rows built with PascalX()
        // with x. A mixed pair would compare two different precisions.
        long double x = v;
        cases.Add(Pascal("FloatToStr", v), FloatToStr(v));
        cases.Add(PascalX("FloatToStr", v), FloatToStr(x));
        cases.Add(Pascal("FloatToStrF", v, ", ffGeneral, 4, 0"), FloatToStrF(v, ffGeneral, 4, 0));
        cases.Add(Pascal("FloatToStrF", v, ", ffGeneral, 17, 0"), FloatToStrF(v, ffGeneral, 17, 0));
        cases.Add(PascalX("FloatToStrF", v, ", ffGeneral, 17, 0"), FloatToStrF(x, ffGeneral, 17, 0));
        cases.Add(Pascal("FloatToStrF", v, ", ffExponent, 6, 2"), FloatToStrF(v, ffExponent, 6, 2));
        cases.Add(PascalX("FloatToStrF", v, ", ffExponent, 12, 0"), FloatToStrF(x, ffExponent, 12, 0));
        cases.Add(Pascal("FloatToStrF", v, ", ffFixed, 15, 3"), FloatToStrF(v, ffFixed, 15, 3));
        cases.Add(PascalX("FloatToStrF", v, ", ffFixed, 15, 1"), FloatToStrF(x, ffFixed, 15, 1));
        cases.Add(Pascal("FloatToStrF", v, ", ffFixed, 15, 18"), FloatToStrF(v, ffFixed, 15, 18));
        cases.Add(Pascal("FloatToStrF", v, ", ffNumber, 15, 2"), FloatToStrF(v, ffNumber, 15, 2));
        cases.Add(Pascal("FloatToStrF", v, ", ffCurrency, 15, 2"), FloatToStrF(v, ffCurrency, 15, 2));
    }
    ExpectSameAsPascal(cases);
}

// Single computes 10 digits: 0.1f is "0.1000000015", where the same value as a Double is "0.100000001490116".
TEST(FloatText, SingleMatchesTheRuntime) {
    testkit::TReferenceTable cases;
    // The list holds the largest Single, the smallest denormal, and 16777217, which is 2^24 + 1
    // and rounds to 16777216 because a Single has 24 bits of mantissa.
    const float values[] = {0.1f,  1.0f / 3, 3.4028235e38f, 1.4e-45f, 16777217.0f, 123456.79f,
                            1e10f, 0.00001f, 2.5f,          -0.15f,   1e-7f,       9999999.0f};
    for (float v : values) {
        char bits[40];
        // The value crosses as its 32 bits, so no decimal literal is rounded again on the Pascal
        // side. 0.1f is sent as F32($3DCCCCCD).
        std::snprintf(bits, sizeof bits, "F32($%08X)", std::bit_cast<uint32_t>(v));
        cases.Add(std::string("FloatToStr(") + bits + ")", FloatToStr(v));
        cases.Add(std::string("FloatToStrF(") + bits + ", ffExponent, 12, 2)",
                  FloatToStrF(v, ffExponent, 12, 2));
        cases.Add(std::string("FloatToStrF(") + bits + ", ffFixed, 15, 12)", FloatToStrF(v, ffFixed, 15, 12));
    }
    ExpectSameAsPascal(cases);
}

// Precision and digits at and beyond their limits, and the odd texts the runtime gives infinities.
// Extended values no Double holds: the largest, the smallest normal one, denormals, and one of each sign.
TEST(FloatText, ExtendedBeyondDoubleMatchesTheRuntime) {
    // The byte copying below relies on the x87 format with its 64-bit mantissa. On a platform with
    // another long double this stops the build instead of comparing nonsense.
    static_assert(std::numeric_limits<long double>::digits == 64);
    // The two parts of an 80-bit Extended. The mantissa has an explicit leading integer bit. The
    // other field holds the sign in its top bit and the exponent, biased by 16383, in the lower
    // 15.
    struct Bits {
        uint64_t mantissa;
        uint16_t signAndExponent;
    };
    // Exponent 0x3FFF is the bias itself, so with mantissa 0x8000000000000000 it stands for 1.0.
    // Exponent field 0 marks denormals and scales like field 1, so 0x4000000000000000 with 0 is
    // half the smallest normal value. 0x8100 has the sign bit set and makes its value negative.
    const Bits values[] = {{0xFFFFFFFFFFFFFFFF, 0x7FFE}, {0x8000000000000000, 0x0001}, {0x0000000000000001, 0},
                           {0x4000000000000000, 0},      {0xC90FDAA22168C235, 0x7000}, {0xC90FDAA22168C235, 0x8100},
                           {0x8000000000000000, 0x3FFF}};
    testkit::TReferenceTable cases;
    for (const Bits& b : values) {
        long double x = 0;
        // In memory the mantissa takes the first 8 bytes and the sign and exponent the next 2.
        // Starting from x = 0 gives the object a value before its bytes are replaced one part at a
        // time.
        std::memcpy(&x, &b.mantissa, 8);
        std::memcpy(reinterpret_cast<char*>(&x) + 8, &b.signAndExponent, 2);
        char arg[64];
        std::snprintf(arg, sizeof arg, "X80(QWord($%016llX), %u)", static_cast<unsigned long long>(b.mantissa),
                      static_cast<unsigned>(b.signAndExponent));
        cases.Add(std::string("FloatToStr(") + arg + ")", FloatToStr(x));
        cases.Add(std::string("FloatToStrF(") + arg + ", ffExponent, 18, 0)", FloatToStrF(x, ffExponent, 18, 0));
        cases.Add(std::string("FloatToStrF(") + arg + ", ffGeneral, 20, 0)", FloatToStrF(x, ffGeneral, 20, 0));
    }
    ExpectSameAsPascal(cases);
}

TEST(FloatText, FloatToStrFEdgesMatchTheRuntime) {
    testkit::TReferenceTable cases;
    // 9.96 carries into a new integer digit when rounded to one decimal or two digits, and 0.00049
    // vanishes at two decimals but not at four. The infinities and the NaN go through every format
    // as well.
    const double values[] = {0.0, 1.0, -1.5, 9.96, 1e300, -1e300, 123.456, kInf, -kInf, kNaN, 0.00049};
    // The two arrays run in parallel and share the index f. The filters below also depend on this
    // order: f == 0 must be ffGeneral, and from 2 on come the fixed-style formats.
    const TFloatFormat formats[] = {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency};
    const char* formatNames[] = {"ffGeneral", "ffExponent", "ffFixed", "ffNumber", "ffCurrency"};
    const int numbers[] = {-5, -1, 0, 1, 2, 4, 5, 18, 20, 9999};
    for (double v : values)
        for (int f = 0; f < 5; ++f)
            for (int p : {0, 1, 2, 15, -1, 25})
                for (int d : numbers) {
                    // These two filters keep the table small. ffGeneral runs with 0 digits only,
                    // and ffFixed, ffNumber and ffCurrency with precision 15 only. That leaves 6 +
                    // 60 + 30 = 96 combinations for each value, and each of them is run as Double
                    // and as Extended.
                    if ((f == 0) && d != 0) continue;
                    if (f >= 2 && p != 15) continue;
                    std::string rest = std::string(", ") + formatNames[f] + ", " + std::to_string(p) + ", " +
                                       std::to_string(d);
                    cases.Add(Pascal("FloatToStrF", v, rest), FloatToStrF(v, formats[f], p, d));
                    cases.Add(PascalX("FloatToStrF", v, rest),
                              FloatToStrF(static_cast<long double>(v), formats[f], p, d));
                }
    ExpectSameAsPascal(cases);
}

TEST(FloatText, SettingsChangeSeparatorsAndCurrencyLayout) {
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    fs.CurrencyString = "EUR";
    testkit::TReferenceTable cases;
    // This row compares two empty strings. It is there for its third argument, Pascal statements
    // that give FS the settings fs has now. Later rows carry no setup of their own and rely on it,
    // so it must come first.
    cases.Add("''", "", floattest::PascalNumberSettings(fs));
    const double values[] = {1234567.891, -1234567.891, 0.5, -0.001, 1e-10, 1e20};
    for (double v : values) {
        cases.Add(Pascal("FloatToStr", v, ", FS"), FloatToStr(v, fs));
        cases.Add(Pascal("FloatToStrF", v, ", ffFixed, 15, 2, FS"), FloatToStrF(v, ffFixed, 15, 2, fs));
        cases.Add(Pascal("FloatToStrF", v, ", ffNumber, 15, 2, FS"), FloatToStrF(v, ffNumber, 15, 2, fs));
        cases.Add(Pascal("FloatToStrF", v, ", ffExponent, 5, 2, FS"), FloatToStrF(v, ffExponent, 5, 2, fs));
        // Each round changes CurrencyFormat on both sides, in C++ directly and in Pascal through
        // the row's setup. Both stay at 4 after the loop, so they still agree for the next value
        // and for the NegCurrFormat rows below.
        for (int cf = 0; cf < 5; ++cf) {
            fs.CurrencyFormat = cf;
            cases.Add(Pascal("FloatToStrF", v, ", ffCurrency, 15, 2, FS"),
                      FloatToStrF(v, ffCurrency, 15, 2, fs),
                      "FS.CurrencyFormat := " + std::to_string(cf) + ";");
        }
    }
    for (int nf = 0; nf < 17; ++nf) {
        fs.NegCurrFormat = nf;
        cases.Add(Pascal("FloatToStrF", -1234.5, ", ffCurrency, 15, 2, FS"),
                  FloatToStrF(-1234.5, ffCurrency, 15, 2, fs),
                  "FS.NegCurrFormat := " + std::to_string(nf) + ";");
        // This row has no setup and uses the NegCurrFormat set by the row before it, so the two
        // must stay together and in this order. -0.001 rounds to zero at two decimals, which shows
        // how a negative amount is laid out once its digits are gone.
        cases.Add(Pascal("FloatToStrF", -0.001, ", ffCurrency, 15, 2, FS"),
                  FloatToStrF(-0.001, ffCurrency, 15, 2, fs));
    }
    fs.ThousandSeparator = '\0';
    cases.Add(Pascal("FloatToStrF", 1234567.5, ", ffNumber, 15, 1, FS"),
              FloatToStrF(1234567.5, ffNumber, 15, 1, fs), "FS.ThousandSeparator := #0;");
    ExpectSameAsPascal(cases);
}

// Fixed notation from 4 up to 2^64 is read from the value's bits: the edges of that range, carries into the
// integer digits, ties, the runtime's own turn of a 4 followed by nines, nines up to the last digit computed,
// and as many decimals as the digits allow, for Extended, Double and Single, through FloatToStrF and Format.
TEST(FloatText, FixedNotationMatchesTheRuntimeAcrossTheDirectRange) {
    // Each text is read with strtold, so it becomes the nearest Extended and not the nearest
    // Double. Many have more digits than even that can hold, which puts them right at or beside a
    // tie, a carry or an end of the range.
    std::vector<long double> values;
    const char* texts[] = {"4", "3.99999999999999999989", "4.0000000000000000002", "5.995", "9.995", "99999.995",
                           "12.345", "7.125", "4.5", "5.5", "6.5", "12.3449999999999999998",
                           "12.34499999999999999", "6.2549999999999999999", "6.25499999999999998", "1234.56789",
                           "7.1299999999999999999", "8.9999999999999999999", "999999.9999999999999", "4.00000001",
                           "18446744073709551615", "18446744073709551616", "18446744073709549568",
                           "1234567890123456789", "123456789012345678.5", "98765432109876.54321",
                           "1073741823.99999999", "64.000000000000000001", "142857.142857142857142857",
                           "0.5", "3.5", "1e-3"};
    for (const char* t : texts) {
        const long double x = std::strtold(t, nullptr);
        values.push_back(x);
        values.push_back(-x);
        // The next Extended above x differs only in the last mantissa bit. After 4 it is 4 +
        // 2^-61. A digit routine that drops low bits would treat it like x itself.
        values.push_back(std::nextafter(x, 1e30L));
    }
    // The division is done in double and only then widened, so these values have a short mantissa.
    // 28 / 7 is exactly 4, 699993 / 7 is 99999 and 999999 / 7 is 142857, while 29 / 7 and 1000000
    // / 7 have repeating decimals.
    for (int i : {28, 29, 35, 699993, 999999, 1000000}) values.push_back(static_cast<long double>(i / 7.0));
    std::mt19937_64 random(2718);
    for (int i = 0; i < 300; ++i) {
        const int exponent = 1 + static_cast<int>(random() % 66); // 2^0 to 2^66, around the range's ends
        // The shift binds tighter than the or, so this sets the top bit of a random 64-bit number
        // and gives a full mantissa. Scaling by exponent - 64 puts the value from 2^(exponent - 1)
        // up to, but not including, 2^exponent. Exponent 3 therefore gives values from 4 to under
        // 8.
        values.push_back(std::ldexp(static_cast<long double>(random() | 1ull << 63), exponent - 64));
    }
    // Splits the long double into the same two parts that the previous test assembles, so Pascal
    // receives all 80 bits. 1.0 becomes X80(QWord($8000000000000000), 16383).
    auto extendedArg = [](long double x) {
        uint64_t mantissa;
        uint16_t signAndExponent;
        std::memcpy(&mantissa, &x, 8);
        std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, 2);
        char arg[64];
        std::snprintf(arg, sizeof arg, "X80(QWord($%016llX), %u)", static_cast<unsigned long long>(mantissa),
                      static_cast<unsigned>(signAndExponent));
        return std::string(arg);
    };
    testkit::TReferenceTable cases;
    for (long double x : values) {
        const std::string arg = extendedArg(x);
        // Narrowing can move a value to the other side of a tie, so 5.995 may round differently as
        // Extended, Double and Single. Each Pascal argument is therefore built from the narrowed
        // value and not from x.
        const double d = static_cast<double>(x);
        const float f = static_cast<float>(x);
        char single[32];
        std::snprintf(single, sizeof single, "F32($%08X)", std::bit_cast<uint32_t>(f));
        for (int decimals : {0, 1, 2, 3, 6, 9, 12, 15, 17, 18, 20, -1}) {
            const std::string rest = ", ffFixed, 15, " + std::to_string(decimals) + ")";
            cases.Add("FloatToStrF(" + arg + rest, FloatToStrF(x, ffFixed, 15, decimals));
            cases.Add("FloatToStrF(" + PascalDouble(d) + rest, FloatToStrF(d, ffFixed, 15, decimals));
            // Single rows stop at 9 decimals. The -1 passes this condition too, so negative
            // decimals are covered for all three types.
            if (decimals <= 9) cases.Add(std::string("FloatToStrF(") + single + rest, FloatToStrF(f, ffFixed, 15, decimals));
        }
        cases.Add("Fmt('%.2f|%.0f|%f|%.18f', [" + arg + ", " + arg + ", " + arg + ", " + arg + "])",
                  Format("%.2f|%.0f|%f|%.18f", {x, x, x, x}));
    }
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    // Needed only by the FmtS rows that follow, which use FS. The Fmt rows above take no settings.
    cases.AddSetup(floattest::PascalNumberSettings(comma));
    for (long double x : {5.995L, -12345.678L, 1e18L})
        cases.Add("FmtS('%.2f %.0f', [" + extendedArg(x) + ", " + extendedArg(x) + "])",
                  Format("%.2f %.0f", {x, x}, comma));
    ExpectSameAsPascal(cases);
}

TEST(FloatText, FormatFloatMatchesTheRuntime) {
    // The patterns mix one to four sections, empty sections, semicolons inside quotes, literal
    // text, grouping marks in odd places, incomplete exponents and the empty pattern. Each is run
    // with every value below, since the sign and size of the value decide which section and which
    // rounding apply.
    const char* patterns[] = {
        "#,##0.#",
        "+#0.#########",
        "0.00",
        "0.00E+00",
        "#,##0.00;(#,##0.00)",
        "0.0;-0.0;\"zero\"",
        "#",
        "0",
        "000.000",
        "#.###",
        "0.###E-0",
        "##0.0##E+000",
        "\"$\"#,##0.00",
        "'x'0.0'y'",
        "0.0;;",
        ";0.0",
        "#,##0",
        "0.00e00",
        "0E+0",
        "0.#E+",
        "#0.0 \"%\"",
        "",
        "0.00;(0.00);",
        "##,###.##",
        ",0.0",
        "0,000.00",
        "0.0000000000000000000000",
        "#0.###############",
        "a;b;c;d",
        "E+0.0",
        "0.0\"a;b\"",
        "00.00E+0000",
    };
    // 0.995 and 999.995 sit next to a carry at two decimals. -0.001 is negative but shows no
    // digits at two decimals, which matters for patterns with a section for negative numbers.
    const double values[] = {
        0.0,   1.0,   -1.0,   1234.5678, -1234.5678, 0.05, 0.5,  0.125,  12345678.9,
        1e-10, 1e20,  -0.001, 0.995,     999.995,    1e18, 9.5,  0.15,   123456789012.345,
        kInf,  -kInf, kNaN,   2.675,     1e-5,       -0.0, 7e17, 1.0 / 3};
    testkit::TReferenceTable cases;
    for (const char* p : patterns)
        for (double v : values)
            cases.Add("FF(" + PascalStr(p) + ", " + PascalDouble(v) + ")",
                      Guard([&] { return FormatFloat(p, v); }));
    ExpectSameAsPascal(cases);
}

TEST(FloatText, FormatFloatUsesTheGivenSeparators) {
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = ' ';
    // In a pattern the comma and the point only mark grouping and decimals. The characters printed
    // come from fs, so "#,##0.00" gives spaces and a decimal comma here. The last check shows that
    // five sections are refused with an exception.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, fs), "1 234 567,89");
    EXPECT_EQ(FormatFloat("0.0E+00", 1234.5, fs), "1,2E+03");
    EXPECT_THROW(FormatFloat("0;1;2;3;4", 1.0), Exception);
}

TEST(FloatText, ParsingMatchesTheRuntime) {
    // Besides plain syntax, the list probes range and rounding. 1e400 is too large for a Double
    // but fits an Extended. 2e-324 is less than half the smallest denormal, and 9007199254740993
    // is 2^53 + 1, exactly between two doubles.
    const char* texts[] = {
        "0",
        "1",
        "-1",
        "+1.5",
        " 2.5 ",
        "1e10",
        "1E-10",
        "1e",
        "1e+",
        ".",
        ".5",
        "5.",
        "E5",
        "-",
        "",
        "  ",
        "1,5",
        "1.5.5",
        "inf",
        "-INF",
        "+Inf",
        "NaN",
        "infinity",
        "1e400",
        "1e-400",
        "1e5000",
        "1e-5000",
        "5e-324",
        "2e-324",
        "1.7976931348623158e308",
        "1.8e308",
        "0x10",
        "1 000",
        "12abc",
        "- 1",
        "\t3\t",
        "1e+5x",
        "00012.50",
        "1e99999999",
        "0.1",
        "123456789012345678901234567890",
        "0.000000000000000000000000000001",
        "4.35",
        "1_0",
        "$10",
        "1d5",
        "--1",
        "1e-",
        "9007199254740993",
        "-0",
        "1e-4950",
        "0.0000000000000000000000000000000000000001e40",
        "1189731495357231765e4913",
        "1e4000",
        "3.3e-4932",
        "1.23456789e-4940",
        "7.77e2500",
        "4.4e-1234",
    };
    testkit::TReferenceTable cases;
    for (const char* t : texts) {
        double d = 0;
        // A row holds "F" for refused text, or "T" and the result, so acceptance and value are
        // compared together. Comparing the bits also tells -0 from 0, which FloatToStr would print
        // alike.
        cases.Add("TryD(" + PascalStr(t) + ")", TryStrToFloat(t, d) ? "T " + testkit::DoubleBits(d) : "F");
        long double x = 0;
        // The Extended result is compared as 18-digit exponent text, so these rows also depend on
        // FloatToStrF being right.
        cases.Add("TryX(" + PascalStr(t) + ")",
                  TryStrToFloat(t, x) ? "T " + FloatToStrF(x, ffExponent, 18, 0) : "F");
    }
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    cases.Add("''", "", floattest::PascalNumberSettings(fs));
    for (const char* t : {"1,5", "1.5", "1.000,5", "-2,5e3", ",5", "1,5,5"}) {
        double d = 0;
        cases.Add("TryDS(" + PascalStr(t) + ")",
                  TryStrToFloat(t, d, fs) ? "T " + testkit::DoubleBits(d) : "F");
    }
    // Now both separators are a comma, on both sides, since the setup row changes only
    // ThousandSeparator and leaves DecimalSeparator as set before. "1,5" could then be read as a
    // decimal or as a grouped number.
    fs.ThousandSeparator = ',';
    cases.Add("''", "", "FS.ThousandSeparator := ',';");
    for (const char* t : {"1,5", "1,5,5"}) {
        double d = 0;
        cases.Add("TryDS(" + PascalStr(t) + ")",
                  TryStrToFloat(t, d, fs) ? "T " + testkit::DoubleBits(d) : "F");
    }
    ExpectSameAsPascal(cases);
}

TEST(FloatText, StrToFloatRaisesOnInvalidText) {
    // The message must quote the refused text exactly. FAIL is reached only when StrToFloat
    // returns. The two checks after the block show that the Def variant gives back its fallback
    // instead of throwing, and that blanks around a number are accepted.
    try {
        StrToFloat("12abc");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"12abc\" is an invalid float");
    }
    EXPECT_EQ(StrToFloatDef("x", 7.5), 7.5);
    EXPECT_EQ(StrToFloat(" 2.5 "), 2.5);
}

} // namespace zf
