/*
 * Checks how desktop notifications and directory changes turn into commands on the media notifier,
 * and which of them go on to the public one. A fake event source keeps the callback it is started
 * with, and Send calls that callback as the desktop would; the volumes are fakes too, while the
 * directory watch works on real temporary folders. Commands arrive through the main thread's
 * queue, so a test must call PumpUntil before it looks at FMedia or FPublic, where the two
 * receivers record what they hear. Register has to come before Send, because nothing listens until
 * then.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "framework/queued_broadcast.h"
#include "model/media_events.h"
#include "model/tests/fake_volumes.h"
#include "platform/desktop/directory_watch.h"
#include "platform/desktop/shell_change_notify.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "framework/log.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// The desktop's notifications as the test sends them.
struct TFakeMonitor {
    // Makes Start return false, which stands for a desktop that offers no notifications.
    bool Refuse = false;
    // Filled by Start and emptied by Stop, so testing it for a value tells whether anything is
    // listening.
    TShellEventSource::TDeliver Deliver;
};

// The factory hands each source over to its caller, so the callback is kept in the fixture's
// TFakeMonitor, where the test can reach it and see it cleared. The source holds only a reference
// and must not outlive the fixture.
class TFakeMonitorSource : public TShellEventSource {
public:
    explicit TFakeMonitorSource(TFakeMonitor& monitor) : FMonitor(monitor) {}
    bool Start(uint32_t, bool, TDeliver deliver) override {
        if (FMonitor.Refuse) return false;
        FMonitor.Deliver = std::move(deliver);
        return true;
    }
    void Stop() override { FMonitor.Deliver = nullptr; }

private:
    TFakeMonitor& FMonitor;
};

struct THeard {
    std::string Command;
    std::string Name; // "FileName", "DirName" or "VolumeName" as sent
    int64_t Serial = 0;
    // Drawn from one counter shared by both receivers, so entries of FMedia and FPublic can be
    // compared for which was heard first.
    int64_t Order = 0;
};

class MediaEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // The thread running the test becomes the main thread, the one that later serves the queue
        // in PumpUntil.
        SetMainThreadId();
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
        InitMediaEvents();
        // Must be set before any registration, or the fake would not be the source that gets
        // started.
        SetShellEventSourceFactory([this] { return std::make_unique<TFakeMonitorSource>(FMonitor); });
        FOnMedia = Listen(MediaNotifier(), FMedia);
        FOnPublic = Listen(PublicNotifier(), FPublic);
        FOwner = MakeOwned<TComponent>(nullptr);
        // The root volume also covers the temporary folders, which is why drives faked with them
        // are reported as SYSTEM.
        FVolumes.Mount({"/", "ext4", "/dev/sdy1", 0, 0}, Volume("SYSTEM", 0x11112222, "ext4", mtFixed));
        FVolumes.Mount({"/media/card", "vfat", "/dev/sdz1", 0, 0}, Volume("CARD", 0x1A2B3C4D, "vfat", mtSwapable));
    }
    void TearDown() override {
        while (MediaEventsRegistrations() > 0) UnregisterMediaEvents();
        // The receivers go before the notifiers they are attached to are shut down.
        FOnMedia.reset();
        FOnPublic.reset();
        DoneMediaEvents();
        DoneAsyncBroadcastQueues();
        // The factory captures this fixture, so it must not stay installed after the test.
        SetShellEventSourceFactory(nullptr);
    }
    Owned<TxomNotifyReceiver> Listen(TxomNotifier* notifier, std::vector<THeard>& heard) {
        Owned<TxomNotifyReceiver> receiver(Create<TxomNotifyReceiver>(nullptr, notifier));
        // The handler keeps a reference to the vector, which must therefore live longer than the
        // receiver.
        receiver->SetOnNotification([this, &heard](TObject*, const std::string& command, TcvElement* data) {
            THeard h{command, "", 0, ++FOrder};
            // The last key present wins. When data carries both FileName and NewName, the new name
            // is the one recorded.
            for (const char* key : {"FileName", "DirName", "VolumeName", "NewName"})
                if (data && data->FindProp(key)) h.Name = data->GetProp(key).AsString();
            if (data && data->FindProp("VolumeSerialNumber")) h.Serial = data->GetProp("VolumeSerialNumber").AsInt64();
            if (command == "OSVolumeMounted") FCacheAtMount = MediaCacheCount();
            heard.push_back(h);
        });
        return receiver;
    }
    void Register() {
        RegisterMediaEvents(FOwner.get());
        ASSERT_NE(MediaShellNotifier(), nullptr);
        // The test's own clock replaces the real one, so the window for dropping repeats passes
        // only when a test moves FNow.
        MediaShellNotifier()->SetClock([this] { return FNow; });
    }
    void Send(uint32_t code, const std::string& path, const std::string& path2 = {}) {
        ASSERT_TRUE(FMonitor.Deliver) << "not listening";
        FMonitor.Deliver(code, path, path2);
    }
    // Serves the main thread until done() (or five seconds), then a little longer for what must not come.
    static void PumpUntil(const std::function<bool()>& done) {
        // Five seconds is the limit for the awaited state, not a fixed wait. The 200 ms afterwards
        // are spent even if done() was true at once, so that a surplus command lands in the lists
        // before their sizes are checked.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) CheckSynchronize(10);
        const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < settle) CheckSynchronize(10);
    }
    static std::vector<std::string> Commands(const std::vector<THeard>& heard) {
        std::vector<std::string> commands;
        // A command without a name keeps the trailing space, as in "OSVolumeDismounted ".
        for (const THeard& h : heard) commands.push_back(h.Command + " " + h.Name);
        return commands;
    }

    TFakeMonitor FMonitor;
    TFakeVolumes FVolumes;
    Owned<TComponent> FOwner;
    Owned<TxomNotifyReceiver> FOnMedia, FOnPublic;
    std::vector<THeard> FMedia, FPublic;
    int64_t FOrder = 0;
    int FCacheAtMount = -1;
    // In milliseconds; it stands still unless a test advances it.
    uint64_t FNow = 50000;
};

TEST_F(MediaEvents, AMountReachesTheMediaNotifierEmptiesTheCacheAndGoesPublic) {
    Register();
    TVolumeInfo other = Volume("OTHER", 77, "ext4", mtFixed);
    // The cached entry belongs to another drive, so the count of 0 after the mount shows that the
    // whole cache is emptied, not just the entry of the mounted volume.
    ASSERT_EQ(AddDriveToMediaCache("/media/other", other, true), 0);
    ASSERT_EQ(MediaCacheCount(), 1);
    Send(SHCNE_DRIVEADD, "/media/card/");
    PumpUntil([&] { return !FPublic.empty(); });
    ASSERT_EQ(FMedia.size(), 1u);
    ASSERT_EQ(FPublic.size(), 1u);
    EXPECT_EQ(FMedia[0].Command, "OSVolumeMounted");
    EXPECT_EQ(FMedia[0].Name, "CARD");
    EXPECT_EQ(FMedia[0].Serial, 0x1A2B3C4D);
    EXPECT_EQ(FPublic[0].Command, "OSVolumeMounted");
    EXPECT_EQ(FPublic[0].Name, "CARD");
    EXPECT_LT(FMedia[0].Order, FPublic[0].Order);
    EXPECT_EQ(MediaCacheCount(), 0);
    // The same event within two seconds on the notifier's clock is dropped; two seconds on, it comes again.
    FNow += 1500;
    Send(SHCNE_DRIVEADD, "/media/card/");
    // The condition is never met, so this serves the queue for the full time to show that nothing
    // comes.
    PumpUntil([] { return false; });
    EXPECT_EQ(FPublic.size(), 1u);
    // The clock is now at 52000, exactly 2000 after the first event at 50000, and that is enough.
    // The event dropped at 51500 did not start a new window, or this one, only 500 later, would be
    // dropped as well.
    FNow += 500;
    Send(SHCNE_DRIVEADD, "/media/card/");
    PumpUntil([&] { return FPublic.size() == 2; });
    EXPECT_EQ(Commands(FPublic), (std::vector<std::string>{"OSVolumeMounted CARD", "OSVolumeMounted CARD"}));
    // A volume that went away is described by an empty reading.
    FVolumes.Unreadable = true;
    // The clock has not moved since the last mount, but this is a different event, so it is not
    // taken for a repeat.
    Send(SHCNE_MEDIAREMOVED, "/media/card/");
    PumpUntil([&] { return FPublic.size() == 3; });
    EXPECT_EQ(Commands(FPublic).back(), "OSVolumeDismounted ");
    EXPECT_EQ(FPublic.back().Serial, 0);
}

TEST_F(MediaEvents, FileAndFolderCommandsStayOnTheMediaNotifier) {
    Register();
    testkit::TempDir dir;
    const std::string file = dir.File("a.jpg"), folder = dir.Path().string();
    // Seven events are sent and four commands must come out, in the order sent. The file is never
    // written to disk, while the folder in the next event does exist, and that is what separates
    // the two creations.
    Send(SHCNE_CREATE, file);
    Send(SHCNE_CREATE, folder);                                   // an existing folder: no file created
    Send(SHCNE_CREATE, "/home/u/.local/share/Trash/files/a.jpg"); // the trash's copy
    Send(SHCNE_MKDIR, folder + "/new");
    Send(SHCNE_RENAMEITEM, file, dir.File("b.jpg"));
    Send(SHCNE_DELETE, dir.File("b.jpg"));
    Send(SHCNE_UPDATEIMAGE, file); // traced only
    PumpUntil([&] { return FMedia.size() == 4; });
    EXPECT_EQ(Commands(FMedia), (std::vector<std::string>{"OSFileCreated " + file, "OSFolderCreated " + folder + "/new",
                                                          "OSFileRenamed " + dir.File("b.jpg"),
                                                          "OSFileDeleted " + dir.File("b.jpg")}));
    EXPECT_TRUE(FPublic.empty());
}

TEST_F(MediaEvents, ADriveThatComesIsWatchedForUpdates) {
    Register();
    testkit::TempDir stick, share;
    TDirectoryWatch* watch = MediaDirectoryWatch();
    ASSERT_NE(watch, nullptr);
    // The watch may hold directories already, so later counts are compared with this one instead
    // of fixed numbers.
    const int before = watch->Directories()->Count();
    Send(SHCNE_DRIVEADD, stick.Path().string());
    EXPECT_EQ(watch->Directories()->Count(), before + 1);
    // A file written before the watch is running could go unnoticed, so the test waits here before
    // it writes one.
    ASSERT_TRUE(watch->WaitUntilWatching(60000));
    // A network share is told but not watched.
    Send(SHCNE_NETSHARE, share.Path().string());
    EXPECT_EQ(watch->Directories()->Count(), before + 1);
    // Both folders lie on the fake root volume, hence the same name twice. Their paths differ, so
    // the second is not dropped as a repeat although the clock stands still.
    PumpUntil([&] { return FPublic.size() == 2; });
    EXPECT_EQ(Commands(FPublic), (std::vector<std::string>{"OSVolumeMounted SYSTEM", "OSVolumeMounted SYSTEM"}));
    testkit::WriteFileBytes(stick.File("new.jpg"), "x");
    const std::vector<std::string> written{"OSFileCreated " + stick.File("new.jpg"),
                                           "OSFileUpdated " + stick.File("new.jpg")};
    // Two mounts plus the creation and the update make four.
    PumpUntil([&] { return FMedia.size() >= 4; });
    const std::vector<std::string> commands = Commands(FMedia);
    ASSERT_GE(commands.size(), 2u);
    // Only the last two commands are compared, which leaves the mounts at the front out of it. The
    // size check above keeps end() - 2 within the vector.
    EXPECT_EQ(std::vector<std::string>(commands.end() - 2, commands.end()), written);
    Send(SHCNE_DRIVEREMOVED, stick.Path().string());
    // The watch lists its directories with a closing slash, so the lookup has to add one.
    EXPECT_EQ(watch->Directories()->IndexOf(stick.Path().string() + "/"), -1);
    EXPECT_EQ(watch->Directories()->Count(), before);
}

TEST_F(MediaEvents, RegistrationsAreCounted) {
    Register();
    // The second registration only raises the count; the notifier, the watch and the event source
    // last until the matching final call.
    RegisterMediaEvents(FOwner.get());
    EXPECT_EQ(MediaEventsRegistrations(), 2);
    UnregisterMediaEvents();
    EXPECT_NE(MediaShellNotifier(), nullptr);
    EXPECT_TRUE(FMonitor.Deliver);
    UnregisterMediaEvents();
    EXPECT_EQ(MediaShellNotifier(), nullptr);
    EXPECT_EQ(MediaDirectoryWatch(), nullptr);
    EXPECT_FALSE(FMonitor.Deliver);
    // One call more than there were registrations leaves the count at 0 and does not take it
    // below.
    UnregisterMediaEvents();
    EXPECT_EQ(MediaEventsRegistrations(), 0);
    // The owner may free the components first.
    Register();
    // Freeing the owner destroys the components while a registration is still counted. Both
    // accessors must then give null, and the later unregistering has to cope with components
    // already gone.
    FOwner.reset();
    EXPECT_EQ(MediaShellNotifier(), nullptr);
    EXPECT_EQ(MediaDirectoryWatch(), nullptr);
    UnregisterMediaEvents();
}

TEST_F(MediaEvents, WithoutNotificationsTheProgramGoesOn) {
    testkit::TempDir logs;
    // Sends the log to a folder of this test; the log is closed at the end, before that folder is
    // removed.
    SetPublicLogFolder(logs.Path().string() + "/");
    FMonitor.Refuse = true;
    RegisterMediaEvents(FOwner.get());
    ASSERT_NE(MediaShellNotifier(), nullptr);
    EXPECT_FALSE(MediaShellNotifier()->Registered());
    // The directory watch still runs.
    EXPECT_NE(MediaDirectoryWatch(), nullptr);
    EXPECT_TRUE(MediaDirectoryWatch()->Active());
    UnregisterMediaEvents();
    DonePublicLog();
}

TEST_F(MediaEvents, FileAndFolderChangesFromTheDirectoryWatchReachTheShellNotifier) {
    Register();
    testkit::TempDir dir;
    TDirectoryWatch* watch = MediaDirectoryWatch();
    ASSERT_NE(watch, nullptr);
    // The watch of the drives, given a folder of the test's.
    watch->Directories()->Add(dir.Path().string() + "/");
    // The changes below are made on disk and not through Send, so the watch must be running before
    // the first of them.
    ASSERT_TRUE(watch->WaitUntilWatching(60000));
    const std::string sub = dir.File("sub"), a = dir.File("a.jpg"), b = dir.File("b.jpg");
    std::filesystem::create_directory(sub);
    testkit::WriteFileBytes(a, "x");
    std::filesystem::rename(a, b);
    std::filesystem::remove(b);
    std::filesystem::remove(sub);
    const std::vector<std::string> expected{"OSFolderCreated " + sub, "OSFileCreated " + a, "OSFileRenamed " + b,
                                            "OSFileDeleted " + b, "OSFolderDeleted " + sub};
    // Updates of the written file come between; the rest in the order of the changes.
    const auto changes = [&] {
        // rfind with position 0 matches only at the start of the text, so this drops the update
        // commands, whose number and place among the others are not fixed.
        std::vector<std::string> seen;
        for (const std::string& command : Commands(FMedia))
            if (command.rfind("OSFileUpdated ", 0) != 0) seen.push_back(command);
        return seen;
    };
    PumpUntil([&] { return changes().size() >= expected.size(); });
    EXPECT_EQ(changes(), expected);
    // File and folder changes stay off the public notifier when they come from the directory watch
    // too.
    EXPECT_TRUE(FPublic.empty());
}

} // namespace
} // namespace zf
