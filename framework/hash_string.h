#pragma once
// The program's own position-sum hash: N sums, sum k adding (byte mod 255) of every byte whose offset
// is k-1 modulo N; each sum mod 255 gives one character (0 written as 255, so the text holds no zero) or,
// as hexadecimal, two upper-case digits. Not cryptographic: it detects changes and names things.

#include <cstdint>
#include <string>

namespace zf {

class TStream;

// Hashes stream from startPos (maxBytes 0: to the end); n is kept within 1..10240. The position is restored.
// The character form is 8-bit text (one byte per character), not UTF-8.
std::string HashStringForStream(TStream* stream, int n, bool asHex, int64_t startPos, int64_t maxBytes);
// The hash of a text's bytes.
std::string HashStr(const std::string& text, int n);
std::string HashString(const std::string& text, int n);

} // namespace zf
