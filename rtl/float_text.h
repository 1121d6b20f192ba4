#pragma once
// Floating-point numbers to text and back, with the runtime's digit choices and texts.
//
// Double follows the runtime's Double (17 significant digits computed, FloatToStr shows 15);
// long double is the runtime's Extended (21 digits computed, exponents with 4 digits; FloatToStr also shows
// 15); float is its Single (10 digits computed). Infinities and NaN print as "+Inf", "-Inf" and "Nan";
// parsing never depends on the C locale.

#include <concepts>
#include <string>
#include <string_view>

#include "rtl/format_settings.h"

namespace zf {

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Shortest general form with 15 significant digits: "0.1", "1E15", "1.23456789012346E17", "2.5E-10".
std::string FloatToStr(double v);
std::string FloatToStr(double v, const TFormatSettings& settings);
std::string FloatToStr(long double v);
std::string FloatToStr(long double v, const TFormatSettings& settings);
// float is the runtime's Single: 10 digits computed.
std::string FloatToStr(float v);
std::string FloatToStr(float v, const TFormatSettings& settings);
// Integers print as the runtime's Comp does (through Extended).
template <std::integral I> std::string FloatToStr(I v) {
    return FloatToStr(static_cast<long double>(v));
}

// precision: significant digits (ffGeneral, ffExponent; at most 17, -1 for the most);
// digits: exponent digits (ffExponent, at most 4) or decimals (ffFixed, ffNumber, ffCurrency; -1 for the
// default).
std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings);
std::string FloatToStrF(long double v, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(long double v, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings);
std::string FloatToStrF(float v, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(float v, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings);
// FloatToStrF(v, ffFixed, 9999, digits, settings) added to the end of `out`.
void AppendFloatFixed(std::string& out, long double v, int digits, const TFormatSettings& settings);

// Picture formatting: "#,##0.00", "0.###", "0.00E+00", "+#0.#;-#0.#;zero", quoted literals. The value is
// formatted as the runtime's Extended, as its FormatFloat takes one. More than three sections raise Exception
// "Invalid float format"; a NaN raises EInvalidOp, as the runtime's section choice traps on it.
std::string FormatFloat(std::string_view pattern, long double v);
std::string FormatFloat(std::string_view pattern, long double v, const TFormatSettings& settings);

// Parsing: optional blanks, sign, digits with at most one DecimalSeparator, exponent; "Inf" and "Nan".
// A ThousandSeparator anywhere makes the text invalid. StrToFloat raises EConvertError
// '"<text>" is an invalid float'.
double StrToFloat(std::string_view text);
double StrToFloat(std::string_view text, const TFormatSettings& settings);
double StrToFloatDef(std::string_view text, double defaultValue);
double StrToFloatDef(std::string_view text, double defaultValue, const TFormatSettings& settings);
// A finite text beyond Double's range fails; a tiny one gives 0 (as the runtime does).
bool TryStrToFloat(std::string_view text, double& value);
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings);
bool TryStrToFloat(std::string_view text, long double& value);
bool TryStrToFloat(std::string_view text, long double& value, const TFormatSettings& settings);

// The runtime's Str(v:minWidth:decimals), which Write and WriteLn use for reals: decimals < 0 gives the
// exponent form with as many digits as minWidth leaves room for; minWidth < 0 (no width given) the type's
// full width (Double " 1.5000000000000000E+000", Single " 1.500000000E+00").
std::string StrFloat(double v, int minWidth = -1, int decimals = -1);
std::string StrFloat(long double v, int minWidth = -1, int decimals = -1);
std::string StrFloat(float v, int minWidth = -1, int decimals = -1);

namespace detail {

// A number as the runtime's Str() procedure sees it before it is laid out; shared with Currency.
// The digits are kept in place: formatting a number allocates nothing for them.
struct DecimalDigits {
    enum Kind { Finite, Infinite, NotANumber };
    static constexpr int MaxDigits = 24; // Extended computes 21, Currency has at most 20
    Kind kind = Finite;
    bool negative = false;
    int count = 0;     // significant digits as generated (trailing zeros possible); none for zero
    int pointPos = 0;  // the value is 0.<digits> * 10^pointPos
    char digits[MaxDigits] = {};

    std::string_view Digits() const { return {digits, static_cast<size_t>(count)}; }
    // Raises std::length_error beyond MaxDigits (no value type makes more).
    void SetDigits(std::string_view text);
};

// How a value type prints.
struct FloatProfile {
    int mantissaDigits; // significant digits computed (Double 17, Extended 21, Single 10, Currency 19)
    int exponentDigits; // exponent digits in the exponent form (3, 4, 2, 2)
    int maxPrecision;   // cap of ffExponent precision and ffNumber decimals (the runtime's 17)
    int maxGeneral;     // cap of ffGeneral precision (17; 19 for Currency)
    bool currencyStr;   // Currency's own Str: exact digits cut with plain half-up rounding
};

std::string FloatToStrF(const DecimalDigits& value, const FloatProfile& profile, TFloatFormat format,
                        int precision, int digits, const TFormatSettings& settings);
std::string StrFloat(const DecimalDigits& value, const FloatProfile& profile, int minWidth, int decimals);

} // namespace detail

} // namespace zf
