/*
 * Tests the thread service from queueing to shutdown: the order in which workers serve queues, the
 * error policies, pausing, cancelling, and the files and streams that carry elements. Handlers
 * write to a shared journal, and some wait at a gate, so a test can stop a worker at a known
 * point, act, and then compare the exact sequence. An element queued with false stays pending
 * until StartPending; otherwise it may run at once. Waiting is done through Pump, which lets calls
 * for the main thread run. Journal and gate are global and reset before each fixture test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "framework/element_tree.h"
#include "framework/thread_service.h"
#include "rtl/memory_stream.h"
#include "rtl/tests/bounded_wait.h"
#include "testkit/temp_dir.h"

namespace zf::tsvctest {

// What the handlers saw, in order, across threads.
struct TJournal {
    // Workers add entries while the main thread reads them, so each access to Entries takes this
    // lock.
    std::mutex Lock;
    std::vector<std::string> Entries;
    void Add(const std::string& entry) {
        std::lock_guard<std::mutex> guard(Lock);
        Entries.push_back(entry);
    }
    // Returns a copy, so a test can compare or sort the entries while workers go on adding.
    std::vector<std::string> Snapshot() {
        std::lock_guard<std::mutex> guard(Lock);
        return Entries;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(Lock);
        Entries.clear();
    }
};
TJournal gJournal;

// The "?" marks an element without a data tree. Asking is not neutral: for an element queued
// without data, DataElement() makes the empty tree.
std::string TagOf(TxomThreadDataObject* element) {
    TcvElement* data = element->DataElement();
    return data ? VarToStr(data->GetProp("Tag")) : std::string("?");
}

// Records the element's tag.
class TRecordHandler : public TxomThreadItemHandler {
    ZF_CLASS(TRecordHandler, TxomThreadItemHandler)
public:
    void Execute(TxomThreadDataObject* element) override { gJournal.Add(TagOf(element)); }
};

// Reports every element as failed with "boom " and its tag.
class TFailHandler : public TxomThreadItemHandler {
    ZF_CLASS(TFailHandler, TxomThreadItemHandler)
public:
    void Execute(TxomThreadDataObject* element) override { Error("boom " + TagOf(element)); }
};

// Records "start <tag>", then holds the element until the gate opens or the element is cancelled.
std::atomic<bool> gGateOpen = false;
class TGateHandler : public TxomThreadItemHandler {
    ZF_CLASS(TGateHandler, TxomThreadItemHandler)
public:
    void Execute(TxomThreadDataObject* element) override {
        gJournal.Add("start " + TagOf(element));
        // Cancelling ends the wait too, so a test can clear or free the service with the gate shut
        // and still see its worker come back.
        threadtest::SleepUntil([&] { return gGateOpen.load() || element->Cancelled(); });
        // The flag is read after the wait, so an element that was cancelled is journaled as such
        // even if the gate is open by then.
        gJournal.Add((element->Cancelled() ? "cancelled " : "end ") + TagOf(element));
    }
};

// Records the tag and the size of the element's queue while the element runs.
class TSizeHandler : public TxomThreadItemHandler {
    ZF_CLASS(TSizeHandler, TxomThreadItemHandler)
public:
    void Execute(TxomThreadDataObject* element) override {
        // The running element counts itself: the first of three elements reports 3.
        gJournal.Add("run " + TagOf(element) + " " + std::to_string(element->Queue()->QueueSize()));
    }
};

// Records the tag; the element tagged "hold" waits for the gate.
class THoldHandler : public TxomThreadItemHandler {
    ZF_CLASS(THoldHandler, TxomThreadItemHandler)
public:
    void Execute(TxomThreadDataObject* element) override {
        gJournal.Add(TagOf(element));
        // This wait does not look at cancellation, so the gate has to be opened for the worker to
        // come back. TearDown does so at the latest.
        if (TagOf(element) == "hold") threadtest::SleepUntil([] { return gGateOpen.load(); });
    }
};

ZF_IMPLEMENT_CLASS(TRecordHandler)
ZF_IMPLEMENT_CLASS(THoldHandler)
ZF_IMPLEMENT_CLASS(TFailHandler)
ZF_IMPLEMENT_CLASS(TGateHandler)
ZF_IMPLEMENT_CLASS(TSizeHandler)

TcvElement* Tagged(const std::string& tag) {
    // Made without an owner. The tests hand the tree to an element and do not free it themselves.
    auto* data = Create<TcvElement>(nullptr);
    data->SetProp("Tag", Variant(tag));
    return data;
}

bool Pump(const std::function<bool()>& done) {
    // Events that workers pass to the main thread run inside CheckSynchronize. A plain sleep here
    // could leave a worker waiting for the very thread that waits for it.
    return threadtest::WaitUntil(done, [] { CheckSynchronize(5); });
}

class ThreadService : public ::testing::Test {
protected:
    void SetUp() override {
        // Journal and gate outlive a test, so what the one before left in them has to be cleared.
        gJournal.Clear();
        gGateOpen = false;
        // The routine captures this fixture, so TearDown must take it away before the fixture is
        // gone. It does so after freeing the service, which may still have messages to give.
        SetServiceMessageRoutine([this](const std::string& text, const std::string& subText) {
            Messages.push_back({text, subText});
        });
        Service = Create<TxomThreadService>(nullptr);
        Service->SetTitle("Svc");
    }
    void TearDown() override {
        gGateOpen = true;
        // Null when a test has freed the service itself.
        if (Service) Service->Free();
        SetServiceMessageRoutine(nullptr);
    }
    // Every element handled and every worker thread ended.
    bool Idle() {
        return Pump([&] {
            // Pending elements are not part of QueueSize, so they need their own check. The thread
            // count comes on top, because a queue can be empty while its worker is still ending.
            return Service->QueueSize() == 0 && Service->PendingCount() == 0 &&
                   Service->LiveThreadCount() == 0;
        });
    }
    bool Journaled(size_t count) {
        // At least the count, not exactly: further entries may arrive between two looks.
        return Pump([&] { return gJournal.Snapshot().size() >= count; });
    }

    TxomThreadService* Service = nullptr;
    std::vector<std::pair<std::string, std::string>> Messages;
};

// --- queue discipline -----------------------------------------------------------------------------

TEST_F(ThreadService, OneWorkerServesTwoQueuesInTurn) {
    // All three are queued as pending, so both queues are full before the worker looks. Started
    // one by one, a1 and a2 might be done before b1 arrives.
    Service->QueueElement(Tagged("a1"), TRecordHandler::StaticClass(), "a", false);
    Service->QueueElement(Tagged("a2"), TRecordHandler::StaticClass(), "a", false);
    Service->QueueElement(Tagged("b1"), TRecordHandler::StaticClass(), "b", false);
    EXPECT_EQ(Service->PendingCount(), 3);
    Service->StartPending();
    ASSERT_TRUE(Idle());
    // The worker changes queue after each element: a1, then b1 from the other queue, then back for
    // a2.
    EXPECT_EQ(gJournal.Snapshot(), (std::vector<std::string>{"a1", "b1", "a2"}));
}

TEST_F(ThreadService, EachRunOfWorkStartsAndStopsTheServiceOnce) {
    std::atomic<int> started = 0;
    std::atomic<int> stopped = 0;
    Service->OnStarted = [&](TObject*) { ++started; };
    Service->OnStopped = [&](TObject*) { ++stopped; };
    for (int run = 1; run <= 2; ++run) {
        // Queued at once under the service lock: the worker finds the next element every time until the end.
        for (int i = 0; i < 50; ++i)
            Service->QueueElement(Tagged(std::to_string(i)), TRecordHandler::StaticClass(), "q", false);
        Service->StartPending();
        ASSERT_TRUE(Idle());
        // The counts go up by one per run and not per element: 50 elements in the first run give
        // 1, the second run gives 2.
        EXPECT_EQ(started.load(), run);
        EXPECT_EQ(stopped.load(), run);
        EXPECT_FALSE(Service->Running());
    }
}

TEST_F(ThreadService, EveryLiveServiceIsInTheServicesList) {
    // Compares the address without reading through it, so it may also be asked about a service
    // that has been freed. Each LockList needs its UnlockList, or the next caller that locks the
    // list would be blocked.
    auto listed = [](const void* service) {
        TList* list = ServicesList()->LockList();
        bool found = list->IndexOf(const_cast<void*>(service)) >= 0;
        ServicesList()->UnlockList();
        return found;
    };
    EXPECT_TRUE(listed(Service));
    TxomThreadService* general = PublicThreadService();
    EXPECT_TRUE(listed(general));
    // Frees the public service, so the pointer may only be compared from here on.
    DoneGeneralServices();
    EXPECT_FALSE(listed(general));
    auto* own = Create<TxomSynchronizedThreadService>(nullptr);
    EXPECT_TRUE(listed(own));
    own->Free();
    EXPECT_FALSE(listed(own));
}

TEST_F(ThreadService, QueueNamesAndWorkerCount) {
    // An empty name becomes "-". "Files" and "FILES" are the same queue, which keeps the spelling
    // it was first given, so three elements make two queues.
    Service->QueueElement(Tagged("x"), TRecordHandler::StaticClass(), "", false);
    Service->QueueElement(Tagged("y"), TRecordHandler::StaticClass(), "Files", false);
    Service->QueueElement(Tagged("z"), TRecordHandler::StaticClass(), "FILES", false);
    ASSERT_EQ(Service->QueueCount(), 2);
    EXPECT_EQ(Service->Queues(0)->Name(), "Svc_-");
    EXPECT_EQ(Service->Queues(1)->Name(), "Svc_Files");
    Service->StartPending();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(gJournal.Snapshot().size(), 3u);

    // Zero is raised to 1, which leaves a worker to run what is queued.
    Service->SetMaxThreads(0);
    EXPECT_EQ(Service->ThreadCount(), 1);
    Service->SetMaxThreads(4);
    EXPECT_EQ(Service->ThreadCount(), 4);
    EXPECT_EQ(GeneralServicesThreadCount(1), 2);
    EXPECT_EQ(GeneralServicesThreadCount(4), 6);
    // The result does not grow in step with the argument: 4 gives 6, but 64 gives 32.
    EXPECT_EQ(GeneralServicesThreadCount(64), 32);
}

TEST_F(ThreadService, FreeingAPendingElementLeavesThePendingList) {
    TxomThreadDataObject* element =
        Service->QueueElement(Tagged("p"), TRecordHandler::StaticClass(), "a", false);
    EXPECT_EQ(Service->PendingCount(), 1);
    // The element takes itself off the pending list as it is freed, so StartPending will not come
    // across a dead pointer.
    element->Free();
    EXPECT_EQ(Service->PendingCount(), 0);

    // From the middle of several: only that one goes, and the others still start in their order.
    Service->QueueElement(Tagged("p1"), TRecordHandler::StaticClass(), "a", false);
    TxomThreadDataObject* middle =
        Service->QueueElement(Tagged("p2"), TRecordHandler::StaticClass(), "a", false);
    Service->QueueElement(Tagged("p3"), TRecordHandler::StaticClass(), "a", false);
    middle->Free();
    EXPECT_EQ(Service->PendingCount(), 2);
    Service->StartPending();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(gJournal.Snapshot(), (std::vector<std::string>{"p1", "p3"}));
}

TEST_F(ThreadService, ManyElementsOnFourWorkersAllRunOnce) {
    // No pending flag is passed here, so elements start while others are still being queued and
    // StartPending is not needed.
    Service->SetMaxThreads(4);
    for (int i = 0; i < 200; ++i)
        Service->QueueElement(Tagged(std::to_string(i)), TRecordHandler::StaticClass(),
                              i % 2 ? "odd" : "even");
    ASSERT_TRUE(Idle());
    std::vector<std::string> seen = gJournal.Snapshot();
    // Four workers finish in no fixed order. Sorting puts equal tags side by side, where unique
    // finds an element that ran twice; the count of 200 finds one that did not run.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), 200u);
}

// --- error policy ---------------------------------------------------------------------------------

TEST_F(ThreadService, LocalLoggingAndContinueGivesOneSummaryAtTheEnd) {
    Service->SetErrorHandling(sehLocalLoggingAndContinue);
    Service->QueueElement(Tagged("1"), TFailHandler::StaticClass(), "errs", false);
    Service->QueueElement(Tagged("2"), TFailHandler::StaticClass(), "errs", false);
    Service->StartPending();
    ASSERT_TRUE(Idle());
    // Two failures, one message: the errors are collected in the queue's log and shown when the
    // queue ends.
    ASSERT_EQ(Messages.size(), 1u);
    const std::string& text = Messages[0].first;
    const std::string head = "Svc_errs finished with errors.\r\n\r\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    const size_t first = text.find("boom 1");
    const size_t second = text.find("boom 2");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    // The summary lists the errors in the order in which they happened.
    EXPECT_LT(first, second);
    EXPECT_EQ(text.find('\t'), std::string::npos);
    // The log is emptied once the summary has gone out, so the same errors are not shown again
    // after the next run.
    EXPECT_EQ(Service->Queues(0)->ErrorLog()->Count(), 0);
}

TEST_F(ThreadService, RaiseAndCancelShowsTheFirstErrorAndCancelsTheRest) {
    Service->SetErrorHandling(sehRaiseAndCancel);
    int cancelled = 0;
    Service->OnElementCancelled = [&](TObject*, TxomThreadDataObject*) { ++cancelled; };
    // Every element would fail, so a second message would mean that the queue went on after the
    // first error.
    for (const char* tag : {"1", "2", "3"})
        Service->QueueElement(Tagged(tag), TFailHandler::StaticClass(), "q", false);
    Service->StartPending();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(Messages.size(), 1u);
    // This title joins the service title and the bare queue name with a dash, unlike the queue's
    // own name "Svc_q".
    EXPECT_EQ(Messages[0].first, "Error: Svc - q");
    EXPECT_EQ(Messages[0].second, "boom 1");
    // Elements 2 and 3 were waiting when the first failed; both are reported as cancelled and do
    // not reach the handler.
    EXPECT_EQ(cancelled, 2);
}

TEST_F(ThreadService, SuppressAndContinueDropsTheFailureAndGoesOn) {
    Service->SetErrorHandling(sehSuppressAndContinue);
    Service->QueueElement(Tagged("bad"), TFailHandler::StaticClass(), "q", false);
    Service->QueueElement(Tagged("good"), TRecordHandler::StaticClass(), "q", false);
    Service->StartPending();
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(gJournal.Snapshot(), std::vector<std::string>{"good"});
    // The failure is not just hidden from the user: it leaves nothing in the log either.
    EXPECT_FALSE(Service->Queues(0)->ErrorLog()->HasContent());
}

TEST_F(ThreadService, AnElementWithoutHandlerClassFailsAndTheWorkerGoesOn) {
    // Queueing without a handler class is accepted; the failure comes when the worker gets to the
    // element, and it ends up in the queue's error summary like one reported by a handler.
    Service->QueueElement(Tagged("none"), nullptr, "q", false);
    Service->QueueElement(Tagged("next"), TRecordHandler::StaticClass(), "q", false);
    Service->StartPending();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(gJournal.Snapshot(), std::vector<std::string>{"next"});
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].first.find("Svc_q finished with errors."), std::string::npos);
}

// --- pause and cancellation -----------------------------------------------------------------------

TEST_F(ThreadService, PauseTakesEffectBetweenElements) {
    Service->SetCanPause(true);
    std::atomic<int> handled = 0;
    Service->OnElementHandled = [&](TObject*, TxomThreadDataObject*) { ++handled; };
    Service->QueueElement(Tagged("1"), TGateHandler::StaticClass(), "q", false);
    Service->QueueElement(Tagged("2"), TGateHandler::StaticClass(), "q", false);
    Service->StartPending();
    // Waits until "start 1" is written, so that the pause comes while an element is running.
    ASSERT_TRUE(Journaled(1));
    Service->Pause();
    // True at once, although the worker is still inside element 1 and has not stopped yet.
    EXPECT_TRUE(Service->Paused());
    gGateOpen = true;
    // The running element finishes; the worker then waits before it takes the next one.
    ASSERT_TRUE(Pump([&] { return handled.load() == 1; }));
    // That something does not happen can only be checked by giving it time: a worker that took no
    // notice of the pause would start element 2 in these rounds.
    for (int i = 0; i < 20; ++i)
        CheckSynchronize(5);
    EXPECT_EQ(gJournal.Snapshot(), (std::vector<std::string>{"start 1", "end 1"}));
    // Element 2 is still waiting in the queue and has not been taken by the paused worker.
    EXPECT_EQ(Service->Queues(0)->Count(), 1);
    Service->Resume();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(gJournal.Snapshot(), (std::vector<std::string>{"start 1", "end 1", "start 2", "end 2"}));
}

// A long queue whose first elements the worker took, then elements placed at its front, in its middle and
// at its end: the queue lists them in that order and the worker runs them so.
TEST_F(ThreadService, ElementsPlacedAfterTheWorkerTookTheFirstOnesRunInTheQueuesOrder) {
    Service->SetCanPause(true);
    // The worker holds the 300th element until the service is paused: 299 taken from the queue's front.
    constexpr int kCount = 600, kHeld = 299;
    // Index 299 gets the tag "hold", so e0 to e298 run before it and e300 to e599 stay behind it.
    for (int i = 0; i < kCount; ++i)
        Service->QueueElement(Tagged(i == kHeld ? std::string("hold") : "e" + std::to_string(i)),
                              THoldHandler::StaticClass(), "q", false);
    Service->StartPending();
    // The held element writes its tag before it waits, so 300 entries mean that the worker is at
    // the gate.
    ASSERT_TRUE(Journaled(kHeld + 1));
    Service->Pause();
    gGateOpen = true;
    // Count() covers the waiting elements and QueueSize() the running ones as well, so the two are
    // equal when nothing runs.
    TxomThreadDataObjects* queue = Service->Queues(0);
    // Paused between two elements: none running.
    ASSERT_TRUE(Pump([&] { return queue->QueueSize() == queue->Count(); }));
    const std::vector<std::string> ran = gJournal.Snapshot();
    ASSERT_EQ(ran.size(), static_cast<size_t>(kHeld + 1));
    std::vector<std::string> expected;
    for (int i = kHeld + 1; i < kCount; ++i)
        expected.push_back("e" + std::to_string(i));
    // The positions apply one after another. Once "front" is at 0, position 5 comes after front
    // and e300 to e303, so "fifth" lands before e304. A position of -1 means the end.
    const struct {
        const char* Tag;
        int Position;
    } placed[] = {{"front", 0}, {"fifth", 5}, {"end", -1}};
    for (const auto& p : placed) {
        // Queued as pending first, since the position is given when the element is started.
        TxomThreadDataObject* element =
            Service->QueueElement(Tagged(p.Tag), THoldHandler::StaticClass(), "q", false);
        Service->StartElement(element, p.Position);
        expected.insert(p.Position < 0 ? expected.end() : expected.begin() + p.Position, p.Tag);
    }
    std::vector<std::string> listed;
    // The service is paused, so no worker takes elements while the list is read by index.
    for (int i = 0; i < queue->Count(); ++i)
        listed.push_back(TagOf(queue->Items(i)));
    EXPECT_EQ(listed, expected);
    Service->Resume();
    ASSERT_TRUE(Idle());
    // The 300 elements that ran before the pause, then the 300 left over with the three placed
    // among them: 603 in all, each once.
    std::vector<std::string> all = ran;
    all.insert(all.end(), expected.begin(), expected.end());
    EXPECT_EQ(gJournal.Snapshot(), all);
}

TEST_F(ThreadService, APausedServiceSavesItsWaitingElements) {
    testkit::TempDir dir;
    Service->SetCanPause(true);
    std::atomic<int> handled = 0;
    Service->OnElementHandled = [&](TObject*, TxomThreadDataObject*) { ++handled; };
    Service->QueueElement(Tagged("1"), TGateHandler::StaticClass(), "q", false);
    Service->QueueElement(Tagged("2"), TGateHandler::StaticClass(), "q", false);
    Service->StartPending();
    ASSERT_TRUE(Journaled(1));
    Service->Pause();
    gGateOpen = true;
    ASSERT_TRUE(Pump([&] { return handled.load() == 1; }));
    // The stall around saving ends although the paused worker never ends.
    Service->SaveToFile(dir.File("paused.dat"));
    // Saving stalls the service for its own duration and lifts the stall again.
    EXPECT_FALSE(Service->Stalled());

    Owned<TxomThreadService> loaded(Create<TxomThreadService>(nullptr));
    // Stalled before loading, so the loaded element stays in its queue to be looked at and does
    // not run.
    loaded->Stall();
    loaded->LoadFromFile(dir.File("paused.dat"));
    ASSERT_EQ(loaded->QueueCount(), 1);
    ASSERT_EQ(loaded->Queues(0)->Count(), 1);
    // Element 1 had finished by the time of saving, so the file holds element 2 alone.
    EXPECT_EQ(TagOf(loaded->Queues(0)->Items(0)), "2");

    Service->Resume();
    ASSERT_TRUE(Idle());
    // Saving takes nothing out of the service: the original element 2 is still there and runs
    // after the resume.
    EXPECT_EQ(gJournal.Snapshot().back(), "end 2");
}

TEST_F(ThreadService, CancellingLeavesNoRunningElementBehind) {
    int cancelled = 0;
    Service->OnElementCancelled = [&](TObject*, TxomThreadDataObject*) { ++cancelled; };
    for (const char* tag : {"1", "2", "3"})
        Service->QueueElement(Tagged(tag), TGateHandler::StaticClass(), "q", false);
    Service->StartPending();
    ASSERT_TRUE(Journaled(1));
    // The gate stays shut, so the running element can end only by noticing that it was cancelled.
    Service->Clear();
    ASSERT_TRUE(Idle());
    // The event is raised for the two waiting elements. The running one is not counted here; it
    // shows up in the journal as "cancelled 1".
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(gJournal.Snapshot(), (std::vector<std::string>{"start 1", "cancelled 1"}));
    EXPECT_TRUE(Service->Queues(0)->RunningElements().empty());
    EXPECT_EQ(Service->QueueSize(), 0);
}

// A queue's size counts its waiting and its running elements: an element counts until it is finished, and
// the handled event already sees it gone, so that the last one's event sees an empty queue, once.
TEST_F(ThreadService, QueueSizeCountsAnElementUntilItsHandledEvent) {
    std::atomic<int> emptied = 0;
    Service->OnElementHandled = [&](TObject*, TxomThreadDataObject* element) {
        // By this event the element has left its queue's count, yet element->Queue() still leads
        // to the queue.
        gJournal.Add("handled " + TagOf(element) + " " + std::to_string(element->Queue()->QueueSize()));
    };
    Service->OnQueueHandled = [&](TObject*, TxomThreadDataObjects* queue) {
        gJournal.Add("queue " + std::to_string(queue->QueueSize()));
        ++emptied;
    };
    for (const char* tag : {"1", "2", "3"})
        Service->QueueElement(Tagged(tag), TSizeHandler::StaticClass(), "q", false);
    EXPECT_EQ(Service->QueueSize(), 0); // pending elements are in no queue yet
    // All three wait in the queue before the worker takes the first.
    Service->Stall();
    Service->StartPending();
    // StartPending moves the elements into their queue, but while the service is stalled no worker
    // takes them, so all three can be counted.
    EXPECT_EQ(Service->QueueSize(), 3);
    Service->Unstall();
    ASSERT_TRUE(Idle());
    // Element 1 counts itself while it runs (3) and is gone at its handled event (2), and so on
    // down to 0. The queue's own event follows the last handled event.
    EXPECT_EQ(gJournal.Snapshot(), (std::vector<std::string>{"run 1 3", "handled 1 2", "run 2 2", "handled 2 1",
                                                             "run 3 1", "handled 3 0", "queue 0"}));
    EXPECT_EQ(emptied.load(), 1);
}

TEST_F(ThreadService, ClearingForgetsTheRunningElementOnceForAll) {
    for (const char* tag : {"1", "2"})
        Service->QueueElement(Tagged(tag), TGateHandler::StaticClass(), "q", false);
    Service->StartPending();
    ASSERT_TRUE(Journaled(1));
    TxomThreadDataObjects* queue = Service->Queues(0);
    // One element is held by the worker and one is waiting.
    EXPECT_EQ(queue->QueueSize(), 2);
    Service->Clear();
    // The worker still holds its element; the queue no longer counts it, nor after the worker lets it go.
    EXPECT_EQ(queue->QueueSize(), 0);
    ASSERT_TRUE(Idle());
    // Checked again after the worker has let go: Clear has already taken the element off the
    // count, and letting go must not take it off a second time.
    EXPECT_EQ(queue->QueueSize(), 0);
    // Started at once with the gate shut. A count that had slipped below zero would show here as
    // something other than 1.
    Service->QueueElement(Tagged("3"), TGateHandler::StaticClass(), "q", true);
    EXPECT_EQ(queue->QueueSize(), 1);
    gGateOpen = true;
    ASSERT_TRUE(Idle());
}

TEST_F(ThreadService, FreeingARunningServiceCancelsAndWaitsForItsWorkers) {
    Service->SetMaxThreads(2);
    for (const char* tag : {"1", "2", "3"})
        Service->QueueElement(Tagged(tag), TGateHandler::StaticClass(), "q");
    // Both workers are in their handlers and the third element waits. The gate is not opened, so
    // freeing the service has to cancel them.
    ASSERT_TRUE(Journaled(2));
    // Returns after the workers have ended, so the journal is complete and can be read without
    // another wait.
    Service->Free();
    // Keeps TearDown from freeing the service a second time.
    Service = nullptr;
    const std::vector<std::string> seen = gJournal.Snapshot();
    // Two elements were running and were cancelled in their handlers; the third did not start and
    // wrote nothing.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](const std::string& s) { return s.starts_with("cancelled"); }),
              2);
}

TEST_F(ThreadService, AWorkerWhoseSlotWasRetiredLeavesItsQueueWhenItsElementEnds) {
    Service->SetMaxThreads(2);
    for (const char* tag : {"1", "2"})
        Service->QueueElement(Tagged(tag), TGateHandler::StaticClass(), "q");
    ASSERT_TRUE(Journaled(2));
    // The second slot goes while its worker holds an element: the worker frees that element itself.
    Service->SetMaxThreads(1);
    // Opened after the slot is gone, so the element ends normally in a worker that the service no
    // longer has a slot for.
    gGateOpen = true;
    ASSERT_TRUE(Idle()) << "an element freed by its worker still counted in its queue";
    TxomThreadDataObjects* queue = Service->Queues(0);
    // The running elements are read under the queue's lock, which the guard holds until the end of
    // the test.
    TXOMListLock guard(queue);
    EXPECT_TRUE(queue->RunningElements().empty());
}

// --- queue files ----------------------------------------------------------------------------------

TEST_F(ThreadService, SavingAnEmptyServiceWritesOnlyTheByteOrderMark) {
    testkit::TempDir dir;
    // The folder "sub" is not there yet; saving has to make it.
    const std::string fileName = dir.File("sub/queue.dat");
    Service->SaveToFile(fileName);
    // L0 = 2 (little-endian), then the UTF-16LE byte-order mark; no queue streams.
    const std::string expected = {'\x02', '\x00', '\x00', '\x00', '\xFF', '\xFE'};
    EXPECT_EQ(testkit::ReadFileBytes(fileName), expected);
}

TEST_F(ThreadService, QueueFileRoundTripsDataAndHandlerClass) {
    testkit::TempDir dir;
    const std::string fileName = dir.File("queue.dat");
    // These elements are started at once, so without the stall a worker could take them before
    // they are counted and saved.
    Service->Stall();
    Service->QueueElement(Tagged("one"), TRecordHandler::StaticClass(), "Ärger");
    Service->QueueElement(Tagged("two"), TFailHandler::StaticClass(), "b");
    TcvElement* plain = Tagged("no class");
    plain->SetProp("Extra", Variant(42));
    Service->QueueElement(plain, nullptr, "b");
    ASSERT_EQ(Service->QueueSize(), 3);
    Service->SaveToFile(fileName);

    const std::string text = testkit::ReadFileBytes(fileName);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    // "Ärger\r\nb\r\n" in UTF-16LE after the mark: (1 + 7 + 3) units.
    ASSERT_GE(bytes.size(), 6u);
    // The length is in bytes: 11 units of two bytes are 22, the byte-order mark included.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 22);
    EXPECT_EQ(bytes[4], 0xFF);
    EXPECT_EQ(bytes[5], 0xFE);
    // The first letter, Ä, is U+00C4. It follows the four length bytes and the two of the mark,
    // low byte first.
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 0xC4);

    Owned<TxomThreadService> loaded(Create<TxomThreadService>(nullptr));
    // The file holds queue names without the service title. The same title is set here so that the
    // loaded queue is called "Svc_Ärger" again.
    loaded->SetTitle("Svc");
    loaded->Stall();
    loaded->LoadFromFile(fileName);
    ASSERT_EQ(loaded->QueueCount(), 2);
    TxomThreadDataObjects* first = loaded->Queues(0);
    TxomThreadDataObjects* second = loaded->Queues(1);
    EXPECT_EQ(first->Name(), "Svc_Ärger");
    ASSERT_EQ(first->Count(), 1);
    ASSERT_EQ(second->Count(), 2);
    EXPECT_EQ(TagOf(first->Items(0)), "one");
    EXPECT_EQ(first->Items(0)->HandlerClass(), TRecordHandler::StaticClass());
    // The caption is the queue name as it was passed in, without the title in front.
    EXPECT_EQ(first->Items(0)->Caption(), "Ärger");
    EXPECT_TRUE(first->Items(0)->HasData());
    // A loaded element has to point to the service and queue that read it, not to those it was
    // saved from.
    EXPECT_EQ(first->Items(0)->Service(), loaded.get());
    EXPECT_EQ(first->Items(0)->Queue(), first);
    EXPECT_EQ(TagOf(second->Items(0)), "two");
    EXPECT_EQ(second->Items(0)->HandlerClass(), TFailHandler::StaticClass());
    // Mended: an element saved without a handler class keeps its data.
    EXPECT_EQ(second->Items(1)->HandlerClass(), nullptr);
    ASSERT_NE(second->Items(1)->DataElement(), nullptr);
    EXPECT_EQ(TagOf(second->Items(1)), "no class");
    EXPECT_EQ(VarToStr(second->Items(1)->DataElement()->GetProp("Extra")), "42");

    // Once unstalled, the loaded elements run.
    loaded->Unstall();
    // Idle() looks at the fixture's service, so the loaded one needs a wait of its own.
    ASSERT_TRUE(Pump([&] { return loaded->QueueSize() == 0 && loaded->LiveThreadCount() == 0; }));
    const std::vector<std::string> seen = gJournal.Snapshot();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "one"), seen.end());
}

TEST_F(ThreadService, LoadingFourBytesOrLessLeavesTheServiceEmpty) {
    // The element queued here must be gone after the load, which shows that loading replaces the
    // content even if the stream brings nothing.
    Service->Stall();
    Service->QueueElement(Tagged("x"), TRecordHandler::StaticClass(), "a");
    TMemoryStream stream;
    const uint8_t four[4] = {2, 0, 0, 0};
    stream.WriteBuffer(four, 4);
    // Loading reads from the current position, which stands at the end after writing.
    stream.SetPosition(0);
    Service->LoadFromStream(&stream);
    EXPECT_EQ(Service->QueueCount(), 0);
    EXPECT_EQ(Service->QueueSize(), 0);
}

TEST(ThreadDataObject, ValueDataWithoutHandlerClassKeepsTheData) {
    Owned<TxomThreadDataObject> source(Create<TxomThreadDataObject>(nullptr));
    source->SetData(Tagged("kept"));
    TMemoryStream stream;
    source->WriteValueData(&stream);
    // Data block, then a class block of length 0.
    stream.SetPosition(stream.Size() - 4);
    // The missing handler class is written as a length of 0 and not left out, so the reader finds
    // both blocks in either case.
    EXPECT_EQ(stream.ReadDWord(), 0u);
    stream.SetPosition(0);
    Owned<TxomThreadDataObject> target(Create<TxomThreadDataObject>(nullptr));
    target->ReadValueData(&stream);
    ASSERT_NE(target->DataElement(), nullptr);
    EXPECT_EQ(TagOf(target.get()), "kept");
}

TEST(ThreadDataObject, ValueDataWithoutDataReadsBackWithoutData) {
    Owned<TxomThreadDataObject> source(Create<TxomThreadDataObject>(nullptr));
    source->SetHandlerClass(TRecordHandler::StaticClass());
    TMemoryStream stream;
    source->WriteValueData(&stream);
    stream.SetPosition(0);
    // The data block comes first; a length of 0 stands for no data, and the class block follows
    // it.
    EXPECT_EQ(stream.ReadDWord(), 0u);
    stream.SetPosition(0);
    Owned<TxomThreadDataObject> target(Create<TxomThreadDataObject>(nullptr));
    // The target starts with data of its own, to show that reading an empty block clears it and
    // does not leave the old tree.
    target->SetData(Tagged("old"));
    target->ReadValueData(&stream);
    EXPECT_EQ(target->Data(), nullptr);
    EXPECT_EQ(target->HandlerClass(), TRecordHandler::StaticClass());
}

TEST(ThreadDataObject, AssignNeverMakesTwoOwners) {
    Owned<TxomThreadDataObject> source(Create<TxomThreadDataObject>(nullptr));
    source->SetData(Tagged("data"));
    // The source now has a second tree in DataOwned. The copy must come out without one, since a
    // shared pointer would have two owners.
    source->SetDataOwned(Create<TcvElement>(nullptr));
    source->SetHandlerClass(TRecordHandler::StaticClass());
    Owned<TxomThreadDataObject> copy(Create<TxomThreadDataObject>(nullptr));
    copy->SetData(Tagged("replaced"));
    copy->Assign(source.get());
    EXPECT_EQ(copy->DataOwned(), nullptr);
    ASSERT_NE(copy->Data(), nullptr);
    // A different tree with the same tag: the data is copied and not shared.
    EXPECT_NE(copy->Data(), source->Data());
    EXPECT_EQ(TagOf(copy.get()), "data");
    EXPECT_EQ(copy->HandlerClass(), TRecordHandler::StaticClass());
    // Both free what they own when they go: a second owner would be a double free under ASan.
}

// An element queued without data has an empty tree that is made when first asked for: it must read,
// stream, copy and free as the tree made at once did.
TEST(ThreadDataObject, AnElementQueuedWithoutDataActsAsOneWithAnEmptyTree) {
    // The same thing made in two ways: one element is given an empty tree at once, the other makes
    // it when asked.
    Owned<TxomThreadDataObject> eager(Create<TxomThreadDataObject>(nullptr));
    eager->SetData(Create<TcvElement>(nullptr));
    Owned<TxomThreadDataObject> lazy(Create<TxomThreadDataObject>(nullptr));
    lazy->SetEmptyData();
    for (TxomThreadDataObject* element : {eager.get(), lazy.get()})
        element->SetHandlerClass(TRecordHandler::StaticClass());
    TMemoryStream eagerBytes, lazyBytes;
    eager->WriteValueData(&eagerBytes);
    lazy->WriteValueData(&lazyBytes);
    // The same layout (a tree's own identity differs from tree to tree), read back as an empty tree.
    EXPECT_EQ(lazyBytes.Size(), eagerBytes.Size());
    // Back to the start of what was written, as the read begins at the current position.
    lazyBytes.SetPosition(0);
    Owned<TxomThreadDataObject> reread(Create<TxomThreadDataObject>(nullptr));
    reread->ReadValueData(&lazyBytes);
    ASSERT_NE(reread->DataElement(), nullptr);
    EXPECT_EQ(reread->DataElement()->Count(), 0);
    EXPECT_EQ(reread->HandlerClass(), TRecordHandler::StaticClass());

    Owned<TxomThreadDataObject> unread(Create<TxomThreadDataObject>(nullptr));
    unread->SetEmptyData();
    Owned<TxomThreadDataObject> copy(Create<TxomThreadDataObject>(nullptr));
    // The source has not been asked for its tree at this point. Copy and source must still end up
    // with a tree each.
    copy->Assign(unread.get());
    ASSERT_NE(copy->DataElement(), nullptr);
    ASSERT_NE(unread->DataElement(), nullptr);
    EXPECT_NE(copy->Data(), unread->Data());
    EXPECT_EQ(copy->DataElement()->Count(), 0);
    EXPECT_EQ(copy->DataElement()->FindProp("Tag"), nullptr);
    // A tree made on demand is watched like a given one: freed elsewhere, the element forgets it.
    unread->DataElement()->Free();
    // Without this the element would keep a pointer to the freed tree and free it again at its own
    // end.
    EXPECT_EQ(unread->Data(), nullptr);
    // Replacing data that was never made leaks nothing (ASan) and keeps the new data.
    Owned<TxomThreadDataObject> replaced(Create<TxomThreadDataObject>(nullptr));
    replaced->SetEmptyData();
    replaced->SetData(Tagged("given"));
    EXPECT_EQ(TagOf(replaced.get()), "given");
}

TEST_F(ThreadService, AHandlerOfAnElementQueuedWithoutDataSeesAnEmptyTree) {
    std::atomic<int> emptyTrees = 0;
    Service->OnElementHandled = [&](TObject*, TxomThreadDataObject* element) {
        TcvElement* data = element->DataElement();
        // HasData() stays false although DataElement() has just returned a tree, so a handler can
        // tell an element queued without data from one that was given some.
        if (!element->HasData() && data && data->Count() == 0 && !data->FindProp("Tag")) ++emptyTrees;
    };
    for (int i = 0; i < 3; ++i)
        Service->QueueElement(nullptr, TRecordHandler::StaticClass(), "plain");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(emptyTrees.load(), 3);
    EXPECT_EQ(gJournal.Snapshot().size(), 3u);
}

TEST(ThreadDataObject, QueueProgressReportsOnlyChangesOfATenthOfAPercent) {
    // A queue without a service, so elements can be taken and finished by hand with no worker
    // involved.
    Owned<TxomThreadDataObjects> queue(Create<TxomThreadDataObjects>(nullptr, nullptr, "q"));
    for (int i = 0; i < 3; ++i)
        Create<TxomThreadDataObject>(queue.get());
    std::vector<TxomThreadDataObject*> started;
    // TakeFirst moves an element from the waiting ones to the running ones, where it still counts
    // in QueueSize.
    for (int i = 0; i < 3; ++i)
        started.push_back(queue->TakeFirst());
    queue->SetTotal(3);
    // Two of the three started elements finish; the third still runs and counts.
    for (int i = 0; i < 2; ++i) {
        // Taken off the running list before it is freed, so the queue is not left with a pointer
        // to a dead element.
        EXPECT_TRUE(queue->RemoveRunning(started[i]));
        started[i]->Free();
    }
    EXPECT_EQ(queue->QueueSize(), 1);
    // Two of a total of three are done: 2 / 3 is 66.67 percent.
    EXPECT_NEAR(queue->GetProgress(), 66.67f, 0.01f);
    // Nothing has changed since the call before, which remembered its value, so the answer is -1
    // for nothing to report. Asking therefore uses up the change, and a caller must keep the first
    // result.
    EXPECT_EQ(queue->GetProgress(), -1.0f);
    // An element taken from the queue is its taker's to remove and free, so the test does this
    // before the queue goes.
    queue->RemoveRunning(started[2]);
    started[2]->Free();
}

} // namespace zf::tsvctest
