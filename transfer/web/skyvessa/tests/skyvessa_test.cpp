#include "transfer/web/skyvessa/skyvessa_api.h"
#include "transfer/web/skyvessa/skyvessa_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/element_tree.h"
#include "framework/tests/normal_priority_workers.h"
#include "rtl/exceptions.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/tests/bounded_wait.h"
#include "testkit/run_tool.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/profile_values.h"
#include "transfer/web/skyvessa/tests/skyvessa_fixture.h"

namespace zf::svtest {
namespace {

// Tests of TSkyvessa without the queue. World is a member, so it has already stored the server's
// address in the settings when SetUp creates the client, and it outlives the client freed in
// TearDown.
class SkyvessaClient : public ::testing::Test {
protected:
    void SetUp() override {
        Client = Create<TSkyvessa>(nullptr);
        Client->SetAppID("A");
        Client->UserEMail = "anna@example.org";
        Client->Password = "secret";
    }
    void TearDown() override { Client->Free(); }

    SkyvessaWorld World;
    TSkyvessa* Client = nullptr;
};

// One Login makes two calls: "login" brings the session, and "loginValidateSession" sends its id
// "SES" back.
TEST_F(SkyvessaClient, SignsInAndValidatesTheSession) {
    ASSERT_TRUE(Client->Login());
    EXPECT_EQ(Client->API()->UserToken, "TOK");
    EXPECT_EQ(Client->API()->UserGUID, "G-1");
    EXPECT_EQ(Client->API()->UserFullName, "Anna");
    EXPECT_EQ(VarToStr(Client->API()->SysSettings()->GetProp("quota")), "5");
    const auto login = World.Calls("login");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0]["request"]["password"][0]["#"], "secret");
    // The password may travel in the request's body only, not in the request line, where logs
    // could keep it.
    EXPECT_EQ(std::string(login[0]["line"]).find("secret"), std::string::npos);
    EXPECT_EQ(World.Calls("loginValidateSession")[0]["request"]["sessionid"][0]["#"], "SES");

    Client->Password = "wrong";
    EXPECT_FALSE(Client->Login());
    EXPECT_EQ(Client->ErrorText(), "wrong password");
    // An empty application id raises, unlike a wrong password, which gives false and a text.
    Client->SetAppID("");
    EXPECT_THROW(Client->Login(), Exception);
}

TEST_F(SkyvessaClient, RefusalsKeepTheirTextAndRaiseWithoutAnErrorHandler) {
    World.Set("status", "login:404");
    EXPECT_FALSE(Client->Login());
    const std::string text = Client->ErrorText();
    // Searching backwards from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(text.rfind("Not Found\r\n\r\n", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with(" [error code: 404]")) << text;

    // The bare API has no OnError here, so the same failure raises instead of returning false, yet
    // its text must still be kept.
    auto api = MakeOwned<TSkyvessaAPI>(nullptr);
    api->AppID = "A";
    EXPECT_THROW(api->Login("anna@example.org", "secret"), Exception);
    EXPECT_TRUE(api->ErrorText.ends_with(" [error code: 404]"));
    // An unknown action sends nothing and leaves the reply as it was.
    auto reply = MakeOwned<TcvElement>(nullptr);
    reply->SetProp("kept", Variant(1));
    const size_t before = World.Log().size();
    // Actions are matched by case: "PUBLIC" is known, "public" is not. An equal log size proves
    // that no request went out.
    api->SelectedAction("G", "\\A\\", nullptr, nullptr, nullptr, "public", reply.get());
    EXPECT_EQ(World.Log().size(), before);
    EXPECT_EQ(VarToStr(reply->GetProp("kept")), "1");
}

// An answer past the bound is refused while it arrives: the client stops reading long before its end.
TEST_F(SkyvessaClient, AnOversizedAnswerIsCutOffWhileItArrives) {
    World.Set("huge", "login");
    EXPECT_FALSE(Client->Login());
    EXPECT_EQ(Client->ErrorText(), "Skyvessa sent an answer larger than " + std::to_string(kMaxSkyvessaAnswer) +
                                       " bytes");
    // The bound for the client is 4 MiB, but the server also counts bytes that are still in
    // network buffers. The limit of 24 MiB leaves room for these and still shows that most of the
    // 64 MiB was not sent.
    EXPECT_LT(std::stoll(World.Get("/_sent")), 24ll << 20) << "of 64 MiB";
    World.Set("huge", "");
    // The same client must work again after an answer was cut off.
    EXPECT_TRUE(Client->Login());
}

TEST_F(SkyvessaClient, FoldersFilesAndTheNameTheServiceGave) {
    ASSERT_TRUE(Client->Login());
    // The three calls show that the first answer comes from the server's state: absent, created,
    // present.
    EXPECT_FALSE(Client->FolderExists("", "A"));
    EXPECT_TRUE(Client->CreateFolder("", "A"));
    EXPECT_TRUE(Client->FolderExists("", "A"));
    EXPECT_TRUE(Client->SetFilePublic("\\A\\", "x.jpg", false));
    const nlohmann::json request = World.Calls("publicSelected").back()["request"];
    EXPECT_EQ(request["@"]["folder"], "\\A\\");
    // The flag false travels as the text "0".
    EXPECT_EQ(request["public"][0]["#"], "0");
    EXPECT_EQ(request["files"][0]["file"][0]["#"], "x.jpg");
    EXPECT_TRUE(request.contains("folders")) << "an empty folder list goes too";

    const std::string file = World.Dir.File("p.jpg");
    testkit::WriteFileBytes(file, "jpeg");
    std::string remote;
    ASSERT_TRUE(Client->UploadFile("\\A\\", file, "", remote));
    EXPECT_EQ(remote, "p.jpg");
    // With this switch the server stores the file under another name, so the second upload must
    // return "server_p.jpg" and not the local name.
    World.Set("rename", "1");
    ASSERT_TRUE(Client->UploadFile("\\A\\", file, "", remote));
    EXPECT_EQ(remote, "server_p.jpg");
    const nlohmann::json upload = World.Calls("upload").back();
    EXPECT_EQ(upload["fields"]["UserGUID"], "G-1");
    EXPECT_EQ(upload["fields"]["StreamData"]["data"], "jpeg");
    EXPECT_EQ(upload["request"]["on_exists"][0]["#"], "overwrite");
    // A missing local file gives false rather than an exception.
    EXPECT_FALSE(Client->UploadFile("\\A\\", World.Dir.File("none.jpg"), "", remote));
}

TEST(SkyvessaFolder, TheApplicationFolderHasOneBackslashOnEachSide) {
    EXPECT_EQ(SkyvessaAppFolder("A"), "\\A\\");
    EXPECT_EQ(SkyvessaAppFolder("\\A\\"), "\\A\\");
    EXPECT_EQ(SkyvessaAppFolder("\\A"), "\\A\\");
}

// Tests of the service with its queue. The account step is replaced, so no dialog opens: it notes
// who asked in Asked and hands out Password, where an empty Password plays the user who cancels.
class SkyvessaTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before InitSkyvessaService, so that the setting is in place when the service is
        // made.
        WriteToRegistry("MailPrefs", "TransferThreads", Variant(2));
        InitSkyvessaService();
        Service = SkyvessaService;
        threadtest::AtNormalPriority(Service);
        Service->AppID = "A";
        SetAccountStep([this](TcvElement*, const std::string& service, std::string& user, std::string& password) {
            Asked.push_back(service);
            user = "anna@example.org";
            password = Password;
            return !Password.empty();
        });
    }
    void TearDown() override {
        // The step captures this fixture and must be gone before the fixture is.
        SetAccountStep(nullptr);
        DoneSkyvessaService();
    }
    bool Idle() {
        return threadtest::WaitUntil(
            [&] {
                // All three must be zero at once: nothing queued, nothing pending and no worker
                // alive. Between the checks CheckSynchronize runs the calls that workers have left
                // for the main thread, which would otherwise wait there.
                return Service->QueueSize() == 0 && Service->PendingCount() == 0 && Service->LiveThreadCount() == 0;
            },
            [] { CheckSynchronize(5); });
    }
    void Send(const std::string& name, const std::string& album) {
        const std::string file = World.Dir.File(name);
        testkit::WriteFileBytes(file, "jpeg " + name);
        auto item = MakeOwned<TTransferItem>(nullptr);
        item->SetFile(file, nullptr, false);
        item->SetTitle("Title");
        item->SetCopyright("(c) Anna");
        item->Tags()->Add("sea");
        // The space in this tag makes CommaText quote it, which the upload test checks.
        item->Tags()->Add("sun set");
        if (!album.empty()) item->Settings()->SetProp("AlbumName", Variant(album));
        Service->AddItem(item.get());
    }

    SkyvessaWorld World;
    TSkyvessaService* Service = nullptr;
    std::vector<std::string> Asked;
    std::string Password = "secret";
};

TEST_F(SkyvessaTransfer, UploadsIntoTheAlbumFolderMadePublicFirst) {
    ASSERT_TRUE(Service->Authenticate(nullptr));
    EXPECT_EQ(Asked, std::vector<std::string>{"Skyvessa"});
    EXPECT_EQ(Service->Title(), "Skyvessa");
    // The application's folder was made and published at sign-in.
    ASSERT_EQ(World.Calls("createFolder").size(), 1u);
    EXPECT_EQ(World.Calls("createFolder")[0]["request"]["folder"][0]["#"], "A");

    World.Set("rename", "1");
    Send("p.jpg", "Trip");
    ASSERT_TRUE(Idle());
    const auto creates = World.Calls("createFolder");
    // One folder comes from the sign-in and one from the album.
    ASSERT_EQ(creates.size(), 2u);
    EXPECT_EQ(creates[1]["request"]["rootfolder"][0]["#"], "\\A\\");
    EXPECT_EQ(creates[1]["request"]["folder"][0]["#"], "Trip");
    const auto uploads = World.Calls("upload");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["fields"]["folder"], "\\A\\Trip\\");
    const auto publics = World.Calls("publicSelected");
    // In order: the application's folder, the album folder and the picture. The last uses the
    // renamed file, as does the custom data below.
    ASSERT_EQ(publics.size(), 3u);
    EXPECT_EQ(publics[2]["request"]["files"][0]["file"][0]["#"], "server_p.jpg");
    const nlohmann::json custom = World.Calls("addCustomDataSelected").at(0)["request"];
    EXPECT_EQ(custom["files"][0]["file"][0]["#"], "server_p.jpg");
    EXPECT_EQ(custom["properties"][0]["Title"][0]["#"], "Title");
    EXPECT_EQ(custom["properties"][0]["Copyright"][0]["#"], "(c) Anna");
    EXPECT_EQ(custom["properties"][0]["Tags"][0]["#"], "sea,\"sun set\"");
    EXPECT_TRUE(World.Messages.empty()) << World.AllMessages();
}

TEST_F(SkyvessaTransfer, RefusalsOfTheServiceShowInTheQueue) {
    ASSERT_TRUE(Service->Authenticate(nullptr));
    // Key and Value are the server's switch, Shown the text expected in the messages. The first
    // case has no introduction of its own, because TransferFile takes the client's text as it is
    // after AddCustomData. The login case works after a successful Authenticate because the
    // handler signs in again for each item.
    const struct {
        const char* Key;
        const char* Value;
        const char* Shown;
    } cases[] = {
        {"fail", "addCustomDataSelected", "addCustomDataSelected refused"},
        {"fail", "login", "Skyvessa refused the sign-in: login refused"},
        {"refuse", "1", "Skyvessa refused the folder Trip"},
        {"fail", "upload", "Skyvessa refused the upload of p.jpg: upload refused"},
    };
    for (const auto& c : cases) {
        // Each case starts from a reset server and an empty message list, so that a text found
        // belongs to this case.
        World.Get("/_reset");
        World.Messages.clear();
        World.Set(c.Key, c.Value);
        Send("p.jpg", "Trip");
        ASSERT_TRUE(Idle());
        EXPECT_NE(World.AllMessages().find(c.Shown), std::string::npos) << c.Shown << "\n" << World.AllMessages();
    }
}

TEST_F(SkyvessaTransfer, APersistentClientAsksNothingAndSignsInNoMore) {
    ASSERT_TRUE(Service->Authenticate(nullptr));
    TSkyvessa* client = Service->Client();
    // The counts are taken before the second Authenticate and must not grow. This holds only while
    // the service keeps persistent transfers; otherwise it would build a new client and sign in
    // again.
    const int logins = World.Logins();
    const size_t folders = World.Calls("folderExists").size();
    ASSERT_TRUE(Service->Authenticate(nullptr));
    EXPECT_EQ(Service->Client(), client);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(World.Logins(), logins);
    EXPECT_EQ(World.Calls("folderExists").size(), folders);
}

// Covers the three ways a sign-in can fail: cancelled, refused and raised. Each must end with the
// client removed, or a later persistent Authenticate would take the failed one for signed in.
TEST_F(SkyvessaTransfer, ACancelledOrRefusedSignInLeavesNoClient) {
    Password.clear();
    EXPECT_FALSE(Service->Authenticate(nullptr));
    EXPECT_EQ(Service->Client(), nullptr);
    Password = "wrong";
    EXPECT_FALSE(Service->Authenticate(nullptr));
    EXPECT_EQ(Service->Client(), nullptr);
    Password = "secret";
    Service->AppID.clear();
    EXPECT_THROW(Service->Authenticate(nullptr), Exception);
    EXPECT_EQ(Service->Client(), nullptr);
}

} // namespace
} // namespace zf::svtest
