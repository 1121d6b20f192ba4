// The sign-in dialog with its credential step and the Flickr photo-set dialog, in real windows: what they
// show, what they remember (scrambled, in the settings file) and what they answer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/unit_services.h"
#include "data/registry/registry_service.h"
#include "framework/element_tree.h"
#include "helpers/files/public_functions.h"
#include "helpers/settings_access.h"
#include "platform/lcl/keys.h"
#include "transfer/ui/testing/modal_steps.h"
#include "transfer/web/dialogs/flickr_photo_set_dialog.h"
#include "transfer/web/dialogs/login_dialog.h"
#include "transfer/web/flickr/flickr_transfer.h"
#include "transfer/web/flickr/tests/flickr_fixture.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/list_box.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using modaltest::On;
using modaltest::WithSteps;

class DialogWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override { TvxFrameForm::SetTickSource([] { return uint64_t(1) << 40; }); }
    void TearDown() override {
        TvxFrameForm::SetTickSource(nullptr);
        testing_scene::Pump(20);
    }
    // Every byte of the settings store's files.
    static std::string SettingsFileBytes() {
        std::string bytes;
        const std::string file = RegistryService()->RegistryFile();
        for (const std::string& name : {file, file + "-wal", file + "-journal"})
            if (std::filesystem::exists(name)) bytes += testkit::ReadFileBytes(name);
        return bytes;
    }

    flickrtest::FlickrWorld World;
};

class LoginDialog : public DialogWorld {};

TEST_F(LoginDialog, ACancelledDialogWritesNothing) {
    std::string user = "x", password = "y";
    const bool ok = WithSteps({On<TdlgLogin>([](TdlgLogin* d) {
                                  EXPECT_EQ(d->Caption(), "Login to SmugMug");
                                  EXPECT_EQ(d->lblUsername->Text(), "E-Mail address");
                                  EXPECT_FALSE(d->cbInfo->Visible());
                                  d->dfUserName->SetText("anna@example.org");
                                  d->Finalize(mrCancel);
                              })},
                              [&] { return AccountFromSettings(nullptr, kSmugMugLogin, user, password); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(RegistryKeyExists("SmugMug", "EMail"));
    EXPECT_FALSE(RegistryKeyExists("SmugMug", "Password"));
}

TEST_F(LoginDialog, TheNextDialogShowsTheRememberedAccountWithTheStoredPasswordScrambled) {
    const std::string secret = "Plain-s3cret!";
    std::string user, password;
    ASSERT_TRUE(WithSteps({On<TdlgLogin>([&](TdlgLogin* d) {
                              EXPECT_EQ(d->Caption(), "Login to Zenfolio");
                              EXPECT_EQ(d->lblUsername->Text(), "User name");
                              EXPECT_TRUE(d->dfPassword->Password());
                              d->dfUserName->SetText("anna");
                              d->dfPassword->SetText(secret);
                              d->Finalize(mrOk);
                          })},
                          [&] { return AccountFromSettings(nullptr, kZenfolioLogin, user, password); }));
    EXPECT_EQ(user, "anna");
    EXPECT_EQ(password, secret);
    EXPECT_EQ(VarToStr(ReadFromRegistry("Zenfolio", "Username", Variant(""))), "anna");
    const std::string bytes = SettingsFileBytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes.find("anna"), std::string::npos);
    EXPECT_EQ(bytes.find(secret), std::string::npos);

    std::string shownUser, shownPassword;
    bool masked = false;
    EXPECT_FALSE(WithSteps({On<TdlgLogin>([&](TdlgLogin* d) {
                               shownUser = d->dfUserName->Text();
                               shownPassword = d->dfPassword->Text();
                               masked = d->dfPassword->Password();
                               d->Finalize(mrCancel);
                           })},
                           [&] { return AccountFromSettings(nullptr, kZenfolioLogin, user, password); }));
    EXPECT_EQ(shownUser, "anna");
    EXPECT_EQ(shownPassword, secret);
    EXPECT_TRUE(masked);
}

TEST_F(LoginDialog, AnAuthenticatedProfileNeedsNoDialog) {
    WriteToRegistry("Skyvessa", "EMail", Variant(std::string("other@example.org")));
    auto settings = MakeOwned<TcvElement>(nullptr);
    settings->SetProp("Authenticated", Variant(true));
    settings->SetProp("UserEMail", Variant(std::string("anna@example.org")));
    settings->SetProp("UserPassword", Variant(Encode("pw")));
    std::string user, password;
    EXPECT_TRUE(WithSteps({On<TdlgLogin>([](TdlgLogin* d) {
                              ADD_FAILURE() << "a dialog showed";
                              d->Finalize(mrCancel);
                          })},
                          [&] { return AccountFromSettings(settings.get(), kSkyvessaLogin, user, password); }));
    EXPECT_EQ(user, "anna@example.org");
    EXPECT_EQ(password, "pw");
}

class FlickrPhotoSetDialog : public DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        InstallFlickrDialogs();
        World.Get("/_seed?photos=2");
        World.SignedClient()->PhotosetsCreate("Trip", "Alps", "1001");
        StoreFlickrToken(flickrtest::kToken);
        Facade.ApiKey = flickrtest::kApiKey;
        Facade.SharedSecret = flickrtest::kSecret;
        Facade.Token = flickrtest::kToken;
        Facade.SetPermLevel(2);
    }
    void TearDown() override {
        UninstallFlickrDialogs();
        DialogWorld::TearDown();
    }
    static std::vector<std::string> Lines(TdlgSelectFlickrPhotoSet* d) {
        std::vector<std::string> lines;
        for (int i = 0; i < d->lvPhotoSets->Count(); ++i)
            lines.push_back(d->lvPhotoSets->Items(i)->Text());
        return lines;
    }

    TFlickrService Facade;
};

TEST_F(FlickrPhotoSetDialog, TheFirstLineMeansNoSet) {
    std::vector<std::string> lines;
    ASSERT_TRUE(WithSteps({On<TdlgSelectFlickrPhotoSet>([&](TdlgSelectFlickrPhotoSet* d) {
                              lines = Lines(d);
                              EXPECT_EQ(d->lvPhotoSets->ItemIndex(), 0);
                              EXPECT_EQ(d->Caption(), "Upload to");
                              d->Finalize(mrOk);
                          })},
                          [&] { return Facade.SelectPhotoSet(true, "Upload to"); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"<no photoset>", "Trip (Alps)"}));
    EXPECT_EQ(Facade.SelectedSet, nullptr);
}

TEST_F(FlickrPhotoSetDialog, ANameLeftInTheFieldBecomesANewSetMadeOnlyWithItsFirstPhoto) {
    std::vector<std::string> lines;
    ASSERT_TRUE(WithSteps({On<TdlgSelectFlickrPhotoSet>([&](TdlgSelectFlickrPhotoSet* d) {
                              d->dfNew->SetFocus();
                              EXPECT_TRUE(d->CreateIsDefault());
                              d->dfNew->SetText("  Beach ");
                              d->lvPhotoSets->SetFocus();
                              EXPECT_FALSE(d->CreateIsDefault());
                              lines = Lines(d);
                              EXPECT_EQ(d->lvPhotoSets->ItemIndex(), 2);
                              EXPECT_EQ(d->dfNew->Text(), "");
                              // Enter in the field adds the next one and leaves the dialog open.
                              d->dfNew->SetFocus();
                              d->dfNew->SetText("Hills");
                              uint16_t key = VK_RETURN;
                              d->Scene()->KeyDown(key, {});
                              EXPECT_EQ(d->lvPhotoSets->Count(), 4);
                              EXPECT_EQ(d->ModalResult(), mrNone);
                              d->lvPhotoSets->SetItemIndex(2);
                              d->Finalize(mrOk);
                          })},
                          [&] { return Facade.SelectPhotoSet(true, ""); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"<no photoset>", "Trip (Alps)", "Beach ()"}));
    ASSERT_NE(Facade.SelectedSet, nullptr);
    EXPECT_EQ(Facade.SelectedSet->Title, "Beach");
    EXPECT_TRUE(Facade.SelectedSet->ID.empty());
    // Only the set-up's own set was made on Flickr.
    EXPECT_EQ(World.Calls("flickr.photosets.create").size(), 1u);
}

TEST_F(FlickrPhotoSetDialog, FillingLeavesTheOptionsAndPublicClearsFriendsAndFamily) {
    Facade.Options.IsPublic = false;
    Facade.Options.IsFriend = true;
    Facade.Options.SafetyLevel = 2;
    Facade.Options.Hidden = true;
    TFlickrUploadOptions shown;
    bool friendsMarked = false;
    ASSERT_TRUE(WithSteps({On<TdlgSelectFlickrPhotoSet>([&](TdlgSelectFlickrPhotoSet* d) {
                              shown = d->Options;
                              EXPECT_TRUE(d->rbPrivate->IsChecked());
                              EXPECT_TRUE(d->pnlPrivate->Visible());
                              EXPECT_TRUE(d->cbFriends->IsChecked());
                              EXPECT_EQ(d->cmbSafetyLevel->ItemIndex(), 2);
                              EXPECT_TRUE(d->cbHidden->IsChecked());
                              d->rbPublic->SetIsChecked(true);
                              friendsMarked = d->cbFriends->IsChecked();
                              EXPECT_FALSE(d->pnlPrivate->Visible());
                              d->cmbContentType->SetItemIndex(1);
                              d->Finalize(mrOk);
                          })},
                          [&] { return Facade.SelectPhotoSet(true, ""); }));
    EXPECT_FALSE(shown.IsPublic);
    EXPECT_TRUE(shown.IsFriend);
    EXPECT_TRUE(friendsMarked);
    EXPECT_TRUE(Facade.Options.IsPublic);
    EXPECT_FALSE(Facade.Options.IsFriend);
    EXPECT_EQ(Facade.Options.ContentType, 1);
    EXPECT_EQ(Facade.Options.SafetyLevel, 2);
}

TEST_F(FlickrPhotoSetDialog, WithoutSetsOnlyTheSettingsShow) {
    int height = 0;
    bool listShown = true;
    ASSERT_TRUE(WithSteps({On<TdlgSelectFlickrPhotoSet>([&](TdlgSelectFlickrPhotoSet* d) {
                              height = d->ClientHeight();
                              listShown = d->lvPhotoSets->Visible() || d->pnlCreate->Visible();
                              d->Finalize(mrOk);
                          })},
                          [&] { return Facade.SelectPhotoSet(false, ""); }));
    EXPECT_FALSE(listShown);
    Owned<TdlgSelectFlickrPhotoSet> full(Create<TdlgSelectFlickrPhotoSet>());
    // The list (236) and the new-set panel (41) are taken off.
    EXPECT_EQ(height, full->ClientHeight() - 236 - 41);
    EXPECT_EQ(Facade.SelectedSet, nullptr);
}

} // namespace
} // namespace zf

namespace zf {
namespace {

class FlickrKeyDialog : public DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        InstallFlickrDialogs();
        InitFlickrFileService();
        FlickrFileService->UseApplicationKey = false;
        WriteToRegistry("Flickr", "API", Variant(std::string("stored-key")));
    }
    void TearDown() override {
        DoneFlickrFileService();
        UninstallFlickrDialogs();
        DialogWorld::TearDown();
    }
    TcvElement* Profile() {
        ProfileElement = MakeOwned<TcvElement>(nullptr);
        ProfileElement->SetProp("Authenticated", Variant(true));
        ProfileElement->SetProp("Token", Variant(flickrtest::kToken));
        ProfileElement->SetProp("AskAlbum", Variant(false));
        return ProfileElement.get();
    }
    Owned<TcvElement> ProfileElement;
};

TEST_F(FlickrKeyDialog, TheUsersOwnKeyPairIsAskedForWithTheSignInDialog) {
    std::string shownKey, caption, info;
    bool infoShown = false, masked = false;
    ASSERT_TRUE(WithSteps({On<TdlgLogin>([&](TdlgLogin* d) {
                              caption = d->Caption();
                              shownKey = d->dfUserName->Text();
                              infoShown = d->cbInfo->Visible();
                              info = d->cbInfo->Text();
                              masked = d->dfPassword->Password();
                              d->dfUserName->SetText(flickrtest::kApiKey);
                              d->dfPassword->SetText(flickrtest::kSecret);
                              d->Finalize(mrOk);
                          })},
                          [&] { return FlickrFileService->AuthenticateWithGeo(Profile(), false); }));
    EXPECT_EQ(caption, "Flickr API Data");
    EXPECT_EQ(shownKey, "stored-key");
    EXPECT_TRUE(infoShown);
    EXPECT_EQ(info, "upload GEO location; if available");
    EXPECT_TRUE(masked);
    ASSERT_NE(FlickrFileService->FlickrService(), nullptr);
    EXPECT_EQ(FlickrFileService->FlickrService()->ApiKey, flickrtest::kApiKey);
    EXPECT_EQ(SettingsFileBytes().find(flickrtest::kSecret), std::string::npos);
    // Cancelled: no sign-in, no facade.
    EXPECT_FALSE(WithSteps({On<TdlgLogin>([](TdlgLogin* d) { d->Finalize(mrCancel); })},
                           [&] {
                               FlickrFileService->SetPersistentTransfers(false);
                               return FlickrFileService->Authenticate(Profile());
                           }));
    EXPECT_EQ(FlickrFileService->FlickrService(), nullptr);
}

} // namespace
} // namespace zf
