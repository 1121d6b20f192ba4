/*
 * Runs TFacebookService end to end against a local server: settings go into Authenticate, Send
 * queues items, Idle waits for the workers while serving main-thread calls, and the server's log
 * shows what was uploaded. The fixture makes the global service anew for each test, with a
 * scripted chooser in place of the album dialog. A second group needs no service; it checks that a
 * stored token either comes back byte for byte, also through a profile file, or decodes to
 * nothing.
 */
#include "transfer/web/facebook/facebook_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/element_tree.h"
#include "framework/tests/normal_priority_workers.h"
#include "helpers/files/public_functions.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/utf8.h"
#include "testkit/temp_dir.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/framework/transfer_profile.h"
#include "transfer/web/facebook/facebook_api.h"
#include "transfer/web/facebook/tests/facebook_fixture.h"

namespace zf::fbtest {
namespace {

class FacebookTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before the service is made; ThreadCount is later expected to be 2.
        WriteToRegistry("MailPrefs", "TransferThreads", Variant(2));
        InitFacebookService();
        Service = FacebookService;
        threadtest::AtNormalPriority(Service);
        // Takes the part of the album dialog. The second album it picks differs from the first,
        // which GetAlbums selects itself, so the id sent shows whether the chooser's answer was
        // used.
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
        // Replaces the element of an earlier call, so a pointer from that call is no longer valid.
        SettingsElement = MakeOwned<TcvElement>(nullptr);
        SettingsElement->SetProp("Authenticated", Variant(authenticated));
        SettingsElement->SetProp("AccessToken", Variant(token.empty() ? token : EncodeStoredToken(token)));
        SettingsElement->SetProp("UserID", Variant(std::string("4242")));
        SettingsElement->SetProp("UserName", Variant(std::string("Anna")));
        // A null askAlbum leaves the property out, which the service treats as true and not as
        // false.
        if (askAlbum) SettingsElement->SetProp("AskAlbum", Variant(std::string(askAlbum) == "true"));
        if (!albumId.empty()) SettingsElement->SetProp("AlbumID", Variant(albumId));
        return SettingsElement.get();
    }
    bool Idle() {
        // Queued, pending and running work must all be gone. CheckSynchronize runs the calls that
        // workers pass to the main thread; without it a worker waiting for such a call could not
        // finish.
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
        // The tag makes each uploaded photo cause a photos.addTag request as well.
        item->Tags()->Add("Anna");
        Service->AddItem(item.get());
    }
    // Sends one picture and answers the fields of its one upload.
    nlohmann::json UploadOne() {
        Send("one.jpg", "jpeg one");
        EXPECT_TRUE(Idle());
        const auto uploads = World.Requests("/method/photos.upload");
        EXPECT_EQ(uploads.size(), 1u);
        // EXPECT_EQ does not stop the function, so an empty log must not be indexed.
        return uploads.empty() ? nlohmann::json::object() : uploads[0]["fields"];
    }

    FacebookWorld World;
    TFacebookService* Service = nullptr;
    zf::Owned<TcvElement> SettingsElement;
    int DialogShown = 0;
};

TEST_F(FacebookTransfer, AStoredSignInAndAlbumNeedNeitherBrowserNorDialog) {
    // Authenticated, a decodable token, AskAlbum false and an album id together take the path that
    // asks nothing.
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
    // AskAlbum is absent, so the stored "123" is passed over and the chooser's second album, 12,
    // is used.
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
    // Authenticated alone is not enough: with an empty token the service goes to Login, and
    // StoreLogin writes the new token into these same settings.
    TcvElement* settings = Settings(true, "", "false", "123");
    ASSERT_TRUE(Service->Authenticate(settings));
    EXPECT_TRUE(Service->SignedIn());
    EXPECT_EQ(World.OpenedNow().size(), 1u);
    const std::string stored = VarToStr(settings->GetProp("AccessToken"));
    EXPECT_EQ(stored.find("TOKEN-1"), std::string::npos);
    EXPECT_TRUE(IsValidUtf8(stored)) << "a text property keeps only text";
    EXPECT_EQ(DecodeStoredToken(stored), "TOKEN-1");
}

// What a restart sees: the sign-in stored in the profile file, read by a new service from a new profile.
TEST_F(FacebookTransfer, ASignInStoredInTheProfileFileSurvivesARestart) {
    std::string token = "EAAB";
    for (int i = 0; token.size() < 200; ++i) token += "Zx9q" + std::to_string(i);
    World.Set("token", token);
    World.Answers = {"good-code"};
    const std::string file = World.Dir.File("app data/fb_profile.cvzuff");
    {
        auto profile = MakeOwned<TTransferProfile>(nullptr);
        profile->SetMailMethod(tmFacebook);
        // Authenticated is not set here; StoreLogin sets it during the sign-in, before ChooseAlbum
        // reads it, and so the stored album is used without the dialog.
        profile->AuthenticateSettings()->SetProp("AskAlbum", Variant(false));
        profile->AuthenticateSettings()->SetProp("AlbumID", Variant(std::string("123")));
        ASSERT_TRUE(Service->Authenticate(profile->AuthenticateSettings()));
        ASSERT_TRUE(Service->SignedIn());
        EXPECT_EQ(World.OpenedNow().size(), 1u);
        profile->StoreProfile(file);
    }
    // Frees the signed-in master client. The persistent service would otherwise reuse it, and the
    // loaded profile's token would not be read.
    DoneFacebookService();
    InitFacebookService();
    Service = FacebookService;
    threadtest::AtNormalPriority(Service);

    auto loaded = MakeOwned<TTransferProfile>(nullptr);
    loaded->LoadProfile(file);
    ASSERT_TRUE(Service->Authenticate(loaded->AuthenticateSettings()));
    EXPECT_FALSE(Service->SignedIn());
    EXPECT_EQ(World.OpenedNow().size(), 1u) << "no second browser sign-in";
    const nlohmann::json upload = UploadOne();
    EXPECT_EQ(upload["access_token"], token);
    EXPECT_EQ(upload["uid"], "4242");
    EXPECT_EQ(upload["aid"], "123");
}

// The raw scrambled form of a token, as older code stored it, that loses bytes of its marker, length or
// payload when written as text (as most do); losses in the filler alone would not matter.
std::string RawFormDamagedByAFile(const std::string& token) {
    // Marker and length take 5 bytes and the payload two per token byte, so "TOKEN-0" with 7 bytes
    // uses 5 + 14 = 19.
    const size_t used = 5 + 2 * token.size();
    // Encode gives a different form from call to call, so the loop tries until the round trip
    // through UTF-16, as a text file makes it, changes one of the used bytes.
    for (;;) {
        const std::string raw = Encode(token);
        if (Utf16ToUtf8(Utf8ToUtf16(raw)).substr(0, used) != raw.substr(0, used)) return raw;
    }
}

// Older profile files hold the raw scrambled bytes; in most of them the file's text already lost bytes.
TEST_F(FacebookTransfer, AnOldProfileWithADamagedTokenSignsInAgainAndStoresItAfresh) {
    const std::string raw = RawFormDamagedByAFile("TOKEN-0");
    const std::string file = World.Dir.File("old_profile.cvzuff");
    {
        auto old = MakeOwned<TTransferProfile>(nullptr);
        TcvElement* settings = old->AuthenticateSettings();
        settings->SetProp("AccessToken", Variant(raw));
        settings->SetProp("UserID", Variant(std::string("4242")));
        settings->SetProp("Authenticated", Variant(true));
        settings->SetProp("AskAlbum", Variant(false));
        settings->SetProp("AlbumID", Variant(std::string("123")));
        old->StoreProfile(file);
    }
    auto loaded = MakeOwned<TTransferProfile>(nullptr);
    loaded->LoadProfile(file);
    // A damaged token decodes to nothing, not to wrong bytes, and that empty result is what sends
    // Authenticate to the browser although Authenticated is true.
    EXPECT_EQ(DecodeStoredToken(VarToStr(loaded->AuthenticateSettings()->GetProp("AccessToken"))), "");

    World.Answers = {"good-code"};
    ASSERT_TRUE(Service->Authenticate(loaded->AuthenticateSettings()));
    EXPECT_TRUE(Service->SignedIn());
    EXPECT_EQ(World.OpenedNow().size(), 1u);
    EXPECT_EQ(DecodeStoredToken(VarToStr(loaded->AuthenticateSettings()->GetProp("AccessToken"))), "TOKEN-1");
    EXPECT_EQ(UploadOne()["access_token"], "TOKEN-1");
}

TEST(FacebookStoredToken, TokensComeBackFromTheProfileFileByteForByte) {
    testkit::TempDir dir;
    const std::string file = dir.File("fb_profile.cvzuff");
    std::string longToken;
    while (longToken.size() < 300) longToken += "AbC0123456789xyz";
    // A single byte, a short and a long text, characters of two, three and four UTF-8 bytes, and
    // five bytes that are no valid UTF-8. The explicit length 5 keeps the leading zero byte from
    // ending the string.
    const std::string tokens[] = {"T", "TOKEN-1", longToken, "t\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80k",
                                  std::string("\0\x01\x7f\x80\xff", 5)};
    for (const std::string& token : tokens) {
        auto client = Create<TFacebook>(nullptr);
        client->AccessToken = token;
        client->UserID = "100004242";
        client->UserName = "\xC3\x85nna M\xC3\xBCller";
        auto profile = MakeOwned<TTransferProfile>(nullptr);
        client->StoreLogin(profile->AuthenticateSettings());
        // Freed before the file is written, so the settings must hold their own copy of the
        // sign-in.
        client->Free();
        profile->StoreProfile(file);

        auto loaded = MakeOwned<TTransferProfile>(nullptr);
        loaded->LoadProfile(file);
        TcvElement* settings = loaded->AuthenticateSettings();
        EXPECT_EQ(DecodeStoredToken(VarToStr(settings->GetProp("AccessToken"))), token);
        EXPECT_EQ(VarToStr(settings->GetProp("UserID")), "100004242");
        EXPECT_EQ(VarToStr(settings->GetProp("UserName")), "\xC3\x85nna M\xC3\xBCller");
        EXPECT_TRUE(settings->GetProp("Authenticated").AsBoolean());
    }
}

TEST(FacebookStoredToken, ReadsEveryFormAndRefusesDamagedOnes) {
    const std::string token = "TOKEN-\xC3\xA9";
    // Chosen so that a file would damage it; the same bytes decode in memory and are refused after
    // the trip.
    const std::string raw = RawFormDamagedByAFile(token);
    // what reading an older file gave: the raw bytes as text, each invalid sequence become U+FFFD
    const std::string damaged = Utf16ToUtf8(Utf8ToUtf16(raw));
    const struct {
        std::string Stored;
        std::string Token;
        const char* Why;
    } cases[] = {
        {EncodeStoredToken(token), token, "the stored form"},
        {raw, token, "raw bytes, as older profiles held them in memory"},
        {damaged, "", "raw bytes that went through a file"},
        {"", "", "no token"},
        {"TOKEN-1", "", "a clear token is no stored form"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeStoredToken(c.Stored), c.Token) << c.Why;
}

TEST_F(FacebookTransfer, ARefusedSignInLeavesNoClient) {
    World.Answers = {"cancel"};
    // Login returns false, no token is set, and Authenticate drops the client it had just made.
    EXPECT_FALSE(Service->Authenticate(Settings(false, "", "false", "123")));
    EXPECT_EQ(Service->Facebook(), nullptr);
    World.Answers = {"bad-code"};
    // Null settings are allowed and count as no stored sign-in; here the exchange throws, and the
    // client is dropped before the exception leaves.
    EXPECT_THROW(Service->Authenticate(nullptr), Exception);
    EXPECT_EQ(Service->Facebook(), nullptr);
}

TEST_F(FacebookTransfer, AnExpiredSignInMakesTheAlbumDialogFail) {
    EXPECT_THROW(
        {
            try {
                // A non-empty token is taken without asking the server, so its expiry first shows
                // when the chooser lists the albums and sets failed. The inner catch checks the
                // message, and the rethrow lets EXPECT_THROW see the exception.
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
    // The same pointer shows that no new client was made; the chooser ran once, for the second
    // call, as its settings name no album.
    EXPECT_EQ(Service->Facebook(), master);
    EXPECT_EQ(DialogShown, 1);
    EXPECT_TRUE(World.OpenedNow().empty());
    EXPECT_TRUE(World.Requests("/oauth/access_token").empty());
}

TEST_F(FacebookTransfer, RefusalsTooLargeVideosAndVanishedFilesReachTheQueuesLog) {
    // The server refuses photos for the album "bad", while videos name no album and still go up.
    ASSERT_TRUE(Service->Authenticate(Settings(true, "TOKEN-1", "false", "bad")));
    // With a limit of 100 bytes the 101-byte video throws in TransferFile and the 100-byte one
    // passes.
    World.Set("limit", "100");
    Send("refused.jpg", "jpeg");
    Send("big.mp4", std::string(101, 'v'));
    Send("fits.mp4", std::string(100, 'v'));
    {
        auto item = MakeOwned<TTransferItem>(nullptr);
        // The path is set but no file is written there, so TransferFile leaves before any request.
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
