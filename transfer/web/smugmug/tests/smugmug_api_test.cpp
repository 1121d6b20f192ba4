#include "transfer/web/smugmug/smugmug_api.h"

#include <gtest/gtest.h>

#include <string>

#include "rtl/exceptions.h"
#include "testkit/run_tool.h"
#include "transfer/web/smugmug/tests/smugmug_fixture.h"

namespace zf::smtest {
namespace {

// GoogleTest builds a new fixture for each test, so no session, list or recorded request carries
// over from one to the next.
class SmugMugClient : public ::testing::Test {
protected:
    // The ASSERT inside ends only this helper, not the calling test. It sets the password again,
    // so it also works after a failed login.
    void SignIn() {
        Client.APIKey = kAPIKey;
        // The plus sign is deliberate: sent unencoded in a form body it would be read back as a
        // space.
        Client.EMail = "anna+pics@example.org";
        Client.Password = "secret";
        ASSERT_TRUE(Client.Login());
    }
    std::string File(const std::string& name, const std::string& content) {
        const std::string file = World.Dir.File(name);
        testkit::WriteFileBytes(file, content);
        return file;
    }

    SmugMugWorld World;
    TSmugMugService Client;
};

TEST_F(SmugMugClient, SignsInWithThePasswordOnlyInTheBodyOfAnHTTPSPost) {
    SignIn();
    EXPECT_EQ(Client.Auth->SessionID, "S-1");
    EXPECT_EQ(Client.Auth->UserID, "7");
    EXPECT_EQ(Client.Auth->NickName, "anna");
    EXPECT_EQ(Client.Auth->AccountType, "Pro");
    EXPECT_EQ(Client.Auth->FileSizeLimit, 24000000);
    const auto calls = World.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["method"], "POST");
    EXPECT_EQ(calls[0]["fields"]["method"], "smugmug.login.withPassword");
    EXPECT_EQ(calls[0]["fields"]["APIKey"], kAPIKey);
    EXPECT_EQ(calls[0]["fields"]["EmailAddress"], "anna+pics@example.org");
    EXPECT_EQ(calls[0]["fields"]["Password"], "secret");
    // The password must be in the body's fields but neither in the request line nor in the trace.
    EXPECT_EQ(std::string(calls[0]["line"]).find("secret"), std::string::npos);
    EXPECT_EQ(World.Trace.DataString().find("secret"), std::string::npos);

    // A plain address is never used for the service.
    WriteToRegistry("SmugMug", "APIEndpoint", Variant(std::string("http://127.0.0.1:1/rest/")));
    EXPECT_THROW(Client.Login(), Exception);
}

TEST_F(SmugMugClient, ValuesArePercentEncodedAndTheTitleStartsUpperCase) {
    SignIn();
    TSMAlbum* album = Client.CreateAlbum("tour & d\xC3\xA9tour", "one+two", 21, 2);
    // The album object keeps the title as it was given; only the value sent to the service gets
    // the capital, as the check of the Title field below shows.
    EXPECT_EQ(album->Title, "tour & d\xC3\xA9tour");
    EXPECT_EQ(album->AlbumID, "203");
    // GetAlbums was not called, so the list holds just the new album.
    EXPECT_EQ(Client.Albums->List->Count(), 1);
    const nlohmann::json create = World.Calls().back();
    EXPECT_EQ(create["fields"]["Title"], "Tour & d\xC3\xA9tour");
    EXPECT_EQ(create["fields"]["Description"], "one+two");
    EXPECT_EQ(create["fields"]["CategoryID"], "2");
    EXPECT_EQ(create["fields"]["SubCategoryID"], "21");
    const std::string body = create["body"];
    // The raw body is checked as well as the decoded fields: a space becomes %20, the ampersand
    // %26, and the two UTF-8 bytes of the accented letter %C3%A9. The closing ampersand in the
    // pattern proves that the value ends there.
    EXPECT_NE(body.find("Title=Tour%20%26%20d%C3%A9tour&"), std::string::npos) << body;
    EXPECT_NE(body.find("Description=one%2Btwo&"), std::string::npos) << body;
    // A title that starts with a letter beyond ASCII goes as it is.
    Client.CreateAlbum("\xC3\xA9t\xC3\xA9", "", 0, 0);
    EXPECT_EQ(World.Calls().back()["fields"]["Title"], "\xC3\xA9t\xC3\xA9");
}

TEST_F(SmugMugClient, ReadsAlbumsCategoriesAndSubCategories) {
    SignIn();
    ASSERT_TRUE(Client.GetAlbums());
    TSMAlbums* albums = Client.Albums->List;
    ASSERT_EQ(albums->Count(), 3);
    EXPECT_EQ(albums->Items(0)->Category, "Homepage");
    EXPECT_EQ(albums->Items(1)->AlbumID, "102");
    EXPECT_EQ(albums->Items(1)->Title, "Paris");
    EXPECT_EQ(albums->Items(1)->CategoryID, 2);
    EXPECT_EQ(albums->Items(1)->SubCategoryID, 21);
    EXPECT_EQ(albums->Items(1)->SubCategory, "France");
    EXPECT_EQ(albums->Items(2)->SubCategoryID, 0);
    ASSERT_TRUE(Client.GetCategories());
    TSMCategories* categories = Client.Categories->List;
    ASSERT_EQ(categories->Count(), 2);
    EXPECT_EQ(categories->Items(0)->CategoryNiceName, "Travel") << "no NiceName: the name";
    EXPECT_EQ(categories->Items(1)->CategoryNiceName, "Home");
    EXPECT_EQ(categories->Items(1)->CategoryType, "SmugMug");
    ASSERT_TRUE(Client.GetSubCategories(2));
    ASSERT_EQ(Client.SubCategories->List->Count(), 1);
    EXPECT_EQ(Client.SubCategories->List->Items(0)->SubCategoryName, "France");
    EXPECT_EQ(World.Calls().back()["fields"]["CategoryID"], "2");
    ASSERT_TRUE(Client.GetSubCategories(1));
    // The count falls from 1 to 0, which shows that a new answer replaces the earlier list instead
    // of adding to it.
    EXPECT_EQ(Client.SubCategories->List->Count(), 0);
}

TEST_F(SmugMugClient, UploadsCarryByteCountMD5AndOnlyTheGivenPosition) {
    SignIn();
    TSMAlbum album;
    album.AlbumID = "102";
    // The uploads below pass a null album, so the client falls back to this one. It is not owned
    // and lives on the stack.
    Client.SelectedAlbum = &album;
    // A latitude or longitude of 90 stands for no value, and so does an altitude of 0. A position
    // of 0, 0 is real and is sent, and each coordinate is judged alone: 90 with 10 sends only the
    // longitude.
    const struct {
        double Latitude, Longitude, Altitude;
        const char* Expected; // Latitude|Longitude|Altitude, "-" for a field not sent
    } cases[] = {
        {90, 90, 0, "-|-|-"},
        {0, 0, 0, "0|0|-"},
        {50.5, -0.25, 12.75, "50.5|-0.25|12.75"},
        {90, 10, 0, "-|10|-"},
    };
    for (const auto& c : cases) {
        std::string imageID;
        Client.UploadImage(File("empty.jpg", ""), nullptr, "T", "C", "\"x\"", nullptr, c.Latitude, c.Longitude,
                           c.Altitude, imageID);
        EXPECT_FALSE(imageID.empty());
        const nlohmann::json fields = World.Uploads().back()["fields"];
        EXPECT_EQ(fields["ByteCount"], "0");
        // This is the MD5 of empty input, matching the ByteCount of 0.
        EXPECT_EQ(fields["MD5Sum"], "d41d8cd98f00b204e9800998ecf8427e");
        EXPECT_EQ(fields["SessionID"], "S-1");
        EXPECT_EQ(fields["AlbumID"], "102");
        EXPECT_EQ(fields["Hidden"], "false");
        EXPECT_EQ(fields["ResponseType"], "REST");
        EXPECT_EQ(fields["filename"]["filename"], "empty.jpg");
        std::string seen;
        for (const char* name : {"Latitude", "Longitude", "Altitude"})
            seen += (seen.empty() ? "" : "|") + (fields.contains(name) ? std::string(fields[name]) : std::string("-"));
        EXPECT_EQ(seen, c.Expected);
    }
    const std::string content = "some picture bytes";
    std::string imageID;
    Client.Hidden = true;
    TSmugMugImage image(&Client);
    Client.UploadImage(File("a.jpg", content), nullptr, "T", "C", "", &image, 90, 90, 0, imageID);
    EXPECT_EQ(imageID, image.ImageID);
    EXPECT_EQ(image.Key, "k5");
    const nlohmann::json fields = World.Uploads().back()["fields"];
    EXPECT_EQ(fields["ByteCount"], std::to_string(content.size()));
    // The expected sum comes from the md5sum tool, independent of the client's own code. The
    // content must hold no single quote, as it is quoted that way for the shell; substr drops the
    // line end.
    EXPECT_EQ(fields["MD5Sum"], testkit::MustRunTool("printf '%s' '" + content + "' | md5sum | cut -c1-32").substr(0, 32));
    EXPECT_EQ(fields["Hidden"], "true");

    // No album or no file: nothing is sent.
    const size_t sent = World.Uploads().size();
    Client.UploadImage(World.Dir.File("missing.jpg"), nullptr, "", "", "", nullptr, 90, 90, 0, imageID);
    Client.SelectedAlbum = nullptr;
    Client.UploadImage(File("b.jpg", "b"), nullptr, "", "", "", nullptr, 90, 90, 0, imageID);
    // The ID of the earlier upload must not survive a call that sent nothing, or it would pass for
    // a new one.
    EXPECT_EQ(imageID, "");
    EXPECT_EQ(World.Uploads().size(), sent);
}

TEST_F(SmugMugClient, FailuresRaiseWithTheServicesError) {
    Client.Password = "wrong";
    // A refusal reported inside the answer raises EFlickrError and fills LastError, unlike the
    // HTTP status failure further down, whose message carries the status and the answer's text.
    EXPECT_THROW(Client.Login(), EFlickrError);
    EXPECT_EQ(Client.LastError.Code, "1");
    EXPECT_EQ(Client.LastError.Message, "invalid login");
    SignIn();
    World.Set("status", "500");
    try {
        Client.GetAlbums();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Server returned error 500\r\nrefused");
    }
    // Ends the 500 answers, so that the next failure comes from the refused method alone.
    World.Set("status", "");
    World.Set("fail", "smugmug.albums.create");
    // Taken before the call, so the last check compares the list with its state before the
    // refusal.
    const int albums = Client.Albums->List->Count();
    try {
        Client.CreateAlbum("x", "", 0, 0);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "fail");
    }
    EXPECT_EQ(Client.Albums->List->Count(), albums) << "a refused album leaves no entry";
}

} // namespace
} // namespace zf::smtest
