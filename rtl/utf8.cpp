#include "rtl/utf8.h"

namespace zf {

TUtf8Char Utf8Decode(std::string_view s, size_t pos) {
    if (pos >= s.size()) return {0, 0};
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) return {b0, 1};

    // Length and value bits from the lead byte; the second byte's range is narrower for some leads
    // (no overlong forms, no surrogates, nothing past U+10FFFF).
    size_t need;
    char32_t value;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        value = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        value = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        value = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return {ReplacementChar, 1};
    }
    for (size_t k = 1; k <= need; ++k) {
        if (pos + k >= s.size()) return {ReplacementChar, k};
        unsigned char b = byte(pos + k);
        if (b < lo || b > hi) return {ReplacementChar, k};
        lo = 0x80;
        hi = 0xBF;
        value = (value << 6) | (b & 0x3F);
    }
    return {value, need + 1};
}

void Utf8Append(std::string& dest, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = ReplacementChar;
    if (c < 0x80) {
        dest += static_cast<char>(c);
    } else if (c < 0x800) {
        dest += static_cast<char>(0xC0 | (c >> 6));
        dest += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        dest += static_cast<char>(0xE0 | (c >> 12));
        dest += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        dest += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        dest += static_cast<char>(0xF0 | (c >> 18));
        dest += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        dest += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        dest += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8Encode(char32_t c) {
    std::string r;
    Utf8Append(r, c);
    return r;
}

size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n) {
        // ASCII needs no decoding; it is most of the text this sees.
        if (static_cast<unsigned char>(s[pos]) < 0x80)
            ++pos;
        else
            pos += Utf8Decode(s, pos).Size;
    }
    return n;
}

size_t Utf8ByteOffset(std::string_view s, size_t cp) {
    size_t pos = 0;
    for (; cp > 0 && pos < s.size(); --cp) {
        if (static_cast<unsigned char>(s[pos]) < 0x80)
            ++pos;
        else
            pos += Utf8Decode(s, pos).Size;
    }
    return pos;
}

std::string Utf8Copy(std::string_view s, size_t index, size_t count) {
    if (index < 1) index = 1;
    size_t start = Utf8ByteOffset(s, index - 1);
    if (start >= s.size() || count == 0) return {};
    std::string_view rest = s.substr(start);
    return std::string(rest.substr(0, Utf8ByteOffset(rest, count)));
}

size_t Utf8Pos(std::string_view sub, std::string_view s, size_t offset) {
    if (sub.empty() || offset < 1) return 0;
    size_t start = Utf8ByteOffset(s, offset - 1);
    if (start >= s.size()) return 0;
    // A byte match only counts where it starts on a code-point boundary (ill-formed text could match inside).
    size_t index = offset;
    size_t pos = start;
    while (pos < s.size()) {
        size_t found = s.find(sub, pos);
        if (found == std::string_view::npos) return 0;
        while (pos < found) {
            pos += Utf8Decode(s, pos).Size;
            ++index;
        }
        if (pos == found) return index;
    }
    return 0;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t pos = 0; pos < s.size();) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
            continue;
        }
        TUtf8Char c = Utf8Decode(s, pos);
        // U+FFFD stands for ill-formed bytes unless the text holds the character itself.
        if (c.CodePoint == ReplacementChar && s.compare(pos, c.Size, "\xEF\xBF\xBD") != 0) return false;
        pos += c.Size;
    }
    return true;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string r;
    r.reserve(s.size());
    for (char32_t c : Utf8CodePoints(s)) {
        if (c >= 0x10000) {
            c -= 0x10000;
            r += static_cast<char16_t>(0xD800 + (c >> 10));
            r += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            r += static_cast<char16_t>(c);
        }
    }
    return r;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        Utf8Append(r, c); // an unpaired surrogate becomes U+FFFD here
    }
    return r;
}

std::u32string Utf8ToUtf32(std::string_view s) {
    std::u32string r;
    r.reserve(s.size());
    for (char32_t c : Utf8CodePoints(s)) r += c;
    return r;
}

std::string Utf32ToUtf8(std::u32string_view s) {
    std::string r;
    r.reserve(s.size());
    for (char32_t c : s) Utf8Append(r, c);
    return r;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string r;
    r.reserve(bytes.size());
    for (unsigned char b : bytes) Utf8Append(r, b);
    return r;
}

} // namespace zf
