// Message handlers per message number and utility windows as message targets.
#include <gtest/gtest.h>

#include <thread>

#include "framework/message_handlers.h"
#include "rtl/lists.h"
#include "rtl/main_queue.h"

namespace zf {
namespace {

TEST(MessageHandlerTest, ASecondHandlerForTheSameNumberReplacesTheFirst) {
    auto handler = MakeOwned<TxomMessageHandler>();
    std::vector<std::string> calls;
    TxomMessageHandlerItem* first = handler->RegisterHandler(1024, [&](TMessage&) { calls.push_back("first"); });
    TxomMessageHandlerItem* second = handler->RegisterHandler(1024, [&](TMessage&) { calls.push_back("second"); });
    EXPECT_EQ(first, second);
    EXPECT_EQ(handler->Handlers()->Count(), 1);
    TMessage message{1024, 0, 0, 0};
    EXPECT_TRUE(handler->Dispatch(message));
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    TMessage other{1025, 0, 0, 0};
    EXPECT_FALSE(handler->Dispatch(other));
}

TEST(MessageHandlerTest, CollectHandlerTakesTheFirstMatchIncludingTheHandlerForEveryMessage) {
    auto handler = MakeOwned<TxomMessageHandler>();
    TxomMessageHandlerItem* specific = handler->RegisterHandler(7, nullptr);
    TList found;
    handler->Handlers()->CollectHandler(7, &found);
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.Items(0), specific);

    // Registered after the specific one, the catch-all answers only for other numbers.
    TxomMessageHandlerItem* any = handler->RegisterHandler(AnyMessageHandler, nullptr);
    found.Clear();
    handler->Handlers()->CollectHandler(7, &found);
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.Items(0), specific);
    found.Clear();
    handler->Handlers()->CollectHandler(99, &found);
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.Items(0), any);

    // Standing first, it answers for every number, the specific one too.
    auto early = MakeOwned<TxomMessageHandler>();
    TxomMessageHandlerItem* catchAll = early->RegisterHandler(AnyMessageHandler, nullptr);
    early->RegisterHandler(7, nullptr);
    found.Clear();
    early->Handlers()->CollectHandler(7, &found);
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.Items(0), catchAll);
    EXPECT_EQ(early->Handlers()->FindByMsg(7)->MsgNo(), 7);
    EXPECT_EQ(early->Handlers()->FindByMsg(8), nullptr);
}

TEST(UtilWindowTest, MessagesReachTheHandlerUntilTheWindowIsGone) {
    std::vector<uint32_t> seen;
    TUtilWindow window = AllocateUtilWindow([&](TMessage& m) { seen.push_back(m.Msg + uint32_t(m.WParam)); });
    TUtilWindow bare = AllocateUtilWindow();
    EXPECT_NE(window, 0u);
    EXPECT_NE(window, bare);
    SendUtilMessage(window, 100, 5);
    SendUtilMessage(bare, 100, 5);
    EXPECT_EQ(seen, std::vector<uint32_t>{105});

    // Posted from a worker, delivered on the main thread; once the window is gone, dropped.
    std::thread worker([&] { PostUtilMessage(window, 200, 1); });
    worker.join();
    EXPECT_EQ(seen.size(), 1u);
    CheckSynchronize(100);
    EXPECT_EQ(seen, (std::vector<uint32_t>{105, 201}));
    PostUtilMessage(window, 300);
    DeallocateUtilWindow(window);
    DeallocateUtilWindow(bare);
    CheckSynchronize(0);
    SendUtilMessage(window, 400);
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
} // namespace zf
