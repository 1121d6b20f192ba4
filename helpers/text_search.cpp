#include "helpers/text_search.h"

#include <vector>

#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

// One code point of the sought text: its upper-case form, and its bytes for ill-formed input.
struct TFoldedChar {
    char32_t Upper;
    std::string_view Bytes;
};

std::vector<TFoldedChar> Fold(std::string_view s) {
    std::vector<TFoldedChar> result;
    const Utf8CodePoints codePoints(s);
    for (auto it = codePoints.begin(); it != codePoints.end(); ++it)
        result.push_back({UnicodeUpper(*it), s.substr(it.Offset(), it.Size())});
    return result;
}

// The byte offset just past the folded pattern when it matches s at byte offset pos, else npos.
size_t MatchEnd(const std::vector<TFoldedChar>& pattern, std::string_view s, size_t pos) {
    for (const TFoldedChar& p : pattern) {
        TUtf8Char c = Utf8Decode(s, pos);
        if (c.Size == 0 || UnicodeUpper(c.CodePoint) != p.Upper) return std::string_view::npos;
        // Every ill-formed sequence decodes as U+FFFD: only the same bytes count as the same character.
        if (c.CodePoint == ReplacementChar && s.substr(pos, c.Size) != p.Bytes) return std::string_view::npos;
        pos += c.Size;
    }
    return pos;
}

// ASCII without letters (digits, punctuation, line ends): no other character has a case that maps onto
// one of these, and each of their bytes starts a code point in any text, well-formed or not.
bool Caseless(std::string_view s) {
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return false;
    }
    return true;
}

} // namespace

size_t TextFind(std::string_view sub, std::string_view s, size_t from, size_t* matchSize) {
    if (sub.empty() || from >= s.size()) return std::string_view::npos;
    // Such a text matches only its own bytes: splits at separators and line ends need no decoding.
    if (Caseless(sub)) {
        const size_t found = s.find(sub, from);
        if (found != std::string_view::npos && matchSize) *matchSize = sub.size();
        return found;
    }
    const std::vector<TFoldedChar> pattern = Fold(sub);
    for (size_t pos = from; pos < s.size(); pos += Utf8Decode(s, pos).Size) {
        const size_t end = MatchEnd(pattern, s, pos);
        if (end != std::string_view::npos) {
            if (matchSize) *matchSize = end - pos;
            return pos;
        }
    }
    return std::string_view::npos;
}

size_t WideTextPos(std::string_view subStr, std::string_view s) {
    const size_t offset = TextFind(subStr, s);
    return offset == std::string_view::npos ? 0 : Utf8Length(s.substr(0, offset)) + 1;
}

} // namespace zf
