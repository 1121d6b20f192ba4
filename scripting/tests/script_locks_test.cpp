// The locks a script takes by hand, in the program's own scripter: whatever a run still holds when it ends,
// by failing or by running through, is left and logged, so the program's other threads go on; an Unlock
// the run did not take is a script error and leaves another thread's hold alone.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include "catalog/store/thumbnailer.h"
#include "data/registry/registry_service.h"
#include "data/sqlite/dbxom_connection.h"
#include "framework/log.h"
#include "framework/notifier.h"
#include "framework/thread_service.h"
#include "framework/xom_class.h"
#include "model/sidecars.h"
#include "platform/script/script_errors.h"
#include "rtl/main_queue.h"
#include "scripting/cv_scripter.h"
#include "scripting/script_runs.h"
#include "scripting/tests/test_settings.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using namespace std::chrono_literals;

struct TLockCase {
    const char* Name;
    const char* Uses;
    const char* Take;  // the script's statement
    const char* Leave;
    std::function<TObject*()> Object; // bound as L (none for a global lock)
    std::function<void(TObject*)> LockHere, UnlockHere;
};

// Another thread taking and leaving the lock.
std::future<void> Probe(const TLockCase& c, TObject* obj) {
    return std::async(std::launch::async, [&c, obj] {
        c.LockHere(obj);
        c.UnlockHere(obj);
    });
}

// Whether another thread gets the lock at once after a run on this thread; a hold the run kept is left
// here so the probe ends either way.
bool FreeAfterTheRun(const TLockCase& c, TObject* obj) {
    auto probe = Probe(c, obj);
    if (probe.wait_for(5s) == std::future_status::ready) return true;
    for (int i = 0; i < 4 && probe.wait_for(100ms) != std::future_status::ready; ++i) c.UnlockHere(obj);
    probe.wait();
    return false;
}

class ScriptLocks : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThreadId();
        DonePublicLog();
        SetPublicLogFolder(FLogs.Path().string() + "/");
        InstallScriptRunHooks();
    }
    void TearDown() override {
        RemoveScriptRunHooks();
        DonePublicLog();
    }
    // The script's error ("no error" when it ran through).
    std::string Run(const TLockCase& c, TObject* obj, const std::string& body) {
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        s->ScriptName = std::string("locks-") + c.Name + ".pas";
        if (obj) s->BindGlobalObject("L", obj);
        s->SetSourceCode(std::string("uses SysUtils, ") + c.Uses + ";\nbegin\n" + body + "\nend.");
        try {
            s->Execute();
        } catch (const EatScripterRuntime& e) {
            return e.ErrorText();
        } catch (const Exception& e) {
            return e.Message();
        }
        return "no error";
    }

    testing_scripting::TTestSettings FSettings;
    testkit::TempDir FLogs;
};

std::vector<TLockCase> Cases() {
    return {
        {"dbxom", "DBXOM", "LockDBXOM;", "UnLockDBXOM;", nullptr, [](TObject*) { LockDBXOM(nullptr); },
         [](TObject*) { UnLockDBXOM(nullptr); }},
        // What Registry.Element is.
        {"registry element", "uXOMRegistry", "L.Lock;", "L.Unlock;", [] { return Create<TxomRegistryService>(); },
         [](TObject* o) { static_cast<TxomRegistryService*>(o)->Lock(); },
         [](TObject* o) { static_cast<TxomRegistryService*>(o)->Unlock(); }},
        {"list", "XOM", "L.LockList;", "L.UnLockList;", [] { return Create<TXOMClass>(TXOMObject::StaticClass()); },
         [](TObject* o) { static_cast<TXOMClass*>(o)->LockList(); },
         [](TObject* o) { static_cast<TXOMClass*>(o)->UnLockList(); }},
        {"service", "xomThreadService", "L.Lock;", "L.Unlock;", [] { return Create<TxomThreadService>(); },
         [](TObject* o) { static_cast<TxomThreadService*>(o)->Lock(); },
         [](TObject* o) { static_cast<TxomThreadService*>(o)->Unlock(); }},
        {"notifier", "uXOMNotifier", "L.Lock;", "L.Unlock;", [] { return Create<TxomNotifier>(); },
         [](TObject* o) { static_cast<TxomNotifier*>(o)->Lock(); },
         [](TObject* o) { static_cast<TxomNotifier*>(o)->Unlock(); }},
        {"thumbnails", "uThumbnailer", "L.Lock;", "L.Unlock;", [] { return Create<TThumbnailer>(); },
         [](TObject* o) { static_cast<TThumbnailer*>(o)->Lock(); },
         [](TObject* o) { static_cast<TThumbnailer*>(o)->Unlock(); }},
        {"sidecar pattern", "uWallSched", "L.Lock;", "L.Unlock;",
         [] { return Create<TCustomPhantomExtension>(); },
         [](TObject* o) { static_cast<TCustomPhantomExtension*>(o)->Lock(); },
         [](TObject* o) { static_cast<TCustomPhantomExtension*>(o)->Unlock(); }},
    };
}

TEST_F(ScriptLocks, EveryLockARunStillHoldsIsLeftAndLoggedWhenItEnds) {
    for (const TLockCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        Owned<TObject> obj(c.Object ? c.Object() : nullptr);
        const struct {
            const char* How;
            std::string Body;
            const char* Error;
        } ends[] = {
            {"fails", std::string(c.Take) + " " + c.Take + " raise Exception.Create('failed while held');",
             "failed while held"},
            {"runs through", std::string(c.Take), "no error"},
            {"leaves once of two", std::string(c.Take) + " " + c.Take + " " + c.Leave, "no error"},
            {"balanced", std::string(c.Take) + " " + c.Leave, "no error"},
        };
        for (const auto& e : ends) {
            SCOPED_TRACE(e.How);
            EXPECT_EQ(Run(c, obj.get(), e.Body), e.Error);
            EXPECT_TRUE(FreeAfterTheRun(c, obj.get())) << "still held after the run";
        }
        // Each of the three that ended holding it is in the log, with the script's name.
        const std::string log = testkit::ReadFileBytes(PublicLog()->FileName());
        const std::string line = std::string("Script locks-") + c.Name + ".pas ended holding";
        size_t count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        EXPECT_EQ(count, 3u) << log;
    }
}

TEST_F(ScriptLocks, AnUnlockTheRunDidNotTakeFailsAndLeavesAnotherThreadsHold) {
    for (const TLockCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        Owned<TObject> obj(c.Object ? c.Object() : nullptr);
        std::promise<void> taken, release;
        auto holder = std::async(std::launch::async, [&] {
            c.LockHere(obj.get());
            taken.set_value();
            release.get_future().wait();
            c.UnlockHere(obj.get()); // still its own hold: the script's Unlock did not release it
        });
        taken.get_future().wait();
        EXPECT_EQ(Run(c, obj.get(), c.Leave), "Lock released that the script did not take");
        auto probe = Probe(c, obj.get());
        EXPECT_EQ(probe.wait_for(200ms), std::future_status::timeout) << "the holder lost its hold";
        release.set_value();
        holder.get();
        EXPECT_EQ(probe.wait_for(5s), std::future_status::ready);
        // Nor does an Unlock the run took once count twice.
        EXPECT_EQ(Run(c, obj.get(), std::string(c.Take) + " " + c.Leave + " " + c.Leave),
                  "Lock released that the script did not take");
        EXPECT_TRUE(FreeAfterTheRun(c, obj.get()));
    }
}

// A lock whose object the script freed while holding it is not left on the freed object: the log says so.
TEST_F(ScriptLocks, ALockWhoseObjectTheScriptFreedIsOnlyLogged) {
    const TLockCase c{"freed list", "XOM", "", "", nullptr, nullptr, nullptr};
    EXPECT_EQ(Run(c, nullptr, "with TXOMClass.Create('TXOMObject', 'mine') do begin LockList; Free; end;"),
              "no error");
    const std::string log = testkit::ReadFileBytes(PublicLog()->FileName());
    EXPECT_NE(log.find("Script locks-freed list.pas ended holding TXOMClass.LockList (its object was freed while held)"),
              std::string::npos)
        << log;
}

} // namespace
} // namespace zf
