/*
 * Tests rounding, truncation, rounding to a power of ten, and multiply-then-divide. For comparison
 * with Pascal, doubles are handed over as bit patterns in a generated array, so that no decimal
 * conversion can alter them, and floating-point results come back as bit patterns too. Errors are
 * compared by class name. Further tests fix the limits, error messages and tie rules with literal
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/numbers.h"
#include "testkit/reference_table.h"

namespace zf {
namespace {

using testkit::DoubleBits;
using testkit::ErrorClass;
using testkit::Guard;

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Values around the ties, the limits of Int64 and the exactness limit of doubles. The doubles are given as
// bit patterns to the reference program so both sides see the same value.
const double RoundingValues[] = {
    0.5, 1.5, 2.5, 3.5, -0.5, -1.5, -2.5, -3.5, 0.49999999999999994, -0.49999999999999994, 2.4999999999999996,
    2.5000000000000004, 0.0, -0.0, 1.0, -1.0, 3.7, -3.7, 1e15 + 0.5, 4503599627370495.5, -4503599627370495.5,
    4503599627370497.0, 9007199254740993.0, 123456789012.5, 9.2233720368547748e18, -9.2233720368547748e18,
    -9223372036854775808.0, 9223372036854775808.0, -9223372036854777856.0, 1e300, -1e300, 1e-300,
    Inf, -Inf, NaN, 2147483647.5, 2147483648.5, -2147483648.5,
};

// The program declares one Int64 constant per value and reads it back as a double.
struct TValues {
    // Source text for the array Q, which must be placed in the Pascal program ahead of any row
    // that uses Expressions.
    std::string Declarations;
    // Entry i is the Pascal expression for values[i], so both lists are walked with the same
    // index.
    std::vector<std::string> Expressions;
    // Values {0.5, NaN} give an array[0..1] and the expressions PDouble(@Q[0])^ and NaN. A NaN is
    // referred to by name, but its slot is still filled with the bits of 0.0 so that later indexes
    // stay aligned. The list must not be empty, because size() - 1 is unsigned and would wrap.
    explicit TValues(const std::vector<double>& values) {
        Declarations = "var Q: array[0.." + std::to_string(values.size() - 1) + "] of QWord = (";
        for (size_t i = 0; i < values.size(); ++i) {
            Declarations += (i ? ", QWord($" : "QWord($") + DoubleBits(std::isnan(values[i]) ? 0.0 : values[i]) + ")";
            if (std::isnan(values[i]))
                Expressions.push_back("NaN");
            else
                Expressions.push_back("PDouble(@Q[" + std::to_string(i) + "])^");
        }
        Declarations += ");\n";
    }
};

// The second argument picks the operation, and its numbers must agree with those written into the
// rows below. Any exception becomes its class name, matching ErrorClass on the C++ side.
const char* NumberHelpers = R"(
function Guard(x: double; op: integer): string;
begin
  try
    case op of
      0: Result := IntToStr(Round(x));
      1: Result := IntToStr(Trunc(x));
      2: Result := DoubleBits(Frac(x));
      3: Result := DoubleBits(Int(x));
      4: Result := IntToStr(Floor64(x));
      5: Result := IntToStr(Ceil64(x));
    end;
  except
    on e: Exception do Result := e.ClassName;
  end;
end;
)";

TEST(TextNumbers, RoundingAndTruncationAsFreePascal) {
    std::vector<double> values(std::begin(RoundingValues), std::end(RoundingValues));
    TValues pascal(values);
    testkit::TReferenceTable table("SysUtils, Math");
    for (size_t i = 0; i < values.size(); ++i) {
        double x = values[i];
        const std::string& e = pascal.Expressions[i];
        // The Guard inside the quoted text is the Pascal function, while the one called here is
        // the testkit's. Round and Trunc need it because infinities, NaN and values outside Int64
        // make them raise.
        table.Add("Guard(" + e + ", 0)", Guard([&] { return std::to_string(Round(x)); }, ErrorClass));
        table.Add("Guard(" + e + ", 1)", Guard([&] { return std::to_string(Trunc(x)); }, ErrorClass));
        // Comparing bits rather than values also tells -0.0 from 0.0, which compare equal as
        // numbers.
        table.Add("Guard(" + e + ", 2)", DoubleBits(Frac(x)));
        table.Add("Guard(" + e + ", 3)", DoubleBits(Int(x)));
    }
    // Floor and Ceil are compared with the runtime's Floor64 and Ceil64 (its Floor/Ceil wrap to 32 bits),
    // away from the Int64 limits, where Floor64 and Ceil64 go through Trunc of an inexact sum.
    for (size_t i = 0; i < values.size(); ++i) {
        double x = values[i];
        // Written as a negated "less than" so that NaN is skipped as well: it fails every ordered
        // comparison, and a test for >= 1e18 would let it through.
        if (!(std::fabs(x) < 1e18)) continue;
        table.Add("Guard(" + pascal.Expressions[i] + ", 4)", std::to_string(Floor(x)));
        table.Add("Guard(" + pascal.Expressions[i] + ", 5)", std::to_string(Ceil(x)));
    }
    table.ExpectSameAsPascal(pascal.Declarations + NumberHelpers);
}

TEST(TextNumbers, OutOfRangeConversionsRaiseInvalidOp) {
    // 9223372036854775808.0 is 2^63, one more than the largest Int64. Doubles are 2048 apart just
    // below -2^63, so -9223372036854777856.0 is the first one under the minimum.
    for (double x : {NaN, Inf, -Inf, 9223372036854775808.0, -9223372036854777856.0, 1e19}) {
        EXPECT_THROW(Round(x), EInvalidOp) << x;
        EXPECT_THROW(Trunc(x), EInvalidOp) << x;
        EXPECT_THROW(Floor(x), EInvalidOp) << x;
        EXPECT_THROW(Ceil(x), EInvalidOp) << x;
    }
    try {
        // The loop above has already shown that this raises; here only the message is checked.
        Round(NaN);
    } catch (const EInvalidOp& e) {
        EXPECT_EQ(e.Message(), "Invalid floating point operation");
    }
    // The extremes that do fit.
    EXPECT_EQ(Trunc(-9223372036854775808.0), INT64_MIN);
    EXPECT_EQ(Floor(-9223372036854775808.0), INT64_MIN);
    // The largest double below 2^63 is 2^63 - 1024, which is 9223372036854774784. It is a whole
    // number, so Round and Ceil must return it unchanged.
    EXPECT_EQ(Round(9.2233720368547748e18), 9223372036854774784);
    EXPECT_EQ(Ceil(9.2233720368547748e18), 9223372036854774784);
}

TEST(TextNumbers, FloorAndCeilGoTowardsTheInfinities) {
    struct Case { double x; int64_t floor, ceil; };
    const Case cases[] = {
        {-0.5, -1, 0}, {0.5, 0, 1}, {-2.0, -2, -2}, {2.0000001, 2, 3}, {-1e12 - 0.5, -1000000000001, -1000000000000},
        {5e9, 5000000000, 5000000000}, // beyond 32 bits, where the runtime's Floor would wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Floor(c.x), c.floor) << c.x;
        EXPECT_EQ(Ceil(c.x), c.ceil) << c.x;
    }
}

TEST(TextNumbers, RoundToAndSimpleRoundToAsFreePascal) {
    // Includes decimals that look like ties but are not: 2.675 is stored slightly below 2.675, so
    // the outcome depends on how the scaling is done. 0.125 is an exact tie, and 5e-324 and 1e200
    // probe the extremes.
    const std::vector<double> values = {1234.5678, 2.675,  1.005,   -1.005, 2.5,   3.5,  -2.5, 0.125,
                                        1e-5,      123456.789, -0.0, 0.285, 1.115, -1.115, 5e-324, 1e200};
    TValues pascal(values);
    testkit::TReferenceTable table("SysUtils, Math");
    for (size_t i = 0; i < values.size(); ++i) {
        for (int digits : {-3, -2, -1, 0, 1, 2, 3}) {
            std::string args = "(" + pascal.Expressions[i] + ", " + std::to_string(digits) + ")";
            double x = values[i];
            // An error becomes its class name, as in RT and SRT, since a scaled value may be too
            // large to round.
            table.Add("RT" + args, Guard([&] { return DoubleBits(RoundTo(x, digits)); }, ErrorClass));
            table.Add("SRT" + args, Guard([&] { return DoubleBits(SimpleRoundTo(x, digits)); }, ErrorClass));
        }
    }
    const char* helpers = R"(
function RT(x: double; digits: integer): string;
begin
  try Result := DoubleBits(RoundTo(x, digits)); except on e: Exception do Result := e.ClassName; end;
end;
function SRT(x: double; digits: integer): string;
begin
  try Result := DoubleBits(SimpleRoundTo(x, digits)); except on e: Exception do Result := e.ClassName; end;
end;
)";
    table.ExpectSameAsPascal(pascal.Declarations + helpers);
}

TEST(TextNumbers, RoundToExamples) {
    // The second argument is a power of ten: 2 rounds to hundreds and -2 to hundredths.
    EXPECT_DOUBLE_EQ(RoundTo(1234.5678, 2), 1200);
    EXPECT_DOUBLE_EQ(RoundTo(1234.5678, -2), 1234.57);
    // On a tie, RoundTo picks the even neighbour, 2, while SimpleRoundTo moves away from zero to 3
    // or -3.
    EXPECT_DOUBLE_EQ(RoundTo(2.5, 0), 2);
    EXPECT_DOUBLE_EQ(SimpleRoundTo(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(SimpleRoundTo(-2.5, 0), -3);
    // Leaving out the digits means -2, so the result has two decimals.
    EXPECT_DOUBLE_EQ(SimpleRoundTo(1234.5678), 1234.57);
    EXPECT_THROW(RoundTo(1e300, -2), EInvalidOp);
}

// The failure value -1 is also an ordinary result, as for -1 * 1 / 1, so a caller cannot tell the
// two apart from the number alone. Ties move away from zero, so 5 * 1 / 2 gives 3 and -5 * 1 / 2
// gives -3, while 7 / 3 goes down to 2 and 8 / 3 up to 3.
TEST(TextNumbers, MulDivRoundsHalfAwayFromZeroWithAWideIntermediate) {
    struct Case { int a, b, c, expected; };
    const Case cases[] = {
        {10, 3, 4, 8},                                  // 7.5 -> 8
        {-10, 3, 4, -8},                                // -7.5 -> -8
        {10, 3, -4, -8}, {-10, -3, 4, 8}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 1, 3, 2}, {8, 1, 3, 3},
        {2147483647, 2, 2, 2147483647},                 // the product needs 64 bits
        {2147483647, 2147483647, 2147483647, 2147483647},
        {-2147483647 - 1, -1, 1, -1},                   // 2^31 does not fit: failure value
        {2147483647, 2, 1, -1},
        {7, 1, 0, -1},                                  // division by zero: failure value
        {0, 5, 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

} // namespace
} // namespace zf
