/*
 * Computes MD5 through OpenSSL and writes digests as text. A context is started, fed piece by
 * piece and finished; finishing drops its state, so a later update or finish raises until it is
 * started again. The text alphabet is one process-wide value behind a mutex, handed out as a copy.
 * The signatures first reduce a stream's content to a hash text and then take the MD5 of that
 * text.
 */
#include "helpers/files/md5_digest.h"

#include <openssl/evp.h>

#include <mutex>

#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "helpers/files/file_times.h"
#include "helpers/hashes.h"
#include "platform/crypto/crypto_library.h"
#include "rtl/date_format.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"

namespace zf {

struct MD5Context::TState {
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    // EVP_MD_CTX_new can give null, so MD5Init and MD5ContextCopy test the pointer before using
    // it.
    std::unique_ptr<EVP_MD_CTX, Free> Context{EVP_MD_CTX_new()};
};

namespace {

std::mutex gAlphabetLock;
std::string gAlphabet = "0123456789abcdef";

void CheckAlphabet(std::string_view alphabet) {
    if (alphabet.size() != 16) throw Exception("The size of the MD5Digest string must be 16");
}

[[noreturn]] void DigestFailed() {
    throw Exception("The digest could not be computed");
}

} // namespace

void MD5Init(MD5Context& context) {
    StartCryptoLibrary();
    context.State = std::make_shared<MD5Context::TState>();
    if (!context.State->Context || EVP_DigestInit_ex(context.State->Context.get(), EVP_md5(), nullptr) != 1)
        DigestFailed();
}

void MD5Update(MD5Context& context, const void* buffer, size_t length) {
    if (!context.State) throw Exception("The MD5 context was not started");
    // An empty piece never reaches OpenSSL, so a null buffer with length 0 is accepted.
    if (length > 0 && EVP_DigestUpdate(context.State->Context.get(), buffer, length) != 1) DigestFailed();
}

void MD5Final(MD5Context& context, TMD5Digest& digest) {
    if (!context.State) throw Exception("The MD5 context was not started");
    unsigned int length = 0;
    const bool done = EVP_DigestFinal_ex(context.State->Context.get(), digest.data(), &length) == 1;
    // Dropped before the check below, so a failed finish also leaves the context unstarted.
    context.State.reset();
    if (!done || length != digest.size()) DigestFailed();
}

// Plain assignment of an MD5Context shares one running state through the shared_ptr. This
// duplicates the OpenSSL state instead, so the two can go on with different data.
MD5Context MD5ContextCopy(const MD5Context& context) {
    MD5Context copy;
    if (!context.State) return copy;
    copy.State = std::make_shared<MD5Context::TState>();
    if (!copy.State->Context || EVP_MD_CTX_copy_ex(copy.State->Context.get(), context.State->Context.get()) != 1)
        DigestFailed();
    return copy;
}

void MD5String(std::string_view text, TMD5Digest& digest) {
    MD5Context context;
    MD5Init(context);
    MD5Update(context, text.data(), text.size());
    MD5Final(context, digest);
}

std::string ReadMD5Digest() {
    std::lock_guard lock(gAlphabetLock);
    return gAlphabet;
}

void StoreMD5Digest(std::string_view alphabet) {
    CheckAlphabet(alphabet);
    // The length is checked first, so a rejected alphabet never replaces the current one.
    std::lock_guard lock(gAlphabetLock);
    gAlphabet = alphabet;
}

void MD5DigestToText(const TMD5Digest& digest, std::string_view alphabet, std::string& text) {
    std::string chars;
    if (alphabet.empty()) {
        chars = ReadMD5Digest();
    } else {
        CheckAlphabet(alphabet);
        chars = alphabet;
    }
    // chars holds its own copy by now, so alphabet may even be a view into text.
    text.clear();
    for (uint8_t b : digest) {
        // With the default alphabet the byte 0x3A gives chars[3] and chars[10], "3a".
        text += chars[b >> 4];
        text += chars[b & 15];
    }
}

std::string Md5(std::string_view text, std::string_view key) {
    TMD5Digest digest;
    MD5String(text, digest);
    std::string result;
    // HashString has to give exactly 16 characters here, or CheckAlphabet raises.
    MD5DigestToText(digest, key.empty() ? std::string() : HashString(key, 16), result);
    return result;
}

std::string StreamSignature(TStream* stream) {
    return Md5(HashStringForStream(stream, 128, false, 0, 0));
}

std::string FileSignature(const std::string& fileName, bool withStamp) {
    if (!WideFileExists(fileName)) return {};
    std::string text;
    {
        // The inner block closes the file before its time is read below.
        TTntFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
        text = HashStringForStream(&file, 128, false, 0, 0);
    }
    if (withStamp) text += FormatDateTime("yyyymmddhhnnsszzz", FileStampGMT(fileName, ftModified));
    return Md5(text);
}

} // namespace zf
