#pragma once
// The fuzz targets of the replay program (replay_main.cpp), by name. Each target's LLVMFuzzerTestOneInput and
// LLVMFuzzerInitialize are renamed when it is compiled for the program, so that all of them link into one; the
// build writes the table (fuzz/CMakeLists.txt).

#include <cstddef>
#include <cstdint>

namespace zf::fuzz {

struct ReplayTarget {
    const char* Name;
    int (*TestOneInput)(const uint8_t* data, size_t size);
    // Optional in a target, as for libFuzzer: null when the target has none.
    int (*Initialize)(int* argc, char*** argv);
};

// The target called Name, or null.
const ReplayTarget* FindReplayTarget(const char* name);

} // namespace zf::fuzz
