/*
 * Opens real SQLite files in a temporary folder and checks what a connection does on opening,
 * while in use and on closing. The fixture points the temporary directory at a folder of its own,
 * feeds settings through a test store, and hooks the connection so that its set-up statements and
 * the lock owner at that moment are recorded. Tests write settings first, then open, then compare
 * the recorded statements with what SQLite itself reports back. The records grow across opens, so
 * a test that opens twice clears them in between.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/sqlite/dbxom_connection.h"
#include "helpers/files/drives.h"
#include "helpers/system_info.h"
#include "helpers/tests/settings_test_store.h"
#include "testkit/env_scope.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Asks SQLite for the value in force, which shows that a recorded statement took effect. An empty
// result can mean either an empty text or no row at all.
std::string PragmaValue(TSQLite3Connection& conn, const std::string& pragma) {
    TSQLite3Cursor cursor(conn, "PRAGMA " + pragma);
    cursor.Execute();
    return cursor.Fetch() ? cursor.ColumnText(0) : "";
}

// The settings file's own connection, as the settings registry makes it.
class TSettingsFileConnection : public TcvSqlite3Connection {
protected:
    // This answer alone selects the other set-up: synchronous FULL, no journal mode statement and
    // the plain temporary folder.
    bool IsSettingsFileConnection() const override { return true; }
};

class DBXOMConnectionTest : public settings_test::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        InstallStore();
    }
    // A value at the root of the program's settings, where the set-up reads.
    void Setting(const std::string& name, const Variant& value) {
        WriteToRegistry("", name, value);
    }
    // Opens the connection; the statements of its set-up land in FStatements.
    void Open(TcvSqlite3Connection& conn) {
        conn.SetDatabaseName(FDir.File("db.sqlite"));
        // The hook has to be in place before the open, because the set-up statements run inside
        // it. The lock owner is sampled here since it is already released when Open returns.
        conn.SetStatementHook([this, &conn](const std::string& sql) {
            FStatements.push_back(sql);
            FOwnerDuringSetup.push_back(DBXOMLockOwner() == &conn);
        });
        conn.Open();
    }
    void Open() { Open(FConn); }

    testkit::TempDir FDir;
    std::string FTemp = FDir.File("tmp");
    // The comma expression creates the folder and then yields its path as the variable's value.
    // Member order matters: the path needs FDir, the scope needs the path, and the connection
    // declared after them is destroyed before the variable and folder go.
    testkit::TEnvScope FTempScope{"TMPDIR", (std::filesystem::create_directories(FTemp), FTemp)};
    TcvSqlite3Connection FConn;
    std::vector<std::string> FStatements;
    std::vector<bool> FOwnerDuringSetup;
};

TEST_F(DBXOMConnectionTest, SetupReadsTheSettings) {
    // The test folder lies on a fixed disk; the temporary store follows this machine's memory.
    ASSERT_FALSE(IsSwappableDrive(FDir.File("db.sqlite")));
    // The limit is exclusive: 1023 still gives FILE, 1024 gives MEMORY.
    const std::string tempStore = InstalledMemory(true) > 1023 ? "MEMORY" : "FILE";
    struct Case {
        const char* what;
        // An empty optional leaves the setting unwritten, which is a different case from a stored
        // 0.
        std::optional<Variant> synchronous;
        bool settingsFile;
        const char* synchronousText;
        const char* synchronousValue; // as PRAGMA synchronous reads back
    };
    // A catalog survives a power cut: a write-ahead log, and never synchronous OFF, whatever the settings say.
    const Case cases[] = {
        {"absent, fixed disk", std::nullopt, false, "PRAGMA synchronous=NORMAL", "1"},
        {"0", Variant(0), false, "PRAGMA synchronous=NORMAL", "1"},
        {"1", Variant(1), false, "PRAGMA synchronous=NORMAL", "1"},
        {"2", Variant(2), false, "PRAGMA synchronous=FULL", "2"},
        {"unknown number", Variant(7), false, "PRAGMA synchronous=NORMAL", "1"},
        {"no number", Variant("fast"), false, "PRAGMA synchronous=NORMAL", "1"},
        {"settings file ignores 0", Variant(0), true, "PRAGMA synchronous=FULL", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values written for the previous case must not reach this one.
        FSettings.Keys.clear();
        if (c.synchronous) Setting("Synchronous", *c.synchronous);
        FStatements.clear();
        TSettingsFileConnection settingsFile;
        TcvSqlite3Connection& conn = c.settingsFile ? settingsFile : FConn;
        Open(conn);
        const std::string folder = c.settingsFile ? FTemp + "/" : FTemp + "/Corvanta/";
        // The whole list is compared, so the order of the statements and the blank after the
        // closing quote count too.
        std::vector<std::string> statements = {"PRAGMA temp_store_directory = '" + folder + "' ",
                                               "PRAGMA cache_size=4000"};
        if (!c.settingsFile) statements.push_back("PRAGMA journal_mode=WAL");
        statements.push_back(c.synchronousText);
        statements.push_back("PRAGMA temp_store=" + tempStore);
        EXPECT_EQ(FStatements, statements);
        EXPECT_EQ(PragmaValue(conn, "synchronous"), c.synchronousValue);
        EXPECT_EQ(PragmaValue(conn, "cache_size"), "4000");
        EXPECT_EQ(PragmaValue(conn, "temp_store"), tempStore == "MEMORY" ? "2" : "1");
        // FConn and the database file are shared by the cases, so each must close before the next
        // opens.
        conn.Close();
    }
    // The fixture makes only the parent folder, so this one was created by an open.
    EXPECT_TRUE(std::filesystem::is_directory(FTemp + "/Corvanta"));
}

// The journal mode is kept in the file: the sqlite3 tool finds the log and, while the connection is still
// open, every committed row.
TEST_F(DBXOMConnectionTest, ACatalogFileKeepsAWriteAheadLog) {
    Setting("Synchronous", Variant(0));
    Open();
    FConn.ExecuteWide("CREATE TABLE t (a)");
    FConn.ExecuteWide("INSERT INTO t VALUES (1), (2)");
    const std::string file = FDir.File("db.sqlite");
    // The log is removed when the last connection closes, so these checks must come before
    // FConn.Close().
    EXPECT_EQ(testkit::Sqlite3(file, "pragma journal_mode;"), "wal");
    EXPECT_TRUE(std::filesystem::exists(file + "-wal"));
    EXPECT_EQ(testkit::Sqlite3(file, "select count(*) from t;"), "2");
    EXPECT_EQ(PragmaValue(FConn, "synchronous"), "1");
    FConn.Close();
    EXPECT_EQ(testkit::Sqlite3(file, "pragma integrity_check;"), "ok");
}

TEST_F(DBXOMConnectionTest, TempFolderSettingIsCreatedAndQuoted) {
    // Neither level exists yet, so the open has to create both, and the apostrophe tests the
    // quoting.
    const std::string wanted = FDir.File("it's/deep");
    Setting("SQLiteTempDir", Variant(wanted));
    Open();
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
    ASSERT_FALSE(FStatements.empty());
    EXPECT_EQ(FStatements[0], "PRAGMA temp_store_directory = '" + FDir.File("it''s/deep") + "/' ");
    // The doubled quote exists only in the SQL text; the value reads back with a single one.
    // SQLite keeps this directory for the whole process, so it must be read before the second
    // connection sets its own.
    EXPECT_EQ(PragmaValue(FConn, "temp_store_directory"), wanted + "/");

    // The settings file's own connection keeps to the program's temporary folder.
    TSettingsFileConnection settingsFile;
    FStatements.clear();
    Open(settingsFile);
    ASSERT_FALSE(FStatements.empty());
    EXPECT_EQ(FStatements[0], "PRAGMA temp_store_directory = '" + FTemp + "/' ");
}

TEST_F(DBXOMConnectionTest, UnusableTempFolderFallsBackToTheProgramsTemporaryFolder) {
    // A regular file cannot hold a subfolder, so creating the wanted path must fail.
    const std::string file = FDir.File("plain-file");
    { FILE* f = fopen(file.c_str(), "w"); ASSERT_NE(f, nullptr); fclose(f); }
    for (const std::string& wanted : {file + "/sub", std::string()}) {
        SCOPED_TRACE(wanted);
        Setting("SQLiteTempDir", Variant(wanted));
        FStatements.clear();
        Open();
        ASSERT_FALSE(FStatements.empty());
        // A stored but unusable folder leads to the temporary folder itself, whereas an absent
        // setting leads to the subfolder seen in SetupReadsTheSettings.
        EXPECT_EQ(FStatements[0], "PRAGMA temp_store_directory = '" + FTemp + "/' ");
        FConn.Close();
    }
}

TEST_F(DBXOMConnectionTest, OpenRunsUnderGlobalLockAndRegistersFunctions) {
    Open();
    // Without a recorded statement the loop below would pass without checking anything.
    ASSERT_FALSE(FOwnerDuringSetup.empty());
    for (bool owner : FOwnerDuringSetup)
        EXPECT_TRUE(owner);
    EXPECT_EQ(DBXOMLockOwner(), nullptr); // released after the open
    // SQLite counts this in milliseconds, so a locked database is retried for up to 20 seconds.
    EXPECT_EQ(PragmaValue(FConn, "busy_timeout"), "20000");
    // l_xor is one of the program's functions, not SQLite's.
    TSQLite3Cursor cursor(FConn, "SELECT l_xor(12, 10)");
    cursor.Execute();
    ASSERT_TRUE(cursor.Fetch());
    // 12 is 1100 and 10 is 1010 in binary; they differ in the middle two bits, 0110, which is 6.
    EXPECT_EQ(cursor.ColumnInt(0), 6);
}

TEST_F(DBXOMConnectionTest, ExecuteWideAnswersChangesAndNamedErrors) {
    // A closed connection answers -1 instead of throwing.
    EXPECT_EQ(FConn.ExecuteWide("CREATE TABLE t (a)"), -1); // closed
    Open();
    FConn.ExecuteWide("CREATE TABLE t (a)");
    EXPECT_EQ(FConn.ExecuteWide("INSERT INTO t VALUES (1), (2)"), 2);
    try {
        FConn.ExecuteWide("SELEC 1");
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        // The message joins the result code's name and SQLite's own error text with a dash.
        EXPECT_EQ(e.Message(), "SQLITE_ERROR - near \"SELEC\": syntax error");
    }
}

TEST_F(DBXOMConnectionTest, FailedOpenLeavesClosedAndUnlocked) {
    // SQLite creates a missing file but not missing folders, so this open fails.
    FConn.SetDatabaseName(FDir.File("no/such/folder/db.sqlite"));
    EXPECT_THROW(FConn.Open(), EDatabaseError);
    EXPECT_FALSE(FConn.Connected());
    // The lock must also be released when the open throws, or it would still name this connection
    // as owner.
    EXPECT_EQ(DBXOMLockOwner(), nullptr);
    FConn.Close(); // harmless
}

TEST(DBXOM, ResultNames) {
    // Codes are matched whole, without reduction to their low byte: 2067 is 8 * 256 + 19, yet it
    // does not get the name of 19.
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
