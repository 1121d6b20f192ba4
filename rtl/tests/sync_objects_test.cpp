/*
 * Exercises interlocked arithmetic, a recursive critical section, auto-reset and manual-reset
 * events, and a lock with many readers or one writer. The first test runs a Pascal program,
 * repeats its calls in C++ and compares the two printed texts, so both scripts must change
 * together, call for call. The threaded tests share one object between threads, which note what
 * they saw in atomics or captured locals. Those threads are joined before the final totals are
 * judged, so plain variables can be read there without a race.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "rtl/interlocked.h"
#include "rtl/sync_objects.h"
#include "rtl/tests/bounded_wait.h"
#include "rtl/tick.h"
#include "testkit/pascal_reference.h"

namespace zf {

namespace {

using threadtest::kPatienceMs;
using threadtest::SleepUntil;

// Pascal's writeln prints an enum value as its identifier, and this yields the same spelling. The
// table is indexed by the enum's number, so its order must follow the declaration of TWaitResult,
// and only 0 to 3 have an entry.
const char* WaitResultName(TWaitResult r) {
    static const char* const names[] = {"wrSignaled", "wrTimeout", "wrAbandoned", "wrError"};
    return names[r];
}

} // namespace

TEST(SyncReference, InterlockedAndEventsMatchFreePascal) {
    const std::string expected = testkit::RunPascal(R"(program reference;
{$mode objfpc}{$H+}
uses cthreads, SysUtils, SyncObjs;
var
  i32: LongInt;
  i64: Int64;
  ev: TEvent;
  m: TMultiReadExclusiveWriteSynchronizer;
  r1, r2, r3: Integer;
begin
  i32 := 5;
  r1 := InterlockedIncrement(i32); r2 := InterlockedDecrement(i32); r3 := InterlockedExchange(i32, 9);
  writeln('interlocked32 ', r1, ' ', r2, ' ', r3, ' ', InterlockedExchangeAdd(i32, 3), ' ', i32, ' ',
    InterlockedCompareExchange(i32, 1, 7), ' ', i32, ' ', InterlockedCompareExchange(i32, 1, 12), ' ', i32);
  i32 := High(LongInt);
  writeln('interlocked32-wrap ', InterlockedIncrement(i32), ' ', InterlockedDecrement(i32), ' ',
    InterlockedExchangeAdd(i32, -1), ' ', i32);
  i64 := High(Int64) - 1;
  writeln('interlocked64 ', InterlockedIncrement64(i64), ' ', InterlockedExchangeAdd64(i64, 1), ' ', i64, ' ',
    InterlockedExchange64(i64, -3), ' ', InterlockedCompareExchange64(i64, 4, -3), ' ', i64, ' ',
    InterlockedDecrement64(i64));
  ev := TEvent.Create(nil, False, True, '');
  writeln('event-auto ', ev.WaitFor(0), ' ', ev.WaitFor(0), ' ', ev.WaitFor(1), ' ', ev.ManualReset);
  ev.SetEvent; ev.SetEvent;
  writeln('event-auto-set-twice ', ev.WaitFor(0), ' ', ev.WaitFor(0));
  ev.SetEvent; ev.ResetEvent;
  writeln('event-auto-reset ', ev.WaitFor(0));
  ev.Free;
  ev := TEvent.Create(nil, True, False, '');
  write('event-manual ', ev.WaitFor(0));
  ev.SetEvent;
  write(' ', ev.WaitFor(0), ' ', ev.WaitFor(1));
  ev.ResetEvent;
  writeln(' ', ev.WaitFor(0), ' ', ev.ManualReset);
  ev.Free;
  with TSimpleEvent.Create do begin writeln('simple-event ', ManualReset, ' ', WaitFor(0), ' ', ClassName); Free; end;
  m := TMultiReadExclusiveWriteSynchronizer.Create;
  write('mrews ', m.BeginWrite, ' ', m.BeginWrite);
  m.BeginRead; m.EndRead; m.EndWrite; m.EndWrite;
  m.BeginRead; m.BeginRead; write(' ', m.BeginWrite); m.BeginRead; m.EndRead; m.EndWrite; m.EndRead; m.EndRead;
  try m.EndRead except on E: Exception do write(' ', E.ClassName, ': ', E.Message) end;
  try m.EndWrite except on E: Exception do write(' ', E.ClassName, ': ', E.Message) end;
  m.BeginWrite; m.BeginRead; m.EndWrite;
  try m.EndWrite except on E: Exception do write(' ', E.ClassName, ': ', E.Message) end;
  m.EndRead;
  writeln;
  m.Free;
end.
)");

    // The text grows by one state-changing call per statement because C++ does not fix the order
    // in which the operands of + are evaluated. Two WaitFor(0) calls on an auto-reset event in one
    // expression could swap their results and make the comparison fail.
    std::string ours;
    auto n = [](int64_t v) { return std::to_string(v) + " "; };
    // Pascal prints a Boolean as TRUE or FALSE. Unlike n and w, this adds no trailing space, so it
    // can end a line.
    auto b = [](bool v) { return std::string(v ? "TRUE" : "FALSE"); };
    auto w = [](TWaitResult r) { return std::string(WaitResultName(r)) + " "; };
    int32_t i32 = 5;
    // Initialisers in one declaration run from left to right: r1 is 6, r2 is 5, and r3 is the old
    // value 5, with 9 left in i32.
    int32_t r1 = InterlockedIncrement(i32), r2 = InterlockedDecrement(i32), r3 = InterlockedExchange(i32, 9);
    ours += "interlocked32 " + n(r1) + n(r2) + n(r3);
    // The old value comes back, so this prints 9 and leaves 12. The exchange expecting 7 then
    // returns 12 and stores nothing, while the one expecting 12 also returns 12 but stores 1.
    ours += n(InterlockedExchangeAdd(i32, 3));
    ours += n(i32);
    ours += n(InterlockedCompareExchange(i32, 1, 7));
    ours += n(i32);
    ours += n(InterlockedCompareExchange(i32, 1, 12));
    ours += std::to_string(i32) + "\n";
    i32 = std::numeric_limits<int32_t>::max();
    // The increment wraps from 2147483647 to -2147483648 and the decrement wraps back. Adding -1
    // then returns 2147483647 and leaves 2147483646.
    ours += "interlocked32-wrap " + n(InterlockedIncrement(i32));
    ours += n(InterlockedDecrement(i32));
    ours += n(InterlockedExchangeAdd(i32, -1));
    ours += std::to_string(i32) + "\n";
    int64_t i64 = std::numeric_limits<int64_t>::max() - 1;
    ours += "interlocked64 " + n(InterlockedIncrement64(i64));
    // The increment above reached the largest Int64, so this returns that maximum and wraps i64 to
    // the minimum. The later calls return the minimum, then -3 (which matches and stores 4), and
    // the last decrement gives 3.
    ours += n(InterlockedExchangeAdd64(i64, 1));
    ours += n(i64);
    ours += n(InterlockedExchange64(i64, -3));
    ours += n(InterlockedCompareExchange(i64, 4, -3));
    ours += n(i64);
    ours += std::to_string(InterlockedDecrement(i64)) + "\n";
    {
        TEvent ev(nullptr, false, true, "");
        // The event starts out set. The first wait consumes that signal, so the second and third
        // time out, the third after one millisecond.
        ours += "event-auto " + w(ev.WaitFor(0));
        ours += w(ev.WaitFor(0));
        ours += w(ev.WaitFor(1)) + b(ev.ManualReset()) + "\n";
        ev.SetEvent();
        ev.SetEvent();
        // Sets do not add up: two in a row leave one signal, so the first wait succeeds and the
        // second times out.
        ours += "event-auto-set-twice " + w(ev.WaitFor(0));
        ours += WaitResultName(ev.WaitFor(0)) + std::string("\n");
        ev.SetEvent();
        ev.ResetEvent();
        ours += "event-auto-reset " + std::string(WaitResultName(ev.WaitFor(0))) + "\n";
    }
    {
        // Manual reset, initially unset. After SetEvent both waits succeed because a wait does not
        // consume the signal, and only ResetEvent makes the last one time out.
        auto ev = MakeOwned<TEvent>(true, false);
        ours += "event-manual " + w(ev->WaitFor(0));
        ev->SetEvent();
        ours += w(ev->WaitFor(0));
        ours += w(ev->WaitFor(1));
        ev->ResetEvent();
        ours += w(ev->WaitFor(0)) + b(ev->ManualReset()) + "\n";
    }
    {
        auto ev = MakeOwned<TSimpleEvent>();
        ours += "simple-event " + b(ev->ManualReset()) + " " + w(ev->WaitFor(0)) + ev->ClassName() + "\n";
    }
    {
        auto m = MakeOwned<TMultiReadExclusiveWriteSynchronizer>();
        // Adds the error's class and message to the current line, in the format of the Pascal
        // except branches. A call that raises nothing adds nothing, so a missing refusal shows up
        // as a difference in the text.
        auto attempt = [&](auto f) {
            try {
                f();
            } catch (const Exception& e) {
                ours += std::string(" ") + e.ClassName() + ": " + e.Message();
            }
        };
        ours += "mrews " + b(m->BeginWrite());
        ours += " " + b(m->BeginWrite());
        // The writer may read inside its own write lock. Both EndWrite calls are needed, since
        // BeginWrite was entered twice.
        m->BeginRead();
        m->EndRead();
        m->EndWrite();
        m->EndWrite();
        // Two nested reads by one thread still count as a single reader, which is what lets the
        // BeginWrite below succeed without waiting for itself.
        m->BeginRead();
        m->BeginRead();
        ours += " " + b(m->BeginWrite()); // the sole reader becomes the writer
        m->BeginRead();
        m->EndRead();
        m->EndWrite();
        // These two calls pay back the two reads taken before the upgrade; the third read was
        // already closed inside the write lock. Nothing is held afterwards, so the next two
        // attempts are unbalanced on purpose.
        m->EndRead();
        m->EndRead();
        attempt([&] { m->EndRead(); });
        attempt([&] { m->EndWrite(); });
        m->BeginWrite();
        m->BeginRead();
        m->EndWrite(); // still reading
        attempt([&] { m->EndWrite(); });
        m->EndRead();
        ours += "\n";
    }
    EXPECT_EQ(ours, expected);
}

// Four threads make 10000 rounds each, so the counter must reach 40000 and the total, growing by 3
// a round, 120000. Both are plain integers, and a single lost update would leave a smaller number.
TEST(Interlocked, ConcurrentUpdatesAreNeverLost) {
    int32_t counter = 0;
    int64_t total = 0;
    int32_t claimed = 0;
    std::atomic<int> claims = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                InterlockedIncrement(counter);
                InterlockedExchangeAdd(total, int64_t{3});
            }
            // The call returns the value found before the exchange. Only the thread that saw 0
            // stored the 1; later ones get 1 back and count nothing.
            if (InterlockedCompareExchange(claimed, 1, 0) == 0) ++claims; // exactly one thread wins
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 40000);
    EXPECT_EQ(total, 120000);
    EXPECT_EQ(claims, 1);
}

TEST(CriticalSection, IsRecursiveForItsOwnerAndClosedToOthers) {
    auto cs = MakeOwned<TCriticalSection>();
    // Enter, TryEnter and Acquire each add one level, three in all. Other threads stay locked out
    // until Release and two Leave calls have undone them.
    cs->Enter();
    EXPECT_TRUE(cs->TryEnter()); // again, by the same thread
    cs->Acquire();
    // The attempt needs its own thread, because the owner's TryEnter would succeed. A successful
    // attempt is undone on that same thread, as the section belongs to the thread that entered it,
    // and the join makes got readable afterwards.
    auto tryFromOtherThread = [&] {
        bool got = false;
        std::thread other([&] {
            got = cs->TryEnter();
            if (got) cs->Leave();
        });
        other.join();
        return got;
    };
    EXPECT_FALSE(tryFromOtherThread());
    cs->Release();
    cs->Leave();
    EXPECT_FALSE(tryFromOtherThread()); // still entered once
    cs->Leave();
    EXPECT_TRUE(tryFromOtherThread());
}


// A thread that ended holding the section leaves it held: the threads after it (which the system gives the
// dead thread's stack and thread-local block again) neither enter it again as its holder nor leave it.
TEST(CriticalSection, ThreadsAfterADeadHolderNeitherEnterNorLeaveIt) {
    TCriticalSection cs;
    // The thread ends without leaving, and the join guarantees that it is gone before the first
    // round starts.
    std::thread([&] { cs.Enter(); }).join();
    for (int round = 0; round < 8; ++round) {
        // Both flags start at the wrong answer, so a round passes only if its thread really set
        // them.
        bool entered = true, leaveRefused = false;
        std::thread([&] {
            entered = cs.TryEnter();
            // The exception has to be caught on this thread, since one that escapes a thread
            // function terminates the whole program.
            try {
                cs.Leave();
            } catch (const EInvalidOperation&) {
                leaveRefused = true;
            }
        }).join();
        EXPECT_FALSE(entered) << "round " << round;
        EXPECT_TRUE(leaveRefused) << "round " << round;
    }
    EXPECT_FALSE(cs.TryEnter()); // still held by the dead thread
    EXPECT_THROW(cs.Leave(), EInvalidOperation);
}
// Four threads with 5000 rounds each must bring the plain counter to exactly 20000. The atomic
// count of holders catches an overlap even when no increment happens to be lost.
TEST(CriticalSection, ExcludesOtherThreads) {
    TCriticalSection cs;
    int counter = 0; // plain: only the lock protects it
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                cs.Enter();
                if (++inside != 1) overlapped = true;
                cs.Enter(); // nested entries by the holder
                ++counter;
                cs.Leave();
                // Lowered while the section is still held. After the outer Leave, the next holder
                // could already have counted itself and would see 2.
                --inside;
                cs.Leave();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 20000);
    EXPECT_FALSE(overlapped);
}

TEST(CriticalSection, WaitersHeldLongerThanTheirSpinSleepAndAllWake) {
    // The holder keeps the section far longer than a waiter spins, so every waiter goes to sleep; each
    // release must wake one of them, or the join below never returns.
    TCriticalSection cs;
    std::atomic<int> entered = 0;
    std::atomic<int> started = 0;
    // Taken before any waiter exists, so none of them can get in early.
    cs.Enter();
    std::vector<std::thread> waiters;
    for (int t = 0; t < 3; ++t)
        waiters.emplace_back([&] {
            ++started;
            cs.Enter();
            ++entered;
            std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the next waiter sleeps meanwhile
            cs.Leave();
        });
    // Each waiter raises started just before it calls Enter. The pause below then gives all three
    // time to use up their spinning and fall asleep.
    while (started.load() < 3)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(entered.load(), 0);
    // This one Leave admits the first waiter; the others depend on the Leave of the waiter before
    // them.
    cs.Leave();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(entered.load(), 3);
    EXPECT_TRUE(cs.TryEnter()); // free again
    cs.Leave();
}

TEST(Event, AutoResetReleasesOneWaiterPerSet) {
    TEvent ev(false, false);
    std::atomic<int> released = 0;
    std::atomic<int> timedOut = 0;
    std::vector<std::thread> waiters;
    for (int t = 0; t < 3; ++t)
        waiters.emplace_back([&] {
            if (ev.WaitFor(kPatienceMs) == wrSignaled)
                ++released;
            else
                ++timedOut;
        });
    ev.SetEvent();
    // The first signal must be taken before the next set, because setting an event that is already
    // set adds nothing, and two waiters would then share one signal. A waiter that starts late
    // still finds the event set.
    ASSERT_TRUE(SleepUntil([&] { return released == 1; }));
    ev.SetEvent();
    ASSERT_TRUE(SleepUntil([&] { return released == 2; }));
    EXPECT_EQ(ev.WaitFor(0), wrTimeout); // each set was taken by one waiter
    ev.SetEvent();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released, 3);
    // Separates a waiter that was released from one that merely ran out of patience.
    EXPECT_EQ(timedOut, 0);
    EXPECT_EQ(ev.WaitFor(0), wrTimeout);
}

// One set must let all four threads through, including any that begin to wait only afterwards, and
// the event must still be set at the end.
TEST(Event, ManualResetReleasesEveryWaiterAndStaysSet) {
    TSimpleEvent ev;
    std::atomic<int> released = 0;
    std::vector<std::thread> waiters;
    for (int t = 0; t < 4; ++t)
        waiters.emplace_back([&] {
            if (ev.WaitFor(kPatienceMs) == wrSignaled) ++released;
        });
    ev.SetEvent();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released, 4);
    EXPECT_EQ(ev.WaitFor(0), wrSignaled);
}

// A default-constructed event starts unset. Both a mere poll with 0 and a real wait of 5
// milliseconds must end in a timeout.
TEST(Event, WaitEndsWithTimeoutWhenNeverSet) {
    TEvent ev;
    EXPECT_EQ(ev.WaitFor(0), wrTimeout);
    EXPECT_EQ(ev.WaitFor(5), wrTimeout);
    TEvent autoEv(false, false);
    EXPECT_EQ(autoEv.WaitFor(5), wrTimeout);
}

// Two writers with 500 rounds each must bring a and b to 1000. The pair is plain data, so a reader
// that saw them differ would have been let in during a write.
TEST(MultiReadExclusiveWrite, WritersExcludeEveryoneReadersShare) {
    auto m = MakeOwned<TMultiReadExclusiveWriteSynchronizer>();
    int a = 0, b = 0; // written together under the write lock
    std::atomic<int> writers = 0;
    std::atomic<int> readers = 0;
    std::atomic<bool> broken = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                m->BeginWrite();
                // Both counts change only while the lock is held, so a writer must find itself
                // alone: one writer, no readers.
                if (++writers != 1 || readers != 0) broken = true;
                ++a;
                ++b;
                --writers;
                m->EndWrite();
            }
        });
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                m->BeginRead();
                ++readers;
                if (writers != 0 || a != b) broken = true;
                // If this queued behind the waiting writer, the writer would wait for this
                // thread's outer read and this thread for the writer, and the joins would never
                // return.
                m->BeginRead(); // nested reads pass even while a writer waits
                --readers;
                m->EndRead();
                m->EndRead();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_FALSE(broken);
    EXPECT_EQ(a, 1000);
    EXPECT_EQ(b, 1000);
}

} // namespace zf
