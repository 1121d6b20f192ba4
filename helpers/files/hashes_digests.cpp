#include "helpers/files/hashes_digests.h"

#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

#include "platform/crypto/crypto_library.h"
#include "rtl/exceptions.h"
#include "rtl/streams.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

// One running digest of OpenSSL's.
class TDigest {
public:
    explicit TDigest(const EVP_MD* kind) {
        StartCryptoLibrary();
        FContext.reset(EVP_MD_CTX_new());
        if (!FContext || EVP_DigestInit_ex(FContext.get(), kind, nullptr) != 1) Fail();
    }
    void Update(const void* data, size_t size) {
        if (EVP_DigestUpdate(FContext.get(), data, size) != 1) Fail();
    }
    void Update(TStream* stream) {
        if (!stream) return;
        std::vector<unsigned char> buffer(65536);
        for (;;) {
            int64_t got = stream->Read(buffer.data(), static_cast<int64_t>(buffer.size()));
            if (got <= 0) break;
            Update(buffer.data(), static_cast<size_t>(got));
        }
    }
    std::string Final() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(FContext.get(), digest, &length) != 1) Fail();
        return std::string(reinterpret_cast<const char*>(digest), length);
    }

private:
    [[noreturn]] static void Fail() { throw Exception("The digest could not be computed"); }
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> FContext;
};

// SHA-256 of a short buffer, for callers that hash many small texts: the algorithm is fetched once and each
// thread keeps one context, so a call costs the hashing and little else.
std::string QuickSHA256(const void* data, size_t size) {
    StartCryptoLibrary();
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    thread_local std::unique_ptr<EVP_MD_CTX, Free> context(EVP_MD_CTX_new());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!sha256 || !context || EVP_DigestInit_ex2(context.get(), sha256, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data, size) != 1 || EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw Exception("The digest could not be computed");
    return std::string(reinterpret_cast<const char*>(digest), length);
}

} // namespace

std::string SHA256HashFromStream(TStream* stream) {
    TDigest digest(EVP_sha256());
    digest.Update(stream);
    return digest.Final();
}

std::string SHA256Hash(std::string_view text) {
    static_assert(std::endian::native == std::endian::little, "the code units are hashed in memory order");
    // A short text of ASCII widens byte for byte, without decoding or a buffer on the heap: scripts hash
    // many such texts, and the decoding cost more than the digest.
    constexpr size_t ShortText = 256;
    if (text.size() <= ShortText &&
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        char16_t units[ShortText];
        std::copy(text.begin(), text.end(), units);
        return QuickSHA256(units, text.size() * sizeof(char16_t));
    }
    const std::u16string units = Utf8ToUtf16(text);
    return QuickSHA256(units.data(), units.size() * sizeof(char16_t));
}

std::string MD5HashFromStream(TStream* stream) {
    TDigest digest(EVP_md5());
    digest.Update(stream);
    return digest.Final();
}

} // namespace zf
