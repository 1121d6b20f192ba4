#pragma once
// TcvSqlite3Connection: the program's SQLite connection. Opens and closes under the global database lock,
// sets every new handle up (shared cache, temporary folder, cache size, synchronous mode, temporary store,
// busy time-out) and registers the program's SQL functions on it.

#include <cstdint>
#include <string>

#include "data/sqlite/sqlite3_connection.h"
#include "framework/named_lock.h"

namespace zf {

// The global database lock "DBXOM.DBXOMCritical" (re-entrant): every open, close and locked statement of the
// program runs under it. The owner is recorded for diagnosis only.
void LockDBXOM(const void* owner);
void UnLockDBXOM(const void* owner);
const void* DBXOMLockOwner();
bool UseClientDataSets(); // always true

// "SQLITE_OK", "SQLITE_BUSY", ...; "Unidentified SQLite Return Value: (n)" for other codes.
std::string SQLiteResultName(int code);

// What the set-up of a new handle reads from the program's settings, filled in by the caller.
struct TSQLiteSetupSettings {
    bool SettingsFile = false;         // the settings file's own connection: system temp folder, synchronous FULL
    std::string SystemTempDir;         // the system's temporary folder
    std::string TempDirSetting;        // "SQLiteTempDir"; empty: the folder "Corvanta" in the system temp folder
    int Synchronous = -1;              // "Synchronous"; -1: FULL on a removable drive, else OFF
    bool RemovableDrive = false;       // the database file lies on a removable drive
    int64_t InstalledMemoryMiB = 0;    // over 1023: temporary store in memory
};

class TcvSqlite3Connection : public TSQLite3Connection {
public:
    TcvSqlite3Connection() = default;
    ~TcvSqlite3Connection() override { Close(); } // our Close: under the global lock

    const TSQLiteSetupSettings& SetupSettings() const { return FSetup; }
    void SetSetupSettings(const TSQLiteSetupSettings& value) { FSetup = value; }

    void Open() override;
    // Errors while closing are swallowed.
    void Close() override;

    // Pragmas and busy time-out of an open handle (also called on their own by the settings file).
    void SetupConnection();
    // One statement under the global lock; answers sqlite3_changes, or -1 while closed.
    int ExecuteWide(const std::string& sql);
    // SQLiteResultName(code) + " - " + sqlite3_errmsg.
    std::string ErrorText(int code) const;

    // The instance lock "TcvSqlite3Connection.Create", offered to callers.
    void Lock() { FInstanceLock.Acquire(); }
    void Unlock() { FInstanceLock.Release(); }

protected:
    void AfterOpen() override;

private:
    TSQLiteSetupSettings FSetup;
    TxomCriticalSection FInstanceLock{"TcvSqlite3Connection.Create"};
};

} // namespace zf
