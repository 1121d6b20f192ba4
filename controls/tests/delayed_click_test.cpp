// Delayed menu clicks: the click runs from the main loop after the delay, never reaches an item freed
// meanwhile, and runs at once when the item asks for no delay.
#include <gtest/gtest.h>

#include <chrono>

#include "controls/delayed_click.h"
#include "controls/unit_services.h"
#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "rtl/main_queue.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

class DelayedClick : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::StartPaintKit();
        ControlSetInit();
    }
    void SetUp() override {
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
    }
    void TearDown() override { DoneAsyncBroadcastQueues(); }

    // Serves the main-thread queue until done() or two seconds passed.
    static bool PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < end) CheckSynchronize(5);
        return done();
    }
    static void PumpFor(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) CheckSynchronize(5);
    }
};

TEST_F(DelayedClick, WithoutDelayTheClickRunsInsideClick) {
    Owned<TTagMenuItem> item(Create<TTagMenuItem>());
    EXPECT_EQ(item->ClickDelay(), 75);
    EXPECT_TRUE(item->DelayedClick());
    int clicks = 0;
    item->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, item.get());
        ++clicks;
    };
    item->SetDelayedClick(false);
    item->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DelayedClick, TheDefaultClickRunsLaterFromTheLoop) {
    Owned<TTagMenuItem> item(Create<TTagMenuItem>());
    int clicks = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    item->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(PumpUntil([&] { return clicks > 0; }));
    PumpFor(150);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DelayedClick, AnItemFreedBeforeItsClickRunsIsNotReached) {
    // Freed during the delay: the broadcast arrives without a sender.
    int clicks = 0;
    auto* item = Create<TTagMenuItem>();
    item->SetClickDelay(40);
    item->OnClick = [&](TObject*) { ++clicks; };
    item->Click();
    item->Free();
    PumpFor(200);
    EXPECT_EQ(clicks, 0);

    // Freed after the broadcast but before the posted message ran.
    auto* second = Create<TTagMenuItem>();
    second->OnClick = [&](TObject*) { ++clicks; };
    DelayedClickHandler->HandleNotification(second, "DelayedMenuClick", nullptr);
    second->Free();
    PumpFor(50);
    EXPECT_EQ(clicks, 0);
}

TEST_F(DelayedClick, OtherCommandsAndSendersAreIgnored) {
    Owned<TTagMenuItem> item(Create<TTagMenuItem>());
    int clicks = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    DelayedClickHandler->HandleNotification(item.get(), "SomethingElse", nullptr);
    Owned<TMenuItem> plain(Create<TMenuItem>());
    DelayedClickHandler->HandleNotification(plain.get(), "DelayedMenuClick", nullptr);
    PumpFor(30);
    EXPECT_EQ(clicks, 0);
    DelayedClickHandler->HandleNotification(item.get(), "DelayedMenuClick", nullptr);
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
}

} // namespace
} // namespace zf
