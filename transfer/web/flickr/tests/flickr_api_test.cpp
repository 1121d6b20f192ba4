// The client against the stand-in Flickr: signatures by the rule (held to md5sum and to the stand-in's own
// check), the permission levels, the browser sign-in, uploads and what a broken answer gives.

#include "transfer/web/flickr/flickr_api.h"

#include <gtest/gtest.h>

#include <string>

#include "testkit/temp_dir.h"
#include "transfer/web/flickr/tests/flickr_fixture.h"

namespace zf::flickrtest {
namespace {

std::string QueryValue(const std::string& url, const std::string& name) {
    const size_t at = url.find("&" + name + "=");
    if (at == std::string::npos) return "<none>";
    // The 2 stands for "&" and "=": with "&frob=frob-7" found at 0, the value starts at 6.
    const size_t start = at + name.size() + 2;
    // For the last parameter find gives npos, and npos less start is still longer than the rest,
    // so substr runs to the end.
    return url.substr(start, url.find('&', start) - start);
}

class FlickrClient : public ::testing::Test {
protected:
    FlickrWorld World;
};

TEST_F(FlickrClient, GetTokenSignsTheFrobAndSendsItAfterTheSignature) {
    TFlickr client(kApiKey, kSecret);
    client.Frob = "frob-7";
    // The parameter list is empty, so a frob in the address can only come from client.Frob.
    const std::string url = client.MethodURL("flickr.auth.getToken", fclSign, {});
    // The signed text is the secret followed by names and values in name order, with no
    // separators: ...frobfrob-7methodflickr.auth.getToken.
    const std::string expected =
        ToolMd5(kSecret + "api_key" + kApiKey + "frob" + "frob-7" + "method" + "flickr.auth.getToken");
    EXPECT_EQ(QueryValue(url, "api_sig"), expected);
    // Matching one run of text holds the place of the frob as well as its value.
    EXPECT_NE(url.find("&api_sig=" + expected + "&frob=frob-7"), std::string::npos) << url;
    // Any other method neither signs nor sends the frob.
    const std::string other = client.MethodURL("flickr.auth.getFrob", fclSign, {});
    // client.Frob is still filled in, so it is the method's name that keeps the frob out.
    EXPECT_EQ(QueryValue(other, "frob"), "<none>");
    EXPECT_EQ(QueryValue(other, "api_sig"),
              ToolMd5(kSecret + "api_key" + kApiKey + "method" + "flickr.auth.getFrob"));
}

TEST_F(FlickrClient, SigningFollowsTheLevelAndTheHeldPermission) {
    TFlickr client(kApiKey, kSecret);
    client.Frob = "frob-7";
    client.Token = kToken;
    // Level 2 without a permission goes out unsigned.
    const std::string open = client.MethodURL("flickr.photos.getInfo", fclOptional, {{"photo_id", "5"}});
    // Frob and Token are both held here, so their absence follows from the empty Perms and not
    // from missing data.
    EXPECT_EQ(open.find("api_sig"), std::string::npos);
    EXPECT_EQ(open.find("auth_token"), std::string::npos);
    EXPECT_EQ(open.find("frob"), std::string::npos);
    // An empty value is signed as the bare name and sent with nothing after "=".
    client.Perms = "write";
    const std::string url = client.MethodURL("flickr.photos.setMeta", fclOptional,
                                             {{"photo_id", "5"}, {"title", "A b"}, {"description", ""}});
    // Passed as photo_id, title, description, the parameters are signed in name order among
    // api_key, auth_token and method. The title goes in as the raw "A b", before any encoding for
    // the address.
    EXPECT_EQ(QueryValue(url, "api_sig"),
              ToolMd5(kSecret + "api_key" + kApiKey + "auth_token" + kToken + "description" + "method" +
                      "flickr.photos.setMeta" + "photo_id5" + "titleA b"));
    // "&description=" has 13 characters. The size is checked first, since size() - 13 would wrap
    // round for a shorter address and compare would throw.
    EXPECT_TRUE(url.size() > 13 && url.compare(url.size() - 13, 13, "&description=") == 0) << url;

    // Pairs a required level with a held permission. A higher permission covers a lower level
    // ("delete" serves fclWrite), and fclSign needs none.
    struct Case {
        TFlickrCallLevel Level;
        const char* Perms;
        const char* Suffix;  // nullptr: allowed
    } cases[] = {{fclRead, "", " (read required)"},      {fclRead, "read", nullptr},
                 {fclWrite, "read", " (write required)"}, {fclWrite, "delete", nullptr},
                 {fclDelete, "write", " (delete required)"}, {fclDelete, "delete", nullptr},
                 {fclSign, "", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Level) + c.Perms);
        client.Perms = c.Perms;
        // The handler for EFlickrError stands before the one for Exception, so that a refusal of
        // the wrong kind is told apart.
        try {
            client.MethodURL("flickr.photos.delete", c.Level, {});
            EXPECT_EQ(c.Suffix, nullptr);
        } catch (const EFlickrError&) {
            ADD_FAILURE() << "a missing permission is a plain exception";
        } catch (const Exception& e) {
            // Must be an ASSERT: the next line appends Suffix to a string, which is undefined for
            // a null pointer.
            ASSERT_NE(c.Suffix, nullptr);
            EXPECT_EQ(e.Message(), std::string("Not enough permissions to run flickr.photos.delete") + c.Suffix);
        }
    }
}

TEST_F(FlickrClient, CallsAreAcceptedByTheStandInAndRefusedWithoutPermission) {
    World.Get("/_seed?photos=1");
    auto client = World.SignedClient("read");
    EXPECT_THROW(client->PhotosDelete("1001"), Exception);
    // The log is empty even after the seeding request, so the refusal came from the client before
    // anything was sent.
    EXPECT_TRUE(World.Log().empty());
    client->Perms = "delete";
    TFlickrPhoto photo(client.get());
    photo.ID = "1001";
    EXPECT_EQ(photo.GetTitle(), "p1001");
    // An "&" left unescaped would end the title early, and the umlauts must reach the server as
    // the same bytes that were signed.
    EXPECT_TRUE(client->PhotosSetMeta("1001", "Grüße & more", ""));
    EXPECT_EQ(World.State()["photos"]["1001"]["title"], "Grüße & more");
    // The order is accuracy, longitude, latitude. Three different values make a swap visible
    // below.
    client->PhotosGeoSetLocation("1001", 16, 8.5, 47.25);
    const auto geo = World.Calls("flickr.photos.geo.setLocation");
    ASSERT_EQ(geo.size(), 1u);
    EXPECT_EQ(geo[0]["query"]["lat"], "47.25");
    EXPECT_EQ(geo[0]["query"]["lon"], "8.5");
    EXPECT_EQ(geo[0]["query"]["accuracy"], "16");
    EXPECT_TRUE(client->PhotosDelete("1001"));
    EXPECT_TRUE(World.State()["photos"].empty());
    // The permission is there now, so this error is the server's answer about a photo already
    // gone, not the plain exception from above.
    EXPECT_THROW(client->PhotosDelete("1001"), EFlickrError);
    EXPECT_EQ(client->LastError.Code, "1");
}

TEST_F(FlickrClient, FailureAnswersAndBrokenRequestsRaise) {
    auto client = World.SignedClient();
    try {
        // This call has to succeed first, to show that the request is good before "fail" is
        // switched on.
        client->PhotosetsGetList("77@N00");
        World.Set("fail", "flickr.photosets.getList");
        client->PhotosetsGetList("77@N00");
        ADD_FAILURE() << "no error";
    } catch (const EFlickrError& e) {
        EXPECT_EQ(e.Message(), "99=Insufficient permissions");
        EXPECT_EQ(client->LastError.Code, "99");
    }
    // Without this the loop could pass on the 99 answer instead of on the broken ones.
    World.Set("fail", "");
    for (const char* mode : {"500", "close", "html", "empty"}) {
        SCOPED_TRACE(mode);
        World.Set("break", "flickr.photosets.getList");
        World.Set("mode", mode);
        EXPECT_THROW(client->PhotosetsGetList("77@N00"), EFlickrError);
        EXPECT_FALSE(client->LastError.Message.empty());
        World.Set("break", "upload");
        const std::string file = World.Dir.File("a.jpg");
        testkit::WriteFileBytes(file, "jpeg");
        EXPECT_THROW(client->UploadFile(file, "", "", "", true, false, false, 1, 1, false), EFlickrError);
    }
}

TEST_F(FlickrClient, UploadsAreSignedAndClearPublicForFriendsAndFamily) {
    auto client = World.SignedClient();
    const std::string file = World.Dir.File("lake.jpg");
    testkit::WriteFileBytes(file, "jpeg bytes");
    struct Case {
        bool Public, Friend, Family, Hidden;
        const char* IsPublic;
        const char* HiddenText;
    } cases[] = {{true, false, false, false, "1", "1"},
                 {true, true, false, true, "0", "2"},
                 {true, false, true, false, "0", "1"}};
    for (const Case& c : cases) {
        auto photo = client->UploadFile(file, "Lake", "At dawn", "blue \"big lake\"", c.Public, c.Friend, c.Family,
                                        2, 1, c.Hidden);
        ASSERT_TRUE(photo);
        // The stand-in answers only a good signature with an id.
        EXPECT_FALSE(photo->ID.empty());
        // The log grows with each turn of the loop, so the last entry is this turn's upload.
        const auto upload = World.Requests("/services/upload/").back();
        EXPECT_EQ(upload["fields"]["is_public"], c.IsPublic);
        EXPECT_EQ(upload["fields"]["hidden"], c.HiddenText);
        EXPECT_EQ(upload["fields"]["safety_level"], "2");
        EXPECT_EQ(upload["file"]["filename"], "lake.jpg");
        EXPECT_EQ(upload["file"]["size"], 10);
        // The order of the form fields is fixed: the signature first, the file last. It is not the
        // name order used for signing.
        const std::vector<std::string> order = {"api_sig",   "api_key",   "auth_token",   "title",
                                                "description", "tags",    "is_friend",    "is_public",
                                                "is_family", "safety_level", "content_type", "hidden", "photo"};
        EXPECT_EQ(upload["order"].get<std::vector<std::string>>(), order);
    }
    // The signature is made with this secret, so it no longer matches and the server answers 96.
    client->SharedSecret = "wrong";
    EXPECT_THROW(client->UploadFile(file, "", "", "", true, false, false, 1, 1, false), EFlickrError);
    EXPECT_EQ(client->LastError.Code, "96");
}

TEST_F(FlickrClient, SignInGoesThroughTheBrowserOnceAndKeepsAStrongerToken) {
    TFlickr client(kApiKey, kSecret);
    World.Answers = {"ok"};
    // Level 2 asks for "delete", as the address below shows, and level 1 for "write".
    ASSERT_TRUE(client.Authenticate("", 2));
    EXPECT_EQ(client.Token, kToken);
    EXPECT_EQ(client.Perms, "delete");
    EXPECT_EQ(client.UserNSID, "77@N00");
    EXPECT_EQ(client.FullName, "Anna A");
    const auto opened = World.OpenedNow();
    ASSERT_EQ(opened.size(), 1u);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(opened[0].rfind(World.Server.Url("/services/auth/?api_key=" + kApiKey + "&perms=delete&frob="), 0),
              0u);
    // The frob is handed out during the sign-in, so it is read back from the address to recompute
    // the signature.
    const std::string frob = QueryValue(opened[0], "frob");
    EXPECT_EQ(QueryValue(opened[0], "api_sig"),
              ToolMd5(kSecret + "api_key" + kApiKey + "frob" + frob + "perms" + "delete"));

    // A stored token with "delete" satisfies "write": no browser.
    ASSERT_TRUE(client.Authenticate(kToken, 1));
    EXPECT_EQ(World.OpenedNow().size(), 1u);
    // A "write" token is dropped when "delete" is asked for; cancelling the browser leaves it signed out.
    World.Set("perms", "write");
    // The one "ok" is used up, and a sign-in without an answer counts as cancelled: false, not an
    // exception.
    EXPECT_FALSE(client.Authenticate(kToken, 2));
    // The browser starts on its own; a cancelled sign-in does not wait for it.
    EXPECT_EQ(World.Opened(2).size(), 2u);
    EXPECT_TRUE(client.Token.empty());
    // A refused frob signs nobody in and passes the error on.
    World.Answers = {"ok"};
    World.Set("grant", "no");
    EXPECT_THROW(client.Authenticate("", 0), EFlickrError);
    EXPECT_TRUE(client.Token.empty());
    EXPECT_TRUE(client.Perms.empty());
    // The secret never travels.
    EXPECT_EQ(World.Get("/_log").find(kSecret), std::string::npos);
}

TEST_F(FlickrClient, NumbersGoOutInTheGeneralFormat) {
    EXPECT_EQ(FlickrFloatText(47.25), "47.25");
    EXPECT_EQ(FlickrFloatText(-122.419415), "-122.419415");
    // One third shows the limit of fifteen digits, while 47.25 above shows that no zeros are
    // padded on.
    EXPECT_EQ(FlickrFloatText(1.0 / 3.0), "0.333333333333333");
}

} // namespace
} // namespace zf::flickrtest
