#pragma once
// Case-insensitive replacement in linear time (Knuth-Morris-Pratt over upper-cased code points), for the
// macro expansion: a repetitive text with a long occurrence, as nested parameter texts give, and chains that
// replace again and again must not make it quadratic.

#include <string>
#include <string_view>
#include <vector>

namespace zf {

class TTextFinder {
public:
    explicit TTextFinder(std::string_view pattern);
    // The byte offset of the first occurrence at or after byte offset from (which starts a code point), npos
    // when there is none or the pattern is empty; matchSize receives its byte length.
    size_t Find(std::string_view text, size_t from = 0, size_t* matchSize = nullptr) const;
    // Every occurrence, left to right and not overlapping, replaced; found tells whether there was one.
    // Raises EMacroError when the result grows beyond MaxMacroTextSize.
    std::string ReplaceAll(std::string_view text, std::string_view replacement, bool* found = nullptr) const;

private:
    std::u32string FPattern;
    std::vector<size_t> FFailure;
};

} // namespace zf
