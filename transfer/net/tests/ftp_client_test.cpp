/*
 * Runs the FTP client against a server on the loopback address and checks it from up to three
 * sides: what the client returns or raises, what lies in the server's folder, and which commands
 * the server logged. Tests that need a server start their own, so files and logs do not carry over
 * between them. Most take a prepared client from the peer and connect it themselves. The parser
 * for listing lines is tested alone, without a connection.
 */
#include "transfer/net/ftp_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "rtl/date_format.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"
#include "transfer/net/tests/ftp_peer.h"

namespace zf {
namespace {

using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

// The tests' server offers TLS; the client trusts its certificate.
struct FtpPeer : testing::FtpPeer {
    using testing::FtpPeer::FtpPeer;
    // The client comes back configured but not connected, so a test can still change the password
    // rule or the proxy before Connect. The default password is the one the server accepts.
    std::unique_ptr<TcvFTPSend> Client(const std::string& password = "secret") {
        auto c = std::make_unique<TcvFTPSend>();
        c->SetHost("127.0.0.1");
        c->SetPort(Port());
        c->SetUserName("user");
        c->SetPassword(password);
        c->CertCAFile() = CAFile();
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
    // The argument of Connect stays as the client's timeout even though the login failed; a
    // Connect without an argument gives 300000, as checked below.
    EXPECT_EQ(bad->Timeout(), 20000);

    auto good = peer.Client();
    EXPECT_TRUE(good->Connect());
    EXPECT_EQ(good->Timeout(), 300000);
    EXPECT_TRUE(good->Connected());
    EXPECT_TRUE(good->Disconnect());
    EXPECT_FALSE(good->Connected());

    // Nothing listens on the port once the server is gone: a socket failure, not a refused login.
    int port = peer.Port();
    auto none = std::make_unique<TcvFTPSend>();
    none->SetHost("127.0.0.1");
    {
        // The server lives only in this block. Its port is read while it runs and is closed when
        // the block ends, which gives a port number that was valid a moment ago.
        testkit::TempDir other;
        testing::LoopbackServer gone(other.Path().string(), "-", ZF_FTP_SERVER);
        port = gone.Port();
    }
    none->SetPort(port);
    try {
        none->Connect(5000);
        FAIL() << "connected to a closed port";
    } catch (const EFTPError& e) {
        // rfind with start 0 tests for a prefix: only the code and the line break are fixed, the
        // text after them is left open.
        EXPECT_EQ(e.Message().rfind("FTP Error: 7\r\n", 0), 0u) << e.Message();
    }
}

TEST(FtpClient, APasswordGoesOnlyOverTlsUnlessThePlainPasswordSettingSaysSo) {
    // Gives the index of the first such command, or the list's size if it was never logged. Below,
    // "not equal to the size" therefore means sent and "equal to the size" means not sent.
    auto position = [](const std::vector<std::string>& lines, const std::string& name) {
        return std::find(lines.begin(), lines.end(), name) - lines.begin();
    };
    // The server offers TLS: the login switches before USER and PASS.
    {
        FtpPeer peer;
        auto c = peer.Client();
        EXPECT_FALSE(c->PlainPassword());
        ASSERT_TRUE(c->Connect());
        std::vector<std::string> commands = peer.Commands();
        ASSERT_LT(position(commands, "PASS"), static_cast<long>(commands.size()));
        // A login that never switched would fail here too, because a missing TLS entry counts as
        // the list's size, which lies behind USER.
        EXPECT_LT(position(commands, "TLS"), position(commands, "USER"));
    }
    FtpPeer plain(false);
    // No TLS on offer: the login ends after the refused AUTH, before the password is sent.
    {
        auto c = plain.Client();
        try {
            c->Connect(20000);
            FAIL() << "logged in without TLS";
        } catch (const EFTPError& e) {
            EXPECT_EQ(e.Message(),
                      "FTP Error: 64\r\nThe server offers no TLS: the password is not sent in the clear");
        }
        EXPECT_FALSE(c->Connected());
        std::vector<std::string> commands = plain.Commands();
        // AUTH in the log shows that the client did ask for TLS; the missing USER shows that it
        // stopped before giving even the user name.
        EXPECT_NE(position(commands, "AUTH"), static_cast<long>(commands.size()));
        EXPECT_EQ(position(commands, "PASS"), static_cast<long>(commands.size()));
        EXPECT_EQ(position(commands, "USER"), static_cast<long>(commands.size()));
    }
    // The profile says the server is plain: the same login and upload work in the clear.
    {
        auto c = plain.Client();
        c->SetPlainPassword(true);
        ASSERT_TRUE(c->Connect());
        TStringStream data("abc");
        c->PutStream(&data, "plain.bin", false);
        EXPECT_EQ(ReadFileBytes(plain.Root.File("plain.bin")), "abc");
        std::vector<std::string> commands = plain.Commands();
        EXPECT_NE(position(commands, "PASS"), static_cast<long>(commands.size()));
        EXPECT_EQ(position(commands, "TLS"), static_cast<long>(commands.size()));
    }
    // An anonymous login's password is no secret: it goes to a plain server without the setting (and is
    // refused there, since the server has no anonymous user).
    for (const char* user : {"anonymous", "FTP"}) {
        // A new server for each name, so that a PASS in its log can only come from this login.
        testing::FtpPeer fresh(false);
        TcvFTPSend c;
        c.SetHost("127.0.0.1");
        c.SetPort(fresh.Port());
        c.SetUserName(user);
        c.SetPassword("me@example.org");
        // The exception alone would not tell a refusal by the server from one by the client; the
        // PASS in the log does.
        EXPECT_THROW(c.Connect(20000), EFTPError);
        std::vector<std::string> commands = fresh.Commands();
        EXPECT_NE(position(commands, "PASS"), static_cast<long>(commands.size())) << user;
    }
}

TEST(FtpClient, ProxyTypesOtherThanDirectRefuseToLogIn) {
    FtpPeer peer;
    auto c = peer.Client();
    c->ProxySettings()->SetHost("proxy");
    // Everything else is set as for a login that works, so the refusal comes from the proxy
    // settings. Of the types other than direct, only this one is tried.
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
    // The last argument chooses between appending (true) and replacing (false).
    c->PutStream(&second, "f.bin", true);
    EXPECT_EQ(ReadFileBytes(peer.Root.File("f.bin")), "abcdef");
    ASSERT_FALSE(written.empty());
    // The last count belongs to the second upload: 3 for its own bytes, not 6 for both, so
    // counting starts anew with each transfer.
    EXPECT_EQ(written.back(), 3);
    // The stream was already sent once, so PutStream has to start from its beginning again,
    // wherever the first upload left it.
    c->PutStream(&first, "f.bin", false);  // STOR replaces
    EXPECT_EQ(ReadFileBytes(peer.Root.File("f.bin")), "abc");

    WriteFileBytes(peer.Root.File("r.bin"), "0123456789");
    // The old text has 31 bytes and the file 10: without emptying the stream first, 21 old bytes
    // would remain behind the new ones.
    TStringStream held("stale data longer than the file");
    ASSERT_TRUE(c->GetStream("r.bin", &held, false));
    EXPECT_EQ(held.DataString(), "0123456789");
    // The stream is left at its start, so a caller can read the answer without seeking.
    EXPECT_EQ(held.Position(), 0);

    // With true, the four bytes already held count as the start of the file, and the download must
    // complete them without doubling or losing any.
    TStringStream part("0123");
    ASSERT_TRUE(c->GetStream("r.bin", &part, true));
    EXPECT_EQ(part.DataString(), "0123456789");

    TStringStream missing;
    // A missing file is reported by the return value and a reply code in the 500 range, the
    // permanent failures of FTP, not by an exception. An empty name returns False as well.
    EXPECT_FALSE(c->GetStream("nothing.bin", &missing, false));
    EXPECT_GE(c->ResultCode(), 500);
    EXPECT_FALSE(c->GetStream("", &missing, false));
}

TEST(FtpClient, RestartPositions) {
    FtpPeer peer;
    auto c = peer.Client();
    ASSERT_TRUE(c->Connect());
    // One stream serves all the uploads below without being rewound here, so StoreStream has to
    // place it itself. Its last argument is the number of bytes the server is taken to have.
    TStringStream data("0123456789");
    // The remote copy is complete: nothing is sent.
    EXPECT_TRUE(c->StoreStream("STOR done.bin", &data, 10));
    // The position equals the stream's size of 10, so the call succeeds without creating a file.
    EXPECT_FALSE(std::filesystem::exists(peer.Root.File("done.bin")));
    // Past the end: the whole stream from 0.
    EXPECT_TRUE(c->StoreStream("STOR big.bin", &data, 99));
    EXPECT_EQ(ReadFileBytes(peer.Root.File("big.bin")), "0123456789");
    // A partial remote copy is continued.
    WriteFileBytes(peer.Root.File("half.bin"), "01234");
    // Position 5 sends "56789", which the server puts behind the "01234" it holds.
    EXPECT_TRUE(c->StoreStream("STOR half.bin", &data, 5));
    EXPECT_EQ(ReadFileBytes(peer.Root.File("half.bin")), "0123456789");
    // A server that cannot restart gets the whole stream again.
    c->CanResume = false;
    EXPECT_TRUE(c->StoreStream("STOR half.bin", &data, 5));
    // Sending only the rest with a plain STOR would have left "56789" here.
    EXPECT_EQ(ReadFileBytes(peer.Root.File("half.bin")), "0123456789");
}

TEST(FtpClient, FoldersAndListings) {
    FtpPeer peer;
    auto c = peer.Client();
    ASSERT_TRUE(c->Connect());
    EXPECT_EQ(c->RetrieveCurrentDir(), "/");
    c->MakeDir("Ferien 2026");
    // The result is checked on the server's disk, and the space in the name shows that it reaches
    // the server whole.
    EXPECT_TRUE(std::filesystem::is_directory(peer.Root.Path() / "Ferien 2026"));
    ASSERT_TRUE(c->ChangeDir("Ferien 2026"));
    EXPECT_EQ(c->RetrieveCurrentDir(), "/Ferien 2026");
    EXPECT_FALSE(c->ChangeDir("missing"));
    // A refused change leaves the current folder as it was.
    EXPECT_EQ(c->RetrieveCurrentDir(), "/Ferien 2026");

    TStringStream data("x");
    c->PutStream(&data, "in folder.jpg", false);  // relative to the current folder
    EXPECT_TRUE(std::filesystem::exists(peer.Root.Path() / "Ferien 2026" / "in folder.jpg"));

    TStringList names, full;
    // An empty path lists the current folder, and false asks for bare names; true, used below,
    // asks for the long lines with details.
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

TEST(FtpClient, ListingLinesOfBothFormsBecomeEntries) {
    // A fixed day keeps the year of lines without one the same whenever the test runs: Dec 18 and
    // Jan 2 are not after Dec 19 and become 2026.
    const TDateTime today = EncodeDate(2026, 12, 19);
    // Two forms are covered: Unix lines starting with permissions, and DOS lines with the month
    // first, where 12:00AM is 00:00 and 01:05PM is 13:05. For a link, the name ends before the
    // arrow. Lines with an unknown month name or month 13 are refused as a whole.
    const struct {
        const char* Line;
        bool Read;
        const char* Name;
        // Readable follows the owner's read flag: "--w-------" gives false. DOS lines carry no
        // flags and count as readable.
        bool Directory, Readable;
        int64_t Size;
        const char* Time;  // as FormatDateTime "yyyy-mm-dd hh:nn", "" for none
        // The nine flags without the type letter in front; empty for DOS lines.
        const char* Permission;
    } cases[] = {
        {"-rw-r--r--   1 owner    group        1234 Dec 18 13:05 Ferien 2026.jpg", true, "Ferien 2026.jpg", false,
         true, 1234, "2026-12-18 13:05", "rw-r--r--"},
        // A time without a year later in the year than today is last year's.
        {"drwx------   2 owner    group        4096 Dec 24 09:00 Advent", true, "Advent", true, true, 4096,
         "2025-12-24 09:00", "rwx------"},
        // No group column.
        {"--w-------   1 owner  77 Mar  3  2019 locked.txt", true, "locked.txt", false, false, 77, "2019-03-03 00:00",
         "-w-------"},
        {"lrwxrwxrwx   1 owner    group          11 Jan  2 10:00 latest -> Ferien 2026", true, "latest", false, true,
         11, "2026-01-02 10:00", "rwxrwxrwx"},
        {"12-19-26  01:05PM       <DIR>          Fotos", true, "Fotos", true, true, 0, "2026-12-19 13:05", ""},
        {"03-01-1999  12:00AM                 512 old report.doc", true, "old report.doc", false, true, 512,
         "1999-03-01 00:00", ""},
        {"total 12", false, "", false, false, 0, "", ""},
        {"-rw-r--r--   1 owner group 12 Foo 18 13:05 x", false, "", false, false, 0, "", ""},
        {"13-40-26  01:05PM  <DIR>  bad date", false, "", false, false, 0, "", ""},
        {"", false, "", false, false, 0, "", ""},
    };
    for (const auto& c : cases) {
        TFTPListRec rec;
        ASSERT_EQ(ParseFTPListLine(c.Line, today, rec), c.Read) << c.Line;
        // For a refused line only the return value counts; the record is not looked at.
        if (!c.Read) continue;
        EXPECT_EQ(rec.FileName, c.Name) << c.Line;
        EXPECT_EQ(rec.Directory, c.Directory) << c.Line;
        EXPECT_EQ(rec.Readable, c.Readable) << c.Line;
        EXPECT_EQ(rec.FileSize, c.Size) << c.Line;
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", rec.FileTime), c.Time) << c.Line;
        EXPECT_EQ(rec.Permission, c.Permission) << c.Line;
        EXPECT_EQ(rec.OriginalLine, c.Line);
    }
}

TEST(FtpClient, TheLastListingIsKeptWithItsEntriesAndTheLoginTellsWhetherItIsSecure) {
    FtpPeer peer;
    std::filesystem::create_directory(peer.Root.Path() / "Ferien 2026");
    WriteFileBytes((peer.Root.Path() / "a b.jpg").string(), "12345");
    auto c = peer.Client();
    ASSERT_TRUE(c->Connect());
    EXPECT_TRUE(c->IsTLS());
    ASSERT_TRUE(c->ListDir(nullptr, "/", true));
    // The pointer is fetched once and used after each later listing, so the client has to refill
    // this same object and not replace it.
    TFTPList* list = c->FtpList();
    ASSERT_EQ(list->Lines()->Count(), 2);
    ASSERT_EQ(list->Count(), 2);
    std::vector<std::pair<std::string, int64_t>> entries;
    // A folder's own size depends on the server's file system, so -1 stands in its place.
    for (int i = 0; i < list->Count(); ++i)
        entries.emplace_back(list->Items(i)->FileName, list->Items(i)->Directory ? -1 : list->Items(i)->FileSize);
    // The server's order is not fixed. Sorted by bytes, capital "F" comes before small "a".
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, int64_t>>{{"Ferien 2026", -1}, {"a b.jpg", 5}}));
    // An index past the last entry gives null instead of raising.
    EXPECT_EQ(list->Items(2), nullptr);
    ASSERT_TRUE(c->ListDir(nullptr, "", false));
    EXPECT_EQ(list->Count(), 2) << "a name listing gives names";
    EXPECT_FALSE(c->ListDir(nullptr, "nothing.jpg", true));
    // A failed listing empties both the entries and the lines, so the previous folder's content
    // cannot be taken for this one's.
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->Lines()->Count(), 0);

    FtpPeer plain(false);
    auto clear = plain.Client();
    clear->SetPlainPassword(true);
    ASSERT_TRUE(clear->Connect());
    EXPECT_FALSE(clear->IsTLS());
    clear->Disconnect();
    EXPECT_FALSE(clear->IsTLS());
}

// A name with CR LF in it would carry a second command to the server: a command, path or name with a control
// character is refused before it is sent.
TEST(FtpClient, ControlCharactersInCommandsAreRefused) {
    FtpPeer peer;
    WriteFileBytes(peer.Root.File("victim.txt"), "keep me");
    auto c = peer.Client();
    ASSERT_TRUE(c->Connect());
    // CR LF together, each of the two alone, and a tab, which ends no line but is a control
    // character as well.
    for (const char* name : {"x\r\nDELE /victim.txt", "x\nDELE /victim.txt", "x\rDELE /victim.txt", "x\tDELE"}) {
        // PrintToString writes the control characters as escapes, so a failure message shows which
        // name was tried.
        SCOPED_TRACE(::testing::PrintToString(std::string(name)));
        c->MakeDir(name);
        EXPECT_FALSE(c->ChangeDir(name));
        TStringList names;
        EXPECT_FALSE(c->ListDir(&names, name, false));
    }
    EXPECT_EQ(ReadFileBytes(peer.Root.File("victim.txt")), "keep me");
    // The one entry is victim.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(peer.Root.Path()), {}), 1) << "no folder made";
    const std::vector<std::string> commands = peer.Commands();
    // Besides the smuggled DELE, the commands that would have carried it are missing too: the
    // whole command is dropped, not cut off at the control character.
    for (const char* verb : {"DELE", "MKD", "CWD", "NLST"})
        EXPECT_EQ(std::count(commands.begin(), commands.end(), verb), 0) << verb;
    // The connection is still good for names without them.
    c->MakeDir("plain");
    // After twelve refused calls this folder is still made, so a refusal leaves neither half a
    // command nor an awaited reply behind.
    EXPECT_TRUE(std::filesystem::is_directory(peer.Root.Path() / "plain"));
}

} // namespace
} // namespace zf
