#include "transfer/web/zenfolio/zenfolio_api.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/element_tree.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "transfer/web/tests/tls_world.h"

namespace zf {
namespace {

class ZenfolioClient : public ::testing::Test {
protected:
    void SetUp() override {
        WriteToRegistry("Zenfolio", "APIBase", Variant(World.Url("/api/1.6")));
        // Differs from the request address on purpose, so the tests show that the XML namespace
        // and the SOAPAction header come from this setting.
        WriteToRegistry("Zenfolio", "Namespace", Variant(std::string("http://ns.example/api/1.6")));
        Client = Create<TZenfolio>(nullptr);
        Client->UserName = "anna";
        Client->Password = "secret";
        Client->Log = &Log;
    }
    // The client holds a pointer to the fixture's Log, so it is freed here, before the members are
    // destroyed.
    void TearDown() override { Client->Free(); }
    // The path is matched in full, so form calls such as zfapi.asmx/LoadPublicProfile are not
    // among these.
    std::vector<nlohmann::json> Soap() { return World.Requests("/api/1.6/zfapi.asmx"); }
    // The second element of the root group, a gallery. It needs a successful Login, which loads
    // the tree.
    TcvElement* Alps() { return Client->RootGroup()->FindProp("Elements")->Elements()->Items(1); }
    std::string File(const std::string& name) {
        const std::string file = World.Dir.File(name);
        testkit::WriteFileBytes(file, "jpeg bytes");
        return file;
    }

    webtest::TlsWorld World{ZF_ZENFOLIO_SERVER, "Zenfolio"};
    TZenfolio* Client = nullptr;
    TStringList Log;
};

// Request bodies are compared byte for byte, so the indentation and the CRLF line ends are part of
// what is checked.
const char* kHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n"
    "  <soap:Body>\r\n";
const char* kTail = "  </soap:Body>\r\n</soap:Envelope>\r\n";

TEST_F(ZenfolioClient, SignsInOverHTTPSAndReadsTheGroups) {
    // Holds characters that XML reserves, to show that they are escaped, and it is a wrong
    // password, so the sign-in stops after a single SOAP request.
    Client->Password = "a & <b>";
    EXPECT_THROW(Client->Login(), Exception);
    EXPECT_FALSE(Client->LoggedIn);
    const auto first = Soap();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["body"], std::string(kHead) +
                                    "    <AuthenticatePlain xmlns=\"http://ns.example/api/1.6\">\r\n"
                                    "      <loginName>anna</loginName>\r\n"
                                    "      <password>a &amp; &lt;b&gt;</password>\r\n"
                                    "    </AuthenticatePlain>\r\n" + kTail);
    EXPECT_EQ(first[0]["headers"]["soapaction"], "http://ns.example/api/1.6/AuthenticatePlain");

    Client->Password = "secret";
    World.Set("bom", "1");
    ASSERT_TRUE(Client->Login());
    EXPECT_EQ(Client->Token, "ZTOKEN");
    EXPECT_EQ(VarToStr(Client->RootGroup()->GetProp("Title")), "My ZenFolio Home Page");
    EXPECT_TRUE(Client->HasChildren(Client->RootGroup()));
    EXPECT_EQ(VarToStr(Alps()->GetProp("Type")), "Gallery");
    // The second step of signing in is a form post, which already carries the token from the
    // first.
    const auto profile = World.Requests("/api/1.6/zfapi.asmx/LoadPublicProfile");
    ASSERT_EQ(profile.size(), 1u);
    EXPECT_EQ(profile[0]["body"], "loginName=anna");
    EXPECT_EQ(profile[0]["headers"]["x-zenfolio-token"], "ZTOKEN");
    // The password may travel in a request body but must not appear in a request line.
    for (const auto& request : World.Log())
        EXPECT_EQ(std::string(request["line"]).find("secret"), std::string::npos);

    // A plain address is never used.
    WriteToRegistry("Zenfolio", "APIBase", Variant(std::string("http://127.0.0.1:1/api/1.6")));
    EXPECT_THROW(Client->Login(), Exception);
}

TEST_F(ZenfolioClient, FaultsRaiseWithTheStatusOrTheFaultText) {
    // The "fault" switch makes the call answer with status 500, which Login turns into an
    // exception. The "faultok" switch further down delivers a fault text instead, and CreateGroup
    // logs that text and returns null.
    World.Set("fault", "AuthenticatePlain");
    try {
        Client->Login();
        // Without this line the test would pass if Login did not throw.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The Zenfolio Server responded with error code 500\r\n\r\nInternal Server Error");
    }
    World.Set("fault", "");
    ASSERT_TRUE(Client->Login());
    World.Set("faultok", "CreateGroup");
    EXPECT_EQ(Client->CreateGroup(Client->RootGroup(), "x"), nullptr);
    ASSERT_EQ(Log.Count(), 1);
    EXPECT_EQ(Log.Strings(0), "CreateGroup Error: CreateGroup refused");
    EXPECT_EQ(ZenfolioReasonPhrase(414), "Request-URI Too Large");
    EXPECT_EQ(ZenfolioReasonPhrase(299), "Unknown status");
}

TEST_F(ZenfolioClient, CreatesGalleriesAndGroupsWithEscapedTitles) {
    ASSERT_TRUE(Client->Login());
    TcvElement* gallery = Client->CreateGallery(Client->RootGroup(), "Sun & <Sea>");
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->Name(), "PhotoSet");
    EXPECT_EQ(VarToStr(gallery->GetProp("Id")), "20");
    // The title comes back in plain form, while the request below carries it escaped as Sun &amp;
    // &lt;Sea&gt;.
    EXPECT_EQ(VarToStr(gallery->GetProp("Title")), "Sun & <Sea>");
    EXPECT_EQ(Soap().back()["body"], std::string(kHead) +
                                         "    <CreatePhotoSet xmlns=\"http://ns.example/api/1.6\">\r\n"
                                         "      <groupId>1</groupId>\r\n"
                                         "      <type>Gallery</type>\r\n"
                                         "      <updater>\r\n  <Title>Sun &amp; &lt;Sea&gt;</Title>\r\n</updater>\r\n"
                                         "    </CreatePhotoSet>\r\n" + kTail);
    TcvElement* group = Client->CreateGroup(Client->RootGroup(), "Family");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Name(), "Group");
    EXPECT_EQ(VarToStr(group->GetProp("Id")), "30");
    // Under an element without "Elements" the call goes out and nothing comes back.
    auto bare = MakeOwned<TcvElement>(nullptr);
    bare->SetProp("Id", Variant(std::string("9")));
    // Counted beforehand, to prove that the request was sent even though the result is null.
    const size_t sent = Soap().size();
    EXPECT_EQ(Client->CreateGallery(bare.get(), "x"), nullptr);
    EXPECT_EQ(Soap().size(), sent + 1);
}

// An answer past the bound is refused while it arrives, for SOAP calls, form calls and uploads alike: the
// client stops reading long before its end.
TEST_F(ZenfolioClient, AnOversizedAnswerIsCutOffWhileItArrives) {
    // The bound is 4 MiB, 4 * 1024 * 1024 = 4194304 bytes.
    const std::string refusal = "Zenfolio sent an answer larger than 4194304 bytes";
    // Login makes both calls, first the SOAP one and then the form one, so each can be made the
    // oversized one in turn.
    for (const char* method : {"AuthenticatePlain", "LoadPublicProfile"}) {
        SCOPED_TRACE(method);
        World.Get("/_reset");
        World.Set("huge", method);
        try {
            Client->Login();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), refusal);
        }
        // The limit of 24 MiB leaves room above the 4 MiB bound, because bytes waiting in network
        // buffers count as sent before the client has read them.
        EXPECT_LT(std::stoll(World.Get("/_sent")), 24ll << 20) << "of 64 MiB";
    }
    // Clears the switch left by the loop; otherwise this Login would be refused as well.
    World.Get("/_reset");
    ASSERT_TRUE(Client->Login());
    World.Set("huge", "upload");
    std::string id;
    // An upload does not throw: the refusal ends up in the log and the id stays empty.
    Client->UploadPhoto(Alps(), File("p.jpg"), "p", "", "", "", id);
    EXPECT_EQ(id, "");
    EXPECT_EQ(Log.Strings(Log.Count() - 1), "UploadFile Error: " + refusal);
    EXPECT_LT(std::stoll(World.Get("/_sent")), 24ll << 20) << "of 64 MiB";
}

TEST_F(ZenfolioClient, UploadsThenWritesTheTextsCutToTheirLimits) {
    ASSERT_TRUE(Client->Login());
    std::string id;
    // One character over the limit of 200, so the update must carry 200 and the log must mention
    // the cut.
    const std::string title(201, 't');
    // In the keyword text the quotes hold "b c" together, so two keywords result: a, and b c.
    Client->UploadPhoto(Alps(), File("p.jpg"), title, "a & b", "(c)", "a,\"b c\"", id);
    EXPECT_EQ(id, "501");
    const auto uploads = World.Requests("/upload/10");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["query"]["filename"], "p.jpg");
    // The file holds no image data, so the type cannot have come from its bytes.
    EXPECT_EQ(uploads[0]["headers"]["content-type"], "image/jpeg");
    EXPECT_EQ(uploads[0]["body"], "jpeg bytes");
    // The texts go out in a separate call after the upload, which has to supply the photo id
    // first.
    const std::string update = Soap().back()["body"];
    EXPECT_NE(update.find("<photoId>501</photoId>"), std::string::npos) << update;
    EXPECT_NE(update.find("<Title>" + std::string(200, 't') + "</Title>"), std::string::npos) << update;
    EXPECT_NE(update.find("<Caption>a &amp; b</Caption>"), std::string::npos) << update;
    EXPECT_NE(update.find("<Keywords><Keyword>a</Keyword><Keyword>b c</Keyword></Keywords>"), std::string::npos)
        << update;
    ASSERT_EQ(Log.Count(), 1);
    EXPECT_NE(Log.Strings(0).find("title at Zenfolio is truncated"), std::string::npos);

    // A refused update keeps the photo id; a refused upload gives none and sends no update.
    World.Set("faultok", "UpdatePhoto");
    Client->UploadPhoto(Alps(), File("q.jpg"), "q", "", "", "", id);
    EXPECT_EQ(id, "502");
    EXPECT_EQ(Log.Strings(Log.Count() - 1), "UpdatePhoto Error: UpdatePhoto refused");
    // A token the server does not know makes the upload itself fail, so there is no photo to
    // update and the SOAP count stays the same.
    Client->Token = "stale";
    const size_t sent = Soap().size();
    Client->UploadPhoto(Alps(), File("r.jpg"), "r", "", "", "", id);
    EXPECT_EQ(id, "");
    EXPECT_EQ(Soap().size(), sent);
    // A result of 0 from rfind with start 0 means the line begins with this prefix.
    EXPECT_EQ(Log.Strings(Log.Count() - 1).rfind("UploadFile Error: ", 0), 0u);
}

} // namespace
} // namespace zf
