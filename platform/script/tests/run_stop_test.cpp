// A run that never ends on its own is stopped from outside: at a loop turn or a routine call, with an error
// that names the script and that the script's handlers cannot keep.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/script/interpreter.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "rtl/main_queue.h"

namespace zf {
namespace {

using namespace std::chrono_literals;

// Runs `s` on a thread of its own; what it raised ("" when it ended by itself).
std::future<std::string> RunAside(TatPascalScripter& s) {
    return std::async(std::launch::async, [&s] {
        try {
            s.Execute();
            return std::string();
        } catch (const EScriptStopped& e) {
            return std::string("stopped: ") + e.what();
        } catch (const std::exception& e) {
            return std::string("other: ") + e.what();
        }
    });
}

TEST(RunStop, EveryEndlessShapeStopsWithAnErrorNamingTheScript) {
    struct Case {
        const char* Name;
        const char* Source;
    } cases[] = {
        {"while", "var i: Integer; begin i := 0; while True do i := (i + 1) mod 1000; end."},
        {"repeat", "var i: Integer; begin repeat i := 1 until False; end."},
        {"for", "var i, j: Integer; begin for i := 1 to 2147483647 do j := i; end."},
        {"empty while", "begin while True do ; end."},
        // No loop at all: only the routine calls are checked.
        {"calls", "procedure P(n: Integer); begin if n > 0 then begin P(n - 1); P(n - 1); end; end;\n"
                  "begin P(60); end."},
        {"swallowing handler", "var i: Integer; begin while True do try while True do i := 1; except end; end."},
        {"handler of the stop's own class",
         "begin while True do try while True do ; except on E: Exception do WriteLn(E.Message); end; end."},
        {"loop in finally", "begin try while True do ; finally while True do ; end; end."},
        // Another error raised while the stop is on its way: the run still ends as stopped.
        {"finally raising anew", "begin while True do try try while True do ; finally raise Exception.Create('mine'); "
                                 "end; except end; end."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TatPascalScripter s;
        s.OnWriteLn = [](const std::string&) {};
        s.ScriptName = "endless.pas";
        s.SetSourceCode(c.Source);
        s.Compile();
        auto run = RunAside(s);
        EXPECT_EQ(run.wait_for(100ms), std::future_status::timeout) << "ended by itself";
        s.RequestStop();
        ASSERT_EQ(run.wait_for(10s), std::future_status::ready) << "still running after the stop";
        const std::string outcome = run.get();
        EXPECT_NE(outcome.find("stopped: "), std::string::npos) << outcome;
        EXPECT_NE(outcome.find("Script endless.pas was stopped"), std::string::npos) << outcome;
    }
}

TEST(RunStop, AStopEndsOneRunOnlyAndReachesOnlyRunningScripts) {
    TatPascalScripter looping, idle;
    looping.SetSourceCode("var n: Integer; function Count: Integer; begin Result := 1; end;\n"
                          "begin n := 0; while n >= 0 do n := n + Count; end.");
    idle.SetSourceCode("function Twice(x: Integer): Integer; begin Result := 2 * x; end; begin end.");
    looping.Compile();
    idle.Compile();
    auto run = RunAside(looping);
    std::this_thread::sleep_for(50ms);
    script::TInterpreter::StopAllRuns();
    ASSERT_EQ(run.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(run.get().rfind("stopped: ", 0), 0u);
    // The idle script was not running: nothing of the stop is left for it, nor for the stopped one's next run.
    EXPECT_EQ(idle.ExecuteSubroutine("Twice", {Variant(21)}).AsInteger(), 42);
    EXPECT_EQ(looping.ExecuteSubroutine("Count").AsInteger(), 1);
}

// The main thread's long run: the program's hook is called from the run once it has gone on a while, and
// a Cancel there stops it; short runs never reach the hook.
TEST(RunStop, TheMainThreadsLongRunReachesTheProgramsHook) {
    SetMainThreadId(); // the test program's thread is the main one
    std::atomic<int> ticks = 0, ended = 0;
    std::chrono::steady_clock::time_point firstTick{};
    script::TRunHooks hooks;
    hooks.LongRunTick = [&](script::TInterpreter& in) {
        if (ticks++ == 0) firstTick = std::chrono::steady_clock::now();
        if (ticks == 3) in.RequestStop(); // the user's Cancel
    };
    hooks.LongRunEnded = [&](script::TInterpreter&) { ++ended; };
    script::TInterpreter::SetRunHooks(hooks);
    struct TUnhook {
        ~TUnhook() { script::TInterpreter::SetRunHooks({}); }
    } unhook;

    TatPascalScripter shortRun;
    shortRun.SetSourceCode("var i: Integer; begin for i := 1 to 20000 do ; end.");
    for (int i = 0; i < 5; ++i) shortRun.Execute();
    EXPECT_EQ(ticks, 0);

    TatPascalScripter s;
    s.ScriptName = "long.pas";
    s.SetSourceCode("var i: Integer; begin while True do i := i + 1; end.");
    const auto start = std::chrono::steady_clock::now();
    try {
        s.Execute();
        ADD_FAILURE() << "ended by itself";
    } catch (const EScriptStopped& e) {
        EXPECT_NE(std::string(e.what()).find("Script long.pas was stopped"), std::string::npos);
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(ended, 1);
    EXPECT_GE(firstTick - start, std::chrono::milliseconds(script::kLongRunMs));
}

} // namespace
} // namespace zf
