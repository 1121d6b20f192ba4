/*
 * Fires event scripts through a TEventScriptModel and checks where they run, what they can reach,
 * how failures are heard and how endless ones are ended. The fixture makes a model for the test
 * and counts its start, end and error events, while the scripts report back by pushing names on
 * the shared script stack. Scripts may run on threads that need the main thread's help, so the
 * tests wait by pumping and not by sleeping. The framework's threads have to be gone before the
 * model is freed.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "framework/script_objects/custom_scripting.h"
#include "framework/tests/manual_timer_clock.h"
#include "framework/thread_timer.h"
#include "framework/xom_thread.h"
#include "rtl/lists.h"
#include "rtl/string_list.h"
#include "rtl/tests/bounded_wait.h"
#include "scripting/event_script_model.h"
#include "scripting/event_script_thread.h"
#include "scripting/scripting_unit.h"
#include "scripting/script_value_stack.h"

namespace zf {

using threadtest::WaitUntil;

namespace {

// CheckSynchronize runs the calls that other threads have queued for the main thread; a thread
// waiting for such a call could not go on without it.
void Pump() { CheckSynchronize(5); }

int LiveFrameworkThreads() {
    // The count is read while the list is locked, and just the number is used after UnlockList.
    int n = RunningThreads()->LockList()->Count();
    RunningThreads()->UnlockList();
    return n;
}

// Ends the test program when a test hangs, instead of leaving it to the run's time limit.
class TWatchdog {
public:
    explicit TWatchdog(int seconds) {
        FThread = std::thread([this, seconds] {
            std::unique_lock<std::mutex> lock(FLock);
            // wait_for gives false only when the time is up and FFinished is still false, so a
            // spurious wake-up does not end the program.
            if (!FDone.wait_for(lock, std::chrono::seconds(seconds), [this] { return FFinished; })) {
                std::fprintf(stderr, "watchdog: the test hangs\n");
                // _Exit runs no destructors, which could themselves wait for the hung thread.
                std::_Exit(3);
            }
        });
    }
    ~TWatchdog() {
        {
            // Set under the lock, so the change cannot fall between the waiting thread's check and
            // its sleep, where the notification would be lost.
            std::lock_guard<std::mutex> lock(FLock);
            FFinished = true;
        }
        FDone.notify_all();
        // The thread uses the other members, so it must be over before they are destroyed.
        FThread.join();
    }

private:
    std::mutex FLock;
    std::condition_variable FDone;
    bool FFinished = false;
    std::thread FThread;
};

class EventScripts : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptStack()->ClearAll();
        Model = Create<TEventScriptModel>();
        Model->OnEventStart = [this](TObject*) { ++Started; };
        Model->OnEventEnd = [this](TObject*) { ++Ended; };
        Model->OnEventError = [this](TObject* sender) {
            ++Failed;
            // A sender of another class is counted in Failed but adds no text, so the two can
            // differ.
            if (auto* s = dynamic_cast<TEventScriptObject*>(sender)) Errors.push_back(s->LastError());
        };
    }
    void TearDown() override {
        // The threads go first, as a script still running could call the handlers of a freed
        // model. Pumping lets those finish that wait for the main thread.
        EXPECT_TRUE(WaitUntil([] { return LiveFrameworkThreads() == 0; }, Pump));
        Model->Free();
        ScriptStack()->ClearAll();
    }

    TEventScriptObject* AddScript(const std::string& eventName, const std::string& source) {
        auto* s = static_cast<TEventScriptObject*>(Model->Events()->Add());
        s->SetEventName(eventName);
        s->SetSourceCode(source);
        return s;
    }
    // n counts the ends since SetUp, not since this call: after a second firing a test waits for
    // 2.
    bool WaitForEnds(int n) {
        return WaitUntil([&] { return Ended >= n; }, Pump);
    }

    TEventScriptModel* Model = nullptr;
    int Started = 0, Ended = 0, Failed = 0;
    std::vector<std::string> Errors;
};

} // namespace

TEST_F(EventScripts, AFiredScriptReadsTheObjectsHandedToIt) {
    AddScript("Test", "begin PushToStack('seen', Item.Values['Name'] + ',' + AObject2.Values['Name']); end.");
    Owned<TStringList> item = MakeOwned<TStringList>();
    item->SetText("Name=Holiday");
    Owned<TStringList> other = MakeOwned<TStringList>();
    other->SetText("Name=Second");
    // The event is found in another letter case. The first object is handed over under the name
    // Item; the second has an empty name and is reached as AObject2.
    Model->Fire("TEST", nullptr, item.get(), "Item", other.get(), "");
    ASSERT_TRUE(WaitForEnds(1));
    EXPECT_EQ(Started, 1);
    EXPECT_EQ(Failed, 0) << (Errors.empty() ? "" : Errors[0]);
    EXPECT_EQ(VarToStr(ScriptStack()->Peek("seen")), "Holiday,Second");
}

TEST_F(EventScripts, WaitForFinishFromTheMainThreadReturnsAfterTheEndWithoutDeadlock) {
    TWatchdog watchdog(120);
    // The synchronized pass is the one that could deadlock: the script needs the main thread while
    // Fire waits on it.
    for (bool synchronized : {false, true}) {
        TEventScriptObject* s = AddScript(synchronized ? "Sync" : "Plain", "begin PushToStack('ran', 1); end.");
        s->SetWaitForFinish(true);
        s->SetSynchronized(synchronized);
        const int endsBefore = Ended;
        Model->Fire(s->EventName());
        EXPECT_EQ(Ended, endsBefore + 1) << synchronized; // heard before Fire returned
        // Pull also removes the value, so the second pass cannot succeed on what the first one
        // left.
        EXPECT_EQ(ScriptStack()->Pull("ran").AsInteger(), 1);
    }
    EXPECT_EQ(Started, 2);
}

TEST_F(EventScripts, ASynchronizedScriptRunsOnTheMainThread) {
    Owned<TCustomScriptMethods> methods = MakeOwned<TCustomScriptMethods>();
    auto* where = static_cast<TCustomScriptMethod*>(Model->EventCustomMethods()->Add());
    where->SetMethodName("OnMainThread");
    where->SetResultDataKind(ctkVariant);
    where->MethodHandler = [](const std::vector<Variant>&) { return Variant(IsMainThread()); };
    // The method answers for the thread it is called on, so its result shows where each script
    // ran.
    AddScript("Where", "begin PushToStack('main', OnMainThread); end.")->SetSynchronized(true);
    AddScript("Elsewhere", "begin PushToStack('other', OnMainThread); end.");
    Model->Fire("Where");
    Model->Fire("Elsewhere");
    ASSERT_TRUE(WaitForEnds(2));
    EXPECT_TRUE(ScriptStack()->Peek("main").AsBoolean());
    EXPECT_FALSE(ScriptStack()->Peek("other").AsBoolean());
}

TEST_F(EventScripts, AFailingScriptIsReportedAndTheNextFiringStillRuns) {
    // PopFromStack gives 0 for a missing name, so tries goes from 0 to 1 and then 2. The push
    // comes before the raise, so a failed run is counted too.
    AddScript("Boom", "begin PushToStack('tries', PopFromStack('tries') + 1); raise Exception.Create('script broke'); end.");
    Model->Fire("Boom");
    // The first run must be over before the second firing, or both could read the same tries.
    ASSERT_TRUE(WaitForEnds(1));
    Model->Fire("Boom");
    ASSERT_TRUE(WaitForEnds(2));
    EXPECT_EQ(Failed, 2);
    EXPECT_EQ(Errors, (std::vector<std::string>{"script broke", "script broke"}));
    EXPECT_EQ(ScriptStack()->Peek("tries").AsInteger(), 2);
}

TEST_F(EventScripts, NothingRunsForUnknownOrDisabledScriptsOrAModelSwitchedOff) {
    AddScript("Off", "begin PushToStack('ran', 1); end.")->SetEnabled(false);
    AddScript("On", "begin PushToStack('ran', 2); end.");
    Model->Fire("Off");
    Model->Fire("Nobody");
    Model->SetEnabled(false);
    Model->Fire("On");
    // Nothing is expected to happen, so there is no state to wait for; ten rounds give a wrongly
    // started script time to show.
    for (int i = 0; i < 10; ++i) Pump();
    EXPECT_EQ(Started, 0);
    EXPECT_EQ(ScriptStack()->Peek("ran").AsInteger(), 0);
}

TEST_F(EventScripts, ATimedScriptRunsOncePerTickUntilStopped) {
    timertest::TManualTimerClock clock;
    TEventScriptObject* s = AddScript("Tick", "begin PushToStack('ticks', PopFromStack('ticks') + 1); end.");
    // An interval of 0 makes no timer, while 50 makes one that stays disabled until
    // StartEventScript.
    s->SetTimedInterval(0);
    EXPECT_EQ(s->EventScriptTimer(), nullptr);
    s->SetTimedInterval(50);
    ASSERT_NE(s->EventScriptTimer(), nullptr);
    EXPECT_FALSE(s->EventScriptTimer()->Enabled());
    s->StartEventScript();
    for (int i = 1; i <= 5; ++i) {
        // The clock ticks only once something waits on it, and the loop goes on only when ticks
        // has reached i, so ticks and runs stay paired one to one.
        ASSERT_TRUE(WaitUntil([&] { return clock.Waiting() > 0; }, Pump));
        clock.Tick();
        ASSERT_TRUE(WaitUntil([&] { return ScriptStack()->Peek("ticks").AsInteger() == i; }, Pump));
    }
    s->StopEventScript();
    // The timer's thread must be gone before the last tick, which then finds nobody to wake and
    // leaves ticks at 5.
    ASSERT_TRUE(WaitUntil([] { return TTimerThread::LiveCount() == 0; }, Pump));
    clock.Tick();
    for (int i = 0; i < 10; ++i) Pump();
    EXPECT_EQ(ScriptStack()->Peek("ticks").AsInteger(), 5);
    s->SetTimedInterval(-1);
    EXPECT_EQ(s->EventScriptTimer(), nullptr);
}

// A script that never ends on its own, on its event thread: the scripting unit's end stops it, waits for its
// thread and hears its end, and the program's later units find nothing of it running.
TEST_F(EventScripts, AnEndlessScriptIsStoppedAndWaitedForAtTheUnitsEnd) {
    TWatchdog watchdog(60);
    InitScriptingUnit();
    // mod 7 keeps i between 0 and 6, so the loop cannot end through an overflow.
    AddScript("Spin", "var i: Integer; begin PushToStack('spinning', 1); i := 0; while True do i := (i + 1) mod 7; end.");
    Model->Fire("Spin");
    // The pushed value shows that the script is already running when the unit's end comes.
    ASSERT_TRUE(WaitUntil([] { return ScriptStack()->Peek("spinning").AsInteger() == 1; }, Pump));
    EXPECT_EQ(EventScriptThreadCount(), 1);
    DoneScriptingUnit();
    EXPECT_EQ(EventScriptThreadCount(), 0);
    ASSERT_TRUE(WaitForEnds(1));
    // A stopped script is reported twice over: as an end and as an error.
    EXPECT_EQ(Failed, 1);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("Script Spin was stopped"), std::string::npos) << Errors[0];
}

// A synchronized one still waiting for the main thread when the unit ends does not start there.
TEST_F(EventScripts, AnEndlessScriptWaitingForTheMainThreadDoesNotStartAtTheUnitsEnd) {
    TWatchdog watchdog(60);
    InitScriptingUnit();
    AddScript("Spin", "begin PushToStack('ran', 1); while True do ; end.")->SetSynchronized(true);
    Model->Fire("Spin");
    // There must be no Pump between Fire and the unit's end, as it would let the script start its
    // endless loop on this thread.
    EXPECT_EQ(EventScriptThreadCount(), 1);
    DoneScriptingUnit();
    EXPECT_EQ(EventScriptThreadCount(), 0);
    // Runs whatever is still queued for the main thread; the script must not be among it.
    Pump();
    EXPECT_EQ(Started, 0);
    EXPECT_EQ(ScriptStack()->Peek("ran").AsInteger(), 0);
}

// Terminating the thread of an endless script (as the program's "Application.Terminate" does) stops it.
TEST_F(EventScripts, TerminatingTheThreadOfAnEndlessScriptStopsIt) {
    TWatchdog watchdog(60);
    AddScript("Spin", "begin PushToStack('spinning', 1); while True do ; end.");
    Model->Fire("Spin");
    ASSERT_TRUE(WaitUntil([] { return ScriptStack()->Peek("spinning").AsInteger() == 1; }, Pump));
    // The scripting unit is neither started nor ended here, so terminating the threads must be
    // enough to stop the script.
    TerminateAllxomThreads();
    ASSERT_TRUE(WaitForEnds(1));
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("Script Spin was stopped"), std::string::npos) << Errors[0];
}

} // namespace zf
