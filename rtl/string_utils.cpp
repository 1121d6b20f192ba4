#include "rtl/string_utils.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <vector>
#include <wctype.h>

#include "rtl/text_key.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

// The C library's Unicode case tables, reached through a locale object of our own: the process locale
// (setlocale) is left alone and may be anything.
locale_t UnicodeLocale() {
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", locale_t(0));
        return l;
    }();
    return loc;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// The key that case-insensitive comparison uses: upper case of lower case, so that letters with several
// lower or upper forms (ς/σ, ı/i, the Kelvin sign) meet, and the order is that of upper case as in CompareText.
// Lower case last, as the runtime compares: "_" sorts before the letters.
char32_t FoldCase(char32_t c) { return UnicodeLower(UnicodeUpper(c)); }

// The comparison key of the code point at `it`. Ill-formed bytes, which all decode as U+FFFD, get keys of
// their own beyond Unicode (size and bytes), so that different bad bytes never compare equal.
char32_t FoldKey(std::string_view s, const Utf8CodePoints::Iterator& it) {
    char32_t c = *it;
    if (c != ReplacementChar || s.compare(it.Offset(), it.Size(), "\xEF\xBF\xBD") == 0) return FoldCase(c);
    char32_t key = static_cast<char32_t>(it.Size()) << 24;
    for (size_t i = 0; i < it.Size(); ++i)
        key |= static_cast<char32_t>(static_cast<unsigned char>(s[it.Offset() + i])) << (8 * (it.Size() - 1 - i));
    return key;
}

// The keys of a text, with the byte offset of each code point and a final entry for the end.
struct TFolded {
    std::u32string Keys;
    std::vector<size_t> Offsets;
};

TFolded Folded(std::string_view s) {
    TFolded r;
    r.Keys.reserve(s.size());
    r.Offsets.reserve(s.size() + 1);
    for (auto it = Utf8CodePoints(s).begin(), end = Utf8CodePoints(s).end(); it != end; ++it) {
        r.Keys += FoldKey(s, it);
        r.Offsets.push_back(it.Offset());
    }
    r.Offsets.push_back(s.size());
    return r;
}

template <class F>
std::string MapCodePoints(std::string_view s, F map) {
    std::string r;
    r.reserve(s.size());
    // Most texts are plain ASCII: their bytes map one for one, without decoding.
    size_t ascii = 0;
    while (ascii < s.size() && static_cast<unsigned char>(s[ascii]) < 0x80)
        ++ascii;
    for (size_t i = 0; i < ascii; ++i)
        r.push_back(static_cast<char>(map(static_cast<char32_t>(s[i]))));
    if (ascii == s.size()) return r;
    s.remove_prefix(ascii);
    for (auto it = Utf8CodePoints(s).begin(), end = Utf8CodePoints(s).end(); it != end; ++it) {
        char32_t c = *it;
        char32_t m = map(c);
        if (m == c)
            r.append(s.substr(it.Offset(), it.Size())); // keeps even ill-formed bytes as they were
        else
            Utf8Append(r, m);
    }
    return r;
}

int Sign(int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Byte offset of 1-based code point `index` (index < 1 counts as 1).
size_t OffsetOf(std::string_view s, int64_t index) {
    return index <= 1 ? 0 : Utf8ByteOffset(s, static_cast<size_t>(index - 1));
}

} // namespace

char32_t UnicodeUpper(char32_t c) {
    if (c < 0x80) return static_cast<char32_t>(AsciiUpper(static_cast<char>(c)));
    locale_t loc = UnicodeLocale();
    return loc ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc)) : c;
}

char32_t UnicodeLower(char32_t c) {
    if (c < 0x80) return static_cast<char32_t>(AsciiLower(static_cast<char>(c)));
    locale_t loc = UnicodeLocale();
    return loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc)) : c;
}

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = AsciiUpper(c);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = AsciiLower(c);
    return r;
}

std::string AnsiUpperCase(std::string_view s) { return MapCodePoints(s, UnicodeUpper); }
std::string AnsiLowerCase(std::string_view s) { return MapCodePoints(s, UnicodeLower); }

int CompareStr(std::string_view s1, std::string_view s2) {
    size_t n = std::min(s1.size(), s2.size());
    int r = n ? std::memcmp(s1.data(), s2.data(), n) : 0;
    if (r != 0) return Sign(r);
    return Sign(int64_t(s1.size()) - int64_t(s2.size()));
}

int CompareText(std::string_view s1, std::string_view s2) {
    // The runtime returns the difference of the first differing upper-cased bytes, else of the lengths.
    size_t n = std::min(s1.size(), s2.size());
    for (size_t i = 0; i < n; ++i) {
        int c1 = static_cast<unsigned char>(AsciiUpper(s1[i]));
        int c2 = static_cast<unsigned char>(AsciiUpper(s2[i]));
        if (c1 != c2) return c1 - c2;
    }
    int64_t d = int64_t(s1.size()) - int64_t(s2.size());
    return d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : int(d);
}

bool SameStr(std::string_view s1, std::string_view s2) { return s1 == s2; }
bool SameText(std::string_view s1, std::string_view s2) {
    return s1.size() == s2.size() && CompareText(s1, s2) == 0;
}

// For valid UTF-8 the byte order is the code-point order; bytes also order ill-formed text consistently.
int AnsiCompareStr(std::string_view s1, std::string_view s2) { return CompareStr(s1, s2); }

int AnsiCompareText(std::string_view s1, std::string_view s2) {
    // Over a start of plain ASCII in both, a byte is its own code point and folds to its lower case: most
    // names compared this way are such, and decoding them cost more than the comparison.
    const size_t common = std::min(s1.size(), s2.size());
    size_t ascii = 0;
    // Plain ASCII is passed eight bytes at a time up to the first byte that differs, which is compared below
    // with those after it.
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    for (; ascii + 8 <= common; ascii += 8) {
        uint64_t w1, w2;
        std::memcpy(&w1, s1.data() + ascii, 8);
        std::memcpy(&w2, s2.data() + ascii, 8);
        if (((w1 | w2) & kHighBits) != 0) break;
        if (w1 != w2) {
            if constexpr (std::endian::native == std::endian::little)
                ascii += static_cast<size_t>(std::countr_zero(w1 ^ w2)) / 8;
            break;
        }
    }
    for (; ascii < common; ++ascii) {
        if (((static_cast<unsigned char>(s1[ascii]) | static_cast<unsigned char>(s2[ascii])) & 0x80) != 0)
            break;
        const char a = AsciiLower(s1[ascii]), b = AsciiLower(s2[ascii]);
        if (a != b) return a < b ? -1 : 1;
    }
    s1.remove_prefix(ascii);
    s2.remove_prefix(ascii);
    auto i1 = Utf8CodePoints(s1).begin(), e1 = Utf8CodePoints(s1).end();
    auto i2 = Utf8CodePoints(s2).begin(), e2 = Utf8CodePoints(s2).end();
    for (; i1 != e1 && i2 != e2; ++i1, ++i2) {
        char32_t c1 = FoldKey(s1, i1), c2 = FoldKey(s2, i2);
        if (c1 != c2) return c1 < c2 ? -1 : 1;
    }
    return i1 != e1 ? 1 : i2 != e2 ? -1 : 0;
}

bool AnsiSameStr(std::string_view s1, std::string_view s2) { return AnsiCompareStr(s1, s2) == 0; }
bool AnsiSameText(std::string_view s1, std::string_view s2) { return AnsiCompareText(s1, s2) == 0; }

std::u32string AnsiTextKey(std::string_view s) {
    std::u32string keys;
    keys.reserve(s.size());
    for (auto it = Utf8CodePoints(s).begin(), end = Utf8CodePoints(s).end(); it != end; ++it) keys += FoldKey(s, it);
    return keys;
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (e > 0 && IsBlank(s[e - 1])) --e;
    while (b < e && IsBlank(s[b])) ++b;
    return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && IsBlank(s[b])) ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1])) --e;
    return std::string(s.substr(0, e));
}

std::string QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

std::string AnsiQuotedStr(std::string_view s, char quote) {
    std::string r;
    r.reserve(s.size() + 2);
    r += quote;
    for (char c : s) {
        r += c;
        if (c == quote) r += quote;
    }
    r += quote;
    return r;
}

std::string AnsiExtractQuotedStr(std::string_view& src, char quote) {
    std::string_view text = src.substr(0, std::min(src.find('\0'), src.size()));
    if (text.empty()) return {};
    if (text[0] != quote) return std::string(text);
    std::string r;
    size_t i = 1;
    while (i < text.size()) {
        char c = text[i++];
        if (c == quote) {
            if (i < text.size() && text[i] == quote) {
                ++i; // a doubled quote stands for one
            } else {
                break; // the closing quote
            }
        }
        r += c;
    }
    src.remove_prefix(i);
    return r;
}

std::string AnsiDequotedStr(std::string_view s, char quote) {
    std::string_view p = s;
    return AnsiExtractQuotedStr(p, quote);
}

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags) {
    int count;
    return StringReplace(s, oldPattern, newPattern, flags, count);
}

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags, int& count) {
    count = 0;
    if (oldPattern.empty()) return std::string(s);
    bool all = flags.Contains(rfReplaceAll);
    std::string r;
    if (!flags.Contains(rfIgnoreCase)) {
        size_t from = 0;
        while (true) {
            size_t found = s.find(oldPattern, from);
            if (found == std::string_view::npos) break;
            r.append(s.substr(from, found - from)).append(newPattern);
            from = found + oldPattern.size();
            ++count;
            if (!all) break;
        }
        r.append(s.substr(from));
        return r;
    }
    // Case-insensitive: match on case-folded code points and map matches back to byte ranges of s, since
    // case mapping may change the byte length of a character (as "ı" to "I").
    std::u32string pattern = Folded(oldPattern).Keys;
    TFolded text = Folded(s);
    size_t from = 0; // code-point index
    while (true) {
        size_t found = text.Keys.find(pattern, from);
        if (found == std::u32string::npos) break;
        r.append(s.substr(text.Offsets[from], text.Offsets[found] - text.Offsets[from])).append(newPattern);
        from = found + pattern.size();
        ++count;
        if (!all) break;
    }
    r.append(s.substr(text.Offsets[from]));
    return r;
}

size_t Pos(std::string_view sub, std::string_view s, size_t offset) { return Utf8Pos(sub, s, offset); }
size_t PosEx(std::string_view sub, std::string_view s, size_t offset) { return Utf8Pos(sub, s, offset); }

std::string Copy(std::string_view s, int64_t index, int64_t count) {
    if (count <= 0) return {};
    size_t start = OffsetOf(s, index);
    if (start >= s.size()) return {};
    std::string_view rest = s.substr(start);
    return std::string(rest.substr(0, Utf8ByteOffset(rest, static_cast<size_t>(count))));
}

std::string LeftStr(std::string_view s, int64_t count) { return Copy(s, 1, count); }

std::string RightStr(std::string_view s, int64_t count) {
    if (count <= 0) return {};
    int64_t length = static_cast<int64_t>(Utf8Length(s));
    if (count >= length) return std::string(s);
    return Copy(s, length - count + 1, count);
}

std::string MidStr(std::string_view s, int64_t start, int64_t count) { return Copy(s, start, count); }

std::string StringOfChar(char c, int64_t count) {
    return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

std::string StringOfChar(char32_t c, int64_t count) { return DupeString(Utf8Encode(c), count); }

std::string DupeString(std::string_view s, int64_t count) {
    std::string r;
    if (count <= 0 || s.empty()) return r;
    r.reserve(s.size() * static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) r.append(s);
    return r;
}

bool StartsStr(std::string_view subText, std::string_view text) { return text.starts_with(subText); }
bool EndsStr(std::string_view subText, std::string_view text) { return text.ends_with(subText); }
// As the runtime, an empty sub-text is not contained anywhere (its Pos is 0).
bool ContainsStr(std::string_view text, std::string_view subText) {
    return !subText.empty() && text.find(subText) != std::string_view::npos;
}

bool StartsText(std::string_view subText, std::string_view text) {
    return AnsiSameText(LeftStr(text, static_cast<int64_t>(Utf8Length(subText))), subText);
}

bool EndsText(std::string_view subText, std::string_view text) {
    return AnsiSameText(RightStr(text, static_cast<int64_t>(Utf8Length(subText))), subText);
}

bool ContainsText(std::string_view text, std::string_view subText) {
    if (subText.empty()) return false;
    return Folded(text).Keys.find(Folded(subText).Keys) != std::u32string::npos;
}

size_t LastDelimiter(std::string_view delimiters, std::string_view s) {
    std::u32string delims = Utf8ToUtf32(delimiters);
    size_t index = 0, result = 0;
    for (char32_t c : Utf8CodePoints(s)) {
        ++index;
        if (delims.find(c) != std::u32string::npos) result = index;
    }
    return result;
}

bool IsDelimiter(std::string_view delimiters, std::string_view s, int64_t index) {
    if (index < 1) return false;
    size_t offset = Utf8ByteOffset(s, static_cast<size_t>(index - 1));
    if (offset >= s.size()) return false;
    char32_t c = Utf8Decode(s, offset).CodePoint;
    return Utf8ToUtf32(delimiters).find(c) != std::u32string::npos;
}

std::string AdjustLineBreaks(std::string_view s, TTextLineBreakStyle style) {
    const char* lineBreak = style == tlbsCRLF ? "\r\n" : style == tlbsCR ? "\r" : "\n";
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\r') {
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
            r += lineBreak;
        } else if (c == '\n') {
            r += lineBreak;
        } else {
            r += c;
        }
    }
    return r;
}

} // namespace zf
