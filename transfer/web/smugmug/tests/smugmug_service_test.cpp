#include "transfer/web/smugmug/smugmug_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/element_tree.h"
#include "framework/tests/normal_priority_workers.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/tests/bounded_wait.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/profile_values.h"
#include "transfer/web/smugmug/tests/smugmug_fixture.h"

namespace zf::smtest {
namespace {

class SmugMugTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        WriteToRegistry("MailPrefs", "TransferThreads", Variant(2));
        InitSmugMugFileService();
        Service = SmugMugFileService;
        threadtest::AtNormalPriority(Service);
        // The request is recorded before the password check, so a cancelled prompt counts in Asked
        // too. An empty Password plays the user who cancels: the step returns false and fills in
        // nothing.
        SetAccountStep([this](TcvElement*, const std::string& service, std::string& user, std::string& password) {
            Asked.push_back(service);
            if (Password.empty()) return false;
            user = "anna@example.org";
            password = Password;
            return true;
        });
        // Plays the album dialog by taking the second album, index 1, so fewer than two albums
        // count as a cancel. The album belongs to the client's list.
        SetSmugMugAlbumChooser([this](TSmugMugService* client, bool& hidden) -> TSMAlbum* {
            ++DialogShown;
            if (!client->GetAlbums() || client->Albums->List->Count() < 2) return nullptr;
            hidden = true;
            return client->Albums->List->Items(1);
        });
    }
    // The callbacks capture this fixture, so they must be cleared before it is destroyed.
    void TearDown() override {
        SetSmugMugAlbumChooser(nullptr);
        SetAccountStep(nullptr);
        DoneSmugMugFileService();
    }
    // A null askAlbum leaves the property out, which the service treats differently from false.
    // The fixture owns the element, and the next call replaces it, so a returned pointer is good
    // only until then.
    TcvElement* Settings(const char* askAlbum, const std::string& albumId) {
        SettingsElement = MakeOwned<TcvElement>(nullptr);
        SettingsElement->SetProp("Authenticated", Variant(true));
        if (askAlbum) SettingsElement->SetProp("AskAlbum", Variant(std::string(askAlbum) == "true"));
        if (!albumId.empty()) SettingsElement->SetProp("AlbumID", Variant(albumId));
        return SettingsElement.get();
    }
    // Workers may need the main thread, which is the one waiting here, so CheckSynchronize has to
    // run between the checks. The result is false if the service is still busy when the wait ends.
    bool Idle() {
        return threadtest::WaitUntil(
            [&] {
                return Service->QueueSize() == 0 && Service->PendingCount() == 0 && Service->LiveThreadCount() == 0;
            },
            [] { CheckSynchronize(5); });
    }
    // The file name goes into the title and caption, so an upload can be matched to its file. The
    // item is released on return, so a test keeps no pointer to it.
    void Send(const std::string& name, std::vector<std::string> tags = {}) {
        const std::string file = World.Dir.File(name);
        testkit::WriteFileBytes(file, "jpeg " + name);
        auto item = MakeOwned<TTransferItem>(nullptr);
        item->SetFile(file, nullptr, false);
        item->SetTitle("title of " + name);
        item->SetDescription("caption of " + name);
        for (const std::string& tag : tags)
            item->Tags()->Add(tag);
        Service->AddItem(item.get());
    }

    SmugMugWorld World;
    TSmugMugFileService* Service = nullptr;
    Owned<TcvElement> SettingsElement;
    std::vector<std::string> Asked;
    std::string Password = "secret";
    int DialogShown = 0;
};

TEST_F(SmugMugTransfer, AStoredAlbumUploadsWithoutADialog) {
    ASSERT_TRUE(Service->Authenticate(Settings("false", "777")));
    EXPECT_EQ(DialogShown, 0);
    EXPECT_EQ(Asked, std::vector<std::string>{"SmugMug"});
    EXPECT_EQ(Service->Title(), "SmugMug");
    EXPECT_EQ(World.Calls()[0]["fields"]["APIKey"], kAPIKey) << "the key comes from the settings";

    Send("one.jpg", {"x", "y y"});
    Send("two.jpg");
    ASSERT_TRUE(Idle());
    const auto uploads = World.Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    // Two workers may finish in either order, so the expected texts are built from the file name
    // found in the upload.
    for (const auto& upload : uploads) {
        const nlohmann::json& fields = upload["fields"];
        EXPECT_EQ(fields["AlbumID"], "777");
        EXPECT_EQ(fields["SessionID"], "S-1") << "workers share the session";
        EXPECT_FALSE(fields.contains("Latitude"));
        EXPECT_FALSE(fields.contains("Longitude"));
        EXPECT_FALSE(fields.contains("Altitude"));
        const std::string name = fields["filename"]["filename"];
        EXPECT_EQ(fields["Title"], "title of " + name);
        EXPECT_EQ(fields["Caption"], "caption of " + name);
        // Tags are quoted and joined with semicolons, so x and y y become "x";"y y". Without tags
        // the field is sent empty.
        EXPECT_EQ(fields["Keywords"], name == "one.jpg" ? "\"x\";\"y y\"" : "");
    }
    EXPECT_EQ(World.Logins(), 1) << "workers do not sign in again";
    EXPECT_TRUE(World.Messages.empty()) << World.AllMessages();
}

TEST_F(SmugMugTransfer, WithoutAskAlbumSetTheDialogChoosesTheAlbumAndHiddenFlag) {
    // With AskAlbum missing, the stored 777 gives way to the dialog's choice, the album with the
    // id 102.
    ASSERT_TRUE(Service->Authenticate(Settings(nullptr, "777")));
    EXPECT_EQ(DialogShown, 1);
    Send("one.jpg");
    ASSERT_TRUE(Idle());
    const auto uploads = World.Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["fields"]["AlbumID"], "102");
    EXPECT_EQ(uploads[0]["fields"]["Hidden"], "true");
}

TEST_F(SmugMugTransfer, APersistentClientAsksNothingAndSignsInNoMore) {
    ASSERT_TRUE(Service->PersistentTransfers());
    ASSERT_TRUE(Service->Authenticate(Settings("false", "777")));
    TSmugMugService* client = Service->Client();
    // The second call keeps the signed-in client and takes over just the new album id, 778.
    ASSERT_TRUE(Service->Authenticate(Settings("false", "778")));
    EXPECT_EQ(Service->Client(), client);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(World.Logins(), 1);
    Send("one.jpg");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(World.Uploads().back()["fields"]["AlbumID"], "778");
}

TEST_F(SmugMugTransfer, ACancelledOrRefusedSignInLeavesNoClient) {
    Password.clear();
    EXPECT_FALSE(Service->Authenticate(Settings("false", "777")));
    EXPECT_EQ(Service->Client(), nullptr);
    EXPECT_EQ(World.Logins(), 0);
    Password = "wrong";
    EXPECT_THROW(Service->Authenticate(Settings("false", "777")), Exception);
    EXPECT_EQ(Service->Client(), nullptr);
    // A cancelled album choice too.
    Password = "secret";
    // AskAlbum is true here, so the stored 777 does not spare the user the choice, and a null
    // album ends the sign-in.
    SetSmugMugAlbumChooser([](TSmugMugService*, bool&) -> TSMAlbum* { return nullptr; });
    EXPECT_FALSE(Service->Authenticate(Settings("true", "777")));
    EXPECT_EQ(Service->Client(), nullptr);
}

TEST_F(SmugMugTransfer, AFailedUploadReachesTheQueuesLog) {
    ASSERT_TRUE(Service->Authenticate(Settings("false", "777")));
    // Set after the sign-in, so that the upload is what fails.
    World.Set("status", "503");
    Send("one.jpg");
    ASSERT_TRUE(Idle());
    EXPECT_NE(World.AllMessages().find("Server returned error 503"), std::string::npos) << World.AllMessages();
}

} // namespace
} // namespace zf::smtest
