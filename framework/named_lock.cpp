#include "framework/named_lock.h"

#include "framework/trace.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomCriticalSection)

namespace {
constexpr const char* Channel = "xomCriticalSection";
}

void TxomCriticalSection::Acquire() {
    if (IsDebugging()) DebugLog(Channel, "begin acquire " + FName, 0);
    TCriticalSection::Acquire();
    if (IsDebugging()) DebugLog(Channel, "end   acquire " + FName, 0);
}

void TxomCriticalSection::Release() {
    if (IsDebugging()) DebugLog(Channel, "begin release " + FName, 0);
    TCriticalSection::Release();
    if (IsDebugging()) DebugLog(Channel, "end   release " + FName, 0);
}

} // namespace zf
