#include "transfer/web/google/picasa_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/element_tree.h"
#include "framework/tests/normal_priority_workers.h"
#include "rtl/date_time.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/google/tests/google_fixture.h"

namespace zf::gtest_google {
namespace {

// The service is a global, made in SetUp and ended in TearDown, so Service is a borrowed pointer
// that has to be fetched again when a test restarts the service.
class PicasaTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        WriteToRegistry("MailPrefs", "TransferThreads", Variant(2));
        InitPicasawebService();
        Service = PicasawebService;
        threadtest::AtNormalPriority(Service);
        // A token file that is still valid: no browser sign-in.
        auto client = MakeOwned<TPicasaWebAPI>(nullptr);
        // The client serves just to name the token file. Acquired now with 3600 seconds to live,
        // the token stays valid for an hour, far longer than a test runs.
        World.StoreTokens(client.get(), Now(), "3600");
        // The album dialog stand-in: gives the albums named in Choices in turn, then cancels.
        SetPicasaAlbumChooser([this](TPicasaWebAPI* picasa) -> TcvElement* {
            ++DialogShown;
            if (Choices.empty()) return nullptr;
            const std::string id = Choices.front();
            Choices.erase(Choices.begin());
            TcvElement* albums = picasa->Albums();
            for (int i = 0; i < albums->Count(); ++i)
                if (VarToStr(albums->Elements()->Items(i)->GetProp("gphoto:id")) == id)
                    return albums->Elements()->Items(i);
            // An id that the server's albums don't contain ends like a cancelled dialog.
            return nullptr;
        });
        SetPicasaEmailQuestion([this](std::string& address) {
            // The proposed address is recorded before the answer replaces it. An empty EmailAnswer
            // stands for Cancel and leaves the address as it was.
            EmailAsked.push_back(address);
            if (EmailAnswer.empty()) return false;
            address = EmailAnswer;
            return true;
        });
    }
    void TearDown() override {
        // Both routines capture this fixture, so they must be taken out before it is destroyed.
        SetPicasaEmailQuestion(nullptr);
        SetPicasaAlbumChooser(nullptr);
        DonePicasawebService();
    }
    // A null askAlbum or an empty albumId leaves that value out altogether, which is a different
    // case from storing false or empty text. The fixture owns the element, and the next call
    // replaces it.
    TcvElement* Settings(bool authenticated, const char* askAlbum, const std::string& albumId) {
        SettingsElement = MakeOwned<TcvElement>(nullptr);
        SettingsElement->SetProp("Authenticated", Variant(authenticated));
        SettingsElement->SetProp("UserName", Variant(std::string("anna@example.org")));
        if (askAlbum) SettingsElement->SetProp("AskAlbum", Variant(std::string(askAlbum) == "true"));
        if (!albumId.empty()) SettingsElement->SetProp("AlbumID", Variant(albumId));
        return SettingsElement.get();
    }
    bool Idle() {
        return threadtest::WaitUntil(
            [&] {
                // An empty queue is not enough: an item already taken from it may still be
                // uploading, so pending items and live threads must be gone too. CheckSynchronize
                // runs the calls that workers hand to the main thread; without it a worker waiting
                // for such a call would never finish.
                return Service->QueueSize() == 0 && Service->PendingCount() == 0 && Service->LiveThreadCount() == 0;
            },
            [] { CheckSynchronize(5); });
    }
    // File content and description are derived from name, so a test can look for the text "about
    // a.jpg" in the request for a.jpg.
    void Send(const std::string& name, const std::string& title, std::vector<std::string> tags = {}) {
        const std::string file = World.Dir.File(name);
        testkit::WriteFileBytes(file, "jpeg " + name);
        auto item = MakeOwned<TTransferItem>(nullptr);
        item->SetFile(file, nullptr, false);
        item->SetTitle(title);
        item->SetDescription("about " + name);
        for (const std::string& tag : tags)
            item->Tags()->Add(tag);
        Service->AddItem(item.get());
    }
    std::string Log() {
        std::string log;
        for (const std::string& message : World.Messages)
            log += message + "\n";
        return log;
    }

    GoogleWorld World;
    TPicasawebService* Service = nullptr;
    Owned<TcvElement> SettingsElement;
    std::vector<std::string> Choices;
    std::vector<std::string> EmailAsked;
    std::string EmailAnswer;
    // Counts cancelled dialogs too, as it is raised before Choices is looked at.
    int DialogShown = 0;
};

TEST_F(PicasaTransfer, AStoredAlbumUploadsWithTitlesKeywordsAndNoDialog) {
    ASSERT_TRUE(Service->Authenticate(Settings(true, "false", "5002")));
    EXPECT_EQ(DialogShown, 0);
    EXPECT_TRUE(EmailAsked.empty());
    EXPECT_TRUE(World.OpenedNow().empty());
    EXPECT_EQ(Service->Title(), "Picasaweb");
    EXPECT_EQ(Service->Picasa()->Email, "anna@example.org");

    // With no title given, the file name without its extension is expected as the title, and the
    // two tags joined by a comma as keywords.
    Send("Beach Day.jpg", "", {"Sea", "Sun"});
    ASSERT_TRUE(Idle());
    // An upload takes two requests: the photo is posted to the album's feed, then the entry of the
    // new photo 7001 is updated with title, keywords and summary.
    const auto posts = World.Requests("/data/feed/api/user/108840/albumid/5002");
    ASSERT_EQ(posts.size(), 1u);
    // Job clients carry the master's token.
    EXPECT_EQ(posts[0]["headers"]["authorization"], "Bearer FILE-TOKEN");
    const auto updates = World.Requests("/data/entry/api/user/108840/albumid/5002/photoid/7001/3");
    ASSERT_EQ(updates.size(), 1u);
    const std::string entry = updates[0]["body"];
    EXPECT_NE(entry.find("<title>Beach Day</title>"), std::string::npos) << entry;
    EXPECT_NE(entry.find("<media:keywords>Sea,Sun</media:keywords>"), std::string::npos) << entry;
    EXPECT_NE(entry.find("<summary>about Beach Day.jpg</summary>"), std::string::npos) << entry;
    EXPECT_EQ(entry.find("georss:where"), std::string::npos) << "no position in the item's settings";
    EXPECT_TRUE(World.Messages.empty()) << Log();
}

TEST_F(PicasaTransfer, AnItemsTitleAndPositionGoWithIt) {
    ASSERT_TRUE(Service->Authenticate(Settings(true, "false", "5002")));
    const std::string file = World.Dir.File("x.jpg");
    testkit::WriteFileBytes(file, "jpeg");
    auto item = MakeOwned<TTransferItem>(nullptr);
    item->SetFile(file, nullptr, false);
    item->SetTitle("Harbour");
    // Latitude comes first in gml:pos, then a blank and the longitude, both with a decimal point:
    // 50.5 -0.25.
    item->Settings()->SetProp("GPSLat", Variant(50.5));
    item->Settings()->SetProp("GPSLon", Variant(-0.25));
    Service->AddItem(item.get());
    ASSERT_TRUE(Idle());
    const auto updates = World.Requests("/data/entry/api/user/108840/albumid/5002/photoid/7001/3");
    ASSERT_EQ(updates.size(), 1u);
    const std::string entry = updates[0]["body"];
    EXPECT_NE(entry.find("<title>Harbour</title>"), std::string::npos) << entry;
    EXPECT_NE(entry.find("<gml:pos>50.5 -0.25</gml:pos>"), std::string::npos) << entry;
}

TEST_F(PicasaTransfer, AnAlbumMustHaveRoomForTheJobsPhotos) {
    // Ten photos for ten free places: the limit itself is still accepted, without a message.
    World.Set("remaining", "10");
    Choices = {"5001"};
    ASSERT_TRUE(Service->AuthenticateWithCount(Settings(true, nullptr, ""), 10));
    EXPECT_TRUE(World.Messages.empty()) << Log();
    EXPECT_EQ(VarToStr(Service->Picasa()->SelectedAlbum->GetProp("gphoto:id")), "5001");
    // The client of the first sign-in would persist, so the service is made anew to start the
    // second case without one. The old Service pointer is dead after this.
    DonePicasawebService();
    InitPicasawebService();
    Service = PicasawebService;
    threadtest::AtNormalPriority(Service);

    // With one photo too many the user is told and asked again; a cancelled choice ends the sign-in.
    World.Set("remaining", "9");
    Choices = {"5001"};
    DialogShown = 0;
    EXPECT_FALSE(Service->AuthenticateWithCount(Settings(true, nullptr, ""), 10));
    // The first dialog gives 5001, which is refused for 10 photos against 9 places; the second
    // finds Choices empty and so cancels.
    EXPECT_EQ(DialogShown, 2);
    EXPECT_EQ(Service->Picasa(), nullptr);
    ASSERT_EQ(World.Messages.size(), 1u);
    EXPECT_EQ(World.Messages[0],
              "Please select a different album.|You're going to upload 10 images while the selected album has a "
              "limitation of 9 remaining images.\n\nThe selected PicasaWeb Album \"Holidays\" has a capacity for "
              "21 images. By uploading your current selected set of images you would exceed the maximum for the "
              "selected album.");
    // Without a count any album is accepted.
    Choices = {"5002"};
    EXPECT_TRUE(Service->Authenticate(Settings(true, nullptr, "")));
}

TEST_F(PicasaTransfer, AStoredAlbumThatIsGoneOpensTheDialog) {
    Choices = {"5001"};
    ASSERT_TRUE(Service->Authenticate(Settings(true, "false", "9999")));
    EXPECT_EQ(DialogShown, 1);
    EXPECT_EQ(VarToStr(Service->Picasa()->SelectedAlbum->GetProp("gphoto:id")), "5001");
}

TEST_F(PicasaTransfer, WithoutAStoredAccountTheAddressIsAskedAndKept) {
    WriteToRegistry("Picasa", "EMail", Variant(std::string("old@example.org")));
    // Authenticated is false, so the profile's UserName is passed over and the address remembered
    // in the registry is proposed instead. EmailAnswer is still empty, which cancels the question.
    EXPECT_FALSE(Service->Authenticate(Settings(false, "false", "5002")));
    EXPECT_EQ(EmailAsked, std::vector<std::string>{"old@example.org"});
    EXPECT_EQ(Service->Picasa(), nullptr);
    EXPECT_TRUE(World.Requests("/data/feed/api/user/default").empty()) << "a cancelled question signs nothing in";

    EmailAnswer = "new@example.org";
    Choices = {"5002"};
    ASSERT_TRUE(Service->Authenticate(Settings(false, "false", "5002")));
    EXPECT_EQ(Service->Picasa()->Email, "new@example.org");
    EXPECT_EQ(VarToStr(ReadFromRegistry("Picasa", "EMail", Variant(std::string()))), "new@example.org");
    EXPECT_EQ(DialogShown, 1) << "a stored album counts only for a stored account";
}

TEST_F(PicasaTransfer, APersistentClientOnlyChoosesTheAlbumAgain) {
    ASSERT_TRUE(Service->PersistentTransfers());
    ASSERT_TRUE(Service->Authenticate(Settings(true, "false", "5002")));
    TPicasaWebAPI* master = Service->Picasa();
    // The number of album list requests so far; if it is unchanged after the second Authenticate,
    // the client was reused without loading the list again.
    const size_t feeds = World.Requests("/data/feed/api/user/default").size();
    ASSERT_TRUE(Service->Authenticate(Settings(true, "false", "5001")));
    EXPECT_EQ(Service->Picasa(), master);
    EXPECT_EQ(World.Requests("/data/feed/api/user/default").size(), feeds);
    EXPECT_EQ(VarToStr(master->SelectedAlbum->GetProp("gphoto:id")), "5001");
}

TEST_F(PicasaTransfer, AFailedMetadataUpdateIsTheItemsErrorInTheQueue) {
    ASSERT_TRUE(Service->Authenticate(Settings(true, "false", "5002")));
    World.Set("update", "fail");
    Send("a.jpg", "A");
    ASSERT_TRUE(Idle());
    // The photo itself did arrive; it is the second request, the entry update, that fails and has
    // to surface as a message with status 500.
    EXPECT_EQ(World.Requests("/data/feed/api/user/108840/albumid/5002").size(), 1u);
    ASSERT_FALSE(World.Messages.empty());
    EXPECT_NE(Log().find("500"), std::string::npos) << Log();
}

TEST_F(PicasaTransfer, ARefusedTokenLeavesNoClient) {
    World.Set("error", "1");
    // A refused token raises, unlike a cancelled question, which returns false. In both cases no
    // half-made client may remain.
    EXPECT_THROW(Service->Authenticate(Settings(true, "false", "5002")), Exception);
    EXPECT_EQ(Service->Picasa(), nullptr);
}

} // namespace
} // namespace zf::gtest_google
