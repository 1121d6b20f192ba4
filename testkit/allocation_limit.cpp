#include "testkit/allocation_limit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

// Present when the program runs under a sanitizer runtime, whether or not this file was compiled for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                        void (*free_hook)(const volatile void*))
    __attribute__((weak));
extern "C" void __asan_init() __attribute__((weak));

namespace zf::testkit {

namespace {

enum { ChildPassed = 0, ChildAnsweredFalse = 1, ChildRaised = 2, ChildAllocatedTooMuch = 3 };

// Only ever set in a forked child, which ends with _exit.
int64_t ChildLimit = 0;

void MallocHook(const volatile void*, size_t size) {
    if (ChildLimit > 0 && int64_t(size) > ChildLimit) _exit(ChildAllocatedTooMuch);
}
// The runtime installs hooks only in pairs.
void FreeHook(const volatile void*) {}

void LimitChild(int64_t limitBytes) {
    if (__asan_init && __sanitizer_install_malloc_and_free_hooks) {
        ChildLimit = limitBytes;
        __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook);
        return;
    }
    // The first field of statm is the size of the address space in pages.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(limitBytes);
    rlimit r{limit, limit};
    setrlimit(RLIMIT_AS, &r);
}

} // namespace

std::string RunWithAllocationLimit(const std::function<bool()>& Body, int64_t LimitBytes) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        LimitChild(LimitBytes);
        int result = ChildRaised;
        try {
            result = Body() ? ChildPassed : ChildAnsweredFalse;
        } catch (...) {
        }
        _exit(result);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "waitpid failed";
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    switch (WEXITSTATUS(status)) {
    case ChildPassed: return "";
    case ChildAnsweredFalse: return "the check answered false";
    case ChildRaised: return "an exception escaped the check";
    case ChildAllocatedTooMuch: return "an allocation exceeded " + std::to_string(LimitBytes) + " bytes";
    default: return "exit status " + std::to_string(WEXITSTATUS(status));
    }
}

} // namespace zf::testkit
