/*
 * Checks that objects handed to a garbage object are destroyed later, on the main thread and in
 * order. TTracked objects write their number, thread and time into the fixture's TFreeLog as they
 * die, and the tests read that log. Frees are delivered through broadcast queues, so a test has to
 * pump the main thread before it can see them. SetUp starts the notifier globals and the queues
 * before it creates the garbage object, and TearDown takes them down in reverse.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/deferred_free.h"
#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "framework/xom_thread.h"
#include "rtl/lists.h"
#include "rtl/tests/bounded_wait.h"

namespace zf {

namespace {

using TClock = std::chrono::steady_clock;

// Where freed objects report: the thread, the time and the order.
struct TFreeLog {
    std::mutex Lock;
    std::vector<int> Order;
    std::vector<TThreadID> Threads;
    std::vector<TClock::time_point> Times;
    int Count() {
        std::lock_guard<std::mutex> guard(Lock);
        return static_cast<int>(Order.size());
    }
    // An empty log also gives true, so the tests wait for the expected count before they ask.
    bool AllOn(TThreadID thread) {
        std::lock_guard<std::mutex> guard(Lock);
        for (TThreadID t : Threads)
            if (t != thread) return false;
        return true;
    }
};

class TTracked : public TObject {
    ZF_CLASS(TTracked, TObject)
public:
    TTracked(TFreeLog* log = nullptr, int number = 0) : FLog(log), FNumber(number) {}
    ~TTracked() override {
        std::lock_guard<std::mutex> guard(FLog->Lock);
        FLog->Order.push_back(FNumber);
        FLog->Threads.push_back(GetCurrentThreadID());
        FLog->Times.push_back(TClock::now());
    }

private:
    // Borrowed; the log has to outlive the object, because the destructor writes to it whenever
    // the free happens.
    TFreeLog* FLog;
    int FNumber;
};

ZF_IMPLEMENT_CLASS(TTracked)

class THandOverThread : public TxomThread {
    ZF_CLASS(THandOverThread, TxomThread)
public:
    explicit THandOverThread(std::function<void()> work = nullptr) : TxomThread(false), FWork(std::move(work)) {}
    void DoExecute() override { FWork(); }

private:
    std::function<void()> FWork;
};

ZF_IMPLEMENT_CLASS(THandOverThread)

class DeferredFreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
        Garbage.reset(Create<TXOMGarbage>());
    }
    void TearDown() override {
        // Objects still waiting die here and write to Log, so both garbage objects must go while
        // the fixture's log still exists.
        Garbage.reset();
        DonePublicGarbage();
        DoneAsyncBroadcastQueues();
        DoneXomNotifierGlobals();
    }
    // The test body occupies the main thread, so a wait that only slept would hold up the very
    // frees it waits for; the wait step therefore pumps with CheckSynchronize(10).
    bool PumpUntil(const std::function<bool()>& done) {
        return threadtest::WaitUntil(done, [] { CheckSynchronize(10); });
    }

    Owned<TXOMGarbage> Garbage;
    TFreeLog Log;
};

} // namespace

TEST_F(DeferredFreeTest, AnObjectIsFreedOnTheMainThreadAfterTheDefaultDelay) {
    EXPECT_EQ(Garbage->DefaultDelay(), 500);
    Garbage->FreeObject(nullptr, 0); // nothing to do
    EXPECT_EQ(Garbage->PendingCount(), 0);
    // Taken before the hand-over, so the measured span cannot come out shorter than the delay
    // itself.
    const TClock::time_point handed = TClock::now();
    Garbage->FreeObject(Create<TTracked>(&Log, 1), -1);
    EXPECT_EQ(Garbage->PendingCount(), 1);
    EXPECT_EQ(Log.Count(), 0); // not at once
    ASSERT_TRUE(PumpUntil([&] { return Log.Count() == 1; }));
    EXPECT_TRUE(Log.AllOn(MainThreadID()));
    EXPECT_GE(Log.Times[0] - handed, std::chrono::milliseconds(500)); // never before its delay
    EXPECT_EQ(Garbage->PendingCount(), 0);
}

TEST_F(DeferredFreeTest, ObjectsHandedOverFromWorkerThreadsAreFreedOnTheMainThread) {
    std::atomic<int> handedOver = 0;
    // The number is captured by value because the parameter is gone when a thread runs the inner
    // lambda. The worker hands over objects 1 and 11, the plain thread 2 and 12, which makes the
    // four frees awaited below.
    auto handOver = [&](int number) {
        return [&, number] {
            Garbage->FreeObject(Create<TTracked>(&Log, number), 0);
            PublicGarbage()->FreeObject(Create<TTracked>(&Log, number + 10), 0);
            ++handedOver;
        };
    };
    auto* worker = Create<THandOverThread>(handOver(1));
    std::thread plain(handOver(2));
    plain.join(); // handing over never waits for the main thread
    ASSERT_TRUE(PumpUntil([&] { return worker->Finished(); }));
    worker->Free();
    EXPECT_EQ(handedOver, 2);
    ASSERT_TRUE(PumpUntil([&] { return Log.Count() == 4; }));
    EXPECT_TRUE(Log.AllOn(MainThreadID()));
}

TEST_F(DeferredFreeTest, AListsObjectsAreFreedInOrderAndTheCallersListStays) {
    TList list;
    for (int number : {1, 2, 3})
        list.Add(Create<TTracked>(&Log, number));
    // Only addresses are compared, since the list goes on holding these pointers after the objects
    // are freed.
    const std::vector<void*> before{list.Items(0), list.Items(1), list.Items(2)};
    Garbage->FreeList(&list, 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ((std::vector<void*>{list.Items(0), list.Items(1), list.Items(2)}), before);
    ASSERT_TRUE(PumpUntil([&] { return Log.Count() == 3; }));
    EXPECT_EQ(Log.Order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Log.AllOn(MainThreadID()));
    EXPECT_EQ(Garbage->PendingCount(), 0); // the copy of the list went too (ASan tells otherwise)
}

TEST_F(DeferredFreeTest, ShutdownFreesWhatIsStillWaiting) {
    // A minute is far beyond the test's run, so only destroying the garbage object can free these.
    Garbage->FreeObject(Create<TTracked>(&Log, 1), 60000);
    TList list;
    list.Add(Create<TTracked>(&Log, 2));
    list.Add(Create<TTracked>(&Log, 3));
    Garbage->FreeList(&list, 60000);
    // A list counts as one entry: one object and one list of two give 2, not 3.
    EXPECT_EQ(Garbage->PendingCount(), 2);
    Garbage.reset();
    EXPECT_EQ(Log.Order, (std::vector<int>{1, 2, 3}));
    // Nothing of it is delivered later to the freed garbage object.
    CheckSynchronize(50);
    EXPECT_EQ(Log.Count(), 3);

    // Without queues an object waits until its garbage object goes.
    DoneAsyncBroadcastQueues();
    PublicGarbage()->FreeObject(Create<TTracked>(&Log, 4), 0);
    CheckSynchronize(0);
    EXPECT_EQ(Log.Count(), 3);
    // TearDown calls this and DoneAsyncBroadcastQueues again, so both have to tolerate a second
    // call.
    DonePublicGarbage();
    EXPECT_EQ(Log.Count(), 4);
}

TEST_F(DeferredFreeTest, OnlyObjectsHandedOverAreFreedAndOnlyOnce) {
    auto* kept = Create<TTracked>(&Log, 1);
    auto message = MakeOwned<TcvElement>();
    message->SetData(kept);
    // A stray delivery of the same command frees nothing that was not handed over.
    Garbage->HandleNotification(nullptr, "freeObject", message.get());
    EXPECT_EQ(Log.Count(), 0);
    Garbage->FreeObject(kept, 0);
    // Frees the object at once, ahead of the delivery already queued for it. The message still
    // holds the old address, so what is freed must depend on the object still being pending, not
    // on the pointer alone.
    Garbage->HandleNotification(nullptr, "FREEOBJECT", message.get()); // commands ignore case
    EXPECT_EQ(Log.Count(), 1);
    ASSERT_TRUE(PumpUntil([&] { return Garbage->PendingCount() == 0; }));
    CheckSynchronize(50); // the queued delivery finds nothing left to free
    EXPECT_EQ(Log.Count(), 1);
}

} // namespace zf
