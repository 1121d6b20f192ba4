#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "framework/wide_file.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"

namespace zf {

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// root: B.JPG a.jpg c.png d.tar.gz noext old.jpg .hidden.jpg, link.jpg -> a.jpg,
//       sub1/{e.jpg f.txt deep/g.jpg}, sub2/h.JPEG, .hiddendir/i.jpg, linkdir -> sub1
class FileSearch : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"B.JPG", "a.jpg", "c.png", "d.tar.gz", "noext", "old.jpg", ".hidden.jpg", "sub1/e.jpg",
              "sub1/f.txt", "sub1/deep/g.jpg", "sub2/h.JPEG", ".hiddendir/i.jpg"}) {
            fs::create_directories((FDir.Path() / name).parent_path());
            testkit::WriteFileBytes(FDir.File(name), name);
        }
        fs::create_symlink(FDir.File("a.jpg"), FDir.Path() / "link.jpg");
        fs::create_directory_symlink(FDir.File("sub1"), FDir.Path() / "linkdir");
        EXPECT_EQ(WideFileSetDate(FDir.File("old.jpg"), DateTimeToDosDate(EncodeDate(2000, 1, 1))), 0);
    }

    // What a search adds, as names relative to the root.
    Names Files(const std::string& mask, bool recursive = false, int maxCount = -1, TDateTime minDate = 0,
                Names* old = nullptr) {
        auto list = MakeOwned<TStringList>();
        auto oldFiles = MakeOwned<TStringList>();
        bool found = WideSearchFiles(Root(), mask, list.get(), minDate, recursive, maxCount, oldFiles.get());
        EXPECT_EQ(found, list->Count() > 0);
        if (old) *old = Relative(oldFiles.get());
        return Relative(list.get());
    }
    Names Relative(TStrings* list) {
        Names names;
        const std::string prefix = Root() + "/";
        for (int i = 0; i < list->Count(); ++i) {
            std::string name = list->Strings(i);
            EXPECT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
            names.push_back(name.substr(prefix.size()));
        }
        return names;
    }
    std::string Root() const { return FDir.Path().string(); }

    testkit::TempDir FDir;
};

} // namespace

TEST_F(FileSearch, FilesByMask) {
    struct Case {
        const char* mask;
        Names expected;
    };
    const Case cases[] = {
        {"*.jpg", {"B.JPG", "a.jpg", "old.jpg"}}, // any case; no hidden files, links or folders
        {".jpg", {"B.JPG", "a.jpg", "old.jpg"}},  // a list of extensions
        {".JPG,.png", {"B.JPG", "a.jpg", "c.png", "old.jpg"}},
        {".gz", {"d.tar.gz"}},
        {"*.*", {"B.JPG", "a.jpg", "c.png", "d.tar.gz", "old.jpg"}}, // the name needs a dot
        {"*", {"B.JPG", "a.jpg", "c.png", "d.tar.gz", "noext", "old.jpg"}},
        {"*.png *.jpg", {"c.png", "B.JPG", "a.jpg", "old.jpg"}}, // one collection per mask, in mask order
        {"\"*.png\",.tar.gz", {"c.png", "d.tar.gz"}},            // quoted items; ".x" items are "*.x"
        {"a*", {"a.jpg"}},
        {"*.bmp", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Files(c.mask), c.expected);
    }
}

TEST_F(FileSearch, SubFoldersCountAndAge) {
    EXPECT_EQ(Files("*.jpg", true), (Names{"B.JPG", "a.jpg", "old.jpg", "sub1/e.jpg", "sub1/deep/g.jpg"}));
    EXPECT_EQ(Files(".jpeg", true), (Names{"sub2/h.JPEG"}));

    // MaxCount bounds what one folder gives and what is added.
    EXPECT_EQ(Files("*.jpg", false, 2), (Names{"B.JPG", "a.jpg"}));
    EXPECT_EQ(Files("*.jpg", true, 4), (Names{"B.JPG", "a.jpg", "old.jpg", "sub1/e.jpg"}));

    // Files written before MinDate are old: they go to the other list.
    Names old;
    EXPECT_EQ(Files("*.jpg", false, -1, EncodeDate(2010, 1, 1), &old), (Names{"B.JPG", "a.jpg"}));
    EXPECT_EQ(old, (Names{"old.jpg"}));
    EXPECT_EQ(Files("*.jpg", false, -1, Now() + 1, &old), Names{});
    EXPECT_EQ(old, (Names{"B.JPG", "a.jpg", "old.jpg"}));
}

TEST_F(FileSearch, MissingFoldersAndOtherDelimiters) {
    auto list = MakeOwned<TStringList>();
    list->Add("kept");
    EXPECT_FALSE(WideSearchFiles(FDir.File("missing"), "*", list.get(), 0, true, -1, nullptr));
    EXPECT_FALSE(WideSearchFolders(FDir.File("missing"), list.get(), true));
    EXPECT_EQ(list->Count(), 1);

    // A folder given with "\" delimiters is searched; the names keep the folder as it was given.
    EXPECT_TRUE(WideSearchFiles(Root() + "\\sub1\\", "*.txt", list.get(), 0, false, -1, nullptr));
    EXPECT_EQ(list->Strings(1), Root() + "\\sub1\\f.txt");
}

TEST_F(FileSearch, Folders) {
    auto list = MakeOwned<TStringList>();
    EXPECT_TRUE(WideSearchFolders(Root(), list.get(), false));
    EXPECT_EQ(Relative(list.get()), (Names{"sub1", "sub2"})); // no hidden folders, no links
    list->Clear();
    EXPECT_TRUE(WideSearchFolders(Root() + "/", list.get(), true));
    EXPECT_EQ(Relative(list.get()), (Names{"sub1", "sub2", "sub1/deep"}));
    list->Clear();
    EXPECT_FALSE(WideSearchFolders(FDir.File("sub2"), list.get(), true));
}

TEST_F(FileSearch, FindFirstNextClose) {
    TXOMSearchRec rec;
    ASSERT_EQ(WideFindFirst(FDir.File("*.png"), faAnyFile, rec), 0);
    EXPECT_NE(rec.Reference, -1);
    EXPECT_EQ(rec.Name, "c.png");
    EXPECT_EQ(rec.Size, 5);
    EXPECT_EQ(rec.Attr, faArchive);
    EXPECT_EQ(rec.Time, WideFileAge(FDir.File("c.png")));
    EXPECT_EQ(DateTimeToDosDate(FileTimeToLocalDateTime(rec.LastWriteTime)), rec.Time);
    EXPECT_GE(rec.LastWriteTime, rec.CreationTime > 0 ? rec.CreationTime - 20000000 : 0);
    EXPECT_EQ(WideFindNext(rec), ENOENT);
    WideFindClose(rec);
    EXPECT_EQ(rec.Reference, -1);
    WideFindClose(rec); // a second close releases nothing

    // Without the hidden and directory bits those entries are passed over; "." and ".." are entries.
    auto all = [&](int32_t attr) {
        Names names;
        TXOMSearchRec r;
        for (int result = WideFindFirst(Root() + "/*", attr, r); result == 0; result = WideFindNext(r))
            names.push_back(r.Name);
        WideFindClose(r);
        return names;
    };
    EXPECT_EQ(all(0), (Names{"B.JPG", "a.jpg", "c.png", "d.tar.gz", "link.jpg", "noext", "old.jpg"}));
    EXPECT_EQ(all(faDirectory | faHidden),
              (Names{".", "..", ".hidden.jpg", ".hiddendir", "B.JPG", "a.jpg", "c.png", "d.tar.gz",
                     "link.jpg", "linkdir", "noext", "old.jpg", "sub1", "sub2"}));

    // Patterns ignore case; a plain name is found exactly, as Linux tells names apart by case.
    TXOMSearchRec one;
    ASSERT_EQ(WideFindFirst(FDir.File("b.j?g"), 0, one), 0);
    EXPECT_EQ(one.Name, "B.JPG");
    WideFindClose(one);
    ASSERT_EQ(WideFindFirst(FDir.File("a.jpg"), 0, one), 0);
    EXPECT_EQ(one.Name, "a.jpg");
    EXPECT_EQ(WideFindNext(one), ENOENT);
    WideFindClose(one);
    EXPECT_EQ(WideFindFirst(FDir.File("A.JPG"), 0, one), ENOENT);
    EXPECT_EQ(one.Reference, -1);
    WideFindClose(one);
    EXPECT_EQ(WideFindFirst(FDir.File("missing/*"), 0, one), ENOENT);
    EXPECT_EQ(WideFindFirst(FDir.File("sub1"), 0, one), ENOENT); // a folder without the directory bit
}

// Every entry a search finds carries the attributes the attribute reading gives its name, and the size
// and time of what it leads to: plain files, a read-only one, hidden ones, folders, links to a file and to
// a folder and a FIFO. A dangling link is passed over, and so is a name with a backslash (the program takes
// the backslash for a delimiter).
TEST_F(FileSearch, EntriesCarryTheAttributesOfTheirNames) {
    testkit::WriteFileBytes(FDir.File("locked.jpg"), "locked");
    fs::permissions(FDir.File("locked.jpg"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    testkit::WriteFileBytes(FDir.File("back\\slash.jpg"), "backslash");
    ASSERT_EQ(::mkfifo(FDir.File("pipe").c_str(), 0644), 0);
    fs::create_symlink(FDir.File("gone.jpg"), FDir.Path() / "dangling.jpg");
    Names found;
    TXOMSearchRec rec;
    for (int result = WideFindFirst(Root() + "/*", faAnyFile, rec); result == 0; result = WideFindNext(rec)) {
        found.push_back(rec.Name);
        if (rec.Name == "." || rec.Name == "..") continue;
        SCOPED_TRACE(rec.Name);
        const std::string full = Root() + "/" + rec.Name;
        EXPECT_EQ(rec.Attr, WideFileGetAttr(full));
        struct stat target {};
        ASSERT_EQ(::stat(full.c_str(), &target), 0);
        if (S_ISREG(target.st_mode)) EXPECT_EQ(rec.Size, target.st_size);
        EXPECT_EQ(rec.Time, DateTimeToDosDate(FileTimeToLocalDateTime(rec.LastWriteTime)));
        EXPECT_EQ(rec.LastWriteTime, UnixTimeToFileTime(target.st_mtim.tv_sec, target.st_mtim.tv_nsec));
    }
    WideFindClose(rec);
    EXPECT_EQ(found, (Names{".", "..", ".hidden.jpg", ".hiddendir", "B.JPG", "a.jpg", "c.png",
                            "d.tar.gz", "link.jpg", "linkdir", "locked.jpg", "noext", "old.jpg", "pipe", "sub1",
                            "sub2"}));
    const auto attrOf = [&](const std::string& name) {
        TXOMSearchRec one;
        const int result = WideFindFirst(FDir.File(name), faAnyFile, one);
        const int32_t attr = result == 0 ? one.Attr : -1;
        WideFindClose(one);
        return attr;
    };
    EXPECT_EQ(attrOf("a.jpg"), faArchive);
    EXPECT_EQ(attrOf("locked.jpg"), faArchive | faReadOnly);
    EXPECT_EQ(attrOf(".hidden.jpg"), faArchive | faHidden);
    EXPECT_EQ(attrOf("sub1"), faDirectory);
    EXPECT_EQ(attrOf("link.jpg"), faArchive | faSymLink);
    EXPECT_EQ(attrOf("linkdir"), faDirectory | faSymLink);
    EXPECT_EQ(attrOf("pipe") & faSysFile, faSysFile);
    EXPECT_EQ(attrOf("dangling.jpg"), -1);
}

// Searches of several threads run side by side, each under the file system's lock for its steps.
TEST_F(FileSearch, ThreadsSearchAtTheSameTime) {
    const Names expected = Files("*.jpg", true);
    std::vector<Names> seen(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                seen[t] = Files("*.jpg", true);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const Names& names : seen)
        EXPECT_EQ(names, expected);
}

} // namespace zf
