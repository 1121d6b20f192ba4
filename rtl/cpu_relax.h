#pragma once
// A spin-wait's pause: tells the processor the loop waits on another core, which saves power and lets a
// sibling thread of the core run.

namespace zf {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace zf
