// The image list designer: Cancel leaves the list, OK stores the pictures in order (files whose loading
// had not begun are read then), unreadable files are left out and reported, and the global is cleared.
#include <gtest/gtest.h>

#include "platform/lcl/application.h"
#include "rtl/file_stream.h"
#include "vector/controls/designers/image_list_designer.h"
#include "vector/controls/image_list_box.h"
#include "vector/controls/tests_gui/designers_fixture.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/scene/image_list.h"

namespace zf {
namespace {

using namespace designertest;
using testing_scene::Pump;

// Works on a 16 x 16 list that holds a green picture, then a white one, and presses the designer's
// buttons through their handlers. Run queues the user's part and then opens the modal form, so the
// checks on list come after the form has ended. The file dialog is answered through the
// CommonDialogAnswer hook, which the base TearDown resets. The last test skips the modal run and
// calls StoreInto on a form it builds itself.
class ImageListDesignerTest : public DesignersFixture {
protected:
    void SetUp() override {
        list = MakeOwned<TvxImageList>(nullptr);
        list->SetWidth(16);
        list->SetHeight(16);
        TvxBitmap green(16, 16);
        green.Clear(0xFF00FF00);
        list->Add(&green);
        TvxBitmap white(16, 16);
        white.Clear(0xFFFFFFFF);
        list->Add(&white);
    }
    // The hook keeps its own copy of the names, since it is called after this method has returned.
    // The cast relies on the dialog being an open dialog.
    void AnswerFiles(std::vector<std::string> files) {
        CommonDialogAnswer() = [files](TCommonDialog& d) {
            static_cast<TOpenDialog&>(d).SetFiles(files);
            return true;
        };
    }
    // Runs the designer with act playing the user.
    void Run(std::function<void(TfrmDsgnImageList*)> act) {
        // Queued before the designer opens, because the next call does not return until the form
        // closes. The global is tested first, as it is null while no form exists.
        WhenModal([] { return frmDsgnImageList && frmDsgnImageList->Modal() && frmDsgnImageList->Showing(); },
                  [act] { act(frmDsgnImageList); });
        ShowDsgnImageList(list.get());
        EXPECT_EQ(frmDsgnImageList, nullptr) << "the global goes with the form";
    }
    Owned<TvxImageList> list;
};

TEST_F(ImageListDesignerTest, CancelLeavesTheListWhateverWasDone) {
    AnswerFiles({Picture("a.png", 20, 20)});
    Run([](TfrmDsgnImageList* f) {
        EXPECT_EQ(f->ImageList()->Count(), 2);
        f->btnAddFilesClick(nullptr);
        f->ImageList()->SetItemIndex(0);
        f->btnDeleteClick(nullptr);
        f->CancelButton()->Click();
    });
    ASSERT_EQ(list->Count(), 2);
    // The count alone proves little: two pictures plus one added less one deleted is two again.
    // Green still at index 0 shows that the deletion stayed in the form.
    EXPECT_EQ(list->Images(0)->Pixels(8, 8), 0xFF00FF00u);
}

TEST_F(ImageListDesignerTest, OkStoresThePicturesInOrderAndEmptyEmpties) {
    // No notes.txt is written; the name alone must get it left out, so the count goes from 2 to 3
    // and not to 4.
    AnswerFiles({Picture("a.png", 32, 32), Dir.File("notes.txt")});
    Run([](TfrmDsgnImageList* f) {
        f->btnAddFilesClick(nullptr);
        EXPECT_EQ(f->ImageList()->Count(), 3) << "an extension the codec does not list is not added";
        f->ImageList()->SetItemIndex(0);
        f->btnDeleteClick(nullptr);
        f->OkButton()->Click();
    });
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Images(0)->Pixels(8, 8), 0xFFFFFFFFu);
    // The added file, scaled to 16 x 16: red on the left, blue on the right.
    EXPECT_EQ(list->Images(1)->Width(), 16);
    // Halving the 32 pixel picture puts the colour boundary at column 8, so columns 3 and 12 lie
    // well inside the halves, and row 8 is clear of the green top row.
    EXPECT_EQ(vxRedComponent(list->Images(1)->Pixels(3, 8)), 255);
    EXPECT_EQ(vxBlueComponent(list->Images(1)->Pixels(12, 8)), 255);

    Run([](TfrmDsgnImageList* f) {
        f->btnClearClick(nullptr);
        f->OkButton()->Click();
    });
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(ImageListDesignerTest, FilesNotLoadedYetAreReadAndBadOnesReported) {
    const std::string bad = Dir.File("bad.png");
    {
        // The inner block closes the stream, so the 13 bytes are on disk before the form reads the
        // file.
        TFileStream f(bad, fmCreate);
        f.WriteBuffer("not a picture", 13);
    }
    // Never shown, so no item was painted and no file loaded.
    Owned<TfrmDsgnImageList> form(Create<TfrmDsgnImageList>(Application));
    form->ImageList()->AddFile(Picture("a.png", 16, 16));
    form->ImageList()->AddFile(bad);
    form->ImageList()->AddFile(Picture("b.png", 8, 16));
    std::string shown;
    // The handler captures a local by reference and Application outlives the test, so the old
    // handler must be put back.
    auto previous = Application->OnException;
    Application->OnException = [&](TObject*, const std::exception& e) { shown = e.what(); };
    form->StoreInto(list.get());
    Application->OnException = previous;
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(vxRedComponent(list->Images(0)->Pixels(2, 8)), 255);
    // The bad file in the middle leaves no gap, so b.png is at index 1. Its 8 columns, centred in
    // 16, fill columns 4 to 11, with blue starting at column 8.
    EXPECT_EQ(vxBlueComponent(list->Images(1)->Pixels(8, 8)), 255) << "centred and fitted";
    EXPECT_NE(shown.find("bad.png"), std::string::npos) << shown;
}

} // namespace
} // namespace zf
