/*
 * Converts amounts held as an int64 count of ten-thousandths to and from floats and text. Most
 * output goes through ToDecimal, which turns the raw integer into decimal digits without a float
 * step, so no digit is lost before the shared formatter cuts and lays them out; FormatCurr goes
 * through Extended instead. Input is parsed as Extended, scaled, rounded and range-checked in
 * TextToCurrency, which the StrToCurr family wraps with an exception, a bool or a default.
 * Overloads without settings pass DefaultFormatSettings() on to the ones that take them.
 */
#include "rtl/currency.h"

#include <charconv>
#include <cmath>

#include "rtl/exceptions.h"

namespace zf {

namespace {

// Currency's Str works on the exact digits; it cuts with plain half-up rounding and writes 2 exponent digits.
constexpr detail::FloatProfile kCurrencyProfile{19, 2, 17, 19, true};

// Digits and point position, read as 0.digits times ten to the pointPos: raw 125000 (12.5) has six
// digits, so pointPos is 6 - 4 = 2 and the digits shrink to "125"; raw -1 (-0.0001) gives "1" with
// pointPos -3.
detail::DecimalDigits ToDecimal(Currency v) {
    detail::DecimalDigits r;
    int64_t raw = v.Raw();
    r.negative = raw < 0;
    // Negated as unsigned, because the lowest int64 has no positive counterpart.
    uint64_t magnitude = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    // Zero must leave here: the loop below would strip its only digit and read before the buffer.
    if (magnitude == 0) return r;
    char digits[20];
    int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    r.pointPos = n - 4;
    while (digits[n - 1] == '0')
        --n;
    r.SetDigits({digits, static_cast<size_t>(n)});
    return r;
}

// The runtime reads Currency text as Extended and scales it by 10 000 in Extended, rounding half to even;
// a result beyond int64 fails.
bool TextToCurrency(std::string_view text, Currency& value, const TFormatSettings& fs) {
    long double x = 0;
    if (!TryStrToFloat(text, x, fs)) return false;
    long double scaled = std::rint(x * static_cast<long double>(Currency::Scale));
    // Written as a negated test so that NaN fails too; the upper bound is excluded because 2^63
    // itself does not fit an int64. On failure value is left alone.
    if (!(scaled >= -0x1p63L && scaled < 0x1p63L)) return false;
    value = Currency::FromRaw(static_cast<int64_t>(scaled));
    return true;
}

} // namespace

Currency::Currency(double v) {
    // The product is taken in double and rounded by the current (nearest-even) mode, as the runtime does;
    // out of range, the processor's "integer indefinite" is the lowest value.
    double scaled = v * static_cast<double>(Scale);
    // Tested before llrint, whose result is unspecified for NaN or a value outside int64. Within
    // range, 0.03125 scales to 312.5 and rounds to the even raw value 312.
    if (std::isnan(scaled) || scaled >= 0x1p63 || scaled < -0x1p63)
        FRaw = INT64_MIN;
    else
        FRaw = std::llrint(scaled);
}

Currency Currency::FromExtended(long double v) {
    const long double scaled = v * static_cast<long double>(Scale);
    if (std::isnan(scaled) || scaled >= 0x1p63L || scaled < -0x1p63L) return FromRaw(INT64_MIN);
    return FromRaw(std::llrint(scaled));
}

bool TryFloatToCurr(double v, Currency& result) {
    // Compared as Extended, where both limits are exact.
    long double x = v;
    // The negated form also turns NaN away, and result keeps its old value on failure.
    if (!(x >= -922337203685477.5808L && x <= 922337203685477.5807L)) return false;
    result = Currency(v);
    return true;
}

Currency FloatToCurr(double v) {
    Currency result;
    if (!TryFloatToCurr(v, result))
        throw EConvertError("Invalid currency: \"" + FloatToStr(static_cast<long double>(v)) + "\"");
    return result;
}

std::string FloatToStrF(Currency v, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings) {
    return detail::FloatToStrF(ToDecimal(v), kCurrencyProfile, format, precision, digits, settings);
}

std::string FloatToStrF(Currency v, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(v, format, precision, digits, DefaultFormatSettings());
}

std::string FloatToStr(Currency v, const TFormatSettings& settings) {
    // Asks for a precision of 15 where CurrToStr passes -1, so a long amount need not print the
    // same from both.
    return FloatToStrF(v, ffGeneral, 15, 0, settings);
}

std::string FloatToStr(Currency v) {
    return FloatToStr(v, DefaultFormatSettings());
}

std::string CurrToStr(Currency v, const TFormatSettings& settings) {
    return FloatToStrF(v, ffGeneral, -1, 0, settings);
}

std::string CurrToStr(Currency v) {
    return CurrToStr(v, DefaultFormatSettings());
}

std::string CurrToStrF(Currency v, TFloatFormat format, int digits, const TFormatSettings& settings) {
    return FloatToStrF(v, format, 19, digits, settings);
}

std::string StrCurrency(Currency v, int minWidth, int decimals) {
    return detail::StrFloat(ToDecimal(v), kCurrencyProfile, minWidth, decimals);
}

std::string CurrToStrF(Currency v, TFloatFormat format, int digits) {
    return CurrToStrF(v, format, digits, DefaultFormatSettings());
}

std::string FormatCurr(std::string_view pattern, Currency v, const TFormatSettings& settings) {
    return FormatFloat(pattern, v.ToExtended(), settings);
}

std::string FormatCurr(std::string_view pattern, Currency v) {
    return FormatCurr(pattern, v, DefaultFormatSettings());
}

bool TryStrToCurr(std::string_view text, Currency& value, const TFormatSettings& settings) {
    return TextToCurrency(text, value, settings);
}

bool TryStrToCurr(std::string_view text, Currency& value) {
    return TryStrToCurr(text, value, DefaultFormatSettings());
}

Currency StrToCurr(std::string_view text, const TFormatSettings& settings) {
    Currency value;
    if (!TryStrToCurr(text, value, settings))
        throw EConvertError("\"" + std::string(text) + "\" is an invalid float");
    return value;
}

Currency StrToCurr(std::string_view text) {
    return StrToCurr(text, DefaultFormatSettings());
}

Currency StrToCurrDef(std::string_view text, Currency defaultValue, const TFormatSettings& settings) {
    Currency value;
    return TryStrToCurr(text, value, settings) ? value : defaultValue;
}

Currency StrToCurrDef(std::string_view text, Currency defaultValue) {
    return StrToCurrDef(text, defaultValue, DefaultFormatSettings());
}

} // namespace zf
