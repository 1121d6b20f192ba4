#include "helpers/number_ranges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "rtl/float_text.h"
#include "rtl/numbers.h"

namespace zf {

int32_t ConstrainInt(int32_t value, int32_t minValue, int32_t maxValue) {
    if (value < minValue) return minValue;
    if (value > maxValue) return maxValue;
    return value;
}

int32_t RangedInteger(int32_t value, int32_t minValue, int32_t maxValue) {
    return ConstrainInt(value, minValue, maxValue);
}

double ConstrainFloat(double value, double minValue, double maxValue) {
    if (value < minValue) return minValue;
    if (value > maxValue) return maxValue;
    return value;
}

int CompareInt(int32_t a, int32_t b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

double RoundToPrecision(double value, int digits) {
    const double factor = std::pow(10.0, digits < 0 ? 0 : digits);
    return static_cast<double>(Round(value * factor)) / factor;
}

namespace {

// The largest value that may still be multiplied by 10 and stay within 32 bits.
constexpr double MaxBeforeShift = 214748364;

// Shifts the digits of value's fraction before the point while a fraction above `epsilon` remains and the
// value is below `limit`; the sign is kept.
int32_t FractionDigits(double value, double epsilon, double limit) {
    double r = std::fabs(Frac(value));
    while (Frac(r) > epsilon && r < limit && r <= MaxBeforeShift)
        r *= 10;
    const auto digits = static_cast<int32_t>(Trunc(r));
    return value < 0 ? -digits : digits;
}

} // namespace

int32_t DecimalFrac(double value) {
    return FractionDigits(value, 1e-10, 1e9);
}

int32_t FracInteger(double value, int digits) {
    // Below 10^(digits-1), so that one digit gives one digit and 3.95 with two digits gives 95.
    return FractionDigits(value, std::pow(10.0, -(digits + 1)), std::pow(10.0, digits - 1));
}

int64_t RoundPercent(double value) {
    return value < 99.5 ? Round(value) : Trunc(value);
}

std::string GetSizeString(int64_t size, int sizeUnit, bool showUnit) {
    static const std::array<const char*, 6> unitNames{"", "bytes", "KB", "MB", "GB", "TB"};
    if (sizeUnit < 1 || sizeUnit > 5) {
        if (size > (int64_t(1) << 40))
            sizeUnit = 5;
        else if (size > (int64_t(1) << 30))
            sizeUnit = 4;
        else if (size > (int64_t(1) << 20))
            sizeUnit = 3;
        else if (size > 1024)
            sizeUnit = 2;
        else
            sizeUnit = 1;
    }
    double value = std::ldexp(static_cast<double>(size), -10 * (sizeUnit - 1));
    // The runtime's picture formatting writes "0.0" for what rounds to zero; a size shows no zero decimal.
    if (std::fabs(value) < 0.05) value = 0;
    std::string result = FormatFloat("#,##0.#", value);
    if (showUnit) result += std::string(" ") + unitNames[sizeUnit];
    return result;
}

namespace {

struct TSnapFraction {
    double Fraction;
    int Denominator;
    int Precision;
};

constexpr TSnapFraction SnapFractions[] = {{0.5, 2, 1},   {0.33, 3, 2},  {0.25, 4, 2},  {0.2, 5, 2},
                                           {0.166, 6, 3}, {0.143, 7, 3}, {0.125, 8, 3}, {0.111, 9, 3}};

// Snaps small:large when large/small is close to a whole number or to one of the simple fractions;
// `inclusive` lets a distance equal to the tolerance count. Returns whether it snapped.
bool Snap(int64_t& small, int64_t& large, double tolerance, bool inclusive) {
    const double q = static_cast<double>(large) / static_cast<double>(small);
    const double f = Frac(q);
    auto within = [&](double distance) { return inclusive ? distance <= tolerance : distance < tolerance; };
    if (within(f)) {
        large = Round(q);
        small = 1;
        return true;
    }
    if (within(1 - f)) {
        large = Ceil(q);
        small = 1;
        return true;
    }
    for (const TSnapFraction& s : SnapFractions)
        if (within(std::fabs(s.Fraction - f))) {
            large = Round(RoundToPrecision(q, s.Precision) * s.Denominator);
            small = s.Denominator;
            return true;
        }
    return false;
}

bool IsPrimeOrTrivial(int64_t v) {
    for (int64_t p : {-1, 0, 1, 3, 5, 7, 11, 13, 17, 19, 23, 29})
        if (v == p) return true;
    return false;
}

bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

} // namespace

void Normalize(int32_t& a, int32_t& b, float tolerance) {
    if (a == 0 || a == 1 || b == 0 || b == 1) return;
    // 64-bit, so -2^31 divided by -1 cannot overflow.
    int64_t x = a;
    int64_t y = b;
    if (x == y) {
        x = y = 1;
    } else if (x % y == 0) {
        x /= y;
        y = 1;
    } else if (y % x == 0) {
        y /= x;
        x = 1;
    }
    if (tolerance != 0) {
        const double t = std::min(std::fabs(static_cast<double>(tolerance)), 0.5);
        if (x < y)
            Snap(x, y, t, false);
        else if (y < x)
            Snap(y, x, t, true);
    }
    if (!IsPrimeOrTrivial(x) && !IsPrimeOrTrivial(y)) {
        for (int64_t bound = 29;;) {
            int64_t n = bound;
            while (n > 1 && (x % n != 0 || y % n != 0))
                --n;
            x /= n;
            y /= n;
            if (n == 1) break;
            bound = n;
        }
    }
    // A snap can scale a term past 32 bits; such a pair is left as it was.
    if (FitsInt32(x) && FitsInt32(y)) {
        a = static_cast<int32_t>(x);
        b = static_cast<int32_t>(y);
    }
}

} // namespace zf
