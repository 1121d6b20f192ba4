/*
 * Runs the update checker from end to end against a local HTTPS service, with the dialogs and the
 * start of the hand-over program recorded instead of shown or run. A typical test writes the
 * service's reply with Reply or Offer, makes a checker, queues the user's answers and calls
 * CheckForUpdates; then it looks at the texts shown, the programs started and what is left in the
 * runtime folder. A manual check is over when the call returns, but an accepted download goes on
 * in the background and needs PumpUntilIdle. Stored settings are read when a checker is made, so
 * tests write them before MakeChecker.
 */
#include "framework/forms/web_update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/element_tree.h"
#include "framework/forms/updrift.h"
#include "framework/translation.h"
#include "helpers/bit_routines.h"
#include "helpers/files/hashes_digests.h"
#include "helpers/system_info.h"
#include "helpers/tests/settings_test_store.h"
#include "rtl/main_queue.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/net/tests/loopback_server.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// The checker with its dialogs and its program start recorded: each question takes the next answer.
class TRecordingUpdrift : public TUpdrift {
    ZF_CLASS(TRecordingUpdrift, TUpdrift)
public:
    struct TShown {
        std::string Text, SubText, Details;
    };
    std::vector<TShown> Shown;
    std::deque<int> Answers;
    std::vector<std::vector<std::string>> Started;

protected:
    int Message(const std::string& text, const std::string& subText, const std::string& details, TMsgDlgButtons,
                int) override {
        Shown.push_back({text, subText, details});
        // An empty queue stands for a plain OK, so a test queues only the answers that matter.
        // mrYes to an offer starts the download; mrNo ends the matter there.
        if (Answers.empty()) return mrOk;
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override {
        // The program comes first and its arguments follow, so Started[0][0] is the program and an
        // option's value stands right after the option. Returning true makes the checker take the
        // start as successful although nothing ran.
        std::vector<std::string> line{program};
        line.insert(line.end(), arguments.begin(), arguments.end());
        Started.push_back(line);
        return true;
    }
};
ZF_IMPLEMENT_CLASS(TRecordingUpdrift)

std::string Sha256Hex(const std::string& bytes) {
    TMemoryStream stream;
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    return LowerCase(StrToHex(SHA256HashFromStream(&stream)));
}

// A stand-in update service over HTTPS with a certificate the tests trust, a settings store of its own
// and a private runtime folder.
class WebUpdate : public settings_test::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        InstallStore();
        xomProductBaseName = "Zuffalo";
        xomProductName = "Zuffalo Picture Editor";
        xomProductVersion = "1.2.3.4";
        fs::create_directories(Service);
        fs::create_directories(Runtime);
        chmod(Runtime.c_str(), 0700);
        Cert = (fs::path(Service) / "cert.pem").string();
        // One self-signed certificate serves as the server's certificate and as the checker's CA
        // file. The checker connects to an IP address, so that address must stand in
        // subjectAltName as an IP entry for the host check.
        testkit::MustRunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout '" + Service + "/key.pem' -out '" +
                             Cert + "' 2>/dev/null");
        StartService();
        // With an answer stored, a new checker doesn't ask the first-run question, which would
        // otherwise take a place in Shown.
        WriteToRegistry(WebUpdateKey, "Allow", "y");
        Program = Dir.File("updrift");
        testkit::WriteFileBytes(Program, "#!/bin/sh\n");
        chmod(Program.c_str(), 0700);
    }
    void TearDown() override {
        SetUILanguage("en");
        Server.reset();
        SettingsFixture::TearDown();
    }

    void StartService() {
        Server = std::make_unique<testing::LoopbackServer>(Cert, Service + "/key.pem", ZF_UPDATE_SERVICE);
        // BaseURL is written on every start because the address comes from the server just made; a
        // checker made afterwards uses it.
        WriteToRegistry(WebUpdateKey, "BaseURL", Url("/webupdate/"));
    }
    std::string Url(const std::string& path) const { return Server->Url(path, "https"); }

    TRecordingUpdrift* MakeChecker() {
        auto* checker = Create<TRecordingUpdrift>();
        // Without this CA file the self-signed certificate would be refused. Checkers owns the
        // object, so the returned pointer stays valid until the fixture is destroyed.
        checker->Updater()->CertCAFile = Cert;
        checker->UpdriftProgram = Program;
        Checkers.emplace_back(checker);
        return checker;
    }

    // The service's reply for the check of version 1.
    void Reply(const std::vector<std::pair<std::string, std::string>>& props,
               const std::vector<std::pair<std::string, std::string>>& english = {}) {
        // Writes the XML file that the service hands out: props become properties of the root, and
        // the texts go below an "en" property. The 1 in the file name is fixed, so the reply
        // reaches only a program of version 1.
        TcvElement* reply = Create<TcvElement>();
        reply->SetName("WebUpdate");
        for (const auto& [name, value] : props)
            reply->AddProp(name, Variant(value));
        if (!english.empty()) {
            TcvElement* en = reply->AddProp("en", Variant());
            for (const auto& [name, value] : english)
                en->AddProp(name, Variant(value));
        }
        ASSERT_TRUE(reply->SaveAsXMLFile(Service + "/UpdateInfo_Zuffalo_1_linux.asp"));
        reply->Free();
    }
    // A package file served as name, and the reply that offers it.
    void Offer(const std::string& name, const std::string& bytes, const std::string& url,
               const std::string& digest, const std::string& size = "") {
        testkit::WriteFileBytes(Service + "/" + name, bytes);
        std::vector<std::pair<std::string, std::string>> props{
            {"NewVersion", "9.9.9.9"}, {"DownloadURL", url}, {"SHA256", digest}};
        // An empty size leaves Size out of the reply, while an empty digest is still written as an
        // empty SHA256.
        if (!size.empty()) props.emplace_back("Size", size);
        Reply(props, {{"ShortInfoText", "Faster"}, {"FullInfoText", "Much faster"}});
    }

    // The download reports to the main thread through the queue, so it can't finish unless this
    // loop runs CheckSynchronize. The limit of 30 seconds turns a hang into a failed test, and the
    // last call takes what was still queued when IsBusy turned false.
    void PumpUntilIdle(TRecordingUpdrift* checker) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (checker->Updater()->IsBusy() && std::chrono::steady_clock::now() < end)
            CheckSynchronize(10);
        CheckSynchronize(0);
        ASSERT_FALSE(checker->Updater()->IsBusy());
    }

    std::vector<std::string> Texts(TRecordingUpdrift* checker) {
        std::vector<std::string> texts;
        for (const auto& shown : checker->Shown)
            texts.push_back(shown.Text);
        return texts;
    }
    // Lists everything in the runtime folder, where the updater makes its download folder. An
    // empty list means that a failed or cancelled download has removed the folder too, not just
    // the package.
    std::vector<fs::path> DownloadFolders() {
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(Runtime))
            folders.push_back(entry.path());
        return folders;
    }

    // The order of these members counts: Dir comes first because the paths below are built from
    // it, and Checkers last so that the checkers are destroyed before the folders and the
    // environment setting go.
    testkit::TempDir Dir;
    std::string Service = Dir.File("service");
    std::string Runtime = Dir.File("runtime");
    testkit::TEnvScope RuntimeEnv{"XDG_RUNTIME_DIR", Runtime};
    std::string Cert;
    std::string Program;
    std::unique_ptr<testing::LoopbackServer> Server;
    std::vector<Owned<TRecordingUpdrift>> Checkers;
};

constexpr const char* NoUpdates = "There are no new updates available.";
constexpr const char* Unreachable = "The update service could not be reached. Please try again later.";

TEST_F(WebUpdate, TheCheckAsksTheServiceWithTheProgramsIdentity) {
    Reply({{"NewVersion", "1.0.0.0"}});
    TRecordingUpdrift* checker = MakeChecker();
    checker->CheckForUpdates(false);
    EXPECT_EQ(Texts(checker), std::vector<std::string>{NoUpdates});
    const std::string log = testkit::ReadFileBytes(Service + "/requests.log");
    // The ID is read after the check and must be both stored and sent. The comparison takes the
    // whole log, so a second request would fail the test as well.
    const std::string id = ReadFromRegistry(WebUpdateKey, "InstallationID", "").AsString();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(log, "/webupdate/Zuffalo/UpdateInfo_Zuffalo_1_linux.asp?prod=Zuffalo&vers=1.2.3.4&appcode=" +
                       xomApplicationCode + "&sid=" + UniqueSystemID() + "&id=" + id + "\n");
}

TEST_F(WebUpdate, WhatTheServiceAnswersDecidesWhatTheUserIsTold) {
    const struct {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Props;
        std::string Expected;
    } cases[] = {
        {"newer", {{"NewVersion", "9.9.9.9"}}, "A new update 9.9.9.9 is available!"},
        {"no version", {{"Description", "x"}}, NoUpdates},
        {"not a number", {{"NewVersion", "1.x"}}, NoUpdates},
        {"same", {{"NewVersion", "1.2.3.4"}}, NoUpdates},
    };
    for (const auto& c : cases) {
        Reply(c.Props);
        TRecordingUpdrift* checker = MakeChecker();
        checker->Answers = {mrNo};
        checker->CheckForUpdates(false);
        EXPECT_EQ(Texts(checker), std::vector<std::string>{c.Expected}) << c.Name;
        EXPECT_TRUE(checker->Started.empty()) << c.Name;
    }
    // A reply that is no element tree: try later, even for an automatic check.
    testkit::WriteFileBytes(Service + "/UpdateInfo_Zuffalo_1_linux.asp", "<WebUpdate><unclosed>");
    TRecordingUpdrift* checker = MakeChecker();
    checker->CheckForUpdates(false);
    ASSERT_EQ(checker->Shown.size(), 1u);
    EXPECT_NE(checker->Shown[0].Text.find("Please try again later"), std::string::npos);
}

TEST_F(WebUpdate, AnUnreachableServiceIsAConnectionFailureNotAnAbsentUpdate) {
    Reply({{"NewVersion", "9.9.9.9"}});
    Server.reset();
    TRecordingUpdrift* checker = MakeChecker();
    checker->CheckForUpdates(false);
    ASSERT_EQ(Texts(checker), std::vector<std::string>{Unreachable});
    EXPECT_FALSE(checker->Shown[0].Details.empty());

    // Automatic: the check runs in its own thread and says nothing.
    bool ended = false;
    // ended is a plain bool without a lock, so the callback has to come on this thread, out of the
    // CheckSynchronize calls below.
    checker->Updater()->OnEnd = [&](TObject*) { ended = true; };
    checker->CheckForUpdates(true);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ended && std::chrono::steady_clock::now() < end)
        CheckSynchronize(10);
    EXPECT_TRUE(ended);
    EXPECT_EQ(checker->Shown.size(), 1u);

    // An answer outside 200-299 is a failure too, and so is a base address that is not https.
    StartService();
    fs::remove(Service + "/UpdateInfo_Zuffalo_1_linux.asp");
    TRecordingUpdrift* notFound = MakeChecker();
    notFound->CheckForUpdates(false);
    ASSERT_EQ(Texts(notFound), std::vector<std::string>{Unreachable});
    EXPECT_NE(notFound->Shown[0].Details.find("Webupdate Error: 404"), std::string::npos);
    // The reply is put back first, so a missing file can't be what makes the http address fail.
    Reply({{"NewVersion", "9.9.9.9"}});
    WriteToRegistry(WebUpdateKey, "BaseURL", Server->Url("/webupdate/", "http"));
    TRecordingUpdrift* plain = MakeChecker();
    plain->CheckForUpdates(false);
    EXPECT_EQ(Texts(plain), std::vector<std::string>{Unreachable});
}

TEST_F(WebUpdate, VersionsCompareByTheirFirstFourNumbers) {
    TRecordingUpdrift* checker = MakeChecker();
    TxomUpdrift* updater = checker->Updater();
    const struct {
        const char* Offered;
        bool Newer;
    } cases[] = {{"1.2.10.0", true}, {"1.2.3.4.9", false}, {"2", true},     {"1.2", false},   {"1.2.3.5", true},
                 {"1.x", false},     {"", false},          {"1..3", false}, {"0.9.9.9", false}};
    for (const auto& c : cases) {
        updater->Reply()->AddProp("NewVersion", Variant(std::string(c.Offered)));
        EXPECT_EQ(updater->IsNewerVersion(), c.Newer) << c.Offered;
    }
    updater->Reply()->DelProp("NewVersion");
    EXPECT_EQ(updater->GetNewVersion(), "0.0.0.0");
    EXPECT_FALSE(updater->IsNewerVersion());
    // Now the offer is certainly higher, but the program's own version can't be read: that too
    // must give false.
    updater->Reply()->AddProp("NewVersion", Variant(std::string("9")));
    checker->SetVersion("1.y.3.4");
    EXPECT_FALSE(updater->IsNewerVersion());
}

TEST_F(WebUpdate, TheReplysAddressAndTextsFollowVersionAndLanguage) {
    Reply({{"NewVersion", "9.9.9.9"},
           {"DownloadURL", "https://a.example/general"},
           {"DownloadURL1_2_3_4", "https://a.example/for-1.2.3.4"}},
          {{"Description", "Better"}, {"ShortInfoText", "Short"}, {"FullInfoText", "Full"}});
    // The reply has no "de" texts, so the checker must fall back to the English ones.
    SetUILanguage("de");
    TRecordingUpdrift* checker = MakeChecker();
    checker->Answers = {mrNo};
    checker->CheckForUpdates(false);
    TxomUpdrift* updater = checker->Updater();
    EXPECT_EQ(updater->GetDownloadURL(), "https://a.example/for-1.2.3.4");
    EXPECT_EQ(updater->GetDescription(), "Better");
    ASSERT_EQ(checker->Shown.size(), 1u);
    EXPECT_NE(checker->Shown[0].SubText.find("<br/><br/>Short"), std::string::npos);
    EXPECT_EQ(checker->Shown[0].Details, "html:Full");
    checker->SetVersion("1.2.3.5");
    EXPECT_EQ(updater->GetDownloadURL(), "https://a.example/general");
}

TEST_F(WebUpdate, AVerifiedPackageIsHandedOverFromAPrivateFolder) {
    const std::string package = "package bytes \x01\x02\x03";
    Offer("pkg.tar", package, Url("/moved/pkg.tar"), Sha256Hex(package), std::to_string(package.size()));
    TRecordingUpdrift* checker = MakeChecker();
    checker->Answers = {mrYes};
    checker->CheckForUpdates(false);
    EXPECT_TRUE(checker->Updater()->IsBusy());
    checker->CheckForUpdates(false); // nothing while a download runs
    EXPECT_EQ(checker->Shown.size(), 1u);
    PumpUntilIdle(checker);
    ASSERT_EQ(checker->Shown.size(), 1u) << checker->Shown.back().Text;
    ASSERT_EQ(checker->Started.size(), 1u);
    const std::vector<std::string>& line = checker->Started[0];
    ASSERT_EQ(line.size(), 5u);
    EXPECT_EQ(line[0], Program);
    EXPECT_EQ(line[1], "-c");
    EXPECT_EQ(line[3], "-l");
    EXPECT_EQ(line[4], "en");
    const std::string xml = line[2];
    const fs::path folder = fs::path(xml).parent_path();
    EXPECT_EQ(folder.parent_path(), fs::path(Runtime));
    EXPECT_TRUE(IsPrivateFolder(folder.string()));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    const auto field = [&](const std::string& name) {
        return Trim(testkit::MustRunTool("xmllint --xpath 'string(/*/" + name + ")' '" + xml + "'"));
    };
    const std::string updateFile = field("UpdateFile");
    EXPECT_EQ(fs::path(updateFile).parent_path(), folder);
    EXPECT_EQ(testkit::ReadFileBytes(updateFile), package);
    // /proc/self/exe links to the running program, here the test binary, so Process must be its
    // bare file name.
    EXPECT_EQ(field("Process"), fs::read_symlink("/proc/self/exe").filename().string());
    EXPECT_EQ(field("AppName"), "Zuffalo Picture Editor");
    EXPECT_EQ(field("AppVersion"), "9.9.9.9");
    EXPECT_EQ(field("SHA256"), Sha256Hex(package));
    EXPECT_EQ(field("Language"), "en");
    EXPECT_EQ(field("WebUpdate/NewVersion"), "9.9.9.9");
}

TEST_F(WebUpdate, APackageThatFailsAnyCheckIsNeitherKeptNorHandedOver) {
    const std::string package(5000, 'p');
    std::string flipped = package;
    flipped[2500] ^= 1;
    const std::string digest = Sha256Hex(package);
    const struct {
        const char* Name;
        // Why is a piece of text the error message must contain, so each case has to fail for its
        // own reason. Url is a path on the HTTPS service, except for "http", which stands for the
        // package's address over plain HTTP. The announced size 4999 is one byte below the 5000
        // served.
        std::string Served, Url, Digest, Size, Why;
    } cases[] = {
        {"not found", package, "/files/missing.tar", digest, "", "404"},
        {"plain http", package, "http", digest, "", "https"},
        {"redirect to http", package, "/plain/pkg.tar", digest, "", "https"},
        {"larger than announced", package, "/files/pkg.tar", digest, "4999", "larger"},
        {"one byte flipped", flipped, "/files/pkg.tar", digest, "", "digest"},
        {"no digest", package, "/files/pkg.tar", "", "", "digest"},
    };
    for (const auto& c : cases) {
        const std::string url = c.Url == "http" ? Server->Url("/files/pkg.tar", "http") : Url(c.Url);
        Offer("pkg.tar", c.Served, url, c.Digest, c.Size);
        TRecordingUpdrift* checker = MakeChecker();
        checker->Answers = {mrYes};
        checker->CheckForUpdates(false);
        PumpUntilIdle(checker);
        EXPECT_TRUE(checker->Started.empty()) << c.Name;
        // First the offer, then the error. Below, rfind with position 0 tests that the text begins
        // with the phrase.
        ASSERT_EQ(checker->Shown.size(), 2u) << c.Name;
        EXPECT_EQ(checker->Shown[1].Text.rfind("An error occured while trying to download your update", 0), 0u)
            << c.Name;
        EXPECT_NE(checker->Shown[1].Text.find(c.Why), std::string::npos) << c.Name << ": " << checker->Shown[1].Text;
        EXPECT_TRUE(DownloadFolders().empty()) << c.Name;
    }
}

TEST_F(WebUpdate, ACancelledDownloadLeavesNothing) {
    const std::string package(100000, 'q');
    Offer("pkg.tar", package, Url("/files/pkg.tar"), Sha256Hex(package));
    TRecordingUpdrift* checker = MakeChecker();
    checker->Answers = {mrYes};
    checker->CheckForUpdates(false);
    // The download waits for the main thread to report its start: the cancel comes before any byte.
    checker->CancelDownload();
    PumpUntilIdle(checker);
    EXPECT_EQ(Texts(checker).back(), "The download of the new update was cancelled.");
    EXPECT_TRUE(checker->Started.empty());
    EXPECT_TRUE(DownloadFolders().empty());
}

TEST_F(WebUpdate, AMissingHandOverProgramIsNamed) {
    const std::string package = "pkg";
    Offer("pkg.tar", package, Url("/files/pkg.tar"), Sha256Hex(package));
    TRecordingUpdrift* checker = MakeChecker();
    checker->UpdriftProgram = Dir.File("nowhere/updrift");
    checker->Answers = {mrYes};
    checker->CheckForUpdates(false);
    PumpUntilIdle(checker);
    EXPECT_TRUE(checker->Started.empty());
    EXPECT_EQ(Texts(checker).back(), "Can not find the Updrift module: " + Dir.File("nowhere/updrift"));
}

TEST_F(WebUpdate, TheFirstRunQuestionIsAskedOnceAndRemembered) {
    WriteToRegistry(WebUpdateKey, "ProxyPassword", "");
    // SetUp stored "y"; with the value gone the checker takes this for a first run.
    DeleteFromRegistry(WebUpdateKey, "Allow");
    Reply({{"NewVersion", "1.0.0.0"}});
    TRecordingUpdrift* checker = MakeChecker();
    checker->Answers = {mrNo};
    EXPECT_TRUE(checker->Shown.empty()); // asked from the main loop, after the window is up
    CheckSynchronize(0);
    ASSERT_EQ(checker->Shown.size(), 1u);
    EXPECT_EQ(checker->Shown[0].Text, "Zuffalo Picture Editor can automatically check if updates are available. "
                                      "Would you like to activate this service?");
    // The default "?" differs from both answers, so a value that was not stored can't pass for
    // "n".
    EXPECT_EQ(ReadFromRegistry(WebUpdateKey, "Allow", "?").AsString(), "n");
    EXPECT_FALSE(checker->Allow());
    checker->CheckForUpdates(true);
    EXPECT_FALSE(fs::exists(Service + "/requests.log"));
    // The refusal binds automatic checks only: one the user asks for still goes to the service.
    checker->CheckForUpdates(false);
    EXPECT_EQ(Texts(checker).back(), NoUpdates);

    TRecordingUpdrift* again = MakeChecker();
    CheckSynchronize(0);
    EXPECT_TRUE(again->Shown.empty());
    EXPECT_FALSE(again->Allow());

    // The proxy password is stored scrambled and read back plain.
    again->ProxyPassword = "secret";
    again->SaveSettings();
    EXPECT_NE(ReadFromRegistry(WebUpdateKey, "ProxyPassword", "").AsString(), "secret");
    EXPECT_EQ(MakeChecker()->ProxyPassword, "secret");
}

TEST_F(WebUpdate, WithoutASettingsStoreNothingIsAskedThatCouldNotBeKept) {
    // This drops the current store, and the empty factory leaves no way to make a new one. An
    // answer would be lost then, so the question is not asked and Allow gives false.
    ReleaseSettingsStore();
    SetSettingsStoreFactory({});
    TRecordingUpdrift* checker = MakeChecker();
    CheckSynchronize(0);
    EXPECT_TRUE(checker->Shown.empty());
    EXPECT_FALSE(checker->Allow());
}

// The name is matched without regard to case, and blanks around the number are dropped. A missing
// or non-numeric length gives -1, which can't be confused with a real length of 0. Of two such
// lines the first wins: 5, not 6.
TEST(WebUpdateHeaders, ContentLengthIsTheFirstSuchLineCutAtASemicolon) {
    const struct {
        std::vector<std::string> Lines;
        int64_t Expected;
    } cases[] = {
        {{"Content-Type: text/plain", "Content-Length: 12345; charset"}, 12345},
        {{"content-length:   77  "}, 77},
        {{"Content-Type: text/plain"}, -1},
        {{"Content-Length: many"}, -1},
        {{"Content-Length: 5", "Content-Length: 6"}, 5},
    };
    for (const auto& c : cases) {
        TStringList headers;
        for (const std::string& line : c.Lines)
            headers.Add(line);
        EXPECT_EQ(ContentLengthOf(&headers), c.Expected) << c.Lines.back();
    }
}

} // namespace
} // namespace zf
