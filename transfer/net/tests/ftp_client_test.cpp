#include "transfer/net/ftp_client.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"
#include "transfer/net/tests/loopback_server.h"

namespace zf {
namespace {

using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

struct FtpPeer {
    testkit::TempDir root;
    testing::LoopbackServer server{root.Path().string(), "-", ZF_FTP_SERVER};

    std::unique_ptr<TcvFTPSend> Client(const std::string& password = "secret") {
        auto c = std::make_unique<TcvFTPSend>();
        c->SetHost("127.0.0.1");
        c->SetPort(server.Port());
        c->SetUserName("user");
        c->SetPassword(password);
        return c;
    }
};

TEST(FtpClient, LoginFailuresRaiseTheirTexts) {
    FtpPeer peer;
    auto bad = peer.Client("wrong");
    try {
        bad->Connect(20000);
        FAIL() << "a wrong password logged in";
    } catch (const EFTPError& e) {
        EXPECT_EQ(e.Message(), "FTP Login failed. Please verify your username and password");
    }
    EXPECT_FALSE(bad->Connected());
    EXPECT_EQ(bad->Timeout(), 20000);

    auto good = peer.Client();
    EXPECT_TRUE(good->Connect());
    EXPECT_EQ(good->Timeout(), 300000);
    EXPECT_TRUE(good->Connected());
    EXPECT_TRUE(good->Disconnect());
    EXPECT_FALSE(good->Connected());

    // Nothing listens on the port once the server is gone: a socket failure, not a refused login.
    int port = peer.server.Port();
    auto none = std::make_unique<TcvFTPSend>();
    none->SetHost("127.0.0.1");
    {
        testkit::TempDir other;
        testing::LoopbackServer gone(other.Path().string(), "-", ZF_FTP_SERVER);
        port = gone.Port();
    }
    none->SetPort(port);
    try {
        none->Connect(5000);
        FAIL() << "connected to a closed port";
    } catch (const EFTPError& e) {
        EXPECT_EQ(e.Message().rfind("FTP Error: 7\r\n", 0), 0u) << e.Message();
    }
}

TEST(FtpClient, ProxyTypesOtherThanDirectRefuseToLogIn) {
    FtpPeer peer;
    auto c = peer.Client();
    c->ProxySettings()->SetHost("proxy");
    c->ProxySettings()->SetProxyType(fpmOpen);
    EXPECT_THROW(c->Connect(), EFTPError);
    EXPECT_FALSE(c->Connected());
}

TEST(FtpClient, StoresAppendsAndRetrieves) {
    FtpPeer peer;
    auto c = peer.Client();
    ASSERT_TRUE(c->Connect());
    std::vector<int32_t> written;
    c->OnWork = [&](TObject*, TFTPWorkMode mode, int32_t count) {
        if (mode == fwmWrite) written.push_back(count);
    };
    TStringStream first("abc"), second("def");
    c->PutStream(&first, "f.bin", false);
    c->PutStream(&second, "f.bin", true);
    EXPECT_EQ(ReadFileBytes(peer.root.File("f.bin")), "abcdef");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), 3);
    c->PutStream(&first, "f.bin", false);  // STOR replaces
    EXPECT_EQ(ReadFileBytes(peer.root.File("f.bin")), "abc");

    WriteFileBytes(peer.root.File("r.bin"), "0123456789");
    TStringStream held("stale data longer than the file");
    ASSERT_TRUE(c->GetStream("r.bin", &held, false));
    EXPECT_EQ(held.DataString(), "0123456789");
    EXPECT_EQ(held.Position(), 0);

    TStringStream part("0123");
    ASSERT_TRUE(c->GetStream("r.bin", &part, true));
    EXPECT_EQ(part.DataString(), "0123456789");

    TStringStream missing;
    EXPECT_FALSE(c->GetStream("nothing.bin", &missing, false));
    EXPECT_GE(c->ResultCode(), 500);
    EXPECT_FALSE(c->GetStream("", &missing, false));
}

TEST(FtpClient, RestartPositions) {
    FtpPeer peer;
    auto c = peer.Client();
    ASSERT_TRUE(c->Connect());
    TStringStream data("0123456789");
    // The remote copy is complete: nothing is sent.
    EXPECT_TRUE(c->StoreStream("STOR done.bin", &data, 10));
    EXPECT_FALSE(std::filesystem::exists(peer.root.File("done.bin")));
    // Past the end: the whole stream from 0.
    EXPECT_TRUE(c->StoreStream("STOR big.bin", &data, 99));
    EXPECT_EQ(ReadFileBytes(peer.root.File("big.bin")), "0123456789");
    // A partial remote copy is continued.
    WriteFileBytes(peer.root.File("half.bin"), "01234");
    EXPECT_TRUE(c->StoreStream("STOR half.bin", &data, 5));
    EXPECT_EQ(ReadFileBytes(peer.root.File("half.bin")), "0123456789");
    // A server that cannot restart gets the whole stream again.
    c->CanResume = false;
    EXPECT_TRUE(c->StoreStream("STOR half.bin", &data, 5));
    EXPECT_EQ(ReadFileBytes(peer.root.File("half.bin")), "0123456789");
}

TEST(FtpClient, FoldersAndListings) {
    FtpPeer peer;
    auto c = peer.Client();
    ASSERT_TRUE(c->Connect());
    EXPECT_EQ(c->RetrieveCurrentDir(), "/");
    c->MakeDir("Ferien 2026");
    EXPECT_TRUE(std::filesystem::is_directory(peer.root.Path() / "Ferien 2026"));
    ASSERT_TRUE(c->ChangeDir("Ferien 2026"));
    EXPECT_EQ(c->RetrieveCurrentDir(), "/Ferien 2026");
    EXPECT_FALSE(c->ChangeDir("missing"));
    EXPECT_EQ(c->RetrieveCurrentDir(), "/Ferien 2026");

    TStringStream data("x");
    c->PutStream(&data, "in folder.jpg", false);  // relative to the current folder
    EXPECT_TRUE(std::filesystem::exists(peer.root.Path() / "Ferien 2026" / "in folder.jpg"));

    TStringList names, full;
    ASSERT_TRUE(c->ListDir(&names, "", false));
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names.Strings(0), "in folder.jpg");
    ASSERT_TRUE(c->ListDir(&full, "/", true));
    ASSERT_EQ(full.Count(), 1);
    EXPECT_NE(full.Strings(0).find("Ferien 2026"), std::string::npos);
    EXPECT_NE(full.Strings(0).substr(0, 1), "F");  // a long line starting with the permissions

    TStringList none;
    EXPECT_FALSE(c->ListDir(&none, "nothing.jpg", false));
    EXPECT_EQ(none.Count(), 0);
}

} // namespace
} // namespace zf
