#pragma once
// SHA-256 (FIPS 180-4) and MD5 (RFC 1321) digests of streams and texts, computed by OpenSSL. A digest is
// returned as its raw bytes, one character per byte (StrToHex gives the usual hexadecimal form). They live
// beside the file routines because this library is the one that links OpenSSL.

#include <string>
#include <string_view>

namespace zf {

class TStream;

// The 32 digest bytes of the stream's bytes from its position to its end (the stream is left at its end).
// A nullptr stream counts as empty.
std::string SHA256HashFromStream(TStream* stream);
// The SHA-256 digest of the UTF-16 little-endian code units of text.
std::string SHA256Hash(std::string_view text);
// The 16 digest bytes of the stream's bytes from its position to its end, as SHA256HashFromStream.
std::string MD5HashFromStream(TStream* stream);

} // namespace zf
