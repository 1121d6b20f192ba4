/*
 * Runs the import session engine with small recording steps and compares what they journalled with
 * what the engine should report. A typical test makes a session in the fixture's service, adds
 * tagged elements and pumps the main queue until "finalize" appears in the shared journal. The
 * engine creates the steps from their class, so a test reaches them through the globals gJournal
 * and gProbe instead of constructor arguments. A session can be inspected after its "finalize"
 * entry until a later pump empties the service's list; from then on the journal is what remains.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "import/session.h"
#include "import/session_data.h"
#include "import/session_item_handler.h"
#include "import/session_service.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/tests/bounded_wait.h"

namespace zf::sessiontest {

// What the steps and the session reported, across threads.
struct TJournal {
    // Steps write from worker threads while the test thread polls through CountOf, so both methods
    // take the lock.
    std::mutex Lock;
    std::vector<std::string> Entries;
    void Add(const std::string& entry) {
        std::lock_guard<std::mutex> guard(Lock);
        Entries.push_back(entry);
    }
    // Whole entries are compared: "finish" does not count "finish cancelled", which lets a test
    // tell the two apart.
    int CountOf(const std::string& entry) {
        std::lock_guard<std::mutex> guard(Lock);
        return static_cast<int>(std::count(Entries.begin(), Entries.end(), entry));
    }
};
// Exists from SetUp to TearDown and is null outside a test.
TJournal* gJournal = nullptr;
// The work of a probe step, set by a test.
std::function<void(TxomSessionItemHandler*)> gProbe;

// Items are told apart by the Tag that Tagged() put into their data; a step's journal entry ends
// with it.
std::string TagOf(TxomSessionItemHandler* handler) { return VarToStr(handler->SessionData()->GetProp("Tag")); }

// One class serves several steps of a session. The entry starts with the name given to AddStep, as
// in "two a".
class TRecordStep : public TxomSessionItemHandler {
    ZF_CLASS(TRecordStep, TxomSessionItemHandler)
public:
    void DoExecute() override {
        gJournal->Add(StepItem()->Handler()->Name() + " " + TagOf(this));
        // The entry is already written when this raises, so a failing item still shows "two a" but
        // nothing from later steps. Steps with other names ignore Fail.
        if (SessionData()->GetProp("Fail").AsBoolean() && StepItem()->Handler()->Name() == "two")
            throw Exception("disk full");
    }
};

class TProbeStep : public TxomSessionItemHandler {
    ZF_CLASS(TProbeStep, TxomSessionItemHandler)
public:
    void DoExecute() override {
        // Without a probe the step does nothing and the item goes on. Set gProbe before adding
        // items, since a step may run as soon as there is one.
        if (gProbe) gProbe(this);
    }
};

ZF_IMPLEMENT_CLASS(TRecordStep)
ZF_IMPLEMENT_CLASS(TProbeStep)

// Three main steps and one finalize step; records each item's progress after each main step.
class TThreeStepSession : public TxomSession {
    ZF_CLASS(TThreeStepSession, TxomSession)
public:
    using TxomSession::TxomSession;
    // The order of these calls is the order of the steps. The finalize step goes into a list of
    // its own, which items enter after the main steps.
    void AfterConstruction() override {
        TxomSession::AfterConstruction();
        AddStep(TRecordStep::StaticClass(), "one", 2);
        AddStep(TRecordStep::StaticClass(), "two", 2);
        AddStep(TRecordStep::StaticClass(), "three", 2);
        AddFinalizeStep(TRecordStep::StaticClass(), "last", 1);
    }
    void StepDone(TxomSessionStepItem* item, bool queueNext) override {
        // Held across, so that the next step cannot move the progress before it is read.
        Lock();
        // Read before the base call, which may move the item to its next step and so change
        // Handler().
        const bool main = item->Handler()->Collection() == StepHandlers();
        TxomSession::StepDone(item, queueNext);
        if (main) {
            std::lock_guard<std::mutex> guard(ProgressLock);
            Progress[VarToStr(item->Data()->GetProp("Tag"))].push_back(item->Progress());
        }
        Unlock();
    }
    std::mutex ProgressLock;
    std::map<std::string, std::vector<float>> Progress;
};

// One main step that runs the probe, no finalize step.
class TProbeSession : public TxomSession {
    ZF_CLASS(TProbeSession, TxomSession)
public:
    using TxomSession::TxomSession;
    // With a recording step behind the probe, an "after" entry proves that the item left the probe
    // and was passed on.
    void AfterConstruction() override {
        TxomSession::AfterConstruction();
        AddStep(TProbeStep::StaticClass(), "probe", 1);
        AddStep(TRecordStep::StaticClass(), "after", 1);
    }
};

ZF_IMPLEMENT_CLASS(TThreeStepSession)
ZF_IMPLEMENT_CLASS(TProbeSession)

class SessionEngineTest : public ::testing::Test {
protected:
    // The notifier globals and queues come up before the service, and the journal before the
    // callbacks that write to it.
    void SetUp() override {
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
        gJournal = new TJournal();
        Service.reset(Create<TxomSessionService>(nullptr));
        Service->OnSessionFinish = [](TObject*, TxomSession* session) {
            gJournal->Add(std::string("finish") + (session->Cancelled() ? " cancelled" : ""));
        };
    }
    // The service goes first, while the journal and the queues still exist. Clearing the probe
    // keeps a later test from running it with variables captured in this one.
    void TearDown() override {
        Service.reset();
        gProbe = nullptr;
        delete gJournal;
        gJournal = nullptr;
        DoneAsyncBroadcastQueues();
        DoneXomNotifierGlobals();
    }
    TxomSession* NewSession(TClass cls) {
        TxomSession* session = Service->CreateSession("Test", cls);
        session->SetShowProgress(false);
        // The service's own finalize handler frees the session later; the journal notes it first.
        session->OnFinalize = [this](TObject* sender) {
            gJournal->Add("finalize");
            // Setting OnFinalize replaces the service's own handler, so the call must be passed
            // on. Otherwise the session would stay in Sessions() and the waits for an empty list
            // would run out.
            Service->SessionFinalize(static_cast<TxomSession*>(sender));
        };
        session->OnStart = [](TObject*) { gJournal->Add("start"); };
        return session;
    }
    // The caller owns the result. Fail is left out when false; TRecordStep takes its absence as
    // false.
    static TcvElement* Tagged(const std::string& tag, bool fail = false) {
        auto* data = Create<TcvElement>(nullptr);
        data->SetProp("Tag", Variant(tag));
        if (fail) data->SetProp("Fail", Variant(true));
        return data;
    }
    // One bracket around the whole batch keeps the session from finalizing when an early item is
    // through before the next one is added.
    void AddItems(TxomSession* session, const std::vector<std::pair<std::string, bool>>& items) {
        session->BeginAddItems();
        for (const auto& [tag, fail] : items) {
            Owned<TcvElement> data(Tagged(tag, fail));
            session->AddItem(data.get());
        }
        session->EndAddItems();
    }
    // Session events arrive through the main queue, so each turn of the wait runs what is queued
    // there. The result is false if the bounded wait ends before done() holds.
    static bool Pump(const std::function<bool()>& done) {
        return threadtest::WaitUntil(done, [] { CheckSynchronize(10); });
    }
    Owned<TxomSessionService> Service;
};

TEST_F(SessionEngineTest, ItemsPassEveryStepInThirdsAndTheSessionIsFreedAfterItsFinalize) {
    auto* session = static_cast<TThreeStepSession*>(NewSession(TThreeStepSession::StaticClass()));
    AddItems(session, {{"a", false}, {"b", false}});
    ASSERT_TRUE(Pump([&] { return gJournal->CountOf("finalize") == 1; }));
    for (const char* tag : {"a", "b"}) {
        const std::vector<float>& progress = session->Progress[tag];
        ASSERT_EQ(progress.size(), 3u) << tag;
        // Three main steps are worth 100 / 3 each: 33.33 and 66.67 lie within 0.05 of the figures
        // here, and the third step must give 100.
        EXPECT_NEAR(progress[0], 33.3f, 0.05f) << tag;
        EXPECT_NEAR(progress[1], 66.7f, 0.05f) << tag;
        EXPECT_FLOAT_EQ(progress[2], 100.0f) << tag;
        for (const char* step : {"one", "two", "three", "last"})
            EXPECT_EQ(gJournal->CountOf(std::string(step) + " " + tag), 1) << step << " " << tag;
    }
    EXPECT_EQ(gJournal->CountOf("start"), 1);
    // Once for each item that crosses into the finalize step.
    EXPECT_EQ(gJournal->CountOf("finish"), 2);
    // Read before the next pump, which may free the session.
    EXPECT_FLOAT_EQ(session->GetProgress(), 100.0f);
    ASSERT_TRUE(Pump([&] { return Service->Sessions()->Count() == 0; }));
    // Counted again once the session has left the list, to catch a second finalize.
    EXPECT_EQ(gJournal->CountOf("finalize"), 1);
}

TEST_F(SessionEngineTest, AStepThatRaisesCancelsTheSessionYetFinishAndFinalizeStillCome) {
    TxomSession* session = NewSession(TThreeStepSession::StaticClass());
    // How far b and c get before the cancel depends on thread timing, so nothing is asserted about
    // their steps.
    AddItems(session, {{"a", true}, {"b", false}, {"c", false}});
    ASSERT_TRUE(Pump([&] { return gJournal->CountOf("finalize") == 1; }));
    EXPECT_TRUE(session->Cancelled());
    // Items that crossed before the failure may have sent a plain "finish"; the failing one sends its own.
    EXPECT_GE(gJournal->CountOf("finish cancelled"), 1);
    // The failing item leaves its main steps and runs no finalize step.
    EXPECT_EQ(gJournal->CountOf("last a"), 0);
    EXPECT_EQ(gJournal->CountOf("three a"), 0);
    // The log may fill later than the "finalize" entry appears, so it gets a wait of its own.
    ASSERT_TRUE(Pump([&] { return session->Log()->Count() > 0; }));
    // The line joins the session name from NewSession, the step's name and the exception text.
    EXPECT_NE(session->Log()->Strings(0).find("[Test] {two} disk full"), std::string::npos)
        << session->Log()->Strings(0);
    ASSERT_TRUE(Pump([&] { return Service->Sessions()->Count() == 0; }));
    EXPECT_EQ(gJournal->CountOf("finalize"), 1);
}

TEST_F(SessionEngineTest, ASkippedItemLeavesItsRemainingStepsWithFullProgress) {
    // Skipping happens in the first of two steps, so "after" is the step the skipped item must
    // miss.
    gProbe = [](TxomSessionItemHandler* handler) {
        if (TagOf(handler) == "skip") handler->SetSkipped(true);
    };
    TxomSession* session = NewSession(TProbeSession::StaticClass());
    AddItems(session, {{"skip", false}, {"keep", false}});
    ASSERT_TRUE(Pump([&] { return gJournal->CountOf("finalize") == 1; }));
    EXPECT_EQ(gJournal->CountOf("after skip"), 0);
    EXPECT_EQ(gJournal->CountOf("after keep"), 1);
    // Without finalize steps "finish" comes once, with the last item.
    EXPECT_EQ(gJournal->CountOf("finish"), 1);
    for (int i = 0; i < session->StepItems()->Count(); ++i)
        EXPECT_FLOAT_EQ(session->StepItems()->Items(i)->Progress(), 100.0f);
}

TEST_F(SessionEngineTest, ProgressIsClampedAndMovesOnlyByATenthOrANewText) {
    std::vector<std::pair<float, std::string>> seen;
    std::mutex seenLock;
    // A snapshot follows each SetProgress, so seen holds the item's state after each call, in call
    // order.
    gProbe = [&](TxomSessionItemHandler* handler) {
        auto note = [&] {
            std::lock_guard<std::mutex> guard(seenLock);
            seen.emplace_back(handler->StepItem()->Progress(), handler->StepItem()->ProgressText());
        };
        handler->SetProgress("half", -5.0f);
        note();
        handler->SetProgress("half", 140.0f);
        note();
        handler->SetProgress("", 100.04f);
        note();
        handler->SetProgress("", 50.0f);
        note();
    };
    int progressEvents = 0;
    TxomSession* session = NewSession(TProbeSession::StaticClass());
    session->OnProgress = [&](TObject*) { ++progressEvents; };
    AddItems(session, {{"x", false}});
    ASSERT_TRUE(Pump([&] { return gJournal->CountOf("finalize") == 1; }));
    ASSERT_EQ(seen.size(), 4u);
    // Exact comparison works because clamping yields the limits themselves, and 50 is
    // representable as a float.
    EXPECT_EQ(seen[0], std::make_pair(0.0f, std::string("half")));
    EXPECT_EQ(seen[1], std::make_pair(100.0f, std::string("half")));
    // Below a tenth with the same text: nothing changes.
    EXPECT_EQ(seen[2], std::make_pair(100.0f, std::string("half")));
    // An empty text keeps the current one.
    EXPECT_EQ(seen[3], std::make_pair(50.0f, std::string("half")));
    EXPECT_GT(progressEvents, 0);
}

TEST_F(SessionEngineTest, StepsRunAtTheProgramsOwnPrioritySoThatABusyMachineDoesNotStarveThem) {
    // Both markers lie outside the nice range of -20 to 19: -100 stays if the probe has not run,
    // -99 means getpriority failed. Neither can pass for a real priority.
    std::atomic<int> nice = -100;
    gProbe = [&](TxomSessionItemHandler*) {
        // -1 is a valid priority as well as the error result, so errno decides, and it has to be
        // cleared first.
        errno = 0;
        // On Linux the nice value belongs to a thread, so the thread id is passed to read the
        // worker's own.
        const int value = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        nice = errno == 0 ? value : -99;
    };
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    AddItems(NewSession(TProbeSession::StaticClass()), {{"a", false}});
    ASSERT_TRUE(Pump([&] { return gJournal->CountOf("finalize") == 1; }));
    EXPECT_EQ(nice.load(), own);
}

TEST_F(SessionEngineTest, ACancelledSessionDropsItsWaitingItemsAndStillFinalizes) {
    // A gate: the first item stays inside the probe until open is set, so the other two are still
    // waiting when the cancel comes.
    std::atomic<bool> open = false;
    std::atomic<int> ran = 0;
    gProbe = [&](TxomSessionItemHandler*) {
        ++ran;
        threadtest::SleepUntil([&] { return open.load(); });
    };
    TxomSession* session = NewSession(TProbeSession::StaticClass());
    bool cancelEvent = false;
    session->OnCancel = [&](TObject*) { cancelEvent = true; };
    AddItems(session, {{"a", false}, {"b", false}, {"c", false}});
    ASSERT_TRUE(Pump([&] { return ran.load() == 1; }));
    // The user's cancel on the progress item.
    session->CancelRequested(nullptr);
    // Opened after the cancel; the other way round, the held item could already have moved on to
    // "after".
    open = true;
    ASSERT_TRUE(Pump([&] { return gJournal->CountOf("finalize") == 1; }));
    EXPECT_EQ(ran.load(), 1);
    for (const char* tag : {"a", "b", "c"}) EXPECT_EQ(gJournal->CountOf(std::string("after ") + tag), 0) << tag;
    EXPECT_EQ(gJournal->CountOf("finish cancelled"), 1);
    // "cancel" reaches the session only when someone sends it.
    Owned<TcvElement> message(Create<TcvElement>(nullptr));
    // The event is checked with no pump in between, so it has to arrive during the broadcast
    // itself.
    session->Notifier()->Broadcast(session, "cancel", message.get());
    EXPECT_TRUE(cancelEvent);
}

// Asks NextStep directly, without a service or threads; the answers follow from the item's current
// handler and its skipped flag.
TEST_F(SessionEngineTest, StepsFollowInOrderAndEndAfterTheLastFinalizeStep) {
    Owned<TThreeStepSession> session(Create<TThreeStepSession>(nullptr));
    TxomSessionStepHandlers* main = session->StepHandlers();
    TxomSessionStepHandler* last = session->FinalizeHandlers()->Items(0);
    Owned<TxomSessionStepItems> items(Create<TxomSessionStepItems>(nullptr, ""));
    auto* item = static_cast<TxomSessionStepItem*>(items->Add());
    // A new item has no handler yet, which leads to the first main step.
    EXPECT_EQ(session->NextStep(item), main->Items(0));
    item->SetHandler(main->Items(1));
    EXPECT_EQ(session->NextStep(item), main->Items(2));
    item->SetHandler(main->Items(2));
    EXPECT_EQ(session->NextStep(item), last);
    item->SetHandler(last);
    EXPECT_EQ(session->NextStep(item), nullptr);
    item->SetHandler(main->Items(0));
    // Skipped in the first main step, the item passes over the second and third but still gets the
    // finalize step.
    item->SetSkipped(true);
    EXPECT_EQ(session->NextStep(item), last);
    // All three main steps share this class, and the search returns the first.
    EXPECT_EQ(main->FindByHandlerClass(TRecordStep::StaticClass()), main->Items(0));
    EXPECT_EQ(main->FindByHandlerClass(TProbeStep::StaticClass()), nullptr);
}

TEST_F(SessionEngineTest, ASessionDoesNotFinalizeWhileItemsAreStillBeingAdded) {
    TxomSession* session = NewSession(TProbeSession::StaticClass());
    session->BeginAddItems();
    Owned<TcvElement> first(Tagged("first"));
    session->AddItem(first.get());
    ASSERT_TRUE(Pump([&] { return gJournal->CountOf("after first") == 1; }));
    // The "after" entry is written while that step is still running, so Done has to be awaited
    // separately.
    ASSERT_TRUE(Pump([&] { return session->StepItems()->Items(0)->Done(); }));
    // More turns of the queue give a premature finalize the chance to show.
    for (int i = 0; i < 20; ++i) CheckSynchronize(5);
    EXPECT_EQ(gJournal->CountOf("finalize"), 0);
    Owned<TcvElement> second(Tagged("second"));
    session->AddItem(second.get());
    session->EndAddItems();
    ASSERT_TRUE(Pump([&] { return gJournal->CountOf("finalize") == 1; }));
    EXPECT_EQ(gJournal->CountOf("after second"), 1);
    // Running out of work between the two items must not start the session again.
    EXPECT_EQ(gJournal->CountOf("start"), 1);
}

TEST_F(SessionEngineTest, NothingHappensWithoutMainStepsOrForAnUnknownSession) {
    // The plain base class has no steps, so there is nowhere to send an item and none is created.
    TxomSession* session = NewSession(TxomSession::StaticClass());
    EXPECT_EQ(session->AddEmptyItem(), nullptr);
    Owned<TcvElement> message(Create<TcvElement>(nullptr));
    message->SetProp("SessionGUID", Variant(std::string("{00000000-0000-0000-0000-000000000000}")));
    Service->SessionNotifier()->Broadcast(Service.get(), "freeSession", message.get());
    // No change is expected, hence no condition to wait for; these turns let an unwanted effect
    // appear.
    for (int i = 0; i < 20; ++i) CheckSynchronize(5);
    EXPECT_EQ(Service->Sessions()->Count(), 1);
    EXPECT_EQ(gJournal->CountOf("start"), 0);
}

} // namespace zf::sessiontest
