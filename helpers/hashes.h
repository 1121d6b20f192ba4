#pragma once
// The program's own position-sum hash: N sums, sum k adding (byte mod 255) of every byte whose offset
// is k-1 modulo N; each sum mod 255 gives one character (0 written as 255, so the text holds no zero) or,
// as hexadecimal, two upper-case digits. Not cryptographic: it detects changes and names things.
// The character form is 8-bit text (one byte per character), not UTF-8.
// The routines that hash files by name are in helpers/files/hashes_files.h, the SHA-256 and MD5 digests in
// helpers/files/hashes_digests.h.

#include <cstdint>
#include <string>
#include <string_view>

namespace zf {

class TStream;

// Hashes stream from startPos (maxBytes 0: to the end); n is kept within 1..10240. The position is restored,
// also when reading raises. A nullptr stream hashes nothing.
std::string HashStringForStream(TStream* stream, int n, bool asHex, int64_t startPos, int64_t maxBytes);
// The hash of a text's bytes; HashString and HashStr are one routine.
std::string HashStr(std::string_view text, int n);
std::string HashString(std::string_view text, int n);
// The hash of the text's UTF-8 bytes: with UTF-8 held in std::string the same as HashString.
std::string WideHashString(std::string_view text, int n);
// 256 hexadecimal digits: the 128-character hash of the whole stream, in hexadecimal.
std::string ChecksumForStream(TStream* stream);

} // namespace zf
