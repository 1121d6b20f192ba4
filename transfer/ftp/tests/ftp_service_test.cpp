/*
 * Runs upload jobs against a loopback FTP server and compares the files in the server's root
 * folder with what the overwrite rule allows. A test fills a job with Item and passes it to Send,
 * which queues it and waits until the service is idle. Uploads run in the background, so the
 * results may be looked at only after that wait. The last test leaves the queue out and drives a
 * handler directly, where the login error can be caught.
 */
#include "transfer/ftp/ftp_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

#include "framework/element_tree.h"
#include "framework/tests/normal_priority_workers.h"
#include "helpers/hashes.h"
#include "rtl/main_queue.h"
#include "rtl/string_stream.h"
#include "rtl/tests/bounded_wait.h"
#include "testkit/temp_dir.h"
#include "transfer/ftp/ftp_profile.h"
#include "transfer/net/tests/ftp_peer.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

// Service is a raw pointer that TearDown frees. TearDown runs before the members are destroyed, so
// the service goes before the peer, the lock and the message list.
class FtpService : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages can come from a worker thread, hence the lock. The lambda holds this fixture,
        // so TearDown has to take the routine away again.
        SetServiceMessageRoutine([this](const std::string& text, const std::string&) {
            std::lock_guard<std::mutex> lock(MessagesLock);
            Messages.push_back(text);
        });
        Service = Create<TcvFTPFileService>(nullptr);
        threadtest::AtNormalPriority(Service);
        Service->SetMaxThreads(1);
    }
    void TearDown() override {
        Service->Free();
        SetServiceMessageRoutine(nullptr);
    }
    // Idle means that no job is queued or pending and no worker is alive. CheckSynchronize runs
    // between the checks, so that calls the workers pass to the main thread are carried out and a
    // worker waiting for one can finish.
    bool Idle() {
        return threadtest::WaitUntil(
            [&] {
                return Service->QueueSize() == 0 && Service->PendingCount() == 0 &&
                       Service->LiveThreadCount() == 0;
            },
            [] { CheckSynchronize(5); });
    }
    // TargetFileName stays empty here; the file then arrives under its local name.
    TcvFTPFileItem Item(const std::string& local, const std::string& folder,
                        TcvFTPFileItemOverwrite rule = fioAlways) {
        TcvFTPFileItem item;
        item.HostName = "127.0.0.1";
        item.HostPort = Peer.Port();
        item.UserName = "user";
        item.Password = "secret";
        item.CertCAFile = Peer.CAFile();
        item.FileName = local;
        item.TargetFolder = folder;
        item.OverwriteType = rule;
        return item;
    }
    // A refused upload also ends idle, so returning from here does not mean that the file arrived.
    // ASSERT_TRUE leaves only this helper: after a failed wait the calling test still goes on.
    void Send(const TcvFTPFileItem& item) {
        Service->QueueFile(item);
        ASSERT_TRUE(Idle());
    }

    testkit::TempDir Local;
    testing::FtpPeer Peer;  // over TLS
    // Refers to a member of Peer, so Peer must stay declared above it.
    testkit::TempDir& Root = Peer.Root;
    TcvFTPFileService* Service = nullptr;
    std::mutex MessagesLock;
    std::vector<std::string> Messages;
};

TEST_F(FtpService, NeverOverwriteSendsNothingAndKeepsTheLocalFile) {
    const std::string local = Local.File("pic.jpg");
    WriteFileBytes(local, "new picture");
    WriteFileBytes(Root.File("pic.jpg"), "remote picture");
    TcvFTPFileItem item = Item(local, "/", fioNever);
    // Set for both rounds: the local file may go only after a real upload, not after one that the
    // rule skipped.
    item.DeleteAfter = true;
    Send(item);
    EXPECT_EQ(ReadFileBytes(Root.File("pic.jpg")), "remote picture");
    EXPECT_TRUE(fs::exists(local));

    // With no remote copy the same job sends and then deletes.
    fs::remove(Root.File("pic.jpg"));
    Send(item);
    EXPECT_EQ(ReadFileBytes(Root.File("pic.jpg")), "new picture");
    EXPECT_FALSE(fs::exists(local));
}

TEST_F(FtpService, ChecksumSideFileSkipsUnchangedFiles) {
    const std::string local = Local.File("pic.jpg");
    WriteFileBytes(local, "version one");
    TcvFTPFileItem item = Item(local, "/web/", fioChecksum);
    Send(item);
    ASSERT_EQ(ReadFileBytes(Root.File("web/pic.jpg")), "version one");
    TStringStream one("version one");
    // The side file has the target's name with .cvchecksum in place of the extension, and holds
    // the checksum and a line feed.
    EXPECT_EQ(ReadFileBytes(Root.File("web/pic.cvchecksum")), ChecksumForStream(&one) + "\n");

    // Unchanged: nothing is sent (the marker on the server survives).
    WriteFileBytes(Root.File("web/pic.jpg"), "marker");
    // The rule compares the local file with the side file, not with the picture on the server, so
    // the marker goes unnoticed.
    Send(item);
    EXPECT_EQ(ReadFileBytes(Root.File("web/pic.jpg")), "marker");

    // Changed: the file goes, and a new side file with it.
    WriteFileBytes(local, "version two");
    Send(item);
    EXPECT_EQ(ReadFileBytes(Root.File("web/pic.jpg")), "version two");
    TStringStream two("version two");
    EXPECT_EQ(ReadFileBytes(Root.File("web/pic.cvchecksum")), ChecksumForStream(&two) + "\n");
}

TEST_F(FtpService, AppendAndAlwaysRules) {
    const std::string local = Local.File("log.txt");
    WriteFileBytes(local, "b");
    WriteFileBytes(Root.File("log.txt"), "a");
    // An empty target folder means the one the login starts in, here the server's root. Appending
    // "b" to "a" gives "ab"; the second job then replaces that with "b".
    Send(Item(local, "", fioAppend));
    EXPECT_EQ(ReadFileBytes(Root.File("log.txt")), "ab");
    Send(Item(local, "", fioAlways));
    EXPECT_EQ(ReadFileBytes(Root.File("log.txt")), "b");
}

TEST_F(FtpService, BackslashTargetIsMadeLevelByLevel) {
    const std::string local = Local.File("pic.jpg");
    WriteFileBytes(local, "x");
    TcvFTPFileItem item = Item(local, "a\\b\\");
    item.TargetFileName = "renamed.jpg";
    Send(item);
    EXPECT_EQ(ReadFileBytes(Root.File("a/b/renamed.jpg")), "x");
    // Looking for folders that are not there yet must not end as a service message.
    EXPECT_TRUE(Messages.empty());
}

TEST_F(FtpService, QueueingChecksAndCompletesTheItem) {
    const std::string local = Local.File("pic.jpg");
    WriteFileBytes(local, "x");
    TcvFTPFileItem noHost = Item(local, "/");
    noHost.HostName.clear();
    try {
        // FAIL records the failure and returns without throwing, so the catch below cannot take it
        // for the expected error.
        Service->QueueFile(noHost);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No host name specified for the FTP service");
    }
    try {
        Service->QueueFile(Item(Local.File("gone.jpg"), "/"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "File " + Local.File("gone.jpg") + " does not exist");
    }
    EXPECT_EQ(Service->QueueSize(), 0);

    // A blank user logs in as "anonymous", which the server refuses: nothing arrives.
    TcvFTPFileItem blank = Item(local, "/");
    // Three spaces count as blank. The refusal happens inside the job, so QueueFile does not raise
    // and the service still becomes idle.
    blank.UserName = "   ";
    Send(blank);
    EXPECT_FALSE(fs::exists(Root.File("pic.jpg")));

}

TEST_F(FtpService, APlainServerGetsThePasswordOnlyWhenTheProfileSaysSo) {
    testing::FtpPeer plain(false);
    const std::string local = Local.File("pic.jpg");
    WriteFileBytes(local, "x");
    auto profile = MakeOwned<TFTPProfile>(nullptr);
    profile->SetFTPHost("127.0.0.1");
    profile->SetFTPPort(plain.Port());
    profile->SetFTPUser("user");
    profile->SetFTPPassword("secret");
    TcvFTPFileItem item;
    // Filling resets the item first, so FileName has to be set after each call and not before.
    Service->FillFileItem(profile.get(), item);
    EXPECT_FALSE(item.PlainPassword);
    item.FileName = local;
    Send(item);
    EXPECT_FALSE(fs::exists(plain.Root.File("pic.jpg")));
    std::vector<std::string> commands = plain.Commands();
    // The client asked for TLS with AUTH and gave up before PASS, so the password never went out
    // in the clear.
    EXPECT_NE(std::find(commands.begin(), commands.end(), "AUTH"), commands.end());
    EXPECT_EQ(std::find(commands.begin(), commands.end(), "PASS"), commands.end());

    profile->SetFTPPlainPassword(true);
    Service->FillFileItem(profile.get(), item);
    EXPECT_TRUE(item.PlainPassword);
    item.FileName = local;
    Send(item);
    EXPECT_EQ(ReadFileBytes(plain.Root.File("pic.jpg")), "x");
}

TEST_F(FtpService, WrongPasswordRaisesTheLoginError) {
    auto handler = MakeOwned<TcvFTPFileHandler>();
    // Takes the place of a queued job's element. The handler runs on the test's own thread, so its
    // exception arrives here.
    auto e = MakeOwned<TcvElement>(nullptr);
    e->SetProp("HostName", Variant(std::string("127.0.0.1")));
    e->SetProp("HostPort", Variant(Peer.Port()));
    e->SetProp("CertCAFile", Variant(Peer.CAFile()));
    e->SetProp("UserName", Variant(std::string("user")));
    e->SetProp("Password", Variant(std::string("wrong")));
    e->SetProp("PassiveFTP", Variant(true));
    try {
        handler->ConnectClient(e.get());
        FAIL();
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.Message(), "FTP Login failed. Please verify your username and password");
    }
    // The same handler connects after the refused login, so a failure must leave it fit for
    // another try.
    e->SetProp("Password", Variant(std::string("secret")));
    ASSERT_TRUE(handler->ConnectClient(e.get()));
    EXPECT_EQ(handler->CurrentFolder(), "/");

    // Progress of a 1000-byte upload: rounded percentages, each once.
    std::vector<int32_t> counts;
    // The count is the number of bytes sent so far, not a percentage, so the last one must be
    // 1000.
    handler->Client()->OnWork = [&](TObject*, TFTPWorkMode m, int32_t c) {
        if (m == fwmWrite) counts.push_back(c);
    };
    TStringStream data(std::string(1000, 'z'));
    EXPECT_TRUE(handler->UploadStream(0, &data, fioAlways, "k.bin", "/x/y/", "k.bin"));
    EXPECT_EQ(ReadFileBytes(Root.File("x/y/k.bin")), std::string(1000, 'z'));
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), 1000);
    EXPECT_EQ(handler->CurrentFolder(), "/");  // back where it started
}

} // namespace
} // namespace zf
