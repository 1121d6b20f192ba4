/*
 * Runs real worker threads to check how they start, pause, terminate, synchronise with the main
 * thread and are freed, and which trace lines this leaves. A worker gets its work as a function,
 * or null, along with a flag that says whether it is created suspended. The test body plays the
 * main thread: it starts workers, waits for them and frees those that do not free themselves.
 * Events, atomics and joins order the steps between threads. The last test covers the locked list
 * by itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "framework/tests/test_worker.h"
#include "framework/tests/xom_fixtures.h"
#include "framework/thread_vars.h"
#include "framework/trace.h"
#include "framework/xom_thread.h"
#include "rtl/sync_objects.h"
#include "rtl/tests/bounded_wait.h"

namespace zf {

using xomtest::TTestWorker;
using xomtest::TTraceCapture;

namespace {

// Runs until told to end; its Sleep is also where it pauses.
void RunUntilTerminated(TTestWorker* self) {
    // Sleep returns true once the thread is terminated and false when the time has run out, so an
    // elapsed wait merely starts the next round.
    while (!self->Sleep(10000)) {
    }
}

// The lines of capture that end with text.
std::vector<std::string> LinesEndingWith(const TTraceCapture& capture, const std::string& text) {
    // Matching the end skips the leading label, whose thread id differs from run to run.
    std::vector<std::string> found;
    for (const std::string& line : capture.Lines())
        if (line.ends_with(text)) found.push_back(line);
    return found;
}

} // namespace

TEST(XomThread, LifecycleIsTracedWithTheThreadsLabel) {
    TThreadID id = 0;
    {
        TTraceCapture capture;
        // Created suspended, so that the caption is in place before the worker traces its first
        // line.
        auto* worker = Create<TTestWorker>(true, [](TTestWorker*) { DebugLog("Test", "working", 1); });
        worker->SetCaption("Worker");
        EXPECT_EQ(worker->RunCritical()->Name(), "TTestWorker.RunCritical");
        worker->Resume();
        id = worker->ThreadID();
        worker->WaitFor();
        // Freed while the capture is still active, because the destroy line is checked below.
        worker->Free();

        // With thread id 42 this reads "#42Worker[TTestWorker] ". Lines traced on the worker's own
        // thread carry it.
        const std::string label = "#" + std::to_string(id) + "Worker[TTestWorker] ";
        // Created suspended, so the creation line has no thread id yet.
        EXPECT_EQ(LinesEndingWith(capture, " create TTestWorker [0]").size(), 1u);
        auto begin = LinesEndingWith(capture, " Begin execute TTestWorker");
        ASSERT_EQ(begin.size(), 1u);
        EXPECT_TRUE(begin[0].starts_with("xomThread - " + label)) << begin[0];
        auto work = LinesEndingWith(capture, " working");
        ASSERT_EQ(work.size(), 1u);
        EXPECT_TRUE(work[0].starts_with("Test -    " + label)) << work[0];
        EXPECT_EQ(LinesEndingWith(capture, " End execute TTestWorker").size(), 1u);
        auto destroy = LinesEndingWith(capture, " destroy TTestWorker");
        ASSERT_EQ(destroy.size(), 1u);
        // Written by the main thread: no framework label.
        EXPECT_TRUE(destroy[0].starts_with("xomThread - #" + std::to_string(GetCurrentThreadID()) + " "));
    }
    {
        // Started at once: the creation line names the running thread.
        TTraceCapture capture;
        auto* worker = Create<TTestWorker>(false, nullptr);
        id = worker->ThreadID();
        worker->WaitFor();
        worker->Free();
        EXPECT_EQ(LinesEndingWith(capture, " create TTestWorker [" + std::to_string(id) + "]").size(), 1u);
    }
}

TEST(XomThread, FoundByThreadIdOnlyWhileAlive) {
    EXPECT_EQ(CurrentxomThread(), nullptr) << "the main thread";
    TThreadID plainId = 0;
    // Starts non-null, so that finding null later proves the thread stored its result. The pointer
    // is compared, not dereferenced.
    TxomThread* seenFromPlain = reinterpret_cast<TxomThread*>(1);
    std::thread plain([&] {
        plainId = GetCurrentThreadID();
        seenFromPlain = CurrentxomThread();
    });
    plain.join();
    EXPECT_EQ(seenFromPlain, nullptr);
    EXPECT_EQ(FindxomThread(plainId), nullptr);

    TxomThread* seenInside = nullptr;
    TxomThread* foundInside = nullptr;
    auto* worker = Create<TTestWorker>(true, [&](TTestWorker* self) {
        seenInside = CurrentxomThread();
        foundInside = FindxomThread(self->ThreadID());
    });
    EXPECT_EQ(FindxomThread(0), nullptr) << "a thread not started has no id to be found by";
    worker->Start();
    worker->WaitFor();
    TThreadID id = worker->ThreadID();
    EXPECT_EQ(seenInside, worker);
    EXPECT_EQ(foundInside, worker);
    // The work is over, yet the worker stays listed until it is freed.
    EXPECT_EQ(FindxomThread(id), worker);
    worker->Free();
    EXPECT_EQ(FindxomThread(id), nullptr);
}

TEST(XomThread, SynchronizeRunsOnTheMainThreadWhileItPumps) {
    TTraceCapture capture;
    std::atomic<int> onMain = 0;
    bool raisedBack = false;
    // Each worker makes three synchronised calls: one counted, one that throws, one counted again.
    // Two workers give 2 x 2 = 4 in onMain, 2 x 3 = 6 begin lines and 2 x 2 = 4 end lines.
    auto work = [&](TTestWorker* self) {
        self->Synchronize([&] {
            if (IsMainThread()) ++onMain;
        });
        try {
            // Thrown on the main thread, the exception must surface in the worker that asked for
            // the call, not in the loop that pumps.
            self->Synchronize([] { throw EConvertError("from the main thread"); });
        } catch (const EConvertError& e) {
            raisedBack = std::string(e.Message()) == "from the main thread";
        }
        // The global lock was left after the failure: the next synchronisation goes through.
        self->Synchronize([&] {
            if (IsMainThread()) ++onMain;
        });
    };
    auto* first = Create<TTestWorker>(false, work);
    auto* second = Create<TTestWorker>(false, work);
    // The main loop of a test: pump until both are done.
    while (!first->Finished() || !second->Finished()) CheckSynchronize(10);
    first->Free();
    second->Free();
    EXPECT_EQ(onMain, 4);
    EXPECT_TRUE(raisedBack);
    EXPECT_EQ(LinesEndingWith(capture, " Begin synchronize TTestWorker").size(), 6u);
    EXPECT_EQ(LinesEndingWith(capture, " End   synchronize TTestWorker").size(), 4u) << "none after a failure";

    // On the main thread itself the call runs at once.
    auto* idle = Create<TTestWorker>(true, nullptr);
    bool ran = false;
    // The worker was not started: what counts is the calling thread, not the state of the worker.
    idle->Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
    idle->Free();
}

TEST(XomThread, TerminateAllStopsRunningPausedAndUnstartedThreads) {
    auto* running1 = Create<TTestWorker>(false, RunUntilTerminated);
    auto* running2 = Create<TTestWorker>(false, RunUntilTerminated);
    auto* paused = Create<TTestWorker>(false, RunUntilTerminated);
    // A suspended thread stops inside Sleep, so this one still gets into its work and the wait on
    // Ran below can succeed.
    paused->Suspend();
    auto* unstarted = Create<TTestWorker>(true, RunUntilTerminated);
    EXPECT_TRUE(paused->Suspended());
    EXPECT_TRUE(unstarted->Suspended());
    // The started ones must be inside their work before the command, or they would end without running it.
    ASSERT_TRUE(threadtest::SleepUntil([&] { return running1->Ran && running2->Ran && paused->Ran; }));

    // Other commands leave them alone; the terminate command matches in any letter case.
    RunningThreads()->Notification("Application.Start");
    for (auto* t : {running1, running2, paused, unstarted}) EXPECT_FALSE(t->Terminated());
    RunningThreads()->Notification("APPLICATION.terminate");

    for (auto* t : {running1, running2, paused, unstarted}) {
        t->WaitFor(); // would hang if any were left running or suspended
        EXPECT_TRUE(t->Finished());
        EXPECT_TRUE(t->Terminated());
    }
    EXPECT_TRUE(running1->Ran);
    EXPECT_FALSE(unstarted->Ran) << "terminated before it started: its work never runs";
    for (auto* t : {running1, running2, paused, unstarted}) t->Free();

    // The hook the notifier calls does the same.
    auto* another = Create<TTestWorker>(false, RunUntilTerminated);
    // Whether the work has begun by now does not matter, as only the end of the thread is checked.
    TerminateAllxomThreads();
    another->WaitFor();
    another->Free();
}

TEST(XomThread, SuspendPausesAtSleepUntilResume) {
    TSimpleEvent started;
    TSimpleEvent go;
    std::atomic<bool> passed = false;
    auto* worker = Create<TTestWorker>(false, [&](TTestWorker* self) {
        started.SetEvent();
        go.WaitFor();
        // A time of 0 would let a running thread straight through, so it is the suspension that
        // holds it here.
        self->Sleep(0);
        passed = true;
    });
    started.WaitFor();
    // The worker has signalled and is held by go, so it is suspended before it can reach Sleep.
    // Setting go first could let it slip through.
    worker->Suspend();
    EXPECT_TRUE(worker->Suspended());
    go.SetEvent();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(passed) << "a paused thread waits in Sleep";
    worker->Resume();
    EXPECT_FALSE(worker->Suspended());
    worker->WaitFor();
    EXPECT_TRUE(passed);
    worker->Free();
}

TEST(XomThread, TerminationSignals) {
    bool terminating = false;
    // IsTerminated takes this query into account, while Terminated reports the worker's own flag.
    // The function refers to a local variable, so it has to be removed before the test returns.
    SetApplicationTerminatingQuery([&] { return terminating; });
    auto* worker = Create<TTestWorker>(true, nullptr);
    EXPECT_FALSE(worker->IsTerminated());
    terminating = true;
    EXPECT_TRUE(worker->IsTerminated()) << "the application is ending";
    EXPECT_FALSE(worker->Terminated());
    SetApplicationTerminatingQuery(nullptr);

    worker->ForceTerminate();
    EXPECT_FALSE(worker->Terminated()) << "not started: nothing to terminate";
    worker->Free();

    // Sleep on another thread's object waits for its termination, not its time.
    auto* sleeper = Create<TTestWorker>(false, [](TTestWorker* self) { EXPECT_TRUE(self->Sleep(60000)); });
    sleeper->ForceTerminate();
    sleeper->WaitFor();
    sleeper->Free();
}

TEST(XomThread, WaitForTimedCountsInStepsOf50) {
    TTraceCapture capture;
    auto* worker = Create<TTestWorker>(false, RunUntilTerminated);
    // Time is counted in steps of 50 until the limit is reached: 50, 100, 150 for 120. The result
    // is the counted time and can exceed the limit.
    EXPECT_EQ(worker->WaitForTimed(120), 150);
    EXPECT_EQ(LinesEndingWith(capture, " begin WaitForTimed TTestWorker [" + std::to_string(worker->ThreadID()) + "]")
                  .size(),
              1u);
    EXPECT_EQ(LinesEndingWith(capture, " end WaitForTimed TTestWorker [" + std::to_string(worker->ThreadID()) + "]")
                  .size(),
              1u);
    // A timed wait that runs out leaves the worker running, so it still has to be terminated.
    worker->Terminate();
    worker->WaitFor();
    EXPECT_EQ(worker->WaitForTimed(5000), 0) << "a finished thread is not waited for";
    worker->Free();
}

TEST(XomThread, WaitForRunCritical) {
    std::atomic<bool> returned = false;
    auto* worker = Create<TTestWorker>(true, [&](TTestWorker* self) {
        self->WaitForRunCritical(); // held by the main thread, but the thread itself does not wait
        returned = true;
    });
    // The main thread holds the lock for the worker's whole run. If the worker's own call waited
    // for it, WaitFor below would not return.
    worker->RunCritical()->Enter();
    worker->WaitForRunCritical(); // suspended: at once
    worker->Start();
    worker->WaitFor();
    worker->RunCritical()->Leave();
    EXPECT_TRUE(returned);

    // Another thread's call waits until the holder leaves.
    worker->RunCritical()->Enter();
    std::atomic<bool> waited = false;
    std::thread other([&] {
        worker->WaitForRunCritical();
        waited = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(waited);
    worker->RunCritical()->Leave();
    other.join();
    EXPECT_TRUE(waited);
    worker->Free();
}

TEST(XomThread, COMFlagPairs) {
    auto* worker = Create<TTestWorker>(true, nullptr);
    // The setting is on by default. InitCOM raises the flag when it is on and leaves it clear when
    // it is off; DoneCOM clears it.
    EXPECT_TRUE(worker->UseCoInitialize());
    worker->InitCOM();
    EXPECT_TRUE(worker->COMInitialized());
    worker->DoneCOM();
    EXPECT_FALSE(worker->COMInitialized());
    worker->SetUseCoInitialize(false);
    worker->InitCOM();
    EXPECT_FALSE(worker->COMInitialized());
    worker->Free();
}

TEST(XomThread, FreeOnTerminateThreadLeavesTheListAndItsVars) {
    TSimpleEvent go;
    TThreadID id = 0;
    auto* worker = Create<TTestWorker>(true, [&](TTestWorker*) {
        ThreadVars()->SetVar(nullptr, 4711, false);
        go.WaitFor();
    });
    // Set before the start, so that the worker cannot finish without it.
    worker->SetFreeOnTerminate(true);
    worker->Start();
    // Read while the worker is still held by go. Once go is set the worker may free itself at any
    // moment, so the pointer must not be used again and the id stands in for it.
    id = worker->ThreadID();
    go.SetEvent();
    // It frees itself; the main thread only watches the list.
    while (FindxomThread(id) != nullptr) CheckSynchronize(10);
    // The variable was stored under the thread's id and must be gone once the thread has left the
    // list.
    EXPECT_EQ(ThreadVars()->Find(id, 4711), nullptr);
}

TEST(XomThreadList, OperationsTakeTheNamedLock) {
    TTraceCapture capture;
    Owned<TxomThreadList> list = MakeOwned<TxomThreadList>();
    int a = 1, b = 2;
    EXPECT_EQ(list->Add(&a), 0);
    EXPECT_EQ(list->Add(&b), 1);
    EXPECT_EQ(list->IndexOf(&b), 1);
    EXPECT_EQ(list->IndexOf(&capture), -1);
    // Deleting closes the gap, so b moves from index 1 to 0.
    list->Delete(0);
    EXPECT_EQ(list->IndexOf(&b), 0);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    // Eight list calls come before this and seven acquire lines are expected, so not each call
    // takes the traced lock. As many release lines show that none keeps it.
    EXPECT_EQ(LinesEndingWith(capture, " begin acquire ThreadList.Critical").size(), 7u);
    EXPECT_EQ(LinesEndingWith(capture, " end   release ThreadList.Critical").size(), 7u);

    // Held by one thread, the list waits for it.
    list->Lock();
    std::atomic<bool> added = false;
    std::thread other([&] {
        list->Add(&a);
        added = true;
    });
    // Gives the other thread time to add if the lock did not hold it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(added);
    list->Unlock();
    other.join();
    EXPECT_EQ(list->Count(), 1);
}

} // namespace zf
