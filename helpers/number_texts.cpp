#include "helpers/number_texts.h"

#include "rtl/exceptions.h"
#include "rtl/float_text.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"

namespace zf {

const TFormatSettings& ISOFormatSettings() {
    static const TFormatSettings settings = [] {
        TFormatSettings s; // English names and texts by default
        s.DecimalSeparator = '.';
        s.ThousandSeparator = ',';
        s.DateSeparator = '/';
        s.TimeSeparator = ':';
        s.ListSeparator = ',';
        s.CurrencyString = "$";
        s.CurrencyDecimals = 2;
        s.ShortDateFormat = "d/m/y";
        s.ShortTimeFormat = "hh:nn";
        s.LongTimeFormat = "hh:nn:ss";
        return s;
    }();
    return settings;
}

Variant iif(bool condition, const Variant& trueValue, const Variant& falseValue) {
    return condition ? trueValue : falseValue;
}

Variant Nvl(const Variant& value, const Variant& replacement) {
    return VarIsNull(value) || VarIsEmpty(value) ? replacement : value;
}

Variant Val(const Variant& v) {
    return v;
}

std::string IntToWideStr(int32_t value) {
    return IntToStr(value);
}

std::string IntToWideString(int32_t value) {
    return IntToStr(value);
}

std::string Int64ToWideStr(int64_t value) {
    return IntToStr(value);
}

std::string QWordToWideStr(uint64_t value) {
    return UIntToStr(value);
}

std::string IntToAnsiStr(int32_t value) {
    return IntToStr(value);
}

int32_t WideStrToInt(std::string_view text) {
    return StrToInt(text);
}

int32_t AnsiStrToInt(std::string_view text) {
    return StrToInt(text);
}

std::string FormatFloatW(std::string_view format, double value) {
    return FormatFloat(format, value);
}

namespace {

bool IsDigitPart(std::string_view part, bool isHex) {
    for (char c : part) {
        const bool ok =
            (c >= '0' && c <= '9') || (isHex ? (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') : c == '-');
        if (!ok) return false;
    }
    return true;
}

} // namespace

bool IsValidNumberString(std::string_view text, bool isHex, std::string_view decimalSeparator) {
    const std::string separator = decimalSeparator.empty()
                                      ? std::string(1, DefaultFormatSettings().DecimalSeparator)
                                      : std::string(decimalSeparator);
    const std::string s = Trim(text);
    if (s.empty() || s == "-" || s.find('-', 1) != std::string::npos) return false;
    // Only a one-character separator can stand first or last here, as the check compares one character.
    if (separator.size() == 1 && (s.front() == separator[0] || s.back() == separator[0])) return false;
    std::string_view integerPart = s;
    std::string_view fractionPart;
    const size_t at = isHex ? std::string::npos : s.find(separator);
    if (at != std::string::npos) {
        integerPart = std::string_view(s).substr(0, at);
        fractionPart = std::string_view(s).substr(at + separator.size());
    }
    return IsDigitPart(integerPart, isHex) && IsDigitPart(fractionPart, isHex);
}

std::string FloatToISOFloatString(double value) {
    return FormatFloat("+#0.#########;-#0.#########", value, ISOFormatSettings());
}

double ISOFloatStringToFloat(std::string_view text) {
    std::string s(text);
    const size_t slash = s.find('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string numerator = s.substr(0, slash);
        const std::string denominator = s.substr(slash + 1);
        if (IsValidNumberString(numerator, false) && IsValidNumberString(denominator, false)) {
            // 64-bit, so the unsigned 32-bit terms of stored rationals fit.
            const int64_t n = StrToInt64(numerator);
            const int64_t d = StrToInt64(denominator);
            if (d == 0) throw EZeroDivide("Division by zero");
            s = FloatToStr(static_cast<double>(n) / static_cast<double>(d), ISOFormatSettings());
        }
    }
    double sign = 1;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        if (s[0] == '-') sign = -1;
        s.erase(0, 1);
    }
    return StrToFloat(s, ISOFormatSettings()) * sign;
}

} // namespace zf
