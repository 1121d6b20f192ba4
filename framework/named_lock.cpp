#include "framework/named_lock.h"

#include "framework/trace.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomCriticalSection)

namespace {
constexpr const char* LockChannel = "xomCriticalSection";
}

// Locks are taken for every object made or freed in a list: without a trace, one question settles it.
void TxomCriticalSection::Acquire() {
    if (!IsDebugging()) {
        TCriticalSection::Acquire();
        return;
    }
    DebugLog(LockChannel, "begin acquire " + Name(), 0);
    TCriticalSection::Acquire();
    if (IsDebugging()) DebugLog(LockChannel, "end   acquire " + Name(), 0);
}

void TxomCriticalSection::Release() {
    if (!IsDebugging()) {
        TCriticalSection::Release();
        return;
    }
    DebugLog(LockChannel, "begin release " + Name(), 0);
    TCriticalSection::Release();
    if (IsDebugging()) DebugLog(LockChannel, "end   release " + Name(), 0);
}

} // namespace zf
