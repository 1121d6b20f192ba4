#pragma once
// What a batch of catalog writes learns once and may trust until its transaction ends: whether the version
// table has no rows, and which labels had their last-access stamp written. Known only inside an explicit
// transaction of the connection, where no other connection's writes are seen; SQLite's own commit,
// rollback and row-change calls forget it (a row written to the version table forgets the first).

#include <string>
#include <unordered_set>

struct sqlite3;

namespace zf {

class TTransactionMemo {
public:
    TTransactionMemo() = default;
    TTransactionMemo(const TTransactionMemo&) = delete;
    TTransactionMemo& operator=(const TTransactionMemo&) = delete;

    // Inside a transaction: whether the version table is empty, and so holds no row of any file, asking
    // isEmpty once a transaction. Outside one: false, without asking.
    template <class TAsk>
    bool KnownNoVersions(sqlite3* db, TAsk isEmpty) {
        if (!Watch(db)) return false;
        if (FVersionsEmpty < 0) FVersionsEmpty = isEmpty() ? 1 : 0;
        return FVersionsEmpty == 1;
    }
    // True the first time a label is named in this transaction (always outside one).
    bool FirstStamp(sqlite3* db, const std::string& propGUID);
    // Stops watching db (before it closes).
    void Release(sqlite3* db);

private:
    // True inside an explicit transaction of db, with the hooks in place.
    bool Watch(sqlite3* db);
    void Forget();
    static int OnCommit(void* memo);
    static void OnRollback(void* memo);
    static void OnRowChange(void* memo, int op, const char* database, const char* table, long long rowid);

    sqlite3* FWatched = nullptr;
    int FVersionsEmpty = -1;
    std::unordered_set<std::string> FStamped;
};

} // namespace zf
