/*
 * Every entry point shares one once_flag: concurrent callers wait for the first, and a throw
 * leaves it open to retry.
 */
#include "platform/crypto/crypto_library.h"

#include <openssl/crypto.h>

#include <mutex>
#include <stdexcept>

namespace zf {

void StartCryptoLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT | OPENSSL_INIT_LOAD_CONFIG, nullptr) != 1)
            throw std::runtime_error("OpenSSL cannot start");
    });
}

} // namespace zf
