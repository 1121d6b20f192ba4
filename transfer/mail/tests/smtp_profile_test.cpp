/*
 * Follows SMTP settings and messages along their ways: a profile to a file and back, a profile
 * into a client or a message, and a message into its text form, back again and on into a client.
 * The login data gets the closest look: it must not be readable in the stored forms, has to
 * survive the round trip and reaches a client only if the profile asks for authentication. No mail
 * is sent here.
 */
#include "transfer/mail/smtp_profile.h"

#include <gtest/gtest.h>

#include "testkit/temp_dir.h"

namespace zf {
namespace {

TEST(SMTPProfile, FileRoundTripKeepsThePasswordOutOfSight) {
    testkit::TempDir dir;
    const std::string file = dir.File("sub/Work.smtp");
    auto p = MakeOwned<TcvSMTPProfile>(nullptr);
    EXPECT_EQ(p->HostPort(), 25);
    EXPECT_EQ(p->ContentType(), sctHTML);
    p->SetHostName("mail.example.org");
    p->SetHostPort(587);
    p->SetAuthenticate(true);
    p->SetUserName("anna");
    p->SetPassword("Grüße-geheim");
    p->SetAutoTLS(true);
    p->SetPlainPassword(true);
    p->SetSenderEMail("anna@example.org");
    p->SetSenderName("Anna Ähre");
    p->SetSendType(sstOneByOne);
    p->SaveToFile(file);
    EXPECT_EQ(p->FileName(), file);
    const std::string bytes = testkit::ReadFileBytes(file);
    // Finding the host name shows that the file holds readable text; only then does the missing
    // password mean something. The search uses the ASCII end of the password, which would be found
    // even if the umlauts before it were stored in another encoding.
    EXPECT_NE(bytes.find("mail.example.org"), std::string::npos);
    EXPECT_EQ(bytes.find("geheim"), std::string::npos);

    auto q = MakeOwned<TcvSMTPProfile>(nullptr);
    q->LoadFromFile(file);
    EXPECT_EQ(q->Password(), "Grüße-geheim");
    EXPECT_EQ(q->HostPort(), 587);
    EXPECT_TRUE(q->AutoTLS());
    EXPECT_TRUE(q->PlainPassword());
    EXPECT_EQ(q->SenderName(), "Anna Ähre");
    EXPECT_EQ(q->SendType(), sstOneByOne);
    EXPECT_EQ(q->FileName(), file);

    // A file without profiles leaves everything as it was.
    auto none = MakeOwned<TcvSMTPProfileModel>(nullptr);
    none->Save(dir.File("empty.smtp"), false);
    q->LoadFromFile(dir.File("empty.smtp"));
    // The profile keeps the first file's name as well, not the name of the file that had nothing
    // to load.
    EXPECT_EQ(q->FileName(), file);
    EXPECT_EQ(q->HostName(), "mail.example.org");
}

TEST(SMTPProfile, LoginDataReachesClientsAndMessagesOnlyWithAuthentication) {
    auto p = MakeOwned<TcvSMTPProfile>(nullptr);
    p->SetHostName("smtp.test");
    p->SetUserName("anna");
    p->SetPassword("secret");
    p->SetAutoTLS(true);
    p->SetFullSSL(true);
    p->SetPlainPassword(true);
    p->SetMAPIProfile(true);
    // Each pass builds a new client and a new message, so values from the pass before cannot hide
    // a missing or surplus login.
    for (bool authenticate : {false, true}) {
        p->SetAuthenticate(authenticate);
        TcvSMTPSend client;
        p->ApplyTo(&client);
        EXPECT_EQ(client.Session().UserName, authenticate ? "anna" : "");
        EXPECT_EQ(client.Session().Password, authenticate ? "secret" : "");
        EXPECT_TRUE(client.Session().AutoTLS);
        EXPECT_TRUE(client.Session().PlainPassword);
        EXPECT_TRUE(client.UseMAPI);

        auto m = MakeOwned<TcvSMTPMessage>(nullptr);
        m->ApplyProfile(p.get());
        EXPECT_EQ(m->UserName(), authenticate ? "anna" : "");
        EXPECT_EQ(m->Password(), authenticate ? "secret" : "");
        EXPECT_TRUE(m->FullSSL());
        EXPECT_TRUE(m->MAPISend());
        // The message carries no STARTTLS switch of its own.
        TcvSMTPSend fromMessage;
        m->ApplyTo(&fromMessage);
        EXPECT_FALSE(fromMessage.Session().AutoTLS);
        // PlainPassword, unlike AutoTLS, travels the whole way from the profile through the
        // message to the client.
        EXPECT_TRUE(m->PlainPassword());
        EXPECT_TRUE(fromMessage.Session().PlainPassword);
        EXPECT_EQ(fromMessage.TargetHost(), "smtp.test");
    }
    // A null client is accepted; the check is that the call returns.
    p->ApplyTo(nullptr);
}

TEST(SMTPMessage, ReceiversAreKeptOnceInAnyLetterCase) {
    auto m = MakeOwned<TcvSMTPMessage>(nullptr);
    EXPECT_EQ(m->AddReceiver("a@b.test", "Ann"), 0);
    EXPECT_EQ(m->AddReceiver("c@b.test", ""), 1);
    // Address and name differ from the first entry in letter case alone, so the index of that
    // entry, 0, comes back and the count stays 2.
    EXPECT_EQ(m->AddReceiver("A@B.TEST", "ANN"), 0);
    EXPECT_EQ(m->Receivers()->Count(), 2);
    // The same receiver is already in the To list, yet it is added here at index 0: each list
    // looks for duplicates on its own.
    EXPECT_EQ(m->AddBCCReceiver("a@b.test", "Ann"), 0);
}

TEST(SMTPMessage, IsReadyNeedsHostSenderAndAnyReceiver) {
    // A host or sender made of blanks counts as missing. One receiver in any of the three lists is
    // enough: 0, 0, 1 is ready, 0, 0, 0 is not.
    struct Case {
        const char* host;
        const char* sender;
        int to, cc, bcc;
        bool ready;
    } cases[] = {
        {"smtp.test", "me@test", 1, 0, 0, true},  {"   ", "me@test", 1, 0, 0, false},
        {"smtp.test", " ", 1, 0, 0, false},       {"smtp.test", "me@test", 0, 0, 0, false},
        {"smtp.test", "me@test", 0, 0, 1, true},  {"smtp.test", "me@test", 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        auto m = MakeOwned<TcvSMTPMessage>(nullptr);
        m->SetHostName(c.host);
        m->SetSenderEMail(c.sender);
        for (int i = 0; i < c.to; ++i) m->AddReceiver("to@test", "");
        for (int i = 0; i < c.cc; ++i) m->AddCCReceiver("cc@test", "");
        for (int i = 0; i < c.bcc; ++i) m->AddBCCReceiver("bcc@test", "");
        EXPECT_EQ(m->IsReady(), c.ready) << "'" << c.host << "' '" << c.sender << "' " << c.to << c.cc << c.bcc;
    }
}

TEST(SMTPMessage, TextFormKeepsEverythingAndHidesThePassword) {
    auto m = MakeOwned<TcvSMTPMessage>(nullptr);
    m->SetHostName("smtp.test");
    m->SetHostPort(2525);
    m->SetUserName("anna");
    m->SetPassword("tresor-ß");
    m->SetSubject("Bilder vom Fest");
    m->SetSender("anna@test", "Anna");
    m->Body()->Add("<p>Hallo</p>");
    m->Body()->Add("%attachment:0");
    m->AddReceiver("to@test", "To");
    m->AddCCReceiver("cc@test", "");
    m->AddBCCReceiver("hidden@test", "");
    m->SetContentType(sctText);
    TcvSMTPAttachment* a = m->AddAttachment("/tmp/x.jpg", true);
    const std::string text = m->AsString();
    EXPECT_EQ(text.find("tresor"), std::string::npos);

    auto back = MakeOwned<TcvSMTPMessage>(nullptr);
    back->FromString(text);
    EXPECT_EQ(back->Password(), "tresor-ß");
    EXPECT_EQ(back->HostPort(), 2525);
    EXPECT_EQ(back->Subject(), "Bilder vom Fest");
    EXPECT_EQ(back->SenderName(), "Anna");
    EXPECT_EQ(back->Body()->Text(), m->Body()->Text());
    // Receivers are kept already formatted: a quoted name with the address in angle brackets, or
    // the bare address when the name is empty.
    EXPECT_EQ(back->Receivers()->Strings(0), "\"To\" <to@test>");
    EXPECT_EQ(back->CCReceivers()->Strings(0), "cc@test");
    EXPECT_EQ(back->BCCReceivers()->Strings(0), "hidden@test");
    EXPECT_EQ(back->ContentType(), sctText);
    ASSERT_EQ(back->Attachments()->Count(), 1);
    EXPECT_EQ(back->Attachments()->Items(0)->FileName(), "/tmp/x.jpg");
    EXPECT_TRUE(back->Attachments()->Items(0)->DeleteAfter());
    // The GUID has to come back unchanged, because the mail uses it as the attachment's
    // Content-ID.
    EXPECT_EQ(back->Attachments()->Items(0)->GUID(), a->GUID());
    // The original survives its own text form.
    EXPECT_EQ(m->Subject(), "Bilder vom Fest");

    TcvSMTPSend client;
    back->ApplyTo(&client);
    EXPECT_EQ(client.BccList()->Strings(0), "hidden@test");
    EXPECT_EQ(client.Attachments()->Count(), 1);
    EXPECT_EQ(client.Session().Password, "tresor-ß");
    EXPECT_EQ(client.Subject, "Bilder vom Fest");
}

} // namespace
} // namespace zf
