/*
 * Checks the undo list for bitmaps. A caller hands over the bitmap before each edit; Undo and Redo
 * then save the current picture and put a stored one back, so the step can be reversed. The main
 * fixture runs its tests twice, with the states kept in files and in memory, and the second
 * fixture covers cases that concern files and other store types. Both redirect TMPDIR to a private
 * folder before a list is made, so that leftover files can be counted.
 */
#include "imaging/bitmap_undo.h"

#include <filesystem>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "framework/safe_file.h"
#include "rtl/string_list.h"
#include "testkit/env_scope.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// A state is told by its width and its one colour.
struct TState {
    int width;
    TvxColor color;
    friend bool operator==(const TState&, const TState&) = default;
};

// Makes a picture one pixel high in which each pixel has the state's colour.
void Paint(TvxBitmap32* bitmap, TState state) {
    bitmap->SetSize(state.width, 1);
    for (int x = 0; x < state.width; ++x)
        bitmap->SetPixels(x, 0, state.color);
}

TState StateOf(TvxBitmap32* bitmap) {
    // A bitmap of width 0 has no pixel to read, so its colour is reported as 0.
    return {bitmap->Width(), bitmap->Width() ? bitmap->Pixels(0, 0) : 0};
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator returns entries in no fixed order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Steps(TvxBitmapUndoList* list) {
    auto strings = MakeOwned<TStringList>();
    list->EnumUndoSteps(strings.get());
    std::vector<std::string> steps;
    for (int k = 0; k < strings->Count(); ++k)
        steps.push_back(strings->Strings(k));
    return steps;
}

// Both width and colour differ between the states, so a picture restored with the wrong size or
// the wrong pixels is noticed.
const TState A{1, 0xFF0000AA}, B{2, 0xFF0000BB}, C{3, 0xFF0000CC}, D{4, 0xFF0000DD};

// The temporary folder of each test is a folder of its own, so the test sees every file the list makes.
class BitmapUndoTest : public ::testing::TestWithParam<int> {
protected:
    BitmapUndoTest() : FTmp("TMPDIR", FTemp.Path().string()) {
        // The list is made in the constructor body, when TMPDIR already points to the test's
        // folder, so its storage folder ends up inside it.
        FList = MakeOwned<TvxBitmapUndoList>();
        FList->SetStoreType(GetParam());
        FBitmap = MakeOwned<TvxBitmap32>();
    }

    // The edits a, b, c on the way to D: each AddUndoBitmap gets the state before its edit.
    void ThreeEdits() {
        Paint(FBitmap.get(), A);
        FList->AddUndoBitmap(FBitmap.get(), "a");
        Paint(FBitmap.get(), B);
        FList->AddUndoBitmap(FBitmap.get(), "b");
        Paint(FBitmap.get(), C);
        FList->AddUndoBitmap(FBitmap.get(), "c");
        Paint(FBitmap.get(), D);
    }
    bool FileMode() const { return GetParam() == vxUndoStoreFile; }
    std::vector<std::string> UndoFiles() { return Names(FList->StorageFolder()); }

    // The order of these members matters. FTmp is built from FTemp's path, so FTemp has to come
    // first; on destruction the list goes before the variable is restored and the folder removed.
    testkit::TempDir FTemp;
    testkit::TEnvScope FTmp;
    Owned<TvxBitmapUndoList> FList;
    Owned<TvxBitmap32> FBitmap;
};

TEST_P(BitmapUndoTest, UndoAndRedoStepThroughTheStates) {
    ThreeEdits();
    EXPECT_EQ(FList->UndoHint(), "c");
    EXPECT_EQ(FList->RedoHint(), "");

    // D is saved and C comes back. With an empty title the step keeps its name, so "c" moves from
    // the undo hint to the redo hint.
    FList->Undo(FBitmap.get(), "");
    EXPECT_EQ(StateOf(FBitmap.get()), C);
    EXPECT_EQ(FList->UndoHint(), "b");
    EXPECT_EQ(FList->RedoHint(), "c");
    EXPECT_EQ(Steps(FList.get()), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(FList->CanRedo());

    FList->Redo(FBitmap.get(), "");
    EXPECT_EQ(StateOf(FBitmap.get()), D);
    EXPECT_EQ(FList->UndoHint(), "c");
    EXPECT_FALSE(FList->CanRedo());

    for (int k = 0; k < 3; ++k)
        FList->Undo(FBitmap.get(), "");
    EXPECT_EQ(StateOf(FBitmap.get()), A);
    EXPECT_FALSE(FList->CanUndo());
    EXPECT_TRUE(FList->CanRedo());
    EXPECT_EQ(FList->RedoHint(), "a");
    // With nothing left to undo, the enumeration lists all the titles rather than none.
    EXPECT_EQ(Steps(FList.get()), (std::vector<std::string>{"a", "b", "c"}));

    for (TState expected : {B, C, D}) {
        FList->Redo(FBitmap.get(), "");
        EXPECT_EQ(StateOf(FBitmap.get()), expected);
    }
    // Eight steps back and forth have neither added nor lost a state.
    EXPECT_EQ(FList->Count(), 3);
}

TEST_P(BitmapUndoTest, UndoFilesAreNamedByGuidAndGoWithTheirItems) {
    ThreeEdits();
    if (!FileMode()) {
        // In memory mode the storage folder exists too, but stays empty.
        EXPECT_TRUE(UndoFiles().empty());
        return;
    }
    // The 32 lower-case hex digits are the item's GUID without braces or dashes.
    const std::regex name("tmp[0-9a-f]{32}\\.~cva_undoitem");
    const std::vector<std::string> files = UndoFiles();
    ASSERT_EQ(files.size(), 3u);
    for (const std::string& file : files)
        EXPECT_TRUE(std::regex_match(file, name)) << file;
    for (int k = 0; k < FList->Count(); ++k)
        EXPECT_EQ(FList->Items(k)->FileName(),
                  FList->StorageFolder() + "tmp" + FList->Items(k)->GUID() + ".~cva_undoitem");

    // The file is the state as a raw pixel stream.
    auto state = MakeOwned<TvxBitmap32>();
    state->LoadPixelsFromFile(FList->Items(0)->FileName());
    EXPECT_EQ(StateOf(state.get()), A);

    FList->Undo(FBitmap.get(), "");
    EXPECT_EQ(UndoFiles().size(), 3u); // one written, one read and deleted

    FList->Reset();
    EXPECT_EQ(FList->Count(), 0);
    EXPECT_TRUE(UndoFiles().empty());
}

TEST_P(BitmapUndoTest, TheListsFolderIsPrivateAndGoesWithIt) {
    const std::string folder = FList->StorageFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    EXPECT_EQ(folder.rfind(WindowsTempDir(), 0), 0u) << folder;
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask keeps the set-user, set-group and sticky bits as well, so the mode must be exactly
    // 0700: access for the owner and nobody else.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());

    ThreeEdits();
    // Destroying the list removes its files and then the folder it made, so nothing stays behind
    // in the temporary directory.
    FList.reset();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(Names(FTemp.Path().string()).empty());
}

TEST_P(BitmapUndoTest, WritingAnItemCopiesTitleAndPictureButKeepsItsFile) {
    ThreeEdits();
    TvxBitmapUndoItem* first = FList->Items(0);
    TvxBitmapUndoItem* last = FList->Items(2);
    // Taken before the write, to prove that the item's identity does not change with its content.
    const std::string guid = first->GUID(), file = first->FileName();
    Paint(FBitmap.get(), D);
    last->SetBitmap(FBitmap.get());
    // If the file name were copied too, two items would share one file, and deleting either item
    // would take the other's picture with it.
    FList->SetItems(0, last);
    EXPECT_EQ(first->Title(), "c");
    EXPECT_EQ(first->Bitmap()->Width(), D.width);
    EXPECT_EQ(first->Bitmap()->Pixels(0, 0), D.color);
    EXPECT_EQ(first->GUID(), guid);
    EXPECT_EQ(first->FileName(), file);
    if (FileMode()) {
        EXPECT_NE(first->FileName(), last->FileName());
    }
}

TEST_P(BitmapUndoTest, DisabledListStoresNothing) {
    FList->SetEnabled(false);
    Paint(FBitmap.get(), A);
    // A disabled list returns null instead of an item, so a caller has to check the result before
    // using it.
    EXPECT_EQ(FList->AddUndoBitmap(FBitmap.get(), "a"), nullptr);
    EXPECT_EQ(FList->Count(), 0);
    EXPECT_FALSE(FList->CanUndo());
    EXPECT_FALSE(FList->CanRedo());
    EXPECT_TRUE(UndoFiles().empty());
}

TEST_P(BitmapUndoTest, NewEditDropsTheRedoStates) {
    ThreeEdits();
    FList->Undo(FBitmap.get(), "");
    Paint(FBitmap.get(), B);
    // The undone edit "c" can no longer be redone once a different edit follows. Its stored state
    // goes, along with its file, and "e" takes its place.
    FList->AddUndoBitmap(FBitmap.get(), "e");
    EXPECT_FALSE(FList->CanRedo());
    EXPECT_EQ(Steps(FList.get()), (std::vector<std::string>{"a", "b", "e"}));
    if (FileMode()) {
        EXPECT_EQ(UndoFiles().size(), 3u);
    }
}

TEST_P(BitmapUndoTest, MaxUndoCountDropsTheOldestState) {
    FList->SetMaxUndoCount(2);
    ThreeEdits();
    EXPECT_EQ(Steps(FList.get()), (std::vector<std::string>{"b", "c"}));
    if (FileMode()) {
        EXPECT_EQ(UndoFiles().size(), 2u);
    }
    // Adding "c" pushed out "a", so two steps lead back to B, and A can no longer be reached.
    FList->Undo(FBitmap.get(), "");
    FList->Undo(FBitmap.get(), "");
    EXPECT_EQ(StateOf(FBitmap.get()), B);
    EXPECT_FALSE(FList->CanUndo());
}

// Undo and Redo store the current state with the list full: the state about to be restored, and the one
// about to become active, must survive the trimming, and a full list keeps all its states through the step.
TEST_P(BitmapUndoTest, SmallLimitKeepsTheStatesAStepNeeds) {
    for (int limit : {1, 2}) {
        SCOPED_TRACE(limit);
        // Clears the states left from the previous limit, so each round starts with an empty list.
        FList->Reset();
        FList->SetMaxUndoCount(limit);
        ThreeEdits();
        FList->Undo(FBitmap.get(), "");
        EXPECT_EQ(StateOf(FBitmap.get()), C);
        EXPECT_EQ(FList->Count(), limit);
        FList->Redo(FBitmap.get(), "");
        EXPECT_EQ(StateOf(FBitmap.get()), D);
        EXPECT_EQ(FList->Count(), limit);
        FList->Undo(FBitmap.get(), "");
        EXPECT_EQ(StateOf(FBitmap.get()), C);
        // With a limit of 1 the three edits leave just "c", so a second step back exists only with
        // a limit of 2.
        if (limit == 2) {
            FList->Undo(FBitmap.get(), "");
            EXPECT_EQ(StateOf(FBitmap.get()), B);
        }
        if (FileMode()) {
            // Trimming has to delete the file together with the item; a surplus file would show up
            // here.
            EXPECT_EQ(int(UndoFiles().size()), FList->Count());
        }
    }
}

// A limit lowered below what the list holds: the step's own states are still kept.
TEST_P(BitmapUndoTest, LoweredLimitNeverFreesWhatAStepNeeds) {
    ThreeEdits();
    FList->SetMaxUndoCount(1);
    FList->Undo(FBitmap.get(), ""); // "a" goes; "b" stays, as it becomes the active state
    EXPECT_EQ(StateOf(FBitmap.get()), C);
    EXPECT_EQ(FList->UndoHint(), "b");
    EXPECT_EQ(FList->Count(), 2);
    FList->Undo(FBitmap.get(), ""); // "b", the oldest state, is the one restored: it stays until then
    EXPECT_EQ(StateOf(FBitmap.get()), B);
    EXPECT_FALSE(FList->CanUndo());
    // Both redo states are still there although the limit is 1, so C and D come back in turn.
    FList->Redo(FBitmap.get(), "");
    EXPECT_EQ(StateOf(FBitmap.get()), C);
    FList->Redo(FBitmap.get(), "");
    EXPECT_EQ(StateOf(FBitmap.get()), D);
}

TEST_P(BitmapUndoTest, HintsNameTheSavedStates) {
    ThreeEdits();
    // The title given to a step names the picture being saved: "back" replaces "c" as the redo
    // hint, and "again" then replaces "back" as the undo hint.
    FList->Undo(FBitmap.get(), "back");
    EXPECT_EQ(FList->RedoHint(), "back");
    FList->Redo(FBitmap.get(), "again");
    EXPECT_EQ(FList->UndoHint(), "again");
}

TEST_P(BitmapUndoTest, UndoToStepAndEvents) {
    int changes = 0, undos = 0, redos = 0;
    FList->SetOnChange([&](TObject* sender) {
        EXPECT_EQ(sender, FList.get());
        ++changes;
    });
    FList->SetOnUndo([&](TObject*) { ++undos; });
    FList->SetOnRedo([&](TObject*) { ++redos; });
    ThreeEdits();
    EXPECT_EQ(changes, 3);

    // An index equal to Count is past the last state, so nothing happens, and the undo counter
    // below includes no step for it.
    FList->UndoToStep(FBitmap.get(), FList->Count());
    EXPECT_EQ(StateOf(FBitmap.get()), D);
    // Index 1 is the state titled "b". From D the list goes back through C to B, raising the undo
    // event once per step.
    FList->UndoToStep(FBitmap.get(), 1); // two steps back
    EXPECT_EQ(StateOf(FBitmap.get()), B);
    EXPECT_EQ(undos, 2);
    FList->Redo(FBitmap.get(), "");
    EXPECT_EQ(redos, 1);
    FList->Reset();
    // Three edits give 3, two undo steps 4, one redo 2 and the reset 1, which makes 10.
    EXPECT_EQ(changes, 3 + 2 * 2 + 2 + 1); // each step: its Add and its own change
}

// The name generator ends the test names in "Files" or "Memory" instead of a bare index, so a
// failure tells which store it happened in.
INSTANTIATE_TEST_SUITE_P(StoreTypes, BitmapUndoTest, ::testing::Values(vxUndoStoreFile, vxUndoStoreMemory),
                         [](const auto& info) { return info.param == vxUndoStoreFile ? "Files" : "Memory"; });

// --- file mode only ---

class BitmapUndoFileTest : public ::testing::Test {
protected:
    BitmapUndoFileTest() : FTmp("TMPDIR", FTemp.Path().string()) {}
    testkit::TempDir FTemp;
    testkit::TEnvScope FTmp;
};

TEST_F(BitmapUndoFileTest, MissingUndoFileLeavesTheBitmapButMovesTheSteps) {
    // The store type is not set here: a new list keeps its states in files, and the test depends
    // on that default.
    auto list = MakeOwned<TvxBitmapUndoList>();
    auto bitmap = MakeOwned<TvxBitmap32>();
    Paint(bitmap.get(), A);
    list->AddUndoBitmap(bitmap.get(), "a");
    Paint(bitmap.get(), B);
    fs::remove(list->Items(0)->FileName());
    // A lost file raises no error. The picture stays at B, but the position in the list still
    // moves, so the step counts as undone and can be redone.
    list->Undo(bitmap.get(), "");
    EXPECT_EQ(StateOf(bitmap.get()), B);
    EXPECT_FALSE(list->CanUndo());
    EXPECT_EQ(list->RedoHint(), "a");
}

TEST_F(BitmapUndoFileTest, StorageFolderGetsItsDelimiterAndWriteErrorsPass) {
    auto list = MakeOwned<TvxBitmapUndoList>();
    list->SetStorageFolder(FTemp.File("states"));
    EXPECT_EQ(list->StorageFolder(), FTemp.File("states") + "/");
    auto bitmap = MakeOwned<TvxBitmap32>();
    Paint(bitmap.get(), A);
    // Setting a folder does not create it. The failure reaches the caller, and the list still
    // works once the folder is there.
    EXPECT_THROW(list->AddUndoBitmap(bitmap.get(), "a"), EFCreateError); // the folder does not exist

    fs::create_directory(FTemp.File("states"));
    list->AddUndoBitmap(bitmap.get(), "b");
    EXPECT_EQ(Names(FTemp.File("states")).size(), 1u);
    list.reset();
    // The list deletes its own file but leaves the folder, which the caller made; listing a
    // missing folder would throw.
    EXPECT_TRUE(Names(FTemp.File("states")).empty());
}

TEST_F(BitmapUndoFileTest, OtherStoreTypesStoreNothing) {
    auto list = MakeOwned<TvxBitmapUndoList>();
    // A type that is neither file nor memory is accepted without an error. Adding and undoing run
    // through, but no picture is kept, so the bitmap stays at B.
    list->SetStoreType(2);
    auto bitmap = MakeOwned<TvxBitmap32>();
    Paint(bitmap.get(), A);
    list->AddUndoBitmap(bitmap.get(), "a");
    Paint(bitmap.get(), B);
    list->Undo(bitmap.get(), "");
    EXPECT_EQ(StateOf(bitmap.get()), B);
    EXPECT_TRUE(Names(list->StorageFolder()).empty());
}

} // namespace
} // namespace zf
