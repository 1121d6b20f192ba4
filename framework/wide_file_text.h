#pragma once
// Text routines of the wide file routine set. Positions count code points and are 1-based, as in the
// rest of the program. WideTextPos is in helpers/text_search.h.

#include <string>
#include <string_view>

#include "rtl/string_utils.h"

namespace zf {

// The code points of s in reverse order.
std::string WideReverseString(std::string_view s);
// The position of the last character of s that occurs in delimiters; 0 when none. A NUL never matches.
size_t WideLastDelimiter(std::string_view delimiters, std::string_view s);
// Whether index lies in s and the character there is "\"; a "/" does not count here (the path routines
// themselves accept both).
bool WideIsPathDelimiter(std::string_view s, int64_t index);
// Whether index lies in s and the character there occurs in delimiters.
bool WideIsDelimiter(std::string_view delimiters, std::string_view s, int64_t index);
// Removes count characters from index; for index 1 or less only the characters from index + count on
// remain (index 0, count 2 removes one character).
void WideDelete(std::string& s, int64_t index, int64_t count);
// s becomes its first index - 1 characters, source, and the rest of s.
void WideInsert(std::string_view source, std::string& s, int64_t index);
// rfReplaceAll replaces every occurrence, rfIgnoreCase compares upper-cased; an empty oldPattern is never
// found.
inline std::string Tnt_WideStringReplace(std::string_view s, std::string_view oldPattern,
                                         std::string_view newPattern, TReplaceFlags flags) {
    return StringReplace(s, oldPattern, newPattern, flags);
}
// quote, s with every quote doubled, quote.
inline std::string WideQuotedStr(std::string_view s, char quote) {
    return AnsiQuotedStr(s, quote);
}
// Empty, with src unchanged, unless src begins with quote; else the text up to the closing quote with
// doubled quotes made single, src moving past the closing quote (to its end when there is none).
std::string WideExtractQuotedStr(std::string_view& src, char quote);
// A NUL-separated array that ends with a double NUL, as one text: the separating NULs and both final NULs
// included. Nothing for none.
std::string ExtractStringArrayStr(const char* array);
// The characters from p up to the next separator, p moving past it; without a further separator the rest up
// to the NUL, p then resting on the NUL. Nothing for none.
std::string ExtractStringFromStringArray(const char*& p, char separator);

} // namespace zf
