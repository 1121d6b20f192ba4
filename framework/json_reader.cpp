#include "framework/json_reader.h"
#include "rtl/utf8.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale.h>
#include <stdlib.h>

namespace zf::jsonreader {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits at text[pos]; -1 when they are not.
int32_t Hex4(std::string_view text, size_t pos) {
    if (pos > text.size() || text.size() - pos < 4) return -1;
    int32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        int digit = HexValue(text[pos + i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool Fail(std::string& error, const char* what, size_t pos) {
    error = At(what, pos);
    return false;
}

} // namespace

std::string At(const char* what, size_t pos) { return std::string(what) + " at byte " + std::to_string(pos); }

size_t Utf8SequenceLength(std::string_view text, size_t pos) {
    const auto byte = [&](size_t i) { return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0; };
    const unsigned char lead = byte(0);
    // Second-byte ranges that exclude overlong forms, surrogates and code points beyond U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    size_t length;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

bool DecodeString(std::string_view text, size_t& pos, std::string& out, bool& ascii, std::string& error) {
    while (pos < text.size()) {
        // A run of plain characters at once.
        const size_t run = PlainRun(text, pos);
        out.append(text.data() + pos, run);
        pos += run;
        if (pos >= text.size()) break;
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c >= 0x80) {
            size_t length = Utf8SequenceLength(text, pos);
            if (length == 0) return Fail(error, "invalid UTF-8 in a string", pos);
            out.append(text.data() + pos, length);
            ascii = false;
            pos += length;
            continue;
        }
        if (c != '\\') return Fail(error, "control character in a string", pos);
        if (pos + 1 >= text.size()) break;
        const char escape = text[pos + 1];
        pos += 2;
        switch (escape) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            int32_t code = Hex4(text, pos);
            if (code < 0) return Fail(error, "invalid \\u escape", pos);
            pos += 4;
            if (code >= 0xDC00 && code <= 0xDFFF) return Fail(error, "lone low surrogate", pos);
            if (code >= 0xD800 && code <= 0xDBFF) {
                // A high surrogate must be followed by the escape of a low one.
                int32_t low = text.substr(pos, 2) == "\\u" ? Hex4(text, pos + 2) : -1;
                if (low < 0xDC00 || low > 0xDFFF) return Fail(error, "lone high surrogate", pos);
                pos += 6;
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            if (code >= 0x80) ascii = false;
            Utf8Append(out, static_cast<char32_t>(code));
            break;
        }
        default: return Fail(error, "invalid escape", pos - 1);
        }
    }
    return Fail(error, "unterminated string", pos);
}

bool ReadNumber(std::string_view text, size_t& pos, double& value, std::string& error) {
    const size_t start = pos;
    const size_t size = text.size();
    size_t p = pos;
    const bool negative = p < size && text[p] == '-';
    if (negative) ++p;
    if (p >= size || !IsDigit(text[p])) return Fail(error, negative ? "digit expected" : "a value expected", p);
    // The integer part, kept while it fits 64 bits.
    uint64_t whole = 0;
    bool fits = true;
    if (text[p] == '0') {
        ++p;
    } else {
        for (; p < size && IsDigit(text[p]); ++p) {
            const auto digit = static_cast<uint64_t>(text[p] - '0');
            if (whole > (std::numeric_limits<uint64_t>::max() - digit) / 10) fits = false;
            if (fits) whole = whole * 10 + digit;
        }
    }
    bool integer = true;
    if (p < size && text[p] == '.') {
        integer = false;
        ++p;
        if (p >= size || !IsDigit(text[p])) return Fail(error, "digit expected", p);
        while (p < size && IsDigit(text[p])) ++p;
    }
    if (p < size && (text[p] == 'e' || text[p] == 'E')) {
        integer = false;
        ++p;
        if (p < size && (text[p] == '+' || text[p] == '-')) ++p;
        if (p >= size || !IsDigit(text[p])) return Fail(error, "digit expected", p);
        while (p < size && IsDigit(text[p])) ++p;
    }
    pos = p;
    constexpr uint64_t kNegativeLimit = uint64_t{1} << 63;
    if (integer && fits && (!negative || whole <= kNegativeLimit)) {
        if (!negative)
            value = static_cast<double>(whole);
        else if (whole == kNegativeLimit)
            value = -0x1p63;
        else
            value = static_cast<double>(-static_cast<int64_t>(whole)); // "-0" is the integer 0
        return true;
    }
    // The nearest double; from_chars does not take the sign's '+' but does take '-'.
    auto [end, ec] = std::from_chars(text.data() + start, text.data() + p, value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the normal doubles: strtod's answer in the C locale, which goes to zero (or a subnormal)
        // for tiny numbers and to infinity for huge ones.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        const std::string copy(text.substr(start, p - start));
        value = strtod_l(copy.c_str(), nullptr, cLocale);
        ec = std::errc();
    }
    if (ec != std::errc() || end != text.data() + p || !std::isfinite(value))
        return Fail(error, "number out of range", start);
    return true;
}

} // namespace zf::jsonreader
