// The file operations on real folders: the freedesktop Trash under a private data folder, renames that
// differ only in case, moves onto another file system, copies of read-only files and the desktop's rules
// for targets. These tests run without a display, where every question is answered no.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "macros/fileops/file_operation.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "testkit/test_child.h"
#include "testkit/write_contract.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.insert(entry.path().filename().string());
    return names;
}

// The permission bits as stat(1) prints them ("644"), empty for a missing file.
std::string StatMode(const std::string& name) {
    return testkit::MustRunTool("stat -c %a '" + name + "'");
}

bool Writable(const std::string& name) {
    struct stat s {};
    return ::stat(name.c_str(), &s) == 0 && (s.st_mode & S_IWUSR) != 0;
}

// A private folder on a tmpfs (/dev/shm), removed at the end; empty when there is none.
class TTmpfsDir {
public:
    TTmpfsDir() {
        struct statfs s {};
        constexpr long tmpfsMagic = 0x01021994;
        if (::statfs("/dev/shm", &s) != 0 || long(s.f_type) != tmpfsMagic) return;
        std::string pattern = "/dev/shm/zf-test-XXXXXX";
        if (mkdtemp(pattern.data())) FPath = pattern;
    }
    ~TTmpfsDir() {
        std::error_code ec;
        if (!FPath.empty()) fs::remove_all(FPath, ec);
    }
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

// The work runs in a child whose GLib takes XDG_DATA_HOME from the test; the parent looks into the Trash.
TEST(FileOperationTrash, TrashHoldsFilesWithTheirInfoAndMovesAcrossFileSystemsBypassIt) {
    if (testkit::InTestChild()) {
        const std::string pics = std::getenv("ZF_PICS");
        EXPECT_TRUE(cvDeleteFile(pics + "/a.jpg", false, true));
        EXPECT_TRUE(cvDeleteFolder(pics + "/sub/", true, true));
        if (const char* shm = std::getenv("ZF_SHM")) {
            EXPECT_TRUE(cvRenameFile(pics + "/renamed.jpg", std::string(shm) + "/in/renamed.jpg", true));
            EXPECT_TRUE(cvMoveFile(pics + "/moved.jpg", std::string(shm) + "/moved.jpg", true));
        }
        EXPECT_FALSE(cvDeleteFile(pics + "/missing.jpg", false, true));
        return;
    }
    testkit::TempDir dir;
    TTmpfsDir shm;
    const fs::path pics = dir.Path() / "pics", data = dir.Path() / "data";
    fs::create_directories(pics / "sub");
    fs::create_directories(data);
    WriteFileBytes((pics / "a.jpg").string(), "picture a");
    WriteFileBytes((pics / "sub" / "note.txt").string(), "note");
    WriteFileBytes((pics / "renamed.jpg").string(), "renamed");
    WriteFileBytes((pics / "moved.jpg").string(), "moved");
    std::vector<std::pair<std::string, std::string>> env = {{"XDG_DATA_HOME", data.string()},
                                                             {"ZF_PICS", pics.string()}};
    if (!shm.Path().empty()) env.push_back({"ZF_SHM", shm.Path()});
    ASSERT_EQ(testkit::RunCurrentTestInChild(env), 0);

    const fs::path trash = data / "Trash";
    EXPECT_EQ(Names(trash / "files"), (std::set<std::string>{"a.jpg", "sub"}));
    EXPECT_EQ(Names(trash / "info"), (std::set<std::string>{"a.jpg.trashinfo", "sub.trashinfo"}));
    EXPECT_EQ(ReadFileBytes((trash / "files" / "a.jpg").string()), "picture a");
    EXPECT_EQ(ReadFileBytes((trash / "files" / "sub" / "note.txt").string()), "note");
    const std::string info = ReadFileBytes((trash / "info" / "a.jpg.trashinfo").string());
    EXPECT_NE(info.find("[Trash Info]"), std::string::npos);
    EXPECT_NE(info.find("Path=" + (pics / "a.jpg").string()), std::string::npos) << info;
    EXPECT_NE(info.find("DeletionDate="), std::string::npos);
    EXPECT_FALSE(fs::exists(pics / "a.jpg"));
    EXPECT_FALSE(fs::exists(pics / "sub"));

    if (shm.Path().empty()) GTEST_SKIP() << "/dev/shm is no tmpfs: the move onto another file system is not tried";
    EXPECT_EQ(ReadFileBytes(shm.Path() + "/in/renamed.jpg"), "renamed");
    EXPECT_EQ(ReadFileBytes(shm.Path() + "/moved.jpg"), "moved");
    EXPECT_FALSE(fs::exists(pics / "renamed.jpg"));
    EXPECT_FALSE(fs::exists(pics / "moved.jpg"));
    // Nothing went into a Trash on the way: not ours, not one on either file system.
    EXPECT_FALSE(fs::exists(fs::path(shm.Path()) / ".." / (".Trash-" + std::to_string(getuid())) / "files" /
                            "renamed.jpg"));
    EXPECT_EQ(Names(trash / "files").size(), 2u);
}

TEST(FileOperationRename, CaseOnlyAndSameNames) {
    testkit::TempDir dir;
    WriteFileBytes(dir.File("photo.jpg"), "bytes");
    EXPECT_TRUE(cvRenameFile(dir.File("photo.jpg"), dir.File("photo.jpg"), true));
    EXPECT_TRUE(cvRenameFile(dir.File("photo.jpg"), dir.File("Photo.JPG"), true));
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"Photo.JPG"}));
    EXPECT_EQ(ReadFileBytes(dir.File("Photo.JPG")), "bytes");
    // A move whose names differ only in case does nothing.
    EXPECT_FALSE(cvMoveFile(dir.File("Photo.JPG"), dir.File("photo.jpg"), true));
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"Photo.JPG"}));
    EXPECT_FALSE(cvRenameFile(dir.File("missing.jpg"), dir.File("other.jpg"), true));
}

TEST(FileOperationRename, ExistingTargetIsNeverReplaced) {
    testkit::TempDir dir;
    WriteFileBytes(dir.File("a.jpg"), "a");
    WriteFileBytes(dir.File("b.jpg"), "b");
    EXPECT_FALSE(cvRenameFile(dir.File("a.jpg"), dir.File("b.jpg"), true));
    EXPECT_EQ(ReadFileBytes(dir.File("a.jpg")), "a");
    EXPECT_EQ(ReadFileBytes(dir.File("b.jpg")), "b");
    // Into another folder of the same file system: a move, making the folder.
    EXPECT_TRUE(cvRenameFile(dir.File("a.jpg"), dir.File("new/c.jpg"), true));
    EXPECT_EQ(ReadFileBytes(dir.File("new/c.jpg")), "a");
    EXPECT_FALSE(fs::exists(dir.File("a.jpg")));
    // Into another folder where the name is taken: silent or not, the file there stays.
    fs::create_directories(dir.Path() / "other");
    WriteFileBytes(dir.File("other/c.jpg"), "other c");
    for (bool silent : {true, false}) {
        EXPECT_FALSE(cvRenameFile(dir.File("new/c.jpg"), dir.File("other/c.jpg"), silent));
        EXPECT_EQ(ReadFileBytes(dir.File("other/c.jpg")), "other c");
        EXPECT_EQ(ReadFileBytes(dir.File("new/c.jpg")), "a");
    }
    TTmpfsDir shm;
    if (shm.Path().empty()) return;
    // Onto another file system too.
    WriteFileBytes(shm.Path() + "/c.jpg", "shm c");
    EXPECT_FALSE(cvRenameFile(dir.File("new/c.jpg"), shm.Path() + "/c.jpg", true));
    EXPECT_EQ(ReadFileBytes(shm.Path() + "/c.jpg"), "shm c");
    EXPECT_EQ(ReadFileBytes(dir.File("new/c.jpg")), "a");
}

// Read-only targets are the user's "keep this"; a replaced target keeps its owner's mode (stat reads both).
TEST(FileOperationCopy, ReadOnlyTargetsStayAndReplacedTargetsKeepTheirMode) {
    testkit::TempDir dir;
    WriteFileBytes(dir.File("a.xmp"), "new sidecar");
    WriteFileBytes(dir.File("ro.xmp"), "kept sidecar");
    WriteFileBytes(dir.File("private.xmp"), "old private");
    ::chmod(dir.File("ro.xmp").c_str(), 0444);
    ::chmod(dir.File("private.xmp").c_str(), 0600);
    ::chmod(dir.File("a.xmp").c_str(), 0644);
    EXPECT_FALSE(cvCopyFile(dir.File("a.xmp"), dir.File("ro.xmp"), true));
    EXPECT_FALSE(cvMoveFile(dir.File("a.xmp"), dir.File("ro.xmp"), true));
    EXPECT_EQ(ReadFileBytes(dir.File("ro.xmp")), "kept sidecar");
    EXPECT_EQ(StatMode(dir.File("ro.xmp")), "444\n");
    EXPECT_TRUE(fs::exists(dir.File("a.xmp")));
    EXPECT_TRUE(cvCopyFile(dir.File("a.xmp"), dir.File("private.xmp"), true));
    EXPECT_EQ(ReadFileBytes(dir.File("private.xmp")), "new sidecar");
    EXPECT_EQ(StatMode(dir.File("private.xmp")), "600\n");
}

// Copies and moves onto an existing target, told to replace it (silent): the copy, a move within the file
// system (a rename) and one from another (a tmpfs, where there is one), which is a copy and a delete.
TEST(FileOperationCopy, CopiesAndMovesOntoAnAgreedTargetKeepTheWriteContract) {
    testkit::TempDir dir;
    TTmpfsDir shm;
    std::string content;
    for (int i = 0; content.size() < 64 * 1024; ++i) content += "line " + std::to_string(i * 7919) + "\n";
    const std::string source = dir.File("source.txt");
    WriteFileBytes(source, content);
    auto readBack = [content](const std::string& file) -> std::string {
        return ReadFileBytes(file) == content ? "" : "not the source's bytes";
    };
    testkit::TWriterUnderTest copy;
    copy.Name = "cvCopyFile";
    copy.TargetName = "target.txt";
    copy.MakeOld = [](const std::string& path) { WriteFileBytes(path, std::string(40 * 1024, 'o')); };
    copy.Write = [source](const std::string& target) { return cvCopyFile(source, target, true); };
    copy.ReadBack = readBack;
    std::vector<testkit::TWriterUnderTest> writers{copy};

    // Each move takes a new link to the source (a link costs no bytes, so it is made under any size limit).
    auto moves = std::make_shared<int>(0);
    for (const std::string& pool : {dir.File("pool"), shm.Path().empty() ? std::string() : shm.Path() + "/pool"}) {
        if (pool.empty()) continue;
        fs::create_directories(pool);
        WriteFileBytes(pool + "/source.txt", content);
        testkit::TWriterUnderTest move = copy;
        move.Name = pool.starts_with(dir.File("")) ? "cvMoveFile within a file system" : "cvMoveFile across file systems";
        move.Write = [pool, moves](const std::string& target) {
            const std::string name = pool + "/" + std::to_string(::getpid()) + "-" + std::to_string(++*moves) + ".txt";
            if (::link((pool + "/source.txt").c_str(), name.c_str()) != 0) throw std::runtime_error("no link");
            return cvMoveFile(name, target, true);
        };
        writers.push_back(move);
    }
    for (const testkit::TWriterUnderTest& writer : writers) testkit::ExpectWriteContract(writer);
}

TEST(FileOperationCopy, ReadOnlySourcesGiveWritableCopies) {
    testkit::TempDir dir;
    WriteFileBytes(dir.File("ro.jpg"), "read only");
    WriteFileBytes(dir.File("ro2.jpg"), "read only 2");
    ::chmod(dir.File("ro.jpg").c_str(), 0444);
    ::chmod(dir.File("ro2.jpg").c_str(), 0444);
    TStringList* files = Create<TStringList>();
    files->Add(dir.File("ro.jpg"));
    files->Add(dir.File("ro2.jpg"));
    EXPECT_TRUE(cvCopyFiles(files, dir.File("out/"), true));
    files->Free();
    EXPECT_EQ(Names(dir.Path() / "out"), (std::set<std::string>{"ro.jpg", "ro2.jpg"}));
    EXPECT_TRUE(Writable(dir.File("out/ro.jpg")));
    EXPECT_TRUE(Writable(dir.File("out/ro2.jpg")));
    EXPECT_EQ(ReadFileBytes(dir.File("out/ro2.jpg")), "read only 2");
    EXPECT_TRUE(cvCopyFile(dir.File("ro.jpg"), dir.File("single.jpg"), true));
    EXPECT_TRUE(Writable(dir.File("single.jpg")));
    EXPECT_FALSE(Writable(dir.File("ro.jpg")));
}

// A name whose last part holds "*" or "?" stands for what it matches in its folder; the folder routines
// take files only. A name that exists is itself, wildcard characters and all.
TEST(FileOperationWildcards, MatchesAreTakenAndFolderRoutinesTakeFilesOnly) {
    testkit::TempDir dir;
    for (const char* name : {"a.jpg", "b.jpg", "c.txt", "sub.jpg/inside.txt", "keep/x.jpg"}) {
        fs::create_directories(fs::path(dir.File(std::string("src/") + name)).parent_path());
        WriteFileBytes(dir.File(std::string("src/") + name), name);
    }
    const std::string src = dir.File("src/");

    EXPECT_TRUE(cvCopyFile(src + "*.jpg", dir.File("all"), true));
    EXPECT_EQ(Names(dir.Path() / "all"), (std::set<std::string>{"a.jpg", "b.jpg", "sub.jpg"}));
    EXPECT_EQ(ReadFileBytes(dir.File("all/sub.jpg/inside.txt")), "sub.jpg/inside.txt");

    // The folder routines ask before they make a missing folder, and here nobody answers.
    EXPECT_FALSE(cvCopyFolder(src + "*.jpg", dir.File("files")));
    EXPECT_FALSE(fs::exists(dir.File("files")));
    fs::create_directories(dir.Path() / "files");
    fs::create_directories(dir.Path() / "moved");
    EXPECT_TRUE(cvCopyFolder(src + "*.jpg", dir.File("files")));
    EXPECT_EQ(Names(dir.Path() / "files"), (std::set<std::string>{"a.jpg", "b.jpg"}));

    EXPECT_TRUE(cvMoveFolder(src + "?.jpg", dir.File("moved/")));
    EXPECT_EQ(Names(dir.Path() / "moved"), (std::set<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(Names(dir.Path() / "src"), (std::set<std::string>{"c.txt", "sub.jpg", "keep"}));

    TStringList* files = Create<TStringList>();
    files->Add(src + "*.txt");
    files->Add(dir.File("all/*.jpg"));
    EXPECT_TRUE(cvDeleteFiles(files, false, false));
    files->Free();
    EXPECT_EQ(Names(dir.Path() / "src"), (std::set<std::string>{"sub.jpg", "keep"}));
    EXPECT_TRUE(Names(dir.Path() / "all").empty());

    // Nothing matched is a failure; only the last part may be a mask.
    EXPECT_FALSE(cvDeleteFile(src + "*.none", false, false));
    EXPECT_FALSE(cvCopyFile(dir.File("*/x.jpg"), dir.File("none"), true));
    EXPECT_FALSE(fs::exists(dir.File("none")));

    fs::create_directories(dir.Path() / "lit");
    WriteFileBytes(dir.File("lit/star*.jpg"), "literal");
    WriteFileBytes(dir.File("lit/star-2.jpg"), "other");
    EXPECT_TRUE(cvCopyFile(dir.File("lit/star*.jpg"), dir.File("lit.jpg"), true));
    EXPECT_EQ(ReadFileBytes(dir.File("lit.jpg")), "literal");
}

TEST(FileOperationCopy, TargetsFollowTheDesktopsRules) {
    testkit::TempDir dir;
    WriteFileBytes(dir.File("a.jpg"), "new");
    WriteFileBytes(dir.File("old.jpg"), "old");
    fs::create_directories(dir.Path() / "folder");
    // An existing folder receives the file inside it.
    EXPECT_TRUE(cvCopyFile(dir.File("a.jpg"), dir.File("folder"), true));
    EXPECT_EQ(ReadFileBytes(dir.File("folder/a.jpg")), "new");
    // Onto itself: nothing.
    EXPECT_FALSE(cvCopyFile(dir.File("a.jpg"), dir.File("a.jpg"), true));
    // Silent replaces; not silent asks, and nobody here answers yes.
    EXPECT_FALSE(cvCopyFile(dir.File("a.jpg"), dir.File("old.jpg"), false));
    EXPECT_EQ(ReadFileBytes(dir.File("old.jpg")), "old");
    EXPECT_FALSE(cvMoveFile(dir.File("a.jpg"), dir.File("old.jpg"), false));
    EXPECT_EQ(ReadFileBytes(dir.File("old.jpg")), "old");
    EXPECT_TRUE(cvCopyFile(dir.File("a.jpg"), dir.File("old.jpg"), true));
    EXPECT_EQ(ReadFileBytes(dir.File("old.jpg")), "new");
    EXPECT_FALSE(cvCopyFile(dir.File("missing.jpg"), dir.File("x.jpg"), true));
    EXPECT_FALSE(fs::exists(dir.File("x.jpg")));
    // A silent move makes the missing folders; one that may ask does not make them unasked.
    EXPECT_FALSE(cvMoveFile(dir.File("a.jpg"), dir.File("asked/a.jpg"), false));
    EXPECT_TRUE(fs::exists(dir.File("a.jpg")));
    EXPECT_TRUE(cvMoveFile(dir.File("a.jpg"), dir.File("deep/er/a.jpg"), true));
    EXPECT_EQ(ReadFileBytes(dir.File("deep/er/a.jpg")), "new");
    EXPECT_FALSE(fs::exists(dir.File("a.jpg")));
}

TEST(FileOperationDelete, ConfirmedDeletesWaitForAYes) {
    testkit::TempDir dir;
    WriteFileBytes(dir.File("a.jpg"), "a");
    EXPECT_FALSE(cvDeleteFile(dir.File("a.jpg"), true, false));
    EXPECT_TRUE(fs::exists(dir.File("a.jpg")));
    EXPECT_TRUE(cvDeleteFile(dir.File("a.jpg"), false, false));
    EXPECT_FALSE(fs::exists(dir.File("a.jpg")));
    EXPECT_FALSE(cvDeleteFile(dir.File("a.jpg"), false, false));

    WriteFileBytes(dir.File("b.jpg"), "b");
    WriteFileBytes(dir.File("c.jpg"), "c");
    TStringList* files = Create<TStringList>();
    files->Add(dir.File("b.jpg"));
    files->Add(dir.File("c.jpg"));
    EXPECT_TRUE(cvDeleteFiles(files, false, false));
    files->Free();
    EXPECT_TRUE(Names(dir.Path()).empty());
}

// The Trash takes nothing from a system mount such as /dev/shm: the file stays unless the user agrees to
// delete it for good, and nobody here agrees.
TEST(FileOperationDelete, WhereTheTrashFailsNothingIsDeletedUnasked) {
    TTmpfsDir shm;
    if (shm.Path().empty()) GTEST_SKIP() << "/dev/shm is no tmpfs";
    const std::string name = shm.Path() + "/a.jpg";
    WriteFileBytes(name, "kept");
    EXPECT_FALSE(cvDeleteFile(name, false, true));
    EXPECT_EQ(ReadFileBytes(name), "kept");
    EXPECT_TRUE(cvDeleteFile(name, false, false));
    EXPECT_FALSE(fs::exists(name));
}

TEST(FileOperationFolders, CopyMoveRenameAndDeleteTrees) {
    testkit::TempDir dir;
    fs::create_directories(dir.Path() / "src" / "inner");
    WriteFileBytes(dir.File("src/inner/x.txt"), "x");
    WriteFileBytes(dir.File("src/y.txt"), "y");
    EXPECT_TRUE(cvCopyFolder(dir.File("src/"), dir.File("copy")));
    EXPECT_EQ(ReadFileBytes(dir.File("copy/inner/x.txt")), "x");
    EXPECT_EQ(ReadFileBytes(dir.File("copy/y.txt")), "y");
    EXPECT_TRUE(cvMoveFolder(dir.File("copy"), dir.File("moved")));
    EXPECT_FALSE(fs::exists(dir.File("copy")));
    EXPECT_EQ(ReadFileBytes(dir.File("moved/inner/x.txt")), "x");

    // Names differ in their letter case: a rename of the case alone renames.
    EXPECT_TRUE(cvRenameFolder(dir.File("moved/"), dir.File("MOVED")));
    EXPECT_EQ(testkit::MustRunTool("ls '" + dir.Path().string() + "'"), "MOVED\nsrc\n");
    EXPECT_TRUE(cvRenameFolder(dir.File("MOVED/"), dir.File("MOVED")));
    EXPECT_FALSE(cvRenameFolder(dir.File("none"), dir.File("other")));
    EXPECT_TRUE(cvRenameFolder(dir.File("MOVED"), dir.File("renamed/")));
    EXPECT_EQ(ReadFileBytes(dir.File("renamed/y.txt")), "y");

    // Links inside the tree are copied as links: one to the folder above would loop, one to a file outside
    // would bring that file in.
    WriteFileBytes(dir.File("outside.txt"), "outside");
    fs::create_symlink("..", dir.Path() / "src" / "inner" / "up");
    fs::create_symlink(dir.File("outside.txt"), dir.Path() / "src" / "out.txt");
    EXPECT_TRUE(cvCopyFolder(dir.File("src"), dir.File("linked")));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "linked" / "inner" / "up"));
    EXPECT_EQ(fs::read_symlink(dir.Path() / "linked" / "inner" / "up"), fs::path(".."));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "linked" / "out.txt"));
    EXPECT_EQ(fs::read_symlink(dir.Path() / "linked" / "out.txt"), fs::path(dir.File("outside.txt")));
    EXPECT_EQ(testkit::MustRunTool("find '" + dir.File("linked") + "' -type f | sort"),
              dir.File("linked/inner/x.txt") + "\n" + dir.File("linked/y.txt") + "\n");
    EXPECT_TRUE(cvDeleteFolder(dir.File("linked"), false, true));
    EXPECT_EQ(ReadFileBytes(dir.File("outside.txt")), "outside");

    // For good, silently: nothing asks, nothing is left.
    EXPECT_TRUE(cvDeleteFolder(dir.File("renamed/"), false, true));
    EXPECT_FALSE(fs::exists(dir.File("renamed")));
    EXPECT_TRUE(fs::exists(dir.File("src/inner/x.txt")));
}

} // namespace
} // namespace zf
