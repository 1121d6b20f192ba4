/*
 * Finds and replaces text regardless of case in one forward pass. The constructor turns the
 * pattern into upper-cased code points and a fallback table; Find runs a text against both, and
 * ReplaceAll calls Find repeatedly and copies what lies between the matches. Matching works on
 * code points but offsets are in bytes, so a match may differ in byte length from the pattern.
 */
#include "xmp/params/text_finder.h"

#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "xmp/params/macro_values.h"

namespace zf {

TTextFinder::TTextFinder(std::string_view pattern) {
    for (size_t pos = 0; pos < pattern.size();) {
        TUtf8Char c = Utf8Decode(pattern, pos);
        FPattern.push_back(UnicodeUpper(c.CodePoint));
        pos += c.Size;
    }
    // Each entry is the length of the longest proper prefix that also ends at that position:
    // "ABAB" gives 0, 0, 1, 2. After a mismatch the search goes on from there without rereading
    // text.
    FFailure.assign(FPattern.size(), 0);
    for (size_t i = 1, k = 0; i < FPattern.size(); ++i) {
        while (k > 0 && FPattern[i] != FPattern[k]) k = FFailure[k - 1];
        if (FPattern[i] == FPattern[k]) ++k;
        FFailure[i] = k;
    }
}

size_t TTextFinder::Find(std::string_view text, size_t from, size_t* matchSize) const {
    if (FPattern.empty()) return std::string_view::npos;
    // Keeps the byte offsets of the last code points, as many as the pattern has, because the
    // start of a match cannot be computed from the pattern's byte length.
    std::vector<size_t> ring(FPattern.size());
    size_t index = 0, k = 0;
    for (size_t pos = from; pos < text.size();) {
        TUtf8Char c = Utf8Decode(text, pos);
        const char32_t u = UnicodeUpper(c.CodePoint);
        while (k > 0 && u != FPattern[k]) k = FFailure[k - 1];
        if (u == FPattern[k]) ++k;
        ring[index % ring.size()] = pos;
        ++index;
        pos += c.Size;
        if (k == FPattern.size()) {
            // The slot to be overwritten next is the oldest: with three code points and index 5,
            // slot 2 holds the start of code point 2, where the match of 2 to 4 begins.
            const size_t begin = ring[index % ring.size()];
            if (matchSize) *matchSize = pos - begin;
            return begin;
        }
    }
    return std::string_view::npos;
}

std::string TTextFinder::ReplaceAll(std::string_view text, std::string_view replacement, bool* found) const {
    if (found) *found = false;
    std::string result;
    size_t copied = 0, size = 0;
    // Each search starts behind the last match, so the whole walk stays linear.
    for (size_t at; (at = Find(text, copied, &size)) != std::string_view::npos; copied = at + size) {
        result.append(text, copied, at - copied);
        result.append(replacement);
        // Checked after each replacement so that growth stops early; the second check covers the
        // tail.
        if (result.size() > MaxMacroTextSize) throw EMacroError("The expanded text is too large");
        if (found) *found = true;
    }
    result.append(text.substr(copied));
    if (result.size() > MaxMacroTextSize) throw EMacroError("The expanded text is too large");
    return result;
}

} // namespace zf
