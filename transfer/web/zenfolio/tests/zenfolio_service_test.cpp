#include "transfer/web/zenfolio/zenfolio_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/element_tree.h"
#include "framework/tests/normal_priority_workers.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/tests/bounded_wait.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/profile_values.h"
#include "transfer/web/tests/tls_world.h"
#include "transfer/web/zenfolio/zenfolio_api.h"

namespace zf {
namespace {

class ZenfolioTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        WriteToRegistry("Zenfolio", "APIBase", Variant(World.Url("/api/1.6")));
        WriteToRegistry("MailPrefs", "TransferThreads", Variant(2));
        InitZenfolioService();
        Service = ZenfolioService;
        threadtest::AtNormalPriority(Service);
        SetAccountStep([this](TcvElement*, const std::string& service, std::string& user, std::string& password) {
            Asked.push_back(service);
            user = "anna";
            password = "secret";
            return true;
        });
        // With Choose false the dialog counts as cancelled. Otherwise it picks the second element
        // of the root group, whose id is 10.
        SetZenfolioPhotoSetChooser([this](TZenfolio* client) -> TcvElement* {
            ++DialogShown;
            if (!Choose) return nullptr;
            return client->RootGroup()->FindProp("Elements")->Elements()->Items(1);
        });
        // Turns Choose on before answering, so a dialog shown again after a yes succeeds instead
        // of asking forever.
        SetZenfolioRetryQuestion([this] {
            ++Retries;
            Choose = true;
            return RetryAnswer;
        });
    }
    // The callbacks point into this fixture and are removed before it goes away.
    void TearDown() override {
        SetZenfolioRetryQuestion(nullptr);
        SetZenfolioPhotoSetChooser(nullptr);
        SetAccountStep(nullptr);
        DoneZenfolioService();
    }
    // For this service the stored AlbumID is a whole upload address, not a number. A null askAlbum
    // or an empty albumId leaves that property out.
    TcvElement* Settings(const char* askAlbum, const std::string& albumId) {
        SettingsElement = MakeOwned<TcvElement>(nullptr);
        SettingsElement->SetProp("Authenticated", Variant(true));
        if (askAlbum) SettingsElement->SetProp("AskAlbum", Variant(std::string(askAlbum) == "true"));
        if (!albumId.empty()) SettingsElement->SetProp("AlbumID", Variant(albumId));
        return SettingsElement.get();
    }
    // CheckSynchronize runs between the checks because workers may be waiting for the main thread,
    // which this wait occupies.
    bool Idle() {
        return threadtest::WaitUntil(
            [&] {
                return Service->QueueSize() == 0 && Service->PendingCount() == 0 && Service->LiveThreadCount() == 0;
            },
            [] { CheckSynchronize(5); });
    }
    void Send(const std::string& name) {
        const std::string file = World.Dir.File(name);
        testkit::WriteFileBytes(file, "jpeg " + name);
        auto item = MakeOwned<TTransferItem>(nullptr);
        item->SetFile(file, nullptr, false);
        item->SetTitle("title " + name);
        item->Tags()->Add("a");
        item->Tags()->Add("b c");
        Service->AddItem(item.get());
    }
    // Asks the server for its own count, so sign-ins by worker threads would show up too.
    int Logins() { return std::stoi(World.Get("/_logins")); }

    webtest::TlsWorld World{ZF_ZENFOLIO_SERVER, "Zenfolio"};
    TZenfolioService* Service = nullptr;
    Owned<TcvElement> SettingsElement;
    std::vector<std::string> Asked;
    int DialogShown = 0;
    int Retries = 0;
    bool Choose = true;
    bool RetryAnswer = false;
};

TEST_F(ZenfolioTransfer, AStoredUploadAddressUploadsThereWithoutADialog) {
    ASSERT_TRUE(Service->Authenticate(Settings("false", World.Url("/upload/777"))));
    EXPECT_EQ(DialogShown, 0);
    EXPECT_EQ(Asked, std::vector<std::string>{"Zenfolio"});
    EXPECT_EQ(Service->Title(), "Zenfolio");
    Send("one.jpg");
    Send("two.jpg");
    ASSERT_TRUE(Idle());
    const auto uploads = World.Requests("/upload/777");
    ASSERT_EQ(uploads.size(), 2u);
    for (const auto& upload : uploads)
        EXPECT_EQ(upload["headers"]["x-zenfolio-token"], "ZTOKEN") << "workers carry the token";
    const auto updates = World.Requests("/api/1.6/zfapi.asmx");
    // One sign-in plus one text update for each of the two files makes three. The last may belong
    // to either file, which does not matter because both carry the same tags.
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_NE(std::string(updates[2]["body"]).find("<Keyword>b c</Keyword>"), std::string::npos);
    EXPECT_EQ(Logins(), 1) << "workers do not sign in";
    EXPECT_TRUE(World.Messages.empty()) << World.AllMessages();
}

TEST_F(ZenfolioTransfer, APersistentClientAsksNothingAndSignsInNoMore) {
    ASSERT_TRUE(Service->Authenticate(Settings("false", World.Url("/upload/777"))));
    TZenfolio* client = Service->Client();
    // Nothing is stored this time, so the dialog appears, but the client from the first call is
    // kept and the account step is not repeated.
    ASSERT_TRUE(Service->Authenticate(Settings(nullptr, "")));
    EXPECT_EQ(Service->Client(), client);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Logins(), 1);
    EXPECT_EQ(DialogShown, 1);
    Send("one.jpg");
    ASSERT_TRUE(Idle());
    // The upload goes to the address of the chosen set, no longer to the stored /upload/777.
    EXPECT_EQ(World.Requests("/upload/10").size(), 1u);
}

TEST_F(ZenfolioTransfer, NoPhotoSetChosenAsksWhetherToTryAgain) {
    Choose = false;
    RetryAnswer = true;
    TcvElement* settings = Settings("true", World.Url("/upload/777"));
    ASSERT_TRUE(Service->Authenticate(settings));
    // The first dialog returns null, the question turns Choose on and answers yes, and the second
    // dialog succeeds: two dialogs and one question.
    EXPECT_EQ(DialogShown, 2);
    EXPECT_EQ(Retries, 1);
    EXPECT_TRUE(settings->GetProp("AskAlbum").AsBoolean());
    EXPECT_EQ(VarToStr(Service->Client()->SelectedPhotoSet->GetProp("Id")), "10");
    // The client persists between calls, so the service is recreated to make the second half start
    // signed out. The pointer and the worker priority have to be set again for the new service.
    DoneZenfolioService();
    InitZenfolioService();
    Service = ZenfolioService;
    threadtest::AtNormalPriority(Service);
    Choose = false;
    RetryAnswer = false;
    // Here the answer is no, so Authenticate gives up and drops the client it had signed in.
    EXPECT_FALSE(Service->Authenticate(Settings(nullptr, "")));
    EXPECT_EQ(Service->Client(), nullptr);
}

TEST_F(ZenfolioTransfer, AFailedUploadShowsInTheQueue) {
    // Signing in succeeds because the stored address is first used by the upload, which then meets
    // a 404.
    ASSERT_TRUE(Service->Authenticate(Settings("false", World.Url("/nowhere/1"))));
    Send("one.jpg");
    ASSERT_TRUE(Idle());
    // The error text the client logs comes out as a queue message, and the failed item does not
    // keep the queue from going idle.
    EXPECT_NE(World.AllMessages().find("UploadFile Error: The Zenfolio Server responded with error code 404"),
              std::string::npos)
        << World.AllMessages();
}

} // namespace
} // namespace zf
