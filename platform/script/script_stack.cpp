#include "platform/script/script_stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "rtl/address_checker.h"
#include "rtl/exceptions.h"

#if defined(ZF_ADDRESS_CHECKED)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define ZF_FIBER_ANNOTATIONS 1
#endif

// A switch of stacks without the signal mask calls of the system's contexts: the registers a call keeps, and
// the float control words, go on the stack being left. Threads with a shadow stack use the system's.
#if defined(__x86_64__) && defined(__linux__)
#define ZF_OWN_SWITCH 1
extern "C" {
void zf_script_switch(void** save, void* resume);
void zf_script_fiber_start();
void zf_script_fiber_main();
}
asm(R"(
    .pushsection .text
    .p2align 4
    .globl zf_script_switch
    .hidden zf_script_switch
    .type zf_script_switch, @function
zf_script_switch:
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .size zf_script_switch, .-zf_script_switch

    .p2align 4
    .globl zf_script_fiber_start
    .hidden zf_script_fiber_start
    .type zf_script_fiber_start, @function
zf_script_fiber_start:
    .cfi_startproc
    .cfi_undefined rip
    xorl %ebp, %ebp
    call zf_script_fiber_main@PLT
    ud2
    .cfi_endproc
    .size zf_script_fiber_start, .-zf_script_fiber_start
    .popsection
)");
#endif

namespace zf::script {

namespace {

// Reserved, not committed: pages come as frames touch them. 512 MB hold deeper recursion than a compiled
// program reaches on an 8 MB stack. The address checker cleans up after exceptions only on stacks up to
// 64 MB, and each landing pad then clears the stack below it again, so checked builds take a smaller one.
// Their frames are also several times larger: unoptimised clang's take about 14 KB a script call, so its
// checked builds need 48 MB for a few thousand calls, where gcc's hold them in 16.
#if defined(ZF_FIBER_ANNOTATIONS) && defined(__clang__)
constexpr size_t kStackSize = size_t(48) << 20;
#elif defined(ZF_FIBER_ANNOTATIONS)
constexpr size_t kStackSize = size_t(16) << 20;
#else
constexpr size_t kStackSize = size_t(512) << 20;
#endif
constexpr size_t kGuard = 64 << 10;
constexpr size_t kNativeMargin = 1 << 20;      // below the deepest script frame, for bound routines
constexpr size_t kKeep = 8 << 20;              // pages kept after a run; deeper ones are given back
constexpr size_t kFirstFrame = 4 << 10;         // the run's entry frame, at the top

struct TThreadStack {
    char* Base = nullptr; // lowest address, the guard above it
    ucontext_t Caller{}, Fiber{};
    bool Own = false;                            // switched by zf_script_switch
    void* CallerSp = nullptr;
    void* FiberSp = nullptr;
    const std::function<void()>* Body = nullptr;
    std::exception_ptr Error;
    bool Active = false;
    const char* Lowest = nullptr;
#ifdef ZF_FIBER_ANNOTATIONS
    const void* CallerBottom = nullptr;
    size_t CallerSize = 0;
    // Marks may remain from here up: the whole stack when it is new (another stack may have held the range),
    // else the deepest mark the runs since the last clearing left.
    char* MarkedFrom = nullptr;
#endif

    ~TThreadStack() {
        if (Base) munmap(Base, kStackSize);
    }
};

thread_local TThreadStack tStack;

const char* ThreadLimit() {
    thread_local const char* limit = [] () -> const char* {
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) != 0) return nullptr;
        void* base = nullptr;
        size_t size = 0;
        pthread_attr_getstack(&attr, &base, &size);
        pthread_attr_destroy(&attr);
        if (!base || size == 0) return nullptr;
        size_t margin = std::max<size_t>(256 * 1024, size / 4);
        if (margin >= size) return nullptr;
        return static_cast<const char*>(base) + margin;
    }();
    return limit;
}

void FiberEntry() {
    TThreadStack& st = tStack;
#ifdef ZF_FIBER_ANNOTATIONS
    __sanitizer_finish_switch_fiber(nullptr, &st.CallerBottom, &st.CallerSize);
#endif
    try {
        (*st.Body)();
    } catch (...) {
        st.Error = std::current_exception();
    }
#ifdef ZF_FIBER_ANNOTATIONS
    __sanitizer_start_switch_fiber(nullptr, st.CallerBottom, st.CallerSize);
#endif
#ifdef ZF_OWN_SWITCH
    if (st.Own) zf_script_switch(&st.FiberSp, st.CallerSp);
#endif
    swapcontext(&st.Fiber, &st.Caller);
}

#ifdef ZF_OWN_SWITCH
bool ShadowStackOn() {
    uint64_t ssp = 0;
    asm volatile("rdsspq %0" : "+r"(ssp)); // a no-op leaving 0 where shadow stacks are off
    return ssp != 0;
}

// The first frame of a fresh run at the top of the stack: zf_script_switch resumes it in zf_script_fiber_start.
void* FirstFrame(char* top) {
    auto* sp = reinterpret_cast<uint64_t*>(top);
    *--sp = reinterpret_cast<uint64_t>(&zf_script_fiber_start);
    for (int i = 0; i < 6; ++i) *--sp = 0; // rbp, rbx, r12-r15
    uint32_t mxcsr;
    uint16_t fpucw;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    asm volatile("fnstcw %0" : "=m"(fpucw));
    *--sp = mxcsr | (uint64_t(fpucw) << 32);
    return sp;
}
#endif

} // namespace

const char* ScriptStackLimit() {
    if (tStack.Active) return tStack.Base + kGuard + kNativeMargin;
    return ThreadLimit();
}

void NoteScriptStackDepth(const char* here) {
    if (tStack.Active && here < tStack.Lowest) tStack.Lowest = here;
}

void ScriptStackUnwound(const char* lowest, const char* here) {
#ifdef ZF_FIBER_ANNOTATIONS
    TThreadStack& st = tStack;
    const char* floor = st.Base + kGuard;
    if (!st.Active || lowest >= here || here > st.Base + kStackSize) return;
    // The deepest frame's locals, and the frames that raised, lie below the lowest frame address seen.
    lowest = lowest - floor > 256 * 1024 ? lowest - 256 * 1024 : floor;
    uintptr_t from = reinterpret_cast<uintptr_t>(lowest) & ~uintptr_t(4095);
    if (from < reinterpret_cast<uintptr_t>(floor)) from = reinterpret_cast<uintptr_t>(floor);
    uintptr_t to = reinterpret_cast<uintptr_t>(here) & ~uintptr_t(7);
    if (to > from) __asan_unpoison_memory_region(reinterpret_cast<void*>(from), to - from);
#else
    (void)lowest;
    (void)here;
#endif
}

void ScriptStackOverflowing() {
#ifdef ZF_FIBER_ANNOTATIONS
    TThreadStack& st = tStack;
    if (st.Active) __asan_unpoison_memory_region(st.Base + kGuard, kStackSize - kGuard);
#endif
}

void RunOnScriptStack(const std::function<void()>& body) {
    TThreadStack& st = tStack;
    if (st.Active) return body();
    if (!st.Base) {
        void* p = mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                       -1, 0);
        if (p == MAP_FAILED) return body(); // no room: the thread's own stack, with its smaller limit
        st.Base = static_cast<char*>(p);
        mprotect(st.Base, kGuard, PROT_NONE);
#ifdef ZF_FIBER_ANNOTATIONS
        st.MarkedFrom = st.Base + kGuard;
#endif
    }
#ifdef ZF_OWN_SWITCH
    static const bool shadowStack = ShadowStackOn();
    st.Own = !shadowStack;
#endif
    if (!st.Own) {
        getcontext(&st.Fiber);
        st.Fiber.uc_stack.ss_sp = st.Base;
        st.Fiber.uc_stack.ss_size = kStackSize;
        st.Fiber.uc_link = nullptr;
        makecontext(&st.Fiber, FiberEntry, 0);
    }
    st.Body = &body;
    st.Error = nullptr;
    st.Active = true;
    st.Lowest = st.Base + kStackSize;
#ifdef ZF_FIBER_ANNOTATIONS
    // Marks left by an earlier run (native code deeper than the script, frames an exception skipped) or by
    // another stack that held the address range would be read as this run's own by library code the
    // checker does not see: each run starts on a clean stack.
    char* top = st.Base + kStackSize;
    if (st.MarkedFrom < top) __asan_unpoison_memory_region(st.MarkedFrom, static_cast<size_t>(top - st.MarkedFrom));
    st.MarkedFrom = top;
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, st.Base, kStackSize);
#endif
#ifdef ZF_OWN_SWITCH
    if (st.Own)
        zf_script_switch(&st.CallerSp, FirstFrame(st.Base + kStackSize));
    else
#endif
        swapcontext(&st.Caller, &st.Fiber);
#ifdef ZF_FIBER_ANNOTATIONS
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
    st.Active = false;
    st.Body = nullptr;
#ifdef ZF_FIBER_ANNOTATIONS
    // Where this run left marks, looked for as deep as it went (bound routines get kNativeMargin below the
    // deepest script frame): clearing the whole stack each run writes megabytes of marks, which made every
    // handler call of a script cost a millisecond. The first frame, at the top, stays marked: it never returns.
    char* firstFrame = top - kFirstFrame;
    char* reached = st.Lowest - (st.Base + kGuard) > static_cast<std::ptrdiff_t>(kNativeMargin)
                        ? const_cast<char*>(st.Lowest) - kNativeMargin
                        : st.Base + kGuard;
    st.MarkedFrom = std::min(st.MarkedFrom, firstFrame);
    if (reached < firstFrame)
        if (void* marked = __asan_region_is_poisoned(reached, static_cast<size_t>(firstFrame - reached)))
            st.MarkedFrom = std::min(st.MarkedFrom, static_cast<char*>(marked));
#endif
    // A deep run's pages go back; the top ones stay for the next run.
    char* keepFrom = st.Base + kStackSize - kKeep;
    if (st.Lowest < keepFrom) {
        char* from = st.Base + kGuard;
        madvise(from, static_cast<size_t>(keepFrom - from), MADV_DONTNEED);
    }
    std::exception_ptr error = std::move(st.Error);
    st.Error = nullptr;
    if (error) std::rethrow_exception(error);
}

} // namespace zf::script

#ifdef ZF_OWN_SWITCH
extern "C" __attribute__((visibility("hidden"))) void zf_script_fiber_main() {
    zf::script::FiberEntry();
}
#endif
