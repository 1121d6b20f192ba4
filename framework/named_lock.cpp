#include "framework/named_lock.h"

#include "framework/trace.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomCriticalSection)

namespace {
constexpr const char* LockChannel = "xomCriticalSection";
}

// Locks are taken for every object made or freed in a list: without a trace, one load settles it, and the
// traced forms stay out of line so that the plain path needs no frame.
void TxomCriticalSection::Acquire() {
    if (IsDebugging()) {
        TracedAcquire();
        return;
    }
    TCriticalSection::Acquire();
}

void TxomCriticalSection::Release() {
    if (IsDebugging()) {
        TracedRelease();
        return;
    }
    TCriticalSection::Release();
}

void TxomCriticalSection::TracedAcquire() {
    DebugLog(LockChannel, "begin acquire " + Name(), 0);
    TCriticalSection::Acquire();
    if (IsDebugging()) DebugLog(LockChannel, "end   acquire " + Name(), 0);
}

void TxomCriticalSection::TracedRelease() {
    DebugLog(LockChannel, "begin release " + Name(), 0);
    TCriticalSection::Release();
    if (IsDebugging()) DebugLog(LockChannel, "end   release " + Name(), 0);
}

} // namespace zf
