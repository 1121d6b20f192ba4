/*
 * Tests broadcasts that worker queues hold for a delay and then hand to receivers on the main
 * thread. The fixture starts the notifier globals and both queues, and its receiver notes each
 * arrival in a list. A test queues messages and then pumps CheckSynchronize, because nothing is
 * delivered until the main thread serves its queue. The tests judge order, stale objects, failures
 * and shutdown from that list, and ownership from a counter that watched objects raise when they
 * are freed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "framework/notifier_service.h"
#include "framework/queued_broadcast.h"
#include "framework/stream_classes.h"
#include "framework/tests/xom_fixtures.h"
#include "framework/visual_feedback.h"
#include "rtl/tests/bounded_wait.h"

namespace zf {

namespace {

using TClock = std::chrono::steady_clock;

// An object that tells when it is freed.
class TWatched : public TObject {
    ZF_CLASS(TWatched, TObject)
public:
    // The counter may be null when a test does not care about the freeing. It is atomic because a
    // worker thread may run the destructor while the test reads it, and it must outlive the
    // object.
    explicit TWatched(std::atomic<int>* freed = nullptr) : FFreed(freed) {}
    ~TWatched() override {
        if (FFreed) ++*FFreed;
    }

private:
    std::atomic<int>* FFreed;
};

ZF_IMPLEMENT_CLASS(TWatched)

// What one receiver got, on the main thread.
struct TArrival {
    std::string Command;
    bool OnMainThread = false;
    TClock::time_point At;
    TObject* Sender = nullptr;
    // Only the presence of an element is kept; its contents have to be checked in OnArrival, while
    // the delivery is still running.
    bool HadData = false;
};

class QueuedBroadcastTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
        Receiver.reset(Create<TxomNotifyReceiver>());
        Receiver->SetOnNotification([this](TObject* sender, const std::string& command, TcvElement* data) {
            // The arrival is noted before the hook runs, so a message whose hook throws still
            // counts as arrived.
            Arrivals.push_back({command, IsMainThread(), TClock::now(), sender, data != nullptr});
            if (OnArrival) OnArrival(command, data);
        });
    }
    void TearDown() override {
        // The queues end first, while the receiver and the notifier still exist, so no worker can
        // send to something already freed. Some tests have ended the queues themselves by now, so
        // a second call has to be harmless.
        DoneAsyncBroadcastQueues();
        Receiver.reset();
        DoneXomNotifierGlobals();
    }
    // Serves the main-thread queue until count messages have arrived.
    bool PumpFor(size_t count) {
        // The count is a minimum: one pass may deliver more, so tests compare the list itself
        // afterwards to notice surplus messages.
        return threadtest::WaitUntil([&] { return Arrivals.size() >= count; }, [] { CheckSynchronize(10); });
    }
    std::vector<std::string> Commands() const {
        std::vector<std::string> result;
        for (const TArrival& arrival : Arrivals)
            result.push_back(arrival.Command);
        return result;
    }

    Owned<TxomNotifyReceiver> Receiver;
    std::vector<TArrival> Arrivals;
    // Empty unless a test sets it. It runs on the main thread during pumping, so setting it after
    // queuing a message is still in time.
    std::function<void(const std::string&, TcvElement*)> OnArrival;
};

} // namespace

TEST_F(QueuedBroadcastTest, DelayedBroadcastArrivesOnTheMainThreadOnceTheDelayHasPassed) {
    // Taken before the call, so the measured span covers the whole delay and cannot come out
    // shorter than it.
    const TClock::time_point queued = TClock::now();
    PublicBroadcastAsyncText(Receiver.get(), "Later", "hello", 500);
    ASSERT_TRUE(PumpFor(1));
    ASSERT_EQ(Arrivals.size(), 1u);
    EXPECT_EQ(Arrivals[0].Command, "Later");
    EXPECT_TRUE(Arrivals[0].OnMainThread);
    EXPECT_EQ(Arrivals[0].Sender, Receiver.get());
    // Never before its delay (a lower bound: a slow machine only makes it later).
    EXPECT_GE(Arrivals[0].At - queued, std::chrono::milliseconds(500));
}

TEST_F(QueuedBroadcastTest, TheCallerDoesNotWaitForTheDelivery) {
    // A caller that waited would hang here: nobody serves the main-thread queue until it returned.
    std::atomic<bool> returned = false;
    std::thread caller([&] {
        PublicBroadcastAsync(nullptr, "FromThread", nullptr, 0);
        returned = true;
    });
    EXPECT_TRUE(threadtest::SleepUntil([&] { return returned.load(); }));
    // The worker may already hold the message, but it cannot be delivered before the main thread
    // pumps.
    EXPECT_TRUE(Arrivals.empty());
    // If the check above failed because the caller is blocked, serving the queue here lets it
    // finish, so that join does not hang.
    while (!returned) // a plain thread cannot be abandoned
        CheckSynchronize(10);
    caller.join();
    ASSERT_TRUE(PumpFor(1));
    EXPECT_EQ(Commands(), std::vector<std::string>{"FromThread"});
    EXPECT_TRUE(Arrivals[0].OnMainThread);
    EXPECT_FALSE(Arrivals[0].HadData);
}

TEST_F(QueuedBroadcastTest, OneQueueKeepsItsOrderAndTheTwoQueuesAreIndependent) {
    TxomNotifier* notifier = PublicNotifier();
    // The last argument picks the queue. FirstQuick has no delay of its own but stands behind
    // FirstSlow's 300 ms, so it arrives last although SecondQueue was queued after it.
    QueueAsyncBroadcast(notifier, nullptr, "FirstSlow", nullptr, 300, false);
    QueueAsyncBroadcast(notifier, nullptr, "FirstQuick", nullptr, 0, false);
    // The second queue does not wait behind the first queue's delay.
    QueueAsyncBroadcast(notifier, nullptr, "SecondQueue", nullptr, 0, true);
    ASSERT_TRUE(PumpFor(3));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"SecondQueue", "FirstSlow", "FirstQuick"}));
}

TEST_F(QueuedBroadcastTest, TheMessageArrivesAsAnEqualTreeWithItsReferencesAndOwnedObjects) {
    std::atomic<int> freed = 0;
    int slot1 = 0, slot2 = 0, slot3 = 0;
    // The raw pointers are kept to compare addresses on arrival; the message takes over the
    // ownership below.
    auto* owned1 = Create<TWatched>(&freed);
    auto* owned2 = Create<TWatched>(&freed);
    // The zero byte would cut short a copy made as text, and 250 and 255 are not valid UTF-8, so
    // only a true binary copy passes.
    const unsigned char bytes[] = {0, 1, 2, 250, 255};
    {
        auto message = MakeOwned<TcvElement>();
        message->AddProp("Title", Variant::FromText("Grüße", varOleStr));
        message->AddProp("Count", Variant(42));
        // The tree is still without a Folder, so the call has to create both levels of the path
        // before the value can be set.
        message->FindHierarchyDotProp("Folder.Name", true)->SetValue(Variant("pictures"));
        message->SetAttr("kind", Variant("album"));
        TcvElement* blob = message->AddProp("Blob", Variant());
        blob->SetIsBinary(true);
        blob->BinaryValue()->WriteBuffer(bytes, sizeof bytes);
        message->SetData(&slot1);
        message->SetData2(&slot2);
        message->SetData3(&slot3);
        message->SetOwnedData1(owned1);
        message->SetOwnedData2(owned2);
        PublicBroadcastAsync(nullptr, "Tree", message.get(), 0);
        // Ownership went with the queued item; the caller frees its element at once.
        EXPECT_EQ(message->OwnedData1(), nullptr);
        EXPECT_EQ(message->OwnedData2(), nullptr);
    }
    // A failed ASSERT inside the lambda leaves only the lambda, and a hook that never ran would
    // fail nothing; this flag shows that it got past the null check.
    bool checked = false;
    OnArrival = [&](const std::string&, TcvElement* data) {
        ASSERT_NE(data, nullptr);
        checked = true;
        EXPECT_EQ(data->GetProp("Title").AsString(), "Grüße");
        EXPECT_EQ(data->GetProp("Count").AsInteger(), 42);
        EXPECT_EQ(data->GetProp("Folder.Name").AsString(), "pictures");
        EXPECT_EQ(data->GetAttr("kind").AsString(), "album");
        TcvElement* blob = data->FindProp("Blob");
        ASSERT_NE(blob, nullptr);
        ASSERT_TRUE(blob->IsBinary());
        // The size is asserted first, so that the comparison below does not read past a shorter
        // buffer.
        ASSERT_EQ(blob->BinaryValue()->Size(), static_cast<int64_t>(sizeof bytes));
        EXPECT_EQ(std::memcmp(blob->BinaryValue()->Memory(), bytes, sizeof bytes), 0);
        EXPECT_EQ(data->Data(), &slot1);
        EXPECT_EQ(data->Data2(), &slot2);
        EXPECT_EQ(data->Data3(), &slot3);
        // The same addresses arrive: owned objects are handed over, not cloned like the tree
        // around them.
        EXPECT_EQ(data->OwnedData1(), owned1);
        EXPECT_EQ(data->OwnedData2(), owned2);
        EXPECT_EQ(freed, 0); // alive while the receivers run
    };
    ASSERT_TRUE(PumpFor(1));
    EXPECT_TRUE(checked);
    // Freed by the worker once the receivers have run.
    EXPECT_TRUE(threadtest::SleepUntil([&] { return freed == 2; }));
}

TEST_F(QueuedBroadcastTest, ADataObjectFreedBeforeSendingArrivesAsNil) {
    auto* gone = Create<TWatched>();
    auto* kept = Create<TWatched>();
    int number = 0;
    {
        auto message = MakeOwned<TcvElement>();
        message->SetData(gone);
        message->SetData2(kept);
        message->SetData3(&number); // no object: travels as it is
        // The index counts the data slots from zero: 0 is Data, 1 is Data2 and 2 is Data3.
        EXPECT_TRUE(message->DataIsObject(0));
        EXPECT_FALSE(message->DataIsObject(2));
        PublicBroadcastAsync(nullptr, "Objects", message.get(), 50);
    }
    gone->Free(); // while the item waits for its delay
    bool checked = false;
    OnArrival = [&](const std::string&, TcvElement* data) {
        ASSERT_NE(data, nullptr);
        checked = true;
        EXPECT_EQ(data->Data(), nullptr);
        EXPECT_EQ(data->Data2(), static_cast<TObject*>(kept));
        EXPECT_TRUE(data->DataIsObject(1));
        EXPECT_EQ(data->Data3(), &number);
    };
    ASSERT_TRUE(PumpFor(1));
    EXPECT_TRUE(checked);
    // SetData2 takes no ownership, unlike the SetOwnedData calls, so the test frees the object
    // itself.
    kept->Free();
}

TEST_F(QueuedBroadcastTest, AFailingItemDoesNotStopTheNextOnes) {
    auto* gone = Create<TWatched>();
    PublicBroadcastAsync(nullptr, "Blocker", nullptr, 0); // holds the queue until the main thread serves it
    PublicBroadcastAsync(gone, "StaleSender", nullptr, 0); // its sender is freed before it is sent
    gone->Free();
    PublicBroadcastAsync(nullptr, "Throwing", nullptr, 0);
    PublicBroadcastAsync(nullptr, "After", nullptr, 0);
    OnArrival = [](const std::string& command, TcvElement*) {
        if (command == "Throwing") throw Exception("receiver failed");
    };
    xomtest::TTraceCapture capture;
    // Four items were queued but three are expected, since the one with the freed sender is
    // dropped without reaching a receiver.
    ASSERT_TRUE(PumpFor(3));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"Blocker", "Throwing", "After"}));
    DoneAsyncBroadcastQueues(); // the workers trace until they end, and the capture goes first
    bool traced = false;
    // One line with both the prefix and the text is enough; which item caused it is not checked.
    for (const std::string& line : capture.Lines())
        traced = traced || (line.starts_with("uXOMNotifier - ") &&
                            line.find("Exception while async handling: ") != std::string::npos);
    EXPECT_TRUE(traced);
}

TEST_F(QueuedBroadcastTest, ShutdownFreesWhatIsStillQueuedWithoutSendingIt) {
    std::atomic<int> freed = 0;
    // The item with the 60000 ms delay goes first and holds back the second, so neither can be
    // sent during the test.
    for (int delay : {60000, 0}) {
        auto message = MakeOwned<TcvElement>();
        message->SetOwnedData1(Create<TWatched>(&freed));
        PublicBroadcastAsync(nullptr, "Never", message.get(), delay);
    }
    TxomAsyncBroadcastService* queue = AsyncBroadcastQueue(true);
    ASSERT_NE(queue, nullptr);
    // The first item is waiting out its delay, the second behind it.
    EXPECT_TRUE(threadtest::SleepUntil([&] { return queue->QueueSize() == 1; }));
    DoneAsyncBroadcastQueues();
    // Read without polling: both items, the one being waited out and the one still queued, must be
    // freed before the shutdown call returns.
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(AsyncBroadcastQueue(true), nullptr);
    // Without queues nothing is queued (and nothing leaks).
    auto message = MakeOwned<TcvElement>();
    message->SetOwnedData1(Create<TWatched>(&freed));
    PublicBroadcastAsync(nullptr, "Dropped", message.get(), 0);
    // One pass without waiting would deliver anything pending, which gives the check for no
    // arrivals its meaning.
    CheckSynchronize(0);
    EXPECT_TRUE(Arrivals.empty());
}

TEST_F(QueuedBroadcastTest, NotifyServicesQueueThroughTheQueuesAndCanWithdrawTheirItems) {
    auto service = MakeOwned<TxomNotifyService>();
    std::vector<std::string> heard;
    service->Receiver()->SetOnNotification(
        [&](TObject*, const std::string& command, TcvElement*) { heard.push_back(command); });
    service->QueueBroadcast(nullptr, "ToService", nullptr, 0);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return !heard.empty(); }, [] { CheckSynchronize(10); }));
    EXPECT_EQ(heard, std::vector<std::string>{"ToService"});
    EXPECT_TRUE(Arrivals.empty()); // not on PublicNotifier

    std::atomic<int> freed = 0;
    auto message = MakeOwned<TcvElement>();
    message->SetOwnedData1(Create<TWatched>(&freed));
    service->QueueBroadcast(nullptr, "Withdrawn", message.get(), 60000);
    PublicBroadcastAsync(nullptr, "Public", nullptr, 0); // the other queue
    // Withdrawing goes by notifier, so the public message stays. The worker may already be waiting
    // out the item's minute, so the call must reach it there as well as in the queue.
    CancelAsyncBroadcastsFor(service->Notifier());
    // The withdrawn item's owned object is gone as soon as the call returns, with no pumping
    // needed.
    EXPECT_EQ(freed, 1);
    ASSERT_TRUE(PumpFor(1));
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(QueuedBroadcastTest, VisualFeedbackGoesOutAtOnceOrQueued) {
    std::vector<std::string> shown;
    Owned<TxomNotifyReceiver> layout(VisualFeedbackNotifier()->CreateReceiver());
    layout->SetOnNotification([&](TObject* sender, const std::string& command, TcvElement* data) {
        EXPECT_EQ(sender, nullptr);
        EXPECT_TRUE(IsMainThread());
        shown.push_back(command + " " + data->GetProp("Text").AsString() + " " +
                        std::to_string(data->GetProp("DisplayMs").AsInteger()));
    });
    ShowVisualFeedback("Saved", 1500, false);
    // Unqueued feedback has been delivered by the time the call returns, without any pumping.
    EXPECT_EQ(shown, std::vector<std::string>{"VisualFeedback Saved 1500"});
    ShowVisualFeedback("Copied", 800, true);
    // Still one entry: the queued feedback waits for the main thread to pump.
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return shown.size() == 2; }, [] { CheckSynchronize(10); }));
    EXPECT_EQ(shown[1], "VisualFeedback Copied 800");
    // The receiver goes before the notifier that created it.
    layout.reset();
    DoneVisualFeedbackNotifier();
    // Feedback travels over its own notifier, so the fixture's receiver hears none of it.
    EXPECT_TRUE(Arrivals.empty());
}

} // namespace zf
