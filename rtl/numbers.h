#pragma once
// Rounding and integer arithmetic as the runtime does it.
// Conversions to an integer raise EInvalidOp ("Invalid floating point operation") for NaN, infinities and
// values outside Int64, as the runtime does; they never wrap silently.

#include <cstdint>

namespace zf {

// Nearest integer, ties to even (banker's rounding): Round(0.5) = 0, Round(1.5) = 2, Round(-2.5) = -2.
// Independent of the floating-point rounding mode.
int64_t Round(double x);
// Towards zero.
int64_t Trunc(double x);
// Fractional and integral parts, keeping the sign: Frac(-2.75) = -0.75, Int(-2.75) = -2.
// Like the runtime they pass NaN through and give Frac(infinity) = NaN, Int(infinity) = infinity.
double Frac(double x);
double Int(double x);
// Towards +/- infinity. The runtime's Ceil/Floor return a 32-bit Integer and wrap beyond it; these return
// Int64 (as its Ceil64/Floor64) and raise EInvalidOp beyond that.
int64_t Ceil(double x);
int64_t Floor(double x);

// a * b / c with a 64-bit intermediate, rounded half away from zero, as the Windows API routine the design
// assumes: -1 when c = 0 or when the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

// Rounds to a multiple of 10^digits, as the runtime's Math unit (digits in -37..37):
// RoundTo(1234.5678, 2) = 1200, RoundTo(1234.5678, -2) = 1234.57; ties go to even on the scaled value
// (RoundTo(2.5, 0) = 2). Raises EInvalidOp when the scaled value does not fit Int64.
double RoundTo(double value, int digits);
// Ties away from zero: SimpleRoundTo(2.5, 0) = 3, SimpleRoundTo(-2.5, 0) = -3; two decimals by default.
// Note the sign of digits is the same as for RoundTo: -2 means hundredths.
double SimpleRoundTo(double value, int digits = -2);

} // namespace zf
