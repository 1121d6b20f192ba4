/*
 * Starts the crypto library and then libcurl, once per process; when a start throws, the next
 * caller tries again.
 */
#include "platform/net/curl_init.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

#include "platform/crypto/crypto_library.h"

namespace zf {

void CurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        StartCryptoLibrary();
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl cannot start");
    });
}

} // namespace zf
