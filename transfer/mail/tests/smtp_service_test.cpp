#include "transfer/mail/smtp_service.h"

#include <gtest/gtest.h>

#include "framework/tests/normal_priority_workers.h"
#include "rtl/main_queue.h"
#include "rtl/tests/bounded_wait.h"
#include "testkit/temp_dir.h"
#include "transfer/net/tests/loopback_server.h"

namespace zf {
namespace {

class SMTPServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Service = Create<TcvSMTPService>(nullptr);
        threadtest::AtNormalPriority(Service);
        Service->SetMaxThreads(2);
    }
    void TearDown() override { Service->Free(); }
    bool Idle() {
        return threadtest::WaitUntil(
            [&] {
                return Service->QueueSize() == 0 && Service->PendingCount() == 0 &&
                       Service->LiveThreadCount() == 0;
            },
            [] { CheckSynchronize(5); });
    }
    TcvSMTPMessage* Message(const std::string& host) {
        auto profile = MakeOwned<TcvSMTPProfile>(nullptr);
        profile->SetHostName(host);
        profile->SetHostPort(Sink.Port());
        profile->SetAuthenticate(true);
        profile->SetUserName("user");
        profile->SetPassword("secret");
        profile->SetPlainPassword(true); // the loopback sink has no TLS
        profile->SetSenderEMail("me@here.test");
        TcvSMTPMessage* m = Service->CreateMessage(profile.get());
        m->AddReceiver("you@there.test", "");
        m->AddBCCReceiver("hidden@there.test", "");
        m->SetSubject("from " + host);
        return m;
    }
    std::string Mail(int n) { return testkit::ReadFileBytes(Folder.File(std::to_string(n) + ".eml")); }
    std::string Envelope(int n) { return testkit::ReadFileBytes(Folder.File(std::to_string(n) + ".env")); }

    testkit::TempDir Folder;
    testing::LoopbackServer Sink{Folder.Path().string(), "ok", ZF_SMTP_SINK};
    TcvSMTPService* Service = nullptr;
};

TEST_F(SMTPServiceTest, QueuedMessagesGoOutWithLoginAndBccInOneQueuePerHost) {
    EXPECT_EQ(Service->Title(), "SMTP Transfer Service");
    Service->Pause();
    auto first = Owned<TcvSMTPMessage>(Message("127.0.0.1"));
    auto second = Owned<TcvSMTPMessage>(Message("localhost"));
    Service->QueueMessage(first.get());
    Service->QueueMessage(second.get());
    ASSERT_EQ(Service->QueueCount(), 2);
    EXPECT_EQ(Service->Queues(0)->Name(), "SMTP Transfer Service_127.0.0.1");
    EXPECT_EQ(Service->Queues(1)->Name(), "SMTP Transfer Service_localhost");
    Service->Resume();
    ASSERT_TRUE(Idle());

    // The login (scrambled in the queue) worked and the Bcc receiver got its RCPT but no header.
    std::string both = Mail(1) + Mail(2);
    EXPECT_NE(both.find("Subject: from 127.0.0.1"), std::string::npos);
    EXPECT_NE(both.find("Subject: from localhost"), std::string::npos);
    EXPECT_EQ(both.find("hidden"), std::string::npos);
    EXPECT_EQ(Envelope(1), "me@here.test\nyou@there.test\nhidden@there.test\n");
}

TEST_F(SMTPServiceTest, MessageWithoutHostIsRefused) {
    auto m = Owned<TcvSMTPMessage>(Service->CreateMessage(nullptr));
    m->AddReceiver("you@there.test", "");
    EXPECT_THROW(Service->QueueMessage(m.get()), Exception);
    EXPECT_EQ(Service->QueueCount(), 0);
}

} // namespace
} // namespace zf
