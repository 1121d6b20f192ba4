#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "framework/notifier_service.h"
#include "framework/tests/test_worker.h"
#include "framework/tests/xom_fixtures.h"
#include "framework/trace.h"
#include "framework/xom_thread.h"
#include "rtl/tests/bounded_wait.h"

namespace zf {

using xomtest::TTestWorker;
using xomtest::TTraceCapture;

namespace {

// A receiver class of the tests' own, for the factories that take a class.
class TCountingReceiver : public TxomNotifyReceiver {
    ZF_CLASS(TCountingReceiver, TxomNotifyReceiver)
public:
    using TxomNotifyReceiver::TxomNotifyReceiver;
    void DoNotification(TObject* sender, const std::string& command, TcvElement* data) override {
        ++Count;
        TxomNotifyReceiver::DoNotification(sender, command, data);
    }
    int Count = 0;
};

ZF_IMPLEMENT_CLASS(TCountingReceiver)

enum class TCaller { MainThread, PlainThread, FrameworkThread };

std::string CallerName(TCaller caller) {
    switch (caller) {
    case TCaller::MainThread:
        return "main thread";
    case TCaller::PlainThread:
        return "plain thread";
    default:
        return "framework thread";
    }
}

// Runs call on a thread of that kind while this (the main) thread serves the main-thread queue, as the
// program's loop does; returns once call has returned. False when it did not finish within the patience.
bool RunOn(TCaller caller, const std::function<void()>& call) {
    if (caller == TCaller::MainThread) {
        call();
        return true;
    }
    std::atomic<bool> done = false;
    auto body = [&] {
        call();
        done = true;
    };
    if (caller == TCaller::PlainThread) {
        std::thread plain(body);
        bool finished = threadtest::WaitUntil([&] { return done.load(); }, [] { CheckSynchronize(10); });
        // A plain thread cannot be abandoned: pump on until it ends, or fail loudly by hanging here.
        while (!done)
            CheckSynchronize(10);
        plain.join();
        return finished;
    }
    auto* worker = Create<TTestWorker>(false, [&](TTestWorker*) { body(); });
    bool finished = threadtest::WaitUntil([&] { return worker->Finished(); }, [] { CheckSynchronize(10); });
    if (finished) worker->Free();
    return finished;
}

int CountLinesEndingWith(const TTraceCapture& capture, const std::string& text) {
    int count = 0;
    for (const std::string& line : capture.Lines())
        if (line.ends_with(text)) ++count;
    return count;
}

class NotifierTest : public ::testing::Test {
protected:
    void SetUp() override { InitXomNotifierGlobals(); }
    void TearDown() override {
        SetApplicationTerminatingQuery(nullptr);
        for (TxomNotifyReceiver* r : FReceivers)
            r->Free();
        if (FNotifier) FNotifier->Free();
        DoneXomNotifierGlobals();
    }

    TxomNotifier* Notifier() {
        if (!FNotifier) FNotifier = Create<TxomNotifier>();
        return FNotifier;
    }
    // A receiver on Notifier() whose notifications call handler; freed by the fixture unless the test
    // frees it (then it must take it from Receivers()).
    TxomNotifyReceiver* AddReceiver(TxomNotification handler) {
        auto* r = Notifier()->CreateReceiver();
        r->SetOnNotification(std::move(handler));
        FReceivers.push_back(r);
        return r;
    }
    TxomNotifyReceiver* AddRequestReceiver(TxomRequest handler) {
        auto* r = AddReceiver(nullptr);
        r->SetOnRequest(std::move(handler));
        return r;
    }
    // For a test that frees r itself.
    void Forget(TxomNotifyReceiver* r) { std::erase(FReceivers, r); }

    std::vector<TxomNotifyReceiver*> FReceivers;
    TxomNotifier* FNotifier = nullptr;
};

} // namespace

// --- delivery from every kind of thread -----------------------------------------------------------------

TEST_F(NotifierTest, BroadcastRunsEveryReceiverOnTheMainThreadAndSwallowsTheirFailures) {
    for (TCaller caller : {TCaller::MainThread, TCaller::PlainThread, TCaller::FrameworkThread}) {
        SCOPED_TRACE(CallerName(caller));
        TTraceCapture capture;
        std::vector<std::string> calls; // touched on the main thread only
        bool allOnMain = true;
        auto record = [&](const std::string& who) {
            return [&, who](TObject*, const std::string& command, TcvElement* data) {
                calls.push_back(who + ":" + command + ":" + data->GetProp("Text").AsString());
                allOnMain = allOnMain && IsMainThread();
                if (who == "second") throw EConvertError("receiver failed");
            };
        };
        AddReceiver(record("first"));
        AddReceiver(record("second"));
        AddReceiver(record("third"));

        bool raised = false;
        size_t seenWhenBack = 0;
        ASSERT_TRUE(RunOn(caller, [&] {
            try {
                Notifier()->BroadcastText(nullptr, "Ping", "hello");
            } catch (...) {
                raised = true;
            }
            // The broadcaster resumes only once the main thread has run every receiver.
            seenWhenBack = calls.size();
        }));
        EXPECT_FALSE(raised);
        EXPECT_EQ(seenWhenBack, 3u);
        EXPECT_EQ(calls,
                  (std::vector<std::string>{"first:Ping:hello", "second:Ping:hello", "third:Ping:hello"}));
        EXPECT_TRUE(allOnMain);

        // The road taken: a plain thread hands over through a short sync thread, a framework thread through
        // its own Synchronize, the main thread delivers in place.
        EXPECT_EQ(CountLinesEndingWith(capture, " broadcast begin Ping"), 1);
        EXPECT_EQ(CountLinesEndingWith(capture, " broadcast end   Ping"), 1);
        EXPECT_EQ(CountLinesEndingWith(capture, " broadcast thread begin DoSyncNotify Ping"),
                  caller == TCaller::PlainThread ? 1 : 0);
        EXPECT_EQ(CountLinesEndingWith(capture, " broadcast thread end  DoSyncNotify Ping"),
                  caller == TCaller::PlainThread ? 1 : 0);
        EXPECT_EQ(CountLinesEndingWith(capture, " Begin synchronize TTestWorker"),
                  caller == TCaller::FrameworkThread ? 1 : 0);
        EXPECT_EQ(CountLinesEndingWith(capture, " Begin synchronize TxomSyncThread"),
                  caller == TCaller::PlainThread ? 1 : 0);

        for (TxomNotifyReceiver* r : FReceivers)
            r->Free();
        FReceivers.clear();
    }
}

TEST_F(NotifierTest, RequestIsAnsweredByTheFirstReceiverThatAnswers) {
    for (TCaller caller : {TCaller::MainThread, TCaller::PlainThread, TCaller::FrameworkThread}) {
        SCOPED_TRACE(CallerName(caller));
        std::vector<std::string> asked;
        AddRequestReceiver(
            [&](TObject*, const std::string&, TcvElement*, bool&) { asked.push_back("silent"); });
        AddRequestReceiver([&](TObject*, const std::string&, TcvElement*, bool&) {
            asked.push_back("failing");
            throw EConvertError("receiver failed");
        });
        AddRequestReceiver([&](TObject*, const std::string&, TcvElement* data, bool& handled) {
            asked.push_back("answering");
            data->AddProp("result", "first");
            handled = IsMainThread();
        });
        AddRequestReceiver([&](TObject*, const std::string&, TcvElement* data, bool& handled) {
            asked.push_back("late");
            data->AddProp("result", "second");
            handled = true;
        });

        bool answered = false;
        auto question = MakeOwned<TcvElement>();
        ASSERT_TRUE(
            RunOn(caller, [&] { answered = Notifier()->BroadcastRequest(nullptr, "Ask", question.get()); }));
        EXPECT_TRUE(answered);
        EXPECT_EQ(asked, (std::vector<std::string>{"silent", "failing", "answering"}));
        EXPECT_EQ(question->GetProp("result").AsString(), "first");

        for (TxomNotifyReceiver* r : FReceivers)
            r->Free();
        FReceivers.clear();
    }
    // Nobody answers: false.
    AddRequestReceiver([](TObject*, const std::string&, TcvElement*, bool&) {});
    auto question = MakeOwned<TcvElement>();
    EXPECT_FALSE(Notifier()->BroadcastRequest(nullptr, "Ask", question.get()));
}

TEST_F(NotifierTest, AsyncNotifierDeliversOnTheCallingThread) {
    Notifier()->SetThreadCallbackMethod(ncmAsync);
    TThreadID ranOn = 0;
    AddReceiver([&](TObject*, const std::string&, TcvElement*) { ranOn = GetCurrentThreadID(); });
    AddRequestReceiver([](TObject*, const std::string&, TcvElement*, bool& handled) { handled = true; });
    TThreadID caller = 0;
    bool answered = false;
    // No pumping: the plain thread must not need the main thread.
    std::thread plain([&] {
        caller = GetCurrentThreadID();
        Notifier()->Broadcast(nullptr, "Here", nullptr);
        auto question = MakeOwned<TcvElement>();
        answered = Notifier()->BroadcastRequest(nullptr, "Ask", question.get());
    });
    plain.join();
    EXPECT_EQ(ranOn, caller);
    EXPECT_TRUE(answered);
}

// --- the receiver list while a delivery runs ---------------------------------------------------------------

TEST_F(NotifierTest, ReceiversFreedDuringDeliveryAreSkippedAndLeaveWhenItEnds) {
    std::vector<std::string> calls;
    TxomNotifyReceiver* second = nullptr;
    TxomNotifyReceiver* first = AddReceiver([&](TObject*, const std::string& command, TcvElement*) {
        calls.push_back("first:" + command);
        if (command == "FreeOther") {
            Forget(second);
            second->Free();
        } else if (command == "FreeSelf") {
            Forget(first);
            first->Free();
        }
    });
    second = AddReceiver(
        [&](TObject*, const std::string& command, TcvElement*) { calls.push_back("second:" + command); });
    int countDuringDelivery = -1;
    AddReceiver([&](TObject*, const std::string& command, TcvElement*) {
        calls.push_back("third:" + command);
        countDuringDelivery = Notifier()->ControlCount();
    });

    Notifier()->Broadcast(nullptr, "FreeOther", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:FreeOther", "third:FreeOther"}));
    EXPECT_EQ(countDuringDelivery, 3) << "the freed receiver's control stays listed until the delivery ends";
    EXPECT_EQ(Notifier()->ControlCount(), 2);

    calls.clear();
    Notifier()->Broadcast(nullptr, "FreeSelf", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:FreeSelf", "third:FreeSelf"}));
    EXPECT_EQ(Notifier()->ControlCount(), 1);

    calls.clear();
    Notifier()->Broadcast(nullptr, "After", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"third:After"}));
}

TEST_F(NotifierTest, NestedBroadcastRunsAtOnceAndRemovalsWaitForTheOuterDelivery) {
    std::vector<std::string> calls;
    std::vector<int> depths;
    TxomNotifyReceiver* second = nullptr;
    TxomNotifyReceiver* added = nullptr;
    AddReceiver([&](TObject*, const std::string& command, TcvElement*) {
        calls.push_back("first:" + command);
        if (command != "Outer") return;
        Forget(second);
        second->Free();
        // Registered during the delivery: not called by it.
        added =
            AddReceiver([&](TObject*, const std::string& c, TcvElement*) { calls.push_back("added:" + c); });
        Notifier()->Broadcast(nullptr, "Inner", nullptr);
        depths.push_back(Notifier()->ControlCount());
    });
    second = AddReceiver(
        [&](TObject*, const std::string& command, TcvElement*) { calls.push_back("second:" + command); });
    AddReceiver([&](TObject*, const std::string& command, TcvElement*) {
        calls.push_back("third:" + command);
        depths.push_back(Notifier()->DeliveryDepth());
    });

    Notifier()->Broadcast(nullptr, "Outer", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Outer", "first:Inner", "third:Inner", "added:Inner",
                                               "third:Outer"}));
    // Depth 2 inside the nested delivery; after it, still four controls listed (the freed one included);
    // depth 1 back in the outer one.
    EXPECT_EQ(depths, (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(Notifier()->ControlCount(), 3);
    EXPECT_EQ(Notifier()->DeliveryDepth(), 0);
    ASSERT_NE(added, nullptr);
}

// --- terminating and inactive ----------------------------------------------------------------------------

TEST_F(NotifierTest, WhileTerminatingBroadcastsAreDroppedAndRequestsAnswerFalse) {
    std::atomic<bool> terminating = false;
    SetApplicationTerminatingQuery([&] { return terminating.load(); });
    std::vector<std::string> calls;
    AddReceiver([&](TObject*, const std::string& command, TcvElement*) {
        calls.push_back("first:" + command);
        if (command == "Quit") terminating = true;
    });
    AddReceiver(
        [&](TObject*, const std::string& command, TcvElement*) { calls.push_back("second:" + command); });
    AddRequestReceiver([&](TObject*, const std::string&, TcvElement*, bool& handled) { handled = true; });

    // Told to terminate during a delivery: the receivers after that one get nothing.
    Notifier()->Broadcast(nullptr, "Quit", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Quit"}));

    calls.clear();
    auto question = MakeOwned<TcvElement>();
    Notifier()->Broadcast(nullptr, "Late", nullptr);
    EXPECT_FALSE(Notifier()->BroadcastRequest(nullptr, "Ask", question.get()));
    EXPECT_FALSE(Notifier()->BroadcastRequest(nullptr, "Ask", nullptr)) << "no error while terminating";
    // From another thread it returns at once, without waiting for a main thread that may serve no more.
    std::thread plain([&] { Notifier()->BroadcastText(nullptr, "Late", "x"); });
    plain.join();
    bool answer = true;
    EXPECT_FALSE(PublicBroadcastRequestQuick(nullptr, "Ask", answer));
    EXPECT_FALSE(answer);
    EXPECT_TRUE(calls.empty());

    terminating = false;
    Notifier()->Broadcast(nullptr, "Again", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Again", "second:Again"}));
    SetApplicationTerminatingQuery(nullptr);
}

TEST_F(NotifierTest, InactiveNotifierDeliversNothing) {
    TTraceCapture capture;
    int calls = 0;
    AddReceiver([&](TObject*, const std::string&, TcvElement*) { ++calls; });
    AddRequestReceiver([&](TObject*, const std::string&, TcvElement*, bool& handled) { handled = true; });
    Notifier()->SetActive(false);
    Notifier()->Broadcast(nullptr, "Idle", nullptr);
    EXPECT_FALSE(Notifier()->BroadcastRequest(nullptr, "Ask", nullptr)) << "no error for nil data either";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CountLinesEndingWith(capture, " broadcast begin Idle"), 1);
    EXPECT_EQ(CountLinesEndingWith(capture, " broadcast end   Idle"), 0);
}

TEST_F(NotifierTest, RequestWithoutDataRaisesBeforeAnyReceiverIsAsked) {
    int asked = 0;
    AddRequestReceiver([&](TObject*, const std::string&, TcvElement*, bool&) { ++asked; });
    try {
        Notifier()->BroadcastRequest(nullptr, "Ask.Me", nullptr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "BroadcastRequest: Ask.Me is without data.");
    }
    EXPECT_EQ(asked, 0);
}

// --- the framework threads and PublicNotifier ------------------------------------------------------------

TEST_F(NotifierTest, ApplicationTerminateOnPublicNotifierEndsEveryFrameworkThread) {
    auto runUntilTerminated = [](TTestWorker* self) {
        while (!self->Sleep(10000)) {
        }
    };
    auto* running = Create<TTestWorker>(false, runUntilTerminated);
    auto* unstarted = Create<TTestWorker>(true, runUntilTerminated);
    ASSERT_TRUE(threadtest::SleepUntil([&] { return running->Ran.load(); }));

    PublicBroadcast(nullptr, "Some.Other.Command", nullptr);
    EXPECT_FALSE(running->Terminated());
    PublicBroadcast(nullptr, "Application.Terminate", nullptr);
    EXPECT_TRUE(threadtest::WaitUntil([&] { return running->Finished() && unstarted->Finished(); },
                                      [] { CheckSynchronize(10); }));
    EXPECT_TRUE(running->Terminated());
    EXPECT_TRUE(unstarted->Terminated());
    running->Free();
    unstarted->Free();

    // Made again after the notifier's globals were freed, the hook is there again.
    DoneXomNotifierGlobals();
    InitXomNotifierGlobals();
    auto* another = Create<TTestWorker>(false, runUntilTerminated);
    PublicBroadcast(nullptr, "Application.Terminate", nullptr);
    EXPECT_TRUE(threadtest::WaitUntil([&] { return another->Finished(); }, [] { CheckSynchronize(10); }));
    another->Free();
}

TEST_F(NotifierTest, PublicRoutinesBuildTheirPayloadAndFreeItAfterDelivery) {
    struct TSeen {
        std::string Command;
        std::string Children;
        bool WideTexts = true;
        void* Data[3] = {};
    };
    std::vector<TSeen> seen;
    int freed = 0;
    auto* r = Create<TxomNotifyReceiver>();
    FReceivers.push_back(r);
    EXPECT_EQ(r->Notifier(), nullptr) << "nil stands for PublicNotifier";
    r->SetOnNotification([&](TObject*, const std::string& command, TcvElement* data) {
        TSeen s;
        s.Command = command;
        for (int i = 0; i < data->Count(); ++i) {
            TcvElement* child = data->Elements()->Items(i);
            s.Children += child->Name() + "=" + child->Value().AsString() + ";";
            if (child->Name() != "Value") s.WideTexts = s.WideTexts && child->Value().VType() == varOleStr;
        }
        s.Data[0] = data->Data();
        s.Data[1] = data->Data2();
        s.Data[2] = data->Data3();
        data->SetOnDestroyed([&](TcvElement*) { ++freed; });
        seen.push_back(s);
        throw EConvertError("freed all the same");
    });
    int a = 0, b = 0, c = 0;
    PublicBroadcastQuick(nullptr, "Quick", &a, &b, "A=1,\"B=x y\"");
    PublicBroadcastText(nullptr, "Text", "hello");
    PublicBroadcastObject(nullptr, "Object", &a, &b, &c);
    PublicBroadcastObjectText(nullptr, "ObjectText", &a, &b, &c, "hi");
    PublicBroadcastObjectVariant(nullptr, "ObjectVariant", &a, 42);

    ASSERT_EQ(seen.size(), 5u);
    struct TExpected {
        std::string Children;
        void* Data[3];
    };
    const TExpected expected[] = {
        {"A=1;B=x y;", {&a, &b, nullptr}}, {"Text=hello;", {nullptr, nullptr, nullptr}}, {"", {&a, &b, &c}},
        {"Text=hi;", {&a, &b, &c}},        {"Value=42;", {&a, nullptr, nullptr}},
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].Command);
        EXPECT_EQ(seen[i].Children, expected[i].Children);
        EXPECT_TRUE(seen[i].WideTexts);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(seen[i].Data[k], expected[i].Data[k]) << k;
    }
    EXPECT_EQ(freed, 5);
}

TEST_F(NotifierTest, PublicRequestQuickReadsTheResultChild) {
    struct TCase {
        const char* Name;
        bool SetResult;
        bool SetHandled;
        bool Handled;
        bool Answer;
    };
    const TCase cases[] = {
        {"result and handled", true, true, true, true},
        {"handled only", false, true, true, false},
        {"neither", false, false, false, false},
        {"result without handled", true, false, false, false},
    };
    auto* r = Create<TxomNotifyReceiver>();
    FReceivers.push_back(r);
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        r->SetOnRequest([&](TObject*, const std::string&, TcvElement* data, bool& handled) {
            if (k.SetResult) data->AddProp("result", true);
            handled = k.SetHandled;
        });
        bool answer = !k.Answer;
        EXPECT_EQ(PublicBroadcastRequestQuick(nullptr, "Quick", answer), k.Handled);
        EXPECT_EQ(answer, k.Answer);
    }
}

TEST_F(NotifierTest, PublicRoutinesDoNothingWithoutPublicNotifierAndAReceiverMakesIt) {
    TTraceCapture capture;
    DoneXomNotifierGlobals();
    EXPECT_EQ(CountLinesEndingWith(capture, " Start Finalization"), 1);
    EXPECT_EQ(CountLinesEndingWith(capture, " End Finalization"), 1);
    ASSERT_EQ(PublicNotifier(), nullptr);
    PublicBroadcast(nullptr, "Nobody", nullptr);
    auto question = MakeOwned<TcvElement>();
    EXPECT_FALSE(PublicBroadcastRequest(nullptr, "Nobody", question.get()));
    bool answer = true;
    EXPECT_FALSE(PublicBroadcastRequestQuick(nullptr, "Nobody", answer));
    EXPECT_FALSE(answer);

    auto* r = Create<TxomNotifyReceiver>();
    FReceivers.push_back(r);
    ASSERT_NE(PublicNotifier(), nullptr);
    EXPECT_EQ(PublicNotifier()->Name(), "PublicNotifier");
    EXPECT_EQ(r->ListeningTo(), PublicNotifier());
    int calls = 0;
    r->SetOnNotification([&](TObject*, const std::string&, TcvElement*) { ++calls; });
    PublicBroadcast(nullptr, "Somebody", nullptr);
    EXPECT_EQ(calls, 1);
}

// --- receivers and notifiers coming and going --------------------------------------------------------------

TEST_F(NotifierTest, ReceiverMovesBetweenNotifiersAndOutlivesTheirs) {
    int calls = 0;
    auto count = [&](TObject*, const std::string&, TcvElement*) { ++calls; };
    auto* r = Create<TCountingReceiver>();
    FReceivers.push_back(r);
    r->SetOnNotification(count);

    auto* other = Create<TxomNotifier>();
    r->SetNotifier(other);
    EXPECT_EQ(r->Notifier(), other);
    PublicBroadcast(nullptr, "Public", nullptr);
    other->Broadcast(nullptr, "Other", nullptr);
    EXPECT_EQ(calls, 1);

    r->SetNotifier(PublicNotifier());
    EXPECT_EQ(r->Notifier(), nullptr) << "PublicNotifier itself is stored as nil";
    EXPECT_EQ(other->ControlCount(), 0);
    r->SetNotifier(other);

    // The notifier goes first: the receiver hears nothing more, and frees cleanly later.
    other->Free();
    EXPECT_EQ(r->Notifier(), nullptr);
    EXPECT_EQ(r->ListeningTo(), nullptr);
    PublicBroadcast(nullptr, "Public", nullptr);
    EXPECT_EQ(calls, 1);
    r->SetNotifier(nullptr);
    PublicBroadcast(nullptr, "Public", nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r->Count, 2);

    // Made by a notifier, of a class of the caller's.
    auto* made =
        static_cast<TCountingReceiver*>(Notifier()->CreateReceiver(TCountingReceiver::StaticClass()));
    FReceivers.push_back(made);
    EXPECT_EQ(made->ClassType(), TCountingReceiver::StaticClass());
    EXPECT_EQ(made->ListeningTo(), Notifier());
    EXPECT_EQ(made->Owner(), nullptr);
    Notifier()->Broadcast(nullptr, "Made", nullptr);
    EXPECT_EQ(made->Count, 1);
}

TEST_F(NotifierTest, ReceiverFallsBackToPublicNotifierWhenItsNotifierIsRemoved) {
    auto owner = MakeOwned<TComponent>();
    auto* notifier = Create<TxomNotifier>(owner.get());
    auto* r = Create<TxomNotifyReceiver>(owner.get(), notifier);
    int calls = 0;
    r->SetOnNotification([&](TObject*, const std::string&, TcvElement*) { ++calls; });
    notifier->Broadcast(nullptr, "Own", nullptr);
    EXPECT_EQ(calls, 1);

    owner->RemoveComponent(notifier);
    EXPECT_EQ(r->Notifier(), nullptr);
    EXPECT_EQ(r->ListeningTo(), PublicNotifier());
    EXPECT_EQ(notifier->ControlCount(), 0);
    PublicBroadcast(nullptr, "Public", nullptr);
    EXPECT_EQ(calls, 2);
    notifier->Free();
}

// --- the notify service -----------------------------------------------------------------------------------

namespace {

class TTestNotifyService : public TxomNotifyService {
    ZF_CLASS(TTestNotifyService, TxomNotifyService)
public:
    using TxomNotifyService::TxomNotifyService;
    void DoNotification(TObject*, const std::string& command, TcvElement*) override {
        Heard.push_back(command);
    }
    void DoRequest(TObject*, const std::string& command, TcvElement*, bool& handled) override {
        handled = command == "Known";
    }
    TClass ReceiverClass() const override { return TCountingReceiver::StaticClass(); }
    std::vector<std::string> Heard;
};

ZF_IMPLEMENT_CLASS(TTestNotifyService)

} // namespace

TEST_F(NotifierTest, NotifyServiceRoutesItsReceiverToItsHooks) {
    auto service = MakeOwned<TTestNotifyService>();
    EXPECT_EQ(service->LockObject()->Name(), "TTestNotifyService");
    EXPECT_EQ(service->Receiver()->ClassType(), TCountingReceiver::StaticClass());
    EXPECT_EQ(service->Receiver()->ListeningTo(), service->Notifier());
    service->Notifier()->Broadcast(nullptr, "Hello", nullptr);
    PublicBroadcast(nullptr, "NotForTheService", nullptr);
    EXPECT_EQ(service->Heard, (std::vector<std::string>{"Hello"}));
    auto question = MakeOwned<TcvElement>();
    EXPECT_TRUE(service->Notifier()->BroadcastRequest(nullptr, "Known", question.get()));
    EXPECT_FALSE(service->Notifier()->BroadcastRequest(nullptr, "Unknown", question.get()));

    // Queued broadcasts go to the installed queue, with the service's notifier and queue choice.
    service->QueueBroadcast(nullptr, "Dropped", nullptr, 0); // no queue installed: nothing happens
    std::vector<std::string> queued;
    SetAsyncBroadcastQueueProc([&](TxomNotifier* notifier, TObject*, const std::string& command, TcvElement*,
                                   int delayMs, bool second) {
        EXPECT_EQ(notifier, service->Notifier());
        queued.push_back(command + ":" + std::to_string(delayMs) + ":" + (second ? "second" : "first"));
    });
    service->QueueBroadcast(nullptr, "Later", nullptr, 300);
    service->SetUseSecondQueue(true);
    service->QueueBroadcast(nullptr, "Other", nullptr, 0);
    SetAsyncBroadcastQueueProc(nullptr);
    EXPECT_EQ(queued, (std::vector<std::string>{"Later:300:first", "Other:0:second"}));
}

} // namespace zf
