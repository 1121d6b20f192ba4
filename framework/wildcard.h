#pragma once
// The program's own wildcard matcher for file names.

#include <string>
#include <string_view>

namespace zf::local_file {

// Whether the file-name part of name (the text after its last "/" or "\") matches mask, ignoring case.
// Wildcards: "*" any run of characters (also none), "?" exactly one character, "#" one digit 0-9; every
// other character stands for itself. An empty file name matches nothing. So "*.*" requires a dot, "*"
// matches every non-empty name, "*.JPG" every name ending in ".jpg" in any case, and "IMG*" every name
// that begins with "img". A "?" or "#" before the first "*" is a wildcard too, and a text after a "*"
// may be found at any of its occurrences.
bool WideMatchesMask(std::string_view name, std::string_view mask);

// The matching itself, on texts made by UpperCodePoints: "*" and "?", and "#" for a digit when
// digitWildcard is set. Linear in practice: one back-track point, the last "*".
bool MatchesUpperPattern(std::u32string_view name, std::u32string_view pattern, bool digitWildcard);
// The code points of text upper-cased one by one (so a match keeps its place).
std::u32string UpperCodePoints(std::string_view text);

} // namespace zf::local_file
