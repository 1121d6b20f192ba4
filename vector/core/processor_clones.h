#pragma once
// ZF_PROCESSOR_CLONES before a function builds it twice, for the baseline processor and for AVX2, and the
// program chooses one at load time. AVX2 brings no fused multiply-add, so integer and single-precision work
// gives the same results in both. Clang clones no templates: there the baseline serves.

#if defined(__clang__)
#define ZF_PROCESSOR_CLONES
#else
#define ZF_PROCESSOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
