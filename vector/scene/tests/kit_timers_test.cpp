// Kit timers: they fire after elapsed time on the injected clock, through the main-thread queue.
#include <gtest/gtest.h>

#include "rtl/main_queue.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/object.h"

namespace zf {
namespace {

class KitTimersTest : public ::testing::Test {
protected:
    uint64_t now = 1'000'000;
    void SetUp() override {
        SetTimerClock([this] { return now; });
    }
    void TearDown() override {
        CheckSynchronize(0);
        SetTimerClock(nullptr);
    }
    // Many passes of the loop without time going by.
    static void Spin(int passes) {
        for (int i = 0; i < passes; ++i) ProcessTimers();
    }
};

TEST_F(KitTimersTest, FiresAfterElapsedTimeNotAfterTicks) {
    auto timer = MakeOwned<TvxTimer>();
    timer->SetInterval(100);
    int fired = 0;
    timer->SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, timer.get());
        ++fired;
    });
    Spin(1000);
    EXPECT_EQ(fired, 0);
    now += 99;
    Spin(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(NextTimerDue(), 1);
    now += 1;
    EXPECT_EQ(NextTimerDue(), 0);
    Spin(10);
    EXPECT_EQ(fired, 1); // once, however many passes follow
    EXPECT_EQ(NextTimerDue(), 100);
    // A late loop fires once, not once per missed interval.
    now += 350;
    Spin(3);
    EXPECT_EQ(fired, 2);
    now += 100;
    Spin(1);
    EXPECT_EQ(fired, 3);
}

TEST_F(KitTimersTest, TheCallGoesThroughTheMainThreadQueue) {
    auto timer = MakeOwned<TxomTimer>();
    timer->SetInterval(10);
    int fired = 0;
    timer->SetOnTimer([&](TObject*) { ++fired; });
    now += 10;
    EXPECT_EQ(TimerTick(), 1);
    EXPECT_EQ(TimerTick(), 0); // already queued
    EXPECT_EQ(fired, 0);
    CheckSynchronize(0);
    EXPECT_EQ(fired, 1);
}

TEST_F(KitTimersTest, DisabledOrHandlerlessTimersDoNotRun) {
    auto timer = MakeOwned<TvxTimer>();
    timer->SetInterval(10);
    EXPECT_FALSE(timer->Running()); // no handler
    int fired = 0;
    timer->SetOnTimer([&](TObject*) { ++fired; });
    timer->SetEnabled(false);
    now += 1000;
    Spin(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(NextTimerDue(), -1);
    // Enabling starts the interval afresh.
    timer->SetEnabled(true);
    Spin(3);
    EXPECT_EQ(fired, 0);
    now += 10;
    Spin(1);
    EXPECT_EQ(fired, 1);
    timer->SetInterval(0);
    now += 1000;
    Spin(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(KitTimersTest, FreeingATimerDropsItsQueuedCall) {
    int fired = 0;
    auto* timer = Create<TvxTimer>();
    timer->SetInterval(5);
    timer->SetOnTimer([&](TObject*) { ++fired; });
    now += 5;
    EXPECT_EQ(TimerTick(), 1);
    timer->Free();
    CheckSynchronize(0);
    EXPECT_EQ(fired, 0);
}

TEST_F(KitTimersTest, AHandlerMayFreeItsTimer) {
    auto* timer = Create<TvxTimer>();
    timer->SetInterval(5);
    int fired = 0;
    timer->SetOnTimer([&fired, timer](TObject*) {
        ++fired;
        timer->Free();
    });
    now += 5;
    Spin(1);
    now += 5;
    Spin(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(KitTimersTest, RefreshTimerStartsDisabledAt200ms) {
    auto timer = MakeOwned<TvxRereshIntervalTimer>();
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 200u);
    EXPECT_FALSE(timer->TagBool);
    EXPECT_EQ(timer->TagObject(), nullptr);
}

TEST_F(KitTimersTest, ReleaseFreesTheObjectAfterItsDelay) {
    auto* obj = Create<TvxVisualObject>();
    int64_t handle = ObjectHandle(obj);
    obj->Release(0.5f);
    Spin(5);
    now += 499;
    Spin(5);
    EXPECT_EQ(ObjectFromHandle(handle), obj);
    now += 1;
    Spin(1);
    EXPECT_THROW(ObjectFromHandle(handle), EInvalidCast);

    // An object freed before its delay runs out is not freed again.
    auto* early = Create<TvxObject>();
    early->Release(0.1f);
    early->Free();
    now += 100;
    Spin(1);

    // No delay: the next turn of the main loop frees it (a timer of interval 0 would never fire), and an
    // object its owner took along first is left alone.
    for (bool freedFirst : {false, true}) {
        auto* soon = Create<TvxObject>();
        const int64_t soonHandle = ObjectHandle(soon);
        soon->Release(0);
        EXPECT_EQ(ObjectFromHandle(soonHandle), soon) << "not during the event that released it";
        if (freedFirst) soon->Free();
        CheckSynchronize();
        EXPECT_THROW(ObjectFromHandle(soonHandle), EInvalidCast);
    }
}

} // namespace
} // namespace zf
