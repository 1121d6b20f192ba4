/*
 * Checks how a thread service shows its queues as items in a progress box and how it obeys the
 * close and pause requests that come back. A fake box records each request, percentage and call,
 * while a handler holds elements until a global gate opens, so a test can act with one element
 * running and the others waiting. Reports reach the box while the main thread pumps, so the tests
 * wait through Pump and do not simply sleep. Gate and start counter are shared by all the tests
 * and reset before each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "framework/element_tree.h"
#include "framework/progress.h"
#include "framework/thread_service.h"
#include "rtl/tests/bounded_wait.h"

namespace zf::tsvcprogress {

std::atomic<bool> gGateOpen = false;
std::atomic<int> gStarted = 0;

// Holds each element until the gate opens or the element is cancelled.
class THoldHandler : public TxomThreadItemHandler {
    ZF_CLASS(THoldHandler, TxomThreadItemHandler)
public:
    void Execute(TxomThreadDataObject* element) override {
        // Counted before the wait, so a test that sees 1 knows that a worker is inside the handler
        // and holds its element.
        ++gStarted;
        threadtest::SleepUntil([&] { return gGateOpen.load() || element->Cancelled(); });
    }
};
ZF_IMPLEMENT_CLASS(THoldHandler)

// A progress box that keeps its items and records what it is told, on the main thread.
class TFakeBox : public TxomProgressBoxReceiver {
    ZF_CLASS(TFakeBox, TxomProgressBoxReceiver)
public:
    // Frees the items that were not closed. CloseRequested erases an item as it frees it, so none
    // is freed twice.
    ~TFakeBox() override {
        for (auto& [id, item] : Items)
            item->Free();
    }
    std::map<std::string, TxomProgressItem*> Items;
    std::vector<TRequest> Requests;
    std::vector<std::string> Log;
    std::vector<float> Percentages;

protected:
    // The box keeps the item under the request's ID and remains its owner; the caller gets a
    // pointer that is valid until the close request.
    TxomProgressItem* AddProgress(const TRequest& request) override {
        Requests.push_back(request);
        auto* item = Create<TxomProgressItem>();
        Items[request.ID] = item;
        return item;
    }
    bool HasProgressItem(const std::string& id) override { return Items.count(id) > 0; }
    void ProgressChanged(const std::string&, float percentage) override { Percentages.push_back(percentage); }
    void TextChanged(const std::string&, const std::string&) override {}
    void ProgressTextChanged(const std::string&, const std::string& text) override {
        Log.push_back("text " + text);
    }
    void VisibleChanged(const std::string&, bool) override {}
    void CanCloseChanged(const std::string&, bool) override {}
    void AutoCloseChanged(const std::string&, bool) override {}
    // The call is logged even for an unknown ID; only a known item is freed and taken out of the
    // map.
    void CloseRequested(const std::string& id) override {
        Log.push_back("close");
        auto it = Items.find(id);
        if (it != Items.end()) {
            it->second->Free();
            Items.erase(it);
        }
    }
    void PauseRequested(const std::string&) override { Log.push_back("pause"); }
    void ResumeRequested(const std::string&) override { Log.push_back("resume"); }
};
ZF_IMPLEMENT_CLASS(TFakeBox)

bool Pump(const std::function<bool()>& done) {
    // Calls that workers hand to the main thread run inside CheckSynchronize. Without it a worker
    // waiting for such a call could not go on and the condition might not come true.
    return threadtest::WaitUntil(done, [] { CheckSynchronize(5); });
}

class ThreadServiceProgress : public ::testing::Test {
protected:
    void SetUp() override {
        gGateOpen = false;
        gStarted = 0;
        // The box is made before the service and freed after it, so it is there for whatever the
        // service reports while it shuts down.
        Box = Create<TFakeBox>();
        Service = Create<TxomThreadService>(nullptr);
        Service->SetTitle("Svc");
        Service->SetListenToRequests(true);
    }
    void TearDown() override {
        // Opened before the service is freed, so that a handler still in its wait can return.
        gGateOpen = true;
        Service->Free();
        Box->Free();
    }
    bool Idle() {
        // An empty queue alone is not enough: the worker that took the last element may still be
        // on its way out.
        return Pump([&] { return Service->QueueSize() == 0 && Service->LiveThreadCount() == 0; });
    }
    void QueueHeld(int count) {
        // Elements are queued as pending and started together, so the whole count belongs to one
        // run of the queue.
        for (int i = 0; i < count; ++i)
            Service->QueueElement(nullptr, THoldHandler::StaticClass(), "q", false);
        Service->StartPending();
    }

    TFakeBox* Box = nullptr;
    TxomThreadService* Service = nullptr;
};

TEST_F(ThreadServiceProgress, AQueueIsOneItemClosedWhenItEnds) {
    gGateOpen = true;
    QueueHeld(3);
    ASSERT_TRUE(Idle());
    // Three elements in one queue make one request, identified by the queue and not by an element.
    ASSERT_EQ(Box->Requests.size(), 1u);
    EXPECT_EQ(Box->Requests[0].ID, Service->Queues(0)->GUID());
    EXPECT_EQ(Box->Requests[0].Text, "Svc");
    EXPECT_EQ(Box->Requests[0].ProgressText, "q");
    EXPECT_TRUE(Box->Requests[0].CanClose);
    EXPECT_FALSE(Box->Requests[0].CanPause);
    ASSERT_FALSE(Box->Percentages.empty());
    // A queue's GetProgress returns -1 when there is nothing new to report; that value must not
    // get through to the box.
    for (float p : Box->Percentages) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 100.0f);
    }
    ASSERT_FALSE(Box->Log.empty());
    EXPECT_EQ(Box->Log.back(), "close");
    EXPECT_TRUE(Box->Items.empty());
}

TEST_F(ThreadServiceProgress, NoItemsWithoutShowProgress) {
    Service->SetListenToRequests(false);
    gGateOpen = true;
    QueueHeld(2);
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(Box->Requests.empty());
    EXPECT_TRUE(Box->Log.empty());
}

TEST_F(ThreadServiceProgress, TheUsersCloseButtonCancelsTheQueue) {
    int cancelled = 0;
    Service->OnElementCancelled = [&](TObject*, TxomThreadDataObject*) { ++cancelled; };
    QueueHeld(3);
    // One of the three is now held in its handler and two wait, as the gate is shut.
    ASSERT_TRUE(Pump([] { return gStarted.load() == 1; }));
    ASSERT_EQ(Box->Items.size(), 1u);
    const std::string id = Service->Queues(0)->GUID();
    // A producer's own close request (the box closes its item) does not cancel; the user's does.
    ProgressController()->RequestClose(id, true);
    EXPECT_EQ(cancelled, 0);
    ProgressController()->RequestClose(id, false);
    // The two waiting elements are reported as cancelled before the call returns. The held one is
    // not among them: it sees its cancelled flag, leaves the handler, and the start count stays at
    // 1.
    EXPECT_EQ(cancelled, 2);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(gStarted.load(), 1);
}

TEST_F(ThreadServiceProgress, TheUsersPauseButtonTogglesPause) {
    Service->SetCanPause(true);
    QueueHeld(2);
    ASSERT_TRUE(Pump([] { return gStarted.load() == 1; }));
    // The gate is still shut, so the queue has not ended and its item is in the box.
    TxomProgressItem* item = Box->Items.begin()->second;
    item->DoPause();
    EXPECT_TRUE(Service->Paused());
    EXPECT_NE(std::find(Box->Log.begin(), Box->Log.end(), "pause"), Box->Log.end());
    // The same call as before: the first one paused the service, so this one resumes it.
    item->DoPause();
    EXPECT_FALSE(Service->Paused());
    EXPECT_EQ(Box->Log.back(), "resume");
    // A button of an item that is not the service's changes nothing.
    ProgressController()->RequestPause("0123456789abcdef0123456789abcdef", false);
    EXPECT_FALSE(Service->Paused());
    gGateOpen = true;
    ASSERT_TRUE(Idle());
}

} // namespace zf::tsvcprogress
