// The e-mail account frame and the contact frame in real windows: editing through the frame, the checks
// before OK, the presets, the stored profiles with "LastSMTPProfile", and a test message to a loopback sink.
#include <gmock/gmock.h>

#include <filesystem>
#include <regex>

#include "controls/unit_services.h"
#include "helpers/tests/settings_test_store.h"
#include "helpers/ui/input_query_frame.h"
#include "helpers/ui/task_dialog_frame.h"
#include "platform/lcl/menus.h"
#include "testkit/temp_dir.h"
#include "transfer/mail/contact_frame.h"
#include "transfer/mail/contacts.h"
#include "transfer/mail/smtp_profile.h"
#include "transfer/mail/smtp_message_frame.h"
#include "transfer/mail/smtp_profile_frame.h"
#include "vector/controls/list_box.h"
#include "transfer/net/tests/loopback_server.h"
#include "transfer/ui/testing/frame_fixture.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/number_box.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/scene/background.h"
#include "controls/frame_form.h"
#include "rtl/string_utils.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using modaltest::On;
using modaltest::Step;
using modaltest::WithSteps;
using ::testing::HasSubstr;

class MailFrames : public modaltest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Profile = MakeOwned<TcvSMTPProfile>(nullptr);
        Profile->SetHostName("mail.example.org");
        Profile->SetHostPort(587);
        Profile->SetSenderEMail("anna@example.org");
        Profile->SetSenderName("Anna");
        Profile->SetAuthenticate(true);
        Profile->SetUserName("anna");
        Profile->SetPassword("alt-geheim");
    }
    // Every field; the scrambled password differs at every write and is compared in the clear.
    static std::string Stored(TcvSMTPProfile* p) {
        static const std::regex scrambled("SMTPPw = \\{[^}]*\\}");
        return std::regex_replace(p->AsString(), scrambled, "") + "|" + p->Password() + "|" + p->FileName();
    }
    Variant LastProfile() {
        return ReadFromRegistry("", "LastSMTPProfile", Variant(""));
    }

    Owned<TcvSMTPProfile> Profile;
};

TEST_F(MailFrames, AccountOkTakesOverExactlyTheTypedFieldsAndCancelNothing) {
    const std::string before = Stored(Profile.get());
    bool ok = WithSteps({On<TfraSMTPProfile>([](TfraSMTPProfile* f) {
                            f->dfHostName->SetText("other.example.org");
                            f->dfPassword->SetText("x");
                            f->cbFullSSL->SetIsChecked(true);
                            f->Finalize(mrCancel);
                        })},
                        [&] { return Profile->Edit(); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Stored(Profile.get()), before);

    ::testing::internal::CaptureStderr();
    ok = WithSteps({On<TfraSMTPProfile>([](TfraSMTPProfile* f) {
                        EXPECT_EQ(f->dfHostName->Text(), "mail.example.org");
                        EXPECT_EQ(f->seHostPort->Value(), 587);
                        EXPECT_TRUE(f->dfPassword->Password());
                        EXPECT_FALSE(f->Modified());
                        f->dfSenderName->SetText("Anna B.");
                        f->dfPassword->SetText("neu-€-geheim");
                        f->Finalize(mrOk);
                    }),
                    Answer(mrNo)},
                   [&] { return Profile->Edit(); });
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("geheim"), std::string::npos);
    EXPECT_TRUE(ok);
    auto expected = MakeOwned<TcvSMTPProfile>(nullptr);
    expected->Assign(Profile.get());
    expected->SetSenderName("Anna B.");
    expected->SetPassword("neu-€-geheim");
    EXPECT_EQ(Stored(Profile.get()), Stored(expected.get()));
    EXPECT_EQ(Profile->HostName(), "mail.example.org");
    EXPECT_EQ(Profile->UserName(), "anna");
}

TEST_F(MailFrames, ValidateRefusesBadServerNamesAndAddresses) {
    struct Case {
        std::string Host, Sender;
        bool Authenticate;
        std::string User;
        const char* Message; // nullptr: passes
    };
    const std::vector<Case> cases = {
        {"ab", "a@example.org", false, "", "No valid server name specified"},
        {".ab", "a@example.org", false, "", "No valid server name specified"},
        {"ab.", "a@example.org", false, "", "No valid server name specified"},
        {"  a.b  ", "a@example.org", false, "", nullptr},
        {"mail.example.org", "no address", false, "", "No valid email address specified"},
        {"mail.example.org", "a@example.org", true, "  ", "Authentication is ON but no user name provided"},
        {"mail.example.org", "a@example.org", true, "anna", nullptr},
    };
    for (const Case& c : cases) {
        auto frame = MakeOwned<TfraSMTPProfile>(nullptr);
        frame->Profile()->SetHostName(c.Host);
        frame->Profile()->SetSenderEMail(c.Sender);
        frame->Profile()->SetAuthenticate(c.Authenticate);
        frame->Profile()->SetUserName(c.User);
        std::vector<std::string> texts;
        bool valid = WithSteps({Answer(mrOk, &texts)}, [&] { return frame->Validate(); });
        EXPECT_EQ(valid, c.Message == nullptr) << c.Host << " " << c.Sender;
        if (c.Message) EXPECT_THAT(texts, ::testing::ElementsAre(c.Message)) << c.Host;
        else EXPECT_EQ(frame->Profile()->HostName(), Trim(c.Host));
    }
}

TEST_F(MailFrames, TheMailProgramPresetClosesWithOkWithoutAServer) {
    auto empty = MakeOwned<TcvSMTPProfile>(nullptr);
    bool ok = WithSteps({On<TfraSMTPProfile>([](TfraSMTPProfile* f) { f->pbMAPIClick(); }),
                         Name("me@example.org"),
                         On<TfraSMTPProfile, TfraInputQuery>([](TfraSMTPProfile* f) {
                             EXPECT_FALSE(f->loSMTP->Visible());
                             EXPECT_TRUE(f->loMAPI->Visible());
                             f->Finalize(mrOk);
                         }),
                         Answer(mrNo)},
                        [&] { return empty->Edit(); });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(empty->MAPIProfile());
    EXPECT_EQ(empty->SenderEMail(), "me@example.org");
    EXPECT_EQ(empty->HostName(), "Standard Email Client (MAPI)");
    EXPECT_EQ(empty->ContentType(), sctText);
    EXPECT_EQ(empty->FileName(), "Standard Email Client");
}

TEST_F(MailFrames, StoredProfilesMenuRemembersTheLastProfile) {
    bool ok = WithSteps({On<TfraSMTPProfile>([](TfraSMTPProfile* f) {
                             f->pmProfilesPopup();
                             TMenuItem* items = f->pmProfiles->Items();
                             ASSERT_EQ(items->Count(), 2); // no profiles yet: the line and "Save as"
                             items->Items(1)->Click();
                         }),
                         Name("Work"),
                         On<TfraSMTPProfile, TfraInputQuery>([](TfraSMTPProfile* f) {
                             EXPECT_EQ(f->Caption(), "Email Account - Work");
                             f->Finalize(mrOk); // saved: no question
                         })},
                        [&] { return Profile->Edit(); });
    ASSERT_TRUE(ok);
    const std::string work = SMTPProfilesFolder() + "Work.smtp";
    EXPECT_TRUE(fs::exists(work));
    EXPECT_EQ(LastProfile().AsString(), work);
    EXPECT_EQ(testkit::ReadFileBytes(work).find("alt-geheim"), std::string::npos);

    auto other = MakeOwned<TcvSMTPProfile>(nullptr);
    other->SetHostName("b.example.org");
    other->SaveToFile(SMTPProfilesFolder() + "Backup.smtp");
    WithSteps({On<TfraSMTPProfile>([](TfraSMTPProfile* f) {
                  f->pmProfilesPopup();
                  f->pmProfiles->Items()->Items(0)->Click(); // "Backup"
                  EXPECT_EQ(f->dfHostName->Text(), "b.example.org");
                  f->Finalize(mrCancel);
              })},
              [&] { return Profile->Edit(); });
    EXPECT_EQ(LastProfile().AsString(), SMTPProfilesFolder() + "Backup.smtp");
}

TEST_F(MailFrames, TestMessageReachesTheSenderThroughTheServer) {
    testkit::TempDir mails;
    testing::LoopbackServer sink(mails.Path().string(), "ok", ZF_SMTP_SINK);
    Profile->SetHostName("127.0.0.1");
    Profile->SetHostPort(sink.Port());
    Profile->SetUserName("user");
    Profile->SetPassword("secret");
    Profile->SetPlainPassword(true); // the loopback sink has no TLS
    std::vector<std::string> texts;
    WithSteps({On<TfraSMTPProfile>([](TfraSMTPProfile* f) { f->pbTestSMTPClick(); }), Answer(mrOk, &texts),
               On<TfraSMTPProfile, TfraTaskDialog>([](TfraSMTPProfile* f) { f->Finalize(mrCancel); })},
              [&] { return Profile->Edit(); });
    EXPECT_THAT(texts, ::testing::ElementsAre("Test message succesfully sent to 127.0.0.1"));
    const std::string mail = testkit::ReadFileBytes(mails.File("1.eml"));
    EXPECT_THAT(mail, HasSubstr("Test Message."));
    EXPECT_THAT(mail, HasSubstr("Congratulations."));
    EXPECT_THAT(testkit::ReadFileBytes(mails.File("1.env")), HasSubstr("anna@example.org"));
}

TEST_F(MailFrames, ContactFrameChecksNameAndAddress) {
    struct Case {
        std::string Name, Address;
        const char* Message;
    };
    for (const Case& c : std::vector<Case>{{"Bea", "bea.example.org", "Invalid email address specified."},
                                           {"", "bea@example.org", "Invalid name specified."},
                                           {"   ", "bea@example.org", nullptr}}) {
        auto frame = MakeOwned<TfraContact>(nullptr);
        frame->PrepareModal({mbOK, mbCancel});
        std::vector<std::string> texts;
        std::vector<Step> steps = {On<TfraContact>([c](TfraContact* f) {
                                       f->dfName->SetText(c.Name);
                                       f->dfEmailAddress->SetText(c.Address);
                                       f->Finalize(mrOk);
                                   })};
        if (c.Message) {
            steps.push_back(Answer(mrOk, &texts));
            steps.push_back(On<TfraContact, TfraTaskDialog>([](TfraContact* f) { f->Finalize(mrCancel); }));
        }
        TModalResult result = WithSteps(steps, [&] { return frame->ShowModal(); });
        if (c.Message) {
            EXPECT_EQ(result, mrCancel);
            EXPECT_THAT(texts, ::testing::ElementsAre(c.Message));
        } else {
            EXPECT_EQ(result, mrOk);
            EXPECT_EQ(frame->Contact()->Name(), "   ");
            EXPECT_EQ(frame->Contact()->EmailAddress(), "bea@example.org");
        }
    }
}


TEST_F(MailFrames, MessageEditUsesTheLastProfileAndTakesOverOnlyOnOk) {
    Profile->SaveToFile(SMTPProfilesFolder() + "Work.smtp");
    WriteToRegistry("", "LastSMTPProfile", Variant(SMTPProfilesFolder() + "Work.smtp"));
    auto book = MakeOwned<TxomAddressBook>(nullptr);
    for (auto [name, address] : {std::pair{"Zoe", "zoe@example.org"}, std::pair{"Adam", "adam@example.org"}}) {
        auto* c = static_cast<TxomContact*>(book->Contacts()->Add());
        c->SetName(name);
        c->SetEmailAddress(address);
    }
    fs::create_directories(SMTPProfilesFolder());
    book->Save(AddressBookFileName(), false);

    auto message = MakeOwned<TcvSMTPMessage>(nullptr);
    message->SetSubject("Holiday");
    // Cancel leaves what was typed out of the message.
    bool ok = WithSteps({On<TfraSMTPMessage>([](TfraSMTPMessage* f) {
                            f->dfSubject->SetText("changed");
                            f->Finalize(mrCancel);
                        })},
                        [&] { return message->Edit(nullptr); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(message->Subject(), "Holiday");
    // The account is put into the message before the frame shows, so even Cancel leaves it there.
    EXPECT_EQ(message->HostName(), "mail.example.org");

    std::vector<std::string> texts;
    ok = WithSteps({On<TfraSMTPMessage>([](TfraSMTPMessage* f) {
                        EXPECT_EQ(f->cmbAccount->Text(), "mail.example.org (anna@example.org)");
                        // The book comes sorted by name.
                        ASSERT_EQ(f->lbAddressBook->Count(), 2);
                        EXPECT_EQ(f->lbAddressBook->ItemByIndex(0)->Text(), "Adam (adam@example.org)");
                        f->Finalize(mrOk); // no receiver yet: held open
                    }),
                    Answer(mrOk, &texts),
                    On<TfraSMTPMessage, TfraTaskDialog>([](TfraSMTPMessage* f) {
                        f->dfSubject->SetText("Pictures");
                        f->lbAddressBook->ItemByIndex(1)->SetIsSelected(true);
                        f->AddSelectedContacts(2); // Bcc only
                        f->Finalize(mrOk);
                    })},
                   [&] { return message->Edit(nullptr); });
    EXPECT_TRUE(ok);
    EXPECT_THAT(texts, ::testing::ElementsAre(HasSubstr("This message is not ready to be sent yet.")));
    EXPECT_EQ(message->Subject(), "Pictures");
    EXPECT_EQ(message->BCCReceivers()->Text(), "\"Zoe\" <zoe@example.org>\n");
    EXPECT_EQ(message->Receivers()->Count(), 0);
    EXPECT_EQ(message->HostName(), "mail.example.org");
    EXPECT_EQ(message->Password(), "alt-geheim");
    EXPECT_EQ(LastProfile().AsString(), SMTPProfilesFolder() + "Work.smtp");

    // A message for the mail program shows nothing.
    message->SetMAPISend(true);
    EXPECT_TRUE(message->Edit(nullptr));
}

TEST_F(MailFrames, MessageFrameReceiverListsAndTypedRecipients) {
    auto frame = MakeOwned<TfraSMTPMessage>(nullptr);
    TcvSMTPMessage* m = frame->Message();
    for (const char* to : {"a@example.org", "b@example.org", "c@example.org"}) m->AddReceiver(to, "");
    m->AddCCReceiver("d@example.org", "Dora");
    m->AddCCReceiver("e@example.org", "");
    frame->FillRecipients();
    EXPECT_EQ(frame->lblRecipients->Text(),
              "a@example.org;b@example.org;c@example.org;\"Dora\" (d@example.org);e@example.org;");

    // The first and the third of three selected To entries leave; the second stays.
    frame->lbTo->ItemByIndex(0)->SetIsSelected(true);
    frame->lbTo->ItemByIndex(2)->SetIsSelected(true);
    frame->RemoveSelectedReceivers(0);
    EXPECT_EQ(m->Receivers()->Text(), "b@example.org\n");
    EXPECT_EQ(frame->lbTo->Count(), 1);

    frame->RecipientsTyped("x@example.org, no address ,y@example.org");
    EXPECT_EQ(m->Receivers()->Text(), "x@example.org\ny@example.org\n");
}

} // namespace
} // namespace zf
