/*
 * Matches file names against wildcard masks by upper-casing both into code points and walking them
 * side by side, so one "?" stands for one character however many bytes it takes.
 */
#include "framework/wildcard.h"

#include <string>

#include "framework/local_file_paths.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf::local_file {

std::u32string UpperCodePoints(std::string_view text) {
    std::u32string result;
    for (char32_t c : Utf8CodePoints(text))
        result += UnicodeUpper(c);
    return result;
}

bool MatchesUpperPattern(std::u32string_view name, std::u32string_view pattern, bool digitWildcard) {
    auto matchesOne = [digitWildcard](char32_t p, char32_t c) {
        if (p == U'?') return true;
        if (p == U'#' && digitWildcard) return c >= U'0' && c <= U'9';
        return p == c;
    };
    // Greedy, with the last "*" seen taking one more character whenever the text after it fails.
    size_t ni = 0, pi = 0;
    size_t starPattern = std::u32string_view::npos, starName = 0;
    while (ni < name.size()) {
        // Tested before the plain compare, else a "*" in the name would use up the wildcard as a
        // literal.
        if (pi < pattern.size() && pattern[pi] == U'*') {
            starPattern = pi++;
            starName = ni;
        } else if (pi < pattern.size() && matchesOne(pattern[pi], name[ni])) {
            ++pi;
            ++ni;
        } else if (starPattern != std::u32string_view::npos) {
            // For "AAB" against "*AB" the "B" fails at the second "A"; the star then takes the
            // first "A" and "AB" matches from there.
            pi = starPattern + 1;
            ni = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars may remain: "A*" matches "A", "A?" does not.
    while (pi < pattern.size() && pattern[pi] == U'*')
        ++pi;
    return pi == pattern.size();
}

bool WideMatchesMask(std::string_view name, std::string_view mask) {
    const std::u32string n = UpperCodePoints(WideExtractFileName(name));
    return !n.empty() && MatchesUpperPattern(n, UpperCodePoints(mask), true);
}

} // namespace zf::local_file
