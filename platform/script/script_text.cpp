#include "platform/script/script_text.h"

#include <cstring>

#include "rtl/exceptions.h"
#include "rtl/utf8.h"

namespace zf::script {

namespace {

// Bytes of s before the first non-ASCII byte.
size_t AsciiPrefix(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ULL) break;
    }
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

// True when the first n bytes are all ASCII; the last word may overlap the one before it.
bool AllAscii(const char* p, size_t n) {
    uint64_t w, any = 0;
    if (n < 8) {
        for (size_t i = 0; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
        return (any & 0x80) == 0;
    }
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::memcpy(&w, p + i, 8);
        any |= w;
    }
    std::memcpy(&w, p + n - 8, 8);
    return ((any | w) & 0x8080808080808080ULL) == 0;
}

// Byte range of the code point at 0-based `cp`; false past the end.
bool Locate(std::string_view s, int64_t cp, size_t& offset, size_t& size) {
    if (cp < 0) return false;
    // Only the bytes up to the one asked for are scanned, not the whole text.
    const size_t upTo = static_cast<uint64_t>(cp) < s.size() ? static_cast<size_t>(cp) + 1 : 0;
    if (upTo && AllAscii(s.data(), upTo)) {
        offset = static_cast<size_t>(cp);
        size = 1;
        return true;
    }
    offset = Utf8ByteOffset(s, static_cast<size_t>(cp));
    if (offset >= s.size()) return false;
    size = Utf8Decode(s, offset).Size;
    return true;
}

[[noreturn]] void RangeError() {
    throw ERangeError("Range check error");
}

} // namespace

int64_t TextLength(std::string_view s) {
    size_t ascii = AsciiPrefix(s);
    if (ascii == s.size()) return static_cast<int64_t>(ascii);
    return static_cast<int64_t>(ascii + Utf8Length(s.substr(ascii)));
}

std::string_view TextCharAt(std::string_view s, int64_t index) {
    size_t offset, size;
    if (!Locate(s, index - 1, offset, size)) RangeError();
    return s.substr(offset, size);
}

void TextSetChar(std::string& s, int64_t index, std::string_view with) {
    size_t offset, size;
    if (!Locate(s, index - 1, offset, size)) RangeError();
    s.replace(offset, size, with);
}

void TextSetLength(std::string& s, int64_t length) {
    if (length < 0) length = 0;
    int64_t have = TextLength(s);
    if (length <= have) {
        s.resize(Utf8ByteOffset(s, static_cast<size_t>(length)));
        return;
    }
    s.append(static_cast<size_t>(length - have), ' ');
}

} // namespace zf::script
