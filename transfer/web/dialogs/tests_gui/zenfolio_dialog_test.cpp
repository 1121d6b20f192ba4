// The Zenfolio photo-set dialog in a real window against the stand-in service: what the tree shows and
// creating galleries and groups under a group.
#include "transfer/web/dialogs/zenfolio_photo_set_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/unit_services.h"
#include "framework/element_tree.h"
#include "helpers/settings_access.h"
#include "transfer/ui/testing/modal_steps.h"
#include "transfer/web/dialogs/album_dialogs.h"
#include "transfer/web/tests/tls_world.h"
#include "transfer/web/zenfolio/zenfolio_api.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/text_box.h"
#include "vector/controls/tree_view.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using modaltest::On;
using modaltest::WithSteps;

class ZenfolioPhotoSetDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        TvxFrameForm::SetTickSource([] { return uint64_t(1) << 40; });
        WriteToRegistry("Zenfolio", "APIBase", Variant(World.Url("/api/1.6")));
        InstallAlbumDialogs();
        Client = Create<TZenfolio>(nullptr);
        Client->UserName = "anna";
        Client->Password = "secret";
        ASSERT_TRUE(Client->Login());
    }
    void TearDown() override {
        Client->Free();
        UninstallAlbumDialogs();
        TvxFrameForm::SetTickSource(nullptr);
        testing_scene::Pump(20);
    }
    static std::vector<std::string> Children(TvxTreeViewItem* node) {
        std::vector<std::string> out;
        for (int i = 0; i < node->Count(); ++i)
            out.push_back(node->Items(i)->Text() + " [" + std::to_string(node->Items(i)->Tag()) + "]");
        return out;
    }
    webtest::TlsWorld World{ZF_ZENFOLIO_SERVER, "Zenfolio"};
    TZenfolio* Client = nullptr;
};

TcvElement* ShowDialog(TZenfolio* client) {
    Owned<TdlgSelectZenfolioPhotoset> dialog(Create<TdlgSelectZenfolioPhotoset>());
    dialog->Zenfolio = client;
    return dialog->ShowModal() == mrOk ? dialog->SelectedPhotoSet() : nullptr;
}

TEST_F(ZenfolioPhotoSetDialog, CollectionsNeverShowAndAGalleryIsChosen) {
    std::vector<std::string> top;
    bool okOnGroup = true;
    TcvElement* chosen = WithSteps({On<TdlgSelectZenfolioPhotoset>([&](TdlgSelectZenfolioPhotoset* d) {
                                       EXPECT_EQ(d->Caption(), "Select Zenfolio Gallery...");
                                       TvxTreeViewItem* root = d->tvZenFolio->Items(0);
                                       EXPECT_EQ(root->Text(), "My ZenFolio Home Page");
                                       top = Children(root);
                                       d->tvZenFolio->SetSelected(root->Items(0));
                                       okOnGroup = d->OKButton()->Enabled();
                                       d->tvZenFolio->SetSelected(root->Items(1));
                                       d->Finalize(mrOk);
                                   })},
                                   [&] { return ShowDialog(Client); });
    EXPECT_EQ(top, (std::vector<std::string>{"Travel [1]", "Alps [2]"}));
    EXPECT_FALSE(okOnGroup);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(VarToStr(chosen->GetProp("Id")), "10");
}

TEST_F(ZenfolioPhotoSetDialog, ANewGalleryUnderTheOpenRootIsSelectedAndTheFieldEmptied) {
    TcvElement* chosen = WithSteps({On<TdlgSelectZenfolioPhotoset>([&](TdlgSelectZenfolioPhotoset* d) {
                                       TvxTreeViewItem* root = d->tvZenFolio->Items(0);
                                       d->tvZenFolio->SetSelected(root->Items(0));
                                       // Under the collapsed group: a sub group; the name stays.
                                       d->cmbNew->SetItemIndex(1);
                                       d->dfNewGallery->SetText("Kids");
                                       d->CreateClick();
                                       EXPECT_EQ(d->dfNewGallery->Text(), "Kids");
                                       EXPECT_TRUE(root->Items(0)->IsExpanded());
                                       EXPECT_EQ(Children(root->Items(0)), std::vector<std::string>{"Kids [1]"});
                                       d->dfNewGallery->SetText("");
                                       // Under the open group: a gallery, selected, the field emptied.
                                       d->cmbNew->SetItemIndex(0);
                                       d->dfNewGallery->SetText("Snow & Ice");
                                       d->CreateClick();
                                       EXPECT_EQ(d->dfNewGallery->Text(), "");
                                       d->Finalize(mrOk);
                                   })},
                                   [&] { return ShowDialog(Client); });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(VarToStr(chosen->GetProp("Title")), "Snow & Ice");
}

} // namespace
} // namespace zf
