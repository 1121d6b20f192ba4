#pragma once
// NUL-terminated UTF-16 character buffers, for callers that hand wide buffers to other code. A buffer made
// by WStrAlloc or WStrNew records its size in front of it and is given back with WStrDispose.

#include <cstddef>
#include <string_view>

namespace zf {

// A block of size bytes (at least one character); its first character is a NUL.
char16_t* WStrAlloc(size_t size);
// Gives back a block of WStrAlloc or WStrNew; nothing for none.
void WStrDispose(char16_t* buffer);
// Copies count characters (the areas may overlap); answers dest.
char16_t* WStrMove(char16_t* dest, const char16_t* source, size_t count);
// None for none; else a new block holding a copy of the characters and the NUL.
char16_t* WStrNew(const char16_t* buffer);
// The characters before the NUL.
size_t WStrLen(const char16_t* buffer);
// Where the NUL is.
char16_t* WStrEnd(char16_t* buffer);
// At most maxLen characters of source (fewer when its NUL comes first), then a NUL; answers dest.
char16_t* WStrLCopy(char16_t* dest, const char16_t* source, size_t maxLen);
// WStrLCopy of the text's UTF-16 characters.
char16_t* WStrPLCopy(char16_t* dest, std::string_view text, size_t maxLen);
// The first place of c; none when the NUL comes first. A NUL is found at the end.
char16_t* WStrScan(char16_t* buffer, char16_t c);

} // namespace zf
