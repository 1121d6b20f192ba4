#include "transfer/mail/quick_mail.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "testkit/env_scope.h"
#include "testkit/temp_dir.h"
#include "transfer/mail/tests/stand_in_mailer.h"

namespace zf {
namespace {

using StandIn = testing::StandInMailer;

TEST(QuickMail, HandsSubjectBodyReceiversAndEachAttachmentOver) {
    StandIn mailer;
    testkit::TEnvScope env("PATH", mailer.path);
    testkit::TempDir files;
    // The blank and the leading dash in the file names show that each path arrives as one whole
    // argument.
    const std::string a = files.File("a b.jpg"), b = files.File("-b.jpg");
    testkit::WriteFileBytes(a, "1");
    testkit::WriteFileBytes(b, "2");

    TAFQuickMail mail;
    // The shell characters have to reach the log unchanged, which they would not if a shell
    // expanded the subject.
    mail.Subject = "Bilder; $(rm -rf /)";
    mail.TextToSend()->Add("Hallo");
    mail.TextToSend()->Add("Grüße");
    mail.ToEmail()->Add("anna@example.org");
    mail.ToCCEmail()->Add("cc@example.org");
    mail.ToBCCEmail()->Add("bcc@example.org");
    mail.FileNames()->Add(a);
    mail.FileNames()->Add(b);
    ASSERT_TRUE(mail.Execute());
    EXPECT_EQ(testkit::ReadFileBytes(mailer.log),
              "--utf8\n--subject\nBilder; $(rm -rf /)\n--body\nHallo\r\nGrüße\n--cc\ncc@example.org\n--bcc\n"
              "bcc@example.org\n--attach\n" + a + "\n--attach\n" + b + "\n--to\nanna@example.org\n");
}

TEST(QuickMail, FailuresGoToTheirEventsOrTheMessage) {
    StandIn failing(4);
    testkit::TEnvScope env("PATH", failing.path);
    TAFQuickMail mail;
    std::string shown;
    mail.OnShowError = [&](const std::string& text) { shown = text; };

    // A missing attachment: code 11, the program is not started.
    mail.FileNames()->Add("/nonexistent/x.jpg");
    EXPECT_FALSE(mail.Execute());
    EXPECT_EQ(shown, "Error sending mail (11).");
    int events = 0;
    // With this handler set, the missing file is reported through the event alone and the error
    // text stays empty.
    mail.OnAttachmentNotFound = [&](TObject*) { ++events; };
    shown.clear();
    EXPECT_FALSE(mail.Execute());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(shown, "");

    // The mail program fails.
    mail.FileNames()->Clear();
    mail.SetErrorMessage("");
    EXPECT_FALSE(mail.Execute());
    EXPECT_EQ(shown, "Error sending mail (-1).");

    // No mail program at all.
    mail.MailProgram = "no-such-mail-program";
    // The next failure gives the same text as the one before, so without this the check would pass
    // on the old report.
    shown.clear();
    EXPECT_FALSE(mail.Execute());
    EXPECT_EQ(shown, "Error sending mail (-1).");
    EXPECT_TRUE(mail.Accounts()->Count() == 0 && mail.DefaultEmail.empty());
}

} // namespace
} // namespace zf
