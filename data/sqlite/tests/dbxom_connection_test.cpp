#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/sqlite/dbxom_connection.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

std::string PragmaValue(TSQLite3Connection& conn, const std::string& pragma) {
    TSQLite3Cursor cursor(conn, "PRAGMA " + pragma);
    cursor.Execute();
    return cursor.Fetch() ? cursor.ColumnText(0) : "";
}

class DBXOMConnectionTest : public ::testing::Test {
protected:
    // Opens a connection with the given settings; the statements of its set-up land in FStatements.
    void OpenWith(TSQLiteSetupSettings settings) {
        settings.SystemTempDir = FTemp;
        FConn.SetSetupSettings(settings);
        FConn.SetDatabaseName(FDir.File("db.sqlite"));
        FConn.SetStatementHook([this](const std::string& sql) {
            FStatements.push_back(sql);
            FOwnerDuringSetup.push_back(DBXOMLockOwner());
        });
        FConn.Open();
    }

    testkit::TempDir FDir;
    std::string FTemp = FDir.File("tmp");
    TcvSqlite3Connection FConn;
    std::vector<std::string> FStatements;
    std::vector<const void*> FOwnerDuringSetup;
};

TEST_F(DBXOMConnectionTest, SetupFollowsTheSettings) {
    struct Case {
        const char* what;
        bool settingsFile;
        int synchronous;
        bool removable;
        int64_t memory;
        const char* synchronousText;
        const char* synchronousValue; // as PRAGMA synchronous reads back
        const char* tempStore;
    };
    const Case cases[] = {
        {"fixed disk", false, -1, false, 1023, "PRAGMA synchronous=OFF", "0", "PRAGMA temp_store=FILE"},
        {"removable drive", false, -1, true, 1024, "PRAGMA synchronous=FULL", "2", "PRAGMA temp_store=MEMORY"},
        {"setting 0 on removable", false, 0, true, 0, "PRAGMA synchronous=OFF", "0", "PRAGMA temp_store=FILE"},
        {"setting 1", false, 1, false, 0, "PRAGMA synchronous=NORMAL", "1", "PRAGMA temp_store=FILE"},
        {"setting 2", false, 2, false, 0, "PRAGMA synchronous=FULL", "2", "PRAGMA temp_store=FILE"},
        {"unknown setting", false, 7, false, 0, "PRAGMA synchronous=NORMAL", "1", "PRAGMA temp_store=FILE"},
        {"settings file", true, 0, false, 4096, "PRAGMA synchronous=FULL", "2", "PRAGMA temp_store=MEMORY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FStatements.clear();
        TSQLiteSetupSettings settings;
        settings.SettingsFile = c.settingsFile;
        settings.Synchronous = c.synchronous;
        settings.RemovableDrive = c.removable;
        settings.InstalledMemoryMiB = c.memory;
        OpenWith(settings);
        const std::string folder = c.settingsFile ? FTemp + "/" : FTemp + "/Corvanta/";
        EXPECT_EQ(FStatements, (std::vector<std::string>{"PRAGMA temp_store_directory = '" + folder + "' ",
                                                          "PRAGMA cache_size=4000", c.synchronousText,
                                                          c.tempStore}));
        EXPECT_EQ(PragmaValue(FConn, "synchronous"), c.synchronousValue);
        EXPECT_EQ(PragmaValue(FConn, "cache_size"), "4000");
        EXPECT_EQ(PragmaValue(FConn, "temp_store"), c.memory > 1023 ? "2" : "1");
        FConn.Close();
    }
    EXPECT_TRUE(std::filesystem::is_directory(FTemp + "/Corvanta"));
}

TEST_F(DBXOMConnectionTest, TempFolderSettingIsCreatedAndQuoted) {
    TSQLiteSetupSettings settings;
    settings.TempDirSetting = FDir.File("it's/deep");
    OpenWith(settings);
    EXPECT_TRUE(std::filesystem::is_directory(settings.TempDirSetting));
    ASSERT_FALSE(FStatements.empty());
    EXPECT_EQ(FStatements[0], "PRAGMA temp_store_directory = '" + FDir.File("it''s/deep") + "/' ");
    EXPECT_EQ(PragmaValue(FConn, "temp_store_directory"), settings.TempDirSetting + "/");
}

TEST_F(DBXOMConnectionTest, UncreatableTempFolderFallsBackToSystemTemp) {
    std::filesystem::create_directories(FTemp);
    const std::string file = FDir.File("plain-file");
    { FILE* f = fopen(file.c_str(), "w"); ASSERT_NE(f, nullptr); fclose(f); }
    TSQLiteSetupSettings settings;
    settings.TempDirSetting = file + "/sub";
    OpenWith(settings);
    ASSERT_FALSE(FStatements.empty());
    EXPECT_EQ(FStatements[0], "PRAGMA temp_store_directory = '" + FTemp + "/' ");
}

TEST_F(DBXOMConnectionTest, OpenRunsUnderGlobalLockAndRegistersFunctions) {
    OpenWith({});
    ASSERT_FALSE(FOwnerDuringSetup.empty());
    for (const void* owner : FOwnerDuringSetup)
        EXPECT_EQ(owner, &FConn);
    EXPECT_EQ(DBXOMLockOwner(), nullptr); // released after the open
    EXPECT_EQ(PragmaValue(FConn, "busy_timeout"), "20000");
    // l_xor is one of the program's functions, not SQLite's.
    TSQLite3Cursor cursor(FConn, "SELECT l_xor(12, 10)");
    cursor.Execute();
    ASSERT_TRUE(cursor.Fetch());
    EXPECT_EQ(cursor.ColumnInt(0), 6);
}

TEST_F(DBXOMConnectionTest, ExecuteWideAnswersChangesAndNamedErrors) {
    EXPECT_EQ(FConn.ExecuteWide("CREATE TABLE t (a)"), -1); // closed
    OpenWith({});
    FConn.ExecuteWide("CREATE TABLE t (a)");
    EXPECT_EQ(FConn.ExecuteWide("INSERT INTO t VALUES (1), (2)"), 2);
    try {
        FConn.ExecuteWide("SELEC 1");
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "SQLITE_ERROR - near \"SELEC\": syntax error");
    }
}

TEST_F(DBXOMConnectionTest, FailedOpenLeavesClosedAndUnlocked) {
    FConn.SetDatabaseName(FDir.File("no/such/folder/db.sqlite"));
    EXPECT_THROW(FConn.Open(), EDatabaseError);
    EXPECT_FALSE(FConn.Connected());
    EXPECT_EQ(DBXOMLockOwner(), nullptr);
    FConn.Close(); // harmless
}

TEST(DBXOM, ResultNames) {
    const std::pair<int, const char*> cases[] = {
        {0, "SQLITE_OK"},         {1, "SQLITE_ERROR"},  {5, "SQLITE_BUSY"},
        {19, "SQLITE_CONSTRAINT"}, {26, "SQLITE_NOTADB"}, {100, "SQLITE_ROW"},
        {101, "SQLITE_DONE"},     {27, "Unidentified SQLite Return Value: (27)"},
        {-1, "Unidentified SQLite Return Value: (-1)"}, {2067, "Unidentified SQLite Return Value: (2067)"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(SQLiteResultName(code), name) << code;
    EXPECT_TRUE(UseClientDataSets());
}

} // namespace
} // namespace zf
