#pragma once
// MD5 digests (RFC 1321, computed by OpenSSL) of texts and streams written as 32-character texts with a
// digest alphabet of 16 characters (lower-case hexadecimal unless changed), and the short signatures of
// texts, stream contents and files built on them, used to notice that something changed.
// Texts here are bytes; an alphabet is 16 bytes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zf {

class TStream;

using TMD5Digest = std::array<uint8_t, 16>;

// A running digest. MD5Init starts it; MD5Final ends it, and it must be started again before more use.
struct MD5Context {
    struct TState;
    std::shared_ptr<TState> State;
};

void MD5Init(MD5Context& context);
// Raises Exception when the context was not started.
void MD5Update(MD5Context& context, const void* buffer, size_t length);
void MD5Final(MD5Context& context, TMD5Digest& digest);
// An independent copy of a running digest (an unstarted one copies as unstarted).
MD5Context MD5ContextCopy(const MD5Context& context);
void MD5String(std::string_view text, TMD5Digest& digest);

// The current digest alphabet.
std::string ReadMD5Digest();
// Raises "The size of the MD5Digest string must be 16" for another length, changing nothing.
void StoreMD5Digest(std::string_view alphabet);
// Each byte as the alphabet's characters of its high and its low four bits; an empty alphabet means the
// current one (a given one is checked as StoreMD5Digest checks it; the current one stays).
void MD5DigestToText(const TMD5Digest& digest, std::string_view alphabet, std::string& text);

// The digest of text written with the current alphabet, or with a key with HashString(key, 16) as the
// alphabet.
std::string Md5(std::string_view text, std::string_view key = {});
// Md5 of the 128-character hash of the stream's whole content.
std::string StreamSignature(TStream* stream);
// The same for a file (opened for reading, others kept from writing); with stamp, its last-write time
// ("yyyymmddhhnnsszzz") is added before the digest. "" for a missing file.
std::string FileSignature(const std::string& fileName, bool withStamp);

} // namespace zf
