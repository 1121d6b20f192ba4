#include "collection/commands/transfer_images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/element_tree.h"
#include "helpers/files/public_functions.h"
#include "model/image_item.h"
#include "rtl/lists.h"
#include "rtl/main_queue.h"
#include "testkit/run_tool.h"
#include "transfer/framework/transfer_profile.h"
#include "transfer/web/facebook/facebook_api.h"
#include "transfer/web/facebook/facebook_service.h"
#include "transfer/web/facebook/tests/facebook_fixture.h"

namespace zf {
namespace {

class TransferImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteToRegistry("MailPrefs", "TransferThreads", Variant(1));
        InitFacebookService();
        // The album is stored in the profile: a dialog would be a fault here.
        SetFacebookAlbumChooser([this](TFacebook*, bool& failed) -> TcvElement* {
            ++AlbumDialogs;
            failed = true;
            return nullptr;
        });
        Profile = MakeOwned<TTransferProfile>();
        Profile->SetMailMethod(tmFacebook);
        TcvElement* settings = Profile->AuthenticateSettings();
        settings->SetProp("Authenticated", Variant(true));
        settings->SetProp("AccessToken", Variant(Encode("TOKEN-7")));
        settings->SetProp("UserID", Variant(std::string("4242")));
        settings->SetProp("AskAlbum", Variant(false));
        settings->SetProp("AlbumID", Variant(std::string("123")));
    }
    void TearDown() override {
        SetFacebookAlbumChooser(nullptr);
        DoneFacebookService();
    }
    // A picture file on disk with 960 pixels on its longer side, as the window prepares for sharing.
    TImageItem* Picture(const std::string& name) {
        const std::string file = World.Dir.File(name);
        testkit::MustRunTool("convert -size 960x720 gradient:red-blue -quality 90 '" + file + "'");
        auto* item = Create<TImageItem>();
        item->_FileName(file);
        Items->Add(item);
        return item;
    }
    bool Idle() {
        TFacebookService* service = FacebookService;
        return threadtest::WaitUntil(
            [&] {
                return service->QueueSize() == 0 && service->PendingCount() == 0 && service->LiveThreadCount() == 0;
            },
            [] { CheckSynchronize(5); });
    }
    ~TransferImagesTest() override {
        for (int i = 0; i < Items->Count(); ++i) static_cast<TImageItem*>(Items->Items(i))->Free();
    }

    fbtest::FacebookWorld World;
    Owned<TList> Items = MakeOwned<TList>();
    Owned<TTransferProfile> Profile;
    int AlbumDialogs = 0;
};

TEST_F(TransferImagesTest, OneFacebookUploadOfThePreparedJpegWhichIsThenDeleted) {
    TImageItem* item = Picture("PhotoZuff_beach.jpg");
    ASSERT_EQ(testkit::MustRunTool("identify -format '%m %wx%h' '" + item->FileName() + "'"), "JPEG 960x720");
    const auto size = static_cast<int64_t>(std::filesystem::file_size(item->FileName()));

    ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 1));
    ASSERT_TRUE(Idle());
    const auto uploads = World.Requests("/method/photos.upload");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["fields"]["aid"], "123");
    EXPECT_EQ(uploads[0]["fields"]["access_token"], "TOKEN-7");
    EXPECT_EQ(uploads[0]["fields"]["@file"]["filename"], "PhotoZuff_beach.jpg");
    EXPECT_EQ(uploads[0]["fields"]["@file"]["type"], "image/jpeg");
    EXPECT_EQ(uploads[0]["fields"]["@file"]["size"], size);
    EXPECT_FALSE(std::filesystem::exists(item->FileName())) << "deletion mode 1 removes the handed file";
    EXPECT_EQ(AlbumDialogs, 0);
    EXPECT_TRUE(World.Messages.empty());
}

TEST_F(TransferImagesTest, ThePicturesOwnFilesStayUnlessEveryFileIsToGo) {
    TImageItem* first = Picture("a.jpg");
    ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 0));
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(std::filesystem::exists(first->FileName())) << "mode 0: the handed file is the picture's own";
    ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 2));
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(std::filesystem::exists(first->FileName()));
    EXPECT_EQ(World.Requests("/method/photos.upload").size(), 2u);
}

TEST_F(TransferImagesTest, NothingIsSentByAnotherMethodOrWithoutSignIn) {
    Picture("a.jpg");
    Profile->SetMailMethod(tmMAPI);
    EXPECT_FALSE(TransferImages(Items.get(), Profile.get(), 1));
    Profile->SetMailMethod(tmFacebook);
    TcvElement* settings = Profile->AuthenticateSettings();
    settings->SetProp("Authenticated", Variant(false));
    settings->SetProp("AccessToken", Variant(std::string()));
    World.Answers = {"cancel"};
    EXPECT_FALSE(TransferImages(Items.get(), Profile.get(), 1)) << "the user cancelled the browser sign-in";
    auto empty = MakeOwned<TList>();
    EXPECT_FALSE(TransferImages(empty.get(), Profile.get(), 1));
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(World.Requests("/method/photos.upload").empty());
    EXPECT_TRUE(std::filesystem::exists(World.Dir.File("a.jpg")));
}

} // namespace
} // namespace zf
