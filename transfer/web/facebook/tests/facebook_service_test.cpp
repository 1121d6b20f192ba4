#include "transfer/web/facebook/facebook_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/element_tree.h"
#include "helpers/files/public_functions.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/facebook/facebook_api.h"
#include "transfer/web/facebook/tests/facebook_fixture.h"

namespace zf::fbtest {
namespace {

class FacebookTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        WriteToRegistry("MailPrefs", "TransferThreads", Variant(2));
        InitFacebookService();
        Service = FacebookService;
        SetFacebookAlbumChooser([this](TFacebook* facebook, bool& failed) -> TcvElement* {
            ++DialogShown;
            try {
                facebook->GetAlbums();
            } catch (const std::exception&) {
                failed = true;
                return nullptr;
            }
            return facebook->Albums()->Count() > 1 ? facebook->Albums()->Elements()->Items(1) : nullptr;
        });
    }
    void TearDown() override {
        SetFacebookAlbumChooser(nullptr);
        DoneFacebookService();
    }
    TcvElement* Settings(bool authenticated, const std::string& token, const char* askAlbum,
                         const std::string& albumId) {
        SettingsElement = MakeOwned<TcvElement>(nullptr);
        SettingsElement->SetProp("Authenticated", Variant(authenticated));
        SettingsElement->SetProp("AccessToken", Variant(token.empty() ? token : Encode(token)));
        SettingsElement->SetProp("UserID", Variant(std::string("4242")));
        SettingsElement->SetProp("UserName", Variant(std::string("Anna")));
        if (askAlbum) SettingsElement->SetProp("AskAlbum", Variant(std::string(askAlbum) == "true"));
        if (!albumId.empty()) SettingsElement->SetProp("AlbumID", Variant(albumId));
        return SettingsElement.get();
    }
    bool Idle() {
        return threadtest::WaitUntil(
            [&] {
                return Service->QueueSize() == 0 && Service->PendingCount() == 0 &&
                       Service->LiveThreadCount() == 0;
            },
            [] { CheckSynchronize(5); });
    }
    void Send(const std::string& name, const std::string& content, bool deleteAfter = false) {
        const std::string file = World.Dir.File(name);
        testkit::WriteFileBytes(file, content);
        auto item = MakeOwned<TTransferItem>(nullptr);
        item->SetFile(file, nullptr, deleteAfter);
        item->SetDescription("caption of " + name);
        item->Tags()->Add("Anna");
        Service->AddItem(item.get());
    }

    FacebookWorld World;
    TFacebookService* Service = nullptr;
    zf::Owned<TcvElement> SettingsElement;
    int DialogShown = 0;
};

TEST_F(FacebookTransfer, AStoredSignInAndAlbumNeedNeitherBrowserNorDialog) {
    ASSERT_TRUE(Service->Authenticate(Settings(true, "TOKEN-1", "false", "123")));
    EXPECT_FALSE(Service->SignedIn());
    EXPECT_EQ(DialogShown, 0);
    EXPECT_TRUE(World.OpenedNow().empty());
    EXPECT_EQ(Service->Title(), "Facebook");
    EXPECT_EQ(Service->ThreadCount(), 2);

    Send("one.jpg", "jpeg one", true);
    Send("two.jpg", "jpeg two");
    ASSERT_TRUE(Idle());
    const auto uploads = World.Requests("/method/photos.upload");
    ASSERT_EQ(uploads.size(), 2u);
    for (const auto& upload : uploads) {
        EXPECT_EQ(upload["fields"]["aid"], "123");
        EXPECT_EQ(upload["fields"]["access_token"], "TOKEN-1");
        EXPECT_EQ(upload["fields"]["uid"], "4242");
    }
    EXPECT_EQ(World.Requests("/method/photos.addTag").size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(World.Dir.File("one.jpg")));
    EXPECT_TRUE(std::filesystem::exists(World.Dir.File("two.jpg")));
    EXPECT_TRUE(World.Messages.empty());
}

TEST_F(FacebookTransfer, WithoutAskAlbumSetTheDialogChoosesTheAlbum) {
    ASSERT_TRUE(Service->Authenticate(Settings(true, "TOKEN-1", nullptr, "123")));
    EXPECT_EQ(DialogShown, 1);
    EXPECT_EQ(VarToStr(Service->Facebook()->SelectedAlbum->GetProp("aid")), "12");
    Send("one.jpg", "jpeg");
    ASSERT_TRUE(Idle());
    const auto uploads = World.Requests("/method/photos.upload");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["fields"]["aid"], "12");
}

TEST_F(FacebookTransfer, AnEmptyTokenSignsInThroughTheBrowserAndStoresTheNewOneScrambled) {
    World.Answers = {"good-code"};
    TcvElement* settings = Settings(true, "", "false", "123");
    ASSERT_TRUE(Service->Authenticate(settings));
    EXPECT_TRUE(Service->SignedIn());
    EXPECT_EQ(World.OpenedNow().size(), 1u);
    const std::string stored = VarToStr(settings->GetProp("AccessToken"));
    EXPECT_EQ(stored.find("TOKEN-1"), std::string::npos);
    EXPECT_EQ(Decode(stored), "TOKEN-1");
}

TEST_F(FacebookTransfer, ARefusedSignInLeavesNoClient) {
    World.Answers = {"cancel"};
    EXPECT_FALSE(Service->Authenticate(Settings(false, "", "false", "123")));
    EXPECT_EQ(Service->Facebook(), nullptr);
    World.Answers = {"bad-code"};
    EXPECT_THROW(Service->Authenticate(nullptr), Exception);
    EXPECT_EQ(Service->Facebook(), nullptr);
}

TEST_F(FacebookTransfer, AnExpiredSignInMakesTheAlbumDialogFail) {
    EXPECT_THROW(
        {
            try {
                Service->Authenticate(Settings(true, "stale", nullptr, ""));
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), "Error occured with Facebook connection");
                throw;
            }
        },
        Exception);
    EXPECT_EQ(Service->Facebook(), nullptr);
}

TEST_F(FacebookTransfer, APersistentClientOnlyChoosesTheAlbumAgain) {
    ASSERT_TRUE(Service->PersistentTransfers());
    ASSERT_TRUE(Service->Authenticate(Settings(true, "TOKEN-1", "false", "123")));
    TFacebook* master = Service->Facebook();
    // Even settings without a sign-in keep the client.
    ASSERT_TRUE(Service->Authenticate(Settings(false, "", nullptr, "")));
    EXPECT_EQ(Service->Facebook(), master);
    EXPECT_EQ(DialogShown, 1);
    EXPECT_TRUE(World.OpenedNow().empty());
    EXPECT_TRUE(World.Requests("/oauth/access_token").empty());
}

TEST_F(FacebookTransfer, RefusalsTooLargeVideosAndVanishedFilesReachTheQueuesLog) {
    ASSERT_TRUE(Service->Authenticate(Settings(true, "TOKEN-1", "false", "bad")));
    World.Set("limit", "100");
    Send("refused.jpg", "jpeg");
    Send("big.mp4", std::string(101, 'v'));
    Send("fits.mp4", std::string(100, 'v'));
    {
        auto item = MakeOwned<TTransferItem>(nullptr);
        item->SetFileName(World.Dir.File("vanished.jpg"));
        Service->AddItem(item.get());
    }
    ASSERT_TRUE(Idle());
    // The queue reports its log each time it runs empty, which may happen between two of the jobs.
    ASSERT_FALSE(World.Messages.empty());
    std::string log;
    for (const std::string& message : World.Messages) log += message;
    EXPECT_NE(log.find("Missing or invalid image file"), std::string::npos) << log;
    EXPECT_NE(log.find("The video file " + World.Dir.File("big.mp4") +
                       " is larger in file size than the Facebook limit of 100"),
              std::string::npos)
        << log;
    // The refused photo and the video that fits were sent; the big one and the vanished file were not.
    EXPECT_EQ(World.Requests("/method/photos.upload").size(), 1u);
    const auto videos = World.Requests("/restserver.php");
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0]["fields"]["@file"]["filename"], "fits.mp4");
    EXPECT_EQ(World.Trace.DataString().find(kSecret), std::string::npos);
}

} // namespace
} // namespace zf::fbtest
