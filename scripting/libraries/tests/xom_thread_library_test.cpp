// The xomThread library: named locks a script makes, a lock shared by two scripters on two threads that
// serialises them, and waits on a program thread that end as soon as another scripter ends the thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/named_lock.h"
#include "framework/xom_thread.h"
#include "script_lines.h"
#include "platform/script/library.h"
#include "rtl/string_list.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

// A program thread that idles at its pause point until it is asked to end.
class TIdleThread : public TxomThread {
    ZF_CLASS(TIdleThread, TxomThread)
public:
    TIdleThread() : TxomThread(false) {}
    void DoExecute() override {
        while (!Sleep(10000)) {
        }
    }
};
ZF_IMPLEMENT_CLASS(TIdleThread)

namespace {

using libtest::RunScript;
using libtest::ScriptError;

TatClass* ThreadClass(const char* lowerName) {
    RegisterProgramLibraries();
    return const_cast<TatClass*>(LoadScripterLibrary("xomThread")->FindClass(lowerName));
}

TEST(XomThreadLibrary, LocksScriptsMakeAndTheirNames) {
    auto lines = RunScript(R"(
uses SysUtils, xomThread;
var L: TxomCriticalSection;
begin
  L := TxomCriticalSection.Create('Script.Lock');
  WriteLn(L.Name);
  L.Name := 'Other.Lock';
  L.Enter;
  L.Enter;
  L.Leave;
  L.Release;
  WriteLn(L.Name + ' ' + BoolToStr(FindxomThread(7) = nil, True));
  L.Free;
end.)");
    std::vector<std::string> expected{"Script.Lock", "Other.Lock True"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(ScriptError("uses xomThread; var L: TxomCriticalSection; begin L := TxomCriticalSection.Create('x'); "
                          "try L.Leave; finally L.Free; end; end."),
              "Lock released that the script did not take");
}

// Each scripter enters the shared lock, writes "in" and "out" around a pause and leaves: the two never
// interleave.
TEST(XomThreadLibrary, NamedLockSerialisesTwoScripters) {
    Owned<TxomCriticalSection> lock(Create<TxomCriticalSection>("Shared.Lock"));
    Owned<TStringList> log(Create<TStringList>());
    TatClass* lockClass = ThreadClass("txomcriticalsection");
    const TatClass* listClass = LoadScripterLibrary("Classes")->FindClass("tstringlist");
    auto run = [&](const std::string& who) {
        TatPascalScripter s;
        s.AddObject("Shared", lock.get(), lockClass);
        s.AddObject("Log", log.get(), const_cast<TatClass*>(listClass));
        RunScript(s, "uses SysUtils, Classes, xomThread; var i: Integer; begin for i := 1 to 20 do begin "
                     "Shared.Enter; Log.Add('in " + who + "'); Sleep(2); Log.Add('out " + who + "'); Shared.Leave; end; end.");
    };
    std::thread a(run, "A");
    std::thread b(run, "B");
    a.join();
    b.join();
    ASSERT_EQ(log->Count(), 80);
    for (int i = 0; i < log->Count(); i += 2) {
        std::string in = log->Strings(i), out = log->Strings(i + 1);
        ASSERT_EQ(in.substr(0, 3), "in ") << i;
        EXPECT_EQ(out, "out " + in.substr(3)) << i;
    }
}

TEST(XomThreadLibrary, WaitForTimedEndsWhenAnotherScripterEndsTheThread) {
    Owned<TIdleThread> thread(Create<TIdleThread>());
    TatClass* threadClass = ThreadClass("txomthread");
    TatPascalScripter waiter;
    waiter.AddObject("Worker", thread.get(), threadClass);
    // Nothing ends the thread: the wait counts past its time-out.
    auto lines = RunScript(waiter, "uses SysUtils, xomThread; begin WriteLn(IntToStr(Worker.WaitForTimed(200))); "
                                   "WriteLn(BoolToStr(Worker.IsTerminated, True)); end.");
    std::vector<std::string> expected{"250", "False"};
    EXPECT_EQ(lines, expected);

    std::thread ender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        TatPascalScripter s;
        s.AddObject("Worker", thread.get(), threadClass);
        RunScript(s, "uses xomThread; begin Worker.ForceTerminate; end.");
    });
    auto start = std::chrono::steady_clock::now();
    lines = RunScript(waiter, "uses SysUtils, xomThread; begin WriteLn(IntToStr(Worker.WaitForTimed(10000))); "
                              "WriteLn(BoolToStr(Worker.IsTerminated, True)); end.");
    auto waited = std::chrono::steady_clock::now() - start;
    ender.join();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LT(std::stoi(lines[0]), 10000);
    EXPECT_EQ(lines[1], "True");
    EXPECT_LT(waited, std::chrono::seconds(5));
}

} // namespace
} // namespace zf
