#pragma once
// The helper library's most used small routines: the inline choice iif, the null replacement Nvl, integer
// texts, the number test IsValidNumberString and the locale-independent float texts (ISOFormatSettings).
// VarIsNull and VarIsEmpty are the runtime's (rtl/variant.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/format_settings.h"
#include "rtl/variant.h"

namespace zf {

// Fixed settings for numbers and dates that must not depend on the locale: "." decimal and "," thousands
// separators, "/" date, ":" time and "," list separators, "$" with two decimals, "d/m/y", "hh:nn",
// "hh:nn:ss", English month and day names. Never changes.
const TFormatSettings& ISOFormatSettings();

// Both values are computed by the caller; iif only copies one of them.
Variant iif(bool condition, const Variant& trueValue, const Variant& falseValue);
// replacement when value is Null or Empty, else value.
Variant Nvl(const Variant& value, const Variant& replacement);
Variant Val(const Variant& v);

std::string IntToWideStr(int32_t value);
std::string IntToWideString(int32_t value);
std::string Int64ToWideStr(int64_t value);
std::string QWordToWideStr(uint64_t value);
std::string IntToAnsiStr(int32_t value);
// The runtime's StrToInt: raises EConvertError "\"<text>\" is an invalid integer".
int32_t WideStrToInt(std::string_view text);
int32_t AnsiStrToInt(std::string_view text);

// FormatFloat with the locale's (the default format settings') separators.
std::string FormatFloatW(std::string_view format, double value);

// Whether text (trimmed of characters up to the space) is a plain number: an optional leading "-", decimal
// digits and at most one decimalSeparator (neither first nor last), or, with isHex, hexadecimal digits only
// (never negative, no separator). An empty decimalSeparator means the locale's. Thousands separators
// never pass.
bool IsValidNumberString(std::string_view text, bool isHex, std::string_view decimalSeparator = {});

// Always signed, at most nine decimals without trailing zeros, "." and no grouping: "+0.5", "-1234.5", "+0".
std::string FloatToISOFloatString(double value);
// Reads FloatToISOFloatString's texts and rationals "num/den" (1/250 gives 0.004). Raises EConvertError for
// a text that is no number and EZeroDivide for a rational with a zero denominator.
double ISOFloatStringToFloat(std::string_view text);

} // namespace zf
