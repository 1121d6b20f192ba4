#pragma once
// Case-insensitive text search, the one every search, split and replacement of the helper library uses.
// Both sides are compared upper-cased with the runtime's Unicode simple case mapping (as AnsiUpperCase),
// which maps one code point to one code point, so positions in the upper-cased text are positions in the
// original text.

#include <cstddef>
#include <string_view>

namespace zf {

// The 1-based code-point position of subStr in s, both upper-cased; 0 when absent or when subStr is empty.
size_t WideTextPos(std::string_view subStr, std::string_view s);

// The byte offset of the first case-insensitive occurrence of sub in s at or after byte offset `from`
// (which must start a code point); std::string_view::npos when absent or when sub is empty.
// Ill-formed bytes match only the same bytes. The occurrence has as many code points as sub but not always
// as many bytes (the dotless i matches "i"); matchSize, when given, receives its byte length.
size_t TextFind(std::string_view sub, std::string_view s, size_t from = 0, size_t* matchSize = nullptr);

} // namespace zf
