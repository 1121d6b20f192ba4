/*
 * Tests the Wide routines, which pass file work to the active file system, and the disk file
 * system that normally does it. The registry makes the disk one on demand, and another put in
 * front of it takes over; a recording file system uses this to show which calls arrive. The tests
 * on real files work in a temporary folder of their own. Some change state of the whole process,
 * such as the registry, environment, creation mask, size limit, current folder or metadata
 * service, and set it back afterwards.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "framework/shell_folders.h"
#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "fs_recording_file_system.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "safe_file_fixture.h"
#include "testkit/temp_dir.h"

namespace zf {

namespace {

namespace fs = std::filesystem;
using fstest::TActiveRecorder;
using fstest::TRecordingFileSystem;
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

// Sets an environment variable for a scope.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied before the change, because setenv
    // may invalidate the text that getenv points to. The name is kept as a pointer only, so it
    // must outlive the object; the uses here pass literals.
    ScopedEnv(const char* name, const char* value) : FName(name) {
        if (const char* old = std::getenv(name)) FOld = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An empty FOld means that the variable did not exist, so it is removed again instead of being
    // set to an empty text. Nested objects for one variable unwind in reverse order, each
    // restoring what it found.
    ~ScopedEnv() {
        if (FOld)
            ::setenv(FName, FOld->c_str(), 1);
        else
            ::unsetenv(FName);
    }

private:
    const char* FName;
    std::optional<std::string> FOld;
};

// GoogleTest makes a new fixture object for each test, so no test sees the files of another.
class FileSystem : public ::testing::Test {
protected:
    // Writes the content with the test kit, not through the layer under test, and returns the full
    // name.
    std::string File(const std::string& name, const std::string& content) {
        WriteFileBytes(FDir.File(name), content);
        return FDir.File(name);
    }
    testkit::TempDir FDir;
};

} // namespace

TEST(FileSystemRegistry, TheDiskIsActiveUnlessAnotherComesFirst) {
    // Starts from a fresh registry, whatever ran earlier in this process; the next call then makes
    // the disk file system.
    FinalizeFileSystems();
    TxomBaseFileSystem* disk = ActiveFileSystem();
    ASSERT_EQ(FileSystems()->Count(), 1);
    EXPECT_EQ(disk->ClassName(), "TxomDiskFileSystem");
    EXPECT_EQ(disk->Name(), "DiskFS");
    EXPECT_EQ(disk->Protocol(), "local");
    EXPECT_EQ(disk->PathDelimiter(), "/");
    // Protocols are compared without regard to case.
    EXPECT_EQ(FileSystems()->FindByProtocol("LOCAL"), disk);
    EXPECT_EQ(FileSystems()->FindByProtocol("ftp"), nullptr);
    EXPECT_EQ(FileSystems()->FileSystemForFileName("/a/b.jpg"), disk);

    {
        // Without a name a file system is named after its class.
        TActiveRecorder recorder;
        // The recorder stands before the disk in the list, and the first entry is the active one.
        EXPECT_EQ(ActiveFileSystem(), recorder.Get());
        recorder->SetName("");
        auto* other = FileSystems()->AddFileSystem(TRecordingFileSystem::StaticClass(), "");
        EXPECT_EQ(other->Name(), "TRecordingFileSystem");
        other->SetProtocol("ftp");
        // A protocol counts only when "://" follows it. With a single slash the name is taken as a
        // local one, and an unknown protocol such as http finds no file system at all.
        EXPECT_EQ(FileSystems()->FileSystemForFileName("FTP://host/x.jpg"), other);
        EXPECT_EQ(FileSystems()->FileSystemForFileName("ftp:/x.jpg"), recorder.Get()); // the first "local"
        EXPECT_EQ(FileSystems()->FileSystemForFileName("http://host/x.jpg"), nullptr);
        other->Free();
        // The class given must descend from the file system base; a string list does not.
        EXPECT_THROW(FileSystems()->AddFileSystem(TStringList::StaticClass(), "x"), EInvalidCast);
    }
    // With the recorder gone, the same disk object is active again: it was pushed back, not
    // replaced.
    EXPECT_EQ(ActiveFileSystem(), disk);

    // A file system made on its own names itself; the registry renames the ones it makes.
    auto loose = MakeOwned<TxomDiskFileSystem>(nullptr);
    EXPECT_EQ(loose->Name(), "DiskFileSystem");
    EXPECT_EQ(loose->Protocol(), "local");

    // Emptying the list is not the same as finalizing it. After Clear the next request raises an
    // exception, while after FinalizeFileSystems it makes a new disk file system.
    FileSystems()->Clear();
    try {
        ActiveFileSystem();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // The exact class is checked because the handler would also catch any class derived from
        // Exception.
        EXPECT_STREQ(e.ClassName(), "Exception");
        EXPECT_EQ(e.Message(), "No file system available");
    }
    FinalizeFileSystems();
    EXPECT_EQ(ActiveFileSystem()->Name(), "DiskFS");
}

// Every routine, the file streams and the safe replacement reach the active file system.
TEST_F(FileSystem, EveryRoutineReachesTheActiveFileSystem) {
    const std::string a = File("a.txt", "alpha");
    const std::string b = FDir.File("b.txt");
    const std::string folder = FDir.File("folder");
    auto list = MakeOwned<TStringList>();
    // While this object lives it is the active file system and notes the name of each call. The
    // work still reaches the disk, as the files read back further down show.
    TActiveRecorder recorder;

    // The results of this long run of calls are ignored; only the arrival of each name is checked
    // in the loop below. The order still matters where one call prepares the next.
    WideGetAppDataDir();
    WideGetAppDir();
    WideIncludeTrailingBackslash(a);
    WideExcludeTrailingBackslash(a);
    WideFileExists(a);
    THandle h = WideFileOpen(a, fmOpenRead);
    char buffer[8];
    WideFileRead(h, buffer, 2);
    WideFileSeek(h, 0, 0);
    WideFileClose(h);
    h = WideFileCreate(b, fmShareExclusive, 0);
    WideFileWrite(h, "xy", 2);
    // Needs the handle of the create above, which is still open.
    WideFileTruncate(h, 1);
    WideFileClose(h);
    WideFileGetAttr(a);
    WideFileSetAttr(a, faArchive);
    WideFileSetDate(a, DateTimeToDosDate(EncodeDateTime(2013, 6, 20, 10, 20, 30, 0)));
    WideExpandFileName(a);
    // Puts a file at b for the move, the rename back and the delete that follow.
    WideCopyFile(a, b, false);
    WideMoveFile(b, b + "2");
    WideRenameFile(b + "2", b);
    WideDeleteFile(b);
    WideExtractFileExt(a);
    WideFileSetReadOnly(a, false);
    WideDirectoryExists(a);
    WideChangeFileExt(a, ".x");
    WideExtractRelativePath(a, b);
    WideExtractFileName(a);
    WideExtractFileNameOnly(a);
    WideExtractFilePath(a);
    WideExtractFileDir(a);
    WideExtractFileDrive(a);
    const std::string current = WideGetCurrentDir();
    // Sets the folder that is already current, so the process stays where it was.
    WideSetCurrentDir(current);
    // Makes the folder that WideCanWriteToFolder probes further down.
    WideForceDirectories(folder);
    TXOMSearchRec rec;
    WideFindFirst(FDir.File("*"), faAnyFile, rec);
    WideFindNext(rec);
    WideFindClose(rec);
    WideFileAge(a);
    WideFileIsReadOnly(a);
    WideHasReadAccess(a);
    WideHasWriteAccess(a);
    WideCanWriteToFolder(folder);
    WideExtractShortPathName(a);
    WideMatchesMask(a, "*.txt");
    WideSearchFiles(FDir.Path().string(), "*.txt", list.get(), 0, false, -1, nullptr);
    WideSearchFolders(FDir.Path().string(), list.get(), false);
    for (const char* name : {"WideGetAppDataDir",
                             "WideGetAppDir",
                             "WideIncludeTrailingBackslash",
                             "WideExcludeTrailingBackslash",
                             "WideFileExists",
                             "WideFileOpen",
                             "WideFileRead",
                             "WideFileSeek",
                             "WideFileClose",
                             "WideFileCreate",
                             "WideFileWrite",
                             "WideFileTruncate",
                             "WideFileGetAttr",
                             "WideFileSetAttr",
                             "WideFileSetDate",
                             "WideExpandFileName",
                             "WideCopyFile",
                             "WideMoveFile",
                             "WideRenameFile",
                             "WideDeleteFile",
                             "WideExtractFileExt",
                             "WideFileSetReadOnly",
                             "WideDirectoryExists",
                             "WideChangeFileExt",
                             "WideExtractRelativePath",
                             "WideExtractFileName",
                             "WideExtractFileNameOnly",
                             "WideExtractFilePath",
                             "WideExtractFileDir",
                             "WideExtractFileDrive",
                             "WideGetCurrentDir",
                             "WideSetCurrentDir",
                             "WideForceDirectories",
                             "WideFindFirst",
                             "WideFindNext",
                             "WideFindClose",
                             "WideFileAge",
                             "WideFileIsReadOnly",
                             "WideHasReadAccess",
                             "WideHasWriteAccess",
                             "WideCanWriteToFolder",
                             "WideExtractShortPathName",
                             "WideMatchesMask",
                             "WideSearchFiles",
                             "WideSearchFolders"})
        EXPECT_TRUE(recorder->Called(name)) << name;

    // A file stream by name opens, reads, writes, seeks, sizes and closes through the file system.
    recorder->Calls.clear();
    {
        // Ten bytes are written, cut to four and read again from the start, which leaves "0123".
        // The block ends the stream's life before the checks, so the close is the last call
        // recorded.
        auto stream = MakeOwned<TTntFileStream>(b, fmCreate);
        stream->WriteBuffer("0123456789", 10);
        stream->SetSize(4);
        stream->SetPosition(0);
        char text[4];
        stream->ReadBuffer(text, 4);
        EXPECT_EQ(std::string(text, 4), "0123");
    }
    // The list was cleared just before, so the first and last entries belong to this stream alone.
    EXPECT_EQ(recorder->Calls.front(), "WideFileCreate");
    EXPECT_EQ(recorder->Calls.back(), "WideFileClose");
    for (const char* name : {"WideFileWrite", "WideFileTruncate", "WideFileSeek", "WideFileRead"})
        EXPECT_TRUE(recorder->Called(name)) << name;
    EXPECT_EQ(ReadFileBytes(b), "0123");

    // So does the safe replacement of a file.
    recorder->Calls.clear();
    // The callback writes the new content into the stream it is given. The recorded calls include
    // a rename as well as a create.
    ASSERT_TRUE(SafeReplaceFile(a, [](TStream* s) { s->WriteBuffer(std::string(40, 's').data(), 40); }));
    EXPECT_EQ(ReadFileBytes(a), std::string(40, 's'));
    for (const char* name :
         {"WideFileCreate", "WideFileWrite", "WideFileExists", "WideRenameFile", "WideFileClose"})
        EXPECT_TRUE(recorder->Called(name)) << name;
}

TEST_F(FileSystem, FilesAndFoldersExistOpenAndShare) {
    const std::string a = File("a.txt", "alpha");
    EXPECT_TRUE(WideFileExists(a));
    EXPECT_FALSE(WideDirectoryExists(a));
    // The two checks exclude each other: a folder is not a file, and a file is not a folder.
    EXPECT_FALSE(WideFileExists(FDir.Path().string()));
    EXPECT_TRUE(WideDirectoryExists(FDir.Path().string()));
    EXPECT_TRUE(WideDirectoryExists(FDir.Path().string() + "/"));
    EXPECT_FALSE(WideFileExists(FDir.File("missing")));
    EXPECT_FALSE(WideDirectoryExists(FDir.File("missing")));
    EXPECT_FALSE(WideFileExists(""));
    // A "\" stands for a "/".
    EXPECT_TRUE(WideFileExists(FDir.Path().string() + "\\a.txt"));

    EXPECT_EQ(WideFileOpen(FDir.File("missing"), fmOpenRead), feInvalidHandle);
    // On Linux a plain open for reading succeeds on a folder, so this refusal has to be made on
    // purpose.
    EXPECT_EQ(WideFileOpen(FDir.Path().string(), fmOpenRead), feInvalidHandle);
    // A missing parent folder is not created, and the failure is a return value here, not an
    // exception.
    EXPECT_EQ(WideFileCreate(FDir.File("no/such/folder.txt"), 0, 0), feInvalidHandle);

    // Access 3 holds the file without reading or writing it.
    THandle none = WideFileOpen(a, 3);
    ASSERT_NE(none, feInvalidHandle);
    char c;
    EXPECT_EQ(WideFileRead(none, &c, 1), -1);
    WideFileClose(none);

    // A write-only handle cannot read; seeking reports positions and -1 for a bad origin.
    THandle w = WideFileOpen(a, fmOpenWrite | fmShareDenyNone);
    ASSERT_NE(w, feInvalidHandle);
    EXPECT_EQ(WideFileRead(w, &c, 1), -1);
    // Origin 2 counts from the end, and "alpha" has 5 bytes. The handle now stands at the end and
    // the failed seek below does not move it, so the "!" is added after the text.
    EXPECT_EQ(WideFileSeek(w, 0, 2), 5);
    EXPECT_EQ(WideFileSeek(w, 1, 7), -1);
    EXPECT_EQ(WideFileWrite(w, "!", 1), 1);
    WideFileClose(w);
    EXPECT_EQ(ReadFileBytes(a), "alpha!");

    // Sharing: an exclusive holder keeps everyone out; readers that allow others share.
    THandle exclusive = WideFileOpen(a, fmOpenReadWrite | fmShareExclusive);
    ASSERT_NE(exclusive, feInvalidHandle);
    EXPECT_EQ(WideFileOpen(a, fmOpenRead | fmShareDenyNone), feInvalidHandle);
    // The sharing check has to come before the file is emptied, or the holder would lose its data
    // to a create that fails.
    EXPECT_EQ(WideFileCreate(a, fmShareDenyNone, 0), feInvalidHandle);
    EXPECT_EQ(ReadFileBytes(a), "alpha!"); // a refused create empties nothing
    WideFileClose(exclusive);
    THandle r1 = WideFileOpen(a, fmOpenRead | fmShareDenyNone);
    // This one forbids writers, which the first reader is not, so both can hold the file.
    THandle r2 = WideFileOpen(a, fmOpenRead | fmShareDenyWrite);
    EXPECT_NE(r1, feInvalidHandle);
    EXPECT_NE(r2, feInvalidHandle);
    WideFileClose(r1);
    WideFileClose(r2);

    // A file stream's errors name the file and the reason.
    try {
        // Opening by name through the stream class raises an exception, where WideFileOpen returns
        // feInvalidHandle for the same missing file.
        TTntFileStream stream(FDir.File("missing"), fmOpenRead);
        ADD_FAILURE() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(),
                  "Unable to open file \"" + FDir.File("missing") + "\": No such file or directory");
    }
    EXPECT_THROW(TTntFileStream(FDir.File("no/x"), fmCreate), EFCreateError);
}

TEST_F(FileSystem, ForceDirectories) {
    const std::string root = FDir.Path().string();
    // An empty name fails, while a folder that already exists, even "/", counts as success.
    EXPECT_FALSE(WideForceDirectories(""));
    EXPECT_TRUE(WideForceDirectories(root));
    EXPECT_TRUE(WideForceDirectories("/"));
    EXPECT_TRUE(WideForceDirectories(root + "/a/b/c/"));
    EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
    EXPECT_TRUE(WideForceDirectories(root + "\\x\\y"));
    EXPECT_TRUE(fs::is_directory(root + "/x/y"));
    File("plain", "p");
    // A plain file in the middle of the path cannot become a folder, so the call fails.
    EXPECT_FALSE(WideForceDirectories(root + "/plain/sub"));
    EXPECT_FALSE(fs::exists(root + "/plain/sub"));
}

TEST_F(FileSystem, ACopyFailingMidwayLeavesNoFileUnderTheTargetName) {
    // 256 KiB is four times the limit set below, so the copy is sure to break off partway.
    const std::string source = File("big.bin", std::string(256 * 1024, 'x'));
    const std::string kept = File("kept.bin", "old content");
    // Writes beyond 64 KiB fail (EFBIG) while the limit is lowered.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write return an error
    // that the copy can handle.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit low = saved;
    // Only the soft limit is lowered, since a process without privileges cannot raise its hard
    // limit again.
    low.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    struct Case {
        const char* what;
        std::string target;
        bool failIfExists;
    } cases[] = {
        {"new file", FDir.File("new.bin"), true},
        {"over an existing file", kept, false},
    };
    // The outcomes are collected and compared only after the limit is back. It holds for the whole
    // process and would also hit a test log that is written to a file.
    std::vector<std::string> outcomes;
    for (const Case& c : cases) {
        bool copied = true;
        // A failed copy may return false or raise a stream error; both count as failed here.
        try {
            copied = WideCopyFile(source, c.target, c.failIfExists);
        } catch (const EStreamError&) {
            copied = false;
        }
        outcomes.push_back(std::string(c.what) + (copied ? ": copied" : ": failed"));
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"new file: failed", "over an existing file: failed"}));
    EXPECT_FALSE(fs::exists(FDir.File("new.bin")));
    // The old content survives because the target must not change until the new data is complete.
    EXPECT_EQ(ReadFileBytes(kept), "old content");
    // Nothing else is left beside them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FDir.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"big.bin", "kept.bin"}));
    // Under no limit the same copy goes through.
    EXPECT_TRUE(WideCopyFile(source, FDir.File("new.bin"), true));
    EXPECT_EQ(fs::file_size(FDir.File("new.bin")), 256u * 1024u);
}

TEST_F(FileSystem, CopyMoveRenameAndDelete) {
    const std::string a = File("a.txt", "alpha");
    const std::string b = File("b.txt", "beta");

    // FailIfExists onto an existing target touches nothing; without it the target is overwritten.
    EXPECT_FALSE(WideCopyFile(a, b, true));
    EXPECT_EQ(ReadFileBytes(b), "beta");
    EXPECT_TRUE(WideCopyFile(a, b, false));
    EXPECT_EQ(ReadFileBytes(b), "alpha");
    EXPECT_EQ(ReadFileBytes(a), "alpha");
    EXPECT_THROW(WideCopyFile(FDir.File("missing"), b, false), EFOpenError);
    // Refusing an existing target returns false, but a source or target that cannot be opened
    // raises the stream's exception.
    EXPECT_THROW(WideCopyFile(a, FDir.File("no/such/c.txt"), false), EFCreateError);

    // A rename on one file system replaces an existing target in one step.
    File("b.txt", "beta");
    EXPECT_TRUE(WideRenameFile(a, b));
    EXPECT_FALSE(WideFileExists(a));
    EXPECT_EQ(ReadFileBytes(b), "alpha");
    // a was renamed away above, so there is no source; a rename reports this as false.
    EXPECT_FALSE(WideRenameFile(a, FDir.File("c.txt")));
    EXPECT_TRUE(WideMoveFile(b, FDir.File("c.txt")));
    EXPECT_EQ(ReadFileBytes(FDir.File("c.txt")), "alpha");
    // A move falls back to copying, whose stream reports the missing source.
    EXPECT_THROW(WideMoveFile(b, FDir.File("d.txt")), EFOpenError);

    EXPECT_TRUE(WideDeleteFile(FDir.File("c.txt")));
    EXPECT_FALSE(WideDeleteFile(FDir.File("c.txt")));
    // A folder is not deleted by the file routine.
    EXPECT_FALSE(WideDeleteFile(FDir.Path().string()));

    // Folders move into another parent with their content and keep their own name.
    fs::create_directories(FDir.Path() / "from" / "inner");
    File("from/inner/f.txt", "f");
    fs::create_directories(FDir.Path() / "to");
    // The second argument is the new parent, so the content ends up under to/inner. A delimiter at
    // the end of the source is accepted.
    EXPECT_TRUE(ActiveFileSystem()->WideMoveFolder(FDir.File("from/inner/"), FDir.File("to")));
    EXPECT_EQ(ReadFileBytes(FDir.File("to/inner/f.txt")), "f");
    // Only the folder part of the second name counts: from/x.txt does not exist, and the folder
    // lands in from.
    EXPECT_TRUE(ActiveFileSystem()->WideMoveFolderToParentOf(FDir.File("to/inner"), FDir.File("from/x.txt")));
    EXPECT_EQ(ReadFileBytes(FDir.File("from/inner/f.txt")), "f");
    EXPECT_FALSE(ActiveFileSystem()->WideMoveFolder(FDir.File("missing"), FDir.File("to")));
}

// /dev/shm is a memory file system: a rename from there is a move by copy and delete, which refuses to
// overwrite.
TEST_F(FileSystem, RenameToAnotherFileSystemCopiesAndDeletes) {
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
    testkit::PrivateTempFolder shm("/dev/shm");
    struct stat x, y;
    ASSERT_EQ(::stat(shm.Path().c_str(), &x), 0);
    ASSERT_EQ(::stat(FDir.Path().c_str(), &y), 0);
    // On one device the rename would succeed directly and the copying path would not be reached.
    if (x.st_dev == y.st_dev) GTEST_SKIP() << "/dev/shm is on the work folder's file system";

    const std::string source = (shm.Path() / "s.txt").string();
    WriteFileBytes(source, "moved");
    EXPECT_TRUE(WideRenameFile(source, FDir.File("t.txt")));
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(ReadFileBytes(FDir.File("t.txt")), "moved");

    WriteFileBytes(source, "second");
    // The target now exists. Unlike the rename within one file system this is refused, and both
    // files keep their content.
    EXPECT_FALSE(WideRenameFile(source, FDir.File("t.txt")));
    EXPECT_EQ(ReadFileBytes(source), "second");
    EXPECT_EQ(ReadFileBytes(FDir.File("t.txt")), "moved");
}

// A copy, and a move across file systems, carry the source's permission bits whatever the creation mask;
// names up to the file system's limit copy, as the copy's temporary name beside them is short.
TEST_F(FileSystem, CopiesKeepTheSourceModeAndTakeLongNames) {
    // A mask of 022 would turn 0664 into 0644 on a newly created file, so the group-writable case
    // passes only if the copy sets its mode explicitly.
    const mode_t oldMask = ::umask(022);
    struct Case {
        const char* what;
        mode_t mode;
    } cases[] = {{"private", 0600}, {"executable", 0755}, {"read-only", 0444}, {"group-writable", 0664}};
    // Uses EXPECT and not ASSERT, because a fatal check needs a function that returns void. The
    // file type bits are cut off, which leaves the permissions.
    auto modeOf = [](const std::string& name) {
        struct stat info {};
        EXPECT_EQ(::stat(name.c_str(), &info), 0) << name;
        return info.st_mode & 0777;
    };
    for (const Case& c : cases) {
        const std::string source = File(std::string(c.what) + ".src", c.what);
        // The mode is set after the file is made, as chmod is not subject to the creation mask.
        ASSERT_EQ(::chmod(source.c_str(), c.mode), 0);
        const std::string copy = FDir.File(std::string(c.what) + ".copy");
        EXPECT_TRUE(WideCopyFile(source, copy, true)) << c.what;
        EXPECT_EQ(modeOf(copy), c.mode) << c.what;
        EXPECT_EQ(ReadFileBytes(copy), c.what);
    }
    // Across file systems a move copies and deletes.
    if (fs::is_directory("/dev/shm")) {
        testkit::PrivateTempFolder shm("/dev/shm");
        struct stat x, y;
        ASSERT_EQ(::stat(shm.Path().c_str(), &x), 0);
        ASSERT_EQ(::stat(FDir.Path().c_str(), &y), 0);
        // On one device the moves are left out without a message, as they would be plain renames
        // that keep the mode anyway.
        if (x.st_dev != y.st_dev) {
            for (const Case& c : cases) {
                const std::string source = (shm.Path() / c.what).string();
                WriteFileBytes(source, c.what);
                ASSERT_EQ(::chmod(source.c_str(), c.mode), 0);
                const std::string moved = FDir.File(std::string(c.what) + ".moved");
                EXPECT_TRUE(WideMoveFile(source, moved)) << c.what;
                // Even the 0444 source goes, as deleting needs write permission on the folder and
                // not on the file.
                EXPECT_FALSE(fs::exists(source));
                EXPECT_EQ(modeOf(moved), c.mode) << c.what;
            }
        }
    }
    ::umask(oldMask);

    // 255 bytes is the usual limit for one name on Linux file systems. Each length is copied
    // twice, first as a new file and then over the existing one.
    for (size_t length : {213u, 240u, 255u}) {
        const std::string source = File("s" + std::to_string(length), "long");
        const std::string target = FDir.File(std::string(length, 'n'));
        EXPECT_TRUE(WideCopyFile(source, target, true)) << length;
        EXPECT_EQ(ReadFileBytes(target), "long") << length;
        EXPECT_TRUE(WideCopyFile(source, target, false)) << length;
    }
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(FDir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".~cp"), std::string::npos) << entry.path();
}

// A regular file with data is copied by the kernel, an empty one through the streams: each copy holds the
// source's bytes and nothing is left beside it.
TEST_F(FileSystem, RegularAndEmptyFilesCopyWhole) {
    // The odd 17 bytes leave a partial block at the end, so a copy that handles whole blocks only
    // would come out short.
    std::string big(3 * 1024 * 1024 + 17, '\0');
    // Scatters the byte values, for example 0 at index 0 and 0xBB at index 1, so swapped or
    // repeated chunks show up in the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char((i * 2654435761u) >> 13);
    const std::string regular = File("regular.bin", big);
    EXPECT_TRUE(WideCopyFile(regular, FDir.File("regular.copy"), true));
    EXPECT_EQ(ReadFileBytes(FDir.File("regular.copy")), big);

    const std::string empty = File("empty.bin", "");
    EXPECT_TRUE(WideCopyFile(empty, FDir.File("empty.copy"), true));
    EXPECT_EQ(fs::file_size(FDir.File("empty.copy")), 0u);

    for (const auto& entry : fs::directory_iterator(FDir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".~cp"), std::string::npos) << entry.path();
}

TEST_F(FileSystem, AttributesAndReadOnly) {
    const std::string a = File("a.txt", "alpha");
    const std::string hidden = File(".hidden", "h");
    fs::create_directory(FDir.Path() / "folder");
    fs::create_symlink(a, FDir.Path() / "link");
    EXPECT_EQ(WideFileGetAttr(a), faArchive);
    EXPECT_EQ(WideFileGetAttr(hidden), faArchive | faHidden);
    EXPECT_EQ(WideFileGetAttr(FDir.File("folder")), faDirectory);
    EXPECT_EQ(WideFileGetAttr(FDir.File("folder/")), faDirectory);
    EXPECT_EQ(WideFileGetAttr(FDir.File("link")), faArchive | faSymLink);
    // A device gets the system bit alone, without the archive bit of a regular file.
    EXPECT_EQ(WideFileGetAttr("/dev/null"), faSysFile);
    EXPECT_EQ(WideFileGetAttr(FDir.File("missing")), -1);

    // Read-only is the owner's missing write permission; clearing it keeps the other bits.
    EXPECT_FALSE(WideFileIsReadOnly(a));
    EXPECT_TRUE(WideFileSetReadOnly(a, true));
    // Setting read-only takes the write permission from owner, group and others alike, which
    // leaves 0444.
    EXPECT_EQ(fs::status(a).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(WideFileIsReadOnly(a));
    EXPECT_EQ(WideFileGetAttr(a), faArchive | faReadOnly);
    EXPECT_TRUE(WideFileSetReadOnly(a, false));
    EXPECT_EQ(WideFileGetAttr(a), faArchive);
    EXPECT_FALSE(WideFileIsReadOnly(a));
    // The call reports success, but the hidden bit leaves no trace: on reading, it comes from a
    // leading dot in the name.
    EXPECT_EQ(WideFileSetAttr(a, faReadOnly | faHidden), 0);
    EXPECT_EQ(WideFileGetAttr(a), faArchive | faReadOnly);
    EXPECT_EQ(WideFileSetAttr(a, 0), 0);

    EXPECT_FALSE(WideFileSetReadOnly(FDir.File("missing"), true));
    // A missing file counts as read-only, and the two access checks below say yes to it. None of
    // these answers shows that a file exists.
    EXPECT_TRUE(WideFileIsReadOnly(FDir.File("missing")));
    // Success is 0 and failure is the system's error number, unlike WideFileSetReadOnly, which
    // returns a bool.
    EXPECT_EQ(WideFileSetAttr(FDir.File("missing"), 0), ENOENT);
    EXPECT_TRUE(WideHasReadAccess(FDir.File("missing")));
    EXPECT_TRUE(WideHasWriteAccess(FDir.File("missing")));
}

TEST_F(FileSystem, DatesArePackedDosDatesInLocalTime) {
    const std::string a = File("a.txt", "alpha");
    const TDateTime when = EncodeDateTime(2013, 6, 20, 10, 20, 31, 0);
    const int32_t packed = DateTimeToDosDate(when);
    // From the top: years since 1980 (2013 gives 33), month, day, hour, minute and half the
    // seconds, where 31 / 2 gives 15.
    EXPECT_EQ(packed, (33 << 25) | (6 << 21) | (20 << 16) | (10 << 11) | (20 << 5) | 15);
    EXPECT_EQ(WideFileSetDate(a, packed), 0);
    EXPECT_EQ(WideFileAge(a), packed);
    // Two-second steps: the odd second is lost.
    EXPECT_EQ(DosDateToDateTime(WideFileAge(a)), EncodeDateTime(2013, 6, 20, 10, 20, 30, 0));
    struct stat info;
    ASSERT_EQ(::stat(a.c_str(), &info), 0);
    std::tm local{};
    // Checks the file's real time stamp through the C library, so that an error made alike in
    // setting and reading cannot cancel out.
    localtime_r(&info.st_mtim.tv_sec, &local);
    EXPECT_EQ(local.tm_year + 1900, 2013);
    EXPECT_EQ(local.tm_hour, 10);
    EXPECT_EQ(local.tm_sec, 30);

    EXPECT_EQ(WideFileAge(FDir.File("missing")), -1);
    // A folder has no age here, just like a missing file.
    EXPECT_EQ(WideFileAge(FDir.Path().string()), -1);
    EXPECT_EQ(WideFileSetDate(FDir.File("missing"), packed), ENOENT);
    // The packed year starts at 1980, so an earlier date cannot be expressed and gives -1.
    EXPECT_EQ(DateTimeToDosDate(EncodeDate(1979, 12, 31)), -1);
    EXPECT_EQ(DosDateToDateTime(0), 0);
}

TEST_F(FileSystem, WriteProbeLeavesNothingBehind) {
    EXPECT_TRUE(WideCanWriteToFolder(FDir.Path().string()));
    EXPECT_TRUE(WideCanWriteToFolder(FDir.Path().string() + "/"));
    // Both probes above succeeded, and neither left a file in the folder.
    EXPECT_TRUE(fs::is_empty(FDir.Path()));
    EXPECT_FALSE(WideCanWriteToFolder(FDir.File("missing")));
    EXPECT_FALSE(WideCanWriteToFolder("/proc")); // not even root may create files there
}

TEST_F(FileSystem, FoldersOfTheProgramAndTheUser) {
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    // readlink does not end its text with a zero byte, which is why one byte of the buffer was
    // held back above.
    exe[n] = '\0';
    EXPECT_EQ(WideGetAppDir(), WideExtractFilePath(exe));
    EXPECT_EQ(WideGetAppDir().back(), '/');
    {
        ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
        // The folder comes back with a delimiter at its end, though the variable has none.
        EXPECT_EQ(WideGetAppDataDir(), "/xdg/data/");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(WideGetAppDataDir(), "/home/someone/.local/share/");
        // Hides the HOME set two lines above. With neither variable there is nothing to build a
        // folder from, and the result is empty rather than an error.
        ScopedEnv noHome("HOME", nullptr);
        EXPECT_EQ(WideGetAppDataDir(), "");
    }

    // User folders come from user-dirs.dirs, with $HOME put in; Linux has no folder for some numbers.
    WriteFileBytes(FDir.File("user-dirs.dirs"), "# written by xdg-user-dirs-update\n"
                                                "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                                                "XDG_MUSIC_DIR=\"/srv/music/\"\n");
    {
        // The lookup reads user-dirs.dirs from this folder, so the test does not depend on the
        // settings of the user who runs it.
        ScopedEnv config("XDG_CONFIG_HOME", FDir.Path().c_str());
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(GetSpecialFolderPath(CSIDL_MYPICTURES), "/home/someone/Bilder");
        // The delimiter at the end of the entry is dropped, unlike in the WideGetAppDataDir
        // results.
        EXPECT_EQ(GetSpecialFolderPath(CSIDL_MYMUSIC), "/srv/music");
        // The file has no entry for documents, so the default name under HOME is used.
        EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), "/home/someone/Documents");
        EXPECT_EQ(GetSpecialFolderPath(CSIDL_APPDATA), FDir.Path().string());
        EXPECT_EQ(GetSpecialFolderPath(CSIDL_PROFILE), "/home/someone");
        EXPECT_EQ(GetSpecialFolderPath(0x0024), ""); // the Windows folder
        EXPECT_EQ(GetSpecialFolderPath(-1), "");
    }

    const std::string old = WideGetCurrentDir();
    EXPECT_TRUE(WideSetCurrentDir(FDir.Path().string()));
    // The system reports the current folder with links resolved, so the expected name is resolved
    // as well.
    EXPECT_EQ(WideGetCurrentDir(), fs::canonical(FDir.Path()).string());
    EXPECT_FALSE(WideSetCurrentDir(FDir.File("missing")));
    // Goes back before the fixture removes the folder, as the current folder belongs to the whole
    // process.
    EXPECT_TRUE(WideSetCurrentDir(old));
}

TEST_F(FileSystem, CopiesToAndFromLocalFiles) {
    TxomBaseFileSystem* disk = ActiveFileSystem();
    const std::string a = File("a.txt", "alpha");
    auto stream = MakeOwned<TMemoryStream>();
    stream->WriteBuffer("x", 1);
    // Loading still adds at the end: with the position at 0 the x is kept, and 1 + 5 bytes make 6.
    stream->SetPosition(0);
    EXPECT_TRUE(disk->WideLoadFileToStream(a, stream.get()));
    EXPECT_EQ(stream->Size(), 6); // appended
    EXPECT_TRUE(disk->WideSaveStreamToFile(FDir.File("s.txt"), stream.get()));
    EXPECT_EQ(ReadFileBytes(FDir.File("s.txt")), "xalpha");

    EXPECT_TRUE(disk->WideCopyToLocal(a, FDir.File("local.txt")));
    EXPECT_EQ(ReadFileBytes(FDir.File("local.txt")), "alpha");
    EXPECT_TRUE(disk->WideCopyFromLocal(FDir.File("local.txt"), FDir.File("back.txt")));
    EXPECT_EQ(ReadFileBytes(FDir.File("back.txt")), "alpha");
    // Names that differ only in case count as one: nothing is copied.
    EXPECT_FALSE(disk->WideCopyToLocal(a, FDir.File("A.TXT")));
    EXPECT_FALSE(fs::exists(FDir.File("A.TXT")));
    EXPECT_THROW(disk->WideLoadFileToStream(FDir.File("missing"), stream.get()), EFOpenError);
}

TEST(FileSystemMetadata, NotAvailableUntilAServiceIsRegistered) {
    TxomBaseFileSystem* disk = ActiveFileSystem();
    auto stream = MakeOwned<TMemoryStream>();
    // Holds only while no earlier test in this process has left a service registered.
    EXPECT_FALSE(FileMetadataAvailable());
    try {
        disk->WideLoadMetadataToStream("/x.jpg", stream.get());
        ADD_FAILURE() << "no exception";
    } catch (const ENotImplemented& e) {
        EXPECT_EQ(e.Message(), "File metadata is not available: no metadata service is registered");
    }
    EXPECT_THROW(disk->WideSaveMetadataFromStream("/x.jpg", stream.get()), ENotImplemented);

    std::vector<std::string> seen;
    // The first function loads and the second saves. Both hold a reference to the local vector, so
    // they must be unregistered before the test returns.
    RegisterFileMetadataService({[&](const std::string& name, TStream* s) {
                                     seen.push_back("load " + name);
                                     s->WriteBuffer("meta", 4);
                                 },
                                 [&](const std::string& name, TStream* s) {
                                     // The position is noted because the load has just written 4
                                     // bytes to the same stream. The "at 0" expected below shows
                                     // that it is rewound before the save function gets it.
                                     seen.push_back("save " + name + " at " + std::to_string(s->Position()));
                                 }});
    EXPECT_TRUE(FileMetadataAvailable());
    disk->WideLoadMetadataToStream("/x.jpg", stream.get());
    disk->WideSaveMetadataFromStream("/y.jpg", stream.get());
    // Registering an empty service counts as having none.
    RegisterFileMetadataService({});
    EXPECT_FALSE(FileMetadataAvailable());
    EXPECT_EQ(seen, (std::vector<std::string>{"load /x.jpg", "save /y.jpg at 0"}));
}

} // namespace zf
