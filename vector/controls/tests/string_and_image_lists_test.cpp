// The string list box (rebuilds, kept index, sorting, fonts) and the image list box (which files it takes,
// loading on first paint only, thumbnails of bitmaps, and freeing the list while its threads load).
#include <gtest/gtest.h>

#include <fstream>

#include "rtl/main_queue.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/image_list_box.h"
#include "vector/controls/string_list_box.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bitmap.h"
#include "vector/core/font.h"
#include "vector/scene/image_object.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Fills the two list boxes and compares the rows they build with the strings or files put in. The
// string tests check when rows are rebuilt and what happens to the current index. The image tests
// follow a file from being added, through the paint that starts a loading thread, to the hand-over
// that CheckSynchronize runs on the test's thread. The thread counters are static, so tests
// compare differences in Started() and wait for Alive() to reach zero before they end.
class StringListBoxTest : public ControlsTest {};

// Each text gets its own comma, so an empty or missing row changes the result.
std::string Texts(TvxListBox* list) {
    std::string r;
    for (int i = 0; i < list->Count(); ++i) r += list->ItemByIndex(i)->Text() + ",";
    return r;
}

TEST_F(StringListBoxTest, AddsInsideAnUpdateRebuildAtItsEnd) {
    auto* list = Add<TvxStringListBox>(10, 10, 150, 150);
    list->BeginUpdate();
    for (const char* s : {"one", "two", "three"}) list->Items()->Add(s);
    EXPECT_EQ(list->Count(), 0) << "nothing is rebuilt while updating";
    list->EndUpdate();
    EXPECT_EQ(Texts(list), "one,two,three,");
    EXPECT_FLOAT_EQ(list->ItemByIndex(1)->Height(), 19);
    // Rows are 19 high and the first starts at 0, so the second starts at 19.
    EXPECT_FLOAT_EQ(list->ItemByIndex(1)->Position()->Y(), 19);
    list->SetItemIndex(2);
    EXPECT_EQ(list->GetData().AsString(), "three");
    // Writing data replaces the selected string in Items and leaves the selection where it was.
    list->SetData(Variant(std::string("drei")));
    EXPECT_EQ(list->Items()->Strings(2), "drei");
    EXPECT_EQ(list->ItemIndex(), 2);
    // Replacing the strings keeps the index, even past the end.
    auto other = MakeOwned<TvxWideStringList>();
    other->Add("only");
    // Index 2 now points past the single string, so there is no selected item and the data reads
    // as empty.
    list->SetItems(other.get());
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(list->Selected(), nullptr);
    EXPECT_EQ(list->GetData().AsString(), "");
}

TEST_F(StringListBoxTest, SortedShowsAndKeepsTheStringsInOrderAndFontsFollow) {
    auto* list = Add<TvxStringListBox>(10, 10, 150, 150);
    for (const char* s : {"pear", "apple", "fig"}) list->Items()->Add(s);
    EXPECT_EQ(Texts(list), "pear,apple,fig,");
    // Sorting reorders Items itself, not just the rows shown.
    list->SetSorted(true);
    EXPECT_EQ(Texts(list), "apple,fig,pear,");
    EXPECT_EQ(list->Items()->Strings(0), "apple");
    list->Font()->SetSize(20);
    for (int i = 0; i < list->Count(); ++i) EXPECT_FLOAT_EQ(list->ItemByIndex(i)->Font()->Size(), 20) << i;
}

class ImageListBoxTest : public ControlsTest {
protected:
    testkit::TempDir dir;
    void PaintAll() {
        // The pending rectangle reaches beyond the lists used here, so what limits loading is the
        // list's own view. It is cleared afterwards so that it does not carry over to a later
        // paint.
        scene.PendingRects = {{0, 0, 400, 300}};
        scene.PaintRoots();
        scene.PendingRects.clear();
    }
    // Lets the loading threads hand over and end (they run at idle priority: a busy machine slows them).
    void WaitForThreads() {
        // Waiting without CheckSynchronize would not do, as hand-overs run only inside it. The
        // loop is bounded, so a stuck thread fails the test instead of hanging it.
        for (int i = 0; i < 12000 && TvxImageThread::Alive() > 0; ++i) CheckSynchronize(5);
        ASSERT_EQ(TvxImageThread::Alive(), 0);
    }
    std::string MakeJpeg(const std::string& name, int w = 40, int h = 20) {
        const std::string path = dir.File(name);
        // Needs ImageMagick's convert on the machine; the picture is plain red.
        testkit::MustRunTool("convert -size " + std::to_string(w) + "x" + std::to_string(h) + " xc:red '" + path + "'");
        return path;
    }
};

TEST_F(ImageListBoxTest, FilesAreChosenByTheirLowerCasedExtension) {
    auto* list = Add<TvxImageListBox>(10, 10, 120, 200);
    MakeJpeg("a.jpg");
    std::ofstream(dir.File("notes.txt")) << "text";
    // A folder whose name ends like a picture, to show that the extension alone does not get an
    // entry into the list.
    std::filesystem::create_directory(dir.Path() / "sub.jpg");
    list->AddFolder(dir.Path().string());
    ASSERT_EQ(list->Count(), 1) << "one picture; the text file and the folder are skipped";
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->SelectedFileName(), dir.File("a.jpg"));
    struct Case {
        const char* Name;
        bool Taken;
    } cases[] = {{"b.JPG", true}, {"c.Png", true}, {"noextension", false}, {"d.jp", false}, {"e.txt", false}};
    for (const Case& c : cases) {
        const int before = list->Count();
        // None of these files exists on disk; AddFile goes by the name alone.
        list->AddFile(dir.File(c.Name));
        EXPECT_EQ(list->Count() - before, c.Taken ? 1 : 0) << c.Name;
    }
    list->Clear();
    // The threads must be gone before the temporary folder is destroyed with the fixture.
    WaitForThreads();
}

TEST_F(ImageListBoxTest, OnlyPaintedItemsLoadAndClearStopsPendingLoads) {
    auto* list = Add<TvxImageListBox>(10, 10, 120, 200);
    const std::string file = MakeJpeg("a.jpg", 300, 150);
    list->BeginUpdate();
    for (int i = 0; i < 500; ++i) list->AddFile(file);
    list->EndUpdate();
    // Taken after all 500 files are added, so the next check covers only threads that start
    // without a paint.
    const int before = TvxImageThread::Started();
    WaitForThreads();
    EXPECT_EQ(TvxImageThread::Started(), before) << "adding reads no file";
    PaintAll();
    WaitForThreads();
    // Noted before the list is refilled, so the last check can show that the second paint added
    // nothing.
    const int started = TvxImageThread::Started() - before;
    EXPECT_GT(started, 0);
    EXPECT_LT(started, 10) << "only the items in view";
    EXPECT_FLOAT_EQ(list->VScrollBar()->Value(), 0) << "a current item chosen while filling does not scroll";
    TvxImage* first = list->Images(0);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->Bitmap()->Width(), 0) << "the hand-over filled the image";
    EXPECT_LE(first->Bitmap()->Width(), static_cast<int>(first->Width())) << "a thumbnail of the item's size";
    list->Clear();
    list->AddFolder(dir.Path().string());
    list->Clear();
    PaintAll();
    WaitForThreads();
    EXPECT_EQ(TvxImageThread::Started() - before, started) << "Clear right after AddFolder starts nothing";
}

TEST_F(ImageListBoxTest, FreeingTheListWhileItLoadsIsSafe) {
    auto* list = Add<TvxImageListBox>(10, 10, 120, 400);
    const std::string file = MakeJpeg("big.jpg", 800, 600);
    for (int i = 0; i < 4; ++i) list->AddFile(file);
    const int before = TvxImageThread::Started();
    PaintAll();
    // The threads now load; their hand-overs can only run in CheckSynchronize, after the list is gone.
    list->Free();
    // The threads outlive the list, and their hand-overs run here, when their target no longer
    // exists.
    WaitForThreads();
    EXPECT_GT(TvxImageThread::Started() - before, 0);
}

TEST_F(ImageListBoxTest, AddBitmapMakesAThumbnailOfTheListHeight) {
    auto* list = Add<TvxImageListBox>(10, 10, 120, 100);
    auto bitmap = MakeOwned<TvxBitmap>(400, 200);
    list->AddBitmap("mem.png", bitmap.get());
    ASSERT_EQ(list->Count(), 1);
    // 400 x 200 is scaled to fit 100: the wider side becomes 100 and the other follows to 50.
    EXPECT_EQ(list->Images(0)->Bitmap()->Width(), 100);
    EXPECT_EQ(list->Images(0)->Bitmap()->Height(), 50);
    EXPECT_EQ(list->SelectedFileName(), "mem.png");
    // Applies to bitmaps added from here on: the next one keeps its full width of 400.
    list->SetUseThumbnails(false);
    list->AddBitmap("full.png", bitmap.get());
    EXPECT_EQ(list->Images(1)->Bitmap()->Width(), 400);
    list->SetImageItemHeight(60);
    EXPECT_FLOAT_EQ(list->ItemByIndex(1)->Height(), 60);
}

} // namespace
} // namespace zf
