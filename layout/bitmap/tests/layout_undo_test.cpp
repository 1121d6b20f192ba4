/*
 * Checks an undo list that keeps earlier pictures of one live bitmap, either in memory or in
 * files. Callers add the live picture before they change it, so an entry holds the state from
 * before its step. Undo and redo exchange the live picture with the stored one, so walking back
 * and forth leaves the number of entries as it is. Each step paints a size and colour of its own,
 * which lets a test tell from the live bitmap alone which state came back. The fixture's tests run
 * once for each kind of storage.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "layout/bitmap/layout_undo.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

// The picture of step n: a size and a colour of its own.
void Paint(TcvBitmap32& b, int n) {
    b.SetSize(4 + n, 3);
    b.Clear(0xFF000000u | uint32_t(n * 0x010203));
}

void ExpectStep(const TcvBitmap32& b, int n) {
    EXPECT_EQ(b.Width(), 4 + n);
    EXPECT_EQ(b.Pixel(1, 1), 0xFF000000u | uint32_t(n * 0x010203)) << "step " << n;
}

// The parameter is the storage mode. The counters record the events, and the change handler also
// checks that the list passes itself as the sender.
struct UndoFixture : ::testing::TestWithParam<uint8_t> {
    Owned<TcvBitmapUndoList> list = MakeOwned<TcvBitmapUndoList>();
    TcvBitmap32 live;
    int changes = 0, undos = 0, redos = 0;
    void SetUp() override {
        list->SetStorageMode(GetParam());
        list->OnChange = [this](TObject* s) { EXPECT_EQ(s, list.get()); ++changes; };
        list->OnUndo = [this](TObject*) { ++undos; };
        list->OnRedo = [this](TObject*) { ++redos; };
    }
    // Stores the live picture, then changes it to step n (as callers do).
    void Step(int n) {
        // Storing must come before painting: after Step(n) the newest entry holds step n - 1 and
        // the live bitmap holds step n.
        list->Add(&live, "to " + std::to_string(n));
        Paint(live, n);
    }
    // Counts the stored pictures by file extension. It is meaningful only when the list stores in
    // files.
    int StateFiles() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(list->StorageFolder()))
            n += e.path().extension() == ".~cva_undoitem";
        return n;
    }
};

TEST_P(UndoFixture, UndoAndRedoSwapTheLivePictureWithoutGrowing) {
    Paint(live, 0);
    Step(1);
    Step(2);
    Step(3);
    ASSERT_EQ(list->Count(), 3);
    // The list holds steps 0, 1 and 2 while 3 is live. Undo brings 2 back and puts 3 in its slot,
    // so the count stays at 3 and redo can fetch it.
    list->Undo(&live);
    ExpectStep(live, 2);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_TRUE(list->CanRedo());
    list->Undo(&live);
    list->Undo(&live);
    ExpectStep(live, 0);
    EXPECT_FALSE(list->CanUndo());
    list->Undo(&live); // nothing, no event
    EXPECT_EQ(undos, 3);
    list->Redo(&live);
    ExpectStep(live, 1);
    list->Redo(&live);
    list->Redo(&live);
    ExpectStep(live, 3);
    EXPECT_FALSE(list->CanRedo());
    EXPECT_EQ(redos, 3);
    EXPECT_EQ(list->Count(), 3);
    // A new step after an undo drops what could be redone.
    list->Undo(&live);
    // Step 2 is live and 3 waits for redo. Adding drops 3 and stores 2, so the count is again 3
    // and the next undo returns 2, not 3.
    Step(9);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_FALSE(list->CanRedo());
    list->Undo(&live);
    ExpectStep(live, 2);
    if (GetParam() == cvUndoStoreFile) {
        EXPECT_EQ(StateFiles(), 3);
    }
}

TEST_P(UndoFixture, AFullListDropsItsOldestAndStillRestoresEveryStep) {
    list->SetMaxCount(3);
    Paint(live, 0);
    Step(1);
    Step(2);
    Step(3);
    // The name is copied now because the item itself is gone after the next step.
    const std::string firstFile = list->Items(0)->FileName();
    Step(4); // the state of step 0 goes
    EXPECT_EQ(list->Count(), 3);
    if (GetParam() == cvUndoStoreFile) {
        EXPECT_FALSE(std::filesystem::exists(firstFile));
        EXPECT_EQ(StateFiles(), 3);
    }
    // Step 0 was dropped to make room for step 3, so step 1 is the oldest state that can come
    // back.
    for (int n : {3, 2, 1}) {
        list->Undo(&live);
        ExpectStep(live, n);
        EXPECT_EQ(list->Count(), 3);
    }
    EXPECT_FALSE(list->CanUndo());
    for (int n : {2, 3, 4}) {
        list->Redo(&live);
        ExpectStep(live, n);
    }
    // Lowering the limit keeps the swapped states.
    list->Undo(&live);
    // The list holds 1, 2 and, for redo, 4, with 3 live. The undo brings back 2 and puts 3 in its
    // slot; that is the one entry left under the limit of 1, so redo still reaches 3.
    list->SetMaxCount(1);
    list->Undo(&live);
    ExpectStep(live, 2);
    EXPECT_EQ(list->Count(), 1);
    list->Redo(&live);
    ExpectStep(live, 3);
}

TEST_P(UndoFixture, HintsEventsAndTheSwitchedOffList) {
    Paint(live, 0);
    Step(1);
    Step(2);
    auto hints = MakeOwned<TStringList>();
    list->GetHints(hints.get());
    EXPECT_EQ(hints->Count(), 2);
    list->Undo(&live, "");
    list->Undo(&live, "");
    EXPECT_EQ(list->Current(), nullptr);
    hints->Clear();
    list->GetHints(hints.get());
    ASSERT_EQ(hints->Count(), 2); // every item while Current is nil
    EXPECT_EQ(hints->Strings(1), "to 2");
    // Two additions and two undos, one change event each.
    EXPECT_EQ(changes, 4);
    list->SetEnabled(false);
    EXPECT_EQ(list->Add(&live, "x"), nullptr);
    // While switched off, the list refuses to add and reports nothing to redo, although its two
    // undone steps are still stored.
    EXPECT_FALSE(list->CanRedo());
    list->SetEnabled(true);
    // Both steps are already undone, so this asks for more than the list can give.
    list->UndoSteps(&live, 2);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(list->CanUndo());
    if (GetParam() == cvUndoStoreFile) {
        EXPECT_EQ(StateFiles(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFiles, UndoFixture, ::testing::Values(cvUndoStoreMemory, cvUndoStoreFile));

TEST(LayoutUndo, FilesAreUniqueAndAMissingOneLeavesThePicture) {
    auto a = MakeOwned<TcvBitmapUndoList>();
    auto b = MakeOwned<TcvBitmapUndoList>();
    // Both lists write to one folder, so their file names have to differ on their own account. No
    // storage mode is set here: a new list stores in files.
    b->SetStorageFolder(a->StorageFolder());
    TcvBitmap32 live;
    Paint(live, 1);
    TcvBitmapUndoItem* ia = a->Add(&live, "");
    TcvBitmapUndoItem* ib = b->Add(&live, "");
    EXPECT_NE(ia->FileName(), ib->FileName());
    EXPECT_EQ(ia->Id().size(), 32u);
    EXPECT_EQ(a->StorageFolder().back(), '/');
    std::filesystem::remove(ia->FileName());
    Paint(live, 5);
    // The stored file is gone, so the live picture must stay at step 5, and the entry no longer
    // counts as something to undo.
    a->Undo(&live);
    ExpectStep(live, 5);
    EXPECT_FALSE(a->CanUndo());
    const std::string folder = a->StorageFolder();
    // The path was copied first because the lists are destroyed here. They share the folder, so it
    // is checked after both are gone.
    b.reset();
    a.reset();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
} // namespace zf
