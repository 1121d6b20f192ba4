/*
 * Allocates, copies, measures and searches NUL-terminated UTF-16 buffers. WStrAlloc returns a
 * pointer past a size header and WStrDispose steps back over it, so these buffers must not go to
 * plain free or delete.
 */
#include "framework/wide_buffers.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "rtl/utf8.h"

namespace zf {

namespace {

// The recorded size, kept in front of the characters with the alignment of the widest scalar.
constexpr size_t HeaderSize = alignof(std::max_align_t);

} // namespace

char16_t* WStrAlloc(size_t size) {
    // Sizes 0 and 1 become 2, the room the NUL below needs.
    if (size < sizeof(char16_t)) size = sizeof(char16_t);
    // Keeps HeaderSize + size from wrapping to a small block.
    if (size > SIZE_MAX - HeaderSize) throw std::bad_alloc();
    auto* block = static_cast<unsigned char*>(std::malloc(HeaderSize + size));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    auto* buffer = reinterpret_cast<char16_t*>(block + HeaderSize);
    buffer[0] = u'\0';
    return buffer;
}

void WStrDispose(char16_t* buffer) {
    if (buffer) std::free(reinterpret_cast<unsigned char*>(buffer) - HeaderSize);
}

char16_t* WStrMove(char16_t* dest, const char16_t* source, size_t count) {
    if (count) std::memmove(dest, source, count * sizeof(char16_t));
    return dest;
}

char16_t* WStrNew(const char16_t* buffer) {
    if (!buffer) return nullptr;
    const size_t length = WStrLen(buffer);
    // Three characters need (3 + 1) * 2 = 8 bytes, NUL included.
    char16_t* copy = WStrAlloc((length + 1) * sizeof(char16_t));
    return WStrMove(copy, buffer, length + 1);
}

size_t WStrLen(const char16_t* buffer) {
    size_t length = 0;
    while (buffer[length]) ++length;
    return length;
}

char16_t* WStrEnd(char16_t* buffer) {
    return buffer + WStrLen(buffer);
}

// dest needs room for maxLen + 1 characters: "abcde" with maxLen 3 fills four places, "abc" and
// the NUL.
char16_t* WStrLCopy(char16_t* dest, const char16_t* source, size_t maxLen) {
    size_t i = 0;
    for (; i < maxLen && source[i]; ++i) dest[i] = source[i];
    dest[i] = u'\0';
    return dest;
}

char16_t* WStrPLCopy(char16_t* dest, std::string_view text, size_t maxLen) {
    // maxLen counts UTF-16 units, so a character outside the basic plane uses two.
    const std::u16string wide = Utf8ToUtf16(text);
    return WStrLCopy(dest, wide.c_str(), maxLen);
}

char16_t* WStrScan(char16_t* buffer, char16_t c) {
    for (char16_t* p = buffer;; ++p) {
        // Testing c before the NUL lets a search for the NUL itself succeed.
        if (*p == c) return p;
        if (!*p) return nullptr;
    }
}

} // namespace zf
