/*
 * Codes and decodes text byte by byte for HTML and percent forms, and checks e-mail addresses. The
 * three percent encoders share PercentCoded and differ only in the predicate that picks the bytes
 * to code. The two percent decoders differ in how they treat malformed input: URLDecode keeps a
 * "%" before a bad pair, while UnEscape always turns it into a byte. The address check is a state
 * machine that reads the text once.
 */
#include "helpers/html_coding.h"

#include <cstring>

#include "helpers/string_routines.h"

namespace zf {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendPercent(std::string& out, unsigned char b) {
    out += '%';
    out += HexDigits[b >> 4];
    out += HexDigits[b & 15];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsAsciiLetterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsOneOf(unsigned char c, const char* set) {
    // strchr also finds the terminating zero of the set, so a zero byte must be ruled out first.
    return c != 0 && std::strchr(set, c);
}

// Every byte the predicate picks as "%" and two upper-case hexadecimal digits, the others as they are.
template <class Pick> std::string PercentCoded(std::string_view s, Pick mustCode) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // The unsigned value keeps bytes from 128 positive, as the range tests and the digit
        // look-up in AppendPercent need.
        const auto b = static_cast<unsigned char>(c);
        if (mustCode(b))
            AppendPercent(out, b);
        else
            out += c;
    }
    return out;
}

} // namespace

std::string HTMLEncode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '\n':
            out += "<br/>";
            break;
        // Dropping CR makes CR LF a single "<br/>"; a CR on its own vanishes.
        case '\r':
            break;
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&rsquo;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string HTMLDecode(std::string_view s) {
    static constexpr const char* Entities[][2] = {{"&amp;", "&"}, {"&rsquo;", "'"}, {"&quot;", "\""},
                                                  {"&gt;", ">"},  {"&lt;", "<"},    {"&nbsp;", " "}};
    std::string out(s);
    for (const auto& entity : Entities)
        out = WideReplaceAll(out, entity[0], entity[1]);
    return out;
}

std::string HTMLStrip(std::string_view s) {
    if (s.find('<') == std::string_view::npos) return std::string(s);
    const std::string text = WideReplaceAll(WideReplaceAll(s, "<br>", "\r\n"), "<hr>", "\r\n");
    std::string out;
    std::string_view rest = text;
    for (size_t open; (open = rest.find('<')) != std::string_view::npos;) {
        out.append(rest.substr(0, open));
        // The search for ">" starts at the "<", so an earlier ">" stays as text: "a>b<i>c" gives
        // "a>bc". When no ">" follows, rest still begins with the "<" and is appended whole after
        // the loop.
        rest.remove_prefix(open);
        const size_t close = rest.find('>');
        if (close == std::string_view::npos) break;
        rest.remove_prefix(close + 1);
    }
    out.append(rest);
    return out;
}

std::string URLEncode(std::string_view s) {
    // A blank becomes "%20", not "+", and "/" is coded too: "a b/c" gives "a%20b%2Fc". A whole URL
    // would lose its separators, so pass single parts.
    return PercentCoded(s,
                        [](unsigned char b) { return !IsAsciiLetterOrDigit(b) && !IsOneOf(b, "!$'()*,-."); });
}

std::string URLDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // A cut-off code ends the result: "ab%4" gives "ab".
        if (s.size() - i < 3) break;
        const char a = s[i + 1];
        const char b = s[i + 2];
        if (a == '\n' || a == '\r') {
            // a soft line break: "%" with LF, LF CR, CR or CR LF
            ++i;
            // The second break character is skipped only when it differs from the first, so of "%"
            // LF LF the second LF stays.
            const char pair = a == '\n' ? '\r' : '\n';
            if (b == pair) ++i;
            continue;
        }
        const int high = HexValue(a);
        const int low = HexValue(b);
        // Only the "%" is written and the next two characters are read afresh, so "%%41" gives
        // "%A".
        if (high < 0 || low < 0) {
            out += '%';
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string Escape(std::string_view s) {
    return PercentCoded(s, [](unsigned char b) { return b < 32 || b == '%' || b >= 128; });
}

std::string EscapeString(std::string_view s) {
    return PercentCoded(s, [](unsigned char) { return true; });
}

std::string UnEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        int value = 0;
        // A character that is no digit counts as 0, so "%G7" gives byte 7. At the end of the text
        // fewer digits are used: "%4" gives byte 4.
        for (size_t k = i + 1; k <= i + 2 && k < s.size(); ++k)
            value = value * 16 + std::max(HexValue(s[k]), 0);
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

bool IsValidEmailAddress(std::string_view s) {
    auto isAtom = [](unsigned char c) {
        return IsAsciiLetterOrDigit(c) || c >= 128 || IsOneOf(c, "!#$%&'*+-=?^_`{|}~");
    };
    // States: 0 start, 1 inside an atom, 2 inside quotes, 3 after a backslash in quotes, 4 after
    // the closing quote, 5 after a dot in the local part, 6 at the start of a domain label, 7
    // after a letter or digit of a label, 8 after a hyphen.
    int state = 0;
    int labels = 1;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Stays -1 unless the state accepts the character, and that rejects the address.
        int next = -1;
        switch (state) {
        case 0:
        case 5:
            if (isAtom(c))
                next = 1;
            else if (c == '"')
                next = 2;
            break;
        case 1:
            if (c == '@')
                next = 6;
            else if (c == '.')
                next = 5;
            else if (isAtom(c))
                next = 1;
            break;
        case 2:
            if (c == '\\')
                next = 3;
            else if (c == '"')
                next = 4;
            else if (c != '\r')
                next = 2;
            break;
        case 3:
            // An escaped character is accepted whatever it is, so a quote after a backslash does
            // not close the string.
            next = 2;
            break;
        case 4:
            if (c == '@')
                next = 6;
            else if (c == '.')
                next = 5;
            break;
        case 6:
            if (IsAsciiLetterOrDigit(c)) next = 7;
            break;
        case 7:
            if (c == '.') {
                // Back in state 6 a letter or digit must follow, which rules out empty labels and
                // labels that begin with a hyphen.
                next = 6;
                ++labels;
            } else if (c == '-') {
                next = 8;
            } else if (IsAsciiLetterOrDigit(c)) {
                next = 7;
            }
            break;
        case 8:
            if (IsAsciiLetterOrDigit(c))
                next = 7;
            else if (c == '-')
                next = 8;
            break;
        }
        if (next < 0) return false;
        state = next;
    }
    return state == 7 && labels > 1;
}

} // namespace zf
