#include "rtl/int_text.h"

#include <charconv>

#include "rtl/exceptions.h"
#include "rtl/format_settings.h"

namespace zf {

namespace {

struct TValInteger {
    uint64_t Magnitude = 0;
    bool Negative = false;
    bool Decimal = true;
};

// The runtime's Val for integers, up to the magnitude: see int_text.h for the accepted forms.
// Fails on malformed text and on magnitudes beyond 64 bits; each caller checks its own range.
bool ValInteger(std::string_view s, TValInteger& result) {
    // Val stops at a NUL character as at the end of the text, except that the text before it must not be
    // empty or a bare prefix.
    size_t nul = s.find('\0');
    bool endsAtNul = nul != std::string_view::npos;
    if (endsAtNul) s = s.substr(0, nul);

    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) result.Negative = s[i++] == '-';
    unsigned base = 10;
    if (i < s.size()) {
        switch (s[i]) {
        case '$':
        case 'x':
        case 'X': base = 16, ++i; break;
        case '%': base = 2, ++i; break;
        case '&': base = 8, ++i; break;
        case '0':
            if (i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) base = 16, i += 2;
            break;
        }
    }
    result.Decimal = base == 10;
    if (i >= s.size()) {
        // Nothing after the prefix; "0" followed by NUL is the one bare form that counts as a number.
        return endsAtNul && i > 0 && s[i - 1] == '0' && base == 10;
    }
    uint64_t value = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        unsigned digit = c >= '0' && c <= '9'   ? unsigned(c - '0')
                         : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                         : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                                                : 16u;
        if (digit >= base) return false;
        if (value > (UINT64_MAX - digit) / base) return false;
        value = value * base + digit;
    }
    result.Magnitude = value;
    return true;
}

// Signed result in a type of `bits` bits. Decimal text must fit the signed range; other bases may use the
// full unsigned width as a bit pattern (two's complement), as the runtime sign-extends them.
bool ValSigned(std::string_view s, int bits, int64_t& value) {
    TValInteger v;
    if (!ValInteger(s, v)) return false;
    uint64_t signedMax = bits == 64 ? uint64_t(INT64_MAX) : (uint64_t(1) << (bits - 1)) - 1;
    uint64_t unsignedMax = bits == 64 ? UINT64_MAX : (uint64_t(1) << bits) - 1;
    uint64_t limit = v.Decimal ? signedMax + (v.Negative ? 1 : 0) : unsignedMax;
    if (v.Magnitude > limit) return false;
    uint64_t bitsValue = v.Negative ? uint64_t(0) - v.Magnitude : v.Magnitude;
    if (bits == 32)
        value = static_cast<int32_t>(static_cast<uint32_t>(bitsValue));
    else
        value = static_cast<int64_t>(bitsValue);
    return true;
}

[[noreturn]] void InvalidInteger(std::string_view s) {
    throw EConvertError("\"" + std::string(s) + "\" is an invalid integer");
}

// StrToX from TryStrToX for the integer types: text that it rejects is an invalid integer.
template <class T> T ParsedOrRaise(std::string_view s, bool (*tryParse)(std::string_view, T&)) {
    T v;
    if (!tryParse(s, v)) InvalidInteger(s);
    return v;
}

// StrToXDef from TryStrToX: text that it rejects gives the default.
template <class T>
T ParsedOrDefault(std::string_view s, T defaultValue, bool (*tryParse)(std::string_view, T&)) {
    T v;
    return tryParse(s, v) ? v : defaultValue;
}

// A decimal number as the runtime's Val and StrToFloat read it for StrToBool: blanks around it, a sign,
// digits with at most one '.', an optional exponent. `nonZero` tells whether any mantissa digit is not 0.
bool ValNumber(std::string_view s, bool& nonZero) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    s = s.substr(b, e - b);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false, point = false;
    nonZero = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            digits = true;
            nonZero |= s[i] != '0';
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == start) return false;
    }
    return i == s.size();
}

} // namespace

std::string IntToStr(int64_t value) { return std::to_string(value); }
std::string UIntToStr(uint64_t value) { return std::to_string(value); }

std::string detail::HexDigits(uint64_t bits, int digits) {
    static const char hex[] = "0123456789ABCDEF";
    if (digits == 0) digits = 1; // a negative count sets no minimum: IntToHex(0, -1) = "" as in the runtime
    std::string r;
    while (bits != 0 || digits > 0) {
        r += hex[bits & 15];
        bits >>= 4;
        --digits;
    }
    return std::string(r.rbegin(), r.rend());
}

bool TryStrToInt(std::string_view s, int32_t& value) {
    int64_t v;
    if (!ValSigned(s, 32, v)) return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(std::string_view s) {
    return ParsedOrRaise(s, TryStrToInt);
}

int32_t StrToIntDef(std::string_view s, int32_t defaultValue) {
    return ParsedOrDefault(s, defaultValue, TryStrToInt);
}

bool TryStrToInt64(std::string_view s, int64_t& value) { return ValSigned(s, 64, value); }

int64_t StrToInt64(std::string_view s) {
    return ParsedOrRaise(s, TryStrToInt64);
}

int64_t StrToInt64Def(std::string_view s, int64_t defaultValue) {
    return ParsedOrDefault(s, defaultValue, TryStrToInt64);
}

bool TryStrToQWord(std::string_view s, uint64_t& value) {
    TValInteger v;
    if (!ValInteger(s, v) || v.Negative) return false;
    value = v.Magnitude;
    return true;
}

uint64_t StrToQWord(std::string_view s) {
    return ParsedOrRaise(s, TryStrToQWord);
}

uint64_t StrToQWordDef(std::string_view s, uint64_t defaultValue) {
    return ParsedOrDefault(s, defaultValue, TryStrToQWord);
}

std::string BoolToStr(bool b, bool useBoolStrs) {
    if (useBoolStrs) return b ? "True" : "False";
    return b ? "-1" : "0";
}

std::string BoolToStr(bool b, std::string_view trueS, std::string_view falseS) {
    return std::string(b ? trueS : falseS);
}

bool TryStrToBool(std::string_view s, bool& value) {
    bool nonZero;
    if (ValNumber(s, nonZero)) {
        value = nonZero;
        return true;
    }
    // The decimal separator of the format settings, when it is not '.', in place of '.'.
    char separator = DefaultFormatSettings().DecimalSeparator;
    size_t at = s.find(separator);
    if (separator != '.' && at != std::string_view::npos && s.find('.') == std::string_view::npos) {
        std::string dotted(s);
        dotted[at] = '.';
        if (ValNumber(dotted, nonZero)) {
            value = nonZero;
            return true;
        }
    }
    auto sameText = [&](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t i = 0; i < s.size(); ++i) {
            char c = s[i] >= 'a' && s[i] <= 'z' ? char(s[i] - 32) : s[i];
            char w = word[i] >= 'a' && word[i] <= 'z' ? char(word[i] - 32) : word[i];
            if (c != w) return false;
        }
        return true;
    };
    if (sameText("True")) {
        value = true;
        return true;
    }
    if (sameText("False")) {
        value = false;
        return true;
    }
    return false;
}

bool StrToBool(std::string_view s) {
    bool v;
    if (!TryStrToBool(s, v)) throw EConvertError("\"" + std::string(s) + "\" is not a valid boolean.");
    return v;
}

bool StrToBoolDef(std::string_view s, bool defaultValue) {
    return ParsedOrDefault(s, defaultValue, TryStrToBool);
}

} // namespace zf
