// The thumbnail store's maintenance: only SQLite files open, deletions answer whether anything went,
// backups restore whole, and the sqlite3 tool sees what the store wrote.
#include "catalog/store/thumbnailer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Opens a new store file for each test. FFile is built from FDir, so FDir stays declared first,
// and FThumbs is closed before the directory goes.
class Thumbnailer : public ::testing::Test {
protected:
    void SetUp() override { FThumbs.Open(FFile); }
    // Overwrites an existing thumbnail. The bytes must not be empty, since the store refuses an
    // empty stream. A failed ASSERT leaves only this helper, not the calling test.
    void Put(const std::string& guid, const std::string& type, const std::string& bytes) {
        TMemoryStream s;
        s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        ASSERT_TRUE(FThumbs.StoreImageType(guid, type, true, &s));
    }
    // GUID and type are joined into one text, such as "{a}T", and sorted by it.
    std::string Rows() { return testkit::Sqlite3(FFile, "select GUID || ImageType from cvThumb order by 1"); }

    testkit::TempDir FDir;
    std::string FFile = FDir.File("thumbs.db");
    TThumbnailer FThumbs;
};

TEST_F(Thumbnailer, OnlySQLiteStoresWithoutPasswordOpenAndNoFileIsTouchedOtherwise) {
    struct Case {
        TThumbDBType Kind;
        const char* Password;
        const char* Says;
    };
    // The first two cases fail by their kind; the third has the right kind and fails by its
    // password alone.
    for (const Case& c : {Case{tdtPostgreSQL, "", "not supported"}, Case{tdtSQLServer, "", "not supported"},
                          Case{tdtSQLite, "secret", "not supported"}}) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        DefaultThumbsDBPwd = c.Password;
        TThumbnailer other;
        other.SetDBType(c.Kind);
        const std::string file = FDir.File("other.db");
        try {
            other.Open(file);
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(std::string(e.Message()).find(c.Says), std::string::npos) << e.Message();
        }
        // The password is a global that every Open reads, so it is cleared whichever way the
        // attempt ended.
        DefaultThumbsDBPwd.clear();
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(other.IsOpen());
    }
    DefaultThumbsDBType = tdtPostgreSQL;
    TThumbnailer later;
    // The default is put back before the check: the store took its kind when it was constructed
    // and must keep it.
    DefaultThumbsDBType = tdtSQLite;
    EXPECT_EQ(later.DBType(), tdtPostgreSQL) << "a new store takes the default kind";
}

TEST_F(Thumbnailer, DeletionsAnswerWhetherSomethingWentAndEnumerationListsEachGUIDOnce) {
    Put("{a}", "T", "ta");
    Put("{a}", "M", "ma");
    Put("{a}", "X", "xa");
    Put("{b}", "M", "mb");
    TStringList list;
    // {a} comes from "T" and is not listed again for "M", which adds {b}. The "X" row is not asked
    // for.
    FThumbs.EnumThumbnailsTypes(&list, "TM");
    EXPECT_EQ(list.CommaText(), "{a},{b}");
    // There is no "Z", but one deleted type is enough for true.
    EXPECT_TRUE(FThumbs.DeleteImageTypes("{a}", "TZ"));
    EXPECT_FALSE(FThumbs.DeleteImageType("{a}", "T"));
    EXPECT_EQ(Rows(), "{a}M\n{a}X\n{b}M");
    EXPECT_TRUE(FThumbs.UpdateImageGUID("{b}", "{c}"));
    // The rename above left no row under {b}.
    EXPECT_FALSE(FThumbs.UpdateImageGUID("{b}", "{d}"));
    EXPECT_TRUE(FThumbs.DeleteImage("{a}"));
    EXPECT_FALSE(FThumbs.DeleteImage("{a}"));
    EXPECT_EQ(Rows(), "{c}M");
    EXPECT_EQ(FThumbs.RunSQL("delete from cvThumb where ImageType = 'M'"), 1);
    EXPECT_EQ(Rows(), "");
}

TEST_F(Thumbnailer, ABackupRestoresTheStoreAsItWasAndAThumbnailSavesAsItsBytes) {
    // The length keeps the leading zero byte: three control bytes and "jpeg" make 7.
    Put("{a}", "T", std::string("\0\1\2jpeg", 7));
    const std::string backup = FDir.File("backup.db");
    ASSERT_TRUE(FThumbs.BackupDataToFile(backup));
    EXPECT_EQ(testkit::Sqlite3(backup, "select GUID, length(cvData) from cvThumb"), "{a}|7");
    EXPECT_FALSE(FThumbs.BackupDataToFile(FDir.File("no/such/folder/backup.db")));
    // Changes made after the backup, which the restore has to undo.
    Put("{b}", "T", "later");
    FThumbs.EmptyDatabase();
    Put("{c}", "T", "other");
    ASSERT_TRUE(FThumbs.RestoreDataFromFile(backup));
    EXPECT_EQ(Rows(), "{a}T");
    EXPECT_FALSE(FThumbs.RestoreDataFromFile(FDir.File("missing.db")));
    // This file exists, so it passes the first check of the restore and fails only when SQLite
    // reads it.
    testkit::WriteFileBytes(FDir.File("junk.db"), std::string(4096, 'j'));
    EXPECT_FALSE(FThumbs.RestoreDataFromFile(FDir.File("junk.db")));
    EXPECT_EQ(Rows(), "{a}T") << "a backup that cannot be read changes nothing";

    EXPECT_TRUE(FThumbs.SaveImageTypeToFile("{a}", "T", FDir.File("a.jpg")));
    EXPECT_EQ(testkit::ReadFileBytes(FDir.File("a.jpg")), std::string("\0\1\2jpeg", 7));
    EXPECT_FALSE(FThumbs.SaveImageTypeToFile("{z}", "T", FDir.File("z.jpg")));
    // A missing thumbnail must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(FDir.File("z.jpg")));
    FThumbs.Compact();
    EXPECT_TRUE(FThumbs.CheckIntegrity());
}

TEST_F(Thumbnailer, AClosedStoreSaysSoAndReopensItsFile) {
    Put("{a}", "T", "ta");
    FThumbs.SetConnected(false);
    // A closed store raises an error instead of answering false, which would read as "no such
    // thumbnail".
    EXPECT_THROW(FThumbs.ImageTypeExists("{a}", "T"), EDatabaseError);
    EXPECT_THROW(FThumbs.RunSQL("delete from cvThumb"), EDatabaseError);
    FThumbs.SetConnected(true);
    EXPECT_EQ(FThumbs.DatabaseFileName(), FFile);
    EXPECT_TRUE(FThumbs.ImageTypeExists("{a}", "T"));
}

} // namespace
} // namespace zf
