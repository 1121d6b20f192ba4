/*
 * Drives package verification, installation and the process helpers against real archives and a
 * real folder tree in a temporary directory. The fixture lays down an old program folder and
 * builds packages through python3; a test hands a package and its SHA-256 digest to the installer,
 * then looks at what is on disk. Refusals are judged by comparing a snapshot of the folder from
 * before with one from after, and by looking for stray entries beside it. One test swaps two
 * packages from a second thread while installs run, and the last ones check the exit codes of the
 * elevated install and of a child process.
 */
#include "updater/install.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "helpers/bit_routines.h"
#include "helpers/files/hashes_digests.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "updater/updrift_window.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Every file, folder and link below root with its content, mode or target: the folder byte for byte.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Keyed by the path relative to root, so the order of the directory walk does not matter and
    // two snapshots compare with ==. Times and owners are not recorded: a file rewritten with the
    // same bytes and mode counts as unchanged.
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        // symlink_status looks at the link itself. With status() a link would be recorded as the
        // file behind it, and a link replaced by a copy of its target would go unnoticed.
        const fs::file_status status = fs::symlink_status(entry.path());
        if (fs::is_symlink(status))
            all[name] = "link " + fs::read_symlink(entry.path()).string();
        else if (fs::is_directory(status))
            all[name] = "folder";
        else
            all[name] = testkit::ReadFileBytes(entry.path().string()) + " mode " +
                        std::to_string(static_cast<int>(status.permissions()));
    }
    return all;
}

// SHA-256 in lower-case hex, the form the install functions take as their digest argument.
std::string FileDigest(const std::string& file) {
    const std::string bytes = testkit::ReadFileBytes(file);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing moves the position behind the last byte, so the stream goes back to its start before
    // it is read for the hash.
    stream.SetPosition(0);
    return LowerCase(StrToHex(SHA256HashFromStream(&stream)));
}

// A program folder with blanks in its path holding version 1 of "zapp", and packages of version 2.
class Install : public ::testing::Test {
protected:
    // Runs anew for each test, so no test sees a folder that another one has updated.
    void SetUp() override {
        fs::create_directories(Folder);
        Script(Folder + "/zapp", "1", 0);
        testkit::WriteFileBytes(Folder + "/data.txt", "old data");
        // The packages hold no folder of this name. Its disappearance shows that the folder is
        // replaced as a whole and not merely written over.
        fs::create_directories(Folder + "/old");
        testkit::WriteFileBytes(Folder + "/old/only-old.txt", "gone after the update");
    }
    // A program that answers --version with its version and exit code, and otherwise writes a marker.
    void Script(const std::string& path, const std::string& version, int versionExit) {
        // With version 2 and exit code 1 the script still prints 2 for --version but reports
        // failure, which makes a new version that unpacks well and does not start. The marker is
        // placed through dirname of $0, quoted because the path has blanks.
        testkit::WriteFileBytes(path, "#!/bin/sh\nif [ \"$1\" = --version ]; then echo " + version + "; exit " +
                                          std::to_string(versionExit) + "; fi\necho " + version +
                                          " > \"$(dirname \"$0\")/started\"\n");
        // The script is run by its path and needs the execute bit; tarfile records the mode, so
        // the packaged program carries it too.
        chmod(path.c_str(), 0755);
    }
    // A tar.gz of a version-2 folder with data.txt holding data; with python, entries no tar command makes.
    std::string Package(int versionExit = 0, const std::string& extra = "", const std::string& data = "new data") {
        // Rebuilt from nothing on each call, so a package never contains files of an earlier one.
        const std::string source = Dir.File("source");
        fs::remove_all(source);
        fs::create_directories(source + "/sub");
        Script(source + "/zapp", "2", versionExit);
        testkit::WriteFileBytes(source + "/data.txt", data);
        testkit::WriteFileBytes(source + "/sub/new.txt", "new file");
        // A relative link that stays inside the folder: from sub, ../data.txt is data.txt at the
        // top. A legitimate link like this must be accepted, unlike the links out of the folder
        // tested further down.
        fs::create_symlink("../data.txt", source + "/sub/data-link");
        // The counter gives each package its own name, so a test can hold several at once.
        const std::string package = Dir.File("package-" + std::to_string(++FCount) + ".tar.gz");
        // extra is Python source placed before t.close(). Its statements must end in a newline and
        // use single quotes, because the whole program stands between double quotes on the command
        // line.
        testkit::MustRunTool("python3 -c \"import tarfile,io\n"
                             "t = tarfile.open('" + package + "', 'w:gz')\n"
                             "t.add('" + source + "', arcname='.')\n" + extra +
                             "t.close()\"");
        return package;
    }
    // Whatever an install leaves beside the program folder shows up here. The packages and their
    // source lie one level higher, in Dir, and do not count.
    std::vector<std::string> Leftovers() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Parent))
            if (entry.path().filename() != "program folder") names.push_back(entry.path().filename().string());
        return names;
    }

    // The order of these members matters: they are initialised from top to bottom, Parent from Dir
    // and Folder from Parent.
    testkit::TempDir Dir;
    std::string Parent = Dir.File("apps with blanks");
    std::string Folder = Parent + "/program folder";
    int FCount = 0;
};

TEST_F(Install, TheNewVersionReplacesTheWholeFolder) {
    const std::string package = Package();
    std::string error;
    ASSERT_TRUE(InstallPackage(package, FileDigest(package), Folder, "zapp", error)) << error;
    EXPECT_EQ(testkit::ReadFileBytes(Folder + "/data.txt"), "new data");
    EXPECT_EQ(testkit::ReadFileBytes(Folder + "/sub/new.txt"), "new file");
    // Read through the link, so this fails if the link was dropped or its target changed.
    EXPECT_EQ(testkit::ReadFileBytes(Folder + "/sub/data-link"), "new data");
    EXPECT_FALSE(fs::exists(Folder + "/old"));
    EXPECT_EQ(testkit::MustRunTool("'" + Folder + "/zapp' --version"), "2\n");
    EXPECT_TRUE(Leftovers().empty());

    // The started program is the one in the folder with blanks in its path.
    ASSERT_GT(StartDetached(Folder + "/zapp", {}), 0);
    // The shell creates the file before it writes the line: wait for the line, however loaded the machine.
    auto started = [&] { return fs::exists(Folder + "/started") ? testkit::ReadFileBytes(Folder + "/started") : ""; };
    // At most 3000 rounds of 20 ms, about 60 s, before the comparison below decides.
    for (int i = 0; i < 3000 && started().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(started(), "2\n");
}

TEST_F(Install, ANewVersionThatDoesNotStartLeavesTheOldFolderByteForByte) {
    const auto before = Snapshot(Folder);
    std::string error;
    // The digest passed below is the package's own, so verification succeeds and the failure comes
    // from the program's exit code 1.
    const std::string failing = Package(1);
    EXPECT_FALSE(InstallPackage(failing, FileDigest(failing), Folder, "zapp", error));
    EXPECT_NE(error.find("old version stays"), std::string::npos) << error;
    EXPECT_EQ(Snapshot(Folder), before);
    EXPECT_TRUE(Leftovers().empty());
    // A package without the program is the same failure.
    const std::string other = Package();
    EXPECT_FALSE(InstallPackage(other, FileDigest(other), Folder, "other-program", error));
    EXPECT_EQ(Snapshot(Folder), before);
}

TEST_F(Install, EntriesThatLeaveTheFolderRefuseThePackageBeforeAnythingChanges) {
    // Taken once for all cases: as each refusal must leave the folder untouched, nothing has to be
    // restored between them.
    const auto before = Snapshot(Folder);
    const struct {
        const char* Name;
        std::string Extra;
    } cases[] = {
        {"a step up", "i = tarfile.TarInfo('../x'); d = b'escape'; i.size = len(d); t.addfile(i, io.BytesIO(d))\n"},
        {"a step up inside", "i = tarfile.TarInfo('sub/../../x'); i.size = 0; t.addfile(i, io.BytesIO(b''))\n"},
        {"an absolute path", "i = tarfile.TarInfo('/tmp/zf-updater-absolute'); i.size = 0; "
                             "t.addfile(i, io.BytesIO(b''))\n"},
        {"an absolute link", "i = tarfile.TarInfo('passwd'); i.type = tarfile.SYMTYPE; i.linkname = '/etc/passwd'; "
                             "t.addfile(i)\n"},
        {"a link up", "i = tarfile.TarInfo('sub/up'); i.type = tarfile.SYMTYPE; i.linkname = '../../x'; "
                      "t.addfile(i)\n"},
        {"a hard link out", "i = tarfile.TarInfo('hard'); i.type = tarfile.LNKTYPE; i.linkname = '/etc/passwd'; "
                            "t.addfile(i)\n"},
        {"a device", "i = tarfile.TarInfo('null'); i.type = tarfile.CHRTYPE; i.devmajor = 1; i.devminor = 3; "
                     "t.addfile(i)\n"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::string package = Package(0, c.Extra);
        EXPECT_FALSE(InstallPackage(package, FileDigest(package), Folder, "zapp", error)) << c.Name;
        EXPECT_FALSE(error.empty()) << c.Name;
        EXPECT_EQ(Snapshot(Folder), before) << c.Name;
        EXPECT_TRUE(Leftovers().empty()) << c.Name;
        // Where ../x would land if unpacked in a folder directly below the parent; sub/../../x
        // normalises to the same place.
        EXPECT_FALSE(fs::exists(Dir.File("apps with blanks/x"))) << c.Name;
        EXPECT_FALSE(fs::exists("/tmp/zf-updater-absolute")) << c.Name;
    }
    std::string error;
    const std::string damaged = Dir.File("damaged.tar.gz");
    // The first 60 bytes keep the gzip header and lose the rest. The digest is taken from the
    // shortened file, so it matches and the refusal has to come from unpacking.
    testkit::WriteFileBytes(damaged, testkit::ReadFileBytes(Package()).substr(0, 60));
    EXPECT_FALSE(InstallPackage(damaged, FileDigest(damaged), Folder, "zapp", error));
    EXPECT_EQ(Snapshot(Folder), before);
}

TEST_F(Install, ThePackageIsVerifiedByItsDigest) {
    const std::string package = Package();
    const std::string digest = FileDigest(package);
    std::string error;
    // Hex digits in upper case must match as well, although FileDigest produces lower case.
    EXPECT_TRUE(VerifyPackage(package, UpperCase(digest), error)) << error;
    std::string bytes = testkit::ReadFileBytes(package);
    // One flipped bit in the middle leaves the size as it was, so the digest alone gives the
    // change away.
    bytes[bytes.size() / 2] ^= 1;
    testkit::WriteFileBytes(package, bytes);
    EXPECT_FALSE(VerifyPackage(package, digest, error));
    EXPECT_NE(error.find("digest"), std::string::npos);
    // An empty digest is a refusal, not a request to skip the check.
    EXPECT_FALSE(VerifyPackage(package, "", error));
    EXPECT_FALSE(VerifyPackage(Dir.File("missing"), digest, error));
}

// The install checks the digest of what it unpacks itself: a package that is not the one named is refused
// before anything changes, and a package swapped by its name while installs run is either refused or
// installed as checked, never the other one.
TEST_F(Install, WhatIsUnpackedIsWhatWasVerified) {
    const auto before = Snapshot(Folder);
    const std::string good = Package();
    const std::string digest = FileDigest(good);
    const std::string evil = Package(0, "", "evil data");
    std::string error;
    // Starts as true so that the false expected below can only have been written by the call.
    bool verified = true;
    EXPECT_FALSE(InstallPackage(evil, digest, Folder, "zapp", error, &verified));
    EXPECT_FALSE(verified);
    EXPECT_NE(error.find("digest"), std::string::npos) << error;
    EXPECT_EQ(Snapshot(Folder), before);
    EXPECT_TRUE(Leftovers().empty());

    const std::string package = Dir.File("package.tar.gz");
    // A copy, so that the swapping moves this file and the evil one around while good keeps its
    // name.
    fs::copy_file(good, package);
    std::atomic<bool> stop{false};
    // RENAME_EXCHANGE swaps both names in one step. The package name therefore exists at every
    // moment, and a refusal cannot come from a file that was briefly missing.
    std::thread swapper([&] {
        while (!stop) renameat2(AT_FDCWD, package.c_str(), AT_FDCWD, evil.c_str(), RENAME_EXCHANGE);
    });
    int installed = 0;
    for (int i = 0; i < 40; ++i) {
        // The digest is that of the good package in all rounds. uecInstallFailed is not an
        // accepted answer: it would mean that contents had passed verification and then failed to
        // install.
        const int code = RunElevatedInstall({"updrift", "--install", package, digest, Folder, "zapp"});
        ASSERT_TRUE(code == uecDone || code == uecVerificationFailed) << code;
        if (code == uecDone) ++installed;
        // Old data after a refusal and new data after an install are both fine here.
        EXPECT_NE(testkit::ReadFileBytes(Folder + "/data.txt"), "evil data") << i;
    }
    stop = true;
    swapper.join();
    // If all 40 rounds had been refused, the loop would have shown nothing about installs during a
    // swap.
    EXPECT_GT(installed, 0);
    EXPECT_TRUE(Leftovers().empty());
}

// The elevated install alone: its exit code tells verification from install failures.
TEST_F(Install, TheElevatedInstallAnswersWithDistinctExitCodes) {
    const auto before = Snapshot(Folder);
    const std::string bad = Package(1);
    EXPECT_EQ(RunElevatedInstall({"updrift", "--install", bad, std::string(64, '0'), Folder, "zapp"}),
              uecVerificationFailed);
    // With its own digest the same package passes verification and fails at its program's exit
    // code, which gives the other answer.
    EXPECT_EQ(RunElevatedInstall({"updrift", "--install", bad, FileDigest(bad), Folder, "zapp"}), uecInstallFailed);
    // Three arguments instead of six are refused before any package is opened.
    EXPECT_EQ(RunElevatedInstall({"updrift", "--install", bad}), uecInvalidConfiguration);
    EXPECT_EQ(Snapshot(Folder), before);
    const std::string good = Package();
    // Only the file name of the last argument counts: /elsewhere/zapp becomes zapp, looked up in
    // the package.
    EXPECT_EQ(RunElevatedInstall({"updrift", "--install", good, FileDigest(good), Folder, "/elsewhere/zapp"}),
              uecDone);
    EXPECT_EQ(testkit::ReadFileBytes(Folder + "/data.txt"), "new data");
}

TEST(InstallRun, WaitsForTheExitCode) {
    // The limit is in milliseconds. A child that outlasts it (5 s against 100 ms) and a program
    // that cannot be started both give -1, so a caller cannot tell these two apart by the result.
    EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "exit 7"}, 5000), 7);
    EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "sleep 5"}, 100), -1);
    EXPECT_EQ(RunAndWait("/nonexistent/program", {}, 1000), -1);
}

} // namespace
} // namespace zf
