// The SmugMug album dialog in a real window against the stand-in service: the tree of categories,
// subcategories and albums, creating a gallery under the selection, the hidden flag it remembers.
#include "transfer/web/dialogs/smugmug_album_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/unit_services.h"
#include "helpers/settings_access.h"
#include "platform/lcl/keys.h"
#include "transfer/ui/testing/modal_steps.h"
#include "transfer/web/dialogs/album_dialogs.h"
#include "transfer/web/smugmug/smugmug_api.h"
#include "transfer/web/smugmug/tests/smugmug_fixture.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/text_box.h"
#include "vector/controls/tree_view.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using modaltest::On;
using modaltest::WithSteps;

// Every node as "indent text [image]", depth first.
void Walk(TvxTreeViewItem* node, int depth, std::vector<std::string>& out) {
    out.push_back(std::string(2 * depth, ' ') + node->Text() + " [" + std::to_string(node->Tag()) + "]");
    for (int i = 0; i < node->Count(); ++i)
        Walk(node->Items(i), depth + 1, out);
}

class SmugMugAlbumDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        TvxFrameForm::SetTickSource([] { return uint64_t(1) << 40; });
        InstallAlbumDialogs();
        Client.EMail = "anna@example.org";
        Client.Password = "secret";
        ASSERT_TRUE(Client.Login());
    }
    void TearDown() override {
        UninstallAlbumDialogs();
        TvxFrameForm::SetTickSource(nullptr);
        testing_scene::Pump(20);
    }
    static std::vector<std::string> Tree(TdlgSelectSmugMugAlbum* d) {
        std::vector<std::string> out;
        for (int i = 0; i < d->TreeView1->Count(); ++i)
            Walk(d->TreeView1->Items(i), 0, out);
        return out;
    }

    smtest::SmugMugWorld World;
    TSmugMugService Client;
};

TEST_F(SmugMugAlbumDialog, ListsCategoriesSortedWithTheirAlbumsAndHomepageAlbumsAtTheRoot) {
    std::vector<std::string> tree;
    bool okWithCategory = true;
    ASSERT_TRUE(WithSteps({On<TdlgSelectSmugMugAlbum>([&](TdlgSelectSmugMugAlbum* d) {
                              EXPECT_EQ(d->Caption(), "Select SmugMug Album...");
                              tree = Tree(d);
                              // The first node (a category) is selected: no album yet.
                              okWithCategory = d->OKButton()->Enabled();
                              TvxTreeViewItem* travel = d->TreeView1->Items(1);
                              d->TreeView1->SetSelected(travel->Items(0)->Items(0));
                              EXPECT_TRUE(d->OKButton()->Enabled());
                              d->Finalize(mrOk);
                          })},
                          [&] { return Client.SelectAlbum(); }));
    EXPECT_EQ(tree, (std::vector<std::string>{"Homepage (SmugMug) [0]", "  Front page [1]", "Travel (Other) [0]",
                                              "  France [0]", "    Paris [1]", "  Misc [1]", "Front page [1]"}));
    EXPECT_FALSE(okWithCategory);
    ASSERT_NE(Client.SelectedAlbum, nullptr);
    EXPECT_EQ(Client.SelectedAlbum->AlbumID, "102");
}

TEST_F(SmugMugAlbumDialog, ANewGalleryGoesUnderTheSelectedSubCategoryAndHiddenIsRemembered) {
    WriteToRegistry("SmugMug", "IsHidden", Variant(false));
    ASSERT_TRUE(WithSteps({On<TdlgSelectSmugMugAlbum>([&](TdlgSelectSmugMugAlbum* d) {
                              EXPECT_FALSE(d->cbHidden->IsChecked());
                              d->cbHidden->SetIsChecked(true);
                              d->TreeView1->SetSelected(d->TreeView1->Items(1)->Items(0));
                              d->dfGallery->SetFocus();
                              d->dfGallery->SetText("lyon");
                              // Enter in the field creates the gallery and leaves the dialog open.
                              uint16_t key = VK_RETURN;
                              d->Scene()->KeyDown(key, {});
                              EXPECT_EQ(d->ModalResult(), mrNone);
                              EXPECT_EQ(d->dfGallery->Text(), "");
                              ASSERT_NE(d->SelectedAlbum(), nullptr);
                              EXPECT_EQ(d->TreeView1->Selected()->Text(), "lyon");
                              d->Finalize(mrOk);
                          })},
                          [&] { return Client.SelectAlbum(); }));
    const nlohmann::json create = World.Calls().back()["fields"];
    EXPECT_EQ(create["method"], "smugmug.albums.create");
    EXPECT_EQ(create["Title"], "Lyon");
    EXPECT_EQ(create["CategoryID"], "2");
    EXPECT_EQ(create["SubCategoryID"], "21");
    ASSERT_NE(Client.SelectedAlbum, nullptr);
    EXPECT_EQ(Client.SelectedAlbum->Title, "lyon");
    EXPECT_TRUE(Client.Hidden);
    EXPECT_TRUE(ReadFromRegistry("SmugMug", "IsHidden", Variant(false)).AsBoolean());
}

TEST_F(SmugMugAlbumDialog, CancelChoosesNothing) {
    Client.Hidden = true;
    EXPECT_FALSE(WithSteps({On<TdlgSelectSmugMugAlbum>([&](TdlgSelectSmugMugAlbum* d) { d->Finalize(mrCancel); })},
                           [&] { return Client.SelectAlbum(); }));
    EXPECT_EQ(Client.SelectedAlbum, nullptr);
    EXPECT_TRUE(Client.Hidden);
}

} // namespace
} // namespace zf
