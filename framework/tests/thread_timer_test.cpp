#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "framework/tests/manual_timer_clock.h"
#include "framework/thread_timer.h"
#include "rtl/tests/bounded_wait.h"

namespace zf {

using threadtest::WaitUntil;
using timertest::TManualTimerClock;

namespace {

void Pump() { CheckSynchronize(5); }

class ThreadTimer : public ::testing::Test {
protected:
    void TearDown() override {
        // Every thread ends before the clock goes.
        EXPECT_TRUE(WaitUntil([] { return TTimerThread::LiveCount() == 0; }, Pump));
    }

    // One wait ends and its tick is handled on the main thread.
    void TickOnce(int& calls) {
        ASSERT_TRUE(WaitUntil([&] { return Clock.Waiting() > 0; }, Pump));
        int before = calls;
        Clock.Tick();
        ASSERT_TRUE(WaitUntil([&] { return calls > before; }, Pump));
    }

    TManualTimerClock Clock;
};

} // namespace

TEST_F(ThreadTimer, TicksOnTheMainThreadWithTheTagsObjectAsSender) {
    TComponent* tagged = Create<TComponent>();
    TThreadTimer* timer = Create<TThreadTimer>();
    timer->SetInterval(50);
    int calls = 0;
    std::vector<TObject*> senders;
    bool offMain = false;
    timer->SetOnTimer([&](TObject* sender) {
        ++calls;
        senders.push_back(sender);
        offMain |= !IsMainThread();
    });
    timer->SetEnabled(true);
    EXPECT_TRUE(timer->Enabled());
    TickOnce(calls);
    timer->SetTag(ObjectHandle(tagged));
    TickOnce(calls);
    TickOnce(calls);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(offMain);
    EXPECT_EQ(senders, (std::vector<TObject*>{nullptr, tagged, tagged}));
    timer->Free();
    tagged->Free();
}

TEST_F(ThreadTimer, StopEndsTheThreadAndARestartTicksOnANewOne) {
    TThreadTimer* timer = Create<TThreadTimer>();
    int calls = 0;
    timer->SetOnTimer([&](TObject*) { ++calls; });
    timer->SetEnabled(true);
    TickOnce(calls);
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_TRUE(timer->Stopped());
    ASSERT_TRUE(WaitUntil([] { return TTimerThread::LiveCount() == 0; }, Pump));
    Clock.Tick(); // nobody waits for it
    for (int i = 0; i < 5; ++i) Pump();
    EXPECT_EQ(calls, 1);

    // Off and on at once: the old thread ends by itself, the new one alone ticks.
    Clock.Tick();
    timer->SetEnabled(true);
    timer->SetEnabled(false);
    timer->SetEnabled(true);
    EXPECT_TRUE(timer->Enabled());
    ASSERT_TRUE(WaitUntil([] { return TTimerThread::LiveCount() == 1; }, Pump));
    TickOnce(calls);
    for (int i = 0; i < 5; ++i) Pump();
    EXPECT_EQ(calls, 2);
    timer->Free();
}

TEST_F(ThreadTimer, FreeingTheTimerWhileATickWaitsForTheMainThreadSkipsThatTick) {
    TThreadTimer* timer = Create<TThreadTimer>();
    int calls = 0;
    timer->SetOnTimer([&](TObject*) { ++calls; });
    timer->SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return Clock.Waiting() > 0; }, Pump));
    Clock.Tick();
    // The thread now sits in Synchronize (nothing pumps); the timer goes first.
    ASSERT_TRUE(threadtest::SleepUntil([&] { return Clock.Waiting() == 0; }));
    timer->Free();
    ASSERT_TRUE(WaitUntil([] { return TTimerThread::LiveCount() == 0; }, Pump));
    EXPECT_EQ(calls, 0);
}

TEST_F(ThreadTimer, AHandlerThatFailsOrFreesTheTimerEndsNothingElse) {
    TThreadTimer* timer = Create<TThreadTimer>();
    int calls = 0;
    timer->SetOnTimer([&](TObject*) {
        ++calls;
        if (calls == 1) throw std::runtime_error("handler failed");
        if (calls == 2) timer->Free();
    });
    timer->SetEnabled(true);
    TickOnce(calls);
    TickOnce(calls);
    EXPECT_EQ(calls, 2);
}

TEST_F(ThreadTimer, ADesignedTimerReadsEnabledButNeverTicks) {
    TThreadTimer* timer = Create<TThreadTimer>();
    timer->SetDesigning(true);
    timer->SetOnTimer([](TObject*) { ADD_FAILURE() << "ticked while designed"; });
    timer->SetEnabled(true);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(TTimerThread::LiveCount(), 0);
    Clock.Tick();
    for (int i = 0; i < 5; ++i) Pump();
    timer->Free();
}

TEST(ThreadTimerRealClock, AZeroIntervalStillTicksOnItsOwn) {
    TThreadTimer* timer = Create<TThreadTimer>();
    timer->SetInterval(0);
    timer->SetThreadPriority(tpLower);
    int calls = 0;
    timer->SetOnTimer([&](TObject*) { ++calls; });
    timer->SetEnabled(true);
    EXPECT_TRUE(WaitUntil([&] { return calls >= 3; }, Pump));
    timer->Free();
    EXPECT_TRUE(WaitUntil([] { return TTimerThread::LiveCount() == 0; }, Pump));
}

} // namespace zf
