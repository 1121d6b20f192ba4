#include "data/sqlite/dbxom_connection.h"

#include <sqlite3.h>

#include <atomic>

#include "data/sqlite/sql_functions.h"
#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "helpers/files/drives.h"
#include "helpers/settings_access.h"
#include "helpers/system_info.h"

namespace zf {

namespace {

TxomCriticalSection& DBXOMCritical() {
    // Lives to the end of the process: connections closed by other static objects still find it.
    static auto* lock = new TxomCriticalSection("DBXOM.DBXOMCritical");
    return *lock;
}

std::atomic<const void*> LastOwner{nullptr};

// Holds the global lock for a scope.
class TDBXOMGuard {
public:
    explicit TDBXOMGuard(const void* owner) : FOwner(owner) { LockDBXOM(owner); }
    ~TDBXOMGuard() { UnLockDBXOM(FOwner); }
    TDBXOMGuard(const TDBXOMGuard&) = delete;
    TDBXOMGuard& operator=(const TDBXOMGuard&) = delete;

private:
    const void* FOwner;
};

std::string QuotedPragmaText(const std::string& text) {
    std::string result;
    for (char c : text) {
        result += c;
        if (c == '\'')
            result += '\'';
    }
    return result;
}

} // namespace

void LockDBXOM(const void* owner) {
    DBXOMCritical().Acquire();
    LastOwner = owner;
}

void UnLockDBXOM(const void*) {
    LastOwner = nullptr;
    DBXOMCritical().Release();
}

const void* DBXOMLockOwner() {
    return LastOwner;
}

bool UseClientDataSets() {
    return true;
}

std::string SQLiteResultName(int code) {
    static const char* const names[] = {
        "SQLITE_OK",       "SQLITE_ERROR",  "SQLITE_INTERNAL",  "SQLITE_PERM",     "SQLITE_ABORT",
        "SQLITE_BUSY",     "SQLITE_LOCKED", "SQLITE_NOMEM",     "SQLITE_READONLY", "SQLITE_INTERRUPT",
        "SQLITE_IOERR",    "SQLITE_CORRUPT", "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
        "SQLITE_PROTOCOL", "SQLITE_EMPTY",  "SQLITE_SCHEMA",    "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE", "SQLITE_NOLFS",     "SQLITE_AUTH",     "SQLITE_FORMAT",
        "SQLITE_RANGE",    "SQLITE_NOTADB",
    };
    if (code >= 0 && code < static_cast<int>(std::size(names)))
        return names[code];
    if (code == SQLITE_ROW)
        return "SQLITE_ROW";
    if (code == SQLITE_DONE)
        return "SQLITE_DONE";
    return "Unidentified SQLite Return Value: (" + std::to_string(code) + ")";
}

void TcvSqlite3Connection::Open() {
    TDBXOMGuard guard(this);
    TSQLite3Connection::Open(); // runs AfterOpen; a failure there leaves the connection closed
}

void TcvSqlite3Connection::Close() {
    TDBXOMGuard guard(this);
    try {
        TSQLite3Connection::Close();
    } catch (const Exception&) {
    }
}

void TcvSqlite3Connection::AfterOpen() {
    SetupConnection();
    RegisterSQLFunctions(Handle());
}

void TcvSqlite3Connection::SetupConnection() {
    if (!Connected())
        return;
    sqlite3_enable_shared_cache(1);

    const bool settingsFile = IsSettingsFileConnection();
    std::string folder = WindowsTempDir();
    if (!settingsFile) {
        std::string wanted = VarToStr(ReadFromRegistry("", "SQLiteTempDir", folder + "Corvanta"));
        // A folder that cannot be made leaves the program's own temporary folder.
        if (!wanted.empty() && WideForceDirectories(wanted))
            folder = wanted;
    }
    // The space after the closing quote is part of the statement text.
    ExecuteWide("PRAGMA temp_store_directory = '" + QuotedPragmaText(WideIncludeTrailingPathDelimiter(folder)) +
                "' ");
    ExecuteWide("PRAGMA cache_size=4000");

    int synchronous = 2;
    if (!settingsFile) {
        try {
            synchronous = ReadFromRegistry("", "Synchronous", -1).AsInteger();
        } catch (const Exception&) {
            synchronous = -1; // a value that is no number counts as absent
        }
        // A write-ahead log with NORMAL loses at most the last commits in a power cut, never the file; OFF
        // could leave a catalog that no longer opens, so no setting asks for it any more.
        ExecuteWide("PRAGMA journal_mode=WAL");
    }
    if (synchronous == -1)
        synchronous = IsSwappableDrive(DatabaseName()) ? 2 : 1;
    ExecuteWide(synchronous == 2 ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    ExecuteWide(InstalledMemory(true) > 1023 ? "PRAGMA temp_store=MEMORY" : "PRAGMA temp_store=FILE");
    sqlite3_busy_timeout(Handle(), 20000);
}

int TcvSqlite3Connection::ExecuteWide(const std::string& sql) {
    TDBXOMGuard guard(this);
    if (!Connected())
        return -1;
    NotifyStatement(sql);
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(Handle(), sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw EDatabaseError(ErrorText(result));
    }
    sqlite3_step(statement); // unchecked: pragmas the library does not know simply do nothing
    sqlite3_finalize(statement);
    return sqlite3_changes(Handle());
}

std::string TcvSqlite3Connection::ErrorText(int code) const {
    return SQLiteResultName(code) + " - " + ErrorMessage();
}

} // namespace zf
