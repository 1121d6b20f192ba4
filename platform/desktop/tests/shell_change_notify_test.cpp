/*
 * Drives TSHChangeNotify through a fake event source and a clock that the tests move by hand, so
 * that neither real mounts nor real time decide these results. The fixture installs a factory for
 * the fake and assigns handlers for delete, create and rename. Register then hands the fake a
 * deliver function, Send calls it, the handlers append text to FSeen, and Take empties that list
 * for comparison. The last test runs without the fixture and its fake.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/log.h"
#include "platform/desktop/shell_change_notify.h"
#include "rtl/exceptions.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// A source the test drives: what it was started with, and a way to send notifications.
struct TFakeSourceState {
    // Set before Register to make Start fail; the attempt still counts in Starts, but Mask and
    // Deliver stay as they were.
    bool Refuse = false;
    int Starts = 0;
    uint32_t Mask = 0;
    TShellEventSource::TDeliver Deliver;
};

class TFakeSource : public TShellEventSource {
public:
    explicit TFakeSource(TFakeSourceState& state) : FState(state) {}
    bool Start(uint32_t mask, bool, TDeliver deliver) override {
        ++FState.Starts;
        if (FState.Refuse) return false;
        FState.Mask = mask;
        FState.Deliver = std::move(deliver);
        return true;
    }
    // An empty Deliver is how a test sees that the source was stopped.
    void Stop() override { FState.Deliver = nullptr; }

private:
    // Belongs to the fixture, so a test can still look at it once the source is gone.
    TFakeSourceState& FState;
};

class ShellChangeNotify : public ::testing::Test {
protected:
    void SetUp() override {
        SetShellEventSourceFactory([this] { return std::make_unique<TFakeSource>(FSource); });
        FNotify = MakeOwned<TSHChangeNotify>();
        FNotify->SetClock([this] { return FNow; });
        FNotify->SetOnDelete([this](TObject*, uint32_t f, const std::string& p) { FSeen.push_back("Delete " + p + " " + std::to_string(f)); });
        FNotify->SetOnCreate([this](TObject*, uint32_t, const std::string& p) { FSeen.push_back("Create " + p); });
        FNotify->SetOnRenameItem([this](TObject*, uint32_t, const std::string& a, const std::string& b) {
            FSeen.push_back("Rename " + a + " " + b);
        });
    }
    // The factory captures the fixture, so it has to be taken out before the fixture is destroyed.
    void TearDown() override { SetShellEventSourceFactory(nullptr); }
    void Send(uint32_t code, const std::string& p1, const std::string& p2 = {}) {
        // A failed assertion leaves this helper but not the calling test; it keeps an empty
        // std::function from being called, which would throw.
        ASSERT_TRUE(FSource.Deliver);
        FSource.Deliver(code, p1, p2);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> seen;
        // Swapping leaves FSeen empty, so the next Take shows just what arrived since.
        seen.swap(FSeen);
        return seen;
    }

    // Members are destroyed in reverse order, so FSource, declared before FNotify, outlives it and
    // the source it uses.
    TFakeSourceState FSource;
    uint64_t FNow = 100000;
    Owned<TSHChangeNotify> FNotify;
    std::vector<std::string> FSeen;
};

TEST_F(ShellChangeNotify, RegistersForTheAssignedEvents) {
    ASSERT_TRUE(FNotify->Register());
    EXPECT_TRUE(FNotify->Registered());
    // The mask is the union of the codes whose handlers SetUp assigned.
    EXPECT_EQ(FSource.Mask, SHCNE_DELETE | SHCNE_CREATE | SHCNE_RENAMEITEM);
    // Nothing assigned: nothing registered, nothing started.
    auto bare = MakeOwned<TSHChangeNotify>();
    const int starts = FSource.Starts;
    EXPECT_TRUE(bare->Register());
    EXPECT_FALSE(bare->Registered());
    EXPECT_EQ(FSource.Starts, starts);
}

TEST_F(ShellChangeNotify, TheSameNotificationWithinTwoSecondsArrivesOnce) {
    ASSERT_TRUE(FNotify->Register());
    Send(SHCNE_DELETE, "/media/card/a.jpg");
    // With the first delete at 100000, the repeat at 101999 is dropped; the one at 102000 is
    // exactly 2000 ms later and comes through.
    FNow += 1999;
    Send(SHCNE_DELETE, "/media/card/a.jpg");
    // Counted from the one handed on, not from the repeat.
    FNow += 1;
    Send(SHCNE_DELETE, "/media/card/a.jpg");
    // Another code, or another path (case counts), is no repeat.
    Send(SHCNE_CREATE, "/media/card/a.jpg");
    // No time has passed since the last delete of this path, yet it arrives: the create in between
    // has replaced it as the notification to compare with.
    Send(SHCNE_DELETE, "/media/card/a.jpg");
    Send(SHCNE_DELETE, "/media/card/A.jpg");
    EXPECT_EQ(Take(), (std::vector<std::string>{"Delete /media/card/a.jpg 4", "Delete /media/card/a.jpg 4",
                                                "Create /media/card/a.jpg", "Delete /media/card/a.jpg 4",
                                                "Delete /media/card/A.jpg 4"}));
}

TEST_F(ShellChangeNotify, CodesWithoutHandlerAndCombinedCodes) {
    ASSERT_TRUE(FNotify->Register());
    Send(SHCNE_DELETE, "/x");
    // No handler for mkdir: the duplicate memory stays as it was, so the repeat below is still one.
    Send(SHCNE_MKDIR, "/y");
    // Two codes in one notification reach neither handler, although each has one of its own.
    Send(SHCNE_DELETE | SHCNE_CREATE, "/x");
    Send(SHCNE_DELETE, "/x");
    EXPECT_EQ(Take(), (std::vector<std::string>{"Delete /x 4"}));
}

TEST_F(ShellChangeNotify, TextCaseAndRenames) {
    FNotify->SetTextCase(tcLowercase);
    ASSERT_TRUE(FNotify->Register());
    Send(SHCNE_RENAMEITEM, "/Media/Old.JPG", "/Media/New.JPG");
    EXPECT_EQ(Take(), (std::vector<std::string>{"Rename /media/old.jpg /media/new.jpg"}));
}

TEST_F(ShellChangeNotify, MessageNumberAndTheEndOfTheSession) {
    EXPECT_THROW(FNotify->SetMessageNo(1023), Exception);
    // EXPECT_THROW does not hand over the exception, so the call is made again to read its text.
    try {
        FNotify->SetMessageNo(1023);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "MessageNo must be greater than or equal to 1024");
    }
    FNotify->SetMessageNo(1024);
    EXPECT_EQ(FNotify->MessageNo(), 1024u);
    ASSERT_TRUE(FNotify->Register());
    bool allow = false;
    // The handler reads allow by reference, so the same handler first refuses and then permits the
    // end of the session.
    FNotify->SetOnEndSessionQuery([&](TObject*, bool& canEnd) { canEnd = allow; });
    EXPECT_FALSE(FNotify->QueryEndSession());
    EXPECT_TRUE(FNotify->Registered());
    allow = true;
    EXPECT_TRUE(FNotify->QueryEndSession());
    EXPECT_FALSE(FNotify->Registered());
    EXPECT_FALSE(FSource.Deliver);
}

TEST_F(ShellChangeNotify, ASourceThatCannotStartIsLoggedAndLeftOut) {
    testkit::TempDir logs;
    SetPublicLogFolder(logs.Path().string() + "/");
    FSource.Refuse = true;
    bool destroyed = false;
    FNotify->SetOnDestroy([&](TObject*) { destroyed = true; });
    EXPECT_FALSE(FNotify->Register());
    EXPECT_FALSE(FNotify->Registered());
    // Destroyed here, while the local flag that the handler writes to still exists.
    FNotify.reset();
    EXPECT_TRUE(destroyed);
    DonePublicLog();
    std::string logged;
    for (const auto& file : std::filesystem::directory_iterator(logs.Path())) logged += testkit::ReadFileBytes(file.path());
    EXPECT_NE(logged.find("Could not register for file system and volume notifications"), std::string::npos) << logged;
}

TEST(VolumeMonitorSource, TheDesktopsMonitorStartsAndStops) {
    SetShellEventSourceFactory(nullptr);
    auto notify = MakeOwned<TSHChangeNotify>();
    int heard = 0;
    // Without a handler Register would start no source, and Registered would stay false.
    notify->SetOnDriveAdd([&](TObject*, uint32_t, const std::string&) { ++heard; });
    EXPECT_TRUE(notify->Register());
    EXPECT_TRUE(notify->Registered());
    notify->Deregister();
    EXPECT_FALSE(notify->Registered());
    EXPECT_TRUE(notify->Register());
    EXPECT_EQ(heard, 0);
}

} // namespace
} // namespace zf
