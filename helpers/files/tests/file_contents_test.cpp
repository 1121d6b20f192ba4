/*
 * Runs the file size, folder size, search, load, backup, compare and MIME type routines on real
 * files and checks the results. The fixture tests lay out files in a temporary folder through
 * Write, call a routine on those paths, then read back the return value or the bytes on disk.
 * Folder size of the root is the exception: it is compared with what df reports. The MIME test
 * needs no files of its own, but depends on the type database installed on the machine.
 */
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>

#include "helpers/files/file_contents.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so a test cannot rely on files written by
// another one.
class FileContents : public testing::Test {
protected:
    testkit::TempDir Dir;
    // Creates the parent folders first, so a name such as tree/sub/deeper/c needs no preparation.
    // Returning the full path lets a call stand directly as the argument of the routine under
    // test.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = Dir.File(name);
        fs::create_directories(fs::path(path).parent_path());
        testkit::WriteFileBytes(path, bytes);
        return path;
    }
};

TEST_F(FileContents, SizeOfFile) {
    Write("empty.bin", "");
    Write("list/b.bin", std::string(20, 'b'));
    // The two files in list differ in size so that the wildcard check below can tell which one was
    // taken: 20 would mean b.bin.
    Write("list/a.bin", std::string(1048576 + 7, 'a'));
    EXPECT_EQ(SizeOfFile(Dir.File("missing.bin")), -1);
    EXPECT_EQ(SizeOfFile(Dir.File("empty.bin")), 0);
    EXPECT_EQ(SizeOfFile(Dir.File("list/a.bin")), 1048576 + 7);
    EXPECT_EQ(SizeOfFile(Dir.File("list/*.bin")), 1048576 + 7) << "the first match";
    EXPECT_EQ(SizeOfFile(Dir.File("list\\B.BIN")), -1) << "names keep their letter case";
    EXPECT_EQ(SizeOfFile(Dir.File("list")), 0) << "a folder";
}

TEST_F(FileContents, SizeOfFolderSumsFilesAtAllDepths) {
    Write("tree/a", std::string(100, 'a'));
    Write("tree/sub/b", std::string(2000, 'b'));
    Write("tree/sub/deeper/c", std::string(30000, 'c'));
    Write("tree/.hidden", std::string(5, 'h'));
    Write("outside", std::string(777777, 'o'));
    // Following this link would add 777777 to the expected 32105 bytes.
    fs::create_symlink(Dir.File("outside"), Dir.File("tree/link"));
    // Points back to the folder that holds tree, so a walk that followed it would come round to
    // tree again and count its files more than once.
    fs::create_directory_symlink(Dir.Path(), Dir.File("tree/sub/loop"));
    EXPECT_EQ(SizeOfFolder(Dir.File("tree")), 100 + 2000 + 30000 + 5) << "links are not followed";
    EXPECT_EQ(SizeOfFolder(Dir.File("tree/")), 100 + 2000 + 30000 + 5);
    EXPECT_EQ(SizeOfFolder(Dir.File("missing")), 0);
}

TEST_F(FileContents, SizeOfFolderOfAFileSystemRootIsItsUsedSpace) {
    // The root file system is busy (builds run beside the tests): df before and after bound the answer.
    auto used = [] { return std::stoll(testkit::MustRunTool("df -B1 --output=used / | tail -1")); };
    // The order matters: one reading on either side of the call gives a range that still holds
    // when usage rises or falls meanwhile. The tail in the command drops the header line of df,
    // which stoll could not parse.
    const int64_t before = used();
    const int64_t ours = SizeOfFolder("/");
    const int64_t after = used();
    // 256 MiB in bytes, for usage that peaks or dips between the two readings.
    constexpr int64_t Slack = 256LL << 20;
    EXPECT_GE(ours, std::min(before, after) - Slack);
    EXPECT_LE(ours, std::max(before, after) + Slack);
}

TEST_F(FileContents, SearchRoutinesPassToTheFileSystem) {
    Write("s/one.jpg", "1");
    Write("s/two.txt", "2");
    Write("s/inner/three.jpg", "3");
    TStringList files, folders;
    EXPECT_TRUE(SearchFiles(Dir.File("s"), "*.jpg", &files, 0, true, -1, nullptr));
    std::vector<std::string> names;
    for (int i = 0; i < files.Count(); ++i)
        names.push_back(fs::path(files.Strings(i)).filename());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one.jpg", "three.jpg"}));
    EXPECT_TRUE(SearchFolders(Dir.File("s"), &folders, false));
    ASSERT_EQ(folders.Count(), 1);
    EXPECT_EQ(fs::path(folders.Strings(0)).filename(), "inner");
}

TEST_F(FileContents, LoadFileAsStringGivesEveryByte) {
    // The values 0 to 255 run through more than three times, so the content holds zero bytes, line
    // breaks and sequences that are not valid UTF-8. Stopping at a zero or converting text would
    // change the result.
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i % 256);
    EXPECT_EQ(LoadFileAsString(Write("bytes.bin", bytes)), bytes);
    EXPECT_EQ(LoadFileAsString(Write("empty.bin", "")), "");
    // A missing file gives the same empty string as an empty one, so a caller cannot tell them
    // apart by the result.
    EXPECT_EQ(LoadFileAsString(Dir.File("missing.bin")), "");
    EXPECT_EQ(LoadFileAsString(Dir.File("")), "") << "a folder is no file";
}

TEST_F(FileContents, BackupFile) {
    // A name with an extension gains a plain tilde, and so does .profile, while README, which has
    // no dot, becomes README.~ with one added.
    struct Case {
        const char* Source;
        const char* BackupFolder; // relative to the temporary folder; empty for the source's own folder
        const char* Backup;
    } cases[] = {
        {"a/photo.jpg", "", "a/photo.jpg~"}, {"a/photo.jpg", "bak/new", "bak/new/photo.jpg~"},
        {"a/README", "", "a/README.~"},      {"a/a.jpg.b.jpg", "", "a/a.jpg.b.jpg~"},
        {"a/.profile", "", "a/.profile~"},
    };
    for (const Case& c : cases) {
        const std::string content = std::string("content of ") + c.Source;
        Write(c.Source, content);
        Write(c.Backup, "an older backup, longer than the file it is replaced by");
        // Write has just created bak/new for the old backup. Removing it again makes BackupFile
        // create both folder levels itself; in the cases without a backup folder the old backup
        // stays and has to be overwritten. As it is longer than the new content, a copy that did
        // not truncate would leave a tail behind.
        fs::remove_all(Dir.File("bak"));
        if (*c.BackupFolder) {
            ASSERT_FALSE(fs::exists(Dir.File(c.BackupFolder)));
        }
        BackupFile(Dir.File(c.Source), *c.BackupFolder ? Dir.File(c.BackupFolder) : "");
        EXPECT_EQ(testkit::ReadFileBytes(Dir.File(c.Backup)), content) << c.Source << " to " << c.Backup;
    }
    // A missing source must neither throw nor leave a backup.
    BackupFile(Dir.File("a/missing.jpg"), "");
    EXPECT_FALSE(fs::exists(Dir.File("a/missing.jpg~")));
}

TEST_F(FileContents, CompareFiles) {
    const std::string a = Write("a.bin", std::string(30000, 'x')),
                      b = Write("b.bin", std::string(30000, 'x'));
    // Same length as a.bin and different in byte 0 alone, so the result hangs on the content, and
    // a start of 1 skips the difference.
    const std::string c = Write("c.bin", "y" + std::string(29999, 'x'));
    std::vector<std::string> ids;
    std::string sender;
    TSimpleProgressEvent log = [&](TObject* from, const std::string& id, int, bool&) {
        sender = from->ClassName();
        ids.push_back(id);
    };
    EXPECT_TRUE(CompareFiles(a, b, log, "", 0));
    // An assertion rather than an expectation, since front() on an empty vector is undefined.
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), b) << "an empty id becomes the second name";
    EXPECT_EQ(sender, "TTntFileStream") << "the first file's stream";
    EXPECT_FALSE(CompareFiles(a, c, nullptr, "", 0));
    EXPECT_TRUE(CompareFiles(a, c, nullptr, "", 1)) << "the difference lies before the start";

    // Ids left from the first comparison would make the emptiness check below fail.
    ids.clear();
    EXPECT_FALSE(CompareFiles(a, Dir.File("missing.bin"), log, "x", 0));
    EXPECT_FALSE(CompareFiles(Dir.File("missing.bin"), a, log, "x", 0));
    EXPECT_TRUE(ids.empty()) << "no progress for a missing file";
}

TEST(FileMimeType, FromTheSystemDatabase) {
    ASSERT_TRUE(std::filesystem::exists("/usr/share/mime/globs2")) << "shared-mime-info is not installed";
    // Extensions match in any letter case unless the database has a glob for that very case, as
    // with main.C. Both slash and backslash end the folder part, so the dot in dir.d/file is no
    // extension. Names without a match fall back to application/octet-stream.
    struct Case {
        const char* Name;
        const char* Type;
    } cases[] = {
        {"a.jpg", "image/jpeg"},
        {"/pictures/A.JPG", "image/jpeg"},
        {"C:\\pictures\\b.Jpeg", "image/jpeg"},
        {"x.png", "image/png"},
        {"scan.tif", "image/tiff"},
        {"page.htm", "text/html"},
        {"notes.txt", "text/plain"},
        {"doc.pdf", "application/pdf"},
        {"data.xml", "application/xml"},
        {"archive.tar.gz", "application/gzip"},
        {"movie.mp4", "video/mp4"},
        {"main.c", "text/x-csrc"},
        {"main.C", "text/x-c++src"}, // a glob of its own letter case
        {"README", "application/octet-stream"},
        {"file.", "application/octet-stream"},
        {"dir.d/file", "application/octet-stream"},
        {"x.unknown-extension", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileMimeType(c.Name), c.Type) << c.Name;
}

} // namespace
} // namespace zf
