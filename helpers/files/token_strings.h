#pragma once
// Readable texts of component-text tokens (identifiers, numbers, quoted strings, operator characters) and
// token strings, in which every string literal is a run of "#" character codes, so that strings survive
// storage where quotes, line breaks or non-ASCII characters would not. Both read with the tokenizer of the
// component text form.

#include <string>
#include <string_view>

namespace zf {

// Strings become "#code" runs (UTF-16 code units) followed by CR LF, numbers their text and CR LF,
// identifiers a blank and their name, other characters themselves; the first token is written plain.
// Line breaks inside quotes are kept as codes. A text the tokenizer cannot read comes back unchanged.
std::string TokenStringEncode(std::string_view text);
// The readable form: strings (joined by "+") quoted with their quotes doubled, except inside
// "%code" ... "%/code" sections, each followed by CR LF; numbers and CR LF; dotted identifiers after a
// blank; other characters themselves. Tokenizer errors (EParserError) reach the caller.
std::string TokenStringDecode(std::string_view text);

} // namespace zf
