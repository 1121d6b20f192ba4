/*
 * Drives a TFacebook client against a local HTTP server and checks both ends: what the client
 * returns, and which requests the server logged. FacebookWorld writes the server's addresses into
 * the settings before SetUp makes the client, so a test that changes an address has to call
 * Remake. World.Set alters the server's replies and World.Answers scripts the sign-in question. A
 * call the server refuses either throws or fills APIError, depending on the method, and the tests
 * pin down which.
 */
#include "transfer/web/facebook/facebook_api.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/element_tree.h"
#include "rtl/exceptions.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "transfer/web/facebook/tests/facebook_fixture.h"
#include "transfer/framework/xom_areas.h"

namespace zf::fbtest {
namespace {

// The digest as md5sum computes it.
std::string Md5Sum(const std::string& text) {
    // Uses the external tool so that the expected digest does not come from the code under test;
    // the first 32 characters of its output are the hex digest, ahead of the file name.
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("in"), text);
    return testkit::MustRunTool("md5sum '" + dir.File("in") + "'").substr(0, 32);
}

// Keeps the element's present order, which lets a test see whether a call sorted its argument.
std::vector<std::string> Names(TcvElement* params) {
    std::vector<std::string> names;
    for (int i = 0; i < params->Count(); ++i)
        names.push_back(params->Elements()->Items(i)->Name());
    return names;
}

// World is built before SetUp runs, so the client finds its settings, and TearDown frees the
// client while World still exists. Owned keeps the parameter elements alive until the test ends.
class FacebookClient : public ::testing::Test {
protected:
    void SetUp() override { Facebook = Create<TFacebook>(nullptr); }
    void TearDown() override { Facebook->Free(); }
    TcvElement* Params(std::initializer_list<std::pair<const char*, const char*>> pairs) {
        Owned.push_back(MakeOwned<TcvElement>(nullptr));
        for (const auto& [name, value] : pairs)
            Owned.back()->AddProperty(name, Variant(std::string(value)));
        return Owned.back().get();
    }
    std::string Photo(const std::string& name) {
        const std::string file = World.Dir.File(name);
        // The content is filler and no real image, so a check of the media type rests on the file
        // name.
        testkit::WriteFileBytes(file, std::string(5000, 'j'));
        return file;
    }
    void SignIn() {
        Facebook->AccessToken = "TOKEN-1";
        Facebook->UserID = "4242";
    }
    // A client made after a change of the settings, signed in.
    void Remake() {
        Facebook->Free();
        Facebook = Create<TFacebook>(nullptr);
        SignIn();
    }

    FacebookWorld World;
    TFacebook* Facebook = nullptr;
    std::vector<zf::Owned<TcvElement>> Owned;
};

TEST_F(FacebookClient, TheSignatureIsTheDigestOfTheSortedNonEmptyPairsAndTheSecret) {
    EXPECT_EQ(Facebook->AppSecret, kSecret);
    // Out of order and with one empty value: c is left out of the signed text, which becomes
    // "a=1b=2" plus the secret, with no separators between the pairs.
    TcvElement* params = Params({{"b", "2"}, {"a", "1"}, {"c", ""}});
    EXPECT_EQ(Facebook->Signature(params), Md5Sum("a=1b=2" + kSecret));
    // Signing sorts the caller's element in place and keeps the empty c in it.
    EXPECT_EQ(Names(params), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(FacebookClient, ASignedQueryListsTheParametersThenTheStandardOnesThenTheSignature) {
    SignIn();
    TcvElement* params = Params({{"b", "2"}, {"a", "1"}, {"c", ""}});
    const std::string query = Facebook->SignedQuery(params);
    // SignedQuery leaves the call_id it made on the element, and the expected text has to use that
    // same value.
    const std::string callId = VarToStr(params->GetProp("call_id"));
    const std::string expected = "b=2&a=1&c=&api_key=" + kApiKey + "&v=1.0&format=XML&call_id=" + callId +
                                 "&access_token=TOKEN-1&uid=4242&sig=";
    ASSERT_EQ(query.substr(0, expected.size()), expected);
    const std::string signature = query.substr(expected.size());
    // The signature covers the pairs in name order, though the query lists them in the order
    // given; c is sent as "c=" but not signed.
    EXPECT_EQ(signature, Md5Sum("a=1access_token=TOKEN-1api_key=" + kApiKey + "b=2call_id=" + callId +
                                "format=XMLuid=4242v=1.0" + kSecret));
    // A second query on the same element lists it sorted by name, the signature last.
    const std::string again = Facebook->SignedQuery(params);
    EXPECT_EQ(again.substr(0, 28), "a=1&access_token=TOKEN-1&api");
    EXPECT_NE(again.find("&v=1.0&sig="), std::string::npos) << again;
    // The secret never is part of a query.
    EXPECT_EQ(query.find(kSecret), std::string::npos);
}

TEST_F(FacebookClient, AlbumsAreListedAndCreated) {
    SignIn();
    TcvElement* albums = Facebook->GetAlbums();
    ASSERT_EQ(albums->Count(), 2);
    EXPECT_EQ(VarToStr(albums->Elements()->Items(1)->GetProp("name")), "Home");
    // Listing the albums also selects the first one, and creating a further album below leaves
    // that selection alone.
    EXPECT_EQ(Facebook->SelectedAlbum, albums->Elements()->Items(0));
    TcvElement* created = Facebook->CreateAlbum("Sommer in Köln");
    EXPECT_EQ(VarToStr(created->GetProp("aid")), "99");
    EXPECT_EQ(VarToStr(created->GetProp("name")), "Sommer in Köln");
    EXPECT_EQ(VarToStr(created->GetProp("owner")), "4242");
    EXPECT_EQ(Facebook->SelectedAlbum, albums->Elements()->Items(0));
    const auto requests = World.Requests("/method/photos.createAlbum");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["query"]["name"], "Sommer in Köln");
    EXPECT_EQ(requests[0]["query"]["method"], "photos.createAlbum");
}

TEST_F(FacebookClient, AFailedOrEmptyAnswerIsAnErrorNeverAnEmptySuccess) {
    SignIn();
    // Facebook's own refusal names the method, the message and the code.
    Facebook->AccessToken = "stale";
    // The server answers this token with code 190; in the text a blank line parts the method from
    // the message, and the code closes it in brackets.
    try {
        Facebook->GetAlbums();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "photos.getAlbums\r\n\r\nError validating access token  (190)");
    }
    // Nothing listening, and an answer without body.
    const struct {
        // Port 1 has no listener; the relay address replies without a body, and its trailing "m="
        // takes up the method name the client appends to the endpoint.
        std::string Endpoint;
    } cases[] = {{"http://127.0.0.1:1/method/"}, {World.Server.Url("/relay/session?GUID=none&m=")}};
    for (const auto& c : cases) {
        WriteToRegistry("Facebook", "RESTEndpoint", Variant(c.Endpoint));
        Remake();
        EXPECT_THROW(Facebook->GetAlbums(), Exception) << c.Endpoint;
        TFacebookVideoLimits limits;
        EXPECT_THROW(Facebook->GetVideoUploadLimits(limits), Exception) << c.Endpoint;
    }
}

TEST_F(FacebookClient, APhotoGoesUpAsASignedMultipartPostWithItsTags) {
    SignIn();
    TcvElement* album = Params({{"aid", "11"}});
    auto areas = MakeOwned<TxomAreas>(nullptr);
    TxomArea* area = areas->Add();
    area->Text = "anna";
    // The tag sits at the centre of the rectangle: 0 to 100 and 0 to 50 give x 50 and y 25 in the
    // request below.
    area->Rect = TRect{0, 0, 100, 50};
    std::string photoId;
    // "Anna" matches the area "anna" regardless of case and is not tagged twice, while "Bob" has
    // no area and is placed at 0,0; the caption loses its outer blanks.
    Facebook->UploadPhoto(album, Photo("Beach.JPG"), photoId, areas.get(), "Anna,Bob", "  Beach day  ");
    EXPECT_EQ(photoId, "p-1");
    EXPECT_TRUE(Facebook->APIError.Message.empty());

    const auto uploads = World.Requests("/method/photos.upload");
    ASSERT_EQ(uploads.size(), 1u);
    const auto& fields = uploads[0]["fields"];
    EXPECT_EQ(fields["aid"], "11");
    EXPECT_EQ(fields["caption"], "Beach day");
    EXPECT_EQ(fields["method"], "photos.upload");
    EXPECT_EQ(fields["@file"]["filename"], "Beach.JPG");
    EXPECT_EQ(fields["@file"]["type"], "image/jpeg");
    EXPECT_EQ(fields["@file"]["size"], 5000);
    // The fields in name order, the signature after them, then the file.
    const std::vector<std::string> order = fields["@order"];
    const std::vector<std::string> expected = {"access_token", "aid",    "api_key", "call_id", "caption",
                                               "format",       "method", "uid",     "v",       "sig"};
    ASSERT_EQ(order.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.end() - 1), expected);
    std::string signed_;
    // Stops before sig, so the nine other fields are joined as name=value and must give the
    // signature that was sent.
    for (size_t i = 0; i + 1 < expected.size(); ++i)
        signed_ += expected[i] + "=" + std::string(fields[expected[i]]);
    EXPECT_EQ(fields["sig"], Md5Sum(signed_ + kSecret));

    const auto tags = World.Requests("/method/photos.addTag");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0]["query"]["pid"], "p-1");
    EXPECT_EQ(
        tags[0]["query"]["tags"],
        "[{\"x\":\"50\",\"y\":\"25\",\"tag_text\":\"anna\"},{\"x\":\"0\",\"y\":\"0\",\"tag_text\":\"Bob\"}]");
}

TEST_F(FacebookClient, RefusedEmptyAndFailedUploadsFillTheAPIError) {
    SignIn();
    // Starts non-empty to show that a refused upload clears the id instead of leaving an old one.
    std::string photoId = "old";
    // The server refuses a photo with this caption; without a photo id no tag request follows.
    Facebook->UploadPhoto(nullptr, Photo("a.jpg"), photoId, nullptr, "", "refuse");
    EXPECT_EQ(photoId, "");
    EXPECT_EQ(Facebook->APIError.Code, "324");
    EXPECT_EQ(Facebook->APIError.Message, "Missing or invalid image file");
    EXPECT_TRUE(World.Requests("/method/photos.addTag").empty());

    World.Set("upload", "empty");
    // The refusal before would still fill APIError, and the check after this upload would pass
    // without a new error.
    ClearAPIError(Facebook->APIError);
    Facebook->UploadPhoto(nullptr, Photo("a.jpg"), photoId, nullptr, "Anna", "");
    EXPECT_EQ(photoId, "");
    EXPECT_FALSE(Facebook->APIError.Message.empty());
    World.Set("upload", "ok");

    WriteToRegistry("Facebook", "RESTEndpoint", Variant(std::string("http://127.0.0.1:1/method/")));
    Remake();
    // An upload that cannot connect records the failure in APIError and does not throw, unlike
    // GetAlbums with the same endpoint.
    Facebook->UploadPhoto(nullptr, Photo("a.jpg"), photoId, nullptr, "", "");
    EXPECT_EQ(photoId, "");
    EXPECT_FALSE(Facebook->APIError.Message.empty());
}

TEST_F(FacebookClient, ARefusedTagCallIsRecordedAndTheUploadKeepsItsId) {
    SignIn();
    std::string photoId;
    // The photo is stored before its tags are sent, so the refused tag reports code 100 while the
    // id stays valid.
    Facebook->UploadPhoto(nullptr, Photo("a.jpg"), photoId, nullptr, "refuse", "");
    EXPECT_EQ(photoId, "p-1");
    EXPECT_EQ(Facebook->APIError.Code, "100");
    EXPECT_EQ(Facebook->APIError.Message, "Invalid tag");
}

TEST(FacebookTags, TagsAreTheNamedAreasThenTheOtherKeywords) {
    auto areas = MakeOwned<TxomAreas>(nullptr);
    TxomArea* anna = areas->Add();
    anna->Text = "anna";
    anna->Rect = TRect{0, 0, 100, 50};
    TxomArea* blank = areas->Add();
    blank->Text = "  ";
    const auto empty = MakeOwned<TxomAreas>(nullptr);
    // The cases cover keywords without areas, an area that absorbs the keyword of the same name, a
    // quoted keyword whose comma does not split it, and blanks that leave an empty list.
    const struct {
        TxomAreas* Areas;
        std::string Keywords;
        std::string Expected;
    } cases[] = {
        {nullptr, "Anna,Bob", R"([{"x":"0","y":"0","tag_text":"Anna"},{"x":"0","y":"0","tag_text":"Bob"}])"},
        {areas.get(), "Anna,Bob",
         R"([{"x":"50","y":"25","tag_text":"anna"},{"x":"0","y":"0","tag_text":"Bob"}])"},
        {empty.get(), "\"Smith, John\",Eve",
         R"([{"x":"0","y":"0","tag_text":"Smith, John"},{"x":"0","y":"0","tag_text":"Eve"}])"},
        {nullptr, " , ,", "[]"},
        {areas.get(), "", R"([{"x":"50","y":"25","tag_text":"anna"}])"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildTags(c.Areas, c.Keywords), c.Expected) << c.Keywords;
}

TEST_F(FacebookClient, KeywordsOfBlanksAndCommasStillSendTheEmptyTagList) {
    SignIn();
    std::string photoId;
    Facebook->UploadPhoto(nullptr, Photo("a.jpg"), photoId, nullptr, " , ", "");
    const auto tags = World.Requests("/method/photos.addTag");
    // No keyword survives the trimming, yet the request is made and carries an empty JSON list.
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0]["query"]["tags"], "[]");
}

TEST_F(FacebookClient, VideosTheirLimitsAndDeletion) {
    SignIn();
    const std::string video = World.Dir.File("clip.mp4");
    testkit::WriteFileBytes(video, std::string(300, 'v'));
    std::string videoId;
    // A title of 80 characters arrives cut to 65, and the description arrives trimmed.
    Facebook->UploadVideo(video, std::string(80, 't'), " about ", videoId);
    EXPECT_EQ(videoId, "v-77");
    const auto uploads = World.Requests("/restserver.php");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["fields"]["title"], std::string(65, 't'));
    EXPECT_EQ(uploads[0]["fields"]["description"], "about");
    EXPECT_EQ(uploads[0]["fields"]["method"], "facebook.video.upload");
    EXPECT_EQ(uploads[0]["fields"]["@file"]["type"], "video/mp4");

    // 1073741824 is 1024 * 1024 * 1024 bytes, and must come back whole as a number from the text
    // reply.
    World.Set("limit", "1073741824");
    TFacebookVideoLimits limits;
    Facebook->GetVideoUploadLimits(limits);
    EXPECT_EQ(limits.Size, 1073741824);
    EXPECT_EQ(limits.Length, 1200);

    EXPECT_FALSE(Facebook->DeletePhoto(""));
    EXPECT_TRUE(World.Requests("/method/photos.delete").empty());
    EXPECT_TRUE(Facebook->DeletePhoto("p-5"));
    EXPECT_EQ(World.Requests("/method/photos.delete").size(), 1u);
}

// --- sign-in ----------------------------------------------------------------------------------------

// A sign-in that cannot work is told at once, never a page that stays blank or a question to wait on; without
// a browser the question says so and shows the address to copy, and Cancel is told.
TEST_F(FacebookClient, ASignInWithoutAppIDOrBrowserIsToldAndNotTried) {
    // Turns the outcome into text: the message of the exception, or "no error" when Login returns,
    // whatever its result.
    const auto message = [this] {
        try {
            Facebook->Login();
        } catch (const Exception& e) {
            return e.Message();
        }
        return std::string("no error");
    };
    const std::string appID = Facebook->AppID;
    Facebook->AppID.clear();
    EXPECT_EQ(message(), "Facebook sign-in is not set up: the \"AppID\" setting is empty.");
    Facebook->AppID = appID;
    // The missing AppID is found before the user is asked anything.
    EXPECT_TRUE(World.Questions.empty());
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, std::string>>{{"PATH", "/nonexistent"}, {"BROWSER", ""}}) {
        SCOPED_TRACE(name);
        // A launcher that fails, or a desktop that names no browser: xdg-open would fail unseen.
        testkit::TEnvScope noBrowser(name, value);
        testkit::TEnvScope noDesktopHandler("XDG_DATA_HOME", World.Dir.File("no-data"));
        testkit::TEnvScope noSystemHandler("XDG_DATA_DIRS", World.Dir.File("no-data"));
        // In the BROWSER case value is empty and PATH becomes the world's own bin directory; in
        // the PATH case both scopes set the same nonexistent path.
        testkit::TEnvScope noAlternatives("PATH", value.empty() ? World.Dir.File("bin") : value);
        World.Questions.clear();
        World.SubTexts.clear();
        World.Messages.clear();
        World.Answers = {"cancel"};
        EXPECT_EQ(message(), "no error");
        ASSERT_EQ(World.Questions, std::vector<std::string>{"No web browser could be started to sign in."});
        EXPECT_NE(World.SubTexts[0].find("\n" + Facebook->LoginURL()), std::string::npos)
            << World.SubTexts[0];
        // Each entry is the message and its detail text joined by "|"; here the detail is empty.
        EXPECT_EQ(World.Messages, std::vector<std::string>{"Facebook sign-in was cancelled.|"});
    }
    EXPECT_TRUE(World.OpenedNow().empty());
    EXPECT_FALSE(Facebook->HasToken());
}

TEST_F(FacebookClient, SigningInInTheBrowserGivesTokenUserAndName) {
    World.Answers = {"good-code"};
    ASSERT_TRUE(Facebook->Login());
    EXPECT_EQ(Facebook->AccessToken, "TOKEN-1");
    EXPECT_EQ(Facebook->UserID, "4242");
    EXPECT_EQ(Facebook->UserName, "Anna");
    const auto opened = World.OpenedNow();
    ASSERT_EQ(opened.size(), 1u);
    // The redirect address carries LoginGUID as its state, the key under which the relay keeps the
    // code for the client to fetch.
    EXPECT_EQ(opened[0], World.Server.Url("/dialog/oauth") + "?client_id=" + kAppID +
                             "&scope=user_photos,user_videos,publish_actions&redirect_uri=" +
                             World.Server.Url("/relay/success") + "?state=" + Facebook->LoginGUID);
    EXPECT_EQ(World.Questions, std::vector<std::string>{"Starting web browser to login to Facebook..."});
    // The secret went in the body of the token exchange only.
    const auto exchange = World.Requests("/oauth/access_token");
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0]["method"], "POST");
    EXPECT_EQ(exchange[0]["fields"]["client_secret"], kSecret);
    EXPECT_EQ(exchange[0]["fields"]["code"], "good-code");
    // Every logged request is searched, the exchange included: the secret may stand in its body
    // but in no request line or header.
    for (const auto& request : World.Log()) {
        EXPECT_EQ(std::string(request["line"]).find(kSecret), std::string::npos) << request["line"];
        EXPECT_EQ(request["headers"].dump().find(kSecret), std::string::npos);
    }
    EXPECT_EQ(World.Trace.DataString().find(kSecret), std::string::npos);
}

TEST_F(FacebookClient, TokenAnswers) {
    // The prefix is accepted in either case. The failing code comes last, when a token from the
    // case before is still set, and shows that a failed exchange clears it.
    const struct {
        const char* Prefix;
        const char* Code;
        bool Ok;
    } cases[] = {{"access_token=", "good-code", true},
                 {"ACCESS_TOKEN=", "good-code", true},
                 {"access_token=", "bad-code", false}};
    for (const auto& c : cases) {
        World.Set("token_prefix", c.Prefix);
        // Plays the browser's return from the sign-in page: the relay stores the code under
        // LoginGUID, so GetAccessToken can be tried without Login.
        World.Get(std::string("/relay/success?state=") + Facebook->LoginGUID + "&code=" + c.Code);
        std::string error;
        EXPECT_EQ(Facebook->GetAccessToken(error), c.Ok) << c.Prefix << c.Code;
        EXPECT_EQ(Facebook->AccessToken, c.Ok ? "TOKEN-1" : "") << c.Prefix << c.Code;
        EXPECT_EQ(error, c.Ok ? "" : "Error retrieving the Facebook Access Token");
    }
    World.Set("name", "");
    World.Get(std::string("/relay/success?state=") + Facebook->LoginGUID + "&code=good-code");
    std::string error;
    ASSERT_TRUE(Facebook->GetAccessToken(error));
    EXPECT_EQ(Facebook->UserName, "me");
}

TEST_F(FacebookClient, AFailedTokenExchangeRaisesAndACancelledOneTellsTheRelay) {
    World.Answers = {"bad-code"};
    try {
        Facebook->Login();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Error retrieving the Facebook Access Token");
    }
    EXPECT_FALSE(Facebook->HasToken());

    // Cancelling returns false where the bad code threw. The relay then has two requests, one per
    // attempt, and the token exchange still just the one of the failed attempt.
    World.Answers = {"cancel"};
    EXPECT_FALSE(Facebook->Login());
    const auto relay = World.Requests("/relay/session");
    ASSERT_EQ(relay.size(), 2u);
    EXPECT_EQ(relay.back()["query"]["GUID"], Facebook->LoginGUID);
    EXPECT_TRUE(World.Requests("/oauth/access_token").size() == 1u);
}

TEST_F(FacebookClient, WithoutTheQuestionAnsweredNothingSignsIn) {
    SetSignInQuestion(nullptr);
    EXPECT_FALSE(Facebook->Login());
    EXPECT_TRUE(World.Requests("/oauth/access_token").empty());
}

TEST_F(FacebookClient, OnlyACheckedAddressReachesTheBrowser) {
    // The addresses bring a script scheme, a file scheme, a leading dash that a command could take
    // for an option, a space, and an empty host; each must throw before a browser starts.
    for (const std::string endpoint :
         {"javascript:alert(1)", "file:///etc/passwd", "-x http://a/", "http://a/ b", "https:///nohost"}) {
        WriteToRegistry("Facebook", "DialogEndpoint", Variant(endpoint));
        Remake();
        World.Answers = {"good-code"};
        EXPECT_THROW(Facebook->Login(), Exception) << endpoint;
    }
    EXPECT_TRUE(World.OpenedNow().empty());
    EXPECT_TRUE(IsCheckedWebAddress("https://www.example.org/dialog/oauth?client_id=1&x=y"));
}

TEST_F(FacebookClient, TheMissingPublishingPermissionIsAskedForUntilTheUserGivesUp) {
    SignIn();
    World.Set("permission", "declined");
    EXPECT_FALSE(Facebook->HasPermission("user_photos"));
    EXPECT_TRUE(Facebook->HasPermission("PUBLIC_PROFILE"));
    EXPECT_FALSE(Facebook->HasPermission("user_videos"));
    // The first question is confirmed but the permission is still missing, so it is asked again;
    // cancelling the second ends the loop with the warning.
    World.Answers = {"ok-no-code", "cancel"};
    Facebook->RequestPublishPermission();
    EXPECT_EQ(World.Questions.size(), 2u);
    ASSERT_EQ(World.Messages.size(), 1u);
    EXPECT_EQ(World.Messages[0], "You failed to set the publishing permission.|The uploaded photos will be "
                                 "\"pending\" and will not be visible to anyone but you.");
    // The browser starts on its own; the cancelled second question does not wait for it.
    const auto opened = World.Opened(2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].rfind(World.Server.Url("/oauth/authorize?client_id=" + kAppID), 0), 0u) << opened[0];
    // Three looks above, then one before each of the two questions.
    EXPECT_EQ(World.Requests("/me/permissions").size(), 5u);
}

TEST_F(FacebookClient, StoredSignInsKeepTheTokenScrambled) {
    auto settings = MakeOwned<TcvElement>(nullptr);
    // Without a token StoreLogin writes nothing, so settings of an earlier sign-in are not
    // overwritten by empty values.
    Facebook->StoreLogin(settings.get());
    EXPECT_EQ(settings->Count(), 0);
    SignIn();
    Facebook->UserName = "Anna";
    Facebook->StoreLogin(settings.get());
    const std::string stored = VarToStr(settings->GetProp("AccessToken"));
    EXPECT_EQ(stored.find("TOKEN-1"), std::string::npos);
    EXPECT_EQ(DecodeStoredToken(stored), "TOKEN-1");
    EXPECT_EQ(VarToStr(settings->GetProp("UserID")), "4242");
    EXPECT_EQ(VarToStr(settings->GetProp("UserName")), "Anna");
    EXPECT_TRUE(settings->GetProp("Authenticated").AsBoolean());
}

} // namespace
} // namespace zf::fbtest
