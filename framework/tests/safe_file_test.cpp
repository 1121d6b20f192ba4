#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/safe_file.h"
#include "framework/wide_file_stream.h"
#include "rtl/streams.h"
#include "safe_file_fixture.h"
#include "testkit/run_tool.h"
#include "testkit/write_contract.h"

namespace zf {

namespace {

namespace fs = std::filesystem;
using testkit::PrivateTempFolder;
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

TSafeSaveWriter Writes(const std::string& content) {
    return [content](TStream* s) { s->WriteBuffer(content.data(), static_cast<int64_t>(content.size())); };
}

const std::string NewContent(100, 'n');
const std::string OldContent = "the old content of the file, kept safe";

// Makes a folder immutable, which stops even root from adding, removing or renaming its entries; undone
// at the end of the scope. Ok() is false on file systems or in containers that do not allow it.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const fs::path& folder) : FFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
        if (FFd < 0 || ::ioctl(FFd, FS_IOC_GETFLAGS, &FFlags) < 0) return;
        int flags = FFlags | FS_IMMUTABLE_FL;
        FOk = ::ioctl(FFd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~ImmutableFolder() {
        if (FOk) ::ioctl(FFd, FS_IOC_SETFLAGS, &FFlags);
        if (FFd >= 0) ::close(FFd);
    }
    bool Ok() const { return FOk; }

private:
    int FFd;
    int FFlags = 0;
    bool FOk = false;
};

class SafeFile : public ::testing::Test {
protected:
    testkit::TempDir FWork; // made before TMPDIR moves, so it is not inside the private folder
    PrivateTempFolder FTemp;
};

} // namespace

TEST_F(SafeFile, TempDirFollowsTMPDIRWithATrailingDelimiter) {
    EXPECT_EQ(WindowsTempDir(), FTemp.Path().string() + "/");
    ::setenv("TMPDIR", (FTemp.Path().string() + "/").c_str(), 1);
    EXPECT_EQ(WindowsTempDir(), FTemp.Path().string() + "/");
    ::setenv("TMPDIR", FWork.File("missing").c_str(), 1);
    EXPECT_EQ(WindowsTempDir().back(), '/');
    EXPECT_TRUE(fs::is_directory(WindowsTempDir()));
}

TEST_F(SafeFile, CreatesAndReplacesLeavingNoTemporaries) {
    const std::string target = FWork.File("data.bin");
    std::string seenName;
    ASSERT_TRUE(SafeReplaceFile(target, [&](TStream* s) {
        // The content goes into a compact-GUID-named file of the temporary folder first.
        std::vector<std::string> during = FTemp.Files();
        ASSERT_EQ(during.size(), 1u);
        seenName = during[0];
        Writes(OldContent)(s);
    }));
    EXPECT_EQ(seenName.size(), 32 + std::string(SafeSaveExt).size());
    EXPECT_EQ(seenName.substr(32), SafeSaveExt);
    EXPECT_EQ(seenName.find_first_not_of("0123456789abcdef"), 32u);
    EXPECT_EQ(ReadFileBytes(target), OldContent);

    // A reader that has the old file open keeps reading the old content: the new file takes the name in
    // one rename and nothing rewrites the old one in place.
    int reader = ::open(target.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(SafeReplaceFile(target, Writes(NewContent)));
    std::string seen(OldContent.size(), '\0');
    EXPECT_EQ(::pread(reader, seen.data(), seen.size(), 0), static_cast<ssize_t>(seen.size()));
    ::close(reader);
    EXPECT_EQ(seen, OldContent);
    EXPECT_EQ(ReadFileBytes(target), NewContent);

    EXPECT_EQ(FTemp.Files(), std::vector<std::string>{});
    EXPECT_EQ(PrivateTempFolder::FilesIn(FWork.Path()), std::vector<std::string>{"data.bin"});

    // A private file stays private.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(SafeReplaceFile(target, Writes(OldContent)));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SafeFile, KeepsTheWriteContract) {
    // The content is large enough for every cut case to fall inside it.
    const std::string content(64 * 1024, 'c');
    testkit::TWriterUnderTest writer;
    writer.Name = "SafeReplaceFile";
    writer.TargetName = "settings.xml";
    writer.MakeOld = [](const std::string& path) { WriteFileBytes(path, OldContent); };
    writer.Write = [&content](const std::string& target) { return SafeReplaceFile(target, Writes(content)); };
    writer.ReadBack = [&content](const std::string& file) {
        return ReadFileBytes(file) == content ? "" : "not the content written";
    };
    testkit::ExpectWriteContract(writer);
}

// An empty target (a name a copy run claimed) is replaced by a copy made beside it: the same promises.
TEST_F(SafeFile, ACopyOverAnEmptyFileKeepsTheWriteContract) {
    // Over a megabyte, so that a copy through this process takes more than one block.
    std::string content(3 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 4096);
    const std::string source = FWork.File("source.jpg");
    WriteFileBytes(source, content);
    testkit::TWriterUnderTest writer;
    writer.Name = "ReplaceWithCopy over an empty file";
    writer.TargetName = "IMG_0001.JPG";
    writer.MakeOld = [](const std::string& path) { WriteFileBytes(path, ""); };
    writer.Write = [&source](const std::string& target) { return ReplaceWithCopy(source, target); };
    writer.ReadBack = [&content](const std::string& file) {
        return ReadFileBytes(file) == content ? "" : "not the source's content";
    };
    testkit::ExpectWriteContract(writer);
    EXPECT_EQ(ReadFileBytes(source), content);
}

// Whether all of the file's content still waits for the system's write-back (extents not yet placed on the
// disk); nothing when the file system does not say.
std::optional<bool> WaitsForWriteBack(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    constexpr unsigned Extents = 32;
    std::vector<char> buffer(sizeof(fiemap) + Extents * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(buffer.data());
    map->fm_length = FIEMAP_MAX_OFFSET;
    map->fm_extent_count = Extents;
    const bool told = ::ioctl(fd, FS_IOC_FIEMAP, map) == 0;
    ::close(fd);
    if (!told || map->fm_mapped_extents == 0) return std::nullopt;
    for (unsigned i = 0; i < map->fm_mapped_extents; ++i)
        if (!(map->fm_extents[i].fe_flags & FIEMAP_EXTENT_DELALLOC)) return false;
    return true;
}

// A file made new and a copy put in an empty claimed name are left to the system's write-back like any
// written file: ext4 writes a file out at once when it is truncated to nothing or renamed over another, and
// a copy run would then wait on the disk for every file of a card.
TEST_F(SafeFile, NewFilesAndCopiesOverAnEmptyFileAreNotWrittenOutAtOnce) {
    const std::string content(1 << 20, 'c');
    // Written first, so that a write-back beginning meanwhile (oldest files first) shows in it.
    const std::string plain = FWork.File("plain.bin");
    WriteFileBytes(plain, content);
    if (WaitsForWriteBack(plain) != true) GTEST_SKIP() << "this file system places written files at once";
    const std::string made = FWork.File("made.bin"), copy = FWork.File("IMG_0001.JPG");
    {
        TFileStream stream(made, fmCreate | fmCreateNew | fmShareExclusive, 0600);
        stream.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
    }
    WriteFileBytes(copy, "");
    ASSERT_TRUE(ReplaceWithCopy(plain, copy));
    const std::optional<bool> madeWaits = WaitsForWriteBack(made), copyWaits = WaitsForWriteBack(copy);
    if (WaitsForWriteBack(plain) != true) GTEST_SKIP() << "the system began writing files back meanwhile";
    EXPECT_EQ(madeWaits, true) << "a stream made new";
    EXPECT_EQ(copyWaits, true) << "a copy over an empty file";
    EXPECT_EQ(ReadFileBytes(made), content);
    EXPECT_EQ(ReadFileBytes(copy), content);
    // The empty file the copy took the place of went with the temporary name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FWork.Path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"IMG_0001.JPG", "made.bin", "plain.bin"}));
}

// A file of another user and group keeps them. Root gives the replacement their owner; a user of the group,
// who may write the file but not give a file away, has it overwritten in place. Only root can set this up.
TEST_F(SafeFile, AFileOfAnotherUserKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives files to others and becomes another user";
    constexpr uid_t Owner = 4321, Writer = 4323;
    constexpr gid_t Group = 4322;
    fs::permissions(FWork.Path(), fs::perms(0755));
    const std::string folder = FWork.File("shared");
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms(0777));
    const std::string target = folder + "/x.cfg";
    const struct {
        const char* Writer;
        std::function<void()> Write;
    } writers[] = {
        {"SafeReplaceFile", [&] { SafeReplaceFile(target, Writes(NewContent)); }},
        {"CommitTemporary", [&] {
             std::string temporary;
             CreateTemporaryBeside(target, temporary)->WriteBuffer(NewContent.data(), int64_t(NewContent.size()));
             CommitTemporary(temporary, target);
         }},
    };
    for (const auto& w : writers) {
        for (const bool asRoot : {true, false}) {
            SCOPED_TRACE(std::string(w.Writer) + (asRoot ? " as root" : " as a user of the group"));
            WriteFileBytes(target, OldContent);
            ASSERT_EQ(::chown(target.c_str(), Owner, Group), 0);
            ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                const gid_t groups[] = {Group};
                if (!asRoot && (::setgroups(1, groups) != 0 || ::setgid(Group) != 0 || ::setuid(Writer) != 0))
                    _exit(2);
                ::setenv("TMPDIR", folder.c_str(), 1);
                try {
                    w.Write();
                } catch (...) {
                    _exit(1);
                }
                _exit(0);
            }
            int status = -1;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(testkit::MustRunTool("stat -c '%a %u %g' " + target), "664 4321 4322\n");
            EXPECT_EQ(ReadFileBytes(target), NewContent);
            EXPECT_EQ(PrivateTempFolder::FilesIn(folder), std::vector<std::string>{"x.cfg"});
        }
    }
}

TEST_F(SafeFile, ALinkStaysALinkAndAReadOnlyFileIsRefused) {
    const std::string real = FWork.File("real.cfg"), link = FWork.File("link.cfg");
    WriteFileBytes(real, OldContent);
    fs::create_symlink(real, link);
    EXPECT_TRUE(SafeReplaceFile(link, Writes(NewContent)));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), NewContent);

    fs::permissions(real, fs::perms(0444));
    EXPECT_THROW(SafeReplaceFile(real, Writes(OldContent)), EFCreateError);
    EXPECT_THROW(SafeReplaceFile(link, Writes(OldContent)), EFCreateError);
    EXPECT_EQ(ReadFileBytes(real), NewContent);
    EXPECT_EQ(testkit::MustRunTool("stat -c %a '" + real + "'"), "444\n");
}

// A copy over an empty file lands in the file its name reaches (through a link, or a linked folder), with
// that file's mode; a read-only file, also behind a link, is left as it is.
TEST_F(SafeFile, ACopyOverAnEmptyFileGoesWhereItsNameLeads) {
    const std::string source = FWork.File("source.jpg");
    WriteFileBytes(source, NewContent);
    fs::create_directories(FWork.File("real"));
    fs::create_directory_symlink(FWork.File("real"), FWork.File("linked"));
    const struct {
        const char* Case;
        const char* Named;    // the name the copy is given
        const char* Reached;  // the file that must hold the copy
        unsigned Mode;        // of the empty file there
        bool Copied;
    } cases[] = {
        {"a plain file", "real/a.jpg", "real/a.jpg", 0640, true},
        {"a link to a file", "b-link.jpg", "real/b.jpg", 0600, true},
        {"a file in a linked folder", "linked/c.jpg", "real/c.jpg", 0644, true},
        {"a read-only file", "real/d.jpg", "real/d.jpg", 0444, false},
        {"a link to a read-only file", "e-link.jpg", "real/e.jpg", 0400, false},
    };
    fs::create_symlink(FWork.File("real/b.jpg"), FWork.File("b-link.jpg"));
    fs::create_symlink(FWork.File("real/e.jpg"), FWork.File("e-link.jpg"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string reached = FWork.File(c.Reached), named = FWork.File(c.Named);
        WriteFileBytes(reached, "");
        ASSERT_EQ(::chmod(reached.c_str(), c.Mode), 0);
        EXPECT_EQ(ReplaceWithCopy(source, named), c.Copied);
        EXPECT_EQ(ReadFileBytes(reached), c.Copied ? NewContent : "");
        struct stat info {};
        ASSERT_EQ(::stat(reached.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.Mode);
    }
    EXPECT_TRUE(fs::is_symlink(FWork.File("b-link.jpg")) && fs::is_symlink(FWork.File("e-link.jpg")));
    EXPECT_EQ(PrivateTempFolder::FilesIn(FWork.File("real")),
              (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
}

TEST_F(SafeFile, TemporaryFileIsPrivateWhileItIsWritten) {
    struct Case {
        const char* what;
        std::optional<fs::perms> target; // none: a new file
    } cases[] = {
        {"new file", std::nullopt},
        {"shared file", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = FWork.File("model.dat");
        fs::remove(target);
        if (c.target) {
            WriteFileBytes(target, OldContent);
            fs::permissions(target, *c.target);
        }
        std::string modeDuring;
        ASSERT_TRUE(SafeReplaceFile(target, [&](TStream* s) {
            Writes(NewContent)(s);
            // Another process looks at the file while the content is in it.
            auto* file = dynamic_cast<TTntFileStream*>(s);
            ASSERT_NE(file, nullptr);
            modeDuring = testkit::MustRunTool("stat -c %a '" + file->FileName() + "'");
        }));
        EXPECT_EQ(modeDuring, "600\n");
        const mode_t mask = ::umask(0);
        ::umask(mask);
        const auto expected = c.target ? *c.target : static_cast<fs::perms>(0666 & ~mask);
        EXPECT_EQ(fs::status(target).permissions(), expected);
        EXPECT_EQ(ReadFileBytes(target), NewContent);
    }
}

TEST_F(SafeFile, ShortBinaryContentChangesNothing) {
    const std::string target = FWork.File("data.bin");
    WriteFileBytes(target, OldContent);
    EXPECT_FALSE(SafeReplaceFile(target, Writes(std::string(32, 's'))));
    EXPECT_EQ(ReadFileBytes(target), OldContent);
    EXPECT_FALSE(SafeReplaceFile(FWork.File("new.bin"), Writes("")));
    EXPECT_FALSE(fs::exists(FWork.File("new.bin")));

    EXPECT_TRUE(SafeReplaceFile(target, Writes(std::string(33, 's'))));
    EXPECT_EQ(ReadFileBytes(target), std::string(33, 's'));
    // Without the size test (text content) even short content replaces the file.
    EXPECT_TRUE(SafeReplaceFile(target, Writes("abc"), false));
    EXPECT_EQ(ReadFileBytes(target), "abc");
    EXPECT_EQ(FTemp.Files(), std::vector<std::string>{});
}

// Every way a save can fail raises, keeps what was at the target and leaves no temporary file.
TEST_F(SafeFile, FailuresRaiseAndKeepTheOldContent) {
    struct Case {
        const char* what;
        std::function<std::string()> prepare; // returns the target name
        TSafeSaveWriter write;
    };
    const fs::path work = FWork.Path();
    const Case cases[] = {
        {"target whose folder is a regular file",
         [&] {
             WriteFileBytes((work / "plain").string(), OldContent);
             return (work / "plain" / "data.bin").string();
         },
         Writes(NewContent)},
        {"target that is a folder with files",
         [&] {
             fs::create_directory(work / "folder");
             WriteFileBytes((work / "folder" / "inside").string(), OldContent);
             return (work / "folder").string();
         },
         Writes(NewContent)},
        {"target in a missing folder", [&] { return (work / "missing" / "data.bin").string(); },
         Writes(NewContent)},
        {"content that fails half way",
         [&] {
             WriteFileBytes((work / "data.bin").string(), OldContent);
             return (work / "data.bin").string();
         },
         [](TStream* s) {
             Writes(NewContent)(s);
             throw EWriteError("Stream write error");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(work);
        fs::create_directory(work);
        const std::string target = c.prepare();
        const auto before = PrivateTempFolder::FilesIn(work);
        EXPECT_THROW(SafeReplaceFile(target, c.write), Exception);
        EXPECT_EQ(PrivateTempFolder::FilesIn(work), before);
        for (const fs::path& kept : {work / "plain", work / "folder" / "inside", work / "data.bin"}) {
            if (fs::exists(kept)) {
                EXPECT_EQ(ReadFileBytes(kept.string()), OldContent) << kept;
            }
        }
        EXPECT_EQ(FTemp.Files(), std::vector<std::string>{});
    }
}

TEST_F(SafeFile, FolderThatCannotChangeRaisesAndKeepsTheFile) {
    const fs::path folder = FWork.Path() / "locked";
    fs::create_directory(folder);
    const std::string target = (folder / "data.bin").string();
    WriteFileBytes(target, OldContent);
    ImmutableFolder locked(folder);
    if (!locked.Ok()) GTEST_SKIP() << "this file system does not make folders immutable";
    try {
        SafeReplaceFile(target, Writes(NewContent));
        ADD_FAILURE() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_NE(e.Message().find(target), std::string::npos) << e.Message();
    }
    EXPECT_EQ(ReadFileBytes(target), OldContent);
    EXPECT_EQ(FTemp.Files(), std::vector<std::string>{});
}

// /dev/shm is a memory file system on Linux: a temporary folder there lies on another file system than
// the work folder, so the content is carried over through a temporary beside the target.
TEST(SafeFileAcrossFileSystems, SavesThroughATemporaryBesideTheTarget) {
    testkit::TempDir work;
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
    PrivateTempFolder temp("/dev/shm");
    struct stat a, b;
    ASSERT_EQ(::stat(temp.Path().c_str(), &a), 0);
    ASSERT_EQ(::stat(work.Path().c_str(), &b), 0);
    if (a.st_dev == b.st_dev) GTEST_SKIP() << "/dev/shm is on the work folder's file system";

    const std::string target = work.File("data.bin");
    ASSERT_TRUE(SafeReplaceFile(target, Writes(OldContent)));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(SafeReplaceFile(target, Writes(NewContent)));
    EXPECT_EQ(ReadFileBytes(target), NewContent);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(PrivateTempFolder::FilesIn(work.Path()), std::vector<std::string>{"data.bin"});
    EXPECT_EQ(temp.Files(), std::vector<std::string>{});

    fs::create_directory(work.Path() / "folder");
    WriteFileBytes(work.File("folder/inside"), OldContent);
    EXPECT_THROW(SafeReplaceFile(work.File("folder"), Writes(NewContent)), EFCreateError);
    EXPECT_THROW(SafeReplaceFile(work.File("missing/data.bin"), Writes(NewContent)), EFCreateError);
    EXPECT_EQ(PrivateTempFolder::FilesIn(work.Path()), (std::vector<std::string>{"data.bin", "folder"}));
    EXPECT_EQ(ReadFileBytes(work.File("folder/inside")), OldContent);
    EXPECT_EQ(temp.Files(), std::vector<std::string>{});
}

} // namespace zf
