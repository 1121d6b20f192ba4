#pragma once
// Script strings count and index code points (1-based), with a fast path for ASCII text.

#include <cstdint>
#include <string>
#include <string_view>

namespace zf::script {

int64_t TextLength(std::string_view s);
// The code point at 1-based `index` as its UTF-8 bytes; raises ERangeError outside the text.
std::string_view TextCharAt(std::string_view s, int64_t index);
// Replaces the code point at 1-based `index` with `with`; raises ERangeError outside the text.
void TextSetChar(std::string& s, int64_t index, std::string_view with);
// Cuts or pads (with spaces) the text to `length` code points.
void TextSetLength(std::string& s, int64_t length);

} // namespace zf::script
