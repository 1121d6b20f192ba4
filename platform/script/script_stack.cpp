#include "platform/script/script_stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <algorithm>
#include <exception>

#include "rtl/exceptions.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define ZF_FIBER_ANNOTATIONS 1
#endif

namespace zf::script {

namespace {

// Reserved, not committed: pages come as frames touch them. 512 MB hold deeper recursion than a compiled
// program reaches on an 8 MB stack. The address checker cleans up after exceptions only on stacks up to
// 64 MB, and each landing pad then clears the stack below it again (its frames are also several times
// larger), so checked builds take a smaller one.
#ifdef ZF_FIBER_ANNOTATIONS
constexpr size_t kStackSize = size_t(16) << 20;
#else
constexpr size_t kStackSize = size_t(512) << 20;
#endif
constexpr size_t kGuard = 64 << 10;
constexpr size_t kNativeMargin = 1 << 20;      // below the deepest script frame, for bound routines
constexpr size_t kKeep = 8 << 20;              // pages kept after a run; deeper ones are given back

struct TThreadStack {
    char* Base = nullptr; // lowest address, the guard above it
    ucontext_t Caller{}, Fiber{};
    const std::function<void()>* Body = nullptr;
    std::exception_ptr Error;
    bool Active = false;
    const char* Lowest = nullptr;
#ifdef ZF_FIBER_ANNOTATIONS
    const void* CallerBottom = nullptr;
    size_t CallerSize = 0;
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
    swapcontext(&st.Fiber, &st.Caller);
}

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
    }
    getcontext(&st.Fiber);
    st.Fiber.uc_stack.ss_sp = st.Base;
    st.Fiber.uc_stack.ss_size = kStackSize;
    st.Fiber.uc_link = nullptr;
    makecontext(&st.Fiber, FiberEntry, 0);
    st.Body = &body;
    st.Error = nullptr;
    st.Active = true;
    st.Lowest = st.Base + kStackSize;
#ifdef ZF_FIBER_ANNOTATIONS
    // Marks left by an earlier run (native code deeper than the script, frames an exception skipped) or by
    // another stack that held the address range would be read as this run's own by library code the
    // checker does not see: each run starts on a clean stack.
    __asan_unpoison_memory_region(st.Base + kGuard, kStackSize - kGuard);
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, st.Base, kStackSize);
#endif
    swapcontext(&st.Caller, &st.Fiber);
#ifdef ZF_FIBER_ANNOTATIONS
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
    st.Active = false;
    st.Body = nullptr;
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
