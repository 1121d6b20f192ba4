/*
 * Drives the Google sign-in and the Picasa client against a test server and checks both the
 * client's state and the requests it sent. GoogleWorld scripts the browser's answers, switches the
 * server into failure modes, logs requests and provides the folder for token files. Tests either
 * sign in through the scripted browser or store a token first, which makes Authenticate skip the
 * browser while the token is valid. The upload and album tests start from a client that is already
 * signed in.
 */
#include "transfer/web/google/google_api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/element_tree.h"
#include "helpers/app_folders.h"
#include "helpers/files/public_functions.h"
#include "helpers/iso_dates.h"
#include "helpers/time_zones.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "transfer/web/google/tests/google_fixture.h"

namespace zf::gtest_google {
namespace {

// Gives each test its own world and client. TearDown frees the client while World still exists, as
// members are destroyed only after it.
class PicasaClient : public ::testing::Test {
protected:
    void SetUp() override { Picasa = Create<TPicasaWebAPI>(nullptr); }
    void TearDown() override { Picasa->Free(); }
    void StoreTokens(TDateTime acquired, const char* expiresIn) { World.StoreTokens(Picasa, acquired, expiresIn); }
    std::string File(const std::string& name) {
        const std::string file = World.Dir.File(name);
        // The content is 2000 filler bytes and no real picture, so the upload tests can't depend
        // on decoding it; the name's extension decides the media type.
        testkit::WriteFileBytes(file, std::string(2000, 'p'));
        return file;
    }

    GoogleWorld World;
    TPicasaWebAPI* Picasa = nullptr;
};

TEST(GoogleScope, TheSignInAsksForTheServicesScopeAndTheProfile) {
    EXPECT_EQ(TGoogleAPI::SignInScope(GoogleExtraScope(gsPicasaWeb)),
              "https://picasaweb.google.com/data/ profile email");
    // Without an extra scope there must be no leading space.
    EXPECT_EQ(TGoogleAPI::SignInScope(""), "profile email");
    EXPECT_EQ(GoogleTokenFileStem(gsPicasaWeb), "GooglePicasaweb");
}

TEST_F(PicasaClient, SigningInInTheBrowserStoresTheTokensScrambledAndReadsTheAlbums) {
    // The plus sign is deliberate: it has to reach the login hint as %2B, since a bare + in a
    // query can be read as a space.
    Picasa->Email = "anna+photos@example.org";
    World.Answers = {"good-code"};
    ASSERT_TRUE(Picasa->Authenticate());
    const auto opened = World.OpenedNow();
    ASSERT_EQ(opened.size(), 1u);
    // The whole address is compared, so parameter order and encoding count too. State is read back
    // from the client because the test doesn't choose it.
    EXPECT_EQ(opened[0], World.Server.Url("/o/oauth2/auth?response_type=code&client_id=") + kClientID +
                             "&redirect_uri=" + World.Server.Url("/relay/success") +
                             "&scope=https%3A%2F%2Fpicasaweb.google.com%2Fdata%2F%20profile%20email&state=" +
                             Picasa->State + "&login_hint=anna%2Bphotos%40example.org");
    EXPECT_EQ(Picasa->Tokens()->Values("access_token"), "G-TOKEN");
    EXPECT_EQ(Picasa->UserID, "108840");
    ASSERT_EQ(Picasa->Albums()->Count(), 2);
    EXPECT_EQ(VarToStr(Picasa->Albums()->Elements()->Items(0)->GetProp("gphoto:numphotosremaining")), "988");

    const auto exchange = World.Requests("/o/oauth2/token");
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0]["method"], "POST");
    EXPECT_NE(std::string(exchange[0]["body"]).find("client_secret=" + kClientSecret), std::string::npos);
    const auto feed = World.Requests("/data/feed/api/user/default");
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0]["headers"]["authorization"], "Bearer G-TOKEN");
    EXPECT_EQ(feed[0]["headers"]["gdata-version"], "2");
    // The client secret may appear in the body of the token exchange, but not in the request line
    // of any logged request.
    for (const auto& request : World.Log())
        EXPECT_EQ(std::string(request["line"]).find(kClientSecret), std::string::npos) << request["line"];

    const std::string stored = testkit::ReadFileBytes(World.Dir.File("appdata/GooglePicasaweb.dat"));
    // The token must not be readable in the raw file, yet decoding has to give back the name=value
    // line. The trace is then searched for the secret as well.
    EXPECT_EQ(stored.find("G-TOKEN"), std::string::npos);
    EXPECT_NE(Decode(stored).find("access_token=G-TOKEN"), std::string::npos);
    EXPECT_EQ(World.Trace.DataString().find(kClientSecret), std::string::npos);
}

// Ages are in days, the unit of TDateTime. The first is 3600 - 60 = 3540 seconds, just inside the
// lifetime of 3600; the second is 7200 seconds, well past it. A token without a lifetime is
// accepted even after 400 days.
TEST_F(PicasaClient, AStoredTokenIsUsedWhileItIsValid) {
    const struct {
        double AgeDays;
        const char* ExpiresIn;
        bool SignsIn;
    } cases[] = {
        {3600.0 / 86400 - 60.0 / 86400, "3600", false}, // a minute left
        {2.0 / 24, "3600", true},                       // expired an hour ago
        {400.0, nullptr, false},                        // no lifetime: valid for ever
    };
    for (const auto& c : cases) {
        // A new client per case has no tokens in memory, so it has to take them from the file just
        // stored.
        auto picasa = MakeOwned<TPicasaWebAPI>(nullptr);
        StoreTokens(Now() - c.AgeDays, c.ExpiresIn);
        World.Answers = {"good-code"};
        // The request log grows from case to case, so only the difference tells whether this case
        // exchanged a code.
        const size_t before = World.Requests("/o/oauth2/token").size();
        ASSERT_TRUE(picasa->Authenticate()) << c.AgeDays;
        EXPECT_EQ(World.Requests("/o/oauth2/token").size() - before, c.SignsIn ? 1u : 0u) << c.AgeDays;
        EXPECT_EQ(picasa->Tokens()->Values("access_token"), c.SignsIn ? "G-TOKEN" : "FILE-TOKEN");
        // The token is checked with Google whether it came from the file or from a new sign-in;
        // the last check must carry the token in use.
        const auto checks = World.Requests("/oauth2/v1/tokeninfo");
        ASSERT_FALSE(checks.empty());
        EXPECT_EQ(checks.back()["query"]["access_token"], c.SignsIn ? "G-TOKEN" : "FILE-TOKEN");
    }
}

// The stored token is still within its lifetime, so each call gets as far as the check. It fails
// there for a foreign audience, then for an error answer, and finally because nothing answers at
// the address.
TEST_F(PicasaClient, ChecksOfTheTokenRaiseGooglesErrors) {
    StoreTokens(Now(), "3600");
    World.Set("audience", "someone-else");
    try {
        Picasa->Authenticate();
        // FAIL returns from the test instead of throwing, so the handler below doesn't catch it.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Your Google access token failed to validate.");
    }
    // The wrong audience is still set here, so the message also shows that Google's own error is
    // reported ahead of the audience mismatch.
    World.Set("error", "1");
    try {
        Picasa->Authenticate();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid Credentials  (401)");
    }
    WriteToRegistry("Google", "APIEndpoint", Variant(std::string("http://127.0.0.1:1/")));
    EXPECT_THROW(Picasa->Authenticate(), Exception);
}

// Covers a cancelled browser, a success without a code, and an exchange that yields no token. All
// three return false without raising, and none may leave a token file behind.
TEST_F(PicasaClient, NoCodeOrNoTokenIsNoSignIn) {
    World.Answers = {"cancel"};
    EXPECT_FALSE(Picasa->Authenticate());
    World.Answers = {"ok-no-code"};
    EXPECT_FALSE(Picasa->Authenticate());
    // Without a code there is nothing to exchange, so the token address must not have been called
    // yet.
    EXPECT_TRUE(World.Requests("/o/oauth2/token").empty());
    World.Set("token", "none");
    World.Answers = {"good-code"};
    EXPECT_FALSE(Picasa->Authenticate());
    EXPECT_FALSE(std::filesystem::exists(World.Dir.File("appdata/GooglePicasaweb.dat")));
}

// Starts from a stored, valid token, so no browser answer is needed. If the sign-in fails, the
// assertion in SetUp keeps the test body from running.
class SignedInPicasa : public PicasaClient {
protected:
    void SetUp() override {
        PicasaClient::SetUp();
        StoreTokens(Now(), "3600");
        ASSERT_TRUE(Picasa->Authenticate());
    }
};

// Access 2 has to come out as "protected". The new album joins the two from the feed, which makes
// three, but it isn't selected.
TEST_F(SignedInPicasa, AnAlbumIsCreatedWithItsAccess) {
    TcvElement* album = Picasa->CreateAlbum("Köln & more", "a summary", "", 2, "Köln");
    EXPECT_EQ(VarToStr(album->GetProp("title")), "Köln & more");
    EXPECT_EQ(Picasa->Albums()->Count(), 3);
    EXPECT_EQ(Picasa->SelectedAlbum, nullptr);
    // The sign-in reads the feed under user/default, so the creation is the only request logged
    // under the numeric user id.
    const auto posts = World.Requests("/data/feed/api/user/108840");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["headers"]["content-type"], "application/atom+xml;charset=UTF-8");
    const std::string body = posts[0]["body"];
    testkit::WriteFileBytes(World.Dir.File("album.xml"), body);
    // A bare & from the title would make the XML malformed and xmllint would fail; the umlauts
    // test the encoding in the same way.
    testkit::MustRunTool("xmllint --noout '" + World.Dir.File("album.xml") + "' 2>&1");
    EXPECT_NE(body.find("<gphoto:access>protected</gphoto:access>"), std::string::npos) << body;
    EXPECT_NE(body.find("term=\"http://schemas.google.com/photos/2007#album\""), std::string::npos) << body;
    EXPECT_NE(body.find("xmlns:gphoto=\"http://schemas.google.com/photos/2007\""), std::string::npos) << body;
}

// The file extension decides the content type, in either case of letters, while the isVideo flag
// decides the medium: d.png is sent as image/png but described as a video. A position is left out
// only when both coordinates are 90, so 90 with 10 is written.
TEST_F(SignedInPicasa, UploadsPostTheMediaThenUpdateTheMetadata) {
    auto album = MakeOwned<TcvElement>(nullptr);
    album->SetProp("gphoto:id", Variant(std::string("5001")));
    const struct {
        const char* Name;
        bool IsVideo;
        double Latitude, Longitude;
        const char* Type;
        const char* Medium;
        const char* Position; // nullptr: no position
    } cases[] = {
        {"a.JPG", false, 90, 90, "image/jpeg", "image", nullptr},
        {"b.jpg", false, 90, 10, "image/jpeg", "image", "<gml:pos>90 10</gml:pos>"},
        {"c.mp4", false, 50.5, -0.25, "video/mp4", "video", "<gml:pos>50.5 -0.25</gml:pos>"},
        {"d.png", true, 90, 90, "image/png", "video", nullptr},
    };
    for (const auto& c : cases) {
        std::string photoId;
        // Longitude is passed before latitude, whereas gml:pos has latitude first. The unequal
        // pair 50.5 and -0.25 would reveal a swap.
        Picasa->UploadFile(album.get(), File(c.Name), photoId, c.IsVideo, 0, c.Longitude, c.Latitude,
                           "k1, k2", "sum", "title");
        EXPECT_EQ(photoId, "7001");
        EXPECT_TRUE(Picasa->APIError.Message.empty()) << Picasa->APIError.Message;
        const auto posts = World.Requests("/data/feed/api/user/108840/albumid/5001");
        ASSERT_FALSE(posts.empty());
        const std::string media = posts.back()["body"];
        // rfind with position 0 tests for a prefix, so the body must begin with exactly this text.
        EXPECT_EQ(media.rfind("Media multipart posting\r\n--END_OF_PART\r\n", 0), 0u) << media.substr(0, 80);
        EXPECT_NE(media.find(std::string("Content-Type: ") + c.Type + "\r\n"), std::string::npos) << c.Name;
        // The media post carries the file name as its title, not the "title" passed to UploadFile.
        EXPECT_NE(media.find(std::string("<title>") + c.Name + "</title>"), std::string::npos);
        EXPECT_EQ(posts.back()["headers"]["mime-version"], "1.0");
        EXPECT_EQ(std::string(posts.back()["headers"]["content-type"]).rfind("multipart/related", 0), 0u);

        const auto updates = World.Requests("/data/entry/api/user/108840/albumid/5001/photoid/7001/3");
        ASSERT_FALSE(updates.empty());
        const std::string entry = updates.back()["body"];
        // The header belongs to the multipart post alone and must be gone again by the time the
        // update is sent.
        EXPECT_EQ(updates.back()["headers"].count("mime-version"), 0u);
        EXPECT_NE(entry.find(std::string("medium=\"") + c.Medium + "\""), std::string::npos) << entry;
        if (c.Position)
            EXPECT_NE(entry.find(c.Position), std::string::npos) << entry;
        else
            EXPECT_EQ(entry.find("georss:where"), std::string::npos) << entry;
        EXPECT_NE(entry.find("<media:keywords>k1, k2</media:keywords>"), std::string::npos) << entry;
    }
}

// The photo is already stored when the update fails, so UploadFile returns normally with its id,
// and the failure shows only in APIError. The server's 500 appears in the message, while the code
// stays "0".
TEST_F(SignedInPicasa, AFailedMetadataUpdateKeepsThePhotoIdAndRecordsTheError) {
    World.Set("update", "fail");
    auto album = MakeOwned<TcvElement>(nullptr);
    album->SetProp("gphoto:id", Variant(std::string("5001")));
    std::string photoId;
    Picasa->UploadFile(album.get(), File("e.jpg"), photoId, false, 0, 90, 90, "", "", "t");
    EXPECT_EQ(photoId, "7001");
    EXPECT_EQ(Picasa->APIError.Code, "0");
    EXPECT_NE(Picasa->APIError.Message.find("500"), std::string::npos) << Picasa->APIError.Message;

    // A media post that fails raises, with the error recorded.
    WriteToRegistry("Google", "PicasaEndpoint", Variant(std::string("http://127.0.0.1:1/data/")));
    auto offline = MakeOwned<TPicasaWebAPI>(nullptr);
    ClearAPIError(offline->APIError);
    EXPECT_THROW(offline->UploadFile(album.get(), File("f.jpg"), photoId, false, 0, 90, 90, "", "", "t"),
                 Exception);
    // photoId still held 7001 from the upload above, so an empty value proves that a failed upload
    // clears it.
    EXPECT_EQ(photoId, "");
    EXPECT_FALSE(offline->APIError.Message.empty());
}

} // namespace
} // namespace zf::gtest_google
