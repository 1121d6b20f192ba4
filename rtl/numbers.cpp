#include "rtl/numbers.h"

#include <cmath>
#include <cstdlib>

#include "rtl/exceptions.h"

namespace zf {

namespace {

constexpr double TwoTo63 = 9223372036854775808.0;

[[noreturn]] void InvalidOp() { throw EInvalidOp("Invalid floating point operation"); }

// A value already integral, checked to fit Int64 before the conversion (which is UB otherwise).
int64_t ToInt64(double integral) {
    if (!(integral >= -TwoTo63 && integral < TwoTo63)) InvalidOp(); // NaN fails both tests
    return static_cast<int64_t>(integral);
}

// The runtime's IntPower on its extended type: repeated squaring of the base (or of its reciprocal).
long double IntPower(long double base, int exponent) {
    if (base == 0 && exponent == 0) return 1;
    if (exponent < 0) base = 1 / base;
    unsigned i = static_cast<unsigned>(std::abs(exponent));
    long double result = 1;
    while (i > 0) {
        while ((i & 1) == 0) {
            i >>= 1;
            base *= base;
        }
        --i;
        result *= base;
    }
    return result;
}

} // namespace

int64_t Round(double x) {
    double t = std::trunc(x);
    double diff = x - t; // exact: both lie within one binade step of each other
    if (std::fabs(diff) > 0.5 || (std::fabs(diff) == 0.5 && std::fmod(t, 2.0) != 0))
        t += diff > 0 ? 1 : -1;
    return ToInt64(t);
}

int64_t Trunc(double x) { return ToInt64(std::trunc(x)); }

double Frac(double x) { return x - std::trunc(x); }

double Int(double x) { return std::trunc(x); }

int64_t Ceil(double x) { return ToInt64(std::ceil(x)); }

int64_t Floor(double x) { return ToInt64(std::floor(x)); }

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t product = int64_t(a) * b;
    int64_t quotient = product / c;
    int64_t remainder = product % c;
    // Half away from zero: compare twice the remainder's size with the divisor's.
    if (2 * std::llabs(remainder) >= std::llabs(int64_t(c))) quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    if (quotient < INT32_MIN || quotient > INT32_MAX) return -1;
    return static_cast<int>(quotient);
}

double RoundTo(double value, int digits) {
    double rv = static_cast<double>(IntPower(10, digits));
    return static_cast<double>(Round(value / rv)) * rv;
}

double SimpleRoundTo(double value, int digits) {
    double rv = static_cast<double>(IntPower(10, -digits));
    double scaled = value < 0 ? value * rv - 0.5 : value * rv + 0.5;
    return static_cast<double>(static_cast<long double>(std::trunc(scaled)) / rv);
}

} // namespace zf
