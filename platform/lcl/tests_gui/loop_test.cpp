// The loop: timers by elapsed time, loop ticks with their due times, calls queued from other threads.
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "lcl_gui_fixture.h"
#include "platform/lcl/timers.h"
#include "rtl/main_queue.h"

namespace zf::testing_lcl {
namespace {

using LoopTest = LclGui;

int64_t NowMs() {
    return g_get_monotonic_time() / 1000;
}

TEST_F(LoopTest, ATimerFiresAfterItsIntervalAndThenEveryInterval) {
    Owned<TTimer> timer(Create<TTimer>(nullptr));
    std::vector<int64_t> firings;
    int64_t start = NowMs();
    timer->SetInterval(120);
    timer->SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, timer.get());
        firings.push_back(NowMs());
    });
    ASSERT_TRUE(PumpUntil([&] { return firings.size() >= 3; }));
    // Never early by the monotonic clock: each firing comes an interval after the one before. The loop
    // schedules from the time it read at the start of its pass, and our handler reads the clock later, so a
    // busy machine may shift a firing's measured time by a few milliseconds either way.
    constexpr int64_t slack = 10;
    EXPECT_GE(firings[0] - start, 120 - slack);
    EXPECT_GE(firings[1] - firings[0], 120 - slack);
    EXPECT_GE(firings[2] - firings[1], 120 - slack);
}

TEST_F(LoopTest, ADisabledTimerOrOneWithoutIntervalStaysQuiet) {
    int fired = 0;
    Owned<TTimer> timer(Create<TTimer>(nullptr));
    timer->SetInterval(20);
    timer->SetEnabled(false);
    timer->SetOnTimer([&](TObject*) { ++fired; });
    Pump(150);
    EXPECT_EQ(fired, 0);
    timer->SetEnabled(true);
    timer->SetInterval(0);
    Pump(150);
    EXPECT_EQ(fired, 0);
    timer->SetInterval(20);
    EXPECT_TRUE(PumpUntil([&] { return fired > 0; }));
}

TEST_F(LoopTest, ATimerMayFreeOrStopItselfInItsHandler) {
    int fired = 0;
    TTimer* freed = Create<TTimer>(nullptr);
    freed->SetInterval(10);
    freed->SetOnTimer([&](TObject* sender) {
        ++fired;
        static_cast<TTimer*>(sender)->Free();
    });
    Owned<TTimer> stopped(Create<TTimer>(nullptr));
    int stoppedFired = 0;
    stopped->SetInterval(10);
    stopped->SetOnTimer([&](TObject* sender) {
        ++stoppedFired;
        static_cast<TTimer*>(sender)->SetEnabled(false);
    });
    Pump(200);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(stoppedFired, 1);
}

TEST_F(LoopTest, ALoopTickRunsWhenItSaysItIsDue) {
    // Taken before the due time is set: measured after it, a slow step between the two made the tick look
    // early.
    const int64_t start = NowMs();
    int64_t dueAt = start + 100;
    std::vector<int64_t> ticks;
    int id = AddLoopTick(
        [&] {
            ticks.push_back(NowMs());
            dueAt = ticks.size() < 3 ? NowMs() + 50 : -1;
        },
        [&]() -> int64_t {
            if (dueAt < 0) return -1;
            return std::max<int64_t>(0, dueAt - NowMs());
        });
    ASSERT_TRUE(PumpUntil([&] { return ticks.size() >= 3; }));
    Pump(150);
    RemoveLoopTick(id);
    EXPECT_EQ(ticks.size(), 3u); // not called once it has nothing pending
    EXPECT_GE(ticks[0] - start, 99);
    EXPECT_GE(ticks[1] - ticks[0], 49);
}

TEST_F(LoopTest, CallsFromOtherThreadsRunInTheLoop) {
    std::atomic<bool> synchronized{false};
    std::vector<int> order;
    std::thread worker([&] {
        Queue([&] { order.push_back(1); });
        Synchronize([&] {
            EXPECT_TRUE(IsMainThread());
            order.push_back(2);
        });
        synchronized = true;
    });
    // The loop blocks in GLib here, not in CheckSynchronize: the queue must wake it.
    ASSERT_TRUE(PumpUntil([&] { return synchronized.load(); }));
    worker.join();
    EXPECT_THAT(order, ::testing::ElementsAre(1, 2));
}

// A call from the queue may run a modal loop (a question asked for a worker thread): the calls queued while
// it runs still run, or nothing could end it.
TEST_F(LoopTest, AModalLoopRunByAQueuedCallStillRunsTheQueue) {
    Owned<TForm> form(Create<TForm>(nullptr));
    form->SetBounds(100, 100, 120, 80);
    bool rescued = false;
    Owned<TTimer> rescue(Create<TTimer>(nullptr));
    // Long enough for a window to show on a busy machine (a heavily loaded one took more than 8 seconds); only a
    // loop that never runs the queue gets here.
    rescue->SetInterval(60000);
    rescue->SetOnTimer([&](TObject*) {
        rescued = true;
        form->SetModalResult(mrAbort);
    });
    TModalResult result = mrNone;
    ForceQueue([&] {
        ForceQueue([&] { form->SetModalResult(mrOk); });
        result = form->ShowModal();
    });
    ASSERT_TRUE(PumpUntil([&] { return result != mrNone; }, 90000));
    EXPECT_FALSE(rescued);
    EXPECT_EQ(result, mrOk);
}

TEST_F(LoopTest, RunReturnsOnTerminateAndClosingTheMainFormTerminates) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    ASSERT_EQ(Application->MainForm(), form);
    EXPECT_EQ(form->Owner(), Application);
    Owned<TTimer> closer(Create<TTimer>(nullptr));
    closer->SetInterval(50);
    closer->SetOnTimer([&](TObject*) {
        closer->SetEnabled(false);
        EXPECT_TRUE(form->Showing());
        form->Close();
    });
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(form->Showing());
    // Freeing the main form clears MainForm.
    form->Free();
    EXPECT_EQ(Application->MainForm(), nullptr);
    // The next tests need an application that runs.
    DoneApplication();
    InitApplication();
}

TEST_F(LoopTest, AnExceptionInAHandlerGoesToOnExceptionAndTheLoopGoesOn) {
    std::vector<std::string> messages;
    Application->OnException = [&](TObject*, const std::exception& e) { messages.push_back(e.what()); };
    Owned<TTimer> timer(Create<TTimer>(nullptr));
    int fired = 0;
    timer->SetInterval(20);
    timer->SetOnTimer([&](TObject*) {
        if (++fired == 1) throw EInvalidOperation("first tick failed");
    });
    EXPECT_TRUE(PumpUntil([&] { return fired >= 2; }));
    Application->OnException = nullptr;
    EXPECT_THAT(messages, ::testing::ElementsAre("first tick failed"));
}

} // namespace
} // namespace zf::testing_lcl
