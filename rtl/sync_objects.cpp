/*
 * Provides the contended side of a futex-based recursive lock, plus events and a
 * many-readers-or-one-writer lock built on a mutex and a condition variable. The lock's
 * uncontended path is inline in the header; Acquire comes here when its first try at FState fails,
 * and Release when FState says somebody may sleep. Events and the reader-writer lock guard their
 * changing fields with FLock and sleep on a single FChanged, so a change that can make a waiting
 * predicate true has to be followed by a notify.
 */
#include "rtl/sync_objects.h"

#include <chrono>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "rtl/cpu_relax.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TSynchroObject)
ZF_IMPLEMENT_CLASS(TCriticalSection)
ZF_IMPLEMENT_CLASS(TEventObject)
ZF_IMPLEMENT_CLASS(TSimpleEvent)
ZF_IMPLEMENT_CLASS(TMultiReadExclusiveWriteSynchronizer)

// --- TCriticalSection ---------------------------------------------------------------------------

namespace {

// About a microsecond of trying before sleeping.
constexpr int kSpins = 100;

// The kernel lets the thread sleep only if the word still equals value, so a release just before
// the call isn't missed. It may also return early, hence the caller's loop.
void FutexWait(std::atomic<int>* word, int value) {
    syscall(SYS_futex, reinterpret_cast<int*>(word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void FutexWake(std::atomic<int>* word) {
    syscall(SYS_futex, reinterpret_cast<int*>(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

} // namespace

// Takes FState but leaves FOwner and FDepth to Acquire. With A holding at 1, B's exchange gets 1,
// leaves 2 and B sleeps; A's release swaps in 0, sees 2 and wakes B, whose next exchange gets 0. B
// holds with 2, not 1, since others may still sleep.
void TCriticalSection::Wait() {
    for (int i = 0; i < kSpins; ++i) {
        CpuRelax();
        int expected = 0;
        // The plain load keeps spinning threads from writing to the shared word while it is held.
        if (FState.load(std::memory_order_relaxed) == 0 &&
            FState.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
            return;
    }
    // Marked as waited for, so that the holder wakes a sleeper when it leaves.
    while (FState.exchange(2, std::memory_order_acquire) != 0)
        FutexWait(&FState, 2);
}

void TCriticalSection::Wake() {
    FutexWake(&FState);
}

uint64_t TCriticalSection::NextThreadSerial() {
    // Counting starts at 1, because 0 stands for no owner in FOwner and for not yet numbered in
    // CurrentOwner.
    static std::atomic<uint64_t> last = 0;
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TCriticalSection::NotHeld() {
    throw EInvalidOperation("A critical section was left by a thread that does not hold it");
}

bool TCriticalSection::TryEnter() {
    const uint64_t self = CurrentOwner();
    if (FOwner.load(std::memory_order_relaxed) == self) {
        ++FDepth;
        return true;
    }
    int expected = 0;
    if (!FState.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
        return false;
    FOwner.store(self, std::memory_order_relaxed);
    FDepth = 1;
    return true;
}

// --- TEventObject -------------------------------------------------------------------------------

TEventObject::TEventObject(bool manualReset, bool initialState) : FManualReset(manualReset), FIsSet(initialState) {}

TEventObject::TEventObject(void*, bool manualReset, bool initialState, const std::string&)
    : TEventObject(manualReset, initialState) {}

TEventObject::~TEventObject() {
    std::unique_lock lock(FLock);
    FDestroying = true;
    FChanged.notify_all();
    // The waiters still use the lock and the condition; let them leave first.
    FChanged.wait(lock, [this] { return FWaiters == 0; });
}

void TEventObject::SetEvent() {
    std::lock_guard lock(FLock);
    FIsSet = true;
    if (FManualReset)
        FChanged.notify_all();
    else
        FChanged.notify_one();
}

void TEventObject::ResetEvent() {
    std::lock_guard lock(FLock);
    FIsSet = false;
}

TWaitResult TEventObject::WaitFor(uint32_t timeoutMs) {
    std::unique_lock lock(FLock);
    if (FDestroying) return wrAbandoned;
    ++FWaiters;
    auto released = [this] { return FIsSet || FDestroying; };
    if (timeoutMs == INFINITE)
        FChanged.wait(lock, released);
    else
        FChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), released);
    // Read before the reset below, which uses up the signal of an auto-reset event; two SetEvent
    // calls before a wait therefore release one waiter, not two.
    bool wasSet = FIsSet;
    if (!FManualReset) FIsSet = false;
    TWaitResult result = FDestroying ? wrAbandoned : wasSet ? wrSignaled : wrTimeout;
    // The last waiter out wakes the destructor, which sleeps on the same condition until FWaiters
    // is 0.
    if (--FWaiters == 0 && FDestroying) FChanged.notify_all();
    return result;
}

// --- TMultiReadExclusiveWriteSynchronizer --------------------------------------------------------

void TMultiReadExclusiveWriteSynchronizer::BeginRead() {
    TThreadID me = GetCurrentThreadID();
    std::unique_lock lock(FLock);
    auto it = FReadDepth.find(me);
    // A nested read must not wait for a pending writer, which itself waits for this thread's entry
    // to go.
    if (it != FReadDepth.end()) {
        ++it->second;
        return;
    }
    // The writer reads freely; other threads give way to writers, active or waiting.
    if (FWriter != me) FChanged.wait(lock, [this] { return FWriteRequests == 0; });
    FReadDepth[me] = 1;
}

void TMultiReadExclusiveWriteSynchronizer::EndRead() {
    TThreadID me = GetCurrentThreadID();
    std::lock_guard lock(FLock);
    auto it = FReadDepth.find(me);
    if (it == FReadDepth.end()) throw TMREWException("EndRead called before BeginRead");
    if (--it->second == 0) {
        FReadDepth.erase(it);
        FChanged.notify_all();
    }
}

bool TMultiReadExclusiveWriteSynchronizer::BeginWrite() {
    TThreadID me = GetCurrentThreadID();
    std::unique_lock lock(FLock);
    if (FWriter == me) {
        ++FWriteDepth;
        return true;
    }
    bool first = FWriter == 0;
    // The writer ahead waits for this thread's read lock to go, which would never happen.
    if (!first && FReadDepth.contains(me)) throw TMREWException("Deadlock detected");
    ++FWriteRequests;
    FChanged.wait(lock, [this] { return FWriter == 0; });
    // Claimed before the readers have left, so that later writers queue behind. If threads 7 and 9
    // read and 7 asks to write, it waits here until only its own entry is left.
    FWriter = me;
    FChanged.wait(lock, [this, me] {
        return FReadDepth.empty() || (FReadDepth.size() == 1 && FReadDepth.contains(me));
    });
    FWriteDepth = 1;
    return first;
}

void TMultiReadExclusiveWriteSynchronizer::EndWrite() {
    TThreadID me = GetCurrentThreadID();
    std::lock_guard lock(FLock);
    if (FWriter != me || FWriteDepth == 0) throw TMREWException("EndWrite called before BeginWrite");
    if (--FWriteDepth == 0) {
        FWriter = 0;
        --FWriteRequests;
        FChanged.notify_all();
    }
}

} // namespace zf
