#pragma once
// Small numeric routines of the helper library: clamping, comparing, rounding to decimals, the digits of a
// fraction, percentages, size texts and the reduction of a pair of integers (an aspect ratio) to small terms.
// Rounding to an integer goes to the nearest integer, ties to the even one, unless a routine truncates.

#include <cstdint>
#include <string>

namespace zf {

// minValue when value < minValue, else maxValue when value > maxValue, else value. The lower bound is
// tested first, so with minValue > maxValue every value below minValue gives minValue and all others
// maxValue.
int32_t ConstrainInt(int32_t value, int32_t minValue, int32_t maxValue);
int32_t RangedInteger(int32_t value, int32_t minValue, int32_t maxValue);
double ConstrainFloat(double value, double minValue, double maxValue);
// -1, 0 or 1.
int CompareInt(int32_t a, int32_t b);

// value rounded to `digits` decimals (a negative count counts as 0), ties to even on the scaled value:
// RoundToPrecision(0.125, 2) = 0.12.
double RoundToPrecision(double value, int digits);
// The digits of value's fraction as an integer: 3.25 gives 25, 7 gives 0, -3.25 gives -25. At most nine
// digits, so the result fits 32 bits.
int32_t DecimalFrac(double value);
// Up to `digits` leading digits of value's fraction: (3.14159, 2) gives 14, (3.5, 2) gives 5. At most nine.
int32_t FracInteger(double value, int digits);
// value rounded (ties to even) below 99.5, truncated from there: only a complete job shows 100.
int64_t RoundPercent(double value);

// size as "#,##0.#" in the locale's separators, in the unit sizeUnit (1 bytes, 2 KB, 3 MB, 4 GB, 5 TB;
// 0 or any other value chooses the largest unit the size exceeds), with a space and the unit's name when
// showUnit: 1024 gives "1,024 bytes", 1536 gives "1.5 KB".
std::string GetSizeString(int64_t size, int sizeUnit, bool showUnit);

// Reduces the pair a:b to small terms in place: exact multiples first (3000:1000 gives 3:1), then, with a
// tolerance, a quotient close to a whole number or a simple fraction snaps to it (1000:333 with 0.01 gives
// 3:1, 9:8 stays 9:8), then common factors up to 29 are divided out (1920:1080 gives 16:9). Pairs holding 0
// or 1 are left alone.
void Normalize(int32_t& a, int32_t& b, float tolerance);

} // namespace zf
