#pragma once
// TcvSqlite3Connection: the program's SQLite connection. Opens and closes under the global database lock,
// sets every new handle up (shared cache, temporary folder, cache size, journal and synchronous mode,
// temporary store, busy time-out) and registers the program's SQL functions on it.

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

class TcvSqlite3Connection : public TSQLite3Connection {
public:
    TcvSqlite3Connection() = default;
    ~TcvSqlite3Connection() override { Close(); } // our Close: under the global lock

    void Open() override;
    // Errors while closing are swallowed.
    void Close() override;

    // Pragmas and busy time-out of an open handle (also called on their own by the settings file). The
    // temporary folder ("SQLiteTempDir", else "Corvanta" in the program's temporary folder) and the
    // synchronous mode ("Synchronous": 2 FULL, any other number NORMAL, absent FULL on a removable drive and
    // else NORMAL; never OFF) come from the root of the program's settings, and the journal is a write-ahead
    // log; the temporary store lies in memory with more than 1023 MiB installed.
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
    // The settings file's own connection reads no settings: the system's temporary folder, synchronous FULL.
    virtual bool IsSettingsFileConnection() const { return false; }

private:
    TxomCriticalSection FInstanceLock{"TcvSqlite3Connection.Create"};
};

} // namespace zf
