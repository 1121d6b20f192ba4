#pragma once
// Integers and booleans to text and back, as the runtime's IntToStr, IntToHex, StrToInt and relatives.
//
// Accepted integer text (the runtime's Val): leading spaces and tabs, an optional sign, then decimal digits,
// or "$", "0x", "x" (either case) followed by hex digits, "&" octal, "%" binary. Nothing may follow (not even
// spaces); a NUL character ends the text early as in the runtime. Out-of-range values are rejected, except that
// hex/octal/binary text may use the type's full unsigned width as a bit pattern: StrToInt("$FFFFFFFF") = -1,
// StrToInt64("$FFFFFFFFFFFFFFFF") = -1. Decimal text beyond Int32 is rejected by StrToInt (the runtime
// wraps it silently). Failures raise EConvertError '"<text>" is an invalid integer'.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace zf {

std::string IntToStr(int64_t value);
std::string UIntToStr(uint64_t value);

namespace detail {
std::string HexDigits(uint64_t bits, int digits);
}

// Upper-case hex with at least `digits` digits (0 counts as 1, a negative count as none), more when the value
// needs them.
// Negative values are written as their two's complement in the width of their type, as the runtime:
// IntToHex(-1, 2) = "FFFFFFFF" for a 32-bit (or smaller) int, 16 F's for an int64_t.
template <std::integral T>
std::string IntToHex(T value, int digits) {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4)
        return detail::HexDigits(static_cast<uint32_t>(static_cast<int32_t>(value)), digits);
    else
        return detail::HexDigits(static_cast<uint64_t>(value), digits);
}
// Without a digit count: two digits per byte of the type (IntToHex(int16_t(-1)) = "FFFF").
template <std::integral T>
std::string IntToHex(T value) {
    return IntToHex(value, static_cast<int>(2 * sizeof(T)));
}

int32_t StrToInt(std::string_view s);
int32_t StrToIntDef(std::string_view s, int32_t defaultValue);
bool TryStrToInt(std::string_view s, int32_t& value);
int64_t StrToInt64(std::string_view s);
int64_t StrToInt64Def(std::string_view s, int64_t defaultValue);
bool TryStrToInt64(std::string_view s, int64_t& value);
uint64_t StrToQWord(std::string_view s); // no sign allowed, not even "-0"
uint64_t StrToQWordDef(std::string_view s, uint64_t defaultValue);
bool TryStrToQWord(std::string_view s, uint64_t& value);

// "-1"/"0", or "True"/"False" when useBoolStrs.
std::string BoolToStr(bool b, bool useBoolStrs = false);
std::string BoolToStr(bool b, std::string_view trueS, std::string_view falseS);
// "True"/"False" in any case, or any number (non-zero is true): decimal text with '.' or with the default
// format settings' decimal separator, with an exponent, surrounding blanks allowed as the runtime allows.
// Failures raise EConvertError '"<text>" is not a valid boolean.'.
bool StrToBool(std::string_view s);
bool StrToBoolDef(std::string_view s, bool defaultValue);
bool TryStrToBool(std::string_view s, bool& value);

} // namespace zf
