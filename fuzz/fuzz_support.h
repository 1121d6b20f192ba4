#pragma once
// Shared by the fuzz targets: the input as a stream, and the one rule every target follows. A reader of
// outside input may refuse the bytes with one of the runtime's exceptions; anything else (a crash, a
// sanitizer report, another exception, a run without end) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"

namespace zf::fuzz {

inline std::string Bytes(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline Owned<TMemoryStream> StreamOf(const uint8_t* data, size_t size) {
    Owned<TMemoryStream> stream = MakeOwned<TMemoryStream>();
    if (size) stream->WriteBuffer(data, static_cast<int64_t>(size));
    stream->SetPosition(0);
    return stream;
}

// Runs the reader; the runtime's exceptions are a clean refusal.
template <class F>
void Refusable(F&& read) {
    try {
        read();
    } catch (const Exception&) {
    }
}

// A promise of the code under test broken (a written text its own reader refuses, a round trip that
// changes what it carries): a finding, reported and ended like a crash.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "round trip failed: %s\n", what.c_str());
    std::abort();
}

// Runs the reader of something our own writer wrote: any refusal is a finding, with its reason.
template <class F>
void MustRead(const char* what, F&& read) {
    try {
        read();
    } catch (const Exception& e) {
        Fail(std::string(what) + ": " + e.Message());
    }
}

} // namespace zf::fuzz
