/*
 * Checks TDirectoryWatch against real folders in a temporary directory, and TWatchThread by
 * calling its methods directly. The fixture's handlers append every event they receive to one
 * list, which fills while the test runs the main thread's queue. A step changes something on disk,
 * waits until the list has reached the expected total, and at the end compares and empties it with
 * Take, so the next count starts from zero. Most tests wait for WaitUntilWatching after
 * activation, since a change made earlier could be missed. The WatchThread tests start no thread:
 * they pass in an overflow event and count watched folders and the remaining budget.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/directory_watch.h"
#include "platform/desktop/watch_thread.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// A safety net only: a watch has its folders in hand long before.
constexpr int kWatchingMs = 60000;

// One raised event with its arguments and the thread it came on. As the thread takes part in the
// comparison, each expected list also checks that handlers ran on the main thread.
struct TSeen {
    std::string Event;
    uint32_t Flags;
    std::string Path1, Path2;
    bool OnMainThread;
    bool operator==(const TSeen& o) const {
        return Event == o.Event && Flags == o.Flags && Path1 == o.Path1 && Path2 == o.Path2 && OnMainThread == o.OnMainThread;
    }
};

// GoogleTest prints values through this operator when a comparison fails. The second path and the
// thread remark appear only where they apply.
std::ostream& operator<<(std::ostream& out, const TSeen& s) {
    return out << s.Event << "(" << s.Flags << ", " << s.Path1 << (s.Path2.empty() ? "" : ", " + s.Path2) << ")"
               << (s.OnMainThread ? "" : " off the main thread");
}

class DirectoryWatch : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes the test's own thread the main one, which is what IsMainThread in Saw is measured
        // against.
        SetMainThreadId();
        // Made before anything is watched, so it causes no event, and the tests have a subfolder
        // to rename or write into.
        fs::create_directory(FDir.Path() / "sub");
        FWatch = MakeOwned<TDirectoryWatch>();
        FWatch->SetOnCreate([this](TObject* s, uint32_t f, const std::string& p) { Saw(s, "OnCreate", f, p); });
        FWatch->SetOnDelete([this](TObject* s, uint32_t f, const std::string& p) { Saw(s, "OnDelete", f, p); });
        FWatch->SetOnUpdateItem([this](TObject* s, uint32_t f, const std::string& p) { Saw(s, "OnUpdateItem", f, p); });
        FWatch->SetOnRenameItem(
            [this](TObject* s, uint32_t f, const std::string& a, const std::string& b) { Saw(s, "OnRenameItem", f, a, b); });
        FWatch->SetOnRenameFolder(
            [this](TObject* s, uint32_t f, const std::string& a, const std::string& b) { Saw(s, "OnRenameFolder", f, a, b); });
        FWatch->SetOnActiveChange([this](TObject*) { ++FActiveChanges; });
        // The folder is listed while the watch is inactive, so FActiveChanges is still 0 when a
        // test begins.
        FWatch->Directories()->Add(Root());
    }
    void Saw(TObject* sender, const char* event, uint32_t flags, const std::string& p1, const std::string& p2 = {}) {
        EXPECT_EQ(sender, FWatch.get());
        FSeen.push_back({event, flags, p1, p2, IsMainThread()});
    }
    std::string Root() const { return FDir.Path().string() + "/"; }
    std::string At(const std::string& name) const { return Root() + name; }
    // Opening for append creates a missing file and keeps the content of an existing one. Empty
    // text on a new name therefore gives a creation alone, while "x" on a new name gives a
    // creation and an update.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << text;
    }
    // Runs the main thread's queue until count events have come (or five seconds went by), then a little
    // longer to catch any that should not come.
    void WaitFor(size_t count) {
        // The count is the total in FSeen since the last Take, not the number of further events.
        // Running out of time fails nothing here; the missing events show in the comparison that
        // follows.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (FSeen.size() < count && std::chrono::steady_clock::now() < end) CheckSynchronize(20);
        const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        while (std::chrono::steady_clock::now() < settle) CheckSynchronize(10);
    }
    // The swap leaves FSeen empty, so counting starts again at zero.
    std::vector<TSeen> Take() {
        std::vector<TSeen> seen;
        seen.swap(FSeen);
        return seen;
    }

    testkit::TempDir FDir;
    Owned<TDirectoryWatch> FWatch;
    std::vector<TSeen> FSeen;
    int FActiveChanges = 0;
};

TEST_F(DirectoryWatch, FileAndFolderChangesArriveOnTheMainThread) {
    FWatch->SetActive(true);
    ASSERT_TRUE(FWatch->WaitUntilWatching(kWatchingMs));
    const std::string a = At("a.jpg"), b = At("b.jpg");
    Write(a, "");
    // Each change is waited out before the next one, which fixes the order of the list and lets
    // every name still exist when its event is handled.
    WaitFor(1);
    Write(a, "some bytes");
    WaitFor(2);
    fs::rename(a, b);
    WaitFor(3);
    fs::remove(b);
    WaitFor(4);
    fs::rename(At("sub"), At("pictures"));
    WaitFor(5);
    // The flags go with the kind of change: 0 for a creation, 1 for a deletion, 2 for an update
    // and 3 for a rename.
    EXPECT_EQ(Take(), (std::vector<TSeen>{{"OnCreate", 0, a, "", true},
                                          {"OnUpdateItem", 2, a, "", true},
                                          {"OnRenameItem", 3, a, b, true},
                                          {"OnDelete", 1, b, "", true},
                                          {"OnRenameFolder", 3, At("sub"), At("pictures"), true}}));
    // The renamed folder is watched under its new name; a folder made now is watched too.
    Write(At("pictures/c.jpg"), "x");
    // Two events for one write: the new file is created and then gets its byte.
    WaitFor(2);
    fs::create_directory(At("new"));
    // The folder's own event has to be in before a file is made inside it, so that the file is
    // reported separately as the fourth event.
    WaitFor(3);
    Write(At("new/d.jpg"), "");
    WaitFor(4);
    EXPECT_EQ(Take(), (std::vector<TSeen>{{"OnCreate", 0, At("pictures/c.jpg"), "", true},
                                          {"OnUpdateItem", 2, At("pictures/c.jpg"), "", true},
                                          {"OnCreate", 0, At("new"), "", true},
                                          {"OnCreate", 0, At("new/d.jpg"), "", true}}));
}

TEST_F(DirectoryWatch, MovesAcrossTheEdgeOfTheWatchedTree) {
    testkit::TempDir outside;
    // Both files are in place before activation, so only the moves below are reported.
    Write(outside.File("in.jpg"), "x");
    Write(At("out.jpg"), "x");
    FWatch->SetActive(true);
    ASSERT_TRUE(FWatch->WaitUntilWatching(kWatchingMs));
    // Only one end of this move lies in the watched tree, so there is no pair of names to report:
    // coming in counts as a creation, and going out, below, as a deletion.
    fs::rename(outside.File("in.jpg"), At("in.jpg"));
    WaitFor(1);
    fs::rename(At("out.jpg"), outside.File("out.jpg"));
    WaitFor(2);
    // A rename whose new name is gone when it is handled is told as an item's.
    fs::create_directory(At("brief"));
    WaitFor(3);
    // There is deliberately no wait between the rename and the removal. Handled while the folder
    // still existed, the rename would arrive as OnRenameFolder, as in the first test.
    fs::rename(At("brief"), At("briefer"));
    fs::remove(At("briefer"));
    WaitFor(5);
    EXPECT_EQ(Take(), (std::vector<TSeen>{{"OnCreate", 0, At("in.jpg"), "", true},
                                          {"OnDelete", 1, At("out.jpg"), "", true},
                                          {"OnCreate", 0, At("brief"), "", true},
                                          {"OnRenameItem", 3, At("brief"), At("briefer"), true},
                                          {"OnDelete", 1, At("briefer"), "", true}}));
}

TEST_F(DirectoryWatch, FiltersAndSubFolders) {
    FWatch->SetWatchSubDirs(false);
    FWatch->SetNotifyFilters(TNotifyFilters{nfLastWrite});
    // Both files exist before the watch starts, so the later writes to them change content only
    // and the name filter has no part in them.
    Write(At("kept.jpg"), "");
    Write(At("sub/deep.jpg"), "");
    FWatch->SetActive(true);
    ASSERT_TRUE(FWatch->WaitUntilWatching(kWatchingMs));
    Write(At("new.jpg"), "");   // a name change: filtered out
    Write(At("sub/deep.jpg"), "more"); // below the folder: not watched
    Write(At("kept.jpg"), "more");
    // One event is expected, and the settling time in WaitFor gives the two unwanted ones a chance
    // to show up.
    WaitFor(1);
    EXPECT_EQ(Take(), (std::vector<TSeen>{{"OnUpdateItem", 2, At("kept.jpg"), "", true}}));
}

TEST_F(DirectoryWatch, ActivationAndTheFolderList) {
    FWatch->SetActive(true);
    EXPECT_EQ(FActiveChanges, 1);
    // Setting the value it already has must not raise OnActiveChange again.
    FWatch->SetActive(true);
    EXPECT_EQ(FActiveChanges, 1);
    // A folder added while active restarts every thread.
    testkit::TempDir other;
    FWatch->Directories()->Add(other.Path().string() + "/");
    // The restart adds two changes, 1 + 2 = 3: the watch goes inactive and then active again.
    EXPECT_EQ(FActiveChanges, 3);
    ASSERT_TRUE(FWatch->WaitUntilWatching(kWatchingMs));
    Write(other.File("x.jpg"), "");
    WaitFor(1);
    EXPECT_EQ(Take(), (std::vector<TSeen>{{"OnCreate", 0, other.File("x.jpg"), "", true}}));
    // A folder taken off the list is no longer watched.
    FWatch->RemoveDrive(other.Path().string());
    // RemoveDrive got the path without the trailing slash that the entry was added with; the
    // silence about y.jpg below shows that the entry was found all the same.
    ASSERT_TRUE(FWatch->WaitUntilWatching(kWatchingMs));
    Write(other.File("y.jpg"), "");
    Write(At("z.jpg"), "");
    WaitFor(1);
    EXPECT_EQ(Take(), (std::vector<TSeen>{{"OnCreate", 0, At("z.jpg"), "", true}}));
    // Missing folders and folders already listed change nothing.
    const int count = FWatch->Directories()->Count();
    // Taken after the removal above, which may have changed the count itself.
    const int changes = FActiveChanges;
    FWatch->AddDrive(At("missing"));
    FWatch->AddDrive(Root());
    EXPECT_EQ(FWatch->Directories()->Count(), count);
    EXPECT_EQ(FActiveChanges, changes);
    FWatch->SetActive(false);
    Write(At("after.jpg"), "");
    // With a count of 0 this only runs the queue for the settling time, long enough for a stray
    // event to arrive.
    WaitFor(0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(DirectoryWatch, AFolderThatComesBackIsWatchedAgain) {
    testkit::TempDir parent;
    const std::string folder = parent.File("card") + "/";
    FWatch->Directories()->Clear();
    FWatch->Directories()->Add(folder);
    fs::create_directory(folder);
    FWatch->SetActive(true);
    // The folder goes right after activation, with no wait for the watch to be set up, so the
    // thread may lose it at any stage of starting.
    fs::remove_all(folder);
    fs::create_directory(folder);
    // The thread tries again every few milliseconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The test cannot tell when the new folder is being watched, so it keeps writing until one of
    // the writes is noticed.
    while (FSeen.empty() && std::chrono::steady_clock::now() < end) {
        Write(folder + "again.jpg", "x");
        CheckSynchronize(50);
    }
    ASSERT_FALSE(FSeen.empty());
    // Only the path is checked: whether the first event is a creation or an update depends on when
    // watching resumed.
    EXPECT_EQ(FSeen.front().Path1, folder + "again.jpg");
}

// A watch thread driven by hand: the events the kernel would give, without the thread running.
class TDrivenWatchThread : public TWatchThread {
public:
    using TWatchThread::HandleEvent;
    using TWatchThread::TWatchThread;
    using TWatchThread::WatchRoot;
};

TEST(WatchThread, ALostQueueOfChangesLeadsToARescan) {
    testkit::TempDir dir;
    fs::create_directory(dir.Path() / "a");
    std::vector<std::string> posted;
    auto* thread = Create<TDrivenWatchThread>(dir.Path().string(), true, TWatchKinds{}, 1000,
                                              [&](int kind, const std::string& p1, const std::string& p2) {
                                                  posted.push_back(std::to_string(kind) + " " + p1 + (p2.empty() ? "" : " " + p2));
                                              });
    ASSERT_TRUE(thread->WatchRoot());
    // The root and "a".
    EXPECT_EQ(thread->WatchedFolderCount(), 2u);
    // Folders made while the queue overflowed were never reported; the rescan watches them and tells
    // that the folder changed.
    fs::create_directories(dir.Path() / "b" / "c");
    // An inotify overflow record carries the descriptor -1 and no name, so it does not say what
    // was missed; only a scan of the whole tree can make up for it.
    thread->HandleEvent(-1, IN_Q_OVERFLOW, 0, "");
    // "b" and "b/c" join the two known folders, 2 + 2 = 4.
    EXPECT_EQ(thread->WatchedFolderCount(), 4u);
    // The rescan posts a single update for the root, not one per folder found, and the path ends
    // in a slash although the thread was given it without one.
    EXPECT_EQ(posted, (std::vector<std::string>{"2 " + dir.Path().string() + "/"}));
    thread->Free();
}

TEST(WatchThread, TheThreadsOfOneWatchShareTheirBudgetOfFolders) {
    testkit::TempDir dir;
    for (const char* folder : {"one/a", "one/b", "two/c"}) fs::create_directories(dir.Path() / folder);
    // Four watches for five folders: "one" with two below it and "two" with one below it. Both
    // threads draw on the same counter.
    const TWatchBudget budget = std::make_shared<std::atomic<int>>(4);
    const auto post = [](int, const std::string&, const std::string&) {};
    auto* one = Create<TDrivenWatchThread>((dir.Path() / "one").string(), true, TWatchKinds{}, 1000, post, budget);
    auto* two = Create<TDrivenWatchThread>((dir.Path() / "two").string(), true, TWatchKinds{}, 1000, post, budget);
    // The order matters: whichever thread scans first takes all it needs.
    ASSERT_TRUE(one->WatchRoot());
    ASSERT_TRUE(two->WatchRoot());
    // The first takes three of the four, the second is left one: its root, without the folder below.
    EXPECT_EQ(one->WatchedFolderCount(), 3u);
    EXPECT_EQ(two->WatchedFolderCount(), 1u);
    EXPECT_EQ(budget->load(), 0);
    // A rescan takes nothing more for the folders it watches already; a thread that goes gives its share back.
    one->HandleEvent(-1, IN_Q_OVERFLOW, 0, "");
    // Were the rescan to charge for known folders again, the counter would leave 0 here.
    EXPECT_EQ(budget->load(), 0);
    one->Free();
    // The three folders of the first thread return, 0 + 3; the second then adds its one to make 4
    // again.
    EXPECT_EQ(budget->load(), 3);
    two->Free();
    EXPECT_EQ(budget->load(), 4);
}

} // namespace
} // namespace zf
