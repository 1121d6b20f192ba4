/*
 * Exercises the list of paths that a program has been granted, with its events, trimming, listing,
 * streaming and locking. Granting a path adds an entry at the end, and granting it again moves
 * that entry there, so list order doubles as order of use and the trimming and listing tests build
 * on it. Whether an entry counts as file or folder depends on what is on disk at the time of the
 * grant, so the tests create real files in a temporary folder. The last test leaves the fixture
 * and uses the program-wide list, which it closes itself.
 */
#include "framework/sandbox_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "rtl/date_time.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

class SandboxAccessList : public ::testing::Test {
protected:
    Owned<TSBAccessClass> List = MakeOwned<TSBAccessClass>();
    testkit::TempDir Dir;

    // Reads the names in list order without sorting, since the order is part of what the tests
    // compare.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < List->Count(); ++i) names.push_back(List->Items(i)->FileName());
        return names;
    }
    // The file has to exist before it is granted: a path that is not found becomes a folder entry
    // and would fall under other rules for trimming and listing.
    std::string MakeFile(const std::string& name) {
        testkit::WriteFileBytes(Dir.File(name), "x");
        return Dir.File(name);
    }
};

TEST_F(SandboxAccessList, EveryQuestionIsAnsweredYesWithoutAnEntry) {
    EXPECT_TRUE(List->HasAccess("/no/such/file.jpg", true));
    EXPECT_TRUE(List->HasAccess(MakeFile("a.jpg"), false));
    EXPECT_TRUE(List->FolderGranted("/no/such/folder"));
    // Asking creates no entries, even for the file that does exist.
    EXPECT_EQ(List->Count(), 0);
}

TEST_F(SandboxAccessList, GrantingTwiceKeepsOneEntryMovedToTheEndWithANewDate) {
    const std::string a = MakeFile("a.jpg"), b = MakeFile("b.jpg");
    int added = 0;
    // Counts new entries. Three grants follow but the third renews an existing name, so the count
    // stays at 2.
    List->OnAdded = [&](TObject* sender) {
        EXPECT_TRUE(dynamic_cast<TSBAccessObject*>(sender));
        ++added;
    };
    ASSERT_TRUE(List->GrantAccess(a));
    ASSERT_TRUE(List->GrantAccess(b));
    TSBAccessObject* entry = List->FindBookmark(a);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ObjectType(), sotFile);
    // Puts the date far below the 40000 checked later, so the check can pass only if the second
    // grant writes a new date.
    entry->SetLastUsed(1.0);
    ASSERT_TRUE(List->GrantAccess(a));
    // The order was a, b; renewing a puts it behind b. The pointer fetched earlier stays in use
    // below, because the entry is moved and not made anew.
    EXPECT_EQ(Names(), (std::vector<std::string>{b, a}));
    EXPECT_EQ(added, 2);
    EXPECT_GT(entry->LastUsed(), 40000.0) << "renewed to now";
    EXPECT_TRUE(entry->Active());
    // Names compare ignoring case.
    EXPECT_EQ(List->FindBookmark(Dir.File("A.JPG")), entry);
}

TEST_F(SandboxAccessList, AFolderEntryEndsWithADelimiterAndAMissingNameCountsAsFolder) {
    ASSERT_TRUE(List->GrantFolderAccess(Dir.Path().string()));
    ASSERT_EQ(List->Count(), 1);
    // The path was granted without a trailing delimiter and the entry adds it, so a comparison
    // with a folder entry's name must include the slash.
    EXPECT_EQ(List->Items(0)->FileName(), Dir.Path().string() + "/");
    EXPECT_EQ(List->Items(0)->ObjectType(), sotDir);
    ASSERT_TRUE(List->GrantAccess("/no/such/thing"));
    EXPECT_EQ(List->Items(1)->ObjectType(), sotDir);
}

TEST_F(SandboxAccessList, TrimKeepsTheLastFilesAndLeavesFoldersAlone) {
    std::vector<std::string> files;
    for (const char* n : {"1.jpg", "2.jpg", "3.jpg"}) files.push_back(MakeFile(n));
    List->GrantAccess(files[0]);
    List->GrantFolderAccess(Dir.Path().string());
    List->GrantAccess(files[1]);
    List->GrantAccess(files[2]);
    List->GrantAccess(MakeFile("4.jpg"));
    List->GrantAccess(MakeFile("5.jpg"));
    // The list is now 1, folder, 2, 3, 4, 5. Keeping two files drops 1, 2 and 3 from the old end,
    // while the folder neither counts towards the two nor moves.
    List->TrimFileBookmarks(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{Dir.Path().string() + "/", Dir.File("4.jpg"), Dir.File("5.jpg")}));
}

TEST_F(SandboxAccessList, ListBookmarksWalksFromTheNewestByKindMaskAndCount) {
    for (const char* n : {"a.jpg", "b.png", "c.jpg", "d.jpg"}) List->GrantAccess(MakeFile(n));
    // This name is not created on disk, so its entry is of the folder kind. Being the newest, it
    // is also the first one a walk from the end meets.
    List->GrantAccess(Dir.File("gone"));
    auto list = MakeOwned<TStringList>();
    // From the end the walk passes over "gone", takes d and c, and stops at two before it gets to
    // a. The png would fail the mask.
    List->ListFileBookmarks(list.get(), "*.jpg", 2);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Strings(0), Dir.File("d.jpg"));
    EXPECT_EQ(list->Strings(1), Dir.File("c.jpg"));
    // Each string carries the list's own entry as its object and not a copy.
    EXPECT_EQ(list->Objects(0), List->FindBookmark(Dir.File("d.jpg")));
    list->Clear();
    // The mask lets everything through and the limit of 10 is above the five entries, so the kind
    // alone decides the result.
    List->ListBookmarks(list.get(), "*", 10, {sotDir});
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Strings(0), Dir.File("gone"));
}

TEST_F(SandboxAccessList, RemovingTellsTheListenerAndSavesWithAutoSave) {
    const std::string a = MakeFile("a.jpg");
    // Granted before auto-save and the listeners are set, so the events recorded below come from
    // the removals alone.
    List->GrantAccess(a);
    const std::string listFile = Dir.File("new/folder/app._fileBookmarks");
    List->SetFileName(listFile);
    List->SetAutoSave(true);
    std::vector<std::string> events;
    // The listener reads the entry's name, so the entry has to be alive still when the event is
    // raised.
    List->OnRemoved = [&](TObject* sender) {
        events.push_back("removed " + static_cast<TSBAccessObject*>(sender)->FileName());
    };
    List->OnBeforeSave = [&](TObject*) { events.push_back("before save"); };
    List->OnAfterSave = [&](TObject*) { events.push_back("after save"); };
    // An unknown name returns false and raises nothing: the event list below has no trace of this
    // call.
    EXPECT_FALSE(List->RemoveBookmark(Dir.File("other.jpg")));
    EXPECT_TRUE(List->RemoveBookmark(a));
    EXPECT_EQ(List->Count(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"removed " + a, "before save", "after save"}));
    EXPECT_TRUE(std::filesystem::is_directory(Dir.File("new/folder"))) << "saving makes the list's folder";
    EXPECT_FALSE(std::filesystem::exists(listFile)) << "nothing is written";
}

TEST_F(SandboxAccessList, LoadRaisesItsEventsOnlyForAnExistingFile) {
    // One counter serves both events, so a load that takes place adds 2, one before and one after.
    int loads = 0;
    List->OnBeforeLoad = [&](TObject*) { ++loads; };
    List->OnAfterLoad = [&](TObject*) { ++loads; };
    List->SetFileName(Dir.File("missing"));
    List->Load();
    EXPECT_EQ(loads, 0);
    // The file holds the single byte "x". Loading it raises both events but yields no entries.
    List->SetFileName(MakeFile("present"));
    List->Load();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(List->Count(), 0);
}

TEST_F(SandboxAccessList, StartingByKindRestartsOnlyThoseEntries) {
    List->GrantAccess(MakeFile("a.jpg"));
    List->GrantFolderAccess(Dir.Path().string());
    // A grant leaves its entry active, so all are stopped first; otherwise the checks below would
    // hold without any start.
    for (int i = 0; i < List->Count(); ++i) List->Items(i)->StopAccess();
    List->StartFolderAccess();
    // Entry 0 is the file and entry 1 the folder, in the order of the grants. The start by kind
    // passes over the file until all are started.
    EXPECT_FALSE(List->Items(0)->Active());
    EXPECT_TRUE(List->Items(1)->Active());
    List->StartAllAccess();
    EXPECT_TRUE(List->Items(0)->Active());
}

TEST_F(SandboxAccessList, AnEntryStreamsItsBookmarkBytesAndAssignCopiesThem) {
    List->GrantAccess(MakeFile("a.jpg"));
    TSBAccessObject* entry = List->Items(0);
    // The bytes are put in by hand to give the two ways of copying something to carry.
    entry->BookmarkData()->Write("\x01\x02\x03", 3);
    auto copy = MakeOwned<TSBAccessObject>();
    copy->FromString(entry->AsString());
    EXPECT_EQ(copy->FileName(), entry->FileName());
    EXPECT_EQ(copy->BookmarkData()->Size(), 3);
    auto assigned = MakeOwned<TSBAccessObject>();
    assigned->Assign(entry);
    EXPECT_EQ(assigned->BookmarkData()->Size(), 3);
    // Here the call returns false and also empties the data that was there, so the copies are
    // checked before it.
    EXPECT_FALSE(entry->CreateBookmark());
    EXPECT_EQ(entry->BookmarkData()->Size(), 0);
}

TEST_F(SandboxAccessList, ThreadsGrantingAtOnceKeepOneEntryPerName) {
    std::vector<std::string> files;
    for (int i = 0; i < 8; ++i) files.push_back(MakeFile(std::to_string(i) + ".jpg"));
    std::vector<std::thread> threads;
    // Four threads of 50 rounds over 8 files make 1600 grants. Looking up a name and adding or
    // moving its entry must be one step under the list's lock, or two threads could both miss a
    // name and add it twice.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 50; ++round)
                for (const std::string& f : files) List->GrantAccess(f);
        });
    // The threads use the local file names and the list by reference, so they must end before the
    // count is read and the locals go.
    for (auto& t : threads) t.join();
    EXPECT_EQ(List->Count(), 8);
}

TEST(SandboxAccessGlobal, TheProgramListSavesByItself) {
    TSBAccessClass* list = SandboxAccess();
    EXPECT_TRUE(list->AutoSave());
    // A second call returns the same object, so settings made through one pointer are seen by
    // every caller.
    EXPECT_EQ(SandboxAccess(), list);
    DoneSandboxAccess();
}

} // namespace
} // namespace zf
