// The write contract itself: a careful writer keeps every promise, and each careless habit is caught by the
// case that names it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "testkit/temp_dir.h"
#include "testkit/write_contract.h"

namespace zf::testkit {
namespace {

namespace fs = std::filesystem;

const std::string Content(20000, 'n');

// Writes bytes whole or raises.
void WriteAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) throw std::runtime_error("write failed");
        done += size_t(n);
    }
}

// What every writer should do: refuse read-only files, write the link's file through a random, exclusive
// temporary beside it with the old mode and owner, flush, rename. keepOwner false: the habit of leaving the
// replacement to whoever wrote it.
bool Replace(const std::string& target, bool keepOwner) {
    const std::string real = fs::canonical(target).string();
    struct stat old {};
    if (::stat(real.c_str(), &old) != 0 || (old.st_mode & 0222) == 0) return false;
    std::string temporary = fs::path(real).parent_path() / ".~XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    try {
        WriteAll(fd, Content);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    if (keepOwner) (void)::fchown(fd, old.st_uid, old.st_gid);
    ::fchmod(fd, old.st_mode & 07777);
    ::fsync(fd);
    ::close(fd);
    return ::rename(temporary.c_str(), real.c_str()) == 0;
}

bool CarefulWrite(const std::string& target) { return Replace(target, true); }

// The habits the contract is there to catch, one each.
bool LosesTheOwner(const std::string& target) { return Replace(target, false); }
bool TruncatesInPlace(const std::string& target) {
    std::ofstream(target, std::ios::binary | std::ios::trunc) << Content;
    return true;
}
bool FixedTemporary(const std::string& target) {
    const std::string temporary = target + ".tmp";
    { std::ofstream(temporary, std::ios::binary | std::ios::trunc) << Content; }
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}
bool FixedTemporaryInTmpdir(const std::string& target) {
    const std::string temporary = std::string(std::getenv("TMPDIR")) + "/notes.tmp";
    { std::ofstream(temporary, std::ios::binary | std::ios::trunc) << Content; }
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}

TWriterUnderTest Writer(const std::string& name, bool (*write)(const std::string&)) {
    TWriterUnderTest writer;
    writer.Name = name;
    writer.TargetName = "notes.txt";
    writer.MakeOld = [](const std::string& path) { WriteFileBytes(path, std::string(5000, 'o')); };
    writer.Write = write;
    writer.ReadBack = [](const std::string& file) {
        return ReadFileBytes(file) == Content ? "" : "not the content written";
    };
    return writer;
}

// Whether one of breaches is of caseName.
bool Has(const std::vector<std::string>& breaches, const std::string& caseName) {
    for (const std::string& breach : breaches)
        if (breach.find(": " + caseName + ": ") != std::string::npos &&
            breach.find("could not run") == std::string::npos)
            return true;
    return false;
}

TEST(WriteContractTest, ACarefulWriterKeepsEveryPromise) { ExpectWriteContract(Writer("careful", CarefulWrite)); }

TEST(WriteContractTest, EachCarelessHabitIsCaughtByItsCase) {
    const struct {
        const char* Writer;
        bool (*Write)(const std::string&);
        std::vector<const char*> Caught;
        bool AsRootOnly = false;
    } cases[] = {
        {"truncates in place", TruncatesInPlace,
         {"fails part way", "killed part way", "read-only target"}},
        {"fixed temporary", FixedTemporary,
         {"fails part way", "read-only target", "keeps mode and owner", "target is a link",
          "temporaries random and exclusive"}},
        {"fixed temporary in $TMPDIR", FixedTemporaryInTmpdir,
         {"fails part way", "read-only target", "target is a link", "temporaries random and exclusive"}},
        // Only root can give the target to another user, whose ownership the habit then drops.
        {"loses the owner", LosesTheOwner, {"keeps mode and owner"}, true},
    };
    for (const auto& c : cases) {
        if (c.AsRootOnly && ::geteuid() != 0) continue;
        const std::vector<std::string> breaches = WriteContractBreaches(Writer(c.Writer, c.Write));
        for (const char* caseName : c.Caught) EXPECT_TRUE(Has(breaches, caseName)) << c.Writer << " / " << caseName;
        EXPECT_FALSE(Has(breaches, "written whole")) << c.Writer;
    }
}

TEST(WriteContractTest, AFileBesideTheTargetIsWatched) {
    TWriterUnderTest writer = Writer("writes a sidecar", CarefulWrite);
    writer.Write = [](const std::string& target) {
        WriteFileBytes(fs::path(target).replace_extension(".side").string(), "x");
        return CarefulWrite(target);
    };
    EXPECT_TRUE(Has(WriteContractBreaches(writer, {TWriteCase::FailsPartWay, TWriteCase::KilledPartWay}),
                    "written whole"));
    writer.Companions = [](const std::string& target) {
        return std::vector<std::string>{fs::path(target).replace_extension(".side").string()};
    };
    EXPECT_EQ(WriteContractBreaches(writer, {TWriteCase::FailsPartWay, TWriteCase::KilledPartWay}),
              std::vector<std::string>{});
}

} // namespace
} // namespace zf::testkit
