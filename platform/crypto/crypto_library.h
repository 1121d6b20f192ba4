#pragma once
// OpenSSL's process-wide set-up. Whatever uses OpenSSL, directly or through a library built on it, calls this
// first, so that the first initialisation of the process is this one.

namespace zf {

// Starts OpenSSL without its exit-time clean-up: that clean-up runs while worker threads may still be using
// the library or ending, and a thread ending after it keeps its error state forever.
void StartCryptoLibrary();

} // namespace zf
