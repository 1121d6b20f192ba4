#include <gtest/gtest.h>

#include <limits>

#include "helpers/number_ranges.h"
#include "rtl/format_settings.h"

namespace zf {
namespace {

TEST(NumberRanges, ConstrainAndCompare) {
    struct Case {
        int32_t Value, Min, Max, Expected;
    } cases[] = {
        {5, 10, 20, 10},
        {25, 10, 20, 20},
        {15, 10, 20, 15},
        {10, 10, 20, 10},
        {20, 10, 20, 20},
        {15, 20, 10, 20},
        {5, 20, 10, 20},
        {25, 20, 10, 10}, // min above max: the lower bound is tested first
        {std::numeric_limits<int32_t>::min(), -5, 5, -5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConstrainInt(c.Value, c.Min, c.Max), c.Expected)
            << c.Value << " in " << c.Min << ".." << c.Max;
        EXPECT_EQ(RangedInteger(c.Value, c.Min, c.Max), c.Expected);
        EXPECT_EQ(ConstrainFloat(c.Value, c.Min, c.Max), c.Expected);
    }
    EXPECT_EQ(ConstrainFloat(0.25, 0.5, 1.5), 0.5);
    EXPECT_EQ(ConstrainFloat(1.25, 0.5, 1.5), 1.25);
    EXPECT_EQ(ConstrainFloat(1e300, 0.5, 1.5), 1.5);
    EXPECT_EQ(CompareInt(1, 2), -1);
    EXPECT_EQ(CompareInt(2, 2), 0);
    EXPECT_EQ(CompareInt(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()), 1);
}

TEST(NumberRanges, RoundingGoesToTheEvenNeighbour) {
    struct Case {
        double Value;
        int Digits;
        double Expected;
    } cases[] = {
        {1.5, 0, 2},          {2.5, 0, 2},  {-2.5, 0, -2},           {0.125, 2, 0.12},
        {0.375, 2, 0.38},     {2.5, -3, 2}, {1234.5678, 2, 1234.57}, {-0.5, 0, -0.0},
        {3.14159, 4, 3.1416},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundToPrecision(c.Value, c.Digits), c.Expected) << c.Value << " to " << c.Digits;

    struct PercentCase {
        double Value;
        int64_t Expected;
    } percents[] = {{2.5, 2},    {3.5, 4},   {99.49, 99},  {99.5, 99}, {99.7, 99},
                    {99.99, 99}, {100, 100}, {150.6, 150}, {-0.5, 0},  {0, 0}};
    for (const PercentCase& c : percents)
        EXPECT_EQ(RoundPercent(c.Value), c.Expected) << c.Value;
}

TEST(NumberRanges, FractionDigits) {
    EXPECT_EQ(DecimalFrac(3.25), 25);
    EXPECT_EQ(DecimalFrac(7), 0);
    EXPECT_EQ(DecimalFrac(0.5), 5);
    EXPECT_EQ(DecimalFrac(-3.25), -25);         // the sign is kept
    EXPECT_EQ(DecimalFrac(1.0 / 3), 333333333); // endless fractions stop at nine digits, within 32 bits
    EXPECT_EQ(FracInteger(3.14159, 2), 14);
    EXPECT_EQ(FracInteger(3.5, 2), 5);
    EXPECT_EQ(FracInteger(3.14159, 1), 1);
    EXPECT_EQ(FracInteger(3.95, 2), 95);
    EXPECT_EQ(FracInteger(2.0625, 2), 62); // leading zeros do not count as digits
    EXPECT_EQ(FracInteger(-3.14159, 3), -141);
    EXPECT_EQ(FracInteger(2.0, 3), 0);
    EXPECT_EQ(FracInteger(1.0 / 3, 15), 333333333); // a large count stays within 32 bits
}

TEST(NumberRanges, GetSizeString) {
    struct Case {
        int64_t Size;
        int Unit;
        bool ShowUnit;
        const char* Expected;
    } cases[] = {
        {1024, 0, true, "1,024 bytes"},
        {1025, 0, true, "1 KB"},
        {1536, 0, true, "1.5 KB"},
        {1048576, 0, true, "1,024 KB"},
        {1048577, 0, true, "1 MB"},
        {0, 0, true, "0 bytes"},
        {1536, 0, false, "1.5"},
        {5LL << 40, 0, true, "5 TB"},
        {1LL << 40, 0, true, "1,024 GB"}, // the thresholds are exclusive
        {(3LL << 30) + (1LL << 29), 0, true, "3.5 GB"},
        {1LL << 60, 0, true, "1,048,576 TB"}, // beyond 32 bits
        {1536, 1, true, "1,536 bytes"},       // a unit asked for
        {1536, 3, true, "0 MB"},              // no "0.0"
        {52429, 3, true, "0.1 MB"},
        {-1536, 2, true, "-1.5 KB"},
        {1536, 9, true, "1.5 KB"}, // an unknown unit is chosen by size
        {-5, 0, true, "-5 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSizeString(c.Size, c.Unit, c.ShowUnit), c.Expected) << c.Size;
}

TEST(NumberRanges, GetSizeStringFollowsTheLocale) {
    const TFormatSettings saved = DefaultFormatSettings();
    DefaultFormatSettings().DecimalSeparator = ',';
    DefaultFormatSettings().ThousandSeparator = '.';
    const std::string big = GetSizeString(1024, 0, true);
    const std::string fraction = GetSizeString(1536, 0, true);
    DefaultFormatSettings() = saved;
    EXPECT_EQ(big, "1.024 bytes");
    EXPECT_EQ(fraction, "1,5 KB");
}

TEST(NumberRanges, Normalize) {
    struct Case {
        int32_t A, B;
        float Tolerance;
        int32_t ExpectedA, ExpectedB;
    } cases[] = {
        {3000, 2000, 0, 3, 2},
        {1920, 1080, 0, 16, 9},
        {4, 4, 0, 1, 1},
        {1, 7, 0, 1, 7},
        {7, 0, 0, 7, 0},
        {1000, 333, 0.01f, 3, 1}, // quotient 3.003 snaps to 3
        {333, 1000, 0.01f, 1, 3},
        {9, 8, 0.01f, 9, 8},   // 1.125 snaps to eighths: stays 9:8
        {124, 186, 0, 62, 93}, // only common factors up to 29 are divided out
        {3000, 1000, 0, 3, 1}, // a multiple
        {1000, 3000, 0, 1, 3},
        {2000, 1001, 0.01f, 2, 1}, // 1.998: within the tolerance of 2 from below
        {1001, 2000, 0.01f, 1, 2},
        {400, 600, 0.01f, 2, 3}, // 1.5 snaps to halves
        {7, 13, 0, 7, 13},       // primes stay
        {-6, 4, 0, -3, 2},       // negative values go on
        {std::numeric_limits<int32_t>::min(), -1, 0, std::numeric_limits<int32_t>::min(), -1}, // no overflow
    };
    for (const Case& c : cases) {
        int32_t a = c.A;
        int32_t b = c.B;
        Normalize(a, b, c.Tolerance);
        EXPECT_EQ(a, c.ExpectedA) << c.A << ":" << c.B << " tolerance " << c.Tolerance;
        EXPECT_EQ(b, c.ExpectedB) << c.A << ":" << c.B << " tolerance " << c.Tolerance;
    }
}

} // namespace
} // namespace zf
