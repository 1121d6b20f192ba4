/*
 * Checks an FTP profile without any server: its start values and display text, the round trip
 * through a file, and the way its values reach an FTP client. The two tests that save files work
 * below a temporary folder and look at the raw bytes as well as at the profile read back, so they
 * cover what stands on disk and not just what the class returns. The client test only compares
 * settings and never connects.
 */
#include "transfer/ftp/ftp_profile.h"

#include <gtest/gtest.h>

#include "rtl/utf8.h"
#include "testkit/temp_dir.h"
#include "transfer/net/ftp_client.h"

namespace zf {
namespace {

TEST(FtpProfile, SetUpValuesAndDisplayText) {
    auto p = MakeOwned<TFTPProfile>(nullptr);
    // An empty host leaves the separators in place: user "Anonymous", no host and port 21 give
    // "Anonymous@:21".
    EXPECT_EQ(p->DisplayText(), "Anonymous@:21");
    EXPECT_TRUE(p->FTPChanges());
    EXPECT_EQ(p->FTPProxyPort(), 80);
    EXPECT_TRUE(p->FTPPassive());
    EXPECT_FALSE(p->FTPPlainPassword());
    EXPECT_EQ(p->FTPOverwriteType(), fioAlways);
    p->SetFTPHost("ftp.example.org");
    p->SetFTPPort(2121);
    p->SetFTPUser("anna");
    EXPECT_EQ(p->DisplayText(), "anna@ftp.example.org:2121");
    EXPECT_EQ(FTPOverwriteCaption(fioChecksum), "checksum changed");
    EXPECT_EQ(FTPOverwriteCaption(fioNever), "never");
}

TEST(FtpProfile, FileRoundTripKeepsPasswordsOutOfSight) {
    testkit::TempDir dir;
    const std::string file = dir.File("deep/er/Server.ftp");
    auto p = MakeOwned<TFTPProfile>(nullptr);
    p->SetFTPHost("127.0.0.1");
    p->SetFTPTarget("/bilder/2026/");
    p->SetFTPOverwriteType(fioChecksum);
    p->SetFTPPassword("Grüße-€-geheim");
    p->SetFTPProxyPassword("prøxy");
    p->SetFTPPassive(false);
    p->SaveToFile(file);  // the folders are made
    EXPECT_EQ(p->FileName(), file);

    // Texts may be stored in UTF-8 or UTF-16: neither form of a password may show.
    const std::string bytes = testkit::ReadFileBytes(file);
    // Searches for the text as UTF-8 bytes and as UTF-16 with the low byte first, so "ø" (U+00F8)
    // is looked for as F8 00 too.
    auto contains = [&](const std::string& text) {
        std::string wide;
        for (char16_t c : Utf8ToUtf16(text)) wide += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        return bytes.find(text) != std::string::npos || bytes.find(wide) != std::string::npos;
    };
    // Shows that the search can find a stored text at all; without it the password checks below
    // would also pass on an empty file.
    EXPECT_TRUE(contains("bilder"));
    for (const char* secret : {"geheim", "Grüße", "prøxy"}) EXPECT_FALSE(contains(secret)) << secret;

    auto q = MakeOwned<TFTPProfile>(nullptr);
    q->LoadFromFile(file);
    EXPECT_EQ(q->FTPPassword(), "Grüße-€-geheim");
    EXPECT_EQ(q->FTPProxyPassword(), "prøxy");
    EXPECT_EQ(q->FTPTarget(), "/bilder/2026/");
    EXPECT_EQ(q->FTPOverwriteType(), fioChecksum);
    EXPECT_FALSE(q->FTPPassive());
    EXPECT_EQ(q->FileName(), file);

    // A file without profiles leaves everything as it was.
    const std::string empty = dir.File("empty.ftp");
    MakeOwned<TFTPProfileModel>(nullptr)->Save(empty, false);
    q->LoadFromFile(empty);
    EXPECT_EQ(q->FTPPassword(), "Grüße-€-geheim");
    EXPECT_EQ(q->FileName(), file);
}

TEST(FtpProfile, ApplyToSetsTheClient) {
    auto p = MakeOwned<TFTPProfile>(nullptr);
    p->SetFTPHost("h");
    p->SetFTPPort(99);
    p->SetFTPPassword("pw");
    p->SetFTPPassive(false);
    TcvFTPSend client;
    p->ApplyTo(&client);
    EXPECT_EQ(client.Host(), "h");
    EXPECT_EQ(client.Port(), 99);
    EXPECT_EQ(client.UserName(), "Anonymous");
    EXPECT_EQ(client.Password(), "pw");
    EXPECT_FALSE(client.Passive());
    EXPECT_EQ(client.ProxySettings()->ProxyType(), fpmDirect);
    // A proxy host is enough to turn the type from fpmDirect to fpmOpen. The proxy port was not
    // set, so the client gets the start value 80.
    p->SetFTPProxyHost("proxy");
    p->SetFTPProxyUserName("pu");
    p->ApplyTo(&client);
    EXPECT_EQ(client.ProxySettings()->ProxyType(), fpmOpen);
    EXPECT_EQ(client.ProxySettings()->Host(), "proxy");
    EXPECT_EQ(client.ProxySettings()->Port(), 80);
    EXPECT_EQ(client.ProxySettings()->UserName(), "pu");
    EXPECT_FALSE(client.PlainPassword());
    p->SetFTPPlainPassword(true);
    p->ApplyTo(&client);
    EXPECT_TRUE(client.PlainPassword());
    // A null client must be accepted; the test only needs this call to return.
    p->ApplyTo(nullptr);
}

TEST(FtpProfile, PlainPasswordIsStoredAndOlderFilesLoadWithItOff) {
    testkit::TempDir dir;
    auto p = MakeOwned<TFTPProfile>(nullptr);
    p->SetFTPHost("old.example.org");
    // Saved off, the value is left out: a file written before the setting existed looks the same.
    p->SaveToFile(dir.File("old.ftp"));
    EXPECT_EQ(testkit::ReadFileBytes(dir.File("old.ftp")).find("FTPPlainPassword"), std::string::npos);
    p->SetFTPPlainPassword(true);
    p->SaveToFile(dir.File("plain.ftp"));
    EXPECT_NE(testkit::ReadFileBytes(dir.File("plain.ftp")).find("FTPPlainPassword"), std::string::npos);

    auto q = MakeOwned<TFTPProfile>(nullptr);
    q->LoadFromFile(dir.File("plain.ftp"));
    EXPECT_TRUE(q->FTPPlainPassword());
    // The same object loads a file without the value right after one that had it on. It must go
    // back to off and not keep the true from plain.ftp.
    q->LoadFromFile(dir.File("old.ftp"));
    EXPECT_FALSE(q->FTPPlainPassword());
    EXPECT_EQ(q->FTPHost(), "old.example.org");
}

} // namespace
} // namespace zf
