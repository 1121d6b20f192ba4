/*
 * Exercises TThread descendants, the queue of calls for the main thread and runs on pooled system
 * threads. Most tests pass a lambda to TLambdaThread, whose Execute runs it, and report through
 * captured variables that have to outlive the thread. Queued and synchronized calls run only when
 * the main thread serves its queue, so a test that depends on them pumps with PumpUntil or waits
 * in WaitFor, while SleepUntil leaves them pending. The queue, the main thread's identity and the
 * wake hook are shared by the whole process, so a test has to put back what it changes. The first
 * test replays a Free Pascal program and compares the logs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include "rtl/sync_objects.h"
#include "rtl/tests/bounded_wait.h"
#include "rtl/thread.h"
#include "rtl/tick.h"
#include "testkit/pascal_reference.h"

namespace zf {

namespace {

using threadtest::kPatienceMs;
using threadtest::SleepUntil;

// Runs the main thread's queue until done() holds; false if that never happened.
template <class Pred>
bool PumpUntil(Pred done) {
    // Serving the queue between checks lets a thread blocked in Synchronize go on; waiting without
    // it would leave that thread stuck until patience runs out.
    return threadtest::WaitUntil(done, [] { CheckSynchronize(10); });
}

// Declared ahead because the body's type takes a reference to the class that stores it.
class TLambdaThread;
using TThreadBody = std::function<void(TLambdaThread&)>;

// A thread whose Execute is given by the test.
class TLambdaThread : public TThread {
    ZF_CLASS(TLambdaThread, TThread)
public:
    // The TThread part is constructed before FBody is set, so Execute must not begin until the
    // whole object is built, even when createSuspended is false.
    TLambdaThread(bool createSuspended, TThreadBody body) : TThread(createSuspended), FBody(std::move(body)) {}
    // Runs before the members and the TThread part are destroyed, so a true flag means that
    // destruction has begun.
    ~TLambdaThread() override {
        if (Destroyed) *Destroyed = true;
    }
    using TThread::SetPooled;
    using TThread::SetReturnValue;
    // Points to a flag outside the object, since the object itself is gone when a test looks. Null
    // means no report. It has to be set before the thread can free itself, and the flag must
    // outlive the thread.
    std::atomic<bool>* Destroyed = nullptr;

protected:
    void Execute() override { FBody(*this); }

private:
    // Holds the lambda with its captures for as long as the thread object lives, so Execute can
    // use them throughout.
    TThreadBody FBody;
};

ZF_IMPLEMENT_CLASS(TLambdaThread)

Owned<TLambdaThread> StartThread(TThreadBody body) {
    // The body may already be running before the caller's variable receives the handle, so it
    // should reach its thread through the TLambdaThread& argument and not through that variable.
    return MakeOwned<TLambdaThread>(false, std::move(body));
}

// Rethrows to find the type, trying Exception first so that its class name is kept. The pointer
// must not be null, as it is for a thread that ended normally: check FatalException before passing
// it on in such a case.
std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    } catch (const std::exception& e) {
        return std::string("std: ") + e.what();
    } catch (...) {
        return "other";
    }
}

// Restores the queue's wake hook however a test ends.
struct WakeHookGuard {
    // A hook left in place would outlive the test's local variables that it refers to.
    ~WakeHookGuard() { SetWakeMainThread(nullptr); }
};

} // namespace

// --- compared with Free Pascal ------------------------------------------------------------------

TEST(ThreadReference, MatchesFreePascal) {
    // The modes 0 to 4 and the order of the scenarios are repeated in C++ below; both sides have
    // to change together. StartWorker polls Finished without serving the queue, RunWorker joins
    // with WaitFor.
    const std::string expected = testkit::RunPascal(R"(program reference;
{$mode objfpc}{$H+}
uses cthreads, SysUtils, Classes;
type
  TLog = class
    procedure Step1; procedure Step2; procedure Boom; procedure Ended(Sender: TObject);
  end;
  TWorker = class(TThread)
    Mode: Integer;
    Msg: string;
    procedure Boom;
    procedure Execute; override;
  end;
var
  Log: TLog;
  Lines: string;
procedure TLog.Step1; begin Lines := Lines + '1'; end;
procedure TLog.Step2; begin Lines := Lines + '2'; end;
procedure TLog.Boom; begin raise EConvertError.Create('queued boom'); end;
procedure TLog.Ended(Sender: TObject); begin Lines := Lines + 'T'; end;
procedure TWorker.Boom; begin raise EConvertError.Create('sync boom'); end;
procedure TWorker.Execute;
begin
  case Mode of
    0: ReturnValue := 42;
    1: try Synchronize(@Boom) except on E: Exception do Msg := E.ClassName + ': ' + E.Message; end;
    2: raise EConvertError.Create('execute boom');
    3: begin Queue(@Log.Step1); Queue(@Log.Boom); Queue(@Log.Step2); end;
    4: try CheckSynchronize(0) except on E: Exception do Msg := E.ClassName + ': ' + Copy(E.Message, 1, 40); end;
  end;
end;
function StartWorker(mode: Integer): TWorker;
var n: Integer;
begin
  Result := TWorker.Create(True);
  Result.Mode := mode;
  Result.Start;
  n := 0;
  repeat Sleep(1); Inc(n) until Result.Finished or (n > 20000);
end;
function RunWorker(mode: Integer): TWorker;
begin
  Result := TWorker.Create(True);
  Result.Mode := mode;
  Result.Start;
  Result.WaitFor;
end;
var
  w: TWorker;
begin
  Log := TLog.Create;
  w := TWorker.Create(False);
  writeln('waitfor ', w.WaitFor, ' finished=', w.Finished);
  w.Free;
  Lines := '';
  TThread.Queue(nil, @Log.Step1);
  Lines := Lines + 'a';
  TThread.ForceQueue(nil, @Log.Step2);
  Lines := Lines + 'b';
  write('queue-from-main ', Lines);
  CheckSynchronize(0);
  writeln(' ', Lines);
  w := RunWorker(1);
  writeln('sync-exception ', w.Msg);
  w.Free;
  w := RunWorker(2);
  writeln('fatal ', Exception(w.FatalException).ClassName, ': ', Exception(w.FatalException).Message);
  w.Free;
  w := RunWorker(4);
  writeln('check-off-main ', w.Msg);
  w.Free;
  Lines := '';
  w := StartWorker(3);
  try CheckSynchronize(0) except on E: Exception do Lines := Lines + '[' + E.Message + ']'; end;
  CheckSynchronize(0);
  writeln('queue-exception ', Lines);
  w.Free;
  Lines := '';
  w := StartWorker(3);
  w.Free;
  CheckSynchronize(0);
  writeln('queue-after-free ', Lines);
  Lines := '';
  w := TWorker.Create(True);
  w.OnTerminate := @Log.Ended;
  w.Free;
  writeln('never-started ', Lines);
  Lines := '';
  w := TWorker.Create(True);
  w.OnTerminate := @Log.Ended;
  w.Start;
  w.WaitFor;
  writeln('onterminate ', Lines, ' finished=', w.Finished);
  w.Free;
  Log.Free;
end.
)");

    // ours gathers the finished report, lines plays the part of the Pascal variable Lines and is
    // cleared before each scenario that uses it.
    std::string ours;
    std::string lines;
    auto step1 = [&] { lines += "1"; };
    auto step2 = [&] { lines += "2"; };
    auto boom = [] { throw EConvertError("queued boom"); };
    auto ended = [&](TObject*) { lines += "T"; };
    auto worker = [&](int mode, std::string* msg) {
        // mode and msg are copied because they are parameters of worker and are gone when the
        // thread runs; the other names refer to locals of the test. msg may be null except in
        // modes 1 and 4, where the handler writes to it.
        return [&, mode, msg](TLambdaThread& self) {
            if (mode == 0) self.SetReturnValue(42);
            // Thrown outside the try block below, so it leaves Execute and ends up as
            // FatalException.
            if (mode == 2) throw EConvertError("execute boom");
            if (mode == 3) {
                self.Queue(step1);
                self.Queue(boom);
                self.Queue(step2);
            }
            try {
                if (mode == 1) self.Synchronize([] { throw EConvertError("sync boom"); });
                if (mode == 4) CheckSynchronize(0);
            } catch (const Exception& e) {
                *msg = std::string(e.ClassName()) + ": " + e.Message().substr(0, 40);
            }
        };
    };
    auto startWorker = [&](int mode, std::string* msg = nullptr) {
        auto w = MakeOwned<TLambdaThread>(true, worker(mode, msg));
        w->Start();
        // Waits without serving the queue, so the calls queued in mode 3 are still pending when
        // the worker has finished.
        EXPECT_TRUE(SleepUntil([&] { return w->Finished(); }));
        return w;
    };
    auto runWorker = [&](int mode, std::string* msg = nullptr) {
        auto w = MakeOwned<TLambdaThread>(true, worker(mode, msg));
        w->Start();
        // In mode 1 the worker blocks until the main thread runs its call. This wait can return
        // only because WaitFor serves the queue meanwhile; otherwise each thread would wait for
        // the other.
        w->WaitFor();
        return w;
    };
    std::string msg;
    {
        auto w = MakeOwned<TLambdaThread>(false, worker(0, nullptr));
        int returned = w->WaitFor();
        ours += "waitfor " + std::to_string(returned) + " finished=" + (w->Finished() ? "TRUE" : "FALSE") + "\n";
    }
    lines.clear();
    // On the main thread Queue runs the call at once while ForceQueue only stores it, so lines
    // reads "1ab" before CheckSynchronize and "1ab2" after it.
    TThread::Queue(nullptr, step1);
    lines += "a";
    TThread::ForceQueue(nullptr, step2);
    lines += "b";
    // Added in two steps because lines grows between them.
    ours += "queue-from-main " + lines;
    EXPECT_TRUE(CheckSynchronize(0)); // the runtime returns False here: see main_queue.h
    ours += " " + lines + "\n";
    // The returned handle is a temporary, freed at the end of this statement. The worker has been
    // joined by then, so msg can be read on the next line.
    runWorker(1, &msg);
    ours += "sync-exception " + msg + "\n";
    {
        auto w = runWorker(2);
        // The exception is read while w still exists, as the thread object holds it.
        ours += "fatal " + Describe(w->FatalException()) + "\n";
    }
    // The handler keeps only the first 40 characters of the message, which end inside the word
    // "thread", before the thread id that differs from run to run.
    runWorker(4, &msg);
    ours += "check-off-main " + msg + "\n";
    lines.clear();
    {
        auto w = startWorker(3);
        try {
            // Runs step1, then boom, whose exception leaves CheckSynchronize at once; step2 stays
            // in the queue.
            CheckSynchronize(0);
        } catch (const Exception& e) {
            lines += "[" + e.Message() + "]";
        }
        // Runs the step2 left over, which makes the line "1[queued boom]2".
        CheckSynchronize(0);
        ours += "queue-exception " + lines + "\n";
    }
    lines.clear();
    // Freeing the worker has to drop the calls it queued: if boom were still there, the
    // CheckSynchronize below, which has no handler around it, would throw out of the test.
    startWorker(3).reset();
    CheckSynchronize(0);
    ours += "queue-after-free " + lines + "\n";
    lines.clear();
    {
        // Freed at the end of the block without having been started. The end is reported during
        // that destruction, so the result is added only after the block.
        auto w = MakeOwned<TLambdaThread>(true, worker(0, nullptr));
        w->SetOnTerminate(ended);
    }
    ours += "never-started " + lines + "\n";
    lines.clear();
    {
        auto w = MakeOwned<TLambdaThread>(true, worker(0, nullptr));
        w->SetOnTerminate(ended);
        w->Start();
        // OnTerminate has run by the time this returns, so lines already holds "T".
        w->WaitFor();
        ours += "onterminate " + lines + " finished=" + (w->Finished() ? "TRUE" : "FALSE") + "\n";
    }
    EXPECT_EQ(ours, expected);
}

// --- running and ending -------------------------------------------------------------------------

TEST(Thread, ExecuteRunsOnItsOwnThreadAndWaitForReturnsReturnValue) {
    std::atomic<bool> sawItself = false;
    // Starts as true, so a body that never ran would fail the check below.
    std::atomic<bool> onMainThread = true;
    auto t = StartThread([&](TLambdaThread& self) {
        sawItself = TThread::CurrentThread() == &self && self.ThreadID() == GetCurrentThreadID();
        onMainThread = IsMainThread();
        self.SetReturnValue(42);
    });
    EXPECT_NE(t->ThreadID(), 0u);
    EXPECT_NE(t->ThreadID(), GetCurrentThreadID());
    EXPECT_EQ(t->WaitFor(), 42);
    // The return value stays readable after the thread has been joined.
    EXPECT_EQ(t->WaitFor(), 42); // a second wait returns at once
    EXPECT_TRUE(t->Finished());
    EXPECT_TRUE(sawItself);
    EXPECT_FALSE(onMainThread);
    EXPECT_EQ(t->FatalException(), nullptr);
    // The test's own thread is no TThread, so it has no current thread object.
    EXPECT_EQ(TThread::CurrentThread(), nullptr);
}

TEST(Thread, CreatedSuspendedWaitsForStart) {
    std::atomic<int> runs = 0;
    auto t = MakeOwned<TLambdaThread>(true, [&](TLambdaThread&) { ++runs; });
    EXPECT_TRUE(t->Suspended());
    // An id of 0 means that no system thread exists yet. WaitFor raises in this state, where
    // nothing would ever end the wait.
    EXPECT_EQ(t->ThreadID(), 0u);
    EXPECT_THROW(t->WaitFor(), EThread);
    EXPECT_EQ(runs, 0);
    t->Start();
    t->Start(); // ignored once started
    t->WaitFor();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(t->Suspended());
}

TEST(Thread, ExceptionsEscapingExecuteBecomeFatalException) {
    auto zfError = StartThread([](TLambdaThread&) { throw EStreamError("disk gone"); });
    auto stdError = StartThread([](TLambdaThread&) { throw std::runtime_error("plain"); });
    // An int has neither a class name nor a message. FatalException can carry it because it is an
    // exception_ptr and not a pointer to an Exception.
    auto anything = StartThread([](TLambdaThread&) { throw 7; });
    zfError->WaitFor();
    stdError->WaitFor();
    anything->WaitFor();
    EXPECT_EQ(Describe(zfError->FatalException()), "EStreamError: disk gone");
    EXPECT_EQ(Describe(stdError->FatalException()), "std: plain");
    EXPECT_EQ(Describe(anything->FatalException()), "other");
    EXPECT_TRUE(zfError->Finished());
}

TEST(Thread, TerminateIsObservedByExecute) {
    std::atomic<bool> looping = false;
    std::atomic<bool> sawTerminated = false;
    auto t = StartThread([&](TLambdaThread& self) {
        looping = true;
        // A deadline, so that a request to stop that gets lost fails the test instead of hanging
        // it.
        uint64_t deadline = GetTickCount64() + kPatienceMs;
        while (!self.Terminated() && GetTickCount64() < deadline) Sleep(1);
        sawTerminated = TThread::CheckTerminated();
    });
    // Without this wait Terminate might come before the body has entered its loop, and the loop's
    // reaction would go untested.
    ASSERT_TRUE(SleepUntil([&] { return looping.load(); }));
    EXPECT_FALSE(t->Terminated());
    t->Terminate();
    t->WaitFor();
    EXPECT_TRUE(sawTerminated);
    EXPECT_THROW(TThread::CheckTerminated(), EThread); // not on a TThread
}

// Keeps using its own member until terminated: freeing it must stop and join it before that member goes.
class TBusyThread : public TThread {
    ZF_CLASS(TBusyThread, TThread)
public:
    // Not created suspended, so Execute starts without a call to Start.
    TBusyThread() : TThread(false) {}
    std::atomic<bool> Running = false;

protected:
    void Execute() override {
        uint64_t deadline = GetTickCount64() + kPatienceMs;
        while (!Terminated() && GetTickCount64() < deadline) {
            // Growing and clearing the vector touches its memory on each round, so a thread that
            // outlived its members would be noticed; it is emptied once it passes 1000 entries.
            FWork.push_back(1);
            if (FWork.size() > 1000) FWork.clear();
            Running = true;
        }
    }

private:
    std::vector<int> FWork;
};

ZF_IMPLEMENT_CLASS(TBusyThread)

TEST(Thread, FreeingARunningThreadTerminatesAndJoinsIt) {
    auto t = MakeOwned<TBusyThread>();
    ASSERT_TRUE(SleepUntil([&] { return t->Running.load(); }));
    std::atomic<bool> ended = false;
    // The handler may be set while the thread is running, as long as the thread has not ended.
    t->SetOnTerminate([&](TObject*) { ended = true; });
    t.reset(); // AddressSanitizer reports it if Execute outlives the object's members
    EXPECT_TRUE(ended);
}

TEST(Thread, FreeingANeverStartedThreadSkipsExecuteButReportsTheEnd) {
    std::atomic<bool> ran = false;
    std::atomic<bool> ended = false;
    auto t = MakeOwned<TLambdaThread>(true, [&](TLambdaThread&) { ran = true; });
    // Stores whether it is on the main thread, so a true value proves both that the handler ran
    // and where.
    t->SetOnTerminate([&](TObject*) { ended = IsMainThread(); });
    t.reset();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(ended);
}

TEST(Thread, OnTerminateRunsOnTheMainThreadBeforeFinished) {
    std::atomic<bool> onMain = false;
    std::atomic<bool> finishedThen = true;
    TObject* sender = nullptr;
    auto t = MakeOwned<TLambdaThread>(true, [](TLambdaThread&) {});
    t->SetOnTerminate([&](TObject* s) {
        onMain = IsMainThread();
        sender = s;
        // Finished must still be False while the handler runs. The flag starts as true, so a
        // handler that never ran would fail the test too.
        finishedThen = t->Finished();
    });
    t->Start();
    // Pumps because the handler has to run on the main thread, and Finished becomes true only
    // after it.
    ASSERT_TRUE(PumpUntil([&] { return t->Finished(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(sender, t.get());
    EXPECT_FALSE(finishedThen);
}

TEST(Thread, FreeOnTerminateThreadFreesItselfAfterOnTerminate) {
    std::atomic<bool> destroyed = false;
    std::atomic<bool> destroyedBeforeOnTerminate = true;
    // No owner holds this object: it frees itself after its run, so everything is set before Start
    // and t is not used afterwards.
    auto* t = Create<TLambdaThread>(true, [](TLambdaThread& self) { self.SetReturnValue(1); });
    t->Destroyed = &destroyed;
    t->SetFreeOnTerminate(true);
    t->SetOnTerminate([&](TObject*) { destroyedBeforeOnTerminate = destroyed.load(); });
    t->Start();
    EXPECT_TRUE(PumpUntil([&] { return destroyed.load(); }));
    EXPECT_FALSE(destroyedBeforeOnTerminate);

    // Without OnTerminate, and started by its creation.
    std::atomic<bool> alsoDestroyed = false;
    std::atomic<bool> go = false;
    // Already running when Create returns. Waiting for go keeps it from ending and freeing itself
    // before the flag's address is stored below.
    auto* quiet = Create<TLambdaThread>(false, [&](TLambdaThread& self) {
        SleepUntil([&] { return go.load(); });
        self.SetFreeOnTerminate(true);
    });
    quiet->Destroyed = &alsoDestroyed;
    go = true;
    // Sleeping is enough here: with no OnTerminate handler, nothing in the thread's end needs the
    // main thread.
    EXPECT_TRUE(SleepUntil([&] { return alsoDestroyed.load(); }));
}

TEST(Thread, AnonymousThreadRunsItsProcedureAndFreesItself) {
    std::atomic<bool> ran = false;
    std::atomic<bool> onMain = true;
    TThread* t = TThread::CreateAnonymousThread([&] {
        onMain = IsMainThread();
        // Set last, so once the test sees ran, onMain has its final value and the procedure
        // touches no more locals.
        ran = true;
    });
    EXPECT_TRUE(t->Suspended());
    EXPECT_TRUE(t->FreeOnTerminate());
    t->Start(); // t may be gone from here on; LeakSanitizer tells if it never is
    EXPECT_TRUE(SleepUntil([&] { return ran.load(); }));
    EXPECT_FALSE(onMain);
}

// Both calls raise EThread: the one from WaitFor is caught in the body, the one from Free escapes
// Execute and becomes FatalException. The object survives, and its owner frees it as usual.
TEST(Thread, AThreadCannotFreeOrAwaitItselfFromExecute) {
    std::string freeError;
    std::string waitError;
    auto t = StartThread([&](TLambdaThread& self) {
        try {
            self.WaitFor();
        } catch (const EThread& e) {
            waitError = e.Message();
        }
        self.Free();
    });
    t->WaitFor();
    // Number and wording are those of the Linux error EDEADLK.
    EXPECT_EQ(waitError, "Thread Error: Resource deadlock avoided (35)");
    EXPECT_EQ(Describe(t->FatalException()),
              "EThread: A thread cannot destroy itself except by setting FreeOnTerminate and leaving!");
}

// --- calls for the main thread ------------------------------------------------------------------

TEST(MainQueue, SynchronizeRunsOnTheMainThreadWhileItPumps) {
    std::atomic<int> seen = 0;
    TThreadID ranOn = 0;
    std::atomic<bool> returned = false;
    auto t = StartThread([&](TLambdaThread& self) {
        // ranOn can be a plain variable, as the call writes it on the main thread, which also
        // reads it. Each of the three forms blocks the worker until its call has run, and each
        // adds 1 to seen.
        self.Synchronize([&] { ranOn = GetCurrentThreadID(); ++seen; });
        TThread::Synchronize(nullptr, [&] { ++seen; });
        zf::Synchronize([&] { ++seen; });
        returned = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return returned.load(); }));
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(ranOn, GetCurrentThreadID());
    t->WaitFor();

    // On the main thread itself the call runs at once.
    bool direct = false;
    // Storing the call and waiting for it here would block forever, since the waiting thread is
    // the one that serves the queue.
    Synchronize([&] { direct = true; });
    EXPECT_TRUE(direct);
}

TEST(MainQueue, ExceptionOfASynchronizedCallReachesTheCallingThread) {
    std::string caught;
    std::atomic<bool> stillRunning = false;
    auto t = StartThread([&](TLambdaThread& self) {
        try {
            self.Synchronize([] { throw EConvertError("'x' is not a valid integer value"); });
        } catch (const EConvertError& e) {
            caught = e.Message();
        }
        stillRunning = true;
    });
    // The exception is carried back to the thread that made the call, so pumping has to go on
    // undisturbed.
    EXPECT_NO_THROW(PumpUntil([&] { return stillRunning.load(); })); // never raised on the main thread
    t->WaitFor();
    EXPECT_EQ(caught, "'x' is not a valid integer value");
    EXPECT_EQ(t->FatalException(), nullptr);
}

TEST(MainQueue, QueuedCallsRunLaterInOrder) {
    std::vector<int> order; // touched by the main thread only
    std::vector<TThreadID> ranOn;
    auto t = StartThread([&](TLambdaThread& self) {
        // i is copied because the calls run after the loop has ended; the vectors are taken by
        // reference and outlive the calls.
        for (int i = 1; i <= 5; ++i) self.Queue([&, i] { order.push_back(i); ranOn.push_back(GetCurrentThreadID()); });
    });
    // Sleeps instead of pumping, which shows that the thread can finish while its queued calls are
    // still waiting.
    ASSERT_TRUE(SleepUntil([&] { return t->Finished(); }));
    EXPECT_TRUE(order.empty());
    // True means that at least one call was run. The later calls find an empty queue and return
    // False, also when given a time to wait.
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    for (TThreadID id : ranOn) EXPECT_EQ(id, GetCurrentThreadID());
    EXPECT_FALSE(CheckSynchronize()); // nothing left
    EXPECT_FALSE(CheckSynchronize(1));
}

TEST(MainQueue, ForceQueueOnTheMainThreadMayQueueMoreWhileRunning) {
    std::vector<int> order;
    // After the two outer calls the queue holds the first and the second. Running the first adds 1
    // and puts the third behind the second, and the same CheckSynchronize goes on until that one
    // has run too: 1, 2, 3.
    ForceQueue([&] {
        order.push_back(1);
        ForceQueue([&] { order.push_back(3); });
    });
    ForceQueue([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainQueue, RemoveQueuedEventsDropsOnlyTheOwnersCalls) {
    auto owner = MakeOwned<TObject>();
    auto other = MakeOwned<TObject>();
    std::string ran;
    // Queued from another thread, because on the main thread Queue would run the calls at once.
    // The optional second argument is the owner by which they can be dropped.
    std::thread queuer([&] {
        Queue([&] { ran += "a"; }, owner.get());
        Queue([&] { ran += "b"; }, other.get());
        Queue([&] { ran += "c"; }, owner.get());
        Queue([&] { ran += "d"; });
    });
    queuer.join();
    RemoveQueuedEvents(owner.get());
    // "d" was queued without an owner and must survive this call, so null does not stand for calls
    // that have none.
    RemoveQueuedEvents(nullptr); // drops nothing
    CheckSynchronize();
    EXPECT_EQ(ran, "bd");
}

TEST(MainQueue, CheckSynchronizeOffTheMainThreadRaises) {
    std::string message;
    TThreadID id = 0;
    std::thread other([&] {
        id = GetCurrentThreadID();
        try {
            CheckSynchronize();
        } catch (const EThread& e) {
            message = e.Message();
        }
    });
    // message and id are written by the other thread, so they are read only after the join.
    other.join();
    // The text takes 48 characters besides the id, and a 64-bit id at most 16 hex digits: 64 and
    // the closing NUL fit in 80.
    char expected[80];
    std::snprintf(expected, sizeof expected, "CheckSynchronize called from non-main thread \"$%llX\"",
                  static_cast<unsigned long long>(id));
    EXPECT_EQ(message, expected);
}

TEST(MainQueue, SetMainThreadIdMovesTheQueueToAnotherThread) {
    ASSERT_TRUE(IsMainThread());
    std::atomic<bool> wasMain = false;
    std::atomic<bool> ranThere = false;
    std::thread other([&] {
        SetMainThreadId();
        wasMain = IsMainThread();
        ranThere = true;
    });
    other.join();
    // Checked with EXPECT because an ASSERT would leave the test before the main thread's identity
    // is restored.
    EXPECT_FALSE(IsMainThread());
    EXPECT_THROW(CheckSynchronize(), EThread);
    // Takes the role back; later tests in this process would otherwise fail at their first
    // CheckSynchronize.
    SetMainThreadId();
    EXPECT_TRUE(IsMainThread());
    EXPECT_TRUE(wasMain);
    EXPECT_EQ(MainThreadID(), GetCurrentThreadID());
}

TEST(MainQueue, WakeHookHearsOfEveryQueuedCall) {
    WakeHookGuard guard;
    std::atomic<int> wakes = 0;
    SetWakeMainThread([&] { ++wakes; });
    std::atomic<bool> synchronized = false;
    auto t = StartThread([&](TLambdaThread& self) {
        self.Queue([] {});
        self.Synchronize([&] { synchronized = true; });
    });
    ASSERT_TRUE(PumpUntil([&] { return synchronized.load(); }));
    t->WaitFor();
    // One wake for Queue and one for Synchronize. The thread has no OnTerminate handler that could
    // add a call of its own.
    EXPECT_EQ(wakes, 2);
}

// --- priority and processors --------------------------------------------------------------------

TEST(Thread, PriorityIsAppliedToTheRunningThread) {
    TEvent release(true, false);
    // tpNormal stands for "not reported yet", which works because the priority asked for is a
    // different one.
    std::atomic<TThreadPriority> atStart = tpNormal;
    auto t = MakeOwned<TLambdaThread>(true, [&](TLambdaThread& self) {
        atStart = self.Priority();
        // Keeps the thread alive while its priority is changed from outside. The time limit ends
        // it even if a failed ASSERT skips release.SetEvent.
        release.WaitFor(kPatienceMs);
    });
    t->SetPriority(tpLower); // before the start: applied when it starts
    EXPECT_EQ(t->Priority(), tpLower);
    t->Start();
    ASSERT_TRUE(SleepUntil([&] { return atStart.load() != tpNormal; }));
    EXPECT_EQ(atStart, tpLower);
    t->SetPriority(tpIdle); // lowering is always allowed
    EXPECT_EQ(t->Priority(), tpIdle);
    EXPECT_NO_THROW(t->SetPriority(tpHigher)); // may be refused without privileges, never an error
    EXPECT_TRUE(t->Priority() == tpHigher || t->Priority() == tpIdle);
    release.SetEvent();
    t->WaitFor();
}

// --- threads on pooled system threads --------------------------------------------------------------

Owned<TLambdaThread> PooledThread(TThreadBody body, TThreadPriority priority = tpNormal) {
    // Created suspended so that pooling and priority are in place before the start; the caller has
    // to call Start.
    auto t = MakeOwned<TLambdaThread>(true, std::move(body));
    t->SetPooled(true);
    t->SetPriority(priority);
    return t;
}

// One after the other, so that each may run on the system thread the one before it left: every run still
// sees itself, returns its value, reports its end and has the priority asked for, whatever the previous
// run left the system thread with.
TEST(PooledThread, EachRunIsItsOwnThreadWithItsOwnPriority) {
    // Normal runs follow idle and lowest ones on purpose: raising a priority may be refused, so a
    // system thread left lowered must not simply be taken for a normal run.
    const TThreadPriority priorities[] = {tpIdle, tpNormal, tpLowest, tpNormal, tpLower, tpIdle, tpNormal};
    int run = 0;
    for (TThreadPriority priority : priorities) {
        SCOPED_TRACE(run);
        std::atomic<bool> sawItself = false;
        // Starts with a priority that is not in the list, so a run that never stored its own fails
        // the check.
        std::atomic<TThreadPriority> seen = tpTimeCritical;
        std::atomic<int> ended = 0;
        auto t = PooledThread(
            [&](TLambdaThread& self) {
                sawItself = TThread::CurrentThread() == &self && self.ThreadID() == GetCurrentThreadID() &&
                            !IsMainThread() && !self.Terminated();
                seen = self.Priority();
                // The value differs from run to run, so a result left over from the previous run
                // would be noticed. run changes only after the thread has been joined.
                self.SetReturnValue(100 + run);
            },
            priority);
        // Adds 1 on the main thread and 100 elsewhere, so a total of exactly 1 means one report,
        // in the right place.
        t->SetOnTerminate([&](TObject*) { ended += IsMainThread() ? 1 : 100; });
        t->Start();
        EXPECT_NE(t->ThreadID(), 0u);
        EXPECT_EQ(t->WaitFor(), 100 + run);
        EXPECT_TRUE(t->Finished());
        EXPECT_TRUE(sawItself);
        EXPECT_EQ(seen, priority);
        EXPECT_EQ(ended, 1);
        ++run;
    }
    EXPECT_EQ(TThread::CurrentThread(), nullptr);
}

TEST(PooledThread, FreesItselfOrIsFreedWhileRunningLikeAnyThread) {
    // Many self-freeing runs at once and in turn: each is freed exactly once (AddressSanitizer and
    // LeakSanitizer watch the rest).
    constexpr int kRuns = 40;
    // Built with its final size and never resized, since each thread keeps a pointer to its
    // element.
    std::vector<std::atomic<bool>> destroyed(kRuns);
    std::atomic<int> ran = 0;
    for (int i = 0; i < kRuns; ++i) {
        auto* t = Create<TLambdaThread>(true, [&](TLambdaThread&) { ++ran; });
        t->SetPooled(true);
        t->Destroyed = &destroyed[static_cast<size_t>(i)];
        t->SetFreeOnTerminate(true);
        t->Start();
        // Every fourth run (0, 4, up to 36) is awaited, so that a later one may take over its
        // system thread; the others overlap.
        if (i % 4 == 0) SleepUntil([&] { return destroyed[static_cast<size_t>(i)].load(); });
    }
    // Waits for all the destructors, not just the bodies, because the threads still write to the
    // flags at that point.
    EXPECT_TRUE(SleepUntil([&] {
        for (auto& d : destroyed)
            if (!d) return false;
        return true;
    }));
    EXPECT_EQ(ran, kRuns);

    // Freed from outside while it works: terminated and waited for before its members go.
    std::atomic<bool> working = false;
    auto busy = PooledThread([&](TLambdaThread& self) {
        working = true;
        while (!self.Terminated()) std::this_thread::yield();
    });
    busy->Start();
    // Makes sure that the body is in its loop, so the reset below meets a thread at work and has
    // to stop it.
    ASSERT_TRUE(SleepUntil([&] { return working.load(); }));
    busy.reset();

    // A failing run leaves the system thread fit for the next one.
    auto failing = PooledThread([](TLambdaThread&) { throw EStreamError("disk gone"); });
    failing->Start();
    failing->WaitFor();
    EXPECT_EQ(Describe(failing->FatalException()), "EStreamError: disk gone");
    auto next = PooledThread([](TLambdaThread& self) { self.SetReturnValue(7); });
    next->Start();
    EXPECT_EQ(next->WaitFor(), 7);
}

// A forked child has none of its parent's parked threads: its pooled runs get threads of its own.
TEST(PooledThread, RunsInAForkedChild) {
    // Puts a system thread into the parent's pool. fork copies only the calling thread, so the
    // child inherits the pool's memory but not the thread parked there.
    auto warm = PooledThread([](TLambdaThread&) {});
    warm->Start();
    warm->WaitFor();
    warm.reset();
    Sleep(20); // the parent's system thread is parked by now, as a rule
    // Output still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<bool> ran = false;
        auto* t = Create<TLambdaThread>(true, [&](TLambdaThread&) { ran = true; });
        t->SetPooled(true);
        t->Start();
        // A failed expectation inside the child would not reach the parent's test results, so the
        // outcome travels as the exit code.
        const int code = SleepUntil([&] { return ran.load(); }) ? 0 : 1;
        // Ends the child here, without exit handlers and without returning into the test runner,
        // which would go on to run the remaining tests a second time.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False if a signal ended the child, for example after a crash; the exit code has a meaning
    // only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Thread, ProcessorCountComesFromTheSystem) {
    // hardware_concurrency may return 0 when the count is unknown, so agreement with it alone
    // would not prove a usable number.
    EXPECT_GE(TThread::ProcessorCount(), 1u);
    EXPECT_EQ(TThread::ProcessorCount(), std::thread::hardware_concurrency());
}

} // namespace zf
