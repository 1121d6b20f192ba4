#pragma once
// The named synchronisation objects of the runtime: a recursive critical section, events and the
// many-readers-or-one-writer lock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "rtl/main_queue.h"
#include "rtl/object.h"

namespace zf {

// A wait without time limit.
constexpr uint32_t INFINITE = 0xFFFFFFFF;

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

class TSynchroObject : public TObject {
    ZF_CLASS(TSynchroObject, TObject)
public:
    virtual void Acquire() {}
    virtual void Release() {}
    // The standard names, so that std::lock_guard and std::unique_lock hold any of them for a scope.
    void lock() { Acquire(); }
    void unlock() { Release(); }
};

// Recursive: the thread that holds it may enter again, and leaves as often as it entered.
class TCriticalSection : public TSynchroObject {
    ZF_CLASS(TCriticalSection, TSynchroObject)
public:
    // The free, unshared case is inline: queues and services take their locks several times an element.
    void Acquire() override {
        const uint64_t self = CurrentOwner();
        if (FOwner.load(std::memory_order_relaxed) == self) {
            ++FDepth;
            return;
        }
        int expected = 0;
        if (!FState.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
            Wait();
        FOwner.store(self, std::memory_order_relaxed);
        FDepth = 1;
    }
    // Only the holder may leave: another thread's Release raises EInvalidOperation and changes nothing.
    void Release() override {
        if (FOwner.load(std::memory_order_relaxed) != CurrentOwner()) [[unlikely]]
            NotHeld();
        if (--FDepth > 0) return;
        FOwner.store(0, std::memory_order_relaxed);
        if (FState.exchange(0, std::memory_order_release) == 2) Wake();
    }
    void Enter() { Acquire(); }
    void Leave() { Release(); }
    // Enters when no other thread holds the section; never waits.
    bool TryEnter();

private:
    // A serial number per thread, never given twice: a new thread that reuses a dead thread's stack or
    // thread-local block is not taken for the holder of what that thread left held. Cheaper to get than
    // the thread's identifier.
    static uint64_t CurrentOwner() {
        static thread_local uint64_t serial = 0;
        if (serial == 0) [[unlikely]]
            serial = NextThreadSerial();
        return serial;
    }
    static uint64_t NextThreadSerial();
    [[noreturn]] static void NotHeld();
    // Held briefly by many threads (queues, services): a waiter first spins a little, since putting a
    // thread to sleep and waking it costs far more than the work done under the lock.
    void Wait();
    void Wake();

    // 0 free, 1 held, 2 held and a thread may sleep on it.
    std::atomic<int> FState = 0;
    std::atomic<uint64_t> FOwner = 0;
    int FDepth = 0;
};

// An event a thread waits for until another sets it. A manual-reset event stays set, releasing every
// waiter, until ResetEvent; an auto-reset event releases one waiter and resets itself.
class TEventObject : public TSynchroObject {
    ZF_CLASS(TEventObject, TSynchroObject)
public:
    explicit TEventObject(bool manualReset = true, bool initialState = false);
    // The runtime's form; attributes and name have no meaning here and are ignored.
    TEventObject(void* eventAttributes, bool manualReset, bool initialState, const std::string& name);
    // Threads still waiting are released with wrAbandoned.
    ~TEventObject() override;

    void SetEvent();
    void ResetEvent();
    // wrSignaled once set, wrTimeout when the time ran out first, wrAbandoned when the event was destroyed
    // during the wait. A timeout of 0 only looks; INFINITE waits without limit.
    TWaitResult WaitFor(uint32_t timeoutMs = INFINITE);
    bool ManualReset() const { return FManualReset; }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FManualReset;
    bool FIsSet;
    bool FDestroying = false;
    int FWaiters = 0;
};

using TEvent = TEventObject;

// A manual-reset event, initially not set.
class TSimpleEvent : public TEventObject {
    ZF_CLASS(TSimpleEvent, TEventObject)
public:
    TSimpleEvent() : TEventObject(true, false) {}
};

// Many threads may read at once, or one thread write. Both locks are recursive, a writer may also read,
// and a sole reader may become the writer. Writers go first: a thread that starts reading waits while a
// writer waits. Misuse raises TMREWException.
class TMultiReadExclusiveWriteSynchronizer : public TObject {
    ZF_CLASS(TMultiReadExclusiveWriteSynchronizer, TObject)
public:
    void BeginRead();
    void EndRead();
    // Returns false when another writer had the lock first, so what was read before may have changed.
    // A reader asking to write while another writer waits would wait for ever: it raises instead.
    bool BeginWrite();
    void EndWrite();

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    TThreadID FWriter = 0;    // holds the write lock, or waits for the readers to leave
    int FWriteDepth = 0;      // recursive BeginWrite calls of FWriter
    int FWriteRequests = 0;   // threads holding or waiting for the write lock
    std::unordered_map<TThreadID, int> FReadDepth;
};

} // namespace zf
