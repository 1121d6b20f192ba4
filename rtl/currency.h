#pragma once
// The runtime's Currency: a fixed-point number with four decimals, held as an int64 scaled by 10 000.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/float_text.h"
#include "rtl/format_settings.h"

namespace zf {

struct Currency {
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    // Rounds v * 10000 (computed in double) half to even, as the runtime does. Values beyond the range
    // give the lowest Currency, as the processor's conversion does; FloatToCurr checks the range.
    explicit Currency(double v);
    // The same for an Extended value, the product taken in Extended (how a published Currency property is
    // set from a float).
    static Currency FromExtended(long double v);
    static constexpr Currency FromRaw(int64_t raw) {
        Currency c;
        c.FRaw = raw;
        return c;
    }

    constexpr int64_t Raw() const { return FRaw; }
    // Through Extended, as the runtime converts: exact raw value, one division, then narrowed.
    long double ToExtended() const { return static_cast<long double>(FRaw) / Scale; }
    double ToDouble() const { return static_cast<double>(ToExtended()); }

    // Sums and differences wrap like the runtime's int64 arithmetic (no range check).
    constexpr Currency operator+(Currency other) const { return FromRaw(Wrap(FRaw, other.FRaw, true)); }
    constexpr Currency operator-(Currency other) const { return FromRaw(Wrap(FRaw, other.FRaw, false)); }
    constexpr Currency operator-() const { return FromRaw(Wrap(0, FRaw, false)); }
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

private:
    static constexpr int64_t Wrap(int64_t a, int64_t b, bool add) {
        uint64_t r = add ? static_cast<uint64_t>(a) + static_cast<uint64_t>(b)
                         : static_cast<uint64_t>(a) - static_cast<uint64_t>(b);
        return static_cast<int64_t>(r);
    }
    int64_t FRaw = 0;
};

inline constexpr Currency MinCurrency = Currency::FromRaw(INT64_MIN);
inline constexpr Currency MaxCurrency = Currency::FromRaw(INT64_MAX);

// Raises EConvertError when v is outside Currency's range (or NaN).
Currency FloatToCurr(double v);
bool TryFloatToCurr(double v, Currency& result);

// All four decimals where needed, no exponent: "12.5", "-0.0001", "922337203685477.5807".
std::string CurrToStr(Currency v);
std::string CurrToStr(Currency v, const TFormatSettings& settings);
// digits: decimals for ffFixed/ffNumber/ffCurrency (-1: 2, or CurrencyDecimals for ffCurrency).
std::string CurrToStrF(Currency v, TFloatFormat format, int digits);
// The runtime's Str(v:minWidth:decimals) of a Currency (see StrFloat): " 1.500000000000000000E+00".
std::string StrCurrency(Currency v, int minWidth = -1, int decimals = -1);
std::string CurrToStrF(Currency v, TFloatFormat format, int digits, const TFormatSettings& settings);
// The FloatToStr/FloatToStrF of a Currency argument (Format's %f %g %e %n %m on Currency).
std::string FloatToStr(Currency v);
std::string FloatToStr(Currency v, const TFormatSettings& settings);
std::string FloatToStrF(Currency v, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(Currency v, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings);

// FormatFloat's pictures for a Currency (taken as Extended, as the runtime does).
std::string FormatCurr(std::string_view pattern, Currency v);
std::string FormatCurr(std::string_view pattern, Currency v, const TFormatSettings& settings);

// Text as StrToFloat reads it, rounded to four decimals. StrToCurr raises EConvertError
// '"<text>" is an invalid float'.
Currency StrToCurr(std::string_view text);
Currency StrToCurr(std::string_view text, const TFormatSettings& settings);
Currency StrToCurrDef(std::string_view text, Currency defaultValue);
Currency StrToCurrDef(std::string_view text, Currency defaultValue, const TFormatSettings& settings);
bool TryStrToCurr(std::string_view text, Currency& value);
bool TryStrToCurr(std::string_view text, Currency& value, const TFormatSettings& settings);

} // namespace zf
